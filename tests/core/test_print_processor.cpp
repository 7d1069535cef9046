// The print processor over a recording printer: page headers, the RUN
// counter, print styles, line planning and page breaks, tabs, photo size and
// position, grids, the busy rule and failures part-way; and the page savers.
#include "core/print/PageSave.h"
#include "core/print/PrintOut.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A printer of fixed geometry: every character 10 pixels wide, a line as
// high as its font size in pixels; records what is drawn, page by page.
class TRecordingDevice : public TPrintDevice {
public:
    struct tDrawn {
        int page, x, y;
        QString text;
        tLineFont font;
    };
    bool Printing() const override { return open; }
    bool BeginDoc(const QString &t) override
    {
        title = t;
        ++docs;
        if (refuseBegin)
            return false;
        open = true;
        pages = 1;
        return true;
    }
    bool NewPage() override
    {
        if (failOnPage > 0 && pages + 1 >= failOnPage) {
            failed = true;
            return false;
        }
        ++pages;
        return true;
    }
    bool EndDoc() override
    {
        open = false;
        ++ends;
        return !failed;
    }
    int PageWidth() const override { return width; }
    int PageHeight() const override { return height; }
    int DpiX() const override { return 100; }
    int DpiY() const override { return 100; }
    bool Landscape() const override { return landscape; }
    void SetLandscape(bool on) override { landscape = on; }
    void SetFont(const tPrintFont &f) override { font = f.font; }
    int TextWidth(const QString &t) override { return 10 * int(t.size()); }
    int TextHeight(const QString &) override { return font.size; }
    void DrawText(int x, int y, const QString &t) override { drawn.push_back({pages, x, y, t, font}); }
    void DrawTextClipped(int x, int y, const QString &t, int, int, int, int) override { DrawText(x, y, t); }
    void DrawTextOnColour(int x, int y, const QString &t, std::uint32_t, std::uint32_t) override { DrawText(x, y, t); }
    void DrawFrame(int, int, int, int, int) override {}
    void DrawImage(int x, int y, int w, int h) override { images.push_back({x, y, w, h}); }
    bool Failed() const override { return failed; }

    QStringList textsOnPage(int page) const
    {
        QStringList out;
        for (const tDrawn &d : drawn)
            if (d.page == page)
                out << d.text;
        return out;
    }
    const tDrawn *find(const QString &text) const
    {
        for (const tDrawn &d : drawn)
            if (d.text == text)
                return &d;
        return nullptr;
    }

    int width = 1000, height = 400;
    bool open = false, landscape = false, refuseBegin = false, failed = false;
    int docs = 0, ends = 0, pages = 0, failOnPage = 0;
    QString title;
    tLineFont font;
    std::vector<tDrawn> drawn;
    std::vector<tPicturePlacement> images;
};

class PrintProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.SetDevice(&dev);
        p.SetClock([] { return QDateTime(QDate(2026, 12, 5), QTime(14, 30, 7)); });
        p.SetHeaderTitle(QStringLiteral("Society Query V1"));
        p.SetLog([this](const QString &t) { logged << t; });
        p.SetInform([this](const QString &t) { informed << t; });
        p.SetPrintoutLogMode(true);
    }
    MemoryPage lines(const QStringList &texts)
    {
        MemoryPage page;
        for (const QString &t : texts)
            page.AppendLine(t, lsPlain);
        return page;
    }
    TRecordingDevice dev;
    TPrintProcessor p;
    QStringList logged, informed;
};

} // namespace

