// The name-based pages driving real searches over the sample database: Enter
// in a page's box starts the run of that page's kind, and the Summary List
// shows what the core searches find.
#include "MainWindowHarness.h"
#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"
#include "gui/search/CommonNamePage.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/ExpressionParser.h"
#include "gui/search/KeywordPage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesPage.h"
#include "core/search/NamesSearchPages.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "gui/search/SoundsLikePage.h"
#include "core/search/SummaryList.h"
#include "support/ScriptedPrompts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>

// Every case shares the database, run and view built in initTestCase, so m_model's histories grow
// from case to case; each case starts its search by typing into a page's box.
class TstSearchNameRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;
    TRecordingServices m_services;
    TDBFEngine m_engine;
    std::unique_ptr<TPlantDatabase> m_db;
    TCriteriaBoxes m_boxes;
    TSizeCriteria m_sizes;
    MemoryPage m_page;
    TRunControl m_control;
    std::unique_ptr<TSummaryList> m_summary;
    std::unique_ptr<TSearchRun> m_run;
    TScriptedPrompts m_prompts;
    TNamesSearchPages m_model;
    // Seven plain widgets handed to the view as the sheets for its seven pages.
    QWidget m_sheets[7];
    std::unique_ptr<TNamesSearchView> m_view;
    // Read by the startSearch connection when it fires, so enter must set it before the key press.
    tSearchKind m_kind = skNormal;

    // Plant numbers now listed in the Summary List.
    std::vector<int> listed() const { return m_summary->SummaryPlants(); }

    void enter(TNamesHistoryCombo *box, const QString &text, tSearchKind kind)
    {
        m_kind = kind;
        box->setEditText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        const QString folder = QStringLiteral(PLANTORA_APP_DIR) + "/Data/";
        // QSKIP here skips every case when the sample table is missing.
        if (!QFileInfo::exists(folder + "VGplname.dbf"))
            QSKIP("no sample database beside the program");
        m_db = std::make_unique<TPlantDatabase>(m_services, m_engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        // The cache goes into a temporary folder that is removed when the test object is
        // destroyed.
        o.CacheFolder = m_cache.path() + "/";
        m_db->SetOptions(o);
        m_db->SetDatabaseFolder(folder);
        // Each load step must return 0 before the summary list and run are built on the database.
        QCOMPARE(m_db->LoadDescriptionCodes(), 0);
        QCOMPARE(m_db->PrepareGENERA(), 0);
        QCOMPARE(m_db->CreateVGPlNameTable(), 0);
        m_services.health.SetHealthOK();
        m_summary = std::make_unique<TSummaryList>(m_page, *m_db, m_services);
        m_run = std::make_unique<TSearchRun>(*m_db, m_services, m_control, *m_summary, m_boxes, m_sizes);
        m_run->Options().salesMode = false;
        m_run->Options().autoShow = false;
        m_run->Options().matchesOff = true;
        m_control.SetRunState(rsIdle);
        // The pump callback does nothing, so no events are processed while the run walks the
        // records.
        m_control.SetPump([](bool) {}, 0);
        // The model is attached to the run and prompts before the view is built over it.
        m_model.Attach(*m_run, &m_prompts);

        tNamesSearchSheets sheets;
        sheets.names = &m_sheets[0];
        sheets.genusSpecies = &m_sheets[1];
        sheets.keyword = &m_sheets[2];
        sheets.commonName = &m_sheets[3];
        sheets.plantNumber = &m_sheets[4];
        sheets.soundsLike = &m_sheets[5];
        sheets.growers = &m_sheets[6];
        m_view = std::make_unique<TNamesSearchView>(m_model, *m_db, m_services, m_prompts, sheets);
        m_view->DatabaseLoaded();
        // Whichever page asks to start, the run is of the kind set last by enter.
        connect(m_view.get(), &TNamesSearchView::startSearch, this, [this] { m_run->RunOrPause(m_kind); });
    }

    void keywordThroughThePage()
    {
        enter(m_view->Keyword()->KeyWordBox(), "coastal ! dunes", skKeyword);
        const std::vector<int> found = listed();
        QVERIFY(!found.empty());
        // The same as the core test over the same records.
        TKeywordTest test;
        tKeyTable table;
        ParseKeywords("coastal ! dunes", table);
        test.Prepare(table);
        TDescrReader reader;
        QCOMPARE(reader.Open(m_engine), 0);
        test.ResolveFields(m_engine, VGDESCR);
        for (int plant : found) {
            int descr = 0;
            char flag = 'X';
            m_db->Plants().GetBestDescrNumber(plant, true, descr, flag);
            QCOMPARE(reader.Read(descr), 0);
            QVERIFY(test.Match(reader.Record(), reader.RecordSize()));
        }
        reader.Close();
        QCOMPARE(m_model.KeyWord.Items(), QStringList({"coastal ! dunes"}));
    }

    // Fifty keywords typed into the page: one "Too Many Keywords!" for the run.
    void tooManyKeywordsAreToldOnce()
    {
        QStringList fifty;
        for (int i = 1; i <= 50; ++i)
            fifty << QStringLiteral("word%1").arg(i);
        // Cleared so that only this run's prompts are compared.
        m_prompts.asked.clear();
        enter(m_view->Keyword()->KeyWordBox(), fifty.join(" + "), skKeyword);
        // Exactly one message, the limit text, for the whole run.
        QCOMPARE(m_prompts.messageTexts(), QStringList{KeywordLimitText()});
    }

    void plantNumbersThroughThePage()
    {
        // Mixed separators and forms; the set below spells them out, e.g. 201#30 gives the 30
        // numbers 201 to 230.
        enter(m_view->PlantNumbers()->NumberBox(), "100, 201#30 ; 1..9 & 40->45", skPlantNumber);
        std::set<int> marked{100};
        for (int n = 201; n <= 230; ++n)
            marked.insert(n);
        for (int n = 1; n <= 9; ++n)
            marked.insert(n);
        for (int n = 40; n <= 45; ++n)
            marked.insert(n);
        const std::vector<int> found = listed();
        QVERIFY(!found.empty());
        // Each found plant must be in the set, though not every number in the set has to be found.
        for (int p : found)
            QVERIFY2(marked.count(p) == 1, qPrintable(QString::number(p)));
        // Listed in name order.
        for (std::size_t i = 1; i < found.size(); ++i)
            QVERIFY(m_db->GetSortingPlantName(found[i - 1]).compare(m_db->GetSortingPlantName(found[i]),
                                                                    Qt::CaseInsensitive) <= 0);
    }

    void commonNameThroughThePage()
    {
        enter(m_view->CommonName()->CommonBox(), "wattle", skCommonName);
        const std::vector<int> found = listed();
        QVERIFY(!found.empty());
        // The match is case-insensitive against all of a plant's common names.
        for (int p : found)
            QVERIFY(m_db->GetAllCommonNames(p).contains("wattle", Qt::CaseInsensitive));
    }

    void misspeltGenusUnderFairThroughThePage()
    {
        TSoundsLikePage *page = m_view->SoundsLike();
        page->NameLikeBox()->setEditText("Kallistemon");
        QTest::keyClick(page->NameLikeBox(), Qt::Key_Return);
        QStringList lines;
        for (int i = 0; i < page->GenusList()->count(); ++i)
            lines << page->GenusList()->item(i)->text();
        // Callistemon must appear at or after the FAIR band header.
        const qsizetype fair = lines.indexOf("<<<<<<< FAIR >>>>>>>");
        QVERIFY(fair >= 0);
        QVERIFY(lines.mid(fair).contains("Callistemon"));
    }

    void genusSpeciesThroughThePage()
    {
        TGenusSpeciesPage *page = m_view->GenusSpecies();
        const int acacia = page->QuickGenusBox()->findText("Acacia");
        QVERIFY(acacia >= 0);
        page->QuickGenusBox()->setCurrentIndex(acacia);
        page->QuickGenusBoxChange(acacia);
        // With an empty species box, every plant found must have genus Acacia.
        enter(page->QuickSpeciesBox(), "", skGenusSpecies);
        const std::vector<int> found = listed();
        QVERIFY(!found.empty());
        for (int p : found)
            QCOMPARE(m_db->GetGenus(p), QString("Acacia"));
    }
};

QTEST_MAIN(TstSearchNameRun)
#include "tst_search_name_run.moc"
