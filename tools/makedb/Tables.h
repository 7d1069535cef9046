// The layouts of the tables the tool writes and a small writer that fills
// them record by record through the engine's slots.
#pragma once

#include "MakeDb.h"

#include "core/dbf/DBFWriter.h"
#include "core/dbf/DBFEngine.h"

#include <QHash>

namespace makedb {

QList<DBFFieldDef> PlantNameFields();   // VGplname.dbf
QList<DBFFieldDef> DescriptionFields(); // VGdescr.dbf
QList<DBFFieldDef> DesCodeFields();     // Des_Code.dbf
QList<DBFFieldDef> SalesFields();       // VGplsale.dbf
QList<DBFFieldDef> SalesTotalFields();  // VGsaltot.dbf
QList<DBFFieldDef> LabelFields();       // VGlabel.dbf
QList<DBFFieldDef> NotesFields();       // VGnotes.dbf

// The 25 free-text fields of a description that the keyword search reads.
const QList<QByteArray> &NoteFieldNames();

// The codes field of a description section ("C2" ... "CB") for a box code.
QByteArray CodesFieldOfBox(int box);
// The codes fields as stored: pairs of box digit and item letter per section.
QMap<QByteArray, QByteArray> CodesFieldTexts(const BoxLetters &codes);

// Notes text as the notes table holds it: 1500 characters, a short text ended
// by $1A and blanks, in six pieces of 250.
QList<QByteArray> NotesTextPieces(const QByteArray &text);

class TableWriter {
public:
    TableWriter(TDBFEngine &engine, int kind, const QList<DBFFieldDef> &fields, Report &report);

    // Writes the empty table into folder, where the engine's slots must
    // already point, and opens it for writing.
    bool create(const QString &folder);
    void begin();
    // A value longer than its field is an error of the source, not cut.
    void put(const QByteArray &field, const QByteArray &value);
    void put(int fieldIndex, const QByteArray &value); // 1-based, unchecked length
    void putInt(const QByteArray &field, long long value);
    int index(const QByteArray &field) const { return m_index.value(field, 0); }
    bool write();
    bool close();
    int count() const { return m_count; }
    bool failed() const { return m_failed; }

private:
    TDBFEngine &m_engine;
    int m_kind;
    QList<DBFFieldDef> m_fields;
    QHash<QByteArray, int> m_index; // 1-based
    Report &m_report;
    int m_count = 0;
    bool m_open = false;
    bool m_failed = false;
};

} // namespace makedb
