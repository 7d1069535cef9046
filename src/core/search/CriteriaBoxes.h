// CriteriaBoxes: the check-list criteria boxes of the Normal Search as models.
//
// A box is named by a one-byte code (section digit high, box digit low) and
// tests the codes field "C" + section of a description record. Item 0 is the
// override "(Any)" ("(None)" for the warnings box); item n stands for the
// code made of the box digit and the letter chr(64 + n). Items are unchecked,
// checked (wanted) or greyed (excluded, advanced mode only). The check-list
// widgets of both the Normal pages and the Basic page are views over these
// models; the search reads the Normal boxes only.
#pragma once

#include "core/db/DescrBoxCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAppServices;
class TDescrCodes;

enum tItemState : std::uint8_t { isUnchecked = 0, isChecked = 1, isGreyed = 2 };

// Box mode bits (the box's tag).
enum tBoxMode : std::uint8_t {
    bmAll = 1,        // every checked code must be present; clear: any one
    bmAdvanced = 2,   // greyed (excluded) items allowed
    bmOrdinary = 4,   // ordinary criteria box
    bmExclusion = 8,  // the warnings box: can only exclude, never greyed
};

constexpr int kCriteriaBoxCount = DescrBoxCount;
constexpr int kBasicTwinCount = 9;
constexpr std::uint8_t kWarningsBoxCode = CB_1;
constexpr std::uint8_t kSeasonsBoxCode = C3_7;
constexpr std::uint8_t kWaterBoxCode = C4_9;

// Codes of the boxes that have a twin on the Basic page.
extern const std::array<std::uint8_t, kBasicTwinCount> kBasicTwinCodes;

struct tCriteriaBoxInfo {
    std::uint8_t code;
    const char *page;  // "Form", "Flower", ...
    const char *group; // group caption, "&&" as the window writes it
};
// Page and group of a box code; nullptr when no box has the code.
const tCriteriaBoxInfo *CriteriaBoxInfo(std::uint8_t code);
// The caption of a box's twin on the Basic page, which names its boxes for
// the gardener rather than by section ("Growth Rate", not "Foliage").
QString BasicBoxCaption(std::uint8_t code);
// Index of a code in DescrBoxCodes, -1 when no box has it.
inline int CriteriaBoxIndex(std::uint8_t code) { return DescrBoxIndex(code); }

// Picture numbers of the check image list, for the views.
enum tCheckPicture : int {
    cpNone = -1,
    cpUnchecked = 0,
    cpDisabledSet = 1,
    cpAny = 2,
    cpAll = 3,
    cpExclude = 5,
    cpOverridden = 6,
};

// What the pop-up menu of a box shows.
struct tBoxMenuState {
    bool modeItemsVisible = true; // ANY, ALL and Advanced
    bool anyChecked = true;
    bool allChecked = false;
    bool advancedChecked = false;
    QString disableCaption;      // "Disable - Sets "(Any)"" and so on
};

class TCriteriaBoxes;

class TCriteriaBox {
public:
    TCriteriaBox(std::uint8_t code, bool basicTwin);

    std::uint8_t Code() const { return m_code; }
    bool IsBasicTwin() const { return m_twinView; }
    QString Name() const;          // "C2_1Box", "C2_1BoxB"
    QByteArray FieldName() const;  // "C2"
    char BoxDigit() const;         // '1' for C2_1Box

    int Count() const { return static_cast<int>(m_items.size()); }
    QString ItemText(int item) const;
    tItemState State(int item) const;
    bool IsSet(int item) const { return State(item) != isUnchecked; }
    // Two-character code of item n: box digit and chr(64 + n).
    QByteArray ItemCode(int item) const;

    std::uint8_t Mode() const { return m_mode; }
    bool IsAllMode() const { return m_mode & bmAll; }
    bool IsAdvanced() const { return m_mode & bmAdvanced; }
    bool IsExclusion() const { return m_mode & bmExclusion; }

