// The sample database tables: plant names, descriptions, description codes,
// sales, sales totals, labels and notes.
#include "Tables.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace makedb {

namespace {

// Builds one field definition; the order of the definitions in each list below decides the 1-based
// field numbers used by TableWriter.
DBFFieldDef field(const char *name, char type, int size)
{
    DBFFieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// Widths of the 25 note fields; together with the other fields a description
// record stays well inside the engine's 2048 bytes.
struct NoteWidth {
    const char *name;
    int size;
};
// Their order is the order in which they are appended to DescriptionFields() and listed by
// NoteFieldNames().
constexpr NoteWidth kNoteFields[] = {
    {"C2_1", 36}, {"C2_5", 50}, {"C3_3", 50}, {"C3_4", 50}, {"C3_5", 50}, {"C3_6", 50}, {"C3_7", 50},
    {"C3_8", 50}, {"C4_1", 60}, {"C4_3", 50}, {"C4_5", 50}, {"C4_7", 60}, {"C5_1", 50}, {"C5_3", 50},
    {"C5_4", 50}, {"C6_1", 60}, {"C6_2", 40}, {"C6_5", 50}, {"C6_8", 50}, {"C8_1", 90}, {"C9_1", 50},
    {"CA_1", 50}, {"CB_1", 60}, {"CB_2", 60}, {"CB_3", 60},
};

// Maps a 4-bit value to its hex digit; used for the field name and the entry prefix of description
// codes.
const char kHex[] = "0123456789ABCDEF";

} // namespace

QList<DBFFieldDef> PlantNameFields()
{
    // PLANT_NO, XREF and BASE_NO are five-digit numeric fields, which is where the scale
    // database's 65535-plant limit comes in.
    return {field("PLANT_NO", 'N', 5),  field("GENUS", 'C', 20),     field("PUNCT_1", 'C', 2),
            field("SPECIES", 'C', 40),  field("PUNCT_2", 'C', 6),    field("ADD_NAME_1", 'C', 30),
            field("PUNCT_3", 'C', 6),   field("ADD_NAME_2", 'C', 30), field("PUNCT_4", 'C', 2),
            field("NAME_STS", 'C', 1),  field("NAME_TYPE", 'C', 1),  field("NAME_VAR", 'C', 1),
            field("NAME_PUB", 'C', 1),  field("XREF", 'N', 5),       field("BASE_NO", 'N', 5),
            field("PHOTO", 'C', 1),     field("DESCR", 'C', 1),      field("STATUS", 'C', 1),
            field("TAXON_ID", 'N', 8),  field("ACRA_ID", 'N', 6),    field("UPD", 'D', 8)};
}

QList<DBFFieldDef> DescriptionFields()
{
    // Twenty-one fixed fields; C2 to CB hold the joined code texts named by CodesFieldOfBox, and
    // the 25 note fields follow.
    QList<DBFFieldDef> f = {
        field("PLANT_NO", 'N', 5), field("COMMON", 'C', 60), field("SYN", 'C', 60),  field("PL_HT", 'C', 10),
        field("PL_WI", 'C', 10),   field("C1_1", 'C', 8),    field("C1_2", 'C', 8),  field("C2", 'C', 24),
        field("C3", 'C', 36),      field("C4", 'C', 72),     field("C5", 'C', 16),   field("C6", 'C', 40),
        field("C7", 'C', 20),      field("C8", 'C', 8),      field("C9", 'C', 8),    field("CA", 'C', 4),
        field("CB", 'C', 16),      field("FL_LE", 'C', 8),   field("FL_DI", 'C', 8), field("C3_1", 'C', 10),
        field("C3_2", 'C', 10),
    };
    for (const NoteWidth &n : kNoteFields)
        f << field(n.name, 'C', n.size);
    return f;
}

QList<DBFFieldDef> DesCodeFields() { return {field("C_CODE", 'C', 5), field("DESCRIPT", 'C', 40)}; }

QList<DBFFieldDef> SalesFields()
{
    // Each offer's counts are four digits wide; the totals below get five, since they sum several
    // offers.
    return {field("PLANT_NO", 'N', 5),   field("GROWER_NO", 'N', 3),  field("PRICE_1_NO", 'N', 4),
            field("PRICE_2_NO", 'N', 4), field("PRICE_3_NO", 'N', 4), field("PRICE_4_NO", 'N', 4)};
}

QList<DBFFieldDef> SalesTotalFields()
{
    return {field("PLANT_NO", 'N', 5), field("PRICE_1_NO", 'N', 5), field("PRICE_2_NO", 'N', 5),
            field("PRICE_3_NO", 'N', 5), field("PRICE_4_NO", 'N', 5)};
}

QList<DBFFieldDef> LabelFields()
{
    return {field("PLANT_NO", 'N', 5), field("VALID", 'C', 1),  field("NAME", 'C', 50),
            field("COMMON", 'C', 80),  field("DATA_1", 'C', 60), field("DATA_2", 'C', 60),
            field("DATA_3", 'C', 60),  field("DATA_4", 'C', 60)};
}

QList<DBFFieldDef> NotesFields()
{
    return {field("PLANT_NO", 'N', 5), field("VALID", 'C', 1),    field("UPD", 'D', 8),
            field("VERSION", 'N', 3),  field("TEXT_1", 'C', 250), field("TEXT_2", 'C', 250),
            field("TEXT_3", 'C', 250), field("TEXT_4", 'C', 250), field("TEXT_5", 'C', 250),
            field("TEXT_6", 'C', 250)};
}

const QList<QByteArray> &NoteFieldNames()
{
    // Built once on first call, with thread-safe initialization of a function-local static, and
    // then shared by reference.
    static const QList<QByteArray> names = [] {
        QList<QByteArray> n;
        for (const NoteWidth &w : kNoteFields)
            n << QByteArray(w.name);
        return n;
    }();
    return names;
}

// The box's high nibble picks the field: box 0x71 goes to "C7" and 0x34 to "C3"; bits above the
// low byte are ignored.
QByteArray CodesFieldOfBox(int box) { return QByteArray("C") + kHex[(box >> 4) & 0xF]; }

// Each letter of a box becomes two characters, the box's low hex digit then the letter, appended
// to the field of its high nibble. For example box 0x37 with "DA" gives C3 = "7D7A". Boxes sharing
// a high nibble share one field, joined in the map's iteration order; a box with no letters still
// yields an empty entry.
QMap<QByteArray, QByteArray> CodesFieldTexts(const BoxLetters &codes)
{
    QMap<QByteArray, QByteArray> out;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QByteArray &text = out[CodesFieldOfBox(it.key())];
        for (char letter : it.value()) {
            text.append(kHex[it.key() & 0xF]);
            text.append(letter);
        }
    }
    return out;
}

