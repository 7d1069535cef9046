/*
 * Builds and runs one plant card window: a fixed-width top panel with thumbnail, label text and
 * More/Close buttons, above a tab widget that holds the description text and, when a full-size
 * photo exists, a scaled photo. A card is filled by PrepareCard, then InsertCardImages, then shown
 * by DisplayCard; InsertCardImages compares the photo's plant number with the plant that
 * PrepareCard stored, so that order matters. The window title marks the card active, and
 * ClearCard, HideCard and closing reset the card so the same window serves the next plant. The
 * position is tracked in m_cardTopLeft through moves and SetCardPos, and expanding or reducing
 * rolls the height in steps of m_rdelta.
 */
#include "gui/labels/CardForm.h"

#include "core/help/HelpContexts.h"
#include "core/photos/PhotoNames.h"
#include "gui/info/TextEditPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Side of the square box shared by the thumbnail and the "No Photo" label; loaded thumbnails are
// scaled to fit inside it with their aspect ratio kept.
constexpr int kThumbBox = 150;
// Fixed height of the top panel, and also the card's minimum height, which is the height it rolls
// to when reduced.
constexpr int kTopPanelHeight = 166;
// Width used to lay out the label text and the Close button; it matches the m_minimumWidth default
// that the card's width is fixed to.
constexpr int kCardWidth = 430;

// The full-size photo of a thumbnail name: a name (without folder) longer
// than ten characters with "T" before its extension loses that "T".
QString fullSizeName(const QString &file)
{
    const QString name = PhotoFileOnly(file);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The length test counts the whole name with its extension: "flowers12T.jpg" (14 characters)
    // gives "flowers12.jpg", while "aT.jpg" (6) is returned unchanged; dot > 0 also rejects names
    // with no extension or starting with the dot.
    if (name.size() > 10 && dot > 0 && name.at(dot - 1).toUpper() == QLatin1Char('T'))
        return PhotoFolderOf(file) + name.left(dot - 1) + name.mid(dot);
    return file;
}

// The thumbnail of a photo: "T" before the extension unless it is there.
QString thumbnailOf(const QString &file)
{
    const QString name = PhotoFileOnly(file);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Unlike fullSizeName there is no length test here, so any name whose stem ends in "t" or "T"
    // already counts as a thumbnail and is returned as is.
    if (dot > 0 && name.at(dot - 1).toUpper() == QLatin1Char('T'))
        return file;
    return ThumbnailName(file);
}

} // namespace

