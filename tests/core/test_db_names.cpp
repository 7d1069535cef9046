// The name rules: assembly from the record's pieces, normalisation, the
// sorting species, common-name cleaning and the subspecies spelling.
#include "core/db/DescrCodes.h"
#include "core/db/PlantNames.h"

#include <gtest/gtest.h>

namespace {

tVGPLname record(const char *genus, const char *p1, const char *species, const char *p2, const char *add1,
                 const char *p3 = "", const char *add2 = "", const char *p4 = "")
{
    tVGPLname r;
    r.Genus = QString::fromLatin1(genus);
    r.Punct_1 = QString::fromLatin1(p1);
    r.Species = QString::fromLatin1(species);
    r.Punct_2 = QString::fromLatin1(p2);
    r.AddName_1 = QString::fromLatin1(add1);
    r.Punct_3 = QString::fromLatin1(p3);
    r.AddName_2 = QString::fromLatin1(add2);
    r.Punct_4 = QString::fromLatin1(p4);
    return r;
}

struct NameCase {
    tVGPLname rec;
    const char *name;
    const char *sortingSpecies;
};

TEST(DbNames, AssemblesPrintableAndSortingNames)
{
    const NameCase cases[] = {
        // Padded fields as the table holds them.
        {record("Acacia              ", "   ", "pycnantha                ", "   ", "   "), "Acacia pycnantha", "pycnantha"},
        // Subspecies written without a full stop becomes "ssp.".
        {record("Acacia", " ", "pycnantha", " ", "subsp petiolaris"), "Acacia pycnantha ssp. petiolaris",
         "pycnantha subsp petiolaris"},
        {record("Acacia", " ", "pycnantha", " ", "s.sp. petiolaris"), "Acacia pycnantha ssp. petiolaris",
         "pycnantha s.sp. petiolaris"},
        // A hybrid marker letter gets a blank on each side; it sorts after the species.
        {record("Grevillea", "x  ", "gaudichaudii", "   ", ""), "Grevillea x gaudichaudii", "gaudichaudii x"},
        // Cultivar quotes around the species, a back quote and a double quote become apostrophes.
        {record("Grevillea", "'  ", "Robyn Gordon", "'  ", ""), "Grevillea 'Robyn Gordon'", "Robyn Gordon"},
        {record("Grevillea", "`", "Moonlight", "\"", ""), "Grevillea 'Moonlight'", "Moonlight"},
        // Abbreviations get their full stop and a blank after it.
        {record("Eucalyptus", " ", "sp", " ", "Mt Lofty"), "Eucalyptus sp. Mt Lofty", "sp Mt Lofty"},
        {record("Eucalyptus", " ", "leucoxylon", " ", "var.rosea"), "Eucalyptus leucoxylon var. rosea",
         "leucoxylon var.rosea"},
        {record("Correa", " ", "aff", " ", "glabra"), "Correa aff. glabra", "aff glabra"},
        {record("Eucalyptus", " ", "sp.", " ", ""), "Eucalyptus sp.", "sp."},
        // Brackets lose their inner blanks.
        {record("Acacia", " ", "sp", " ", "( Mt Lofty )"), "Acacia sp. (Mt Lofty)", "sp ( Mt Lofty )"},
        // Both additional names and the last punctuation.
        {record("Pultenaea", " ", "daphnoides", " ", "var", " ", "obcordata", "."), "Pultenaea daphnoides var. obcordata.",
         "daphnoides var obcordata"},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(AssemblePlantName(c.rec), QString::fromLatin1(c.name)) << c.name;
        EXPECT_EQ(AssembleSortingSpecies(c.rec), QString::fromLatin1(c.sortingSpecies)) << c.name;
    }
}

TEST(DbNames, SplitsAtTheFirstBlank)
{
    QString g, s;
    SplitPlantName("Acacia pycnantha ssp. petiolaris", g, s);
    EXPECT_EQ(g, "Acacia");
    EXPECT_EQ(s, "pycnantha ssp. petiolaris");
    SplitPlantName("Acacia", g, s);
    EXPECT_EQ(g, "");
    EXPECT_EQ(s, "Acacia");
}

TEST(DbNames, CleansCommonNames)
{
    const struct {
        const char *in;
        bool subsp;
        const char *out;
    } cases[] = {
        {"  Golden Wattle  ", true, "Golden Wattle"},
        {"(Golden Wattle)", true, "Golden Wattle"},
        {"()", true, "()"},
        {"Wattle,Golden", true, "Wattle, Golden"},
        {"Wattle;  Golden:Hills", true, "Wattle; Golden: Hills"},
        {"A.petiolaris", true, "A. petiolaris"},
        {"Wattle.", true, "Wattle."},
        {"A. pycnantha ssp. petiolaris", true, "A. pycnantha subsp. petiolaris"},
        {"A. pycnantha subsp. petiolaris", false, "A. pycnantha ssp. petiolaris"},
        {"", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanCommonName(QString::fromLatin1(c.in), c.subsp), QString::fromLatin1(c.out)) << c.in;
}

TEST(DbNames, SubspeciesSpellingNeedsBlanksAroundIt)
{
    EXPECT_EQ(SubspeciesFormat("ssp. petiolaris", true), "ssp. petiolaris"); // no blank before it
    EXPECT_EQ(SubspeciesFormat("A pycnantha SSP. petiolaris", true), "A pycnantha subsp. petiolaris");
    EXPECT_EQ(SubspeciesFormat("x subsp. y subsp. z", false), "x ssp. y ssp. z");
}

TEST(DbNames, TypedFragmentsTakeTheSpellingAsIfBlanksWereAroundThem)
{
    const struct {
        const char *in;
        bool subsp;
        const char *out;
    } cases[] = {
        {"ssp. soph", true, "subsp. soph"},
        {"ssp.", true, "subsp."},
        {"SSP. soph", true, "subsp. soph"},
        {"longifolia ssp.", true, "longifolia subsp."},
        {"subsp. soph", false, "ssp. soph"},
        {"ssp. soph", false, "ssp. soph"},
        {"xssp. soph", true, "xssp. soph"},   // part of a word
        {"ssp.soph", true, "ssp.soph"},       // no blank after it
        {" ssp. soph ", true, " subsp. soph "}, // the blanks typed stay
        {"", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SubspeciesFragment(QString::fromLatin1(c.in), c.subsp), QString::fromLatin1(c.out)) << c.in;
}

TEST(DbNames, UpdateDateAndFieldText)
{
    EXPECT_EQ(FormatUpdate("20240517"), "2024/05/17");
    EXPECT_EQ(FormatUpdate(""), "//");
    // Control bytes never reach a name: a tab would break the cache's fields.
    const TDBFCodePage ansi = TDBFCodePage::ForDriver(0x03);
    EXPECT_EQ(FieldText(ansi, QByteArray("a\tb\nc\0d", 7)), "a b c d");
    // Each table's own code page: the same bytes are other letters in DOS tables.
    EXPECT_EQ(FieldText(ansi, "\xE9t\xE9 \x92s"), QString::fromUtf8("été ’s"));
    EXPECT_EQ(FieldText(TDBFCodePage::ForDriver(0x01), "\x82t\x82"), QString::fromUtf8("été"));
}

TEST(DbNames, SizeTexts)
{
    EXPECT_EQ(CommaFilter("1,5"), "1,5");
    EXPECT_EQ(CommaFilter("1,5m"), "1, 5m");
    EXPECT_EQ(CommaFilter(",5m"), ",5m"); // the first character is not looked at
    EXPECT_EQ(CommaFilter("1,2,3,4"), "1, 2, 3,4");
    EXPECT_EQ(SizeCodeText("1to2"), "1-2");
    EXPECT_EQ(SizeCodeText(" o,5 - 1 "), "0.5 - 1");
    EXPECT_EQ(SizeCodeText("1TO2"), "1-2");

    QString h, w;
    TDescrSizesTable::SizeTexts("1,5m", "", "9to9", "2to4", h, w);
    EXPECT_EQ(h, "*1, 5m");
    EXPECT_EQ(w, "2-4");
}

TEST(DbNames, DescriptionCodeKeys)
{
    EXPECT_EQ(DescrItemKey("C2_1B"), "21B");
    EXPECT_EQ(DescrItemKey("c2_1a"), "21A");
    EXPECT_EQ(DescrItemKey("C2_1"), "");
    EXPECT_EQ(DescrKeyBoxCode("21B"), 0x21);
    EXPECT_EQ(DescrKeyBoxCode("4AB"), 0x4A);
    EXPECT_EQ(DescrKeyBoxCode("Z1A"), -1);
}

} // namespace