    // The item the view has current (the one last clicked); -1 for none.
    int CurrentItem() const { return m_current; }
    void SetCurrentItem(int item) { m_current = item; }

    // User actions. Each ends like a click check: item 0 follows the other
    // items, the Basic twin is brought into line, listeners are told.
    void ToggleItem(int item);      // a click on an item's check
    void DoubleClickItem(int item);
    void SetItemState(int item, tItemState state); // a view's direct change, then the click check
    void SetAnyMode();
    void SetAllMode();
    void SetAdvanced(bool on);
    void Disable();                 // item 0 set here and on the twin, other items kept
    void ClearAll();
    void SetAll();
    void Complement();

    tBoxMenuState MenuState() const;
    // Picture of an item as the owner-drawn list shows it.
    int Picture(int item, bool boxEnabled = true) const;
    // One-line summary for printed headers: empty when item 0 is set.
    QString Summary() const;

    // Set-up (used by TCriteriaBoxes).
    void ResetItems();             // item 0 only, with its key text, checked
    void ResetSelection();         // ANY, not advanced, only item 0 checked
    void AppendItem(const QString &text, tItemState state = isUnchecked);
    void InsertItem(int at, const QString &text);
    void DeleteItem(int item);
    void SetItemText(int item, const QString &text);
    void CopyFrom(const TCriteriaBox &other); // items, states, mode
    void CopyStateFrom(const TCriteriaBox &other); // mode, states, item 0's text

private:
    friend class TCriteriaBoxes;
    struct tItem {
        QString text;
        tItemState state = isUnchecked;
    };
    void clickCheck(int item);
    void setState(int item, tItemState state);

    std::uint8_t m_code;
    bool m_twinView;
    std::uint8_t m_mode = bmOrdinary;
    int m_current = -1;
    std::vector<tItem> m_items;
    TCriteriaBoxes *m_owner = nullptr;
    TCriteriaBox *m_twin = nullptr;
};

// Which rule of a box decided a codes text: the test itself answers with it,
// so an explanation of a refused plant names the rule the search applied.
enum class tBoxRule : std::uint8_t {
    Pass = 0,
    NoBox = 1,      // the code names no box
    Excluded = 2,   // an excluded (greyed) code occurs; code = it (ANY mode passes with code = the one found)
    NoneWanted = 3, // ANY mode: no checked code occurs
    Missing = 4,    // ALL mode: a checked code is absent; code = the first such
};
struct tBoxVerdict {
    tBoxRule rule = tBoxRule::Pass;
    std::array<char, 2> code{};
    bool Passes() const { return rule == tBoxRule::Pass; }
};

// One box compiled for a run: the codes to look for, resolved once, tested
// against raw bytes without allocation.
struct tBoxTest {
    bool exists = false;
    bool override = false; // item 0 set
    bool all = false;
    std::vector<std::array<char, 2>> wanted;
    std::vector<std::array<char, 2>> excluded;

    // True when the box lets every plant through.
    bool PassesAll() const { return exists && override && excluded.empty(); }
    // FieldTest over an upper-cased, right-trimmed codes text.
    bool Test(const char *codes, int len) const { return Verdict(codes, len).Passes(); }
    // The same, with the rule that failed.
    tBoxVerdict Verdict(const char *codes, int len) const;
};

// Whether a two-character code occurs anywhere in a text.
bool CodeOccurs(const char *codes, int len, const char code[2]);

class TCriteriaBoxes {
public:
    enum tFillResult : int { bfOK = 0, bfAborted = 1 };

    TCriteriaBoxes();
    TCriteriaBoxes(const TCriteriaBoxes &) = delete;
    TCriteriaBoxes &operator=(const TCriteriaBoxes &) = delete;

    // The Normal box with a code, or nullptr.
    TCriteriaBox *Box(std::uint8_t code);
    const TCriteriaBox *Box(std::uint8_t code) const;
    // The Basic twin of a code, or nullptr.
    TCriteriaBox *Twin(std::uint8_t code);
    TCriteriaBox &At(int index) { return *m_boxes[static_cast<std::size_t>(index)]; }
    const TCriteriaBox &At(int index) const { return *m_boxes[static_cast<std::size_t>(index)]; }

