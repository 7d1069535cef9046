/*
 * Turns the pieces of a VGPLNAME record into a display name and a sorting name, and tidies common
 * names and decoded field text. AssemblePlantName joins the genus, the punctuation fields cleaned
 * by CleanPunctuation and the trimmed species and added names, then NormalisePlantName fixes
 * blanks, brackets and abbreviations before a final trim. AssembleSortingSpecies instead joins the
 * trimmed parts with blanks and adds the first punctuation stripped of its marks. SubspeciesFormat
 * switches the subspecies spelling and is reused by SubspeciesFragment and CleanCommonName; no
 * function keeps state.
 */
#include "core/db/PlantNames.h"

#include <algorithm>

namespace {

// Only ASCII letters count, so a punctuation field starting with an accented letter gets no
// surrounding blanks.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Trimming as the table texts need it: every character up to the blank.
QString trimBlanks(const QString &s)
{
    // Every code unit up to U+0020 counts as blank, so control characters and zero padding are cut
    // with the spaces; an untouched string is returned as it is.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString trimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= ' ')
        --e;
    return e == s.size() ? s : s.left(e);
}

void reduceDoubleBlanks(QString &s)
{
    // One replace pass only halves each run (four blanks become two), so it repeats until no pair
    // is left.
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
}

// The searches below are case-sensitive, so "Var." or "SSP." is left as it is.
const char *const kAbbreviations[] = {"sp", "ssp", "var", "aff"};

} // namespace

QString CleanPunctuation(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('`'), QLatin1Char('\''));
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    reduceDoubleBlanks(s);
    // A hybrid "x" becomes " x ", so it stays apart from the genus and the species around it.
    if (!s.isEmpty() && isAsciiLetter(s.at(0)))
        s = QLatin1Char(' ') + s + QLatin1Char(' ');
    return s;
}

QString StripPunctuation(const QString &text)
{
    QString s = trimBlanks(text);
    s.remove(QLatin1Char('"'));
    s.remove(QLatin1Char('\''));
    s.remove(QLatin1Char('('));
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('`'));
    return s;
}

QString NormalisePlantName(const QString &text)
{
    QString s = text;
    reduceDoubleBlanks(s);
    s = trimRight(s);
    s.replace(QLatin1String("( "), QLatin1String("("), Qt::CaseInsensitive);
    s.replace(QLatin1String(" )"), QLatin1String(")"), Qt::CaseInsensitive);
    // Case-insensitive: "Acacia Subsp foo" becomes "Acacia ssp foo", and the loop below then makes
    // it "Acacia ssp. foo".
    s.replace(QLatin1String("subsp "), QLatin1String("ssp "), Qt::CaseInsensitive);
    s.replace(QLatin1String("s.sp"), QLatin1String("ssp"), Qt::CaseInsensitive);
    s.replace(QLatin1String(" ' "), QLatin1String(" '"), Qt::CaseInsensitive);
    // An abbreviation's full stop is followed by a blank (its first occurrence).
    for (const char *abbr : kAbbreviations) {
        const QString withStop = QLatin1String(abbr) + QLatin1Char('.');
        // Only the first occurrence is checked: "var.alba" becomes "var. alba". "sp." also matches
        // inside "ssp.", which gives the same blank.
        const qsizetype i = s.indexOf(withStop);
        if (i >= 0) {
            const qsizetype after = i + withStop.size();
            if (after >= s.size() || s.at(after) != QLatin1Char(' '))
                s.insert(after, QLatin1Char(' '));
        }
    }
    // A free-standing abbreviation gets its full stop.
    for (const char *abbr : kAbbreviations) {
        const QString alone = QLatin1Char(' ') + QLatin1String(abbr) + QLatin1Char(' ');
        qsizetype i;
        // The stop goes right after the abbreviation, so " sp " becomes " sp. ". That no longer
        // matches, so the loop ends.
        while ((i = s.indexOf(alone)) >= 0)
            s.insert(i + 1 + qsizetype(qstrlen(abbr)), QLatin1Char('.'));
    }
    return s;
}

