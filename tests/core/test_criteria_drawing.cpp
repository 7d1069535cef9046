// The drawing table of the criteria boxes (which picture each item state
// gets), the criteria font rules and the active page marker rules.
#include "support/RecordingServices.h"
#include "core/search/CriteriaBoxes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills two boxes with BeginFill, AddItem and EndFill: box 0x21 gets four items A to D and box
// 0xB1 gets two. Each item text starts with the box code and the item letter, then the caption.
void fillForm(TCriteriaBoxes &boxes, TRecordingServices &services)
{
    boxes.BeginFill();
    for (char c : {'A', 'B', 'C', 'D'})
        boxes.AddItem(0x21, QStringLiteral("21%1 Form %1").arg(QLatin1Char(c)));
    boxes.AddItem(0xB1, QStringLiteral("B1A Prickly"));
    boxes.AddItem(0xB1, QStringLiteral("B1B Poisonous"));
    ASSERT_EQ(boxes.EndFill(services), TCriteriaBoxes::bfOK);
}

} // namespace

TEST(CriteriaDrawing, PictureOfEveryItemSituation)
{
    TCriteriaBoxes boxes;
    TRecordingServices services;
    fillForm(boxes, services);
    // Both boxes live through the whole table, so each case's states and mode carry over to the
    // next. That is why every case writes all of its item states and its mode again.
    TCriteriaBox &form = *boxes.Box(0x21);
    TCriteriaBox &warn = *boxes.Box(0xB1);

    // states: item 0..4, '.' unchecked, 'x' checked, 'g' greyed.
    struct Case {
        const char *what;
        TCriteriaBox *box;
        int mode; // bmAll, bmAdvanced
        const char *states;
        bool enabled;
        int item;
        int picture;
    } cases[] = {
        {"unchecked item", &form, 0, ".x...", true, 2, cpUnchecked},
        {"checked, ANY", &form, 0, ".x...", true, 1, cpAny},
        {"checked, ALL", &form, bmAll, ".x...", true, 1, cpAll},
        {"item 0 checked, ANY", &form, 0, "x....", true, 0, cpAny},
        {"item 0 checked, ALL", &form, bmAll, "x....", true, 0, cpAll},
        {"greyed item", &form, bmAdvanced, ".xg..", true, 2, cpExclude},
        {"greyed item in ALL mode", &form, bmAll | bmAdvanced, ".xg..", true, 2, cpExclude},
        {"checked and overridden by item 0", &form, 0, "xx...", true, 1, cpOverridden},
        {"checked ALL and overridden", &form, bmAll, "xx...", true, 1, cpOverridden},
        {"greyed while item 0 is set", &form, bmAdvanced, "x.g..", true, 2, cpExclude},
        {"unchecked while item 0 is set", &form, 0, "xx...", true, 3, cpUnchecked},
        {"disabled box, set item", &form, 0, ".x...", false, 1, cpDisabledSet},
        {"disabled box, overridden item", &form, 0, "xx...", false, 1, cpDisabledSet},
        {"disabled box, unset item", &form, 0, ".x...", false, 2, cpUnchecked},
        {"warnings box, checked", &warn, 0, ".x.", true, 1, cpExclude},
        {"warnings box, (None) set", &warn, 0, "x..", true, 0, cpExclude},
        {"warnings box, overridden", &warn, 0, "xx.", true, 1, cpOverridden},
        {"item out of range", &form, 0, "x....", true, 9, cpNone},
    };
    // Only boxes that are not exclusion boxes take a mode. The warnings box cases all use mode 0,
    // and a checked item there draws cpExclude, not cpAny or cpAll.
    for (const Case &c : cases) {
        TCriteriaBox &b = *c.box;
        if (!b.IsExclusion()) {
            b.SetAdvanced((c.mode & bmAdvanced) != 0);
            if (c.mode & bmAll)
                b.SetAllMode();
            else
                b.SetAnyMode();
        }
        // n is the box's item count including item 0. It is 5 for the form box (item 0 plus A to
        // D) and 3 for the warnings box.
        const int n = static_cast<int>(std::strlen(c.states));
        for (int i = 1; i < n; ++i) {
            const char s = c.states[i];
            b.SetItemState(i, s == 'x' ? isChecked : s == 'g' ? isGreyed : isUnchecked);
        }
        // Item 0 is written last and never greyed, because only 'x' checks it. The assertion below
        // stops the case if setting the other items left item 0 other than the string says.
        b.SetItemState(0, c.states[0] == 'x' ? isChecked : isUnchecked);
        ASSERT_EQ(b.IsSet(0), c.states[0] == 'x') << c.what;
        // With the box disabled, a set item draws cpDisabledSet even when item 0 overrides it, and
        // an unset item stays cpUnchecked. Item 9 lies past the five items and gives cpNone.
        EXPECT_EQ(b.Picture(c.item, c.enabled), c.picture) << c.what;
    }
}

TEST(CriteriaDrawing, CriteriaFontRules)
{
    // The defaults give Tahoma at 8 points. ItemHeight treats a negative height as its size, so 11
    // and -11 both give 13.
    tCriteriaFont f;
    EXPECT_EQ(f.face, QStringLiteral("Tahoma"));
    EXPECT_EQ(f.PointSize(), 8);
    EXPECT_EQ(f.ItemHeight(11), 13);
    EXPECT_EQ(f.ItemHeight(-11), 13); // a height given as a negative pixel count
    EXPECT_EQ(f.LogLine(), QStringLiteral("* SetCriteriaFonts \"Tahoma\" 8pt"));
    EXPECT_EQ(f.OptionCaption(), QStringLiteral("Criteria Font Size +2pt"));

    // With large set, the size grows by delta: 8 + 3 = 11 points. The option caption shows the
    // delta whether or not large is on.
    f.large = true;
    f.delta = 3;
    f.face = QStringLiteral("Arial");
    EXPECT_EQ(f.PointSize(), 11);
    EXPECT_EQ(f.ItemHeight(15), 19);
    EXPECT_EQ(f.LogLine(), QStringLiteral("* SetCriteriaFonts \"Arial\" 11pt"));
    EXPECT_EQ(f.OptionCaption(), QStringLiteral("Criteria Font Size +3pt"));

    // The picture sits lower as the font grows, never above the item.
    EXPECT_EQ(CheckPictureTop(8), 1);
    EXPECT_EQ(CheckPictureTop(10), 3);
    EXPECT_EQ(CheckPictureTop(12), 4);
    EXPECT_EQ(CheckPictureTop(4), 0);
}

TEST(CriteriaDrawing, ActivePageMarker)
{
    // A single non-letter character is accepted, space and digits included. Letters, the empty
    // string and two characters are refused.
    for (const char *ok : {"*", "^", " ", "#", "1", "~"})
        EXPECT_TRUE(IsValidActiveMarker(QLatin1String(ok))) << ok;
    for (const char *bad : {"A", "z", "", "**"})
        EXPECT_FALSE(IsValidActiveMarker(QLatin1String(bad))) << bad;
    // A space marker is shown as (None) in the menu caption.
    EXPECT_EQ(ActiveMarkerCaption(QStringLiteral("*")), QStringLiteral("Active Page Marker (*)..."));
    EXPECT_EQ(ActiveMarkerCaption(QStringLiteral(" ")), QStringLiteral("Active Page Marker (None)..."));
    // The message uses \r to break its two lines.
    EXPECT_EQ(InvalidActiveMarkerText(QStringLiteral("q")),
              QStringLiteral("Invalid Active Marker \"q\" - Ignored.\r(Usual Cause: Alphabetic Character)"));
}
