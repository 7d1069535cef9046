// The tips file as the tips window reads it: counting, the settings, a tip's
// lines, stepping with wrap-around, the pick list and its search, and files
// that are missing, empty, Latin-1 or long.
#include "TestSupport.h"

#include "core/help/TipsFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

// The title font comes first and the text font second, each as a name, a colour and a size: Arial
// 12 and Tahoma 10, both with colour 0.
const tTipFonts kDesign{{QStringLiteral("Arial"), 0, 12}, {QStringLiteral("Tahoma"), 0, 10}};

class TipsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.path() + "/PlantoraTips.txt"; }
    // The same object is reused across rewrites of the file below, so each call must see the file
    // as it is at that moment.
    TTipsFile tips{dir.path() + "/PlantoraTips.txt"};
    void write(const QByteArray &bytes) { ASSERT_TRUE(writeFile(file(), bytes)); }
};

// ';' lines are comments, '!' lines are settings, and '*' starts a tip and gives its title. Text
// after a ';' within a line is cut off. Settings before the first tip set the defaults; tip 2 sets
// a size of 20 and a text font of its own.
const QByteArray kThree = "; a comment line\n"
                          "!textsize=11\n"
                          "!hdrcolor=255\n"
                          "*First tip\n"
                          "One line; and what follows the semicolon\n"
                          "\n"
                          "_Underlined\n"
                          "left\\tright\n"
                          "*Second tip\n"
                          "!textsize=20\n"
                          "!textname=Courier New\n"
                          "Two\n"
                          "*Third tip;cut\n"
                          "Three\n";

} // namespace

// ReadTip of tip 1 is expected to succeed exactly when the file holds at least one tip.
TEST_F(TipsTest, CountsTipsOfFilesMissingEmptyAndWritten)
{
    struct tCase {
        const char *what;
        std::optional<QByteArray> bytes; // none: no file
        int count;
    } cases[] = {
        {"missing", std::nullopt, 0},
        {"empty", QByteArray(), 0},
        {"comments only", QByteArray("; nothing\n;*not a tip\n"), 0},
        {"three tips", kThree, 3},
        {"CR LF and no final line end", QByteArray("*a\r\ntext\r\n*b"), 2},
    };
    for (const tCase &c : cases) {
        // The file is removed first so that the "missing" row has no file even after earlier rows
        // wrote one.
        QFile::remove(file());
        if (c.bytes)
            write(*c.bytes);
        EXPECT_EQ(tips.CountTips(), c.count) << c.what;
        tTip tip;
        EXPECT_EQ(tips.ReadTip(1, kDesign, tip), c.count > 0) << c.what;
    }
}

TEST_F(TipsTest, ReadsATipWithItsLinesAndSettings)
{
    write(kThree);
    // Only the settings before the first tip make the defaults: text size 11 and title colour 255.
    const tTipFonts defaults = tips.DefaultFonts(kDesign);
    EXPECT_EQ(defaults.text.size, 11);
    EXPECT_EQ(defaults.title.colour, 255u);
    EXPECT_EQ(defaults.title.size, 12); // not set: the design size

    tTip tip;
    ASSERT_TRUE(tips.ReadTip(1, defaults, tip));
    EXPECT_EQ(tip.number, 1);
    EXPECT_EQ(tip.title, "First tip");
    ASSERT_EQ(tip.lines.size(), 4);
    EXPECT_EQ(tip.lines[0].text, "One line"); // cut at the semicolon
    EXPECT_FALSE(tip.lines[0].underlined);
    EXPECT_EQ(tip.lines[1].text, "");
    EXPECT_EQ(tip.lines[2].text, "Underlined");
    EXPECT_TRUE(tip.lines[2].underlined);
    // The two characters backslash and t become a tab.
    EXPECT_EQ(tip.lines[3].text, "left\tright");

    // A tip's own settings apply to it alone; a size of 20 is ignored.
    ASSERT_TRUE(tips.ReadTip(2, defaults, tip));
    // Tip 2's own text font applies, while its size of 20 is refused, leaving 11.
    EXPECT_EQ(tip.fonts.text.name, "Courier New");
    EXPECT_EQ(tip.fonts.text.size, 11);
    ASSERT_TRUE(tips.ReadTip(3, defaults, tip));
    EXPECT_EQ(tip.title, "Third tip");
    // Tip 3 is back on the defaults, so it has Tahoma text; the ";cut" after its title is dropped.
    EXPECT_EQ(tip.fonts.text.name, "Tahoma");
}

// Sizes of 8 and 18 are taken, while 7 and 20 are refused. Key case and spaces around '=' are
// ignored, and "Sans" is taken as a header name while "Abc" is not. Colours are read as '$' hex or
// decimal, and "blue" is accepted but leaves 0. An unknown key or a missing '=' is refused.
TEST(TipSettings, AcceptOnlyUsableValues)
{
    struct tCase {
        const char *line;
        bool applies;
        int textSize;
        QString titleName;
        std::uint32_t textColour;
    } cases[] = {
        {"!textsize=18", true, 18, "Arial", 0},
        {"!textsize=20", false, 10, "Arial", 0},
        {"!textsize=7", false, 10, "Arial", 0},
        {"!TextSize = 8 ", true, 8, "Arial", 0},
        {"!hdrname=Sans", true, 10, "Sans", 0},
        {"!hdrname=Abc", false, 10, "Arial", 0},
        {"!textcolor=$FF0000", true, 10, "Arial", 0xFF0000},
        {"!textcolor=blue", true, 10, "Arial", 0},
        {"!textcolor=65280", true, 10, "Arial", 65280},
        {"!fontsize=12", false, 10, "Arial", 0},
        {"!textsize", false, 10, "Arial", 0},
    };
    for (const tCase &c : cases) {
        tTipFonts f = kDesign;
        // The colour is zeroed so that an unreadable colour value shows up as 0.
        f.text.colour = 0;
        EXPECT_EQ(ApplyTipSetting(QString::fromLatin1(c.line), f), c.applies) << c.line;
        EXPECT_EQ(f.text.size, c.textSize) << c.line;
        EXPECT_EQ(f.title.name, c.titleName) << c.line;
        EXPECT_EQ(f.text.colour, c.textColour) << c.line;
    }
}

