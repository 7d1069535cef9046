// Restore points: the preferences written to a file and read back the same,
// damaged lines reported by number and never written, files of other
// versions, the file names, the list order, and a restore that cannot write
// leaving the old preferences with an automatic restore point to undo it.
#include "TestSupport.h"
#include "core/restore/RestorePoints.h"
#include "core/shell/PrefsStore.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// A fixed time keeps every file name and header made from it predictable; its seconds are not
// zero, so the header shows them while the default file name, which stops at minutes, drops them.
const QDateTime kWhen(QDate(2025, 3, 3), QTime(14, 5, 9));

// Runs `write` while the process may not make a file longer than `limit`
// bytes: a disk that fills part-way.
void underFileSizeLimit(rlim_t limit, const std::function<void()> &write)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error that the code under test
    // has to handle, instead of ending the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit is copied from `old`, so the limit can be
    // raised again afterwards.
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    write();
    // The limit is put back before the signal handler, once `write` has returned.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

// Each entry is a section, name and value triple; an ASSERT here stops only this helper, and Close
// must report Ok for the file to count as written.
void writePrefs(const QString &file, const QList<QStringList> &values)
{
    TPrefsStore store(file);
    store.Open();
    for (const QStringList &v : values)
        ASSERT_TRUE(store.WriteString(v[0], v[1], v[2]));
    ASSERT_EQ(store.Close(), tPrefsResult::Ok);
}

QString readPref(const QString &file, const QString &section, const QString &name)
{
    TPrefsStore store(file);
    store.Open();
    return store.ReadString(section, name, QStringLiteral("<none>"));
}

// The FF FE byte order mark followed by little-endian text lets the reader recognise the file as
// UTF-16.
QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

// Bytes are split into lines and then parsed, the same two steps a file on disk goes through.
tRestoreParse parseText(const QByteArray &text) { return ParseRestorePoint(RestorePointLines(text)); }

} // namespace