QList<QByteArray> NotesTextPieces(const QByteArray &text)
{
    // Texts longer than 1500 characters are cut; shorter ones get a 0x1A end mark and are padded
    // with spaces to 1500. A text of exactly 1500 or more gets no mark. A 37-character note has
    // the mark at position 37, and pieces two to six are all spaces.
    QByteArray full = text.left(1500);
    if (full.size() < 1500) {
        full.append('\x1A');
        full.append(QByteArray(1500 - full.size(), ' '));
    }
    QList<QByteArray> pieces;
    // Six pieces of 250 match TEXT_1 to TEXT_6 of the notes table.
    for (int i = 0; i < 6; ++i)
        pieces << full.mid(i * 250, 250);
    return pieces;
}

TableWriter::TableWriter(TDBFEngine &engine, int kind, const QList<DBFFieldDef> &fields, Report &report)
    : m_engine(engine), m_kind(kind), m_fields(fields), m_report(report)
{
    // Field numbers are 1-based, and 0 is kept free to mean an unknown name in put().
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields.at(i).name, i + 1);
}

// Creates the file stamped with today's date and opens it for writing; a failure in either step is
// reported with the engine's error text and makes create and close return false.
bool TableWriter::create(const QString &folder)
{
    const QDate today = QDate::currentDate();
    const QString file = folder + "/" + DBFFileName(m_kind);
    // The engine's slots already point at the folder (InitAll), so several
    // tables can be filled side by side.
    int code = DBFCreateTable(file, m_fields, today.year(), today.month(), today.day());
    if (code == 0)
        code = m_engine.OpenReadWrite(m_kind);
    if (code != 0) {
        m_report.error(QStringLiteral("%1: %2").arg(file, DBFErrorText(code)));
        m_failed = true;
        return false;
    }
    m_open = true;
    return true;
}

