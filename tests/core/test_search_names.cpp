// Names criteria: the Names page test, the Genus+Species test, the found
// species list, the clipboard name and the combo box history.
#include "PlantTableFixture.h"

#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/GenusFamilies.h"
#include "core/db/PlantDatabase.h"
#include "core/search/NamesCriteria.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using planttablefixture::fillPlants;
using planttablefixture::PlantRow;

namespace {

// Genera and families as the form preparation loads them from the caches.
class NamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString cache = dir.path() + "/";
        // The fourth family lines up with the fourth genus: the family test later looks up a
        // plant's family by its genus's position in this list, not by any stored link.
        ASSERT_TRUE(WriteNameListFile(cache + "Genera.dat", {"Acacia", "Banksia", "Correa", "Eucalyptus"}));
        ASSERT_TRUE(WriteNameListFile(cache + "Families.dat", {"Fabaceae", "Proteaceae", "Rutaceae", "Myrtaceae"}));
        TDatabaseHost host;
        TDBFEngine engine;
        // Zero means the lists loaded. The same directory serves as both cache paths, and the
        // engine and host are only needed for the duration of this call.
        ASSERT_EQ(genera.PrepareGENERA(engine, services, host, cache, cache), 0);
        criteria.Fill(genera);

        // Plant 5's genus is not in the cache list, and plant 6 differs from a listed genus only
        // in case. The tests below use both to show how unlisted and differently cased genera are
        // handled.
        fillPlants(plants, {
                               {1, "Acacia", "pycnantha", "Golden Wattle", "A. petiolaris"},
                               {2, "Banksia", "integrifolia", "Coast Banksia"},
                               {3, "Correa", "alba", "White Correa"},
                               {4, "Eucalyptus", "camaldulensis ssp. obtusa", "River Red Gum", "E. rostrata"},
                               {5, "Hakea", "laurina", "Pincushion Hakea"}, // genus not in the list
                               {6, "acacia", "implexa", "Lightwood"},       // listed in another case
                           });
    }

    // A new TNamesTest is prepared from the current criteria on every call, so criteria changed
    // after one call take effect on the next. Plant numbers are walked from 1 to MaxPlantNo
    // inclusive.
    std::vector<int> matching(bool subsp = true)
    {
        TNamesTest test;
        test.Prepare(criteria, genera, subsp);
        std::vector<int> out;
        for (int p = 1; p <= plants.MaxPlantNo(); ++p)
            if (test.Match(plants, p))
                out.push_back(p);
        return out;
    }

    QTemporaryDir dir;
    TRecordingServices services;
    TGenusFamilies genera;
    TNamesCriteria criteria;
    TPlantTable plants;
};

} // namespace

TEST_F(NamesTest, GenusIncludeAndExclude)
{
    // With nothing checked and no fragments typed, every plant passes, including the unlisted
    // Hakea.
    EXPECT_EQ(matching(), std::vector<int>({1, 2, 3, 4, 5, 6}));

    // Include with nothing checked does not restrict.
    criteria.Genus.Exclude = false;
    EXPECT_EQ(matching().size(), 6u);

    // Index 0 is Acacia because items keep the order of the cache file.
    criteria.Genus.SetChecked(0, true); // Acacia
    EXPECT_EQ(criteria.Genus.CountLabel(), "1 Selected");
    // Plant 6 ("acacia") passes, so the Names genus test ignores case, unlike the Genus+Species
    // test below.
    EXPECT_EQ(matching(), std::vector<int>({1, 6}));

    criteria.Genus.Exclude = true;
    // Exclude inverts the checked set. The unlisted Hakea (plant 5) now passes with the other
    // genera.
    EXPECT_EQ(matching(), std::vector<int>({2, 3, 4, 5}));

    // A disabled list restricts nothing, even with an item still checked and Exclude set.
    criteria.Genus.Enabled = false;
    EXPECT_EQ(matching().size(), 6u);
}

