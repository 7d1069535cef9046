// The preferences file through the real main window: a setting the user
// turns on and off again is gone from the file and read as its default,
// whether it is turned off in the same run or in the next, and whichever
// road saves it (the setting's own save, Preferences > Save Preferences,
// File > Exit).
#include "MainWindowHarness.h"

#include "gui/notebook/NoteBookForm.h"
#include "gui/shell/MsgPanel.h"

#include <QMenu>
#include <QScreen>
#include <QtTest>

#include <functional>

namespace {

QByteArray prefsText(tMainWindowRun &w)
{
    QFile f(w.form->PrefsFileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File > Exit, answering Yes to "Do you really want to CLOSE Plantora Now?".
void exitProgram(tMainWindowRun &w)
{
    w.prompts.answers = {mbYes};
    w.action("Exit1")->trigger();
    QVERIFY(!w.form->isVisible());
}

void restart(tMainWindowRun &w)
{
    w.form.reset();
    w.prompts = TScriptedPrompts();
    QVERIFY(w.start());
}

using tStep = std::function<void(tMainWindowRun &)>;
using tCheck = std::function<bool(tMainWindowRun &)>;

// A menu entry chosen as a person does, its menu opened first so that its
// checks are up to date.
tStep chooseCodePage(const char *entry)
{
    return [entry](tMainWindowRun &w) {
        QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
        w.action(entry)->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
    };
}

// The notebook's Options entry toggled, then Preferences > Save Preferences.
tStep toggleNoteBookOption(const char *entry)
{
    return [entry](tMainWindowRun &w) {
        w.form->NoteBookForm()->Action(entry)->trigger();
        w.action("SavePrefs1")->trigger();
        QCOMPARE(w.form->MsgForm()->MessageText(), QString("Preferences Saved"));
    };
}

} // namespace

Q_DECLARE_METATYPE(tStep)
Q_DECLARE_METATYPE(tCheck)

class TstPrefsFile : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase() { START_OVER_SAMPLE_COPIES(m_copies); }

    void aSettingTurnedOffLeavesNoTraceInTheFile_data()
    {
        QTest::addColumn<tStep>("turnOn");
        QTest::addColumn<tStep>("turnOff");
        QTest::addColumn<tCheck>("isOn");
        QTest::addColumn<QByteArray>("line"); // the file's line while it is on

        QTest::newRow("text code page") << chooseCodePage("CodePage437") << chooseCodePage("CodePageTables1")
                                        << tCheck([](tMainWindowRun &w) {
                                               QMetaObject::invokeMethod(w.form->Menu("CodePageMenu"), "aboutToShow");
                                               return w.action("CodePage437")->isChecked() &&
                                                      !w.action("CodePageTables1")->isChecked();
                                           })
                                        << QByteArray("CodePage=437");
        QTest::newRow("notebook photo index column")
            << toggleNoteBookOption("ShowRefNo1") << toggleNoteBookOption("ShowRefNo1")
            << tCheck([](tMainWindowRun &w) { return w.form->NoteBookForm()->Action("ShowRefNo1")->isChecked(); })
            << QByteArray("ShowRefNo=1");
    }
    void aSettingTurnedOffLeavesNoTraceInTheFile()
    {
        QFETCH(tStep, turnOn);
        QFETCH(tStep, turnOff);
        QFETCH(tCheck, isOn);
        QFETCH(QByteArray, line);
        const QByteArray name = line.left(line.indexOf('=') + 1);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        QVERIFY(!isOn(w));

        // On and off again in one run, each saved.
        turnOn(w);
        QVERIFY(isOn(w));
        QVERIFY2(prefsText(w).contains(line), prefsText(w).constData());
        turnOff(w);
        QVERIFY(!isOn(w));
        QVERIFY2(!prefsText(w).contains(name), prefsText(w).constData());
        exitProgram(w);
        QVERIFY2(!prefsText(w).contains(name), prefsText(w).constData());
        restart(w);
        QVERIFY(!isOn(w));

        // On in one run, off in the next.
        turnOn(w);
        exitProgram(w);
        restart(w);
        QVERIFY(isOn(w));
        turnOff(w);
        exitProgram(w);
        QVERIFY2(!prefsText(w).contains(name), prefsText(w).constData());
        restart(w);
        QVERIFY(!isOn(w));
        QVERIFY(!prefsText(w).contains(name));
    }

    // What the program does not own outlives its saves: a value a newer
    // version wrote in one of its sections, and a section of another program.
    void valuesItDoesNotOwnAreKept()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        exitProgram(w);
        {
            QFile f(w.form->PrefsFileName());
            QVERIFY(f.open(QIODevice::Append));
            f.write("\n[Software/Korvane/Plantora/Settings]\nNewerVersionKey=kept\n"
                    "\n[Software/Elsewhere/Other]\nTheirs=kept too\n");
        }
        restart(w);
        chooseCodePage("CodePage437")(w);
        w.action("SavePrefs1")->trigger();
        exitProgram(w);
        const QByteArray text = prefsText(w);
        QVERIFY2(text.contains("NewerVersionKey=kept") && text.contains("Theirs=kept too"), text.constData());
        QVERIFY(text.contains("CodePage=437"));
    }

    // The window the user moved and sized in this run, then maximised, is
    // saved by File > Exit at that place and size, not where an earlier run
    // left it, and starts again not maximised.
    void theWindowComesBackWhereTheUserLeftIt()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Somewhere else than where it starts, at its smallest.
        const QRect desk = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        const QSize size = w.form->minimumSizeHint().expandedTo(w.form->minimumSize());
        const QRect placed(desk.topLeft() + QPoint(30, 20), size);
        QVERIFY(placed != w.form->geometry());
        w.form->setGeometry(placed);
        QTRY_COMPARE(w.form->geometry(), placed);
        w.form->showMaximized();
        QTRY_VERIFY(w.form->isMaximized());
        exitProgram(w);
        const QByteArray text = prefsText(w);
        for (const QString &line : {QStringLiteral("MainX=%1").arg(placed.x()), QStringLiteral("MainY=%1").arg(placed.y()),
                                    QStringLiteral("MainW=%1").arg(placed.width()),
                                    QStringLiteral("MainH=%1").arg(placed.height())})
            QVERIFY2(text.contains(line.toLatin1()), text.constData());
        restart(w);
        QVERIFY(!w.form->isMaximized());
    }
};

QTEST_MAIN(TstPrefsFile)
#include "tst_prefs_file.moc"
