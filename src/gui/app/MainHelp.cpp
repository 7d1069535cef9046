// MainHelp: help, tips and the file information report of the main window:
// the help window opened by context (menu entries, F1 on any window, the
// Help buttons of message boxes and dialogs), the tips window and its menu
// entry, "Application && File Information", and the font name dialog.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/help/FileReport.h"
#include "core/help/HelpContexts.h"
#include "gui/floats/FloatingForm.h"
#include "gui/help/HelpForm.h"
#include "gui/help/TipsForm.h"
#include "gui/search/LinePageView.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/StyleManager.h"
#include "gui/support/FontNameDialog.h"
#include "gui/support/SliderUnit.h"
#include "gui/photos/PhotoForm.h"
#include "gui/notebook/NoteBookForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTextCharFormat>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// F1 anywhere in the program: the context of the widget the key went to, or
// of the nearest window part above it that names one; the main window (and
// the floating tool bar's window) answers with the page in front.
class THelpKeys : public QObject {
public:
    explicit THelpKeys(TQRYMainForm &form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        // The key goes to the focus widget of the active window.
        auto *start = static_cast<QWidget *>(watched);
        int context = 0;
        for (QWidget *w = start; w && !context; w = w->parentWidget()) {
            const QVariant v = w->property("helpContext");
            if (v.isValid() && v.toInt() > 0)
                context = v.toInt();
            else if (w == &m_form || (w->isWindow() && qobject_cast<TFloatingForm *>(w)))
                context = m_form.CurrentHelpContext();
        }
        if (!context)
            return false;
        m_form.HelpButtonClick(context);
        return true;
    }

private:
    TQRYMainForm &m_form;
};

int tagOf(QWidget *page) { return page ? page->property("pageTag").toInt() : -1; }

} // namespace

void TQRYMainForm::InitHelp()
{
    qApp->installEventFilter(new THelpKeys(*this));
    // The windows name their own pages; the pages of this window are named
    // by CurrentHelpContext.
    statusBar()->setProperty("helpContext", int(HelpContext::StatusBar));
    const std::pair<QWidget *, int> windows[] = {{m_photoForm, HelpContext::PhotoViewer},
                                                 {m_slideForm, HelpContext::SliderBox},
                                                 {m_noteBook, HelpContext::NoteBook}};
    for (const auto &[window, context] : windows)
        if (window && !window->property("helpContext").isValid())
            window->setProperty("helpContext", context);

    m_tipsForm = new TTipsForm(m_folders.appDir + QStringLiteral("PlantoraTips.txt"), this);
    connect(m_tipsForm, &TTipsForm::showOnStartupClicked, this, [this](bool on) {
        m_settings.ShowTips = on;
        UpdateTipsEntry();
    });
    connect(m_tipsForm, &TTipsForm::currentTipChanged, this, [this](int tip) { m_settings.CurrentTip = tip; });
    connect(m_tipsForm, &TTipsForm::smallFontsChanged, this, [this](bool small) { m_settings.SmallTips = small; });
    if (QAction *tips = Action(QStringLiteral("Tips1"))) {
        // Its check mark follows "Show on Startup" alone, not its clicks.
        disconnect(tips, &QAction::toggled, this, nullptr);
        connect(tips, &QAction::triggered, this, &TQRYMainForm::Tips1Click);
    }
    connect(this, &TQRYMainForm::startupFinished, this, &TQRYMainForm::showStartupTip);

    if (QAction *info = Action(QStringLiteral("AppFileInfo1"))) {
        info->setEnabled(true);
        connect(info, &QAction::triggered, this, &TQRYMainForm::FileInformationClick);
    }

    m_fontNameDialog = new TFontNameDialog(*m_prompts, this);
    if (auto *gui = dynamic_cast<TGuiPrompts *>(m_prompts))
        gui->SetFontNameDialog(m_fontNameDialog);
}

int TQRYMainForm::CurrentHelpContext() const
{
    const auto page = tMainPage(tagOf(m_modePages->currentWidget()));
    return MainWindowHelpContext(page, tagOf(m_quickPages->currentWidget()), tagOf(m_criteriaPages->currentWidget()));
}

QString TQRYMainForm::ContextHelpFile(int context)
{
    const QStringList lines = HelpRequestLogLines(context);
    LogMessage(lines.first());
    return HelpContextPage(context);
}

void TQRYMainForm::showHelpContext(int context) { HelpButtonClick(context); }

void TQRYMainForm::HelpButtonClick(int context)
{
    ContextHelpFile(context);
    LogMessage(HelpRequestLogLines(context).last());
    if (!m_helpForm && HelpFileExists())
        m_helpForm = new THelpForm(m_folders.helpFile, this);
    if (!m_helpForm || !m_helpForm->ShowContext(context)) {
        LogMessageForced(HelpFailedLogLine(m_folders.helpFile, context));
        return;
    }
    // Asked from a question that waits for its answer, help comes up above
    // it (the question would otherwise block it).
    QWidget *asking = QApplication::activeModalWidget();
    m_helpForm->ShowAbove(asking == m_helpForm ? m_helpForm->Asking() : asking);
}

void TQRYMainForm::LaunchHelpFile1Click()
{
    if (!HelpFileExists()) {
        m_prompts->Error(QStringLiteral("Cannot find the Plantora HelpFile"));
        return;
    }
    HelpButtonClick(HelpContext::Contents);
}

void TQRYMainForm::HideHelpWindows()
{
    if (m_tipsForm)
        m_tipsForm->HideTipsForm();
    if (m_helpForm)
        m_helpForm->hide();
}