// The whole widget tree is built before m_page, because the page wraps m_info; the window starts
// stay-on-top, matching the checked "Stay On Top" action.
TCardForm::TCardForm(int which, const tCardHooks &hooks, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_hooks(hooks), m_which(which)
{
    setObjectName(QStringLiteral("CardForm%1").arg(which));
    setProperty("helpContext", int(HelpContext::PlantCards)); // F1 on a card
    // Closing must never delete the card; closeEvent ignores the close and hides the card instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildLayout();
    buildMenu();
    m_page = std::make_unique<TTextEditPage>(m_info);
    // Height the description area needs beyond the top panel, taken from the information font:
    // with a 16-pixel line height this is 38 + 48 = 86. SetInfoFont recomputes it.
    m_deltaHeight = 38 + 3 * QFontMetrics(m_info->font()).height();
    setFixedWidth(m_minimumWidth);
    m_minimumHeight = kTopPanelHeight;
    setMinimumHeight(m_minimumHeight);
    resize(m_minimumWidth, m_normalHeight);
    // Parks the card at kUnplacedCard so Placed() reports false until SetCardPos gives it a
    // position.
    move(kUnplacedCard, kUnplacedCard);
    // Starts with no title, so the card counts as inactive until PrepareCard gives it a label.
    ClearCard();
}

TCardForm::~TCardForm() = default;

void TCardForm::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With no constraint, rollTo and the maximum-height lock in expand drive the window height
    // rather than the layout's size hints.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("CardTopPanel"));
    m_top->setFixedHeight(kTopPanelHeight);
    m_noPhoto = new QLabel(QStringLiteral("No Photo"), m_top);
    m_noPhoto->setObjectName(QStringLiteral("NoPhotoLabel"));
    m_noPhoto->setGeometry(8, 8, kThumbBox, kThumbBox);
    m_noPhoto->setAlignment(Qt::AlignCenter);
    m_noPhoto->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    m_thumb = new QLabel(m_top);
    m_thumb->setObjectName(QStringLiteral("CardThumbnail"));
    m_thumb->setGeometry(8, 8, kThumbBox, kThumbBox);
    m_thumb->setAlignment(Qt::AlignCenter);
    m_label = new QTextEdit(m_top);
    m_label->setObjectName(QStringLiteral("LabelRichEdit"));
    m_label->setReadOnly(true);
    m_label->setFont(QFont(QStringLiteral("Arial")));
    // Placed right of the thumbnail with 8-pixel gaps: x = 8 + 150 + 8 = 166 and width 430 - 150 -
    // 24 = 256, ending 8 pixels before the card's right edge.
    m_label->setGeometry(8 + kThumbBox + 8, 8, kCardWidth - kThumbBox - 24, 118);
    m_more = new QToolButton(m_top);
    m_more->setObjectName(QStringLiteral("MoreButton"));
    m_more->setText(QStringLiteral("More..."));
    m_more->setCheckable(true);
    m_more->setToolTip(QStringLiteral("Reduce/Restore the Plant Card (Ctrl+R)"));
    m_more->setGeometry(8 + kThumbBox + 8, 132, 90, 26);
    connect(m_more, &QToolButton::clicked, this, [this](bool down) {
        // By the time clicked fires the button has already toggled, so an inactive card puts the
        // check back and keeps its size.
        if (!IsActiveCard()) {
            m_more->setChecked(!down);
            return;
        }
        expand(down);
    });
    m_close = new QPushButton(QStringLiteral("Close"), m_top);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setToolTip(QStringLiteral("Close this Plant Card (Ctrl+M)"));
    // Right-aligned: 430 - 8 - 90 = 332, which leaves an 8-pixel margin.
    m_close->setGeometry(kCardWidth - 8 - 90, 132, 90, 26);
    connect(m_close, &QPushButton::clicked, this, &TCardForm::HideCard);
    layout->addWidget(m_top);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("CardTabs"));
    m_info = new QTextEdit(m_tabs);
    m_info->setObjectName(QStringLiteral("CardRichEdit"));
    m_info->setReadOnly(true);
    m_info->setLineWrapMode(QTextEdit::NoWrap);
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sits on the viewport because that is where QTextEdit receives mouse clicks;
    // eventFilter uses it for the double click.
    m_info->viewport()->installEventFilter(this);
    m_tabs->addTab(m_info, QStringLiteral("Plant Information"));
    m_imageTab = new QWidget(m_tabs);
    m_imageTab->setObjectName(QStringLiteral("CardImageTab"));
    // Filtered so that every resize of the image tab refits the photo.
    m_imageTab->installEventFilter(this);
    m_photoBox = new QLabel(m_imageTab);
    m_photoBox->setObjectName(QStringLiteral("CardPhoto"));
    m_photoBox->setScaledContents(true);
    m_photoBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drawn over the top-left of the photo when the photo carries another plant's number; fitPhoto
    // places it and shows or hides it.
    m_marker = new QLabel(QStringLiteral("Related Plant Image"), m_imageTab);
    m_marker->setObjectName(QStringLiteral("RelatedPlantMarker"));
    m_marker->setStyleSheet(QStringLiteral("background: #ffffe0; color: black; font-size: 7pt;"));
    m_marker->adjustSize();
    m_marker->hide();
    // Stretch 1 gives the tabs all the height beyond the fixed top panel.
    layout->addWidget(m_tabs, 1);
}

