// The main window's side of a long database load: pumping events, progress
// on the message panel, the status bar and the log page.
#pragma once

#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "gui/shell/MsgPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>

class TMainDatabaseHost : public TDatabaseHost {
public:
    explicit TMainDatabaseHost(TQRYMainForm &form) : m_form(form) { m_pump.start(); }

    void Pump() override
    {
        // Often enough to stay responsive, seldom enough not to slow the build.
        if (m_pump.elapsed() >= 15) {
            QCoreApplication::processEvents();
            m_pump.restart();
        }
    }
    void Progress(int position, int maximum, const QString &caption) override
    {
        TMsgForm *panel = m_form.MsgForm();
        panel->SetAutoBarMode(false);
        panel->SetProgress(position, maximum);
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
    void ErrorBox(const QString &text) override { m_form.Prompts().Error(text, kOKHelp, kHelpErrorMessages); }
    void WarningBox(const QString &text) override { m_form.Prompts().Warning(text, kOKHelp, kHelpErrorMessages); }
    void ShowLogPage() override
    {
        QWidget *log = m_form.ModePage(mtLog);
        const int index = m_form.ModePages()->indexOf(log);
        if (index >= 0 && m_form.ModePages()->isTabVisible(index))
            m_form.ModePages()->setCurrentIndex(index);
    }
    void QuickLoadAccepted() override
    {
        if (m_form.Settings().LogClear && !m_form.LogSettings().Get(ltMain))
            m_form.ClearLogPage1Click();
    }

private:
    TQRYMainForm &m_form;
    QElapsedTimer m_pump;
};

