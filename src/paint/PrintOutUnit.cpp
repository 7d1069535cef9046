/*
 * Paints the core print processor's pages onto a QPrinter. The private TDevice implements the
 * processor's device calls with a QPainter that is open only between BeginDoc and EndDoc, and
 * TPrintOutForm owns the current printer, that device and the photo the device draws. The device
 * keeps a reference to the form's m_image, so SetImage and LoadPhotoImage change what the next
 * DrawImage paints without touching the device. PrintOn points the device at another printer for
 * one call and then back again. PrintToPdf builds on it, writing into a temporary file that
 * replaces the target only after a poPrinted outcome.
 */
#include "paint/PrintOutUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace {

// Colours arrive as $BBGGRR with red in the low byte: 0x0000FF gives QColor(255, 0, 0) and
// 0xFF0000 gives blue.
QColor colourOf(std::uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

} // namespace

// The processor's printer: a QPrinter painted with a QPainter while a
// document is open.
class TPrintOutForm::TDevice : public TPrintDevice {
public:
    // The image is held by reference, so the device always draws whatever picture the form holds
    // at that moment.
    TDevice(QPrinter *printer, const QImage &image) : m_printer(printer), m_image(image) {}

    // elsewhere: the pages go to a preview or a PDF rather than to the
    // current printer, even when that is the same printer object.
    void SetPrinter(QPrinter *printer, bool elsewhere)
    {
        m_printer = printer;
        m_elsewhere = elsewhere;
    }
    QPrinter *Target() const { return m_printer; }