QString AssemblePlantName(const tVGPLname &rec)
{
    QString name = rec.Genus + QLatin1Char(' ') + CleanPunctuation(rec.Punct_1) + trimRight(rec.Species) +
                   CleanPunctuation(rec.Punct_2) + trimRight(rec.AddName_1) + CleanPunctuation(rec.Punct_3) +
                   trimRight(rec.AddName_2) + CleanPunctuation(rec.Punct_4);
    // The final trim also removes the blank that CleanPunctuation adds when a letter-start
    // punctuation ends the name.
    return trimBlanks(NormalisePlantName(name));
}

QString AssembleSortingSpecies(const tVGPLname &rec)
{
    // Empty parts still add their blank, and the reduction below removes the resulting double
    // blanks.
    QString s = trimBlanks(rec.Species) + QLatin1Char(' ') + trimBlanks(rec.AddName_1) + QLatin1Char(' ') +
                trimBlanks(rec.AddName_2) + QLatin1Char(' ') + StripPunctuation(rec.Punct_1);
    reduceDoubleBlanks(s);
    return trimBlanks(s);
}

QString SubspeciesFormat(const QString &text, bool subsp)
{
    // Both spellings end in "sp. ": most names hold neither and are returned as they are.
    if (!text.contains(QLatin1String("sp. "), Qt::CaseInsensitive))
        return text;
    QString s = text;
    if (subsp)
        s.replace(QLatin1String(" ssp. "), QLatin1String(" subsp. "), Qt::CaseInsensitive);
    else
        s.replace(QLatin1String(" subsp. "), QLatin1String(" ssp. "), Qt::CaseInsensitive);
    return s;
}

QString SubspeciesFragment(const QString &text, bool subsp)
{
    // The spellings are replaced blank to blank, so the two added blanks stay
    // first and last.
    const QString s = SubspeciesFormat(QLatin1Char(' ') + text + QLatin1Char(' '), subsp);
    return s.mid(1, s.size() - 2);
}

QString CleanCommonName(const QString &text, bool subsp)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty())
        return t;
    // A blank after each of . , ; : and every run of blanks reduced to one.
    QString s;
    s.reserve(t.size() + 8);
    for (QChar c : t) {
        // A blank right after another blank, or after the blank added behind punctuation, is
        // skipped. So "A, b" stays "A, b" and "Red,blue" becomes "Red, blue".
        if (c == QLatin1Char(' ') && !s.isEmpty() && s.back() == QLatin1Char(' '))
            continue;
        s.append(c);
        const char16_t u = c.unicode();
        if (u == '.' || u == ',' || u == ';' || u == ':')
            s.append(QLatin1Char(' '));
    }
    // The blank after a closing full stop is not kept.
    s = trimBlanks(s);
    s = SubspeciesFormat(s, subsp);
    // The size check keeps "()" itself; only text inside a pair of brackets is unwrapped.
    if (s.size() > 2 && s.front() == QLatin1Char('(') && s.back() == QLatin1Char(')'))
        s = s.mid(1, s.size() - 2);
    return s;
}

void SplitPlantName(const QString &name, QString &genus, QString &species)
{
    const qsizetype i = name.indexOf(QLatin1Char(' '));
    if (i < 0) {
        genus.clear();
        species = name;
    } else {
        genus = name.left(i);
        species = name.mid(i + 1);
    }
}

QString FormatUpdate(const QString &upd)
{
    QString s = upd;
    // The slash at 6 goes in first, so position 4 still refers to the original text: "YYYYMMDD"
    // becomes "YYYY/MM/DD". Shorter text gets its slashes at its end.
    s.insert(std::min<qsizetype>(6, s.size()), QLatin1Char('/'));
    s.insert(std::min<qsizetype>(4, s.size()), QLatin1Char('/'));
    return s;
}

QString FieldText(const TDBFCodePage &codePage, QByteArrayView bytes)
{
    // The replacement is made in place, code unit by code unit, so the length stays the same as
    // the decoded text.
    QString s = codePage.Decode(bytes);
    QChar *out = s.data();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (out[i].unicode() < 0x20)
            out[i] = QLatin1Char(' ');
    return s;
}