// Next and previous wrap inside 1..count: from 3 of 3 next is 1, and from 1 previous is 3. From 0,
// next is 1 and previous is 3; from 7, next is 1 and previous is 6. Shown turns any number outside
// 1..count into 1, and a count of 0 gives 0 throughout.
TEST(TipStepping, WrapsAtBothEnds)
{
    struct tCase {
        int from, count, next, previous, shown;
    } cases[] = {
        {3, 3, 1, 2, 3}, {1, 3, 2, 3, 1}, {0, 3, 1, 3, 1}, {7, 3, 1, 6, 1}, {2, 0, 0, 0, 0},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(NextTipNumber(c.from, c.count), c.next) << c.from;
        EXPECT_EQ(PreviousTipNumber(c.from, c.count), c.previous) << c.from;
        EXPECT_EQ(ShownTipNumber(c.from, c.count), c.shown) << c.from;
    }
    // A stored "CurrentTip" of 7 shows tip 1 at the next start: Next, then shown.
    EXPECT_EQ(ShownTipNumber(NextTipNumber(7, 3), 3), 1);
    // Previous from 7 of 3 still lands on a tip that exists.
    EXPECT_EQ(ShownTipNumber(PreviousTipNumber(7, 3), 3), 1);
}

// Each list line is the number right-aligned in three columns, a colon, two spaces and the title
// cut at ';'. FindNext ignores case and goes on from the line after its last match. Past the last
// match it returns -1 and resets its position to 0, so the next call starts from the top again. An
// empty search text finds nothing.
TEST_F(TipsTest, ListsTitlesAndSearchesThemRoundAndRound)
{
    write("*Alpha\n*Wattle time\n*Gamma\n*Delta\n*Golden WATTLE;x\n");
    const QStringList list = tips.ListLines();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0], "  1:  Alpha");
    EXPECT_EQ(list[4], "  5:  Golden WATTLE");

    TTipListSearch search;
    EXPECT_EQ(search.FindNext(list, "wattle"), 1);
    EXPECT_EQ(search.FindNext(list, "wattle"), 4);
    EXPECT_EQ(search.FindNext(list, "wattle"), -1);
    EXPECT_EQ(search.Position(), 0);
    EXPECT_EQ(search.FindNext(list, "wattle"), 1);
    EXPECT_EQ(search.FindNext(list, ""), -1);
}

// The top line is line − (visible − 1)/2 in integers, kept at or above 0. For example, 20,10 gives
// 20 − 4 = 16, 20,1 gives 20, and 3,10 gives −1, held at 0.
TEST(TipList, ScrollsTheMatchToTheMiddle)
{
    struct tCase {
        int line, visible, top;
    } cases[] = {{20, 10, 16}, {3, 10, 0}, {20, 1, 20}, {20, 9, 16}};
    for (const tCase &c : cases)
        EXPECT_EQ(TipListTopLine(c.line, c.visible), c.top) << c.line << " " << c.visible;
}

// A file without a byte-order mark is read as Latin-1, and one starting with the UTF-8 mark is
// read as UTF-8.
TEST_F(TipsTest, ReadsLatin1AndUtf8)
{
    write("*Caf\xE9 plants\nBanksia \xB7 Hakea\n");
    tTip tip;
    ASSERT_TRUE(tips.ReadTip(1, kDesign, tip));
    EXPECT_EQ(tip.title, QString::fromUtf8("Café plants"));
    EXPECT_EQ(tip.lines[0].text, QString::fromUtf8("Banksia · Hakea"));

    write("\xEF\xBB\xBF*Caf\xC3\xA9 plants\n");
    ASSERT_TRUE(tips.ReadTip(1, kDesign, tip));
    EXPECT_EQ(tip.title, QString::fromUtf8("Café plants"));
}

// The file holds 2000 tips of 3000-character lines. Tip 1999, near the end, is found, and its long
// line comes back whole as one line.
TEST_F(TipsTest, ReadsALongFile)
{
    QByteArray bytes;
    for (int i = 1; i <= 2000; ++i) {
        bytes += "*Tip " + QByteArray::number(i) + "\n";
        bytes += QByteArray(3000, 'x') + "\n";
    }
    write(bytes);
    EXPECT_EQ(tips.CountTips(), 2000);
    tTip tip;
    ASSERT_TRUE(tips.ReadTip(1999, kDesign, tip));
    EXPECT_EQ(tip.title, "Tip 1999");
    ASSERT_EQ(tip.lines.size(), 1);
    EXPECT_EQ(tip.lines[0].text.size(), 3000);
}
