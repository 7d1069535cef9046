/*
 * Turns description codes and word lists into the phrases of a plant description. Code-table
 * lookups handle the name-status digits. DecodeBoxWords picks one box's pairs out of a codes field
 * and joins their texts, and the season decoder builds on it. The shade, pH and season decoders
 * share one pattern: a Bits function sets one bit per keyword found in the words, and a Phrase
 * function maps the resulting number to a fixed phrase. The watering, flower, form and rainfall
 * helpers only join or patch strings. No state is kept between calls.
 */
#include "core/info/DescrPhrases.h"

#include "core/base/AppServices.h"

#include <array>

namespace {

// Only the first character of code is looked at, so "12" selects texts[1]; an empty code, a letter
// or a digit at or past count all give texts[count - 1].
QString codeText(const QString &code, const char *const *texts, int count)
{
    // One digit selects its text; anything else (and the digits past the
    // table) the last one.
    if (!code.isEmpty()) {
        const QChar c = code.at(0);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const int d = c.unicode() - '0';
            if (d < count)
                return QString::fromLatin1(texts[d]);
        }
    }
    return QString::fromLatin1(texts[count - 1]);
}

// A null trace means no logging, so every later trace->LogMessage sits behind this test and never
// runs on null.
bool fullLog(TAppServices *trace) { return trace && trace->Switches().FullLog; }

// Only the low four bits count: hexDigit(0x37) is '7', so the box digit is the low hex digit of
// the box code.
QChar hexDigit(int v) { return QLatin1Char("0123456789ABCDEF"[v & 15]); }

} // namespace

// --- name status ----------------------------------------------------------

QString NameStsText(const QString &code)
{
    static const char *const texts[] = {"Undefined",  "Correct",       "Incorrect",  "Exotic",
                                        "Incomplete", "Declared (SA)", "StatusOther"};
    return codeText(code, texts, 7);
}

QString NameTypeText(const QString &code)
{
    static const char *const texts[] = {"Basic", "InfraSpecific", "Cultivar", "TM",
                                        "PBR",   "Hybrid",        "Invented", "TypeOther"};
    return codeText(code, texts, 8);
}

QString NameVarText(const QString &code)
{
    static const char *const texts[] = {"Base", "VarDesc", "VarProv", "VarDescProv", "VarOther"};
    return codeText(code, texts, 5);
}

QString NamePubText(const QString &code)
{
    static const char *const texts[] = {"VGSonly", "Public", "SalesOnly", "PubOther"};
    return codeText(code, texts, 4);
}

QString NameStatusLine(const QString &sts, const QString &type, const QString &var, const QString &pub)
{
    return NameStsText(sts) + QLatin1String(" / ") + NameTypeText(type) + QLatin1String(" / ") +
           NameVarText(var) + QLatin1String(" / ") + NamePubText(pub);
}

// --- box words ------------------------------------------------------------

QString DecodeBoxWords(const tBoxItemText &itemText, std::uint8_t boxCode, const QString &codes, TAppServices *trace)
{
    // Upper-casing lets lower-case letters and hex digits in the field match the upper-case box
    // digit and item letters.
    const QString upper = codes.toUpper();
    // A pair belongs to this box when its first character equals the low hex digit of boxCode; for
    // box 0x37 the pair "7A" matches and "3A" does not.
    const QChar boxDigit = hexDigit(boxCode);
    const bool log = fullLog(trace);
    if (log)
        trace->LogMessage(QStringLiteral("* DecodeData;  LocalOptions: %1 Bstr: %2%3 BoxSubSet: %4")
                              .arg(upper)
                              .arg(hexDigit(boxCode >> 4))
                              .arg(hexDigit(boxCode))
                              .arg(boxDigit));
    QString result;
    const qsizetype n = upper.size();
    // The field is walked in steps of two, so an odd last character has no letter and is ignored.
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        if (upper.at(i) != boxDigit)
            continue;
        const QChar letter = upper.at(i + 1);
        // Only characters above '@' and below 128 are looked up as letters; anything else yields
        // an empty text and is dropped by the test below.
        const QString text = letter.unicode() > 64 && letter.unicode() < 128
                                 ? itemText(boxCode, static_cast<char>(letter.unicode()))
                                 : QString();
        if (log)
            trace->LogMessage(QStringLiteral("* DecodeDate;  WhichLine: %1 Result: %2").arg(letter).arg(text));
        // A letter the box does not know would leave ", , " in the sentence.
        if (text.trimmed().isEmpty())
            continue;
        // The separator goes in only between two kept texts, so skipped letters leave neither a
        // leading nor a doubled ", ".
        if (!result.isEmpty())
            result += QLatin1String(", ");
        result += text;
    }
    return result;
}