TEST(RestorePoints, WriteAndReadBackGiveTheSamePreferences)
{
    QTemporaryDir dir;
    const QString from = dir.path() + "/from.ini";
    writePrefs(from, {{"CardSettings", "LocalLog", "1"},
                      {"Settings", "MaxMatches", "250"},
                      {"Settings", "AddHeader", "two\nlines \\ and a backslash"},
                      {"Settings", "DBpath", "/home/gärtner/Data/"},
                      {"Settings", "Empty", ""},
                      {"TileSettings", "Colour1", "00FF00FF"}});
    TPrefsStore store(from);
    ASSERT_EQ(store.Open(), tPrefsResult::Ok);
    QStringList shown;
    const QStringList dump = DumpPreferences(store, [&](const QString &s) { shown << s; });
    // The callback is called once for each section the dump emits; Settings comes first even
    // though CardSettings was written first.
    EXPECT_EQ(shown, (QStringList{"Settings", "CardSettings", "TileSettings"})); // the restore point's order

    // The point starts with a header line, ends every line with CR LF and puts a blank line before
    // each later section.
    const QByteArray bytes = RestorePointBytes(dump, "before.Reg", kWhen);
    EXPECT_TRUE(bytes.startsWith("; Plantora: before.Reg; 2025-03-03 14:05:09\r\nSubKey=Settings\r\nMaxMatches=250\r\n"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("\r\n\r\nSubKey=CardSettings\r\nLocalLog=1\r\n"));
    // A newline in a value is written as \n and a backslash is doubled, so the value stays on one
    // line and reads back the same.
    EXPECT_TRUE(bytes.contains("AddHeader=two\\nlines \\\\ and a backslash\r\n")); // one line per value
    // Equal counts mean every LF in the file has a CR before it.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    const tRestoreParse parse = parseText(bytes);
    EXPECT_TRUE(parse.errors.isEmpty());
    // Six values: section lines are not counted.
    EXPECT_EQ(parse.ValueCount(), 6);

    const QString to = dir.path() + "/to.ini";
    // The target holds a different MaxMatches and a section that the point does not mention.
    writePrefs(to, {{"Settings", "MaxMatches", "100"}, {"NotesSettings", "Kept", "yes"}});
    const tRestoreOutcome out = ApplyRestorePoint(to, parse);
    EXPECT_EQ(out.result, tRestoreResult::Ok);
    EXPECT_EQ(out.written, 6);
    TPrefsStore a(from), b(to);
    a.Open();
    b.Open();
    for (const QString &section : a.Sections())
        for (const QString &name : a.ValueNames(section))
            EXPECT_EQ(b.ReadString(section, name, "<none>"), a.ReadString(section, name, "")) << qPrintable(name);
    // Values the point does not mention are kept, so a restore merges into the file rather than
    // replacing it.
    EXPECT_EQ(b.ReadString("NotesSettings", "Kept", ""), "yes"); // absent from the point: as it was
}

TEST(RestorePoints, DamagedLinesAreReportedByNumberAndNeverWritten)
{
    const QByteArray text = "; Plantora: x.Reg; 2025-01-01 10:00:00\r\n" // 1
                            "Orphan=1\r\n"                                // 2 before any section
                            "SubKey=Settings\r\n"                         // 3
                            "MaxMatches=42\r\n"                           // 4
                            "this line is noise\r\n"                      // 5
                            "=NoName\r\n"                                 // 6
                            "Bin\x01ry=1\r\n"                             // 7
                            "SubKey=\r\n"                                 // 8 a section without a name
                            "Stray=1\r\n"                                 // 9 must not land in Settings
                            "SubKey=Bad/Deeper\r\n"                       // 10
                            "Deep=1\r\n"                                  // 11
                            "SubKey=CardSettings\r\n"                     // 12
                            "LocalLog=1\r\n"                              // 13
                            "\xFF\xFE garbage tail";                      // 14 (not UTF-8: read as Latin-1)
    const tRestoreParse parse = parseText(text);
    QList<int> numbers;
    for (const tRestoreLineError &e : parse.errors)
        numbers << e.line;
    EXPECT_EQ(numbers, (QList<int>{2, 5, 6, 7, 8, 9, 10, 11, 14}));
    EXPECT_EQ(parse.ValueCount(), 2);
    // With a limit of 3 the report holds the first three errors and a summary line: nine errors
    // minus three shown gives "6 more".
    const QStringList report = RestoreErrorLines(parse, 3);
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report[0], "Line 2: Orphan=1 (value outside a section)");
    EXPECT_EQ(report[2], "Line 6: =NoName (not a value name)");
    EXPECT_EQ(report[3], "... and 6 more");

    QTemporaryDir dir;
    const QString prefs = dir.path() + "/p.ini";
    writePrefs(prefs, {{"Settings", "MaxMatches", "100"}});
    // A parse with errors still applies its good values, and only those.
    EXPECT_EQ(ApplyRestorePoint(prefs, parse).result, tRestoreResult::Ok);
    EXPECT_EQ(readPref(prefs, "Settings", "MaxMatches"), "42");
    EXPECT_EQ(readPref(prefs, "CardSettings", "LocalLog"), "1");
    for (const char *name : {"Orphan", "Stray", "Deep", "Bin\x01ry"})
        EXPECT_EQ(readPref(prefs, "Settings", name), "<none>") << name;
    TPrefsStore store(prefs);
    store.Open();
    // The refused sections add nothing to the file, so only the two valid sections exist.
    EXPECT_EQ(store.Sections(), (QStringList{"Settings", "CardSettings"}));
}

