// A square bevelled tile showing one photo: the Selected Plant page's strip
// is made of them. A photo of a related or base plant carries the related
// marker; the thumbnail beside a photo is shown in its place when asked for,
// since it decodes in a fraction of the time. A click is reported; the tile
// being the current photo is shown by the viewer's frame colours.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

#include <functional>

class QLabel;

class TImageFrame : public QFrame {
    Q_OBJECT
public:
    // `load` decodes a file fitted into a square of the given side.
    using tLoader = std::function<QImage(const QString &file, int pixels)>;
    TImageFrame(tLoader load, int side, QWidget *parent = nullptr);

    // A trailing "*" on the name marks a base-plant image and is removed;
    // with findThumb the thumbnail is shown when it exists. The tile is
    // hidden when the file does not exist.
    void InsertImage(bool findThumb, const QString &imageName, int number);
    // "[n] PhotoName: file*" and a line break before the text; only the text
    // when the file is missing.
    void InsertImageHint(const QString &text);
    // "No Photo", hidden.
    void ClearImage();
    // The side of the square the image is fitted into; the tile is 4 bevel
    // widths larger.
    void SetSide(int side);
    int Side() const { return m_side; }
    // The current photo's tile takes the viewer's frame colours; an invalid
    // colour pair returns it to the standard button colours.
    void SetHighlight(bool on, const QColor &high = {}, const QColor &low = {});
    bool Highlighted() const { return m_highlight; }

    QString ImageName() const { return m_name; }
    bool IsBase() const { return m_base; }
    bool HasImage() const { return !m_shown.isNull(); }
    QImage ShownImage() const { return m_shown; }
    QString Caption() const;

    static constexpr int kBevel = 2;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    tLoader m_load;
    QLabel *m_image;
    QLabel *m_marker;
    int m_side;
    int m_number = 0;
    QString m_name;
    QImage m_shown;
    bool m_base = false;
    bool m_highlight = false;
    QColor m_high, m_low;
};
