// The print and save commands of the main window: the print processor made
// at start-up, the "Print" menu's commands and options, Quick Print, the
// Summary List's print dialog with print-to-file, the log page's print, the
// Selected Plant page's prints, print preview and PDF export beside each, and
// "&Save..." of the text pages.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/notes/PlantNotes.h"
#include "core/print/PageSave.h"
#include "core/search/SearchRun.h"
#include "core/support/WriteCause.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/info/TextEditPage.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"
#include "paint/PrintOutUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// The filters of the save dialog and what each writes.
enum tSaveKind : int { skText = 0, skLatin1 = 1, skRtf = 2, skAny = 3 };
// Indexed by tSaveKind, so the order here must match the enum.
const char *const kSaveFilters[] = {"Text File (*.txt)", "Text File, Latin-1 (*.txt)", "RTF File (*.rtf)",
                                    "Any file (*)"};

// Indexed by the quick print mode 0 to 2. The names build action names such as "PrintAll1" and
// "QuickPrintAll".
const char *const kQuickModes[] = {"All", "Selection", "One"};

} // namespace

// Creates the print form and wires every print, preview, PDF and save command to it: the Print
// menu, the Quick Print button and its pop-up, the Summary List's menu, the log page's menu and
// the Selected Plant page's hooks. Its print preferences are applied now, and again before each
// print.
void TQRYMainForm::InitPrinting()
{
    m_printOut = new TPrintOutForm(this);
    // The form's log lines and notices are routed back through this window.
    m_printOut->SetLog([this](const QString &text) { LocalLog(ltPrint, text); });
    m_printOut->SetInform([this](const QString &text) { m_prompts->Information(text); });
    ApplyPrintPreferences(m_printOut->Processor(), m_settings, m_appVersion);

    // Connects a handler only when an action of that name exists, and skips it otherwise.
    auto on = [this](const QString &name, auto fn) {
        if (QAction *a = Action(name))
            connect(a, &QAction::triggered, this, fn);
    };

    // "Print" menu: preview and PDF beside the print command, the printer setup.
    QMenu *print = Menu(QStringLiteral("PrintMenu"));
    QAction *printSummary = Action(QStringLiteral("PrintSummary1"));
    printSummary->setEnabled(true);
    on(QStringLiteral("PrintSummary1"), [this] { PrintSummary1Click(); });
    QAction *quickMenu = Menu(QStringLiteral("QuickPrintMenu"))->menuAction();
    // Places a new action before the given one in the Print menu and registers it in m_actions, so
    // Action(name) can find it.
    auto insert = [this, print](QAction *before, const QString &caption, const QString &name) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        print->insertAction(before, a);
        m_actions.insert(name, a);
        return a;
    };
    // Requests are ignored while a search run is active or when there is no search view.
    const auto summaryPage = [this](tPrintTarget target) {
        if (m_search && !m_search->RunActive())
            PrintTextPage(prAllPages, m_search->Summary().Page(), summaryPagePrint(), target);
    };
    connect(insert(quickMenu, QStringLiteral("Print Preview..."), QStringLiteral("PrintSummaryPreview1")),
            &QAction::triggered, this, [summaryPage] { summaryPage(ptPreview); });
    connect(insert(quickMenu, QStringLiteral("Export as PDF..."), QStringLiteral("PrintSummaryPdf1")),
            &QAction::triggered, this, [summaryPage] { summaryPage(ptPdf); });
    // Printer Setup is inserted before PrintRUN1, with a separator between them.
    QAction *runNo = Action(QStringLiteral("PrintRUN1"));
    connect(insert(runNo, QStringLiteral("Printer &Setup..."), QStringLiteral("PrinterSetup1")), &QAction::triggered,
            this, &TQRYMainForm::PrinterSetup1Click);
    print->insertSeparator(runNo);

    // Quick Print: the button prints in the mode; its pop-up sets the mode and prints.
    for (int mode = 0; mode < 3; ++mode)
        on(QStringLiteral("Print") + QLatin1String(kQuickModes[mode]) + u'1', [this, mode] { SetQuickPrintMode(mode); });
    m_quickPrintPopup = new QMenu(this);
    m_quickPrintPopup->setObjectName(QStringLiteral("QuickPrintPopup"));
    auto *popupGroup = new QActionGroup(this);
    const char *popupCaptions[] = {"Print &All", "Print &Selection", "Print &One"};
    for (int mode = 0; mode < 3; ++mode) {
        QAction *a = m_quickPrintPopup->addAction(QLatin1String(popupCaptions[mode]));
        a->setObjectName(QStringLiteral("QuickPrint%1").arg(QLatin1String(kQuickModes[mode])));
        a->setCheckable(true);
        // "All" starts checked, and the action group keeps the three entries exclusive.
        a->setChecked(mode == 0);
        popupGroup->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, mode] {
            SetQuickPrintMode(mode);
            QuickPrintClick();
        });
    }
    m_quickPrintPopup->addSeparator();
    QAction *names = m_quickPrintPopup->addAction(QStringLiteral("Print Summary List Names Only"));
    names->setObjectName(QStringLiteral("QuickPrintNames1"));
    names->setCheckable(true);
    names->setChecked(m_settings.SummaryNames);
    m_actions.insert(names->objectName(), names);
    // A two-way link. The pop-up entry triggers the menu's SummaryNames1, whose toggled signal
    // sets the pop-up's check. setChecked does not emit triggered, so the link does not loop.
    QAction *summaryNames = Action(QStringLiteral("SummaryNames1"));
    connect(names, &QAction::triggered, summaryNames, &QAction::trigger);
    connect(summaryNames, &QAction::toggled, names, &QAction::setChecked);
    QAction *quick = Action(QStringLiteral("QuickPrintButton"));
    quick->setMenu(m_quickPrintPopup);
    // With MenuButtonPopup, clicking the button prints and its arrow opens the pop-up.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(quick)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    on(QStringLiteral("QuickPrintButton"), [this] { QuickPrintClick(); });

    // Options that the processor takes at once.
    for (const char *name : {"SummaryNames1", "NoPrinting1", "PrintCriteria1"})
        on(QLatin1String(name), [this] { SendPrintOptions(); });
    on(QStringLiteral("PrinterFontSize1"), [this] { m_printOut->SetBaseFontSize(m_settings.PrintFontSize); });

    // "&Save..." of the File menu.
    Action(QStringLiteral("Save1"))->setEnabled(true);
    on(QStringLiteral("Save1"), [this] { Save1Click(); });

    // The Summary List's pop-up menu.
    if (TSummaryPageView *view = m_search->SummaryView()) {
        connect(view, &TSummaryPageView::printRequested, this, &TQRYMainForm::PrintSummary1Click);
        connect(view, &TSummaryPageView::previewRequested, this, [summaryPage] { summaryPage(ptPreview); });
        connect(view, &TSummaryPageView::pdfRequested, this, [summaryPage] { summaryPage(ptPdf); });
        connect(view, &TSummaryPageView::saveRequested, this, [this] {
            m_modePages->setCurrentWidget(ModePage(tMainPage::SummaryList));
            Save1Click();
        });
    }

    // The log page's pop-up menu.
    QMenu *logMenu = m_logPage->PopupMenu();
    // New entries go before the menu's second action. value(1) gives null for a shorter menu, and
    // insertAction with null appends.
    QAction *logFirst = logMenu->actions().value(1);
    const struct {
        const char *caption;
        const char *name;
        tPrintTarget target;
    } logEntries[] = {{"Print Log Page", "PrintLogPage1", ptPrinter},
                      {"Print Preview...", "PrintLogPreview1", ptPreview},
                      {"Export as PDF...", "PrintLogPdf1", ptPdf}};
    for (const auto &e : logEntries) {
        auto *a = new QAction(QLatin1String(e.caption), logMenu);
        a->setObjectName(QLatin1String(e.name));
        logMenu->insertAction(logFirst, a);
        m_actions.insert(a->objectName(), a);
        // The target is copied so that each lambda captures its own value.
        const tPrintTarget target = e.target;
        connect(a, &QAction::triggered, this, [this, target] { PrintLogPageClick(target); });
    }

    // The Selected Plant page's prints and its save.
    if (TInfoForm *info = m_search->Info()) {
        // The hooks are copied, changed and set back, so the hooks the suppliers set stay in
        // place.
        tInfoHooks hooks = info->Hooks(); // the suppliers set theirs already
        hooks.PrintPage = [this](RichPage &page, bool withPhoto) {
            // PrintPage reports true only when the page was actually printed.
            return PrintInfoPage(page, withPhoto, ptPrinter) == poPrinted;
        };
        hooks.PreviewPage = [this](RichPage &page, bool withPhoto) { PrintInfoPage(page, withPhoto, ptPreview); };
        hooks.ExportPdfPage = [this](RichPage &page, bool withPhoto) { PrintInfoPage(page, withPhoto, ptPdf); };
        hooks.SavePage = [this](RichPage &) {
            m_modePages->setCurrentWidget(ModePage(tMainPage::SelectedPlant));
            Save1Click();
        };
        info->SetHooks(hooks);
    }
}

