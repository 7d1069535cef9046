// Side tables hung off the plant table by plant number: sales totals
// (VGSALTOT), label texts (VGLABEL) and the user's notes (VGNOTES, the only
// table the program writes). The operations themselves are members of
// TPlantDatabase; this header holds the records they pass.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// One note: the text in six pieces of 250 characters (see NotesTextPieces).
struct TNotesRec {
    int Version = 0;
    int Plant_No = 0;
    bool Valid = false;
    QString Text1, Text2, Text3, Text4, Text5, Text6;
    QString Upd;
};

// "%0.4d%0.2d%0.2d" of year, month, day.
QString FormatDateYMD(const QDate &date);

// The note text layout: brought to 1500 characters (a shorter text gets one
// end-of-text character $1A and blanks, a longer one is cut) and split into
// six pieces of 250. JoinNotesText joins them and cuts before the first $1A.
void NotesTextPieces(const QString &text, TNotesRec &rec);
QString JoinNotesText(const TNotesRec &rec);

// A plant's note as one copy of the program last saw it in the table. Two
// copies may show the same plant; before a note is written the record must
// still hold what this copy read (its VALID mark, update date, VERSION and
// text), or the other copy's note would be overwritten unseen. The text is
// compared too: a copy that does not count VERSION up, writing on the same
// day, changes nothing else. The fields are the table's bytes.
struct tNoteStamp {
    bool Exists = false; // a live record with VALID "Y" for the plant
    int Version = 0;
    QByteArray Upd;
    QByteArray Text; // TEXT_1 ... TEXT_6 joined

    bool operator==(const tNoteStamp &o) const
    {
        return Exists == o.Exists && (!Exists || (Version == o.Version && Upd == o.Upd && Text == o.Text));
    }
};

// Result of WriteNotesRecord beyond the table codes.
namespace NotesResult {
enum : int {
    Locked = 100,   // another running copy holds the notes table
    BadPlant = 101, // plant number below 1
    Changed = 102,  // the record no longer holds what the caller read; nothing written
};
} // namespace NotesResult
