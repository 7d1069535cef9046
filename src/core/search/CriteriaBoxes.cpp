/*
 * Models the check-list criteria boxes and the search rules compiled from them. Each TCriteriaBox
 * keeps an item list in which item 0 is the override and item n stands for the code made of the
 * box digit and chr(64 + n). Each item is unchecked, checked or greyed, and the box carries mode
 * bits. Every user action changes states and then runs clickCheck, which keeps item 0 consistent,
 * copies states into the linked Basic twin and notifies the owning TCriteriaBoxes, which passes
 * the box to its optional listener. TCriteriaBoxes builds one box per DescrBoxCodes entry plus the
 * twins, fills them through BeginFill, AddItem and EndFill in that order, and compiles a box into
 * a tBoxTest that matches raw code bytes.
 */
#include "core/search/CriteriaBoxes.h"

#include "core/base/AppServices.h"
#include "core/db/DescrCodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Sets the order of m_twins, and each code must name a box in DescrBoxCodes because the
// constructor links a twin to Box(code) without a null check.
const std::array<std::uint8_t, kBasicTwinCount> kBasicTwinCodes = {0x21, 0x41, 0x44, 0x42, 0x43, 0x45, 0x46, 0x63, 0x48};

namespace {

// Looked up by CriteriaBoxIndex rather than by the code column, so the rows must stand in
// DescrBoxCodes order.
const tCriteriaBoxInfo kBoxInfo[kCriteriaBoxCount] = {
    {0x21, "Form", "Form"},
    {0x22, "Form", "Form"},
    {0x23, "Form", "Appearance"},
    {0x24, "Form", "Appearance"},
    {0x25, "Form", "Propagation Best by"},
    {0x32, "Flower", "Fragrance"},
    {0x33, "Flower", "Form && Colour"},
    {0x34, "Flower", "Form && Colour"},
    {0x36, "Flower", "Detail"},
    {0x37, "Flower", "Seasons"},
    {0x38, "Flower", "Detail"},
    {0x41, "Position", "Location"},
    {0x42, "Position", "Soil Characteristics"},
    {0x43, "Position", "Soil Characteristics"},
    {0x44, "Position", "Location"},
    {0x45, "Position", "Tolerates"},
    {0x46, "Position", "Soil pH"},
    {0x47, "Uses", "Function"},
    {0x48, "Position", "Cultivation"},
    {0x49, "Rainfall", "Water Requirements"},
    {0x4A, "Rainfall", "Main Seasons"},
    {0x51, "Habitat", "Habitat Value"},
    {0x52, "Habitat", "Habitat Value"},
    {0x53, "Habitat", "Habitat Value"},
    {0x61, "Foliage", "Foliage"},
    {0x62, "Foliage", "Foliage"},
    {0x63, "Foliage", "Foliage"},
    {0x64, "Foliage", "Pruning"},
    {0x65, "Foliage", "Foliage"},
    {0x66, "Foliage", "Other"},
    {0x67, "Foliage", "Other"},
    {0x68, "Foliage", "Bark"},
    {0x71, "Origin", "Origin"},
    {0x88, "Uses", "Floral Art"},
    {0x91, "Habitat", "Habitat Value"},
    {0xA1, "Origin", "Conservation Status"},
    {0xB1, "Habitat", "Warnings (Exclude Only)"},
    {0xB3, "Uses", "Bush Tucker"},
};

// Only the low nibble counts, so hexDigit(0x4A) is 'A', and callers pass code >> 4 for the high
// digit.
char hexDigit(int v) { return "0123456789ABCDEF"[v & 15]; }

// Two upper-case hex digits, e.g. 0x4A gives "4A".
QString codeHex(std::uint8_t code)
{
    return QString(QLatin1Char(hexDigit(code >> 4))) + QLatin1Char(hexDigit(code));
}

// The warnings box reads "(None)" in both modes, since it cannot switch to ALL.
QString overrideText(std::uint8_t code, bool allMode)
{
    if (code == kWarningsBoxCode)
        return QStringLiteral("(None)");
    return allMode ? QStringLiteral("ALL") : QStringLiteral("(Any)");
}

} // namespace

