// The installed program as a user of the machine meets it. Run by the
// package test as a user made for it, never by ctest: it needs the package
// installed. The main window starts with the folders, preferences and
// layout the installed executable starts with (PLANTORA_INSTALLED, default
// /usr/bin/plantora), runs a search, stores a note, closes, starts again and
// shows the note; the user's photos go to a folder of the user's own.
#include "core/base/Prompts.h"
#include "core/dbf/DBFEngine.h"
#include "core/shell/PrefsStore.h"
#include "core/startup/ProgramLayout.h"
#include "core/startup/Startup.h"
#include "gui/app/MainUnit.h"
#include "gui/info/InfoUnit.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/SearchRunView.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString kNote = QStringLiteral("Planted three by the north fence; watered weekly until established.");

struct tInstalledRun {
    TScriptedPrompts prompts;
    std::unique_ptr<TQRYMainForm> form;

    bool start(const QString &executable)
    {
        tShellOptions o = tShellOptions::ForProgram(executable);
        // No network and no home screen over the window.
        o.versionCheck = false;
        o.tileScreen = false;
        o.instanceWaitMs = 0;
        o.terminate = [](int) {};
        form = std::make_unique<TQRYMainForm>(o, &prompts);
        if (!form->FormCreate())
            return false;
        form->show();
        return QTest::qWaitFor([this] { return form->IdleHandlerDone() && form->RunState() == rsIdle; }, 30000);
    }

    // A plant number search, as a person runs it on the Plant Number page.
    int searchPlant(int plant)
    {
        form->showQuickPage(4);
        auto *box = form->QuickPage(4)->findChild<QComboBox *>("PlantNumberBox");
        if (!box)
            return -1;
        box->setEditText(QString::number(plant));
        form->Action(QStringLiteral("Start1"))->trigger();
        if (!QTest::qWaitFor([this] { return form->RunState() == rsIdle; }, 10000))
            return -1;
        return form->SearchView()->Info()->InfoPlant().PlantNumber;
    }

    TNotesForm &notes() { return *form->NotesForm(); }

    bool close()
    {
        prompts.answers = {mbYes, mbYes, mbYes};
        const bool closed = form->close();
        form.reset();
        return closed;
    }
};

} // namespace

class TstInstalledProgram : public QObject {
    Q_OBJECT

    QString m_executable;
    tProgramLayout m_layout;

private Q_SLOTS:
    void initTestCase()
    {
        m_executable = qEnvironmentVariable("PLANTORA_INSTALLED", QStringLiteral("/usr/bin/plantora"));
        if (!QFileInfo(m_executable).isExecutable())
            QSKIP("Plantora is not installed");
        m_layout = tProgramLayout::ForProgramFolder(QFileInfo(m_executable).absolutePath());
        QVERIFY2(m_layout.installed, "the installed program would run as a build folder");
        QVERIFY(!m_layout.dataDir.startsWith(QFileInfo(m_executable).absolutePath()));
    }

    void aNoteOutlivesARestart()
    {
        tInstalledRun first;
        QVERIFY(first.start(m_executable));
        // The user's own copy of the sample, where notes can be written.
        const QString ownData = m_layout.dataDir + QStringLiteral("Data/");
        QCOMPARE(first.form->Folders().dbPath, ownData);
        QVERIFY(TableFileExists(ownData, VGNOTES));
        QCOMPARE(first.searchPlant(2), 2);

        first.form->ModePages()->setCurrentWidget(first.form->ModePage(tMainPage::Notes));
        if (!first.notes().ReadOnlyButton()->isChecked())
            QTest::mouseClick(first.notes().ReadOnlyButton(), Qt::LeftButton);
        QPlainTextEdit *edit = first.notes().NotesEdit();
        QVERIFY(!edit->isReadOnly());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        if (!edit->toPlainText().isEmpty())
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, kNote);
        QTest::mouseClick(first.notes().UpdateButton(), Qt::LeftButton);
        QVERIFY(first.close());

        tInstalledRun second;
        QVERIFY(second.start(m_executable));
        QCOMPARE(second.form->Folders().dbPath, ownData);
        QCOMPARE(second.searchPlant(2), 2);
        second.form->ModePages()->setCurrentWidget(second.form->ModePage(tMainPage::Notes));
        QVERIFY2(second.notes().NotesEdit()->toPlainText().contains(kNote),
                 qPrintable(second.notes().NotesEdit()->toPlainText()));
        QVERIFY(second.close());
    }

    void theUsersPhotosGoToAFolderOfTheirOwn()
    {
        const QString personal = m_layout.dataDir + QStringLiteral("My Photos/");
        // What an earlier installed copy stored: the shipped, read-only folder.
        {
            TPrefsStore store;
            QCOMPARE(store.Open(), tPrefsResult::Ok);
            store.WriteString(QStringLiteral("Settings"), QStringLiteral("UserPath"),
                              m_layout.appDir + QStringLiteral("My Photos/"));
            QCOMPARE(store.Close(), tPrefsResult::Ok);
        }
        tInstalledRun run;
        QVERIFY(run.start(m_executable));
        QCOMPARE(run.form->Folders().userPath, personal);
        // Made at the first start, with the sample's personal photos, and the
        // user's to add to.
        QVERIFY(QFileInfo(personal).isDir());
        QVERIFY(QFileInfo(personal).isWritable());
        QVERIFY(!QDir(personal).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
        QVERIFY(run.close());

        TPrefsStore store;
        QCOMPARE(store.Open(), tPrefsResult::Ok);
        QCOMPARE(store.ReadString(QStringLiteral("Settings"), QStringLiteral("UserPath"), QString()), personal);
    }
};

QTEST_MAIN(TstInstalledProgram)
#include "tst_installed_program.moc"
