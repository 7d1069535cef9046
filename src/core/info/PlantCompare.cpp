/*
 * Builds a comparison table for several distinct plants from their plant records and renders it as
 * tab-separated text, CSV, JSON or a rich page. BuildCompareTable checks the plant numbers first
 * and only then builds the records. Each row holds one list of items per plant, in the order of
 * table.plants and table.headers. Every renderer goes through Rows(onlyDifferences), so all of
 * them filter rows the same way.
 */
#include "core/info/PlantCompare.h"

#include "core/db/PlantDatabase.h"
#include "core/info/DescrPhrases.h"
#include "core/info/PlantRecord.h"
#include "core/search/CsvWriter.h"
#include "core/support/RichPage.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Pairs a plant record section key with the label shown for its row.
struct tSectionLabel {
    const char *key;
    const char *label;
};

// The description's sections in page order, with the row labels a gardener
// reads; the keys are those of the plant record.
const tSectionLabel kSectionLabels[] = {
    {"form", "Form"},
    {"flowers", "Flowers"},
    {"seasons", "Flowering Season"},
    {"position", "Position"},
    {"location", "Location"},
    {"tolerate", "Tolerates"},
    {"soils", "Soils"},
    {"soilKind", "Soil Kind"},
    {"pH", "Soil pH"},
    {"watering", "Watering"},
    {"uses", "Uses"},
    {"habitat", "Habitat"},
    {"foliage", "Foliage"},
    {"bark", "Bark"},
    {"origin", "Origin"},
    {"other", "Other"},
    {"warnings", "Warnings"},
    {"food", "Food"},
    {"propagation", "Propagation"},
};

// An empty text gives an empty list, so blank fields do not count towards addRow's "any" test, and
// blanks compare equal to each other.
QStringList itemsOf(const QString &text) { return text.isEmpty() ? QStringList() : QStringList{text}; }

// The first section with a matching key wins; a key that is absent gives an empty list.
QStringList sectionItems(const tPlantRecord &r, const QString &key)
{
    for (const auto &s : r.Sections)
        if (s.first == key)
            return s.second;
    return {};
}

// A cell shows its items joined with "; ".
QString cellText(const QStringList &items) { return items.join(QStringLiteral("; ")); }

// Only plain spaces are removed, so "8 cm" and "8cm" compare equal.
QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// The Flowers section as the page writes it begins with the flower sizes
// ("*8cm long", the "*" marking a measured size); the table has rows of
// their own for them, so the section's row leaves them out.
QStringList flowerItems(const tPlantRecord &r)
{
    // A measured size is written with a leading "*", matching the page, before the two sizes are
    // combined into one item.
    QStringList items = sectionItems(r, QStringLiteral("flowers"));
    const auto written = [](const tSizeValue &v) {
        return v.Text.isEmpty() ? QString() : (v.Measured ? QStringLiteral("*") : QString()) + v.Text;
    };
    const QString sizes = FlowerSizesItem(written(r.FlowerLength), written(r.FlowerDiameter));
    // The first item is dropped only when it equals the sizes item, ignoring spaces; any other
    // leading item stays.
    if (!sizes.isEmpty() && !items.isEmpty() && withoutBlanks(items.first()) == withoutBlanks(sizes))
        items.removeFirst();
    return items;
}

} // namespace

QList<tCompareRow> tCompareTable::Rows(bool onlyDifferences) const
{
    // The identity row (Name) is kept even when all plants share it, so a filtered table still
    // names its plants.
    if (!onlyDifferences)
        return rows;
    QList<tCompareRow> out;
    for (const tCompareRow &r : rows)
        if (r.identity || r.differs)
            out << r;
    return out;
}

int tCompareTable::DifferingRows() const
{
    // Counts differing rows across all rows, whatever filter a caller uses.
    int n = 0;
    for (const tCompareRow &r : rows)
        n += r.differs ? 1 : 0;
    return n;
}

