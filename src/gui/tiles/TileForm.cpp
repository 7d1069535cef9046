/*
 * Shows the start screen: a window of numbered tiles, each a TTileFrame that paints its own
 * colour, picture and lines of text and forwards its mouse events to the form. TTileForm arranges
 * and colours the tiles, runs their menus and the configuration menu, and ends with a result code:
 * kTileTagBase plus the number for a clicked tile, or kTileResultDisable. m_settings is the shared
 * state. layoutTiles derives geometry and visibility from it, applyColours derives colour indices,
 * background and fonts and pushes them to the frames, and updateConfigMenu mirrors it into check
 * marks and captions. Menu actions change m_settings and then call these. TTileColourDialog picks
 * one palette entry for a tile and can apply it live.
 */
#include "gui/tiles/TileForm.h"

#include "core/base/Prompts.h"
#include "core/shell/PrefsStore.h"

#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Colours are stored as 0x00BBGGRR with red in the low byte, so 0x0000FF reads as pure red.
QColor fromBGR(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
std::uint32_t toBGR(const QColor &c)
{
    // The inverse of fromBGR; the alpha channel is dropped.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// The text and outline colour for a surface: white on a dark one.
QColor contrastOn(const QColor &surface) { return TextIsWhite(toBGR(surface)) ? Qt::white : Qt::black; }

// The seven tile pictures, drawn in the tile's text colour.
void drawTileIcon(QPainter &p, int icon, const QRectF &r, const QColor &ink)
{
    // The picture is drawn on a 16 by 16 grid scaled by u, the rect's width over 16, so a square
    // rect is expected. save and restore keep the pen, brush and translation out of the text
    // painting that follows.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = r.width() / 16.0;
    // The stroke is never thinner than 1.5 px; a 32 px picture gives u = 2 and a 3.2 px stroke.
    QPen pen(ink, std::max<qreal>(1.5, 1.6 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.translate(r.topLeft());
    // Icon 6, and any value outside 0..5, draws the power symbol.
    switch (icon) {
    case 0: // search: a magnifying glass
        p.drawEllipse(QPointF(6.5 * u, 6.5 * u), 4.5 * u, 4.5 * u);
        p.drawLine(QPointF(9.8 * u, 9.8 * u), QPointF(14.5 * u, 14.5 * u));
        break;
    case 1: { // names: a label tag
        QPainterPath tag;
        tag.moveTo(1.5 * u, 3 * u);
        tag.lineTo(9 * u, 3 * u);
        tag.lineTo(14.5 * u, 8 * u);
        tag.lineTo(9 * u, 13 * u);
        tag.lineTo(1.5 * u, 13 * u);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(9.5 * u, 8 * u), 1.2 * u, 1.2 * u);
        break;
    }
    case 2: // keyword: a key
        p.drawEllipse(QPointF(4.5 * u, 8 * u), 3 * u, 3 * u);
        p.drawLine(QPointF(7.5 * u, 8 * u), QPointF(15 * u, 8 * u));
        p.drawLine(QPointF(12 * u, 8 * u), QPointF(12 * u, 11 * u));
        p.drawLine(QPointF(14.5 * u, 8 * u), QPointF(14.5 * u, 10.5 * u));
        break;
    case 3: // numbers: a hash
        p.drawLine(QPointF(6 * u, 2 * u), QPointF(4.5 * u, 14 * u));
        p.drawLine(QPointF(11.5 * u, 2 * u), QPointF(10 * u, 14 * u));
        p.drawLine(QPointF(2 * u, 5.5 * u), QPointF(14 * u, 5.5 * u));
        p.drawLine(QPointF(2 * u, 10.5 * u), QPointF(14 * u, 10.5 * u));
        break;
    case 4: // dictionaries: an open book
        p.drawLine(QPointF(8 * u, 4 * u), QPointF(8 * u, 14 * u));
        p.drawPolyline(QPolygonF({QPointF(8 * u, 4 * u), QPointF(4 * u, 2.5 * u), QPointF(1 * u, 3.5 * u),
                                  QPointF(1 * u, 13 * u), QPointF(4 * u, 12 * u), QPointF(8 * u, 14 * u)}));
        p.drawPolyline(QPolygonF({QPointF(8 * u, 4 * u), QPointF(12 * u, 2.5 * u), QPointF(15 * u, 3.5 * u),
                                  QPointF(15 * u, 13 * u), QPointF(12 * u, 12 * u), QPointF(8 * u, 14 * u)}));
        break;
    case 5: { // help: a question mark in a ring
        p.drawEllipse(QPointF(8 * u, 8 * u), 6.8 * u, 6.8 * u);
        QPainterPath q;
        q.moveTo(5.6 * u, 6.2 * u);
        q.cubicTo(5.6 * u, 3.2 * u, 10.6 * u, 3.2 * u, 10.4 * u, 6.2 * u);
        q.cubicTo(10.3 * u, 8 * u, 8 * u, 8 * u, 8 * u, 10 * u);
        p.drawPath(q);
        // The brush is set only after the ring and the curve, so only the dot is filled; restore
        // clears it again.
        p.setBrush(ink);
        p.drawEllipse(QPointF(8 * u, 12.4 * u), 0.5 * u, 0.5 * u);
        break;
    }
    default: // exit: a power symbol
        // Angles are in sixteenths of a degree. The arc starts at 120° and spans 300°, which
        // leaves a 60° gap centred on the top for the vertical stroke.
        p.drawArc(QRectF(2 * u, 2.5 * u, 12 * u, 12 * u), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8 * u, 1 * u), QPointF(8 * u, 8 * u));
        break;
    }
    p.restore();
}

// The cursor of a tile on the move: four small tiles, the dragged one solid.
QCursor tileCursor()
{
    // The hot spot 8,8 is the centre of the solid top-left cell, which runs from 2 to 14.
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QPen(Qt::black, 1));
    const QRect cells[] = {{2, 2, 12, 12}, {16, 2, 12, 12}, {2, 16, 12, 12}, {16, 16, 12, 12}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 0 ? QColor(0, 0, 0) : QColor(255, 255, 255, 200));
        p.drawRect(cells[i]);
    }
    p.end();
    return QCursor(pix, 8, 8);
}

// Every tile, shown or not: a tile left out for want of its file or of
// room keeps its cell, so that no tile is ever placed over it.
QList<int> everyTile()
{
    QList<int> all;
    for (int j = 1; j <= kTileCount; ++j)
        all << j;
    return all;
}