const tCriteriaBoxInfo *CriteriaBoxInfo(std::uint8_t code)
{
    const int i = CriteriaBoxIndex(code);
    return i < 0 ? nullptr : &kBoxInfo[i];
}

// Twin codes get captions of their own (0x63 is "Growth Rate", though its group is "Foliage"),
// other codes fall back to the group, and an unknown code gives an empty string.
QString BasicBoxCaption(std::uint8_t code)
{
    switch (code) {
    case 0x21: return QStringLiteral("Form");
    case 0x41: case 0x44: return QStringLiteral("Location");
    case 0x42: case 0x43: return QStringLiteral("Soil Characteristics");
    case 0x45: return QStringLiteral("Tolerates");
    case 0x46: return QStringLiteral("Soil pH");
    case 0x63: return QStringLiteral("Growth Rate");
    case 0x48: return QStringLiteral("Cultivation");
    default: break;
    }
    const tCriteriaBoxInfo *info = CriteriaBoxInfo(code);
    return info ? QString::fromLatin1(info->group) : QString();
}

// The pair is matched at any byte offset; after a first-character hit whose second character
// differs, the scan resumes one byte on, so overlapping candidates are tried. E.g. "4AB3" searched
// for "B3": the hit at offset 2 is followed by '3', so the result is true.
bool CodeOccurs(const char *codes, int len, const char code[2])
{
    if (len < 2)
        return false;
    const char *p = codes;
    // Stopping one byte early keeps p[1] inside the text; texts shorter than 2 were rejected
    // above.
    const char *end = codes + len - 1; // last possible start
    while (p < end) {
        const void *hit = std::memchr(p, code[0], static_cast<std::size_t>(end - p));
        if (!hit)
            return false;
        p = static_cast<const char *>(hit);
        if (p[1] == code[1])
            return true;
        ++p;
    }
    return false;
}

// Exclusions are tested before the override, so greyed items still refuse plants while item 0 is
// set. E.g. ALL mode wanting {"2A","2B"} on "2A3C" gives Missing with code "2B".
tBoxVerdict tBoxTest::Verdict(const char *codes, int len) const
{
    tBoxVerdict v;
    if (!exists) {
        v.rule = tBoxRule::NoBox;
        return v;
    }
    for (const auto &c : excluded)
        if (CodeOccurs(codes, len, c.data())) {
            v.rule = tBoxRule::Excluded;
            v.code = c;
            return v;
        }
    if (override)
        return v;
    if (all) {
        for (const auto &c : wanted)
            if (!CodeOccurs(codes, len, c.data())) {
                v.rule = tBoxRule::Missing;
                v.code = c;
                return v;
            }
        return v;
    }
    // ANY mode passes on the first wanted code found and reports it in code; with no wanted codes
    // and no override the verdict is NoneWanted.
    for (const auto &c : wanted)
        if (CodeOccurs(codes, len, c.data())) {
            v.code = c;
            return v;
        }
    v.rule = tBoxRule::NoneWanted;
    return v;
}

// ---------------------------------------------------------------------------

TCriteriaBox::TCriteriaBox(std::uint8_t code, bool basicTwin) : m_code(code), m_twinView(basicTwin)
{
    // Starts with the override item only and the mode that suits the code.
    ResetItems();
}

// E.g. code 0x21 gives "C2_1Box", and its Basic twin "C2_1BoxB".
QString TCriteriaBox::Name() const
{
    QString name = QStringLiteral("C") + QLatin1Char(hexDigit(m_code >> 4)) + QLatin1Char('_') +
                   QLatin1Char(hexDigit(m_code)) + QStringLiteral("Box");
    if (m_twinView)
        name += QLatin1Char('B');
    return name;
}

// Only the section digit, so all boxes of a section test the same field.
QByteArray TCriteriaBox::FieldName() const
{
    QByteArray name("C");
    name += hexDigit(m_code >> 4);
    return name;
}

char TCriteriaBox::BoxDigit() const { return hexDigit(m_code); }

QString TCriteriaBox::ItemText(int item) const
{
    if (item < 0 || item >= Count())
        return {};
    return m_items[static_cast<std::size_t>(item)].text;
}

tItemState TCriteriaBox::State(int item) const
{
    if (item < 0 || item >= Count())
        return isUnchecked;
    return m_items[static_cast<std::size_t>(item)].state;
}

