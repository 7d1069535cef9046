/*
 * Drives the demonstration from one single-shot timer: start saves the user's settings and
 * criteria into a tSaved, switches on what the demonstration needs and arms the timer. Each
 * timeout picks a kind, plays it on the pages with playKind, runs it and steps through the results
 * with runAndStep, then rearms the timer. Every pause goes through wait, a nested event loop that
 * stop can quit, and each step returns false as soon as a wait does, so the whole call chain
 * unwinds. An application-wide event filter turns any key or click into stop, and restore hands
 * the saved state back once, either from stop or from the timer handler after play has unwound.
 */
#include "gui/app/MainDemo.h"

#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/SummaryList.h"
#include "gui/app/MainUnit.h"
#include "gui/photos/PhotoForm.h"
#include "gui/search/CommonNamePage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SearchRunView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

namespace {

constexpr std::uint32_t clDemo = 0xFFEEEE;

// The photo viewer's "Random Photo Order" entry.
QAction *randomOrderEntry(TQRYMainForm &form)
{
    // Null when no photo viewer exists; start and restore then leave the viewer's entry alone.
    TPhotoForm *viewer = form.PhotoForm();
    return viewer ? viewer->Action(QStringLiteral("RandomOrder1")) : nullptr;
}

} // namespace

// What the demonstration changes, as the user had it.
struct TDemoMode::tSaved {
    // Start fills every field from the form before the record is kept, so these defaults are never
    // put back as such.
    bool digitalPhotos = false;
    int matchLimit = 100;
    bool matchesOff = false;
    bool autoInfo = false;
    bool autoShowAfterSearch = false;
    bool randomPhotos = false; // the viewer's "Random Photo Order"
    std::vector<std::unique_ptr<TCriteriaBox>> boxes; // every box, then the Basic twins
    QString quickGenus;
    TComboHistory quickSpecies, common, botanic, plantNumber;
    bool ignoreGenus = false, speciesStartsWith = false;
};

// The engine is seeded once per object; m_random draws uniformly from 0 to n-1 until SetRandom
// replaces it, and random() returns 0 for n of zero or less without calling it.
TDemoMode::TDemoMode(TQRYMainForm &form) : QObject(&form), m_form(form), m_engine(std::random_device{}())
{
    m_random = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); };
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Single shot: each demonstration rearms the timer itself once it has finished, so the pause
    // counts from the end of one demonstration to the start of the next.
    connect(m_timer, &QTimer::timeout, this, &TDemoMode::DemoTimerTimer);
    if (QAction *demo = m_form.Action(QStringLiteral("Demo1"))) {
        demo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
        // triggered carries the new check state, so choosing the entry starts or stops the
        // demonstration.
        connect(demo, &QAction::triggered, this, &TDemoMode::DemoModeClick);
    }
}

TDemoMode::~TDemoMode()
{
    // stop already removes the filter, so only an object destroyed while running still has one
    // installed.
    if (m_on)
        qApp->removeEventFilter(this);
}

void TDemoMode::DemoModeClick(bool on)
{
    if (on)
        start();
    else
        stop();
}

void TDemoMode::message(const QString &text) { m_form.ShowProcessMessage(mkDemo, clDemo, text); }

// Returns false at once when already stopped, so a chain of waits ends without pausing again.
bool TDemoMode::wait(int ms)
{
    if (!m_on)
        return false;
    QEventLoop loop;
    // Kept so stop can quit this loop early; a stop during the pause therefore makes the return
    // false.
    m_loop = &loop;
    // The pause is scaled and kept at least 1 ms: 333 ms at a scale of 0.001 gives 0.333,
    // truncated to 0, then raised to 1.
    QTimer::singleShot(std::max(1, static_cast<int>(ms * m_scale)), &loop, &QEventLoop::quit);
    loop.exec();
    m_loop = nullptr;
    return m_on;
}