// Cuts a line character by character until it fits the width.
QString fitted(const QString &line, const QFontMetrics &fm, int width)
{
    // The result is empty when not even the first character fits.
    QString s = line;
    while (!s.isEmpty() && fm.horizontalAdvance(s) > width)
        s.chop(1);
    return s;
}

} // namespace

// --- TTileFrame ---------------------------------------------------------------

TTileFrame::TTileFrame(int number, QWidget *parent) : QWidget(parent), m_number(number)
{
    // Names are padded to two digits, so tile 7 is "Tile07".
    setObjectName(QStringLiteral("Tile%1").arg(number, 2, 10, QLatin1Char('0')));
    setCursor(Qt::PointingHandCursor);
    setToolTip(TileText(TileDefinition(number).hint));
    // paintEvent fills the whole rect first, so Qt need not erase the widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The text colour is derived from the fill, while the outline is the form's colour for the
// background; update repaints with the new look.
void TTileFrame::SetLook(const QColor &colour, const QColor &outline, bool is3D, const QFont &title, const QFont &text,
                         const std::array<int, 3> &lineSizes)
{
    m_lineSizes = lineSizes;
    m_colour = colour;
    m_textColour = contrastOn(colour);
    m_outline = outline;
    m_3d = is3D;
    m_titleFont = title;
    m_textFont = text;
    update();
}

void TTileFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_colour);
    if (m_3d) {
        // A raised bevel: light above and left, shade below and right.
        p.setPen(m_colour.lighter(150));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        p.setPen(m_colour.darker(160));
        p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }
    p.setPen(m_outline);
    // The rect is shrunk by one so that the right and bottom edges are drawn inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));

    const tTileDef &t = TileDefinition(m_number);
    // The margin grows with the width but is at least 6 px; a tile 280 px wide gets 10.
    const int margin = std::max(6, width() / 28);
    // The picture stands beside the title, as high as its first line.
    const int iconSide = std::clamp(QFontMetrics(m_titleFont).height(), 12, std::max(12, height() / 3));
    const QRect iconRect(width() - margin - iconSide, margin, iconSide, iconSide);
    drawTileIcon(p, t.icon, iconRect, m_textColour);

    p.setPen(m_textColour);
    int y = margin;
    // y is shared by the title and the three text blocks, so each block starts where the previous
    // one ended.
    auto drawRows = [&](const QString &text, const QFont &font) {
        const QFontMetrics fm(font);
        for (const QString &row : text.split(u'\n')) {
            // Once a row would pass the bottom margin, every later row fails the same test,
            // because y no longer grows.
            if (y + fm.height() > height() - margin / 2)
                return;
            // Rows that start above the picture's bottom end to the left of it; lower rows use the
            // full width.
            const int right = y < iconRect.bottom() ? iconRect.left() - margin / 2 : width() - margin;
            const QString trimmed = row.trimmed();
            // A row of a lone "-" or "_" becomes a rule across the whole tile at the row's middle.
            if (trimmed == QLatin1String("-") || trimmed == QLatin1String("_")) {
                const int mid = y + fm.height() / 2;
                p.drawLine(margin, mid, width() - margin, mid);
            } else {
                // A line too long for the tile is tried in the condensed
                // face of its font before it is cut.
                QFont face = font;
                // The width test uses the block's own font. The row is then cut with the condensed
                // metrics, but y still advances by the original height.
                if (fm.horizontalAdvance(row) > right - margin)
                    face.setStretch(QFont::Condensed);
                p.setFont(face);
                p.drawText(margin, y + fm.ascent(), fitted(row, QFontMetrics(face), right - margin));
            }
            y += fm.height();
        }
    };
    drawRows(TileText(t.title), m_titleFont);
    QFont line = m_textFont;
    // The three lines share the text face and differ only in size, taken in order from lineSizes.
    for (int i = 1; i <= 3; ++i) {
        const char *text = i == 1 ? t.line1 : i == 2 ? t.line2 : t.line3;
        line.setPointSize(m_lineSizes[std::size_t(i - 1)]);
        drawRows(TileText(text), line);
    }
}

void TTileFrame::mousePressEvent(QMouseEvent *e)
{
    // Global positions let the form measure a drag against where it began; the form also decides
    // which buttons count.
    Q_EMIT pressed(m_number, e->globalPosition().toPoint(), e->button());
}
void TTileFrame::mouseMoveEvent(QMouseEvent *e) { Q_EMIT moved(m_number, e->globalPosition().toPoint()); }
void TTileFrame::mouseReleaseEvent(QMouseEvent *e)
{
    Q_EMIT released(m_number, e->globalPosition().toPoint(), e->button());
}
void TTileFrame::contextMenuEvent(QContextMenuEvent *e) { Q_EMIT menuRequested(m_number, e->globalPos()); }

// --- TTileForm ------------------------------------------------------------------

TTileForm::TTileForm(TPrompts &prompts, const QString &version, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_version(version)
{
    setObjectName(QStringLiteral("TileForm"));
    setWindowTitle(QStringLiteral("Plantora"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setProperty("helpContext", kHelpContext);
    setAutoFillBackground(false);
    // The default random source gives 0..n-1. It is kept in a member and passed to
    // ChooseUserColours.
    m_random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };

    // Frames start hidden; layoutTiles shows those that fit and meet their conditions.
    for (int j = 1; j <= kTileCount; ++j) {
        auto *f = new TTileFrame(j, this);
        f->hide();
        connect(f, &TTileFrame::pressed, this, &TTileForm::onTilePressed);
        connect(f, &TTileFrame::moved, this, &TTileForm::onTileMoved);
        connect(f, &TTileFrame::released, this, &TTileForm::onTileReleased);
        // TileMenu rebuilds the one shared tile menu for the tile asked about before it pops up.
        connect(f, &TTileFrame::menuRequested, this, [this](int n, const QPoint &at) { TileMenu(n)->popup(at); });
        m_frames[j - 1] = f;
    }

    m_configButton = new QToolButton(this);
    m_configButton->setObjectName(QStringLiteral("TileConfigButton"));
    m_configButton->setText(QStringLiteral("\u2261"));
    m_configButton->setToolTip(QStringLiteral("Tile Configuration"));
    m_configButton->setAutoRaise(true);
    m_configButton->setPopupMode(QToolButton::InstantPopup);
    m_configButton->setFixedSize(34, 34);
    // The style sheet hides the menu arrow, so the button shows only its glyph.
    m_configButton->setStyleSheet(QStringLiteral("QToolButton { font-size: 22px; font-weight: bold; }"
                                                 "QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_configMenu = new QMenu(this);
    m_configMenu->setObjectName(QStringLiteral("TileConfigMenu"));
    m_configButton->setMenu(m_configMenu);
    m_tileMenu = new QMenu(this);
    m_tileMenu->setObjectName(QStringLiteral("TilePopupMenu"));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("ColourSetSlider"));
    // Position 0 of the slider means the user colour set; the spin box shows it as "User".
    m_slider->setRange(0, kMaxColourSet);
    m_slider->setToolTip(QStringLiteral("Tile Colour Set"));
    m_setBox = new QSpinBox(this);
    m_setBox->setObjectName(QStringLiteral("ColourSetBox"));
    m_setBox->setRange(0, kMaxColourSet);
    m_setBox->setSpecialValueText(QStringLiteral("User"));
    // Both controls end up here: the box follows the slider, and nothing is recomputed when the
    // value equals the current set.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_setBox->setValue(v);
        if (v == m_settings.ColourSet)
            return;
        m_settings.ColourSet = v;
        applyColours();
        updateConfigMenu();
    });
    // The box drives the slider, so a change in either reaches the handler above exactly once.
    connect(m_setBox, &QSpinBox::valueChanged, m_slider, &QSlider::setValue);
    buildConfigMenu();
    // The screen goes with the window it covers when that one closes.
    if (parent)
        parent->installEventFilter(this);
}

bool TTileForm::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden, not rejected: the window may be on its way out, and a result
    // would reach it half destroyed.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
        hide();
    return QDialog::eventFilter(watched, event);
}

