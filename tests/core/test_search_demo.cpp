// The demonstration's choices: the common-name words with their colours, the
// Basic items (Form items 3 and 16 go together), the phases of stepping and
// the texts shown.
#include "TestSupport.h"

#include "core/search/DemoScript.h"

#include <deque>
#include <memory>

namespace {

// Answers the given numbers in turn, then 0.
tDemoRandom scripted(std::deque<int> numbers)
{
    auto queue = std::make_shared<std::deque<int>>(std::move(numbers));
    return [queue](int n) {
        if (queue->empty())
            return 0;
        const int v = queue->front();
        queue->pop_front();
        return std::min(v, n - 1);
    };
}

TEST(DemoScript, CommonWords)
{
    struct Case {
        std::deque<int> numbers;
        const char *words;
    };
    const Case cases[] = {
        {{0, 0}, "Blue"}, {{1, 5}, "Silver Gum"}, {{2}, "Myall"}, {{9}, "leaf OR leaved"}, {{13}, "caterpillar food"}};
    for (const Case &c : cases)
        EXPECT_EQ(DemoCommonWords(scripted(c.numbers)), QString::fromLatin1(c.words));
}

TEST(DemoScript, BasicItemsKeepFormItemsThreeAndSixteenTogether)
{
    auto formItems = [](const std::vector<tDemoBoxItem> &items) {
        std::vector<int> out;
        for (const tDemoBoxItem &i : items)
            if (i.code == 0x21)
                out.push_back(i.item);
        return out;
    };
    EXPECT_EQ(formItems(DemoBasicItems(scripted({1}))), (std::vector<int>{3, 16}));
    EXPECT_EQ(formItems(DemoBasicItems(scripted({6}))), (std::vector<int>{16, 3}));
    EXPECT_EQ(formItems(DemoBasicItems(scripted({0}))), (std::vector<int>{2}));
    // pH: item 3, and in half the cases the item before it.
    const auto items = DemoBasicItems(scripted({0, 0, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(items.back().code, 0x46);
    EXPECT_EQ(items.back().item, 2);
    EXPECT_EQ(items[items.size() - 2].item, 3);
}

TEST(DemoScript, PhasesAndTheirText)
{
    EXPECT_EQ(DemoPhaseCount(40, scripted({0})), 1);     // one case of three: a single phase
    EXPECT_EQ(DemoPhaseCount(40, scripted({1, 30})), 6); // at most 1 + 5
    EXPECT_EQ(DemoPhaseCount(3, scripted({1, 2})), 3);
    EXPECT_EQ(DemoPhaseCount(0, scripted({1, 2})), 1);
    EXPECT_EQ(DemoStepText(3), "Step Down List . . .");
    EXPECT_EQ(DemoPlantNumberText(31, scripted({0})), "31");
    EXPECT_EQ(DemoPlantNumberText(31, scripted({1, 3})), "31..50");
    EXPECT_EQ(DemoMessage(DemoCaption(tDemoKind::GenusSpecies)), "Demonstration Mode:-\rGenus+Species Search");
}

} // namespace