    // This turns true only when BeginDoc's begin succeeds and false once EndDoc ends the painter;
    // the form's busy checks rest on it.
    bool Printing() const override { return m_painter.isActive(); }
    // A preview's or a PDF's printer is always there; the current printer
    // only when a printer or a file is chosen for it.
    bool Ready() const override
    {
        if (m_elsewhere)
            return true;
        // A PDF printer with no file name has nowhere to write, so it counts as not ready.
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            return !m_printer->outputFileName().isEmpty();
        return !m_printer->printerName().isEmpty();
    }
    bool BeginDoc(const QString &title) override
    {
        // The job name a printer lists has no blanks; an exported PDF's
        // title is read by people and keeps them.
        m_printer->setDocName(m_elsewhere && m_printer->outputFormat() == QPrinter::PdfFormat
                                  ? QString(title).replace(QLatin1Char('_'), QLatin1Char(' '))
                                  : title);
        // Reset before begin so a failure in the previous document does not carry into this one; a
        // failed begin leaves Printing false.
        m_failed = false;
        if (!m_painter.begin(m_printer))
            return false;
        return true;
    }
    bool NewPage() override
    {
        if (!m_printer->newPage()) {
            m_failed = true;
            return false;
        }
        return true;
    }
    bool EndDoc() override
    {
        // With no document open there is nothing to close, so this returns true; after a failed
        // BeginDoc or a second EndDoc it also returns true.
        if (!m_painter.isActive())
            return true;
        const bool ok = m_painter.end();
        // Success needs the painter to close, no failed page break or draw on a closed painter,
        // and no error state on the printer.
        return ok && !m_failed && m_printer->printerState() != QPrinter::Error;
    }
    // Sizes are the printable area in device pixels at the printer's resolution, so the margins of
    // the page layout are already taken off.
    int PageWidth() const override { return paintRect().width(); }
    int PageHeight() const override { return paintRect().height(); }
    int DpiX() const override { return m_printer->logicalDpiX(); }
    int DpiY() const override { return m_printer->logicalDpiY(); }
    bool Landscape() const override { return m_printer->pageLayout().orientation() == QPageLayout::Landscape; }
    void SetLandscape(bool on) override
    {
        m_printer->setPageOrientation(on ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void SetFont(const tPrintFont &f) override
    {
        QFont font(f.font.face);
        font.setPointSize(std::max(1, f.font.size));
        font.setBold(f.font.bold);
        font.setItalic(f.font.italic);
        font.setUnderline(f.underline);
        // Binding the font to the printer resolves point sizes at the printer's resolution, so
        // TextWidth and TextHeight measure what is actually painted.
        m_font = QFont(font, m_printer);
        m_colour = colourOf(f.font.colour);
        // The painter takes the font and colour only while a document is open.
        if (m_painter.isActive()) {
            m_painter.setFont(m_font);
            m_painter.setPen(m_colour);
        }
    }
    int TextWidth(const QString &text) override { return QFontMetrics(m_font, m_printer).horizontalAdvance(text); }
    int TextHeight(const QString &) override { return QFontMetrics(m_font, m_printer).height(); }
    void DrawText(int x, int y, const QString &text) override
    {
        if (!check())
            return;
        // The processor's y is the top of the line, while drawText needs the baseline: with an
        // ascent of 40 dots, a line planned at y = 100 has its baseline at 140.
        m_painter.drawText(x, y + QFontMetrics(m_font, m_printer).ascent(), text);
    }
    void DrawTextClipped(int x, int y, const QString &text, int left, int top, int right, int bottom) override
    {
        if (!check())
            return;
        m_painter.save();
        // Built from two corners, so right and bottom are inside the clip; save and restore keep
        // the clip off later draws.
        m_painter.setClipRect(QRect(QPoint(left, top), QPoint(right, bottom)));
        m_painter.drawText(x, y + QFontMetrics(m_font, m_printer).ascent(), text);
        m_painter.restore();
    }
    void DrawTextOnColour(int x, int y, const QString &text, std::uint32_t colour, std::uint32_t background) override
    {
        if (!check())
            return;
        const QFontMetrics fm(m_font, m_printer);
        // The background box is the text's advance by the font's height from y, the same box
        // TextWidth and TextHeight report.
        m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), colourOf(background));
        m_painter.setPen(colourOf(colour));
        m_painter.drawText(x, y + fm.ascent(), text);
        m_painter.setPen(Qt::black);
    }
    void DrawFrame(int left, int top, int right, int bottom, int penWidth) override
    {
        if (!check())
            return;
        m_painter.save();
        // The frame is filled white, so it blanks whatever lies inside it.
        m_painter.setPen(QPen(Qt::black, penWidth));
        m_painter.setBrush(Qt::white);
        m_painter.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
        m_painter.restore();
    }
    void DrawImage(int x, int y, int w, int h) override
    {
        if (!check() || m_image.isNull())
            return;
        // A photo goes onto the page at about 300 dots per inch of its
        // printed size: more only makes the document larger, never sharper.
        const double perDot = 300.0 / std::max(1, m_printer->resolution());
        // Worked example: at 1200 dpi perDot is 0.25, so a 2400 x 1800 dot box needs 600 x 450
        // image pixels. A 4000 x 3000 photo is scaled to 600 x 450, while a 500 x 400 one is drawn
        // as it is. boundedTo keeps scaling from enlarging, and the box sets the aspect.
        const QSize enough(std::max(1, int(std::lround(w * perDot))), std::max(1, int(std::lround(h * perDot))));
        if (m_image.width() > enough.width() || m_image.height() > enough.height())
            m_painter.drawImage(QRect(x, y, w, h),
                                m_image.scaled(enough.boundedTo(m_image.size()), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));
        else
            m_painter.drawImage(QRect(x, y, w, h), m_image);
    }
    bool Failed() const override { return m_failed; }

private:
    QRect paintRect() const { return m_printer->pageLayout().paintRectPixels(m_printer->resolution()); }
    bool check()
    {
        if (!m_painter.isActive())
            m_failed = true;
        return !m_failed;
    }

    QPrinter *m_printer;
    bool m_elsewhere = false;
    const QImage &m_image;
    QPainter m_painter;
    QFont m_font;
    QColor m_colour = Qt::black;
    bool m_failed = false;
};