// E.g. item 2 of box 0x21 gives "1B"; the item is not range-checked.
QByteArray TCriteriaBox::ItemCode(int item) const
{
    QByteArray code(2, ' ');
    code[0] = BoxDigit();
    code[1] = static_cast<char>(64 + item);
    return code;
}

// Greyed is allowed only in an advanced box that is not the exclusion box; elsewhere a request for
// greyed becomes checked.
void TCriteriaBox::setState(int item, tItemState state)
{
    if (item < 0 || item >= Count())
        return;
    if (state == isGreyed && (!IsAdvanced() || IsExclusion()))
        state = isChecked;
    m_items[static_cast<std::size_t>(item)].state = state;
}

// In an advanced box a click cycles unchecked, greyed, checked, unchecked; otherwise it flips
// between unchecked and checked.
void TCriteriaBox::ToggleItem(int item)
{
    if (item < 0 || item >= Count())
        return;
    m_current = item;
    const bool greyAllowed = IsAdvanced() && !IsExclusion();
    switch (State(item)) {
    case isUnchecked:
        setState(item, greyAllowed ? isGreyed : isChecked);
        break;
    case isChecked:
        setState(item, isUnchecked);
        break;
    case isGreyed:
        setState(item, isChecked);
        break;
    }
    clickCheck(item);
}

// Only an advanced ordinary box cycles through greyed; any other box flips between checked and
// unchecked.
void TCriteriaBox::DoubleClickItem(int item)
{
    if (item < 0 || item >= Count())
        return;
    m_current = item;
    if ((m_mode & bmOrdinary) && IsAdvanced()) {
        switch (State(item)) {
        case isUnchecked:
            setState(item, isGreyed);
            break;
        case isGreyed:
            setState(item, isChecked);
            break;
        case isChecked:
            setState(item, isUnchecked);
            break;
        }
    } else {
        setState(item, State(item) == isUnchecked ? isChecked : isUnchecked);
    }
    clickCheck(item);
}

void TCriteriaBox::SetItemState(int item, tItemState state)
{
    if (item < 0 || item >= Count())
        return;
    m_current = item;
    setState(item, state);
    clickCheck(item);
}

void TCriteriaBox::SetAnyMode()
{
    if (IsExclusion())
        return;
    // The cast is needed because ~ promotes the enum to int.
    m_mode &= static_cast<std::uint8_t>(~bmAll);
    SetItemText(0, overrideText(m_code, false));
    clickCheck(m_current);
}

void TCriteriaBox::SetAllMode()
{
    if (IsExclusion())
        return;
    m_mode |= bmAll;
    SetItemText(0, overrideText(m_code, true));
    clickCheck(m_current);
}

// Switching advanced off clears greyed items directly; clickCheck then re-checks item 0 if nothing
// else remains set.
void TCriteriaBox::SetAdvanced(bool on)
{
    if (IsExclusion())
        return;
    if (on) {
        m_mode |= bmAdvanced;
    } else {
        m_mode &= static_cast<std::uint8_t>(~bmAdvanced);
        for (auto &it : m_items)
            if (it.state == isGreyed)
                it.state = isUnchecked;
    }
    clickCheck(m_current);
}

// Sets item 0 without clickCheck, so the other items keep their states and the twin is set
// separately.
void TCriteriaBox::Disable()
{
    setState(0, isChecked);
    if (m_twin)
        m_twin->setState(0, isChecked);
    if (m_owner)
        m_owner->changed(*this);
}

void TCriteriaBox::ClearAll()
{
    // Item 0 is skipped here; clickCheck re-checks it because no other item is left set.
    for (int i = 1; i < Count(); ++i)
        setState(i, isUnchecked);
    clickCheck(m_current);
}

void TCriteriaBox::SetAll()
{
    for (int i = 1; i < Count(); ++i)
        setState(i, isChecked);
    clickCheck(m_current);
}

// Greyed items count as set and so become unchecked.
void TCriteriaBox::Complement()
{
    for (int i = 1; i < Count(); ++i)
        setState(i, State(i) == isUnchecked ? isChecked : isUnchecked);
    clickCheck(m_current);
}

