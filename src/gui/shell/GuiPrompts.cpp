/*
 * Implements TGuiPrompts with Qt's standard dialogs for messages, text input, folders, open and
 * save names, printing, sliders, fonts and colours. Each prompt writes through its reference
 * argument only when the user accepts, and returns false otherwise; Message instead returns an
 * escape answer. Message translates the tButtons set into QMessageBox buttons through kButtons,
 * then maps the pressed button back. Some state outlives a call: SaveFileName records the filter
 * chosen in m_lastSaveFilter, PrintDialog takes m_printFileEntry for that one print, and the
 * slider form is created once and then reused. Free functions convert fonts and BGR-packed colours
 * between the program's types and Qt's.
 */
#include "gui/shell/GuiPrompts.h"

#include "gui/support/SliderUnit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace {

struct tButtonMap {
    tMsgButton ours;
    QMessageBox::StandardButton qt;
};
// The same table serves both directions: from tButtons to the Qt set, and from the Qt button
// pressed back to the program's value.
const tButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes},     {mbYesToAll, QMessageBox::YesToAll}, {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},       {mbAbort, QMessageBox::Abort},       {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore}, {mbCancel, QMessageBox::Cancel},   {mbHelp, QMessageBox::Help},
};

// The extension a filter entry names first ("Text File (*.txt)" gives "txt");
// empty where it names none ("All Files (*)").
QString filterSuffix(const QString &entry)
{
    // The pattern is static, so it is compiled once. It takes the first "*.ext" only: "Archive
    // (*.tar.gz)" gives "tar".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch m = pattern.match(entry);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

TGuiPrompts::TGuiPrompts(QWidget *parent) : m_parent(parent) {}

QString TGuiPrompts::DisplayText(const QString &text)
{
    QString t = text;
    // CR LF is replaced first, so it becomes a single line break. Replacing lone CRs first would
    // turn it into two. For example, "a\r\nb\rc" gives "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

int TGuiPrompts::Message(int kind, const QString &caption, const QString &text, tButtons buttons, int helpContext)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    // The property is set only for a positive context.
    if (helpContext > 0)
        box.setProperty("helpContext", helpContext); // F1 as the Help button
    // Messages carry outside text (server alerts, table text, file contents):
    // shown as written, never as markup whose links could be followed.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    switch (kind) {
    case pkWarning: box.setIcon(QMessageBox::Warning); break;
    case pkError: box.setIcon(QMessageBox::Critical); break;
    case pkConfirmation: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons qtButtons;
    // Every button of the program's set that is present adds its Qt counterpart.
    for (const tButtonMap &m : kButtons)
        if (buttons & Btn(m.ours))
            qtButtons |= m.qt;
    // An empty set still shows OK, so the box can always be answered.
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    box.setStandardButtons(qtButtons);
    // The Help button shows help and leaves the question open.
    if (QAbstractButton *help = box.button(QMessageBox::Help)) {
        // Removing all connections stops the message box from treating a Help click as an answer.
        help->disconnect();
        // The context is checked when the button is clicked, not when the box is built. The
        // connection ends with the button.
        QObject::connect(help, &QAbstractButton::clicked, help, [this, helpContext] {
            if (m_help)
                m_help(helpContext);
        });
    }
    const int result = box.exec();
    // exec returns the pressed standard button, which is looked up in the table.
    for (const tButtonMap &m : kButtons)
        if (result == m.qt)
            return m.ours;
    // Closed with the window's close button: the escape answer.
    if (buttons & Btn(mbCancel))
        return mbCancel;
    // For example, Yes|No closed from the title bar returns mbNo.
    if (buttons & Btn(mbNo))
        return mbNo;
    return mbOK;
}

bool TGuiPrompts::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    // value seeds the field and is overwritten only when the user confirms.
    const QString text = QInputDialog::getText(m_parent, caption, DisplayText(prompt), QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

bool TGuiPrompts::SelectFolder(const QString &caption, const QString &start, QString &folder)
{
    const QString dir = QFileDialog::getExistingDirectory(m_parent, caption, start, QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return false;
    // A trailing slash is added unless already present, so "/tmp/out" becomes "/tmp/out/".
    folder = dir.endsWith(u'/') ? dir : dir + u'/';
    return true;
}

bool TGuiPrompts::OpenFileName(const QString &caption, const QString &folder, const QString &filter,
                               QString &fileName)
{
    const QString name = QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
    if (name.isEmpty())
        return false;
    fileName = name;
    return true;
}

bool TGuiPrompts::SaveFileName(const QString &caption, const QString &folder, const QString &filter,
                               QString &fileName)
{
    // With a folder "out" and a name "list.txt" the dialog starts at "out/list.txt". If either is
    // empty, the other is used alone.
    const QString start = fileName.isEmpty() ? folder : (folder.isEmpty() ? fileName : QDir(folder).filePath(fileName));
    QFileDialog dialog(m_parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the chosen filter's (the first
    // filter's under "All Files") before the dialog looks for a file of that
    // name to replace, so the question is asked about the file written.
    const QStringList filters = dialog.nameFilters();
    // The first filter's extension is the fallback for a filter that names none.
    const QString first = filters.isEmpty() ? QString() : filterSuffix(filters.first());
    const auto follow = [&dialog, first](const QString &entry) {
        const QString suffix = filterSuffix(entry);
        dialog.setDefaultSuffix(suffix.isEmpty() ? first : suffix);
    };
    // This first call sets the suffix for the filter selected as the dialog opens. Later changes
    // arrive through filterSelected.
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QString selected = dialog.selectedNameFilter();
    // The index is recorded even when the dialog is cancelled. With "Text (*.txt);;All (*)" and
    // All chosen it is 1. A filter string without ";;" records -1.
    m_lastSaveFilter = filter.contains(QLatin1String(";;")) ? int(filter.split(QStringLiteral(";;")).indexOf(selected)) : -1;
    if (!accepted || dialog.selectedFiles().first().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

bool TGuiPrompts::PrintDialog(const QString &caption, bool selectionOffered, tPrintChoice &choice)
{
    // The previous choice's printer is preselected when one was recorded.
    QPrinter printer;
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(caption);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange;
    if (selectionOffered)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // The file entry says what kind of file the print writes, and so do the
    // type and the file name shown while it is chosen: one choice, never a
    // text entry beside a PDF type. The dialog adds the entry as it is shown
    // and writes the type and name again on each change of printer, so they
    // are renamed once it shows and after each change.
    const QString entry = std::exchange(m_printFileEntry, QString());
    if (!entry.isEmpty()) {
        const QString pdfEntry = QPrintDialog::tr("Print to File (PDF)");
        const auto rename = [&dialog, entry, pdfEntry] {
            for (QComboBox *box : dialog.findChildren<QComboBox *>())
                for (int i = 0; i < box->count(); ++i)
                    if (box->itemText(i) == pdfEntry)
                        box->setItemText(i, entry);
            for (QLabel *label : dialog.findChildren<QLabel *>())
                if (label->text() == QPrintDialog::tr("Write PDF file"))
                    label->setText(QStringLiteral("Write the printed lines to a text file"));
            if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
                file && file->text().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                file->setText(file->text().chopped(4) + QStringLiteral(".txt"));
        };
        // A zero timer runs once exec has started and the dialog has added its entries. The
        // connections made after the first rename repeat it on each change of printer.
        QTimer::singleShot(0, &dialog, [&dialog, rename] {
            rename();
            for (QComboBox *box : dialog.findChildren<QComboBox *>())
                QObject::connect(box, &QComboBox::currentIndexChanged, &dialog, rename);
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // choice.range becomes 0 for everything, 1 for the selection and 2 for a page range.
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection: choice.range = 1; break;
    case QAbstractPrintDialog::PageRange: choice.range = 2; break;
    default: choice.range = 0; break;
    }
    choice.fromPage = dialog.fromPage();
    choice.toPage = dialog.toPage();
    // Output counts as a file when PDF output was chosen or any output file name is set.
    choice.printToFile = printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
    choice.fileName = printer.outputFileName();
    choice.printerName = printer.printerName();
    choice.copies = printer.copyCount();
    return true;
}

bool TGuiPrompts::SliderQuery(const tSliderRequest &r, int &value)
{
    // The form is created on first use with m_parent as its parent and kept. Presets are refreshed
    // on every call.
    if (!m_slider)
        m_slider = new TSlideQueryForm(m_parent);
    m_slider->PopupPresets(r.presets);
    return m_slider->SliderQuery(r.caption, r.prompt, value, r.step, r.maximum, r.minimum, r.unit);
}

QFont FontFromSpec(const tFontSpec &wanted)
{
    QFont f(wanted.name);
    // The size is clamped to 1..200, so 0 gives 1 and 500 gives 200.
    f.setPointSize(qBound(1, wanted.size, 200));
    f.setItalic(wanted.italic);
    f.setBold(wanted.bold);
    return f;
}

void FontToSpec(const QFont &font, tFontSpec &chosen)
{
    chosen.name = font.family();
    // Qt reports -1 for a font sized in pixels, so the previous size is kept then.
    chosen.size = font.pointSize() > 0 ? font.pointSize() : chosen.size;
    chosen.italic = font.italic();
    chosen.bold = font.bold();
}

// The low byte is red, then green, then blue: 0x0000FF is red and 0xFF0000 is blue.
QColor ColourFromBGR(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t ColourToBGR(const QColor &c)
{
    // This is the inverse packing; alpha is dropped.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

bool TGuiPrompts::ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply)
{
    // An installed font dialog takes over; otherwise a TFontNameDialog is built for this call
    // only.
    if (m_fontDialog)
        return m_fontDialog->ChooseFont(title, font, fixedPitchOnly, apply);
    TFontNameDialog dialog(*this, m_parent);
    return dialog.ChooseFont(title, font, fixedPitchOnly, apply);
}

bool TGuiPrompts::ChooseColour(const QString &title, std::uint32_t &colour)
{
    // A cancelled dialog returns an invalid colour, which leaves colour untouched.
    const QColor c = QColorDialog::getColor(ColourFromBGR(colour), m_parent, title);
    if (!c.isValid())
        return false;
    colour = ColourToBGR(c);
    return true;
}