// Does nothing before the print form exists. Summary names are sent only while the Summary List is
// the current page.
void TQRYMainForm::SendPrintOptions()
{
    if (!m_printOut)
        return;
    const bool summaryActive = currentModeTag() == tMainPage::SummaryList;
    m_printOut->SetPrintOptions(m_settings.NoPrinting, m_settings.Emphasize, m_settings.PrintCriteria,
                                m_search && m_search->Run().CriteriaSearchRun(),
                                summaryActive && m_settings.SummaryNames, m_settings.PrintRUN, m_settings.SummarySizes);
}

tTextPagePrint TQRYMainForm::summaryPagePrint() const
{
    tTextPagePrint page;
    page.summaryList = true;
    page.singleLine = m_search && m_search->SummaryFormat() == sfSingleLine;
    page.pageFace = m_settings.BF.name;
    return page;
}

// Prints a text page to the printer, a preview or a PDF. It returns poNothing for an empty page or
// when there is no print form. Preferences, options, page setup, criteria and plant count are set
// anew for each print, so nothing from an earlier print is relied on.
tPrintOutcome TQRYMainForm::PrintTextPage(tPrintRange whatToPrint, RichPage &which, const tTextPagePrint &page,
                                          tPrintTarget target)
{
    if (which.IsEmpty() || !m_printOut)
        return poNothing;
    TPrintProcessor &p = m_printOut->Processor();
    ApplyPrintPreferences(p, m_settings, m_appVersion);
    SendPrintOptions();
    PrepareTextPagePrint(p, m_settings, page, m_search && m_search->Run().CriteriaSearchRun());
    if (m_search) {
        p.SetCriteria({m_search->Boxes().FormCriteria(), m_search->Sizes().SizeCriteria(),
                       m_search->Boxes().SoilCriteria(), m_search->Boxes().LocnCriteria()});
        p.SetPlantCount(m_database->MaxPlantNo());
    }
    std::function<bool(int &, int &)> findSelection;
    // Matched by identity: the Summary List uses its own selection, and any other page derives a
    // line range from its selection.
    if (m_search && &which == &m_search->Summary().Page()) {
        findSelection = [this](int &first, int &last) { return m_search->Summary().FindSelection(first, last); };
    } else {
        findSelection = [&which](int &first, int &last) {
            first = which.LineOfPosition(which.SelectionStart());
            // Example: a selection from 5 to 20 ends on the line of position 19, so a selection
            // that ends at the start of a line leaves that line out. With no selection, max(start,
            // start - 1) stays at the start and the lambda returns false.
            last = which.LineOfPosition(std::max(which.SelectionStart(), which.SelectionEnd() - 1));
            return which.SelectionEnd() > which.SelectionStart();
        };
    }
    // A given page.what wins. Otherwise the label is "Summary List", then "Log/Errors", then
    // "NoteBook".
    const QString what = !page.what.isEmpty() ? page.what
                         : page.summaryList ? QStringLiteral("Summary List")
                                            : (page.logPage ? QStringLiteral("Log/Errors") : QStringLiteral("NoteBook"));
    // The lambda captures by reference. runPrint calls it while this method is still running,
    // including each repaint of a preview, so the locals stay valid.
    return runPrint(target, what, [&] { return m_printOut->PrintRichEdit(whatToPrint, which, findSelection); });
}