TEST_F(NamesTest, FamilyFollowsTheGenusPosition)
{
    ASSERT_EQ(criteria.Family.Items(), QStringList({"Fabaceae", "Proteaceae", "Rutaceae", "Myrtaceae"}));
    // IndexOf finds the lower-case spelling, so the lookup ignores case. Proteaceae sits at
    // Banksia's position, which gives plant 2.
    criteria.Family.SetChecked(criteria.Family.IndexOf("proteaceae"), true);
    EXPECT_EQ(matching(), std::vector<int>({2}));

    // Exclude rejects the plant of a checked family; a genus not in the list passes.
    criteria.Family.Exclude = true;
    // Hakea has no position in the list and therefore no family, so it cannot be excluded.
    EXPECT_EQ(matching(), std::vector<int>({1, 3, 4, 5, 6}));

    // Genus and family together: both must pass.
    criteria.Family.Exclude = false;
    criteria.Family.SetChecked(criteria.Family.IndexOf("Fabaceae"), true);
    criteria.Genus.SetChecked(1, true); // Banksia
    // Fabaceae admits plants 1 and 6 by family, but the genus list now checks only Banksia.
    // Because both lists must pass, only plant 2 remains.
    EXPECT_EQ(matching(), std::vector<int>({2}));
}

TEST_F(NamesTest, SpeciesAndSynonymFragments)
{
    // A fragment anywhere in the species matches regardless of case; "ALB" finds only "alba".
    criteria.Species.SetText("ALB");
    EXPECT_EQ(matching(), std::vector<int>({3}));

    // "ssp." typed while the spelling is "subsp." is rewritten before the search.
    plants.ApplySubspeciesFormat(true);
    ASSERT_EQ(plants.Texts(4).Species, "camaldulensis subsp. obtusa");
    criteria.Species.SetText("camaldulensis ssp. obt");
    TNamesTest test;
    test.Prepare(criteria, genera, true);
    // SpeciesBoxText returns the fragment after the same rewrite, so typed text and stored text
    // use one spelling.
    EXPECT_EQ(test.SpeciesBoxText(), "camaldulensis subsp. obt");
    EXPECT_EQ(matching(true), std::vector<int>({4}));

    criteria.EnableSpecies = false;
    // With the species test off, the synonym fragment matches plant 4's "E. rostrata" regardless
    // of case.
    criteria.Synonym.SetText("e. ROST");
    EXPECT_EQ(matching(), std::vector<int>({4}));
    criteria.EnableSynonym = false;
    // Turning both text tests off lifts the last restriction.
    EXPECT_EQ(matching().size(), 6u);
}

TEST_F(NamesTest, ListCommandsAndCounts)
{
    TNamesCheckList &g = criteria.Genus;
    // SetAll checks all four genera; the label has the form "<count> Selected".
    g.SetAll();
    EXPECT_EQ(g.CountLabel(), "4 Selected");
    // Toggle(2) unchecks Correa, leaving three. ComplementAll then inverts the set, so only Correa
    // is checked.
    g.Toggle(2);
    EXPECT_EQ(g.CheckedCount(), 3);
    g.ComplementAll();
    EXPECT_EQ(g.CheckedCount(), 1);
    EXPECT_TRUE(g.Checked(2));
    g.Exclude = true;
    // CheckedPicture follows the Exclude flag.
    EXPECT_EQ(g.CheckedPicture(), cpExclude);

    criteria.Species.SetText("alba");
    // Enter stores the species text in its history. ClearAllLists then empties the checks, the
    // text and that history.
    criteria.Species.Enter();
    criteria.ClearAllLists();
    EXPECT_EQ(g.CountLabel(), "0 Selected");
    EXPECT_TRUE(criteria.Species.Text().isEmpty());
    EXPECT_TRUE(criteria.Species.Items().isEmpty());

    // SetAllEnabled reaches both the check lists' Enabled fields and the plain flags such as
    // EnableSynonym.
    criteria.SetAllEnabled(false);
    EXPECT_FALSE(criteria.Family.Enabled);
    EXPECT_FALSE(criteria.EnableSynonym);
}