TEST(PrintRules, BaseSizeAndStyleFonts)
{
    TPrintProcessor p;
    p.SetBaseFontSize(7);
    EXPECT_EQ(p.BaseSize(), 10);
    p.SetBaseFontSize(15);
    EXPECT_EQ(p.BaseSize(), 10);
    p.SetBaseFontSize(8);
    p.SetPrintoutFonts(QStringLiteral("Arial"), QString());
    EXPECT_EQ(p.StandardFace(), QStringLiteral("Times New Roman")); // an empty face leaves it
    const struct {
        int style, size;
        bool bold, italic;
        QString face;
    } table[] = {{0, 8, false, false, "Times New Roman"}, {1, 12, true, true, "Arial"}, {2, 10, true, true, "Arial"},
                 {3, 10, true, false, "Arial"},          {4, 8, true, false, "Times New Roman"},
                 {5, 8, false, false, "Times New Roman"}, {9, 8, false, false, "Times New Roman"}};
    for (const auto &c : table) {
        const tLineFont f = p.StyleFont(c.style);
        EXPECT_EQ(f.size, c.size) << c.style;
        EXPECT_EQ(f.bold, c.bold) << c.style;
        EXPECT_EQ(f.italic, c.italic) << c.style;
        EXPECT_EQ(f.face, c.face) << c.style;
    }
}

TEST(PrintRules, DocumentTitles)
{
    const QDateTime when(QDate(2026, 12, 5), QTime(14, 30, 7));
    EXPECT_EQ(PrintDocumentTitle(QString(), when), QStringLiteral("Plantora_1205143007"));
    EXPECT_EQ(PrintDocumentTitle(QStringLiteral("Plantora Print"), when), QStringLiteral("Plantora_Print"));
    EXPECT_EQ(PrintDocumentTitle(QStringLiteral("NoteBook Plant #%1").arg(123, 5, 10, QLatin1Char('0')), when),
              QStringLiteral("NoteBook_Plant_#00123"));
}

TEST(PrintRules, PhotoFilePlantNumbers)
{
    EXPECT_EQ(PhotoFilePlantNumber(QStringLiteral("/p/Coast/00019F.jpg")), 19);
    EXPECT_EQ(PhotoFilePlantNumber(QStringLiteral("x.jp")), 0);
    EXPECT_EQ(PhotoFilePlantNumber(QStringLiteral("/p/abcdeF.jpg")), 0);
}

TEST(PrintRules, LeadingTabStartsOneTabRight)
{
    const auto w = [](const QString &t) { return 10 * int(t.size()); };
    auto parts = LayoutTabbedLine(QStringLiteral("\tvalue"), 40, 100, w);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].x, 140);
    parts = LayoutTabbedLine(QStringLiteral("Height:\t*4-8m\tWidth:"), 40, 100, w);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].x, 140);                  // "Height:" is 70 wide
    EXPECT_EQ(parts[2].x, 240);                  // "*4-8m" 50
    EXPECT_EQ(LayoutTabbedLine(QString(), 40, 100, w).size(), 0u);
}

// Rows of a wrapped line as "x:text|x:text", one string per row.
static QStringList wrappedRows(const QString &line, int right)
{
    const auto w = [](const QString &t) { return 10 * int(t.size()); };
    QStringList rows;
    for (const auto &row : WrapTabbedLine(line, 40, 100, right, 140, w)) {
        QStringList parts;
        for (const tLinePart &p : row)
            parts << QStringLiteral("%1:%2").arg(p.x).arg(p.text);
        rows << parts.join(QLatin1Char('|'));
    }
    return rows;
}

TEST(PrintRules, LinesWiderThanThePageWrapAtBlanks)
{
    // Characters are 10 wide; the text starts at 40, continuation rows of a
    // part in the right half at 140; the page ends at `right`.
    const struct {
        const char *line;
        int right;
        QStringList rows;
    } table[] = {
        {"", 400, {""}},
        {"one two", 110, {"40:one two"}}, // exactly to the edge
        {"one two three four", 200, {"40:one two three", "40:four"}},
        {"a  b", 60, {"40:a", "40:b"}}, // the blanks at a break are dropped
        {"Name:\tsome long text here", 300, {"40:Name:|140:some long text", "140:here"}},
        // a tab stop past the middle: the rest goes on at the indent
        {"x\ty\tz\tlong words after", 330, {"40:x|140:y|240:z", "140:long words after"}},
        {"abcdefghijklmnop", 140, {"40:abcdefghij", "40:klmnop"}}, // one word wider than the room
    };
    for (const auto &c : table)
        EXPECT_EQ(wrappedRows(QString::fromLatin1(c.line), c.right), c.rows) << c.line;
}