void TTileForm::log(const QString &text)
{
    // Lines are logged only when both the setting and the hook are present.
    if (m_settings.LocalLog && m_hooks.LocalLog)
        m_hooks.LocalLog(text);
}

TTileFrame *TTileForm::Frame(int number) const
{
    // Numbers outside 1..kTileCount give null.
    return number >= 1 && number <= kTileCount ? m_frames[number - 1] : nullptr;
}

std::array<bool, kTileCount> TTileForm::conditions() const
{
    // A missing hook counts as false, so tiles that depend on it are left out.
    const bool help = m_hooks.HelpFileExists && m_hooks.HelpFileExists();
    const bool dict = m_hooks.DictionariesEnabled && m_hooks.DictionariesEnabled();
    // The array starts all false; a condition not handled by the switch leaves its tile hidden.
    std::array<bool, kTileCount> c{};
    for (int j = 1; j <= kTileCount; ++j) {
        switch (TileDefinition(j).condition) {
        case tTileCondition::HelpFile:
            c[std::size_t(j - 1)] = help;
            break;
        case tTileCondition::OfflineDictionaries:
            c[std::size_t(j - 1)] = dict;
            break;
        case tTileCondition::Always:
            c[std::size_t(j - 1)] = true;
            break;
        }
    }
    return c;
}

int TTileForm::ColourIndex(int number) const
{
    // Numbers out of range give index 0.
    return number >= 1 && number <= kTileCount ? m_indices[std::size_t(number - 1)] : 0;
}

QColor TTileForm::tileColour(int number) const
{
    // The index is clamped into the palette, so an unset index 0 paints as entry 1 and an index
    // past the end paints as the last entry.
    const int index = std::clamp(ColourIndex(number), 1, kPaletteSize);
    return fromBGR(m_settings.Palette[std::size_t(index - 1)]);
}

void TTileForm::applyColours()
{
    // Sets 1..kMaxColourSet are predefined tables. Set 0, or any value out of range, uses the user
    // set after ChooseUserColours has had the palette, the set and the random source, and the
    // result becomes the painted indices.
    if (m_settings.ColourSet >= 1 && m_settings.ColourSet <= kMaxColourSet) {
        for (int j = 1; j <= kTileCount; ++j)
            m_indices[std::size_t(j - 1)] = ColourSetIndex(m_settings.ColourSet, j);
    } else {
        ChooseUserColours(m_settings.Palette, m_settings.UserColSet, m_random);
        m_indices = m_settings.UserColSet;
    }
    // Mode 2 is the highlight colour, 3 to 5 are fixed colours, and 6 is the user's own colour.
    // Any other mode, 1 included, takes the colour sampled in Execute, or the window colour when
    // none was given.
    switch (m_settings.BGmode) {
    case 2:
        m_background = palette().color(QPalette::Active, QPalette::Highlight);
        break;
    case 3:
    case 4:
    case 5:
        m_background = fromBGR(FixedBackgroundColour(m_settings.BGmode));
        break;
    case 6:
        m_background = fromBGR(m_settings.UserBG);
        break;
    default:
        m_background = m_sampled.isValid() ? m_sampled : palette().color(QPalette::Window);
        break;
    }
    // One contrasting colour serves as every tile's outline and as the text of the configuration
    // button.
    const QColor outline = contrastOn(m_background);
    QPalette buttons = m_configButton->palette();
    buttons.setColor(QPalette::ButtonText, outline);
    m_configButton->setPalette(buttons);
    // Font sizes depend on the tile width in m_geometry, so layoutTiles must compute the geometry
    // before it calls this. Size index 0 is the title and 1 to 3 are the lines.
    const int w = m_geometry.width;
    const int rel = m_settings.RelativeFontSize;
    QFont title(m_settings.TitleFontName);
    title.setBold(true);
    title.setPointSize(TileFontPointSize(w, rel, 0));
    QFont text(m_settings.TextFontName);
    text.setPointSize(TileFontPointSize(w, rel, 1));
    const std::array<int, 3> lineSizes{TileFontPointSize(w, rel, 1), TileFontPointSize(w, rel, 2),
                                       TileFontPointSize(w, rel, 3)};
    for (int j = 1; j <= kTileCount; ++j)
        m_frames[j - 1]->SetLook(tileColour(j), outline, m_settings.Tile3D, title, text, lineSizes);
    update();
}

void TTileForm::BuildTiles()
{
    log(QStringLiteral("t BuildTiles; Start"));
    // Only this path logs the tiles that are left out; the other callers of layoutTiles pass
    // false.
    layoutTiles(true);
    log(QStringLiteral("t BuildTiles; Finished"));
}