// Blanks the record buffer, so any field not put before write() is stored blank.
void TableWriter::begin() { m_engine.BlankRecord(m_kind); }

// An unknown name is reported and nothing is stored. A value wider than its field is reported and
// marks the writer failed, but it is still handed to the engine.
void TableWriter::put(const QByteArray &name, const QByteArray &value)
{
    const int i = m_index.value(name, 0);
    if (i == 0) {
        m_report.error(QStringLiteral("%1 has no field %2").arg(DBFFileName(m_kind), QString::fromLatin1(name)));
        m_failed = true;
        return;
    }
    if (value.size() > m_fields.at(i - 1).size) {
        m_report.error(QStringLiteral("%1 record %2: \"%3\" does not fit %4 (%5 characters)")
                           .arg(DBFFileName(m_kind))
                           .arg(m_count + 1)
                           .arg(QString::fromLatin1(value), QString::fromLatin1(name))
                           .arg(m_fields.at(i - 1).size));
        m_failed = true;
    }
    m_engine.PutField(m_kind, i, value);
}

// No name lookup and no width check: the caller must pass a 1-based field number and a value that
// fits.
void TableWriter::put(int fieldIndex, const QByteArray &value) { m_engine.PutField(m_kind, fieldIndex, value); }

// Stored as decimal text under the same width check, e.g. 65535 just fits an N 5 field.
void TableWriter::putInt(const QByteArray &name, long long value) { put(name, QByteArray::number(value)); }

// Records are numbered from 1 in call order; a failed write leaves the count unchanged, so the
// next write reuses that number. On a table that is not open it returns false without a report.
bool TableWriter::write()
{
    if (!m_open)
        return false;
    const int code = m_engine.WriteRecord(m_kind, m_count + 1);
    if (code != 0) {
        m_report.error(QStringLiteral("%1 record %2: %3").arg(DBFFileName(m_kind)).arg(m_count + 1).arg(DBFErrorText(code)));
        m_failed = true;
        return false;
    }
    ++m_count;
    return true;
}

// Hands the engine the record count, then returns false if any put, write or the close itself
// failed, so an oversized value only shows up in this result. A second close returns false.
bool TableWriter::close()
{
    if (!m_open)
        return false;
    m_open = false;
    const int code = m_engine.Close(m_kind, m_count);
    if (code != 0) {
        m_report.error(QStringLiteral("%1: closing: %2").arg(DBFFileName(m_kind), DBFErrorText(code)));
        m_failed = true;
    }
    return !m_failed;
}

// A fixed date per plant, always valid since days stop at 28. For n = 1: year 2009 + 7 = 2016,
// month 1 + 5 = 6, day 1 + 11 = 12, giving "20160612". Years run from 2009 to 2024.
QByteArray PlantUpdateDate(int n)
{
    const int year = 2009 + (n * 7) % 16;
    const int month = 1 + (n * 5) % 12;
    const int day = 1 + (n * 11) % 28;
    return QByteArray::number(year) + QByteArray::number(month).rightJustified(2, '0') +
           QByteArray::number(day).rightJustified(2, '0');
}