tPrintOutcome TQRYMainForm::PrintInfoPage(RichPage &which, bool withPhoto, tPrintTarget target)
{
    if (which.IsEmpty() || !m_printOut)
        return poNothing;
    TPrintProcessor &p = m_printOut->Processor();
    ApplyPrintPreferences(p, m_settings, m_appVersion);
    SendPrintOptions();
    const TInfoForm *info = m_search ? m_search->Info() : nullptr;
    p.SetPrintoutFonts(m_settings.EmphasisFace, info ? info->Settings().Font.name : QString());
    const int plant = info ? info->InfoPlant().PlantNumber : 0;
    // The document is named after the plant, as the viewer's print of it is.
    p.SetPrintTitle(plant > 0 ? QString::asprintf("Plantora Plant #%05d", plant) : QStringLiteral("Plantora Print"));
    if (plant > 0)
        p.SetParams(plant, info->InfoPlant().PlantName, QString(), QString());
    return runPrint(target, QStringLiteral("Selected Plant"), [&] { return m_printOut->PrintInfoDetails(which, withPhoto); });
}

QString TQRYMainForm::ExportFolder()
{
    // A fresh account may have no Documents folder yet; a dialog asked to
    // open one that is not there opens beside the program instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Suggests a file name built from the label, with '/' replaced, so "Log/Errors" becomes
// "Log-Errors". An empty result means the dialog was cancelled. ".pdf" is added only when the name
// has no suffix.
QString TQRYMainForm::askPdfName(const QString &what)
{
    QString name = what;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (!m_prompts->SaveFileName(QStringLiteral("Export \"%1\" as PDF").arg(what), ExportFolder(),
                                 QStringLiteral("PDF File (*.pdf)"), name))
        return {};
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    return name;
}

// Runs one print. For the printer, any outcome other than poNoPrinter is reported and returned.
// With no printer, the user can switch to a PDF, and declining clears what this print set on the
// processor. A PDF asks for a file. A preview runs a dialog whose paints reuse the same options.
tPrintOutcome TQRYMainForm::runPrint(tPrintTarget target, const QString &what, const std::function<tPrintOutcome()> &print)
{
    TPrintProcessor &p = m_printOut->Processor();
    if (target == ptPrinter) {
        const tPrintOutcome outcome = print();
        if (outcome != poNoPrinter) {
            reportPrint(outcome, what);
            return outcome;
        }
        // Nothing began: say that there is no printer, and offer the PDF.
        if (m_prompts->Warning(QStringLiteral("There is no printer to print \"%1\" on:\r"
                                              "no printer is set up on this computer.\r\r"
                                              "Do you want to export \"%1\" as PDF instead?")
                                   .arg(what),
                               kYesNo) != mbYes) {
            // What this print was given is not kept for the next one.
            p.SetPrintSummarySingleLine(false);
            tPrintOptions cleared = p.Options();
            cleared.BriefPrint = false;
            p.SetPrintOptions(cleared);
            p.ClearImage();
            return poNothing;
        }
        target = ptPdf;
    }
    // A preview or a PDF is asked for by name: "Prevent Printing" keeps paper
    // from being used and does not stand in their way.
    tPrintOptions options = p.Options();
    options.NoPrint = false;
    p.SetPrintOptions(options);
    // Read before any print runs, because a print clears single-line mode once it has been made.
    const bool singleLine = p.SingleLineMode();
    if (target == ptPdf) {
        const QString name = askPdfName(what);
        if (name.isEmpty())
            return poNothing;
        // Success, failure and the other outcomes are each reported differently, and a failure
        // says why the file could not be written.
        const tPrintOutcome outcome = m_printOut->PrintToPdf(name, print);
        if (outcome == poPrinted)
            ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("%1 Saved as PDF\r%2").arg(what, name));
        else if (outcome == poFailed)
            // A file that could not be written says why, as a save does.
            m_prompts->Error(QStringLiteral("Printing \"%1\" failed.\r%2")
                                 .arg(what, WriteFailureSentence(name, 0, QStringLiteral("The document was ended unfinished."))));
        else
            reportPrint(outcome, what);
        return outcome;
    }
    // The preview paints the pages again whenever it needs them; each time
    // with the same options, which a print clears once it has been made, and
    // with the RUN number the next print will carry.
    tPrintOutcome outcome = poNothing;
    const int runCounter = p.RunCounter();
    QPrintPreviewDialog dialog(&m_printOut->Printer(), this);
    dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Preview - %1").arg(what));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *printer) {
        p.SetPrintOptions(options);
        p.SetPrintSummarySingleLine(singleLine);
        p.SetRunCounter(runCounter);
        outcome = m_printOut->PrintOn(*printer, print);
    });
    dialog.exec();
    // The counter is set back after the dialog, so painting the preview does not use up RUN
    // numbers.
    p.SetRunCounter(runCounter);
    // Only a failure is reported, so a preview that painted is not announced as printed.
    if (outcome == poFailed)
        reportPrint(outcome, what);
    return outcome;
}