void TTileForm::layoutTiles(bool logLines)
{
    const int formW = width();
    const int formH = height();
    // Auto sizing derives tile sizes from the positions and the form size; otherwise TileSize
    // picks a fixed geometry.
    m_geometry = m_settings.AutoTiles ? AutoTileGeometry(m_settings.Positions, formW, formH, m_settings.TileSpace)
                                      : FixedTileGeometry(m_settings.TileSize, m_settings.TileSpace);
    QList<int> hidden;
    // hidden receives the tiles left out for want of their condition or of room.
    m_shown = TilesThatFit(m_settings.Positions, m_geometry, formW, formH, conditions(), &hidden);
    if (logLines)
        for (int j : hidden)
            log(QStringLiteral("t BuildTiles; Not showing #%1: \"%2\"")
                    .arg(j)
                    .arg(QString::fromUtf8(TileDefinition(j).title)));
    // applyColours comes after the geometry, because its font sizes use the new tile width.
    applyColours();
    // The grid stands in the middle of the room the tiles have.
    QRect used;
    for (int j : m_shown)
        used |= m_geometry.TileRect(m_settings.Positions[std::size_t(j - 1)]);
    // The grid is centred, and 50 px are kept free at the bottom for the version text. A form 800
    // wide with used.right() 599 and spacing 10 gives x = (800 - 600 - 10) / 2 = 95; a negative
    // result is held at 0.
    m_origin = QPoint(std::max(0, (formW - used.right() - 1 - m_geometry.spacing) / 2),
                      std::max(0, (formH - 50 - used.bottom() - 1 - m_geometry.spacing) / 2));
    for (int j = 1; j <= kTileCount; ++j) {
        TTileFrame *f = m_frames[j - 1];
        // Hidden frames get their geometry too, so showing one later needs no new layout.
        f->setGeometry(m_geometry.TileRect(m_settings.Positions[std::size_t(j - 1)]).translated(m_origin));
        f->setVisible(m_shown.contains(j));
        f->setToolTip(TileText(TileDefinition(j).hint) + QStringLiteral("\n\n") + TilePictureHint(j));
    }
    // The configuration button sits in the bottom-left corner, the colour-set
    // slider at the bottom right.
    m_configButton->move(4, formH - m_configButton->height() - 4);
    // The colour-set controls show only when the setting asks for them and the tiles are unlocked.
    const bool slider = m_settings.TrackBar && !m_settings.Locked;
    m_setBox->setFixedWidth(64);
    // The slider is a quarter of the form's width, held between 160 and 360 px; a form 1000 px
    // wide gives 250.
    m_slider->setFixedWidth(std::clamp(formW / 4, 160, 360));
    m_setBox->move(formW - m_setBox->width() - 8, formH - m_setBox->sizeHint().height() - 8);
    m_slider->move(m_setBox->x() - m_slider->width() - 6,
                   m_setBox->y() + (m_setBox->sizeHint().height() - m_slider->sizeHint().height()) / 2);
    m_slider->setVisible(slider);
    m_setBox->setVisible(slider);
    {
        // Signals are blocked, so writing back the current set does not run the slider handler.
        const QSignalBlocker b1(m_slider), b2(m_setBox);
        m_slider->setValue(m_settings.ColourSet);
        m_setBox->setValue(m_settings.ColourSet);
    }
    update();
}

