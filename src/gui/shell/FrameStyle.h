// TFrameStyle: the Fusion look, its pixels unchanged, drawn for less.
// Fusion outlines its frames and scroll bars with one-pixel rectangles in
// faint colours, and the raster engine blends such an outline a pixel at a
// time: the tab page's frame cost more than a millisecond each time a page
// came to the front, and a text box's scroll bar as much again. Plain
// frames (the tab page's, a text box's) are drawn here as filled strips,
// the colour of a faint line over a known fill blended once; a scroll bar
// is drawn by Fusion once into a picture kept for as long as nothing it
// shows changes. Everything else, and every look other than Fusion, is
// drawn by the look itself.
#pragma once

#include <QProxyStyle>

class TFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes the style it draws for; a look other than Fusion is left to itself.
    explicit TFrameStyle(QStyle *base);

    // The look of a style key, Fusion drawn by this style.
    static QStyle *Create(const QString &key);
    static bool IsFusion(const QStyle *style);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

private:
    bool m_fusion;
};
