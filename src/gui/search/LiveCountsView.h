// TLiveCountsView: the live counts of the criteria pages. Beside every item
// of every criteria box of the Normal Search and Basic pages it shows how
// many plants the search would list with that item ticked, in each box's
// caption how many plants passing the other criteria have no item of the
// box, and in a status-bar field how many plants Run would list now. The
// counts come from the criteria index (core/index), so a tick, a size or a
// filter change is answered within the same turn of the event loop.
#pragma once

#include "core/index/CriteriaIndex.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class TCriteriaBoxView;
class TPlantDatabase;
class TSearchRunView;

class TLiveCountsView : public QObject {
    Q_OBJECT
public:
    // basicShowing: whether the Basic page is in front (the status field then
    // shows the Basic search's count).
    TLiveCountsView(TSearchRunView &search, TPlantDatabase &db, QLabel *panel, std::function<bool()> basicShowing,
                    QObject *parent = nullptr);

    // The option that turns counts on and off.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    // After the database was loaded: the index is read from its cache or
    // built, handed to the run for its Normal and Basic searches, and the
    // counts shown.
    void DatabaseLoaded();
    // Counts again at the next turn of the event loop; many changes in one
    // turn count once.
    void Schedule();
    void UpdateNow();
    // After a Normal or Basic run: the boxes that dropped plants for lack of
    // data, with how many, as a line on the log page.
    void ReportRun();
    static QString LackOfDataText(const tLiveCounts &counts, const TCriteriaBoxes &boxes);

    TCriteriaIndex &Index() { return m_index; }
    const tLiveCounts &NormalCounts() const { return m_normal; }
    const tLiveCounts &BasicCounts() const { return m_basic; }
    // The status-bar field: "Would list: %d".
    static QString PanelText(int matches);
    // A box's caption with its plants without data: "Form (312 without data)".
    static QString CaptionText(const QString &caption, int withoutData);

Q_SIGNALS:
    // The counts were shown anew (true) or taken away (false): what follows
    // them, the "Best next" panels, follows this.
    void countsShown(bool shown);

private:
    void show(const tLiveCounts &counts, bool basic);
    void clear();
    QGroupBox *groupOf(TCriteriaBoxView *view);

    TSearchRunView &m_search;
    TPlantDatabase &m_db;
    QPointer<QLabel> m_panel;
    std::function<bool()> m_basicShowing;
    TCriteriaIndex m_index;
    tLiveCounts m_normal;
    tLiveCounts m_basic;
    bool m_enabled = true;
    bool m_loaded = false;
    bool m_scheduled = false;
    QHash<QGroupBox *, QString> m_captions; // the captions as built
};
