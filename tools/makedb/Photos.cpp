// Drawn photographs for the sample database: a flower, leaf, plant or bark
// motif in the plant's own colours with its name, as JPEG photos and
// thumbnails named by plant number and photo type.
#include "MakeDb.h"
#include "Picture.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>

namespace makedb {

namespace {

// All drawing coordinates assume this 320 by 240 frame; the thumbnail keeps the same 4:3 ratio at
// 96 by 72.
constexpr int kPhotoW = 320, kPhotoH = 240;
constexpr int kThumbW = 96, kThumbH = 72;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator: the same plant always gets the same picture.
class Dice {
public:
    // The seed is mixed by a multiply and an offset, wrapping modulo 2^32, before the first round.
    explicit Dice(std::uint32_t seed) : m_s(seed * 2654435761u + 12345u) {}
    // One xorshift round (shifts 13, 17, 5) per call, mapped to [0, 1) in steps of 0.00001. A
    // picture consumes draws in a fixed order, so adding or reordering one draw changes every
    // later shape of that picture.
    double next()
    {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 17;
        m_s ^= m_s << 5;
        return (m_s % 100000u) / 100000.0;
    }
    // range(10, 26) gives values from 10 up to but not including 26.
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint32_t m_s;
};

// Letters outside A..L fall to the default, so an unexpected code still draws.
Rgb colourOf(char letter)
{
    switch (letter) {
    case 'A': return {246, 246, 240};
    case 'B': return {242, 230, 182};
    case 'C': return {250, 208, 32};
    case 'D': return {245, 138, 32};
    case 'E': return {206, 28, 40};
    case 'F': return {240, 128, 170};
    case 'G': return {192, 142, 214};
    case 'H': return {118, 48, 150};
    case 'I': return {62, 92, 204};
    case 'J': return {128, 178, 64};
    case 'K': return {128, 78, 40};
    case 'L': return {32, 26, 26};
    default: return {228, 64, 64};
    }
}

// Integer linear blend: t = 0 gives a and t = 255 gives b. For red 70 towards 20 at t = 60:
// (70*195 + 20*60)/255 = 58.
Rgb mix(Rgb a, Rgb b, int t) // t 0..255 towards b
{
    return {static_cast<std::uint8_t>((a.r * (255 - t) + b.r * t) / 255),
            static_cast<std::uint8_t>((a.g * (255 - t) + b.g * t) / 255),
            static_cast<std::uint8_t>((a.b * (255 - t) + b.b * t) / 255)};
}

const Rgb kLeaf{70, 118, 56};
const Rgb kLeafDark{38, 72, 34};
const Rgb kYellow{250, 214, 60};

// Draws a darkened gradient of the leaf colour, then 40 random ellipses tinted towards pale green.
// Each ellipse takes six dice draws, so the motif drawn afterwards depends on this count.
void foliageBackground(Picture &p, Dice &d, Rgb leaf)
{
    p.verticalGradient(mix(leaf, {20, 40, 20}, 60), mix(leaf, {10, 20, 10}, 170));
    for (int i = 0; i < 40; ++i)
        p.fillEllipse(d.range(0, kPhotoW), d.range(0, kPhotoH), d.range(10, 26), d.range(4, 9), d.range(0, kPi),
                      mix(leaf, {200, 230, 160}, static_cast<int>(d.range(0, 90))), 110);
}

void stem(Picture &p, double x0, double y0, double x1, double y1) { p.line(x0, y0, x1, y1, 3, kLeafDark); }

// Flower motifs by the flower-form item of the description.
void drawFlower(Picture &p, Dice &d, char form, Rgb c1, Rgb c2)
{
    // Three clusters spaced 100 pixels apart from x = 60, each jittered by up to 15 sideways and
    // 25 vertically, so each motif appears near x = 60, 160 and 260.
    const int clusters = 3;
    for (int k = 0; k < clusters; ++k) {
        const double cx = 60 + k * 100 + d.range(-15, 15), cy = 90 + d.range(-25, 25);
        switch (form) {
        case 'A': // bottlebrush
        case 'J': // rod spike
        case 'S': // plume
        {
            // Rod spikes (J) are 70 by 7, bottlebrushes and plumes 95 by 22; the stem reaches 10
            // pixels above the spike and 30 below.
            const double len = form == 'J' ? 70 : 95, half = form == 'J' ? 7 : 22;
            stem(p, cx, cy - len / 2 - 10, cx, cy + len / 2 + 30);
            for (int i = 0; i < (form == 'J' ? 60 : 140); ++i) {
                const double y = cy - len / 2 + d.next() * len;
                // Bristles point right or, half the time, left, with up to 0.5 radians of tilt;
                // the vertical reach is halved so they lie flat.
                const double a = d.range(-0.5, 0.5) + (d.next() < 0.5 ? 0 : kPi);
                const double r = half * d.range(0.6, 1.1);
                const double x1 = cx + std::cos(a) * r, y1 = y + std::sin(a) * r * 0.5;
                // Rod spikes draw only dots across their width. Plumes draw thinner lines with 160
                // as the last argument, and bottlebrushes tip each bristle with a dot in the
                // second colour.
                if (form == 'J') {
                    p.fillEllipse(cx + d.range(-half, half), y, 2.5, 2.5, 0, c1);
                } else {
                    p.line(cx, y, x1, y1, form == 'S' ? 1.2 : 1.4, c1, form == 'S' ? 160 : 255);
                    if (form == 'A')
                        p.fillEllipse(x1, y1, 1.6, 1.6, 0, c2);
                }
            }
            break;
        }
        case 'E': // cone
        {
            stem(p, cx, cy + 40, cx, cy + 90);
            for (int i = 0; i < 420; ++i) {
                // The square root of a uniform draw spreads the 420 dots evenly over the ellipse
                // area instead of crowding the centre.
                const double a = d.range(0, 2 * kPi), r = std::sqrt(d.next());
                p.fillEllipse(cx + std::cos(a) * r * 20, cy + std::sin(a) * r * 48, 2, 2, 0,
                              mix(c1, c2, static_cast<int>(d.range(0, 120))));
            }
            break;
        }
        case 'F': // ball
        case 'N': // gum blossom
        {
            // Ball flowers (F) get five balls of radius 7..11, gum blossom (N) two of 18..24, each
            // with its own stem to a point 60 pixels below the cluster.
            const int balls = form == 'F' ? 5 : 2;
            for (int b = 0; b < balls; ++b) {
                const double bx = cx + d.range(-30, 30), by = cy + d.range(-30, 30);
                const double r = form == 'F' ? d.range(7, 11) : d.range(18, 24);
                stem(p, bx, by, cx, cy + 60);
                for (int i = 0; i < (form == 'F' ? 70 : 120); ++i) {
                    const double a = d.range(0, 2 * kPi), rr = r * d.range(0.4, 1.0);
                    const double x1 = bx + std::cos(a) * rr, y1 = by + std::sin(a) * rr;
                    p.line(bx, by, x1, y1, 1.2, c1);
                    p.fillEllipse(x1, y1, 1.3, 1.3, 0, form == 'N' ? c2 : mix(c1, {255, 255, 255}, 60));
                }
            }
            break;
        }
        case 'B': // pea
        {
            stem(p, cx, cy - 30, cx, cy + 80);
            for (int i = 0; i < 4; ++i) {
                // Four peas alternate left and right of the stem and step down 22 pixels each,
                // from cy - 25 to cy + 41.
                const double px = cx + (i % 2 ? 16 : -16), py = cy - 25 + i * 22;
                p.fillEllipse(px, py, 13, 11, 0, c1);
                p.fillEllipse(px, py + 1, 4, 5, 0, c2);
                p.fillEllipse(px + (i % 2 ? 7 : -7), py + 8, 7, 4, 0.5, mix(c1, {0, 0, 0}, 40));
            }
            break;
        }
        case 'D': // spider
        {
            stem(p, cx, cy, cx, cy + 90);
            for (int i = 0; i < 14; ++i) {
                // Each of 14 filaments starts within 1.2 radians of straight up and turns 0.08
                // radians over each of 12 steps of 3.2 pixels, a curl about 38 pixels long.
                const double a = -kPi / 2 + d.range(-1.2, 1.2);
                double x = cx, y = cy;
                for (int s = 0; s < 12; ++s) {
                    const double aa = a + s * 0.08;
                    const double nx = x + std::cos(aa) * 3.2, ny = y + std::sin(aa) * 3.2;
                    p.line(x, y, nx, ny, 2.2, c1);
                    x = nx;
                    y = ny;
                }
                p.fillEllipse(x, y, 2.5, 2.5, 0, c2);
            }
            break;
        }
        case 'G': // bell
        case 'H': // tubular
        case 'K': // paw
        {
            // Three flowers hang from a level stem at cx - 22, cx and cx + 22. Paws (K) hang
            // longer, 34 against 26, and end in three claws instead of a dot.
            stem(p, cx - 30, cy - 40, cx + 30, cy - 40);
            for (int i = 0; i < 3; ++i) {
                const double bx = cx - 22 + i * 22, a = kPi / 2 + d.range(-0.3, 0.3);
                const double len = form == 'K' ? 34 : 26;
                const double ex = bx + std::cos(a) * len, ey = cy - 36 + std::sin(a) * len;
                p.line(bx, cy - 40, ex, ey, form == 'G' ? 10 : 7, c1);
                if (form == 'K')
                    for (int claw = -1; claw <= 1; ++claw)
                        p.line(ex, ey, ex + claw * 5, ey + 7, 2, c2);
                else
                    p.fillEllipse(ex, ey, form == 'G' ? 7 : 5, 3, 0, c2);
            }
            break;
        }
        case 'L': // fan
        {
            stem(p, cx, cy + 10, cx, cy + 80);
            for (int i = 0; i < 5; ++i) {
                // Five petals fan over the upper half, from -pi + 0.35 to -0.35 in four equal
                // steps.
                const double a = -kPi + 0.35 + i * (kPi - 0.7) / 4;
                p.fillEllipse(cx + std::cos(a) * 16, cy + std::sin(a) * 16, 15, 6, a, c1);
            }
            p.fillEllipse(cx, cy, 4, 4, 0, c2);
            break;
        }
        case 'M': // orchid
        case 'P': // flag
        {
            stem(p, cx, cy, cx, cy + 90);
            const int petals = form == 'M' ? 5 : 3;
            for (int i = 0; i < petals; ++i) {
                // Petals spread evenly round the circle from straight up: five narrow ones for M,
                // three broader ones for P.
                const double a = -kPi / 2 + i * 2 * kPi / petals;
                p.fillEllipse(cx + std::cos(a) * 17, cy + std::sin(a) * 17, 18, form == 'M' ? 6 : 11, a, c1);
            }
            p.fillEllipse(cx, cy + 8, 7, 9, 0, c2);
            break;
        }
        case 'T': // grass spikelets
        {
            // Six culms rise from 70 pixels below the centre, each with six spikelets stacked 4
            // pixels apart at its tip.
            for (int i = 0; i < 6; ++i) {
                const double a = -kPi / 2 + d.range(-0.6, 0.6);
                const double x1 = cx + std::cos(a) * 80, y1 = cy + 70 + std::sin(a) * 80;
                p.line(cx, cy + 70, x1, y1, 1.5, mix(c1, kLeaf, 80));
                for (int s = 0; s < 6; ++s)
                    p.fillEllipse(x1 + d.range(-6, 6), y1 + s * 4, 4, 2, 0.3, c1);
            }
            break;
        }
        default: // daisies, stars, open cups, paper daisies
        {
            const int petals = form == 'C' ? 16 : form == 'Q' ? 18 : form == 'I' ? 6 : 5;
            const double pr = form == 'C' || form == 'Q' ? 19 : 15;
            const double pw = form == 'C' ? 3.5 : form == 'Q' ? 5 : form == 'I' ? 6 : 9;
            stem(p, cx, cy, cx + d.range(-10, 10), cy + 100);
            for (int i = 0; i < petals; ++i) {
                const double a = i * 2 * kPi / petals + d.range(-0.05, 0.05);
                p.fillEllipse(cx + std::cos(a) * pr * 0.6, cy + std::sin(a) * pr * 0.6, pr * 0.65, pw, a, c1);
            }
            p.fillEllipse(cx, cy, form == 'C' ? 7 : 5, form == 'C' ? 7 : 5, 0, c2);
            break;
        }
        }
    }
}

void drawLeaves(Picture &p, Dice &d, char shape)
{
    for (int k = 0; k < 3; ++k) {
        const double bx = 50 + k * 110 + d.range(-10, 10), by = 215;
        const double a = -kPi / 2 + d.range(-0.5, 0.5);
        const double len = d.range(150, 190);
        const double tx = bx + std::cos(a) * len, ty = by + std::sin(a) * len;
        if (shape == 'F') { // fern frond
            p.line(bx, by, tx, ty, 2.5, kLeafDark);
            for (int i = 1; i < 22; ++i) {
                const double t = i / 22.0;
                // Pinnae shrink from about 31 near the base to about 7 at the tip, one on each
                // side at 1.3 radians off the rachis.
                const double x = bx + (tx - bx) * t, y = by + (ty - by) * t, pl = 26 * (1.0 - t) + 6;
                p.fillEllipse(x + std::cos(a - 1.3) * pl / 2, y + std::sin(a - 1.3) * pl / 2, pl / 2, 3, a - 1.3, kLeaf);
                p.fillEllipse(x + std::cos(a + 1.3) * pl / 2, y + std::sin(a + 1.3) * pl / 2, pl / 2, 3, a + 1.3, kLeaf);
            }
        } else if (shape == 'G' || shape == 'B' || shape == 'A' || shape == 'I') { // straps, needles
            // Nine blades fan within 0.5 radians of the group's direction to 90 percent of its
            // length; G is 5 wide, the others 2.
            for (int i = 0; i < 9; ++i) {
                const double aa = a + d.range(-0.5, 0.5);
                p.line(bx, by, bx + std::cos(aa) * len * 0.9, by + std::sin(aa) * len * 0.9,
                       shape == 'G' ? 5 : 2, mix(kLeaf, {160, 190, 90}, static_cast<int>(d.range(0, 120))));
            }
        } else { // a leafy branch
            p.line(bx, by, tx, ty, 2.5, kLeafDark);
            for (int i = 1; i < 9; ++i) {
                // Leaves alternate sides at the eight ninths of the branch; D, L and M get width
                // 9, others 5.
                const double t = i / 9.0, side = (i % 2 ? 1 : -1);
                const double x = bx + (tx - bx) * t, y = by + (ty - by) * t, aa = a + side * 0.8;
                const double w = shape == 'D' || shape == 'L' || shape == 'M' ? 9 : 5;
                p.fillEllipse(x + std::cos(aa) * 14, y + std::sin(aa) * 14, 15, w, aa,
                              mix(kLeaf, {150, 180, 120}, static_cast<int>(d.range(0, 80))));
            }
        }
    }
}

// Sky over ground from y = 170; the form letter picks trees, climbers, mats, tufts or the shrub
// default, and flower dots come last so they sit on top.
void drawPlant(Picture &p, Dice &d, char form, Rgb flower)
{
    p.verticalGradient({150, 190, 228}, {222, 232, 240});
    p.fillRect(0, 170, kPhotoW, kPhotoH - 170, {146, 128, 92});
    const double cx = 160;
    switch (form) {
    case 'A': case 'B': case 'C': // trees and mallees
        // Mallees (C) get five pale fanning stems, other trees one thick trunk; both share the
        // crown of 26 ellipses.
        if (form == 'C')
            for (int i = -2; i <= 2; ++i)
                p.line(cx + i * 6, 172, cx + i * 22, 90, 5, {200, 190, 170});
        else
            p.line(cx, 172, cx, 80, 16, {190, 178, 160});
        for (int i = 0; i < 26; ++i)
            p.fillEllipse(cx + d.range(-80, 80), d.range(30, 100), d.range(16, 30), d.range(12, 22), 0,
                          mix(kLeaf, kLeafDark, static_cast<int>(d.range(0, 200))));
        break;
    case 'G': case 'H': // climbers on a trellis
        for (int x = 60; x <= 260; x += 40)
            p.line(x, 172, x, 50, 3, {150, 110, 70});
        for (int i = 0; i < 160; ++i)
            p.fillEllipse(d.range(55, 265), d.range(50, 170), 5, 3, d.range(0, kPi), kLeaf);
        break;
    case 'F': case 'P': // groundcovers and succulents
        for (int i = 0; i < 120; ++i)
            p.fillEllipse(cx + d.range(-130, 130), d.range(160, 185), d.range(6, 12), d.range(3, 6), d.range(0, kPi),
                          mix(kLeaf, {150, 190, 110}, static_cast<int>(d.range(0, 100))));
        break;
    // S adds a dark trunk, starts the tuft at its top (y = 110) and puts a spike above; N draws
    // leaves 4 wide instead of 2.
    case 'I': case 'J': case 'K': case 'N': case 'O': case 'S': // tufts, ferns, grass trees
        if (form == 'S')
            p.line(cx, 172, cx, 110, 18, {40, 34, 30});
        for (int i = 0; i < 40; ++i) {
            const double a = -kPi / 2 + d.range(-1.2, 1.2), len = d.range(50, 90);
            const double by = form == 'S' ? 110 : 172;
            p.line(cx, by, cx + std::cos(a) * len, by + std::sin(a) * len, form == 'N' ? 4 : 2, kLeaf);
        }
        if (form == 'S')
            p.line(cx, 60, cx, 10, 6, {170, 140, 90});
        break;
    default: // shrubs
        for (int i = 0; i < 40; ++i)
            p.fillEllipse(cx + d.range(-70, 70), d.range(90, 165), d.range(12, 24), d.range(10, 18), 0,
                          mix(kLeaf, kLeafDark, static_cast<int>(d.range(0, 200))));
        break;
    }
    // Flowers dotted over the plant, low on mats and tufts.
    const bool low = form == 'F' || form == 'P' || form == 'I' || form == 'J' || form == 'K' || form == 'N' ||
                     form == 'O' || form == 'L' || form == 'M' || form == 'E';
    for (int i = 0; i < 60; ++i)
        p.fillEllipse(cx + d.range(low ? -120 : -90, low ? 120 : 90), low ? d.range(150, 178) : d.range(40, 165), 2.5,
                      2.5, 0, flower, 220);
}

// A and G are pale, D dark and others brown. A, G and C draw patches, D heavy furrows, and other
// letters thin streaks.
void drawBark(Picture &p, Dice &d, char bark)
{
    const Rgb base = bark == 'A' || bark == 'G' ? Rgb{214, 204, 186} : bark == 'D' ? Rgb{50, 40, 36}
                                                                        : Rgb{132, 100, 72};
    p.verticalGradient(base, mix(base, {0, 0, 0}, 50));
    for (int i = 0; i < 90; ++i) {
        const double x = d.range(0, kPhotoW), y = d.range(0, kPhotoH);
        switch (bark) {
        case 'A': case 'G': case 'C':
            p.fillEllipse(x, y, d.range(14, 34), d.range(8, 18), d.range(-0.3, 0.3),
                          mix(base, {150, 170, 150}, static_cast<int>(d.range(0, 160))), 150);
            break;
        case 'D':
            p.line(x, y, x + d.range(-8, 8), y + d.range(30, 70), 4, {20, 16, 14});
            break;
        default:
            p.line(x, y, x + d.range(-4, 4), y + d.range(40, 120), 2, mix(base, {60, 40, 30}, 150));
            break;
        }
    }
}

void caption(Picture &p, const PlantRow &plant)
{
    p.fillRect(0, kPhotoH - 36, kPhotoW, 36, {0, 0, 0}, 150);
    // Scale 2 is used only when TextWidth reports the name fits the 308 pixels inside 6-pixel
    // margins.
    const int scale = TextWidth(plant.name, 2) <= kPhotoW - 12 ? 2 : 1;
    DrawText(p, 6, kPhotoH - (scale == 2 ? 34 : 30), plant.name, scale, {255, 255, 255});
    // Plant 42 gives "#00042", then two blanks and the common names up to the first comma.
    QByteArray second = "#" + QByteArray::number(plant.number).rightJustified(5, '0');
    if (!plant.common.isEmpty())
        second += "  " + plant.common.split(',').first().trimmed();
    // Cut to (320 - 12) / 6 = 51 bytes.
    DrawText(p, 6, kPhotoH - 13, second.left((kPhotoW - 12) / 6), 1, {220, 220, 200});
}

Picture drawPhoto(const PlantRow &plant, char type, int variant)
{
    Picture p(kPhotoW, kPhotoH);
    // The seed combines number, type and variant, so the same inputs always draw the same picture:
    // plant 10, type F (70), variant 0 gives 310 + 490 = 800.
    Dice d(static_cast<std::uint32_t>(plant.number * 31 + type * 7 + variant));
    // Codes are keyed by section * 16 + box digit, so 0x34 is section 3 box 4. Its first letter
    // gives c1 and its second gives c2; without a second letter c2 is a fixed colour that depends
    // on whether the first letter is C.
    const QByteArray colours = plant.codes.value(0x34, "K");
    const Rgb c1 = colourOf(colours.at(0));
    const Rgb c2 = colours.size() > 1 ? colourOf(colours.at(1)) : (colours.at(0) == 'C' ? Rgb{206, 80, 30} : kYellow);
    const char form = plant.codes.value(0x33, "O").at(0);
    // F draws a flower, P a plant and B bark; every other type, the showcase letters included,
    // draws leaves.
    switch (type) {
    case 'F':
        foliageBackground(p, d, kLeaf);
        drawFlower(p, d, form, c1, c2);
        break;
    case 'P':
        drawPlant(p, d, plant.codes.value(0x21, "D").at(0), c1);
        break;
    case 'B':
        drawBark(p, d, plant.codes.value(0x68, "I").at(0));
        break;
    default:
        foliageBackground(p, d, {60, 90, 50});
        drawLeaves(p, d, plant.codes.value(0x61, "C").at(0));
        break;
    }
    caption(p, plant);
    return p;
}

bool writeJpeg(const QString &file, const Picture &pic, Report &report)
{
    QByteArray bytes;
    QString why;
    // Encoding failures and short writes each add one error naming the file.
    if (!EncodeJpeg(pic, 85, bytes, why)) {
        report.error(QStringLiteral("%1: %2").arg(file, why));
        return false;
    }
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        report.error(QStringLiteral("%1: cannot write").arg(file));
        return false;
    }
    return true;
}

// Writes the photo and its thumbnail ("...T.jpg"); base is the name without
// extension.
bool writePhotoPair(const QString &folder, const QString &base, const Picture &pic, Report &report)
{
    // && writes the thumbnail only after the photo succeeds.
    return writeJpeg(folder + "/" + base + ".jpg", pic, report) &&
           writeJpeg(folder + "/" + base + "T.jpg", pic.scaled(kThumbW, kThumbH), report);
}

// A 24-bit BMP of the picture, rows bottom-up as the format wants them.
QByteArray encodeBmp(const Picture &pic)
{
    const int w = pic.width(), h = pic.height();
    // Rows are padded to a multiple of 4: width 5 needs 15 bytes and stores 16. A 320 by 240 photo
    // gives 54 + 960 * 240 = 230454 bytes.
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    QByteArray b(size, '\0');
    auto put32 = [&b](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Little-endian header: file size, pixel offset 54, a 40-byte info header, width, positive
    // height, one plane, 24 bits and the data size; the other bytes stay zero.
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<std::uint32_t>(row * h));
    const std::uint8_t *px = pic.data();
    for (int y = 0; y < h; ++y) {
        // Source row y goes to file row h - 1 - y, and each pixel's three bytes are stored in
        // reverse order.
        char *out = b.data() + 54 + (h - 1 - y) * row;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *in = px + (y * w + x) * 3;
            out[x * 3] = static_cast<char>(in[2]);
            out[x * 3 + 1] = static_cast<char>(in[1]);
            out[x * 3 + 2] = static_cast<char>(in[0]);
        }
    }
    return b;
}