tCompareResult BuildCompareTable(TPlantDatabase &db, const QList<int> &plants, const tCompareOptions &options,
                                 tCompareTable &table, int *badPlant)
{
    // The table is reset first, so every error return leaves the caller with an empty table.
    table = tCompareTable();
    // Duplicates are dropped and first occurrences keep their order: [5, 3, 5] becomes [5, 3].
    QList<int> distinct;
    for (int p : plants)
        if (!distinct.contains(p))
            distinct << p;
    // Validity is checked before the count, so an unknown number is reported even when there are
    // also too few plants; badPlant receives the first invalid number in distinct order.
    for (int p : distinct)
        if (!db.Plants().IsValidPlantNo(p)) {
            if (badPlant)
                *badPlant = p;
            return tCompareResult::NoPlant;
        }
    // The limits count distinct plants, so [4, 4] counts as one plant.
    if (distinct.size() < kCompareMinPlants)
        return tCompareResult::TooFew;
    if (distinct.size() > kCompareMaxPlants)
        return tCompareResult::TooMany;

    TPlantRecordBuilder builder(db, options.bestRelated);
    QList<tPlantRecord> records;
    for (int p : distinct)
        records << builder.Build(p, true);

    table.plants = distinct;
    // Headers read "#12 Name"; CompareTableJson later recovers the name from the text after the
    // first space.
    for (const tPlantRecord &r : records)
        table.headers << QStringLiteral("#%1 %2").arg(r.Number).arg(r.Name);

    // Cells follow the record order. A row differs when any cell's item list is not exactly equal
    // to the first plant's list, in order and in case.
    auto addRow = [&](const QString &key, const QString &label, auto cellOf, bool identity = false) {
        tCompareRow row;
        row.key = key;
        row.label = label;
        row.identity = identity;
        bool any = false;
        for (const tPlantRecord &r : records) {
            row.cells << cellOf(r);
            any = any || !row.cells.last().isEmpty();
        }
        // Blank rows are dropped, but the Name row always stays.
        if (!any && !identity)
            return; // no plant has it: a row of blanks says nothing
        for (const QStringList &c : row.cells)
            row.differs = row.differs || c != row.cells.first();
        table.rows << row;
    };
    addRow(QStringLiteral("name"), QStringLiteral("Name"), [](const tPlantRecord &r) { return itemsOf(r.Name); }, true);
    addRow(QStringLiteral("commonNames"), QStringLiteral("Common Names"),
           [](const tPlantRecord &r) { return r.CommonNames; });
    addRow(QStringLiteral("family"), QStringLiteral("Family"), [](const tPlantRecord &r) { return itemsOf(r.Family); });
    addRow(QStringLiteral("height"), QStringLiteral("Height"),
           [](const tPlantRecord &r) { return itemsOf(r.Height.Text); });
    addRow(QStringLiteral("width"), QStringLiteral("Width"), [](const tPlantRecord &r) { return itemsOf(r.Width.Text); });
    addRow(QStringLiteral("flowerLength"), QStringLiteral("Flower Length"),
           [](const tPlantRecord &r) { return itemsOf(r.FlowerLength.Text); });
    addRow(QStringLiteral("flowerDiameter"), QStringLiteral("Flower Diameter"),
           [](const tPlantRecord &r) { return itemsOf(r.FlowerDiameter.Text); });

    // known collects the listed keys, so the second pass adds rows only for sections the list does
    // not name.
    QStringList known;
    for (const tSectionLabel &s : kSectionLabels) {
        const QString key = QLatin1String(s.key);
        known << key;
        if (key == QLatin1String("flowers"))
            addRow(key, QLatin1String(s.label), flowerItems);
        else
            addRow(key, QLatin1String(s.label), [&key](const tPlantRecord &r) { return sectionItems(r, key); });
    }
    // A section the list above does not name still gets its row, after the rest.
    for (const tPlantRecord &r : records)
        for (const auto &s : r.Sections)
            if (!known.contains(s.first)) {
                known << s.first;
                const QString key = s.first;
                addRow(key, key, [&key](const tPlantRecord &rec) { return sectionItems(rec, key); });
            }
    // Every plant gives a number here, so this row is never dropped for being blank.
    if (options.salesMode)
        addRow(QStringLiteral("salesCount"), QStringLiteral("Sales Count"),
               [](const tPlantRecord &r) { return QStringList{QString::number(r.SalesCount)}; });
    return tCompareResult::Ok;
}

QString CompareResultText(tCompareResult result, int badPlant)
{
    // badPlant is used only for the NoPlant text.
    switch (result) {
    case tCompareResult::Ok:
        return QString();
    case tCompareResult::TooFew:
        return QStringLiteral("Choose at least %1 different plants to compare.").arg(kCompareMinPlants);
    case tCompareResult::TooMany:
        return QStringLiteral("At most %1 plants can be compared at once.").arg(kCompareMaxPlants);
    case tCompareResult::NoPlant:
        return QStringLiteral("There is no plant #%1.").arg(badPlant);
    }
    return QString();
}

