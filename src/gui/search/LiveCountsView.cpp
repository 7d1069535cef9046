#include "gui/search/LiveCountsView.h"

#include "core/db/PlantDatabase.h"
#include "core/search/SearchRun.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/SearchRunView.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

TLiveCountsView::TLiveCountsView(TSearchRunView &search, TPlantDatabase &db, QLabel *panel,
                                 std::function<bool()> basicShowing, QObject *parent)
    : QObject(parent), m_search(search), m_db(db), m_panel(panel), m_basicShowing(std::move(basicShowing))
{
    // A start that builds the plant table from VGDESCR gathers the index in
    // the same pass; DatabaseLoaded then takes it instead of reading the table again.
    m_index.FollowDescrPasses(db, [this] { return m_search.Sizes().factors; });
}

QString TLiveCountsView::PanelText(int matches) { return QStringLiteral("Would list: %1").arg(matches); }

QString TLiveCountsView::CaptionText(const QString &caption, int withoutData)
{
    if (withoutData <= 0)
        return caption;
    return QStringLiteral("%1 (%2 without data)").arg(caption).arg(withoutData);
}

void TLiveCountsView::SetEnabled(bool on)
{
    m_enabled = on;
    if (on)
        Schedule();
    else
        clear();
}

void TLiveCountsView::DatabaseLoaded()
{
    m_search.ReadRunOptions();
    m_loaded = m_index.Load(m_db, m_search.Boxes(), m_search.Sizes().factors) == 0;
    // The window's Normal and Basic runs take their verdicts from the same
    // index; it answers only for VGDESCR as it is, else the run scans.
    m_search.Run().SetCriteriaAnswer(m_loaded ? &m_index : nullptr);
    Schedule();
}

void TLiveCountsView::Schedule()
{
    if (m_scheduled || !m_enabled || !m_loaded)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        UpdateNow();
    });
}

void TLiveCountsView::UpdateNow()
{
    if (!m_enabled || !m_loaded)
        return;
    // A run in progress owns the Summary List and the names test: the
    // counts follow once it has ended.
    if (m_search.RunActive())
        return;
    // The filters as the menus have them now.
    m_search.ReadRunOptions();
    TSearchRun &run = m_search.Run();
    m_normal = m_index.Counts(run, skNormal, m_search.Boxes(), m_search.Sizes());
    m_basic = m_index.Counts(run, skBasic, m_search.Boxes(), m_search.Sizes());
    if (!m_normal.valid || !m_basic.valid) {
        clear();
        return;
    }
    show(m_normal, false);
    show(m_basic, true);
    if (m_panel) {
        const bool basic = m_basicShowing && m_basicShowing();
        m_panel->setText(PanelText((basic ? m_basic : m_normal).matches));
        m_panel->setVisible(true);
    }
    Q_EMIT countsShown(true);
}

QGroupBox *TLiveCountsView::groupOf(TCriteriaBoxView *view)
{
    auto *g = view ? qobject_cast<QGroupBox *>(view->parentWidget()) : nullptr;
    if (g && !m_captions.contains(g))
        m_captions.insert(g, g->title());
    return g;
}

void TLiveCountsView::show(const tLiveCounts &counts, bool basic)
{
    for (const tBoxCounts &bc : counts.boxes) {
        TCriteriaBoxView *view = m_search.BoxView(bc.code, basic);
        if (!view)
            continue;
        view->SetCounts(bc.items);
        if (QGroupBox *g = groupOf(view))
            g->setTitle(CaptionText(m_captions.value(g), bc.withoutData));
    }
}

void TLiveCountsView::clear()
{
    for (const tLiveCounts *counts : {&m_normal, &m_basic})
        for (const tBoxCounts &bc : counts->boxes)
            if (TCriteriaBoxView *view = m_search.BoxView(bc.code, counts == &m_basic))
                view->SetCounts({});
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
        it.key()->setTitle(it.value());
    if (m_panel) {
        m_panel->clear();
        m_panel->setVisible(false);
    }
    Q_EMIT countsShown(false);
}

QString TLiveCountsView::LackOfDataText(const tLiveCounts &counts, const TCriteriaBoxes &boxes)
{
    QStringList parts;
    for (const auto &[code, plants] : RestrictingWithoutData(counts, boxes))
        parts << QStringLiteral("%1 %2 plants").arg(boxes.Box(code)->Name()).arg(plants);
    return parts.isEmpty() ? QString() : QStringLiteral("Not listed for lack of data: ") + parts.join(QStringLiteral("; "));
}

void TLiveCountsView::ReportRun()
{
    TSearchRun &run = m_search.Run();
    const tSearchKind kind = run.LastKind();
    if (!m_loaded || (kind != skNormal && kind != skBasic))
        return;
    // The criteria and the filters as the run ended with them.
    const QString text = LackOfDataText(m_index.Counts(run, kind, m_search.Boxes(), m_search.Sizes()), m_search.Boxes());
    if (!text.isEmpty())
        m_db.Services().LogPageLine(text);
}