QString OrLastComma(const QString &s)
{
    // Only the last comma changes and its following blank stays, so a single item without a comma
    // comes back unchanged.
    const qsizetype pos = s.lastIndexOf(QLatin1Char(','));
    if (pos < 0)
        return s;
    QString r = s;
    r.replace(pos, 1, QStringLiteral(" or"));
    return r;
}

// --- seasons --------------------------------------------------------------

int SeasonBits(const QString &words)
{
    // The tests are independent, so each season found adds its bit once however often it appears
    // in the words.
    int bits = 0;
    if (words.contains(QLatin1String("Summer")))
        bits |= 1;
    if (words.contains(QLatin1String("Autumn")))
        bits |= 2;
    if (words.contains(QLatin1String("Winter")))
        bits |= 4;
    if (words.contains(QLatin1String("Spring")))
        bits |= 8;
    return bits;
}

QString SeasonPhrase(int bits)
{
    // Indexed by the bits of SeasonBits: Spring and Summer are 8|1 = 9, giving "in Spring and
    // Summer"; 7 (Summer, Autumn, Winter) reads as the range "from Summer to Winter".
    static const char *const phrases[16] = {
        "",
        "in Summer",
        "in Autumn",
        "in Summer and Autumn",
        "in Winter",
        "in Summer and Winter",
        "in Autumn and Winter",
        "from Summer to Winter",
        "in Spring",
        "in Spring and Summer",
        "in Spring and Autumn",
        "from Spring to Autumn",
        "in Winter and Spring",
        "from Winter to Summer",
        "from Autumn to Spring",
        "all year",
    };
    // Anything outside the sixteen table entries gives an empty phrase instead of reading past the
    // array.
    if (bits < 0 || bits > 15)
        return {};
    return QString::fromLatin1(phrases[bits]);
}

QString DecodeSeasonData(const tBoxItemText &itemText, const QString &codes, TAppServices *trace)
{
    const bool log = fullLog(trace);
    if (log)
        trace->LogMessage(QStringLiteral("* DecodeSeasonData; Options: %1").arg(codes.toUpper()));
    // Box 0x37 of the codes field holds the season items; with no words the phrase is left empty
    // rather than looked up at bits 0.
    const QString words = DecodeBoxWords(itemText, 0x37, codes, trace);
    const QString result = words.isEmpty() ? QString() : SeasonPhrase(SeasonBits(words));
    if (log)
        trace->LogMessage(QStringLiteral("* DecodeSeasonData; Result:  %1").arg(result));
    return result;
}

// --- position -------------------------------------------------------------

int ShadeBits(const QString &words)
{
    // Lower-casing makes these tests case-insensitive, unlike the season and watering tests.
    const QString w = words.toLower();
    int bits = 0;
    if (w.contains(QLatin1String("full shade")))
        bits |= 1;
    if (w.contains(QLatin1String("undershrub")))
        bits |= 2;
    if (w.contains(QLatin1String("dappled shade")))
        bits |= 4;
    if (w.contains(QLatin1String("part sun")))
        bits |= 8;
    if (w.contains(QLatin1String("full sun")))
        bits |= 16;
    return bits;
}