// A value name that ends in a character trimmed as a blank (U+0085 among
// them) reads as its trimmed name; one that then reads "SubKey" would be
// written back as a section line, so it is refused, and the store never
// holds a name it could not read back as written.
TEST(RestorePoints, ValueNamesReadBackAsWritten)
{
    const QByteArray text = "SubKey=Settings\r\n"                     // 1
                            "SubKey\xC2\x85=\r\n"                     // 2
                            " subkey =x\r\n"                           // 3
                            "MaxMatches\xC2\x85=42\r\n"               // 4
                            "SubKeys=1\r\n";                           // 5
    const tRestoreParse parse = parseText(text);
    QList<int> numbers;
    for (const tRestoreLineError &e : parse.errors)
        numbers << e.line;
    EXPECT_EQ(numbers, (QList<int>{2, 3}));
    ASSERT_EQ(parse.ValueCount(), 2);
    // `entries` holds the section line too, so index 1 is the first value, stored under its
    // trimmed name.
    EXPECT_EQ(parse.entries[1].name, "MaxMatches");

    // The store is built with an empty file name; here it is only written to and dumped, never
    // opened.
    TPrefsStore store{QString()};
    for (const tRestoreLine &e : parse.entries) {
        if (!e.isSection)
            EXPECT_TRUE(store.WriteString(e.section, e.name, e.value)) << e.name.toStdString();
    }
    // The round trip runs dump, bytes, lines and parse, with an empty time for the header.
    const tRestoreParse round =
        ParseRestorePoint(RestorePointLines(RestorePointBytes(DumpPreferences(store), "r.Reg", {})));
    EXPECT_TRUE(round.errors.isEmpty());
    EXPECT_EQ(round.ValueCount(), 2);

    // Names with blanks at either end are refused by the store itself.
    for (const QString &name : {QString("Name\u0085"), QString(" Name"), QString("Name\t"), QString("Name\u00A0")})
        EXPECT_FALSE(store.WriteString("Settings", name, "1")) << name.toStdString();
    // A hand-edited file's "SubKey" value is left out of a restore point.
    ASSERT_EQ(store.LoadFromText("[Software/Korvane/Plantora/Settings]\nSubKey=\nMaxMatches=7\n"), tPrefsResult::Ok);
    // The dump lists an empty entry, then the section line, then MaxMatches; the SubKey value from
    // the loaded text is left out.
    EXPECT_EQ(DumpPreferences(store), (QStringList{"", "SubKey=Settings", "MaxMatches=7"}));
}

TEST(RestorePoints, FilesOfOtherVersionsAndForms)
{
    struct tCase {
        const char *what;
        QByteArray text;
        int values;
        int errors;
    };
    // Each case gives the number of values kept and of lines reported as errors.
    const QList<tCase> cases = {
        {"line feeds only, no header, lower-case key word", "subkey=Settings\nMaxMatches=7\n", 1, 0},
        {"a last line that is a comment", "SubKey=Settings\r\nMaxMatches=7\r\nShowOld=1\r\n; the end", 2, 0},
        {"an older version's section and values", "SubKey=Settings\r\nOldValue=x\r\n\r\nSubKey=PrintSettings\r\nA=1\r\n", 2, 0},
        {"a UTF-16 file", utf16("SubKey=Settings\r\nMaxMatches=7\r\n"), 1, 0},
        {"a registry export", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"1\"\r\n", 0, 3},
        {"an empty file", "", 0, 0},
        {"a binary file", QByteArray("\x00\x01\x02=\x03\n\x7f\x45LF", 10), 0, 2},
    };
    for (const tCase &c : cases) {
        const tRestoreParse parse = parseText(c.text);
        EXPECT_EQ(parse.ValueCount(), c.values) << c.what;
        EXPECT_EQ(parse.errors.size(), c.errors) << c.what;
    }

    // A point made without "CardSettings" leaves the current ones alone.
    QTemporaryDir dir;
    const QString prefs = dir.path() + "/p.ini";
    writePrefs(prefs, {{"Settings", "MaxMatches", "100"}, {"CardSettings", "LocalLog", "1"}});
    // This is the case ending in a comment; the comment line is not an error even without a line
    // end.
    ASSERT_EQ(ApplyRestorePoint(prefs, parseText(cases[1].text)).result, tRestoreResult::Ok);
    EXPECT_EQ(readPref(prefs, "Settings", "MaxMatches"), "7");
    EXPECT_EQ(readPref(prefs, "Settings", "ShowOld"), "1");
    EXPECT_EQ(readPref(prefs, "CardSettings", "LocalLog"), "1");

    // Nothing readable: nothing written, not even an undo point.
    const QByteArray before = testsupport::readFile(prefs);
    // Nothing readable is found before the undo folder is made, so the folder at this path must
    // not exist afterwards.
    const tRestoreOutcome none = RestoreWithUndoPoint(prefs, dir.path() + "/Reg", parseText(cases[4].text), kWhen);
    EXPECT_EQ(none.result, tRestoreResult::NothingToRestore);
    EXPECT_EQ(testsupport::readFile(prefs), before);
    EXPECT_FALSE(QDir(dir.path() + "/Reg").exists());
}

