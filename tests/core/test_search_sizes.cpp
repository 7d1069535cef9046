// Size texts to ranges, the matching rule and the paired boxes.
#include "core/search/SizeRangeBox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

tSizeRange measured(const char *text, tSizeRangeFactors f = {})
{
    return PlantSizeToRange(text, static_cast<int>(std::strlen(text)), "", 0, f);
}

// Passes the text only as the size class, with an empty measured text, so the class table alone
// decides the range.
tSizeRange sizeClass(const char *text)
{
    return PlantSizeToRange("", 0, text, static_cast<int>(std::strlen(text)), {});
}

// The class text defaults to empty, so a case can give only a measured flower size.
tSizeRange flower(const char *m, const char *c = "")
{
    return FlowerSizeToRange(m, static_cast<int>(std::strlen(m)), c, static_cast<int>(std::strlen(c)));
}

// Gives -1 for a text that is not in the list, as QStringList::indexOf does.
int indexOf(const QStringList &items, const char *text) { return static_cast<int>(items.indexOf(QString::fromLatin1(text))); }

} // namespace

TEST(SizeRanges, PlantTextsToRanges)
{
    struct Case {
        const char *text;
        bool isClass;
        double low, high;
    };
    // Single measured values scale by 0.6 and 1.2 ("50cm" gives 0.3 to 0.6), ranges are taken as
    // written, and an unreadable text gives 0 to 0, while an empty or unknown class falls back to
    // 1 to 3.
    const Case cases[] = {
        {"1-2m", false, 1, 2},
        {"2m", false, 1.2, 2.4},
        {"30-50cm", false, 0.3, 0.5},
        {"50cm", false, 0.3, 0.6},
        {"prostrate", false, 0.06, 0.12},
        {"Prostrate.", false, 0.06, 0.12},
        {"climber", false, 1.8, 3.6},
        {"3-1m", false, 0.5, 1},
        {"3-", false, 3, 6},
        {"1 to 2 m", false, 1, 2},
        {"1,5m", false, 0.9, 1.8},
        {"o.5m", false, 0.3, 0.6},
        {"-2m", false, 1.2, 2.4},
        {"about 2m", false, 0, 0}, // unreadable: zero
        {">6m", true, 6, 10},
        {"<1m", true, 0, 1},
        {"3-6m", true, 3, 6},
        {"3to6m", true, 3, 6},
        {"1-3m", true, 1, 3},
        {"", true, 1, 3}, // any other class, even none
    };
    for (const Case &c : cases) {
        const tSizeRange r = c.isClass ? sizeClass(c.text) : measured(c.text);
        EXPECT_NEAR(r.low, c.low, 1e-9) << c.text;
        EXPECT_NEAR(r.high, c.high, 1e-9) << c.text;
    }
    // The size table's own texts: "*" marks a measured size.
    const tSizeRange t = PlantSizeTextToRange(QStringLiteral("*1, 5m"), {});
    // "*1, 5m" gives the same 0.9 low end as "1,5m", so the star and the space after the comma do
    // not change the reading.
    EXPECT_NEAR(t.low, 0.9, 1e-9);
    // Without a star the text is read as a class, so "1-3m" keeps its high end of 3.
    EXPECT_NEAR(PlantSizeTextToRange(QStringLiteral("1-3m"), {}).high, 3, 1e-9);
    // A measured text wins over the class.
    const tSizeRange both = PlantSizeToRange("2m", 2, ">6m", 3, {});
    // With both texts given, the result is 2.4 from "2m" times 1.2, not the 10 that ">6m" would
    // give.
    EXPECT_NEAR(both.high, 2.4, 1e-9);
}

