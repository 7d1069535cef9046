// Criteria box models: filling with the fill check, the selection modes and
// FieldTest, the Basic twins, the pop-up actions and the summaries.
#include "support/RecordingServices.h"
#include "core/search/CriteriaBoxes.h"

#include <gtest/gtest.h>

namespace {

// Boxes filled with a few codes: form 21 A..D, soil 43 A..C, seasons 37 A..D.
void fillSome(TCriteriaBoxes &boxes, TRecordingServices &services)
{
    boxes.BeginFill();
    // Out of order on purpose: the box keeps its items in key order.
    boxes.AddItem(0x21, QStringLiteral("21C Tree"));
    boxes.AddItem(0x21, QStringLiteral("21A Groundcover"));
    boxes.AddItem(0x21, QStringLiteral("21B Climber"));
    boxes.AddItem(0x21, QStringLiteral("21D Shrub"));
    boxes.AddItem(0x43, QStringLiteral("43A Sandy"));
    boxes.AddItem(0x43, QStringLiteral("43B Damp"));
    boxes.AddItem(0x43, QStringLiteral("43C Dry"));
    for (char c : {'A', 'B', 'C', 'D'})
        boxes.AddItem(0x37, QStringLiteral("37%1 Season %1").arg(QLatin1Char(c)));
    boxes.AddItem(0xB1, QStringLiteral("B1A Prickly"));
    boxes.AddItem(0xB1, QStringLiteral("B1B Poisonous"));
    ASSERT_EQ(boxes.EndFill(services), TCriteriaBoxes::bfOK);
}

QStringList itemTexts(const TCriteriaBox &b)
{
    QStringList l;
    for (int i = 0; i < b.Count(); ++i)
        l << b.ItemText(i);
    return l;
}

} // namespace

TEST(CriteriaBoxes, FillKeepsKeyOrderAndMakesBoxesReady)
{
    TCriteriaBoxes boxes;
    TRecordingServices services;
    fillSome(boxes, services);
    EXPECT_TRUE(services.errors.isEmpty());
    const TCriteriaBox &form = *boxes.Box(0x21);
    EXPECT_EQ(itemTexts(form), (QStringList{" (Any)", "Groundcover", "Climber", "Tree", "Shrub"}));
    EXPECT_EQ(form.State(0), isChecked);
    EXPECT_EQ(form.Mode(), bmOrdinary);
    EXPECT_EQ(form.ItemCode(4), QByteArray("1D"));
    EXPECT_EQ(boxes.Box(0xB1)->ItemText(0), QStringLiteral(" (None)"));
    EXPECT_EQ(boxes.Box(0xB1)->Mode(), bmExclusion);
    EXPECT_EQ(itemTexts(*boxes.Box(0x37)).mid(5), (QStringList{"Any 2 Seasons", "Any 3 Seasons", "All Year"}));
    // The twin got the same list.
    EXPECT_EQ(itemTexts(*boxes.Twin(0x21)), itemTexts(form));
    EXPECT_EQ(boxes.Twin(0x21)->Name(), QStringLiteral("C2_1BoxB"));
    EXPECT_EQ(boxes.Box(0xA1)->Name(), QStringLiteral("CA_1Box"));
    EXPECT_EQ(boxes.Box(0xA1)->FieldName(), QByteArray("CA"));
    EXPECT_EQ(boxes.Box(0x26), nullptr);
}

// Boxes taken from boxes filled before are what a fill gives, every box and
// twin, and a click on them leaves the filled ones as they were.
TEST(CriteriaBoxes, FillFromFilledBoxesIsAFillOfItsOwn)
{
    TCriteriaBoxes filled, taken;
    TRecordingServices services;
    fillSome(filled, services);
    taken.FillFrom(filled);
    auto state = [](const TCriteriaBox &b) {
        QStringList l{QString::number(b.Mode()), QString::number(b.CurrentItem())};
        for (int i = 0; i < b.Count(); ++i)
            l << b.ItemText(i) + QString::number(int(b.State(i)));
        return l;
    };
    for (std::uint8_t code : DescrBoxCodes)
        EXPECT_EQ(state(*taken.Box(code)), state(*filled.Box(code))) << int(code);
    for (std::uint8_t code : kBasicTwinCodes)
        EXPECT_EQ(state(*taken.Twin(code)), state(*filled.Twin(code))) << int(code);
    EXPECT_EQ(itemTexts(*taken.Box(0x37)).mid(5), (QStringList{"Any 2 Seasons", "Any 3 Seasons", "All Year"}));

    taken.Twin(0x21)->ToggleItem(4);
    EXPECT_EQ(taken.Box(0x21)->State(4), isChecked); // still twins of each other
    EXPECT_EQ(filled.Box(0x21)->State(4), isUnchecked);
    EXPECT_EQ(filled.Twin(0x21)->State(0), isChecked);
}

