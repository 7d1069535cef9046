// InfoPage: the rules of the Selected Plant page that do not need a window:
// its preferences, the watering and warnings badges, the re-styling of its
// lines, the double-click requests on its lines, the web menu's entries, the
// texts of its status bar and title, and the photo strip's sizes.
#pragma once

#include "core/support/RichPage.h"

#include <QString>

#include <cstdint>

class TPrefsStore;

// --- preferences (section "InfoSettings") ----------------------------------
struct tInfoFont {
    QString name = QStringLiteral("Courier New");
    int size = 9;
    std::uint32_t colour = 0x000000; // $BBGGRR; the window-text colour
    bool italic = false;
    bool bold = false;
    bool operator==(const tInfoFont &) const = default;
};

struct tInfoSettings {
    bool InfoShowPhotos = true;    // "Show Photographs"
    bool InfoPhoto = false;        // "Print Visible Photo with Data"
    bool InfoDrips = true;         // "Show Watering Requirements Drips"
    bool ShowLabel = false;        // "Show Label"
    bool LocalLog = true;          // "i " detail lines of this page
    bool FlatMenu = false;         // "Flat Menu Buttons"
    bool AlwaysSuppliers = false;  // "Always Attach Suppliers"
    bool InfoStrip = true;         // "Show Photo Strip"
    bool AlwaysShowStrip = true;   // "Always Show Photo Strip"
    bool AlwaysShowPhotos = false; // "Always Show Photo"
    bool StripLeft = false;        // "Photo Strip Left of Information"
    int SmallThumb = 75;
    int MediumThumb = 100;
    int BigThumb = 150;
    int OtherThumb = 0;
    int ThumbSize = -1; // 1 Small, 2 Medium, 3 Large, 4 Other; 0 or less automatic
    int MaxThumbs = 30; // 10..100, read once when the page is made
    tInfoFont Font;
    int TBlocation = 0; // tool bar at the top (0) or bottom (3)
    bool TBflat = false;
    int LabelX = -1; // label window position; -1 = where the window opens by itself
    int LabelY = -1;

    // RestoreDefaults: the page font "Courier New" 9 points, the thumbnail
    // sizes, MaxThumbs and the automatic thumbnail size. Options stay.
    void RestoreDefaults();
};

constexpr int kMinThumbs = 10;
constexpr int kMaxThumbs = 100;

// Reads every value of "InfoSettings"; missing values keep what s holds.
void ReadInfoSettings(const TPrefsStore &store, tInfoSettings &s);
// Writes them; the label position only while that window is in its normal state.
void WriteInfoSettings(TPrefsStore &store, const tInfoSettings &s, bool labelNormalState);

// --- badges ---------------------------------------------------------------
// WateringLevel: the first "Watering:" line from the sixth line on (the last
// line is not examined): Low 1, Medium 2, High 4 combine to 0..6, plus 6 for
// an estimate.
int WateringLevel(const RichPage &page);
int WateringLevelOf(const QString &line);
// "%s Water Requirements" with "Low" ... "Medium or High (Estimated)", or "Unknown".
QString DripsHint(int level);

constexpr int kDripImages = 13;   // drips badge images 0..12
constexpr int kWarningImages = 4; // warnings badge images 0..3

// --- lines ----------------------------------------------------------------
// RestyleInfoLines: with more than two lines, line 0 the leader, line 1 the
// plant name, lines 2 to 4 synonym, common names or family by their start,
// everything else plain; every line plain with emphasis off.
void RestyleInfoLines(RichPage &page, bool emphasis);

// What a double click on a line asks for.
enum tPlantRequestKind : std::uint8_t {
    prNone = 0,
    prShowPlant = 1,  // a NOW/WAS line (or a leader line on another page): show that plant
    prAcraId = 2,     // an "ACRA_id:" line: look the id up
    prFamily = 3,     // a "FAM:" line: look the family up (after the first-time question)
    prPlantName = 4,  // the plant name line: ACRA or APNI lookup, as the web menu offers
};

struct tPlantRequest {
    tPlantRequestKind kind = prNone;
    int number = 0; // plant number or ACRA id
    QString text;   // family or plant name
};

// CheckPlantRequest's reading of the line under the caret. onThisPage: the
// Selected Plant page itself (where leader lines are not followed).
tPlantRequest ParsePlantRequest(const QString &line, int lineIndex, bool onThisPage, bool webAccess);
// The question asked the first time a family is looked up in a program run.
QString FamilyLookupQuestion(const QString &family);

// --- web menu -------------------------------------------------------------
struct tWebMenuState {
    bool menuVisible = false; // the "Web" button
    bool acra = false;        // "ACRA ACCnnnn Lookup"
    bool apni = false;        // "APNI Generic Lookup"
    bool apii = false;        // "APII Photo Lookup"
    bool waFlorabase = false; // "W.A. Florabase Lookup"
    bool saFactsheet = false; // "S.A. eFloraSA factsheet Lookup"
    bool saCensus = false;    // "S.A. eFloraSA census Lookup"
    bool nswPlantNet = false; // "N.S.W. PlantNET Lookup"
    bool vicFlora = false;    // "Vic. Flora Lookup"
    bool operator==(const tWebMenuState &) const = default;
};
// UpdateWebMenu: the entries for the shown plant; the state regions come
// from the first "Origin:" line of the page.
tWebMenuState WebMenuState(const RichPage &page, bool webAccess, bool hasPlant, int acraId);

// --- captions -------------------------------------------------------------
QString InfoPlantPanel(int plantNumber);   // "Plant: 12", or "Plant: ???" for none
QString InfoStatusHint(int plantNumber, int descrNo, const QString &name);
QString InfoAppTitle(int plantNumber, const QString &name); // "Plantora - #%d %s"
QString InfoPageCaption(const QString &name);               // "Information: " + name
QString SummaryPositionText(int position, int count);       // "%d of %d"

// --- photo strip ----------------------------------------------------------
enum tThumbSize : std::uint8_t { tsAuto = 0, tsSmall = 1, tsMedium = 2, tsLarge = 3, tsOther = 4 };
// The stored choice as a size: 0 or less automatic, 1..4 themselves, anything else Medium.
tThumbSize ThumbSizeChoice(int stored);
// The automatic size for a screen height: height - 100 at most 800 Small,
// above 1080 Large, else Medium.
tThumbSize AutoThumbSize(int screenHeight);
int ThumbPixels(const tInfoSettings &s, tThumbSize size, int screenHeight);
// "Small      (%dpx)", "Medium  (%dpx)", "Large     (%dpx)", "Other     (%dpx)".
QString ThumbMenuCaption(tThumbSize size, int pixels);
int ClampMaxThumbs(int n);
// Frame and strip sizes for a thumbnail size and the frames' bevel width.
int ThumbFrameSize(int thumbPixels, int bevelWidth);
int ThumbStripWidth(int frameSize);
// HighlightThumbnail's scroll position: 0 when every frame fits the text
// page's height, else frame size * max(0, index - (height - frame * 2/3) / (frame * 2)).
int ThumbScrollPosition(int index, int frameCount, int frameSize, int pageHeight);
// The photo count label "[%d]" and its hint "%d Main[, %d User] Photo(s)".
QString PhotoCountText(int total);
QString PhotoCountHint(int mainCount, int userCount);
// A photo of a related plant: its file name lacks the plant number written
// with at least five digits; such a photo reaches its frame with "*" appended.
QString ThumbFileName(const QString &fileName, int plantNumber);
