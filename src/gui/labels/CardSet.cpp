/*
 * Keeps a numbered set of card windows parented to the owner, together with a "Plant Card
 * Management" menu of layout, size, count and show/hide commands and, after a separator, one entry
 * per card plus a matching close entry in the "Close Selection" submenu. m_cards, m_entries and
 * m_closeEntries are appended and removed together, so card n, its entry and its close entry share
 * a position. CardBtnClick gives the page's current plant to the first hidden card: it places the
 * card, fills it with PrepareCard and InsertCardImages, shows it with DisplayCard and sets its
 * menu texts. Settings in m_settings are read from and written to the preference store and pushed
 * to every card when they change.
 */
#include "gui/labels/CardSet.h"

#include "core/base/Prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

TCardSet::TCardSet(TPrompts &prompts, const tCardSetHooks &hooks, QWidget *owner)
    : QObject(owner), m_prompts(prompts), m_hooks(hooks), m_owner(owner)
{
    // The menu is built before any card exists; CreateCards adds the per-card entries later.
    buildMenu();
}

// The cards are windows of the owner, which deletes them.
TCardSet::~TCardSet() { delete m_menu; }

void TCardSet::log(const QString &text)
{
    // Logging goes only to the PageLog hook and is skipped when that hook is not set.
    if (m_hooks.PageLog)
        m_hooks.PageLog(text);
}