TEST(CriteriaBoxes, FillCheckRepairsMissingAndSurplusCodes)
{
    TCriteriaBoxes boxes;
    TRecordingServices services;
    boxes.BeginFill();
    boxes.AddItem(0x22, QStringLiteral("22A Upright"));
    boxes.AddItem(0x22, QStringLiteral("22C Weeping")); // B is missing
    boxes.AddItem(0x22, QStringLiteral("22C Weeping again")); // surplus
    boxes.AddItem(0x22, QStringLiteral("22D Spreading"));
    ASSERT_EQ(boxes.EndFill(services), TCriteriaBoxes::bfOK);
    EXPECT_EQ(services.errors,
              (QStringList{"1041: Expected 22B, found 22C", "1041: Expected 22D, found 22C"}));
    EXPECT_EQ(itemTexts(*boxes.Box(0x22)),
              (QStringList{" (Any)", "Upright", "Field Not Defined!", "Weeping", "Spreading"}));

    // The abort answer stops the fill so the program can close.
    TCriteriaBoxes again;
    services.nextAnswer = mbAbort;
    again.BeginFill();
    again.AddItem(0x22, QStringLiteral("22B Only"));
    EXPECT_EQ(again.EndFill(services), TCriteriaBoxes::bfAborted);
}

TEST(CriteriaBoxes, FieldTestModes)
{
    TCriteriaBoxes boxes;
    TRecordingServices services;
    fillSome(boxes, services);
    TCriteriaBox &form = *boxes.Box(0x21);

    struct Case {
        const char *what;
        std::uint8_t mode;       // bmAll and/or bmAdvanced
        const char *states;      // one character per item 0..4: '.', 'x' checked, 'g' greyed
        const char *codes;       // the plant's C2 field
        bool pass;
    };
    const Case cases[] = {
        {"item 0 passes all", 0, "x....", "1A", true},
        {"item 0 and nothing", 0, "x....", "", true},
        {"any: one of two", 0, ".x.x.", "2B1C", true},
        {"any: none present", 0, ".x.x.", "1B1D", false},
        {"all: both present", bmAll, ".x.x.", "1C1A", true},
        {"all: one missing", bmAll, ".x.x.", "1A", false},
        {"plain substring, not pairs", 0, ".x...", "21A", true},
        {"excluded with item 0 set", bmAdvanced, "xg...", "1A", false},
        {"excluded absent with item 0 set", bmAdvanced, "xg...", "1B", true},
        {"any: only an exclusion", bmAdvanced, ".g...", "1B", false},
        {"all: only an exclusion", bmAll | bmAdvanced, ".g...", "1B", true},
        {"all: exclusion present", bmAll | bmAdvanced, ".g...", "1A1B", false},
        {"advanced any with wanted and excluded", bmAdvanced, ".gx..", "1B1C", true},
    };
    for (const Case &c : cases) {
        form.SetAdvanced((c.mode & bmAdvanced) != 0);
        if (c.mode & bmAll)
            form.SetAllMode();
        else
            form.SetAnyMode();
        // Items 1..4 first, item 0 last, so that the click rules leave
        // exactly the states of the case.
        for (int i : {1, 2, 3, 4, 0}) {
            const char s = c.states[i];
            form.SetItemState(i, s == 'x' ? isChecked : s == 'g' ? isGreyed : isUnchecked);
        }
        ASSERT_EQ(form.IsSet(0), c.states[0] != '.') << c.what;
        const QByteArray codes(c.codes);
        EXPECT_EQ(boxes.FieldTest(0x21, codes, services), c.pass) << c.what;
        const tBoxTest compiled = boxes.Compile(0x21);
        EXPECT_EQ(compiled.Test(codes.constData(), static_cast<int>(codes.size())), c.pass) << c.what;
    }

    services.pageLines.clear();
    EXPECT_FALSE(boxes.FieldTest(0x26, QByteArray("6A"), services));
    EXPECT_EQ(services.pageLines, QStringList{"1141: Invalid Box request in FieldTest: 26"});
}

