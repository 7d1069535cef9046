// The plant as data over the sample database: the record's name parts,
// sizes as numbers and the description's sections item by item (a value the
// page splits over two lines stays one item), and the misspellings whose
// first hit must be the plant meant.
#include "SampleDbFixture.h"
#include "TestSupport.h"

#include "core/db/PlantDatabase.h"
#include "core/info/PlantExport.h"
#include "core/info/PlantRecord.h"
#include "core/search/NameRanking.h"
#include "support/RecordingServices.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class SampleRecords : public SampleDatabaseTest {
protected:
    // Joins a section's items with " | ". A key not in the record gives "(none)", so a missing
    // section is told apart from an empty one.
    QString section(const tPlantRecord &r, const QString &key) const
    {
        for (const auto &[k, items] : r.Sections)
            if (k == key)
                return items.join(" | ");
        return "(none)";
    }

};

} // namespace

TEST(PlantRecord, SizeTexts)
{
    const struct {
        const char *text, *unit;
        bool measured;
        // A min or max of -1 in the table means the parsed value must hold no number there.
        double min, max; // -1: no number
        const char *shown;
    } cases[] = {
        {"*5-8m", "m", true, 5, 8, "5-8m"},
        {"1-3", "m", false, 1, 3, "1-3"},
        {"0.5 - 1", "m", false, 0.5, 1, "0.5 - 1"},
        {"*30cm", "m", true, 0.3, 0.3, "30cm"},
        {"*0.3-0.5m", "m", true, 0.3, 0.5, "0.3-0.5m"},
        {">6m", "m", false, 6, -1, ">6m"},
        {"<1m", "m", false, 0, 1, "<1m"},
        {"prostrate", "m", false, -1, -1, "prostrate"},
        {"", "m", false, -1, -1, ""},
        {"*2cm", "cm", true, 2, 2, "2cm"},
        {"5-10", "cm", false, 5, 10, "5-10"},
        {"15mm", "cm", false, 1.5, 1.5, "15mm"},
    };
    for (const auto &c : cases) {
        const tSizeValue v = ParseSizeText(QString::fromUtf8(c.text), QString::fromUtf8(c.unit));
        EXPECT_EQ(v.Measured, c.measured) << c.text;
        EXPECT_EQ(v.Text, QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(v.Min.has_value(), c.min >= 0) << c.text;
        EXPECT_EQ(v.Max.has_value(), c.max >= 0) << c.text;
        // has_value was checked above; the numbers are compared only where both the table and the
        // parse have one.
        if (v.Min && c.min >= 0) {
            EXPECT_DOUBLE_EQ(*v.Min, c.min) << c.text;
        }
        if (v.Max && c.max >= 0) {
            EXPECT_DOUBLE_EQ(*v.Max, c.max) << c.text;
        }
    }
}

TEST_F(SampleRecords, RecordOfAPlant)
{
    TPlantRecordBuilder builder(*db);
    const tPlantRecord r = builder.Build(2);
    EXPECT_EQ(r.Number, 2);
    EXPECT_EQ(r.Name, "Acacia baileyana");
    EXPECT_EQ(r.Genus, "Acacia");
    EXPECT_EQ(r.Species, "baileyana");
    EXPECT_EQ(r.Family.toUpper(), "FABACEAE");
    EXPECT_EQ(r.CommonNames, QStringList{"Cootamundra Wattle"});
    EXPECT_EQ(r.NameStatus, "Correct / Basic / Base / Public");
    // "own" means plant 2's description is its own.
    EXPECT_EQ(r.DescriptionFrom, "own");
    EXPECT_TRUE(r.Height.Measured);
    EXPECT_EQ(r.Height.Min, 5.0);
    EXPECT_EQ(r.Height.Max, 8.0);
    EXPECT_EQ(r.Width.Min, 4.0);
    EXPECT_EQ(section(r, "flowers"), "Yellow Ball in Clusters | Massed Display");
    EXPECT_EQ(section(r, "form"), "Erect, Dense, Short-lived Small Tree");
    // Split over two page lines, still one item; no screen mark in the data.
    EXPECT_EQ(section(r, "habitat").split(" | ").first(),
              "Seed for Parrots and Finches, Insects for Small Birds, Shelter for Small Birds");
    // Screen marks such as a leading '*' or '<' must not reach the data items.
    for (const auto &[key, items] : r.Sections)
        for (const QString &item : items)
            EXPECT_FALSE(item.startsWith('*') || item.startsWith('<'))
                << key.toStdString() << ": " << item.toStdString();
    EXPECT_EQ(r.Updated.size(), 10);
}

TEST_F(SampleRecords, NameParts)
{
    TPlantRecordBuilder builder(*db);
    // Plant 11 is a subspecies and plant 3 a cultivar. The cultivar has an empty rank and keeps
    // its species in Species.
    const tPlantRecord sub = builder.Build(11);
    EXPECT_EQ(sub.Species, "longifolia");
    EXPECT_EQ(sub.Rank, "subsp.");
    EXPECT_EQ(sub.Infraspecific, "sophorae");
    const tPlantRecord cv = builder.Build(3);
    EXPECT_EQ(cv.Species, "baileyana");
    EXPECT_EQ(cv.Cultivar, "Purpurea");
    EXPECT_TRUE(cv.Rank.isEmpty());
    // The notes come from their fields, whole.
    const tPlantRecord one = builder.Build(1);
    bool found = false;
    // Notes are pairs of field name and whole text. The loop only asks that one pair matches
    // exactly.
    for (const auto &[field, text] : one.Notes)
        found = found || (field == "C3_7" && text == "Peak flowering in August and September");
    EXPECT_TRUE(found);
    // Number 0, or one past the table's end, gives a record whose Number is 0.
    EXPECT_EQ(builder.Build(0).Number, 0);
    EXPECT_EQ(builder.Build(db->MaxPlantNo() + 5).Number, 0);
}

TEST_F(SampleRecords, ExportForms)
{
    const QByteArray csv =
        ExportPlants(*db, {2, 11}, tExportFormat::Csv, true, "export", {"number", "name", "flowers"});
    // The header row is the field names. Lines end in CRLF, and section items are joined with "; "
    // inside one cell.
    EXPECT_EQ(csv, QByteArray("number,name,flowers\r\n2,Acacia baileyana,Yellow Ball in Clusters; Massed Display\r\n"
                              "11,Acacia longifolia subsp. sophorae,Yellow Rod Spike in Spikes; Massed Display\r\n"));
    const QJsonObject doc =
        QJsonDocument::fromJson(ExportPlants(*db, {2}, tExportFormat::Json, true, "export")).object();
    EXPECT_EQ(doc.value("schema").toInt(), kDataSchemaVersion);
    EXPECT_EQ(
        doc.value("plants").toArray().at(0).toObject().value("sections").toObject().value("flowers").toArray().size(),
        2);
    const struct {
        const char *file;
        int filter;
        tExportFormat format;
    } formats[] = {{"a.csv", 1, tExportFormat::Csv},
                   {"a.JSON", 0, tExportFormat::Json},
                   {"a", 1, tExportFormat::Json},
                   {"a", 0, tExportFormat::Csv},
                   {"a", -1, tExportFormat::Csv}};
    for (const auto &f : formats)
        EXPECT_EQ(ExportFormatFor(f.file, f.filter), f.format) << f.file << " " << f.filter;
}

TEST_F(SampleRecords, MisspellingsFindTheirPlantFirst)
{
    const struct {
        const char *typed, *first;
    } cases[] = {
        {"Kallistemon", "Callistemon"},
        {"Acasia picnantha", "Acacia pycnantha"},
        {"acacia bailyana", "Acacia baileyana"},
        {"Acacia longifolia ssp. sophorai", "Acacia longifolia subsp. sophorae"},
        {"Golden Wattel", "Golden Wattle"},
        {"Cootamunda Wattle", "Cootamundra Wattle"},
    };
    for (const auto &c : cases) {
        // Only the best of the first five names is checked for each misspelling.
        const QList<tRankedName> r = RankNames(db->Plants(), QString::fromUtf8(c.typed), 5);
        ASSERT_FALSE(r.isEmpty()) << c.typed;
        EXPECT_EQ(r.first().Name, QString::fromUtf8(c.first)) << c.typed << " gave " << r.first().Name.toStdString();
    }
}

// The closest names found through the index of names are those of ranking
// every name of the table: the same names, distances, kinds and plants in
// the same order, for hand-picked misspellings and for names of the sample
// spoiled by one or two edits.
TEST_F(SampleRecords, ClosestNamesThroughTheIndexEqualTheFullRanking)
{
    // Besides misspellings, the inputs cover a one-letter text, a two-letter text, an accented
    // letter, a repeated word, extra blanks and mixed case, and a long list of single letters.
    QStringList typed = {"Kallistemon", "Acasia picnantha", "acacia bailyana", "Acacia longifolia ssp. sophorai",
                         "Golden Wattel", "Cootamunda Wattle", "wattle", "gum", "Eucalytpus", "banksia serata",
                         "Grevilea", "Crème", "x", "ab", "Zzzzzzzzzzzz", "acacia acacia acacia", "subsp. sophorae",
                         "  ACACIA   Pycnantha  ", "Hakea 'Burrendong Beauty'", "river red gum tree",
                         "lemon scented bottlebrush", "a b c d e f g"};
    const TPlantTable &t = db->Plants();
    int spoiled = 0;
    // Every 23rd plant is tried until 12 usable names have been spoiled; names shorter than four
    // characters are skipped.
    for (int p = 1; p <= t.MaxPlantNo() && spoiled < 12; p += 23) {
        if (!t.IsValidPlantNo(p))
            continue;
        const QString name = t.GetPlantName(p).trimmed();
        if (name.size() < 4)
            continue;
        // at lies between 1 and size-2, so at+1 is still a valid index for the swap. For example a
        // 10-character name and p = 24 give 1 + 24 % 8 = 1.
        const qsizetype at = 1 + (p % (name.size() - 2));
        QString dropped = name;
        dropped.remove(at, 1);
        QString swapped = name;
        std::swap(swapped[at], swapped[at + 1]);
        QString changed = name;
        changed[at] = QLatin1Char('q');
        // Each name gives four inputs: one letter dropped, two letters swapped, one letter changed
        // with an 'e' appended, and the name without its first word.
        typed << dropped << swapped << changed + QLatin1Char('e') << name.section(QLatin1Char(' '), 1);
        const QString common = t.Texts(p).CommonName.section(QLatin1Char(','), 0, 0).trimmed();
        // The first common name with its last letter replaced by "xx" is added too, when the plant
        // has one.
        if (!common.isEmpty())
            typed << common.left(common.size() - 1) + QLatin1String("xx");
        ++spoiled;
    }
    ASSERT_EQ(spoiled, 12);
    for (const QString &text : typed) {
        // The scan's ranking of every name; a limit takes its first names.
        const QList<tRankedName> all = RankNamesByScan(t, text, -1);
        for (int limit : {10, 3, -1}) {
            const QList<tRankedName> scan = limit < 0 ? all : all.mid(0, limit);
            const QList<tRankedName> index = RankNames(t, text, limit);
            // The index must return the same prefix, with equal size and every field equal, at
            // limits 10, 3 and without a limit.
            ASSERT_EQ(index.size(), scan.size()) << text.toStdString() << " limit " << limit;
            for (qsizetype i = 0; i < scan.size(); ++i) {
                EXPECT_EQ(index[i].Name, scan[i].Name) << text.toStdString() << " #" << i;
                EXPECT_EQ(index[i].Distance, scan[i].Distance) << text.toStdString() << " #" << i;
                EXPECT_EQ(index[i].Kind, scan[i].Kind) << text.toStdString() << " #" << i;
                EXPECT_EQ(index[i].Plants, scan[i].Plants) << text.toStdString() << " #" << i;
            }
            // The test stops after the first input that fails, so one difference does not flood
            // the output.
            if (HasFailure())
                return;
        }
    }
}

// A record built for some fields only gives those fields exactly as the whole
// record does: every field alone, and the list's default columns together.
TEST_F(SampleRecords, RecordForChosenFieldsGivesTheSameFields)
{
    TPlantRecordBuilder builder(*db);
    const TPlantTable &t = db->Plants();
    QList<QStringList> choices;
    // Each field is tried alone, then the list's default columns together, then a mix of name,
    // sections, notes and a size.
    for (const QString &f : PlantRecordFieldNames())
        choices << QStringList{f};
    choices << QStringList{"number", "name", "family", "commonNames", "hasDescription", "hasPhotos"};
    choices << QStringList{"name", "flowers", "notes", "heightMax"};
    int described = 0;
    for (int p = 1; p <= t.MaxPlantNo(); p += 7) {
        if (!t.IsValidPlantNo(p))
            continue;
        const tPlantRecord whole = builder.Build(p);
        described += whole.Sections.isEmpty() ? 0 : 1;
        for (const QStringList &fields : choices) {
            // ForFields restricts which parts are built, and the chosen fields must still match
            // the whole record.
            const tPlantRecord part = builder.Build(p, tRecordParts::ForFields(fields));
            for (const QString &f : fields)
                EXPECT_EQ(PlantRecordField(part, f), PlantRecordField(whole, f)) << p << " " << f.toStdString();
        }
    }
    // At least six sampled plants must have sections, so the comparisons cover described plants
    // and not only empty ones.
    EXPECT_GT(described, 5);
    // Names and flags need no description part at all.
    const tRecordParts plain = tRecordParts::ForFields({"number", "name", "family", "commonNames", "hasDescription", "hasPhotos"});
    EXPECT_FALSE(plain.Sections || plain.Sizes || plain.Flowers || plain.Notes);
    // Sections named are the only ones composed, with the words of the whole record.
    const tRecordParts named = tRecordParts::ForFields({"soils", "flowers"});
    int withSections = 0;
    for (int p = 1; p <= t.MaxPlantNo(); p += 7) {
        if (!t.IsValidPlantNo(p))
            continue;
        const tPlantRecord whole = builder.Build(p);
        QList<QPair<QString, QStringList>> expected;
        for (const auto &section : whole.Sections)
            if (section.first == "flowers" || section.first == "soils")
                expected << section;
        // Only the named sections are built, in the whole record's order and with its items.
        EXPECT_EQ(builder.Build(p, named).Sections, expected) << p;
        withSections += expected.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(withSections, 5);
}
