// PrintOut: the print processor of the program. Every print (text pages, the
// description of a plant with its photo, a photo alone, the notebook's table
// of contents) goes through one TPrintProcessor, which decides what goes on
// which page, where, and in which font; it draws through a TPrintDevice,
// which the window implements with a printer and a painter. Its settings
// last for the program run and are never stored.
#pragma once

#include "core/base/FontSpec.h"
#include "core/info/LineStyles.h"
#include "core/shell/MainPrefs.h"
#include "core/support/RichPage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// Where a photo goes on the page; W, H are 99 % of the printable page, w, h
// the printed photo.
enum TPicLoc : int {
    plYlocCentre = 0, // centred across, at the current line position
    plTopLeft = 1,
    plTopCentre = 2,
    plTopright = 3,
    plMidLeft = 4,
    plMidCentre = 5,
    plMidright = 6,
    plBotLeft = 7,
    plBotCentre = 8,
    plBotRight = 9,
};

// The print dialog's range.
enum tPrintRange : int { prAllPages = 0, prSelection = 1, prPageNums = 2 };

// What a print came to. Only poPrinted may be reported as printed.
enum tPrintOutcome : int {
    poPrinted = 0,  // the document was made
    poNothing = 1,  // nothing to print, or "Prevent Printing"
    poBusy = 2,     // another document was being printed
    poFailed = 3,   // the printer failed; the document was ended
    poNoPrinter = 4, // there is no printer to print on; nothing was begun
};

// The options the main window passes before each print.
struct tPrintOptions {
    bool NoPrint = false;    // "Prevent Printing"
    bool Emph = false;       // line styles from the line kinds
    bool Criteria = false;   // "Print Major Criteria"
    bool Normal = false;     // the last run was a criteria search
    bool BriefPrint = false; // names only
    bool RunNo = false;      // "Print RUN Number "
    bool SummSizes = false;  // the single-line heading with sizes
};

// The criteria texts of the last run for the criteria block.
struct tPrintCriteria {
    QString Form, Size, Soil, Locn;
};

// The emphasis colours the print styles take ($BBGGRR).
struct tPrintColours {
    std::uint32_t ColorPlant = 0x008000;
    std::uint32_t ColorSyn = 0xFF00FF;
    std::uint32_t ColorComm = 0xFF0000;
};

// A font on the printer, with an optional background for the courtesy text.
struct tPrintFont {
    tLineFont font;
    bool underline = false;
};

// The printer as the processor sees it. Sizes are device pixels of the
// printable area, whose top-left corner is (0, 0).
class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;
    // Whether a document is open.
    virtual bool Printing() const = 0;
    // False when there is no printer to begin a document on (none is set up
    // and no file is named): a print then begins nothing and says so.
    virtual bool Ready() const { return true; }
    // False when the document could not be started (nothing is open then).
    virtual bool BeginDoc(const QString &title) = 0;
    // False when the printer failed; the caller ends the document.
    virtual bool NewPage() = 0;
    // Ends the document; false when the printer reported a failure.
    virtual bool EndDoc() = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool on) = 0;

    virtual void SetFont(const tPrintFont &font) = 0;
    virtual int TextWidth(const QString &text) = 0;
    virtual int TextHeight(const QString &text) = 0;
    // Text with its top-left corner at (x, y) in the current font.
    virtual void DrawText(int x, int y, const QString &text) = 0;
    // The same, clipped to a rectangle.
    virtual void DrawTextClipped(int x, int y, const QString &text, int left, int top, int right, int bottom) = 0;
    // Text on a coloured background ($BBGGRR).
    virtual void DrawTextOnColour(int x, int y, const QString &text, std::uint32_t colour, std::uint32_t background) = 0;
    // A rectangle outline with a pen of the given width on a white brush.
    virtual void DrawFrame(int left, int top, int right, int bottom, int penWidth) = 0;
    // The current image stretched into the rectangle.
    virtual void DrawImage(int x, int y, int w, int h) = 0;
    // Whether drawing so far went through (a failed page shows here).
    virtual bool Failed() const { return false; }
};

// The photo as the processor keeps it: its size and file name; the picture
// itself stays with the device's owner.
struct tPrintImage {
    bool present = false;
    QString fileName;
    int width = 0;
    int height = 0;
};

// A photo placed on the page.
struct tPicturePlacement {
    int x = 0, y = 0, w = 0, h = 0;
    double ph = 0; // the unrounded height (the courtesy text sits on it)
};

// The size and position of a photo: the picture w0 x h0 at the position on
// a page of width PW and height PH, the line position y0, the text under it
// T high, with scale the fraction of the page's smaller side. The photo keeps
// its aspect ratio; it is never wider than the printable width.
tPicturePlacement PlacePicture(int w0, int h0, int PW, int PH, int lineY, int textHeight, double scale, int position);