TPrintOutForm::TPrintOutForm(QObject *parent)
    : QObject(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintOutForm"));
    // m_image is already constructed here, so the device's reference is valid. The processor only
    // gets a pointer, which the destructor clears.
    m_device = std::make_unique<TDevice>(m_printer.get(), m_image);
    m_processor.SetDevice(m_device.get());
}

TPrintOutForm::~TPrintOutForm()
{
    m_processor.SetDevice(nullptr);
}

bool TPrintOutForm::PrinterReady() const { return m_device->Ready(); }

void TPrintOutForm::UsePrinter(const QString &printerName, int copies)
{
    // An empty name keeps the printer already chosen; copies below 1 become 1.
    if (!printerName.isEmpty())
        m_printer->setPrinterName(printerName);
    m_printer->setCopyCount(std::max(1, copies));
}

bool TPrintOutForm::SetImage(const QImage &image, const QString &fileName)
{
    // The processor decides first; m_image changes only when it agrees, so a refusal leaves the
    // previous picture in place.
    if (!m_processor.SetImage(image.width(), image.height(), fileName))
        return false;
    m_image = image;
    return true;
}

bool TPrintOutForm::LoadPhotoImage(const QString &photoFileName)
{
    if (photoFileName.isEmpty()) {
        m_processor.ClearImage();
        return true;
    }
    // While a document is open, a new photo is taken only in multi-page mode.
    if (m_device->Printing() && !m_processor.MultiPage())
        return false;
    m_processor.LogLine(QStringLiteral("> PrintOut: LoadPhotoImage \"%1\"").arg(photoFileName));
    QImageReader reader(photoFileName);
    // Applies the file's orientation tag, so a portrait camera shot prints upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // Pending events run between a possibly long decode and handing the picture on.
    QCoreApplication::processEvents();
    return SetImage(image, photoFileName);
}

tPrintOutcome TPrintOutForm::PrintOn(QPrinter &printer, const std::function<tPrintOutcome()> &print)
{
    // While a document is open the device keeps its target, and the processor's busy rule gives
    // the outcome.
    if (m_device->Printing())
        return print(); // the busy rule answers
    m_device->SetPrinter(&printer, true);
    const tPrintOutcome outcome = print();
    // The device goes back to the current printer whatever outcome print returned.
    m_device->SetPrinter(m_printer.get(), false);
    return outcome;
}

void TPrintOutForm::MakePdfPrinter(QPrinter &printer, const QString &fileName)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
}

tPrintOutcome TPrintOutForm::PrintToPdf(const QString &fileName, const std::function<tPrintOutcome()> &print)
{
    // The document is made beside the file and put in its place only when
    // complete, so a failed print never leaves half a file behind.
    const QFileInfo target(fileName);
    // For "/out/list.pdf" the part is "/out/.list.pdf.XXXXXX" with the X's filled in. It lies in
    // the same folder, so the final rename stays on one file system.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return poFailed;
    // Only the name is needed, because the PDF printer opens and writes the file itself; the
    // QTemporaryFile object still deletes it when it goes out of scope.
    part.close();
    QPrinter pdf(QPrinter::HighResolution);
    // The PDF gets the current printer's paper, orientation and margins.
    pdf.setPageLayout(m_printer->pageLayout());
    MakePdfPrinter(pdf, part.fileName());
    const tPrintOutcome outcome = PrintOn(pdf, print);
    // Any outcome but poPrinted returns here, and the part file is deleted with its object.
    if (outcome != poPrinted)
        return outcome;
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return poFailed;
    // After the rename nothing is left under the temporary name, so automatic removal is switched
    // off.
    part.setAutoRemove(false);
    // QTemporaryFile creates files readable by the owner only; the finished PDF gets owner
    // read/write and read for group and others.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return outcome;
}
