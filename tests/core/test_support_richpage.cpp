// The line model of rich-text pages and the re-styling of a page.
#include "core/support/RichPage.h"

#include <gtest/gtest.h>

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
