// CardUnit: one plant card TCardForm, a small stay-on-top window that holds
// one plant: its label and thumbnail at the top and, when expanded, its
// description ("Plant Information") and photo ("Plant Image"). A card is
// never destroyed by the user: closing hides it and frees it for the next
// plant. The card set (CardSet.h) creates, places and fills the cards.
#pragma once

#include "core/db/PlantTable.h"
#include "core/labels/CardRules.h"
#include "core/labels/LabelLines.h"
#include "gui/labels/LabelLook.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QPushButton;
class RichPage;
class TTextEditPage;

// What a card needs of the program.
struct tCardHooks {
    // Writes the description block of the plant into the page.
    std::function<void(RichPage &page, const tPlantInfo &plant)> WriteDescription;
    // Loads a picture fitted into the box (an empty image when it cannot).
    std::function<QImage(const QString &file, const QSize &box)> LoadImage;
    std::function<void(const QString &line)> Log;
    // The double click on the information text.
    std::function<void(RichPage &page)> ShowInSelectedPlant;
    // "Append (Transfer) to NoteBook": false when the notebook is full.
    std::function<bool(int plant)> AddToNoteBook;
    std::function<void()> NoteBookFull;
    std::function<void(const QString &file, int plant)> PhotoInformation;
    // The screens' available areas, for keeping the card on one.
    std::function<QList<QRect>()> Screens;
};

class TCardForm : public QWidget {
    Q_OBJECT
public:
    TCardForm(int which, const tCardHooks &hooks, QWidget *owner);
    ~TCardForm() override;

    void PrepareCard(const tPlantInfo &plant, const tPlantLabel &label);
    void InsertCardImages(const QString &fileName, const QString &hintStr);
    void DisplayCard(tCardMode mode);
    void SetCardState(tCardState state);
    tCardState GetCardState() const;
    void ClearCard();
    void HideCard();
    void RollDownCard(bool downMode);
    void SetCardPos(const QPoint &pos);
    QPoint GetCardPos() const { return m_cardTopLeft; }
    // MonitorNo: the monitor the card was last placed on, -1 until it is.
    void DefineMonitor(int which) { m_monitorNo = which; }
    int MonitorNo() const { return m_monitorNo; }
    // The flat look for the card's buttons.
    void SetFlatMode(bool flat);
    bool FirstShow() const { return m_firstShow; }
    void SetImageSize(int percent);
    void SetCardLogMode(bool on) { m_localLog = on; }
    void SetRollDelta(int delta) { m_rdelta = CardRollDelta(delta); }
    void SetInfoFont(const QFont &font);
    QString GetCardTitle() const { return windowTitle(); }
    bool IsActiveCard() const { return ::IsActiveCard(windowTitle()); }
    bool IsCardVisible() const { return IsActiveCard() && GetCardState() == tCardState::Normal; }
    bool IsExpanded() const;
    // Toggles expanded and reduced ("More..." / "Less...").
    void MoreButtonClick();

    int WhichCard() const { return m_which; }
    int PlantNum() const { return m_plant.PlantNumber; }
    bool Placed() const { return m_cardTopLeft.x() != kUnplacedCard; }
    int MinimumHeight() const { return m_minimumHeight; }
    int NormalHeight() const { return m_normalHeight; }
    QString ImageFilename() const { return m_imageFile; }
    bool PhotoMarker() const { return m_photoMarker; }
    QLabel *Thumbnail() const { return m_thumb; }
    QLabel *NoPhotoLabel() const { return m_noPhoto; }
    QTextEdit *LabelRichEdit() const { return m_label; }
    QTextEdit *CardRichEdit() const { return m_info; }
    QTabWidget *Tabs() const { return m_tabs; }
    QToolButton *MoreButton() const { return m_more; }
    QPushButton *CloseButton() const { return m_close; }
    QMenu *CardMenu() const { return m_menu; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    void log(const QString &text);
    void expand(bool more);
    void rollTo(int height);
    void applySizeRules();
    void rememberPosition(const QPoint &at);
    void fitPhoto();
    void copyAll(QTextEdit *edit);

    tCardHooks m_hooks;
    int m_which;
    tPlantInfo m_plant;
    bool m_firstShow = true;
    QPoint m_cardTopLeft{kUnplacedCard, kUnplacedCard};
    int m_normalHeight = 600;
    int m_minimumHeight = 0;
    int m_minimumWidth = 430;
    int m_deltaHeight = 0;
    int m_rdelta = 20;
    int m_monitorNo = -1;
    int m_imagePercent = 80;
    bool m_localLog = true;
    bool m_photoMarker = false;
    QString m_imageFile;
    QImage m_photo;

    QWidget *m_top = nullptr;
    QLabel *m_thumb = nullptr;
    QLabel *m_noPhoto = nullptr;
    QTextEdit *m_label = nullptr;
    QToolButton *m_more = nullptr;
    QPushButton *m_close = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTextEdit *m_info = nullptr;
    QWidget *m_imageTab = nullptr;
    QLabel *m_photoBox = nullptr;
    QLabel *m_marker = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_lessAction = nullptr;
    std::unique_ptr<TTextEditPage> m_page;
};