void TTileForm::Execute(const QColor &bg, const QWidget *over)
{
    m_sampled = bg;
    m_over = const_cast<QWidget *>(over);
    // m_placing keeps the FormMoved hook quiet while this window takes over the other window's
    // place.
    m_placing = true;
    if (over) {
        setWindowTitle(over->windowTitle());
        // The window state is copied without the active flag. A maximised or full-screen state
        // comes through the state, so the geometry is copied only in the normal case.
        setWindowState(over->windowState() & ~Qt::WindowActive);
        if (!(over->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            setGeometry(over->geometry());
    }
    m_placing = false;
    BuildTiles();
    updateConfigMenu();
    // open returns at once. The result arrives later through done, from a click, ExecuteFunction
    // or closeAndDisable.
    open();
    raise();
    activateWindow();
}

void TTileForm::ExecuteFunction(int tag)
{
    // Tags outside the tile range are ignored.
    if (tag >= kTileTagBase + 1 && tag <= kTileTagBase + kTileCount)
        done(tag);
}

void TTileForm::TileDetails(int number)
{
    if (number < 1 || number > kTileCount)
        return;
    tTileDetails d;
    d.number = number;
    d.position = m_settings.Positions[std::size_t(number - 1)];
    d.rect = m_frames[number - 1]->geometry();
    d.formName = m_frames[number - 1]->objectName();
    d.colourIndex = ColourIndex(number);
    // The colour is passed in the stored BGR form.
    d.colour = toBGR(tileColour(number));
    m_prompts.Information(TileDetailsText(d), Btn(mbOK), kHelpContext);
}

// --- preferences -------------------------------------------------------------

void TTileForm::GetPreferences(const TPrefsStore &store) { ReadTileSettings(store, m_settings); }
void TTileForm::SavePreferences(TPrefsStore &store) const { WriteTileSettings(store, m_settings); }

// The tiles are rebuilt only while the screen is showing, but the menu is brought up to date
// either way.
void TTileForm::RestoreDefaults()
{
    RestoreTileDefaults(m_settings);
    if (isVisible())
        BuildTiles();
    updateConfigMenu();
}

// --- the configuration menu --------------------------------------------------------

void TTileForm::buildConfigMenu()
{
    QMenu *m = m_configMenu;
    // The object names given here are what updateConfigMenu searches for. fn may take the checked
    // state or nothing.
    auto add = [this](QMenu *menu, const QString &caption, const char *name, auto fn) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    QMenu *layouts = m->addMenu(QStringLiteral("Tile Layouts"));
    layouts->setObjectName(QStringLiteral("TileLayoutsMenu"));
    for (int i = 0; i < kTileLayoutCount; ++i) {
        QAction *a = layouts->addAction(TileLayoutCaption(tTileLayout(i)));
        a->setObjectName(QStringLiteral("TileLayout%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { applyLayout(tTileLayout(i)); });
    }
    layouts->addSeparator();
    add(layouts, QStringLiteral("ReAlign Tiles"), "ReAlignTiles1", [this] { realign(); });
    // Locking also hides the colour-set slider, so the layout is run again; the hook only
    // announces the new state.
    QAction *lock = add(m, QStringLiteral("Lock Tiles"), "LockTiles1", [this](bool on) {
        m_settings.Locked = on;
        if (m_hooks.ProcessMessage)
            m_hooks.ProcessMessage(on ? QStringLiteral("Tiles Locked") : QStringLiteral("Tiles UnLocked"));
        layoutTiles(false);
    });
    lock->setCheckable(true);
    m->addSeparator();
    auto *sizes = new QActionGroup(this);
    const char *sizeNames[] = {"Small Tiles", "Medium Tiles", "Large Tiles"};
    for (int s = 1; s <= 3; ++s) {
        // The name is set just below, from the size number.
        QAction *a = add(m, QLatin1String(sizeNames[s - 1]), "", [this, s] {
            m_settings.TileSize = s;
            // A fixed size turns auto sizing off, and updateConfigMenu moves the check marks to
            // match.
            m_settings.AutoTiles = false;
            BuildTiles();
            updateConfigMenu();
        });
        a->setObjectName(QStringLiteral("TileSize%1").arg(s));
        a->setCheckable(true);
        sizes->addAction(a);
    }
    QAction *autoSize = add(m, QStringLiteral("AutoSize Tiles"), "AutoSizeTiles1", [this](bool on) {
        m_settings.AutoTiles = on;
        BuildTiles();
    });
    autoSize->setCheckable(true);
    add(m, QStringLiteral("All Tiles Full Height"), "AllTilesFull1", [this] { setAllHeights(false); });
    add(m, QStringLiteral("All Tiles Half Height"), "AllTilesHalf1", [this] { setAllHeights(true); });
    m->addSeparator();
    // The caption starts with a placeholder value; updateConfigMenu at the end of this method
    // replaces it with the setting.
    add(m, SpacingCaption(10), "TileSpacing1", [this] {
        tSliderRequest r;
        r.caption = QStringLiteral("Inter-Tile Spacing");
        r.prompt = SpacingPrompt();
        r.minimum = 0;
        r.maximum = 30;
        r.step = 5;
        r.unit = QStringLiteral("px");
        r.presets = {0, 5, 10, 15, 20};
        int v = m_settings.TileSpace;
        if (m_prompts.SliderQuery(r, v)) {
            // The value is clamped again to the slider's range before it is stored.
            m_settings.TileSpace = std::clamp(v, 0, 30);
            BuildTiles();
            updateConfigMenu();
        }
    });
    add(m, FontSizeCaption(0), "TileFontSize1", [this] {
        tSliderRequest r;
        r.caption = QStringLiteral("Tile Font Size");
        r.prompt = FontSizePrompt();
        r.minimum = -4;
        r.maximum = 4;
        r.step = 1;
        r.unit = QStringLiteral("pt");
        r.presets = {-2, -1, 0, 1, 2};
        int v = m_settings.RelativeFontSize;
        if (m_prompts.SliderQuery(r, v)) {
            m_settings.RelativeFontSize = std::clamp(v, -4, 4);
            // A font size changes only the look of the tiles, so applyColours is enough and no new
            // layout is needed.
            applyColours();
            updateConfigMenu();
        }
    });
    auto fontEntry = [this](bool titleFont) {
        QString face = titleFont ? m_settings.TitleFontName : m_settings.TextFontName;
        const QString title =
            titleFont ? QStringLiteral("Tile Title Font Selection") : QStringLiteral("Tile Text Font Selection");
        // A missing hook, a cancel, or a blank name leaves the font as it was; the name is stored
        // trimmed.
        if (!m_hooks.ChooseFontName || !m_hooks.ChooseFontName(title, face) || face.trimmed().isEmpty())
            return;
        (titleFont ? m_settings.TitleFontName : m_settings.TextFontName) = face.trimmed();
        applyColours();
        updateConfigMenu();
    };
    add(m, TitleFontCaption(m_settings.TitleFontName), "TileTitleFont1", [fontEntry] { fontEntry(true); });
    add(m, TextFontCaption(m_settings.TextFontName), "TileTextFont1", [fontEntry] { fontEntry(false); });
    QAction *outlines = add(m, QStringLiteral("3D Tile Outlines"), "Tile3D1", [this](bool on) {
        m_settings.Tile3D = on;
        applyColours();
    });
    outlines->setCheckable(true);
    m->addSeparator();

    QMenu *colours = m->addMenu(ColourSetCaption(m_settings.ColourSet));
    colours->setObjectName(QStringLiteral("TileColourSetMenu"));
    // Showing or hiding the slider changes the layout, so layoutTiles runs.
    QAction *track = add(colours, QStringLiteral("Show Colour Set Slider"), "TileTrackBar1", [this](bool on) {
        m_settings.TrackBar = on;
        layoutTiles(false);
    });
    track->setCheckable(true);
    add(colours, QStringLiteral("Random Selection"), "RandomColours1", [this] {
        // The user set is zeroed and set 0 chosen, so applyColours takes the user-set branch with
        // an empty set and the random source.
        m_settings.UserColSet.fill(0);
        m_settings.ColourSet = 0;
        applyColours();
        layoutTiles(false);
        updateConfigMenu();
    });
    add(colours, QStringLiteral("Save as User Colour Set"), "SaveUserColours1", [this] {
        // m_indices holds the colours being shown, whether they came from a predefined set or from
        // the user set.
        m_settings.UserColSet = m_indices;
        m_settings.ColourSet = 0;
        layoutTiles(false);
        updateConfigMenu();
    });
    QMenu *groups = colours->addMenu(QStringLiteral("User Colour Set"));
    groups->setObjectName(QStringLiteral("UserColourSetMenu"));
    for (std::size_t g = 0; g < UserColourGroups().size(); ++g) {
        QAction *a = groups->addAction(QLatin1String(UserColourGroups()[g].caption));
        a->setObjectName(QStringLiteral("UserColourGroup%1").arg(g));
        connect(a, &QAction::triggered, this, [this, g] {
            // A predefined group replaces the whole user set; the menu is enabled only at set 0.
            m_settings.UserColSet = UserColourGroups()[g].indices;
            applyColours();
        });
    }

    QMenu *backgrounds = m->addMenu(QStringLiteral("Background"));
    backgrounds->setObjectName(QStringLiteral("TileBackgroundMenu"));
    auto *bgGroup = new QActionGroup(this);
    for (int mode = 1; mode <= kBackgroundModes; ++mode) {
        QAction *a = backgrounds->addAction(BackgroundCaption(mode));
        a->setObjectName(QStringLiteral("TileBackground%1").arg(mode));
        a->setCheckable(true);
        bgGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, mode] {
            m_settings.BGmode = mode;
            applyColours();
        });
    }
    backgrounds->addSeparator();
    add(backgrounds, QStringLiteral("Define User Background Colour..."), "TileUserBackground1", [this] {
        std::uint32_t c = m_settings.UserBG;
        if (!m_prompts.ChooseColour(QStringLiteral("Select Background Colour"), c))
            return;
        // Only the low 24 bits are kept, and the background switches to the user colour mode.
        m_settings.UserBG = c & 0xFFFFFF;
        m_settings.BGmode = 6;
        applyColours();
        updateConfigMenu();
    });
    m->addSeparator();
    add(m, QStringLiteral("Restore Defaults"), "TileRestoreDefaults1", [this] { RestoreDefaults(); });
    add(m, QStringLiteral("Minimize Plantora"), "MinimizePlantora1", [this] {
        if (m_hooks.MinimizeProgram)
            m_hooks.MinimizeProgram();
        // The hook runs first, and then this window minimises itself as well.
        showMinimized();
    });
    add(m, QStringLiteral("Close and Disable"), "CloseAndDisable1", [this] { closeAndDisable(); });
    updateConfigMenu();
}

void TTileForm::updateConfigMenu()
{
    // findChild searches recursively, so actions inside the submenus are found by name too.
    auto action = [this](const char *name) { return m_configMenu->findChild<QAction *>(QLatin1String(name)); };
    auto check = [&](const char *name, bool on) {
        if (QAction *a = action(name)) {
            // Signals are blocked, so setting a check mark does not run its action, such as the
            // lock announcement.
            const QSignalBlocker b(a);
            a->setChecked(on);
        }
    };
    check("LockTiles1", m_settings.Locked);
    check("AutoSizeTiles1", m_settings.AutoTiles);
    check("Tile3D1", m_settings.Tile3D);
    check("TileTrackBar1", m_settings.TrackBar);
    // A size is checked only while auto sizing is off.
    for (int s = 1; s <= 3; ++s)
        check(QStringLiteral("TileSize%1").arg(s).toLatin1().constData(),
              !m_settings.AutoTiles && m_settings.TileSize == s);
    for (int mode = 1; mode <= kBackgroundModes; ++mode)
        check(QStringLiteral("TileBackground%1").arg(mode).toLatin1().constData(), m_settings.BGmode == mode);
    if (QAction *a = action("TileSpacing1"))
        a->setText(SpacingCaption(m_settings.TileSpace));
    if (QAction *a = action("TileFontSize1"))
        a->setText(FontSizeCaption(m_settings.RelativeFontSize));
    if (QAction *a = action("TileTitleFont1"))
        a->setText(TitleFontCaption(m_settings.TitleFontName));
    if (QAction *a = action("TileTextFont1"))
        a->setText(TextFontCaption(m_settings.TextFontName));
    if (auto *colours = m_configMenu->findChild<QMenu *>(QStringLiteral("TileColourSetMenu")))
        colours->setTitle(ColourSetCaption(m_settings.ColourSet));
    // The predefined user sets apply only while the slider is at 0.
    if (auto *groups = m_configMenu->findChild<QMenu *>(QStringLiteral("UserColourSetMenu")))
        groups->setEnabled(m_settings.ColourSet == 0);
    // Entries that move tiles are disabled while the tiles are locked.
    const bool unlocked = !m_settings.Locked;
    for (const char *name : {"ReAlignTiles1", "AllTilesFull1", "AllTilesHalf1"})
        if (QAction *a = action(name))
            a->setEnabled(unlocked);
    for (int i = 0; i < kTileLayoutCount; ++i)
        if (QAction *a = action(QStringLiteral("TileLayout%1").arg(i).toLatin1().constData()))
            a->setEnabled(unlocked);
}

QMenu *TTileForm::TileMenu(int number)
{
    QMenu *m = m_tileMenu;
    // The one menu is rebuilt on each call, and the clear removes the entries of the previous
    // tile.
    m->clear();
    const bool unlocked = !m_settings.Locked;
    // The number is clamped only for this lookup; a number out of range reads the first or last
    // tile's position.
    const tTilePos p = m_settings.Positions[std::size_t(std::clamp(number, 1, kTileCount) - 1)];
    auto add = [&](const QString &caption, const char *name, bool enabled, auto fn) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, fn);
    };
    add(QStringLiteral("Tile Full Height"), "TileFullHeight1",
        unlocked && p.half && CanMakeFull(m_settings.Positions, everyTile(), number),
        [this, number] { setTileHeight(number, 0); });
    add(QStringLiteral("Tile Half Height (Upper)"), "TileHalfUpper1", unlocked && !p.half,
        [this, number] { setTileHeight(number, 1); });
    add(QStringLiteral("Tile Half Height (Lower)"), "TileHalfLower1", unlocked && !p.half,
        [this, number] { setTileHeight(number, 2); });
    m->addSeparator();
    // Executing is always enabled, even while locked.
    add(QStringLiteral("Execute \"") + TileText(TileDefinition(number).title) + u'"', "TileExecute1", true,
        [this, number] { ExecuteFunction(kTileTagBase + number); });
    // Per-tile colours belong to the user set, so this entry works only at set 0.
    add(QStringLiteral("Tile BackGround Colour"), "TileColour1", m_settings.ColourSet == 0,
        [this, number] { chooseTileColour(number); });
    add(QStringLiteral("Tile Properties"), "TileProperties1", true, [this, number] { TileDetails(number); });
    return m;
}

