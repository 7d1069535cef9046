// What the main window fills from its database, driven as a person drives
// it: "Define Data Source..." refilling every list, the genus and family
// caches following GenusFam.txt and "Resynchronise Tables", the subspecies
// spelling, "Sort Names List" and "Save Descr Tables".
#include "MainWindowHarness.h"
#include "core/dbf/DBFEngine.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NamesHistoryCombo.h"
#include "core/db/PlantDatabase.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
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

// Each changed file gets a date of its own, an hour apart, a day back: the
// packed file dates the caches compare resolve two seconds only.
bool dateChanged(const QString &fileName)
{
    static int edits = 0;
    QFile f(fileName);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addDays(-1).addSecs(-3600 * ++edits),
                         QFileDevice::FileModificationTime);
}

// Every record whose field reads `from` (blanks trimmed) gets `to`; returns
// the number of records changed, -1 when the table cannot be opened.
int rewriteField(const QString &folder, int kind, const QByteArray &field, const QByteArray &from,
                 const QByteArray &to)
{
    TDBFEngine e;
    e.InitAll(folder);
    int count = 0;
    if (e.OpenCount(kind, DBFReadWrite, count) != DBFResult::Ok)
        return -1;
    int changed = 0;
    for (int r = 1; r <= count; ++r) {
        char type = 0;
        QByteArray text;
        if (e.GetField(kind, r, field, type, text) != DBFResult::Ok || text.trimmed() != from)
            continue;
        e.PutFieldByName(kind, field, to);
        changed += e.WriteRecord(kind, r) == DBFResult::Ok;
    }
    e.Close(kind);
    if (changed > 0 && !dateChanged(folder + DBFFileName(kind)))
        return -1;
    return changed;
}

