// The photographs through the real main window: a plant found by number, its
// thumbnails on the Selected Plant page, the viewer stepping through its
// photos by key and by thumbnail, the information dialog, a broken photo.
#include "MainWindowHarness.h"

#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoNames.h"
#include "core/photos/PhotoSizing.h"
#include "core/shell/PrefsStore.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/LabelForm.h"
#include "gui/photos/ImageFrame.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/MsgPanel.h"
#include "gui/web/WebUnit.h"
#include "paint/PrintOutUnit.h"

#include "core/db/PlantDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

class TestPhotos : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    tMainWindowRun m_run;
    int m_plant = 0;
    QStringList m_photos;

    TPhotoForm *viewer() { return m_run.form->PhotoForm(); }
    TInfoForm *info() { return m_run.view().Info(); }

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        if (!TSampleCopies::SampleDatabaseBuilt())
            QSKIP("no sample database");
        QVERIFY(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/xdg"));
        // A new user's machine: no printer set up, none the default.
        qputenv("CUPS_SERVER", QFile::encodeName(m_root.path() + "/no-print-server"));
        m_run.appDir = m_root.path() + "/app";
        m_run.home = m_root.path() + "/home";
        QVERIFY(copyTree(PLANTORA_APP_DIR "/Data", m_run.appDir + "/Data"));
        QVERIFY(copyTree(PLANTORA_APP_DIR "/Photos", m_run.appDir + "/Photos"));
        QVERIFY(copyTree(PLANTORA_APP_DIR "/My Photos", m_run.appDir + "/My Photos"));
        QVERIFY(m_run.start());

        // A plant with three or more photos of its own in the main tree.
        QMap<int, QStringList> byPlant;
        QDirIterator it(m_run.appDir + "/Photos", {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!IsThumbnailName(f) && QImageReader(f).canRead())
                byPlant[PhotoPlantNumber(f)] << f;
        }
        // (with sales: the search shows sales plants only)
        const TPlantTable &plants = m_run.form->Database().Plants();
        for (auto i = byPlant.cbegin(); i != byPlant.cend() && m_plant == 0; ++i)
            if (i.value().size() >= 3 && plants.IsValidPlantNo(i.key()) && plants.At(i.key()).SaleCount > 0)
                m_plant = i.key();
        QVERIFY(m_plant > 0);
        // A broken photo of the plant, of a type shown last.
        const QString broken = QFileInfo(byPlant[m_plant].first()).path() + QString::asprintf("/%05dZ.jpg", m_plant);
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 this is not a picture");
        f.close();
    }

    void cleanupTestCase() { m_run.form.reset(); }

    // The count at start-up marked the plant as having a digital photo.
    void countMarkedThePlant()
    {
        QVERIFY(m_run.form->Database().Plants().At(m_plant).DigitalFlag);
    }

    void plantNumberSearchShowsTheStripAndTheViewer()
    {
        m_run.showPage(tMainPage::QuickSearches);
        m_run.form->showQuickPage(4);
        auto *box = m_run.form->QuickPage(4)->findChild<QComboBox *>("PlantNumberBox");
        QVERIFY(box);
        box->setFocus();
        box->setEditText(QString::number(m_plant));
        m_run.action("Start1")->trigger();
        QTRY_COMPARE(m_run.form->RunState(), rsIdle);
        QCOMPARE(m_run.view().Summary().SummaryCount(), 1);
        QTRY_VERIFY(info()->ThumbnailCount() > 0);

        m_photos = viewer()->Photos().main + viewer()->Photos().user;
        QVERIFY(m_photos.size() >= 4); // three good ones and the broken one
        QCOMPARE(info()->ThumbnailCount(), m_photos.size());
        auto *first = info()->findChild<TImageFrame *>("Thumb0");
        QVERIFY(first && first->isVisible());
        QVERIFY(first->HasImage());
        QCOMPARE(first->ImageName(), m_photos.first());
        // Thumbnails are read from the small file beside the photo when there is one.
        const QString thumb = ThumbnailName(m_photos.first());
        if (QFileInfo::exists(thumb)) {
            const QSize small = QImageReader(thumb).size();
            QVERIFY(QImageReader(m_photos.first()).size().width() > small.width());
            QVERIFY(first->ShownImage().width() <= small.width() && first->ShownImage().height() <= small.height());
        }
        QVERIFY(first->toolTip().startsWith("[1] PhotoName: " + PhotoFileOnly(m_photos.first()) + "\n"));
        const QStringList courtesy = GetCourtesy(m_photos.first());
        QVERIFY2(first->toolTip().contains(courtesy.first()), qPrintable(first->toolTip()));
        QVERIFY(first->toolTip().contains("Photo Information"));

        // "Show Photographs" is on: the viewer shows the first photo.
        QTRY_VERIFY(viewer()->isVisible() && !viewer()->Loading() && !viewer()->GetCurrentFile().isEmpty());
        // Opened for the first time, it leaves the page's tool bar (its
        // NoteBook, Print and Photo buttons) in reach.
        const QToolBar *bar = info()->findChild<QToolBar *>("InfoToolBar");
        QVERIFY(bar && bar->isVisible());
        const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        QVERIFY2(!viewer()->frameGeometry().intersects(barRect),
                 qPrintable(QString("viewer %1,%2 %3x%4 over the tool bar %5,%6 %7x%8")
                                .arg(viewer()->frameGeometry().x())
                                .arg(viewer()->frameGeometry().y())
                                .arg(viewer()->frameGeometry().width())
                                .arg(viewer()->frameGeometry().height())
                                .arg(barRect.x())
                                .arg(barRect.y())
                                .arg(barRect.width())
                                .arg(barRect.height())));
        QCOMPARE(viewer()->GetCurrentFile(), m_photos.first());
        QCOMPARE(viewer()->StatusPanel(2)->text(), QStringLiteral("1/%1").arg(m_photos.size()));
        QCOMPARE(viewer()->StatusPanel(1)->text(), QStringLiteral("Plant %1").arg(m_plant));
        QVERIFY(viewer()->windowTitle().endsWith(QStringLiteral("(%1 photos)").arg(m_photos.size())));
        QVERIFY(!viewer()->ShownImage().isNull());
    }

    void keysAndThumbnailsStepThroughThePhotos()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        QTest::keyClick(viewer(), Qt::Key_Right);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(1));
        QCOMPARE(viewer()->StatusPanel(2)->text(), QStringLiteral("2/%1").arg(m_photos.size()));
        QCOMPARE(viewer()->StatusPanel(3)->text(), PhotoFileOnly(m_photos.at(1)));
        // The strip follows the viewer.
        QTRY_VERIFY(info()->findChild<TImageFrame *>("Thumb1")->Highlighted());
        QVERIFY(!info()->findChild<TImageFrame *>("Thumb0")->Highlighted());

        QTest::keyClick(viewer(), Qt::Key_Left);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        QTest::keyClick(viewer(), Qt::Key_Left); // wraps around onto the broken one
        QTRY_VERIFY(m_run.prompts.messageTexts().join('|').contains("PE001"));
        // The window keeps the photo it had.
        QCOMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        QVERIFY(m_run.prompts.messageTexts().join('|').contains(PhotoFileOnly(m_photos.last())));

        // A click on a thumbnail shows that photo.
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb2"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(2));
        // A double click on the photo shows the next one.
        QTest::mouseDClick(viewer()->PhotoPanel(), Qt::LeftButton);
        QTRY_COMPARE(viewer()->CurrentIndex(), 3);
    }

    void informationDialogTellsWhoAndWhat()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        // A supplier whose name holds an "&", as many do.
        QFile courtesyFile(QFileInfo(m_photos.at(0)).path() + '/' + QFileInfo(m_photos.at(0)).completeBaseName() +
                           ".txt");
        QVERIFY(courtesyFile.open(QIODevice::WriteOnly));
        courtesyFile.write("NAME: Smith & Jones Photos\nEXTRA: Taken at Mount Example\n");
        courtesyFile.close();
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb0"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        viewer()->Action("PhotoInformation1")->trigger();
        TPhotoInfo *dlg = viewer()->Info();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QString("Photograph Information"));
        QCOMPARE(dlg->Field("PlNoLabel")->text(), QStringLiteral("Plant #%1").arg(m_plant));
        QCOMPARE(dlg->Field("PlantLabel")->text(), m_run.form->Database().Plants().GetPlantName(m_plant));
        // The "&" shows as it is written.
        QCOMPARE(dlg->Field("FromLabel")->text(), QString("Smith & Jones Photos"));
        QCOMPARE(dlg->ExtraLines(), 1);
        QCOMPARE(dlg->Field("FileLabel")->text(), PhotoFileOnly(m_photos.at(0)));
        const QSize stored = QImageReader(m_photos.at(0)).size();
        QCOMPARE(dlg->Field("SizeLabel")->text(), QStringLiteral("%1 x %2 pixels").arg(stored.width()).arg(stored.height()));
        QVERIFY(dlg->Field("SizeARLabel")->isVisible());
        QVERIFY(!dlg->Field("AltPlantLabel")->isVisible()); // the plant's own photo
        QVERIFY(dlg->Field("DateLabel")->text().contains("  @ "));
        QVERIFY(dlg->CountingDown());
        // A click on the bar stops the countdown, another resumes it.
        QTest::mouseClick(dlg->TimeoutBar(), Qt::LeftButton);
        QVERIFY(!dlg->CountingDown());
        QTest::mouseClick(dlg->TimeoutBar(), Qt::LeftButton);
        QVERIFY(dlg->CountingDown());
        // A web row opens through the program's web call, "http://" put in front.
        QStringList opened;
        m_run.form->WebForm()->SetUrlOpener([&opened](const QString &url) {
            opened << url;
            return true;
        });
        dlg->InfoDialog(viewer()->PhotoInfoText() + "\rWeb: www.example.org.au\rEmail: someone@example.org.au");
        QCOMPARE(dlg->RowsUsed(), 2);
        dlg->WebEmailClick(0);
        const bool webOn = !m_run.prompts.messageTexts().join('|').contains("www.example.org.au");
        QCOMPARE(opened, webOn ? QStringList{"http://www.example.org.au"} : QStringList{});
        // Closing fades it out rather than hiding it at once.
        dlg->close();
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->Fading());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 3000);
    }

    // An information file in the photo folder is outside text: of its links
    // only a web page (http or https, or a bare host name) and one checked
    // mail address are opened on a click; the others are shown as text.
    void informationFileLinksOpenOnlyPagesAndOneAddress()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb1"), Qt::LeftButton);
        QTRY_VERIFY(m_photos.contains(viewer()->GetCurrentFile()));
        const QString photo = viewer()->GetCurrentFile();
        const QString infoFile = QFileInfo(photo).path() + "/" + QFileInfo(photo).completeBaseName() + ".txt";
        QVERIFY(!QFileInfo::exists(infoFile));
        QFile f(infoFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NAME: A Supplier\r\n"
                "EXTRA: web: javascript:alert(document.cookie)//http://\r\n"
                "EXTRA: web: file:///etc/passwd#http://\r\n"
                "EXTRA: web: ../../../etc/passwd\r\n"
                "EXTRA: email: mailto:grower@example.org?bcc=collector@example.net\r\n"
                "EXTRA: web: https://www.example.org/plants\r\n"
                "EXTRA: email: grower@example.org\r\n");
        f.close();
        QStringList opened;
        m_run.form->WebForm()->SetUrlOpener([&opened](const QString &url) {
            opened << url;
            return true;
        });
        // The photo shown again reads its new information file.
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb0"), Qt::LeftButton);
        QTRY_VERIFY(viewer()->GetCurrentFile() != photo);
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb1"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), photo);
        viewer()->Action("PhotoInformation1")->trigger();
        TPhotoInfo *dlg = viewer()->Info();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->RowsUsed(), 6);
        QCOMPARE(dlg->Field("WebValue0")->text(), QString("javascript:alert(document.cookie)//http://"));
        m_run.prompts.asked.clear();
        for (int row = 0; row < 6; ++row)
            QTest::mouseClick(dlg->Field(QStringLiteral("WebValue%1").arg(row)), Qt::LeftButton);
        const bool webOn = !m_run.prompts.messageTexts().join('|').contains("www.example.org");
        QStringList expected;
        if (webOn)
            expected << "https://www.example.org/plants";
        expected << "mailto:grower@example.org?subject=Plantora%20Photograph";
        QCOMPARE(opened, expected);
        // The refused ones do not invite a click.
        for (int row : {0, 1, 2, 3}) {
            QCOMPARE(dlg->Field(QStringLiteral("WebValue%1").arg(row))->cursor().shape(), Qt::ArrowCursor);
            QCOMPARE(dlg->Field(QStringLiteral("WebValue%1").arg(row))->toolTip(), QString());
        }
        QCOMPARE(dlg->Field("WebValue4")->cursor().shape(), Qt::PointingHandCursor);
        QFile::remove(infoFile);
        dlg->close();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 3000);
    }

    // The size presets, the size dialogs and the quick buttons, each through
    // the viewer's menus as a person chooses them.
    void sizePresetsDialogsAndQuickButtons()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        TPhotoForm *v = viewer();
        auto choose = [v](QMenu *menu, const QString &name) {
            menu->popup(QPoint(0, 0));
            QAction *a = v->Action(name);
            if (!a || !menu->actions().contains(a))
                return false;
            a->trigger();
            menu->close();
            return true;
        };
        auto longer = [v] { return std::max(v->ShownImage().width(), v->ShownImage().height()); };
        if (v->Action("AutoSize1")->isChecked())
            v->Action("AutoSize1")->trigger();
        QVERIFY(!v->SizeSettings().autoSize);
        // Fixed mode: pixel sizes that fit the available height.
        const QList<int> fixed = SizePresets(false, v->Hmax());
        QVERIFY(fixed.contains(300));
        QVERIFY(choose(v->SizesMenu(), "SizePreset300"));
        QTRY_COMPARE(longer(), 300);
        QCOMPARE(v->Action("SizePreset300")->text(), QString("300 pixels"));
        QVERIFY(!v->Action("QuickManual1")->isVisible());

        // Auto mode: percentages, also from the picture's own menu.
        v->Action("AutoSize1")->trigger();
        QVERIFY(v->SizeSettings().autoSize);
        QVERIFY(choose(v->PopupMenu(), "SizePreset25"));
        QTRY_COMPARE(v->StatusPanel(0)->text(), QString("25%"));
        QCOMPARE(v->Action("SizePreset25")->text(), QString("25%"));
        QVERIFY(v->Action("QuickManual1")->isVisible());
        QCOMPARE(v->Action("QuickSize1")->text(), QString("50%"));
        // A right click on the quick button takes 100 %.
        auto *quick = v->findChild<QToolButton *>("QuickSize1Button");
        QVERIFY(quick);
        QTest::mouseClick(quick, Qt::LeftButton);
        QTRY_COMPARE(v->SizeSettings().ratio, 50);
        Q_EMIT quick->customContextMenuRequested(QPoint(2, 2));
        QTRY_COMPARE(v->SizeSettings().ratio, 100);

        // The dialogs: the value asked for, within its limits, in the caption.
        const struct {
            const char *action;
            int value;
            const char *prompt;
            const char *caption;
        } dialogs[] = {
            {"AutoRatio1", 98, "Enter Auto Ratio (30..200) Percent", "Auto Ratio (98%)..."},
            {"AutoMaxSize1", 300, "Enter New Auto Maximum Image Size (120..%1) Pixels",
             "Auto Max Image Size (300 Pixels)..."},
            {"ManualSize1", 350, "Enter Manual Image Size (120..%1) Pixels", "Manual Image Size (350 Pixels)..."},
        };
        for (const auto &d : dialogs) {
            m_run.prompts.sliderValues << d.value;
            v->Action(d.action)->trigger();
            const QString prompt =
                QString(d.prompt).contains("%1") ? QString(d.prompt).arg(v->Hmax()) : QString(d.prompt);
            QCOMPARE(m_run.prompts.sliderRequests.last().prompt, prompt);
            QCOMPARE(v->Action(d.action)->text(), QString(d.caption));
        }
        QVERIFY(!v->SizeSettings().autoSize); // a manual size leaves auto mode
        QTRY_COMPARE(longer(), 350);
        // Opening the picture's menu rounds a ratio near 100 to 100.
        v->Action("AutoSize1")->trigger();
        Q_EMIT v->PhotoPanel()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(v->Action("AutoRatio1")->text(), QString("Auto Ratio (100%)..."));
        v->PopupMenu()->close();
        // Auto size stops at the largest auto size: 300 pixels.
        QTRY_COMPARE(longer(), 300);
        v->Action("AutoSize1")->trigger();
        v->SetFixedSize(400);
        QTRY_COMPARE(longer(), 400);
    }

    // Shift+Escape shows the photo alone and brings the rest back.
    void imageOnlyToggles()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        TPhotoForm *v = viewer();
        auto *menuBar = v->findChild<QMenuBar *>();
        auto *status = v->findChild<QStatusBar *>();
        QVERIFY(menuBar->isVisible() && status->isVisible());
        QTest::keyClick(v, Qt::Key_Escape, Qt::ShiftModifier);
        QTRY_VERIFY(v->isVisible());
        QVERIFY(v->ImageOnly());
        QVERIFY(v->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!menuBar->isVisible() && !status->isVisible() && !v->NamePanel()->isVisible());
        QVERIFY(!v->ToolBar()->isVisible());
        QVERIFY(v->PhotoPanel()->isVisible());
        QVERIFY(v->Action("ImageOnly1")->isChecked());
        // The window is the photo: its size is the photo panel's.
        QCOMPARE(v->size(), v->PhotoPanel()->size());
        QTest::keyClick(v, Qt::Key_Escape, Qt::ShiftModifier);
        QTRY_VERIFY(v->isVisible());
        QVERIFY(!v->ImageOnly());
        QVERIFY(menuBar->isVisible() && status->isVisible() && v->NamePanel()->isVisible());
    }

    // Switching a contributor's folder off takes its photos out of the
    // viewer and the strip; switching all on brings them back.
    void folderViewSwitchesContributorsOff()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        TPhotoForm *v = viewer();
        const QString mainRoot = v->Sources().MainPhotoPath();
        const QString folder = m_photos.first().mid(mainRoot.size()).section('/', 0, 0);
        QVERIFY(!folder.isEmpty());
        const int before = v->PhotoCount();
        const int index = v->CurrentIndex();

        v->Action("ShowFolders1")->trigger();
        QVERIFY(v->FolderViewOpen());
        QVERIFY(!v->PhotoPanel()->isVisible());
        QListWidget *list = v->FolderList();
        QCOMPARE(list->count(), v->Sources().Folders().size() + 1);
        QVERIFY(list->item(0)->text().startsWith("Folder"));
        // The "(" of every row lines up.
        const int paren = list->item(0)->text().indexOf('(');
        for (int i = 1; i < list->count(); ++i)
            QCOMPARE(list->item(i)->text().indexOf('('), paren);
        // The viewer's keys do nothing meanwhile.
        QTest::keyClick(v, Qt::Key_Right);
        QCOMPARE(v->CurrentIndex(), index);

        // The buttons fill the list anew: the row is looked up each time.
        const auto row = [list, folder]() -> QListWidgetItem * {
            for (int i = 1; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(folder + ' '))
                    return list->item(i);
            return nullptr;
        };
        QVERIFY(row());
        row()->setCheckState(Qt::Unchecked);
        QTest::mouseClick(v->findChild<QPushButton *>("FoldersFinished"), Qt::LeftButton);
        QVERIFY(!v->FolderViewOpen());
        const QStringList left = v->Photos().main + v->Photos().user;
        QVERIFY(left.size() < before);
        for (const QString &f : left)
            QVERIFY2(!f.startsWith(mainRoot + folder + '/'), qPrintable(f));
        // The PERSONAL photos stay whatever the folders say.
        QCOMPARE(v->Photos().user.size(), std::count_if(m_photos.begin(), m_photos.end(),
                                                        [&](const QString &f) { return !f.startsWith(mainRoot); }));
        QTRY_COMPARE(info()->ThumbnailCount(), left.size());
        if (!left.isEmpty())
            QTRY_VERIFY(v->isVisible() && v->PhotoPanel()->isVisible());
        QCOMPARE(info()->PhotoCountLabel()->text(), QStringLiteral("[%1]").arg(left.size()));

        v->Action("ShowFolders1")->trigger();
        QTest::mouseClick(v->findChild<QPushButton *>("FoldersSelAll"), Qt::LeftButton);
        QCOMPARE(row()->checkState(), Qt::Checked);
        QTest::mouseClick(v->findChild<QPushButton *>("FoldersComp"), Qt::LeftButton);
        QCOMPARE(row()->checkState(), Qt::Unchecked);
        QTest::mouseClick(v->findChild<QPushButton *>("FoldersSelAll"), Qt::LeftButton);
        QTest::mouseClick(v->findChild<QPushButton *>("FoldersFinished"), Qt::LeftButton);
        QTRY_COMPARE(v->PhotoCount(), before);
        QTRY_COMPARE(info()->ThumbnailCount(), before);
        QTRY_VERIFY(v->isVisible() && !v->Loading());
    }

    // The tool bar floats in a window of its own, remembered where it was
    // put, and comes back when that window is closed.
    void toolBarFloatsAndDocks()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        TPhotoForm *v = viewer();
        v->Action("FloatToolBar1")->trigger();
        QWidget *bar = v->ToolBarWindow();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->windowTitle(), QString("Photo ToolBar"));
        QCOMPARE(v->ToolBar()->window(), bar);
        QVERIFY(bar->windowFlags() & Qt::WindowStaysOnTopHint);
        // Its buttons still work.
        const int index = v->CurrentIndex();
        auto *next = qobject_cast<QToolButton *>(v->ToolBar()->widgetForAction(v->Action("NextPhoto1")));
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_COMPARE(v->CurrentIndex(), (index + 1) % v->PhotoCount());
        bar->move(300, 40);
        QTRY_COMPARE(bar->pos(), QPoint(300, 40));
        m_run.form->SavePreferences();
        TPrefsStore store(m_run.form->PrefsFileName());
        QCOMPARE(store.Open(), tPrefsResult::Ok);
        QCOMPARE(store.ReadInteger("PhotoSettings", "TBarX", -1), 300);
        QCOMPARE(store.ReadInteger("PhotoSettings", "TBarY", -1), 40);
        // Hiding the viewer hides it too.
        v->HidePhotoForm();
        QVERIFY(!bar->isVisible());
        v->ShowCurrentPhoto();
        QTRY_VERIFY(v->isVisible() && bar->isVisible());
        bar->close();
        QVERIFY(!bar->isVisible());
        QCOMPARE(v->ToolBar()->window(), v);
        QVERIFY(v->ToolBar()->isVisible());
        QVERIFY(v->Action("FloatToolBar1")->isEnabled());
    }

    // "AutoMove Photograph Page": the viewer follows the main window, by its
    // right or bottom edge when anchored there.
    void viewerFollowsTheMainWindow_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("autoMove");
        QTest::addColumn<QPoint>("shift"); // after a move by (50, 30) and growing by (40, 20)
        QTest::newRow("top left") << 0 << true << QPoint(50, 30);
        QTest::newRow("bottom right") << 3 << true << QPoint(90, 50);
        QTest::newRow("top right") << 1 << true << QPoint(90, 30);
        QTest::newRow("off") << 0 << false << QPoint(0, 0);
    }
    void viewerFollowsTheMainWindow()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        QFETCH(int, anchor);
        QFETCH(bool, autoMove);
        QFETCH(QPoint, shift);
        TPhotoForm *v = viewer();
        v->Action(QStringLiteral("Anchor%1").arg(anchor).toLatin1().constData())->trigger();
        if (v->Action("AutoMove1")->isChecked() != autoMove)
            v->Action("AutoMove1")->trigger();
        QCOMPARE(v->Anchor(), PhotoAnchorFromInt(anchor));
        QTRY_VERIFY(v->isVisible());
        QWidget *main = m_run.form.get();
        main->setGeometry(100, 100, 900, 600);
        QTRY_COMPARE(main->geometry(), QRect(100, 100, 900, 600));
        v->move(500, 300);
        QTRY_COMPARE(v->pos(), QPoint(500, 300));
        main->setGeometry(150, 130, 940, 620);
        QTRY_COMPARE(main->geometry(), QRect(150, 130, 940, 620));
        QTRY_COMPARE(v->pos(), QPoint(500, 300) + shift);
    }

    // The frame colour dialog sets the user frame; with "Auto Shadow Colour"
    // the shadow follows the highlight.
    void userFrameColours()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        TPhotoForm *v = viewer();
        QVERIFY(!v->Action("Frame19")->isVisible());
        const std::uint32_t high = 0x3060C0;
        m_run.prompts.colours << high;
        TPhotoFrameDlg *dlg = v->FrameDialog();
        bool asked = false;
        QTimer::singleShot(0, dlg, [&] {
            asked = dlg->isVisible();
            QTest::mouseClick(dlg->findChild<QPushButton *>("HighColour"), Qt::LeftButton);
            dlg->AutoShadow()->setChecked(true);
            dlg->ShadowPercent()->setValue(12); // 60 %
            dlg->accept();
        });
        v->Action("UserFrameColours1")->trigger();
        QVERIFY(asked);
        std::uint32_t h = 0, l = 0;
        v->GetPhotoFramecolours(h, l);
        QCOMPARE(h, high);
        QCOMPARE(l, ScaleFrameColour(high, 60));
        QCOMPARE(v->GetPhotoFrameScheme(), 19);
        QVERIFY(v->Action("Frame19")->isVisible() && v->Action("Frame19")->isChecked());
        // The bevel around the photo shows the colour.
        QTRY_VERIFY(!v->Loading());
        const QImage shown = v->PhotoPanel()->pixmap().toImage();
        QCOMPARE(shown.pixelColor(0, 0), ColourFromBGR(high));
        // The current photo's thumbnail carries the frame colours.
        QTRY_VERIFY(info()->findChild<TImageFrame *>(QStringLiteral("Thumb%1").arg(v->CurrentIndex()))->Highlighted());
        // Cancelled, nothing changes.
        QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
        v->Action("UserFrameColours1")->trigger();
        v->GetPhotoFramecolours(h, l);
        QCOMPARE(h, high);
        v->Action("Frame4")->trigger();
    }

    // "PhotoCounts Test (1..100)" counts with lists of its own: the viewer
    // and the page's thumbnails stay with the plant shown.
    void photoCountsTestLeavesTheViewerOnThePlant()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        QAction *test = m_run.form->findChild<QAction *>("PhotoCountsTest1");
        QVERIFY(test);
        test->trigger();
        const QString log = m_run.logText();
        QCOMPARE(int(log.count(QRegularExpression("Plant #\\d+ +P= *\\d+ U= *\\d+ T= *\\d+"))), 100);
        QVERIFY(log.contains(QRegularExpression("Plant #100 +P=")));
        QCOMPARE(viewer()->PlantNumber(), m_plant);
        QTest::mouseClick(info()->findChild<TImageFrame *>("Thumb1"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(1));
        QCOMPARE(viewer()->StatusPanel(1)->text(), QStringLiteral("Plant %1").arg(m_plant));
    }

    // On a machine without a printer, as a new user's is, "Print Photograph"
    // shows no print dialog: it says there is no printer and offers the PDF,
    // as every other print does, and says afterwards where the PDF was
    // written; No writes nothing and claims nothing. With a printer the
    // dialog's choice is used: the file it names, the copies asked for.
    // "Export as PDF..." writes the page without the dialog.
    void photoPrintUsesTheDialogsChoice()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        if (QStandardPaths::findExecutable("pdfimages").isEmpty())
            QSKIP("poppler's tools are not installed");
        TPhotoForm *v = viewer();
        QTRY_VERIFY(v->isVisible() && !v->Loading() && !v->ShownImage().isNull());
        TPrintOutForm *printOut = m_run.form->PrintOutForm();
        QVERIFY(!printOut->PrinterReady());
        auto images = [](const QString &pdf) {
            return int(run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size()) - 2;
        };
        auto dialogShown = [this](qsizetype from) {
            for (qsizetype i = from; i < m_run.prompts.asked.size(); ++i)
                if (m_run.prompts.asked.at(i).what == "print")
                    return true;
            return false;
        };

        const QString offered = m_root.path() + "/offered.pdf";
        qsizetype asked = m_run.prompts.asked.size();
        m_run.prompts.answers << mbYes;
        m_run.prompts.texts << offered;
        v->Action("Printing1")->trigger();
        QVERIFY(!dialogShown(asked));
        QVERIFY(m_run.prompts.messageTexts().join('|').contains("There is no printer to print \"Photograph\""));
        QVERIFY(QFile::exists(offered));
        QCOMPARE(images(offered), 1);
        QCOMPARE(m_run.form->MsgForm()->MessageText(), "Photograph Saved as PDF\r" + offered);

        const QString said = m_run.form->MsgForm()->MessageText();
        asked = m_run.prompts.asked.size();
        m_run.prompts.answers << mbNo;
        v->Action("Printing1")->trigger();
        QVERIFY(!dialogShown(asked));
        QCOMPARE(m_run.prompts.asked.size(), asked + 1); // the question alone, no file asked for
        QCOMPARE(m_run.form->MsgForm()->MessageText(), said); // nothing more is said
        QVERIFY(!m_run.prompts.messageTexts().join('|').contains("ended unfinished"));

        // A printer set up (one that writes a PDF stands in for it).
        const QString printer = m_root.path() + "/printer.pdf";
        TPrintOutForm::MakePdfPrinter(printOut->Printer(), printer);
        const QString chosen = m_root.path() + "/chosen.pdf";
        tPrintChoice toFile;
        toFile.printToFile = true;
        toFile.fileName = chosen;
        m_run.prompts.printChoices << toFile;
        v->Action("Printing1")->trigger();
        QVERIFY2(QFile::exists(chosen), qPrintable(m_run.prompts.messageTexts().join('|')));
        QCOMPARE(images(chosen), 1);
        QCOMPARE(m_run.form->MsgForm()->MessageText(), "Photograph Saved as PDF\r" + chosen);
        tPrintChoice twice;
        twice.copies = 2;
        m_run.prompts.printChoices << twice;
        v->Action("Printing1")->trigger();
        QVERIFY(QFile::exists(printer));
        QCOMPARE(images(printer), 1);
        QCOMPARE(printOut->Printer().copyCount(), 2);
        printOut->Printer().setCopyCount(1);
        printOut->Printer().setOutputFileName(QString());
        QVERIFY(!printOut->PrinterReady());

        const QString exported = m_root.path() + "/exported.pdf";
        asked = m_run.prompts.asked.size();
        m_run.prompts.texts << exported;
        v->Action("ExportPdf1")->trigger();
        QVERIFY(QFile::exists(exported));
        QCOMPARE(images(exported), 1);
        QCOMPARE(m_run.prompts.asked.size(), asked + 1);
        QCOMPARE(m_run.prompts.asked.last().what, QString("save"));
    }

    // "Print Photograph" asks for the printer and prints the photo alone at
    // the chosen place and scale; the Selected Plant page's print takes the
    // photo on show.
    void printHandsThePhotoToThePrintProcessor()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        if (QStandardPaths::findExecutable("pdfimages").isEmpty() ||
            QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("poppler's tools are not installed");
        TPhotoForm *v = viewer();
        QTRY_VERIFY(v->isVisible() && !v->Loading() && !v->ShownImage().isNull());
        m_run.prompts.sliderValues << 50;
        v->Action("PrintScale1")->trigger();
        QCOMPARE(v->Action("PrintScale1")->text(), QString("Photo Scale Factor [50%]..."));
        v->Action("PrintPos1")->trigger(); // top left
        const QString pdf = m_root.path() + "/photo.pdf";
        TPrintOutForm::MakePdfPrinter(m_run.form->PrintOutForm()->Printer(), pdf);
        m_run.prompts.printChoices << tPrintChoice{};
        v->Action("Printing1")->trigger();
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size(), 3); // a header of two lines
        // The photo sits in the top-left corner, the rest of the page is white.
        run("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, m_root.path() + "/photo"});
        const QImage page(m_root.path() + "/photo.png");
        QVERIFY(!page.isNull());
        QVERIFY(page.pixelColor(page.width() / 8, page.height() / 10) != Qt::white);
        QCOMPARE(page.pixelColor(page.width() * 7 / 8, page.height() * 9 / 10), QColor(Qt::white));
        // Cancelling the print dialog prints nothing.
        QFile::remove(pdf);
        m_run.prompts.printChoices << std::nullopt;
        v->Action("Printing1")->trigger();
        QVERIFY(!QFile::exists(pdf));

        // The Selected Plant page with "Print Visible Photo with Data".
        if (!info()->Action("PrintPhoto1")->isChecked())
            info()->Action("PrintPhoto1")->trigger();
        const QString plant = m_root.path() + "/plant.pdf";
        TPrintOutForm::MakePdfPrinter(m_run.form->PrintOutForm()->Printer(), plant);
        info()->Action("Print1")->trigger();
        QVERIFY(QFile::exists(plant));
        QCOMPARE(run("pdfimages", {"-list", plant}).split('\n', Qt::SkipEmptyParts).size(), 3);
        info()->Action("PrintPhoto1")->trigger();
    }

    // "Label with Photo" prints the label window's lines under the photo, in
    // their styles (the name larger than the free text); without it only the
    // plant's name is printed there.
    void labelWithPhotoPrintsTheLabelLines()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler's tools are not installed");
        TPhotoForm *v = viewer();
        QTRY_VERIFY(v->isVisible() && !v->Loading() && !v->ShownImage().isNull());
        TLabelForm *labelForm = m_run.form->LabelForm();
        QCOMPARE(labelForm->PlantNumber(), m_plant);
        QStringList label;
        for (const QString &line : labelForm->Lines())
            if (!line.trimmed().isEmpty())
                label << line.simplified();
        QVERIFY2(label.size() >= 3, qPrintable(label.join('|')));
        const QString name = label.first();
        const QString last = label.last();
        v->Action("PrintPos2")->trigger(); // top centre: room below for the lines
        m_run.prompts.sliderValues << 30;
        v->Action("PrintScale1")->trigger();

        auto printed = [&](bool withLabel) {
            if (v->PhotoWithLabel() != withLabel)
                v->Action("PrintLabel1")->trigger();
            const QString pdf = m_root.path() + (withLabel ? "/label.pdf" : "/nolabel.pdf");
            TPrintOutForm::MakePdfPrinter(m_run.form->PrintOutForm()->Printer(), pdf);
            m_run.prompts.printChoices << tPrintChoice{};
            v->Action("Printing1")->trigger();
            return pdf;
        };
        const QString with = printed(true);
        QVERIFY(QFile::exists(with));
        QStringList lines;
        for (const QString &line : run("pdftotext", {"-layout", with, "-"}).split('\n'))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        // Every label line, in order, whole: a line wider than the page is
        // wrapped onto the next printed lines, never cut off.
        const QString all = lines.join(' ');
        qsizetype at = 0;
        for (const QString &want : label) {
            const qsizetype found = all.indexOf(want, at);
            QVERIFY2(found >= 0, qPrintable(want + "\n---\n" + lines.join('\n')));
            at = found + want.size();
        }
        QVERIFY(lines.contains(name)); // the name on a line of its own
        // The name line in its large style, the free text in the small one.
        const QString boxes = run("pdftotext", {"-bbox", with, "-"});
        auto wordHeight = [&](const QString &word) {
            const QRegularExpression re(
                QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">%1</word>")
                    .arg(QRegularExpression::escape(word.toHtmlEscaped())));
            const QRegularExpressionMatch m = re.match(boxes);
            return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
        };
        const double nameHeight = wordHeight(name.section(' ', 0, 0));
        const double textHeight = wordHeight(last.section(' ', 0, 0));
        QVERIFY2(nameHeight > 0 && textHeight > 0, qPrintable(name + " / " + last));
        QVERIFY2(nameHeight > textHeight * 1.3, qPrintable(QString("%1 %2").arg(nameHeight).arg(textHeight)));

        // Without the option: the name only.
        const QString without = printed(false);
        QVERIFY(QFile::exists(without));
        const QString plain = run("pdftotext", {"-layout", without, "-"}).simplified();
        QVERIFY2(plain.contains(m_run.form->Database().GetPlantName(m_plant).simplified().section(' ', 0, 0)),
                 qPrintable(plain));
        QVERIFY2(!plain.contains(last), qPrintable(plain));
        v->Action("PrintPos5")->trigger();
    }

    // A photo far taller than the screen: with AutoSize the whole viewer,
    // menu and tool bar too, stays on the screen. Printed, the photo goes
    // into the page at about 300 dpi of its printed size, and each courtesy
    // line is a strip of its own.
    void tallPhotoStaysOnTheScreenAndPrintsAt300Dpi()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        const QString tall = QFileInfo(m_photos.first()).path() + QString::asprintf("/%05dAtall.jpg", m_plant);
        QImage picture(900, 3600, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 60));
        QVERIFY(picture.save(tall, "JPEG"));
        QFile courtesy(QFileInfo(tall).path() + '/' + QFileInfo(tall).completeBaseName() + ".txt");
        QVERIFY(courtesy.open(QIODevice::WriteOnly));
        courtesy.write("NAME: Smith & Jones Photos\nEXTRA: Taken at Mount Example\n");
        courtesy.close();

        TPhotoForm *v = viewer();
        if (!v->Action("AutoSize1")->isChecked())
            v->Action("AutoSize1")->trigger();
        v->SetAutoRatio(100);
        v->SetMaxAutoSize(1000);
        m_run.showPlant(m_plant);
        QTRY_VERIFY(v->isVisible() && !v->Loading() && v->GetCurrentFile() == tall);
        const QRect desk = v->screen()->availableGeometry();
        QVERIFY2(desk.height() < 1000, "the screen is taller than the photo");
        QVERIFY2(desk.contains(v->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(v->x()).arg(v->y()).arg(v->width()).arg(v->height())));
        QVERIFY(desk.contains(v->findChild<QMenuBar *>()->mapToGlobal(QPoint(0, 0))));
        QVERIFY(desk.contains(v->ToolBar()->mapToGlobal(QPoint(0, 0))));

        if (QStandardPaths::findExecutable("pdfimages").isEmpty())
            QSKIP("poppler's tools are not installed");
        v->Action("PrintPos5")->trigger();
        m_run.prompts.sliderValues << 50;
        v->Action("PrintScale1")->trigger();
        const QString pdf = m_root.path() + "/tall.pdf";
        tPrintChoice toFile;
        toFile.printToFile = true;
        toFile.fileName = pdf;
        m_run.prompts.printChoices << toFile;
        v->Action("Printing1")->trigger();
        QVERIFY(QFile::exists(pdf));
        const QStringList rows = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        const QStringList columns = rows.at(2).simplified().split(' ');
        QVERIFY2(columns.size() > 13, qPrintable(rows.at(2)));
        const int ppi = columns.at(13).toInt(); // y-ppi
        QVERIFY2(ppi >= 250 && ppi <= 350, qPrintable(rows.at(2)));
        const QStringList lines = run("pdftotext", {"-layout", pdf, "-"}).split('\n');
        const QStringList name = lines.filter("Smith & Jones Photos");
        const QStringList extra = lines.filter("Taken at Mount Example");
        QCOMPARE(name.size(), 1);
        QCOMPARE(extra.size(), 1);
        QVERIFY2(!name.first().contains("Taken at"), qPrintable(name.first()));
    }

    void preferencesKeepTheViewerSettings()
    {
        viewer()->SetFixedSize(500);
        m_run.form->SavePreferences();
        TPrefsStore store(m_run.form->PrefsFileName());
        QCOMPARE(store.Open(), tPrefsResult::Ok);
        QCOMPARE(store.ReadInteger("PhotoSettings", "PhotoSize", 0), 500);
        QCOMPARE(store.ReadString("PhotoSettings", "PhotoOrder", ""), QString("AFMSPLBGHCDTXEIJKNOQRUVWYZ"));
    }
};

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
