// The label window and the plant cards through the main window over the
// sample database: the label of a plant with a label record and a derived one,
// cards filled from the Selected Plant page up to the count and one more, the
// three layouts, expanding and reducing, and closing one card from "Close
// Selection".
#include "MainWindowHarness.h"
#include "core/base/QuietServices.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrLayout.h"
#include "core/info/DescrWriter.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"
#include "gui/info/InfoUnit.h"
#include "gui/info/TextEditPage.h"
#include "gui/labels/CardSet.h"
#include "gui/labels/LabelForm.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"

#include <QApplication>

#include <algorithm>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

QStringList boxLines(QTextEdit *edit)
{
    QStringList lines;
    if (edit->document()->isEmpty())
        return lines;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// Opens "Plant Card Management" from the Selected Plant page's menu as a
// person does and chooses the entry with the caption (in a submenu too).
bool manageCards(tMainWindowRun &w, const QString &caption)
{
    w.view().Info()->Action("PlantCardManagement1")->trigger();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || menu->objectName() != "PlantCardManagementMenu")
        return false;
    QAction *found = nullptr;
    const QList<QMenu *> menus = {menu, w.form->Cards()->CloseSelectionMenu()};
    for (QMenu *m : menus)
        for (QAction *a : m->actions())
            if (a->text() == caption && a->isVisible())
                found = a;
    menu->close();
    if (!found)
        return false;
    found->trigger();
    return true;
}

// Plants with a description, with and without a label record.
QList<int> describedPlants(TPlantDatabase &db, bool withLabel, int count)
{
    QList<int> out;
    for (int p = 1; p <= db.MaxPlantNo() && out.size() < count; ++p)
        if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && (db.GetLabelRecordNo(p) > 0) == withLabel)
            out << p;
    return out;
}

// The description block of a plant as the Selected Plant page writes it, for
// choosing plants whose descriptions have a given shape.
QStringList descriptionOf(TPlantDatabase &db, int plant)
{
    static TQuietServices services;
    MemoryPage summaryPage;
    TSummaryList summary(summaryPage, db, services);
    const TFixedPitchMeasure measure;
    TDescriptionWriter writer(db, summary, measure);
    char flag = ' ';
    int descrNo = 0;
    db.GetBestDescrNumber(plant, summary.Options().bestRelated, descrNo, flag);
    MemoryPage page;
    writer.DisplayVGDESCR_Record(page, summary.ExtractLeaderData(summary.LeaderLine(plant, flag)));
    QStringList lines;
    for (int i = 0; i < page.LineCount(); ++i)
        lines << page.LineText(i);
    return lines;
}

// The lines of a section: its first line and the continuation lines (a blank
// label before the tab) below it.
QStringList sectionLines(const QStringList &block, const QString &label)
{
    QStringList out;
    for (int i = 0; i < block.size(); ++i) {
        if (!block.at(i).startsWith(label))
            continue;
        out << block.at(i);
        for (int j = i + 1; j < block.size(); ++j) {
            const qsizetype tab = block.at(j).indexOf('\t');
            if (tab < 0 || !block.at(j).left(tab).trimmed().isEmpty())
                break;
            out << block.at(j);
        }
        break;
    }
    return out;
}

} // namespace

class TestCards : public QObject {
    Q_OBJECT
    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // A label derived from the description reads as sentences: a plant
    // whose habitat is split over lines ends with its whole habitat and one
    // full stop; a plant without flowers (a fern) is not said to have them; a
    // flower item longer than a line is there whole; a description without
    // sizes has no size labels.
    void derivedLabelsReadAsSentences()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TInfoForm *info = w.view().Info();
        if (!info->Action("ShowLabel1")->isChecked())
            info->Action("ShowLabel1")->trigger();
        TPlantDatabase &db = w.form->Database();
        int splitHabitat = 0, noFlowers = 0, longFlower = 0, noSizes = 0;
        for (int p = 1; p <= db.MaxPlantNo(); ++p) {
            if (!db.IsValidPlantNo(p) || db.GetGoodDescrNo(p) <= 0 || db.GetLabelRecordNo(p) > 0)
                continue;
            const QStringList block = descriptionOf(db, p);
            const QStringList habitat = sectionLines(block, "Habitat:");
            if (!splitHabitat && habitat.size() > 1 && habitat.first().endsWith(','))
                splitHabitat = p;
            if (!noFlowers && sectionLines(block, "Flowers:").isEmpty() && !sectionLines(block, "Form:").isEmpty())
                noFlowers = p;
            const QStringList flowers = sectionLines(block, "Flowers:");
            for (int i = 1; i < flowers.size() && !longFlower; ++i)
                if (flowers.at(i).startsWith("          \t") && !flowers.at(i).contains('*'))
                    longFlower = p;
            const QStringList sizes = sectionLines(block, "Height:");
            if (!noSizes && !sizes.isEmpty() && sizes.first().simplified() == "Height: Width:")
                noSizes = p;
        }
        // The sample database has habitats split over lines and ferns; split
        // flower items and empty sizes are checked where a database has them.
        QVERIFY(splitHabitat && noFlowers);

