// The program's Fusion look draws its frames and scroll bars for less; a
// person must not see a pixel of difference. Each picture is drawn twice,
// by Fusion itself and by the program's look, over a coloured background
// and through a clip of several rectangles as a page behind its text box
// is, and compared pixel for pixel; then the Selected Plant page itself.
#include "MainWindowHarness.h"
#include "gui/shell/FrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

using tDraw = std::function<void(QStyle *, QPainter *)>;

// The picture a style draws, on an opaque background or over a clear one.
QImage drawn(QStyle *style, const QSize &size, QImage::Format format, bool clipped, const tDraw &draw)
{
    // The fill gives every pixel a known colour before drawing, so a pixel one style paints and
    // the other leaves alone shows as a difference in either format.
    QImage image(size, format);
    image.fill(QColor(200, 120, 40));
    QPainter painter(&image);
    // The clip keeps the whole image but cuts out a hole a quarter in from the left and top, half
    // as wide and a third as high. For an 885x620 canvas (877x612 plus 8) the hole starts at
    // 221,155 and is 442x206.
    if (clipped)
        painter.setClipRegion(QRegion(0, 0, size.width(), size.height()) -
                              QRegion(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 3));
    // The same callback runs under both styles; only the style pointer it receives differs, so any
    // difference comes from the style.
    draw(style, &painter);
    return image;
}