    // Filling: BeginFill resets every box to its override item; AddItem adds
    // one description code, written as the item key, a blank and the text
    // ("21B Tree"), keeping the items in key order, and says whether a box
    // has that code; EndFill checks every box (numbered message 1041 and a
    // repair for each mismatch), copies the lists to the Basic twins, makes
    // every box ready and gives the seasons box its three extra items. It
    // returns bfAborted when the user chose to abort at a message 1041.
    void BeginFill();
    bool AddItem(std::uint8_t code, const QString &itemText);
    int EndFill(TAppServices &services);
    // The three steps over the item lists read from DES_CODE.
    int Fill(const TDescrCodes &codes, TAppServices &services);
    // The lists of boxes filled before (and not changed since) taken as
    // this one's, every box ready: what Fill of the same codes gives,
    // without checking and trimming every item again. A server answering
    // many searches over one database fills once.
    void FillFrom(const TCriteriaBoxes &filled);

    // Every box (and twin) back to ANY mode, not advanced, only item 0 set.
    void ResetSelections();

    // FieldTest: whether a codes text (right-trimmed, upper case) passes the
    // box. A code that names no box writes 1141 to the log page and fails.
    bool FieldTest(std::uint8_t code, const QByteArray &codes, TAppServices &services) const;
    // The same rule compiled for a run.
    tBoxTest Compile(std::uint8_t code) const;

    // Summaries for printed headers.
    QString FormCriteria() const;
    QString SoilCriteria() const;
    QString LocnCriteria() const;

    // Told after every user change of a box (the "Full Reset" button is
    // enabled, the views redraw).
    void SetChangedListener(std::function<void(TCriteriaBox &)> listener) { m_changed = std::move(listener); }

private:
    friend class TCriteriaBox;
    void changed(TCriteriaBox &box);
    QString joinSummaries(std::initializer_list<std::uint8_t> codes) const;

    std::vector<std::unique_ptr<TCriteriaBox>> m_boxes; // DescrBoxCodes order
    std::vector<std::unique_ptr<TCriteriaBox>> m_twins; // kBasicTwinCodes order
    std::function<void(TCriteriaBox &)> m_changed;
};

// The criteria font: the face and size every check-list box and combo box
// of the main window shows its items in ("CFname", "CFsize"), larger by
// "CFdelta" points while "Criteria Font Size +%dpt" ("CFlarge") is on.
struct tCriteriaFont {
    QString face = QStringLiteral("Tahoma");
    int size = 8;
    int delta = 2;
    bool large = false;

    int PointSize() const { return size + (large ? delta : 0); }
    // Item height of the boxes from the font's height in pixels: a little
    // more room while the larger size is on.
    int ItemHeight(int fontPixelHeight) const;
    // Detail-log line written each time the font is applied.
    QString LogLine() const;
    // Caption of the option.
    QString OptionCaption() const;
};

// Where an item's check picture stands below the item's top for a font of
// this point size (never above the top).
int CheckPictureTop(int pointSize);

// The active page marker: "*" by default, any single character that is not
// a letter A-Z or a-z, or a space for none.
bool IsValidActiveMarker(const QString &marker);
// "Active Page Marker (%s)...", with "None" for a space.
QString ActiveMarkerCaption(const QString &marker);
// The process message for a refused marker.
QString InvalidActiveMarkerText(const QString &marker);

// Water-requirement estimate from the words of the soil (43) and tolerates
// (45) boxes: "Dry"/"Drought" Low 9A, "Damp"/"Summer water" Medium 9B,
// "Wetland"/"Boggy" High 9C. Writes the codes into out (up to 6 bytes) and
// returns their length.
int EstimateWaterCodes(const QString &words, char out[6]);
