/*
 * Drives the real main window through short scripted scenes so that a picture of it can be taken.
 * ShotSceneFromArguments reads a scene name and plant numbers from the command line, and
 * PlayShotScene turns the scene into a list of steps. Each step is a function called on every
 * timer tick until it returns true. TScenePlayer runs the steps in order and finally passes the
 * area to capture, and for the notebook a finished picture, to the done callback. The steps work
 * through the window's own actions, pages and dialogs as a user would, and they share their
 * results through shared pointers captured by the final steps.
 */
#include "gui/app/ShotScenes.h"

#include "core/search/MainPages.h"
#include "core/shell/FloatSettings.h"
#include "gui/app/MainUnit.h"
#include "gui/floats/FloatingForm.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/CardSet.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/MsgPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// These are the names IsValid accepts. "main" has no steps of its own, so it only quiets the
// window and pauses, leaving the area empty.
const QStringList kScenes = {QStringLiteral("main"), QStringLiteral("plant"), QStringLiteral("photo"),
                             QStringLiteral("cards"), QStringLiteral("notebook"), QStringLiteral("floats"),
                             QStringLiteral("bestnext"), QStringLiteral("compare"), QStringLiteral("similar")};

// One step of a scene, called again every tick until it says it is done.
using tStep = std::function<bool()>;

// Runs the steps one after the other on a timer. A step may pump the event
// loop (a search does), so a tick that comes while one is at work passes.
class TScenePlayer : public QObject {
public:
    // Parented to the form, which owns it until it deletes itself. The timer ticks every 100 ms
    // from construction.
    TScenePlayer(QObject *parent, QList<tStep> steps, std::function<void()> finished)
        : QObject(parent), m_steps(std::move(steps)), m_finished(std::move(finished))
    {
        connect(&m_timer, &QTimer::timeout, this, &TScenePlayer::tick);
        m_timer.start(100);
    }

private:
    void tick()
    {
        // A step that pumps the event loop can let the timer fire again. That nested tick returns
        // at once rather than running the same step a second time.
        if (m_busy)
            return;
        m_busy = true;
        // Every step that finishes at once runs within the same tick. The first one that returns
        // false stays at the head and is called again on the next tick.
        while (!m_steps.isEmpty() && m_steps.first()())
            m_steps.removeFirst();
        m_busy = false;
        // With no steps left, including a list that was empty from the start, the timer stops, the
        // finish callback runs once and the player deletes itself.
        if (m_steps.isEmpty()) {
            m_timer.stop();
            m_finished();
            deleteLater();
        }
    }

    QTimer m_timer;
    QList<tStep> m_steps;
    std::function<void()> m_finished;
    bool m_busy = false;
};

// A plant number search for the plants, through the "Plant Number (F8)" page.
tStep searchFor(TQRYMainForm &form, const QList<int> &plants)
{
    // started lives in a shared pointer so the flag survives copies of the step. The first call
    // fills the plant number box, for example {12, 40} as "12,40", presses Start and returns
    // false. Later calls report done once the run state is back at rsIdle.
    auto started = std::make_shared<bool>(false);
    return [&form, plants, started] {
        if (*started)
            return form.RunState() == rsIdle;
        *started = true;
        form.ModePages()->setCurrentWidget(form.ModePage(tMainPage::QuickSearches));
        form.showQuickPage(int(tQuickPage::PlantNumber));
        auto *box =
            form.QuickPage(int(tQuickPage::PlantNumber))->findChild<QComboBox *>(QStringLiteral("PlantNumberBox"));
        QStringList numbers;
        for (int p : plants)
            numbers << QString::number(p);
        if (box)
            box->setEditText(numbers.join(QLatin1Char(',')));
        if (QAction *start = form.Action(QStringLiteral("Start1")))
            start->trigger();
        return false;
    };
}

tStep showPage(TQRYMainForm &form, tMainPage page)
{
    return [&form, page] {
        form.ModePages()->setCurrentWidget(form.ModePage(page));
        return true;
    };
}

