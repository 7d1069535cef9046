// MainWhy: "Why not listed?" on the Search menu, the Summary List's pop-up
// and the Selected Plant page's Edit menu, all opening one dialog.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/search/SummaryList.h"
#include "core/search/WhyNot.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/search/WhyNotDialog.h"

#include <QMenu>
#include <QTabWidget>

namespace {

// The caption shared by all three "Why not listed?" entries.
const char *const kWhyCaption = "Why not listed?";

} // namespace

// Creates the dialog, whose Explain callback answers with WhyNotLines, then adds an entry to the
// Search menu, the Summary List's pop-up and the Selected Plant page's Edit menu. Without a search
// view only the dialog exists.
void TQRYMainForm::InitWhy()
{
    m_whyDialog = new TWhyNotDialog(this);
    m_whyDialog->Explain = [this](const QString &typed) { return WhyNotLines(typed); };
    if (!m_search)
        return;

    // The plant the user is looking at: the entry at the caret of the
    // Summary List, or the Selected Plant page's plant.
    const auto listPlant = [this] {
        RichPage &page = m_search->Summary().Page();
        return WhyPlantAtLine(page, page.CaretLine());
    };
    // Both helpers give 0 when no plant is known. text turns any number below 1 into an empty
    // string, so the dialog then opens with an empty field.
    const auto infoPlant = [this] { return m_search->Info() ? m_search->Info()->InfoPlant().PlantNumber : 0; };
    const auto text = [](int plant) { return plant > 0 ? QString::number(plant) : QString(); };

    if (QMenu *search = Menu(QStringLiteral("SearchMenu"))) {
        QAction *why = addAction(search, QLatin1String(kWhyCaption), QStringLiteral("WhyNotListed1"));
        // Beside "Show Selected Plant's Information", the other question about a plant.
        const QList<QAction *> entries = search->actions();
        const qsizetype after = entries.indexOf(Action(QStringLiteral("PlantInfoData1")));
        // why was just appended and is the last entry. It is moved only when the entry after
        // "PlantInfoData1" is not why itself, that is, when other entries lie between them.
        if (after >= 0 && after + 1 < entries.size() - 1) {
            search->removeAction(why);
            search->insertAction(entries.at(after + 1), why);
        }
        connect(why, &QAction::triggered, this, [this, listPlant, infoPlant, text] {
            // On any page other than the two plant pages, no plant is offered.
            const tMainPage page = currentMainPage();
            WhyNotListedClick(text(page == tMainPage::SelectedPlant ? infoPlant()
                                   : page == tMainPage::SummaryList ? listPlant()
                                                                    : 0));
        });
    }
    m_search->SummaryView()->AddExtraEntries([this, listPlant, text](QMenu *menu) {
        QAction *why = menu->addAction(QLatin1String(kWhyCaption));
        why->setObjectName(QStringLiteral("WhyNotListedPopup"));
        // The entry is disabled while a run is active, when WhyNotListedClick would ignore it
        // anyway.
        why->setEnabled(!m_search->RunActive());
        connect(why, &QAction::triggered, this, [this, listPlant, text] { WhyNotListedClick(text(listPlant())); });
    });
    if (TInfoForm *info = m_search->Info())
        if (QMenu *edit = info->Menu(QStringLiteral("EditMenu"))) {
            edit->addSeparator();
            QAction *why = edit->addAction(QLatin1String(kWhyCaption));
            why->setObjectName(QStringLiteral("WhyNotListedInfo1"));
            connect(why, &QAction::triggered, this, [this, infoPlant, text] { WhyNotListedClick(text(infoPlant())); });
        }
}

// Ignored while a run is active or before the window is ready; otherwise it opens the dialog with
// the plant's number as its text.
void TQRYMainForm::WhyNotListedClick(const QString &plant)
{
    // The explanation reads the description table, which a run holds.
    if (!m_whyDialog || !m_search || m_search->RunActive() || m_runState == rsNotReady)
        return;
    m_whyDialog->Open(plant);
}

// For every plant the typed text names, explains why the current search would leave it off the
// list, with a blank line between plants. An unmatched name gives one line saying so.
QStringList TQRYMainForm::WhyNotLines(const QString &typed)
{
    if (!m_search || m_search->RunActive() || m_runState == rsNotReady)
        return {};
    // The options of the menus as a run would read them now.
    m_search->ReadRunOptions();
    TSearchRun &run = m_search->Run();
    int quickTag = -1;
    if (QWidget *quick = m_quickPages ? m_quickPages->currentWidget() : nullptr)
        quickTag = quick->property("pageTag").toInt();
    // A page tag outside the tQuickPage range, or no quick page at all (tag -1), falls back to
    // Basic.
    const tQuickPage quick =
        quickTag >= 0 && quickTag <= int(tQuickPage::Growers) ? tQuickPage(quickTag) : tQuickPage::Basic;
    const tSearchKind kind = SearchKindForPage(currentMainPage(), quick, run.LastKind());

    const QList<int> plants = WhyPlantsFor(m_database->Plants(), typed);
    if (plants.isEmpty())
        return {QStringLiteral("No plant is named \"%1\".").arg(typed.trimmed())};
    QStringList lines;
    for (int plant : plants) {
        if (!lines.isEmpty())
            lines << QString();
        const tWhyResult r = WhyNotListed(run, kind, plant);
        lines << r.Lines();
        // The note also depends on whether the plant holds a position on the Summary List.
        const QString note = WhyNotOnListNote(r, m_search->Summary().PositionOf(plant) > 0);
        if (!note.isEmpty())
            lines << note;
    }
    return lines;
}