TEST(RestorePoints, AFailedWriteLeavesTheOldPreferencesAndTheUndoPoint)
{
    QTemporaryDir dir;
    const QString prefs = dir.path() + "/Plantora.ini";
    writePrefs(prefs, {{"Settings", "MaxMatches", "100"}, {"Settings", "ShowOld", "0"}});
    const QByteArray before = testsupport::readFile(prefs);
    const QString folder = dir.path() + "/Reg";
    ASSERT_TRUE(QDir().mkpath(folder));

    // Each added value line is about 50 bytes, so 400 of them add about 20 KB, far past the 2000
    // bytes allowed over the old file's size.
    QByteArray big = "SubKey=Settings\r\nMaxMatches=5\r\n";
    for (int i = 0; i < 400; ++i)
        big += QStringLiteral("Value%1=%2\r\n").arg(i).arg(QString(40, 'v')).toLatin1();
    const tRestoreParse parse = parseText(big);
    ASSERT_TRUE(parse.errors.isEmpty());

    tRestoreOutcome out;
    QStringList log;
    // The undo point, which holds only the old values, fits under this limit; the new preferences
    // do not.
    underFileSizeLimit(rlim_t(before.size()) + 2000, [&] {
        out = RestoreWithUndoPoint(prefs, folder, parse, kWhen, [&](const QString &l) { log << l; });
    });
    EXPECT_EQ(out.result, tRestoreResult::WriteFailed);
    EXPECT_EQ(out.prefs, tPrefsResult::WriteFailed);
    // The failed write leaves the file identical byte for byte.
    EXPECT_EQ(testsupport::readFile(prefs), before); // the old preferences, whole
    EXPECT_EQ(out.undoPoint, "BeforeRestore-20250303-140509.Reg");
    EXPECT_TRUE(log.contains("x RegDump; ProcessRestore: Line#2/402 Content=MaxMatches=5"));
    EXPECT_TRUE(log.contains("x RegDump; ImportProcessWrite: Section:Settings Ident:MaxMatches Value:5"));
    EXPECT_TRUE(log.contains("x RegDump; ProcessRestore: Line#2/402 Result=T"));

    // Without the limit the restore goes through, and its undo point brings the old values back.
    out = RestoreWithUndoPoint(prefs, folder, parse, kWhen);
    ASSERT_EQ(out.result, tRestoreResult::Ok);
    // The first undo point, made at the same second, still exists after the failed restore, so
    // this one gets a "-2" suffix instead of overwriting it.
    EXPECT_EQ(out.undoPoint, "BeforeRestore-20250303-140509-2.Reg");
    EXPECT_EQ(readPref(prefs, "Settings", "MaxMatches"), "5");
    QStringList undoLines;
    ASSERT_EQ(ReadRestorePointFile(folder + "/" + out.undoPoint, undoLines), tRestoreRead::Ok);
    // The header line carries the undo point's own file name.
    EXPECT_EQ(undoLines.value(0), "; Plantora: BeforeRestore-20250303-140509-2.Reg; 2025-03-03 14:05:09");
    ASSERT_EQ(ApplyRestorePoint(prefs, ParseRestorePoint(undoLines)).result, tRestoreResult::Ok);
    EXPECT_EQ(readPref(prefs, "Settings", "MaxMatches"), "100");

    // No undo point, no restore: a folder that cannot be made.
    const QByteArray now = testsupport::readFile(prefs);
    // A plain file named "file" means no folder can be made beneath it, so no undo point can be
    // written and the restore must not start.
    ASSERT_TRUE(testsupport::writeFile(dir.path() + "/file", "x"));
    EXPECT_EQ(RestoreWithUndoPoint(prefs, dir.path() + "/file/Reg", parse, kWhen).result, tRestoreResult::NoUndoPoint);
    EXPECT_EQ(testsupport::readFile(prefs), now);
}