// --- rearranging ------------------------------------------------------------------

void TTileForm::applyLayout(tTileLayout layout)
{
    if (m_settings.Locked)
        return;
    m_settings.Positions = TileLayoutPositions(layout);
    log(QStringLiteral("t TileLayout; ") + TileLayoutCaption(layout));
    // A layout that needs realigning gets a plain layout first, and realign then packs the tiles
    // and rebuilds.
    if (TileLayoutNeedsRealign(layout)) {
        layoutTiles(false);
        realign();
        return;
    }
    BuildTiles();
}

void TTileForm::realign()
{
    if (m_settings.Locked)
        return;
    // The tiles are rebuilt whether or not packing succeeded, and then the warning is shown.
    const bool ok = PackTiles(m_settings.Positions, everyTile());
    BuildTiles();
    if (!ok)
        m_prompts.Warning(PackFailedText(), Btn(mbOK), kHelpContext);
}

void TTileForm::setTileHeight(int number, int how)
{
    if (m_settings.Locked || number < 1 || number > kTileCount)
        return;
    tTilePos &p = m_settings.Positions[std::size_t(number - 1)];
    // how is 0 for full height, 1 for the upper half and 2 for the lower half. A full tile at row
    // 2 made lower half moves to row 3, unless its row is already kTileMaxRowSlot.
    if (how == 0) {
        if (!CanMakeFull(m_settings.Positions, everyTile(), number))
            return;
        // A tile that cannot grow without covering another is left alone, and nothing is rebuilt.
        p.half = false;
    } else if (!p.half) {
        p.half = true;
        if (how == 2 && p.row < kTileMaxRowSlot)
            ++p.row;
    }
    // A half request for a tile that is already half changes nothing but still rebuilds.
    BuildTiles();
}