// --- tips ------------------------------------------------------------------------

void TQRYMainForm::UpdateTipsEntry()
{
    QAction *tips = Action(QStringLiteral("Tips1"));
    if (!tips)
        return;
    const QSignalBlocker block(tips);
    tips->setEnabled(m_tipsForm && m_tipsForm->GetTipCount() > 0);
    tips->setChecked(m_settings.ShowTips);
    tips->setText(QStringLiteral("Plantora Tips") + (m_settings.ShowTips ? QStringLiteral("*") : QString()));
    if (m_tipsForm)
        m_tipsForm->SetShowOnStartup(m_settings.ShowTips);
}

TTipsForm *TQRYMainForm::TipsForm() const { return m_tipsForm; }

void TQRYMainForm::Tips1Click()
{
    ownTips();
    UpdateTipsEntry();
    m_tipsForm->SetCurrentTip(m_settings.CurrentTip);
    m_tipsForm->SetSmallFonts(m_settings.SmallTips);
    m_tipsForm->ShowNextTip();
}

void TQRYMainForm::showStartupTip()
{
    QAction *tips = Action(QStringLiteral("Tips1"));
    if (!tips || !tips->isEnabled() || !m_settings.ShowTips)
        return;
    ownTips();
    m_tipsForm->SetCurrentTip(m_settings.CurrentTip);
    m_tipsForm->SetSmallFonts(m_settings.SmallTips);
    m_tipsForm->ShowNextTip();
}

// --- the file information report ---------------------------------------------------

void TQRYMainForm::FileInformationClick()
{
    // The pages the user had in front, before the log page comes forward.
    tFileReport r;
    r.modePage = m_modePages->tabText(m_modePages->currentIndex());
    r.quickPage = m_quickPages->tabText(m_quickPages->currentIndex());
    r.criteriaPage = m_criteriaPages->tabText(m_criteriaPages->currentIndex());
    ShowLogPage1Click();
    r.now = QDateTime::currentDateTime();
    r.health = HealthStateText();
    r.FillSystem();
    const QScreen *nearest = screen();
    for (const QScreen *s : QGuiApplication::screens()) {
        tReportMonitor m;
        const QRect g = s->geometry();
        m.left = g.left();
        m.top = g.top();
        m.width = qRound(g.width() * s->devicePixelRatio());
        m.height = qRound(g.height() * s->devicePixelRatio());
        m.ppi = qRound(s->logicalDotsPerInch() * s->devicePixelRatio());
        m.scale = qRound(s->devicePixelRatio() * 100);
        m.nearest = s == nearest;
        r.monitors << m;
    }
    r.version = m_appVersion;
    r.dbfVersion = DBFVersion();
    r.arguments = m_options.arguments;
    r.skinStyle = m_styles ? m_styles->ActiveName() : QString();
    r.sessions = m_settings.Sessions;
    const int secs = m_startTime.isValid() ? m_startTime.secsTo(QTime::currentTime()) : 0;
    r.currentSession =
        QString::asprintf("%d:%02d:%02d", qMax(0, secs) / 3600, qMax(0, secs) / 60 % 60, qMax(0, secs) % 60);
    TPlantDatabase &db = Database();
    r.counts = CountReportPlants(db.Plants(), db.DescrCount(), db.PlantRecordCount());
    r.genera = int(db.Genera().Genera().size());
    r.families = qMax(0, int(db.Genera().FamilyBox().size()) - 1);
    r.salesSpecies = db.GetSalesSpeciesCount();
    r.salesLoaded = r.salesSpecies > 0;
    for (int p = 1; r.salesLoaded && p <= db.MaxPlantNo(); ++p)
        r.salesPlants += db.IsValidPlantNo(p) && db.Plants().At(p).SaleCount > 0;
    r.appDir = m_folders.appDir;
    r.programFile = QFileInfo(m_options.executable).fileName();
    r.helpFile = QFileInfo(m_folders.helpFile).fileName();
    r.mainRoot = m_folders.photoPath;
    r.userRoot = m_folders.userPath;
    r.mainInUse = ReportPhotoRootActive(r.mainRoot);
    r.userInUse = ReportPhotoRootActive(r.userRoot);
    r.intrinsicStyles = int(QStyleFactory::keys().size());
    r.styleFiles = m_styles ? qMax(0, int(m_styles->RegisteredNames().size()) - r.intrinsicStyles) : 0;
    QAction *offline = Action(QStringLiteral("OfflineDictionaries1"));
    r.offlineDictionaries = offline && offline->isEnabled();
    r.dictPath = m_folders.dictPath;
    r.dbPath = m_folders.dbPath;
    r.datPath = db.DatabaseCacheFolder();

    // Every line of the page ends with a line break: the last line is the
    // one before the last break.
    QString text = m_logPage->PlainText();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const bool empty = text.isEmpty();
    const QStringList page = text.split(QLatin1Char('\n'));
    m_logPage->setCursor(Qt::BusyCursor);
    const QStringList lines = FileInformationReport(r, empty, empty ? QString() : page.last());
    m_logPage->unsetCursor();
    // The page's own colour says "error": only what is wrong keeps it, the
    // rest reads in the plain text colour of the page's background.
    const QColor base = m_logPage->LogEdit()->palette().color(QPalette::Base);
    QTextCharFormat fine;
    fine.setForeground(base.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white));
    QTextCharFormat wrong;
    wrong.setForeground(QColor(0xC0, 0, 0));
    for (const QString &line : lines)
        m_logPage->LineAdd(line, ReportLineIsProblem(line) ? wrong : fine);
    TabContents(m_logPage, true);
}
