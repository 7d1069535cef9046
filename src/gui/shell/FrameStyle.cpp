#include "gui/shell/FrameStyle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QWidget>

namespace {

// Fusion's colours for its frames, from the palette as Fusion makes them.
QColor fusionOutline(const QPalette &palette) { return palette.window().color().darker(140); }

QColor fusionButton(const QPalette &palette)
{
    QColor colour = palette.button().color();
    const int grey = qGray(colour.rgb());
    colour = colour.lighter(100 + qMax(1, (180 - grey) / 6));
    colour.setHsv(colour.hue(), int(colour.saturation() * 0.75), colour.value());
    return colour;
}

// The pixels a one-pixel outline of r covers (its right and bottom edges one
// past r's), as four strips, each pixel once.
void outlineStrips(QPainter *painter, const QRect &r, const QColor &colour)
{
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    painter->fillRect(QRect(QPoint(left, top), QPoint(right, top)), colour);
    painter->fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), colour);
    painter->fillRect(QRect(QPoint(left, top + 1), QPoint(left, bottom - 1)), colour);
    painter->fillRect(QRect(QPoint(right, top + 1), QPoint(right, bottom - 1)), colour);
}

// A colour drawn over an opaque background, as the raster engine blends it.
QColor blendedOver(const QColor &colour, const QColor &background)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(background);
    {
        QPainter painter(&pixel);
        painter.fillRect(QRect(0, 0, 1, 1), colour);
    }
    return pixel.pixelColor(0, 0);
}

// Below this size Fusion's inner outlines fold over each other; the look
// draws such frames itself.
constexpr int kSmallest = 8;

// Strips are as wide as the device's pixels only unscaled, an outline drawn
// smooth is no longer whole pixels, and a texture is Fusion's to draw.
bool wholePixels(const QStyleOption *option, const QPainter *painter)
{
    return option && painter && option->rect.width() >= kSmallest && option->rect.height() >= kSmallest &&
           option->palette.window().style() != Qt::TexturePattern &&
           painter->deviceTransform().type() <= QTransform::TxTranslate &&
           !painter->testRenderHint(QPainter::Antialiasing);
}

// Everything a scroll bar's picture depends on.
QString scrollBarKey(const QStyleOptionSlider &bar)
{
    return QStringLiteral("TFrameStyle-bar-%1x%2-%3-%4-%5-%6-%7-%8-%9")
        .arg(bar.rect.width())
        .arg(bar.rect.height())
        .arg(QStringLiteral("%1.%2.%3.%4")
                 .arg(int(bar.orientation))
                 .arg(int(bar.direction))
                 .arg(int(bar.upsideDown))
                 .arg(int(bar.state)))
        .arg(QStringLiteral("%1.%2").arg(int(bar.subControls)).arg(int(bar.activeSubControls)))
        .arg(bar.minimum)
        .arg(bar.maximum)
        .arg(QStringLiteral("%1.%2").arg(bar.sliderPosition).arg(bar.sliderValue))
        .arg(QStringLiteral("%1.%2").arg(bar.pageStep).arg(bar.singleStep))
        .arg(bar.palette.cacheKey());
}

// A bar longer than this is drawn straight: its picture would outweigh it.
constexpr int kLongestKept = 4096;

} // namespace

TFrameStyle::TFrameStyle(QStyle *base) : QProxyStyle(base), m_fusion(IsFusion(base)) {}

QStyle *TFrameStyle::Create(const QString &key)
{
    QStyle *style = QStyleFactory::create(key);
    if (!style || !IsFusion(style))
        return style;
    return new TFrameStyle(style);
}

bool TFrameStyle::IsFusion(const QStyle *style)
{
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void TFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    const bool plain = m_fusion && wholePixels(option, painter);
    if (plain && element == PE_FrameTabWidget) {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option)) {
            // Fusion fills the frame, outlines it with a faint shadow, then
            // with its outline colour, then with a faint light line inside.
            // Only the shadow's last row shows over what lies behind; the
            // light line lies on the fill, so its colour is known blended.
            const QColor fill = fusionButton(option->palette).lighter(104);
            const QRect whole = option->rect.adjusted(0, 0, -1, -1);
            painter->fillRect(whole, fill);
            QRect rect = whole;
            if (frame->shape != QTabBar::RoundedSouth) {
                rect.adjust(0, 0, 0, -1);
                painter->fillRect(QRect(whole.left(), whole.bottom() + 1, whole.width() + 1, 1), QColor(0, 0, 0, 15));
            }
            outlineStrips(painter, rect, fusionOutline(option->palette));
            outlineStrips(painter, rect.adjusted(1, 1, -1, -1), blendedOver(QColor(255, 255, 255, 30), fill));
            return;
        }
    }
    if (plain && element == PE_Frame && !(widget && widget->inherits("QComboBoxPrivateContainer"))) {
        outlineStrips(painter, option->rect.adjusted(0, 0, -1, -1), fusionOutline(option->palette).lighter(108));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
    // Fusion places a bar's parts from the origin whatever its rectangle
    // says, as a scroll bar's own rectangle always starts there, and draws
    // a pixel past its edge, which a scroll bar's own painting cuts away. A
    // bar drawn anywhere else, or without that cut, is left to Fusion.
    const bool confined =
        painter && ((widget && painter->device() == widget) ||
                    (painter->hasClipping() && option->rect.contains(painter->clipBoundingRect().toAlignedRect())));
    if (!m_fusion || !bar || !confined || !wholePixels(option, painter) || !option->rect.topLeft().isNull() ||
        option->rect.width() > kLongestKept || option->rect.height() > kLongestKept ||
        proxy()->styleHint(SH_ScrollBar_Transient, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QString key = scrollBarKey(*bar);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(option->rect.size());
        picture.fill(Qt::transparent);
        {
            QPainter onPicture(&picture);
            QProxyStyle::drawComplexControl(control, option, &onPicture, widget);
        }
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(0, 0, picture);
}
