// The notes page's text rules: the tab conversions, the 1500-character
// layout of a stored note, the guard on the box, the characters the table
// cannot keep, the ruler, the options and the template files.
#include "TestSupport.h"

#include "core/notes/NotesSettings.h"
#include "core/notes/NotesTemplate.h"
#include "core/notes/NotesText.h"
#include "core/shell/PrefsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One tab conversion case: its name, the input, the tab size and the expected output.
struct tTabCase {
    const char *name;
    QString in;
    int tabSize;
    QString out;
};

TEST(NotesTabs, TabsToSpaces)
{
    // A tab pads with blanks up to the next multiple of tabSize counted from the line start: in
    // "ab\tc" at size 4 the tab stands at column 2, so two blanks reach column 4; in "\t\ta" at
    // size 3 the second tab starts at column 3 and adds three more.
    const tTabCase cases[] = {
        {"a tab at the start fills the first stop", "\tx", 4, "    x"},
        {"a tab after two characters gives two blanks", "ab\tc", 4, "ab  c"},
        {"a tab on a stop gives a whole stop", "abcd\te", 4, "abcd    e"},
        {"each line counts its own columns", "a\tb\n\tc", 4, "a   b\n    c"},
        {"later tabs count the blanks already made", "\t\ta", 3, "      a"},
        {"no tab, no change", "plain text", 10, "plain text"},
    };
    for (const tTabCase &c : cases)
        EXPECT_EQ(NoteTabsToSpaces(c.in, c.tabSize), c.out) << c.name;
}

TEST(NotesTabs, SpacesToTabs)
{
    // A run of blanks that ends on a stop becomes one tab: in "ab" plus six blanks at size 4,
    // columns 2–3 reach stop 4 and columns 4–7 reach stop 8, giving two tabs; in "a b" the blank
    // ends at column 2, no stop, so it stays.
    const tTabCase cases[] = {
        {"seven blanks up to the stop become one tab", "abc" + QString(7, ' ') + "def", 10, "abc\tdef"},
        {"blanks before the stop go", "a   b", 4, "a\tb"},
        {"leading blanks of a stop", "    x", 4, "\tx"},
        {"two stops", "ab" + QString(6, ' ') + "c", 4, "ab\t\tc"},
        {"a blank that stands on no stop stays", "a b", 4, "a b"},
        {"tabs are first turned to blanks", "ab\tc", 4, "ab\tc"},
        {"each line on its own", "abc \nx   y", 4, "abc\t\nx\ty"},
    };
    for (const tTabCase &c : cases)
        EXPECT_EQ(NoteSpacesToTabs(c.in, c.tabSize), c.out) << c.name;
}

TEST(NotesTabs, ConversionsKeepTheColumns)
{
    // What a tab-aware reader shows is the same before and after.
    const QString text = "Planted\t2021\tnorth bed\nSeed\tNov\tgood strike";
    // Going to blanks, back to tabs and to blanks again must give the first blanks, for small and
    // large tab sizes alike.
    for (int size : {2, 4, 8, 10, 20}) {
        const QString spaces = NoteTabsToSpaces(text, size);
        EXPECT_EQ(NoteTabsToSpaces(NoteSpacesToTabs(spaces, size), size), spaces) << size;
    }
}

// FillNotesRecord lays the box text out over the record's text fields; Text6 is 250 long in every
// case, so the note ends at position 1500, where 0x1A goes when the stored text is shorter than
// 1500.
TEST(NotesLayout, TheLastCharacterDecidesTheMarker)
{
    struct tCase {
        const char *name;
        QString box;
        bool marker; // $1A at position 1500
    };
    // A line break is stored as two characters: 749 + 749 letters plus one break is 1500, no
    // marker; 748 + 749 plus one break is 1499, marker.
    const tCase cases[] = {
        {"1499 characters get the marker in position 1500", QString(1499, 'x'), true},
        {"1500 characters are stored without it", QString(1500, 'x'), false},
        {"a line break counts two: 1498 + 1 is 1500", QString(749, 'x') + "\n" + QString(749, 'y'), false},
        {"1497 + 1 line break is 1499", QString(748, 'x') + "\n" + QString(749, 'y'), true},
    };
    for (const tCase &c : cases) {
        const TNotesRec rec = FillNotesRecord(c.box, 7, QDate(2031, 2, 3));
        EXPECT_EQ(rec.Text6.size(), 250) << c.name;
        EXPECT_EQ(rec.Text6.endsWith(QChar(0x1A)), c.marker) << c.name;
        // Joining the fields and converting for the box gives back exactly the box text, so the
        // padding and the marker are dropped again.
        EXPECT_EQ(NoteTextForBox(JoinNotesText(rec)), c.box) << c.name;
        EXPECT_EQ(rec.Plant_No, 7);
        EXPECT_TRUE(rec.Valid);
        EXPECT_EQ(rec.Version, 1);
        EXPECT_EQ(rec.Upd, "20310203");
    }
    // ResetRecord gives an empty record that is not valid but keeps the plant number.
    const TNotesRec empty = ResetRecord(9, QDate(2031, 2, 3));
    EXPECT_FALSE(empty.Valid);
    EXPECT_EQ(empty.Plant_No, 9);
    EXPECT_TRUE(empty.Text1.isEmpty());
}