QString ShadePhrase(int bits)
{
    if (bits < 0 || bits > 31)
        return {};
    // The highest bit set gives the sunny end of the range and the lowest remaining bit gives the
    // shady end: full sun with dappled shade (16|4 = 20) reads "in Full sun to Dappled shade".
    if (bits >= 16) {
        if (bits & 1)
            return QStringLiteral("in Full sun to Full shade");
        if (bits & 2)
            return QStringLiteral("in Full sun to Undershrub");
        if (bits & 4)
            return QStringLiteral("in Full sun to Dappled shade");
        if (bits & 8)
            return QStringLiteral("in Full or Part sun");
        return QStringLiteral("in Full sun");
    }
    if (bits >= 8) {
        if (bits & 1)
            return QStringLiteral("in Part sun to Full shade");
        if (bits & 2)
            return QStringLiteral("in Part sun to Undershrub");
        if (bits & 4)
            // Part sun with dappled shade and nothing else: the range it spans.
            return QStringLiteral("in Part sun to Dappled shade");
        return QStringLiteral("in Part sun");
    }
    // Below 8 only shade and undershrub bits remain; 5 and 7 share a phrase because full shade and
    // dappled shade already span the range with or without undershrub.
    switch (bits) {
    case 1:
        return QStringLiteral("in Full shade");
    case 2:
        return QStringLiteral("as Undershrub");
    case 3:
        return QStringLiteral("as Undershrub or Full shade");
    case 4:
        return QStringLiteral("in Dappled shade");
    case 5:
    case 7:
        return QStringLiteral("in Dappled to Full shade");
    case 6:
        return QStringLiteral("in Dappled shade or as Undershrub");
    default:
        return {};
    }
}

QString DecodeShadeData(const QString &words) { return ShadePhrase(ShadeBits(words)); }

// --- soil pH --------------------------------------------------------------

int PHBits(const QString &words)
{
    QString w = words.toLower();
    struct tTest {
        const char *main;
        const char *alternative;
        int bit;
    };
    static const std::array<tTest, 4> tests = {{
        {"alkaline 8+", "very alkaline", 1},
        {"alkaline 8", "mildly alkaline", 2},
        {"neutral", nullptr, 4},
        {"acid", nullptr, 8},
    }};
    int bits = 0;
    // At most one keyword per test is cut out, because the inner loop stops at the first one
    // found.
    for (const tTest &t : tests) {
        for (const char *key : {t.main, t.alternative}) {
            if (!key)
                continue;
            const QLatin1String k(key);
            const qsizetype pos = w.indexOf(k);
            if (pos >= 0) {
                // Example: "alkaline 8+, neutral" sets bit 1 and loses "alkaline 8+", so the
                // second test finds no "alkaline 8"; neutral adds 4, giving 5, "Neutral to Very
                // Alkaline".
                bits |= t.bit;
                w.remove(pos, k.size());
                break;
            }
        }
    }
    return bits;
}

QString PHPhrase(int bits)
{
    // The phrase names the lowest and highest pH found, so 10 and 14 (acid and mild alkaline, with
    // or without neutral) read the same.
    switch (bits) {
    case 1:
        return QStringLiteral("Very Alkaline");
    case 2:
        return QStringLiteral("Mildly Alkaline");
    case 3:
        return QStringLiteral("All Alkaline");
    case 4:
        return QStringLiteral("Neutral");
    case 5:
    case 7:
        return QStringLiteral("Neutral to Very Alkaline");
    case 6:
        return QStringLiteral("Neutral or Mildly Alkaline");
    case 8:
        return QStringLiteral("Acidic");
    case 10:
    case 14:
        return QStringLiteral("Acidic to Mildly Alkaline");
    case 12:
        return QStringLiteral("Acidic or Neutral");
    case 9:
    case 11:
    case 13:
    case 15:
        return QStringLiteral("Acidic to Very Alkaline");
    default:
        return {};
    }
}

