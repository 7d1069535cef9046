// The main window's side of the plant notebook: the notebook made and docked
// in the "Plant NoteBook" tab, the transfers of Summary List plants into it
// (the Edit menu, the Summary List's pop-up and the Selected Plant page), its
// prints through the print processor, its preferences, and the step keys
// while its page is in front.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/info/LineStyles.h"
#include "core/notebook/NoteBookTransfer.h"
#include "core/photos/PhotoSources.h"
#include "core/print/PageSave.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoLoader.h"
#include "paint/PrintOutUnit.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/MsgPanel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

const char *const kTransferEntries[] = {"This Plant Information to NoteBook", "Selected Plants Information to NoteBook",
                                        "All Plants Information to NoteBook"};
const char *const kTransferNames[] = {"ThisPlantToNoteBook1", "SelectedPlantsToNoteBook1", "AllPlantsToNoteBook1"};

} // namespace

// Creates the notebook form over the database, the prompts and the Summary List, docks it in the
// notebook page and fills one hook set that it hands over in a single SetHooks call. It then adds
// the notebook's entries to the Selected Plant page, the Edit menu, the Summary List pop-up and
// the preference clients.
void TQRYMainForm::InitNoteBook()
{
    m_noteBook = new TNoteBookForm(*m_database, *this, *m_prompts, m_search->Summary());
    TNoteBookForm *nb = m_noteBook;
    nb->InitialiseNoteBook(ModePage(tMainPage::NoteBook));
    nb->SetTOCFolder(m_folders.userFiles);
    // The getter and setter capture the form pointer, so the log settings read and switch the
    // notebook's log mode directly.
    m_logSettings.Register(ltNoteBook,
                           {[nb] { return nb->GetNoteBookLogMode(); }, [nb](bool on) { nb->SetNoteBookLogMode(on); }});

    tNoteBookHooks hooks;
    // Without a photo viewer the notebook gets empty photo lists. The viewer's roots are set again
    // on each call, so folders changed since start-up are the ones searched.
    hooks.FindPhotos = [this](int plant) {
        if (!m_photoForm)
            return tPlantPhotos{};
        m_photoForm->Sources().SetPhotoPaths(m_folders.photoPath, m_folders.userPath);
        return m_photoForm->Sources().SearchPhotoFolders(m_database->Plants(), plant);
    };
    // Loads synchronously at the requested box size; with no viewer the image is null.
    hooks.LoadImage = [this](const QString &file, const QSize &box) {
        return m_photoForm ? m_photoForm->Loader()->LoadNow(file, box).image : QImage();
    };
    hooks.Courtesy = [this](const QString &file) { return m_photoForm ? m_photoForm->CourtesyHint(file) : QString(); };
    hooks.ShowInSelectedPlant = [this](RichPage &page) {
        m_search->Info()->CheckPlantRequest(page);
        m_modePages->setCurrentWidget(ModePage(tMainPage::SelectedPlant));
    };
    // Ignored while a search runs. It opens quick page 4, puts the numbers in its "PlantNumberBox"
    // when that box exists, and starts the search.
    hooks.RunNumberList = [this](const QString &numbers) {
        if (m_search->RunActive())
            return;
        showQuickPage(4);
        if (auto *box = QuickPage(4)->findChild<QComboBox *>(QStringLiteral("PlantNumberBox")))
            box->setEditText(numbers);
        Start1Click();
    };
    // The status bar speaks for the page in front: the notebook's row while
    // its page is there, and what the other page showed once it is left.
    hooks.MainStatusPanel = [this](int panel, const QString &text) {
        QLabel *l = StatusPanel(panel);
        // The six panels match the six slots of m_noteBookStatus, so indexes outside 0..5 are
        // dropped. Writes are also dropped while the notebook is not in front, so it never
        // overwrites another page's bar.
        if (!l || panel < 0 || panel >= 6 || !m_noteBookStatus.inFront)
            return;
        l->setText(text);
        m_noteBookStatus.written[panel] = text;
        m_noteBookStatus.wrote[panel] = true;
    };
    connect(m_modePages, &QTabWidget::currentChanged, this, [this, nb] {
        tNoteBookStatus &held = m_noteBookStatus;
        const bool inFront = m_modePages->currentWidget() == ModePage(tMainPage::NoteBook);
        // Only a change between in front and not in front matters; a switch between two other
        // pages leaves the record alone.
        if (inFront == held.inFront)
            return;
        if (inFront) {
            // On entering, the record is cleared and the six panel texts are kept so they can be
            // put back when the page is left.
            held = tNoteBookStatus{};
            held.inFront = true;
            for (int i = 0; i < 6; ++i)
                held.before[i] = StatusPanel(i)->text();
            nb->ShowSelectionInMainStatus();
            return;
        }
        held.inFront = false;
        // Something that wrote the bar since (a plant shown, a search) speaks
        // for the new page already.
        for (int i = 0; i < 6; ++i)
            if (held.wrote[i] && StatusPanel(i)->text() != held.written[i])
                return;
        // Only the panels the notebook wrote get their earlier text back. Example: it wrote panel
        // 2 and panel 2 still shows that text, so panel 2 returns to before[2] and the other
        // panels keep what they show.
        for (int i = 0; i < 6; ++i)
            if (held.wrote[i])
                StatusPanel(i)->setText(held.before[i]);
    });
    hooks.TabContents = [this](bool has) { TabContents(ModePage(tMainPage::NoteBook), has); };
    hooks.LocalLog = [this](const QString &line) { LocalLog(ltNoteBook, line); };
    hooks.RunActive = [this] { return m_search->RunActive(); };
    hooks.Emphasize = [this] { return m_settings.Emphasize; };
    // Built from the main settings on each call, so a change of emphasis settings is seen by the
    // next use.
    hooks.Emphasis = [this] { return tEmphasisSettings::FromMain(m_settings); };
    hooks.PrintTOC = [this](const tPrintGrid &grid, const QString &title) {
        TPrintProcessor &p = m_printOut->Processor();
        ApplyPrintPreferences(p, m_settings, m_appVersion);
        SendPrintOptions();
        // A fixed-pitch font keeps the contents grid in columns. Print preferences are applied
        // again before each print.
        p.SetGridFont(tFontSpec{QStringLiteral("Courier New"), 11, false, false, 0});
        p.SetPrintTitle(QStringLiteral("<<< Plantora Plant NoteBook CONTENTS >>>"));
        return runPrint(ptPrinter, title, [&] { return m_printOut->PrintGrid(grid, title, true, false); }) == poPrinted;
    };
    // Shared set-up for page and image prints. The title pads the plant number to five digits
    // (plant 42 gives "#00042"), and "*" marks a related plant. It returns false only when a photo
    // file is named and fails to load.
    auto pagePrintSetUp = [this](const tNoteBookPagePrint &print) {
        TPrintProcessor &p = m_printOut->Processor();
        ApplyPrintPreferences(p, m_settings, m_appVersion);
        SendPrintOptions();
        p.SetPrintMultiPage(false);
        p.SetPrintoutFonts(m_settings.EmphasisFace, print.contentsFace);
        p.SetPrintTitle(QString::asprintf("NoteBook Plant #%05d", print.plant));
        p.SetParams(print.plant, print.name, print.courtesy, print.related ? QStringLiteral("*") : QString());
        return print.photoFile.isEmpty() || m_printOut->LoadPhotoImage(print.photoFile);
    };
    hooks.PrintPage = [this, pagePrintSetUp](RichPage &page, const tNoteBookPagePrint &print) {
        // A photo that fails to load only drops the photo: the page text is still printed.
        const bool withPhoto = pagePrintSetUp(print) && !print.photoFile.isEmpty();
        const tPrintOutcome outcome = runPrint(ptPrinter, QStringLiteral("NoteBook"),
                                               [&] { return m_printOut->PrintInfoDetails(page, withPhoto); });
        // Only poFailed brings an error prompt. Any outcome other than poPrinted returns false.
        if (outcome == poFailed)
            m_prompts->Error(QStringLiteral("Exception in PrintPage"));
        return outcome == poPrinted;
    };
    hooks.PrintImage = [this, pagePrintSetUp](const tNoteBookPagePrint &print) {
        // An image print needs its photo, so it stops when the set-up fails.
        if (!pagePrintSetUp(print))
            return false;
        return runPrint(ptPrinter, QStringLiteral("NoteBook Image"),
                        [&] { return m_printOut->PrintPicture(print.imageScale, plMidCentre); }) == poPrinted;
    };
    hooks.SavePage = [this, nb](RichPage &page) {
        const tFontSpec font = nb->Settings().ContentsFont;
        const tEmphasisSettings emphasis = tEmphasisSettings::FromMain(m_settings);
        // Each line style maps to a font built from the notebook's contents font and the emphasis
        // settings captured when the save starts.
        SavePageAs(page, 2, !m_settings.Emphasize,
                   [font, emphasis](int style) { return LineStyleFont(font, emphasis, style); });
    };
    nb->SetHooks(hooks);

    // Adapter that forwards the three preference calls to the notebook form. It does not own the
    // form. m_noteBookPrefs keeps the adapter alive for the pcNoteBook registration.
    struct TNoteBookPrefs : TPrefsClient {
        explicit TNoteBookPrefs(TNoteBookForm *form) : form(form) {}
        void GetPreferences(const TPrefsStore &store) override { form->GetPreferences(store); }
        void SavePreferences(TPrefsStore &store) override { form->SavePreferences(store); }
        void RestoreDefaults() override { form->RestoreDefaults(); }
        TNoteBookForm *form;
    };
    m_noteBookPrefs = std::make_unique<TNoteBookPrefs>(nb);
    SetPrefsClient(pcNoteBook, m_noteBookPrefs.get());

    // The Selected Plant page's "NoteBook" button and "Append to Plant NoteBook".
    TInfoForm *info = m_search->Info();
    // The Selected Plant page's current hooks are copied, changed and set back, so its other hooks
    // stay as they were.
    tInfoHooks infoHooks = info->Hooks();
    // AddTOCPage returns 0 when the page was not added; SendToNoteBook treats 0 as a full
    // notebook.
    infoHooks.AddToNoteBook = [nb](const tPlantInfo &plant) { return nb->AddTOCPage(plant.PlantNumber) != 0; };
    infoHooks.NoteBookFull = [this] { NoteBookFullMessage(); };
    info->SetHooks(infoHooks);

    // The Edit menu and the Summary List's pop-up send plants.
    if (QMenu *edit = Menu(QStringLiteral("EditMenu"))) {
        edit->addSeparator();
        // The scope index picks both the caption and the object name, and it is the scope
        // SendToNoteBook receives.
        for (int scope = 0; scope < 3; ++scope)
            connect(addAction(edit, QLatin1String(kTransferEntries[scope]), QLatin1String(kTransferNames[scope])),
                    &QAction::triggered, this, [this, scope] { SendToNoteBook(scope); });
    }
    // The pop-up's entries are built each time it opens, so their enabled state reflects whether a
    // search is running at that moment.
    m_search->SummaryView()->SetExtraEntries([this](QMenu *menu) {
        const bool active = m_search->RunActive();
        for (int scope = 0; scope < 3; ++scope) {
            QAction *a = menu->addAction(QLatin1String(kTransferEntries[scope]));
            a->setEnabled(!active);
            connect(a, &QAction::triggered, this, [this, scope] { SendToNoteBook(scope); });
        }
    });

    if (QAction *fonts = Action(QStringLiteral("NoteBookFont1"))) {
        fonts->setEnabled(true);
        connect(fonts, &QAction::triggered, nb, &TNoteBookForm::ChooseFonts);
    }
    if (QAction *edit = Action(QStringLiteral("AllowEdit1")))
        connect(edit, &QAction::toggled, nb, &TNoteBookForm::AllowEditing);
    // Editing permission is applied from the settings only once start-up has finished.
    connect(this, &TQRYMainForm::startupFinished, nb, [this, nb] { nb->AllowEditing(m_settings.AllowEdit); });
    if (QAction *emphasis = Action(QStringLiteral("Emphasize1")))
        connect(emphasis, &QAction::triggered, nb, &TNoteBookForm::NoteBookRefresh);
}