void TCardForm::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("CardMenu"));
    // Each action with a key sequence is also added to the card itself with window context, so its
    // shortcut works while the card is the active window even with the menu closed.
    auto add = [this](const QString &caption, const QString &name, const QString &keys, auto slot) {
        QAction *a = m_menu->addAction(caption);
        a->setObjectName(name);
        if (!keys.isEmpty()) {
            a->setShortcut(QKeySequence(keys));
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Show Plant in Selected Plant Page"), QStringLiteral("ShowPlantInSelectedPlant1"),
        QStringLiteral("Ctrl+S"), [this] {
            // More than three lines is taken as a written description; with fewer nothing is sent.
            if (m_page->LineCount() > 3 && m_hooks.ShowInSelectedPlant) {
                m_page->SetSelection(1, 1);
                m_hooks.ShowInSelectedPlant(*m_page);
            }
        });
    m_menu->addSeparator();
    add(QStringLiteral("Copy Information Selection"), QStringLiteral("CopyInformationSelection1"),
        QStringLiteral("Ctrl+C"), [this] { m_info->copy(); });
    add(QStringLiteral("Copy Information All"), QStringLiteral("CopyInformationAll1"), QStringLiteral("Ctrl+A"),
        [this] { copyAll(m_info); });
    add(QStringLiteral("Copy Label Selection"), QStringLiteral("CopyLabelSelection1"), QStringLiteral("Ctrl+Alt+C"),
        [this] { m_label->copy(); });
    add(QStringLiteral("Copy Label All"), QStringLiteral("CopyLabelAll1"), QStringLiteral("Ctrl+Alt+A"),
        [this] { copyAll(m_label); });
    m_menu->addSeparator();
    add(QStringLiteral("Append (Transfer) to NoteBook"), QStringLiteral("TransferToNoteBook1"),
        QStringLiteral("Ctrl+T"), [this] {
            log(QStringLiteral("c CardForm #%1; Transfer Plant #%2").arg(m_which).arg(m_plant.PlantNumber));
            // NoteBookFull is called only when the plant number is positive, an AddToNoteBook hook
            // is set and it returns false.
            if (m_page->LineCount() > 2 && m_plant.PlantNumber > 0 && m_hooks.AddToNoteBook &&
                !m_hooks.AddToNoteBook(m_plant.PlantNumber) && m_hooks.NoteBookFull)
                m_hooks.NoteBookFull();
        });
    QAction *top = add(QStringLiteral("Stay On Top"), QStringLiteral("StayOnTop1"), QString(), [this](bool on) {
        // In Qt, changing the flags of a shown window hides it, so visibility and position are
        // saved first and restored afterwards.
        const bool shown = isVisible();
        const QPoint at = pos();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) {
            move(at);
            show();
        }
    });
    top->setCheckable(true);
    top->setChecked(true);
    // Kept so expand can give this menu entry the same caption as the button.
    m_lessAction = add(QStringLiteral("Less..."), QStringLiteral("LessMore1"), QStringLiteral("Ctrl+R"), [this] {
        if (IsActiveCard()) {
            // The menu path toggles the button by hand, since no click happened on it.
            m_more->setChecked(!m_more->isChecked());
            expand(m_more->isChecked());
        }
    });
    add(QStringLiteral("Close Card"), QStringLiteral("CloseCard1"), QStringLiteral("Ctrl+M"), [this] { HideCard(); });

    // The card background, the label and the information text share one context menu, popped up at
    // the click point mapped to screen coordinates.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_info)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { m_menu->popup(w->mapToGlobal(at)); });
    }

    auto *photoMenu = new QMenu(this);
    photoMenu->setObjectName(QStringLiteral("CardPhotoMenu"));
    connect(photoMenu->addAction(QStringLiteral("Copy Image to Clipboard")), &QAction::triggered, this, [this] {
        // Copies only when a photo is loaded and its box is shown.
        if (!m_photo.isNull() && m_photoBox->isVisible())
            QApplication::clipboard()->setImage(m_photo);
    });
    connect(photoMenu->addAction(QStringLiteral("Copy Image Filename to Clipboard")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(m_imageFile); });
    connect(photoMenu->addAction(QStringLiteral("Photo Information")), &QAction::triggered, this, [this] {
        if (m_hooks.PhotoInformation)
            m_hooks.PhotoInformation(m_photoBox->isVisible() ? m_imageFile : QString(), m_plant.PlantNumber);
    });
    connect(m_photoBox, &QWidget::customContextMenuRequested, this,
            [this, photoMenu](const QPoint &at) { photoMenu->popup(m_photoBox->mapToGlobal(at)); });
}

// Selects all and copies, then collapses the selection at the cursor so the text is not left
// highlighted.
void TCardForm::copyAll(QTextEdit *edit)
{
    edit->selectAll();
    edit->copy();
    QTextCursor c = edit->textCursor();
    c.clearSelection();
    edit->setTextCursor(c);
}

void TCardForm::log(const QString &text)
{
    // Logs only while the card's log mode is on and a Log hook is set.
    if (m_localLog && m_hooks.Log)
        m_hooks.Log(text);
}