TEST(RestorePoints, FileNames)
{
    const QList<std::pair<QString, QString>> cases = {
        {"", "20250303-1405.Reg"},         {"   ", "20250303-1405.Reg"},
        {"before.txt", "before.Reg"},      {"before", "before.Reg"},
        {"a.b.reg", "a.b.Reg"},            {".Reg", "20250303-1405.Reg"},
        {"../../etc/x.txt", "x.Reg"},      {"C:\\Temp\\old.Reg", "old.Reg"},
        {" spaced name .Reg ", "spaced name .Reg"},
    };
    for (const auto &[box, name] : cases)
        EXPECT_EQ(NormaliseRestoreFileName(box, kWhen), name) << qPrintable(box);
    // The ".Reg" suffix is matched in any case and must end the name.
    EXPECT_TRUE(IsRestorePointName("x.reg"));
    EXPECT_FALSE(IsRestorePointName("x.reg.txt"));
}

TEST(RestorePoints, TheListAndItsOrder)
{
    QTemporaryDir dir;
    const QStringList names = {"b.Reg", "A.Reg", "c.reg", "notes.txt"};
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(testsupport::writeFile(dir.path() + "/" + names[i], "SubKey=Settings\r\n"));
        QFile f(dir.path() + "/" + names[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // c oldest, A newest.
        const QDateTime when = kWhen.addDays(i == 0 ? -1 : i == 1 ? 0 : -2);
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // notes.txt lacks the suffix, so three files are listed.
    QList<tRestoreFileEntry> files = ListRestorePoints(dir.path());
    auto order = [&] {
        QStringList out;
        for (const tRestoreFileEntry &f : files)
            out << f.name;
        return out;
    };
    ASSERT_EQ(files.size(), 3);
    // `true` sorts descending, and names compare without regard to case, so c comes before b and
    // then A.
    SortRestorePoints(files, tRestoreSort::ByName, true);
    EXPECT_EQ(order(), (QStringList{"c.reg", "b.Reg", "A.Reg"}));
    SortRestorePoints(files, tRestoreSort::ByName, false);
    EXPECT_EQ(order(), (QStringList{"A.Reg", "b.Reg", "c.reg"}));
    // Ascending by date puts c (two days back) first and A (the fixed time) last.
    SortRestorePoints(files, tRestoreSort::ByDate, false);
    EXPECT_EQ(order(), (QStringList{"c.reg", "b.Reg", "A.Reg"}));
    EXPECT_EQ(files[2].dateText, RestoreFileDateText(kWhen));
    // The date text has two spaces between date and time and stops at minutes.
    EXPECT_EQ(RestoreFileDateText(kWhen), "20250303  14:05");
}

TEST(RestorePoints, FilesThatCannotBeRead)
{
    QTemporaryDir dir;
    QStringList lines{"kept?"};
    EXPECT_EQ(ReadRestorePointFile(dir.path() + "/none.Reg", lines), tRestoreRead::NoFile);
    // The list is cleared even when the file is missing.
    EXPECT_TRUE(lines.isEmpty());
    // A folder is reported as NoFile, like a missing file.
    EXPECT_EQ(ReadRestorePointFile(dir.path(), lines), tRestoreRead::NoFile); // a folder
    const QString big = dir.path() + "/big.Reg";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the size limit; the contents do not matter, only the size.
        ASSERT_TRUE(f.resize(kMaxRestorePointSize + 1));
    }
    EXPECT_EQ(ReadRestorePointFile(big, lines), tRestoreRead::TooLarge);
}
