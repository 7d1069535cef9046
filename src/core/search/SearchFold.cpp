#include "core/search/SearchFold.h"

#include <array>

namespace {

bool isMark(char16_t c)
{
    const QChar::Category cat = QChar(c).category();
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

// The base letter of c when its decomposition is one character followed only
// by marks ("é" is "e" and an acute accent, "ǖ" is "ü" and a macron); c
// itself otherwise.
char16_t baseLetter(char16_t c)
{
    for (int depth = 0; depth < 4; ++depth) {
        const QString d = QChar(c).decomposition();
        if (d.isEmpty() || d.at(0).isSurrogate() || isMark(d.at(0).unicode()))
            break;
        bool marksOnly = true;
        for (qsizetype i = 1; i < d.size(); ++i)
            marksOnly = marksOnly && isMark(d.at(i).unicode());
        if (!marksOnly || (d.size() == 1 && d.at(0).unicode() == c))
            break;
        c = d.at(0).unicode();
    }
    return c;
}

char16_t punctuation(char16_t c)
{
    switch (c) {
    case u'\u2018': // left single quotation mark
    case u'\u2019': // right single quotation mark, the typed apostrophe
    case u'\u201A':
    case u'\u201B':
    case u'\u2032': // prime
    case u'\u02BC': // modifier letter apostrophe
        return u'\'';
    case u'\u201C':
    case u'\u201D':
    case u'\u201E':
    case u'\u201F':
    case u'\u2033':
    case u'\u00AB':
    case u'\u00BB':
        return u'"';
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
    case u'\u2013': // en dash
    case u'\u2014': // em dash
    case u'\u2015': // horizontal bar
    case u'\u2212': // minus sign
    case u'\u00AD': // soft hyphen
        return u'-';
    default:
        return c;
    }
}

struct tFoldTable {
    std::array<char16_t, 0x10000> to{};
    tFoldTable()
    {
        for (std::size_t i = 0; i < to.size(); ++i) {
            const auto c = static_cast<char16_t>(i);
            if (c < 0x80) {
                to[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
                continue;
            }
            if (QChar::isSurrogate(c)) {
                to[i] = c;
                continue;
            }
            const char16_t p = punctuation(c);
            if (p != c) {
                to[i] = p;
                continue;
            }
            // Lowered both before and after: "É" has no decomposition of its
            // own in some planes, its lower case has.
            to[i] = QChar(baseLetter(QChar(c).toLower().unicode())).toLower().unicode();
        }
    }
};

const tFoldTable &foldTable()
{
    static const tFoldTable table;
    return table;
}

} // namespace

char16_t SearchFoldChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return foldTable().to[c];
}

QString SearchFold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar c : text)
        *o++ = QChar(SearchFoldChar(c.unicode()));
    return out;
}

bool SearchFoldedStartsWith(QStringView text, QStringView foldedKey)
{
    if (foldedKey.size() > text.size())
        return false;
    for (qsizetype i = 0; i < foldedKey.size(); ++i)
        if (SearchFoldChar(text.at(i).unicode()) != foldedKey.at(i).unicode())
            return false;
    return true;
}

bool SearchFoldedContains(QStringView text, QStringView foldedKey)
{
    for (qsizetype at = 0; at + foldedKey.size() <= text.size(); ++at)
        if (SearchFoldedStartsWith(text.mid(at), foldedKey))
            return true;
    return false;
}
