// The name-based search pages on their own: history boxes, the Keyword and
// Common Name pages with their colours and mode label, the number-list
// labels, the Genus+Species clipboard name and species list, the Sounds Like
// page's choosing, and names sent over the local socket.
#include "MainWindowHarness.h"
#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"
#include "gui/search/CommonNamePage.h"
#include "gui/search/CommonNameServer.h"
#include "gui/search/KeywordPage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesPage.h"
#include "core/search/NamesSearchPages.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SoundsLikePage.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

class TstSearchNamePages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called once by QtTest before any case; the page cases that follow each build their own
    // TNamesSearchPages model, so only the clipboard and the process environment carry over
    // between cases.
    void initTestCase()
    {
        QuietPlatformMessages();
    }

    void enterSavesTheHistoryAndStarts()
    {
        TNamesSearchPages model;
        TKeywordPage page(model);
        QSignalSpy started(&page, &TKeywordPage::startSearch);
        TNamesHistoryCombo *box = page.KeyWordBox();
        // The leading and trailing spaces let the checks below show that both the stored history
        // item and the box text come back trimmed.
        box->setEditText("  red & white ");
        // One Return must emit startSearch exactly once and add the text to the model's KeyWord
        // history.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(started.count(), 1);
        QCOMPARE(model.KeyWord.Items(), QStringList({"red & white"}));
        QCOMPARE(box->currentText(), QString("red & white"));

        // The same words in other case, entered with the keypad Enter key: the box still holds one
        // entry, so this text counts as a duplicate of the first and is not added.
        box->setEditText("RED & WHITE");
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(box->count(), 1);

        // Clearing from the page empties the model's keyword text.
        page.KeywordClearButtonClick();
        QVERIFY(model.KeyWord.Text().isEmpty());
        box->setEditText("red & white");
        // With the matching text in the edit, Remove1Click drops that entry: the count falls from
        // 1 to 0 and the edit text is emptied too.
        box->Remove1Click();
        QCOMPARE(box->count(), 0);
        QVERIFY(box->currentText().isEmpty());
    }

    void commonPageColoursAndModeLabel()
    {
        TNamesSearchPages model;
        TCommonNamePage page(model);
        // Reads the Base colour of a combo's line edit, which the page sets to show each mode; the
        // Botanic box's colour before any change is kept as the reference it must still have at
        // the end.
        auto base = [](QComboBox *box) { return box->lineEdit()->palette().color(QPalette::Base); };
        const QColor window = base(page.BotanicBox());

        // Choosing excludes sets the model's CmnExcludes flag and gives the Common box the base
        // RGB (FF, E0, E0).
        page.findChild<QRadioButton *>("CmnExcBtn")->setChecked(true);
        QVERIFY(model.CommonFlags.CmnExcludes);
        QCOMPARE(base(page.CommonBox()), QColor(0xFF, 0xE0, 0xE0));
        // With excludes still chosen, ticking the start box changes the base to (E0, FF, E0).
        page.findChild<QCheckBox *>("CmnStartCheckBox")->setChecked(true);
        QCOMPARE(base(page.CommonBox()), QColor(0xE0, 0xFF, 0xE0));
        // Disabling the Common box sets its base to (D0, D0, D0) and disables the widget, while
        // the Botanic box keeps its reference colour.
        page.findChild<QCheckBox *>("CmnEnabled")->setChecked(false);
        QCOMPARE(base(page.CommonBox()), QColor(0xD0, 0xD0, 0xD0));
        QVERIFY(!page.CommonBox()->isEnabled());
        QCOMPARE(base(page.BotanicBox()), window);

        // The mode label: both enabled and both boxes with text.
        page.findChild<QCheckBox *>("CmnEnabled")->setChecked(true);
        // Text in the Common box alone leaves the mode label disabled; it turns on only once the
        // Botanic box has text as well, and erasing the Botanic box turns it off again.
        page.CommonBox()->setEditText("gum");
        QVERIFY(!page.CmnModeLabel()->isEnabled());
        page.BotanicBox()->setEditText("euc");
        QVERIFY(page.CmnModeLabel()->isEnabled());
        page.BotEraseBtnClick();
        QVERIFY(!page.CmnModeLabel()->isEnabled());

        // Names sent by another program.
        QVERIFY(page.AcceptSentName(0, "Eucalyptus", true));
        // AcceptSentName takes a field index, the name and a flag: 0 fills the Botanic box and 1
        // the Common text, while index 2, a false flag or an empty name are refused and leave the
        // Common text as it was.
        QCOMPARE(page.BotanicBox()->currentText(), QString("Eucalyptus"));
        QVERIFY(page.AcceptSentName(1, "Red Gum", true));
        QCOMPARE(model.Common.Text(), QString("Red Gum"));
        QVERIFY(!page.AcceptSentName(2, "x", true));
        QVERIFY(!page.AcceptSentName(1, "x", false));
        QVERIFY(!page.AcceptSentName(1, "", true));
        QCOMPARE(model.Common.Text(), QString("Red Gum"));
    }

    void numberListLabelLoadsTheFullRange()
    {
        TNamesSearchPages model;
        TNumberListPage page(model.PlantNumber, false);
        // SetCount(4321) writes the range label; double-clicking the numbers label then puts the
        // whole range "1..4321" into both the model's PlantNumber text and the box.
        page.SetCount(4321);
        QCOMPARE(page.findChild<QLabel *>("PlantNumberRangeLabel")->text(), QString("Plant Numbers (1 to 4321)"));
        QTest::mouseDClick(page.NumbersLabel(), Qt::LeftButton);
        QCOMPARE(model.PlantNumber.Text(), QString("1..4321"));
        QCOMPARE(page.NumberBox()->currentText(), QString("1..4321"));
        // Erase empties the box text.
        page.EraseButtonClick();
        QVERIFY(page.NumberBox()->currentText().isEmpty());
    }

    void genusSpeciesClipboardAndSpeciesList()
    {
        TNamesSearchPages model;
        // Scripted prompts let the message raised for a clipboard without text be read back
        // afterwards.
        TScriptedPrompts prompts;
        TGenusSpeciesPage page(model, prompts);
        page.SetGenera({"Acacia", "Correa", "Eucalyptus"});
        int builds = 0;
        // The builder is the page's only source of species: it counts its calls, gives two species
        // for Correa and none otherwise, and writes the label as the quoted genus with the count,
        // so Correa gives "\"Correa\" species (2)".
        page.SetSpeciesListBuilder(
            [&](const QString &genus, QStringList &species, QString &label) {
                ++builds;
                species = genus == "Correa" ? QStringList({"alba", "reflexa"}) : QStringList();
                label = QString("\"%1\" species (%2)").arg(genus).arg(species.size());
            },
            [] { return true; });

        // Clipboard text with a leading quote, a tab before a note and a second line; the checks
        // show that only genus "Correa" and species "alba" are taken from it.
        QApplication::clipboard()->setText("'Correa alba\tthe white one\nmore");
        page.ClipBoardNameButtonClick();
        QCOMPARE(model.QuickGenus, QString("Correa"));
        QCOMPARE(page.QuickGenusBox()->currentText(), QString("Correa"));
        QCOMPARE(model.QuickSpecies.Text(), QString("alba"));
        // Taking the clipboard name queues a species list rather than building it at once;
        // queueing again while one is pending must not add a build, and QTRY_COMPARE runs the
        // event loop until the builder has been called exactly once.
        QVERIFY(page.SpeciesListQueued());
        page.QueueSpeciesList(); // not queued twice
        QTRY_COMPARE(builds, 1);
        QCOMPARE(page.SpeciesList()->count(), 2);
        QCOMPARE(page.SpeciesListLabel()->text(), QString("\"Correa\" species (2)"));
        // Row 1 is "reflexa"; transferring it replaces the QuickSpecies text.
        page.SpeciesList()->setCurrentRow(1);
        page.XferBtnClick();
        QCOMPARE(model.QuickSpecies.Text(), QString("reflexa"));

        // A clipboard without text.
        auto *mime = new QMimeData;
        // The clipboard now holds only a 4x4 image and no text.
        mime->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QApplication::clipboard()->setMimeData(mime);
        page.ClipBoardNameButtonClick();
        // Title and quoted reason are joined by a carriage return, and the prompt carries help
        // context 1002.
        QCOMPARE(prompts.messageTexts().last(), QString("Missing or Invalid Plant Name\r\"Not Text!\""));
        QCOMPARE(prompts.asked.last().helpContext, 1002);

        // "Ignore" disables the genus and hides the list.
        page.findChild<QCheckBox *>("IgnoreQuickGenusBox")->setChecked(true);
        QVERIFY(!page.QuickGenusBox()->isEnabled());
        QVERIFY(page.SpeciesList()->isHidden());
    }

    void namesPageCountsAndCommands()
    {
        TNamesSearchPages model;
        // The histories are filled before the page is built, so the genus view starts with three
        // rows.
        model.Names.Genus.SetItems({"Acacia", "Banksia", "Correa"});
        model.Names.Family.SetItems({"Fabaceae", "Proteaceae"});
        TNamesPage page(model);
        QListWidget *genera = page.GenusView()->List();
        QCOMPARE(genera->count(), 3);
        // Checking a row in the widget is mirrored into the model and counted on the label;
        // double-clicking row 2 checks it too, giving 2, and Reset unchecks every row.
        genera->item(1)->setCheckState(Qt::Checked);
        QVERIFY(model.Names.Genus.Checked(1));
        QCOMPARE(page.GenusView()->CountLabel()->text(), QString("1 Selected"));
        page.GenusView()->BoxDblClick(2);
        QCOMPARE(page.GenusView()->CountLabel()->text(), QString("2 Selected"));
        page.GenusView()->ResetBtnClick();
        QCOMPARE(page.GenusView()->CountLabel()->text(), QString("0 Selected"));
        // DisableAll3Click turns off the genus group and synonyms; EnableAll3Click turns groups
        // back on, shown here for family and species.
        page.DisableAll3Click();
        QVERIFY(!model.Names.Genus.Enabled && !model.Names.EnableSynonym);
        page.EnableAll3Click();
        QVERIFY(model.Names.Family.Enabled && model.Names.EnableSpecies);
    }

    void soundsLikeChoosing()
    {
        TRecordingServices services;
        TPlantDatabase db(services);
        TNamesSearchPages model;
        TScriptedPrompts prompts;
        TSoundsLikePage page(model, db, services, prompts);
        QSignalSpy transfer(&page, &TSoundsLikePage::transferRequested);

        // A two-letter name leaves only the placeholder lines at the head of both lists.
        page.NameLikeBox()->setEditText("ab");
        page.SoundsLikeEnterButtonClick();
        QCOMPARE(page.GenusList()->item(0)->text(), QString("No Genus Specified"));
        QCOMPARE(page.SpeciesList()->item(0)->text(), QString("No Species Specified"));

        // Lists as a search leaves them: choose from them.
        page.GenusList()->clear();
        // Filled by hand in the form a search leaves: a band header line followed by entries, with
        // a trailing asterisk on the genus.
        page.GenusList()->addItems({"<<<<<<< GOOD >>>>>>>", "acacia*"});
        page.SpeciesList()->clear();
        page.SpeciesList()->addItems({"<<<<<<< GOOD >>>>>>>", "alba"});
        page.GenusList()->setCurrentRow(1);
        page.LikeListBoxDblClick(page.GenusList());
        // Double-clicking the genus row copies it to NameLike with the asterisk stripped.
        QCOMPARE(model.SoundsLike.NameLike.Text(), QString("acacia"));

        // Only a genus selected: the error box, no change of page.
        page.GandSTransferButtonClick();
        QCOMPARE(transfer.count(), 0);
        QVERIFY(prompts.messageTexts().last().startsWith("Invalid \"Genus species\" structure:"));

        page.SpeciesList()->setCurrentRow(1);
        // With both rows chosen, the transfer emits transferRequested once and writes "Acacia
        // alba", genus capitalised, to the clipboard.
        page.GandSTransferButtonClick();
        QCOMPARE(transfer.count(), 1);
        QCOMPARE(QApplication::clipboard()->text(), QString("Acacia alba"));
        const int asked = static_cast<int>(prompts.asked.size());
        // CopyAsGenusSpecies(false) must raise exactly one prompt, a message reporting what was
        // written.
        page.CopyAsGenusSpecies(false);
        QCOMPARE(static_cast<int>(prompts.asked.size()), asked + 1);
        QVERIFY(prompts.messageTexts().last().startsWith("\"Acacia alba\" Written to Clipboard."));
        // CopyAll copies every row, header included, each ending in a carriage return.
        page.CopyAll(page.SpeciesList());
        QCOMPARE(QApplication::clipboard()->text(), QString("<<<<<<< GOOD >>>>>>>\ralba\r"));
    }

    void namesSentOverTheLocalSocket()
    {
        TCommonNameServer server;
        // Adding the process id keeps this server name distinct from other processes running the
        // same test.
        const QString name = QString("Plantora-test-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(server.Listen(name));
        QSignalSpy received(&server, &TCommonNameServer::nameReceived);
        bool answered = false;
        // SendName runs on its own thread so that QTRY_COMPARE can process this thread's events,
        // letting the server accept the connection and emit nameReceived; join only after the
        // signal has been seen.
        std::thread sender([&] { answered = TCommonNameServer::SendName(1, QString("Red Gum"), name); });
        QTRY_COMPARE(received.count(), 1);
        sender.join();
        QVERIFY(answered);
        // The signal carries the field index first and the name second.
        QCOMPARE(received.at(0).at(0).toInt(), 1);
        QCOMPARE(received.at(0).at(1).toString(), QString("Red Gum"));
        // Sending to a name no server listens on returns false.
        QVERIFY(!TCommonNameServer::SendName(0, "x", name + "-nobody", 200));
    }

    // The socket is the user's own: it lives in the runtime folder, where
    // other users cannot reach or replace it, and the sender finds it there.
    void theDefaultSocketLivesInTheUsersRuntimeFolder()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        // Puts back the earlier value, or unsets the variable when qgetenv returned null, on every
        // exit from the case, failed checks included.
        const auto restore = qScopeGuard([&] {
            if (saved.isNull())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", saved);
        });
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        TCommonNameServer server;
        // An empty name makes Listen choose the default; the checks require the socket file to sit
        // directly inside the runtime folder.
        QVERIFY(server.Listen(QString()));
        QCOMPARE(QFileInfo(server.ServerName()).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
        QVERIFY(QFileInfo(server.ServerName()).exists());
        QSignalSpy received(&server, &TCommonNameServer::nameReceived);
        bool answered = false;
        // SendName with no server name reaches the same default socket.
        std::thread sender([&] { answered = TCommonNameServer::SendName(2, QString("Snow Gum")); });
        QTRY_COMPARE(received.count(), 1);
        sender.join();
        QVERIFY(answered);
        QCOMPARE(received.at(0).at(1).toString(), QString("Snow Gum"));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include supplies the meta-object
// for the Q_OBJECT class defined in this file.
QTEST_MAIN(TstSearchNamePages)
#include "tst_search_name_pages.moc"