QString photoBase(int plant, char type, int variant)
{
    // Plant 42, type F gives 00042F; variant 2 gives 00042F2.
    QString base = QStringLiteral("%1%2").arg(plant, 5, 10, QLatin1Char('0')).arg(QLatin1Char(type));
    if (variant > 0)
        base += QString::number(variant);
    return base;
}

} // namespace

QByteArray SamplePhotoTypes(const PlantRow &p)
{
    // Only described plants that are not cross-references or pseudo-genera qualify, and only when
    // number * 37 mod 100 is below 30. For example, 3 gives 11 and qualifies, while 10 gives 70
    // and does not.
    if (p.descr != 'Y' || p.xref || p.fields.genus == "Exotic" || p.fields.genus == "Incorrect")
        return {};
    if ((p.number * 37) % 100 >= 30)
        return {};
    const char form = p.codes.value(0x33, "O").at(0);
    // Form O or no form starts with L, others with F. Plant 30 with form A and a 0x68 code gets F,
    // then P (multiple of 3), B (even) and L (multiple of 5), giving FPBL.
    QByteArray types = form == 'O' ? "L" : "F";
    if (p.number % 3 == 0)
        types += 'P';
    if (p.codes.contains(0x68) && p.number % 2 == 0)
        types += 'B';
    if (form != 'O' && p.number % 5 == 0)
        types += 'L';
    return types;
}

