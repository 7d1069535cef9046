/*
 * Holds the pure layout rules of printing (picture placement, photo-file numbers, document titles,
 * text page lines, tab layout and wrapping, grid columns) and TPrintProcessor, which drives a
 * print device with them. Every Print* method runs the same steps: busy() and noPrinter() checks,
 * BeginPrintDocument, page header and lines or a picture, then endDocument, which folds every
 * failure into one result. The processor keeps shared state across these calls: m_y is the current
 * drawing height, m_firstPage tells printPageHeader whether a new page is needed, m_failed
 * collects failures, and m_style is the current line style. In multi-page mode a document stays
 * open across several prints and ends only when that mode is switched off. The free functions at
 * the end copy the main window's settings into a processor before a print.
 */
#include "core/print/PrintOut.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Reads at most nine decimal digits from `from`, so the value always fits an int; `found` is false
// when no digit is there. Example: "#123 Fern" read from 1 gives 123.
int digitsAt(const QString &text, qsizetype from, bool *found)
{
    qsizetype i = from;
    qint64 n = 0;
    while (i < text.size() && text.at(i).isDigit() && i - from < 9) {
        n = n * 10 + text.at(i).digitValue();
        ++i;
    }
    *found = i > from;
    return int(n);
}

} // namespace

// --- pure rules ------------------------------------------------------------------

tPicturePlacement PlacePicture(int w0, int h0, int PW, int PH, int lineY, int textHeight, double scale, int position)
{
    // When any image or page size is zero or negative, the placement is returned as constructed,
    // unfilled.
    tPicturePlacement p;
    if (w0 <= 0 || h0 <= 0 || PW <= 0 || PH <= 0)
        return p;
    // W and H are the printable area, 99% of the page. Lmax is the scale applied to the shorter
    // side. L is the height left below the current line and the label text, never below 1.
    // Example: PW=1000, PH=1400, scale 0.5, lineY=800, textHeight=100 gives W=990, H=1386,
    // Lmax=495, L=min(486, 495)=486.
    const double A = double(w0) / double(h0);
    const int W = int(std::lround(0.99 * PW));
    const int H = int(std::lround(0.99 * PH));
    const int Lmax = int(std::lround(std::min(W, H) * scale));
    const int L = std::max(1, std::min(H - textHeight - lineY, Lmax));
    // A wide photo at a large scale would run past the page edge at height
    // L: its width is held to the printable width instead, aspect kept.
    const int M = std::min(int(std::lround(L * A)), W);
    double pw = w0, ph = h0;
    // An image smaller than both limits is enlarged: a landscape or square one to the width limit,
    // a portrait one to the height limit. The two caps below then bring any side that is still too
    // large back inside, aspect kept. Example: a 400x200 image with A=2, L=486 and M=972 becomes
    // 972x486.
    if (pw < M && ph < L) {
        if (ph <= pw) {
            pw = M;
            ph = M / A;
        } else {
            ph = L;
            pw = L * A;
        }
    }
    if (pw > M) {
        pw = M;
        ph = M / A;
    }
    if (ph > L) {
        ph = L;
        pw = L * A;
    }
    p.w = int(std::lround(pw));
    p.h = int(std::lround(ph));
    // The unrounded height is kept because the courtesy lines in pictureProcess are measured up
    // from it.
    p.ph = ph;
    const int w = p.w, h = p.h;
    // The bottom positions leave 30 units under the picture. Any position not listed is centred
    // across the page at the current line.
    switch (position) {
    case plTopLeft: p.x = 0; p.y = 0; break;
    case plTopCentre: p.x = (W - w) / 2; p.y = 0; break;
    case plTopright: p.x = W - w; p.y = 0; break;
    case plMidLeft: p.x = 0; p.y = (H - h) / 2; break;
    case plMidCentre: p.x = (W - w) / 2; p.y = (H - h) / 2; break;
    case plMidright: p.x = W - w; p.y = (H - h) / 2; break;
    case plBotLeft: p.x = 0; p.y = H - h - 30; break;
    case plBotCentre: p.x = (W - w) / 2; p.y = H - h - 30; break;
    case plBotRight: p.x = W - w; p.y = H - h - 30; break;
    default: p.x = (W - w) / 2; p.y = lineY; break;
    }
    return p;
}

int PhotoFilePlantNumber(const QString &fileName)
{
    // Names shorter than five characters have no number. Otherwise the first five characters of
    // the base name must parse as a whole integer. Example: "00123_fern.jpg" gives 123, and
    // "ab123.jpg" gives 0.
    if (fileName.size() < 5)
        return 0;
    const QString base = QFileInfo(fileName).completeBaseName().toUpper();
    bool ok = false;
    const int n = base.left(5).toInt(&ok);
    return ok && base.size() >= 5 ? n : 0;
}