// Keeps the rule that at least one item is always set. A click on another item clears item 0, a
// greyed item 0 becomes checked, and item 0 is re-checked when no other item is set. With
// m_current at -1, item 0 is first cleared and then restored if needed. CopyStateFrom neither
// calls clickCheck nor notifies, so updating the twin cannot loop back.
void TCriteriaBox::clickCheck(int item)
{
    if (Count() == 0)
        return;
    if (item != 0)
        setState(0, isUnchecked);
    else if (State(0) == isGreyed)
        setState(0, isChecked);
    bool any = false;
    for (int i = 1; i < Count() && !any; ++i)
        any = IsSet(i);
    if (!any)
        setState(0, isChecked);
    if (m_twin)
        m_twin->CopyStateFrom(*this);
    if (m_owner)
        m_owner->changed(*this);
}

// The exclusion box hides the mode entries and always reports ANY.
tBoxMenuState TCriteriaBox::MenuState() const
{
    tBoxMenuState s;
    if (IsExclusion()) {
        s.modeItemsVisible = false;
        s.anyChecked = true;
        s.allChecked = false;
        s.advancedChecked = false;
        s.disableCaption = QStringLiteral("Disable - Sets \"(None)\"");
        return s;
    }
    s.allChecked = IsAllMode();
    s.anyChecked = !s.allChecked;
    s.advancedChecked = IsAdvanced();
    s.disableCaption = QStringLiteral("Disable - Sets \"%1\"").arg(overrideText(m_code, IsAllMode()));
    return s;
}

// A disabled box shows any set item as cpDisabledSet. In an enabled box, greyed items show
// cpExclude, the exclusion box shows checked items as cpExclude, and other checked items show the
// mode picture.
int TCriteriaBox::Picture(int item, bool boxEnabled) const
{
    if (item < 0 || item >= Count())
        return cpNone;
    if (!boxEnabled)
        return IsSet(item) ? cpDisabledSet : cpUnchecked;
    const tItemState st = State(item);
    if (st == isUnchecked)
        return cpUnchecked;
    int pic;
    if (st == isGreyed)
        pic = item == 0 ? cpAny : cpExclude;
    else if (IsExclusion())
        pic = cpExclude;
    else
        pic = IsAllMode() ? cpAll : cpAny;
    // While item 0 is set, checked items show cpOverridden and greyed ones keep cpExclude. E.g.
    // ALL mode after Disable: a checked item goes from cpAll to cpOverridden.
    if (item > 0 && (m_mode & (bmOrdinary | bmExclusion)) && pic >= cpAny && pic <= cpExclude && IsSet(0))
        pic = st == isChecked ? cpOverridden : cpExclude;
    return pic;
}

// Checked items are joined with '&' in ALL mode and '+' in ANY mode, greyed items follow with '!',
// and spaces become '_'. The leading joiner is dropped, so "Tree", "Large Shrub" checked and
// "Vine" greyed give "Tree+Large_Shrub!Vine".
QString TCriteriaBox::Summary() const
{
    if (Count() == 0 || IsSet(0))
        return {};
    const QChar prefix = IsAllMode() ? QLatin1Char('&') : QLatin1Char('+');
    QString s;
    for (int i = 1; i < Count(); ++i)
        if (State(i) == isChecked)
            s += prefix + QString(ItemText(i)).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (IsAdvanced())
        for (int i = 1; i < Count(); ++i)
            if (State(i) == isGreyed)
                s += QLatin1Char('!') + QString(ItemText(i)).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (s.size() > 1 && (s.at(0) == QLatin1Char('&') || s.at(0) == QLatin1Char('+')))
        s.remove(0, 1);
    return s;
}

// The override is keyed like a fill item, e.g. "21   (Any)". EndFill then finds the blank it
// expects at position 2, and trimming 4 characters leaves " (Any)".
void TCriteriaBox::ResetItems()
{
    m_items.clear();
    const bool warnings = m_code == kWarningsBoxCode;
    m_mode = warnings ? bmExclusion : bmOrdinary;
    m_current = -1;
    m_items.push_back({codeHex(m_code) + QStringLiteral("   ") + overrideText(m_code, false), isChecked});
}

