// Keyword expressions: parsing into slots and the left-to-right combination.
#include "core/search/ExpressionParser.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Evaluates an expression against one text the way the keyword test treats a
// note field: both sides stripped of punctuation and lowered.
bool matches(const QString &expression, const QString &text)
{
    // Parses into a fresh table, so no earlier slots leak in. Each slot's keyword is then prepared
    // the same way as the text and tested as a plain substring. For example, "red-gum" against
    // "red gum bark" becomes "redgum" inside "redgumbark", which is a match.
    tKeyTable table;
    ParseKeywords(expression, table);
    const QByteArray hay = PreparedKeyword(text);
    return CombineKeys(table, [&](int i) {
        return hay.contains(PreparedKeyword(table[static_cast<std::size_t>(i)].KeyString));
    });
}

} // namespace

// Each case lists the expected slots in order. Operators count only as separate words: "and" in
// any case, and "X" only in capitals. A lowercase "x" and a glued "&" stay inside the keyword.
// Blanks and brackets inside a keyword are removed, and "|" drops the keyword after it.
TEST(Expression, ParsesIntoSlots)
{
    struct Case {
        const char *input;
        std::vector<std::pair<tKeyMode, QString>> want;
    };
    const std::vector<Case> cases = {
        {"banksia", {{kmOR, "banksia"}}},
        {"red & white", {{kmOR, "red"}, {kmAND, "white"}}},
        {"red and white", {{kmOR, "red"}, {kmAND, "white"}}},
        {"Red AnD White", {{kmOR, "Red"}, {kmAND, "White"}}},
        {"red X white", {{kmOR, "red"}, {kmXOR, "white"}}},
        {"red xor white", {{kmOR, "red"}, {kmXOR, "white"}}},
        {"red x white", {{kmOR, "redxwhite"}}},
        {"frost ! coastal", {{kmOR, "frost"}, {kmNOT, "coastal"}}},
        {"frost not coastal", {{kmOR, "frost"}, {kmNOT, "coastal"}}},
        {"red & blue + white", {{kmOR, "red"}, {kmAND, "blue"}, {kmOR, "white"}}},
        {"red or white", {{kmOR, "red"}, {kmOR, "white"}}},
        {"gum | tree", {{kmOR, "gum"}}},
        {"gum | tree & leaf", {{kmOR, "gum"}, {kmAND, "leaf"}}},
        {"  red    gum  ", {{kmOR, "redgum"}}},
        {"(red), [white]-{blue}.", {{kmOR, "redwhiteblue"}}},
        {"red&white", {{kmOR, "red&white"}}},
        {"sandy", {{kmOR, "sandy"}}},          // "and" inside a word is no operator
        {"red and", {{kmOR, "redand"}}},       // nor at the end without a blank after it
        {"", {}},
        {"   ", {}},
    };
    for (const Case &c : cases) {
        tKeyTable table;
        // A leftover value in slot 5 shows that ParseKeywords resets every slot, not just the ones
        // it fills.
        table[5] = {kmAND, "left over"};
        const tKeyParseResult r = ParseKeywords(QString::fromUtf8(c.input), table);
        EXPECT_EQ(r.Stored, static_cast<int>(c.want.size())) << c.input;
        EXPECT_EQ(r.Excess, 0) << c.input;
        // Checks all MaxKeywords slots, so the slots past the stored count must be kmNONE with an
        // empty string.
        for (int i = 0; i < MaxKeywords; ++i) {
            const tKeySet &k = table[static_cast<std::size_t>(i)];
            if (i < static_cast<int>(c.want.size())) {
                EXPECT_EQ(k.KeyMode, c.want[static_cast<std::size_t>(i)].first) << c.input << " slot " << i;
                EXPECT_EQ(k.KeyString, c.want[static_cast<std::size_t>(i)].second) << c.input << " slot " << i;
            } else {
                EXPECT_EQ(k.KeyMode, kmNONE) << c.input << " slot " << i;
                EXPECT_TRUE(k.KeyString.isEmpty()) << c.input << " slot " << i;
            }
        }
    }
}