int highestNumber(const QString &folder, int kind, const QByteArray &field)
{
    TDBFEngine e;
    e.InitAll(folder);
    int count = 0, highest = 0;
    if (e.OpenCount(kind, DBFReadOnly, count) != DBFResult::Ok)
        return -1;
    for (int r = 1; r <= count; ++r) {
        char type = 0;
        QByteArray text;
        if (e.GetField(kind, r, field, type, text) == DBFResult::Ok)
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

bool editedYesterday(const QString &fileName, const QByteArray &append)
{
    return appendText(fileName, append) && dateChanged(fileName);
}

// plantora-query genus-species on a database folder: its exit code and output.
int queryGenus(const QString &db, const QString &genus, QString &out)
{
    QProcess p;
    p.start(QStringLiteral(PLANTORA_APP_DIR "/plantora-query"),
            {"genus-species", genus, "--all-plants", "--format", "single", "--db", db});
    if (!p.waitForFinished(60000))
        return -1;
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

int queryOldNames(const QString &db, const QString &genus, bool noCache, QString &out)
{
    QStringList args{"genus-species", genus,  "--old",   "--all-plants", "--no-best",
                     "--no-require-descr", "--format", "reduced", "--db", db};
    if (noCache)
        args << "--no-cache";
    QProcess p;
    p.start(QStringLiteral(PLANTORA_APP_DIR "/plantora-query"), args);
    if (!p.waitForFinished(60000))
        return -1;
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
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

    // The same application folder and preferences started again, as after
    // a close that saved the preferences.
    bool restart(tMainWindowRun &run)
    {
        if (!run.form->ForcedClose())
            run.action("SavePrefs1")->trigger();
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

    void photoCountKeepsOldNamesOwnDataInTheQuickLoadCopy()
    {
        // The start-up's photo count rewrites the QuickLoad copy; an old name
        // with a description of its own keeps it and its status there, so the
        // command line reading that copy lists what a fresh build lists.
        tMainWindowRun run;
        QVERIFY(startOn(run));
        const QString data = run.appDir + "/Data/";
        QVERIFY(QFile::exists(data + "VGqryQL.dat"));
        const TPlantTable &t = run.form->Database().Plants();
        int old = 0;
        for (int p = 1; p <= t.MaxPlantNo() && !old; ++p) {
            const int n = t.IsValidPlantNo(p) ? t.At(p).NewNumber : 0;
            if (t.IsValidPlantNo(n) && t.At(p).DescrNo > 0 && t.At(n).DescrNo > 0 && t.At(p).DescrNo != t.At(n).DescrNo)
                old = p;
        }
        QVERIFY2(old > 0, "the sample has an old name with a description of its own");
        QCOMPARE(t.GetNameStatus(old), QString("2"));
        QString cached, built;
        QCOMPARE(queryOldNames(data, t.GetGenus(old), false, cached), 0);
        QCOMPARE(queryOldNames(data, t.GetGenus(old), true, built), 0);
        QCOMPARE(cached, built);
        QVERIFY(cached.contains(QString("#%1 ").arg(old)));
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

    void genusFamilyCachesFollowTheirDatabase()
    {
        tMainWindowRun run;
        QVERIFY(startOn(run));
        const QString data = run.appDir + "/Data/";
        QString out;
        QCOMPARE(queryGenus(data, "Acacia", out), 0); // the command line's own caches made
        auto genera = [&run] { return itemTexts(run.form->findChild<QListWidget *>("GenusBox")); };
        QVERIFY(genera().contains("Acacia"));

        // A renamed genus with its family line: the next start lists it, and
        // the command line finds it.
        QVERIFY(rewriteField(data, VGPLNAME, "GENUS", "Acacia", "Newgenus") > 0);
        QVERIFY(editedYesterday(data + "GenusFam.txt", "Newgenus\tFabaceae\n"));
        QVERIFY(restart(run));
        QVERIFY(genera().contains("Newgenus"));
        QVERIFY(!genera().contains("Acacia"));
        QVERIFY(run.form->findChild<QListWidget *>("FamilyBox")->findItems("Fabaceae", Qt::MatchExactly).size() == 1);
        QCOMPARE(run.form->Database().Genera().FamilyOf("Newgenus"), QString("Fabaceae"));
        QCOMPARE(comboTexts(genusSpecies(run)->QuickGenusBox()), genera());
        QCOMPARE(queryGenus(data, "Newgenus", out), 0);
        QVERIFY2(out.contains("Newgenus "), qPrintable(out));
        // An unchanged GenusFam.txt keeps the caches.
        const QDateTime built = QFileInfo(data + "Genera.dat").lastModified();
        QVERIFY(built.isValid());
        QVERIFY(restart(run));
        QCOMPARE(QFileInfo(data + "Genera.dat").lastModified(), built);

        // A genus renamed without a GenusFam.txt edit: "Resynchronise Tables".
        QVERIFY(rewriteField(data, VGPLNAME, "GENUS", "Banksia", "Othergenus") > 0);
        QVERIFY(restart(run));
        QVERIFY(!genera().contains("Othergenus")); // the caches stand until asked
        run.prompts.answers = {mbOK};
        run.action("Resync1")->trigger();
        QVERIFY(run.prompts.asked.last().text.startsWith("Select \"OK\" to execute the following sequence:"));
        QCOMPARE(run.prompts.asked.last().helpContext, 1034);
        QVERIFY(run.form->ForcedClose());
        QVERIFY(!QFile::exists(data + "Genera.dat"));
        QVERIFY(!QFile::exists(data + "VGqryQL.dat"));
        QVERIFY(QFile::exists(run.form->PrefsFileName())); // saved before the restart
        QVERIFY(restart(run));
        QVERIFY(genera().contains("Othergenus"));
        QVERIFY(!genera().contains("Banksia"));

        // Cancel deletes nothing.
        run.prompts.answers = {mbCancel};
        run.action("Resync1")->trigger();
        QVERIFY(!run.form->ForcedClose());
        QVERIFY(QFile::exists(data + "Genera.dat"));
    }

    void eachDatabaseKeepsItsOwnGenusFamilyDate()
    {
        // Two databases in turn: neither's unchanged caches are rebuilt for
        // the other's GenusFam.txt, and an edit of one reaches its own list.
        tMainWindowRun run;
        QVERIFY(startOn(run));
        const QString other = changedDatabase();
        QVERIFY(!other.isEmpty());
        const QString own = run.appDir + "/Data/";
        auto switchTo = [&run](const QString &db) {
            run.prompts.texts = {db};
            run.prompts.answers = {mbNo};
            run.action("DataSource1")->trigger();
            return run.form->Folders().dbPath == db;
        };
        // Genera.dat of each database is written again only when its own
        // GenusFam.txt changed.
        auto generaTime = [](const QString &cache) { return QFileInfo(cache + "Genera.dat").lastModified(); };
        const QDateTime ownBuilt = generaTime(own);
        QVERIFY(ownBuilt.isValid());
        QVERIFY(switchTo(other));
        const QString otherCache = QFileInfo(run.form->Database().GenusFamAgeFile()).absolutePath() + "/";
        QVERIFY(otherCache.startsWith(own + "Caches/"));
        const QDateTime otherBuilt = generaTime(otherCache);
        QVERIFY(otherBuilt.isValid());
        QVERIFY(switchTo(own));
        QCOMPARE(generaTime(own), ownBuilt);
        QVERIFY(switchTo(other));
        QCOMPARE(generaTime(otherCache), otherBuilt);
        QVERIFY(editedYesterday(other + "GenusFam.txt", "Newgenus\tMimosaceae\n"));
        QVERIFY(switchTo(own));
        QCOMPARE(generaTime(own), ownBuilt);
        QVERIFY(switchTo(other));
        QVERIFY(generaTime(otherCache) != otherBuilt);
        QCOMPARE(run.form->Database().Genera().FamilyOf("Newgenus"), QString("Mimosaceae"));
    }

    void subspeciesSpellingAppliesAtOnce()
    {
        tMainWindowRun run;
        QVERIFY(startOn(run));
        TPlantDatabase &db = run.form->Database();
        QVERIFY(run.action("Subsp1")->isChecked());
        int plant = 0;
        for (int p = 1; p <= db.MaxPlantNo() && !plant; ++p)
            if (db.IsValidPlantNo(p) && db.GetSpecies(p).contains(" subsp. ") && db.GetGoodDescrNo(p) > 0
                && !db.HasNewPlant(p))
                plant = p;
        if (plant == 0)
            QSKIP("no subspecies in the sample");
        const QString genus = db.GetGenus(plant);
        const QString subspName = db.GetPlantName(plant);
        QString sspName = subspName;
        sspName.replace(" subsp. ", " ssp. ");
        if (run.action("SalesOnly1")->isChecked())
            run.action("SalesOnly1")->trigger();

        run.action("Ssp1")->trigger();
        QVERIFY(!run.action("Subsp1")->isChecked());
        QCOMPARE(db.GetPlantName(plant), sspName);
        // The found species, a search and the clipboard transfer: all "ssp.".
        QVERIFY(chooseGenus(run, genus));
        QListWidget *found = genusSpecies(run)->SpeciesList();
        QTRY_VERIFY(!found->findItems(db.GetSpecies(plant), Qt::MatchExactly).isEmpty());
        QVERIFY(found->findItems(" subsp. ", Qt::MatchContains).isEmpty());
        run.action("Start1")->trigger();
        QTRY_VERIFY(run.view().Summary().Page().PlainText().contains(sspName + "\n"));
        run.action("GenusSpecies1")->trigger(); // back from the plant shown after the search
        QApplication::clipboard()->setText(subspName);
        QTest::mouseClick(run.form->findChild<QPushButton *>("ClipBoardNameButton"), Qt::LeftButton);
        QCOMPARE(genusSpecies(run)->QuickSpeciesBox()->currentText(), sspName.mid(genus.size() + 1));

        // And back, without a restart.
        run.action("Subsp1")->trigger();
        QCOMPARE(db.GetPlantName(plant), subspName);
        QTRY_VERIFY(!found->findItems(db.GetSpecies(plant), Qt::MatchExactly).isEmpty());
        QApplication::clipboard()->setText(sspName);
        QTest::mouseClick(run.form->findChild<QPushButton *>("ClipBoardNameButton"), Qt::LeftButton);
        QCOMPARE(genusSpecies(run)->QuickSpeciesBox()->currentText(), subspName.mid(genus.size() + 1));
        // The choice is a preference.
        run.action("Ssp1")->trigger();
        run.action("SavePrefs1")->trigger();
        QVERIFY(restart(run));
        QVERIFY(run.action("Ssp1")->isChecked());
        QCOMPARE(run.form->Database().GetPlantName(plant), sspName);
    }

    void typedSubspeciesFragmentFindsThePlant_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::newRow("Genus+Species") << "QuickSpeciesBox";
        QTest::newRow("Names page species") << "SpeciesBox";
        QTest::newRow("Common Name page botanic name") << "BotanicBox";
    }

    void typedSubspeciesFragmentFindsThePlant()
    {
        QFETCH(QString, boxName);
        tMainWindowRun run;
        QVERIFY(startOn(run));
        if (run.action("SalesOnly1")->isChecked())
            run.action("SalesOnly1")->trigger();
        QVERIFY(run.action("Subsp1")->isChecked());
        QVERIFY(run.form->Database().FindPlantNo("Acacia longifolia subsp. sophorae") > 0);
        if (boxName == "QuickSpeciesBox") {
            QVERIFY(chooseGenus(run, "Acacia"));
        } else if (boxName == "SpeciesBox") {
            run.showPage(tMainPage::NormalSearch);
            run.form->CriteriaPages()->setCurrentWidget(run.form->CriteriaPage(1));
        } else {
            run.action("CommonNameSearch1")->trigger();
            auto *enabled = run.form->findChild<QCheckBox *>("BotEnabled");
            QVERIFY(enabled);
            if (!enabled->isChecked())
                QTest::mouseClick(enabled, Qt::LeftButton);
        }
        auto *box = run.form->findChild<QComboBox *>(boxName);
        QVERIFY(box && box->lineEdit());
        QTest::keyClicks(box->lineEdit(), "ssp. soph");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        if (boxName == "SpeciesBox")
            run.action("Start1")->trigger(); // Enter only keeps the text here
        QTRY_VERIFY(run.view().Summary().Page().PlainText().contains("Acacia longifolia subsp. sophorae\n"));
        QCOMPARE(box->currentText(), QString("subsp. soph"));
    }

    void foundSpeciesFollowTheFilters_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("Show OLD Plants") << "ShowOld1";
        QTest::newRow("Quick Searches Require Description") << "QuickDescr1";
        QTest::newRow("Show Sales Plants Only") << "SalesOnly1";
        QTest::newRow("Best Related Description") << "BestRelated1";
    }

    void foundSpeciesFollowTheFilters()
    {
        QFETCH(QString, option);
        tMainWindowRun run;
        QVERIFY(startOn(run));
        // Sold plants only would hide what the other options change.
        if (option != "SalesOnly1" && run.action("SalesOnly1")->isChecked())
            run.action("SalesOnly1")->trigger();
        TSearchRun &searchRun = run.view().Run();
        // A genus whose list the option changes, found with the run's own
        // filters set as the menus would set them.
        auto field = [&]() -> bool & {
            tSearchOptions &o = searchRun.Options();
            return option == "ShowOld1"       ? o.showOld
                   : option == "QuickDescr1"  ? o.quickDescr
                   : option == "SalesOnly1"   ? o.showSalesOnly
                                              : o.bestRelated;
        };
        run.view().ReadRunOptions();
        const bool before = field();
        QCOMPARE(before, run.action(option.toLatin1())->isChecked());
        QString genus;
        QStringList listBefore, listAfter;
        for (const QString &g : run.form->Database().Genera().Genera()) {
            field() = before;
            const QStringList a = BuildFoundSpecies(searchRun, g).Species;
            field() = !before;
            const QStringList b = BuildFoundSpecies(searchRun, g).Species;
            if (a != b && !a.isEmpty() && !b.isEmpty()) {
                genus = g;
                listBefore = a;
                listAfter = b;
                break;
            }
        }
        field() = before;
        if (genus.isEmpty())
            QSKIP("no genus in the sample whose species this option changes");

        QVERIFY(chooseGenus(run, genus));
        QListWidget *found = genusSpecies(run)->SpeciesList();
        QTRY_COMPARE(itemTexts(found), listBefore);
        // A run with the option as it is, then the option changed: the list
        // follows the menu, not the last run.
        run.action("Start1")->trigger();
        QTRY_VERIFY(run.form->RunState() == rsIdle || run.form->RunState() == rsStopped);
        run.action("GenusSpecies1")->trigger();
        run.action(option.toLatin1())->trigger();
        QTRY_COMPARE(itemTexts(found), listAfter);
        QCOMPARE(genusSpecies(run)->SpeciesListLabel()->text(),
                 QStringLiteral("\"%1\" species (%2)").arg(genus).arg(listAfter.size()));
        // Changed while another page shows, the list is made when the page comes back.
        run.showPage(tMainPage::SummaryList);
        run.action(option.toLatin1())->trigger();
        QTest::qWait(20);
        QCOMPARE(itemTexts(found), listAfter);
        run.showPage(tMainPage::QuickSearches);
        QTRY_COMPARE(itemTexts(found), listBefore);
    }

    void sortNamesListAndSaveDescrTables()
    {
        tMainWindowRun run;
        QVERIFY(startOn(run));
        TPlantDatabase &db = run.form->Database();
        QVERIFY(run.action("SortNames1")->isEnabled());
        QVERIFY(run.action("SaveDescrTables1")->isEnabled());

        run.action("SortNames1")->trigger();
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::LogErrors));
        const QString log = run.logText();
        const int first = db.AltNumber(1);
        QVERIFY(log.contains(QString::asprintf("%05d\t", first) + db.GetSortingPlantName(first)));
        QVERIFY(log.indexOf(QString::asprintf("%05d\t", first)) < log.indexOf(QString::asprintf("%05d\t", db.AltNumber(2))));

        const QString file = run.appDir + "/Data/DescrSizes.txt";
        QFile::remove(file);
        run.prompts.answers = {mbNo};
        run.action("SaveDescrTables1")->trigger();
        QCOMPARE(run.prompts.asked.last().text, "Save Sizes Table to:\r\"" + run.appDir + "/Data/DescrSizes.txt\"?");
        QVERIFY(!QFile::exists(file));
        run.prompts.answers = {mbYes};
        run.action("SaveDescrTables1")->trigger();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("    1: "));
        QVERIFY(text.contains("Max Height String "));
    }
};

QTEST_MAIN(TstWindowData)
#include "tst_window_data.moc"
