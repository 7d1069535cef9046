// --pdf: the pages of plantora-query printed as the program prints them, on
// the offscreen platform, so reports can be made from scripts.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/startup/Startup.h"

#include <QCoreApplication>

// The help line lives outside the PLANTORA_HAVE_PRINT block, so commands can show it in builds
// with and without printing.
const char *const kPdfHelp = "  --pdf FILE      also print the pages into the PDF file FILE, as the program prints them\n";

#ifdef PLANTORA_HAVE_PRINT

#include "core/info/InfoPage.h"
#include "core/print/PrintOut.h"
#include "paint/PrintOutUnit.h"

#include <QGuiApplication>

// Chosen before the commands run: a console QCoreApplication unless printing is wanted, otherwise
// a QGuiApplication on the offscreen platform.
std::unique_ptr<QCoreApplication> CreateQueryApplication(int &argc, char **argv, bool print)
{
    if (!print)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Printing needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM is read when QGuiApplication is constructed, so it has to be set just before
    // construction for the offscreen platform to apply.
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

// poNothing counts as success, just like poPrinted. Any other outcome becomes a data error that
// names the PDF file.
int reportOutcome(TQuerySession &session, tPrintOutcome outcome)
{
    if (outcome == poPrinted || outcome == poNothing)
        return ExitOk;
    return session.DataError(QStringLiteral("could not print into %1").arg(session.Context().pdfFile));
}

} // namespace

// Prints the summary list into the PDF file using a private form and a copy of the session
// settings, so the session's own settings are left as they were.
int WriteSummaryPdf(TQuerySession &session)
{
    TPrintOutForm form;
    TPrintProcessor &p = form.Processor();
    tMainSettings s = session.Settings();
    s.SummarySizes = session.Flags().includeSizes;
    s.NoPrinting = false; // asked for on the command line
    ApplyPrintPreferences(p, s, PlantoraVersion());
    tTextPagePrint page;
    page.summaryList = true;
    page.singleLine = session.Flags().format == sfSingleLine;
    page.pageFace = s.BF.name;
    PrepareTextPagePrint(p, s, page, session.Run().CriteriaSearchRun());
    p.SetCriteria({session.Boxes().FormCriteria(), session.Sizes().SizeCriteria(), session.Boxes().SoilCriteria(),
                   session.Boxes().LocnCriteria()});
    p.SetPlantCount(session.Database().MaxPlantNo());
    const RichPage &summary = session.Summary().Page();
    // An empty summary prints nothing and creates no file, but still exits with ExitOk.
    if (summary.IsEmpty())
        return ExitOk;
    return reportOutcome(session, form.PrintToPdf(session.Context().pdfFile,
                                                  [&] { return form.PrintRichEdit(prAllPages, summary); }));
}

// Prints every page given, in order, as one multi-page document; the result goes through
// reportOutcome.
int WriteDescriptionsPdf(TQuerySession &session, const QList<const RichPage *> &pages)
{
    TPrintOutForm form;
    TPrintProcessor &p = form.Processor();
    tMainSettings s = session.Settings();
    ApplyPrintPreferences(p, s, PlantoraVersion());
    p.SetPrintoutFonts(s.EmphasisFace, tInfoSettings().Font.name);
    p.SetPrintOptions(false, s.Emphasize, false, false, false, false, false);
    p.SetPrintTitle(QStringLiteral("Plantora Print"));
    // One document, a page (or more) per plant.
    const tPrintOutcome outcome = form.PrintToPdf(session.Context().pdfFile, [&] {
        // Multi-page mode is switched on before BeginPrintDocument and switched off on both exits,
        // including a failed start, so the processor is not left in multi-page mode.
        p.SetPrintMultiPage(true);
        if (!p.BeginPrintDocument()) {
            p.SetPrintMultiPage(false);
            return poFailed;
        }
        tPrintOutcome result = poPrinted;
        for (const RichPage *page : pages) {
            const tPrintOutcome one = p.PrintInfoDetails(*page, false);
            // The first plant that fails stops the loop, and the pages after it are not printed.
            if (one == poFailed) {
                result = poFailed;
                break;
            }
        }
        // The device's failure flag is read before the document is ended, and it overrides a
        // poPrinted result from the pages.
        const bool failed = p.Device()->Failed();
        p.SetPrintMultiPage(false); // ends the document
        return failed ? poFailed : result;
    });
    return reportOutcome(session, outcome);
}

#else

// Without PLANTORA_HAVE_PRINT, the print flag is ignored and a console application is always made.
// Both PDF writers below answer with a data error.
std::unique_ptr<QCoreApplication> CreateQueryApplication(int &argc, char **argv, bool)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

int WriteSummaryPdf(TQuerySession &session)
{
    return session.DataError(QStringLiteral("--pdf needs the desktop build (PLANTORA_GUI)"));
}

int WriteDescriptionsPdf(TQuerySession &session, const QList<const RichPage *> &)
{
    return session.DataError(QStringLiteral("--pdf needs the desktop build (PLANTORA_GUI)"));
}

#endif
