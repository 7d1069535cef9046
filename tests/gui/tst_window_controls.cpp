// The controls of the main window driven as a person drives them: menu
// actions, keys and mouse gestures through the window, on a copy of the
// sample database, with the window's own preferences file.
#include "MainWindowHarness.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/CriteriaBoxes.h"
#include "core/dbf/DBFunit.h"
#include "core/search/SummaryList.h"
#include "core/db/PlantDatabase.h"
#include "core/shell/PrefsStore.h"
#include "core/shell/MainPrefs.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/info/TextEditPage.h"
#include "gui/info/InfoUnit.h"
#include "gui/shell/GuiPrompts.h"
#include <QTextEdit>
#include <QToolBar>
#include "gui/search/CommonNameServer.h"
#include "gui/search/CriteriaPages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QDesktopServices>
#include <QDialog>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>
#include <QComboBox>
#include <QLocalSocket>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <thread>

namespace {

} // namespace

class TstWindowControls : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        if (!TSampleCopies::SampleDatabaseBuilt())
            QSKIP("no sample database");
        QVERIFY(m_copies.UseOwnConfig());
    }

    // One version, the build's, wherever the program names itself.
    void versionFromTheBuild()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString version = QStringLiteral(PLANTORA_PROJECT_VERSION ".0");
        QVERIFY2(w.form->windowTitle().contains(" V" + version + " "), qPrintable(w.form->windowTitle()));
        QCOMPARE(w.action("VersionCheck1")->text(), "Version Check (V" + version + ")");
        w.action("SavePrefs1")->trigger();
        TPrefsStore stored(w.form->PrefsFileName());
        QCOMPARE(stored.Open(), int(prOK));
        bool found = false;
        for (const QString &section : stored.Sections())
            if (stored.ValueExists(section, "Version")) {
                QCOMPARE(stored.ReadString(section, "Version", {}), version);
                found = true;
            }
        QVERIFY(found);
    }

};

QTEST_MAIN(TstWindowControls)
#include "tst_window_controls.moc"
