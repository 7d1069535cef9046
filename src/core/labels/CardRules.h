// CardRules: the rules of the plant cards that hold no window: which title
// makes a card active, the card states, the layout steps and where the first
// card goes, the text of a card's menu entries, the cards' preferences
// (section "CardSettings") and the rule that keeps a card on a screen.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class TPrefsStore;

// The most cards there can be.
constexpr int kMaxCards = 16;
// The position of a card that has never been placed.
constexpr int kUnplacedCard = 32767;

// GetCardState: 0 inactive (no plant title), 1 minimised, 2 normal.
enum class tCardState : int { Inactive = 0, Minimised = 1, Normal = 2 };

// The layouts of the card set, numbered as the preferences keep them.
enum class tCardLayout : int { Cascaded = 1, StackedShallow = 2, StackedDeep = 3 };

// DisplayCard modes.
enum class tCardMode : int { None = 0, Less = 1, More = 2 };
QString CardModeName(tCardMode mode); // "None", "Less", "More"

struct tCardSettings {
    bool LocalLog = true;                                 // "LocalLog": the "c " detail lines
    int CardPages = 8;                                    // "CardPages": 1..16
    QString CardFont = QStringLiteral("Times New Roman"); // "CardFont"
    int CardFontSize = 9;                                 // "Cardfontsize": 8..14
    int CardIncX = 20;                                    // "CardIncX"
    int CardIncY = 25;                                    // "CardIncY"
    int CardStackY = 200;                                 // "CardStackY"
    bool CardFull = false;                                // "CardFull": "Full Card on Assignment"
    int RollDelta = -1;                                   // "RollDelta": negative means 20
    int ImageSize = 80;                                   // "ImageSize": 25..100 per cent
    tCardLayout Layout = tCardLayout::Cascaded;           // not stored
    int OriginTop = 50;                                   // the first card's distance below the monitor top
};

// Out-of-range values are brought back: the counts and sizes clamped, an
// image size outside 25..100 left at its previous value.
void ReadCardSettings(const TPrefsStore &store, tCardSettings &s);
void WriteCardSettings(TPrefsStore &store, const tCardSettings &s);
// What "Restore Defaults" of the Selected Plant page sets.
void RestoreCardDefaults(tCardSettings &s);
int ClampCardPages(int count);
// An image size is taken only above 24 and up to 100.
bool AcceptImageSize(int percent);

// A title names a plant when it has five characters or more, begins with
// "#" and contains ": ".
bool IsActiveCard(const QString &title);

// The step from one card to the next in a layout.
QPoint CardLayoutStep(tCardLayout layout, const tCardSettings &s);
// Where card 1 goes on `monitor` so that `count` cards stepped by `step`
// end at its right edge.
QPoint CardOrigin(const QRect &monitor, int count, const QPoint &step, int cardWidth, int originTop);
// Card n (1-based) placed from card 1's position.
inline QPoint CardPosition(const QPoint &first, int n, const QPoint &step) { return first + step * (n - 1); }

// The roll step of a card: a negative delta means 20.
inline int CardRollDelta(int delta) { return delta < 0 ? 20 : delta; }

// The text of a card's pop-up entry: the title after blanks that line up
// plant numbers of one to five digits.
QString CardMenuText(int plant, const QString &title);

// A card whose frame would lie off every screen is moved onto the screen
// nearest to it, inside that screen's edges; a card that shows on some screen
// stays where it is.
QPoint KeepCardOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens);

// The number of the monitor a card is on (its index in `screens`): the one
// that shows the most of it, or, for a card off every screen, the nearest;
// -1 when there are no screens.
int CardMonitor(const QPoint &pos, const QSize &size, const QList<QRect> &screens);

// "SORRY: No spare Cards available!" with its second part.
QString NoSpareCardsMessage();
