// Text in the table's own code page, through the real main window: a note
// typed with typographic punctuation and accents is stored as the bytes of
// the notes table's code page and shown again after a restart; a note saved
// untouched leaves the table byte for byte; a character the code page cannot
// hold is refused with a message and nothing is lost; searches for words
// with such characters find their plants.
#include "MainWindowHarness.h"

#include "core/dbf/DBFCodePage.h"
#include "core/notes/NotesText.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/CommonNamePage.h"
#include "gui/search/KeywordPage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"

#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

namespace {

QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The valid note of a plant as an independent reader (dbfread) reads it, in
// the code page the table's language driver byte names; empty when it cannot
// be read.
QString dbfreadNote(const QString &table, int plant)
{
    QProcess p;
    p.start("/usr/bin/python3", {"-c", R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], raw=True)
for r in t:
    if int(r["PLANT_NO"]) == int(sys.argv[2]) and r["VALID"].strip() == b"Y":
        raw = b"".join(r["TEXT_%d" % i] for i in range(1, 7)).split(b"\x1a")[0]
        sys.stdout.buffer.write(raw.decode(t.encoding).replace("\r\n", "\n").encode("utf-8"))
)",
                                     table, QString::number(plant)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<dbfread failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TNotesForm &notes(tMainWindowRun &w) { return *w.form->NotesForm(); }

void enableEditing(tMainWindowRun &w)
{
    if (!notes(w).ReadOnlyButton()->isChecked())
        QTest::mouseClick(notes(w).ReadOnlyButton(), Qt::LeftButton);
    QVERIFY(notes(w).ReadOnlyButton()->isChecked());
    // The box takes text only while a plant is shown.
    QCOMPARE(notes(w).NotesEdit()->isReadOnly(), notes(w).Notes().CurrentPlant() == 0);
}

// Key presses carrying the text, as a keyboard layout or input method
// delivers characters beyond ASCII.
void typeText(QWidget *edit, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, width), Qt::NoModifier);
        i += width - 1;
    }
}

void typeAtEnd(tMainWindowRun &w, const QString &text)
{
    w.showPage(tMainPage::Notes);
    QPlainTextEdit *edit = notes(w).NotesEdit();
    QTRY_VERIFY(edit->isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    typeText(edit, text);
}

// A quick search run as a person does: the menu entry, the text, Run.
std::vector<int> quickSearch(tMainWindowRun &w, const char *menu, QComboBox *box, const QString &text)
{
    w.action(menu)->trigger();
    box->setEditText(text);
    w.action("Start1")->trigger();
    [&] { QTRY_COMPARE(w.form->RunState(), rsIdle); }();
    return w.view().Summary().SummaryPlants();
}

} // namespace

