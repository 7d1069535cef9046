// Feeds arbitrary bytes to the note template reader: every line it gives
// holds only printable 7-bit characters and tabs, reading what it gave again
// gives the same lines, and the lines loaded into a note and stored come back
// from the table layout whole, within the note's length.
#include "core/notes/NotesTemplate.h"
#include "core/notes/NotesText.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = ParseTemplateText(bytes);
    if (lines.size() > bytes.count('\n') + bytes.count('\r') + 1)
        std::abort();
    for (const QString &line : lines)
        for (const QChar c : line)
            if (c != QLatin1Char('\t') && (c.unicode() < 0x20 || c.unicode() > 0x7E))
                std::abort();

    // Its own output reads back unchanged.
    const QString joined = lines.join(QLatin1Char('\n'));
    if (ParseTemplateText((joined + QLatin1Char('\n')).toLatin1()) != lines && !(lines == QStringList{QString()}))
        std::abort();

    // Loaded as a note: the guard keeps it within the table, and the table's
    // layout gives back exactly what was stored.
    const QString note = GuardNoteLength(joined);
    if (StoredNoteLength(note) > kNoteMaxLength || !joined.startsWith(note))
        std::abort();
    const TNotesRec rec = FillNotesRecord(note, 1, QDate(2024, 1, 1));
    if (NoteTextForBox(JoinNotesText(rec)) != note)
        std::abort();
    for (const QString *piece : {&rec.Text1, &rec.Text2, &rec.Text3, &rec.Text4, &rec.Text5, &rec.Text6})
        if (piece->size() != 250)
            std::abort();
    return 0;
}