namespace {

// The same size split as in the scale database, except that an empty value writes nothing.
void putSize(TableWriter &t, const QByteArray &value, const char *measured, const char *sizeClass)
{
    if (value.startsWith('='))
        t.put(sizeClass, value.mid(1));
    else if (!value.isEmpty())
        t.put(measured, value);
}

bool writePlantNames(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter t(engine, VGPLNAME, PlantNameFields(), report);
    if (!t.create(dir))
        return false;
    // One record per sample plant in source order, so record number and PLANT_NO need not agree.
    for (const PlantRow &p : src.plants) {
        t.begin();
        t.putInt("PLANT_NO", p.number);
        t.put("GENUS", p.fields.genus);
        t.put("PUNCT_1", p.fields.punct1);
        t.put("SPECIES", p.fields.species);
        t.put("PUNCT_2", p.fields.punct2);
        t.put("ADD_NAME_1", p.fields.addName1);
        t.put("PUNCT_3", p.fields.punct3);
        t.put("ADD_NAME_2", p.fields.addName2);
        t.put("PUNCT_4", p.fields.punct4);
        t.put("NAME_STS", QByteArray(1, p.sts));
        t.put("NAME_TYPE", QByteArray(1, p.type));
        t.put("NAME_VAR", QByteArray(1, p.var));
        t.put("NAME_PUB", QByteArray(1, p.pub));
        if (p.xref)
            t.putInt("XREF", p.xref);
        if (p.base)
            t.putInt("BASE_NO", p.base);
        if (p.acra)
            t.putInt("ACRA_ID", p.acra);
        // Slides are on record for a few plants that have no digital photo.
        const bool photo = !SamplePhotoTypes(p).isEmpty() || (p.descr == 'Y' && p.number % 23 == 0);
        t.put("PHOTO", photo ? "Y" : "N");
        t.put("DESCR", p.descr == 'Y' ? "Y" : "N");
        t.put("UPD", PlantUpdateDate(p.number));
        t.write();
    }
    return t.close();
}

bool writeDescriptions(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter t(engine, VGDESCR, DescriptionFields(), report);
    if (!t.create(dir))
        return false;
    // Descriptions were entered in plant-number order, not in the order of the
    // name table, so record numbers of the two tables differ.
    QList<const PlantRow *> order;
    // Every plant whose flag is not 'N' is included, so other flag values besides 'Y' also get a
    // description.
    for (const PlantRow &p : src.plants)
        if (p.descr != 'N')
            order << &p;
    std::sort(order.begin(), order.end(), [](const PlantRow *a, const PlantRow *b) { return a->number < b->number; });
    const QList<QByteArray> &noteFields = NoteFieldNames();
    for (const PlantRow *p : order) {
        t.begin();
        t.putInt("PLANT_NO", p->number);
        t.put("COMMON", p->common);
        t.put("SYN", p->syn);
        putSize(t, p->height, "PL_HT", "C1_1");
        putSize(t, p->width, "PL_WI", "C1_2");
        putSize(t, p->flLen, "FL_LE", "C3_1");
        putSize(t, p->flDiam, "FL_DI", "C3_2");
        // Written by name, so an overlong code text is reported here rather than cut.
        const QMap<QByteArray, QByteArray> codes = CodesFieldTexts(p->codes);
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            t.put(it.key(), it.value());
        // An unknown note field is reported and skipped; the record is still written with the
        // rest.
        for (const auto &note : p->notes) {
            if (!noteFields.contains(note.first)) {
                report.error(QStringLiteral("%1: %2 is not a note field").arg(p->where, QString::fromLatin1(note.first)));
                continue;
            }
            t.put(note.first, note.second);
        }
        t.write();
    }
    return t.close();
}

bool writeDesCodes(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter t(engine, DES_CODE, DesCodeFields(), report);
    if (!t.create(dir))
        return false;
    for (const CodeItem &c : src.codes) {
        t.begin();
        t.put("C_CODE", c.code);
        t.put("DESCRIPT", c.text);
        t.write();
    }
    return t.close();
}

bool writeSales(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter sales(engine, VGPLSALE, SalesFields(), report);
    if (!sales.create(dir))
        return false;
    // Keyed by plant, so the totals table comes out in plant-number order with one record per
    // plant however many offers it has.
    QMap<int, std::array<int, 4>> totals;
    for (const SaleRow &s : src.sales) {
        sales.begin();
        sales.putInt("PLANT_NO", s.plant);
        sales.putInt("GROWER_NO", s.grower);
        // A plant's first sale inserts a value-initialized array, so each sum starts at zero.
        auto &sum = totals[s.plant];
        for (int i = 0; i < 4; ++i) {
            sales.putInt("PRICE_" + QByteArray::number(i + 1) + "_NO", s.price[i]);
            sum[static_cast<std::size_t>(i)] += s.price[i];
        }
        sales.write();
    }
    // The totals table is still written after a failed sales close, and the combined result
    // reports both.
    const bool salesOk = sales.close();

    TableWriter tot(engine, VGSALTOT, SalesTotalFields(), report);
    if (!tot.create(dir))
        return false;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        tot.begin();
        tot.putInt("PLANT_NO", it.key());
        for (int i = 0; i < 4; ++i)
            tot.putInt("PRICE_" + QByteArray::number(i + 1) + "_NO", it.value()[static_cast<std::size_t>(i)]);
        tot.write();
    }
    return tot.close() && salesOk;
}

