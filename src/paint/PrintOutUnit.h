// PrintOutUnit: the print processor TPrintOutForm, created at start-up and
// never shown. It holds the current printer, the photo to be printed
// (LocalPhotoImage) and the processor of the core, and paints what the
// processor plans with a QPainter. A print goes to the current printer, or
// for one call to another one: a PDF printer, a preview's printer.
//
// It is the page painter of its own library below the window and the command
// line: QtGui and Qt Print Support only, no widgets, so plantora-query --pdf
// prints with it on the offscreen platform and links no window code.
#pragma once

#include "core/print/PrintOut.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

class QPrinter;

class TPrintOutForm : public QObject {
    Q_OBJECT
public:
    explicit TPrintOutForm(QObject *parent = nullptr);
    ~TPrintOutForm() override;

    static QString Caption() { return QStringLiteral("Print Processor"); }

    TPrintProcessor &Processor() { return m_processor; }
    // The current printer: what "Printer Setup..." and the print dialog set.
    QPrinter &Printer() { return *m_printer; }
    // True when a print on the current printer can be made: a printer of the
    // system is chosen, or a file is named for it. A machine without a
    // printer has neither until the user names a file.
    bool PrinterReady() const;
    // The print dialog's printer (empty: the current one stays) and copies,
    // for the prints that follow.
    void UsePrinter(const QString &printerName, int copies);
    const QImage &LocalPhotoImage() const { return m_image; }

    // --- settings (the processor's) -------------------------------------------
    void SetPrintOptions(bool NoPrint, bool Emph, bool Criteria, bool Normal, bool BriefPrint, bool RunNo, bool SummSizes)
    {
        m_processor.SetPrintOptions(NoPrint, Emph, Criteria, Normal, BriefPrint, RunNo, SummSizes);
    }
    void SetPrintSummarySingleLine(bool mode) { m_processor.SetPrintSummarySingleLine(mode); }
    void SetPrintoutFonts(const QString &emphasis, const QString &standard) { m_processor.SetPrintoutFonts(emphasis, standard); }
    void SetBaseFontSize(int size) { m_processor.SetBaseFontSize(size); }
    void SetGridFont(const tFontSpec &font) { m_processor.SetGridFont(font); }
    void SetBorder(bool isDrawn) { m_processor.SetBorder(isDrawn); }
    void SetPrintTitle(const QString &title) { m_processor.SetPrintTitle(title); }
    void SetPrintMultiPage(bool on) { m_processor.SetPrintMultiPage(on); }
    void SetPrintoutLogMode(bool mode) { m_processor.SetPrintoutLogMode(mode); }
    bool GetPrintoutLogMode() const { return m_processor.GetPrintoutLogMode(); }
    bool SetParams(int plantNo, const QString &pString, const QString &cString, const QString &altInd)
    {
        return m_processor.SetParams(plantNo, pString, cString, altInd);
    }
    // Copies the picture; false while another document is printing.
    bool SetImage(const QImage &image, const QString &fileName);
    // Loads the photo from a file; an empty name clears the image. False when
    // refused or when the file holds no picture (nothing is changed then).
    bool LoadPhotoImage(const QString &photoFileName);

    // Log lines and information boxes of the processor.
    void SetLog(std::function<void(const QString &)> log) { m_processor.SetLog(std::move(log)); }
    void SetInform(std::function<void(const QString &)> inform) { m_processor.SetInform(std::move(inform)); }

    // --- prints on the current printer ------------------------------------------
    bool BeginPrintDocument() { return m_processor.BeginPrintDocument(); }
    bool EndPrintDocument() { return m_processor.EndPrintDocument(); }
    tPrintOutcome PrintRichEdit(tPrintRange whatToPrint, const RichPage &which,
                                const std::function<bool(int &, int &)> &findSelection = {})
    {
        return m_processor.PrintRichEdit(whatToPrint, which, findSelection);
    }
    tPrintOutcome PrintInfoDetails(const RichPage &which, bool includePhoto)
    {
        return m_processor.PrintInfoDetails(which, includePhoto);
    }
    tPrintOutcome PrintPicture(double printScale, int specified) { return m_processor.PrintPicture(printScale, specified); }
    tPrintOutcome PrintGrid(const tPrintGrid &grid, const QString &title, bool showDate, bool landscape)
    {
        return m_processor.PrintGrid(grid, title, showDate, landscape);
    }

    // --- other printers ----------------------------------------------------------
    // Runs print with every page going to printer (a preview's, a PDF printer).
    tPrintOutcome PrintOn(QPrinter &printer, const std::function<tPrintOutcome()> &print);
    // Runs print into a PDF file.
    tPrintOutcome PrintToPdf(const QString &fileName, const std::function<tPrintOutcome()> &print);
    // A printer writing PDF to fileName at the resolution prints use.
    static void MakePdfPrinter(QPrinter &printer, const QString &fileName);

private:
    class TDevice;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TDevice> m_device;
    TPrintProcessor m_processor;
    QImage m_image;
};