        auto labelOf = [&](int plant) {
            w.showPlant(plant);
            const QStringList lines = boxLines(w.form->LabelForm()->PlantLabelEdit());
            [&] { QVERIFY(lines.size() >= 4 && lines.first().endsWith(" *")); }();
            return lines;
        };
        // No line of a label ends in joining punctuation before its stop.
        auto tidy = [](const QStringList &lines) {
            for (const QString &l : lines)
                for (const char *untidy : {",.", ", .", " .", ";.", ":."})
                    if (l.contains(QLatin1String(untidy)))
                        return false;
            return true;
        };

        {
            const QStringList lines = labelOf(splitHabitat);
            QVERIFY2(tidy(lines), qPrintable(lines.join('|')));
            QString whole;
            for (const QString &piece : sectionLines(descriptionOf(db, splitHabitat), "Habitat:")) {
                whole += (whole.isEmpty() ? QString() : " ") + piece.mid(piece.indexOf('\t') + 1).trimmed();
                if (!whole.endsWith(','))
                    break;
            }
            QVERIFY2(lines.last().endsWith("Habitat value: " + whole + "."), qPrintable(lines.last() + " / " + whole));
        }
        {
            const QStringList lines = labelOf(noFlowers);
            QVERIFY2(tidy(lines), qPrintable(lines.join('|')));
            QVERIFY2(!lines.at(3).contains("flowers"), qPrintable(lines.at(3)));
            QVERIFY2(lines.at(3).contains(". Grows in "), qPrintable(lines.at(3)));
        }
        if (longFlower) {
            const QStringList lines = labelOf(longFlower);
            QVERIFY2(tidy(lines), qPrintable(lines.join('|')));
            for (const QString &piece : sectionLines(descriptionOf(db, longFlower), "Flowers:")) {
                const QString text = piece.mid(piece.indexOf('\t') + 1).trimmed();
                if (text.contains('*'))
                    continue;
                QString word = text.simplified().remove(" arrangement", Qt::CaseInsensitive);
                while (word.endsWith(',') || word.endsWith('.'))
                    word.chop(1);
                QVERIFY2(lines.at(3).contains(word, Qt::CaseInsensitive), qPrintable(lines.at(3) + " / " + word));
            }
        }
        if (noSizes) {
            const QStringList lines = labelOf(noSizes);
            QCOMPARE(lines.at(2), QString());
        }
    }

    // "Show Label" shows the label record's lines in label order, or the
    // lines derived from the description marked " *"; unticking or ticking it
    // hides or shows the window at once.
    void labelWindow()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TInfoForm *info = w.view().Info();
        QAction *showLabel = info->Action("ShowLabel1");
        QVERIFY(showLabel->isEnabled());
        if (!showLabel->isChecked())
            showLabel->trigger();
        TPlantDatabase &db = w.form->Database();
        const QList<int> labelled = describedPlants(db, true, 1);
        const QList<int> unlabelled = describedPlants(db, false, 1);
        QVERIFY(!labelled.isEmpty() && !unlabelled.isEmpty());

        TLabelForm *label = w.form->LabelForm();
        w.showPlant(labelled.first());
        QTRY_VERIFY(label->isVisible());
        QStringList record;
        db.GetLabelRecord(labelled.first(), record);
        for (QString &line : record)
            line = line.trimmed(); // the fields' padding
        QCOMPARE(label->windowTitle(), QString("Plant #%1: %2").arg(labelled.first()).arg(record.at(1)));
        const QStringList lines = boxLines(label->PlantLabelEdit());
        QCOMPARE(lines.first(), record.at(1));
        const QString common = record.at(2).left(record.at(2).indexOf("Height: ")).trimmed();
        QCOMPARE(lines.at(1), "(" + common + ")");
        QVERIFY2(lines.at(2).startsWith("Height: "), qPrintable(lines.at(2)));
        QCOMPARE(lines.mid(3), record.mid(3));

        w.showPlant(unlabelled.first());
        const QStringList derived = boxLines(label->PlantLabelEdit());
        QVERIFY(derived.size() >= 4);
        QCOMPARE(derived.first(), info->InfoPlant().PlantName.trimmed() + " *");
        QVERIFY2(derived.at(3).contains(" with "), qPrintable(derived.at(3)));

        // Unticked, the window goes at once; the label follows the plant but
        // stays hidden. Ticked again, it comes back at once.
        QVERIFY(label->isVisible());
        showLabel->trigger();
        QVERIFY(!label->isVisible());
        w.showPlant(labelled.first());
        QVERIFY(!label->isVisible());
        showLabel->trigger();
        QVERIFY(label->isVisible());
        QCOMPARE(label->windowTitle(), QString("Plant #%1: %2").arg(labelled.first()).arg(record.at(1)));
    }

    // The label window open on a plant is not left with an empty box under
    // that plant's name when the next plant has no label (no description);
    // closed with its close button, it stays closed for the next plants.
    void theLabelWindowNeverShowsAnotherPlantsName()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        for (const char *option : {"SalesOnly1", "QuickDescr1"})
            if (w.action(option)->isChecked())
                w.action(option)->trigger();
        TInfoForm *info = w.view().Info();
        QAction *showLabel = info->Action("ShowLabel1");
        TPlantDatabase &db = w.form->Database();
        const QList<int> labelled = describedPlants(db, true, 2);
        int undescribed = 0;
        for (int p = 1; p <= db.MaxPlantNo() && !undescribed; ++p) {
            QString name, update;
            bool described = false, photos = false;
            int now = 0; // an old name, hidden from searches, has its NOW: plant
            db.GetPlantData(p, name, update, described, photos, now);
            if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) <= 0 && now <= 0)
                undescribed = p;
        }
        QVERIFY(labelled.size() == 2 && undescribed > 0);
        const QString titleOf = QStringLiteral("Plant #%1: ");

        // The three listed, the label window open, stepped through with
        // Next Plant from the first.
        w.action("PlantNumberSearch1")->trigger();
        w.view().NamesView()->PlantNumbers()->NumberBox()->setEditText(
            QStringLiteral("%1,%2,%3").arg(labelled[0]).arg(undescribed).arg(labelled[1]));
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        TLabelForm *label = w.form->LabelForm();
        if (!showLabel->isChecked())
            showLabel->trigger();
        w.action("FirstPlant1")->trigger();
        QList<int> seen;
        for (int step = 0; step < 3; ++step) {
            const int shown = info->InfoPlant().PlantNumber;
            seen << shown;
            if (shown == undescribed) {
                QTRY_VERIFY(!label->isVisible());
                QVERIFY(showLabel->isChecked());
            } else {
                QTRY_VERIFY(label->isVisible());
                QVERIFY2(label->windowTitle().startsWith(titleOf.arg(shown)), qPrintable(label->windowTitle()));
            }
            if (step < 2)
                w.action("NextPlant1")->trigger();
        }
        std::sort(seen.begin(), seen.end());
        QList<int> all{labelled[0], labelled[1], undescribed};
        std::sort(all.begin(), all.end());
        QCOMPARE(seen, all);
        w.showPlant(labelled[0]);
        QTRY_VERIFY(label->isVisible());

        label->close(); // its close button
        QVERIFY(!showLabel->isChecked());
        w.showPlant(labelled[1]);
        QTest::qWait(50);
        QVERIFY(!label->isVisible());
        showLabel->trigger();
        QTRY_VERIFY(label->isVisible());
        QVERIFY(label->windowTitle().startsWith(titleOf.arg(labelled[1])));
    }

    // A card count of three: three plants fill the three cards, the fourth
    // request is refused with the message; the cards sit in the chosen
    // layout; "More..." expands and reduces; one card closed from "Close
    // Selection" is the next one filled.
    void cardsFromSelectedPlantPage()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TInfoForm *info = w.view().Info();
        TCardSet *cards = w.form->Cards();
        QCOMPARE(cards->Count(), 8);
        w.prompts.sliderValues << 3;
        QVERIFY(manageCards(w, "Card Page Count (8)..."));
        QCOMPARE(cards->Count(), 3);
        QCOMPARE(w.prompts.sliderRequests.last().caption, QString("New Plant Card Count"));

        TPlantDatabase &db = w.form->Database();
        const QList<int> plants = describedPlants(db, true, 2) + describedPlants(db, false, 2);
        QCOMPARE(plants.size(), 4);
        QAction *button = info->Action("CardButton");
        for (int i = 0; i < 3; ++i) {
            w.showPlant(plants.at(i));
            QVERIFY(button->isEnabled());
            button->trigger();
            TCardForm *card = cards->Card(i + 1);
            QVERIFY(card->isVisible());
            QCOMPARE(card->windowTitle(),
                     QString("#%1: %2").arg(plants.at(i)).arg(boxLines(card->LabelRichEdit()).first().remove(" *")));
            QCOMPARE(card->PlantNum(), plants.at(i));
            QVERIFY(card->CardRichEdit()->toPlainText().contains(info->InfoPlant().PlantName));
            QCOMPARE(card->GetCardState(), tCardState::Normal);
            QVERIFY(cards->CardEntry(i + 1)->text().endsWith(card->windowTitle()));
            QCOMPARE(cards->CloseEntry(i + 1)->text(), "Close " + cards->CardEntry(i + 1)->text());
        }
        // A derived label is marked on the card too.
        QVERIFY(boxLines(cards->Card(3)->LabelRichEdit()).first().endsWith(" *"));
        QVERIFY(!boxLines(cards->Card(1)->LabelRichEdit()).first().endsWith(" *"));

        w.showPlant(plants.at(3));
        const int asked = w.prompts.asked.size();
        button->trigger();
        QCOMPARE(w.prompts.asked.size(), asked + 1);
        QVERIFY(w.prompts.asked.last().text.startsWith("SORRY: No spare Cards available!"));
        QVERIFY(w.prompts.asked.last().text.endsWith("You will need to Close a Card."));
        QVERIFY(button->isEnabled());

        // The layouts: each card a step from the one before.
        const struct {
            const char *entry;
            QPoint step;
        } layouts[] = {
            {" Cards Stacked Deep", {0, 200}}, {"Cards Stacked Shallow", {0, 25}}, {"Cards Cascaded", {20, 25}}};
        for (const auto &l : layouts) {
            QVERIFY(manageCards(w, l.entry));
            for (int n = 2; n <= 3; ++n)
                QCOMPARE(cards->Card(n)->pos() - cards->Card(n - 1)->pos(), l.step);
        }
        // Cascaded from the origin: the last card ends at the screen's right edge.
        const QRect screen = cards->Card(1)->screen()->availableGeometry();
        QCOMPARE(cards->Card(1)->pos(),
                 QPoint(screen.right() + 1 - 2 * 20 - cards->Card(1)->width(), screen.top() + 50));

        // Expand and reduce.
        TCardForm *card = cards->Card(2);
        const int reduced = card->height();
        QCOMPARE(reduced, card->MinimumHeight());
        QVERIFY(!card->Tabs()->isVisible());
        QTest::mouseClick(card->MoreButton(), Qt::LeftButton);
        QCOMPARE(card->height(), 600);
        QVERIFY(card->Tabs()->isVisible());
        QCOMPARE(card->MoreButton()->text(), QString("Less---"));
        card->resize(card->width(), 500);
        QTest::mouseClick(card->MoreButton(), Qt::LeftButton);
        QCOMPARE(card->height(), reduced);
        QCOMPARE(card->MoreButton()->text(), QString("More++"));
        card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(card));
        QTest::keyClick(card, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(card->height(), 500); // the height it had when reduced

        // Close card 2 from "Close Selection": it is free for the next plant.
        const QString closeText = cards->CloseEntry(2)->text();
        QVERIFY(manageCards(w, closeText));
        QVERIFY(!cards->Card(2)->isVisible());
        QVERIFY(cards->Card(2)->windowTitle().isEmpty());
        QVERIFY(!cards->CloseEntry(2)->isVisible());
        QVERIFY(cards->Card(1)->isVisible() && cards->Card(3)->isVisible());
        button->trigger();
        QCOMPARE(cards->Card(2)->PlantNum(), plants.at(3));
        QVERIFY(cards->Card(2)->isVisible());

        // A new search leaves the cards; clearing the page closes them all.
        w.showPlant(plants.at(0));
        QVERIFY(cards->Card(1)->isVisible() && cards->Card(2)->isVisible() && cards->Card(3)->isVisible());
        w.showPage(tMainPage::SelectedPlant);
        info->Action("ClearInfo1")->trigger();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!cards->Card(n)->isVisible());

        // The count is kept in the preferences.
        w.action("SavePrefs1")->trigger();
        QFile prefs(w.home + "/config/Korvane/Plantora.ini");
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(prefs.readAll());
        QVERIFY(text.contains("/CardSettings]"));
        QVERIFY(text.contains("CardPages=3"));
    }

    // A card's very first showing passes once through minimised and back;
    // later showings do not. "Cards Dump" names each card's monitor (-1
    // before it is placed). "&Flat Buttons" gives every card's buttons the
    // flat look, cards made later too.
    void firstShowMonitorsAndFlatButtons()
    {
        tMainWindowRun w;
        w.arguments << "/Log"; // the detail lines on the log page
        QVERIFY(m_copies.Start(w));
        w.action("SelectAllLog1")->trigger();
        TInfoForm *info = w.view().Info();
        TCardSet *cards = w.form->Cards();
        TCardForm *card = cards->Card(1);

        QAction *dump = cards->Action("CardsDump1");
        QVERIFY(dump && !dump->isVisible());
        dump->trigger();
        QVERIFY2(w.logText().contains(
                     QString::asprintf("i Card #1  Monitor:-1 Left:%-5d Top:%-5d", kUnplacedCard, kUnplacedCard)),
                 qPrintable(w.logText()));
        QVERIFY(w.logText().contains(QString(39, '-')));

        struct TStates : QObject {
            QList<Qt::WindowStates> seen;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::WindowStateChange)
                    seen << static_cast<QWidget *>(o)->windowState();
                return false;
            }
        } states;
        card->installEventFilter(&states);
        const QList<int> plants = describedPlants(w.form->Database(), true, 2);
        QCOMPARE(plants.size(), 2);
        w.showPlant(plants.at(0));
        QVERIFY(card->FirstShow());
        info->Action("CardButton")->trigger();
        QVERIFY(!card->FirstShow());
        // The window system answers in its own time: minimised, then normal.
        QTRY_VERIFY(states.seen.size() >= 2);
        QTest::qWait(200);
        QVERIFY(states.seen.first().testFlag(Qt::WindowMinimized));
        QVERIFY(!states.seen.last().testFlag(Qt::WindowMinimized));
        QVERIFY(card->isVisible());
        QVERIFY(!card->isMinimized());
        QCOMPARE(card->GetCardState(), tCardState::Normal);
        QCOMPARE(card->pos(), card->GetCardPos());

        // Shown again for another plant: no minimising.
        QTest::mouseClick(card->CloseButton(), Qt::LeftButton);
        QVERIFY(!card->isVisible());
        states.seen.clear();
        w.showPlant(plants.at(1));
        info->Action("CardButton")->trigger();
        QTest::qWait(200); // the window system's answers
        QCOMPARE(cards->Card(1)->PlantNum(), plants.at(1));
        for (Qt::WindowStates s : states.seen)
            QVERIFY(!s.testFlag(Qt::WindowMinimized));
        card->removeEventFilter(&states);

        // Every card is placed now, all on the one screen there is.
        dump->trigger();
        for (int n = 1; n <= cards->Count(); ++n) {
            const QPoint at = cards->Card(n)->GetCardPos();
            QVERIFY2(
                w.logText().contains(QString::asprintf("i Card #%-2d Monitor:0 Left:%-5d Top:%-5d", n, at.x(), at.y())),
                qPrintable(QString::number(n)));
        }

        // "&Flat Buttons" of the main window.
        QAction *flat = w.action("Flat1");
        QVERIFY(!flat->isChecked());
        QVERIFY(!card->CloseButton()->isFlat() && !card->MoreButton()->autoRaise());
        flat->trigger();
        QVERIFY(card->CloseButton()->isFlat() && card->MoreButton()->autoRaise());
        w.prompts.sliderValues << 10;
        QVERIFY(manageCards(w, "Card Page Count (8)..."));
        QCOMPARE(cards->Count(), 10);
        QVERIFY(cards->Card(10)->CloseButton()->isFlat() && cards->Card(10)->MoreButton()->autoRaise());
        flat->trigger();
        QVERIFY(!cards->Card(10)->CloseButton()->isFlat() && !card->MoreButton()->autoRaise());

        // Closing the program closes the cards and the label window, which
        // would otherwise keep it running.
        if (!info->Action("ShowLabel1")->isChecked())
            info->Action("ShowLabel1")->trigger();
        w.showPlant(plants.at(0));
        info->Action("CardButton")->trigger();
        QVERIFY(w.form->LabelForm()->isVisible());
        QVERIFY(cards->Card(1)->isVisible() && cards->Card(2)->isVisible());
        w.prompts.answers = {mbYes}; // "Do you really want to CLOSE Plantora Now?"
        QVERIFY(w.form->close());
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
