// Logging: timestamped lines, the log page and its menu, numbered messages,
// the message panel, every window's detail-log flag.
#include "gui/app/MainUnit.h"

#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

// Every log route in this file ends here, so each line goes to m_log whatever gate let it through.
void TQRYMainForm::writeLogLine(const QString &text) { m_log.WriteLogLine(text); }

// Written only while the ltMain log setting is on; LogMessageForced below skips that check.
void TQRYMainForm::LogMessage(const QString &text)
{
    if (m_logSettings.Get(ltMain))
        writeLogLine(text);
}

void TQRYMainForm::LogMessageForced(const QString &text) { writeLogLine(text); }

void TQRYMainForm::FloatLogMessage(const QString &text)
{
    if (m_logSettings.Get(ltFloat))
        writeLogLine(text);
}

// Gated by the Log switch alone, not by any per-tag log setting.
void TQRYMainForm::StartupLog(const QString &text)
{
    if (m_switches.Log)
        writeLogLine(text);
}

// Needs both gates: the tag's setting and the Log switch; with the tag on but the switch off,
// nothing is written.
void TQRYMainForm::LocalLog(int tag, const QString &text)
{
    if (m_logSettings.Get(tag))
        StartupLog(text);
}

// The page's tab is marked as having new content after each added line.
void TQRYMainForm::LogPageLine(const QString &text)
{
    m_logPage->LineAdd(text);
    TabContents(m_logPage, true);
}

// The numbered line is always logged, whatever the log settings, before the prompt appears; with
// withAbort the buttons are OK, Abort and Help, otherwise kOKHelp. The prompt's result is
// returned.
int TQRYMainForm::ShowNumberedError(int code, const QString &text, bool withAbort)
{
    const QString line = Numbered(code, text);
    LogMessageForced(line);
    const tButtons buttons = withAbort ? Btn(mbOK) | Btn(mbAbort) | Btn(mbHelp) : kOKHelp;
    return m_prompts->Message(pkError, TPrompts::KindCaption(pkError), line, buttons, kHelpErrorMessages);
}

int TQRYMainForm::ShowNumberedWarning(int code, const QString &text)
{
    const QString line = Numbered(code, text);
    LogMessageForced(line);
    return m_prompts->Message(pkWarning, TPrompts::KindCaption(pkWarning), line, kOKHelp, kHelpErrorMessages);
}

void TQRYMainForm::ShowProcessMessage(int kind, std::uint32_t colour, const QString &text)
{
    m_msgForm->UserMessage(kind, colour, 0, text);
}

void TQRYMainForm::ShowAdvisoryMessage(const QString &text)
{
    m_msgForm->UserMessage(mkInformation, clMsgYellow, -1, text);
}

// Adds or removes the active marker at the end of the sheet's tab caption; e.g. with the marker
// "*", "Log" becomes "Log*" when active and "Log*" goes back to "Log" when not. A sheet found in
// no tab is left alone.
void TQRYMainForm::TabContents(QWidget *sheet, bool isActive)
{
    int index = -1;
    QTabWidget *tabs = nullptr;
    // The log page is marked for every line it gets: its docked tab is
    // found from the page itself rather than by asking each tab its tag.
    if (sheet == m_logPage && m_logPage->parentWidget()) {
        // The tab is the page's parent widget; if that is not among the mode pages, the general
        // tabsOf search below is used instead.
        index = m_modePages->indexOf(m_logPage->parentWidget());
        if (index >= 0)
            tabs = m_modePages;
    }
    if (!tabs)
        tabs = tabsOf(sheet, &index);
    if (!tabs)
        return;
    // An empty ActiveMarker setting falls back to "*".
    const QString marker = m_settings.ActiveMarker.isEmpty() ? QStringLiteral("*") : m_settings.ActiveMarker;
    QString caption = tabs->tabText(index);
    if (isActive && !caption.endsWith(marker))
        caption += marker;
    else if (!isActive && caption.endsWith(marker))
        caption.chop(marker.size());
    // A run marks the tab once per match: an unchanged caption is not laid out again.
    if (caption != tabs->tabText(index))
        tabs->setTabText(index, caption);
}

// --- local log settings --------------------------------------------------------