QAction *TCardSet::Action(const QString &objectName) const
{
    // Searches the main menu, which also holds the per-card entries, then the close submenu; the
    // first action with that object name wins, and nullptr is returned when none matches.
    for (QMenu *menu : {m_menu, m_closeMenu})
        for (QAction *a : menu->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

void TCardSet::buildMenu()
{
    // Created without a parent, so the destructor deletes it.
    m_menu = new QMenu(QStringLiteral("Plant Card Management"));
    m_menu->setObjectName(QStringLiteral("PlantCardManagementMenu"));
    auto add = [this](QMenu *menu, const QString &caption, const QString &name, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The group makes the three layout actions exclusive, with Cascaded checked at the start.
    m_layouts = new QActionGroup(this);
    const struct {
        const char *caption;
        const char *name;
        tCardLayout layout;
    } layouts[] = {{"Cards Cascaded", "CardsCascaded1", tCardLayout::Cascaded},
                   {"Cards Stacked Shallow", "CardsStackedShallow1", tCardLayout::StackedShallow},
                   {" Cards Stacked Deep", "CardsStackedDeep1", tCardLayout::StackedDeep}};
    for (const auto &l : layouts) {
        QAction *a = add(m_menu, QString::fromLatin1(l.caption), QString::fromLatin1(l.name),
                         [this, layout = l.layout] { SetLayout(layout); });
        a->setCheckable(true);
        a->setChecked(l.layout == tCardLayout::Cascaded);
        m_layouts->addAction(a);
    }
    add(m_menu, QStringLiteral("Realign Cards"), QStringLiteral("RealignCards1"), [this] { RealignCards(); });
    // Hidden from the menu but still reachable through Action("CardsDump1").
    add(m_menu, QStringLiteral("Cards Dump"), QStringLiteral("CardsDump1"), [this] { CardsDump(); })->setVisible(false);
    m_menu->addSeparator();
    QAction *full = add(m_menu, QStringLiteral("Full Card on Assignment"), QStringLiteral("FullCardOnAssignment1"),
                        [this](bool on) { m_settings.CardFull = on; });
    full->setCheckable(true);
    // The caption is left empty here; updateCaptions writes it with the current size.
    add(m_menu, QString(), QStringLiteral("PlantImageSizes1"), [this] {
        tSliderRequest r{QStringLiteral("Plant Card Image Sizes"),
                         QStringLiteral("New Size (25 to 100) as Per-Cent of Card Width..."),
                         5,
                         100,
                         25,
                         QStringLiteral("%"),
                         {30, 40, 50, 60, 70, 80, 90}};
        int value = m_settings.ImageSize;
        // The new size is applied only when the dialog is accepted and AcceptImageSize approves
        // the value.
        if (m_prompts.SliderQuery(r, value) && AcceptImageSize(value))
            SetImageSize(value);
    });
    add(m_menu, QString(), QStringLiteral("CardPageCount1"), [this] {
        tSliderRequest r{QStringLiteral("New Plant Card Count"),
                         QStringLiteral("Enter Required Card Count (1..%1)").arg(kMaxCards),
                         1,
                         kMaxCards,
                         1,
                         QStringLiteral(" Cards"),
                         {2, 4, 6, 8, 10, 12, 14}};
        int value = m_settings.CardPages;
        // Any accepted value goes to SetCardCount, which clamps it.
        if (m_prompts.SliderQuery(r, value))
            SetCardCount(value);
    });
    m_menu->addSeparator();
    add(m_menu, QStringLiteral("Roll Up All Cards"), QStringLiteral("RollUpAllCards1"), [this] { RollAllCards(true); });
    add(m_menu, QStringLiteral("Roll Down All Cards"), QStringLiteral("RollDownAllCards1"),
        [this] { RollAllCards(false); });
    add(m_menu, QStringLiteral("Show All Cards"), QStringLiteral("ShowAllCards1"), [this] { ShowAllCards(); });
    add(m_menu, QStringLiteral("Minimize All Cards"), QStringLiteral("MinimizeAllCards1"),
        [this] { MinimizeAllCards(); });
    m_closeMenu = m_menu->addMenu(QStringLiteral("Close Selection"));
    m_closeMenu->setObjectName(QStringLiteral("CloseSelectionMenu"));
    add(m_closeMenu, QStringLiteral("Close All Cards"), QStringLiteral("CloseAllCards1"), [this] { CloseAllCards(); });
    m_closeMenu->addSeparator();
    // CreateCards appends the card entries after this separator.
    m_entriesSeparator = m_menu->addSeparator();
    // Entry visibility and check marks are refreshed each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &TCardSet::updateMenu);
    // Runs after all named actions exist, since each caption update looks its action up by name.
    updateCaptions();
}

void TCardSet::updateCaptions()
{
    Action(QStringLiteral("PlantImageSizes1"))
        ->setText(QStringLiteral("Plant Image Sizes (%1%)...").arg(m_settings.ImageSize));
    Action(QStringLiteral("CardPageCount1"))
        ->setText(QStringLiteral("Card Page Count (%1)...").arg(m_settings.CardPages));
    Action(QStringLiteral("FullCardOnAssignment1"))->setChecked(m_settings.CardFull);
    for (QAction *a : m_layouts->actions())
        a->setChecked(false);
    const char *names[] = {"CardsCascaded1", "CardsStackedShallow1", "CardsStackedDeep1"};
    // The layout's integer value less one indexes names, so the three layouts must have the values
    // 1 to 3 in this order.
    Action(QString::fromLatin1(names[int(m_settings.Layout) - 1]))->setChecked(true);
}

void TCardSet::updateMenu()
{
    for (int n = 1; n <= Count(); ++n) {
        // Only active cards show their entries; the check mark means shown normally, not
        // minimised.
        const tCardState state = Card(n)->GetCardState();
        const bool active = state != tCardState::Inactive;
        for (QAction *a : {CardEntry(n), CloseEntry(n)}) {
            a->setVisible(active);
            a->setCheckable(true);
            a->setChecked(state == tCardState::Normal);
        }
    }
}

void TCardSet::applyFont(TCardForm *card)
{
    // Both the font family and its point size come from the settings.
    QFont font(m_settings.CardFont);
    font.setPointSize(m_settings.CardFontSize);
    card->SetInfoFont(font);
}

void TCardSet::CreateCards(int start, int end)
{
    // Numbering continues after the existing cards: with 3 cards, CreateCards(1, 5) makes cards 4
    // and 5 only.
    for (int n = std::max(start, Count() + 1); n <= end; ++n) {
        log(QStringLiteral("i CreateCards; Card #%1").arg(n));
        // Parented to the owner, which deletes cards left at shutdown; SetCardCount deletes
        // removed ones itself.
        auto *card = new TCardForm(n, m_hooks.card, m_owner);
        applyFont(card);
        card->ClearCard();
        card->SetCardLogMode(m_settings.LocalLog);
        card->SetFlatMode(m_flat);
        m_cards << card;
        QAction *entry = new QAction(QStringLiteral("Placeholder %1").arg(n), m_menu);
        entry->setObjectName(QStringLiteral("CardEntry%1").arg(n));
        // Hidden until CardBtnClick gives the card a plant.
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, [card] {
            // Toggles the card between shown and minimised.
            card->SetCardState(card->GetCardState() == tCardState::Normal ? tCardState::Minimised : tCardState::Normal);
        });
        m_menu->addAction(entry);
        m_entries << entry;
        QAction *close = m_closeMenu->addAction(QStringLiteral("Close Placeholder %1").arg(n));
        close->setObjectName(QStringLiteral("CloseCardEntry%1").arg(n));
        close->setVisible(false);
        connect(close, &QAction::triggered, this, [this, card, entry, close] {
            // Hides the card and both of its entries together.
            card->HideCard();
            entry->setVisible(false);
            close->setVisible(false);
        });
        m_closeEntries << close;
        card->SetImageSize(m_settings.ImageSize);
        // Lets pending non-input events run between cards.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QPoint TCardSet::origin() const
{
    // Without an OriginMonitor hook a 1024 by 768 area at 0,0 is used, and with no cards yet a
    // width of 430.
    const QRect monitor = m_hooks.OriginMonitor ? m_hooks.OriginMonitor() : QRect(0, 0, 1024, 768);
    const int width = m_cards.isEmpty() ? 430 : m_cards.first()->width();
    return CardOrigin(monitor, Count(), step(), width, m_settings.OriginTop);
}

void TCardSet::placeAll(const QPoint &first)
{
    // Every card gets a position derived from the first by its number and step(), whether it is
    // shown or not.
    for (int n = 1; n <= Count(); ++n)
        Card(n)->SetCardPos(CardPosition(first, n, step()));
}

void TCardSet::CardBtnClick()
{
    // Nothing is done unless a PageReady hook exists and reports the page ready.
    if (!m_hooks.PageReady || !m_hooks.PageReady())
        return;
    auto enable = [this](bool on) {
        if (m_hooks.EnableCreate)
            m_hooks.EnableCreate(on);
    };
    // Card creation stays off while a card is filled and is turned back on at every exit after
    // this point.
    enable(false);
    TCardForm *card = nullptr;
    // The first hidden card, in number order, takes the plant.
    for (TCardForm *c : m_cards)
        if (!c->isVisible()) {
            card = c;
            break;
        }
    if (!card) {
        m_prompts.Information(NoSpareCardsMessage());
        enable(true);
        return;
    }
    const int n = card->WhichCard();
    if (!card->Placed()) {
        // An unplaced card is offset from card 1 when card 1 has a position; otherwise the whole
        // set is laid out from the origin, card 1 included.
        if (n > 1 && Card(1)->Placed()) {
            card->SetCardPos(CardPosition(Card(1)->GetCardPos(), n, step()));
        } else {
            placeAll(origin());
        }
    }
    log(QStringLiteral("i CardButtonClick; Card #%1 located at %2:%3")
            .arg(n)
            .arg(card->GetCardPos().x())
            .arg(card->GetCardPos().y()));
    card->SetCardLogMode(m_settings.LocalLog);
    const tPlantInfo plant = m_hooks.PagePlant();
    // PrepareCard must come before InsertCardImages, which compares the photo's plant number with
    // the plant stored here.
    card->PrepareCard(plant, m_hooks.CardLabel(plant));
    log(QStringLiteral("i CardButtonClick; Card #%1: %2 Images")
            .arg(n)
            .arg(m_hooks.PhotoCount ? m_hooks.PhotoCount() : 0));
    // Without a PagePhoto hook an empty file name is passed, which leaves the card with "No Photo"
    // and no image tab.
    const QPair<QString, QString> photo = m_hooks.PagePhoto ? m_hooks.PagePhoto() : QPair<QString, QString>();
    card->InsertCardImages(photo.first, photo.second);
    log(QStringLiteral("i CardButtonClick; Card #%1: Finalising").arg(n));
    card->SetRollDelta(m_settings.RollDelta);
    // Opens expanded when "Full Card on Assignment" is on and reduced otherwise.
    card->DisplayCard(m_settings.CardFull ? tCardMode::More : tCardMode::Less);
    // Menu texts are set after PrepareCard has given the card its title.
    const QString text = CardMenuText(plant.PlantNumber, card->GetCardTitle());
    CardEntry(n)->setText(text);
    CardEntry(n)->setVisible(true);
    CloseEntry(n)->setText(QLatin1String("Close ") + text);
    CloseEntry(n)->setVisible(true);
    enable(true);
}

void TCardSet::SetLayout(tCardLayout layout)
{
    m_settings.Layout = layout;
    updateCaptions();
    RealignCards();
}

void TCardSet::RealignCards()
{
    if (m_cards.isEmpty())
        return;
    // Each shown active card is minimised, then restored in card order in a second pass, before
    // all are repositioned.
    for (TCardForm *c : m_cards)
        if (c->IsActiveCard() && c->isVisible())
            c->SetCardState(tCardState::Minimised);
    for (TCardForm *c : m_cards)
        if (c->IsActiveCard() && c->isVisible())
            c->SetCardState(tCardState::Normal);
    // Card 1's current position is kept as the anchor when it has one; otherwise the origin is
    // used.
    placeAll(Card(1)->Placed() ? Card(1)->GetCardPos() : origin());
}

void TCardSet::RollAllCards(bool up)
{
    for (TCardForm *c : m_cards)
        c->RollDownCard(up);
}

void TCardSet::ShowAllCards()
{
    for (TCardForm *c : m_cards)
        if (c->IsActiveCard())
            c->SetCardState(tCardState::Normal);
}

void TCardSet::MinimizeAllCards()
{
    for (TCardForm *c : m_cards)
        if (c->IsActiveCard())
            c->SetCardState(tCardState::Minimised);
}

void TCardSet::CloseAllCards()
{
    for (int n = 1; n <= Count(); ++n) {
        // Every card and its two entries are hidden, whether active or not.
        Card(n)->HideCard();
        CardEntry(n)->setVisible(false);
        CloseEntry(n)->setVisible(false);
    }
}

void TCardSet::SetCardCount(int count)
{
    // Cards are removed from the end: going from 6 to 4 deletes cards 6 and 5 with both entries of
    // each, then CreateCards adds any missing ones.
    count = ClampCardPages(count);
    while (Count() > count) {
        TCardForm *card = m_cards.takeLast();
        card->HideCard();
        // Hiding first clears the card and stores its position before it is deleted.
        delete card;
        delete m_entries.takeLast();
        delete m_closeEntries.takeLast();
    }
    // Stored before CreateCards and updateCaptions, so the count caption shows the new value.
    m_settings.CardPages = count;
    CreateCards(1, count);
    updateCaptions();
    RealignCards();
}

void TCardSet::SetImageSize(int percent)
{
    m_settings.ImageSize = percent;
    // Applied without a range check; the menu path checks with AcceptImageSize first.
    for (TCardForm *c : m_cards)
        c->SetImageSize(percent);
    updateCaptions();
}

void TCardSet::SetLogMode(bool on)
{
    m_settings.LocalLog = on;
    for (TCardForm *c : m_cards)
        c->SetCardLogMode(on);
}

void TCardSet::SetFlatMode(bool flat)
{
    m_flat = flat;
    for (TCardForm *c : m_cards)
        c->SetFlatMode(flat);
}

void TCardSet::CardsDump()
{
    for (TCardForm *c : m_cards)
        log(QString::asprintf("i Card #%-2d Monitor:%d Left:%-5d Top:%-5d", c->WhichCard(), c->MonitorNo(),
                              c->GetCardPos().x(), c->GetCardPos().y()));
    // A rule of 39 dashes ends the dump.
    log(QString(39, QLatin1Char('-')));
}

void TCardSet::KeepCardsOnScreen()
{
    for (TCardForm *c : m_cards)
        if (c->Placed())
            c->SetCardPos(c->GetCardPos());
}

void TCardSet::PopupMenu(const QPoint &at) { m_menu->popup(at); }

void TCardSet::GetPreferences(const TPrefsStore &store)
{
    ReadCardSettings(store, m_settings);
    for (TCardForm *c : m_cards) {
        applyFont(c);
        c->SetCardLogMode(m_settings.LocalLog);
    }
    // The count is changed only when it differs, since SetCardCount also realigns every card.
    if (Count() != m_settings.CardPages)
        SetCardCount(m_settings.CardPages);
    // Always applied, so each card and the caption take the size just read.
    SetImageSize(m_settings.ImageSize);
    updateCaptions();
}

void TCardSet::SavePreferences(TPrefsStore &store) const { WriteCardSettings(store, m_settings); }

void TCardSet::RestoreDefaults()
{
    RestoreCardDefaults(m_settings);
    // SetCardCount also refreshes the captions and realigns the cards.
    SetCardCount(m_settings.CardPages);
}