TEST(PrintRules, PicturePositionsOnThePage)
{
    // A 100 x 50 picture at scale 0.2 on a 1000 x 1000 page: W = H = 990,
    // L = 198, M = 396; it is enlarged to 396 x 198.
    const struct {
        int position, x, y;
    } table[] = {{plYlocCentre, 297, 77}, {plTopLeft, 0, 0},      {plTopCentre, 297, 0},
                 {plTopright, 594, 0},    {plMidLeft, 0, 396},   {plMidCentre, 297, 396},
                 {plMidright, 594, 396},  {plBotLeft, 0, 762},   {plBotCentre, 297, 762},
                 {plBotRight, 594, 762}};
    for (const auto &c : table) {
        const tPicturePlacement pl = PlacePicture(100, 50, 1000, 1000, 77, 20, 0.2, c.position);
        EXPECT_EQ(pl.w, 396) << c.position;
        EXPECT_EQ(pl.h, 198) << c.position;
        EXPECT_EQ(pl.x, c.x) << c.position;
        EXPECT_EQ(pl.y, c.y) << c.position;
    }
}

TEST(PrintRules, PictureSizesKeepTheirAspect)
{
    // A small portrait photo is enlarged to the height L.
    tPicturePlacement pl = PlacePicture(30, 60, 1000, 1000, 0, 0, 0.5, plTopLeft);
    EXPECT_EQ(pl.h, 495);
    EXPECT_EQ(pl.w, 248);
    // A large landscape photo is reduced to the width M.
    pl = PlacePicture(4000, 2000, 1000, 1000, 0, 0, 0.5, plTopLeft);
    EXPECT_EQ(pl.w, 990);
    EXPECT_EQ(pl.h, 495);
    // A very wide photo at a large scale stays inside the printable width,
    // its aspect kept, where the height L alone would run it off the page.
    pl = PlacePicture(3000, 500, 1000, 2000, 0, 0, 1.0, plTopLeft);
    EXPECT_LE(pl.x + pl.w, 990);
    EXPECT_EQ(pl.w, 990);
    EXPECT_EQ(pl.h, 165);
    // Text under the photo and the line position leave room for it.
    pl = PlacePicture(100, 100, 1000, 1000, 600, 50, 1.0, plYlocCentre);
    EXPECT_EQ(pl.h, 990 - 50 - 600);
}

TEST(PrintRules, NamesOnlyAndSingleLinePlans)
{
    MemoryPage page;
    for (const char *l : {"#12            Count #36", "Acacia baileyana", "(Cootamundra Wattle)", "__________",
                          "#24", "Acacia boormanii", "#999 Count #3", "Banksia"})
        page.AppendLine(QLatin1String(l), lsPlain);
    tPrintOptions o;
    o.BriefPrint = true;
    std::vector<tPrintLine> out = PlanTextPageLines(page, 0, page.LineCount() - 1, o, false, {}, 500);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, QStringLiteral("   12\t  36\tAcacia baileyana"));
    EXPECT_EQ(out[1].text, QStringLiteral("   24\t   -\tAcacia boormanii"));
    // A plant number beyond the table counts as none.
    EXPECT_EQ(out[2].text, QStringLiteral("    0\t   3\tBanksia"));

    MemoryPage single;
    for (const char *l : {"Plant heading", "#12\t 36\tAcacia baileyana", "#", "#24\t  -\tAcacia boormanii"})
        single.AppendLine(QLatin1String(l), lsPlain);
    o = {};
    o.SummSizes = false;
    out = PlanTextPageLines(single, 0, single.LineCount() - 1, o, true, {}, 500);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, QStringLiteral("Plant Count\tP L A N T   N A M E"));
    EXPECT_EQ(out[0].style, 4);
    EXPECT_EQ(out[1].text, QStringLiteral("12\t 36\tAcacia baileyana"));
    o.BriefPrint = true;
    out = PlanTextPageLines(single, 0, single.LineCount() - 1, o, true, {}, 500);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, QStringLiteral("Acacia baileyana"));
}