TEST(SizeRanges, FactorsAndTheMatchingRule)
{
    const QStringList mins = SizeMinItems(slPlantSize);
    const QStringList maxs = SizeMaxItems(slPlantSize);
    // Both plant size lists hold 13 items.
    ASSERT_EQ(mins.size(), 13);
    ASSERT_EQ(maxs.size(), 13);
    // Turns item texts into bound values by index before applying the matching rule.
    auto matches = [&](const tSizeRange &r, const char *lo, const char *hi) {
        return SizeRangeMatches(r, SizeMinValue(slPlantSize, indexOf(mins, lo)), SizeMaxValue(slPlantSize, indexOf(maxs, hi)));
    };
    // Every pass here has the plant's whole range inside the bounds, ends included; each failure
    // has its high end above the max, as "1m" reads 0.6 to 1.2, over 1m but under 1.25m.
    EXPECT_TRUE(matches(measured("1-2m"), "1m", "2m"));
    EXPECT_FALSE(matches(measured("1-2m"), "1m", "1.5m"));
    EXPECT_FALSE(matches(measured("1m"), "0.0m", "1m"));
    EXPECT_TRUE(matches(measured("1m"), "0.0m", "1.25m"));
    EXPECT_TRUE(matches(sizeClass(">6m"), "6m", ">6m"));
    EXPECT_FALSE(matches(sizeClass(">6m"), "6m", "6m"));

    // Choice 1 sets factors of 50% and 100%, so "2m" becomes 1 to 2.
    const tSizeRangeFactors half = SizeRangeDialogResult(1, {}, {});
    const tSizeRange r = measured("2m", half);
    EXPECT_NEAR(r.low, 1, 1e-9);
    EXPECT_NEAR(r.high, 2, 1e-9);
    EXPECT_EQ(SizeRangeMenuCaption(half), QStringLiteral("Size Range Selection (50%-100%)..."));
    // The first text is the max percentage and the second the min: "140" and "80" give factors 1.4
    // and 0.8.
    const tSizeRangeFactors user = SizeRangeDialogResult(2, QStringLiteral("140"), QStringLiteral("80"));
    EXPECT_NEAR(user.minFactor, 0.8, 1e-9);
    EXPECT_NEAR(user.maxFactor, 1.4, 1e-9);
    // Texts that are not numbers give factors 0 and 1.
    const tSizeRangeFactors junk = SizeRangeDialogResult(2, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_NEAR(junk.minFactor, 0, 1e-9);
    EXPECT_NEAR(junk.maxFactor, 1, 1e-9);
}

TEST(SizeRanges, FlowerTextsToRanges)
{
    struct Case {
        const char *measured;
        const char *cls;
        double low, high;
    };
    // A single flower value v becomes 0.6v to v, with "12mm" read as 1.2cm giving 0.72 to 1.2;
    // unreadable texts give 0 to 10.
    const Case cases[] = {
        {"12mm", "", 0.72, 1.2},
        {"2-3cm", "", 2, 3},
        {"about 2cm long", "", 0, 10}, // words around the number
        {"12MM", "", 0, 10},           // units only in lower case
        {"", "<5cm", 0, 5},
        {"", "5 to 10", 5, 10},
        {"", "10-5", 10, 50},
        {"", "50-1", 50, 100},
        {"", ">100cm", 100, 200},
        {"", "huge", 0, 10},
        {"5", "", 3, 5},
    };
    for (const Case &c : cases) {
        const tSizeRange r = flower(c.measured, c.cls);
        EXPECT_NEAR(r.low, c.low, 1e-9) << c.measured << "|" << c.cls;
        EXPECT_NEAR(r.high, c.high, 1e-9) << c.measured << "|" << c.cls;
    }
}

TEST(SizeRanges, PairsStayConsistent)
{
    // A new pair starts at the full range, "0.0m" to ">6m".
    TSizePair h(slPlantSize);
    EXPECT_EQ(h.MinText(), QStringLiteral("0.0m"));
    EXPECT_EQ(h.MaxText(), QStringLiteral(">6m"));
    EXPECT_TRUE(h.IsFullRange());
    h.SetMaxIndex(indexOf(SizeMaxItems(slPlantSize), "1m"));
    // Raising the min to 3m above a max of 1m pushes the max up to 3m; lowering the max below the
    // min then pulls the min down to 0.5m.
    h.SetMinIndex(indexOf(SizeMinItems(slPlantSize), "3m"));
    EXPECT_EQ(h.MaxText(), QStringLiteral("3m"));
    h.SetMaxIndex(indexOf(SizeMaxItems(slPlantSize), "0.5m"));
    EXPECT_EQ(h.MinText(), QStringLiteral("0.5m"));

    TSizePair rain(slRainfall);
    EXPECT_EQ(SizeMinItems(slRainfall).size(), 28);
    EXPECT_EQ(SizeMaxItems(slRainfall).size(), 28);
    EXPECT_EQ(rain.MaxText(), QStringLiteral(">2500"));
    // Item 0 of rainfall is "N/A", and choosing it as min moves the max to "N/A" too.
    rain.SetMinIndex(0);
    EXPECT_EQ(rain.MaxText(), QStringLiteral("N/A"));

    TSizeCriteria sizes;
    // A pair at its full range is shown as ANY; moving only the width min gives "1m to >6m".
    EXPECT_EQ(sizes.SizeCriteria(), QStringLiteral("Height: ANY  Width: ANY"));
    sizes.width.SetMinIndex(indexOf(SizeMinItems(slPlantSize), "1m"));
    EXPECT_EQ(sizes.SizeCriteria(), QStringLiteral("Height: ANY  Width: 1m to >6m"));
}

// Each list's items from either end: the item's text, its value, and -1 for
// rainfall's "N/A" and past the last item.
TEST(SizeRanges, ListItemsFromEitherEnd)
{
    // A null text marks an index one past the last item, where the list size must equal the index.
    struct {
        tSizeListKind kind;
        int index;
        const char *minText;
        double minValue;
        const char *maxText;
        double maxValue;
    } const cases[] = {
        {slRainfall, 0, "N/A", -1, "N/A", -1},
        {slRainfall, 1, "0", 0, "50", 50},
        {slRainfall, 21, "1000", 1000, "1250", 1250},
        {slRainfall, 28, nullptr, -1, nullptr, -1},
        {slFlowerSize, 0, "0cm", 0, "1cm", 1},
        {slFlowerSize, 11, nullptr, -1, nullptr, -1},
    };
    for (const auto &c : cases) {
        const QStringList mins = SizeMinItems(c.kind), maxs = SizeMaxItems(c.kind);
        if (c.minText) {
            EXPECT_EQ(mins.value(c.index), QString::fromLatin1(c.minText)) << c.index;
            EXPECT_EQ(maxs.value(c.index), QString::fromLatin1(c.maxText)) << c.index;
        } else {
            EXPECT_EQ(mins.size(), c.index);
            EXPECT_EQ(maxs.size(), c.index);
        }
        // The values are checked for every row, so an index past the end must also give -1.
        EXPECT_EQ(SizeMinValue(c.kind, c.index), c.minValue) << c.index;
        EXPECT_EQ(SizeMaxValue(c.kind, c.index), c.maxValue) << c.index;
    }
}
