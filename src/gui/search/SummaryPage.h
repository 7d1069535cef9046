// The "Summary List" tab: the result page, a view that draws the lines of
// the page in memory (TLinePageView), the TSummaryList rules over it, and its
// pop-up menu.
#pragma once

#include "gui/search/LinePageView.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class TSummaryList;

class TSummaryPageView : public QWidget {
    Q_OBJECT
public:
    explicit TSummaryPageView(QWidget *parent = nullptr);
    ~TSummaryPageView() override;

    TLinePageView *Edit() const { return m_edit; }
    TLinePage &Page() const { return m_edit->Page(); }
    // The list rules over this page (set once by the owner).
    void SetSummary(TSummaryList *summary) { m_summary = summary; }
    // "Allow &Editing".
    void SetEditable(bool on);
    // Whether a run is active (Clear and Delete refuse then).
    void SetRunActive(std::function<bool()> active) { m_runActive = std::move(active); }
    // The pop-up menu, built on each opening.
    QMenu *BuildPopup();
    // Entries of other windows added to the pop-up (after the list's own).
    void SetExtraEntries(std::function<void(QMenu *menu)> add) { m_extraEntries = std::move(add); }
    // Further entries of other parts of the window, after those, each group
    // followed by a separator.
    void AddExtraEntries(std::function<void(QMenu *menu)> add) { m_moreEntries.push_back(std::move(add)); }

Q_SIGNALS:
    void showRequested();          // "Full Information for Selected Plant", or Enter on the list
    void doubleClicked();          // a double click on the list
    void deleteRequested();        // "Delete Selected Plant(s)"
    void cleanupRequested();       // "Cleanup Summary List"
    void clearRequested();         // "Clear Summary List"
    void formatRequested(int format);
    void printRequested();         // "Print Summary List"
    void previewRequested();       // "Print Preview..."
    void pdfRequested();           // "Export as PDF..."
    void saveRequested();          // "Save"
    void exportRequested();        // "Export Summary List..."

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLinePageView *m_edit = nullptr;
    TSummaryList *m_summary = nullptr;
    std::function<bool()> m_runActive;
    std::function<void(QMenu *)> m_extraEntries;
    std::vector<std::function<void(QMenu *)>> m_moreEntries;
};