void TCardForm::SetInfoFont(const QFont &font)
{
    m_info->setFont(font);
    // Keeps the page writer in step with the widget font: family and point size come from the
    // font, while the other tFontSpec fields and the emphasis settings take fixed values.
    m_page->SetFonts(tFontSpec{font.family(), font.pointSize(), false, false, 0}, tEmphasisSettings{});
    // Same formula as in the constructor, so expand and applySizeRules use the new font's line
    // height.
    m_deltaHeight = 38 + 3 * QFontMetrics(font).height();
}

void TCardForm::ClearCard()
{
    m_label->clear();
    m_info->clear();
    m_thumb->hide();
    m_thumb->setToolTip(QString());
    m_thumb->clear();
    m_noPhoto->show();
    setWindowTitle(QString());
    m_plant = tPlantInfo{};
    m_photoMarker = false;
    m_marker->hide();
}

void TCardForm::PrepareCard(const tPlantInfo &plant, const tPlantLabel &label)
{
    log(QStringLiteral("c CardForm #%1; PrepareCard: Plant #%2").arg(m_which).arg(plant.PlantNumber));
    // Clearing first removes the previous plant's text, thumbnail and marker, even when the new
    // label is empty.
    ClearCard();
    // Switches to the description tab, so a new plant never opens on the previous photo's tab.
    m_tabs->setCurrentIndex(0);
    if (m_hooks.WriteDescription)
        m_hooks.WriteDescription(*m_page, plant);
    // Scrolls back to the top after writing, so the card opens at the start of the description.
    m_info->moveCursor(QTextCursor::Start);
    if (!label.IsEmpty()) {
        // The title is what IsActiveCard reads; with an empty label it stays as ClearCard left it.
        setWindowTitle(label.caption);
        tLabelLook look;
        look.emphasisFace = QStringLiteral("Arial");
        look.nameColour = Qt::blue;
        look.commonColour = Qt::darkGreen;
        WriteLabelLines(m_label, label.lines, look);
        // The name is the caption after the title and the two characters that follow it: with a
        // 4-character title it starts at index 6.
        const QString name = label.caption.mid(label.title.size() + 2);
        m_label->setToolTip(QStringLiteral("Plant Label for:\r\"%1\"").arg(name));
    }
    // Stored after ClearCard has reset m_plant; InsertCardImages reads this plant number for the
    // marker.
    m_plant = plant;
    log(QStringLiteral("c CardForm #%1; PrepareCard: Finished").arg(m_which));
}

