// NoteBookTOC: the table of contents of the plant notebook (NoteBookUnit).
//
// One page per plant, in table order, each with the plant's number, its name
// at the time of adding, the reference it was given (the order of adding) and
// the photo last shown for it. The model holds the rules of adding, removing
// with the references renumbered, sorting, stepping and the changed flag; the
// notebook window draws it as a grid whose row 1 stays (empty) when there are
// no pages.
#pragma once

#include <QList>
#include <QString>

#include <vector>

class TPlantTable;

// A page of the notebook.
struct tTOCPage {
    int plant = 0;
    QString name;   // "P L A N T     N A M E "
    int ref = 0;    // "Ref": 1, 2, ... in the order of adding
    int photo = -1; // "Ph#": the photo last shown; -1 while none was
};

// A line of a TOC file: plant number and photo index (-1: empty cell).
struct tTOCLine {
    int plant = 0;
    int photo = -1;
    bool operator==(const tTOCLine &) const = default;
};

// What loading lines into the notebook did.
struct tTOCLoadResult {
    int added = 0;
    int skipped = 0;   // plants the table does not hold
    bool full = false; // the notebook filled before the end
};

class TNoteBookTOC {
public:
    static constexpr int kDefaultMaxPages = 50;
    static constexpr int kMinPages = 10;
    static constexpr int kMostPages = 500;
    static constexpr int kColumns = 4;
    enum tColumn : int { colPlant = 0, colName = 1, colRef = 2, colPhoto = 3 };

    explicit TNoteBookTOC(const TPlantTable &plants);

    // "MaxPages", clamped to 10..500.
    static int ClampMaxPages(int pages);
    void SetMaxPages(int pages) { m_maxPages = ClampMaxPages(pages); }
    int GetMaxPages() const { return m_maxPages; }

    // Pages held; the grid shows max(1, PageCount()) rows below its header.
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int RowCount() const { return PageCount() > 0 ? PageCount() : 1; }
    bool IsEmpty() const { return m_pages.empty(); }
    // Row 1..PageCount(); an empty page outside.
    const tTOCPage &Page(int row) const;
    // A cell as the grid shows it ("%5d", the name, "%3d", "%3d" or empty).
    QString Cell(int row, int column) const;
    // The header of a column with ">" or "<" in front of the sort column.
    QString Header(int column) const;
    static QString BaseHeader(int column);
    // The row holding a plant, 0 when absent.
    int RowOf(int plant) const;

    // 0 when the notebook is full, -1 when the number is not a valid plant,
    // the last row index when the plant is there already (nothing added),
    // otherwise the new row, which becomes the selected one.
    int AddTOCPage(int plant);
    // Removes a page; the references above its own move down by one. The
    // last page removed leaves the notebook empty and unchanged.
    void RemoveTOCPage(int row);
    // "Clear ENTIRE NoteBook": no pages, counter, sort and changed flag reset.
    void Clear();
    // Adds the plants of file lines, each with its photo index; stops when
    // the notebook is full.
    tTOCLoadResult AddLines(const QList<tTOCLine> &lines);
    // The lines a TOC file holds: every page with a valid plant number.
    QList<tTOCLine> Lines() const;
    // The plant numbers joined with "," (for the plant-number search).
    QString PlantNumbersList() const;

    int EntryCounter() const { return m_counter; }
    int SelectedRow() const { return m_selected; }
    // Selects a row 1..PageCount() (others are ignored); true when selected.
    bool Select(int row);
    void SetPhotoIndex(int row, int index);

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

    // A click on a header: the same column again reverses the order, another
    // starts ascending. Nothing for "Ph#" or while the selected row has no
    // reference (no pages). The selected page stays selected.
    bool SortByColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    // Stepping from the selected row; past either end the step wraps when
    // wrap is on, else the row stays and message is "Top of List!" or
    // "Bottom of List!".
    enum class tStep { First, Prev, Next, Last };
    struct tStepResult {
        int row = 0;
        QString message;
    };
    tStepResult Step(tStep step, bool wrap) const;

    // The texts around the table.
    QString TOCBanner() const;
    QString ContentsBanner() const;
    QString PageStatus() const; // "Page %d of %d"

    static QString NoteBookFullMessage(int maxPages);

private:
    const TPlantTable &m_plants;
    std::vector<tTOCPage> m_pages;
    int m_maxPages = kDefaultMaxPages;
    int m_counter = 0;
    int m_selected = 0;
    bool m_changed = false;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