tStep hideViewer(TQRYMainForm &form)
{
    return [&form] {
        if (form.PhotoForm())
            form.PhotoForm()->HidePhotoForm();
        return true;
    };
}

// A picture shows the window, not the tips or a passing message.
tStep quiet(TQRYMainForm &form)
{
    return [&form] {
        form.HideHelpWindows();
        if (form.MsgForm())
            form.MsgForm()->StopUserMessage();
        return true;
    };
}

// Lets the windows settle for a number of ticks.
tStep pause(int ticks)
{
    // pause(5) counts down 4, 3, 2, 1, 0 and returns true on its fifth call, about half a second
    // at 100 ms ticks. A count of 0 or less finishes on the first call.
    auto left = std::make_shared<int>(ticks);
    return [left] { return --*left <= 0; };
}

// Brings the notebook's tab with this caption to the front.
tStep noteBookTab(TQRYMainForm &form, const QString &caption)
{
    return [&form, caption] {
        QTabWidget *tabs = form.NoteBookForm()->Tabs();
        // If several tabs share the caption, the last one wins; if none matches, the current tab
        // stays.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
        return true;
    };
}

// The notebook's TOC and Contents tabs are never seen together: the picture
// is the top of the TOC tab, down to its last page, over the Contents tab.
QImage noteBookPicture(const QImage &toc, int tocHeight, const QImage &contents, const QColor &gap)
{
    // Example: a 600 pixel TOC grab cut at tocHeight 400, over a 500 pixel Contents grab, gives a
    // 906 pixel image. Rows 0 to 399 come from the TOC, a darker 2 pixel rule sits at row 402, and
    // the Contents start at row 406. The width is that of the wider grab, and the rest is filled
    // with the gap colour.
    const int height = std::min(tocHeight, toc.height());
    QImage out(std::max(toc.width(), contents.width()), height + 6 + contents.height(), QImage::Format_RGB32);
    // A pixel ratio of 1 makes the painter's coordinates the image's own pixels.
    out.setDevicePixelRatio(1);
    out.fill(gap);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), toc, QRect(0, 0, toc.width(), height));
    p.fillRect(QRect(0, height + 2, out.width(), 2), gap.darker(140));
    p.drawImage(QPoint(0, height + 6), contents);
    return out;
}

} // namespace

bool tShotScene::IsValid() const { return kScenes.contains(name); }