QString PrintDocumentTitle(const QString &printTitle, const QDateTime &now)
{
    // A title set by the caller is used with its blanks turned into underscores. Without one, a
    // fixed prefix and a month-day-hour-minute-second stamp are used, so two untitled prints in
    // the same second get the same name.
    if (!printTitle.isEmpty())
        return QString(printTitle).replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("Plantora_") + now.toString(QStringLiteral("MMddHHmmss"));
}

std::vector<tPrintLine> PlanTextPageLines(const RichPage &page, int first, int last, const tPrintOptions &o,
                                          bool singleLine, const tPrintCriteria &criteria, int plantCount)
{
    // Each output line carries a style number for selectStyle. Style 4 is used for heading lines
    // and 5 for plain data lines.
    std::vector<tPrintLine> out;
    if (o.Criteria && o.Normal) {
        out.push_back({QStringLiteral("Major Selection Criteria (\"+\" = \"OR\", \"&\" = \"AND\", \"!\" = \"NOT\")"), 4});
        out.push_back({QStringLiteral("Form: ") + criteria.Form, 4});
        out.push_back({QStringLiteral("Size: ") + criteria.Size, 4});
        out.push_back({QStringLiteral("Soil: ") + criteria.Soil, 4});
        out.push_back({QStringLiteral("Locn: ") + criteria.Locn, 4});
        out.push_back({QString(), 5});
    }
    if (singleLine && !o.BriefPrint) {
        const QString name = QStringLiteral("P L A N T   N A M E");
        out.push_back({o.SummSizes ? QStringLiteral("Plant Count     Height       Width\t") + name
                                   : QStringLiteral("Plant Count\t") + name,
                       4});
    }
    // The range is clamped to the page, so an empty page yields no body lines.
    first = std::max(0, first);
    last = std::min(last, page.LineCount() - 1);
    // In single-line mode only lines that start with '#' and have more than that one character are
    // printed, with the '#' removed. In brief mode the first two tab fields are dropped as well.
    // Example: "#12\t3\tAcacia" becomes "Acacia". When there is no tab, indexOf gives -1 and
    // remove(0, 0) leaves the line as it is.
    if (singleLine) {
        for (int i = first; i <= last; ++i) {
            QString line = page.LineText(i);
            if (line.size() <= 1 || line.at(0) != QLatin1Char('#'))
                continue;
            line.remove(0, 1);
            if (o.BriefPrint) {
                qsizetype tab = line.indexOf(QLatin1Char('\t'));
                line.remove(0, tab + 1);
                tab = line.indexOf(QLatin1Char('\t'));
                if (tab >= 0)
                    line.remove(0, tab + 1);
            }
            out.push_back({line, 5});
        }
        return out;
    }
    if (!o.BriefPrint) {
        TLineStyleDetector detect;
        detect.Next(QString()); // the running kind starts past a name block
        for (int i = first; i <= last; ++i) {
            const QString line = page.LineText(i);
            out.push_back({line, o.Emph ? detect.Next(line) : int(lsPlain)});
        }
        return out;
    }
    // Brief mode prints no leader line itself. Each line that follows a '#' leader is printed with
    // that leader's plant number (width 5) and count (width 3, or "  -" when no "Count #" is
    // found). Example: after "#42 Acacia Count #7", the line "dry soil" becomes "   42\t   7\tdry
    // soil".
    int plant = 0;
    int count = -1;
    bool afterLeader = false;
    for (int i = first; i <= last; ++i) {
        const QString line = page.LineText(i);
        if (afterLeader)
            out.push_back({QStringLiteral("%1\t %2\t%3")
                               .arg(plant, 5)
                               .arg(count >= 0 ? QStringLiteral("%1").arg(count, 3) : QStringLiteral("  -"), line),
                           5});
        afterLeader = line.startsWith(QLatin1Char('#'));
        if (line.size() > 1 && afterLeader) {
            bool found = false;
            const int n = digitsAt(line, 1, &found);
            // A plant number outside 1..plantCount becomes 0, so it never names a plant the list
            // does not have.
            plant = found && n >= 1 && n <= plantCount ? n : 0;
            count = -1;
            const qsizetype at = line.indexOf(QLatin1String("Count #"), 1);
            if (at > 0) {
                const int c = digitsAt(line, at + 7, &found);
                if (found)
                    count = c;
            }
        }
    }
    return out;
}