// Any outcome other than poPrinted or poFailed shows nothing.
void TQRYMainForm::reportPrint(tPrintOutcome outcome, const QString &what)
{
    if (outcome == poPrinted)
        ShowProcessMessage(mkInformation, clMsgGreen, what + QStringLiteral(" Printed"));
    else if (outcome == poFailed)
        m_prompts->Error(QStringLiteral("Printing \"%1\" failed.\rThe document was ended unfinished.").arg(what));
}

// Prints the Summary List through a dialog that can also write the list to a text file. It does
// nothing during a run or when the page is empty.
void TQRYMainForm::PrintSummary1Click()
{
    if (!m_search || m_search->RunActive())
        return;
    RichPage &page = m_search->Summary().Page();
    if (page.IsEmpty())
        return;
    // With no printer there is nothing to choose in the dialog: the user is
    // told so and offered the PDF, as every other print does.
    if (!m_printOut->PrinterReady()) {
        PrintTextPage(prAllPages, page, summaryPagePrint());
        return;
    }
    tPrintChoice choice;
    // Its file entry writes the text file below, not a PDF.
    if (auto *gui = dynamic_cast<TGuiPrompts *>(m_prompts))
        gui->SetPrintFileEntry(QStringLiteral("Print to File (Text)"));
    if (!m_prompts->PrintDialog(QStringLiteral("Select where to print your Results."), true, choice))
        return;
    if (choice.printToFile) {
        // The dialog's own file name, if it gave one, is where the lines go by default.
        const QFileInfo given(choice.fileName.isEmpty() ? m_lastSaved[0] : choice.fileName);
        QString name = given.fileName().isEmpty() ? QString() : given.absolutePath() + u'/' + given.completeBaseName();
        if (!m_prompts->SaveFileName(QStringLiteral("Save Print Results to File"), QString(),
                                     QStringLiteral("Text File (*.txt);;Any file (*)"), name))
            return;
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".txt");
        // Only emphasis, summary names and summary sizes come from the settings. The other flags
        // are off for a file.
        const tPrintOptions options{false, m_settings.Emphasize, false, false, m_settings.SummaryNames, false,
                                    m_settings.SummarySizes};
        const QStringList lines = PrintFileLines(page, options, m_search->SummaryFormat() == sfSingleLine,
                                                 m_database->MaxPlantNo());
        QString error;
        int written = 0;
        // The write can be stopped through the search control, and the number of lines already
        // written is then reported.
        const tFileWriteResult result = WriteLinesToFile(lines, name, m_search->Control(), &error, &written);
        if (result == fwFailed)
            m_prompts->Error(QStringLiteral("Could not write the Summary List to\r%1\r%2").arg(name, error));
        else if (result == fwStopped)
            ShowProcessMessage(mkWarning, clMsgYellow, QStringLiteral("Print to File Stopped after %1 Lines").arg(written));
        else
            ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Summary List Written to\r") + name);
        return;
    }
    m_printOut->UsePrinter(choice.printerName, choice.copies);
    // The dialog's range is clamped to 0 to 2 before it is cast to tPrintRange.
    PrintTextPage(tPrintRange(std::clamp(choice.range, 0, 2)), page, summaryPagePrint());
}