// The plant number of a photo file name: the first five characters of the
// base name read as a number; 0 when they are not one.
int PhotoFilePlantNumber(const QString &fileName);

// The document title: blanks of the print title become "_"; an empty title
// gives "Plantora_" and MMDDhhmmss of now.
QString PrintDocumentTitle(const QString &printTitle, const QDateTime &now);

// One line of a text-page print as the processor plans it.
struct tPrintLine {
    QString text;
    int style = lsPlain;
};

// The lines of a text-page print after its page header: the criteria block,
// the single-line heading and the page's lines (first..last) in their print
// styles and forms.
std::vector<tPrintLine> PlanTextPageLines(const RichPage &page, int first, int last, const tPrintOptions &options,
                                          bool singleLine, const tPrintCriteria &criteria, int plantCount);

// The x positions of the parts of a line split at its tabs, as the printed
// line places them: x0 the left margin, each tab advancing to the next
// multiple of tabWidth past the part before it.
struct tLinePart {
    int x = 0;
    QString text;
};
std::vector<tLinePart> LayoutTabbedLine(const QString &line, int x0, int tabWidth,
                                        const std::function<int(const QString &)> &width);

// The same line in printed rows that each end by `right`: a part that would
// run past it is broken at its last blank that fits (between characters
// where one word alone is wider than the room), and the rest of the line,
// tabs and all, continues on the next row: below the broken part when that
// starts in the left half, otherwise at `indent`. An empty line is one
// empty row; every row but an empty line's holds at least one character.
std::vector<std::vector<tLinePart>> WrapTabbedLine(const QString &line, int x0, int tabWidth, int right, int indent,
                                                   const std::function<int(const QString &)> &width);

// The column positions of a grid print (per cent of the page width).
int GridColumnPercent(int column);

// A string grid for PrintGrid.
struct tPrintGrid {
    QList<QStringList> rows;      // cells by row
    QList<int> columnWidths;      // screen widths in pixels
    int fixedRows = 1;
    int fixedColumns = 0;
};

class TPrintProcessor {
public:
    TPrintProcessor();

    // --- settings ----------------------------------------------------------
    void SetPrintOptions(bool NoPrint, bool Emph, bool Criteria, bool Normal, bool BriefPrint, bool RunNo, bool SummSizes);
    void SetPrintOptions(const tPrintOptions &options) { m_options = options; }
    const tPrintOptions &Options() const { return m_options; }
    void SetPrintSummarySingleLine(bool mode) { m_singleLine = mode; }
    bool SingleLineMode() const { return m_singleLine; }
    // An empty argument leaves its face.
    void SetPrintoutFonts(const QString &emphasis, const QString &standard);
    // Sizes outside 8..14 are ignored.
    void SetBaseFontSize(int size);
    void SetGridFont(const tFontSpec &font) { m_gridFont = font; }
    void SetBorder(bool isDrawn) { m_border = isDrawn; }
    void SetPrintTitle(const QString &title) { m_printTitle = title; }
    void SetPrintMultiPage(bool on);
    void SetPrintoutLogMode(bool mode) { m_logMode = mode; }
    bool GetPrintoutLogMode() const { return m_logMode; }
    void SetColours(const tPrintColours &colours) { m_colours = colours; }
    void SetCriteria(const tPrintCriteria &criteria) { m_criteria = criteria; }
    // The header's title line and the additional header line.
    void SetHeaderTitle(const QString &title) { m_headerTitle = title; }
    void SetAdditionalHeader(const QString &text) { m_addHeader = text; }
    // Number of plants, for the names-only print's plant numbers.
    void SetPlantCount(int count) { m_plantCount = count; }
    // Photo label lines under a printed photo (the label window's lines when
    // the photo viewer labels its photos); empty: the caption.
    void SetPhotoLabel(const QStringList &lines) { m_photoLabel = lines; }

    // Refused (false) while a document is being printed outside multi-page mode.
    bool SetParams(int plantNo, const QString &pString, const QString &cString, const QString &altInd);
    // The image the device owner holds: its size and name. Same refusal rule.
    bool SetImage(int width, int height, const QString &fileName);
    // An empty name clears the image-present flag.
    void ClearImage() { m_image.present = false; }
    const tPrintImage &Image() const { return m_image; }

    const QString &EmphasisFace() const { return m_emphasisFace; }
    const QString &StandardFace() const { return m_standardFace; }
    int BaseSize() const { return m_baseSize; }
    const tFontSpec &GridFont() const { return m_gridFont; }
    bool Border() const { return m_border; }
    const QString &PrintTitle() const { return m_printTitle; }
    bool MultiPage() const { return m_multiPage; }
    int RunCounter() const { return m_runCounter; }
    // A preview shows the RUN number the next print will carry, and leaves it.
    void SetRunCounter(int count) { m_runCounter = count; }
    int PlantNumber() const { return m_plantNo; }