void TDemoMode::start()
{
    if (m_on)
        return;
    m_on = true;
    // The filter goes in before the first wait, so a key during the opening message already ends
    // it; m_saved is still empty then and restore does nothing.
    qApp->installEventFilter(this);
    message(DemoStopMessage());
    if (!wait(2000))
        return;
    auto saved = std::make_unique<tSaved>();
    auto checked = [this](const char *name) {
        QAction *a = m_form.Action(QLatin1String(name));
        return a && a->isChecked();
    };
    saved->digitalPhotos = checked("DigitalPhotos1");
    saved->matchLimit = m_form.MatchLimit();
    saved->matchesOff = m_form.MatchesOff();
    saved->autoInfo = checked("AutoInfo1");
    saved->autoShowAfterSearch = checked("AutoShowAfterSearch1");
    QAction *randomOrder = randomOrderEntry(m_form);
    saved->randomPhotos = randomOrder && randomOrder->isChecked();
    TSearchRunView &view = *m_form.SearchView();
    TCriteriaBoxes &boxes = view.Boxes();
    // Each copy keeps its code and twin flag, which restore uses to find the box to copy back
    // into.
    auto keep = [&saved](const TCriteriaBox &box) {
        auto copy = std::make_unique<TCriteriaBox>(box.Code(), box.IsBasicTwin());
        copy->CopyFrom(box);
        saved->boxes.push_back(std::move(copy));
    };
    for (int i = 0; i < kCriteriaBoxCount; ++i)
        keep(boxes.At(i));
    for (std::uint8_t code : kBasicTwinCodes)
        if (const TCriteriaBox *twin = boxes.Twin(code))
            keep(*twin);
    TNamesSearchPages &names = view.NamesModel();
    saved->quickGenus = names.QuickGenus;
    saved->quickSpecies = names.QuickSpecies;
    saved->common = names.Common;
    saved->botanic = names.Botanic;
    saved->plantNumber = names.PlantNumber;
    saved->ignoreGenus = names.IgnoreGenus;
    saved->speciesStartsWith = names.SpeciesStartsWith;
    m_saved = std::move(saved);

    // trigger rather than setChecked, so each action's own handler runs as if the user had chosen
    // it; actions already checked are left alone.
    auto turnOn = [this](const char *name) {
        QAction *a = m_form.Action(QLatin1String(name));
        if (a && !a->isChecked())
            a->trigger();
    };
    if (DemoPhotosAvailable(m_form.Database()))
        turnOn("DigitalPhotos1");
    // MatchesOffClick toggles, so it is called only when matches are off, leaving them on with a
    // limit of 10.
    if (m_form.MatchesOff())
        m_form.MatchesOffClick();
    m_form.MatchSetLimitClick(10);
    turnOn("AutoInfo1");
    turnOn("AutoShowAfterSearch1");
    if (randomOrder && !randomOrder->isChecked())
        randomOrder->trigger();
    // The first demonstration starts half a second, scaled, after the settings change.
    m_timer->start(std::max(1, static_cast<int>(500 * m_scale)));
}

void TDemoMode::stop()
{
    if (!m_on)
        return;
    m_on = false;
    m_timer->stop();
    qApp->removeEventFilter(this);
    // The menu check follows a stop made by a key or click; setChecked does not emit triggered, so
    // DemoModeClick is not entered again.
    if (QAction *demo = m_form.Action(QStringLiteral("Demo1")))
        demo->setChecked(false);
    // stop can run inside a wait's nested loop, called from the event filter; quitting that loop
    // makes the wait return false.
    if (m_loop)
        m_loop->quit();
    if (m_form.SearchView() && m_form.SearchView()->RunActive())
        m_form.Stop1Click();
    // A demonstration in play puts things back once it has unwound.
    if (!m_playing)
        restore();
}

