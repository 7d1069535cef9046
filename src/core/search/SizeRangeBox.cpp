/*
 * Turns free-text and size-class plant and flower sizes into numeric ranges, and builds the
 * minimum/maximum choice lists they are tested against. A text is copied into a fixed tSizeText
 * buffer and normalised by replacements applied in order. It is then split at its first dash, read
 * as decimals, and scaled by its unit and by the single-size factors. Finally correct repairs the
 * range so that high is never zero while low is not, and never below low. The choice lists come
 * from one common value list per kind, offset by one between the minimum and maximum lists, and
 * TSizePair keeps a pair of indexes into them consistent.
 */
#include "core/search/SizeRangeBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Texts of sizes are short; longer ones are cut, which cannot turn a readable
// size into another readable size.
constexpr int kTextCap = 128;

// Only A–Z change; bytes above 127 are left as they are, so Latin-1 letters are not folded.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A size text being normalised, in place and without allocation.
struct tSizeText {
    char s[kTextCap];
    int n = 0;

    void set(const char *p, int len)
    {
        // A negative length gives an empty text, and bytes past kTextCap are dropped.
        n = std::clamp(len, 0, kTextCap);
        if (n > 0)
            std::memcpy(s, p, static_cast<std::size_t>(n));
    }
    void set(const char *lit) { set(lit, static_cast<int>(std::strlen(lit))); }

    void trim()
    {
        int a = 0;
        // Blanks, tabs and zero bytes go from both ends; an all-blank text ends with n == 0, which
        // the converters take as "no measured size".
        while (a < n && (s[a] == ' ' || s[a] == '\t' || s[a] == '\0'))
            ++a;
        int b = n;
        while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\0'))
            --b;
        if (a > 0)
            std::memmove(s, s + a, static_cast<std::size_t>(b - a));
        n = b - a;
    }

    void removeSpaces()
    {
        // Every space is dropped, not only doubled ones, so "0.5 - 1 m" becomes "0.5-1m"; inner
        // tabs stay.
        int w = 0;
        for (int r = 0; r < n; ++r)
            if (s[r] != ' ')
                s[w++] = s[r];
        n = w;
    }

    void lower()
    {
        for (int i = 0; i < n; ++i)
            s[i] = lowerAscii(s[i]);
    }

    // Only the text side is lowered, so patterns must be given in lower case for ignoreCase to
    // match; a match that would run past n fails instead of reading beyond the text.
    bool matchesAt(int at, const char *pat, int plen, bool ignoreCase) const
    {
        if (at + plen > n)
            return false;
        for (int k = 0; k < plen; ++k) {
            const char c = ignoreCase ? lowerAscii(s[at + k]) : s[at + k];
            if (c != pat[k])
                return false;
        }
        return true;
    }

    // Replaces every occurrence, left to right, without rescanning what was
    // put in. The pattern is given in lower case; replacements never grow the
    // text here.
    bool replaceAll(const char *pat, const char *rep, bool ignoreCase = true)
    {
        const int plen = static_cast<int>(std::strlen(pat));
        const int rlen = static_cast<int>(std::strlen(rep));
        bool any = false;
        char out[kTextCap];
        int w = 0;
        // Example: "2to3m" with "to"→"-" copies "2", writes "-" for the match at 1, resumes at 3
        // and ends as "2-3m".
        for (int r = 0; r < n;) {
            if (matchesAt(r, pat, plen, ignoreCase)) {
                for (int k = 0; k < rlen && w < kTextCap; ++k)
                    out[w++] = rep[k];
                r += plen;
                any = true;
            } else {
                if (w < kTextCap)
                    out[w++] = s[r];
                ++r;
            }
        }
        // With no match the text and its length are left untouched.
        if (any) {
            std::memcpy(s, out, static_cast<std::size_t>(w));
            n = w;
        }
        return any;
    }

    bool contains(const char *pat, bool ignoreCase) const
    {
        const int plen = static_cast<int>(std::strlen(pat));
        for (int i = 0; i + plen <= n; ++i)
            if (matchesAt(i, pat, plen, ignoreCase))
                return true;
        return false;
    }

    bool equals(const char *lit) const
    {
        const int len = static_cast<int>(std::strlen(lit));
        // Exact and case-sensitive, so callers normalise or lower the text first.
        return len == n && std::memcmp(s, lit, static_cast<std::size_t>(n)) == 0;
    }

