// Sounds-like rules over lists of names. The sound code is given as a table
// here, so the tests show the listing rules by themselves.
#include "core/search/SoundsLike.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// Codes by upper-cased word; an unknown word gets "?000".
tSoundCodeFn tableCode(const QHash<QString, QString> &codes)
{
    return [codes](const QString &w) { return codes.value(w.toUpper(), QStringLiteral("?000")); };
}

const QHash<QString, QString> kCodes = {
    {"ACACIA", "A220"},   {"ACASIA", "A220"},   {"AKAKIA", "A220"}, {"ALYOGYNE", "A425"},
    {"CALLISTEMON", "C423"}, {"KALLISTEMON", "K423"}, {"CORREA", "C600"}, {"GORREA", "G600"},
    {"ALBA", "A410"},     {"ALBUS", "A412"},    {"ALBIDA", "A413"},  {"OLBA", "O410"},
};

} // namespace

TEST(SoundsLike, Classification)
{
    EXPECT_EQ(ClassifyLike("C423", "C423", false), lcGood);
    EXPECT_EQ(ClassifyLike("C423", "C423", true), lcGood);
    EXPECT_EQ(ClassifyLike("C423", "K423", false), lcFair);
    EXPECT_EQ(ClassifyLike("C423", "K423", true), lcNone);
    EXPECT_EQ(ClassifyLike("C423", "C424", false), lcNone);
    EXPECT_EQ(ClassifyLike("C423", "", false), lcNone);
}

TEST(SoundsLike, ListLayout)
{
    const QStringList genera = {"Acacia", "Alyogyne", "Callistemon", "Correa", "Gorrea"};
    const tSoundCodeFn code = tableCode(kCodes);

    // Correctly spelt: listed under GOOD, in list order, with the exact mark.
    tLikeList l = BuildLikeList("acacia", {"Akakia", "Acacia", "Acasia"}, true, code);
    EXPECT_EQ(l.Code, "A220");
    EXPECT_EQ(l.Lines, QStringList({LikeGoodHeading, "Akakia", "Acacia*", "Acasia"}));
    EXPECT_EQ(l.Good, 3);
    EXPECT_EQ(l.Fair, 0);

    // A K for a C: FAIR in relaxed mode, absent in strict mode.
    l = BuildLikeList("Kallistemon", genera, false, code);
    EXPECT_EQ(l.Lines, QStringList({LikeNil, LikeFairHeading, "Callistemon"}));
    l = BuildLikeList("Kallistemon", genera, true, code);
    EXPECT_EQ(l.Lines, QStringList({LikeNil}));

    // GOOD and FAIR together.
    l = BuildLikeList("Correa", genera, false, code);
    EXPECT_EQ(l.Lines, QStringList({LikeGoodHeading, "Correa*", LikeFairHeading, "Gorrea"}));
    EXPECT_EQ(l.Good, 1);
    EXPECT_EQ(l.Fair, 1);
}

TEST(SoundsLike, SearchTextAndCaptions)
{
    const QStringList genera = {"Acacia", "Alyogyne", "Callistemon", "Correa"};
    const QStringList species = {"alba", "albida", "albus", "olba"};
    const tSoundCodeFn code = tableCode(kCodes);

    // Two characters or fewer: nothing is searched.
    tSoundsLikeResult r = SoundsLikeSearch("  ab * ", false, genera, species, code);
    EXPECT_EQ(r.GeneraLines, QStringList({"No Genus Specified"}));
    EXPECT_EQ(r.SpeciesLines, QStringList({"No Species Specified"}));
    EXPECT_EQ(r.GeneraCaption, "Genera Results");
    EXPECT_EQ(r.SpeciesCaption, "Species Results");

    // One word of five letters serves as genus and species word.
    r = SoundsLikeSearch("alba*", false, genera, species, code);
    EXPECT_EQ(r.GenusWord, "alba");
    EXPECT_EQ(r.SpeciesWord, "alba");
    EXPECT_EQ(r.GeneraLines, QStringList({LikeNil}));
    EXPECT_EQ(r.GeneraCaption, "Genera Results (0+0)");
    EXPECT_EQ(r.SpeciesLines, QStringList({LikeGoodHeading, "alba*", LikeFairHeading, "olba"}));
    EXPECT_EQ(r.SpeciesCaption, "Species Results (1+1)");
    EXPECT_EQ(r.SCode, "A410");

    // Genus and species word; a short genus word only voids the genus list.
    r = SoundsLikeSearch("Acasia   alba", true, genera, species, code);
    EXPECT_EQ(r.SearchText, "Acasia alba");
    EXPECT_EQ(r.GeneraLines, QStringList({LikeGoodHeading, "Acacia"}));
    EXPECT_EQ(r.GCode, "A220");
    EXPECT_EQ(r.SpeciesLines, QStringList({LikeGoodHeading, "alba*"}));

    r = SoundsLikeSearch("Ac alba", false, genera, species, code);
    EXPECT_EQ(r.GeneraLines, QStringList({"No Genus Specified"}));
    EXPECT_EQ(r.GeneraCaption, "Genera Results");
    EXPECT_TRUE(r.GCode.isEmpty());
    EXPECT_EQ(r.SpeciesCaption, "Species Results (1+1)");

    r = SoundsLikeSearch("Acacia al", false, genera, species, code);
    EXPECT_EQ(r.SpeciesLines, QStringList({"No Species Specified"}));
    EXPECT_EQ(r.GeneraCaption, "Genera Results (1+0)");
}

TEST(SoundsLike, SpeciesWordCandidates)
{
    TLikeWordList words;
    words.AddName("alba");
    words.AddName("Alba ssp. rubra");      // "Alba" repeats alba in another case
    words.AddName("'Red Dragon' 2x");      // words must begin with a letter
    words.AddName("  zebra   beta ");
    words.AddName("");
    EXPECT_EQ(words.Words(), QStringList({"alba", "beta", "Dragon'", "rubra", "ssp.", "zebra"}));
}

TEST(SoundsLike, GenusSpeciesCopy)
{
    tGenusSpeciesCopy c = LikeGenusSpecies("acacia*", "alba");
    EXPECT_TRUE(c.Valid);
    EXPECT_EQ(c.Text, "Acacia alba");
    EXPECT_EQ(c.Message, "\"Acacia alba\" Written to Clipboard.\rAvailable for Transfer in Quick "
                         "Search|Genus+Species.\r\rClick <Transfer> for Direct Access to Genus+Species Page.");

    // Only a genus selected (the species list shows a heading).
    c = LikeGenusSpecies("Acacia", LikeGoodHeading);
    EXPECT_FALSE(c.Valid);
    EXPECT_EQ(c.Message, "Invalid \"Genus species\" structure:\r     Genus:   Acacia\r     Species: "
                         "<Undefined>\r\rNothing Written to Clipboard!");

    EXPECT_FALSE(LikeGenusSpecies("Ac", "alba").Valid);
    EXPECT_FALSE(LikeGenusSpecies("Acacia", "al").Valid);
    EXPECT_TRUE(LikeGenusSpecies("Aca", "alb").Valid);
    EXPECT_EQ(LikeLineName(LikeFairHeading), "");
    EXPECT_EQ(LikeLineName("Correa*"), "Correa");
}