void TDemoMode::restore()
{
    if (!m_saved)
        return;
    // Moved out first, so a second call finds nothing and returns.
    std::unique_ptr<tSaved> saved = std::move(m_saved);
    auto set = [this](const char *name, bool on) {
        QAction *a = m_form.Action(QLatin1String(name));
        if (a && a->isChecked() != on)
            a->trigger();
    };
    set("DigitalPhotos1", saved->digitalPhotos);
    m_form.MatchSetLimitClick(saved->matchLimit);
    // Same toggle rule as in start: clicked only when the state differs from the saved one.
    if (m_form.MatchesOff() != saved->matchesOff)
        m_form.MatchesOffClick();
    set("AutoInfo1", saved->autoInfo);
    set("AutoShowAfterSearch1", saved->autoShowAfterSearch);
    if (QAction *randomOrder = randomOrderEntry(m_form); randomOrder && randomOrder->isChecked() != saved->randomPhotos)
        randomOrder->trigger();

    TSearchRunView &view = *m_form.SearchView();
    TCriteriaBoxes &boxes = view.Boxes();
    for (const auto &box : saved->boxes) {
        // A box no longer found by its code and twin flag is skipped.
        TCriteriaBox *target = box->IsBasicTwin() ? boxes.Twin(box->Code()) : boxes.Box(box->Code());
        if (target)
            target->CopyFrom(*box);
    }
    TNamesSearchPages &names = view.NamesModel();
    names.QuickGenus = saved->quickGenus;
    names.QuickSpecies = saved->quickSpecies;
    names.Common = saved->common;
    names.Botanic = saved->botanic;
    names.PlantNumber = saved->plantNumber;
    names.IgnoreGenus = saved->ignoreGenus;
    names.SpeciesStartsWith = saved->speciesStartsWith;
    // The models were written directly, so the pages are refreshed from them before the Basic
    // search page is brought forward.
    view.RefreshCriteria();
    view.NamesView()->RefreshAll();
    if (QAction *basic = m_form.Action(QStringLiteral("BasicSearch1")))
        basic->trigger();
}