void TQRYMainForm::SetQuickPrintMode(int mode)
{
    // Example: mode 5 is clamped to 2, "One". The menu entry, the pop-up entry and the menu title
    // are all updated to match.
    m_quickPrintMode = std::clamp(mode, 0, 2);
    const QString name = QLatin1String(kQuickModes[m_quickPrintMode]);
    if (QAction *a = Action(QStringLiteral("Print") + name + u'1'))
        a->setChecked(true);
    if (QAction *a = Action(QStringLiteral("QuickPrint%1").arg(name)))
        a->setChecked(true);
    if (QMenu *m = Menu(QStringLiteral("QuickPrintMenu")))
        m->setTitle(QStringLiteral("Quick Print Mode (%1)").arg(name));
}

// Prints the page that is showing, checked in this order: NoteBook, Selected Plant, Notes, Summary
// List. Nothing prints during a search run or on any other page.
void TQRYMainForm::QuickPrintClick()
{
    if (m_search && !m_search->RunActive() && currentModeTag() == tMainPage::NoteBook && m_noteBook) {
        if (!m_noteBook->Page().IsEmpty())
            m_noteBook->Action(QStringLiteral("PrintPage1"))->trigger();
        return;
    }
    // The plant's own pages print what they show: the Selected Plant page as
    // its own Print button does, the Notes page as the plant's notes.
    TInfoForm *info = m_search ? m_search->Info() : nullptr;
    if (info && !m_search->RunActive() && currentModeTag() == tMainPage::SelectedPlant) {
        if (info->InfoPlant().PlantNumber > 0)
            info->Action(QStringLiteral("PrintButton"))->trigger();
        return;
    }
    if (m_search && !m_search->RunActive() && currentModeTag() == tMainPage::Notes) {
        PrintNotesPage(ptPrinter);
        return;
    }
    if (!m_search || m_search->RunActive() || currentModeTag() != tMainPage::SummaryList)
        return;
    RichPage &page = m_search->Summary().Page();
    if (page.IsEmpty())
        return;
    tPrintRange range = prAllPages;
    if (m_quickPrintMode == 1) {
        range = prSelection;
    } else if (m_quickPrintMode == 2) {
        // The entry at the caret.
        const int caret = page.SelectionStart();
        // Example: caret 40 in a text of 100 selects 40 to 41. A caret at 100 gives an empty
        // selection.
        page.SetSelection(caret, std::min(caret + 1, page.TextLength()));
        range = prSelection;
    }
    SetQuickPrintMode(m_quickPrintMode);
    PrintTextPage(range, page, summaryPagePrint());
}