void TTileForm::setAllHeights(bool half)
{
    if (m_settings.Locked)
        return;
    for (tTilePos &p : m_settings.Positions)
        p.half = half;
    // Full tiles need two slots each: the columns are packed again so that
    // none covers another.
    if (!half) {
        realign();
        return;
    }
    BuildTiles();
}

void TTileForm::chooseTileColour(int number)
{
    if (m_settings.ColourSet != 0 || number < 1 || number > kTileCount)
        return;
    // Apply recolours the tile live through recolour. OK with a swatch keeps the selection, while
    // Cancel, or OK without one, restores the entry colour.
    TTileColourDialog dialog(m_settings.Palette, this);
    const int entry = m_settings.UserColSet[std::size_t(number - 1)];
    auto recolour = [this, number](int index) {
        m_settings.UserColSet[std::size_t(number - 1)] = index;
        applyColours();
    };
    if (dialog.Execute(number, entry, recolour))
        recolour(dialog.Selected());
    else
        recolour(entry);
}

void TTileForm::closeAndDisable()
{
    if (m_prompts.Confirm(CloseAndDisableQuestion(), kYesNo, kHelpContext) == mbYes)
        done(kTileResultDisable);
}

// --- the mouse -------------------------------------------------------------------------

void TTileForm::onTilePressed(int number, const QPoint &global, Qt::MouseButton button)
{
    // Only the left button starts tracking. m_frameStart is where the frame goes back to if a drop
    // is refused.
    if (button != Qt::LeftButton)
        return;
    m_dragTile = number;
    m_dragging = false;
    m_dragStart = global;
    m_frameStart = Frame(number)->pos();
}

void TTileForm::onTileMoved(int number, const QPoint &global)
{
    // Moves from any tile but the pressed one are ignored.
    if (m_dragTile != number)
        return;
    if (!m_dragging) {
        // Movement shorter than the platform's drag distance (Manhattan length) still counts as a
        // click.
        if ((global - m_dragStart).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true; // no longer a click, even when the tiles are locked
        // While locked, the drag is noted but the tile never moves, so the release neither clicks
        // nor drops.
        if (m_settings.Locked)
            return;
        Frame(number)->raise();
        Frame(number)->setCursor(tileCursor());
    }
    if (!m_settings.Locked)
        Frame(number)->move(m_frameStart + (global - m_dragStart));
}

void TTileForm::onTileReleased(int number, const QPoint &global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_dragTile != number)
        return;
    const bool dragged = m_dragging;
    m_dragTile = 0;
    m_dragging = false;
    TTileFrame *frame = Frame(number);
    frame->setCursor(Qt::PointingHandCursor);
    if (!dragged) {
        // A release without dragging ends the dialog with the tile's tag.
        done(kTileTagBase + number); // a click
        return;
    }
    if (m_settings.Locked)
        return;
    // The drop point is converted to grid coordinates, which start at m_origin.
    const QPoint at = mapFromGlobal(global) - m_origin;
    // The dragged tile is excluded, so the search never finds the tile being dropped.
    QList<int> others = m_shown;
    others.removeAll(number);
    const int target = TileAt(m_settings.Positions, m_geometry, others, at);
    int column = 0, row = 0;
    const bool onGrid = CellAt(m_geometry, at, column, row);
    // Fixed sizes do not shrink to make room: a cell outside the form is
    // refused, as an occupied one is.
    std::function<bool(const tTilePos &)> fits;
    // With auto sizing, fits stays empty and DropTile applies no room test.
    if (!m_settings.AutoTiles)
        fits = [this](const tTilePos &p) { return TileFits(m_geometry, p, width(), height()); };
    // A drop off the grid passes column and row 0. On success the new position is logged and the
    // tiles are rebuilt; on failure the frame returns to where it started.
    if (DropTile(m_settings.Positions, everyTile(), number, target, onGrid ? column : 0, onGrid ? row : 0, fits)) {
        log(QStringLiteral("t TileMoved; #%1 to %2")
                .arg(number)
                .arg(TilePosText(m_settings.Positions[std::size_t(number - 1)])));
        BuildTiles();
    } else {
        frame->move(m_frameStart);
    }
}

void TTileForm::mousePressEvent(QMouseEvent *e)
{
    // The background moves the whole screen, as a title bar would.
    if (e->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(e);
    // When the window system can move the window itself, it does so; otherwise the form follows
    // the mouse, keeping the grab offset from the frame's top-left corner.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_movingForm = true;
    m_formGrab = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TTileForm::mouseMoveEvent(QMouseEvent *e)
{
    if (m_movingForm)
        move(e->globalPosition().toPoint() - m_formGrab);
}

void TTileForm::mouseReleaseEvent(QMouseEvent *e)
{
    m_movingForm = false;
    QDialog::mouseReleaseEvent(e);
}

void TTileForm::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // Moves are reported only after Execute has placed the window, and only while it shows.
    if (!m_placing && isVisible() && m_hooks.FormMoved)
        m_hooks.FormMoved(geometry());
}

void TTileForm::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A hidden form is laid out by BuildTiles in Execute instead.
    if (isVisible())
        layoutTiles(false);
}

void TTileForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TTileForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Before the first applyColours the background is invalid, so the window colour is painted.
    p.fillRect(rect(), m_background.isValid() ? m_background : palette().color(QPalette::Window));
    const QColor ink = contrastOn(m_background);
    // The version and the owner line, centred at the bottom.
    QFont big(QStringLiteral("Times New Roman"));
    big.setStyleHint(QFont::Serif);
    big.setPointSize(18);
    big.setBold(true);
    big.setItalic(true);
    QFont small = font();
    small.setPointSize(8);
    const QFontMetrics bm(big), sm(small);
    // The small line sits 4 px above the bottom, and the large version line stands directly above
    // it.
    const int bottom = height() - 4;
    p.setPen(ink);
    p.setFont(small);
    const QString owner = QStringLiteral("Choosing Australian native plants from the society's plant database");
    p.drawText(QRect(0, bottom - sm.height(), width(), sm.height()), Qt::AlignHCenter | Qt::AlignBottom, owner);
    p.setFont(big);
    p.drawText(QRect(0, bottom - sm.height() - bm.height(), width(), bm.height()), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Plantora V") + m_version);
}

