/*
 * Tests the shell's logging and start-up switches. A log line is the clock time cut to tenths of a
 * second, then a counter padded to four digits, then the text. TLogWriter numbers each line it
 * sends to its sink. Log files are named from the date and minute, and a clash gets a "(n)" before
 * the extension. TLogSettings holds each tag's flag until an owner registers a getter and setter,
 * then hands the flag over. Switches are parsed from the argument list.
 */
#include "TestSupport.h"

#include "core/shell/LogWriter.h"
#include "core/shell/Switches.h"

#include <QDir>
#include <QFileInfo>

using namespace testsupport;

namespace {

TEST(LogLines, TimestampAndCounterFormat)
{
    // 380 ms is shown as ".3", so the time is cut to tenths, and the counter 12 is padded to
    // "0012".
    EXPECT_EQ(FormatLogLine(QTime(9, 5, 7, 380), 12, "* InitialLoad; Started"),
              "09:05:07.3 #0012 * InitialLoad; Started");
    // 999 ms is shown as ".9" and never carried into the next second. A counter wider than the
    // padding is printed in full.
    EXPECT_EQ(FormatLogLine(QTime(23, 59, 59, 999), 10000, "x"), "23:59:59.9 #10000 x");
    EXPECT_EQ(FormatZeroPadded(5, 42), "00042");
    // Padding only adds zeros: width 2 with 123 keeps all three digits.
    EXPECT_EQ(FormatZeroPadded(2, 123), "123");
}

TEST(LogLines, WriterCountsAndSendsEveryLine)
{
    TLogWriter writer;
    QStringList lines;
    // The sink gets every formatted line, and the fixed clock makes the times predictable.
    writer.SetSink([&](const QString &l) { lines << l; });
    writer.SetClock([] { return QTime(1, 2, 3, 456); });
    // 9999 lines of "a" and then one "b" make 10000 lines, so the counter goes past four digits.
    for (int i = 0; i < 9999; ++i)
        writer.WriteLogLine("a");
    writer.WriteLogLine("b");
    ASSERT_EQ(lines.size(), 10000);
    EXPECT_EQ(lines.first(), "01:02:03.4 #0001 a");
    EXPECT_EQ(lines.last(), "01:02:03.4 #10000 b"); // the 10000th line has five digits
    // After a reset the counter starts again at 1. WriteLogLine also returns the line it sent.
    writer.ResetCounter();
    EXPECT_EQ(writer.WriteLogLine("c"), "01:02:03.4 #0001 c");
}

TEST(LogFiles, NamesByDateAndCounterBeforeTheExtension)
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 59));
    // The base name is yyyyMMdd-hhmm, so the seconds (59 here) are dropped.
    EXPECT_EQ(LogFileBaseName(when), "20250303-1405");
    QString name;
    ASSERT_EQ(SaveLogFile(dir.path(), when, ".Log", "first", name), tLogSaveResult::Ok);
    EXPECT_EQ(QFileInfo(name).fileName(), "20250303-1405.Log");
    // A second save in the same minute does not overwrite the first file. It gets "(1)", and its
    // content ends with a newline.
    ASSERT_EQ(SaveLogFile(dir.path(), when, ".Log", "second", name), tLogSaveResult::Ok);
    EXPECT_EQ(QFileInfo(name).fileName(), "20250303-1405(1).Log");
    EXPECT_EQ(readFile(name), "second\n");
    // With the suffix "Exc.Log", the counter goes after "Exc" and before ".Log".
    ASSERT_EQ(SaveLogFile(dir.path(), when, "Exc.Log", "crash", name), tLogSaveResult::Ok);
    EXPECT_EQ(QFileInfo(name).fileName(), "20250303-1405Exc.Log");
    ASSERT_EQ(SaveLogFile(dir.path(), when, "Exc.Log", "crash", name), tLogSaveResult::Ok);
    EXPECT_EQ(QFileInfo(name).fileName(), "20250303-1405Exc(1).Log");
}

TEST(LogFiles, UnwritableFolderIsReportedNotFatal)
{
    QString name;
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5));
    // Each failure comes back as a result code: a missing folder gives NoFolder, and a folder that
    // refuses new files gives WriteFailed.
    EXPECT_EQ(SaveLogFile("/nonexistent/plantora", when, ".Log", "x", name), tLogSaveResult::NoFolder);
    EXPECT_EQ(SaveLogFile("/proc", when, ".Log", "x", name), tLogSaveResult::WriteFailed);
}

