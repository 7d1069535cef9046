// The bit array of the number-list searches and the Soundex codes.
#include "core/db/BitArray.h"
#include "core/db/Soundex.h"

#include <gtest/gtest.h>

namespace {

TEST(DbBitArray, BoundsAndFirstLast)
{
    TBitArray a;
    int first = 0, last = 0;
    EXPECT_EQ(a.Set(1), BitResult::Failed);
    EXPECT_EQ(a.Create(0), BitResult::Failed);
    ASSERT_EQ(a.Create(64), BitResult::Done);
    a.FirstLast(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(a.Set(64), BitResult::Done);
    a.FirstLast(first, last);
    EXPECT_EQ(first, 64);
    EXPECT_EQ(last, 64);
    EXPECT_EQ(a.Set(65), BitResult::Failed);
    EXPECT_EQ(a.Set(-1), BitResult::Failed);
    EXPECT_EQ(a.Set(3), BitResult::Done);
    EXPECT_EQ(a.Set(31), BitResult::Done);
    EXPECT_EQ(a.Test(3), BitResult::Done);
    EXPECT_EQ(a.Test(4), BitResult::NotSet);
    a.FirstLast(first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 64);
    EXPECT_EQ(a.Clear(), BitResult::Done);
    EXPECT_EQ(a.Test(3), BitResult::NotSet);
    EXPECT_EQ(a.Free(), BitResult::Done);
    EXPECT_EQ(a.Test(3), BitResult::Failed);
    EXPECT_EQ(a.Clear(), BitResult::Failed);
}

TEST(DbBitArray, ProcessWideArray)
{
    ASSERT_EQ(BitArrayCreate(100), BitResult::Done);
    EXPECT_EQ(BitArraySet(7), BitResult::Done);
    EXPECT_EQ(BitArrayTest(7), BitResult::Done);
    int first = 0, last = 0;
    BitArrayFirstLast(first, last);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(BitArrayFree(), BitResult::Done);
    EXPECT_EQ(BitArrayTest(7), BitResult::Failed);
}

TEST(DbSoundex, Codes)
{
    const struct {
        const char *name;
        int level;
        const char *code;
    } cases[] = {
        {"A", 3, "A000"},
        {"Aeiou", 3, "A000"},         // every letter after the first is a dot
        {"acacia", 3, "A220"},        // lower-case first letter becomes a capital
        {"Grevillea", 3, "G614"},
        {"Hakea", 3, "H200"},
        {"Callistemon", 3, "C423"},
        {"Bll", 3, "B400"},           // a double l is one digit
        {"Blal", 3, "B440"},          // with a vowel between: two digits
        {"Bpb", 3, "B100"},           // equal digits of neighbours are one, the first letter aside
        {"Pb", 3, "P100"},            // the first letter's own digit does not count
        {"1abc", 3, "1120"},          // a digit first is kept
        {"Banksia", 5, "B52000"},
        {"Bkt", 5, "B23000"},         // two coding letters, level 5
        {"Zieria", 0, "Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoundexCode(c.name, c.level), QString::fromLatin1(c.code)) << c.name;
    EXPECT_EQ(SoundexDigit('['), '.');
    EXPECT_EQ(SoundexDigit('~'), '.');
    EXPECT_EQ(SoundexDigit('r'), '6');

    // Names longer than the work string: the excess is ignored, the code keeps its length.
    const QString longName = QStringLiteral("B") + QString(100, QLatin1Char('a'));
    EXPECT_EQ(SoundexCode(longName, 3), "B000");
    const QString longCoded = QStringLiteral("B") + QString(100, QLatin1Char('t'));
    EXPECT_EQ(SoundexCode(longCoded, 4), "B3000");

    SoundexSetLevel(4);
    EXPECT_EQ(SoundexLevel(), 4);
    EXPECT_EQ(SoundexCode("Grevillea"), "G6140");
    SoundexSetLevel(3);
}

} // namespace
