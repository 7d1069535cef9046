// "Export Summary List...": the plants of the Summary List written as data,
// a CSV table of every record field or the JSON document of the records, in
// the format the command line writes (core/info/PlantExport.h).
#include "gui/app/MainUnit.h"

#include "core/base/AppServices.h"
#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/info/PlantExport.h"
#include "core/print/PageSave.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"
#include "gui/info/TextEditPage.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

// Adds the export entry to the File menu and registers it in m_actions so Action finds it; without
// a File menu there is no entry at all.
void TQRYMainForm::InitExport()
{
    QMenu *file = m_menus.value(QStringLiteral("FileMenu"));
    if (!file)
        return;
    auto *action = new QAction(QStringLiteral("Export Summary List..."), file);
    action->setObjectName(QStringLiteral("ExportSummary1"));
    m_actions.insert(action->objectName(), action);
    // Beside "&Save...", the other way out for the Summary List.
    const QList<QAction *> items = file->actions();
    QAction *save = Action(QStringLiteral("Save1"));
    const qsizetype at = items.indexOf(save);
    // Goes right after Save1; when Save1 is missing or last, a null position appends it at the end
    // of the menu.
    file->insertAction(at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr, action);
    connect(action, &QAction::triggered, this, &TQRYMainForm::ExportSummaryListClick);
    // The Summary List page's own export request takes the same path.
    if (TSummaryPageView *view = m_search ? m_search->SummaryView() : nullptr)
        connect(view, &TSummaryPageView::exportRequested, this, &TQRYMainForm::ExportSummaryListClick);
}

void TQRYMainForm::ExportSummaryListClick()
{
    if (!m_search || !m_search->SummaryView())
        return;
    const RichPage &page = m_search->SummaryView()->Page();
    const TSummaryList &summary = m_search->Summary();
    QList<int> plants;
    // Plant numbers come from lines with a leader number, kept in order of first appearance with
    // duplicates dropped.
    for (int i = 0; i < page.LineCount(); ++i) {
        const QString line = page.LineText(i);
        if (LeaderNumber(line) > 0) {
            const int p = summary.ExtractLeaderData(line).PlantNumber;
            if (p > 0 && !plants.contains(p))
                plants << p;
        }
    }
    if (plants.isEmpty()) {
        m_prompts->Information(QStringLiteral("The Summary List holds no plants to export."));
        return;
    }
    QString name = QStringLiteral("Summary List");
    // A cancelled dialog ends the export with nothing written.
    if (!m_prompts->SaveFileName(QStringLiteral("Export Summary List"), QString(), ExportFileFilter(), name))
        return;
    const tExportFormat format = ExportFormatFor(name, m_prompts->LastSaveFilter());
    // A name without a suffix gets one from the chosen format: "Roses" as JSON becomes
    // "Roses.json", any other format adds ".csv".
    if (QFileInfo(name).suffix().isEmpty())
        name += format == tExportFormat::Json ? QStringLiteral(".json") : QStringLiteral(".csv");
    // The Summary List's bestRelated option goes to the export along with the plant list.
    const QByteArray data =
        ExportPlants(*m_database, plants, format, summary.Options().bestRelated, QStringLiteral("export"));
    QString error;
    // A failed write reports the path and the error text and shows no success message.
    if (!SaveFileWhole(name, data, &error)) {
        m_prompts->Error(QStringLiteral("Could not export the Summary List to\r%1\r%2").arg(name, error));
        return;
    }
    ShowProcessMessage(mkInformation, clMsgGreen,
                       QStringLiteral("Summary List Exported (%1 Plants) to\r").arg(plants.size()) + name);
}