TEST_F(PrintProcessorTest, HeaderAndRunNumberCountEachTextPrint)
{
    MemoryPage page = lines({QStringLiteral("#12"), QStringLiteral("Acacia")});
    p.SetPrintOptions(false, false, false, false, false, true, false);
    ASSERT_EQ(p.PrintRichEdit(prAllPages, page), poPrinted);
    EXPECT_TRUE(dev.find(QStringLiteral("RUN 1   DATE: 5/Dec/2026   TIME: 14:30:07")));
    EXPECT_TRUE(dev.find(QStringLiteral("Society Query V1")));
    EXPECT_EQ(dev.title, QStringLiteral("Plantora"));
    // A plant-information print in between does not count.
    EXPECT_EQ(p.PrintInfoDetails(page, false), poPrinted);
    dev.drawn.clear();
    p.SetPrintOptions(false, false, false, false, false, true, false);
    p.SetAdditionalHeader(QStringLiteral("Spring list"));
    ASSERT_EQ(p.PrintRichEdit(prAllPages, page), poPrinted);
    EXPECT_TRUE(dev.find(QStringLiteral("RUN 2   DATE: 5/Dec/2026   TIME: 14:30:07")));
    EXPECT_TRUE(dev.find(QStringLiteral("Spring list")));
    EXPECT_FALSE(dev.open);
    EXPECT_TRUE(logged.contains(QStringLiteral("> PrintOut: PrintRichEdit")));
}

TEST_F(PrintProcessorTest, PageBreaksRepeatTheHeaderAtTheRightLines)
{
    // Height 400, base size 10: a header of 4 lines of 10; a line breaks the
    // page when y + 20 reaches 400, so 34 body lines fit on a page.
    QStringList texts;
    for (int i = 0; i < 80; ++i)
        texts << QStringLiteral("line %1").arg(i);
    MemoryPage page = lines(texts);
    p.SetPrintOptions(false, false, false, false, false, true, false);
    ASSERT_EQ(p.PrintRichEdit(prAllPages, page), poPrinted);
    EXPECT_EQ(dev.pages, 3);
    EXPECT_EQ(dev.textsOnPage(1).last(), QStringLiteral("line 33"));
    EXPECT_EQ(dev.textsOnPage(2).first(), QStringLiteral("Society Query V1"));
    EXPECT_TRUE(dev.textsOnPage(2).contains(QStringLiteral("RUN 1   DATE: 5/Dec/2026   TIME: 14:30:07")));
    EXPECT_EQ(dev.find(QStringLiteral("line 34"))->page, 2);
    EXPECT_EQ(dev.find(QStringLiteral("line 34"))->y, 40);
    EXPECT_EQ(dev.textsOnPage(3).last(), QStringLiteral("line 79"));
}

TEST_F(PrintProcessorTest, EmphasisStylesFollowTheLineKinds)
{
    MemoryPage page = lines({QStringLiteral("#12"), QStringLiteral("Acacia baileyana"), QStringLiteral("SYN: Racosperma"),
                             QStringLiteral("(Cootamundra Wattle)"), QStringLiteral("FAM: FABACEAE"), QStringLiteral("text")});
    p.SetPrintOptions(false, true, false, false, false, false, false);
    ASSERT_EQ(p.PrintRichEdit(prAllPages, page), poPrinted);
    EXPECT_EQ(dev.find(QStringLiteral("#12"))->font, p.StyleFont(0));
    EXPECT_EQ(dev.find(QStringLiteral("Acacia baileyana"))->font, p.StyleFont(1));
    EXPECT_EQ(dev.find(QStringLiteral("SYN: Racosperma"))->font, p.StyleFont(2));
    EXPECT_EQ(dev.find(QStringLiteral("(Cootamundra Wattle)"))->font, p.StyleFont(3));
    EXPECT_EQ(dev.find(QStringLiteral("FAM: FABACEAE"))->font, p.StyleFont(4));
    EXPECT_EQ(dev.find(QStringLiteral("text"))->font, p.StyleFont(5));
}

