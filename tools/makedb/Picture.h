// An RGB picture with the few drawing operations the sample photographs
// need, and its JPEG encoding.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace makedb {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

class Picture {
public:
    Picture(int width, int height);

    int width() const { return m_w; }
    int height() const { return m_h; }
    const std::uint8_t *data() const { return m_px.data(); }

    // alpha 0..255; pixels outside the picture are ignored.
    void blend(int x, int y, Rgb c, int alpha = 255);
    void fillRect(int x, int y, int w, int h, Rgb c, int alpha = 255);
    void verticalGradient(Rgb top, Rgb bottom);
    // An ellipse with half-axes a and b, turned by angle (radians).
    void fillEllipse(double cx, double cy, double a, double b, double angle, Rgb c, int alpha = 255);
    void line(double x0, double y0, double x1, double y1, double thickness, Rgb c, int alpha = 255);
    // Averages blocks of pixels down to the given size.
    Picture scaled(int width, int height) const;

private:
    int m_w, m_h;
    std::vector<std::uint8_t> m_px;
};

int TextWidth(const QByteArray &text, int scale);
void DrawText(Picture &pic, int x, int y, const QByteArray &text, int scale, Rgb colour);

// Whether this build can write JPEG files at all.
constexpr bool JpegAvailable()
{
#ifdef MAKEDB_HAVE_JPEG
    return true;
#else
    return false;
#endif
}

// Encodes the picture as a baseline JPEG. Returns false with why set when the
// encoder fails (it never ends the process).
bool EncodeJpeg(const Picture &pic, int quality, QByteArray &out, QString &why);

} // namespace makedb
