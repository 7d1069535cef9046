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
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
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
        QVERIFY(m_copies.Start(w));
        const QString table = w.appDir + "/Data/VGnotes.dbf";
        const QByteArray before = readBytes(table);
        enableEditing(w);
        w.showPlant(90);
        const QString stored = notes(w).NotesEdit()->toPlainText();
        typeAtEnd(w, QString::fromUtf8(" Planted by 漢 garden"));
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(w.prompts.messageTexts(), QStringList(NoteRefusedText(QString::fromUtf8("漢"), TDBFCodePage())));
        QVERIFY(w.prompts.messageTexts().value(0).contains(QString::fromUtf8("“漢” (U+6F22)")));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), stored + QString::fromUtf8(" Planted by 漢 garden"));
        QVERIFY(notes(w).UpdateButton()->isEnabled());
        QCOMPARE(readBytes(table), before);

        // Taken out again, the note goes in.
        QTest::keyClick(notes(w).NotesEdit(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(notes(w).NotesEdit(), Qt::Key_Backspace);
        typeText(notes(w).NotesEdit(), "garden");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(dbfreadNote(table, 90), stored + " Planted by garden");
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
