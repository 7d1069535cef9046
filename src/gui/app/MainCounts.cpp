// The live counts of the main window: the view over the criteria pages, the
// status-bar field, the option, and every change that asks for new counts.
#include "gui/app/MainUnit.h"

#include "core/search/SearchRun.h"
#include "gui/search/LiveCountsView.h"
#include "gui/search/SearchRunView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

void TQRYMainForm::InitLiveCounts()
{
    auto *panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("LiveCountPanel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setToolTip(QStringLiteral("The plants Run would list with the criteria as they are"));
    panel->hide();
    statusBar()->addPermanentWidget(panel);
    m_liveCounts = new TLiveCountsView(
        *m_search, *m_database, panel, [this] { return quickPageShowing(0); }, this);

    QAction *option = Action(QStringLiteral("LiveCounts1"));
    m_liveCounts->SetEnabled(option && option->isChecked());
    if (option)
        connect(option, &QAction::toggled, m_liveCounts, &TLiveCountsView::SetEnabled);
    connect(this, &TQRYMainForm::startupFinished, m_liveCounts, &TLiveCountsView::DatabaseLoaded);

    // The filters and the description choice the counts go through.
    for (const char *name : {"ShowOld1", "DigitalPhotos1", "SalesMode1", "SalesOnly1", "PubFilter1", "PubPublic1",
                             "PubVGS1", "PubSales1", "PubOther1", "BestRelated1", "SortByNumber1"})
        if (QAction *a = Action(QLatin1String(name)))
            connect(a, &QAction::toggled, m_liveCounts, &TLiveCountsView::Schedule);
    for (const char *name : {"DBFchecks1", "EstWateringBox"})
        if (auto *box = findChild<QCheckBox *>(QLatin1String(name)))
            connect(box, &QCheckBox::toggled, m_liveCounts, &TLiveCountsView::Schedule);
    if (QAction *a = Action(QStringLiteral("SizeRanges1")))
        connect(a, &QAction::triggered, m_liveCounts, &TLiveCountsView::Schedule);
    m_search->Run().AddResetListener([this](bool) { m_liveCounts->Schedule(); });
    connect(m_search, &TSearchRunView::runFinished, m_liveCounts, &TLiveCountsView::Schedule);
    connect(m_search, &TSearchRunView::runFinished, m_liveCounts, &TLiveCountsView::ReportRun);
    // The status field shows the Basic search's count while its page is in front.
    connect(m_quickPages, &QTabWidget::currentChanged, m_liveCounts, &TLiveCountsView::Schedule);
    // Bringing another page to the front changes no count: the criteria
    // pages count again as they come (they show the counts), any other page
    // only has the status field follow.
    connect(m_modePages, &QTabWidget::currentChanged, m_liveCounts, [this, panel] {
        const tMainPage tag = currentModeTag();
        const tLiveCounts &held = quickPageShowing(0) ? m_liveCounts->BasicCounts() : m_liveCounts->NormalCounts();
        if (tag == tMainPage::NormalSearch || tag == tMainPage::QuickSearches || !held.valid)
            m_liveCounts->Schedule();
        else if (m_liveCounts->IsEnabled())
            panel->setText(TLiveCountsView::PanelText(held.matches));
    });
}

void TQRYMainForm::LiveCountsChanged()
{
    if (m_liveCounts)
        m_liveCounts->Schedule();
}
