// HelpContexts: the help context numbers of the program and the page each
// stands for, and the log lines of a help request.
//
// A context is 1000 + a topic number; the topic's page is "vgsq" + name +
// ".htm". A few topics name a section of a page ("vgsqContents.htm#rainfall").
// Topic 0, the unlisted topics and every topic above 58 show the contents
// page. A number outside 1000..1099 is looked up with the number
// itself as the topic, so it shows the contents page too.
#pragma once

#include "core/search/MainPages.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int kHelpContextBase = 1000;

// Contexts used by more than one window.
namespace HelpContext {
enum : int {
    Contents = 1000,
    KeywordSearch = 1001,
    SpeciesSearch = 1002,
    NoResults = 1003,
    SelectedPlant = 1004,
    BasicSearch = 1005,
    CriteriaOptions = 1006,
    CommonName = 1007,
    PlantInformation = 1008,
    PhotoPage = 1009,
    PlantNumbers = 1010,
    QuickStart = 1011,
    ReallyQuick = 1012,
    NamesSelection = 1013,
    PhotoViewer = 1014,
    Marking = 1015,
    ErrorMessages = 1016,
    ShortCuts = 1017,
    StatusBar = 1018,
    FileLocations = 1019,
    PlantInformationHelp = 1020,
    WebUrls = 1021,
    CriteriaPages = 1022,
    InfoPages = 1023,
    CriteriaFlower = 1024,
    CriteriaFoliage = 1025,
    CriteriaForm = 1026,
    CriteriaHabitat = 1027,
    CriteriaNames = 1028,
    CriteriaOrigin = 1029,
    CriteriaPosition = 1030,
    CriteriaSizes = 1031,
    CriteriaUses = 1032,
    PhotoImages = 1038,
    PlantCards = 1039,
    WebCopyrightQuestion = 1041,
    InternetDisabled = 1042,
    CriteriaRainfall = 1043,
    SliderBox = 1045,
    NewFeatures = 1046,
    VersionChecking = 1047,
    SetupFile = 1048,
    TilePage = 1049,
    NoteBook = 1050,
    Restore = 1051,
    NotesPage = 1052,
    Tips = 1054,
    PhotoInformation = 1056,
    FontNames = 1057,
    SoundsLike = 1058,
};
}

// The page of a context: "vgsqKeywordSearch.htm", "vgsqContents.htm", ...
QString HelpContextPage(int context);
// The topic number of a context as the log line shows it (context - 1000 for
// valid contexts, the number itself otherwise).
int HelpContextTopic(int context);
// Whether the number is a valid context (1000..1099).
bool IsValidHelpContext(int context);
// Every page a context can name, each once and without its anchor, the
// contents page first.
QStringList AllHelpPages();
// Every context that names a page of its own (not the contents page by
// default), in number order.
QList<int> ListedHelpContexts();

// The context of the main window for the page in front: the quick page or
// the criteria page shown inside their sets, else the main page's own.
int MainWindowHelpContext(tMainPage page, int quickTag, int criteriaTag);

// The lines a help request writes to the detail log: "* SaveContext:%d
// HlpContext:%d" and "  - HelpButton: Tag=%d HelpFile=%s %s" with the anchor
// described as "#=%d (%s)" when the page names one.
QStringList HelpRequestLogLines(int context);
// "Failed HelpContext from %s with Context %d".
QString HelpFailedLogLine(const QString &helpFile, int context);