// Reads "--scene <name> [plants]". A name missing after the option gives an empty, invalid scene.
// The argument after the name, whatever it is, is split on commas and only positive whole numbers
// are kept, so "12, 0,x,40" gives 12 and 40.
tShotScene ShotSceneFromArguments(const QStringList &args)
{
    tShotScene scene;
    const qsizetype i = args.indexOf(QStringLiteral("--scene"));
    if (i < 0 || i + 1 >= args.size())
        return scene;
    scene.name = args.at(i + 1);
    if (i + 2 < args.size())
        for (const QString &part : args.at(i + 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int p = part.trimmed().toInt(&ok);
            if (ok && p > 0)
                scene.plants << p;
        }
    return scene;
}

void PlayShotScene(TQRYMainForm &form, const tShotScene &scene,
                   std::function<void(const QRect &area, const QImage &picture)> done)
{
    QList<tStep> steps;
    // An invalid scene adds no steps, so the player finishes on its first tick and done gets an
    // empty area and picture. A valid name without enough plants gets only the quiet and pause
    // steps.
    if (scene.IsValid())
        steps << quiet(form);
    // Filled by the last step of a scene and read by the finish callback; shared pointers keep
    // both alive after this function returns.
    auto area = std::make_shared<QRect>();
    auto picture = std::make_shared<QImage>();
    const QList<int> plants = scene.plants;
    if (scene.name == QLatin1String("plant") && !plants.isEmpty()) {
        steps << searchFor(form, {plants.first()}) << hideViewer(form) << showPage(form, tMainPage::SelectedPlant)
              << pause(5);
    } else if (scene.name == QLatin1String("photo") && !plants.isEmpty()) {
        steps << searchFor(form, {plants.first()}) << showPage(form, tMainPage::SelectedPlant);
        steps << [&form] {
            TPhotoForm *v = form.PhotoForm();
            // Waits, tick after tick, until the photo viewer is shown with its image loaded.
            return v && v->isVisible() && !v->Loading() && !v->ShownImage().isNull();
        };
        steps << pause(5) << [&form, area] {
            *area = form.PhotoForm()->frameGeometry();
            return true;
        };
    } else if (scene.name == QLatin1String("floats") && !plants.isEmpty()) {
        steps << searchFor(form, {plants.first()}) << hideViewer(form) << showPage(form, tMainPage::SelectedPlant)
              << pause(3);
        steps << [&form] {
            form.SearchView()->Info()->Action(QStringLiteral("FloatInfo1"))->trigger();
            form.NotesForm()->Action(QStringLiteral("FloatNotes1"))->trigger();
            form.Action(QStringLiteral("FloatToolBar1"))->trigger();
            // Without a window manager every new window opens at the
            // corner: the scene lays them out over the main window.
            const QRect main = form.geometry();
            const struct {
                int which;
                QRect place;
            } places[] = {{ffTBar, QRect(main.left() + 10, main.top() + 70, -1, -1)},
                          {ffInfo, QRect(main.left() + 200, main.top() + 130, 700, 440)},
                          {ffNotes, QRect(main.left() + 200, main.top() + 600, 700, 200)}};
            // Floating forms that do not exist are skipped.
            for (const auto &p : places)
                if (TFloatingForm *f = form.FloatingForm(p.which)) {
                    f->SetFloatClientSize(p.place.width(), p.place.height());
                    f->SetFloatPos(p.place.left(), p.place.top());
                }
            return true;
        };
        steps << hideViewer(form) << pause(5) << [&form, area] {
            *area = form.frameGeometry();
            // The area grows to cover the main window and every visible floating form, so one grab
            // takes them all.
            for (int which = 0; which < kFloatFormCount; ++which)
                if (const TFloatingForm *f = form.FloatingForm(which); f && f->isVisible())
                    *area |= f->frameGeometry();
            return true;
        };
    } else if (scene.name == QLatin1String("cards")) {
        // Each plant is searched on its own and its card opened from the Selected Plant page. The
        // area starts as an empty rectangle, which the union ignores, so it ends as the box around
        // all visible cards; cards are numbered from 1.
        for (int p : plants) {
            steps << searchFor(form, {p}) << showPage(form, tMainPage::SelectedPlant) << pause(3);
            steps << [&form] {
                if (QAction *card = form.SearchView()->Info()->Action(QStringLiteral("CardButton")))
                    card->trigger();
                return true;
            };
        }
        steps << hideViewer(form) << pause(5) << [&form, area] {
            TCardSet *cards = form.Cards();
            for (int n = 1; cards && n <= cards->Count(); ++n)
                if (cards->Card(n)->isVisible())
                    *area |= cards->Card(n)->frameGeometry();
            return true;
        };
    } else if (scene.name == QLatin1String("notebook") && !plants.isEmpty() && form.NoteBookForm()) {
        // The plants go in through the Edit menu, the first page is opened
        // with a double click in the TOC.
        steps << searchFor(form, plants) << [&form] {
            if (QAction *all = form.Action(QStringLiteral("AllPlantsToNoteBook1")))
                all->trigger();
            return true;
        };
        auto toc = std::make_shared<QImage>();
        auto tocHeight = std::make_shared<int>(0);
        steps << hideViewer(form) << quiet(form) << showPage(form, tMainPage::NoteBook)
              << noteBookTab(form, QStringLiteral("TOC")) << pause(3) << [&form] {
                     // Emitting the signal acts as a user's double click on the first TOC cell,
                     // which opens that page.
                     Q_EMIT form.NoteBookForm()->Grid()->cellDoubleClicked(0, 0);
                     return true;
                 };
        // Long enough for the page's thumbnail to be found and drawn; the
        // TOC then shows the page open in the Contents.
        steps << hideViewer(form) << pause(10) << noteBookTab(form, QStringLiteral("TOC")) << pause(2)
              << [&form, toc, tocHeight] {
                     TNoteBookForm *nb = form.NoteBookForm();
                     QTableWidget *grid = nb->Grid();
                     // tocHeight is the bottom of the TOC's last row, mapped into the notebook's
                     // coordinates, plus 8 pixels, so the cut keeps every row.
                     const QRect row = grid->visualRect(grid->model()->index(grid->rowCount() - 1, 0));
                     *tocHeight = grid->viewport()->mapTo(nb, row.bottomLeft()).y() + 8;
                     *toc = nb->grab().toImage();
                     return true;
                 };
        steps << noteBookTab(form, QStringLiteral("Contents")) << pause(2) << [&form, toc, tocHeight, picture] {
            TNoteBookForm *nb = form.NoteBookForm();
            *picture = noteBookPicture(*toc, *tocHeight, nb->grab().toImage(), nb->palette().color(QPalette::Window));
            // The notebook was filled for the picture only: closing does not
            // offer to save it.
            nb->TOC().SetChanged(false);
            return true;
        };
    } else if (scene.name == QLatin1String("bestnext")) {
        // "Shrub" ticked on the Form page; the Best next panel follows.
        steps << showPage(form, tMainPage::NormalSearch) << [&form] {
            // Looks in one criteria box for the first item starting with "Shrub" and toggles it.
            // If nothing matches, the form is unchanged.
            TCriteriaBoxView *v = form.SearchView()->BoxView(0x21, false);
            const QList<QListWidgetItem *> found =
                v ? v->findItems(QStringLiteral("Shrub"), Qt::MatchStartsWith) : QList<QListWidgetItem *>();
            if (!found.isEmpty())
                v->Box().ToggleItem(v->row(found.first()));
            return true;
        };
        // The area stays empty for this scene.
        steps << pause(5);
    } else if ((scene.name == QLatin1String("compare") && plants.size() >= 2) ||
               (scene.name == QLatin1String("similar") && !plants.isEmpty())) {
        // compare needs at least two plants and searches for all of them; similar searches for the
        // first plant only.
        const bool compare = scene.name == QLatin1String("compare");
        steps << searchFor(form, compare ? plants : QList<int>{plants.first()}) << hideViewer(form);
        if (compare)
            steps << showPage(form, tMainPage::SummaryList) << [&form] {
                // Every entry selected, then the list's pop-up entry.
                RichPage &page = form.SearchView()->Summary().Page();
                // Selects the whole text so every entry joins the comparison, then triggers the
                // compare entry of the pop-up that BuildPopup returns.
                page.SetSelection(0, page.TextLength());
                if (QAction *a = form.SearchView()->SummaryView()->BuildPopup()->findChild<QAction *>(
                        QStringLiteral("ComparePlantsPopup")))
                    a->trigger();
                return true;
            };
        else
            steps << showPage(form, tMainPage::SelectedPlant) << pause(3) << [&form] {
                if (QMenu *edit = form.SearchView()->Info()->Menu(QStringLiteral("EditMenu")))
                    if (QAction *a = edit->findChild<QAction *>(QStringLiteral("PlantsLikeThis1")))
                        a->trigger();
                return true;
            };
        const QString name = compare ? QStringLiteral("CompareDialog") : QStringLiteral("SimilarPlantsDialog");
        steps << hideViewer(form) << pause(5) << [&form, area, name] {
            // The area is the dialog's frame only when a dialog with that object name is found and
            // shown; otherwise it stays empty.
            if (auto *d = form.findChild<QDialog *>(name); d && d->isVisible())
                *area = d->frameGeometry();
            return true;
        };
    }
    // A final quiet clears whatever tips or messages the steps raised before the picture is taken.
    if (scene.IsValid())
        steps << quiet(form) << pause(2);
    // The player is owned through its parent. done receives copies of the area and picture once
    // every step has finished.
    new TScenePlayer(&form, steps, [done, area, picture] { done(*area, *picture); });
}