// --- the tile colour dialog ---------------------------------------------------------

class TSwatchArea : public QWidget {
public:
    // Ten columns of 40 px cells inside a 3 px black border; seven rows give 406 by 286 px.
    explicit TSwatchArea(TTileColourDialog *dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("TileSwatches"));
        setFixedSize(10 * 40 + 6, 7 * 40 + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        for (int i = 0; i < kPaletteSize; ++i) {
            // Entry i sits at column i % 10 and row i / 10; i = 23 gives the cell at x 123, y 83.
            const QRect r((i % 10) * 40 + 3, (i / 10) * 40 + 3, 40, 40);
            p.fillRect(r, fromBGR(m_dialog->m_palette[std::size_t(i)]));
            p.setPen(Qt::black);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // The selection is a white frame 2 px wide inside its cell; 0 means no selection.
        if (m_dialog->m_selected >= 1) {
            const int i = m_dialog->m_selected - 1;
            p.setPen(QPen(Qt::white, 2));
            p.drawRect(QRect((i % 10) * 40 + 4, (i / 10) * 40 + 4, 38, 38));
        }
    }
    void mousePressEvent(QMouseEvent *e) override { m_dialog->ClickAt(e->position().toPoint()); }
    // A double click selects and accepts, but only when it hit a swatch.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        m_dialog->ClickAt(e->position().toPoint());
        if (m_dialog->m_selected >= 1)
            m_dialog->accept();
    }

private:
    TTileColourDialog *m_dialog;
};

class TColourBox : public QWidget {
public:
    // entry true shows the tile's colour on entry; false shows the current selection.
    TColourBox(TTileColourDialog *dialog, bool entry, const QString &caption)
        : QWidget(dialog), m_dialog(dialog), m_entry(entry)
    {
        setFixedSize(60, 40);
        setToolTip(caption);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int index = m_entry ? m_dialog->m_entry : m_dialog->m_selected;
        // With no entry, the box shows the window colour.
        const QColor c =
            index >= 1 ? fromBGR(m_dialog->m_palette[std::size_t(index - 1)]) : palette().color(QPalette::Window);
        p.fillRect(rect(), c);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (m_dialog->m_numbers && index >= 1) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(8);
            p.setFont(f);
            const std::uint32_t bgr = m_dialog->m_palette[std::size_t(index - 1)];
            // bgr & 0xFF is red, so this weighs red, green and blue as 2, 3 and 1. Pure red gives
            // 510 / 6 = 85, so the number is drawn in white.
            const int level = (2 * int(bgr & 0xFF) + 3 * int((bgr >> 8) & 0xFF) + int((bgr >> 16) & 0xFF)) / 6;
            p.setPen(level <= 120 ? Qt::white : Qt::black);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // A right press toggles the numbers in both boxes and repaints the dialog and all its
        // children.
        if (e->button() == Qt::RightButton) {
            m_dialog->m_numbers = !m_dialog->m_numbers;
            m_dialog->update();
            for (QWidget *w : m_dialog->findChildren<QWidget *>())
                w->update();
        }
    }

private:
    TTileColourDialog *m_dialog;
    bool m_entry;
};

TTileColourDialog::TTileColourDialog(const tPalette &palette, QWidget *parent) : QDialog(parent), m_palette(palette)
{
    setObjectName(QStringLiteral("TileColourDialog"));
    setProperty("helpContext", TTileForm::kHelpContext);
    auto *layout = new QVBoxLayout(this);
    m_swatches = new TSwatchArea(this);
    layout->addWidget(m_swatches);
    auto *row = new QHBoxLayout;
    m_entryBox = new TColourBox(this, true, QStringLiteral("Entry Colour"));
    m_selectedBox = new TColourBox(this, false, QStringLiteral("Selected Colour"));
    row->addWidget(new QLabel(QStringLiteral("Entry Colour"), this));
    row->addWidget(m_entryBox);
    row->addWidget(new QLabel(QStringLiteral("Selected Colour"), this));
    row->addWidget(m_selectedBox);
    row->addStretch();
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("TileColourApply"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("TileColourOK"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("TileColourCancel"));
    cancel->setToolTip(QStringLiteral("Cancel Tile Colour Selection\r\n(Reverts to Entry Colour)"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply does nothing without a selection or while no callback is installed, which is the case
    // outside Execute.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_selected >= 1 && m_apply)
            m_apply(m_selected);
    });
}

void TTileColourDialog::ClickAt(const QPoint &point)
{
    // The swatch area is rendered and the pixel under the point is read; the point is clamped into
    // the image.
    const QImage image = m_swatches->grab().toImage();
    const QColor c =
        image.pixelColor(std::clamp(point.x(), 0, image.width() - 1), std::clamp(point.y(), 0, image.height() - 1));
    // An outline (pure black or white) clears the choice; the palette
    // holds neither colour.
    if (c == QColor(Qt::black) || c == QColor(Qt::white)) {
        m_selected = 0;
    } else {
        // The cell is derived from the point: (125, 90) gives 124 / 40 + 89 / 40 * 10 + 1 = 3 + 20
        // + 1 = 24, which is entry i = 23.
        const int index = (point.x() - 1) / 40 + (point.y() - 1) / 40 * 10 + 1;
        // A point beyond the last swatch clears the selection.
        m_selected = index >= 1 && index <= kPaletteSize ? index : 0;
    }
    m_swatches->update();
    m_selectedBox->update();
}

bool TTileColourDialog::Execute(int tile, int entryIndex, std::function<void(int)> apply)
{
    setWindowTitle(QStringLiteral("Colour Selection for Tile #%1").arg(tile));
    // An entry outside the palette counts as none, and the selection starts at the entry.
    m_entry = entryIndex >= 1 && entryIndex <= kPaletteSize ? entryIndex : 0;
    m_selected = m_entry;
    m_apply = std::move(apply);
    // The callback is set only for the modal loop. The result is true only for OK with a swatch
    // selected.
    const bool ok = exec() == QDialog::Accepted && m_selected >= 1;
    m_apply = {};
    return ok;
}
