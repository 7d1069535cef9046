/*
 * Keeps the notebook's table of contents as a vector of pages addressed by 1-based rows, where row
 * 0 means nothing is selected, together with a running reference counter, the selected row, a
 * changed flag and the current sort. Adding a page takes the plant's name from the shared plant
 * table, gives it the next reference and selects it; removing a page closes the gap so the
 * references stay 1..count. Loading goes through AddLines, which reuses AddTOCPage's return codes,
 * and saving goes through Lines. Sorting reorders the vector but keeps the selection on the same
 * page, and Step only computes a target row, leaving the move to Select.
 */
#include "core/notebook/NoteBookTOC.h"

#include "core/db/PlantTable.h"

#include <QStringList>

#include <algorithm>

namespace {

// Indexed by tColumn; BaseHeader returns these strings unchanged, trailing spaces included.
const char *const kHeaders[TNoteBookTOC::kColumns] = {"PLANT# ", "P L A N T     N A M E ", "Ref", "Ph#"};

// One shared empty page lets Page return a reference for any row; its ref of 0 is what
// SortByColumn tests for "nothing selected".
const tTOCPage &emptyPage()
{
    static const tTOCPage empty;
    return empty;
}

} // namespace

TNoteBookTOC::TNoteBookTOC(const TPlantTable &plants) : m_plants(plants) {}

// For example, 5 becomes 10 and 600 becomes 500.
int TNoteBookTOC::ClampMaxPages(int pages) { return std::clamp(pages, kMinPages, kMostPages); }

const tTOCPage &TNoteBookTOC::Page(int row) const
{
    // Row 0 (nothing selected) and rows past the end both give the empty page.
    if (row < 1 || row > PageCount())
        return emptyPage();
    return m_pages[static_cast<std::size_t>(row - 1)];
}

QString TNoteBookTOC::Cell(int row, int column) const
{
    if (row < 1 || row > PageCount())
        return {};
    const tTOCPage &p = Page(row);
    // Numbers are right-aligned: plant 42 shows as "   42" and ref 7 as "  7".
    switch (column) {
    case colPlant:
        return QString::asprintf("%5d", p.plant);
    case colName:
        return p.name;
    case colRef:
        return QString::asprintf("%3d", p.ref);
    case colPhoto:
        // A photo of -1 (none shown yet) gives an empty cell instead of "-1".
        return p.photo < 0 ? QString() : QString::asprintf("%3d", p.photo);
    default:
        return {};
    }
}

QString TNoteBookTOC::BaseHeader(int column)
{
    return column >= 0 && column < kColumns ? QLatin1String(kHeaders[column]) : QString();
}

// With an ascending sort on the name column the header reads "> P L A N T     N A M E ";
// descending puts "< " in front instead.
QString TNoteBookTOC::Header(int column) const
{
    const QString base = BaseHeader(column);
    if (column != m_sortColumn || base.isEmpty())
        return base;
    return (m_ascending ? QStringLiteral("> ") : QStringLiteral("< ")) + base;
}

// A linear scan returning the first match; a plant appears at most once because AddTOCPage refuses
// duplicates.
int TNoteBookTOC::RowOf(int plant) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)].plant == plant)
            return i + 1;
    return 0;
}

int TNoteBookTOC::AddTOCPage(int plant)
{
    // The checks run in this order, so a full notebook returns 0 even for an invalid or already
    // present plant.
    if (PageCount() >= m_maxPages)
        return 0;
    if (!m_plants.IsValidPlantNo(plant))
        return -1;
    // A duplicate returns RowCount(), not the row holding the plant, and leaves the selection and
    // the changed flag as they were.
    if (RowOf(plant) > 0)
        return RowCount();
    tTOCPage page;
    page.plant = plant;
    page.name = m_plants.GetPlantName(plant);
    // References follow the counter: with pages of refs 1..3 and a counter of 3, the new page gets
    // ref 4.
    page.ref = ++m_counter;
    m_pages.push_back(page);
    m_changed = true;
    m_selected = PageCount();
    return m_selected;
}

void TNoteBookTOC::RemoveTOCPage(int row)
{
    if (row < 1 || row > PageCount())
        return;
    // Removing the only page resets the notebook like Clear and also clears the changed flag,
    // which no other removal does; the sort state is kept.
    if (PageCount() == 1) {
        m_pages.clear();
        m_counter = 0;
        m_selected = 0;
        m_changed = false;
        return;
    }
    // With refs 1,2,3,4, removing ref 2 leaves 1,2,3 and the counter drops from 4 to 3, so the
    // next page added gets ref 4 again.
    const int ref = m_pages[static_cast<std::size_t>(row - 1)].ref;
    m_pages.erase(m_pages.begin() + (row - 1));
    for (tTOCPage &p : m_pages)
        if (p.ref > ref)
            --p.ref;
    m_counter = std::max(0, m_counter - 1);
    m_changed = true;
    // The selection stays on the same row number, which now holds the following page; removing the
    // last of five rows selects row 4.
    m_selected = std::min(row, PageCount());
}

// Unlike removing the last page, this also resets the sort column and direction; the page limit is
// kept.
void TNoteBookTOC::Clear()
{
    m_pages.clear();
    m_counter = 0;
    m_selected = 0;
    m_changed = false;
    m_sortColumn = -1;
    m_ascending = true;
}

