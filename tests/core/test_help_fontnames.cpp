// The font name dialog's rules: which families it lists under its filters,
// the sample sizes, its captions and sample texts.
#include "core/help/FontNames.h"

#include <gtest/gtest.h>

namespace {

// Each family is a name, an outline flag and a fixed-pitch flag. Six of these names are dropped in
// every case below, while ARound and Sitkaish, whose names lie close to dropped ones, are kept.
const QList<tFontFamily> kFamilies = {
    {"DejaVu Sans", true, false},       {"DejaVu Sans Mono", true, true}, {"Fixed", false, true},
    {"Helvetica Bitmap", false, false}, {"@Vertical", true, false},       {"Roboto Slab", true, false},
    {"AR PL Mingti", true, false},      {"ARound", true, false},          {"Yu Gothic", true, false},
    {"Sitka Text", true, false},        {"Sitkaish", true, false},        {"SimSun-ExtB", true, false},
};

} // namespace

// Each row gives the outline-only flag, the pitch filter and the exact list, which keeps the input
// order.
TEST(FontNames, FiltersByNameOutlineAndPitch)
{
    struct tCase {
        bool trueTypeOnly;
        tFontTypes types;
        QStringList names;
    } cases[] = {
        {false,
         tFontTypes::Both,
         {"DejaVu Sans", "DejaVu Sans Mono", "Fixed", "Helvetica Bitmap", "ARound", "Sitkaish"}},
        {true, tFontTypes::Both, {"DejaVu Sans", "DejaVu Sans Mono", "ARound", "Sitkaish"}},
        {false, tFontTypes::Fixed, {"DejaVu Sans Mono", "Fixed"}},
        {true, tFontTypes::Fixed, {"DejaVu Sans Mono"}},
        {false, tFontTypes::Prop, {"DejaVu Sans", "Helvetica Bitmap", "ARound", "Sitkaish"}},
    };
    // The pitch filter is cast to int so that a failing row prints.
    for (const tCase &c : cases)
        EXPECT_EQ(FilterFontFamilies(kFamilies, c.trueTypeOnly, c.types), c.names) << int(c.types);

    // A family the font system names once per foundry is listed once, by its
    // family name, where its first listable entry stands.
    const QList<tFontFamily> foundries = {{"Noto Sans [GOOG]", true, false},
                                          {"Noto Sans [monotype]", true, false},
                                          {"Fixed [Misc]", false, true},
                                          {"Fixed [Sony]", true, true},
                                          {"Courier [Adobe]", true, true}};
    EXPECT_EQ(FilterFontFamilies(foundries, false, tFontTypes::Both), (QStringList{"Noto Sans", "Fixed", "Courier"}));
    // With outlines only and fixed pitch, the bitmap "Fixed [Misc]" is skipped, but "Fixed [Sony]"
    // still lists Fixed. Noto Sans is dropped as proportional.
    EXPECT_EQ(FilterFontFamilies(foundries, true, tFontTypes::Fixed), (QStringList{"Fixed", "Courier"}));

    // No fixed-pitch outline family at all: the list is empty.
    const QList<tFontFamily> bitmapMono = {{"Fixed", false, true}, {"DejaVu Sans", true, false}};
    EXPECT_TRUE(FilterFontFamilies(bitmapMono, true, tFontTypes::Fixed).isEmpty());
}

// Both sizes are held to 8..18 and then ordered so that small is not above large. For example,
// 20,5 becomes 18,8 and then 8,18; 12,9 is swapped to 9,12; -1,100 becomes 8,18.
TEST(FontNames, LimitsAndOrdersTheSampleSizes)
{
    struct tCase {
        int small, large, wantSmall, wantLarge;
    } cases[] = {{20, 5, 8, 18}, {12, 9, 9, 12}, {8, 10, 8, 10}, {-1, 100, 8, 18}, {18, 18, 18, 18}};
    // These are copies, because LimitSampleSizes rewrites both of its arguments in place.
    for (const tCase &c : cases) {
        int s = c.small, l = c.large;
        LimitSampleSizes(s, l);
        EXPECT_EQ(s, c.wantSmall) << c.small << "," << c.large;
        EXPECT_EQ(l, c.wantLarge) << c.small << "," << c.large;
    }
}

// The small-size caption has two spaces before its parenthesis and the large one has one. The
// font-name sample shows the family whatever text is given, the alphabet and pangram samples
// ignore the given "x", and only the own sample shows it.
TEST(FontNames, CaptionsAndSamples)
{
    EXPECT_EQ(FontDialogCaption("Criteria Boxes Font Selection", 42), "Criteria Boxes Font Selection (42 fonts found)");
    EXPECT_EQ(SmallSizeCaption(8), "Small Font Size  (8pts)...");
    EXPECT_EQ(LargeSizeCaption(10), "Large Font Size (10pts)...");
    EXPECT_EQ(SampleShown(SampleTextOf(tSampleText::FontName, "x"), "Liberation Serif"), "Liberation Serif");
    EXPECT_EQ(SampleShown(SampleTextOf(tSampleText::Alphabet, "x"), "A"), "Abcdefghijklmnopqrstuvwxyz+0123456789");
    EXPECT_EQ(SampleShown(SampleTextOf(tSampleText::Pangram, "x"), "A"), "Jackdaws love my big sphinx of quartz");
    EXPECT_EQ(SampleShown(SampleTextOf(tSampleText::Own, "Grevillea"), "A"), "Grevillea");
    // The hint quotes the family name and gives the size in points.
    EXPECT_EQ(SampleHint("DejaVu Sans", 10), "\"DejaVu Sans\" as Text Sample (10pt)");
}