QString CompareTableText(const tCompareTable &table, bool onlyDifferences)
{
    // The leading tab leaves the label column empty, so each header sits above its plant's cells.
    QString out = QStringLiteral("\t") + table.headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const tCompareRow &r : table.Rows(onlyDifferences)) {
        // "* " marks a row in which the plants differ.
        out += (r.differs ? QStringLiteral("* ") : QString()) + r.label;
        for (const QStringList &c : r.cells)
            out += QLatin1Char('\t') + cellText(c);
        out += QLatin1Char('\n');
    }
    return out;
}

QString CompareTableCsv(const tCompareTable &table, bool onlyDifferences)
{
    // The columns are "Row", one column per plant header, then "Differs".
    QStringList header{QStringLiteral("Row")};
    header << table.headers << QStringLiteral("Differs");
    QString out = CsvRow(header);
    for (const tCompareRow &r : table.Rows(onlyDifferences)) {
        QStringList fields{r.label};
        for (const QStringList &c : r.cells)
            fields << cellText(c);
        fields << (r.differs ? QStringLiteral("yes") : QStringLiteral("no"));
        out += CsvRow(fields);
    }
    return out;
}

QJsonObject CompareTableJson(const tCompareTable &table, bool onlyDifferences)
{
    QJsonArray plants;
    for (int i = 0; i < table.plants.size(); ++i) {
        QString name = table.headers.at(i);
        // "#12 Acacia x" gives "Acacia x"; a header without a space would give the whole text,
        // since the index -1 plus 1 is 0.
        name = name.mid(name.indexOf(QLatin1Char(' ')) + 1);
        plants.append(QJsonObject{{QStringLiteral("number"), table.plants.at(i)}, {QStringLiteral("name"), name}});
    }
    QJsonArray rows;
    for (const tCompareRow &r : table.Rows(onlyDifferences)) {
        QJsonArray cells;
        for (const QStringList &c : r.cells)
            cells.append(QJsonArray::fromStringList(c));
        rows.append(QJsonObject{{QStringLiteral("key"), r.key},
                                {QStringLiteral("label"), r.label},
                                {QStringLiteral("differs"), r.differs},
                                {QStringLiteral("cells"), cells}});
    }
    return QJsonObject{{QStringLiteral("plants"), plants},
                       {QStringLiteral("onlyDifferences"), onlyDifferences},
                       {QStringLiteral("differingRows"), table.DifferingRows()},
                       {QStringLiteral("rows"), rows}};
}

void WriteCompareTablePage(const tCompareTable &table, bool onlyDifferences, RichPage &page)
{
    // The page is cleared first. Rows are separated by blank lines, and an empty cell is written
    // as "-".
    page.Clear();
    page.AppendLine(QStringLiteral("Compare Plants: ") + table.headers.join(QStringLiteral(", ")), lsPlantName);
    // These counts cover all rows, not only the rows shown.
    page.AppendLine(QStringLiteral("* the plants differ in this row (%1 of %2 rows)")
                        .arg(table.DifferingRows())
                        .arg(table.rows.size()),
                    lsPlain);
    for (const tCompareRow &r : table.Rows(onlyDifferences)) {
        page.AppendLine(QString(), lsPlain);
        page.AppendLine((r.differs ? QStringLiteral("* ") : QString()) + r.label, lsFamily);
        for (int i = 0; i < table.plants.size(); ++i)
            page.AppendLine(QStringLiteral("\t#%1\t%2").arg(table.plants.at(i)).arg(
                                r.cells.at(i).isEmpty() ? QStringLiteral("-") : cellText(r.cells.at(i))),
                            lsPlain);
    }
}

QList<int> ParsePlantNumbers(const QString &text, bool *ok)
{
    QList<int> out;
    bool good = true;
    // Separators are runs of whitespace, commas or semicolons, so "#12, 7;3" gives [12, 7, 3].
    static const QRegularExpression sep(QStringLiteral("[\\s,;]+"));
    for (QString w : text.split(sep, Qt::SkipEmptyParts)) {
        if (w.startsWith(QLatin1Char('#')))
            w.remove(0, 1);
        bool n = false;
        const int v = w.toInt(&n);
        // An invalid word is skipped but marks the whole text as failed; ok is true only when
        // every word was valid and at least one number was found. Duplicate numbers are kept.
        if (!n || v < 1) {
            good = false;
            continue;
        }
        out << v;
    }
    if (ok)
        *ok = good && !out.isEmpty();
    return out;
}
