// Number lists of the Plant Number and Growers pages and of the description
// number search: "100, 201#30 ; 1001..1009 & 2001->2019".
//
// Fields are separated by "," ";" "+" "&"; the two ends of a range by "-",
// ".." or "->", or by "#" when the second number is a count; spaces may stand
// anywhere. A field with anything else in it is void, the other fields still
// count.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Numbers of any length are read; past this value they stop growing, which
// is far beyond any count a list is limited to.
constexpr std::int64_t NumberListCap = 1'000'000'000'000'000LL;

struct tNumberField {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};

// Reads one field from the front of the text and removes it with its
// delimiter. Each call first removes every space from the remaining text and
// turns ".." and then "->" into "-". Start and end come back 0 for a void
// field; end is 0 for a single number at the end of the text; "#" makes end
// = count + start - 1.
tNumberField ReadNumberField(QString &text);

// The same reading over a whole list in one pass: the fields and the calls
// of ReadNumberField agree one for one, but the text is prepared once, so a
// list of many thousand fields reads in linear time.
class TNumberListReader {
public:
    explicit TNumberListReader(const QString &text);

    bool AtEnd() const { return m_pos >= m_text.size() && !m_blankOnly; }
    tNumberField ReadField();

private:
    QByteArray m_text; // after the first preparation; 8-bit, non-Latin-1 as '?'
    qsizetype m_pos = 0;
    std::int64_t m_calls = 0; // fields read so far
    bool m_blankOnly = false;
};

// Every number range a list marks within 1..count, merged and sorted:
// fields with start 0 or less are skipped, end is raised to start, both ends
// are limited to count. Ranges that overlap or touch are joined, so marking
// them visits each number once however the list repeats itself.
struct tNumberRange {
    int First = 0;
    int Last = 0;
};
std::vector<tNumberRange> NumberListRanges(const QString &text, int count);

// Replaces every "ALL" (any case) by "1..count"; an empty list becomes "ALL"
// first. Used for the plant, grower and description lists.
QString ExpandAllInNumberList(const QString &text, int count);