bool WriteSamplePhotos(const SampleSource &src, const QString &appDir, Report &report)
{
    // Without JPEG support the step is only a note, so the run still succeeds.
    if (!JpegAvailable()) {
        report.notes << QStringLiteral("photos skipped: built without libjpeg");
        return true;
    }
    if (src.photoFolders.isEmpty()) {
        report.error(QStringLiteral("photos.txt names no photo folder"));
        return false;
    }
    const QString root = appDir + "/Photos";
    QHash<QString, QString> written; // photo base name -> folder
    QHash<int, const PlantRow *> byNumber;
    for (const PlantRow &p : src.plants)
        byNumber.insert(p.number, &p);
    for (const PhotoFolder &f : src.photoFolders) {
        // Every folder is created and gets Photographs.txt even if no photo lands in it.
        QDir().mkpath(root + "/" + f.folder);
        if (!WriteTextFile(root + "/" + f.folder + "/Photographs.txt", f.info.join("\n").toUtf8() + "\n", report))
            return false;
    }
    const int folders = static_cast<int>(src.photoFolders.size());
    int count = 0;
    for (const PlantRow &p : src.plants) {
        const QByteArray types = SamplePhotoTypes(p);
        for (char type : types) {
            // Folders are chosen by number modulo the folder count, which is at least 1 here: with
            // three folders, plant 7 goes to index 1.
            const QString folder = root + "/" + src.photoFolders.at(p.number % folders).folder;
            const QString base = photoBase(p.number, type, 0);
            if (!writePhotoPair(folder, base, drawPhoto(p, type, 0), report))
                return false;
            // Only plants' own photos and second flower photos enter written, so the info files
            // below can name only those.
            written.insert(base, folder);
            ++count;
        }
        // A second contributor's flower photo for some plants.
        if (types.contains('F') && p.number % 7 == 0) {
            const QString folder = root + "/" + src.photoFolders.at((p.number + 1) % folders).folder;
            const QString base = photoBase(p.number, 'F', 1);
            if (!writePhotoPair(folder, base, drawPhoto(p, 'F', 1), report))
                return false;
            written.insert(base, folder);
            ++count;
        }
    }
    // The cases the photo code must meet beyond the plants' own photos:
    // every type letter on one plant, a photo filed under an old name, a
    // variety shown with its base species' photos, a BMP without thumbnail
    // and a broken JPEG.
    const PlantRow *showcase = nullptr;
    QHash<QByteArray, const PlantRow *> byName;
    for (const PlantRow &p : src.plants) {
        byName.insert(p.name, &p);
        // The showcase is the first plant in source order with both F and P, so editing the plant
        // list can move it.
        if (!showcase && SamplePhotoTypes(p).contains('F') && SamplePhotoTypes(p).contains('P'))
            showcase = &p;
    }
    if (showcase) {
        const QString folder = root + "/" + src.photoFolders.at(showcase->number % folders).folder;
        for (char type : QByteArray("ACDGHMSTX")) {
            // A bare "T" after the number would read as a thumbnail's mark.
            const QString base = photoBase(showcase->number, type, type == 'T' ? 1 : 0);
            if (!writePhotoPair(folder, base, drawPhoto(*showcase, type, 0), report))
                return false;
            ++count;
        }
        // The BMP is named S1 and has no thumbnail.
        QFile bmp(folder + "/" + photoBase(showcase->number, 'S', 1) + ".bmp");
        if (!bmp.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            bmp.write(encodeBmp(drawPhoto(*showcase, 'S', 1))) < 0) {
            report.error(QStringLiteral("%1: cannot write").arg(bmp.fileName()));
            return false;
        }
        ++count;
        // The start of a real photo and then nothing: no decoder can finish it.
        QByteArray broken;
        QString why;
        if (EncodeJpeg(drawPhoto(*showcase, 'X', 9), 85, broken, why)) {
            // Keeps a third of a valid JPEG and appends 64 filler bytes; this file is not added to
            // count.
            broken.truncate(broken.size() / 3);
            broken += QByteArray(64, '\x5A');
            WriteTextFile(folder + "/" + photoBase(showcase->number, 'X', 9) + ".jpg", broken, report);
        }
    }
    for (const PlantRow &p : src.plants) {
        // An old name whose new plant has photos gets one of its own.
        const PlantRow *now = p.xref > 0 ? byNumber.value(p.xref) : nullptr;
        if (now && SamplePhotoTypes(*now).contains('F') && SamplePhotoTypes(p).isEmpty()) {
            const QString folder = root + "/" + src.photoFolders.at(now->number % folders).folder;
            if (!writePhotoPair(folder, photoBase(p.number, 'F', 0), drawPhoto(p, 'F', 0), report))
                return false;
            ++count;
            break;
        }
    }
    for (const PlantRow &p : src.plants) {
        // A cultivar, subspecies or variety without photos whose species has some.
        int cut = -1;
        // cut is the earliest mark, so "Eremophila glabra ssp. carnosa" is looked up as
        // "Eremophila glabra" by exact name.
        for (const char *mark : {" ssp. ", " subsp. ", " var. ", " '"})
            if (p.name.indexOf(mark) > 0 && (cut < 0 || p.name.indexOf(mark) < cut))
                cut = static_cast<int>(p.name.indexOf(mark));
        const PlantRow *base = cut > 0 ? byName.value(p.name.left(cut)) : nullptr;
        // Only the first plant that passes is noted, and its base gets a P photo if it has none.
        if (!base || !SamplePhotoTypes(p).isEmpty() || p.xref || base->xref || base == &p)
            continue;
        report.notes << QStringLiteral("base-plant photos: %1 shows those of %2").arg(p.number).arg(base->number);
        if (SamplePhotoTypes(*base).isEmpty()) {
            const QString folder = root + "/" + src.photoFolders.at(base->number % folders).folder;
            if (!writePhotoPair(folder, photoBase(base->number, 'P', 0), drawPhoto(*base, 'P', 0), report))
                return false;
            ++count;
        }
        break;
    }
    for (const auto &info : src.photoInfo) {
        // The base is the file name up to its first dot. An unknown base is an error, but the loop
        // goes on and report.ok() returns false at the end.
        const QString base = info.first.section('.', 0, 0);
        if (!written.contains(base)) {
            report.error(QStringLiteral("photos.txt: no photo %1 is drawn for %2").arg(base, info.first));
            continue;
        }
        WriteTextFile(written.value(base) + "/" + info.first, info.second.join("\n").toUtf8() + "\n", report);
    }
    // The personal folder is the user's: sample photos never replace a file.
    const QString mine = appDir + "/My Photos";
    QDir().mkpath(mine);
    for (const auto &my : src.myPhotos) {
        const PlantRow *p = byNumber.value(my.first);
        if (!p) {
            report.error(QStringLiteral("photos.txt: no plant %1").arg(my.first));
            continue;
        }
        for (char type : my.second) {
            // Variant 2 keeps these names apart from the sample variants 0, 1 and 9. An existing
            // photo or thumbnail skips that type, and an unknown plant is an error that does not
            // stop the loop.
            const QString base = photoBase(p->number, type, 2);
            if (QFile::exists(mine + "/" + base + ".jpg") || QFile::exists(mine + "/" + base + "T.jpg"))
                continue;
            if (!writePhotoPair(mine, base, drawPhoto(*p, type, 2), report))
                return false;
            ++count;
        }
    }
    report.notes << QStringLiteral("%1 photos with thumbnails").arg(count);
    // Returns false if any error was collected, including those from loops that continued past it.
    return report.ok();
}

} // namespace makedb