// Only these five roles are set on a default-constructed palette; every other role keeps its
// default, the same under both styles.
QPalette darkPalette()
{
    QPalette dark;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        dark.setColor(role, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

// Draws the same frames and scroll bars with a plain Fusion style and with
// TFrameStyle::Create("Fusion"), and compares the pictures exactly. A final test compares grabs of
// the whole main window, taken once under each style.
class TstLook : public QObject {
    Q_OBJECT

    std::unique_ptr<QStyle> m_fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    // initTestCase fails the run unless this object really is a TFrameStyle, so a plain Fusion
    // here cannot make the tests pass against themselves.
    std::unique_ptr<QStyle> m_look{TFrameStyle::Create(QStringLiteral("Fusion"))};
    TSampleCopies m_copies;

    // Each call makes four pairs of pictures: two formats, each unclipped and clipped. At the
    // first pair that differs, the test fails with the first differing pixel in row-major order.
    void compareDrawn(const QSize &size, const tDraw &draw)
    {
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
            for (bool clipped : {false, true}) {
                const QImage fusion = drawn(m_fusion.get(), size, format, clipped, draw);
                const QImage look = drawn(m_look.get(), size, format, clipped, draw);
                if (fusion != look) {
                    int first = -1;
                    // The loop walks the pixels by one index, with x = i % width and y = i /
                    // width. For width 885, i = 1000 is pixel 115,1. It stops as soon as first is
                    // set.
                    for (int i = 0; i < size.width() * size.height() && first < 0; ++i)
                        if (fusion.pixel(i % size.width(), i / size.width()) !=
                            look.pixel(i % size.width(), i / size.width()))
                            first = i;
                    QFAIL(qPrintable(QStringLiteral("differs at %1,%2 (format %3, clipped %4)")
                                         .arg(first % size.width())
                                         .arg(first / size.width())
                                         .arg(int(format))
                                         .arg(clipped)));
                }
            }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // create returns null when no Fusion style is available, and every comparison would then
        // dereference it.
        QVERIFY(m_fusion);
        QVERIFY(qobject_cast<TFrameStyle *>(m_look.get()));
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // There are 2 tones × 5 shapes × 3 sizes, 30 rows. 5x5 is the smallest size, 40x9 is short and
    // flat, and 877x612 is page-sized.
    void framesAreFusionsPixels_data()
    {
        QTest::addColumn<int>("shape"); // -1: a text box's frame
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        for (bool dark : {false, true}) {
            const char *tone = dark ? "dark" : "light";
            for (int shape : {int(QTabBar::RoundedNorth), int(QTabBar::RoundedSouth), int(QTabBar::RoundedWest),
                              int(QTabBar::RoundedEast), -1})
                for (QSize size : {QSize(877, 612), QSize(40, 9), QSize(5, 5)})
                    QTest::addRow("%s shape %d %dx%d", tone, shape, size.width(), size.height())
                        << shape << size << dark;
        }
    }

    void framesAreFusionsPixels()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QPalette palette = dark ? darkPalette() : m_fusion->standardPalette();
        // The canvas is 8 pixels larger than the frame, which is placed at 3,4. That leaves 3
        // pixels left, 5 right and 4 above and below, so a stroke outside the frame's rect still
        // shows up.
        compareDrawn(size + QSize(8, 8), [&](QStyle *style, QPainter *painter) {
            // A negative shape draws a sunken one-pixel StyledPanel through PE_Frame; the other
            // values are tab shapes for PE_FrameTabWidget.
            if (shape < 0) {
                QStyleOptionFrame frame;
                frame.rect = QRect(QPoint(3, 4), size);
                frame.palette = palette;
                frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
                frame.frameShape = QFrame::StyledPanel;
                frame.lineWidth = 1;
                style->drawPrimitive(QStyle::PE_Frame, &frame, painter);
                return;
            }
            QStyleOptionTabWidgetFrame frame;
            frame.rect = QRect(QPoint(3, 4), size);
            frame.palette = palette;
            frame.state = QStyle::State_Enabled;
            frame.shape = QTabBar::Shape(shape);
            style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, painter);
        });
    }

    void scrollBarsAreFusionsPixels_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("dark");
        // The disabled row passes a state of 0, without State_Enabled. The hover and held rows
        // name the slider as the active subcontrol.
        const int enabled = int(QStyle::State_Enabled);
        QTest::newRow("at the top") << int(Qt::Vertical) << 0 << enabled << 0 << false;
        QTest::newRow("half way") << int(Qt::Vertical) << 150 << enabled << 0 << false;
        QTest::newRow("at the end") << int(Qt::Vertical) << 300 << enabled << 0 << false;
        QTest::newRow("handle under the mouse") << int(Qt::Vertical) << 40 << (enabled | int(QStyle::State_MouseOver))
                                                << int(QStyle::SC_ScrollBarSlider) << false;
        QTest::newRow("handle held") << int(Qt::Vertical) << 40 << (enabled | int(QStyle::State_Sunken))
                                     << int(QStyle::SC_ScrollBarSlider) << false;
        QTest::newRow("disabled") << int(Qt::Vertical) << 0 << 0 << 0 << false;
        QTest::newRow("across") << int(Qt::Horizontal) << 100 << enabled << 0 << false;
        QTest::newRow("dark") << int(Qt::Vertical) << 100 << enabled << 0 << true;
    }

    void scrollBarsAreFusionsPixels()
    {
        QFETCH(int, orientation);
        QFETCH(int, value);
        QFETCH(int, state);
        QFETCH(int, active);
        QFETCH(bool, dark);
        const bool across = orientation == Qt::Horizontal;
        // Vertical bars are 14 pixels wide and 561 long; horizontal bars are the same with the
        // sides swapped.
        const QSize size = across ? QSize(561, 14) : QSize(14, 561);
        // The widget is only a source for initFrom and the widget argument of drawComplexControl.
        // Every field it fills that matters is set again below.
        QScrollBar bar{Qt::Orientation(orientation)};
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.palette = dark ? darkPalette() : m_fusion->standardPalette();
        option.rect = QRect(QPoint(0, 0), size); // as a scroll bar draws itself
        option.orientation = Qt::Orientation(orientation);
        option.state = QStyle::State(state) | (across ? QStyle::State_Horizontal : QStyle::State_None);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SubControls(active);
        option.minimum = 0;
        option.maximum = 300;
        option.pageStep = 200;
        option.singleStep = 14;
        // The range is 0 to 300 with a page step of 200, so "half way" at 150 puts the handle in
        // the middle of the groove.
        option.sliderPosition = option.sliderValue = value;
        // Twice: drawn into the kept picture, then from it.
        for (int time = 0; time < 2; ++time)
            compareDrawn(size + QSize(6, 6), [&](QStyle *style, QPainter *painter) {
                // Within the bar, as its own painting is.
                painter->setClipRect(option.rect, Qt::IntersectClip);
                style->drawComplexControl(QStyle::CC_ScrollBar, &option, painter, &bar);
            });
    }

    // The page a person reads, with its tab frame, text box and scroll bar,
    // is the same picture in the program's look as in Fusion's.
    void selectedPlantPageLooksAsInFusion()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        // The window must already be in the program's look at start, before this test sets any
        // style itself.
        QVERIFY2(qobject_cast<TFrameStyle *>(QApplication::style()), "the window starts in the program's Fusion look");
        run.showPlant(1);
        QTextEdit *edit = run.view().Info()->InfoEdit();
        // Waiting until the text box has a visible scroll bar with a range ensures the compared
        // picture contains a scroll bar, not just frames.
        QTRY_VERIFY(edit->verticalScrollBar()->isVisible() && edit->verticalScrollBar()->maximum() > 0);
        // QApplication::setStyle takes ownership of the style it is given. The 300 ms wait lets
        // the window repaint in the new style before it is grabbed.
        const auto settled = [&run](QStyle *style) {
            QApplication::setStyle(style);
            QTest::qWait(300);
            return run.form->grab().toImage();
        };
        // Fusion is set first and the program's look last. That order leaves the window in the
        // program's look, which the next check confirms.
        const QImage fusion = settled(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage look = settled(TFrameStyle::Create(QStringLiteral("Fusion")));
        QVERIFY(qobject_cast<TFrameStyle *>(QApplication::style()));
        // Comparing sizes first gives a clearer failure than the image comparison when the layout
        // itself changed.
        QCOMPARE(look.size(), fusion.size());
        QVERIFY2(look == fusion, "the window differs from Fusion's picture");
    }
};

QTEST_MAIN(TstLook)
#include "tst_look.moc"