    void dropLeadingDash()
    {
        if (n > 0 && s[0] == '-') {
            std::memmove(s, s + 1, static_cast<std::size_t>(n - 1));
            --n;
        }
    }

    int indexOf(char c) const
    {
        for (int i = 0; i < n; ++i)
            if (s[i] == c)
                return i;
        return -1;
    }
};

// A decimal number filling the whole text ("." as decimal point, an optional
// sign and exponent); anything else reads as 0.
double readNumber(const char *p, int len)
{
    if (len <= 0)
        return 0;
    int start = 0;
    bool negative = false;
    // The sign is taken by hand because std::from_chars accepts no leading "+".
    if (p[0] == '+' || p[0] == '-') {
        negative = p[0] == '-';
        start = 1;
    }
    if (start >= len)
        return 0;
    const char c0 = p[start];
    // Requiring a digit or point first keeps from_chars from reading "inf" or "nan"; "--1" also
    // reads as 0 here.
    if (!((c0 >= '0' && c0 <= '9') || c0 == '.'))
        return 0;
    double v = 0;
    const auto res = std::from_chars(p + start, p + len, v, std::chars_format::general);
    // The whole text must be consumed, so "1.5m" or "2-3" read as 0 rather than as their leading
    // number, as do out-of-range and non-finite values.
    if (res.ec != std::errc() || res.ptr != p + len || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

// Removes every occurrence of a unit and reports whether there was one.
bool takeUnit(tSizeText &t, const char *unit, bool ignoreCase) { return t.replaceAll(unit, "", ignoreCase); }

// A high end of 0 doubles the low one ("2-" gives 2–4), and a high end below the low one sets low
// to half of high ("2-1" gives 0.5–1); both ends 0 stay 0–0.
void correct(tSizeRange &r)
{
    if (r.high == 0)
        r.high = 2 * r.low;
    if (r.high < r.low)
        r.low = r.high / 2;
}

// The two ends of a size, either side of its dash: true. A size without a
// dash is both ends at once: false, and the caller widens it.
bool splitEnds(const tSizeText &t, tSizeText &lo, tSizeText &hi)
{
    // Only the first dash splits: "1-2-3" gives "1" and "2-3", whose high end reads as 0 and is
    // then corrected to 2.
    const int dash = t.indexOf('-');
    if (dash < 0) {
        lo.set(t.s, t.n);
        hi.set(t.s, t.n);
        return false;
    }
    lo.set(t.s, dash);
    hi.set(t.s + dash + 1, t.n - dash - 1);
    return true;
}

tSizeRange plantRange(tSizeText &t, const tSizeRangeFactors &f)
{
    t.removeSpaces();
    // "to" must become "-" before the letter o becomes zero, or "1to2m" would turn into "1t02m"
    // and lose its dash; the prostrate forms hold an o and are replaced first for the same reason.
    t.replaceAll("to", "-");
    // "to 2m" has become "-2m" by now; dropping the dash reads it as the single size "2m" rather
    // than an empty low end.
    t.dropLeadingDash();
    // Climbers read as 3 m and prostrate forms as 0.1 m, each then widened as a single size.
    t.replaceAll("climber", "3.0");
    t.replaceAll("prostrate.", "0.1");
    t.replaceAll("prostrate", "0.1");
    t.replaceAll("prostrate-", "0.1");
    t.replaceAll("prost.", "0.1");
    t.replaceAll("prost", "0.1");
    // Letter o reads as zero and comma as decimal point: "1,5m" gives 1.5 and "1o" gives 10.
    t.replaceAll("o", "0");
    t.replaceAll(",", ".", false);

    tSizeText lo;
    tSizeText hi;
    const bool both = splitEnds(t, lo, hi);
    // Only a single size is widened: with 0.6 and 1.2, "1.5m" gives 0.9–1.8, while "1-2m" stays
    // 1–2.
    const double lowFactor = both ? 1 : f.minFactor;
    const double highFactor = both ? 1 : f.maxFactor;
    // "cm" is tried before "m", since removing "m" first would leave a stray "c"; an end with no
    // unit is taken as metres.
    auto unitDivisor = [](tSizeText &part) {
        if (takeUnit(part, "cm", true))
            return 100.0;
        takeUnit(part, "m", true);
        return 1.0;
    };
    double lowDiv = unitDivisor(lo);
    const double highDiv = unitDivisor(hi);
    // Only a centimetre high end spreads to the low end: "30cm-1m" keeps each end's own unit and
    // gives 0.3–1.
    if (highDiv == 100)
        lowDiv = 100; // 30-50cm is centimetres throughout
    tSizeRange r;
    r.low = readNumber(lo.s, lo.n) * lowFactor / lowDiv;
    r.high = readNumber(hi.s, hi.n) * highFactor / highDiv;
    correct(r);
    return r;
}

tSizeRange flowerRange(tSizeText &t)
{
    // Flower sizes come out in centimetres; unit names are matched case-sensitively, and a
    // measured text is not lowered first.
    t.removeSpaces();
    t.replaceAll("to", "-");
    t.dropLeadingDash();
    t.replaceAll("o", "0");
    t.replaceAll(",", ".", false);

    tSizeRange r{0, 10};
    double div = 1;
    // Millimetres divide by 10, so "15mm" reads as 1.5 before widening; when "mm" is found any
    // "cm" stays and the character check below returns the fallback.
    if (takeUnit(t, "mm", false))
        div = 10;
    else
        takeUnit(t, "cm", false);
    // Any character other than digits, dash and point left after unit removal returns 0–10 cm
    // unchanged.
    for (int i = 0; i < t.n; ++i) {
        const char c = t.s[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.'))
            return r;
    }
    tSizeText lo;
    tSizeText hi;
    const bool both = splitEnds(t, lo, hi);
    // A single flower size keeps its value as the high end and takes 60% as the low: "5" gives
    // 3–5; the user's factors play no part here.
    const double lowFactor = both ? 1 : 0.6;
    const double highFactor = 1;
    r.low = readNumber(lo.s, lo.n) * lowFactor / div;
    r.high = readNumber(hi.s, hi.n) * highFactor / div;
    correct(r);
    return r;
}

// The plant arrays hold 14 entries and the flower arrays 12, matching commonCount; entry i of a
// value array and of its text array describe the same size.
const double kPlantValues[] = {0, 0.1, 0.3, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4, 6, kSizeUnbounded};
const char *const kPlantTexts[] = {"0.0m", "0.1m", "0.3m", "0.5m", "0.75m", "1m",  "1.25m",
                                   "1.5m", "2m",   "2.5m", "3m",   "4m",    "6m",  ">6m"};
const double kFlowerValues[] = {0, 1, 2, 3, 4, 5, 7, 10, 15, 25, 50, kSizeUnbounded};
const char *const kFlowerTexts[] = {"0cm", "1cm", "2cm", "3cm", "4cm", "5cm", "7cm", "10cm", "15cm", "25cm", "50cm", ">50cm"};

// The common value list of a kind (rainfall without its "N/A").
int commonCount(tSizeListKind kind)
{
    switch (kind) {
    case slPlantSize:
        return 14;
    case slFlowerSize:
        return 12;
    case slRainfall:
        return 28; // 0..1000 by 50, 1250..2500 by 250, >2500
    }
    return 0;
}

double commonValue(tSizeListKind kind, int i)
{
    if (i < 0 || i >= commonCount(kind))
        return -1;
    switch (kind) {
    case slPlantSize:
        return kPlantValues[i];
    case slFlowerSize:
        return kFlowerValues[i];
    case slRainfall:
        // Example: index 22 gives 1000 + 250 × 2 = 1500; index 27 is the unbounded top.
        if (i <= 20)
            return 50.0 * i;
        if (i <= 26)
            return 1000.0 + 250.0 * (i - 20);
        return kSizeUnbounded;
    }
    return -1;
}

// Indexes must lie in 0..commonCount(kind) - 1; itemTexts keeps to that range.
QString commonText(tSizeListKind kind, int i)
{
    switch (kind) {
    case slPlantSize:
        return QString::fromLatin1(kPlantTexts[i]);
    case slFlowerSize:
        return QString::fromLatin1(kFlowerTexts[i]);
    case slRainfall:
        if (i == 27)
            return QStringLiteral(">2500");
        // Rainfall texts are whole millimetre numbers without a unit, e.g. "1500".
        return QString::number(static_cast<int>(commonValue(kind, i)));
    }
    return {};
}

// The value at the low (0) or high (1) end of a list item, or -1: an item
// past the list, or rainfall's first, which sets no bound.
double itemEnd(tSizeListKind kind, int index, int end)
{
    // Rainfall's item 0 is "N/A", so later items shift down by one before the common list is read.
    if (kind == slRainfall) {
        if (index == 0)
            return -1;
        --index;
    }
    // An item spans common entries index and index + 1, so plant minimum item 12 is 6 and maximum
    // item 12 is the unbounded top.
    if (index < 0 || index >= commonCount(kind) - 1)
        return -1;
    return commonValue(kind, index + end);
}

// The texts of a list's items: the common sizes from the low (0) or high (1)
// end of each item, after rainfall's "N/A".
QStringList itemTexts(tSizeListKind kind, int end)
{
    QStringList items;
    if (kind == slRainfall)
        items << QStringLiteral("N/A");
    // Minimum lists cover common entries 0..count-2 and maximum lists 1..count-1, count - 1 items
    // each.
    for (int i = end; i < commonCount(kind) - 1 + end; ++i)
        items << commonText(kind, i);
    return items;
}

} // namespace

QStringList SizeMinItems(tSizeListKind kind) { return itemTexts(kind, 0); }

QStringList SizeMaxItems(tSizeListKind kind) { return itemTexts(kind, 1); }

double SizeMinValue(tSizeListKind kind, int index) { return itemEnd(kind, index, 0); }

double SizeMaxValue(tSizeListKind kind, int index) { return itemEnd(kind, index, 1); }

tSizeRange PlantSizeToRange(const char *measured, int measuredLen, const char *sizeClass, int classLen,
                            const tSizeRangeFactors &factors)
{
    tSizeText t;
    t.set(measured, measuredLen);
    t.trim();
    // A measured text wins whenever it holds anything but blanks; only then is the class read.
    if (t.n == 0) {
        // A size class: written as in the description size table ("to" as
        // "-", letter o as zero, comma as point), then mapped to a range.
        t.set(sizeClass, classLen);
        t.trim();
        t.replaceAll("to", "-");
        t.replaceAll("o", "0");
        t.replaceAll(",", ".", false);
        // These comparisons are case-sensitive: "<1m" reads as 0–1, ">6m" as 6–10 and "3-6m" as
        // itself, while any other class, empty included, falls to 1–3 m. Every result has a dash,
        // so factors never widen a class.
        if (t.equals("<1m"))
            t.set("0-1m");
        else if (t.equals("3-6m"))
            t.set("3-6m");
        else if (t.equals(">6m"))
            t.set("6-10m");
        else
            t.set("1-3m");
    }
    return plantRange(t, factors);
}

tSizeRange PlantSizeTextToRange(const QString &text, const tSizeRangeFactors &factors)
{
    const QByteArray bytes = text.toLatin1();
    // The "*" is dropped and an empty class passed, so a blank measured part falls to the 1–3 m
    // default.
    if (bytes.startsWith('*'))
        return PlantSizeToRange(bytes.constData() + 1, static_cast<int>(bytes.size()) - 1, "", 0, factors);
    return PlantSizeToRange("", 0, bytes.constData(), static_cast<int>(bytes.size()), factors);
}

tSizeRange FlowerSizeToRange(const char *measured, int measuredLen, const char *sizeClass, int classLen)
{
    tSizeText t;
    t.set(measured, measuredLen);
    t.trim();
    if (t.n == 0) {
        t.set(sizeClass, classLen);
        t.trim();
        t.removeSpaces();
        t.lower();
        t.replaceAll("to", "-");
        t.dropLeadingDash();
        // The class is lowered and stripped of spaces before these comparisons; an unlisted class,
        // empty included, reads as 0–10 cm.
        if (t.equals("<5cm"))
            t.set("0-5cm");
        else if (t.equals("5-10cm") || t.equals("5-10") || t.equals("5-1"))
            t.set("5-10cm");
        else if (t.equals("10-50cm") || t.equals("10-5") || t.equals("10-"))
            t.set("10-50cm");
        else if (t.equals("50-100cm") || t.equals("50-1"))
            t.set("50-100cm");
        else if (t.equals(">100cm"))
            t.set("100-200cm");
        else
            t.set("0-10cm");
    }
    return flowerRange(t);
}

tSizeRange FlowerSizeTextToRange(const QString &measured, const QString &sizeClass)
{
    const QByteArray m = measured.toLatin1();
    const QByteArray c = sizeClass.toLatin1();
    return FlowerSizeToRange(m.constData(), static_cast<int>(m.size()), c.constData(), static_cast<int>(c.size()));
}

bool SizeRangeMatches(const tSizeRange &r, double minValue, double maxValue)
{
    // Sizes are products of short decimals and percentages; a small margin
    // keeps 1 x 120% inside a maximum of 1.2.
    constexpr double eps = 1e-9;
    // Both ends must lie inside: 0.9–1.8 fails a maximum of 1.5 although it overlaps it.
    return r.low >= minValue - eps && r.high <= maxValue + eps;
}

// Reset starts every pair at the full range.
TSizePair::TSizePair(tSizeListKind kind) : m_kind(kind) { Reset(); }

// QStringList::value gives an empty string for an index outside the list.
QString TSizePair::MinText() const { return SizeMinItems(m_kind).value(m_min); }
QString TSizePair::MaxText() const { return SizeMaxItems(m_kind).value(m_max); }

void TSizePair::SetMinIndex(int index)
{
    const int count = static_cast<int>(SizeMinItems(m_kind).size());
    m_min = std::clamp(index, 0, count - 1);
    // A rainfall minimum of "N/A" sets the maximum to "N/A" too, so neither end bounds it.
    if (m_kind == slRainfall && m_min == 0) {
        m_max = 0;
        return;
    }
    // Minimum item i and maximum item i - 1 share a value, so the pair becomes one value rather
    // than inverted: plant minimum "1m" (index 5) moves a lower maximum to index 4, also "1m".
    if (m_max < m_min)
        m_max = m_min - 1;
}

void TSizePair::SetMaxIndex(int index)
{
    const int count = static_cast<int>(SizeMaxItems(m_kind).size());
    m_max = std::clamp(index, 0, count - 1);
    if (m_kind == slRainfall && m_max == 0) {
        m_min = 0;
        return;
    }
    // Mirror case: the minimum moves to m_max + 1, the item with the maximum's value.
    if (m_max < m_min)
        m_min = m_max + 1;
}

void TSizePair::Reset()
{
    m_min = 0;
    // For plant sizes "0.0m" to ">6m"; for rainfall "N/A" to ">2500".
    m_max = static_cast<int>(SizeMaxItems(m_kind).size()) - 1;
}

bool TSizePair::IsFullRange() const
{
    return m_min == 0 && m_max == static_cast<int>(SizeMaxItems(m_kind).size()) - 1;
}

void TSizeCriteria::Reset()
{
    // rainfallEnabled and factors are left as they are.
    height.Reset();
    width.Reset();
    length.Reset();
    diameter.Reset();
    rainfall.Reset();
}

QString TSizeCriteria::SizeCriteria() const
{
    QString text = QStringLiteral("Height: ") + height.MinText() + QStringLiteral(" to ") + height.MaxText() +
                   QStringLiteral("  Width: ") + width.MinText() + QStringLiteral(" to ") + width.MaxText();
    // A full-range height or width prints as "ANY".
    text.replace(QStringLiteral("0.0m to >6m"), QStringLiteral("ANY"), Qt::CaseInsensitive);
    return text;
}

tSizeRangeFactors SizeRangeDialogResult(int option, const QString &userMin, const QString &userMax)
{
    switch (option) {
    case 0:
        return {0.6, 1.2};
    case 1:
        return {0.5, 1.0};
    default:
        break;
    }
    bool ok = false;
    // Typed percentages are divided by 100: "80" and "150" give 0.8 and 1.5.
    double lo = userMin.trimmed().toDouble(&ok);
    if (!ok)
        lo = 0;
    double hi = userMax.trimmed().toDouble(&ok);
    if (!ok)
        hi = 100;
    if (lo > hi)
        std::swap(lo, hi);
    return {lo / 100.0, hi / 100.0};
}

QString SizeRangeMenuCaption(const tSizeRangeFactors &factors)
{
    // lround shows a factor whose product with 100 falls a hair below a whole number as that
    // number, where truncation would show one less.
    return QString::asprintf("Size Range Selection (%d%%-%d%%)...", static_cast<int>(std::lround(factors.minFactor * 100)),
                             static_cast<int>(std::lround(factors.maxFactor * 100)));
}

QString SizesMessageText()
{
    return QStringLiteral("This equates to about 60% to 120% of nominal size.\r"
                          "Plantora applies the 2:1 rule automatically if only\r"
                          "a single size is specified in the database.\r"
                          "\r"
                          "e.g. a shrub of nominal height 1m could be\r"
                          "expected to range in height from 0.6m to 1.2m\r"
                          "Change ratios in \"Settings|Size Range Selection\"");
}
