// The main window's side of every long operation of the core, written once:
// the status-bar panels, the progress bar and advisories of the message
// panel, plain message boxes and the log page. The search's host and the
// database load's host take it as their base and add only their own calls.
#pragma once

#include "gui/app/MainUnit.h"

#include "core/base/Prompts.h"
#include "gui/shell/MsgPanel.h"

#include <QLabel>
#include <QTabWidget>

// Host: TSearchHost, TDatabaseHost or an interface derived from them; both
// derive from TStatusHost, whose calls are answered here.
template <class Host>
class TMainStatusHost : public Host {
public:
    explicit TMainStatusHost(TQRYMainForm &form) : m_form(form) {}

    void StatusPanel(int panel, const QString &text) override
    {
        if (QLabel *label = m_form.StatusPanel(panel))
            label->setText(text);
    }
    void ClearStatusPanels() override
    {
        for (int i = 0; i < 6; ++i)
            m_form.StatusPanel(i)->clear();
    }
    void ProgressStart(int maximum) override
    {
        TMsgForm *panel = m_form.MsgForm();
        panel->StopUserMessage();
        panel->SetAutoBarMode(false);
        panel->SetProgress(0, maximum);
        panel->SetBarMessage(QString());
        m_maximum = maximum;
    }
    void Progress(int position, const QString &caption) override
    {
        TMsgForm *panel = m_form.MsgForm();
        panel->SetProgress(position, m_maximum);
        if (!caption.isEmpty())
            panel->SetBarMessage(caption);
    }
    void ProgressDone() override
    {
        TMsgForm *panel = m_form.MsgForm();
        panel->SetBarVisible(false);
        panel->SetBarMessage(QString());
        panel->SetAutoBarMode(true);
    }
    void Advisory(const QString &text) override { m_form.ShowAdvisoryMessage(text); }
    void ErrorBox(const QString &text, int helpContext) override
    {
        m_form.Prompts().Error(text, helpContext ? kOKHelp : Btn(mbOK), helpContext);
    }
    void WarningBox(const QString &text, int helpContext) override
    {
        m_form.Prompts().Warning(text, helpContext ? kOKHelp : Btn(mbOK), helpContext);
    }
    void ShowLogPage() override
    {
        QWidget *log = m_form.ModePage(tMainPage::LogErrors);
        const int index = m_form.ModePages()->indexOf(log);
        if (index >= 0 && m_form.ModePages()->isTabVisible(index))
            m_form.ModePages()->setCurrentIndex(index);
    }
    void ClearLogPage() override { m_form.ClearLogPage1Click(); }

protected:
    TQRYMainForm &m_form;

private:
    int m_maximum = 0;
};
