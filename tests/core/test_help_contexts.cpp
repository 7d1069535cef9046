// Help contexts: the page (or section) each context number stands for and
// the log lines of a request.
#include "core/help/HelpContexts.h"

#include <QSet>

#include <gtest/gtest.h>

// Contexts 1000 to 1099 have a topic equal to the context less 1000. Outside that range the topic
// is the context itself and the page is the contents page, for example 5 gives topic 5 and 999
// gives topic 999. Unassigned numbers inside the range, such as 1037 and 1059, also give the
// contents page, and 1041 to 1043 give sections of it after a '#'.
TEST(HelpContexts, NameTheirPages)
{
    struct tCase {
        int context;
        const char *page;
        int topic;
    } cases[] = {
        {1000, "vgsqContents.htm", 0},    {1001, "vgsqKeywordSearch.htm", 1}, {1009, "vgsqPhotoPage.htm", 9},
        {1014, "vgsqPhotoPage.htm", 14},  {1016, "vgsqErrorMsgs.htm", 16},    {1021, "vgsqWebCopyright.htm", 21},
        {1033, "vgsqFileLocs.htm", 33},   {1037, "vgsqContents.htm", 37},     {1040, "vgsqSettingsMenu.htm", 40},
        {1041, "vgsqContents.htm#copyright", 41}, {1042, "vgsqContents.htm#internet", 42},
        {1043, "vgsqContents.htm#rainfall", 43},
        {1057, "vgsqFontNames.htm", 57},  {1058, "vgsqSoundsLike.htm", 58},   {1059, "vgsqContents.htm", 59},
        {1099, "vgsqContents.htm", 99},   {5, "vgsqBasicSearch.htm", 5},      {999, "vgsqContents.htm", 999},
        {1100, "vgsqContents.htm", 1100}, {-3, "vgsqContents.htm", -3},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(HelpContextPage(c.context), QLatin1String(c.page)) << c.context;
        EXPECT_EQ(HelpContextTopic(c.context), c.topic) << c.context;
    }
    // Validity covers the closed range 1000..1099; 999 and 1100 fall just outside it.
    EXPECT_TRUE(IsValidHelpContext(1000));
    EXPECT_TRUE(IsValidHelpContext(1099));
    EXPECT_FALSE(IsValidHelpContext(999));
    EXPECT_FALSE(IsValidHelpContext(1100));
}

// The page list starts with the contents page, holds no duplicates, and covers the page of every
// listed context.
TEST(HelpContexts, ListEveryPageOnce)
{
    const QStringList pages = AllHelpPages();
    EXPECT_EQ(pages.first(), "vgsqContents.htm");
    // Building a set drops duplicates, so equal sizes mean that each page appears once.
    EXPECT_EQ(pages.size(), QSet<QString>(pages.begin(), pages.end()).size());
    // The section after '#' is cut off before the lookup, because the list holds whole pages only.
    for (int context : ListedHelpContexts())
        EXPECT_TRUE(pages.contains(HelpContextPage(context).section('#', 0, 0))) << context;
    EXPECT_EQ(pages.size(), 51); // 57 listed topics name 50 pages and sections of the contents
}

// A request logs the saved context next to its topic, 1021 next to 21. It then logs the button
// line, which for a plain page ends in a space after the page name.
TEST(HelpContexts, LogTheRequest)
{
    EXPECT_EQ(HelpRequestLogLines(1021), (QStringList{"* SaveContext:1021 HlpContext:21",
                                                      "  - HelpButton: Tag=1021 HelpFile=vgsqWebCopyright.htm "}));
    EXPECT_EQ(HelpFailedLogLine("plantora.qhc", 1016), "Failed HelpContext from plantora.qhc with Context 1016");
    // A section is described after the page.
    EXPECT_EQ(HelpRequestLogLines(1043).last(), "  - HelpButton: Tag=1043 HelpFile=vgsqContents.htm#rainfall #=16 (rainfall)");
}

// The context follows the page and, on the two search pages, the quick-search index or the
// criteria index. Indices outside the known ones, 9 and -1, give 1022. Different rows can share a
// context: quick indices 4 and 6 both give 1010, and the summary list and notebook both give 1023.
TEST(HelpContexts, FollowTheMainWindowsPage)
{
    struct tCase {
        tMainPage page;
        int quick, criteria, context;
    } cases[] = {
        {tMainPage::QuickSearches, 0, 3, 1005}, {tMainPage::QuickSearches, 1, 0, 1002},
        {tMainPage::QuickSearches, 2, 0, 1001}, {tMainPage::QuickSearches, 3, 0, 1007},
        {tMainPage::QuickSearches, 4, 0, 1010}, {tMainPage::QuickSearches, 5, 0, 1058},
        {tMainPage::QuickSearches, 6, 0, 1010}, {tMainPage::NormalSearch, 0, 0, 1026},
        {tMainPage::NormalSearch, 0, 1, 1028},  {tMainPage::NormalSearch, 0, 2, 1031},
        {tMainPage::NormalSearch, 0, 3, 1024},  {tMainPage::NormalSearch, 0, 4, 1025},
        {tMainPage::NormalSearch, 0, 5, 1030},  {tMainPage::NormalSearch, 0, 6, 1043},
        {tMainPage::NormalSearch, 0, 7, 1032},  {tMainPage::NormalSearch, 0, 8, 1027},
        {tMainPage::NormalSearch, 0, 9, 1029},  {tMainPage::SummaryList, 0, 0, 1023},
        {tMainPage::SelectedPlant, 0, 0, 1004}, {tMainPage::NoteBook, 0, 0, 1023},
        {tMainPage::LogErrors, 0, 0, 1016},     {tMainPage::Notes, 0, 0, 1052},
        {tMainPage::QuickSearches, 9, 0, 1022}, {tMainPage::NormalSearch, 0, -1, 1022},
    };
    // The page is cast to int so that a failing row prints readably.
    for (const tCase &c : cases)
        EXPECT_EQ(MainWindowHelpContext(c.page, c.quick, c.criteria), c.context)
            << int(c.page) << " " << c.quick << " " << c.criteria;
}