tTOCLoadResult TNoteBookTOC::AddLines(const QList<tTOCLine> &lines)
{
    tTOCLoadResult r;
    for (const tTOCLine &line : lines) {
        // Presence is taken before adding, so a plant already in the notebook counts as neither
        // added nor skipped, and its photo index is not overwritten.
        const bool present = RowOf(line.plant) > 0;
        const int row = AddTOCPage(line.plant);
        if (row == 0) {
            r.full = true;
            break;
        }
        if (row < 0) {
            ++r.skipped;
            continue;
        }
        if (!present) {
            ++r.added;
            // A line's photo of -1 is stored as 0 here, so a loaded page always has a photo index.
            SetPhotoIndex(row, std::max(0, line.photo));
        }
    }
    return r;
}

// Pages whose plant number the table no longer accepts are left out of the saved lines; a photo of
// -1 passes through unchanged.
QList<tTOCLine> TNoteBookTOC::Lines() const
{
    QList<tTOCLine> out;
    for (const tTOCPage &p : m_pages)
        if (m_plants.IsValidPlantNo(p.plant))
            out.append({p.plant, p.photo});
    return out;
}

// The numbers come in the current row order, for example "12,7,305".
QString TNoteBookTOC::PlantNumbersList() const
{
    QStringList numbers;
    for (const tTOCPage &p : m_pages)
        numbers << QString::number(p.plant);
    return numbers.join(QLatin1Char(','));
}

bool TNoteBookTOC::Select(int row)
{
    if (row < 1 || row > PageCount())
        return false;
    m_selected = row;
    return true;
}

void TNoteBookTOC::SetPhotoIndex(int row, int index)
{
    if (row >= 1 && row <= PageCount())
        m_pages[static_cast<std::size_t>(row - 1)].photo = index < 0 ? -1 : index;
}

bool TNoteBookTOC::SortByColumn(int column)
{
    // Only the plant, name and ref columns sort. A ref of 0 means Page returned the empty page,
    // which covers an empty notebook and a selection of 0.
    if (column < colPlant || column > colRef || Page(m_selected).ref <= 0)
        return false;
    // Clicking the same column again toggles the direction; a new column always starts ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    // References are unique, so the selected page is found again by its ref after the reorder.
    const int selectedRef = Page(m_selected).ref;
    // Sorting names are taken once; the name column orders by them without regard to case.
    std::vector<std::pair<QString, tTOCPage>> keyed;
    keyed.reserve(m_pages.size());
    for (const tTOCPage &p : m_pages)
        keyed.emplace_back(column == colName ? m_plants.GetSortingPlantName(p.plant).toLower() : QString(), p);
    const bool ascending = m_ascending;
    // The stable sort keeps pages with equal keys, such as names that differ only in case, in
    // their current order.
    std::stable_sort(keyed.begin(), keyed.end(), [column, ascending](const auto &a, const auto &b) {
        const auto &[ka, pa] = a;
        const auto &[kb, pb] = b;
        int c = 0;
        if (column == colName)
            c = ka.compare(kb);
        else if (column == colPlant)
            c = pa.plant < pb.plant ? -1 : pa.plant > pb.plant ? 1 : 0;
        else
            c = pa.ref < pb.ref ? -1 : pa.ref > pb.ref ? 1 : 0;
        // Descending compares with c > 0 instead of reversing the result, so equal pages keep
        // their earlier order in both directions.
        return ascending ? c < 0 : c > 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        m_pages[i] = keyed[i].second;
        if (m_pages[i].ref == selectedRef)
            m_selected = static_cast<int>(i) + 1;
    }
    // Sorting counts as a change because the saved lines follow the page order.
    m_changed = true;
    return true;
}

// Only computes the row; the caller must call Select to move. With no pages it returns the current
// selection with no message.
TNoteBookTOC::tStepResult TNoteBookTOC::Step(tStep step, bool wrap) const
{
    tStepResult r;
    const int n = PageCount();
    r.row = m_selected;
    if (n == 0)
        return r;
    // A selection of 0 is treated as row 1: Next from row 0 with three pages gives row 2.
    const int at = std::clamp(m_selected, 1, n);
    switch (step) {
    case tStep::First:
        r.row = 1;
        break;
    case tStep::Last:
        r.row = n;
        break;
    case tStep::Prev:
        if (at > 1)
            r.row = at - 1;
        else if (wrap)
            r.row = n;
        else {
            r.row = at;
            r.message = QStringLiteral("Top of List!");
        }
        break;
    case tStep::Next:
        if (at < n)
            r.row = at + 1;
        else if (wrap)
            r.row = 1;
        else {
            r.row = at;
            r.message = QStringLiteral("Bottom of List!");
        }
        break;
    }
    return r;
}

// For example "<<< NoteBook TABLE of CONTENTS (TOC): 3 Entries >>>"; the count is left out when
// there are no pages.
QString TNoteBookTOC::TOCBanner() const
{
    QString s = QStringLiteral("<<< NoteBook TABLE of CONTENTS (TOC)");
    if (PageCount() > 0)
        s += QStringLiteral(": %1 Entries").arg(PageCount());
    return s + QStringLiteral(" >>>");
}

QString TNoteBookTOC::ContentsBanner() const
{
    QString s = QStringLiteral("<<< NoteBook CONTENTS");
    // The page number shown is the selected row.
    if (m_selected > 0)
        s += QStringLiteral(": Page %1").arg(m_selected);
    return s + QStringLiteral(" >>>");
}

QString TNoteBookTOC::PageStatus() const { return QStringLiteral("Page %1 of %2").arg(m_selected).arg(PageCount()); }

// Lines are broken with "\r".
QString TNoteBookTOC::NoteBookFullMessage(int maxPages)
{
    return QStringLiteral("SORRY: Your NoteBook is FULL!\r(The NoteBook limit is %1 Pages)\r\r"
                          "You will need to remove some existing Pages\rbefore putting more Plants in the NoteBook.")
        .arg(maxPages);
}