bool TDemoMode::eventFilter(QObject *watched, QEvent *event)
{
    if (m_on) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The key or click ends the demonstration and does nothing else.
            stop();
            // Returning true keeps the event from its target.
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TDemoMode::type(QComboBox *box, const QString &text)
{
    box->setEditText(QString());
    // Shows each prefix after its own pause: "Rose" appears as R, Ro, Ros, Rose over about 1.3 s
    // at scale 1.
    for (int i = 1; i <= text.size(); ++i) {
        if (!wait(333))
            return false;
        box->setEditText(text.left(i));
    }
    return m_on;
}

bool TDemoMode::playKind(tDemoKind kind)
{
    TSearchRunView &view = *m_form.SearchView();
    TNamesSearchView *names = view.NamesView();
    auto show = [this](const char *action) {
        if (QAction *a = m_form.Action(QLatin1String(action)))
            a->trigger();
    };
    // The caption goes up before the page changes.
    message(DemoMessage(DemoCaption(kind)));
    switch (kind) {
    case tDemoKind::CommonName: {
        show("CommonNameSearch1");
        const QString words = DemoCommonWords(m_random);
        names->CommonName()->BotanicBox()->setEditText(QString());
        return type(names->CommonName()->CommonBox(), words);
    }
    case tDemoKind::PlantNumber: {
        show("PlantNumberSearch1");
        QAction *mode = m_form.Action(QStringLiteral("SalesMode1"));
        QAction *only = m_form.Action(QStringLiteral("SalesOnly1"));
        // Sales-only needs both SalesMode1 and SalesOnly1 checked; it and the photo option go into
        // the choice of plant.
        const bool salesOnly = mode && mode->isChecked() && only && only->isChecked();
        QAction *photos = m_form.Action(QStringLiteral("DigitalPhotos1"));
        const int plant = DemoPlantNumber(m_form.Database(), photos && photos->isChecked(), salesOnly, m_random);
        // No fitting plant gives 0, and the demonstration falls back to a common-name search,
        // which does not recurse.
        if (plant == 0)
            return playKind(tDemoKind::CommonName);
        return type(names->PlantNumbers()->NumberBox(), DemoPlantNumberText(plant, m_random));
    }
    case tDemoKind::GenusSpecies: {
        show("GenusSpecies1");
        TGenusSpeciesPage *page = names->GenusSpecies();
        page->QuickSpeciesBox()->setEditText(QString());
        // A random genus is picked only when the list has entries; nothing is typed for this kind.
        if (page->QuickGenusBox()->count() > 0)
            page->QuickGenusBox()->setCurrentIndex(random(page->QuickGenusBox()->count()));
        return m_on;
    }
    case tDemoKind::Basic:
        break;
    }
    show("BasicSearch1");
    TCriteriaBoxes &boxes = view.Boxes();
    // The Basic twins are cleared first, then each scripted item is set after a 1 to 2 s pause; an
    // item index past the box's count is skipped.
    for (std::uint8_t code : kBasicTwinCodes)
        if (TCriteriaBox *twin = boxes.Twin(code))
            twin->ClearAll();
    for (const tDemoBoxItem &item : DemoBasicItems(m_random)) {
        if (!wait(1000 + random(1000)))
            return false;
        if (TCriteriaBox *twin = boxes.Twin(item.code); twin && item.item < twin->Count())
            twin->SetItemState(item.item, isChecked);
    }
    return m_on;
}

bool TDemoMode::runAndStep()
{
    if (!wait(2000))
        return false;
    // The viewer's cycle rate sets the pause between demonstrations.
    const int cycleRate = m_form.PhotoForm() ? m_form.PhotoForm()->GetAutoCycleRate() : 3;
    // With the fallback rate of 3 the pause is 8850 ms before scaling; DemoTimerTimer rearms the
    // timer with this interval.
    m_pauseMs = cycleRate * 2950;
    m_timer->setInterval(std::max(1, static_cast<int>(m_pauseMs * m_scale)));
    TSearchRunView &view = *m_form.SearchView();
    if (QAction *run = m_form.Action(QStringLiteral("Start1")))
        run->trigger();
    // Polls every 100 ms until the search finishes, giving up at once if the demonstration ends.
    while (view.RunActive())
        if (!wait(100))
            return false;
    if (!wait(2000))
        return false;
    const int matches = view.MatchCount();
    // Fewer than three Summary List lines or no matches returns false, which DemoTimerTimer takes
    // as a search to play again.
    if (view.Summary().Page().LineCount() < 3 || matches <= 0)
        return false;
    const int phases = DemoPhaseCount(matches, m_random);
    QString text = DemoStepText(phases);
    for (int phase = 1; phase <= phases; ++phase) {
        // The first phase shows the plant the run left selected; each later one steps to the next.
        if (phase > 1)
            view.NextPlant();
        const QString shown = m_form.StatusPanel(3) ? m_form.StatusPanel(3)->text() : QString();
        if (phase < phases) {
            // Two characters come off the step text per phase, so the message shortens as fewer
            // phases remain; the last phase shows its own text instead.
            text.chop(2);
            message(DemoMessage(QStringLiteral("Showing: ") + shown + QLatin1Char('\r') + text));
        } else {
            message(DemoMessage(QStringLiteral("Showing: ") + shown + QStringLiteral("\rDisplay Results . . .")));
        }
        // The plant's photographs come forward with it.
        if (TPhotoForm *viewer = m_form.PhotoForm(); viewer && viewer->isVisible())
            viewer->raise();
        if (!wait(2000))
            return false;
    }
    return true;
}

void TDemoMode::DemoTimerTimer()
{
    if (!m_on)
        return;
    m_playing = true;
    // Casts a number from 0 to 3 to one of the four kinds.
    m_kind = static_cast<tDemoKind>(random(4));
    // A search that finds too little is played again from its start.
    while (m_on) {
        // playKind returns false only once the demonstration has stopped; a false runAndStep while
        // still on replays the same kind at once, with no pause.
        if (!playKind(m_kind))
            break;
        if (runAndStep())
            break;
    }
    m_playing = false;
    // A restore that stop deferred because m_playing was set happens here.
    if (!m_on) {
        restore();
        return;
    }
    // Reached only after runAndStep succeeded, so the interval is the pause it just set.
    m_timer->start();
}
