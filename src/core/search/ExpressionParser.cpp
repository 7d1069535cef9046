/*
 * Turns the typed keyword text into the shared keyword table, and turns keywords into the
 * lower-case code-page bytes that the per-plant tests compare. ParseKeywords rewrites the text so
 * that every operator is a token of three characters, a space, a symbol and a space, and then cuts
 * out the keyword between each pair of operators. KeyLowerTable builds one byte-lowering table for
 * each code page number and keeps it for later calls. PreparedKeyword folds a keyword, strips its
 * punctuation, encodes it and lowers it through that table, so a keyword and the record bytes end
 * up in the same form.
 */
#include "core/search/ExpressionParser.h"

#include "core/search/SearchFold.h"

#include <map>
#include <mutex>

namespace {

// Leading and trailing blanks and control characters go, as the boxes trim.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every character up to and including the space counts as blank, so tabs and line breaks are
    // cut as well.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool isOperatorAt(const QString &text, qsizetype i)
{
    // An operator is exactly space, symbol, space. The bounds test comes first so that the read at
    // i + 2 stays inside the text.
    if (i + 2 >= text.size() || text.at(i) != u' ' || text.at(i + 2) != u' ')
        return false;
    const char16_t c = text.at(i + 1).unicode();
    return c == u'&' || c == u'+' || c == u'|' || c == u'X' || c == u'!';
}

qsizetype nextOperator(const QString &text, qsizetype from)
{
    // When no operator follows, the text's length is returned, so the caller's mid takes the rest
    // of the text as the last keyword.
    for (qsizetype i = from; i + 2 < text.size(); ++i)
        if (isOperatorAt(text, i))
            return i;
    return text.size();
}

tKeyMode modeOf(char16_t c)
{
    switch (c) {
    case u'&':
        return kmAND;
    case u'+':
        return kmOR;
    case u'X':
        return kmXOR;
    case u'!':
        return kmNOT;
    default:
        return kmNONE; // "|" drops the keyword that follows
    }
}

// A byte lowers to the byte of its character folded for searching, where the
// code page holds that in one byte; any other byte stays.
std::array<std::uint8_t, 256> makeLowerTable(const TDBFCodePage &codePage)
{
    // Each byte starts out mapped to itself, so any byte that cannot be lowered keeps its value.
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        // In a multi-byte code page a lone byte above 0x7F is not a whole character, so it is left
        // unchanged.
        if (c >= 0x80 && !codePage.SingleByte())
            continue;
        const QString lower = SearchFold(codePage.Decode(QByteArray(1, char(c))));
        QString refused;
        const QByteArray b = codePage.Encode(lower, &refused);
        // A byte is only replaced when its folded character encodes back to exactly one byte with
        // nothing refused.
        if (refused.isEmpty() && b.size() == 1)
            t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(b.at(0));
    }
    return t;
}

} // namespace

tKeyTable &KeywordTable()
{
    // A function-local static, built on the first call; every caller shares this one table.
    static tKeyTable table;
    return table;
}

bool IsKeyPunctuation(char16_t c)
{
    switch (c) {
    case u'-':
    case u',':
    case u'.':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u' ':
        return true;
    default:
        return false;
    }
}

QString StripKeyPunctuation(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!IsKeyPunctuation(c.unicode()))
            out.append(c);
    return out;
}

const std::array<std::uint8_t, 256> &KeyLowerTable(const TDBFCodePage &codePage)
{
    // The lock covers both the lookup and the insertion, so concurrent first calls build a code
    // page's table only once. Inserting into a std::map never moves its elements, so a reference
    // returned earlier stays valid after other code pages are added.
    static std::mutex guard;
    static std::map<int, std::array<std::uint8_t, 256>> tables;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = tables.find(codePage.Number());
    if (it == tables.end())
        it = tables.emplace(codePage.Number(), makeLowerTable(codePage)).first;
    return it->second;
}

QByteArray PreparedKeyword(const QString &keyString, const TDBFCodePage &codePage)
{
    const auto &lower = KeyLowerTable(codePage);
    // Folded before it is encoded: a typed ’ is looked for as ' in a code
    // page that has no ’.
    QString kept;
    kept.reserve(keyString.size());
    for (const QChar c : keyString) {
        // Each character is folded before the punctuation test, so a character that folds to
        // punctuation is dropped too.
        const char16_t folded = SearchFoldChar(c.unicode());
        if (!IsKeyPunctuation(folded))
            kept += QChar(folded);
    }
    // A keyword with a character the table's code page cannot hold can never
    // occur in it.
    QString refused;
    QByteArray out = codePage.Encode(kept, &refused);
    if (!refused.isEmpty())
        return {};
    // The encoded bytes are lowered through the same table the record bytes go through, so both
    // sides of a comparison agree.
    for (char &b : out)
        b = static_cast<char>(lower[static_cast<std::uint8_t>(b)]);
    return out;
}

QString KeywordLimitText()
{
    return QStringLiteral("Too Many Keywords!\rLimit is %1 Keywords\rExcess ignored.").arg(MaxKeywords);
}

tKeyParseResult ParseKeywords(const QString &text, tKeyTable &table)
{
    // Every slot is cleared first, so slots past this run's stored count keep nothing from the
    // previous run.
    for (tKeySet &k : table) {
        k.KeyMode = kmNONE;
        k.KeyString.clear();
    }

    // The " OR " prefix gives the first keyword OR mode and leaves the text starting at an
    // operator, which the loop below relies on.
    QString work = QStringLiteral(" OR ") + trimBlanks(text);
    // Collapsing runs of spaces lets a word typed with extra spaces still form an operator; for
    // example "rose  and red" becomes " OR rose and red", and then " + rose & red".
    while (work.contains(QLatin1String("  ")))
        work.replace(QLatin1String("  "), QLatin1String(" "));
    // Only whole words between spaces are replaced, in any letter case, so "sand" or "order"
    // inside a keyword stay as typed.
    work.replace(QLatin1String(" AND "), QLatin1String(" & "), Qt::CaseInsensitive);
    work.replace(QLatin1String(" OR "), QLatin1String(" + "), Qt::CaseInsensitive);
    work.replace(QLatin1String(" XOR "), QLatin1String(" X "), Qt::CaseInsensitive);
    work.replace(QLatin1String(" NOT "), QLatin1String(" ! "), Qt::CaseInsensitive);

    tKeyParseResult result;
    qsizetype pos = 0;
    // The loop stops when three characters or fewer remain, so an operator at the very end, with
    // no keyword after it, fills no slot.
    while (work.size() - pos > 3) {
        // The text always stands at an operator here; the guard only keeps a
        // broken invariant from looping.
        if (!isOperatorAt(work, pos)) {
            pos = nextOperator(work, pos);
            continue;
        }
        const tKeyMode mode = modeOf(work.at(pos + 1).unicode());
        pos += 3;
        const qsizetype end = nextOperator(work, pos);
        // A keyword may hold spaces: "red gum" stays one keyword, and stripping the punctuation
        // then makes it "redgum".
        const QString keyword = work.mid(pos, end - pos);
        pos = end;
        // An empty keyword or a "|" operator fills no slot and is not counted as excess.
        if (keyword.isEmpty() || mode == kmNONE)
            continue;
        // Once all the slots are taken, later keywords are only counted.
        if (result.Stored >= MaxKeywords) {
            ++result.Excess;
            continue;
        }
        tKeySet &slot = table[static_cast<std::size_t>(result.Stored++)];
        slot.KeyMode = mode;
        slot.KeyString = StripKeyPunctuation(keyword);
    }
    return result;
}
