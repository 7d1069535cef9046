// What the main window fills from its database, driven as a person drives
// it: "Define Data Source..." refilling every list, the genus and family
// caches following GenusFam.txt and "Resynchronise Tables".
#include "MainWindowHarness.h"
#include "core/dbf/DBFunit.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"

#include <QComboBox>
#include <QListWidget>
#include <QProcess>

namespace {

QStringList itemTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList comboTexts(QComboBox *box)
{
    QStringList out;
    for (int i = 0; box && i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Every record whose field reads `from` (blanks trimmed) gets `to`; returns
// the number of records changed, -1 when the table cannot be opened.
int rewriteField(const QString &folder, int kind, const QByteArray &field, const QByteArray &from,
                 const QByteArray &to)
{
    TDBFEngine e;
    e.InitAll(folder);
    int count = 0;
    if (e.OpenCount(kind, DBFReadWrite, count) != DBF_OK)
        return -1;
    int changed = 0;
    for (int r = 1; r <= count; ++r) {
        char type = 0;
        QByteArray text;
        if (e.GetField(kind, r, field, type, text) != DBF_OK || text.trimmed() != from)
            continue;
        e.PutFieldByName(kind, field, to);
        changed += e.WriteRecord(kind, r) == DBF_OK;
    }
    e.Close(kind);
    return changed;
}

int highestNumber(const QString &folder, int kind, const QByteArray &field)
{
    TDBFEngine e;
    e.InitAll(folder);
    int count = 0, highest = 0;
    if (e.OpenCount(kind, DBFReadOnly, count) != DBF_OK)
        return -1;
    for (int r = 1; r <= count; ++r) {
        char type = 0;
        QByteArray text;
        if (e.GetField(kind, r, field, type, text) == DBF_OK)
            highest = std::max(highest, DBFDigitsToInt(text));
    }
    e.Close(kind);
    return highest;
}

bool appendText(const QString &fileName, const QByteArray &text)
{
    QFile f(fileName);
    return f.open(QIODevice::Append) && f.write(text) == text.size();
}

} // namespace

class TstWindowData : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    int m_serial = 0;

    // A copy of the sample database in the folder `to`.
    static bool copySample(const QString &to)
    {
        const QString from = QStringLiteral(PLANTORA_APP_DIR "/Data/");
        QDir().mkpath(to);
        for (const QString &file : QDir(from).entryList(QDir::Files))
            if (!QFile::copy(from + file, to + file))
                return false;
        return true;
    }

    // The window started on an application folder whose Data is a copy of
    // the sample, changed first by `prepare`.
    bool startOn(tMainWindowRun &run, const std::function<void(const QString &data)> &prepare = {})
    {
        ++m_serial;
        run.appDir = m_root.path() + QStringLiteral("/app%1").arg(m_serial);
        run.home = m_root.path() + QStringLiteral("/home%1").arg(m_serial);
        if (!copySample(run.appDir + "/Data/"))
            return false;
        if (prepare)
            prepare(run.appDir + "/Data/");
        return run.start();
    }

    // The same application folder and preferences started again, as a
    // restart does.
    bool restart(tMainWindowRun &run)
    {
        run.form.reset();
        run.prompts = TScriptedPrompts();
        return run.start();
    }

    // A second database: the sample with the genus Acacia renamed, the first
    // Form item renamed and the highest plant number raised to 999.
    QString changedDatabase()
    {
        const QString db = m_root.path() + QStringLiteral("/other%1/").arg(++m_serial);
        if (!copySample(db))
            return QString();
        if (rewriteField(db, VGPLNAME, "GENUS", "Acacia", "Newgenus") <= 0)
            return QString();
        if (rewriteField(db, DES_CODE, "DESCRIPT", "Tree", "Tall Tree") != 1)
            return QString();
        if (!appendText(db + "GenusFam.txt", "Newgenus\tFabaceae\n"))
            return QString();
        if (rewriteField(db, VGPLNAME, "PLANT_NO", QByteArray::number(highestNumber(db, VGPLNAME, "PLANT_NO")), "999") != 1)
            return QString();
        return db;
    }

    static TGenusSpeciesPage *genusSpecies(tMainWindowRun &run) { return run.view().NamesView()->GenusSpecies(); }

    // The genus chosen on the Genus+Species page as a person chooses it.
    static bool chooseGenus(tMainWindowRun &run, const QString &genus)
    {
        run.action("GenusSpecies1")->trigger();
        QComboBox *box = genusSpecies(run)->QuickGenusBox();
        const int i = box->findText(genus);
        if (i < 0)
            return false;
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        if (!TSampleCopies::SampleDatabaseBuilt())
            QSKIP("no sample database");
        QVERIFY(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/xdg"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.path() + "/cache"));
    }

    void defineDataSourceRefillsEveryList_data()
    {
        QTest::addColumn<bool>("withoutCodes");
        QTest::newRow("from the sample") << false;
        QTest::newRow("after a start without Des_Code.dbf") << true;
    }

    void defineDataSourceRefillsEveryList()
    {
        QFETCH(bool, withoutCodes);
        tMainWindowRun run;
        QVERIFY(startOn(run, [&](const QString &data) {
            if (withoutCodes)
                QFile::remove(data + "Des_Code.dbf");
        }));
        TQRYMainForm &f = *run.form;
        auto *genusBox = f.findChild<QListWidget *>("GenusBox");
        auto *familyBox = f.findChild<QListWidget *>("FamilyBox");
        auto *rangeLabel = f.findChild<QLabel *>("PlantNumberRangeLabel");
        TCriteriaBoxView *form = run.view().BoxView(0x21);
        QVERIFY(genusBox && familyBox && rangeLabel && form);
        if (run.action("SalesOnly1")->isChecked())
            run.action("SalesOnly1")->trigger(); // every plant, sold or not
        if (withoutCodes) {
            QCOMPARE(f.Health().State(), hsCritical);
            QVERIFY(form->count() <= 1);
            QVERIFY(genusBox->count() == 0);
        } else {
            QCOMPARE(form->item(1)->text(), QString("Tree"));
            QVERIFY(itemTexts(genusBox).contains("Acacia"));
            // The species of Acacia are listed, and a plant is shown.
            QVERIFY(chooseGenus(run, "Acacia"));
            QTRY_VERIFY(genusSpecies(run)->SpeciesList()->count() > 0);
            f.Action("Start1")->trigger();
            QTRY_VERIFY(run.view().Summary().Page().LineCount() > 1);
        }

        const QString other = changedDatabase();
        QVERIFY(!other.isEmpty());
        run.prompts.texts = {other};
        run.prompts.answers = {mbNo}; // the registry keeps its path
        f.Action("DataSource1")->trigger();
        QCOMPARE(f.Folders().dbPath, other);
        QVERIFY(f.Health().SearchAllowed());

        QCOMPARE(form->item(1)->text(), QString("Tall Tree"));
        QCOMPARE(run.view().BoxView(0x21, true)->item(1)->text(), QString("Tall Tree")); // the Basic page
        const QStringList genera = itemTexts(genusBox);
        QVERIFY(genera.contains("Newgenus"));
        QVERIFY(!genera.contains("Acacia"));
        QCOMPARE(comboTexts(genusSpecies(run)->QuickGenusBox()), genera);
        QCOMPARE(f.findChild<QLabel *>("GenCountLabel")->text(), QString("0 Selected"));
        QVERIFY(itemTexts(familyBox).contains("Fabaceae"));
        QCOMPARE(rangeLabel->text(), QString("Plant Numbers (1 to 999)"));
        if (!withoutCodes) {
            // The old list's plants and the old genus are gone.
            QCOMPARE(run.view().Summary().Page().LineCount() <= 1, true);
            QCOMPARE(run.view().Info()->InfoPlant().PlantNumber, 0);
            QCOMPARE(genusSpecies(run)->QuickGenusBox()->currentIndex(), -1);
        }
        QTRY_COMPARE(genusSpecies(run)->SpeciesList()->count(), 0);

        // The renamed genus has the species the old one had, and a search finds them.
        QVERIFY(chooseGenus(run, "Newgenus"));
        QTRY_VERIFY(genusSpecies(run)->SpeciesList()->count() > 0);
        QCOMPARE(genusSpecies(run)->SpeciesListLabel()->text(),
                 QStringLiteral("\"Newgenus\" species (%1)").arg(genusSpecies(run)->SpeciesList()->count()));
        f.Action("Start1")->trigger();
        QTRY_VERIFY(run.view().Summary().Page().PlainText().contains("Newgenus "));
    }
};

QTEST_MAIN(TstWindowData)
#include "tst_window_data.moc"