TEST_F(PrintProcessorTest, SelectionOfASingleLinePagePrintsOnlyTheHeader)
{
    MemoryPage page = lines({QStringLiteral("#12")});
    bool asked = false;
    ASSERT_EQ(p.PrintRichEdit(prSelection, page, [&](int &, int &) { return asked = true; }), poPrinted);
    EXPECT_FALSE(asked);
    EXPECT_EQ(dev.pages, 1);
    EXPECT_FALSE(dev.find(QStringLiteral("#12")));
    EXPECT_TRUE(dev.find(QStringLiteral("Society Query V1")));
}

TEST_F(PrintProcessorTest, PreventPrintingAndTheBusyRule)
{
    MemoryPage page = lines({QStringLiteral("a"), QStringLiteral("b")});
    p.SetPrintOptions(true, false, false, false, false, false, false);
    EXPECT_EQ(p.PrintRichEdit(prAllPages, page), poNothing);
    EXPECT_EQ(p.PrintInfoDetails(page, false), poNothing);
    EXPECT_EQ(dev.docs, 0);
    EXPECT_TRUE(informed.isEmpty());

    // Another document open: the print is refused with the message.
    p.SetPrintOptions(false, false, false, false, false, false, false);
    dev.open = true;
    EXPECT_EQ(p.PrintRichEdit(prAllPages, page), poBusy);
    EXPECT_EQ(informed, QStringList{TPrintProcessor::BusyText()});
    EXPECT_FALSE(p.SetParams(5, QStringLiteral("x"), QString(), QString()));
    EXPECT_TRUE(logged.contains(QStringLiteral("> PrintOut; Process Aborted - Already Active")));
    // In multi-page mode the open document takes the print.
    p.SetPrintMultiPage(true);
    EXPECT_EQ(p.PrintRichEdit(prAllPages, page), poPrinted);
    EXPECT_TRUE(dev.open);
    p.SetPrintMultiPage(false); // leaving the mode ends the document
    EXPECT_FALSE(dev.open);
}

TEST_F(PrintProcessorTest, AFailurePartWayEndsTheDocumentAndIsReported)
{
    QStringList texts;
    for (int i = 0; i < 200; ++i)
        texts << QStringLiteral("line %1").arg(i);
    MemoryPage page = lines(texts);
    dev.failOnPage = 2;
    EXPECT_EQ(p.PrintRichEdit(prAllPages, page), poFailed);
    EXPECT_FALSE(dev.open);
    EXPECT_EQ(dev.ends, 1);
    EXPECT_FALSE(dev.find(QStringLiteral("line 199")));
    // A document that cannot begin is a failure too, with nothing left open.
    dev = TRecordingDevice();
    dev.refuseBegin = true;
    EXPECT_EQ(p.PrintInfoDetails(page, false), poFailed);
    EXPECT_FALSE(dev.open);
}

TEST_F(PrintProcessorTest, PhotoBelowTheDescriptionOrLeftOut)
{
    MemoryPage shortPage = lines({QStringLiteral("#19"), QStringLiteral("Acacia")});
    p.SetParams(19, QStringLiteral("Acacia"), QString(), QString());
    ASSERT_TRUE(p.SetImage(200, 100, QStringLiteral("/photos/00019F.jpg")));
    ASSERT_EQ(p.PrintInfoDetails(shortPage, true), poPrinted);
    ASSERT_EQ(dev.images.size(), 1u);
    EXPECT_GT(dev.images[0].y, dev.find(QStringLiteral("Acacia"))->y);
    EXPECT_FALSE(p.Image().present); // printed at most once
    EXPECT_TRUE(dev.find(QStringLiteral("Acacia "))); // the caption, no related marker
    // A related plant's photo carries the marker.
    p.SetParams(20, QStringLiteral("Acacia"), QString(), QString());
    p.SetImage(200, 100, QStringLiteral("/photos/00019F.jpg"));
    p.PrintInfoDetails(shortPage, true);
    EXPECT_TRUE(dev.find(QStringLiteral("Acacia *")));
    EXPECT_TRUE(logged.contains(QStringLiteral("> PrintOut: * Related Plant Only")));

    // Less than a fifth of the page width below the text: no photo.
    dev.images.clear();
    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts << QStringLiteral("line %1").arg(i);
    MemoryPage longPage = lines(texts);
    p.SetImage(200, 100, QStringLiteral("/photos/00019F.jpg"));
    p.PrintInfoDetails(longPage, true);
    EXPECT_TRUE(dev.images.empty());
    EXPECT_FALSE(p.Image().present);
}

