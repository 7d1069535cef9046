// Export through the main window over the sample database: a search fills
// the Summary List, "Export Summary List..." of the File menu writes it as
// CSV and the same entry of the list's pop-up menu as JSON, both read back
// (the JSON against the published schema);
// and the Sounds Like page (Shift+F5) ranks the closest names of a misspelt
// text first.
#include "MainWindowHarness.h"

#include "core/base/RunControl.h"
#include "core/search/SummaryList.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/SoundsLikePage.h"
#include "gui/search/SummaryPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using tRun = tMainWindowRun;

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<int> leaders(const RichPage &page)
{
    QList<int> out;
    for (int i = 0; i < page.LineCount(); ++i)
        if (LeaderNumber(page.LineText(i)) > 0)
            out << LeaderNumber(page.LineText(i));
    return out;
}

} // namespace

class TstExport : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QTemporaryDir m_out;

    QString out(const QString &name) const { return m_out.path() + '/' + name; }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void summaryListExportedAsCsvAndJson()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        // Nothing to export yet: said so, no file asked for.
        r.action("ExportSummary1")->trigger();
        QVERIFY(r.prompts.messageTexts().join('\n').contains("no plants to export"));
        QVERIFY(r.prompts.texts.isEmpty());

        // A Basic search with nothing ticked: the first plants up to the limit.
        r.showPage(tMainPage::QuickSearches);
        r.form->QuickPages()->setCurrentWidget(r.form->QuickPage(0));
        r.action("Start1")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return r.form->RunState() == rsIdle; }, 20000));
        r.showPage(tMainPage::SummaryList);
        const QList<int> listed = leaders(r.view().SummaryView()->Page());
        QVERIFY(listed.size() > 10);

        // File menu, CSV: the header row, then the plants in the list's order.
        r.prompts.texts << out("plants.csv");
        r.action("ExportSummary1")->trigger();
        const QList<QByteArray> rows = readFile(out("plants.csv")).split('\n');
        QCOMPARE(rows.size(), listed.size() + 2); // the last row's CR LF leaves an empty piece
        QVERIFY(rows.first().startsWith("number,name,genus,species,"));
        QVERIFY(rows.first().endsWith('\r'));
        QList<int> numbers;
        for (qsizetype i = 1; i + 1 < rows.size(); ++i)
            numbers << rows.at(i).left(rows.at(i).indexOf(',')).toInt();
        QCOMPARE(numbers, listed);

        // The pop-up menu, JSON chosen in the dialog: the extension follows.
        std::unique_ptr<QMenu> popup(r.view().SummaryView()->BuildPopup());
        QAction *exportAction = nullptr;
        for (QAction *a : popup->actions())
            if (a->text() == QLatin1String("Export Summary List..."))
                exportAction = a;
        QVERIFY(exportAction);
        QVERIFY(exportAction->isEnabled());
        r.prompts.texts << out("plants");
        r.prompts.saveFilters << 1;
        exportAction->trigger();
        const QJsonObject doc = QJsonDocument::fromJson(readFile(out("plants.json"))).object();
        QCOMPARE(doc.value("schema").toInt(), 2);
        QCOMPARE(doc.value("command").toString(), QString("export"));
        const QJsonArray plants = doc.value("plants").toArray();
        QCOMPARE(plants.size(), listed.size());
        QCOMPARE(plants.at(0).toObject().value("number").toInt(), listed.first());
        const QJsonObject first = plants.at(0).toObject();
        QVERIFY(first.value("sections").toObject().contains("flowers"));
        QVERIFY(first.value("sizes").toObject().value("height").toObject().contains("min"));
        // The document keeps the published schema (checked with Debian's validator).
        QProcess check;
        check.start("/usr/bin/python3",
                    {"-c",
                     "import json, sys, jsonschema\n"
                     "jsonschema.Draft7Validator(json.load(open(sys.argv[2]))).validate(json.load(open(sys.argv[1])))",
                     out("plants.json"),
                     QStringLiteral(PLANTORA_FIXTURES_DIR) + "/../../docs/plantora-data.schema.json"});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

        // A file that cannot be written is reported, not taken for done.
        QFile taken(out("taken"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        const struct {
            const char *name, *why;
        } refused[] = {
            {"missing/folder/plants.csv", "Its folder does not exist."},
            {"taken/plants.csv", "A file is in its folder's place."},
        };
        for (const auto &c : refused) {
            r.prompts.texts << out(c.name);
            r.action("ExportSummary1")->trigger();
            QCOMPARE(r.prompts.messageTexts().last(),
                     "Could not export the Summary List to\r" + out(c.name) + '\r' + c.why);
        }
    }

    void soundsLikeRanksTheClosestNamesFirst()
    {
        tRun r;
        QVERIFY(m_copies.Start(r));
        r.action("SoundsLike1")->trigger();
        TSoundsLikePage *page = r.view().NamesView()->SoundsLike();
        QVERIFY(page->isVisible());
        const struct {
            const char *typed, *first;
        } cases[] = {
            {"Kallistemon", "1  Callistemon  (genus)"},
            {"Acasia picnantha", "2  Acacia pycnantha  (#1)"},
            {"Golden Wattel", "1  Golden Wattle  (common name of #1)"},
        };
        for (const auto &c : cases) {
            page->NameLikeBox()->setEditText(c.typed);
            QTest::keyClick(page->NameLikeBox(), Qt::Key_Return);
            QVERIFY(page->ClosestList()->count() > 0);
            QCOMPARE(page->ClosestList()->item(0)->text(), QString(c.first));
        }
        // A double click (after the click that selects) takes the name into the box.
        QListWidgetItem *item = page->ClosestList()->item(0);
        const QPoint at = page->ClosestList()->visualItemRect(item).center();
        QTest::mouseClick(page->ClosestList()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(page->ClosestList()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(page->NameLikeBox()->currentText(), QString("Golden Wattle"));
    }
};

QTEST_MAIN(TstExport)
#include "tst_export.moc"