    // The font of a print style 0..5 (other values: 5) and of a photo label line.
    tLineFont StyleFont(int style) const;
    static tLineFont LabelFont(int style, const QString &emphasisFace, const tPrintColours &colours);

    // --- where it prints and what it tells ----------------------------------
    void SetDevice(TPrintDevice *device) { m_device = device; }
    TPrintDevice *Device() const { return m_device; }
    // Log lines ("> PrintOut..."), written only in log mode.
    void SetLog(std::function<void(const QString &)> log) { m_log = std::move(log); }
    // The information boxes ("This print process aborted...", "Attempt to print Non-Existent Image").
    void SetInform(std::function<void(const QString &)> inform) { m_inform = std::move(inform); }
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // --- documents -------------------------------------------------------------
    bool BeginPrintDocument();
    bool EndPrintDocument();

    // --- prints ----------------------------------------------------------------
    // A text page; for prSelection, findSelection widens the page's selection
    // to whole entries and gives their first and last line (false: none).
    tPrintOutcome PrintRichEdit(tPrintRange whatToPrint, const RichPage &which,
                                const std::function<bool(int &, int &)> &findSelection = {});
    // A plant description with the current image below it.
    tPrintOutcome PrintInfoDetails(const RichPage &which, bool includePhoto);
    // The current image alone; scale outside 0.2..1 becomes 0.8.
    tPrintOutcome PrintPicture(double printScale, int specified);
    // A grid with a title, in the given orientation.
    tPrintOutcome PrintGrid(const tPrintGrid &grid, const QString &title, bool showDate, bool landscape);

    // A "> PrintOut" line of the processor's owner, written in log mode.
    void LogLine(const QString &text) { log(text); }

    // The page state, for tests.
    int LinePosition() const { return m_y; }

    static QString BusyText() { return QStringLiteral("This print process aborted\rPrinter is already ACTIVE!"); }
    static QString NoImageText() { return QStringLiteral("Attempt to print Non-Existent Image"); }

private:
    bool busy();
    bool noPrinter() const;
    void log(const QString &text);
    void selectStyle(int style);
    void selectLabelStyle(int style);
    void measureHeader();
    bool printPageHeader(bool withRun);
    bool printLine(const QString &text);
    bool pictureProcess(int position, double scale);
    // The text cut at blanks into lines no wider than `width` in the current
    // font; a single word wider than that stays whole.
    QStringList wrapToWidth(const QString &text, int width);
    QString documentTitle() const;
    bool endDocument();

    TPrintDevice *m_device = nullptr;
    std::function<void(const QString &)> m_log;
    std::function<void(const QString &)> m_inform;
    std::function<QDateTime()> m_now;

    QString m_emphasisFace = QStringLiteral("Arial");
    QString m_standardFace = QStringLiteral("Times New Roman");
    int m_baseSize = 10;
    tFontSpec m_gridFont{QStringLiteral("Courier New"), 12, false, false, 0};
    bool m_border = true;
    QString m_printTitle = QStringLiteral("Plantora");
    bool m_multiPage = false;
    bool m_logMode = false;
    tPrintOptions m_options;
    bool m_singleLine = false;
    int m_runCounter = 0;
    tPrintImage m_image;
    int m_plantNo = 0;
    QString m_pString, m_cString, m_altInd;
    tPrintColours m_colours;
    tPrintCriteria m_criteria;
    QString m_headerTitle;
    QString m_addHeader;
    int m_plantCount = 0;
    QStringList m_photoLabel;

    // Page state.
    int m_y = 0;
    int m_lineHeight = 0;
    int m_leftMargin = 0;
    int m_tabWidth = 1;
    int m_style = 4;
    bool m_firstPage = true;
    bool m_failed = false; // the device failed during this print
};

// The header's title line: the society's name, " Query V" and the version.
QString PrintHeaderTitle(const QString &version);

// What the main window's preferences give the processor at start-up and
// before each print: base size, faces, emphasis colours, the header lines,
// the log mode.
void ApplyPrintPreferences(TPrintProcessor &processor, const tMainSettings &settings, const QString &version);

// The options of a text-page print of one of the main window's pages.
struct tTextPagePrint {
    bool summaryList = false;  // the page is the Summary List
    bool singleLine = false;   // ... in its Single Line format
    bool logPage = false;      // the page is the Log/Errors page
    QString pageFace;          // the page's own font face
    QString what;              // what the messages call the page; empty: by the kinds above
};
// PrintTextPage before the print: faces, options (SendPrintOptions), single-line
// mode and the print title "Plantora Print". criteriaRun: the last run was a
// criteria search.
void PrepareTextPagePrint(TPrintProcessor &processor, const tMainSettings &settings, const tTextPagePrint &page,
                          bool criteriaRun);