std::vector<tLinePart> LayoutTabbedLine(const QString &line, int x0, int tabWidth,
                                        const std::function<int(const QString &)> &width)
{
    std::vector<tLinePart> parts;
    // A tab width of at least 1 keeps the division below defined.
    tabWidth = std::max(1, tabWidth);
    int x = x0;
    QString rest = line;
    qsizetype tab;
    while ((tab = rest.indexOf(QLatin1Char('\t'))) >= 0) {
        // A leading tab counts as one blank before it.
        const QString part = tab == 0 ? QStringLiteral(" ") : rest.left(tab);
        if (tab > 0)
            parts.push_back({x, part});
        rest.remove(0, tab + 1);
        // Each tab moves x to the next tab stop past the text before it. Stops always sit at x0
        // plus a multiple of tabWidth. Example: with tabWidth 100, a 130-wide part advances x by
        // 200.
        x += (width(part) / tabWidth + 1) * tabWidth;
    }
    if (!rest.isEmpty())
        parts.push_back({x, rest});
    return parts;
}

namespace {

// The longest start of text that is at most room wide and ends before a
// blank; with none, the longest start that fits by characters when
// mayCut (at least one character), else empty. `used` receives how much of
// text the row takes (the blanks at the break included).
QString fitStart(const QString &text, int room, bool mayCut, const std::function<int(const QString &)> &width,
                 qsizetype &used)
{
    // Break points are blanks that follow a non-blank. The scan stops at the first break whose
    // text no longer fits, because widths only grow from there.
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        if (i > 0 && text.at(i - 1) != QLatin1Char(' ')) {
            if (width(text.left(i)) > room)
                break;
            best = i;
        }
    }
    // Example: "ab cd ef" with room for "ab cd" returns "ab cd", and used=6 points at "ef".
    if (best > 0) {
        used = best;
        while (used < text.size() && text.at(used) == QLatin1Char(' '))
            ++used;
        return text.left(best);
    }
    if (!mayCut) {
        used = 0;
        return {};
    }
    // Without a break, whole characters are added while they fit. The first character is taken
    // even when it alone is too wide, so wrapping always moves on.
    qsizetype n = 1;
    while (n < text.size() && width(text.left(n + 1)) <= room)
        ++n;
    used = n;
    return text.left(n);
}

} // namespace

std::vector<std::vector<tLinePart>> WrapTabbedLine(const QString &line, int x0, int tabWidth, int right, int indent,
                                                   const std::function<int(const QString &)> &width)
{
    // Each pass lays out one row from `start`. The text that does not fit, together with every
    // later tab field, becomes `rest` for the next pass, so tab stops on a continuation row count
    // from that row's own start.
    tabWidth = std::max(1, tabWidth);
    std::vector<std::vector<tLinePart>> rows;
    QString rest = line;
    int start = x0;
    while (true) {
        std::vector<tLinePart> row;
        const QStringList parts = rest.split(QLatin1Char('\t'));
        QString more;
        int x = start;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const QString &part = parts.at(k);
            const bool last = k == parts.size() - 1;
            if (!part.isEmpty() && x + width(part) > right) {
                // Whatever fits stays on this row; a row never stays empty.
                qsizetype used = 0;
                // A character cut is allowed only on an empty row. On a row that already holds
                // text, a part with no fitting break moves whole to the next row.
                const QString head = fitStart(part, right - x, row.empty(), width, used);
                if (!head.isEmpty())
                    row.push_back({x, head});
                more = part.mid(used);
                if (!last)
                    more += QLatin1Char('\t') + parts.mid(k + 1).join(QLatin1Char('\t'));
                // A continuation row keeps the overflowing column when that column lies in the
                // left half of the line's span; otherwise it starts at indent. Example: with
                // x0=100 and right=1100, x=500 is kept (400 ≤ 500), while x=700 falls back to
                // indent.
                start = x - x0 <= (right - x0) / 2 ? x : indent;
                break;
            }
            if (!part.isEmpty())
                row.push_back({x, part});
            if (!last)
                x += (width(part.isEmpty() ? QStringLiteral(" ") : part) / tabWidth + 1) * tabWidth;
        }
        rows.push_back(std::move(row));
        // A remainder of blanks alone makes no further row.
        if (more.trimmed().isEmpty())
            break;
        rest = more;
    }
    return rows;
}

int GridColumnPercent(int column)
{
    // Columns past the fifth share the room right of the fourth equally.
    static const int kPercent[] = {5, 15, 90, 100, 35};
    // These values are the left edge of each column as a percent of the page width. From column 5
    // on, the edge moves 10 points per column: 5 gives 45, 6 gives 55, and 11 and beyond stay at
    // 100.
    if (column >= 0 && column < 5)
        return kPercent[column];
    return std::min(100, 35 + 10 * (column - 4));
}

// --- the processor ----------------------------------------------------------