void TQRYMainForm::NoteBookFullMessage()
{
    // Without a notebook form, the message quotes the default page limit.
    m_prompts->Warning(
        TNoteBookTOC::NoteBookFullMessage(m_noteBook ? m_noteBook->GetMaxPages() : TNoteBookTOC::kDefaultMaxPages));
}

// Scope 0 sends the plant at the caret, scope 1 the selected plants, and any other scope every
// listed plant. Nothing is sent while a search runs.
void TQRYMainForm::SendToNoteBook(int scope)
{
    if (!m_noteBook || !m_search || m_search->RunActive())
        return;
    for (int i = 1; i <= 4; ++i)
        StatusPanel(i)->clear();
    TSummaryList &summary = m_search->Summary();
    RichPage &page = summary.Page();
    // A page of one line or fewer is taken to hold no plants.
    if (page.LineCount() <= 1) {
        ShowProcessMessage(mkWarning, clMsgPink, QStringLiteral("No Plants Found!"));
        StatusPanel(5)->clear();
        return;
    }
    auto add = [this](int plant) { return m_noteBook->AddTOCPage(plant); };
    if (scope == 0) {
        // The plant block at the caret.
        page.SetCaret(page.SelectionStart());
        int first = 0, last = 0;
        // FindSelection locates the block at the caret; only the current plant's number is sent.
        if (summary.FindSelection(first, last) && add(summary.Current().PlantNumber) == 0)
            NoteBookFullMessage();
        StatusPanel(5)->clear();
        return;
    }
    const int selStart = page.SelectionStart();
    const int selEnd = page.SelectionEnd();
    int first = 0;
    int last = page.LineCount() - 2; // every line but the last
    // Scope 1 needs a found block and a non-empty selection. Otherwise the selection is put back
    // and nothing is sent. For the other scopes, first and last keep the whole range.
    if (scope == 1 && (!summary.FindSelection(first, last) || page.SelectionEnd() <= page.SelectionStart())) {
        page.SetSelection(selStart, selEnd);
        StatusPanel(5)->clear();
        return;
    }
    // The Summary List is brought forward so the user sees the send and its message.
    m_modePages->setCurrentWidget(ModePage(tMainPage::SummaryList));
    m_msgForm->UserMessage(mkInformation, clMsgYellow, -1, SendingToNoteBookText());
    QElapsedTimer paced;
    paced.start();
    const tSendResult r = SendLinesToNoteBook(summary, first, last, add, [&paced] {
        // Events are handled at most once every 15 ms so the window stays responsive. The callback
        // always returns true, so the send is never cut short.
        if (paced.elapsed() >= 15) {
            QCoreApplication::processEvents();
            paced.restart();
        }
        return true;
    });
    // The user's selection from before the send is put back, since the send can move it.
    page.SetSelection(selStart, selEnd);
    LocalLog(ltNoteBook, QStringLiteral("n NoteBook; SendToNoteBook: %1 Plants, %2 Added, %3 Skipped")
                             .arg(r.sent)
                             .arg(r.added)
                             .arg(r.skipped));
    if (r.full)
        NoteBookFullMessage();
    m_msgForm->FadeUserMessage();
    StatusPanel(5)->clear();
}

// Acts only while the notebook page holds the keys, and returns false otherwise so the caller can
// handle the key elsewhere. The step is clamped to 0..3 before it becomes a tStep.
bool TQRYMainForm::NoteBookStep(int step)
{
    if (!m_noteBook || keyPage() != tMainPage::NoteBook)
        return false;
    m_noteBook->Navigate(TNoteBookTOC::tStep(std::clamp(step, 0, 3)));
    return true;
}