class TstNotesCodePage : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    const QString m_typed = QString::fromUtf8("Owner’s note “quoted” – dash — é ü");

    // What the table and plant 90's note held before text was typed.
    struct tRefused {
        QString table;
        QByteArray before;
        QString stored;
    };
    // A new start, plant 90's note edited: `typed` added at its end and Update pressed.
    void typeAndUpdate(tMainWindowRun &w, const QString &typed, tRefused &r)
    {
        QVERIFY(m_copies.Start(w));
        r.table = w.appDir + "/Data/VGnotes.dbf";
        r.before = readBytes(r.table);
        enableEditing(w);
        w.showPlant(90);
        r.stored = notes(w).NotesEdit()->toPlainText();
        typeAtEnd(w, typed);
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!TSampleCopies::SampleDatabaseBuilt())
            QSKIP("no sample database");
        QVERIFY(m_copies.UseOwnConfig());
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbfread"}) != 0)
            QFAIL("python3-dbfread is missing (bash scripts/deps.sh installs it)");
    }

    void aTypedNoteIsStoredInTheTablesCodePageAndShownAfterARestart()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString table = w.appDir + "/Data/VGnotes.dbf";
        QCOMPARE(int(uchar(readBytes(table).at(29))), 0x57); // the sample's Windows-1252 driver byte
        enableEditing(w);
        w.showPlant(2);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString());
        typeAtEnd(w, m_typed);
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QVERIFY2(w.prompts.messageTexts().isEmpty(), qPrintable(w.prompts.messageTexts().join('\n')));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), m_typed);

        // Windows-1252 bytes, as another reader of the table sees them.
        QVERIFY(readBytes(table).contains("Owner\x92s note \x93quoted\x94 \x96 dash \x97 \xE9 \xFC\x1A"));
        QCOMPARE(dbfreadNote(table, 2), m_typed);

        // After a restart the same characters come back.
        w.form.reset();
        w.prompts = TScriptedPrompts();
        QVERIFY(w.start());
        w.showPlant(2);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), m_typed);
    }

    // A note typed into and back to what it was, then Update and another
    // plant: the table is not touched.
    void aNoteSavedUntouchedLeavesTheTableByteForByte()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString table = w.appDir + "/Data/VGnotes.dbf";
        const QByteArray before = readBytes(table);
        QVERIFY(before.contains("\x96")); // the sample note holds a Windows-1252 dash
        enableEditing(w);
        w.showPlant(90);
        const QString shown = notes(w).NotesEdit()->toPlainText();
        QVERIFY2(shown.contains(QString::fromUtf8("pruning – rash last time, “never again”")), qPrintable(shown));
        QCOMPARE(shown, dbfreadNote(table, 90));
        typeAtEnd(w, "x");
        QTest::keyClick(notes(w).NotesEdit(), Qt::Key_Backspace);
        QVERIFY(notes(w).UpdateButton()->isEnabled());
        QCOMPARE(notes(w).Led()->LitColour(), QColor(Qt::red));
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        // Nothing to write, and nothing left unsaved: the note is clean.
        QVERIFY(!notes(w).UpdateButton()->isEnabled());
        QVERIFY(!notes(w).Action("UpdateNotes1")->isEnabled());
        QCOMPARE(notes(w).Led()->LitColour(), QColor(0, 255, 0));
        QVERIFY(!notes(w).Notes().Modified());
        w.showPlant(406);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), dbfreadNote(table, 406));
        w.showPlant(90);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), shown);
        w.form.reset();
        QCOMPARE(readBytes(table), before);
    }

    void aCharacterTheCodePageLacksIsRefusedAndNothingIsLost()
    {
        tMainWindowRun w;
        tRefused r;
        typeAndUpdate(w, QString::fromUtf8(" Planted by 漢 garden"), r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.prompts.messageTexts(),
                 QStringList(QString::fromUtf8(
                     "This note holds “漢”, which the plant database cannot store: it stores notes in the "
                     "Western European character set (Windows-1252).\r"
                     "The note has not been saved. Change or remove that character, then press Update again.")));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), r.stored + QString::fromUtf8(" Planted by 漢 garden"));
        QVERIFY(notes(w).UpdateButton()->isEnabled());
        QCOMPARE(readBytes(r.table), r.before);

        // Taken out again, the note goes in.
        QTest::keyClick(notes(w).NotesEdit(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(notes(w).NotesEdit(), Qt::Key_Backspace);
        typeText(notes(w).NotesEdit(), "garden");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(dbfreadNote(r.table, 90), r.stored + " Planted by garden");
    }

    // Every character the table cannot hold is named, and none of it is
    // lost; while closing the message asks for no Update, and No to the
    // question that follows keeps the program and the note.
    void everyRefusedCharacterIsNamedAndClosingKeepsTheNote()
    {
        tMainWindowRun w;
        tRefused r;
        typeAndUpdate(w, QString::fromUtf8(" 漢字 漢"), r);
        if (QTest::currentTestFailed())
            return;
        const QString refusal = w.prompts.messageTexts().value(0);
        QVERIFY2(refusal.startsWith(QString::fromUtf8("This note holds “漢” and “字”, which the plant database cannot store")),
                 qPrintable(refusal));
        QVERIFY2(!refusal.contains("U+") && !refusal.contains("IBM"), qPrintable(refusal));

        // Many of them: a few named, the rest counted.
        typeAtEnd(w, QString::fromUtf8("αβγδεζη"));
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QVERIFY2(w.prompts.messageTexts().value(0).startsWith(
                     QString::fromUtf8("This note holds “漢”, “字”, “α”, “β”, “γ” and 4 more, which")),
                 qPrintable(w.prompts.messageTexts().value(0)));

        // File > Exit: Yes to saving, the refusal, then No to losing the note.
        w.prompts.asked.clear();
        w.prompts.answers = {mbYes, mbOK, mbNo};
        w.action("Exit1")->trigger();
        const QStringList asked = w.prompts.messageTexts();
        QCOMPARE(asked.size(), 3);
        QVERIFY2(asked.at(1).contains("The note has not been saved.") && !asked.at(1).contains("Update"),
                 qPrintable(asked.at(1)));
        QVERIFY2(asked.at(2).contains("lose these changes"), qPrintable(asked.at(2)));
        QVERIFY(w.form->isVisible());
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), r.stored + QString::fromUtf8(" 漢字 漢αβγδεζη"));
        QVERIFY(notes(w).UpdateButton()->isEnabled());
        QCOMPARE(readBytes(r.table), r.before);
    }

    // Tables whose language driver byte names the wrong code page: File >
    // Text Code Page reads them in the right one at once, and keeps it.
    void aWrongDriverByteIsCorrectedFromTheMenu()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, [](const QString &data) {
            for (const QString &name : QDir(data).entryList({"*.dbf"}, QDir::Files)) {
                QFile f(data + u'/' + name);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.seek(29));
                QVERIFY(f.write("\x01", 1) == 1); // the byte of DOS code page 437
            }
        }));
        const QString right = QString::fromUtf8("pruning – rash last time, “never again”");
        w.showPlant(90);
        QVERIFY(!notes(w).NotesEdit()->toPlainText().contains(right));

        QMenu *menu = w.form->Menu("CodePageMenu");
        QVERIFY(menu);
        QVERIFY(w.form->Menu("FileMenu")->actions().contains(menu->menuAction()));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(w.action("CodePageTables1")->text(), QString("As the tables say (DOS (437))"));
        QVERIFY(w.action("CodePageTables1")->isChecked());
        QCOMPARE(w.action("CodePage1252")->text(), QString("Western European (Windows-1252)"));
        w.action("CodePage1252")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        w.showPlant(90);
        QVERIFY2(notes(w).NotesEdit()->toPlainText().contains(right), qPrintable(notes(w).NotesEdit()->toPlainText()));
        w.showPage(tMainPage::Notes);
        QVERIFY(w.action("CodePage1252")->isChecked());
        QVERIFY(readBytes(w.form->PrefsFileName()).contains("CodePage=1252"));

        // Kept over a restart, and given up again from the menu.
        w.form.reset();
        w.prompts = TScriptedPrompts();
        QVERIFY(w.start());
        w.showPlant(90);
        QVERIFY(notes(w).NotesEdit()->toPlainText().contains(right));
        QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
        QVERIFY(w.action("CodePage1252")->isChecked());
        w.action("CodePageTables1")->trigger();
        w.showPlant(90);
        QVERIFY(!notes(w).NotesEdit()->toPlainText().contains(right));
        QVERIFY(!readBytes(w.form->PrefsFileName()).contains("CodePage="));
    }

    // A code page chosen and given up again in one run is given up for good:
    // after Exit and a new start the tables are read as they say.
    void givingUpAChosenCodePageOutlastsARestart()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString right = QString::fromUtf8("pruning – rash last time, “never again”");
        w.showPlant(90);
        QVERIFY(notes(w).NotesEdit()->toPlainText().contains(right));

        QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
        w.action("CodePage437")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        w.showPlant(90);
        QVERIFY(!notes(w).NotesEdit()->toPlainText().contains(right));
        QVERIFY(readBytes(w.form->PrefsFileName()).contains("CodePage=437"));

        QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
        w.action("CodePageTables1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        w.showPlant(90);
        QVERIFY(notes(w).NotesEdit()->toPlainText().contains(right));

        w.prompts.answers = {mbYes}; // "Do you really want to CLOSE Plantora Now?"
        w.action("Exit1")->trigger();
        QVERIFY(!w.form->isVisible());
        QVERIFY2(!readBytes(w.form->PrefsFileName()).contains("CodePage="), readBytes(w.form->PrefsFileName()).constData());

        w.form.reset();
        w.prompts = TScriptedPrompts();
        QVERIFY(w.start());
        QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
        QVERIFY(w.action("CodePageTables1")->isChecked());
        QVERIFY(!w.action("CodePage437")->isChecked());
        w.showPlant(90);
        QVERIFY2(notes(w).NotesEdit()->toPlainText().contains(right), qPrintable(notes(w).NotesEdit()->toPlainText()));
    }

    void wordsWithAccentsAndTypographicQuotesAreFound_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("plant");
        QTest::newRow("keyword with é") << "KeywordSearch1" << QString::fromUtf8("Beaupré") << 122;
        QTest::newRow("keyword with ’") << "KeywordSearch1" << QString::fromUtf8("freycinet’s") << 122;
        QTest::newRow("common name with é") << "CommonNameSearch1" << QString::fromUtf8("grévillée") << 122;
        QTest::newRow("common name with ’") << "CommonNameSearch1" << QString::fromUtf8("Wilson’s") << 121;
        // What a plain keyboard types finds them too.
        QTest::newRow("keyword typed without the accent") << "KeywordSearch1" << QString("beaupre") << 122;
        QTest::newRow("keyword typed with '") << "KeywordSearch1" << QString("Freycinet's") << 122;
        QTest::newRow("keyword typed with - and \"") << "KeywordSearch1" << QString("drainage - \"wet") << 121;
        QTest::newRow("common name typed without accents") << "CommonNameSearch1" << QString("Grevillee") << 122;
        QTest::newRow("common name typed with '") << "CommonNameSearch1" << QString("Wilson's") << 121;
    }
    void wordsWithAccentsAndTypographicQuotesAreFound()
    {
        QFETCH(QString, menu);
        QFETCH(QString, words);
        QFETCH(int, plant);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.action("SalesOnly1")->setChecked(false);
        TNamesSearchView *names = w.view().NamesView();
        QComboBox *box = menu == "KeywordSearch1" ? static_cast<QComboBox *>(names->Keyword()->KeyWordBox())
                                                  : static_cast<QComboBox *>(names->CommonName()->CommonBox());
        const std::vector<int> found = quickSearch(w, qPrintable(menu), box, words);
        QVERIFY2(std::find(found.begin(), found.end(), plant) != found.end(),
                 qPrintable(QStringLiteral("%1 found %2 plants").arg(words).arg(found.size())));
        const QString page = w.view().Summary().Page().PlainText();
        QVERIFY2(!page.contains(QChar(0x92)) && !page.contains(QChar(0xFFFD)), qPrintable(page.left(400)));
    }
};

QTEST_MAIN(TstNotesCodePage)
#include "tst_notes_codepage.moc"