TPrintProcessor::TPrintProcessor() : m_now([] { return QDateTime::currentDateTime(); }) {}

void TPrintProcessor::SetPrintOptions(bool NoPrint, bool Emph, bool Criteria, bool Normal, bool BriefPrint, bool RunNo,
                                      bool SummSizes)
{
    // The braces fill tPrintOptions in field order, so the parameter order here must match that
    // struct.
    m_options = {NoPrint, Emph, Criteria, Normal, BriefPrint, RunNo, SummSizes};
}

void TPrintProcessor::SetPrintoutFonts(const QString &emphasis, const QString &standard)
{
    // An empty face name leaves the current face in use.
    if (!emphasis.isEmpty())
        m_emphasisFace = emphasis;
    if (!standard.isEmpty())
        m_standardFace = standard;
}

void TPrintProcessor::SetBaseFontSize(int size)
{
    // Sizes outside 8..14 are ignored and the earlier size is kept.
    if (size >= 8 && size <= 14)
        m_baseSize = size;
}

void TPrintProcessor::SetPrintMultiPage(bool on)
{
    log(QStringLiteral("> PrintOut; SetPrintMultiPage ") + (on ? QStringLiteral("ON ") : QStringLiteral("OFF")));
    // Switching mode while a document is open ends that document. m_firstPage is set again, so the
    // next print starts on a fresh document without an extra page.
    const bool changed = on != m_multiPage;
    m_multiPage = on;
    if (changed && m_device && m_device->Printing()) {
        m_device->EndDoc();
        m_firstPage = true;
    }
}

bool TPrintProcessor::SetParams(int plantNo, const QString &pString, const QString &cString, const QString &altInd)
{
    // Changes are refused while a single-print document is running. In multi-page mode they may
    // come between prints.
    if (!m_multiPage && m_device && m_device->Printing())
        return false;
    m_plantNo = plantNo;
    m_pString = pString;
    m_cString = cString;
    m_altInd = altInd;
    return true;
}

bool TPrintProcessor::SetImage(int width, int height, const QString &fileName)
{
    if (!m_multiPage && m_device && m_device->Printing())
        return false;
    log(QStringLiteral("> PrintOut: SetImage"));
    // The image counts as present only with both sizes positive; pictureProcess reads that flag.
    m_image = {width > 0 && height > 0, fileName, width, height};
    return true;
}

tLineFont TPrintProcessor::StyleFont(int style) const
{
    // Sizes follow the base size B, which is floored at 8. Example: with B=10, style 0 is 8pt,
    // style 1 is 14pt, styles 2 and 3 are 12pt, and style 4 and others are 10pt.
    const int B = std::max(8, m_baseSize);
    switch (style) {
    case 0: return {m_standardFace, std::max(8, B - 2), 0, false, false};
    case 1: return {m_emphasisFace, B + 4, m_colours.ColorPlant, true, true};
    case 2: return {m_emphasisFace, B + 2, m_colours.ColorSyn, true, true};
    case 3: return {m_emphasisFace, B + 2, m_colours.ColorComm, true, false};
    case 4: return {m_standardFace, B, 0, true, false};
    default: return {m_standardFace, B, 0, false, false};
    }
}

tLineFont TPrintProcessor::LabelFont(int style, const QString &face, const tPrintColours &c)
{
    // Label fonts have fixed sizes, whatever the base size is.
    switch (style) {
    case 1: return {face, 12, c.ColorPlant, true, false};
    case 2: return {face, 10, c.ColorComm, true, false};
    case 3: return {face, 10, 0, true, false};
    default: return {face, 8, 0, false, false};
    }
}

void TPrintProcessor::log(const QString &text)
{
    if (m_logMode && m_log)
        m_log(text);
}

bool TPrintProcessor::busy()
{
    // With no device this returns true, and callers then report nothing printed. An open document
    // counts as busy only outside multi-page mode, where the user is told and callers report busy.
    if (m_multiPage || !m_device || !m_device->Printing())
        return !m_device;
    log(QStringLiteral("> PrintOut; Process Aborted - Already Active"));
    if (m_inform)
        m_inform(BusyText());
    return true;
}

// Dereferences the device, so it may only run after busy() returned false, which ensures a device
// exists.
bool TPrintProcessor::noPrinter() const { return !m_device->Printing() && !m_device->Ready(); }

QString TPrintProcessor::documentTitle() const { return PrintDocumentTitle(m_printTitle, m_now()); }