TEST_F(NamesTest, GenusSpeciesTest)
{
    struct Case {
        // The inputs are genus, species fragment, ignore-genus and starts-with, in the order the
        // case comments use them.
        tGenusSpeciesInputs in;
        std::vector<int> want;
    };
    const std::vector<Case> cases = {
        {{"Acacia", "", false, false}, {1}},          // the genus is compared with case
        {{"Correa", "ALB", false, false}, {3}},
        {{"Correa", "lba", false, true}, {}},          // "Starts with..."
        {{"Correa", "alb", false, true}, {3}},
        {{"Banksia", "alb", true, false}, {3}},        // "Ignore": any genus
        {{"", "a", true, true}, {3}},
        {{"", "i", true, true}, {2, 6}},
    };
    for (const Case &c : cases) {
        TGenusSpeciesTest test;
        test.Prepare(c.in, true);
        std::vector<int> got;
        for (int p = 1; p <= plants.MaxPlantNo(); ++p)
            if (test.Match(plants, p))
                got.push_back(p);
        EXPECT_EQ(got, c.want) << c.in.Genus.toStdString() << "/" << c.in.Species.toStdString();
    }
    TGenusSpeciesTest test;
    test.Prepare({"Eucalyptus", "x ssp. y", false, false}, true);
    // The "ssp." rewrite applies to the fragment itself, whether or not any plant carries that
    // name.
    EXPECT_EQ(test.SpeciesBoxText(), "x subsp. y");
}

TEST_F(NamesTest, FoundSpeciesList)
{
    // The rows replace the fixture plants. The fifth and sixth columns set the description flag
    // and the new number, which the filter at the next call reads; plant 8 does not exist.
    fillPlants(plants, {
                           {1, "Acacia", "pycnantha"},
                           {2, "Correa", "reflexa"},
                           {3, "Correa", "alba"},
                           {4, "Correa", "pulchella", "", "", 0, false},
                           {5, "Correa", "backhouseana", "", "", 9},
                           {6, "Corymbia", "ficifolia"},
                           {7, "correa", "glabra"},
                           {9, "Correa", "backhousiana"},
                       });
    const auto all = [](int) { return true; };
    tFoundSpecies f = BuildFoundSpecies(plants, "Correa", all);
    // Species come back sorted alphabetically. Plant 7's lower-case "correa" counts, so the genus
    // compare ignores case, while Corymbia does not. The label quotes the genus as given and shows
    // the count.
    EXPECT_EQ(f.Species, QStringList({"alba", "backhouseana", "backhousiana", "glabra", "pulchella", "reflexa"}));
    EXPECT_EQ(f.Label, "\"Correa\" species (6)");

    // The filters decide which plants are seen (here: with a description, not replaced).
    f = BuildFoundSpecies(plants, "Correa", [&](int p) { return plants.At(p).DescrFlag && plants.At(p).NewNumber == 0; });
    // The filter drops pulchella (no description) and backhouseana (replaced by plant 9).
    EXPECT_EQ(f.Species, QStringList({"alba", "backhousiana", "glabra", "reflexa"}));

    f = BuildFoundSpecies(plants, "Hakea", all);
    EXPECT_TRUE(f.Species.isEmpty());
    // Finding no species gives an empty list and a count of 0, not an error.
    EXPECT_EQ(f.Label, "\"Hakea\" species (0)");
    // A genus not beginning with A..Z walks from the first position.
    EXPECT_EQ(BuildFoundSpecies(plants, "acacia", all).Species, QStringList({"pycnantha"}));
}

TEST_F(NamesTest, IgnoreControls)
{
    // The arguments are the ignore-genus flag and the species text. Without ignore, an empty
    // species text leaves Enter and the mode label disabled.
    tGenusSpeciesControls c = GenusSpeciesControls(false, "");
    EXPECT_FALSE(c.EnterEnabled);
    EXPECT_TRUE(c.GenusEnabled);
    EXPECT_FALSE(c.ModeLabelEnabled);
    c = GenusSpeciesControls(false, "alb");
    EXPECT_TRUE(c.EnterEnabled);
    EXPECT_TRUE(c.ModeLabelEnabled);
    // Ignoring the genus disables the genus box, hides the list and disables the mode label, while
    // Enter stays enabled.
    c = GenusSpeciesControls(true, "alb");
    EXPECT_TRUE(c.EnterEnabled);
    EXPECT_FALSE(c.GenusEnabled);
    EXPECT_FALSE(c.ListVisible);
    EXPECT_FALSE(c.ModeLabelEnabled);
}

