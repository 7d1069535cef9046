/*
 * Ties the sales-mode menu check and the plant-list command to the main form. The constructor
 * finds the actions by name and skips any that are missing. "SalesMode1" is connected twice:
 * triggered goes to SalesMode1Click to report the user's own choice, and toggled goes to
 * ApplySalesMode, which also fires when the check is set from code. ApplySalesMode is then called
 * once so the sales items match the check from the start. PlantList1Click builds the list from the
 * form's database, puts it on the Log/Errors page and saves it beside the logs.
 */
#include "gui/app/MainSales.h"

#include "core/search/PlantListReport.h"
#include "gui/app/MainUnit.h"
#include "gui/shell/LogPage.h"

#include <QAction>
#include <QDateTime>

TSalesControl::TSalesControl(TQRYMainForm &form) : QObject(&form), m_form(form)
{
    if (QAction *mode = m_form.Action(QStringLiteral("SalesMode1"))) {
        // What the user chose is said; any change, also from the
        // preferences, shows or hides the sales items.
        connect(mode, &QAction::triggered, this, &TSalesControl::SalesMode1Click);
        connect(mode, &QAction::toggled, this, &TSalesControl::ApplySalesMode);
    }
    if (QAction *list = m_form.Action(QStringLiteral("PlantList1")))
        connect(list, &QAction::triggered, this, [this] { PlantList1Click(); });
    ApplySalesMode();
}

void TSalesControl::SalesMode1Click(bool on)
{
    // Turning the mode off always gives the yellow message. The first time it is turned on in a
    // run, the explanation box is shown instead of the message, and later times give the short
    // message.
    if (!on) {
        m_form.ShowProcessMessage(mkInformation, clMsgYellow, QStringLiteral("Sales Mode Disabled!"));
    } else if (!m_explained) {
        m_explained = true;
        m_form.Prompts().Information(QStringLiteral("Enabling Sales Mode!\r\r"
                                                    "This can result in less matches when \"Sales Only\" is ON.\r"
                                                    "(\"Sales Only\" should only be used for Sales searches.)\r"
                                                    "Sales Count shown in Plant(s) Information Header Line."));
    } else {
        m_form.ShowProcessMessage(mkInformation, clMsgYellow, QStringLiteral("Sales Mode Enabled!"));
    }
}

void TSalesControl::ApplySalesMode()
{
    QAction *mode = m_form.Action(QStringLiteral("SalesMode1"));
    // A missing "SalesMode1" action counts as off, so both sales items are hidden.
    const bool on = mode && mode->isChecked();
    for (const char *name : {"SalesOnly1", "SalesOnlyButton"})
        if (QAction *a = m_form.Action(QLatin1String(name)))
            a->setVisible(on);
    m_form.UpdateMainCaption();
    m_form.SetRunState(m_form.RunState()); // the Run picture shows the sales filter
}

QString TSalesControl::PlantList1Click()
{
    m_form.ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Plant List being Generated"));
    const QStringList lines = PlantListReport(m_form.Database());
    for (const QString &line : lines)
        m_form.LogPage()->LineAdd(line);
    m_form.TabContents(m_form.ModePage(tMainPage::LogErrors), true);
    QString name;
    // Only tLogSaveResult::Ok keeps and logs the file name. Any other result clears it, so the
    // caller gets an empty string even though the lines are already on the page.
    if (SaveLogFile(m_form.LogFolder(), QDateTime::currentDateTime(), QStringLiteral("PlantList"),
                    lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), name) == tLogSaveResult::Ok)
        m_form.LogMessageForced(QStringLiteral("Plant List saved to ") + name);
    else
        name.clear();
    m_form.ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Plant List Available in Error Log"));
    return name;
}