// Keeps the items but restores the trimmed override text with its leading blank.
void TCriteriaBox::ResetSelection()
{
    m_mode = m_code == kWarningsBoxCode ? bmExclusion : bmOrdinary;
    m_current = -1;
    for (auto &it : m_items)
        it.state = isUnchecked;
    if (!m_items.empty()) {
        m_items.front().state = isChecked;
        m_items.front().text = QLatin1Char(' ') + overrideText(m_code, false);
    }
}

void TCriteriaBox::AppendItem(const QString &text, tItemState state) { m_items.push_back({text, state}); }

// The position is clamped to 0..Count(); the new item is unchecked and clickCheck is not run.
void TCriteriaBox::InsertItem(int at, const QString &text)
{
    at = std::clamp(at, 0, Count());
    m_items.insert(m_items.begin() + at, tItem{text, isUnchecked});
}

void TCriteriaBox::DeleteItem(int item)
{
    if (item < 0 || item >= Count())
        return;
    m_items.erase(m_items.begin() + item);
}

void TCriteriaBox::SetItemText(int item, const QString &text)
{
    if (item < 0 || item >= Count())
        return;
    m_items[static_cast<std::size_t>(item)].text = text;
}

// Copies items, states and mode only; the current item and the owner and twin links stay as they
// are.
void TCriteriaBox::CopyFrom(const TCriteriaBox &other)
{
    m_items = other.m_items;
    m_mode = other.m_mode;
}

// Copies no more states than the shorter list holds; item 0's text is copied so the ANY or ALL
// label follows the box.
void TCriteriaBox::CopyStateFrom(const TCriteriaBox &other)
{
    m_mode = other.m_mode;
    const int n = std::min(Count(), other.Count());
    for (int i = 0; i < n; ++i)
        m_items[static_cast<std::size_t>(i)].state = other.m_items[static_cast<std::size_t>(i)].state;
    if (n > 0)
        m_items.front().text = other.m_items.front().text;
}

// ---------------------------------------------------------------------------

TCriteriaBoxes::TCriteriaBoxes()
{
    // Boxes are built in DescrBoxCodes order, so an index in m_boxes equals
    // CriteriaBoxIndex(code).
    for (std::uint8_t code : DescrBoxCodes) {
        m_boxes.push_back(std::make_unique<TCriteriaBox>(code, false));
        m_boxes.back()->m_owner = this;
    }
    for (std::uint8_t code : kBasicTwinCodes) {
        m_twins.push_back(std::make_unique<TCriteriaBox>(code, true));
        TCriteriaBox *twin = m_twins.back().get();
        TCriteriaBox *box = Box(code);
        twin->m_owner = this;
        twin->m_twin = box;
        box->m_twin = twin;
    }
    ResetSelections();
}

TCriteriaBox *TCriteriaBoxes::Box(std::uint8_t code)
{
    const int i = CriteriaBoxIndex(code);
    return i < 0 ? nullptr : m_boxes[static_cast<std::size_t>(i)].get();
}

const TCriteriaBox *TCriteriaBoxes::Box(std::uint8_t code) const
{
    const int i = CriteriaBoxIndex(code);
    return i < 0 ? nullptr : m_boxes[static_cast<std::size_t>(i)].get();
}

// A linear scan over the few twins.
TCriteriaBox *TCriteriaBoxes::Twin(std::uint8_t code)
{
    for (auto &t : m_twins)
        if (t->Code() == code)
            return t.get();
    return nullptr;
}

void TCriteriaBoxes::BeginFill()
{
    for (auto &b : m_boxes)
        b->ResetItems();
    for (auto &t : m_twins)
        t->ResetItems();
}

bool TCriteriaBoxes::AddItem(std::uint8_t code, const QString &itemText)
{
    TCriteriaBox *box = Box(code);
    if (!box)
        return false;
    // The list is kept sorted while it fills, so items stand in key order
    // whatever the order of the code records.
    auto &items = box->m_items;
    // Compares the whole text case-insensitively, and upper_bound puts equal texts after existing
    // ones. The override "21   (Any)" stays first because the blank at position 2 sorts before any
    // letter, e.g. before "21A Tree".
    auto pos = std::upper_bound(items.begin(), items.end(), itemText, [](const QString &t, const TCriteriaBox::tItem &it) {
        return QString::compare(t, it.text, Qt::CaseInsensitive) < 0;
    });
    items.insert(pos, TCriteriaBox::tItem{itemText, isUnchecked});
    return true;
}

