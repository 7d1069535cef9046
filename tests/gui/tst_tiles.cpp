// The tile home screen through the real main window: shown at start-up as
// "Tiled Interface Mode..." says, every tile clicked and the page or window it
// opens, a tile dragged onto another and the layout kept across a restart,
// "Tiled Home", its override, "Close and Disable", a refused close, the log
// lines, and the screen drawn over the common window sizes.
#include "MainWindowHarness.h"

#include "core/help/HelpContexts.h"
#include "core/shell/PrefsStore.h"
#include "gui/help/HelpForm.h"
#include "gui/help/TipsForm.h"
#include "gui/tiles/TileForm.h"
#include "gui/web/WebUnit.h"

#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

const QStringList kShipped = {"Dictionaries", "plantora.qhc", "plantora.qch"};

bool helpBuilt() { return QFile::exists(QStringLiteral(PLANTORA_APP_DIR "/plantora.qhc")); }

// The preferences a run starts with, written before its first show.
void writeTilePrefs(const QString &home, bool enabled, int mode)
{
    TPrefsStore store(home + "/config/Korvane/Plantora.ini");
    store.Open();
    store.WriteBool("TileSettings", "TiledIface", enabled);
    store.WriteInteger("TileSettings", "TiledIfaceMode", mode);
    store.Close();
}

TTileForm *tiles(tMainWindowRun &run) { return run.form->TileForm(); }

bool screenShown(tMainWindowRun &run)
{
    return QTest::qWaitFor([&run] { return tiles(run)->isVisible(); }, 2000);
}

bool screenGone(tMainWindowRun &run)
{
    return QTest::qWaitFor([&run] { return !tiles(run)->isVisible(); }, 2000);
}

void clickTile(tMainWindowRun &run, int number)
{
    TTileFrame *frame = tiles(run)->Frame(number);
    QTest::mouseClick(frame, Qt::LeftButton, {}, frame->rect().center());
}

// Drags a tile with the left button and lets it go at a point of the screen.
void dragTile(tMainWindowRun &run, int number, const QPoint &screenPoint)
{
    TTileForm *form = tiles(run);
    TTileFrame *frame = form->Frame(number);
    const QPoint target = form->mapToGlobal(screenPoint);
    const QPoint start = frame->rect().center();
    QTest::mousePress(frame, Qt::LeftButton, {}, start);
    QTest::mouseMove(frame, start + QPoint(12, 12));
    QTest::mouseMove(frame, frame->mapFromGlobal(target));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(target));
}

} // namespace