TEST(NotesLayout, TheGuardCutsAtTheLimit)
{
    struct tCase {
        const char *name;
        QString in;
        QString out;
    };
    // Length is counted as stored: 1499 letters plus a break would be 1501, so the break and all
    // after it go, while 1498 plus a break is 1500 and keeps the break; a character made of two
    // UTF-16 units after 1499 letters would also reach 1501, and both units go together.
    const tCase cases[] = {
        {"1500 stays", QString(1500, 'a'), QString(1500, 'a')},
        {"1501 loses one", QString(1501, 'a'), QString(1500, 'a')},
        {"no half line break at the end", QString(1499, 'a') + "\nb", QString(1499, 'a')},
        {"a line break that fits stays", QString(1498, 'a') + "\nb", QString(1498, 'a') + "\n"},
        {"a surrogate pair is cut whole", QString(1499, 'a') + QString::fromUtf8("\xF0\x9F\x8C\xB1"),
         QString(1499, 'a')},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(GuardNoteLength(c.in), c.out) << c.name;
        EXPECT_LE(StoredNoteLength(GuardNoteLength(c.in)), kNoteMaxLength) << c.name;
    }
}

TEST(NotesCharset, KeptReplacedOrRefusedByTheTablesCodePage)
{
    // The two driver values select the code pages that the case names call Windows-1252 and 437.
    const TDBFCodePage ansi = TDBFCodePage::ForDriver(0x57);
    const TDBFCodePage dos = TDBFCodePage::ForDriver(0x01);
    const QString quotes = QString::fromUtf8("it\xE2\x80\x99s \xE2\x80\x9Cok\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 caf\xC3\xA9");
    struct tCase {
        const char *name;
        TDBFCodePage codePage;
        QString in;
        QString out;
        bool replaced;
        QString refused;
    };
    const tCase cases[] = {
        {"plain", ansi, "plain text\twith tab\nand line", "plain text\twith tab\nand line", false, {}},
        {"Windows-1252 keeps quotes, dashes and accents", ansi, quotes, quotes, false, {}},
        {"the euro sign is in Windows-1252", ansi, QString::fromUtf8("\xE2\x82\xAC" "5"), QString::fromUtf8("\xE2\x82\xAC" "5"), false, {}},
        {"code page 437 lacks the typographic ones", dos, quotes, QString::fromUtf8("it's \"ok\" - - caf\xC3\xA9"), true, {}},
        {"line separator", ansi, QString("a") + QChar(0x2028) + "b", "a\nb", true, {}},
        {"a character outside the code page", ansi, QString::fromUtf8("tea \xE6\xBC\xA2 leaf"), QString::fromUtf8("tea \xE6\xBC\xA2 leaf"), false, QString::fromUtf8("\xE6\xBC\xA2")},
        {"a character beyond the basic plane, whole", ansi, QString::fromUtf8("seed \xF0\x9F\x8C\xB1 ok"), QString::fromUtf8("seed \xF0\x9F\x8C\xB1 ok"), false, QString::fromUtf8("\xF0\x9F\x8C\xB1")},
        {"the euro sign is not in 437", dos, QString::fromUtf8("\xE2\x82\xAC" "5"), QString::fromUtf8("\xE2\x82\xAC" "5"), false, QString::fromUtf8("\xE2\x82\xAC")},
        {"a control byte would end the stored note", ansi, QString("end") + QChar(0x1A) + "more", QString("end") + QChar(0x1A) + "more", false, QString(QChar(0x1A))},
        {"every refused character, once each", ansi, QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97 \xE6\xBC\xA2 ok"), QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97 \xE6\xBC\xA2 ok"), false, QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97")},
    };
    for (const tCase &c : cases) {
        // Both outputs start at values the call must overwrite, so each case proves they are set
        // on every call, `refused` included when it should be empty.
        bool replaced = !c.replaced;
        QString refused = "unset";
        EXPECT_EQ(NoteTextForCharset(c.in, c.codePage, &replaced, &refused), c.out) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

TEST(NotesCharset, TheRefusalNamesEveryCharacterInPlainWords)
{
    // The text quotes up to five characters joined by commas and "and" and counts the rest
    // ("abcdefgh": five named, "and 3 more"), names a control character by its number, names the
    // code page, and drops the closing advice to press Update when `leaving` is true.
    const struct {
        const char *name;
        QString characters;
        TDBFCodePage codePage;
        bool leaving;
        QString text;
    } cases[] = {
        {"one", QString::fromUtf8("\xE6\xBC\xA2"), TDBFCodePage(), false,
         QString::fromUtf8("This note holds \xE2\x80\x9C\xE6\xBC\xA2\xE2\x80\x9D, which the plant database cannot store: it "
                           "stores notes in the Western European character set (Windows-1252).\r"
                           "The note has not been saved. Change or remove that character, then press Update again.")},
        {"two, while leaving the note", QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97"), TDBFCodePage::ForDriver(0x01), true,
         QString::fromUtf8("This note holds \xE2\x80\x9C\xE6\xBC\xA2\xE2\x80\x9D and \xE2\x80\x9C\xE5\xAD\x97\xE2\x80\x9D, "
                           "which the plant database cannot store: it stores notes in the DOS character set (437).\r"
                           "The note has not been saved.")},
        {"a few named, the rest counted", "abcdefgh", TDBFCodePage(), false,
         QString::fromUtf8("This note holds \xE2\x80\x9C" "a\xE2\x80\x9D, \xE2\x80\x9C" "b\xE2\x80\x9D, \xE2\x80\x9C"
                           "c\xE2\x80\x9D, \xE2\x80\x9C" "d\xE2\x80\x9D, \xE2\x80\x9C" "e\xE2\x80\x9D and 3 more, which "
                           "the plant database cannot store: it stores notes in the Western European character set "
                           "(Windows-1252).\rThe note has not been saved. Change or remove those characters, then press "
                           "Update again.")},
        {"an invisible one by its number", QString(QChar(0x1A)), TDBFCodePage(), true,
         "This note holds an invisible control character (number 26), which the plant database cannot store: it "
         "stores notes in the Western European character set (Windows-1252).\rThe note has not been saved."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NoteRefusedText(c.characters, c.codePage, c.leaving), c.text) << c.name;
}

TEST(NotesRuler, TensUnitsAndTabMarkers)
{
    // Both ruler lines are 199 long; the tens line has each column's tens digit at every tenth
    // column (column 100 shows '0', column 110 shows '1'), the units line each column's last
    // digit, with the marker in the column after each tab stop when markers are on: columns 11 and
    // 21 at size 10, 5 and 9 at size 4.
    const tNoteRuler r = NoteRulerLines(10, true, QLatin1Char('.'));
    ASSERT_EQ(r.tens.size(), 199);
    ASSERT_EQ(r.units.size(), 199);
    EXPECT_EQ(r.tens.left(20), "         1         2");
    EXPECT_EQ(r.units.left(22), "1234567890.234567890.2");
    EXPECT_EQ(r.tens.at(99), '0'); // column 100
    EXPECT_EQ(r.tens.at(109), '1');
    const tNoteRuler off = NoteRulerLines(10, false, QLatin1Char('.'));
    EXPECT_EQ(off.units.left(12), "123456789012");
    EXPECT_EQ(NoteRulerLines(4, true, QLatin1Char('|')).units.left(10), "1234|678|0");
}

TEST(NotesSettings, StoredValuesAreChecked)
{
    QTemporaryDir dir;
    TPrefsStore store(dir.path() + "/p.ini");
    const QString s = tNotesSettings::Section();
    // Each stored value here is out of range or of the wrong form: a two-character marker falls
    // back to '.', tab size 25 to 10, and a TBlocation of 3 puts the toolbar at the bottom; keys
    // never written take their defaults.
    store.WriteString(s, "TABmarker", "ab");
    store.WriteInteger(s, "TabSize", 25);
    store.WriteInteger(s, "TBlocation", 3);
    store.WriteBool(s, "AutoUpdate", false);
    tNotesSettings n;
    n.Read(store);
    EXPECT_EQ(n.TABmarker, QLatin1Char('.'));
    EXPECT_EQ(n.TabSize, 10);
    EXPECT_TRUE(n.ToolBarBottom);
    EXPECT_FALSE(n.AutoUpdate);
    EXPECT_TRUE(n.OnTop);
    EXPECT_EQ(n.Template, "NotesFile.ntf");
    EXPECT_EQ(n.NotesFName, "Tahoma");

    n.TABmarker = QLatin1Char('|');
    n.TabSize = 4;
    n.Template = "/somewhere/else/Garden.ntf";
    n.Write(store);
    tNotesSettings back;
    back.Read(store);
    EXPECT_EQ(back.TABmarker, QLatin1Char('|'));
    EXPECT_EQ(back.TabSize, 4);
    EXPECT_EQ(back.Template, "/somewhere/else/Garden.ntf"); // the full path is kept
    // After Write, the stored TBlocation still reads 3.
    EXPECT_EQ(store.ReadInteger(s, "TBlocation", -1), 3);

    // RestoreDefaults sets the template, tab size and font name, which here differs from the name
    // Read gives an empty store, and leaves AutoUpdate alone.
    back.RestoreDefaults();
    EXPECT_EQ(back.Template, "NotesFile.ntf");
    EXPECT_EQ(back.TabSize, 10);
    EXPECT_EQ(back.NotesFName, "Courier New");
    EXPECT_FALSE(back.AutoUpdate); // not one of the values the defaults reset
}

TEST(NotesTemplates, ReadingKeepsSevenBitText)
{
    struct tCase {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    // Lines split at LF, CR LF or a lone CR, and a final line end adds no empty line; each
    // non-ASCII character, whole UTF-8 sequence or stray byte, becomes one '?', and every control
    // except tab does too.
    const tCase cases[] = {
        {"lines at LF, CR LF and CR", "one\ntwo\r\nthree\rfour\n", {"one", "two", "three", "four"}},
        {"UTF-8 characters become one mark each", "caf\xC3\xA9 \xE2\x80\x99", {"caf? ?"}},
        {"bytes that are not UTF-8 too", "caf\xE9", {"caf?"}},
        {"tabs stay, other controls go",
         "a\tb\x1A"
         "c\x01",
         {"a\tb?c?"}},
        {"empty lines are kept", "a\n\nb", {"a", "", "b"}},
        {"an empty file has no lines", "", {}},
    };
    for (const tCase &c : cases)
        EXPECT_EQ(ParseTemplateText(c.bytes), c.lines) << c.name;
}

TEST(NotesTemplates, FilesAreReadFromTheirFullPathAndWrittenWhole)
{
    QTemporaryDir dir;
    const QString other = dir.path() + "/elsewhere";
    QDir().mkpath(other);
    const QString name = other + "/Garden.ntf";
    // Writing turns each non-ASCII character into '?' and ends the last line with LF, as the bytes
    // checked next show.
    ASSERT_EQ(WriteNotesTemplate(name, QString::fromUtf8("Planted:\t\nWhere \xE2\x80\x94 when")), tTemplateResult::Ok);
    EXPECT_EQ(testsupport::readFile(name), QByteArray("Planted:\t\nWhere ? when\n"));
    QStringList lines;
    ASSERT_EQ(ReadNotesTemplate(name, lines), tTemplateResult::Ok);
    EXPECT_EQ(lines, QStringList({"Planted:\t", "Where ? when"}));

    struct tCase {
        const char *name;
        QString file;
        tTemplateResult result;
    };
    const QString big = dir.path() + "/Big.ntf";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over kTemplateMaxBytes is enough for TooLarge.
        f.write(QByteArray(kTemplateMaxBytes + 1, 'x'));
    }
    const tCase failures[] = {
        {"a missing file", dir.path() + "/Missing.ntf", tTemplateResult::Missing},
        {"a folder", other + "/Folder.ntf", tTemplateResult::Unreadable},
        {"a name too short", dir.path() + "/a.nt", tTemplateResult::BadName},
        {"a file too large", big, tTemplateResult::TooLarge},
    };
    // A folder with a template's name reads as Unreadable and cannot be written, which the
    // WriteFailed check below also uses.
    QDir().mkpath(other + "/Folder.ntf");
    for (const tCase &c : failures) {
        // Starting from a stale entry shows that every failed read leaves the list empty.
        lines = QStringList{"stale"};
        EXPECT_EQ(ReadNotesTemplate(c.file, lines), c.result) << c.name;
        EXPECT_TRUE(lines.isEmpty()) << c.name;
        EXPECT_FALSE(TemplateResultText(c.result, c.file).isEmpty()) << c.name;
    }
    EXPECT_EQ(TemplateResultText(tTemplateResult::BadName, "a.nt"),
              "Your Template File Name seems wrong.\rSave action aborted");

    // A write that cannot finish leaves the earlier template as it was.
    EXPECT_EQ(WriteNotesTemplate(dir.path() + "/nofolder/Garden.ntf", "x"), tTemplateResult::WriteFailed);
    // Neither failed write touches the Garden.ntf written earlier, whose bytes are checked next.
    EXPECT_EQ(WriteNotesTemplate(other + "/Folder.ntf", "x"), tTemplateResult::WriteFailed);
    EXPECT_EQ(testsupport::readFile(name), QByteArray("Planted:\t\nWhere ? when\n"));
}

} // namespace