TEST(CriteriaBoxes, ClicksTwinsAndPopupActions)
{
    TCriteriaBoxes boxes;
    TRecordingServices services;
    fillSome(boxes, services);
    int changes = 0;
    boxes.SetChangedListener([&](TCriteriaBox &) { ++changes; });
    TCriteriaBox &form = *boxes.Box(0x21);
    TCriteriaBox &twin = *boxes.Twin(0x21);

    // A click on the Basic page's box checks the same item on the Form page.
    twin.ToggleItem(4);
    EXPECT_EQ(form.State(4), isChecked);
    EXPECT_EQ(form.State(0), isUnchecked);
    EXPECT_GT(changes, 0);
    // Unchecking the last item sets item 0 again.
    form.ToggleItem(4);
    EXPECT_EQ(twin.State(0), isChecked);

    // Complement with items 2 and 4 checked.
    form.ToggleItem(2);
    form.ToggleItem(4);
    form.Complement();
    EXPECT_EQ(form.State(0), isUnchecked);
    EXPECT_EQ(form.State(1), isChecked);
    EXPECT_EQ(form.State(2), isUnchecked);
    EXPECT_EQ(form.State(3), isChecked);
    EXPECT_EQ(form.State(4), isUnchecked);

    // ALL mode renames item 0 on both boxes; Disable sets item 0 on both.
    form.SetAllMode();
    EXPECT_EQ(twin.ItemText(0), QStringLiteral("ALL"));
    EXPECT_TRUE(twin.IsAllMode());
    EXPECT_EQ(form.Summary(), QStringLiteral("Groundcover&Tree"));
    EXPECT_EQ(form.Picture(1), cpAll);
    form.Disable();
    EXPECT_EQ(twin.State(0), isChecked);
    EXPECT_EQ(form.State(1), isChecked);
    EXPECT_EQ(form.Picture(1), cpOverridden);
    EXPECT_EQ(form.Summary(), QString());

    // Advanced mode: double click cycles through greyed; leaving it clears greys.
    form.SetAnyMode();
    form.SetAdvanced(true);
    form.ClearAll();
    form.DoubleClickItem(2);
    EXPECT_EQ(form.State(2), isGreyed);
    form.DoubleClickItem(3);
    form.DoubleClickItem(3);
    EXPECT_EQ(form.State(3), isChecked);
    EXPECT_EQ(form.Summary(), QStringLiteral("Tree!Climber"));
    EXPECT_EQ(boxes.FormCriteria(), QStringLiteral("Tree!Climber"));
    form.SetAdvanced(false);
    EXPECT_EQ(form.State(2), isUnchecked);
    EXPECT_EQ(twin.State(2), isUnchecked);

    // The warnings box has no modes and is never greyed.
    TCriteriaBox &warn = *boxes.Box(0xB1);
    EXPECT_FALSE(warn.MenuState().modeItemsVisible);
    EXPECT_EQ(warn.MenuState().disableCaption, QStringLiteral("Disable - Sets \"(None)\""));
    warn.SetAdvanced(true);
    warn.DoubleClickItem(1);
    EXPECT_EQ(warn.State(1), isChecked);
    EXPECT_EQ(warn.Picture(1), cpExclude);

    boxes.ResetSelections();
    EXPECT_EQ(boxes.FormCriteria(), QStringLiteral("ANY"));
    EXPECT_EQ(form.ItemText(0), QStringLiteral(" (Any)"));
    EXPECT_EQ(form.MenuState().disableCaption, QStringLiteral("Disable - Sets \"(Any)\""));
}

TEST(CriteriaBoxes, WaterEstimate)
{
    char out[6];
    struct Case {
        const char *words;
        const char *codes;
    };
    const Case cases[] = {
        {"Sandy, Dry", "9A"},
        {"Drought", "9A"},
        {"Damp", "9B"},
        {"Summer water", "9B"},
        {"summer water", ""}, // case-sensitive
        {"Wetland Boggy Dry", "9A9C"},
        {"", ""},
    };
    for (const Case &c : cases) {
        const int n = EstimateWaterCodes(QString::fromLatin1(c.words), out);
        EXPECT_EQ(QByteArray(out, n), QByteArray(c.codes)) << c.words;
    }
}