class TstTiles : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QStringList m_opened;

    bool start(tMainWindowRun &run, const QStringList &alsoCopy = {}, int enabled = -1, int mode = -1)
    {
        run.tileScreen = true;
        const bool ok = m_copies.Start(
            run,
            [&run, enabled, mode](const QString &) {
                if (enabled >= 0)
                    writeTilePrefs(run.home, enabled == 1, mode);
            },
            alsoCopy);
        if (!ok)
            return false;
        m_opened.clear();
        run.form->WebForm()->SetUrlOpener([this](const QString &url) {
            m_opened.append(url);
            return true;
        });
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // The tips shown at start-up with the home screen can be read and used
    // while the screen is up. The clicks go through the window system, which
    // holds back every click on a window a modal one blocks.
    void tipsCanBeUsedOverTheHomeScreen()
    {
        tMainWindowRun run;
        QVERIFY(start(run, {"PlantoraTips.txt"}));
        QVERIFY(screenShown(run));
        TTipsForm *tips = run.form->TipsForm();
        QTRY_VERIFY(tips->isVisible());
        QVERIFY(tips->GetTipCount() > 1);
        const auto click = [tips](const char *button) {
            auto *b = tips->findChild<QPushButton *>(button);
            QVERIFY(b);
            QTest::mouseClick(tips->windowHandle(), Qt::LeftButton, {}, b->mapTo(tips, b->rect().center()));
        };
        const int first = tips->GetCurrentTip();
        click("NextTip");
        QTRY_COMPARE(tips->GetCurrentTip(), first % tips->GetTipCount() + 1);
        QVERIFY(tiles(run)->isVisible());
        click("CloseTips");
        QTRY_VERIFY(!tips->isVisible());
        QVERIFY(tiles(run)->isVisible());

        // After the screen closes the tips open as before, over the main window.
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
        run.action("Tips1")->trigger();
        QTRY_VERIFY(tips->isVisible());
        const int now = tips->GetCurrentTip();
        click("NextTip");
        QTRY_COMPARE(tips->GetCurrentTip(), now % tips->GetTipCount() + 1);
    }

    // At start-up the screen follows "Enable Tiled Interface" and the mode.
    void startupFollowsTheSetting_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("defaults") << -1 << -1 << true;
        QTest::newRow("never") << 1 << 0 << false;
        QTest::newRow("on startup only") << 1 << 1 << true;
        QTest::newRow("startup + full reset") << 1 << 2 << true;
        QTest::newRow("disabled") << 0 << 3 << false;
        QTest::newRow("stored mode out of range") << 1 << 7 << false;
    }
    void startupFollowsTheSetting()
    {
        QFETCH(int, enabled);
        QFETCH(int, mode);
        QFETCH(bool, shown);
        tMainWindowRun run;
        QVERIFY(start(run, {}, enabled, mode));
        if (shown) {
            QVERIFY(screenShown(run));
            // It lies exactly over the main window.
            QCOMPARE(tiles(run)->geometry(), run.form->geometry());
            QVERIFY(tiles(run)->isModal());
        } else {
            QTest::qWait(50);
            QVERIFY(!tiles(run)->isVisible());
        }
        QCOMPARE(run.action("TiledHomeButton")->isVisible(), enabled != 0);
        QCOMPARE(run.action("TiledIface1")->isChecked(), enabled != 0);
    }

    // Each tile closes the screen and the main window goes to its task.
    void everyTileOpensItsPage()
    {
        if (!helpBuilt())
            QSKIP("help file not built");
        tMainWindowRun run;
        QVERIFY(start(run, kShipped));
        TQRYMainForm &f = *run.form;
        QVERIFY(screenShown(run));
        QCOMPARE(tiles(run)->ShownTiles().size(), kTileCount);

        struct tCase {
            int tile;
            tMainPage mode;
            QWidget *page;
        };
        const tCase pages[] = {
            {1, tMainPage::QuickSearches, f.QuickPage(0)}, {2, tMainPage::NormalSearch, f.CriteriaPage(0)},
            {3, tMainPage::QuickSearches, f.QuickPage(1)}, {4, tMainPage::QuickSearches, f.QuickPage(5)},
            {5, tMainPage::QuickSearches, f.QuickPage(3)}, {6, tMainPage::QuickSearches, f.QuickPage(2)},
            {7, tMainPage::QuickSearches, f.QuickPage(4)},
        };
        for (const tCase &c : pages) {
            // Somewhere else first, so that the tile is seen to move the window.
            run.showPage(tMainPage::SummaryList);
            if (c.tile != 1) {
                run.action("TiledHomeButton")->trigger();
                QVERIFY(screenShown(run));
            }
            clickTile(run, c.tile);
            QVERIFY2(screenGone(run), qPrintable(QString::number(c.tile)));
            QCOMPARE(f.ModePages()->currentWidget(), f.ModePage(c.mode));
            QTabWidget *inner = c.mode == tMainPage::NormalSearch ? f.CriteriaPages() : f.QuickPages();
            QVERIFY2(inner->currentWidget() == c.page, qPrintable(QString::number(c.tile)));
        }

        // The four help tiles open the help window at their pages.
        const QPair<int, int> help[] = {{8, HelpContext::Contents}, {9, 1012}, {10, 1017}, {11, 1046}};
        for (const auto &[tile, context] : help) {
            run.action("TiledHomeButton")->trigger();
            QVERIFY(screenShown(run));
            clickTile(run, tile);
            QVERIFY(screenGone(run));
            QVERIFY(QTest::qWaitFor([&f] { return f.HelpForm() && f.HelpForm()->isVisible(); }, 3000));
            QCOMPARE(f.HelpForm()->CurrentPage(), HelpContextPage(context));
            f.HelpForm()->hide();
        }

        // The dictionary tile opens the offline dictionaries page.
        run.action("TiledHomeButton")->trigger();
        QVERIFY(screenShown(run));
        clickTile(run, 12);
        QVERIFY(screenGone(run));
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.last().endsWith("/Dictionaries/VGSdictionaries.html"));

        // "Exit/Close" asks the close question; No keeps the program and
        // the refused close brings the screen back; Escape leaves it as it was.
        run.action("TiledHomeButton")->trigger();
        QVERIFY(screenShown(run));
        run.prompts.answers = {mbNo};
        clickTile(run, 13);
        QVERIFY(run.prompts.messageTexts().last().startsWith("Do you really want to CLOSE Plantora Now?"));
        QVERIFY(screenShown(run));
        QVERIFY(f.isVisible());
        run.showPage(tMainPage::SummaryList);
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
        QCOMPARE(tiles(run)->result(), 0);
        QCOMPARE(f.ModePages()->currentWidget(), f.ModePage(tMainPage::SummaryList));
        QVERIFY(f.isVisible());
    }

    // Moving the screen moves the main window with it, so that closing the
    // screen shows the window where the screen was.
    void theWindowFollowsTheScreen()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        const QPoint to = tiles(run)->pos() + QPoint(40, 25);
        tiles(run)->move(to);
        QTRY_COMPARE(run.form->geometry(), tiles(run)->geometry());
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
        QCOMPARE(run.form->geometry().topLeft(), tiles(run)->geometry().topLeft());
    }

    // Without the help file and the dictionaries those five tiles are not
    // shown and the others keep their places.
    void tilesNeedTheirFiles()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        QCOMPARE(tiles(run)->ShownTiles(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 13}));
        const tTileGeometry &g = tiles(run)->Geometry();
        QCOMPARE(tiles(run)->Frame(13)->geometry(), g.TileRect({3, 6, true}).translated(tiles(run)->Origin()));
        QVERIFY(!tiles(run)->Frame(8)->isVisible());
    }

    // A tile dragged onto another exchanges places with it; the layout is
    // saved on exit and the next start shows it again.
    void dragATileAndRestart()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        TTileForm *form = tiles(run);
        const tTilePos first = form->Settings().Positions[0];
        const tTilePos fourth = form->Settings().Positions[3];
        const QRect fourthRect = form->Frame(4)->geometry();
        dragTile(run, 1, fourthRect.center());
        // A drag is no click: the screen stays.
        QVERIFY(form->isVisible());
        QCOMPARE(form->Settings().Positions[0], fourth);
        QCOMPARE(form->Settings().Positions[3], first);
        QCOMPARE(form->Frame(1)->geometry(), fourthRect);

        // Dropped on empty background: the tile moves to the cell there.
        const tTileGeometry g = form->Geometry();
        dragTile(run, 13, form->Origin() + QPoint(g.ColumnX(3) + g.width / 2, g.RowY(8) + 5));
        QCOMPARE(form->Settings().Positions[12], (tTilePos{3, 8, true}));

        // Locked tiles stay where they are.
        QAction *lock = form->ConfigMenu()->findChild<QAction *>("LockTiles1");
        lock->trigger();
        QVERIFY(form->Settings().Locked);
        dragTile(run, 2, form->Frame(3)->geometry().center());
        QCOMPARE(form->Settings().Positions[1], (TileLayoutPositions(tTileLayout::VerticalMixed)[1]));
        lock->trigger();

        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(screenGone(run));
        run.action("Exit1")->trigger(); // the close question is answered Yes
        QVERIFY(!run.form->isVisible());
        const QString ini = run.form->PrefsFileName();
        run.form.reset();
        TPrefsStore saved(ini);
        saved.Open();
        QCOMPARE(saved.ReadString("TileSettings", "Tile01", {}), TilePosText(fourth));

        tMainWindowRun again;
        again.appDir = run.appDir;
        again.home = run.home;
        again.tileScreen = true;
        QVERIFY(again.start());
        QVERIFY(screenShown(again));
        QCOMPARE(tiles(again)->Settings().Positions[0], fourth);
        QCOMPARE(tiles(again)->Settings().Positions[3], first);
        QCOMPARE(tiles(again)->Settings().Positions[12], (tTilePos{3, 8, true}));
        QCOMPARE(tiles(again)->Frame(1)->geometry(),
                 tiles(again)->Geometry().TileRect(fourth).translated(tiles(again)->Origin()));
    }

    // With fixed tile sizes a tile dropped into a cell where it would not
    // fit on the screen is refused, as a drop on an occupied cell is: it
    // stays where it was, shown, and so it is after a restart.
    void fixedSizeDropOutsideTheScreenRefused()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        TTileForm *form = tiles(run);
        // A shown tile and a free cell whose corner lies on the screen but
        // whose tile would pass its edge, with small, large or medium tiles.
        int tile = 0;
        QPoint drop;
        for (const char *size : {"TileSize1", "TileSize3", "TileSize2"}) {
            form->ConfigMenu()->findChild<QAction *>(size)->trigger();
            QVERIFY(!form->Settings().AutoTiles);
            const tTileGeometry g = form->Geometry();
            const tTilePositions &p = form->Settings().Positions;
            for (int j = 1; j <= kTileCount && !tile; ++j) {
                if (!form->Frame(j)->isVisible())
                    continue;
                for (int c = 1; c <= kTileMaxColumn && !tile; ++c)
                    for (int r = 1; r <= kTileMaxRowSlot && !tile; ++r) {
                        const QPoint corner = form->Origin() + QPoint(g.ColumnX(c) + 4, g.RowY(r) + 4);
                        const tTilePos there{c, r, p[std::size_t(j - 1)].half};
                        if (form->rect().contains(corner) &&
                            !form->rect().contains(g.TileRect(there).translated(form->Origin())) &&
                            TileInCell(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, c, r) == 0 &&
                            (there.half || r == kTileMaxRowSlot ||
                             TileInCell(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, c, r + 1) == 0)) {
                            tile = j;
                            drop = corner;
                        }
                    }
            }
            if (tile)
                break;
        }
        QVERIFY2(tile, qPrintable(QString("%1x%2").arg(form->width()).arg(form->height())));
        const tTileGeometry g = form->Geometry();
        const tTilePositions before = form->Settings().Positions;
        QVERIFY(form->Frame(tile)->isVisible());
        dragTile(run, tile, drop);
        QCOMPARE(form->Settings().Positions, before);
        QVERIFY(form->Frame(tile)->isVisible());
        QCOMPARE(form->Frame(tile)->geometry(), g.TileRect(before[std::size_t(tile - 1)]).translated(form->Origin()));
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(screenGone(run));
        run.action("SavePrefs1")->trigger();
        TPrefsStore saved(run.form->PrefsFileName());
        saved.Open();
        QCOMPARE(saved.ReadString("TileSettings", QString("Tile%1").arg(tile, 2, 10, QChar('0')), {}),
                 TilePosText(before[std::size_t(tile - 1)]));
    }

    // A stored layout with a full-height tile in the last row slot (it would
    // reach below the grid) is refused as a whole: the default layout and
    // its tile sizes are used.
    void storedFullTileInTheLastRowRefused()
    {
        tMainWindowRun reference;
        QVERIFY(start(reference));
        QVERIFY(screenShown(reference));
        const tTileGeometry usual = tiles(reference)->Geometry();
        QTest::keyClick(tiles(reference), Qt::Key_Escape);
        QVERIFY(screenGone(reference));

        tMainWindowRun run;
        run.tileScreen = true;
        QVERIFY(m_copies.Start(run, [&run](const QString &) {
            const tTilePositions d = TileLayoutPositions(tTileLayout::VerticalMixed);
            TPrefsStore store(run.home + "/config/Korvane/Plantora.ini");
            store.Open();
            for (int j = 1; j <= kTileCount; ++j)
                store.WriteString("TileSettings", QString("Tile%1").arg(j, 2, 10, QChar('0')),
                                  j == 13 ? QString("3,10,0") : TilePosText(d[std::size_t(j - 1)]));
            store.Close();
        }));
        QVERIFY(screenShown(run));
        QCOMPARE(tiles(run)->Settings().Positions, TileLayoutPositions(tTileLayout::VerticalMixed));
        QCOMPARE(tiles(run)->Geometry().width, usual.width);
        QCOMPARE(tiles(run)->Geometry().height, usual.height);
    }

    // Every colour set gives every tile a text colour that reads at 4.5:1 or
    // better against the tile (the Home tile's lime green included); the
    // title and the three text lines take the sizes W x (14 + relative -
    // 2 x line) / 250 at every relative size.
    void tileTextReadableAndSized()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        TTileForm *form = tiles(run);
        // Relative luminance and contrast as readers of text perceive them.
        auto luminance = [](const QColor &c) {
            auto lin = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
        };
        auto contrast = [&luminance](const QColor &a, const QColor &b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        QStringList poor;
        for (int set = 1; set <= kMaxColourSet; ++set) {
            form->ColourSlider()->setValue(set);
            for (int j = 1; j <= kTileCount; ++j) {
                const TTileFrame *f = form->Frame(j);
                if (contrast(f->Colour(), f->TextColour()) < 4.5)
                    poor << QString("set %1 tile %2: %3 on %4 (%5:1)")
                                .arg(set)
                                .arg(j)
                                .arg(f->TextColour().name(), f->Colour().name())
                                .arg(contrast(f->Colour(), f->TextColour()), 0, 'f', 2);
            }
        }
        QVERIFY2(poor.isEmpty(), qPrintable(poor.mid(0, 10).join('\n')));

        for (int relative = -4; relative <= 4; ++relative) {
            run.prompts.sliderValues = {relative};
            form->ConfigMenu()->findChild<QAction *>("TileFontSize1")->trigger();
            QCOMPARE(form->Settings().RelativeFontSize, relative);
            const int w = form->Geometry().width;
            for (int line = 0; line <= 3; ++line)
                QCOMPARE(form->Frame(1)->FontPointSize(line),
                         std::max(1, int(std::lround(w * (14.0 + relative - 2 * line) / 250.0))));
        }
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(screenGone(run));
    }

    // "Tiled Home" resets as "Full &Reset" says and shows the screen once;
    // resets follow the mode; the override shows it even when disabled;
    // "Close and Disable" turns the interface off.
    void homeResetsAndDisable()
    {
        tMainWindowRun run;
        run.arguments = {"/Log"};
        QVERIFY(start(run, {}, 1, 3));
        QVERIFY(screenShown(run));
        QVERIFY(run.logText().contains("* ShowTileform; Request=Start"));
        QVERIFY(run.logText().contains("* ShowTileform; DoIt!"));
        QVERIFY(run.logText().contains("t BuildTiles; Start"));
        QVERIFY(run.logText().contains("t BuildTiles; Finished"));
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
        QVERIFY(run.logText().contains("* ShowTileform; Completed"));

        // Large tiles in a small window: one line for each tile left out for
        // want of room, and those tiles hidden.
        run.form->resize(1024, 720);
        run.action("TiledHome1")->trigger();
        QVERIFY(screenShown(run));
        run.form->LogPage()->Clear();
        tiles(run)->ConfigMenu()->findChild<QAction *>("TileSize3")->trigger();
        QVERIFY(run.logText().contains("t BuildTiles; Not showing #3: \"Name Search\""));
        QVERIFY(run.logText().contains("t BuildTiles; Not showing #13: \"Exit/Close\""));
        QVERIFY(!run.logText().contains("Not showing #8")); // left out for want of the help file
        QVERIFY(!tiles(run)->Frame(13)->isVisible());
        QCOMPARE(tiles(run)->ShownTiles(), (QList<int>{1, 2}));
        tiles(run)->ConfigMenu()->findChild<QAction *>("AutoSizeTiles1")->trigger();
        QCOMPARE(tiles(run)->ShownTiles().size(), 8);
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));

        // A selection clear shows it in "Startup + Any Reset".
        run.action("SelnReset1")->trigger();
        QVERIFY(screenShown(run));
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
        // Not in "Startup + Full Reset"; the full reset still does.
        run.action("TiledFullReset1")->trigger();
        run.action("SelnReset1")->trigger();
        QTest::qWait(50);
        QVERIFY(!tiles(run)->isVisible());
        run.action("FullResetMenu1")->trigger();
        QVERIFY(screenShown(run));
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));

        // The home button shows it once, not once for its reset and again.
        run.form->LogPage()->Clear();
        run.action("TiledHomeButton")->trigger();
        QVERIFY(screenShown(run));
        QCOMPARE(run.logText().count("* ShowTileform; DoIt!"), 1);
        QVERIFY(run.logText().contains("* ShowTileform; Request=Home"));

        // "Close and Disable": the question, then the interface is off.
        run.prompts.answers = {mbYes};
        tiles(run)->ConfigMenu()->findChild<QAction *>("CloseAndDisable1")->trigger();
        QVERIFY(screenGone(run));
        QVERIFY(run.prompts.messageTexts().last().startsWith("You are requesting \"Close and Disable\""));
        QVERIFY(!run.action("TiledIface1")->isChecked());
        QVERIFY(!run.action("TiledHomeButton")->isVisible());
        run.showPage(tMainPage::QuickSearches);
        QVERIFY(run.action("ResetInfoButton")->toolTip().endsWith("(Tiled Interface OFF)"));
        run.action("FullResetMenu1")->trigger();
        QTest::qWait(50);
        QVERIFY(!tiles(run)->isVisible());
        // The override shows it all the same.
        run.action("TiledHome1")->trigger();
        QVERIFY(screenShown(run));
        QVERIFY(run.logText().contains("* ShowTileform; Request=Forced"));
        QTest::keyClick(tiles(run), Qt::Key_Escape);
        QVERIFY(screenGone(run));
    }

    // The configuration entries: layouts, heights, sizes, colour sets and
    // backgrounds change the tiles and are kept with the preferences.
    void configurationEntries()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        TTileForm *form = tiles(run);
        QMenu *menu = form->ConfigMenu();
        auto entry = [menu](const char *name) { return menu->findChild<QAction *>(name); };

        entry("TileLayout3")->trigger(); // "Horizontal Full Tile Layout", realigned
        QVERIFY(TilePositionsValid(form->Settings().Positions));
        QCOMPARE(form->Settings().Positions[1], (tTilePos{2, 1, false}));
        entry("AllTilesHalf1")->trigger();
        for (const tTilePos &p : form->Settings().Positions)
            QVERIFY(p.half);
        entry("TileLayout0")->trigger();
        QCOMPARE(form->Settings().Positions, TileLayoutPositions(tTileLayout::VerticalMixed));

        // A tile's own menu: lower half, then full again.
        form->TileMenu(2)->findChild<QAction *>("TileHalfLower1")->trigger();
        QCOMPARE(form->Settings().Positions[1], (tTilePos{1, 4, true}));
        QCOMPARE(form->Frame(2)->height(), form->Geometry().HalfHeight());
        QVERIFY(!form->TileMenu(2)->findChild<QAction *>("TileFullHeight1")->isEnabled()); // tile 3 is below
        form->TileMenu(13)->findChild<QAction *>("TileFullHeight1")->trigger();
        QVERIFY(!form->Settings().Positions[12].half);

        // Fixed sizes, then auto size again.
        entry("TileSize3")->trigger();
        QCOMPARE(form->Geometry().width, 500);
        QVERIFY(!form->Settings().AutoTiles);
        entry("AutoSizeTiles1")->trigger();
        QVERIFY(form->Settings().AutoTiles);

        // Colour set 71 steps three palette entries from entry 1; the slider shows.
        entry("TileTrackBar1")->trigger();
        QVERIFY(form->ColourSlider()->isVisible());
        form->ColourSlider()->setValue(71);
        QCOMPARE(form->ColourIndex(1), 1);
        QCOMPARE(form->ColourIndex(2), 4);
        QCOMPARE(menu->findChild<QMenu *>("TileColourSetMenu")->title(), QString("Tile Colour Set (71)"));
        // The user set: a predefined group.
        form->ColourSlider()->setValue(0);
        menu->findChild<QAction *>("UserColourGroup4")->trigger(); // "Warm (reds)"
        QCOMPARE(form->ColourIndex(1), 1);
        QCOMPARE(form->ColourIndex(13), 12);

        // The dark background: white outlines and the tile texts' contrast.
        entry("TileBackground5")->trigger();
        QCOMPARE(form->Background(), QColor(0x1A, 0x1A, 0x1A));

        // The spacing through the slider dialog.
        run.prompts.sliderValues = {20};
        entry("TileSpacing1")->trigger();
        QCOMPARE(form->Settings().TileSpace, 20);
        QCOMPARE(entry("TileSpacing1")->text(), QString("Inter-Tile Spacing (20)..."));
        QCOMPARE(form->Frame(1)->pos() - form->Origin(), QPoint(20, 20));

        // Tile Properties.
        form->TileMenu(5)->findChild<QAction *>("TileProperties1")->trigger();
        QVERIFY(run.prompts.messageTexts().last().startsWith("<=============== Tile Properties"));
        QVERIFY(run.prompts.messageTexts().last().contains("Reference:    #5"));

        run.action("SavePrefs1")->trigger();
        TPrefsStore saved(run.form->PrefsFileName());
        saved.Open();
        QCOMPARE(saved.ReadInteger("TileSettings", "ColourSet", -1), 0);
        QCOMPARE(saved.ReadInteger("TileSettings", "TileSpace", -1), 20);
        QCOMPARE(saved.ReadInteger("TileSettings", "BGmode", -1), 5);
        QCOMPARE(saved.ReadString("TileSettings", "UserColSet", {}), QString("1,2,3,4,5,6,7,8,10,9,11,13,12"));
        QCOMPARE(saved.ReadBool("TileSettings", "TrackBar", false), true);
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(screenGone(run));
    }

    // "Tile BackGround Colour" (user set only): a swatch clicked and OK
    // recolour the tile and keep the index; Cancel goes back to the entry colour.
    void recolourATile()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        QVERIFY(screenShown(run));
        TTileForm *form = tiles(run);
        QVERIFY(!form->TileMenu(1)->findChild<QAction *>("TileColour1")->isEnabled()); // set 34
        form->ColourSlider()->setValue(0);
        form->ConfigMenu()->findChild<QAction *>("UserColourGroup2")->trigger(); // "Cool (blues)": tile 1 takes 16
        QCOMPARE(form->ColourIndex(1), 16);

        auto pick = [](int index, bool ok) {
            QTimer::singleShot(0, [index, ok] {
                auto *dialog = qobject_cast<TTileColourDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QString("Colour Selection for Tile #1"));
                const int i = index - 1;
                QTest::mouseClick(dialog->Swatches(), Qt::LeftButton, {},
                                  QPoint((i % 10) * 40 + 20, (i / 10) * 40 + 20));
                QCOMPARE(dialog->Selected(), index);
                QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? "TileColourOK" : "TileColourCancel"),
                                  Qt::LeftButton);
            });
        };
        pick(50, true);
        form->TileMenu(1)->findChild<QAction *>("TileColour1")->trigger();
        QCOMPARE(form->ColourIndex(1), 50);
        QCOMPARE(form->Settings().UserColSet[0], 50);
        QCOMPARE(form->Frame(1)->Colour(), QColor(0xFF, 0xFF, 0x00)); // $00FFFF: yellow
        QCOMPARE(form->Frame(1)->TextColour(), QColor(Qt::black));
        pick(3, false);
        form->TileMenu(1)->findChild<QAction *>("TileColour1")->trigger();
        QCOMPARE(form->ColourIndex(1), 50);
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(screenGone(run));
    }

    // The screen over the common window sizes: every tile shown, inside the
    // screen, no two overlapping. With PLANTORA_TILE_SHOTS naming a folder
    // the screens are saved there as pictures to look at.
    void drawnAtTheCommonSizes()
    {
        if (!helpBuilt())
            QSKIP("help file not built");
        tMainWindowRun run;
        QVERIFY(start(run, kShipped, 1, 0));
        const QString shots = qEnvironmentVariable("PLANTORA_TILE_SHOTS");
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
            run.form->resize(size);
            run.action("TiledHomeButton")->trigger();
            QVERIFY(screenShown(run));
            TTileForm *form = tiles(run);
            QCOMPARE(form->size(), size);
            QCOMPARE(form->ShownTiles().size(), kTileCount);
            for (int a = 1; a <= kTileCount; ++a) {
                const QRect r = form->Frame(a)->geometry();
                QVERIFY(form->rect().contains(r));
                for (int b = a + 1; b <= kTileCount; ++b)
                    QVERIFY2(!r.intersects(form->Frame(b)->geometry()), qPrintable(QString("%1 %2").arg(a).arg(b)));
            }
            if (!shots.isEmpty())
                form->grab().save(QStringLiteral("%1/tiles-%2x%3.png").arg(shots).arg(size.width()).arg(size.height()));
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(screenGone(run));
        }
    }
};

QTEST_MAIN(TstTiles)
#include "tst_tiles.moc"
