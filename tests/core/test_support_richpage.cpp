// The line model of rich-text pages and the re-styling of a page.
#include "core/support/RichPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

MemoryPage pageOf(std::initializer_list<const char *> lines)
{
    MemoryPage p;
    for (const char *l : lines)
        p.AppendLine(QString::fromLatin1(l), lsPlain);
    return p;
}

} // namespace

TEST(RichPage, PositionsCountOneBreakPerLine)
{
    MemoryPage p = pageOf({"#12", "", "Acacia pycnantha"});
    EXPECT_EQ(p.TextLength(), 4 + 1 + 17);
    EXPECT_EQ(p.LineStart(0), 0);
    EXPECT_EQ(p.LineStart(1), 4);
    EXPECT_EQ(p.LineStart(2), 5);
    EXPECT_EQ(p.LineEnd(2), 21);
    EXPECT_EQ(p.LineOfPosition(3), 0);
    EXPECT_EQ(p.LineOfPosition(4), 1); // the empty line
    EXPECT_EQ(p.LineOfPosition(5), 2);
    EXPECT_EQ(p.LineOfPosition(22), 3); // end of page
    EXPECT_EQ(p.PlainText(), QStringLiteral("#12\n\nAcacia pycnantha\n"));

    p.SelectLines(0, 2);
    EXPECT_EQ(p.SelectedText(), QStringLiteral("#12\n\nAcacia pycnantha"));
    // A line break inside a line's text cannot split the model.
    p.AppendLine(QStringLiteral("two\nlines"), lsPlain);
    EXPECT_EQ(p.LineCount(), 4);
    EXPECT_EQ(p.LineText(3), QStringLiteral("two"));
}

TEST(RichPage, SelectionFollowsInsertedAndDeletedLines)
{
    MemoryPage p = pageOf({"aa", "bb", "cc"});
    p.SelectLines(2, 2); // "cc" at 6..8
    p.InsertLine(0, QStringLiteral("zz"), lsPlain);
    EXPECT_EQ(p.SelectedText(), QStringLiteral("cc"));
    p.DeleteLines(0, 2);
    EXPECT_EQ(p.SelectedText(), QStringLiteral("cc"));
    EXPECT_EQ(p.CaretLine(), 1);
    // Deleting the selected line leaves the caret where it stood.
    p.DeleteLines(1, 5);
    EXPECT_EQ(p.LineCount(), 1);
    EXPECT_EQ(p.SelectionStart(), 3);
    EXPECT_EQ(p.SelectionEnd(), 3);
}

TEST(RichPage, ReformatDetectsLineKinds)
{
    struct Case {
        const char *line;
        int style;
    };
    // A description block: leader, name, synonym, common names, family, then
    // body lines that look like headers but come too late to be one.
    const Case cases[] = {
        {"#123      ", lsLeader},
        {"Acacia pycnantha", lsPlantName},
        {"SYN: Acacia petiolaris", lsSynonym},
        {"(Golden Wattle)", lsCommonName},
        {"FAM: Mimosaceae", lsFamily},
        {"Form:\tShrub", lsPlain},
        {"(not a common name now)", lsPlain},
        {"", lsPlain},
        {"SYN: after an empty line stays plain", lsPlain},
        {"#7", lsLeader},
        {"(Common straight after the leader)", lsCommonName},
        {"Capital but not right after the leader", lsPlain},
        {"#8", lsLeader},
        {"lower case name", lsPlain},
    };
    MemoryPage p;
    for (const Case &c : cases)
        p.AppendLine(QString::fromLatin1(c.line), lsPlain);
    p.SetSelection(3, 9);

    ReformatRichEdit(p, true);
    for (int i = 0; i < p.LineCount(); ++i)
        EXPECT_EQ(p.LineStyle(i), cases[i].style) << cases[i].line;
    EXPECT_EQ(p.SelectionStart(), 3);
    EXPECT_EQ(p.SelectionEnd(), 9);

    ReformatRichEdit(p, false);
    for (int i = 0; i < p.LineCount(); ++i)
        EXPECT_EQ(p.LineStyle(i), lsPlain);
    ReformatRichEdit(p, true, true); // the Summary List's single-line form
    EXPECT_EQ(p.LineStyle(0), lsPlain);

    EXPECT_EQ(ReformatWaitText(QStringLiteral("Summary List"), true),
              QStringLiteral("WAIT: Reformat Summary List: Emphasised Headers"));
}