bool TPrintProcessor::BeginPrintDocument()
{
    // A document already open counts as success and is reused; this is how multi-page prints
    // continue. Only a fresh document clears m_failed.
    if (!m_device || m_device->Printing())
        return m_device != nullptr;
    log(QStringLiteral("> PrintOut; BeginPrintDocument"));
    m_failed = false;
    if (!m_device->BeginDoc(documentTitle())) {
        m_failed = true;
        return false;
    }
    m_firstPage = true;
    return true;
}

bool TPrintProcessor::EndPrintDocument()
{
    // In multi-page mode the document is deliberately left open and the end counts as successful.
    if (!m_device || !m_device->Printing() || m_multiPage)
        return true;
    log(QStringLiteral("> PrintOut; EndPrintDocument"));
    const bool ok = m_device->EndDoc();
    m_firstPage = true;
    return ok;
}

// Ends the document of a print, also after a failure; false when the print
// or the end failed.
bool TPrintProcessor::endDocument()
{
    // The result covers failures noted during the print, the device's own failure, and a failed
    // end.
    bool ok = !m_failed && !m_device->Failed();
    if (!EndPrintDocument())
        ok = false;
    if (!ok && m_device->Printing() && m_multiPage) {
        // A failed printer does not keep a multi-page document open.
        m_device->EndDoc();
        m_firstPage = true;
    }
    return ok;
}

void TPrintProcessor::selectStyle(int style)
{
    // The style is remembered so printPageHeader can restore it after drawing in style 4.
    m_style = style;
    m_device->SetFont({StyleFont(style), false});
}

void TPrintProcessor::selectLabelStyle(int style) { m_device->SetFont({LabelFont(style, m_emphasisFace, m_colours), false}); }

bool TPrintProcessor::printPageHeader(bool withRun)
{
    // Every header except the one on a document's first page starts a new page.
    if (!m_firstPage && !m_device->NewPage()) {
        m_failed = true;
        return false;
    }
    m_firstPage = false;
    m_y = 0;
    const int before = m_style;
    // Line height, left margin (four 'X' widths) and tab width are measured in the style 4 font.
    // printLine uses them for the rest of the page.
    selectStyle(4);
    m_lineHeight = m_device->TextHeight(QStringLiteral("Yy"));
    m_leftMargin = 4 * m_device->TextWidth(QStringLiteral("X"));
    m_tabWidth = std::max(1, m_device->TextWidth(QStringLiteral("WATering: ")));
    const QDateTime now = m_now();
    const QLocale c = QLocale::c();
    QStringList lines;
    lines << QString() << m_headerTitle
          << QStringLiteral("%1%2DATE: %3   TIME: %4")
                 .arg(QString(), withRun ? QStringLiteral("RUN %1   ").arg(m_runCounter) : QString(),
                      c.toString(now.date(), QStringLiteral("d/MMM/yyyy")),
                      c.toString(now.time(), QStringLiteral("HH:mm:ss")));
    if (!m_addHeader.isEmpty())
        lines << m_addHeader;
    lines << QString();
    // The header lines are drawn at the left margin from the top, one line height apart. A blank
    // line comes before the title and after the date line.
    for (const QString &l : lines) {
        // The header's own lines never break the page.
        for (const tLinePart &p : LayoutTabbedLine(l, m_leftMargin, m_tabWidth,
                                                   [this](const QString &t) { return m_device->TextWidth(t); }))
            m_device->DrawText(p.x, m_y, p.text);
        m_y += m_lineHeight;
    }
    selectStyle(before);
    return !m_device->Failed();
}

bool TPrintProcessor::printLine(const QString &text)
{
    // A line wider than the page goes on over continuation lines, one tab in.
    const auto width = [this](const QString &t) { return m_device->TextWidth(t); };
    // Each wrapped row is checked for room before it is drawn. When fewer than two line heights
    // remain, a new page with its header comes first, and a failed page ends the line.
    for (const std::vector<tLinePart> &row : WrapTabbedLine(text, m_leftMargin, m_tabWidth, m_device->PageWidth(),
                                                            m_leftMargin + m_tabWidth, width)) {
        const int yy = m_device->TextHeight(QStringLiteral("Yy"));
        if (m_y + 2 * yy >= m_device->PageHeight() && !printPageHeader(m_options.RunNo))
            return false;
        for (const tLinePart &p : row)
            m_device->DrawText(p.x, m_y, p.text);
        // The height comes from the font the row was drawn in, so the next row follows the current
        // style's size.
        m_lineHeight = m_device->TextHeight(QStringLiteral("Yy"));
        m_y += m_lineHeight;
    }
    return !m_device->Failed();
}