QString DecodePHWords(const QString &words) { return PHPhrase(PHBits(words)); }

// --- watering -------------------------------------------------------------

QString EstimateWateringLevels(const QString &tolerateWords, const QString &soilWords)
{
    // The two word lists are searched as one text joined by a blank.
    const QString w = tolerateWords + QLatin1Char(' ') + soilWords;
    QString r;
    if (w.contains(QLatin1String("Dry")) || w.contains(QLatin1String("Drought")))
        r += QLatin1String("Low");
    if (w.contains(QLatin1String("Damp")) || w.contains(QLatin1String("Summer water")))
        r += QLatin1String(", Medium");
    if (w.contains(QLatin1String("Wetland")) || w.contains(QLatin1String("Boggy")))
        r += QLatin1String(", High");
    // When "Low" is missing the first level added starts with ", "; Damp and Boggy give ", Medium,
    // High", trimmed here to "Medium, High".
    if (r.startsWith(QLatin1String(", ")))
        r.remove(0, 2);
    return r;
}

QString DecodeWateringWords(const QString &waterWords, const QString &tolerateWords, const QString &soilWords)
{
    if (!waterWords.isEmpty())
        return waterWords;
    const QString levels = EstimateWateringLevels(tolerateWords, soilWords);
    if (levels.isEmpty())
        return {};
    // Words from the water box are used as they are. An estimate is marked, so "Medium, High"
    // becomes "Medium or High (Estimated)".
    return OrLastComma(levels) + QLatin1String(" (Estimated)");
}

// --- flowers --------------------------------------------------------------

QString FlowerSizeText(const QString &measured, const QString &sizeClass)
{
    if (!measured.isEmpty())
        return QLatin1Char('*') + measured;
    return sizeClass;
}

// Example: length "*5cm" and no diameter give "*5cm long"; both give "*5cm long, 3cm diam.".
QString FlowerSizesItem(const QString &length, const QString &diameter)
{
    QString item;
    if (!length.isEmpty())
        item = length + QLatin1String(" long");
    if (!diameter.isEmpty()) {
        if (!item.isEmpty())
            item += QLatin1String(", ");
        item += diameter + QLatin1String(" diam.");
    }
    return item;
}

QString FlowerColourForm(const QString &colourWords, const QString &formWords, const QString &detailWords)
{
    // An empty part leaves two blanks together. The loop repeats because one pass over four blanks
    // still leaves two.
    QString s = (colourWords + QLatin1Char(' ') + formWords + QLatin1Char(' ') + detailWords).trimmed();
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

// --- form -----------------------------------------------------------------

QString FormLineValue(const QString &w22, const QString &w23, const QString &w24, const QString &filteredNote,
                      const QString &formWords)
{
    // Example: w22 "Tall", w23 empty and w24 "Slender" give "Tall, Slender, ", whose last ", "
    // becomes a blank, so form words "shrub" make "Tall, Slender shrub".
    QString appearance;
    for (const QString *w : {&w22, &w23, &w24})
        if (!w->isEmpty())
            appearance += *w + QLatin1String(", ");
    if (appearance.endsWith(QLatin1String(", ")))
        appearance.replace(appearance.size() - 2, 2, QStringLiteral(" "));
    QString note;
    if (!filteredNote.isEmpty())
        note = QLatin1Char('*') + filteredNote + QLatin1Char(' ');
    // Without form words the line would end in the joining blank.
    QString value = appearance + note + formWords;
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

// --- rainfall -------------------------------------------------------------

QString RainfallRangeText(int minIndex, const QString &minText, int maxIndex, const QString &maxText)
{
    // Index 0 is the first entry of each criteria box, and either box at it gives no range; "500"
    // and "1000" give "500-1000mm".
    if (minIndex <= 0 || maxIndex <= 0)
        return {};
    if (minText == maxText)
        return minText + QLatin1String("mm");
    return minText + QLatin1Char('-') + maxText + QLatin1String("mm");
}
