// What every search takes as the same character: what a plain keyboard types
// finds what was typed on Windows, and the other way round, in the name,
// species, common-name and keyword searches and the closest names alike.
#include "PlantTableFixture.h"

#include "core/search/CommonNameSearch.h"
#include "core/search/ExpressionParser.h"
#include "core/search/NameRanking.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchFold.h"

#include <gtest/gtest.h>

using planttablefixture::fillPlants;

TEST(SearchFold, TypedAndTypographicFormsAreOne)
{
    const struct {
        const char *a, *b;
    } same[] = {
        {"Wilson’s", "wilson's"},   {"‘Gaudi’", "'gaudi'"},    {"“wet feet”", "\"wet feet\""},
        {"a – b — c ‐ d −", "a - b - c - d -"}, {"Grévillée", "grevillee"}, {"ÉCOLE", "ecole"},
        {"Ñandú Öl", "nandu ol"},   {"ǖ", "u"},                {"straße", "straße"},
    };
    for (const auto &c : same) {
        const QString a = QString::fromUtf8(c.a);
        EXPECT_EQ(SearchFold(a), QString::fromUtf8(c.b)) << c.a;
        EXPECT_EQ(SearchFold(a).size(), a.size()) << c.a; // positions are kept
        EXPECT_TRUE(SearchFoldedContains(a, SearchFold(QString::fromUtf8(c.b)))) << c.a;
    }
    // Letters that are not a base letter with marks stay themselves.
    EXPECT_EQ(SearchFold(QString::fromUtf8("ø漢")), QString::fromUtf8("ø漢"));
    EXPECT_TRUE(SearchFoldedStartsWith(QString::fromUtf8("Érable"), u"era"));
    EXPECT_FALSE(SearchFoldedStartsWith(QString::fromUtf8("Érable"), u"rab"));
}

TEST(SearchFold, EverySearchFolds)
{
    TPlantTable plants;
    fillPlants(plants, {
                           {1, "Grevillea", "wilsonii", QString::fromUtf8("Native Fuchsia, Wilson’s Grevillea")},
                           {2, "Grevillea", QString::fromUtf8("x gaudichaudii ‘Gaudi’"),
                            QString::fromUtf8("Grévillée de Gaudichaud")},
                           {3, "Acacia", "pycnantha", "Golden Wattle"},
                       });
    const auto commonFinds = [&](const char *typed) {
        ParseKeywords(QString::fromUtf8(typed), KeywordTable());
        TCommonNameTest test;
        tCommonNameInputs in;
        in.CommonText = QString::fromUtf8(typed);
        in.BotEnabled = false;
        test.Prepare(in, KeywordTable(), false);
        test.MatchAll(plants);
        std::vector<int> found;
        for (int p = 1; p <= 3; ++p)
            if (test.Matched(p))
                found.push_back(p);
        return found;
    };
    EXPECT_EQ(commonFinds("Wilson's"), std::vector<int>({1}));
    EXPECT_EQ(commonFinds("grevillee"), std::vector<int>({2}));
    EXPECT_EQ(commonFinds("GRÉVILLÉE"), std::vector<int>({2}));
    EXPECT_EQ(commonFinds("wilson’s"), std::vector<int>({1}));

    TGenusSpeciesTest species;
    species.Prepare({"Grevillea", "gaudichaudii 'gaudi'", false, false}, false);
    EXPECT_FALSE(species.Match(plants, 1));
    EXPECT_TRUE(species.Match(plants, 2));

    // The keyword compares bytes of the description table's code page.
    const TDBFCodePage ansi;
    const QByteArray text = ansi.Encode(QString::fromUtf8("Named for Gaudichaud-Beaupré, Freycinet’s botanist – “wet”"));
    QByteArray hay;
    for (const char b : text)
        if (!IsKeyPunctuation(KeyLowerTable(ansi)[static_cast<std::uint8_t>(b)]))
            hay += char(KeyLowerTable(ansi)[static_cast<std::uint8_t>(b)]);
    for (const char *typed : {"Freycinet's", "freycinet’s", "beaupre", "BEAUPRÉ", "botanist - \"wet", "botanist—“wet"})
        EXPECT_TRUE(hay.contains(PreparedKeyword(QString::fromUtf8(typed), ansi))) << typed;
    // Code page 437 has no ’: a typed one is looked for as '.
    const TDBFCodePage dos = TDBFCodePage::ForDriver(0x01);
    EXPECT_EQ(PreparedKeyword(QString::fromUtf8("Wilson’s"), dos), QByteArray("wilson's"));

    // The closest names fold the same way.
    EXPECT_EQ(FoldName(QString::fromUtf8("Wilson’s  Grévillée")), QString("wilsons grevillee"));
}