TEST(LogSettings, OwnersTakeOverTheirFlags)
{
    TLogSettings settings;
    // Nobody owns ltNotes yet, so the settings object holds this value itself.
    settings.Set(ltNotes, true);
    bool notes = false;
    // Registering pushes the held flag through the owner's setter.
    settings.Register(ltNotes, {[&] { return notes; }, [&](bool on) { notes = on; }});
    EXPECT_TRUE(notes); // the flag held so far goes to the owner
    settings.SetAll(false);
    EXPECT_FALSE(notes);
    // ltNoteBook has no owner, yet SetAll still changes its held value.
    EXPECT_FALSE(settings.Get(ltNoteBook));
    notes = true;
    // Get reads through the owner's getter, so a change the owner makes directly is seen.
    EXPECT_TRUE(settings.Get(ltNotes));
    EXPECT_EQ(TLogSettings::MenuOrder().size(), kLogTagCount);
    EXPECT_EQ(TLogSettings::Caption(ltMsgPanel), "Message Panel Settings");
    // A flag nobody set leaves the owner its own default.
    TLogSettings fresh;
    // ltPrint was never set, so registering does not call the setter, and the owner's true stays.
    bool print = true;
    fresh.Register(ltPrint, {[&] { return print; }, [&](bool on) { print = on; }});
    EXPECT_TRUE(print);
    EXPECT_TRUE(fresh.Get(ltPrint));
}

TEST(LogSettings, StoredInTheOwnersSections)
{
    QTemporaryDir dir;
    TPrefsStore store(dir.path() + "/p.ini");
    store.Open();
    // A store with nothing in it gives ltFloat as on.
    EXPECT_TRUE([&] { TLogSettings s; s.Read(store); return s.Get(ltFloat); }()); // default on
    TLogSettings s;
    s.Set(ltMsgPanel, true);
    s.Set(ltFloat, false);
    s.Write(store);
    // Each flag is written as "1" or "0" under LocalLog, in a section named after its owner.
    EXPECT_EQ(store.ReadString("MsgPanelsettings", "LocalLog", ""), "1");
    EXPECT_EQ(store.ReadString("FloatSettings", "LocalLog", ""), "0");
    TLogSettings r;
    r.Read(store);
    EXPECT_TRUE(r.Get(ltMsgPanel));
    EXPECT_FALSE(r.Get(ltFloat));
}

TEST(Switches, SlashNameWithoutCase)
{
    // Only a slash followed by the name counts. Case and surrounding blanks are ignored, while a
    // dash, an "=value" tail, a missing slash or an empty list all fail.
    struct Case {
        QStringList args;
        bool log;
    } cases[] = {
        {{"/log"}, true}, {{"  /Log  "}, true}, {{"/LOG"}, true},
        {{"-Log"}, false}, {{"/Log=1"}, false}, {{"Log"}, false}, {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSwitch(c.args, "Log"), c.log) << c.args.join('|').toStdString();

    // /FullLog also turns on Log, /SalesOFF also turns on SalesMarkers, and /descrsearch matches
    // in lower case without setting Desc.
    tStartupSwitches s = ParseSwitches({"/FullLog", "/descrsearch", "/SalesOFF", "/Last"});
    EXPECT_TRUE(s.Log);
    EXPECT_TRUE(s.FullLog);
    EXPECT_TRUE(s.DescSearch);
    EXPECT_FALSE(s.Desc);
    EXPECT_TRUE(s.SalesOff);
    EXPECT_TRUE(s.SalesMarkers);
    EXPECT_TRUE(s.Last);
    EXPECT_FALSE(s.FieldErr);
    // This set turns on SalesMarkers without SalesOff, and it leaves Log off.
    s = ParseSwitches({"/Desc", "/VGSonly", "/Demo"});
    EXPECT_TRUE(s.Desc);
    EXPECT_FALSE(s.DescSearch);
    EXPECT_TRUE(s.SalesMarkers);
    EXPECT_FALSE(s.SalesOff);
    EXPECT_FALSE(s.Log);
}

} // namespace
