/*
 * Implements a small RGB raster with alpha blending. fillRect, verticalGradient, fillEllipse and
 * scaled all write through blend, and line stamps a chain of fillEllipse discs. Pixels are stored
 * row by row, three bytes each, in m_px. blend's bounds check is what lets callers draw partly
 * outside the picture. With libjpeg, EncodeJpeg passes the rows from data() straight to an
 * in-memory compressor and turns library failures into a false return through setjmp/longjmp.
 * Without it, EncodeJpeg reports that JPEG output is unavailable.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifdef MAKEDB_HAVE_JPEG
#include <csetjmp>
#include <jpeglib.h>
#endif

namespace makedb {

// Sizes below 1 are raised to 1, so the buffer is never empty and the divisions by out.m_h and
// out.m_w in scaled never divide by zero. Every pixel starts black (0,0,0).
Picture::Picture(int width, int height)
    : m_w(std::max(1, width)), m_h(std::max(1, height)), m_px(static_cast<std::size_t>(m_w * m_h * 3), 0)
{
}

// Mixes c into one pixel with weight alpha/255 using truncating integer arithmetic. For example, a
// channel of 200 under a colour channel of 0 at alpha 128 becomes (200*127 + 0*128)/255 = 99.
void Picture::blend(int x, int y, Rgb c, int alpha)
{
    // Out-of-range coordinates and non-positive alpha are ignored without error, so the shape
    // routines can clip simply by calling blend.
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || alpha <= 0)
        return;
    // The byte offset is (row*width + column)*3, with channels in r, g, b order. This is the
    // layout encode hands to libjpeg as JCS_RGB.
    std::uint8_t *p = &m_px[static_cast<std::size_t>((y * m_w + x) * 3)];
    // At full opacity the pixel is replaced directly instead of going through the weighted
    // average, so the result is exactly c.
    if (alpha >= 255) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        return;
    }
    p[0] = static_cast<std::uint8_t>((p[0] * (255 - alpha) + c.r * alpha) / 255);
    p[1] = static_cast<std::uint8_t>((p[1] * (255 - alpha) + c.g * alpha) / 255);
    p[2] = static_cast<std::uint8_t>((p[2] * (255 - alpha) + c.b * alpha) / 255);
}

// Clips the rectangle to the picture before looping, so only visible pixels are visited. For
// example, x=-3, w=10 on a 5-pixel-wide picture covers columns 0..4. A zero or negative w or h
// leaves x1 <= x0 and draws nothing.
void Picture::fillRect(int x, int y, int w, int h, Rgb c, int alpha)
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_w, x + w), y1 = std::min(m_h, y + h);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            blend(i, j, c, alpha);
}

// Overwrites every pixel, since the default alpha is 255, with a colour interpolated by row from
// top to bottom.
void Picture::verticalGradient(Rgb top, Rgb bottom)
{
    for (int y = 0; y < m_h; ++y) {
        // t runs from 0 on the top row to 255 on the bottom row. For 3 rows it is 0, 127, 255. A
        // single-row picture gets the top colour, avoiding a division by zero.
        const int t = m_h > 1 ? y * 255 / (m_h - 1) : 0;
        const Rgb c{static_cast<std::uint8_t>((top.r * (255 - t) + bottom.r * t) / 255),
                    static_cast<std::uint8_t>((top.g * (255 - t) + bottom.g * t) / 255),
                    static_cast<std::uint8_t>((top.b * (255 - t) + bottom.b * t) / 255)};
        for (int x = 0; x < m_w; ++x)
            blend(x, y, c);
    }
}

// Scans the square of radius max(a,b) around the centre, which holds the ellipse at any angle.
// Each pixel centre is tested after rotating it into the ellipse's own axes.
void Picture::fillEllipse(double cx, double cy, double a, double b, double angle, Rgb c, int alpha)
{
    // A zero or negative half-axis draws nothing.
    if (a <= 0 || b <= 0)
        return;
    const double r = std::max(a, b);
    const double cs = std::cos(angle), sn = std::sin(angle);
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = std::max(0, y0); y <= std::min(m_h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(m_w - 1, x1); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Rotates the offset by -angle and divides by the half-axes, so d = u*u + v*v is at
            // most 1 exactly when the pixel centre lies inside.
            const double u = (dx * cs + dy * sn) / a, v = (-dx * sn + dy * cs) / b;
            const double d = u * u + v * v;
            // Between d = 0.85 and d = 1, the opacity falls linearly to 0. For example, alpha 255
            // at d = 0.925 gives 255*0.075/0.15 = 127.
            if (d <= 1.0) {
                // A soft edge keeps small shapes from looking jagged.
                const int edge = d > 0.85 ? static_cast<int>(alpha * (1.0 - d) / 0.15) : alpha;
                blend(x, y, c, edge);
            }
        }
}

// Stamps discs about one pixel apart along the segment, so both end points are covered. From (0,0)
// to (3,4) the length is 5, giving 6 discs at t = 0, 0.2, ... 1. Overlapping discs each blend, so
// with alpha below 255 the overlaps come out more opaque than alpha.
void Picture::line(double x0, double y0, double x1, double y1, double thickness, Rgb c, int alpha)
{
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len));
    // The radius never drops below half a pixel, so very thin lines still cover pixels.
    const double r = std::max(0.5, thickness / 2);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        fillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, 0, c, alpha);
    }
}

// Box filter: each output pixel is the truncated average of the source block rows [sy0,sy1) by
// columns [sx0,sx1).
Picture Picture::scaled(int width, int height) const
{
    Picture out(width, height);
    for (int y = 0; y < out.m_h; ++y) {
        // sy1 is forced to at least sy0+1, so enlarging repeats source rows and n is never 0.
        // Shrinking 10 rows to 4 gives the source row ranges 0-2, 2-5, 5-7 and 7-10.
        const int sy0 = y * m_h / out.m_h, sy1 = std::max(sy0 + 1, (y + 1) * m_h / out.m_h);
        for (int x = 0; x < out.m_w; ++x) {
            const int sx0 = x * m_w / out.m_w, sx1 = std::max(sx0 + 1, (x + 1) * m_w / out.m_w);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint8_t *p = &m_px[static_cast<std::size_t>((sy * m_w + sx) * 3)];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            // The full-opacity blend replaces the black starting pixel outright.
            out.blend(x, y,
                      Rgb{static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                          static_cast<std::uint8_t>(sum[2] / n)});
        }
    }
    return out;
}

#ifdef MAKEDB_HAVE_JPEG
namespace {

// The library's default error handler ends the process; this one returns to
// the encoder call instead.
struct JpegError {
    // mgr must be the first member, so the jpeg_error_mgr pointer that libjpeg stores in
    // cinfo->err can be cast back to JpegError in jpegErrorExit.
    jpeg_error_mgr mgr;
    // Filled by setjmp in encode; jpegErrorExit jumps back to it.
    std::jmp_buf jump;
    // Receives the formatted text of the fatal error, which encode copies out for the caller.
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit. It formats the library's message into err->message, then longjmps to
// encode's setjmp instead of returning into libjpeg.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Installed as emit_message, so warnings and trace messages are discarded rather than printed.
void jpegQuiet(j_common_ptr, int) {}

// Plain C data only between setjmp and longjmp: nothing here needs a
// destructor to run.
bool encode(const Picture &pic, int quality, unsigned char **mem, unsigned long *size, char *message)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    // The handlers are installed before jpeg_create_compress, because creation itself can already
    // raise an error.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegQuiet;
    err.message[0] = 0;
    // setjmp returns 0 on the direct call and nonzero after jpegErrorExit jumps back. In that case
    // the compressor is destroyed and the message is copied out.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With mem set to null, libjpeg allocates the output buffer itself and reports the pointer and
    // byte count through mem and size. EncodeJpeg releases that buffer.
    jpeg_mem_dest(&cinfo, mem, size);
    cinfo.image_width = static_cast<JDIMENSION>(pic.width());
    cinfo.image_height = static_cast<JDIMENSION>(pic.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline JPEG values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Each scanline points directly into the picture buffer at row next_scanline, so no copy of
    // the pixels is made.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pic.data() + static_cast<std::size_t>(cinfo.next_scanline) *
                                                             static_cast<std::size_t>(pic.width()) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// out is assigned only on success and why only on failure. mem is released in both cases; if
// nothing was allocated it is still null, and free ignores a null pointer.
bool EncodeJpeg(const Picture &pic, int quality, QByteArray &out, QString &why)
{
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    // Zero-initialised, so a failure that formatted no message yields an empty why.
    char message[JMSG_LENGTH_MAX] = {0};
    const bool ok = encode(pic, quality, &mem, &size, message);
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(mem), static_cast<qsizetype>(size));
    else
        why = QString::fromLatin1(message);
    std::free(mem);
    return ok;
}
#else
// Build without libjpeg: always fails with a fixed reason and leaves out untouched.
bool EncodeJpeg(const Picture &, int, QByteArray &, QString &why)
{
    why = QStringLiteral("built without libjpeg");
    return false;
}
#endif

} // namespace makedb