// Item i must have a blank at position 2 for i = 0 and chr(64 + i) otherwise. With "21   (Any)",
// "21A Tree", "21C Vine", i = 2 expects 'B' and finds 'C', so a filler "21B Field Not Defined!" is
// inserted and "21C" then matches at i = 3. A repeated "21A" at i = 2 is erased, and so is a text
// shorter than 3, because QChar(0) sorts below every expected letter.
int TCriteriaBoxes::EndFill(TAppServices &services)
{
    for (auto &b : m_boxes) {
        auto &items = b->m_items;
        const QString hex = codeHex(b->Code());
        std::size_t i = 0;
        while (i < items.size()) {
            const QChar expected = i == 0 ? QLatin1Char(' ') : QChar(static_cast<char16_t>(64 + i));
            const QString &text = items[i].text;
            const QChar found = text.size() >= 3 ? text.at(2) : QChar(0);
            if (found == expected) {
                ++i;
                continue;
            }
            const QString expectedKey = hex + expected;
            // Only mbAbort stops the fill, leaving the boxes in the state reached so far and the
            // twins and trimming step undone.
            const int answer = services.ShowNumberedError(
                1041, QStringLiteral("Expected %1, found %2").arg(expectedKey, text.left(3)), true);
            if (answer == mbAbort)
                return bfAborted;
            if (expected < found) {
                // A code is missing: a filler keeps item n on letter n.
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(i),
                             TCriteriaBox::tItem{expectedKey + QStringLiteral(" Field Not Defined!"), isUnchecked});
                ++i;
            } else {
                // A surplus or repeated code.
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // The twins take the lists after repair, still keyed, and are trimmed separately below.
    for (auto &t : m_twins)
        t->CopyFrom(*t->m_twin);
    auto makeReady = [](TCriteriaBox &b) {
        for (auto &it : b.m_items) {
            // Strips the three-character key and its blank, e.g. "21A Tree" becomes "Tree".
            it.text.remove(0, 4);
            it.state = isUnchecked;
        }
        if (!b.m_items.empty())
            b.m_items.front().state = isChecked;
        b.m_mode = b.Code() == kWarningsBoxCode ? bmExclusion : bmOrdinary;
        b.m_current = -1;
    };
    for (auto &b : m_boxes)
        makeReady(*b);
    for (auto &t : m_twins)
        makeReady(*t);
    // These items are added after the key check, so they need no code records.
    TCriteriaBox *seasons = Box(kSeasonsBoxCode);
    seasons->AppendItem(QStringLiteral("Any 2 Seasons"));
    seasons->AppendItem(QStringLiteral("Any 3 Seasons"));
    seasons->AppendItem(QStringLiteral("All Year"));
    return bfOK;
}

// AddItem's result is ignored, so items for codes that name no box are dropped.
int TCriteriaBoxes::Fill(const TDescrCodes &codes, TAppServices &services)
{
    BeginFill();
    for (const tDescrCodeBox &box : codes.Boxes())
        for (const QString &item : box.items)
            AddItem(box.code, item);
    return EndFill(services);
}

// Boxes are paired by position, which matches because both sets come from the same constructor
// order.
void TCriteriaBoxes::FillFrom(const TCriteriaBoxes &filled)
{
    auto take = [](std::vector<std::unique_ptr<TCriteriaBox>> &to,
                   const std::vector<std::unique_ptr<TCriteriaBox>> &from) {
        for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) {
            to[i]->CopyFrom(*from[i]);
            to[i]->m_current = -1;
        }
    };
    take(m_boxes, filled.m_boxes);
    take(m_twins, filled.m_twins);
}

void TCriteriaBoxes::ResetSelections()
{
    for (auto &b : m_boxes)
        b->ResetSelection();
    for (auto &t : m_twins)
        t->ResetSelection();
}

bool TCriteriaBoxes::FieldTest(std::uint8_t code, const QByteArray &codes, TAppServices &services) const
{
    if (!Box(code)) {
        services.LogPageLine(TAppServices::Numbered(1141, QStringLiteral("Invalid Box request in FieldTest: ") + codeHex(code)));
        return false;
    }
    // The box is compiled afresh on every call.
    return Compile(code).Test(codes.constData(), static_cast<int>(codes.size()));
}

// An unknown code leaves exists false, which gives NoBox. E.g. box 0x42 with item 3 checked adds
// "2C" to wanted; unchecked items add nothing.
tBoxTest TCriteriaBoxes::Compile(std::uint8_t code) const
{
    tBoxTest t;
    const TCriteriaBox *box = Box(code);
    if (!box)
        return t;
    t.exists = true;
    t.override = box->IsSet(0);
    t.all = box->IsAllMode();
    for (int i = 1; i < box->Count(); ++i) {
        const std::array<char, 2> c = {box->BoxDigit(), static_cast<char>(64 + i)};
        if (box->State(i) == isChecked)
            t.wanted.push_back(c);
        else if (box->State(i) == isGreyed)
            t.excluded.push_back(c);
    }
    return t;
}

// Parts are joined with two blanks and the leading blanks are removed, so "" and "Tree" give
// "Tree"; with every part empty the result is "ANY". Each code must name a box.
QString TCriteriaBoxes::joinSummaries(std::initializer_list<std::uint8_t> codes) const
{
    QString s;
    for (std::uint8_t c : codes) {
        const QString part = Box(c)->Summary();
        if (!part.isEmpty())
            s += QStringLiteral("  ") + part;
    }
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    return s.isEmpty() ? QStringLiteral("ANY") : s;
}

QString TCriteriaBoxes::FormCriteria() const { return joinSummaries({0x21, 0x22, 0x23, 0x24}); }
QString TCriteriaBoxes::SoilCriteria() const { return joinSummaries({0x42, 0x43, 0x46}); }
QString TCriteriaBoxes::LocnCriteria() const { return joinSummaries({0x41, 0x44, 0x45}); }

void TCriteriaBoxes::changed(TCriteriaBox &box)
{
    // The listener is optional.
    if (m_changed)
        m_changed(box);
}

// Each of the three groups adds at most one pair, so at most 6 bytes are written, with no
// terminator. The word tests are case-sensitive. E.g. "Dry, Boggy" writes "9A9C" and returns 4.
int EstimateWaterCodes(const QString &words, char out[6])
{
    int n = 0;
    auto add = [&](char letter) {
        out[n++] = '9';
        out[n++] = letter;
    };
    if (words.contains(QLatin1String("Dry")) || words.contains(QLatin1String("Drought")))
        add('A');
    if (words.contains(QLatin1String("Damp")) || words.contains(QLatin1String("Summer water")))
        add('B');
    if (words.contains(QLatin1String("Wetland")) || words.contains(QLatin1String("Boggy")))
        add('C');
    return n;
}

int tCriteriaFont::ItemHeight(int fontPixelHeight) const
{
    // Uses the magnitude of the height, so -11 with the larger size on gives 15.
    return std::abs(fontPixelHeight) + (large ? 4 : 2);
}

QString tCriteriaFont::LogLine() const
{
    return QStringLiteral("* SetCriteriaFonts \"%1\" %2pt").arg(face).arg(PointSize());
}

QString tCriteriaFont::OptionCaption() const { return QStringLiteral("Criteria Font Size +%1pt").arg(delta); }

// E.g. 8pt gives (24 - 18) / 4 = 1 and 10pt gives 3. Below 6pt the quotient is zero or negative,
// and max clamps it to 0.
int CheckPictureTop(int pointSize) { return std::max(0, (pointSize * 3 - 18) / 4); }

bool IsValidActiveMarker(const QString &marker)
{
    // Exactly one character; the space that means none passes, and only ASCII letters are refused.
    if (marker.size() != 1)
        return false;
    const QChar c = marker.at(0);
    return !((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')));
}

QString ActiveMarkerCaption(const QString &marker)
{
    // Only a single blank is shown as "None".
    return QStringLiteral("Active Page Marker (%1)...")
        .arg(marker == QLatin1String(" ") ? QStringLiteral("None") : marker);
}

QString InvalidActiveMarkerText(const QString &marker)
{
    // The '\r' breaks the message onto a second line.
    return QStringLiteral("Invalid Active Marker \"%1\" - Ignored.\r(Usual Cause: Alphabetic Character)").arg(marker);
}