bool writeLabels(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter t(engine, VGLABEL, LabelFields(), report);
    if (!t.create(dir))
        return false;
    for (const LabelRow &l : src.labels) {
        t.begin();
        t.putInt("PLANT_NO", l.plant);
        t.put("VALID", QByteArray(1, l.valid));
        t.put("NAME", l.name);
        t.put("COMMON", l.common);
        for (int i = 0; i < 4; ++i)
            t.put("DATA_" + QByteArray::number(i + 1), l.data[i]);
        t.write();
    }
    return t.close();
}

bool writeNotes(TDBFEngine &engine, const SampleSource &src, const QString &dir, Report &report)
{
    TableWriter t(engine, VGNOTES, NotesFields(), report);
    if (!t.create(dir))
        return false;
    for (const NoteRow &n : src.notes) {
        t.begin();
        t.putInt("PLANT_NO", n.plant);
        t.put("VALID", QByteArray(1, n.valid));
        t.put("UPD", n.date);
        t.putInt("VERSION", 1);
        const QList<QByteArray> pieces = NotesTextPieces(n.text);
        // Always all six pieces, the padded ones included.
        for (int i = 0; i < 6; ++i)
            t.put("TEXT_" + QByteArray::number(i + 1), pieces.at(i));
        t.write();
    }
    return t.close();
}

} // namespace

// Writes every table in turn; each writer runs even when an earlier one failed, and ok keeps the
// combined result.
bool WriteSampleTables(const SampleSource &src, const QString &dir, bool replaceNotes, Report &report)
{
    if (!QDir().mkpath(dir)) {
        report.error(QStringLiteral("%1: cannot make the folder").arg(dir));
        return false;
    }
    TDBFEngine engine;
    engine.InitAll(dir);
    bool ok = writePlantNames(engine, src, dir, report);
    ok = writeDescriptions(engine, src, dir, report) && ok;
    ok = writeDesCodes(engine, src, dir, report) && ok;
    ok = writeSales(engine, src, dir, report) && ok;
    ok = writeLabels(engine, src, dir, report) && ok;
    // The notes table is the user's: once it exists it is left alone, unless
    // an earlier version of this tool wrote it without a language driver
    // byte: its sample notes are then replaced by the Windows-1252 ones.
    const QString notes = dir + "/" + DBFFileName(VGNOTES);
    // Short-circuits: the driver byte is only read when replacement is not forced and the file
    // exists.
    if (replaceNotes || !QFile::exists(notes) || DBFReadLanguageDriver(notes) == 0)
        ok = writeNotes(engine, src, dir, report) && ok;
    else
        report.notes << QStringLiteral("%1 kept (the user's notes)").arg(notes);
    // Resets the engine's slots once all tables are closed.
    engine.InitAll(dir);
    // Caches made from the old tables would outlive them.
    for (const char *cache : {"Genera.dat", "Families.dat", "VGqryQL.dat", "DescrSizes.txt"})
        QFile::remove(dir + "/" + cache);
    return ok;
}

} // namespace makedb
