// A block of lines put into a page in memory in one step must leave the page
// exactly as inserting the lines one after the other does: texts, styles,
// text length and a selection before, inside or after the insertion point.
#include "core/support/RichPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

void fill(RichPage &page, std::mt19937 &rng, int lines)
{
    for (int i = 0; i < lines; ++i)
        page.AppendLine(QString(static_cast<int>(rng() % 6), QLatin1Char('a' + i % 26)), static_cast<int>(rng() % 6));
}

void expectSamePage(const MemoryPage &a, const MemoryPage &b)
{
    ASSERT_EQ(a.LineCount(), b.LineCount());
    for (int i = 0; i < a.LineCount(); ++i) {
        EXPECT_EQ(a.LineText(i), b.LineText(i)) << "line " << i;
        EXPECT_EQ(a.LineStyle(i), b.LineStyle(i)) << "line " << i;
    }
    EXPECT_EQ(a.TextLength(), b.TextLength());
    EXPECT_EQ(a.SelectionStart(), b.SelectionStart());
    EXPECT_EQ(a.SelectionEnd(), b.SelectionEnd());
}

} // namespace

TEST(MemoryPageBlock, SameAsOneLineAfterTheOther)
{
    std::mt19937 rng(77);
    // Line breaks inside a text and styles out of range are part of the block.
    const QStringList block = {QStringLiteral("#12"), QStringLiteral("Banksia serrata"), QStringLiteral("two\nlines"),
                               QStringLiteral("ends\r"), QString(), QString(50, QLatin1Char('_'))};
    const std::vector<int> styles = {0, 1, 9, -2, 5}; // one short: the last line is plain
    for (int round = 0; round < 200; ++round) {
        MemoryPage batch;
        MemoryPage single;
        std::mt19937 same(rng());
        const int lines = static_cast<int>(same() % 12);
        std::mt19937 copy = same;
        fill(batch, same, lines);
        fill(single, copy, lines);
        const int length = batch.TextLength();
        const int s = length ? static_cast<int>(rng() % (length + 1)) : 0;
        const int e = s + (length - s ? static_cast<int>(rng() % (length - s + 1)) : 0);
        batch.SetSelection(s, e);
        single.SetSelection(s, e);
        const int before = static_cast<int>(rng() % (lines + 3)) - 1; // clamped like InsertLine
        batch.InsertLines(before, block, styles);
        for (int i = 0; i < block.size(); ++i) {
            const int at = std::clamp(before, 0, lines) + i;
            single.InsertLine(at, block.at(i), i < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(i)] : lsPlain);
        }
        expectSamePage(batch, single);
        if (HasFailure())
            return;
    }
}

// Many blocks at once (name-order writing) against the same blocks inserted
// one by one from the last to the first: several blocks at one line, blocks
// at the top and past the end, and a selection anywhere.
TEST(MemoryPageBlock, ManyBlocksSameAsOneByOne)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 300; ++round) {
        MemoryPage batch;
        MemoryPage single;
        std::mt19937 same(rng());
        const int lines = static_cast<int>(same() % 10);
        std::mt19937 copy = same;
        fill(batch, same, lines);
        fill(single, copy, lines);
        const int length = batch.TextLength();
        const int s = length ? static_cast<int>(rng() % (length + 1)) : 0;
        const int e = s + (length - s ? static_cast<int>(rng() % (length - s + 1)) : 0);
        batch.SetSelection(s, e);
        single.SetSelection(s, e);
        std::vector<int> at;
        std::vector<int> starts;
        QStringList all;
        std::vector<int> styles;
        const int blocks = 1 + static_cast<int>(rng() % 5);
        for (int b = 0; b < blocks; ++b)
            at.push_back(static_cast<int>(rng() % (lines + 2))); // one past the end too
        std::sort(at.begin(), at.end());
        for (int b = 0; b < blocks; ++b) {
            starts.push_back(static_cast<int>(all.size()));
            const int size = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < size; ++i) {
                all << QStringLiteral("block %1 line %2").arg(b).arg(i) + QString(static_cast<int>(rng() % 4), QLatin1Char('x'));
                styles.push_back(static_cast<int>(rng() % 6));
            }
        }
        batch.InsertBlocks(at, starts, all, styles);
        // The page's plain form: the blocks one by one, last first.
        static_cast<RichPage &>(single).RichPage::InsertBlocks(at, starts, all, styles);
        expectSamePage(batch, single);
        if (HasFailure())
            return;
        // And the kept line starts agree with the texts.
        int pos = 0;
        for (int i = 0; i < batch.LineCount(); ++i) {
            ASSERT_EQ(batch.LineStart(i), pos) << i;
            pos += static_cast<int>(batch.LineText(i).size()) + 1;
        }
    }
}