namespace {

// The positions a page must report, summed from its lines.
void expectPositionsOf(const MemoryPage &p, const char *after)
{
    int start = 0;
    for (int i = 0; i < p.LineCount(); ++i) {
        ASSERT_EQ(p.LineStart(i), start) << after << ", line " << i;
        const int length = static_cast<int>(p.LineText(i).size());
        ASSERT_EQ(p.LineOfPosition(start), i) << after;
        ASSERT_EQ(p.LineOfPosition(start + length), i) << after; // the line break
        start += length + 1;
    }
    ASSERT_EQ(p.TextLength(), start) << after;
    ASSERT_EQ(p.LineStart(p.LineCount()), start) << after;
    ASSERT_EQ(p.LineOfPosition(start), p.LineCount()) << after;
    ASSERT_EQ(p.LineOfPosition(start + 10), p.LineCount()) << after;
    ASSERT_EQ(p.LineOfPosition(-3), 0) << after;
}

} // namespace

TEST(RichPage, KeptLineStartsFollowEveryChange)
{
    // Each step is followed by the same questions a step through a long list
    // asks; the answers must be those of the page's lines at that moment.
    MemoryPage p;
    struct Step {
        const char *what;
        std::function<void(MemoryPage &)> change;
    };
    const Step steps[] = {
        {"empty page", [](MemoryPage &) {}},
        {"appends", [](MemoryPage &m) { for (const char *l : {"#1", "Acacia", "", "(Wattle)", "__________"}) m.AppendLine(QString::fromLatin1(l), lsPlain); }},
        {"insert at the top", [](MemoryPage &m) { m.InsertLine(0, QStringLiteral("head line"), lsLeader); }},
        {"insert in the middle", [](MemoryPage &m) { m.InsertLine(3, QStringLiteral("x"), lsPlain); }},
        {"append after an insert", [](MemoryPage &m) { m.AppendLine(QStringLiteral("tail"), lsPlain); }},
        {"block insert", [](MemoryPage &m) { m.InsertLines(2, {QStringLiteral("b1"), QString(), QStringLiteral("b3 longer")}, {}); }},
        {"block insert at the end", [](MemoryPage &m) { m.InsertLines(m.LineCount(), {QStringLiteral("e1"), QStringLiteral("e2")}, {}); }},
        {"text with a break is cut", [](MemoryPage &m) { m.InsertLine(1, QStringLiteral("one\ntwo"), lsPlain); }},
        {"delete in the middle", [](MemoryPage &m) { m.DeleteLines(4, 3); }},
        {"delete past the end", [](MemoryPage &m) { m.DeleteLines(m.LineCount() - 2, 10); }},
        {"delete from before the top", [](MemoryPage &m) { m.DeleteLines(-1, 2); }},
        {"restyle", [](MemoryPage &m) { m.SetLineStyle(0, lsPlantName); }},
        {"clear", [](MemoryPage &m) { m.Clear(); }},
        {"append after clear", [](MemoryPage &m) { m.AppendLine(QStringLiteral("again"), lsPlain); }},
    };
    for (const Step &s : steps) {
        s.change(p);
        expectPositionsOf(p, s.what);
    }

    // Many changes at random places, asked about between them.
    std::uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int round = 0; round < 400; ++round) {
        const int n = p.LineCount();
        const QString text(next(12), QLatin1Char('a' + next(26)));
        switch (next(5)) {
        case 0:
        case 1:
            p.AppendLine(text, lsPlain);
            break;
        case 2:
            p.InsertLine(next(n + 1), text, lsPlain);
            break;
        case 3:
            p.InsertLines(next(n + 1), {text, text + text}, {});
            break;
        default:
            p.DeleteLines(next(n + 1), next(4));
            break;
        }
        if (round % 3 == 0)
            expectPositionsOf(p, "random changes");
        // A question near the end only, as stepping to the last entry asks.
        if (p.LineCount() > 0) {
            EXPECT_EQ(p.LineOfPosition(p.TextLength() - 1), p.LineCount() - 1);
        }
    }
    expectPositionsOf(p, "random changes");
}