tPrintOutcome TPrintProcessor::PrintRichEdit(tPrintRange whatToPrint, const RichPage &which,
                                             const std::function<bool(int &, int &)> &findSelection)
{
    if (m_options.NoPrint)
        return poNothing;
    if (busy())
        return m_device ? poBusy : poNothing;
    if (noPrinter())
        return poNoPrinter;
    // The run counter rises before the document begins, so the header's RUN number counts this
    // print even when it later fails.
    ++m_runCounter;
    m_style = 5;
    if (!BeginPrintDocument()) {
        // The single-line and brief modes last for one print only. They are cleared on both the
        // failure path and the normal end, but not on the early returns above.
        m_singleLine = false;
        m_options.BriefPrint = false;
        return poFailed;
    }
    m_device->SetFont({StyleFont(5), false});
    bool ok = printPageHeader(m_options.RunNo);
    int first = 0, last = which.LineCount() - 1;
    bool any = which.LineCount() > 0;
    if (whatToPrint == prSelection) {
        // A selection prints only when the page has at least two lines, the callback finds a range
        // (and may narrow first and last), and the selection is not empty.
        any = which.LineCount() >= 2 && findSelection && findSelection(first, last) && which.SelectionEnd() > which.SelectionStart();
    }
    if (ok && any) {
        log(QStringLiteral("> PrintOut: PrintRichEdit"));
        for (const tPrintLine &l : PlanTextPageLines(which, first, last, m_options, m_singleLine, m_criteria, m_plantCount)) {
            selectStyle(l.style);
            if (!printLine(l.text)) {
                ok = false;
                break;
            }
        }
    }
    m_singleLine = false;
    m_options.BriefPrint = false;
    if (!ok)
        m_failed = true;
    return endDocument() ? poPrinted : poFailed;
}

tPrintOutcome TPrintProcessor::PrintInfoDetails(const RichPage &which, bool includePhoto)
{
    if (m_options.NoPrint || which.IsEmpty())
        return poNothing;
    if (busy())
        return m_device ? poBusy : poNothing;
    if (noPrinter())
        return poNoPrinter;
    // Unlike PrintRichEdit, an empty page prints nothing and the run counter is left unchanged.
    log(QStringLiteral("> PrintOut: PrintInfoDetails"));
    m_style = 5;
    if (!BeginPrintDocument()) {
        m_image.present = false;
        return poFailed;
    }
    bool ok = printPageHeader(false);
    // One blank line separates the header from the details.
    m_y += m_lineHeight;
    TLineStyleDetector detect;
    for (int i = 0; ok && i < which.LineCount(); ++i) {
        const QString line = which.LineText(i);
        selectStyle(m_options.Emph ? detect.Next(line) : int(lsPlain));
        ok = printLine(line);
    }
    if (ok && includePhoto && m_image.present) {
        const int PW = m_device->PageWidth();
        const int PH = m_device->PageHeight();
        // The scale is the height left under the text, less two lines, relative to the page width,
        // capped at 0.5. Example: PW=1000, PH=1400, m_y=900 and a 20-high line give 0.46. With
        // m_y=1200 the result is 0.16 and the photo is left out.
        const double scale = PW > 0 ? std::min(0.5, double(PH - 2 * m_lineHeight - m_y) / PW) : 0.0;
        if (scale >= 0.2) {
            log(QStringLiteral("> PrintOut: PrintInfoDetails PlantNum  #%1").arg(m_plantNo));
            const QString fileLine = QStringLiteral("> PrintOut: PrintInfoDetails PlantFile \"%1\"").arg(m_image.fileName);
            log(fileLine);
            log(fileLine);
            ok = pictureProcess(plYlocCentre, scale);
        }
    }
    if (!ok)
        m_failed = true;
    // The image flag is cleared on every path past BeginPrintDocument, so a photo is printed once
    // per SetImage.
    m_image.present = false;
    return endDocument() ? poPrinted : poFailed;
}

