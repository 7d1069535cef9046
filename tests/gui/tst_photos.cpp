// The photographs through the real main window: a plant found by number, its
// thumbnails on the Selected Plant page, the viewer stepping through its
// photos by key and by thumbnail, the information dialog, a broken photo.
#include "MainWindowHarness.h"

#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoNames.h"
#include "gui/info/InfoUnit.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "core/shell/PrefsStore.h"

#include "core/db/PlantDatabase.h"

#include <QComboBox>
#include <QImageReader>
#include <QDirIterator>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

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
        auto *first = info()->findChild<QToolButton *>("Thumb0");
        QVERIFY(first && first->isVisible());
        QVERIFY(!first->icon().isNull());
        const QStringList courtesy = GetCourtesy(m_photos.first());
        QVERIFY2(first->toolTip().contains(courtesy.first()), qPrintable(first->toolTip()));
        QVERIFY(first->toolTip().contains("Photo Information"));

        // "Show Photographs" is on: the viewer shows the first photo.
        QTRY_VERIFY(viewer()->isVisible() && !viewer()->Loading() && !viewer()->GetCurrentFile().isEmpty());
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
        QTRY_VERIFY(info()->findChild<QToolButton *>("Thumb1")->isDown());

        QTest::keyClick(viewer(), Qt::Key_Left);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        QTest::keyClick(viewer(), Qt::Key_Left); // wraps around onto the broken one
        QTRY_VERIFY(m_run.prompts.messageTexts().join('|').contains("PE001"));
        // The window keeps the photo it had.
        QCOMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        QVERIFY(m_run.prompts.messageTexts().join('|').contains(PhotoFileOnly(m_photos.last())));

        // A click on a thumbnail shows that photo.
        QTest::mouseClick(info()->findChild<QToolButton *>("Thumb2"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(2));
        // A double click on the photo shows the next one.
        QTest::mouseDClick(viewer()->PhotoPanel(), Qt::LeftButton);
        QTRY_COMPARE(viewer()->CurrentIndex(), 3);
    }

    void informationDialogTellsWhoAndWhat()
    {
        if (m_photos.isEmpty())
            QSKIP("needs the plant shown");
        QTest::mouseClick(info()->findChild<QToolButton *>("Thumb0"), Qt::LeftButton);
        QTRY_COMPARE(viewer()->GetCurrentFile(), m_photos.at(0));
        viewer()->Action("PhotoInformation1")->trigger();
        TPhotoInfo *dlg = viewer()->Info();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QString("Photograph Information"));
        QCOMPARE(dlg->Field("PlNoLabel")->text(), QStringLiteral("Plant #%1").arg(m_plant));
        QCOMPARE(dlg->Field("PlantLabel")->text(), m_run.form->Database().Plants().GetPlantName(m_plant));
        const QStringList courtesy = GetCourtesy(m_photos.at(0));
        QCOMPARE(dlg->Field("FromLabel")->text(), QString(courtesy.first()).replace("&", "&&"));
        QCOMPARE(dlg->ExtraLines(), courtesy.size() - 1);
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
        // Closing fades it out rather than hiding it at once.
        dlg->close();
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->Fading());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 3000);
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