// Builds an in-memory page holding a header line, a blank line, a "<No Notes>" line when every
// line is blank, and then the note lines. With no current plant, it returns poNothing.
tPrintOutcome TQRYMainForm::PrintNotesPage(tPrintTarget target)
{
    const int plant = m_notesForm ? m_notesForm->Notes().CurrentPlant() : 0;
    if (plant <= 0)
        return poNothing;
    MemoryPage page;
    page.AppendLine(QStringLiteral("Notes for Plant #%1: %2").arg(plant).arg(m_database->GetPlantName(plant)),
                    lsPlantName);
    page.AppendLine(QString(), lsPlain);
    const QStringList lines = m_notesForm->NotesLines();
    // Example: lines "" and "  " join to "  ", which trims to empty, so the placeholder is added
    // and the blank lines still follow it.
    if (lines.join(QString()).trimmed().isEmpty())
        page.AppendLine(QStringLiteral("<No Notes>"), lsPlain);
    for (const QString &line : lines)
        page.AppendLine(line, lsPlain);
    tTextPagePrint print;
    print.pageFace = m_notesForm->NotesEdit()->font().family();
    print.what = QStringLiteral("Notes");
    return PrintTextPage(prAllPages, page, print, target);
}

// Shows the log page and prints it with Emphasize off. The flag is restored afterwards, because
// PrintTextPage reads m_settings.
void TQRYMainForm::PrintLogPageClick(tPrintTarget target)
{
    RichPage &log = m_logPage->Page();
    if (log.IsEmpty())
        return;
    m_modePages->setCurrentWidget(ModePage(tMainPage::LogErrors));
    // The log prints in the plain style throughout; the pages keep their looks.
    const bool emphasis = m_settings.Emphasize;
    m_settings.Emphasize = false;
    tTextPagePrint page;
    page.logPage = true;
    page.pageFace = m_settings.EF.name;
    PrintTextPage(prAllPages, log, page, target);
    m_settings.Emphasize = emphasis;
}

