// Printing and saving through the main window over the sample database: the
// Summary List into a PDF and through the print dialog (ranges, names only,
// print-to-file with Stop), Quick Print, the log page, the Selected Plant
// page with its photo, the preview, saving as RTF and text, and failures
// reported. PDFs are read back with poppler's tools, RTF with unrtf.
#include "MainWindowHarness.h"

#include "core/base/RunControl.h"
#include "core/print/PrintOut.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/MsgPanel.h"
#include "paint/PrintOutUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDirIterator>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>

namespace {

using tRun = tMainWindowRun;

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &file) { return run("pdftotext", {"-layout", file, "-"}); }

int pdfPages(const QString &file)
{
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The words of the body lines of a printed text, page headers left out.
QStringList bodyLines(const QString &text)
{
    QStringList out;
    for (QString line : text.split('\n')) {
        line = line.simplified();
        if (line.isEmpty() || line.contains(" Query V") || line.contains("DATE: ") || line.startsWith("\f"))
            continue;
        out << line;
    }
    return out;
}

QStringList pageLines(const RichPage &page)
{
    QStringList out;
    for (int i = 0; i < page.LineCount(); ++i)
        if (!page.LineText(i).simplified().isEmpty())
            out << page.LineText(i).simplified();
    return out;
}

// The words pdftotext finds on the pages, in reading order, the page's
// width and how far right the rightmost word reaches (points).
struct tPdfWords {
    QStringList words;
    double pageWidth = 0;
    double right = 0;
};

tPdfWords pdfWords(const QString &file)
{
    const QString xml = run("pdftotext", {"-bbox", file, "-"});
    tPdfWords w;
    w.pageWidth = QRegularExpression("<page width=\"([0-9.]+)\"").match(xml).captured(1).toDouble();
    auto it = QRegularExpression("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                                 "yMax=\"[0-9.]+\">([^<]*)</word>")
                  .globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        w.right = std::max(w.right, m.captured(1).toDouble());
        w.words << m.captured(2);
    }
    return w;
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstPrint : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QTemporaryDir m_out;

    // A Basic search with nothing ticked: the first plants up to the limit.
    void search(tRun &r)
    {
        r.showPage(tMainPage::QuickSearches);
        r.form->QuickPages()->setCurrentWidget(r.form->QuickPage(0));
        r.action("Start1")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return r.form->RunState() == rsIdle; }, 20000));
        QVERIFY(r.view().Summary().SummaryCount() > 40);
        r.showPage(tMainPage::SummaryList);
    }
    QString out(const QString &name) const { return m_out.path() + '/' + name; }
    // The line of the n-th leader of the Summary List (0 the first).
    static int leaderLine(const RichPage &page, int n)
    {
        for (int i = 0; i < page.LineCount(); ++i)
            if (LeaderNumber(page.LineText(i)) > 0 && n-- == 0)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A new user's machine: no printer set up, none the default. Printer
        // lists come from the print server; this one is never there.
        qputenv("CUPS_SERVER", QFile::encodeName(m_out.path() + "/no-print-server"));
        START_OVER_SAMPLE_COPIES(m_copies);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils missing");
        QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
    }

    // The prints that go straight to the printer, with no printer: the user
    // is told there is none and offered the PDF; nothing claims it printed,
    // nothing reports a document ended unfinished.
    void directPrintsWithNoPrinterOfferPdf_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("takePdf");
        QTest::newRow("Quick Print, PDF taken") << "quick" << true;
        QTest::newRow("Quick Print, PDF refused") << "quick" << false;
        QTest::newRow("Print+Photo of the Selected Plant page") << "plant" << true;
        QTest::newRow("Print+Photo refused") << "plant" << false;
        QTest::newRow("Print Log Page") << "log" << true;
        QTest::newRow("Print Summary List") << "summary" << true;
        QTest::newRow("Print Summary List refused") << "summary" << false;
    }
    void directPrintsWithNoPrinterOfferPdf()
    {
        QFETCH(QString, command);
        QFETCH(bool, takePdf);
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        QVERIFY(!r.form->PrintOutForm()->PrinterReady());
        const QString pdf = out(QString("noprinter-%1-%2.pdf").arg(command).arg(takePdf));
        r.prompts.answers << (takePdf ? mbYes : mbNo);
        r.prompts.texts << pdf;
        QString want, what;
        if (command == "quick" || command == "summary") {
            const RichPage &page = r.view().Summary().Page();
            want = page.LineText(leaderLine(page, 0) + 1);
            what = "Summary List";
            r.action(command == "quick" ? "QuickPrintButton" : "PrintSummary1")->trigger();
        } else if (command == "plant") {
            TInfoForm *info = r.view().Info();
            r.view().Summary().FirstSummaryPlant();
            info->ShowPlantInfo(0);
            if (!info->Action("PrintPhoto1")->isChecked())
                info->Action("PrintPhoto1")->trigger();
            QCOMPARE(info->Action("PrintButton")->text(), QString("Print+Photo"));
            want = info->Page().LineText(1);
            what = "Selected Plant";
            info->Action("PrintButton")->trigger();
        } else {
            want = "Nothing to print on";
            r.form->LogMessageForced(want);
            what = "Log/Errors";
            r.form->findChild<QAction *>("PrintLogPage1")->trigger();
        }
        const QString messages = r.prompts.messageTexts().join('|');
        // No print dialog with nothing in it to choose.
        for (const auto &asked : r.prompts.asked)
            QVERIFY(asked.what != "print");
        QVERIFY2(messages.contains(QString("There is no printer to print \"%1\" on").arg(what)), qPrintable(messages));
        QVERIFY2(!messages.contains("ended unfinished"), qPrintable(messages));
        QVERIFY(!r.form->MsgForm()->MessageText().contains("Printed"));
        if (!takePdf) {
            QVERIFY(!QFile::exists(pdf));
            QVERIFY(!r.form->PrintOutForm()->Processor().Image().present);
            return;
        }
        QVERIFY(QFile::exists(pdf));
        QVERIFY2(pdfText(pdf).simplified().contains(want.simplified()), qPrintable(want));
        // Where the PDF went is said.
        QCOMPARE(r.form->MsgForm()->MessageText(), what + " Saved as PDF\r" + pdf);
    }

    // The tool bar's Print button on the plant's own pages: grey while no
    // plant is shown, enabled once one is, and a click prints the page in
    // front; on this machine without a printer, into the PDF the user takes.
    void toolBarPrintOnThePlantsPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("what");
        QTest::newRow("Selected Plant") << int(tMainPage::SelectedPlant) << "Selected Plant";
        QTest::newRow("Notes") << int(tMainPage::Notes) << "Notes";
    }
    void toolBarPrintOnThePlantsPages()
    {
        QFETCH(int, page);
        QFETCH(QString, what);
        const auto tag = tMainPage(page);
        tRun r;
        QVERIFY(m_copies.Start(r));
        QToolButton *print = r.toolButton("QuickPrintButton");
        QVERIFY(print);
        r.clickPage(tag);
        QVERIFY(!print->isEnabled());

        r.showPlant(90);
        r.clickPage(tag);
        QVERIFY(print->isEnabled());
        const QString pdf = out(QString("toolbar-%1.pdf").arg(page));
        r.prompts.answers << mbYes;
        r.prompts.texts << pdf;
        QTest::mouseClick(print, Qt::LeftButton, {}, QPoint(6, print->height() / 2));
        QVERIFY2(r.prompts.messageTexts().join('|').contains(QString("There is no printer to print \"%1\" on").arg(what)),
                 qPrintable(r.prompts.messageTexts().join('|')));
        QVERIFY(QFile::exists(pdf));
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains("Grevillea 'Robyn Gordon'"), qPrintable(text.left(300)));
        if (tag == tMainPage::Notes) {
            QVERIFY2(text.contains("Notes for Plant #90"), qPrintable(text.left(300)));
            QVERIFY(text.contains("Planted two by the front fence in autumn 2021."));
        } else {
            QVERIFY(text.contains("Red Spider Terminal"));
            QVERIFY(!text.contains("Planted two by the front fence"));
        }
        QVERIFY(r.form->MsgForm()->MessageText().contains(what + " Saved as PDF"));

        // Cleared ("Clear Info", "Clear Notes"), the page has nothing to print again.
        QTest::mouseClick(r.toolButton("ResetInfoButton"), Qt::LeftButton);
        QVERIFY(!print->isEnabled());
    }

    // The Selected Plant page's own Print button and its print entries are
    // grey while the page shows no plant (at start, after "Clear Info"):
    // there is nothing to print then.
    void selectedPlantPrintOnlyWithAPlant()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        TInfoForm *info = r.view().Info();
        r.clickPage(tMainPage::SelectedPlant);
        QToolButton *button = nullptr;
        for (QToolButton *b : info->findChildren<QToolButton *>())
            if (b->defaultAction() == info->Action("PrintButton"))
                button = b;
        QVERIFY(button);
        const QStringList entries{"PrintButton", "Print1", "PrintPreview1", "ExportPdf1"};
        auto enabled = [&] {
            QStringList on;
            for (const QString &name : entries)
                if (info->Action(name)->isEnabled())
                    on << name;
            return on;
        };
        QVERIFY(!button->isEnabled());
        QCOMPARE(enabled(), QStringList());

        r.showPlant(90);
        r.clickPage(tMainPage::SelectedPlant);
        QVERIFY(button->isEnabled());
        QCOMPARE(enabled(), entries);

        QTest::mouseClick(r.toolButton("ResetInfoButton"), Qt::LeftButton);
        QCOMPARE(info->InfoPlant().PlantNumber, 0);
        QVERIFY(!button->isEnabled());
        QCOMPARE(enabled(), QStringList());
        // A click on the grey button prints nothing.
        r.prompts.asked.clear();
        const QString pdf = out("nothing.pdf");
        TPrintOutForm::MakePdfPrinter(r.form->PrintOutForm()->Printer(), pdf);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
    }

    // The Summary List's print dialog: its file entry writes the text file
    // of print-to-file and is named for it, and the type and file name shown
    // with it say the same; the next dialog, the photo's, writes a PDF and
    // keeps the dialog's own name.
    void printDialogNamesTheTextFileEntry()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        TGuiPrompts gui(r.form.get());
        auto entriesOf = [&](bool selection) {
            QStringList entries;
            QTimer::singleShot(300, r.form.get(), [&] {
                auto *dialog = r.form->findChild<QPrintDialog *>("PrintDialog");
                if (!dialog)
                    return;
                for (QComboBox *box : dialog->findChildren<QComboBox *>())
                    for (int i = 0; i < box->count(); ++i)
                        entries << box->itemText(i);
                // What the dialog says beside the entry chosen: its type, the file.
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    if (label->isVisible())
                        entries << "label: " + label->text();
                for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
                    if (edit->isVisible() && !edit->text().isEmpty())
                        entries << "file: " + edit->text();
                dialog->reject();
            });
            tPrintChoice choice;
            const bool accepted = gui.PrintDialog("Select where to print your Results.", selection, choice);
            return accepted ? QStringList{"accepted"} : entries;
        };
        gui.SetPrintFileEntry("Print to File (Text)");
        QStringList entries = entriesOf(true);
        QVERIFY2(entries.contains("Print to File (Text)"), qPrintable(entries.join('|')));
        QVERIFY(!entries.contains("Print to File (PDF)"));
        // One choice: nothing beside the text entry speaks of a PDF.
        QVERIFY2(!entries.join('|').contains("PDF", Qt::CaseInsensitive), qPrintable(entries.join('|')));
        entries = entriesOf(false);
        QVERIFY2(entries.contains("Print to File (PDF)"), qPrintable(entries.join('|')));
    }

    // Lines wider than the page go on over continuation lines: every word is
    // printed, none past the page's right edge; a word wider than the page
    // is broken where the edge comes.
    void longLinesWrapInsideThePage()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        QStringList words;
        for (int i = 1; i <= 60; ++i)
            words << QString("word%1").arg(i);
        QStringList tabbed;
        for (int i = 1; i <= 40; ++i)
            tabbed << QString("grower%1").arg(i);
        const QString unbroken(260, 'x');
        r.form->LogMessageForced(words.join(' '));
        r.form->LogMessageForced("Growers:\t" + tabbed.join(' '));
        r.form->LogMessageForced(unbroken);
        const QString pdf = out("wrapped.pdf");
        r.prompts.texts << pdf;
        r.form->findChild<QAction *>("PrintLogPdf1")->trigger();
        const tPdfWords printed = pdfWords(pdf);
        QVERIFY(printed.pageWidth > 0);
        QVERIFY2(printed.right <= printed.pageWidth, qPrintable(QString("%1 > %2").arg(printed.right).arg(printed.pageWidth)));
        qsizetype at = 0;
        for (const QString &word : words + QStringList{"Growers:"} + tabbed) {
            const qsizetype found = printed.words.indexOf(word, at);
            QVERIFY2(found >= 0, qPrintable(word));
            at = found + 1;
        }
        QCOMPARE(printed.words.filter(QRegularExpression("^x+$")).join(QString()), unbroken);
    }

    // The Selected Plant page's print is named after its plant, as the
    // viewer's print of it is, and is announced once.
    void selectedPlantPrintNamedAfterThePlant()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        TInfoForm *info = r.view().Info();
        r.view().Summary().FirstSummaryPlant();
        info->ShowPlantInfo(0);
        const int plant = info->InfoPlant().PlantNumber;
        QVERIFY(plant > 0);
        QStringList announced;
        r.form->MsgForm()->SetMsgPanelLogMode(true);
        r.form->MsgForm()->SetStartupLog([&announced](const QString &line) { announced << line; });
        const QString pdf = out("titled.pdf");
        TPrintOutForm::MakePdfPrinter(r.form->PrintOutForm()->Printer(), pdf);
        info->Action("Print1")->trigger();
        const QString title = QRegularExpression("Title:\\s+(\\S+)").match(run("pdfinfo", {pdf})).captured(1);
        QCOMPARE(title, QString::asprintf("Plantora_Plant_#%05d", plant));
        QCOMPARE(announced.filter("Selected Plant Printed").size(), 1);
    }

    // A base-photo mode kept in the preferences is the one the menu shows;
    // the first time the user then asks for base photos, the notice comes,
    // once in the run.
    void basePhotoModeShownAndNoticedOnce()
    {
        tRun r;
        QVERIFY(m_copies.Start(r, [&r](const QString &) {
            QDir().mkpath(r.home + "/config/Korvane");
            QFile f(r.home + "/config/Korvane/Plantora.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Software/Korvane/Plantora/PhotoSettings]\nBasePhotosMode=1\n");
        }));
        auto *menu = r.form->findChild<QMenu *>("PhotographsMenu");
        QVERIFY(menu);
        auto base = [&r](int mode) { return r.form->findChild<QAction *>(QString("BasePhotos%1").arg(mode)); };
        menu->popup(r.form->mapToGlobal(QPoint(20, 20)));
        QVERIFY(base(1)->isChecked());
        QVERIFY(!base(2)->isChecked() && !base(0)->isChecked());
        menu->hide();
        const qsizetype before = r.prompts.messageTexts().size();
        base(2)->trigger();
        QCOMPARE(r.prompts.messageTexts().size(), before + 1);
        QVERIFY(r.prompts.messageTexts().last().startsWith("You have requested inclusion of Base Plant Photos."));
        base(1)->trigger();
        base(0)->trigger();
        base(2)->trigger();
        QCOMPARE(r.prompts.messageTexts().size(), before + 1);
    }

    void summaryListToPdfWithHeadersAndPageBreaks()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        r.action("PrintRUN1")->trigger();
        r.prompts.texts << QString("Spring Planting List");
        r.action("AddHeader1")->trigger();
        QVERIFY(r.action("AddHeader1")->isChecked());
        QCOMPARE(r.prompts.asked.last().caption, QString("Additional Header Line"));

        const QString pdf = out("summary.pdf");
        r.prompts.texts << pdf;
        r.action("PrintSummaryPdf1")->trigger();
        const QString text = pdfText(pdf);
        const int pages = pdfPages(pdf);
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        // Every page begins with the header, the RUN number and the extra line.
        QCOMPARE(int(text.count("Native Plant Society Query V")), pages);
        QCOMPARE(int(text.count(QRegularExpression("RUN 1 +DATE: \\d+/[A-Z][a-z]{2}/\\d{4} +TIME: "))), pages);
        QCOMPARE(int(text.count("Spring Planting List")), pages);
        // The body is the page, line for line, whatever page a line fell on.
        QStringList body = bodyLines(text);
        body.removeAll("Spring Planting List");
        QStringList want = pageLines(r.view().Summary().Page());
        QCOMPARE(body.first(), want.first());
        QCOMPARE(body.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            QCOMPARE(QString(body.at(i)).remove(' '), QString(want.at(i)).remove(' '));
        // Emphasised names print in the bold italic emphasis face.
        QVERIFY(run("pdffonts", {pdf}).contains("BoldItalic"));

        // The next print counts on; with the major criteria of the Basic run.
        r.action("PrintCriteria1")->trigger();
        const QString again = out("summary2.pdf");
        r.prompts.texts << again;
        r.action("PrintSummaryPdf1")->trigger();
        const QString text2 = pdfText(again);
        QVERIFY(text2.contains(QRegularExpression("RUN 2 +DATE: ")));
        QCOMPARE(int(text2.count("Major Selection Criteria (\"+\" = \"OR\", \"&\" = \"AND\", \"!\" = \"NOT\")")), 1);
        QVERIFY(text2.contains(QRegularExpression("\\n\\s*Form: ")));
    }

    void printDialogRangesNamesOnlyAndQuickPrint()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        RichPage &page = r.view().Summary().Page();
        QPrinter &printer = r.form->PrintOutForm()->Printer();

        // The selection range: the entry at the caret, through the dialog.
        const int second = leaderLine(page, 1);
        const int third = leaderLine(page, 2);
        page.SetCaret(page.LineStart(second) + 1);
        const QString secondName = page.LineText(second + 1);
        const QString thirdName = page.LineText(third + 1);
        TPrintOutForm::MakePdfPrinter(printer, out("selection.pdf"));
        tPrintChoice selection;
        selection.range = 1;
        r.prompts.printChoices << selection;
        r.action("PrintSummary1")->trigger();
        QCOMPARE(r.prompts.asked.last().what, QString("print"));
        QCOMPARE(r.prompts.asked.last().caption, QString("Select where to print your Results."));
        QStringList body = bodyLines(pdfText(out("selection.pdf")));
        QVERIFY2(body.contains(secondName.simplified()), qPrintable(body.join('|')));
        QVERIFY(!body.contains(thirdName.simplified()));
        QCOMPARE(body.first().remove(' '), page.LineText(second).simplified().remove(' '));

        // Cancel prints nothing.
        QFile::remove(out("selection.pdf"));
        r.action("PrintSummary1")->trigger();
        QVERIFY(!QFile::exists(out("selection.pdf")));

        // Names only: number, count and name for each entry.
        r.action("SummaryNames1")->trigger();
        QVERIFY(r.action("QuickPrintNames1")->isChecked());
        TPrintOutForm::MakePdfPrinter(printer, out("names.pdf"));
        r.prompts.printChoices << tPrintChoice{};
        r.action("PrintSummary1")->trigger();
        body = bodyLines(pdfText(out("names.pdf")));
        QCOMPARE(body.size(), r.view().Summary().SummaryCount());
        const tPlantInfo firstPlant = r.view().Summary().ExtractLeaderData(page.LineText(leaderLine(page, 0)));
        QVERIFY2(body.first().startsWith(QString::number(firstPlant.PlantNumber) + ' '), qPrintable(body.first()));
        QVERIFY(body.first().endsWith(page.LineText(leaderLine(page, 0) + 1).simplified()));
        r.action("SummaryNames1")->trigger();

        // Quick Print "One" from the button's pop-up: the entry at the caret.
        page.SetCaret(page.LineStart(third) + 1);
        TPrintOutForm::MakePdfPrinter(printer, out("one.pdf"));
        r.form->findChild<QMenu *>("QuickPrintPopup")->findChild<QAction *>("QuickPrintOne")->trigger();
        QCOMPARE(r.form->Menu("QuickPrintMenu")->title(), QString("Quick Print Mode (One)"));
        QVERIFY(r.action("PrintOne1")->isChecked());
        body = bodyLines(pdfText(out("one.pdf")));
        QVERIFY(body.contains(thirdName.simplified()));
        QVERIFY(!body.contains(secondName.simplified()));
        // The button prints in that mode; the submenu only sets the mode.
        r.action("PrintAll1")->trigger();
        QCOMPARE(r.form->Menu("QuickPrintMenu")->title(), QString("Quick Print Mode (All)"));
        TPrintOutForm::MakePdfPrinter(printer, out("all.pdf"));
        r.action("QuickPrintButton")->trigger();
        QCOMPARE(bodyLines(pdfText(out("all.pdf"))).size(), pageLines(page).size());
    }

    void printToFileHonoursStop()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        RichPage &page = r.view().Summary().Page();
        // The print dialog is shown where there is a printer to choose.
        TPrintOutForm::MakePdfPrinter(r.form->PrintOutForm()->Printer(), out("unused.pdf"));
        tPrintChoice toFile;
        toFile.printToFile = true;

        // The whole list, every line as it stands.
        r.prompts.printChoices << toFile;
        r.prompts.texts << out("lines.txt");
        r.action("PrintSummary1")->trigger();
        QCOMPARE(r.prompts.asked.last().caption, QString("Save Print Results to File"));
        QCOMPARE(QString::fromUtf8(readFile(out("lines.txt"))), page.PlainText());
        QCOMPARE(r.form->RunState(), rsIdle);

        // Stop from the tool bar while the lines are written.
        r.view().Control().SetPump(
            [](bool wait) {
                QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            },
            0);
        bool stopEnabled = false;
        QTimer::singleShot(0, r.form.get(), [&] {
            stopEnabled = r.action("StopButton")->isEnabled();
            r.action("StopButton")->trigger();
        });
        r.prompts.printChoices << toFile;
        r.prompts.texts << out("stopped.txt");
        r.action("PrintSummary1")->trigger();
        QVERIFY(stopEnabled);
        const QStringList written = QString::fromUtf8(readFile(out("stopped.txt"))).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!written.isEmpty());
        QVERIFY2(written.size() < page.LineCount() / 2, qPrintable(QString::number(written.size())));
        QCOMPARE(written.first(), page.LineText(0));
        QCOMPARE(r.form->RunState(), rsIdle);
        QVERIFY(r.form->MsgForm()->MessageText().contains("Print to File Stopped"));
    }

    void previewShowsTheSamePages()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        r.prompts.texts << out("preview.pdf");
        r.action("PrintSummaryPdf1")->trigger();
        int previewPages = -1;
        QTimer::singleShot(0, r.form.get(), [&] {
            auto *dialog = r.form->findChild<QPrintPreviewDialog *>("PrintPreviewDialog");
            if (!dialog)
                return;
            if (auto *widget = dialog->findChild<QPrintPreviewWidget *>())
                previewPages = widget->pageCount();
            dialog->reject();
        });
        r.action("PrintSummaryPreview1")->trigger();
        QCOMPARE(previewPages, pdfPages(out("preview.pdf")));
        // A preview is not a print: the RUN counter stays.
        QCOMPARE(r.form->PrintOutForm()->Processor().RunCounter(), 1);

        // The printer setup is the platform's page setup dialog on the current printer.
        bool setupShown = false;
        QTimer::singleShot(0, r.form.get(), [&] {
            if (auto *dialog = r.form->findChild<QDialog *>("PrinterSetupDialog")) {
                setupShown = true;
                dialog->reject();
            }
        });
        r.action("PrinterSetup1")->trigger();
        QVERIFY(setupShown);
    }

    void logPageAndSelectedPlantWithPhoto()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        // The log prints in the plain face; the option is back afterwards.
        r.form->LogMessageForced("Printing test line");
        r.prompts.texts << out("log.pdf");
        r.form->findChild<QAction *>("PrintLogPdf1")->trigger();
        QVERIFY(pdfText(out("log.pdf")).contains("Printing test line"));
        QVERIFY(!run("pdffonts", {out("log.pdf")}).contains("BoldItalic"));
        QVERIFY(r.action("Emphasize1")->isChecked());

        // The Selected Plant page with the photo that is shown.
        TInfoForm *info = r.view().Info();
        r.view().Summary().FirstSummaryPlant();
        info->ShowPlantInfo(0);
        QVERIFY(!info->Page().IsEmpty());
        QDirIterator photos(QStringLiteral(PLANTORA_APP_DIR "/Photos"), {"*F.jpg"}, QDir::Files,
                            QDirIterator::Subdirectories);
        QVERIFY(photos.hasNext());
        QVERIFY(r.form->PrintOutForm()->LoadPhotoImage(photos.next()));
        if (!info->Action("PrintPhoto1")->isChecked())
            info->Action("PrintPhoto1")->trigger();
        r.prompts.texts << out("plant.pdf");
        info->Action("ExportPdf1")->trigger();
        const QString text = pdfText(out("plant.pdf"));
        QVERIFY2(text.contains(info->Page().LineText(1).simplified()), qPrintable(text.left(400)));
        QVERIFY(text.contains("Height:"));
        const QStringList images = run("pdfimages", {"-list", out("plant.pdf")}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 3); // two heading lines and the photo
        QVERIFY(!r.form->PrintOutForm()->Processor().Image().present);

        // The print on the printer says it printed.
        TPrintOutForm::MakePdfPrinter(r.form->PrintOutForm()->Printer(), out("plant-printer.pdf"));
        info->Action("Print1")->trigger();
        QVERIFY(QFile::exists(out("plant-printer.pdf")));
        QVERIFY(r.form->MsgForm()->MessageText().contains("Printed"));
    }

    void failedPrintIsReportedNotAnnounced()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        const QString missing = out("no-such-folder/summary.pdf");
        // The message says why, as a save's does.
        QFile standing(out("a-file"));
        QVERIFY(standing.open(QIODevice::WriteOnly));
        standing.close();
        const struct {
            QString file, why;
        } cases[] = {
            {missing, "Its folder does not exist."},
            {out("a-file/summary.pdf"), "A file is in its folder's place."},
        };
        for (const auto &c : cases) {
            r.prompts.texts << c.file;
            r.action("PrintSummaryPdf1")->trigger();
            QVERIFY(!QFile::exists(c.file));
            const QString said = r.prompts.messageTexts().last();
            QVERIFY2(said.startsWith("Printing \"Summary List\" failed") && said.endsWith(c.why), qPrintable(said));
        }
        QCOMPARE(QFileInfo(out("a-file")).size(), 0);
        QVERIFY(!r.form->MsgForm()->MessageText().contains("PDF"));

        // On the printer: the Selected Plant page does not claim it printed.
        TInfoForm *info = r.view().Info();
        r.view().Summary().FirstSummaryPlant();
        info->ShowPlantInfo(0);
        TPrintOutForm::MakePdfPrinter(r.form->PrintOutForm()->Printer(), missing);
        const int before = int(r.prompts.messageTexts().size());
        info->Action("Print1")->trigger();
        QCOMPARE(int(r.prompts.messageTexts().size()), before + 1);
        QVERIFY(!r.form->MsgForm()->MessageText().contains("Selected Plant Printed"));
    }

    void savesAsRtfAndTextWholeOrNotAtAll()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        search(r);
        RichPage &page = r.view().Summary().Page();
        // Emphasised: the RTF filter comes first.
        r.prompts.texts << out("Summary List");
        r.prompts.saveFilters << 0;
        r.action("Save1")->trigger();
        QCOMPARE(r.prompts.asked.last().caption, QString("Save \"Summary List\" to File"));
        QCOMPARE(r.form->LastSavedName(0), out("Summary List.rtf"));
        if (!QStandardPaths::findExecutable("unrtf").isEmpty()) {
            const QString back = run("unrtf", {"--text", out("Summary List.rtf")});
            for (int n : {0, 1, 5})
                QVERIFY2(back.contains(page.LineText(leaderLine(page, n) + 1)), qPrintable(back.left(300)));
        }
        // Latin-1 text, the third filter of an emphasised page.
        r.prompts.texts << out("latin1.txt");
        r.prompts.saveFilters << 2;
        r.action("Save1")->trigger();
        QCOMPARE(readFile(out("latin1.txt")), page.PlainText().toLatin1());

        // Plain text mode offers text first, in UTF-8.
        r.action("Emphasize1")->trigger();
        QVERIFY(!r.action("Emphasize1")->isChecked());
        r.prompts.texts << out("plain");
        r.prompts.saveFilters << 0;
        r.action("Save1")->trigger();
        QCOMPARE(QString::fromUtf8(readFile(out("plain.txt"))), page.PlainText());

        // The Selected Plant page.
        r.view().Summary().FirstSummaryPlant();
        r.view().Info()->ShowPlantInfo(0);
        r.showPage(tMainPage::SelectedPlant);
        r.prompts.texts << out("plant.txt");
        r.prompts.saveFilters << 0;
        r.action("Save1")->trigger();
        QCOMPARE(QString::fromUtf8(readFile(out("plant.txt"))), r.view().Info()->Page().PlainText());

        // A file that cannot be written: the error, no name kept, nothing replaced.
        r.showPage(tMainPage::SummaryList);
        r.prompts.texts << out("missing/list.txt");
        r.prompts.saveFilters << 0;
        r.action("Save1")->trigger();
        QVERIFY(r.prompts.messageTexts().last().startsWith("Could not save \"Summary List\""));
        QCOMPARE(r.form->LastSavedName(0), out("plain.txt"));
    }

    // The nine positions of a photo alone on a page, by its box on the
    // rendered page.
    void ninePhotoPositions()
    {
        TPrintOutForm form;
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::red);
        form.SetBorder(false);
        form.SetParams(1, QString(), QString(), QString());
        for (int loc = plTopLeft; loc <= plBotRight; ++loc) {
            QVERIFY(form.SetImage(image, "00001F.jpg"));
            const QString pdf = out(QString("photo%1.pdf").arg(loc));
            QCOMPARE(form.PrintToPdf(pdf, [&] { return form.PrintPicture(0.3, loc); }), poPrinted);
            QCOMPARE(run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size(), 3);
            run("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, out(QString("photo%1").arg(loc))});
            const QImage page(out(QString("photo%1.png").arg(loc)));
            QVERIFY(!page.isNull());
            QRect box;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                        box = box.united(QRect(x, y, 1, 1));
                }
            QVERIFY(!box.isEmpty());
            const int col = (loc - 1) % 3, row = (loc - 1) / 3;
            const double w = page.width(), h = page.height();
            const double cx = box.center().x() / w, cy = box.center().y() / h;
            const QString where = QString("position %1: box %2,%3 %4x%5 on %6x%7")
                                      .arg(loc).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                      .arg(page.width()).arg(page.height());
            QVERIFY2(col == 0 ? box.left() < 0.1 * w : col == 1 ? qAbs(cx - 0.5) < 0.05 : box.right() > 0.9 * w,
                     qPrintable(where));
            QVERIFY2(row == 0 ? box.top() < 0.1 * h : row == 1 ? qAbs(cy - 0.5) < 0.05 : box.bottom() > 0.9 * h,
                     qPrintable(where));
            // The aspect ratio is kept.
            QVERIFY2(qAbs(double(box.width()) / box.height() - 2.0) < 0.15, qPrintable(where));
        }
    }
};

QTEST_MAIN(TstPrint)
#include "tst_print.moc"
