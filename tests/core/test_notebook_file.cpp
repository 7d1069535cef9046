// Notebook TOC files: the line format read and written, what a damaged or
// foreign file loads, a save that fails leaving the old file whole; the
// notebook's preferences.
#include "TestSupport.h"

#include "core/notebook/NoteBookSettings.h"
#include "core/notebook/TOCFile.h"
#include "core/shell/PrefsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

TEST(TOCFile, Lines)
{
    const struct {
        const char *line;
        bool ok;
        int plant, photo;
    } cases[] = {
        {"1234,2", true, 1234, 2},   {"1234,", true, 1234, 0}, {"1234", true, 1234, 0}, // no comma: the first photo
        {"  77 ,  3 ", true, 77, 3}, {"77,x", true, 77, 0}, // an unreadable photo index is the first photo
        {"+5,1", true, 5, 1},        {"0,1", false, 0, 0},     {"-5,1", false, 0, 0},         {"abc,1", false, 0, 0},
        {"12a,1", false, 0, 0},      {",1", false, 0, 0},      {"9999999999,1", false, 0, 0}, // beyond any plant number
    };
    for (const auto &c : cases) {
        tTOCLine l;
        EXPECT_EQ(ParseTOCLine(QByteArray(c.line), l), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(l.plant, c.plant) << c.line;
            EXPECT_EQ(l.photo, c.photo) << c.line;
        }
    }
}

TEST(TOCFile, DamagedFileLoadsItsGoodLines)
{
    QByteArray text = "12,1\r\n";
    text += "garbage\n";
    text += QByteArray(100000, '7') + "\n"; // a huge line: skipped, not read into memory whole
    text += "\n\n";                         // blank lines are not counted
    text += "0,0\n";
    text += QByteArray("34,\0,9\n", 7);
    text += "56"; // no line end at the end of the file
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const tTOCRead r = ReadTOC(buffer);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.lines, (QList<tTOCLine>{{12, 1}, {34, 0}, {56, 0}}));
    EXPECT_EQ(r.skipped, 3);
}

// Pages past the lines a notebook could ever take are counted apart from
// lines that were no pages: the notebook calls them "full", not "skipped".
TEST(TOCFile, PagesPastTheLimitAreNotSkippedLines)
{
    QByteArray text = "junk\n";
    for (int i = 1; i <= kTOCMaxLines + 3; ++i)
        text += QByteArray::number(i) + ",0\n";
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const tTOCRead r = ReadTOC(buffer);
    EXPECT_EQ(r.lines.size(), kTOCMaxLines);
    EXPECT_EQ(r.lines.last().plant, kTOCMaxLines);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.beyond, 3);
}

TEST(TOCFile, WrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/My Plants.TOC";
    const QList<tTOCLine> lines = {{1234, 2}, {5, -1}, {77, 0}};
    QString error;
    ASSERT_TRUE(WriteTOCFile(name, lines, &error)) << qPrintable(error);
    EXPECT_EQ(testsupport::readFile(name), QByteArray("1234,2\n5,\n77,0\n"));
    const tTOCRead r = ReadTOCFile(name);
    EXPECT_EQ(r.lines, (QList<tTOCLine>{{1234, 2}, {5, 0}, {77, 0}}));
    EXPECT_EQ(r.skipped, 0);

    const tTOCRead missing = ReadTOCFile(dir.path() + "/none.TOC");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST(TOCFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteTOCFile(dir.path() + "/no/such/folder/x.TOC", {{1, 1}}, &error));
    EXPECT_FALSE(error.isEmpty());

    // A disk that fills part-way: the file size limit of the process stands in
    // for it (and holds for root, unlike permissions).
    const QString name = dir.path() + "/Kept.TOC";
    ASSERT_TRUE(WriteTOCFile(name, {{1, 1}, {2, 2}}));
    QList<tTOCLine> many;
    for (int p = 1; p <= 2000; ++p)
        many.append({p, p % 7});
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error.clear();
    const bool written = WriteTOCFile(name, many, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(name), QByteArray("1,1\n2,2\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kept.TOC"}); // no piece left behind
}

TEST(NoteBookSettings, ReadWriteAndDefaults)
{
    QTemporaryDir dir;
    TPrefsStore store(dir.path() + "/p.ini");
    const QString section = "NoteBookSettings";
    const struct {
        const char *name;
        int stored;
        int read;
    } ranges[] = {{"ImageSize", 24, 80},    {"ImageSize", 25, 25},     {"PrintedImageSize", 101, 80},
                  {"NBThumbSize", 99, 250}, {"NBThumbSize", 400, 400}, {"MaxPages", 5, 10},
                  {"MaxPages", 900, 500},   {"ThumbAnchor", 1, 0},     {"ThumbAnchor", 2, 2}};
    for (const auto &r : ranges) {
        store.WriteInteger(section, QLatin1String(r.name), r.stored);
        tNoteBookSettings s;
        ReadNoteBookSettings(store, s);
        const int got = QString(r.name) == "ImageSize"          ? s.ImageSize
                        : QString(r.name) == "PrintedImageSize" ? s.PrintedImageSize
                        : QString(r.name) == "NBThumbSize"      ? s.NBThumbSize
                        : QString(r.name) == "MaxPages"         ? s.MaxPages
                                                                : s.ThumbAnchor;
        EXPECT_EQ(got, r.read) << r.name << " " << r.stored;
    }

    // "ShowRefNo" only when on, "MaxPages" only when not 50.
    TPrefsStore out(dir.path() + "/q.ini");
    tNoteBookSettings s;
    WriteNoteBookSettings(out, s);
    EXPECT_FALSE(out.ValueExists(section, "ShowRefNo"));
    EXPECT_FALSE(out.ValueExists(section, "MaxPages"));
    s.ShowRefNo = true;
    s.MaxPages = 120;
    s.ContentsFont = {"Liberation Sans", 12, true, false, 0x0000FF};
    WriteNoteBookSettings(out, s);
    EXPECT_EQ(out.ReadString(section, "NBFName", {}), "Liberation Sans");
    tNoteBookSettings back;
    ReadNoteBookSettings(out, back);
    EXPECT_TRUE(back.ShowRefNo);
    EXPECT_EQ(back.MaxPages, 120);
    EXPECT_EQ(back.ContentsFont, s.ContentsFont);

    back.Wrap = back.EvenOdd = false;
    back.NBThumbSize = 300;
    back.StayInTOC = false;
    RestoreNoteBookDefaults(back);
    EXPECT_EQ(back.ContentsFont, (tFontSpec{"Courier New", 9, false, false, 0}));
    EXPECT_EQ(back.MaxPages, 50);
    EXPECT_TRUE(back.Wrap && back.EvenOdd);
    EXPECT_FALSE(back.ShowRefNo);
    EXPECT_EQ(back.NBThumbSize, 250);
    EXPECT_FALSE(back.StayInTOC); // not among the defaults restored
}

} // namespace