TEST_F(PrintProcessorTest, PictureScaleOutsideTheRangeBecomesEightTenths)
{
    for (double scale : {0.1, 1.5, 0.8}) {
        dev.images.clear();
        p.SetImage(100, 100, QStringLiteral("00001F.jpg"));
        ASSERT_EQ(p.PrintPicture(scale, plTopLeft), poPrinted);
        ASSERT_EQ(dev.images.size(), 1u);
        EXPECT_EQ(dev.images[0].h, int(std::lround(std::lround(0.99 * 400) * 0.8)) - 0) << scale;
    }
    // Without an image: the information, nothing drawn.
    dev.images.clear();
    EXPECT_EQ(p.PrintPicture(0.5, plTopLeft), poPrinted);
    EXPECT_TRUE(dev.images.empty());
    EXPECT_TRUE(informed.contains(TPrintProcessor::NoImageText()));
}

TEST_F(PrintProcessorTest, GridRepeatsItsTitleAndStartsContinuationRowsLower)
{
    tPrintGrid grid;
    grid.columnWidths = {40, 200, 40};
    for (int r = 0; r < 30; ++r)
        grid.rows << QStringList{QString::number(r), QStringLiteral("row %1").arg(r), QStringLiteral("x")};
    p.SetGridFont({QStringLiteral("Courier New"), 12, false, false, 0});
    ASSERT_EQ(p.PrintGrid(grid, QStringLiteral("Contents"), false, true), poPrinted);
    EXPECT_GT(dev.pages, 1);
    int titles = 0;
    for (const auto &d : dev.drawn)
        titles += d.text == QStringLiteral("Contents");
    EXPECT_EQ(titles, dev.pages);
    // u = 5, row height 20, top margin 50: row 0 at 50 + 10; the first row
    // of page 2 one row lower than the first row of page 1.
    const auto *row0 = dev.find(QStringLiteral("row 0"));
    EXPECT_EQ(row0->y, 60);
    for (const auto &d : dev.drawn) {
        if (d.page == 2 && d.text.startsWith(QStringLiteral("row "))) {
            EXPECT_EQ(d.y, 80) << d.text.toStdString();
            break;
        }
    }
    EXPECT_FALSE(dev.landscape); // the orientation is put back
    EXPECT_TRUE(logged.contains(QStringLiteral("> PrintOut: PrintGrid: Finished")));
}

