// CardSet: the plant cards of the Selected Plant page. It creates the cards
// ("CardPages" of them), fills the first free one with the page's plant,
// places them in one of three layouts, keeps the "Plant Card Management"
// menu with its "Close Selection" submenu and an entry per card, and reads
// and writes the section "CardSettings".
#pragma once

#include "core/labels/CardRules.h"
#include "gui/labels/CardForm.h"

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class TPrefsStore;
class TPrompts;

struct tCardSetHooks {
    tCardHooks card;
    // The page holds a plant (more than four lines, "#" in the first).
    std::function<bool()> PageReady;
    std::function<tPlantInfo()> PagePlant;
    // The label of a plant as a card shows it (title "#n").
    std::function<tPlantLabel(const tPlantInfo &plant)> CardLabel;
    // The page's current photo and its courtesy hint (empty without photos),
    // and how many photos the plant has.
    std::function<QPair<QString, QString>()> PagePhoto;
    std::function<int()> PhotoCount;
    // The monitor area the first card is placed on.
    std::function<QRect()> OriginMonitor;
    // A detail line of the Selected Plant page ("i " lines).
    std::function<void(const QString &line)> PageLog;
    // The "Plant Card" button and "Create Plant Card" entry.
    std::function<void(bool enabled)> EnableCreate;
};

class TCardSet : public QObject {
    Q_OBJECT
public:
    TCardSet(TPrompts &prompts, const tCardSetHooks &hooks, QWidget *owner);
    ~TCardSet() override;

    void CreateCards(int start, int end);
    // Fills the first free card with the page's plant; says so when every
    // card is in use.
    void CardBtnClick();
    void SetLayout(tCardLayout layout);
    void RealignCards();
    void RollAllCards(bool up);
    void ShowAllCards();
    void MinimizeAllCards();
    void CloseAllCards();
    // A new count: surplus cards closed and destroyed from the highest
    // number down, missing ones created; then all realigned.
    void SetCardCount(int count);
    void SetImageSize(int percent);
    void SetLogMode(bool on);
    // The flat look for every card's buttons, new cards included.
    void SetFlatMode(bool flat);
    void CardsDump();
    // Cards left off every screen (a monitor went away) come back onto one.
    void KeepCardsOnScreen();

    // The "Plant Card Management" menu, at the mouse position.
    void PopupMenu(const QPoint &at);
    QMenu *Menu() const { return m_menu; }
    QMenu *CloseSelectionMenu() const { return m_closeMenu; }
    QAction *Action(const QString &objectName) const;
    int Count() const { return m_cards.size(); }
    TCardForm *Card(int n) const { return n >= 1 && n <= m_cards.size() ? m_cards.at(n - 1) : nullptr; }
    QAction *CardEntry(int n) const { return n >= 1 && n <= m_entries.size() ? m_entries.at(n - 1) : nullptr; }
    QAction *CloseEntry(int n) const
    {
        return n >= 1 && n <= m_closeEntries.size() ? m_closeEntries.at(n - 1) : nullptr;
    }
    const tCardSettings &Settings() const { return m_settings; }

    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();

private:
    void buildMenu();
    void updateMenu();
    void updateCaptions();
    void log(const QString &text);
    QPoint step() const { return CardLayoutStep(m_settings.Layout, m_settings); }
    QPoint origin() const;
    void placeAll(const QPoint &first);
    void applyFont(TCardForm *card);

    TPrompts &m_prompts;
    tCardSetHooks m_hooks;
    QWidget *m_owner;
    tCardSettings m_settings;
    QList<TCardForm *> m_cards;
    QList<QAction *> m_entries;
    QList<QAction *> m_closeEntries;
    QMenu *m_menu = nullptr;
    QMenu *m_closeMenu = nullptr;
    QActionGroup *m_layouts = nullptr;
    QAction *m_entriesSeparator = nullptr;
    bool m_flat = false;
};
