// The label lines: label records put into label order, labels derived from
// description blocks, and the card rules that need no window.
#include "core/labels/CardRules.h"
#include "core/labels/LabelLines.h"

#include <gtest/gtest.h>

namespace {

// Splits UTF-8 text at each newline. Blank lines stay as empty strings, so "#1\nName\n\n\n" gives
// five lines: the number, the name and three empty ones.
QStringList split(const char *text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }

} // namespace

// Each case is a label record whose third line may hold a common name followed by sizes. The
// common name is trimmed, put in parentheses and kept on the third line. The sizes move to a new
// fourth line, so a seven-line record becomes eight. For example, "  Cootamundra Wattle   Height:
// 5-8m  Width: 4-6m " becomes "(Cootamundra Wattle)" and "Height: 5-8m  Width: 4-6m". A third line
// of blanks gives two empty lines. Records of two lines or none are left as they are.
TEST(LabelRecord, FormatsCommonNamesAndSizes)
{
    // One record before and after formatting; name only labels a failing case.
    struct Case {
        const char *name;
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {"common name and sizes",
         {"#2", "Acacia baileyana", "  Cootamundra Wattle   Height: 5-8m  Width: 4-6m ", "Yellow flowers", "", "", ""},
         {"#2", "Acacia baileyana", "(Cootamundra Wattle)", "Height: 5-8m  Width: 4-6m", "Yellow flowers", "", "", ""}},
        {"common name only",
         {"#3", "Banksia ericifolia", " Heath Banksia ", "Orange spikes", "", "", ""},
         {"#3", "Banksia ericifolia", "(Heath Banksia)", "", "Orange spikes", "", "", ""}},
        {"sizes only",
         {"#4", "Eucalyptus x", "Height: 20m", "", "", "", ""},
         {"#4", "Eucalyptus x", "", "Height: 20m", "", "", "", ""}},
        {"nothing in COMMON",
         {"#5", "Grevillea y", "   ", "", "", "", ""},
         {"#5", "Grevillea y", "", "", "", "", "", ""}},
        {"two lines stay", {"#6", "Name"}, {"#6", "Name"}},
        {"empty stays", {}, {}},
    };
    for (const Case &c : cases) {
        // FormatLabelRecord changes the list it is given, so it works on a copy and leaves the
        // case untouched for the comparison.
        QStringList lines = c.in;
        FormatLabelRecord(lines);
        EXPECT_EQ(lines, c.out) << c.name;
    }
}

// Expects a full description block to become six label lines. The number line is kept whole.
// Doubled blanks in the common names collapse. The asterisks leave the sizes, and five blanks
// stand between height and width. The FAM line does not appear. Form, Flowers, Seasons, pH,
// SoilKind, Soils and Position make two sentences, with each word after the first lowercased. Uses
// and Habitat make the last line. The flower line "*Scented in the evening" has no place in the
// expected text.
TEST(LabelDerived, FullDescriptionBlock)
{
    const QStringList block = split("#2\tAcacia baileyana\n"
                                    "Acacia baileyana\n"
                                    "(Cootamundra  Wattle)\n"
                                    "FAM: FABACEAE\n"
                                    "\n"
                                    "Height:\t*5-8m   Width: *4-6m\n"
                                    "Form:\tErect, Dense, Short-lived Small Tree\n"
                                    "Flowers:\tYellow Ball in Clusters\n"
                                    "\tMassed Display\n"
                                    "\t*Scented in the evening\n"
                                    "Seasons:\tin Winter\n"
                                    "Position:\tin Full or Part sun\n"
                                    "Soils:\tSand, Loam or Clay\n"
                                    "SoilKind:\tWell drained or Dry\n"
                                    "pH:\tAcidic to Mildly Alkaline\n"
                                    "Uses:\tScreen, Revegetation\n"
                                    "Habitat:\tSeed for Parrots and Finches,\n"
                                    "\tInsects for Small Birds");
    QStringList out;
    CreateLabelData(block, out);
    const QStringList expected = {
        "#2\tAcacia baileyana",
        "Acacia baileyana",
        "(Cootamundra Wattle)",
        "Height: 5-8m     Width: 4-6m",
        "Erect, dense, short-lived small tree with yellow ball in clusters massed display flowers in Winter. "
        "Grows in acidic to mildly alkaline well drained or dry sand, loam or clay in full or part sun.",
        "Uses: Screen, Revegetation. Habitat value: Seed for Parrots and Finches, Insects for Small Birds.",
    };
    EXPECT_EQ(out, expected);
}

