/*
 * Maps help contexts to help page file names through the kTopics table. A context in the
 * base..base+99 range is reduced to its topic; a topic missing from the table falls back to the
 * contents page, and some topics point to sections of the contents page through an anchor.
 * MainWindowHelpContext chooses a context from the main page and its tab tags, and the log-line
 * functions describe a help request or its failure.
 */
#include "core/help/HelpContexts.h"

#include <algorithm>

namespace {

// Several topics may share one page, e.g. 9 and 14 both give PhotoPage; a topic not in the table,
// such as 37, gives the contents page.
struct tTopic {
    int topic;
    const char *name;
};

// The topics that have a page; every other topic shows the contents.
const tTopic kTopics[] = {
    {1, "KeywordSearch"},    {2, "SpeciesSearch"},
    {3, "NoResults"},        {4, "SelPlantPage"},
    {5, "BasicSearch"},      {6, "CritOptSeln"},
    {7, "CommonName"},       {8, "PlantInformation"},
    {9, "PhotoPage"},        {10, "PlantNumbers"},
    {11, "QuickStart"},      {12, "ReallyQuick"},
    {13, "NamesSeln"},       {14, "PhotoPage"},
    {15, "MarkingInfo"},     {16, "ErrorMsgs"},
    {17, "ShortCuts"},       {18, "StatusBar"},
    {19, "FileLocs"},        {20, "PlantInformation"},
    {21, "WebCopyright"},    {22, "CriteriaPages"},
    {23, "InfoPages"},       {24, "CriteriaFlower"},
    {25, "CriteriaFoliage"}, {26, "CriteriaForm"},
    {27, "CriteriaHabitat"}, {28, "CriteriaNames"},
    {29, "CriteriaOrigin"},  {30, "CriteriaPosition"},
    {31, "CriteriaSizes"},   {32, "CriteriaUses"},
    {33, "FileLocs"},        {34, "SettingsMenu"},
    {35, "OptionsMenu"},     {36, "Emphasize"},
    {38, "PhotoImages"},     {39, "PlantCards"},
    {40, "SettingsMenu"},    {44, "FileMenu"},
    {45, "SliderBox"},       {46, "NewFeatures"},
    {47, "VersionChecking"}, {48, "SetupFile"},
    {49, "TilePage"},        {50, "NoteBook"},
    {51, "Restore"},         {52, "NotesPage"},
    {53, "Styles"},          {54, "Tips"},
    {55, "FontsMenu"},       {56, "PhotoInformation"},
    {57, "FontNames"},       {58, "SoundsLike"},
    // Sections of the contents page for the questions and pages that have
    // no page of their own: the reader lands on the section, not the top.
    {41, "Contents#copyright"}, {42, "Contents#internet"},
    {43, "Contents#rainfall"},
};

// "vgsq" + name + ".htm", the anchor (after "#") kept after the extension.
QString pageOf(const char *name)
{
    // "PhotoPage" gives "vgsqPhotoPage.htm"; "Contents#internet" gives
    // "vgsqContents.htm#internet", the anchor after the extension.
    const QString n = QLatin1String(name);
    const qsizetype hash = n.indexOf(QLatin1Char('#'));
    return QLatin1String("vgsq") + n.left(hash < 0 ? n.size() : hash) + QLatin1String(".htm") +
           (hash < 0 ? QString() : n.mid(hash));
}

QString withoutAnchor(const QString &page)
{
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    return hash < 0 ? page : page.left(hash);
}

} // namespace

bool IsValidHelpContext(int context) { return context >= kHelpContextBase && context <= kHelpContextBase + 99; }

// A value outside the range passes through unchanged, so a bare topic number is looked up as it
// is; base + 9 gives topic 9.
int HelpContextTopic(int context) { return IsValidHelpContext(context) ? context - kHelpContextBase : context; }

QString HelpContextPage(int context)
{
    const int topic = HelpContextTopic(context);
    // Linear search; the first entry with the topic decides.
    for (const tTopic &t : kTopics)
        if (t.topic == topic)
            return pageOf(t.name);
    return pageOf("Contents");
}

QStringList AllHelpPages()
{
    // Contents first, then each page once in table order with its anchor removed, so the three
    // anchored sections fold into the contents page.
    QStringList pages{pageOf("Contents")};
    for (const tTopic &t : kTopics)
        if (!pages.contains(withoutAnchor(pageOf(t.name))))
            pages << withoutAnchor(pageOf(t.name));
    return pages;
}

QList<int> ListedHelpContexts()
{
    // One context per table entry, shared pages included; topics without an entry are not listed.
    QList<int> out;
    for (const tTopic &t : kTopics)
        out << kHelpContextBase + t.topic;
    return out;
}

int MainWindowHelpContext(tMainPage page, int quickTag, int criteriaTag)
{
    using namespace HelpContext;
    switch (page) {
    case tMainPage::QuickSearches: {
        // Basic, Genus+Species, Keyword, Common Name, Plant Number, Sounds Like, Growers.
        const int quick[] = {BasicSearch,  SpeciesSearch, KeywordSearch, CommonName,
                             PlantNumbers, SoundsLike,    PlantNumbers};
        // Tags 0..6, with Growers sharing the Plant Numbers page; any other tag gives the criteria
        // overview.
        return quickTag >= 0 && quickTag < 7 ? quick[quickTag] : CriteriaPages;
    }
    case tMainPage::NormalSearch: {
        // Form, Names, Sizes, Flower, Foliage, Position, Rainfall, Uses, Habitat, Origin.
        const int criteria[] = {CriteriaForm,     CriteriaNames,    CriteriaSizes, CriteriaFlower,  CriteriaFoliage,
                                CriteriaPosition, CriteriaRainfall, CriteriaUses,  CriteriaHabitat, CriteriaOrigin};
        // Tags 0..9, one per criteria tab in the order above; any other tag gives the criteria
        // overview.
        return criteriaTag >= 0 && criteriaTag < 10 ? criteria[criteriaTag] : CriteriaPages;
    }
    case tMainPage::SummaryList:
    case tMainPage::NoteBook:
        return InfoPages;
    case tMainPage::SelectedPlant:
        return SelectedPlant;
    case tMainPage::LogErrors:
        return ErrorMessages;
    case tMainPage::Notes:
        return NotesPage;
    }
    // Reached only with a value outside the enum.
    return Contents;
}

QStringList HelpRequestLogLines(int context)
{
    const QString page = HelpContextPage(context);
    QString anchor;
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    // The anchor's offset in the page name and its text, e.g. "vgsqContents.htm#internet" has "#"
    // at 16, giving "#=16 (internet)"; a page with no anchor leaves it empty and the line ends in
    // a space.
    if (hash >= 0)
        anchor = QString::asprintf("#=%d (", int(hash)) + page.mid(hash + 1) + QLatin1Char(')');
    return {QString::asprintf("* SaveContext:%d HlpContext:%d", context, HelpContextTopic(context)),
            QString::asprintf("  - HelpButton: Tag=%d HelpFile=", context) + page + QLatin1Char(' ') + anchor};
}

QString HelpFailedLogLine(const QString &helpFile, int context)
{
    return QLatin1String("Failed HelpContext from ") + helpFile + QString::asprintf(" with Context %d", context);
}