void TQRYMainForm::SetLocalSettingsClick(int tag, bool checked)
{
    // ApplyLogSettings then rereads every tag that has a LocalLogN menu entry from its check mark,
    // so for those tags the check mark decides the final value.
    m_logSettings.Set(tag, checked);
    ApplyLogSettings();
}

void TQRYMainForm::ApplyLogSettings()
{
    // Tags run from 1 to kLogTagCount; a tag with no menu entry keeps its stored value.
    for (int tag = 1; tag <= kLogTagCount; ++tag)
        if (QAction *a = Action(QStringLiteral("LocalLog%1").arg(tag)))
            m_logSettings.Set(tag, a->isChecked());
}

// The reverse of ApplyLogSettings: the check marks are set from the stored settings.
void TQRYMainForm::ShowLogSettings()
{
    for (int tag = 1; tag <= kLogTagCount; ++tag)
        if (QAction *a = Action(QStringLiteral("LocalLog%1").arg(tag)))
            a->setChecked(m_logSettings.Get(tag));
}

void TQRYMainForm::SelectALLSettingsClick()
{
    for (int tag = 1; tag <= kLogTagCount; ++tag)
        Action(QStringLiteral("LocalLog%1").arg(tag))->setChecked(true);
    ApplyLogSettings();
    ShowProcessMessage(mkPlantora, clMsgGreen,
                       QStringLiteral("ALL Log Settings Selected\rNote: this mode can create copious\r"
                                      "amounts of diagnostic information!"));
}

void TQRYMainForm::ClearALLSettingsClick()
{
    for (int tag = 1; tag <= kLogTagCount; ++tag)
        Action(QStringLiteral("LocalLog%1").arg(tag))->setChecked(false);
    ApplyLogSettings();
    ShowProcessMessage(mkPlantora, clMsgGreen, QStringLiteral("ALL Log Settings Cleared"));
}

// --- log page menu -----------------------------------------------------------------

void TQRYMainForm::LogPage1Click(bool checked)
{
    // ShowLog is stored even when the tab is left untouched; the tab only changes if the log page
    // is among the mode pages and the ShowLogPage1 entry is visible.
    m_settings.ShowLog = checked;
    const int index = m_modePages->indexOf(ModePage(tMainPage::LogErrors));
    if (index >= 0 && Action(QStringLiteral("ShowLogPage1"))->isVisible())
        showPageTab(index, checked);
}

void TQRYMainForm::showPageTab(int index, bool shown)
{
    if (index < 0)
        return;
    m_modePages->setTabVisible(index, shown);
    // The bar's tab alone: the page itself stays enabled, for a float holds it.
    m_modePages->tabBar()->setTabEnabled(index, shown);
}

void TQRYMainForm::HideLogPage1Click()
{
    // The check mark is set first, so the entry, the ShowLog setting and the tab all agree.
    Action(QStringLiteral("ShowLogPage1"))->setChecked(false);
    LogPage1Click(false);
}

void TQRYMainForm::ShowLogPage1Click()
{
    Action(QStringLiteral("ShowLogPage1"))->setChecked(true);
    LogPage1Click(true);
    // The tab is made visible before the page is brought to the front.
    m_modePages->setCurrentWidget(ModePage(tMainPage::LogErrors));
}

void TQRYMainForm::ClearLogPage1Click()
{
    // Nothing is cleared while a run is running or paused.
    if (m_runState == rsRunning || m_runState == rsPaused)
        return;
    m_logPage->Clear();
    // An empty page loses its tab's active marker.
    TabContents(m_logPage, false);
}

QString TQRYMainForm::SaveLogPage(const QString &suffix)
{
    QString name;
    const tLogSaveResult rc =
        SaveLogFile(m_options.logFolder, QDateTime::currentDateTime(), suffix, m_logPage->PlainText(), name);
    // On success, name holds the saved file's name; on failure, the empty result tells the caller
    // nothing was saved.
    if (rc == tLogSaveResult::Ok)
        return name;
    // An unwritable log folder is reported; the program carries on.
    LogMessageForced(QStringLiteral("* Log could not be saved: ") + name);
    ShowProcessMessage(mkWarning, clMsgPink, QStringLiteral("Log could not be saved:\r") + name);
    return QString();
}