// The expected output shows these rules. A block of three lines gives no label at all. A SYN line
// is skipped, and the name is trimmed. Missing common names or sizes leave empty lines in their
// place. Without Soils the text says "soil". "(approx.)" after a height is dropped. A second
// Flowers line such as "Spike arrangement" joins the colour as "white spike flowers". A trailing
// comma after a soil is dropped.
TEST(LabelDerived, SectionsMissingOrSpecial)
{
    // A block as raw text and the full list of lines CreateLabelData must give for it.
    struct Case {
        const char *name;
        const char *block;
        QStringList expected;
    };
    const Case cases[] = {
        {"three lines give nothing", "#1\nName\n(Common)", {}},
        {"synonym line before the common names, no sections",
         "#7\n Name x \nSYN: Old name\n(Common  name)\nFAM: X",
         {
             "#7",
             "Name x",
             "(Common name)",
             "",
             "Grows in soil.",
         }},
        {"no common names, sizes without width, no soils",
         "#8\nName\nFAM: X\n\nHeight:\t1-2m  (approx.)\nForm:\tLow *Shrub\nFlowers:\tRed Flower heads\nPosition:\tIn "
         "Shade",
         {"#8", "Name", "", "Height: 1-2m", "Low shrub with red flower heads. Grows in soil in shade."}},
        {"flower arrangement, height only",
         "#9\nName\n\n\nHeight:\t*2m\nForm:\tTree\nFlowers:\tWhite\n\tSpike arrangement\nSeasons:\tin Spring",
         {"#9", "Name", "", "Height: 2m", "Tree with white spike flowers in Spring. Grows in soil."}},
        // A plant without flowers is not said to have them.
        {"a fern",
         "#10\nName\n(Soft Tree Fern)\n\nHeight:\t*4m   Width: *3m\nForm:\tTrunk Fern\nPosition:\tin Shade\n"
         "Soils:\tLoam,",
         {"#10", "Name", "(Soft Tree Fern)", "Height: 4m     Width: 3m", "Trunk fern. Grows in loam in shade."}},
        // A description without sizes has no size labels.
        {"no sizes", "#11\nName\n\n\nHeight:\t   Width: \nForm:\tShrub\nFlowers:\tBlue",
         {"#11", "Name", "", "", "Shrub with blue flowers. Grows in soil."}},
        {"height only, width empty", "#12\nName\n\n\nHeight:\t*2m   Width: \nForm:\tShrub",
         {"#12", "Name", "", "Height: 2m", "Shrub. Grows in soil."}},
        {"width only", "#13\nName\n\n\nHeight:\t   Width: 1-2m\nForm:\tShrub",
         {"#13", "Name", "", "Width: 1-2m", "Shrub. Grows in soil."}},
        // A flower item longer than a line is taken whole, its pieces joined.
        {"a long flower item",
         "#14\nName\n\n\nHeight:\t1m   Width: 1m\nForm:\tShrub\n"
         "Flowers:\t10mm long, 15mm diam.\n\tPink, Mauve, White, Cream, Yellow,\n          \tOrange, Red\n"
         "\tPea\nSeasons:\tin Spring",
         {"#14", "Name", "", "Height: 1m     Width: 1m",
          "Shrub with 10mm long, 15mm diam. pink, mauve, white, cream, yellow, orange, red pea flowers in Spring. "
          "Grows in soil."}},
    };
    for (const Case &c : cases) {
        QStringList out;
        // The output list starts empty for each case, so the comparison sees only what this block
        // produced.
        CreateLabelData(split(c.block), out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// A long "Uses:" line is split after a comma: the inner pieces continue under
// ten blanks and a tab, the last under a tab alone. Every piece is read after
// its tab, whatever stands before it.
TEST(LabelDerived, SplitUsesItems)
{
    // uses holds the lines that follow the fixed four-line head; expected is the last label line
    // only.
    struct Case {
        const char *name;
        const char *uses;
        const char *expected;
    };
    const Case cases[] = {
        {"one line", "Uses:\tScreen, Hedge\nFoliage:\tFine", "Uses: Screen, Hedge."},
        {"split in three",
         "Uses:\tScreen, Hedge, Windbreak,\n          \tCut Flowers, Bird Attracting,\n\tRockery\nFoliage:\tFine",
         "Uses: Screen, Hedge, Windbreak, Cut Flowers, Bird Attracting, Rockery."},
        {"ends with a comma at the end of the block", "Uses:\tScreen,", "Uses: Screen."},
        {"next section not taken after a comma", "Uses:\tScreen,\nFoliage:\tFine", "Uses: Screen."},
        {"with habitat", "Uses:\tHedge,\n\tScreen\nHabitat:\tNectar  for Birds",
         "Uses: Hedge, Screen. Habitat value: Nectar for Birds."},
    };
    for (const Case &c : cases) {
        QStringList out;
        // The head gives number, name and three empty lines. A full label then has six lines:
        // number, name, common names, sizes, description and the uses line, so the uses line is
        // last.
        CreateLabelData(split("#1\nName\n\n\n") + split(c.uses), out);
        // ASSERT ends the whole test on a wrong count, so out.last() is never read from a short or
        // empty list.
        ASSERT_EQ(out.size(), 6) << c.name;
        EXPECT_EQ(out.last(), QString::fromUtf8(c.expected)) << c.name;
    }
}

// With derived false, the record is used as given, minus its number line. The caption is the
// pattern filled with the plant number, then ": " and the name. With derived true, the block is
// first turned into label data and " *" marks the name line. A block of three lines, or a record
// of only its number, gives an empty label.
TEST(LabelShown, TitleCaptionAndMarker)
{
    const QStringList record = {"#12", "Acacia x", "(Wattle)", "Height: 2m", "Free text"};
    tPlantLabel fromRecord = MakePlantLabel(12, record, false, QStringLiteral("Plant #%1"));
    EXPECT_EQ(fromRecord.caption, "Plant #12: Acacia x");
    EXPECT_EQ(fromRecord.lines, QStringList({"Acacia x", "(Wattle)", "Height: 2m", "Free text"}));
    EXPECT_FALSE(fromRecord.derived);

    const QStringList block = split("#12\tAcacia x\nAcacia x\n(Wattle)\nFAM: F\nForm:\tShrub");
    tPlantLabel derived = MakePlantLabel(12, block, true, QStringLiteral("#%1"));
    EXPECT_EQ(derived.caption, "#12: Acacia x");
    EXPECT_EQ(derived.lines.first(), "Acacia x *");
    EXPECT_TRUE(derived.derived);

    EXPECT_TRUE(MakePlantLabel(3, split("#3\nName\n(C)"), true, QStringLiteral("#%1")).IsEmpty());
    EXPECT_TRUE(MakePlantLabel(3, {"#3"}, false, QStringLiteral("#%1")).IsEmpty());

    const tLabelStyle styles[] = {tLabelStyle::Name, tLabelStyle::Common, tLabelStyle::Sizes, tLabelStyle::Plain,
                                  tLabelStyle::Plain};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LabelLineStyle(i), styles[i]) << i;
}

TEST(CardRules, TitlesAndMenuTexts)
{
    // A title is active only when it starts with "#", a number, a colon and a blank. "#1:A" lacks
    // the blank, "#: A" the number and "1: Abc" the "#"; "#12: " counts though nothing follows.
    const struct {
        const char *title;
        bool active;
    } titles[] = {{"#1: A", true}, {"#1:A", false}, {"#: A", false}, {"1: Abc", false}, {"", false}, {"#12: ", true}};
    for (const auto &t : titles)
        EXPECT_EQ(IsActiveCard(QString::fromUtf8(t.title)), t.active) << t.title;

    // The menu text gets two blanks for each digit the plant number has fewer than five: 1 digit
    // gives 8, 4 digits give 2, and five or more give none, never a negative count.
    const struct {
        int plant;
        int blanks;
    } menu[] = {{1, 8}, {12, 6}, {123, 4}, {1234, 2}, {12345, 0}, {123456, 0}};
    for (const auto &m : menu)
        EXPECT_EQ(CardMenuText(m.plant, "#x: y"), QString(m.blanks, ' ') + "#x: y") << m.plant;
}

TEST(CardRules, LayoutsAndOrigin)
{
    // Default settings; the expected steps are the default offsets between cards in each layout.
    tCardSettings s;
    EXPECT_EQ(CardLayoutStep(tCardLayout::Cascaded, s), QPoint(20, 25));
    EXPECT_EQ(CardLayoutStep(tCardLayout::StackedShallow, s), QPoint(0, 25));
    EXPECT_EQ(CardLayoutStep(tCardLayout::StackedDeep, s), QPoint(0, 200));
    // Eight cascaded cards end at the monitor's right edge.
    const QRect monitor(100, 10, 1280, 800);
    const QPoint first = CardOrigin(monitor, 8, {20, 25}, 400, 50);
    // The first card's x is the monitor's right edge less seven steps and the card width: 100 +
    // 1280 - 140 - 400 = 840. Its y is the monitor top plus the last argument: 10 + 50 = 60.
    EXPECT_EQ(first, QPoint(100 + 1280 - 7 * 20 - 400, 60));
    // Card 8 lies seven steps past the first, so the count is 1-based: 840 + 140 + 400 = 1380, the
    // monitor's right edge.
    EXPECT_EQ(CardPosition(first, 8, {20, 25}).x() + 400, monitor.left() + monitor.width());
    // A negative roll gives a delta of 20 and no roll gives none.
    EXPECT_EQ(CardRollDelta(-1), 20);
    EXPECT_EQ(CardRollDelta(0), 0);
    // Page counts are held to 1..16 and image sizes to 25..100, both ends included.
    EXPECT_EQ(ClampCardPages(0), 1);
    EXPECT_EQ(ClampCardPages(17), 16);
    EXPECT_FALSE(AcceptImageSize(24));
    EXPECT_TRUE(AcceptImageSize(25));
    EXPECT_TRUE(AcceptImageSize(100));
    EXPECT_FALSE(AcceptImageSize(101));
}

// A card left on a monitor that has gone is brought onto the nearest screen;
// a card partly on a screen stays where the user put it.
TEST(CardRules, KeepsCardsOnScreen)
{
    // Two screens side by side whose right edges meet at 2304. A 400 by 300 card pushed right
    // stops at x 1904, and one pushed down past the second screen stops at y 468.
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QSize card(400, 300);
    const struct {
        QPoint pos;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {100, 100}},          // on the first screen
        {{1500, 600}, {1500, 600}},        // partly off the second screen
        {{3000, 100}, {2304 - 400, 100}},  // right of every screen
        {{-900, -900}, {0, 0}},            // above and left
        {{1800, 2000}, {1800, 768 - 300}}, // below the second screen
        {{kUnplacedCard, kUnplacedCard}, {2304 - 400, 768 - 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepCardOnScreen(c.pos, card, screens), c.expected) << c.pos.x() << "," << c.pos.y();
    // With no screens the position comes back unchanged.
    EXPECT_EQ(KeepCardOnScreen({5000, 5000}, card, {}), QPoint(5000, 5000));
}

// "Cards Dump" names the monitor of each card: the one that shows most of it,
// the nearest for a card off every screen, none without screens.
TEST(CardRules, MonitorOfACard)
{
    // For a card at x 1000, 280 of its 400 pixels lie on the first screen (1280 - 1000) and 120 on
    // the second, so the first wins.
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QSize card(400, 300);
    const struct {
        QPoint pos;
        int monitor;
    } cases[] = {
        {{100, 100}, 0},   // wholly on the first
        {{1300, 100}, 1},  // wholly on the second
        {{1000, 100}, 0},  // 280 pixels on the first, 120 on the second
        {{1200, 100}, 1},  // 80 on the first, 320 on the second
        {{3000, 100}, 1},  // off every screen, nearest the second
        {{-900, -900}, 0}, // off every screen, nearest the first
    };
    for (const auto &c : cases)
        EXPECT_EQ(CardMonitor(c.pos, card, screens), c.monitor) << c.pos.x() << "," << c.pos.y();
    // -1 stands for no monitor when the screen list is empty.
    EXPECT_EQ(CardMonitor({100, 100}, card, {}), -1);
}