void TQRYMainForm::PrinterSetup1Click()
{
    QPageSetupDialog dialog(&m_printOut->Printer(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.exec();
}

// --- saving ------------------------------------------------------------------

void TQRYMainForm::Save1Click()
{
    if (!m_search)
        return;
    const tEmphasisSettings emphasis = tEmphasisSettings::FromMain(m_settings);
    // Slots 0, 1 and 3 index m_lastSaved and the names in SavePageAs. The NoteBook is saved by its
    // own command.
    switch (currentModeTag()) {
    case tMainPage::SummaryList: {
        const tFontSpec font = m_settings.BF;
        // With emphasis off, plainText is true and the text filters are offered first.
        SavePageAs(m_search->Summary().Page(), 0, !m_settings.Emphasize,
                   [font, emphasis](int style) { return LineStyleFont(font, emphasis, style); });
        break;
    }
    case tMainPage::SelectedPlant: {
        TInfoForm *info = m_search->Info();
        const tInfoFont f = info->Settings().Font;
        const tFontSpec font{f.name, f.size, f.italic, f.bold, f.colour};
        SavePageAs(info->Page(), 1, !m_settings.Emphasize,
                   [font, emphasis](int style) { return LineStyleFont(font, emphasis, style); });
        break;
    }
    case tMainPage::LogErrors: {
        const tFontSpec f = m_settings.EF;
        SavePageAs(m_logPage->Page(), 3, true,
                   [f](int) { return tLineFont{f.name, std::max(8, f.size), f.colour, f.bold, f.italic}; });
        break;
    }
    case tMainPage::NoteBook:
        if (m_noteBook)
            m_noteBook->Action(QStringLiteral("SavePage1"))->trigger();
        break;
    default:
        break;
    }
}

// Asks for a file name and a format, then writes the page as RTF, UTF-8 text or Latin-1 text. It
// returns false for an empty page, a slot outside 0 to 3, a cancelled dialog or a failed write.
// The name is remembered per slot only after a successful save.
bool TQRYMainForm::SavePageAs(RichPage &page, int slot, bool plainText, const std::function<tLineFont(int)> &styleFont)
{
    if (page.IsEmpty() || slot < 0 || slot > 3)
        return false;
    static const char *const names[] = {"Summary List", "Selected Plant", "NoteBook", "Log/Errors Edit"};
    const QString display = QLatin1String(names[slot]);
    // The page's own kind of file is offered first.
    const QList<int> order = plainText ? QList<int>{skText, skLatin1, skRtf, skAny} : QList<int>{skRtf, skText, skLatin1, skAny};
    QStringList filters;
    for (int k : order)
        filters << QLatin1String(kSaveFilters[k]);
    QString name = m_lastSaved[slot].isEmpty() ? display : m_lastSaved[slot];
    const QFileInfo last(name);
    // Example: "/docs/run.rtf" becomes "/docs/run". The first time, "Summary List" has the path
    // "." and is used as it is.
    name = last.path() == QLatin1String(".") ? last.completeBaseName() : last.path() + u'/' + last.completeBaseName();
    if (!m_prompts->SaveFileName(QStringLiteral("Save \"%1\" to File").arg(display), QString(),
                                 filters.join(QStringLiteral(";;")), name))
        return false;
    // The chosen index refers to the offered order, not to kSaveFilters. Example: with plainText
    // false, index 1 means skText.
    const int chosen = m_prompts->LastSaveFilter();
    int kind = chosen >= 0 && chosen < order.size() ? order.at(chosen) : skAny;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // For "Any file", the suffix decides: "rtf" gives RTF, "txt" gives text, and anything else
    // takes the first offered kind.
    if (kind == skAny)
        kind = suffix == QLatin1String("rtf") ? skRtf : suffix == QLatin1String("txt") ? skText : order.first();
    // An extension is added only when the name has none.
    if (suffix.isEmpty())
        name += kind == skRtf ? QStringLiteral(".rtf") : QStringLiteral(".txt");
    const QByteArray data = kind == skRtf ? PageRtf(page, styleFont)
                                          : PageText(page, kind == skLatin1 ? teLatin1 : teUtf8);
    QString error;
    if (!SaveFileWhole(name, data, &error)) {
        m_prompts->Error(QStringLiteral("Could not save \"%1\" to\r%2\r%3").arg(display, name, error));
        return false;
    }
    m_lastSaved[slot] = name;
    ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("%1 Saved to\r%2").arg(display, name));
    return true;
}