TEST(Expression, NinthKeywordIsRefusedWithOneWarningEach)
{
    tKeyTable table;
    // Nine keywords joined by "+": the first eight fill slots 0 to 7, and the ninth ("i") is
    // counted in Excess.
    tKeyParseResult r = ParseKeywords("a + b + c + d + e + f + g + h + i", table);
    EXPECT_EQ(r.Stored, 8);
    EXPECT_EQ(r.Excess, 1);
    EXPECT_EQ(table[7].KeyString, "h");

    // The table from the first call is reused, so this parse must replace it. Keywords a to h fill
    // the slots, and i and j are refused (Excess 2).
    r = ParseKeywords("a & b & c & d & e & f & g & h & i ! j | k", table);
    EXPECT_EQ(r.Stored, 8);
    EXPECT_EQ(r.Excess, 2); // the keyword after "|" is dropped, not refused

    EXPECT_EQ(KeywordLimitText(), "Too Many Keywords!\rLimit is 8 Keywords\rExcess ignored.");
}

// Each slot's substring result is folded into a running result from left to right. For example,
// "gum ! bark + tree" on "gum tree" gives gum true, then NOT bark (absent) stays true, then OR
// tree gives true. "gum | tree" finds only gum, because "|" dropped "tree".
TEST(Expression, CombinesLeftToRight)
{
    struct Case {
        const char *expression;
        const char *text;
        bool want;
    };
    const Case cases[] = {
        {"banksia", "Grows well with Banksia and grevillea", true},
        {"banksia", "Grows well with grevillea", false},
        {"red & white", "red and white flowers", true},
        {"red & white", "red flowers", false},
        {"red and white", "white flowers, red stems", true},
        {"red X white", "red flowers", true},
        {"red X white", "white flowers", true},
        {"red X white", "red and white flowers", false},
        {"red X white", "blue flowers", false},
        {"frost ! coastal", "frost hardy", true},
        {"frost ! coastal", "frost hardy, coastal", false},
        {"frost ! coastal", "coastal", false},
        // The AND step ends the evaluation, so the later OR cannot rescue it.
        {"red & blue + white", "red and white", false},
        {"red & blue + white", "white", false},
        {"red & blue + white", "red and blue", true},
        {"gum | tree", "tree", false},
        {"red gum", "Red Gum", true},        // blanks are punctuation on both sides
        {"red-gum", "red gum bark", true},
        {"gum ! bark + tree", "gum tree", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matches(c.expression, c.text), c.want) << c.expression << " / " << c.text;
}

// Builds the table by hand and records which slot indices the callback is asked about. Slot 0
// answers true, so the OR at slot 3 is never asked.
TEST(Expression, SkippedSlotsAndLazyTests)
{
    tKeyTable table;
    table[0] = {kmOR, "a"};
    table[1] = {kmAND, ""};      // empty: skipped
    table[2] = {kmNONE, "x"};    // no mode: skipped
    table[3] = {kmOR, "b"};
    std::vector<int> asked;
    const bool r = CombineKeys(table, [&](int i) {
        asked.push_back(i);
        return i == 0;
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(asked, std::vector<int>({0})); // the OR after a true result is not needed

    // With every slot empty no test is run, and the result is false whatever the callback would
    // say.
    tKeyTable none;
    EXPECT_FALSE(CombineKeys(none, [](int) { return true; }));
}

TEST(Expression, LongAndWildInputsParse)
{
    // Long texts, operators only, runs of blanks: every input parses without
    // harm and leaves at most eight slots.
    QStringList inputs;
    // The inputs cover long blank runs, a 5000-character glued "&" token, long chains of operators
    // and non-Latin-1 characters; only the slot bound is checked.
    inputs << QString(100000, u' ') << QString(5000, u'&') << QString(" & ").repeated(3000)
           << QString("a and ").repeated(20000) << QString("x X ").repeated(1000) + "y"
           << QString(QChar(0x20AC)).repeated(10) << QString("| ").repeated(500);
    for (const QString &in : inputs) {
        tKeyTable table;
        const tKeyParseResult r = ParseKeywords(in, table);
        EXPECT_LE(r.Stored, MaxKeywords);
        EXPECT_GE(r.Excess, 0);
    }
    tKeyTable table;
    // "a and " repeated 20000 times holds 20000 keywords "a": 8 are stored and 19992 are counted
    // as excess. The trailing "and" has a blank after it.
    EXPECT_EQ(ParseKeywords(QString("a and ").repeated(20000), table).Excess, 20000 - 8);
}