void TCardForm::InsertCardImages(const QString &fileName, const QString &hintStr)
{
    log(QStringLiteral("c CardForm #%1; InsertImages for %2").arg(m_which).arg(fileName));
    // fileName may name a thumbnail or a full-size photo; the photo tab depends on the full-size
    // file existing, the thumbnail only on the given file.
    const bool exists = !fileName.isEmpty() && QFileInfo::exists(fileName);
    const QString full = exists ? fullSizeName(fileName) : QString();
    const int imageTab = m_tabs->indexOf(m_imageTab);
    if (exists && QFileInfo::exists(full)) {
        m_imageFile = full;
        // The tab is removed whenever no full-size photo exists, so it is added back only when
        // absent, which avoids a second copy.
        if (imageTab < 0)
            m_tabs->addTab(m_imageTab, QStringLiteral("Plant Image"));
        // Loaded fitted into 1024 by 1024, then scaled again by fitPhoto to the tab width.
        m_photo = m_hooks.LoadImage ? m_hooks.LoadImage(full, QSize(1024, 1024)) : QImage();
        m_photoBox->setPixmap(QPixmap::fromImage(m_photo));
        m_photoBox->show();
        // The marker flags a photo whose file name gives a plant number other than this card's,
        // using the m_plant that PrepareCard set.
        m_photoMarker = PhotoPlantNumber(PhotoFileOnly(full)) != m_plant.PlantNumber;
        fitPhoto();
    } else {
        if (imageTab >= 0)
            m_tabs->removeTab(imageTab);
        m_photoBox->hide();
        m_marker->hide();
        m_photo = QImage();
        m_imageFile.clear();
    }

    // Hidden first, so a missing file or a failed load leaves the "No Photo" label in view.
    m_thumb->hide();
    if (exists) {
        m_thumb->setToolTip(QString());
        QString thumb = thumbnailOf(fileName);
        // Falls back to the given file itself when no thumbnail file exists.
        if (!QFileInfo::exists(thumb))
            thumb = fileName;
        const QImage image = m_hooks.LoadImage ? m_hooks.LoadImage(thumb, QSize(kThumbBox, kThumbBox)) : QImage();
        if (!image.isNull()) {
            m_thumb->setPixmap(
                QPixmap::fromImage(image.scaled(kThumbBox, kThumbBox, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_thumb->setToolTip(hintStr);
            m_thumb->show();
        }
    }
    // Exactly one of the thumbnail and the "No Photo" label ends up shown.
    m_noPhoto->setVisible(m_thumb->isHidden());
}

void TCardForm::fitPhoto()
{
    // Nothing to fit when no photo is loaded or the image tab is not in the tab widget.
    if (m_photo.isNull() || m_tabs->indexOf(m_imageTab) < 0)
        return;
    // The photo's longer side gets m_imagePercent of the tab width: with a 500-pixel tab at 80%
    // base is 400, so a 1200 by 800 photo (r = 1.5) becomes 400 by 267 at x = 50, and a 600 by 900
    // one becomes 267 by 400 at x = 116. The max calls keep base and the divisor at least 1.
    const int base = std::max(1, m_imageTab->width() * m_imagePercent / 100);
    const double r = double(m_photo.width()) / std::max(1, m_photo.height());
    int w = base, h = base;
    if (r >= 1)
        h = int(std::lround(base / r));
    else
        w = int(std::lround(r * base));
    const int x = (m_imageTab->width() - w) / 2;
    m_photoBox->setGeometry(x, 4, w, h);
    // The marker sits one pixel inside the photo's top-left corner and is raised above it.
    m_marker->move(x + 1, 5);
    m_marker->setVisible(m_photoMarker);
    m_marker->raise();
}

void TCardForm::SetImageSize(int percent)
{
    // Not range-checked here; a photo already on show is refitted at once.
    m_imagePercent = percent;
    fitPhoto();
}

bool TCardForm::IsExpanded() const { return m_more->isChecked(); }

void TCardForm::rollTo(int target)
{
    // A step of zero or less means no animation: one resize straight to the target.
    if (m_rdelta <= 0) {
        resize(width(), target);
        return;
    }
    while (height() != target) {
        const int before = height();
        // Steps by m_rdelta without passing the target: from 166 to 400 with steps of 20 the
        // heights are 186, 206, ..., 386, then 400.
        const int next =
            height() < target ? std::min(target, height() + m_rdelta) : std::max(target, height() - m_rdelta);
        resize(width(), next);
        // Lets each step repaint without taking user input in the middle of the roll.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (height() == before)
            break; // the window manager refuses the size: stop rather than spin
    }
}

void TCardForm::expand(bool more)
{
    // Sets the button state explicitly, so the menu, RollDownCard and DisplayCard paths leave it
    // matching the mode.
    m_more->setChecked(more);
    const QString caption = more ? QStringLiteral("Less---") : QStringLiteral("More++");
    m_more->setText(caption);
    m_lessAction->setText(caption);
    if (more) {
        // A reduced card has its maximum height locked at the minimum, so the lock is lifted
        // before rolling, or the resizes would be clamped.
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_tabs->show();
        // Returns to the height saved at the last reduce, but never less than the top panel plus
        // the description's delta height.
        rollTo(std::max(m_normalHeight, m_minimumHeight + m_deltaHeight));
    } else {
        // Saves the expanded height, user resizing included, for the next expand.
        m_normalHeight = height();
        m_tabs->hide();
        rollTo(m_minimumHeight);
        // Locked after rolling, so the reduced card cannot be dragged taller.
        setMaximumHeight(m_minimumHeight);
    }
    log(QStringLiteral("c CardForm #%1; Mode Change: Mode=\"%2\" Plant #%3")
            .arg(m_which)
            .arg(more ? QStringLiteral("More") : QStringLiteral("Less"))
            .arg(m_plant.PlantNumber));
}

void TCardForm::MoreButtonClick()
{
    // Ignored on an inactive card, like the More button.
    if (IsActiveCard())
        expand(!m_more->isChecked());
}

void TCardForm::RollDownCard(bool downMode)
{
    // Only cards that are active and not minimised are rolled.
    if (!IsCardVisible())
        return;
    // downMode true reduces an expanded card and false expands a reduced one; a card already in
    // that mode is left alone.
    if (downMode && IsExpanded())
        expand(false);
    else if (!downMode && !IsExpanded())
        expand(true);
}

void TCardForm::applySizeRules()
{
    // The least height depends on the mode: the top panel alone when reduced, plus m_deltaHeight
    // when expanded.
    const int least = m_minimumHeight + (IsExpanded() ? m_deltaHeight : 0);
    if (height() < least)
        resize(width(), least);
    // The position of a hidden or minimised window is not recorded, so the stored position stays
    // the last one shown normally.
    if (isVisible() && !isMinimized())
        rememberPosition(pos());
    m_info->moveCursor(QTextCursor::Start);
}

void TCardForm::rememberPosition(const QPoint &at)
{
    m_cardTopLeft = at;
    // The monitor number is updated only when a Screens hook exists; otherwise MonitorNo keeps its
    // last value.
    if (m_hooks.Screens)
        DefineMonitor(CardMonitor(at, frameGeometry().size(), m_hooks.Screens()));
}

void TCardForm::SetCardPos(const QPoint &pos)
{
    QPoint at = pos;
    // The requested position is adjusted to the screens when that hook exists; without it the
    // position is used as given.
    if (m_hooks.Screens)
        at = KeepCardOnScreen(pos, frameGeometry().size(), m_hooks.Screens());
    rememberPosition(at);
    // A hidden or minimised card only stores the position; DisplayCard and SetCardState move it
    // there later.
    if (isVisible() && !isMinimized())
        move(at);
}

void TCardForm::SetFlatMode(bool flat)
{
    m_more->setAutoRaise(flat);
    m_close->setFlat(flat);
}

void TCardForm::DisplayCard(tCardMode mode)
{
    log(QStringLiteral("c CardForm #%1; DisplayCard: Mode=\"%2\"").arg(m_which).arg(CardModeName(mode)));
    if (isMinimized())
        showNormal();
    // Less reduces a card that is expanded or still taller than the panel; More always expands,
    // which also restores the saved height.
    if (mode == tCardMode::Less && (IsExpanded() || height() > m_minimumHeight))
        expand(false);
    else if (mode == tCardMode::More)
        expand(true);
    if (m_firstShow) {
        // The very first showing goes once through minimised and back, so
        // that the window system has taken the card's frame before the card
        // is placed by it.
        m_firstShow = false;
        move(m_cardTopLeft);
        show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        showMinimized();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        showNormal();
    }
    // Re-applies the stored position through SetCardPos so it is checked against the screens with
    // the current frame size, then moves there explicitly.
    SetCardPos(m_cardTopLeft);
    move(m_cardTopLeft);
    show();
    raise();
    update();
    // Enforces the minimum height for the mode, records the final position and scrolls the
    // description to its start.
    applySizeRules();
}

tCardState TCardForm::GetCardState() const
{
    // Activity comes from the window title, not from visibility.
    if (!IsActiveCard())
        return tCardState::Inactive;
    return isMinimized() ? tCardState::Minimised : tCardState::Normal;
}

void TCardForm::SetCardState(tCardState state)
{
    switch (state) {
    case tCardState::Minimised:
        showMinimized();
        break;
    case tCardState::Normal:
        showNormal();
        // Moves back to the remembered position after restoring, so the card reappears where it
        // was.
        move(m_cardTopLeft);
        break;
    default:
        // Inactive, or any other state, hides the card.
        HideCard();
        break;
    }
}

void TCardForm::HideCard()
{
    log(QStringLiteral("c CardForm #%1; HideCard").arg(m_which));
    // The position is saved while the card is still shown; a minimised card keeps its earlier
    // position.
    if (isVisible() && !isMinimized())
        rememberPosition(pos());
    ClearCard();
    hide();
}

void TCardForm::closeEvent(QCloseEvent *event)
{
    // A card is only ever hidden: it stays ready for the next plant.
    event->ignore();
    HideCard();
}

void TCardForm::moveEvent(QMoveEvent *event)
{
    // Keeps m_cardTopLeft and the monitor number current while the user drags a shown card.
    QWidget::moveEvent(event);
    if (isVisible() && !isMinimized())
        rememberPosition(pos());
}

bool TCardForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imageTab && event->type() == QEvent::Resize)
        fitPhoto();
    if (watched == m_info->viewport() && event->type() == QEvent::MouseButtonDblClick && m_hooks.ShowInSelectedPlant &&
        m_page->LineCount() > 3) {
        // Consumes the double click, so the text edit does not also handle it; with three lines or
        // fewer it passes through.
        m_hooks.ShowInSelectedPlant(*m_page);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