bool TPrintProcessor::pictureProcess(int position, double scale)
{
    log(QStringLiteral("> PrintOut: PictureProcess"));
    if (!m_image.present) {
        if (m_inform)
            m_inform(NoImageText());
        return true;
    }
    QString marker;
    // A "*" marks a photo whose file number is not the current plant's.
    if (PhotoFilePlantNumber(m_image.fileName) != m_plantNo) {
        marker = QStringLiteral("*");
        log(QStringLiteral("> PrintOut: * Related Plant Only"));
    }
    const int PW = m_device->PageWidth();
    const int PH = m_device->PageHeight();
    // A label line wider than the printable width is wrapped at its blanks
    // (each piece in the line's style), so that no text runs off the page.
    const int W = int(std::lround(0.99 * PW));
    struct tLabelPiece {
        int style;
        QString text;
    };
    QList<tLabelPiece> pieces;
    // Label line i is printed in label style i, and the style is selected before wrapping because
    // wrapToWidth measures in the current font.
    for (int i = 1; i <= int(m_photoLabel.size()); ++i) {
        selectLabelStyle(i);
        for (const QString &piece : wrapToWidth(m_photoLabel.at(i - 1), W))
            pieces.append({i, piece});
    }
    const int n = int(pieces.size());
    selectLabelStyle(1);
    // T is the height the label takes under the photo: the first piece is measured in style 1, and
    // each later piece in its own style. PlacePicture keeps this much room below the picture.
    int T = m_device->TextHeight(QStringLiteral("Yy"));
    int widest = 0;
    for (int i = 1; i <= n; ++i) {
        selectLabelStyle(pieces.at(i - 1).style);
        if (i > 1)
            T += m_device->TextHeight(pieces.at(i - 1).text);
        widest = std::max(widest, m_device->TextWidth(pieces.at(i - 1).text));
    }
    const tPicturePlacement p = PlacePicture(m_image.width, m_image.height, PW, PH, m_y, T, scale, position);
    int ty = p.y + p.h + 10;
    if (n > 0) {
        // Under the photo, moved left only as far as the widest line needs.
        const int tx = std::clamp(p.x, 0, std::max(0, W - widest));
        for (const tLabelPiece &piece : pieces) {
            selectLabelStyle(piece.style);
            m_device->DrawText(tx, ty, piece.text);
            ty += m_device->TextHeight(piece.text) + 2;
        }
    } else {
        // Without label lines, the plant text goes centred under the photo, followed by the
        // marker.
        selectLabelStyle(1);
        m_device->DrawText(p.x + (p.w - m_device->TextWidth(m_pString)) / 2, ty, m_pString + QLatin1Char(' ') + marker);
    }
    if (m_border)
        m_device->DrawFrame(p.x - 1, p.y - 1, p.x + p.w + 2, p.y + p.h + 2, 2);
    m_device->DrawImage(p.x, p.y, p.w, p.h);
    if (!m_cString.isEmpty()) {
        // Each courtesy line is a strip of its own, centred on the photo; the
        // last sits inside the photo's bottom edge, the others above it.
        m_device->SetFont({{m_emphasisFace, 8, 0x00FFFF, false, false}, false});
        const QStringList lines = m_cString.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")), Qt::SkipEmptyParts);
        // The lines are drawn from the last one upward, each strip ending where the one below it
        // begins.
        int bottom = p.y + int(p.ph);
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString &line = lines.at(i);
            const int th = m_device->TextHeight(line);
            bottom -= th;
            m_device->DrawTextOnColour(p.x + (p.w - m_device->TextWidth(line)) / 2, bottom, line, 0x00FFFF, 0x008000);
        }
    }
    m_image.present = false;
    return !m_device->Failed();
}

QStringList TPrintProcessor::wrapToWidth(const QString &text, int width)
{
    // Words are packed greedily at the current font. A single word wider than width keeps a line
    // of its own, and runs of blanks become one blank.
    if (width <= 0 || m_device->TextWidth(text) <= width)
        return {text};
    QStringList out;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || m_device->TextWidth(longer) <= width) {
            line = longer;
            continue;
        }
        out << line;
        line = word;
    }
    if (!line.isEmpty() || out.isEmpty())
        out << line;
    return out;
}

tPrintOutcome TPrintProcessor::PrintPicture(double printScale, int specified)
{
    if (busy())
        return m_device ? poBusy : poNothing;
    if (noPrinter())
        return poNoPrinter;
    // A scale outside 0.2..1 falls back to 0.8.
    if (printScale < 0.2 || printScale > 1)
        printScale = 0.8;
    log(QStringLiteral("> PrintOut: PrintPicture"));
    if (!BeginPrintDocument())
        return poFailed;
    // The picture starts at the top of the document's first page, and m_firstPage is cleared so no
    // header adds a page.
    m_y = 0;
    m_firstPage = false;
    if (!pictureProcess(specified, printScale))
        m_failed = true;
    return endDocument() ? poPrinted : poFailed;
}