TEST(PageSave, RtfTextAndWholeFiles)
{
    MemoryPage page;
    page.AppendLine(QStringLiteral("#12"), lsLeader);
    page.AppendLine(QStringLiteral("Acacia {baileyana} \\ caf\u00e9"), lsPlantName);
    page.AppendLine(QStringLiteral("Height:\t5m"), lsPlain);
    const QByteArray rtf = PageRtf(page, [](int style) {
        return tLineFont{style == 1 ? QStringLiteral("Arial") : QStringLiteral("Courier New"), 10, 0, style == 1, false};
    });
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Acacia \\{baileyana\\} \\\\ caf\\u233?"));
    EXPECT_TRUE(rtf.contains("Height:\\tab 5m\\par"));
    EXPECT_EQ(PageText(page, teLatin1), QByteArray("#12\nAcacia {baileyana} \\ caf\xe9\nHeight:\t5m\n"));
    EXPECT_EQ(PageText(page, teUtf8), QByteArray("#12\nAcacia {baileyana} \\ caf\xc3\xa9\nHeight:\t5m\n"));

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/page.txt");
    ASSERT_TRUE(SaveFileWhole(file, "old\n"));
    QString error;
    EXPECT_FALSE(SaveFileWhole(file + QStringLiteral("/under-a-file.txt"), "new\n", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old\n"));
}

TEST(PageSave, LinesToAFileStopWhenTheRunStops)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/lines.txt");
    TRunControl run;
    int pumps = 0;
    run.SetPump(
        [&](bool) {
            if (++pumps == 3)
                run.Stop();
        },
        0);
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("line %1").arg(i);
    int written = 0;
    EXPECT_EQ(WriteLinesToFile(lines, file, run, nullptr, &written), fwStopped);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(run.State(), rsIdle);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("line 0\nline 1\nline 2\n"));
    // Paused, the writer waits (pumping) until the run goes on.
    int waits = 0;
    run.SetPump(
        [&](bool wait) {
            if (wait && ++waits == 3)
                run.SetRunState(rsRunning);
            else if (!wait && run.State() == rsRunning && waits == 0)
                run.SetRunState(rsPaused);
        },
        0);
    EXPECT_EQ(WriteLinesToFile(lines, file, run, nullptr, &written), fwDone);
    EXPECT_EQ(written, 10);
    EXPECT_EQ(waits, 3);
    // A file that cannot be written is reported, and nothing is left.
    EXPECT_EQ(WriteLinesToFile(lines, file + QStringLiteral("/x"), run), fwFailed);
    EXPECT_EQ(run.State(), rsIdle);
}

// The label lines under a printed photo: each in its label style, under the
// photo; a line wider than the page is wrapped at its blanks and the block
// moves left only as far as its widest line needs, so nothing runs off the
// page and no word is lost.
TEST_F(PrintProcessorTest, PhotoLabelLinesStayOnThePage)
{
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString longLine = words.join(QLatin1Char(' ')); // 209 characters, 2090 wide
    p.SetParams(19, QStringLiteral("Acacia"), QString(), QString());
    p.SetPhotoLabel({QStringLiteral("Acacia"), QStringLiteral("(Wattle)"), QStringLiteral("Height: 2m"), longLine});
    p.SetImage(100, 100, QStringLiteral("00019F.jpg"));
    ASSERT_EQ(p.PrintPicture(0.5, plTopright), poPrinted);
    const int W = int(std::lround(0.99 * dev.width));
    QStringList plain;
    int lastY = -1;
    for (const auto &d : dev.drawn) {
        EXPECT_GE(d.x, 0) << d.text.toStdString();
        EXPECT_LE(d.x + 10 * int(d.text.size()), W) << d.text.toStdString();
        EXPECT_GT(d.y, lastY) << d.text.toStdString(); // one below the other
        lastY = d.y;
        if (d.text.startsWith(QStringLiteral("word"))) {
            EXPECT_EQ(d.font.size, 8);
            plain << d.text;
        }
    }
    EXPECT_GT(plain.size(), 1);
    EXPECT_EQ(plain.join(QLatin1Char(' ')), longLine);
    EXPECT_EQ(dev.find(QStringLiteral("Acacia"))->font.size, 12);
    EXPECT_EQ(dev.find(QStringLiteral("Height: 2m"))->font.size, 10);

    // Lines that fit start under the photo's left edge.
    dev.drawn.clear();
    dev.images.clear();
    p.SetPhotoLabel({QStringLiteral("Acacia"), QStringLiteral("(Wattle)")});
    p.SetImage(100, 100, QStringLiteral("00019F.jpg"));
    ASSERT_EQ(p.PrintPicture(0.5, plTopright), poPrinted);
    ASSERT_EQ(dev.images.size(), 1u);
    EXPECT_EQ(dev.find(QStringLiteral("Acacia"))->x, dev.images[0].x);
    EXPECT_EQ(dev.find(QStringLiteral("(Wattle)"))->x, dev.images[0].x);
}