TEST_F(NamesTest, ClipboardName)
{
    const QStringList &list = genera.Genera();
    // Leading spaces and the quote are skipped, and the species ends at the tab; the rest of the
    // line and any later lines are dropped. Index 2 is Correa's position in the genus list.
    tClipboardName c = ParseClipboardName(QString("  'Correa alba\tnice white form\r\nsecond line"), list, true);
    EXPECT_TRUE(c.Valid);
    EXPECT_EQ(c.GenusIndex, 2);
    EXPECT_EQ(c.Species, "alba");

    // The genus is found regardless of case, and with the last argument true the species gets the
    // "subsp." spelling.
    c = ParseClipboardName(QString("eucalyptus camaldulensis ssp. obtusa"), list, true);
    EXPECT_EQ(c.GenusIndex, 3);
    EXPECT_EQ(c.Species, "camaldulensis subsp. obtusa");

    // A genus on its own is a valid name with an empty species.
    c = ParseClipboardName(QString("Banksia"), list, true);
    EXPECT_TRUE(c.Valid);
    EXPECT_TRUE(c.Species.isEmpty());

    // No text on the clipboard gives the fixed "Not Text!" message after a "\r".
    c = ParseClipboardName(std::nullopt, list, true);
    EXPECT_FALSE(c.Valid);
    EXPECT_EQ(c.Message, "Missing or Invalid Plant Name\r\"Not Text!\"");

    // A genus missing from the list makes the name invalid, and the message quotes the whole text.
    c = ParseClipboardName(QString("Grevillea robusta"), list, true);
    EXPECT_FALSE(c.Valid);
    EXPECT_EQ(c.Message, "Missing or Invalid Plant Name\r\"Grevillea robusta\"");
}

TEST(NamesHistory, EnterRemoveClear)
{
    TComboHistory h;
    h.SetText("  red gum ");
    // Enter trims the text, stores it and returns the trimmed form. Items are kept newest first.
    EXPECT_EQ(h.Enter(), "red gum");
    h.SetText("banksia");
    h.Enter();
    h.SetText("wattle");
    h.Enter();
    EXPECT_EQ(h.Items(), QStringList({"wattle", "banksia", "red gum"}));

    // The same text again (in another case) keeps its place and is selected.
    h.SetText("RED GUM");
    h.Enter();
    // A repeat is matched regardless of case. It stays where it is rather than moving to the
    // front, it becomes the selected item, and the text takes the stored spelling.
    EXPECT_EQ(h.Items(), QStringList({"wattle", "banksia", "red gum"}));
    EXPECT_EQ(h.ItemIndex(), 2);
    EXPECT_EQ(h.Text(), "red gum");

    // An empty text is kept like any other.
    h.SetText("");
    h.Enter();
    EXPECT_EQ(h.Items().size(), 4);

    h.SetText("banksia");
    h.Remove();
    // Remove deletes the entry equal to the text. The empty entry added earlier sits at the front.
    EXPECT_EQ(h.Items(), QStringList({"", "wattle", "red gum"}));
    EXPECT_EQ(h.Text(), "red gum"); // the entry now at the same position
    h.Remove();
    // Nothing is left at index 2 after the second removal, so the text falls back to the last
    // entry.
    EXPECT_EQ(h.Text(), "wattle");  // the last one
    h.SetText("not there");
    h.Remove();
    // A text with no matching entry is left empty.
    EXPECT_TRUE(h.Text().isEmpty());
    h.ClearAll();
    EXPECT_TRUE(h.Items().isEmpty());
}
