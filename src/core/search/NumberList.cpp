#include "core/search/NumberList.h"

#include <algorithm>

namespace {

enum class tCharClass { Digit, Separator, Delimiter, Other };

tCharClass classify(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return tCharClass::Digit;
    switch (c) {
    case u'#':
    case u'-':
    case u'.':
        return tCharClass::Separator;
    case u',':
    case u';':
    case u'+':
    case u'&':
        return tCharClass::Delimiter;
    default:
        return tCharClass::Other;
    }
}

std::int64_t addDigit(std::int64_t value, int digit)
{
    if (value >= NumberListCap / 10)
        return NumberListCap;
    return std::min<std::int64_t>(value * 10 + digit, NumberListCap);
}

// The state machine of one field, fed one character at a time.
struct tFieldState {
    tNumberField f;
    bool endPart = false;
    bool isCount = false;
    bool invalid = false;

    // Returns false when the field is complete after this character.
    bool feed(char16_t c)
    {
        switch (classify(c)) {
        case tCharClass::Digit:
            if (endPart)
                f.End = addDigit(f.End, c - u'0');
            else
                f.Start = addDigit(f.Start, c - u'0');
            return true;
        case tCharClass::Separator:
            if (endPart) {
                invalid = true;
                return false;
            }
            endPart = true;
            isCount = isCount || c == u'#';
            return true;
        case tCharClass::Delimiter:
            if (!endPart)
                f.End = f.Start;
            return false;
        case tCharClass::Other:
            invalid = true;
            return false;
        }
        return false;
    }

    tNumberField result() const
    {
        if (invalid)
            return {};
        tNumberField r = f;
        if (isCount)
            r.End = r.End + r.Start - 1;
        return r;
    }
};

} // namespace

tNumberField ReadNumberField(QString &text)
{
    text.remove(u' ');
    text.replace(QLatin1String(".."), QLatin1String("-"));
    text.replace(QLatin1String("->"), QLatin1String("-"));

    tFieldState state;
    qsizetype taken = 0;
    while (taken < text.size()) {
        const char16_t c = text.at(taken++).unicode();
        if (!state.feed(c))
            break;
    }
    text.remove(0, taken);
    return state.result();
}

TNumberListReader::TNumberListReader(const QString &text)
{
    QString work = text;
    work.remove(u' ');
    work.replace(QLatin1String(".."), QLatin1String("-"));
    work.replace(QLatin1String("->"), QLatin1String("-"));
    m_text = work.toLatin1(); // a character beyond Latin-1 becomes '?', void like itself
    // A text of blanks only is still a text: it reads as one void field.
    m_blankOnly = !text.isEmpty() && m_text.isEmpty();
}

tNumberField TNumberListReader::ReadField()
{
    // Reading the fields one by one from a shrinking text prepares the rest
    // again before each field. After the first preparation only one thing can
    // still change: each later pass shortens every run of ">" that follows a
    // "-" by one. So when the reader meets such a "-" in field c, the first
    // c - 1 characters of the run are already gone.
    const std::int64_t passesSinceFirst = m_calls++;
    m_blankOnly = false;
    tFieldState state;
    while (m_pos < m_text.size()) {
        const char c = m_text.at(m_pos++);
        const bool more = state.feed(static_cast<unsigned char>(c));
        if (c == '-') {
            std::int64_t skip = passesSinceFirst;
            while (skip > 0 && m_pos < m_text.size() && m_text.at(m_pos) == '>') {
                ++m_pos;
                --skip;
            }
        }
        if (!more)
            break;
    }
    return state.result();
}

std::vector<tNumberRange> NumberListRanges(const QString &text, int count)
{
    std::vector<tNumberRange> ranges;
    if (count <= 0)
        return ranges;
    TNumberListReader reader(text);
    while (!reader.AtEnd()) {
        const tNumberField f = reader.ReadField();
        if (f.Start <= 0)
            continue;
        const std::int64_t first = std::min<std::int64_t>(f.Start, count);
        const std::int64_t last = std::min<std::int64_t>(std::max(f.End, f.Start), count);
        ranges.push_back({static_cast<int>(first), static_cast<int>(last)});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const tNumberRange &a, const tNumberRange &b) { return a.First < b.First; });
    std::vector<tNumberRange> merged;
    for (const tNumberRange &r : ranges) {
        if (!merged.empty() && r.First <= merged.back().Last + 1)
            merged.back().Last = std::max(merged.back().Last, r.Last);
        else
            merged.push_back(r);
    }
    return merged;
}

QString ExpandAllInNumberList(const QString &text, int count)
{
    QString out = text.isEmpty() ? QStringLiteral("ALL") : text;
    out.replace(QLatin1String("ALL"), QStringLiteral("1..%1").arg(count), Qt::CaseInsensitive);
    return out;
}