tPrintOutcome TPrintProcessor::PrintGrid(const tPrintGrid &grid, const QString &title, bool showDate, bool landscape)
{
    log(QStringLiteral("> PrintOut: PrintGrid: Start"));
    if (busy())
        return m_device ? poBusy : poNothing;
    if (noPrinter())
        return poNoPrinter;
    // Outside multi-page mode an open document is ended first, so the orientation change below
    // applies to a new one.
    if (!m_multiPage)
        EndPrintDocument();
    const bool before = m_device->Landscape();
    m_device->SetLandscape(landscape);
    QString titleText = title;
    if (showDate)
        titleText += QLatin1Char(' ') + QLocale().toString(m_now(), QLocale::ShortFormat);
    log(QStringLiteral("> PrintOut: PrintGrid: Processing"));
    if (!BeginPrintDocument()) {
        m_device->SetLandscape(before);
        return poFailed;
    }
    m_firstPage = false;
    // Grid measures come from the vertical resolution. Example: at 600 dpi, u=30, rows are 120
    // high and the top margin is 300. k scales column widths by horizontal resolution: 2 at 96
    // dpi, 7 at 600 dpi.
    const int u = int(std::lround(0.05 * m_device->DpiY()));
    const int rowHeight = 4 * u;
    const int topMargin = 10 * u;
    const int k = m_device->DpiX() / 96 + 1;
    const int bottomLimit = m_device->PageHeight() - topMargin;
    const int pageWidth = m_device->PageWidth();
    const tLineFont gridFont{m_gridFont.name, m_gridFont.size, m_gridFont.colour, m_gridFont.bold, m_gridFont.italic};
    auto printTitle = [&] {
        tLineFont f = gridFont;
        f.size += 4;
        f.bold = true;
        m_device->SetFont({f, true});
        m_device->DrawText((pageWidth - m_device->TextWidth(titleText)) / 2, rowHeight, titleText);
    };
    printTitle();
    bool ok = !m_device->Failed();
    int f = 0;
    for (int r = 0; ok && r < grid.rows.size(); ++r) {
        const int top = (r - f) * rowHeight + topMargin;
        const int bottom = top + rowHeight;
        const QStringList &cells = grid.rows.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            const int left = pageWidth * GridColumnPercent(c) / 100;
            // A column with no given width is 64 units wide.
            const int right = left + (c < grid.columnWidths.size() ? grid.columnWidths.at(c) : 64) * k;
            tLineFont cf = gridFont;
            cf.bold = r < grid.fixedRows || c < grid.fixedColumns;
            m_device->SetFont({cf, false});
            // Text starts 10 units inside the cell and is clipped 10 units short of its right and
            // bottom edges.
            m_device->DrawTextClipped(left + 10, top + 10, cells.at(c), left, top, right - 10, bottom - 10);
        }
        // A page break follows a row whose top passed the limit, but only when more rows remain.
        // With f=r, the next row lands one row height below the top margin, under the repeated
        // title.
        if (top + 10 >= bottomLimit && r + 1 < grid.rows.size()) {
            if (!m_device->NewPage()) {
                ok = false;
                break;
            }
            f = r;
            printTitle();
        }
        ok = ok && !m_device->Failed();
    }
    if (!ok)
        m_failed = true;
    const bool ended = endDocument();
    // The orientation is restored only when the document has ended; a multi-page document keeps
    // the grid's orientation.
    if (!m_device->Printing())
        m_device->SetLandscape(before);
    log(QStringLiteral("> PrintOut: PrintGrid: Finished"));
    return ended ? poPrinted : poFailed;
}

// --- the main window's preferences ---------------------------------------------

QString PrintHeaderTitle(const QString &version)
{
    return QStringLiteral("Native Plant Society Query V") + version;
}

void ApplyPrintPreferences(TPrintProcessor &p, const tMainSettings &s, const QString &version)
{
    p.SetBaseFontSize(s.PrintFontSize);
    p.SetPrintoutFonts(s.EmphasisFace, s.PrinterFont);
    p.SetPrintoutLogMode(s.PrintLocalLog);
    p.SetColours({s.ColorPlant, s.ColorSyn, s.ColorComm});
    p.SetHeaderTitle(PrintHeaderTitle(version));
    p.SetAdditionalHeader(s.AddHeader);
}

void PrepareTextPagePrint(TPrintProcessor &p, const tMainSettings &s, const tTextPagePrint &page, bool criteriaRun)
{
    // Names-only printing applies to summary lists alone. Those lists and log pages use the page's
    // own face for emphasis too; other pages use the emphasis face from the settings.
    const bool brief = page.summaryList && s.SummaryNames;
    QString emphasis;
    if (page.summaryList && brief)
        emphasis = page.pageFace;
    else if (page.logPage)
        emphasis = page.pageFace;
    else
        emphasis = s.EmphasisFace;
    p.SetPrintoutFonts(emphasis, page.pageFace);
    p.SetPrintOptions(s.NoPrinting, s.Emphasize, s.PrintCriteria, criteriaRun, brief, s.PrintRUN, s.SummarySizes);
    // The single-line format is used only for summary lists shown in that format.
    p.SetPrintSummarySingleLine(page.summaryList && page.singleLine);
    p.SetPrintTitle(QStringLiteral("Plantora Print"));
}
