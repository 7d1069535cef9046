// Number lists: the field reader and the ranges a list marks.
#include "core/search/NumberList.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <set>

namespace {

// ReadNumberField removes each field and its delimiter from the text, so the loop ends once
// nothing is left. The caller's string is untouched because it is taken by value.
std::vector<std::pair<std::int64_t, std::int64_t>> readAll(QString text)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    while (!text.isEmpty()) {
        const tNumberField f = ReadNumberField(text);
        out.emplace_back(f.Start, f.End);
    }
    return out;
}

// The single-pass reader walks an unchanged text and must yield the same pairs as readAll; the
// FieldReader test runs both on every case.
std::vector<std::pair<std::int64_t, std::int64_t>> readAllFast(const QString &text)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    TNumberListReader reader(text);
    while (!reader.AtEnd()) {
        const tNumberField f = reader.ReadField();
        out.emplace_back(f.Start, f.End);
    }
    return out;
}

// NumberListRanges caps the ranges at the count, so each range is expanded number by number into
// one set; overlapping ranges collapse.
std::set<int> marked(const QString &text, int count)
{
    std::set<int> out;
    for (const tNumberRange &r : NumberListRanges(text, count))
        for (int n = r.First; n <= r.Last; ++n)
            out.insert(n);
    return out;
}

std::set<int> span(int first, int last)
{
    std::set<int> s;
    for (int n = first; n <= last; ++n)
        s.insert(n);
    return s;
}

std::set<int> unite(std::initializer_list<std::set<int>> parts)
{
    std::set<int> s;
    for (const auto &p : parts)
        s.insert(p.begin(), p.end());
    return s;
}

} // namespace

TEST(NumberList, FieldReader)
{
    using F = std::vector<std::pair<std::int64_t, std::int64_t>>;
    struct Case {
        const char *text;
        F fields;
    };
    // A field followed by a delimiter has End equal to Start, while a lone field at the end keeps
    // End 0. "#n" gives Start+n-1, so 201#30 ends at 230 and "5#" ends at 4. "..", "->", "-" and
    // "." act as range marks, and ",", ";", "&" and "+" end a field.
    const Case cases[] = {
        {"100", {{100, 0}}},                       // a single number at the end: end stays 0
        {"100,", {{100, 100}}},
        {"100, 201#30 ; 1001..1009 & 2001->2019",
         {{100, 100}, {201, 230}, {1001, 1009}, {2001, 2019}}},
        {"1, 20#10 ; 10..19 & 21->29", {{1, 1}, {20, 29}, {10, 19}, {21, 29}}},
        {"1-2-3", {{0, 0}, {3, 0}}},               // the second separator voids 1-2-
        {"12a,15", {{0, 0}, {0, 0}, {15, 0}}},     // "a" voids 12, the comma is then an empty field
        {"30-10", {{30, 10}}},
        {"5.7", {{5, 7}}},
        {"5#", {{5, 4}}},
        {"1 2 , 3 . . 4", {{12, 12}, {3, 4}}},
        {",,+", {{0, 0}, {0, 0}, {0, 0}}},
        {"7-9;", {{7, 9}}},
        {"-5", {{0, 5}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readAll(QString::fromUtf8(c.text)), c.fields) << c.text;
        EXPECT_EQ(readAllFast(QString::fromUtf8(c.text)), c.fields) << c.text;
    }
}

TEST(NumberList, ReaderRemovesTheFieldAndItsDelimiter)
{
    // Spaces around the numbers and the range mark are skipped, and so is the space after the ";",
    // leaving exactly "3".
    QString text = " 12 - 14 ; 3";
    const tNumberField f = ReadNumberField(text);
    EXPECT_EQ(f.Start, 12);
    EXPECT_EQ(f.End, 14);
    EXPECT_EQ(text, "3");
}

TEST(NumberList, ExampleListsMark)
{
    EXPECT_EQ(marked("100, 201#30 ; 1001..1009 & 2001->2019", 5000),
              unite({{100}, span(201, 230), span(1001, 1009), span(2001, 2019)}));
    // 10..19, 20#10 (20..29) and 21..29 together cover 10..29.
    EXPECT_EQ(marked("1, 20#10 ; 10..19 & 21->29", 40), unite({{1}, span(10, 29)}));
    EXPECT_EQ(marked("100", 500), std::set<int>({100}));
    EXPECT_EQ(marked("1-2-3", 10), std::set<int>({3}));
    EXPECT_EQ(marked("12a,15", 20), std::set<int>({15}));
    // An end below the start marks only the start.
    EXPECT_EQ(marked("30-10", 40), std::set<int>({30}));
    // Beyond the count: limited to it.
    EXPECT_EQ(marked("5000-6000", 4000), std::set<int>({4000}));
    // Zero is never marked, whether as a number or as a range end. A count of 0 marks nothing.
    EXPECT_TRUE(marked("0, -3, 0-0", 10).empty());
    EXPECT_TRUE(marked("1..5", 0).empty());
}

TEST(NumberList, WildNumbersMarkOnlyWithinTheCount)
{
    // Numbers past 32 and 64 bits neither wrap into small numbers nor mark
    // anything outside 1..count.
    EXPECT_EQ(marked("4294967297", 100), std::set<int>({100}));
    // A huge start is limited to 100. Because that is above the end of 3, only 100 is marked, as
    // with "30-10".
    EXPECT_EQ(marked("99999999999999999999999999999999-3", 100), std::set<int>({100}));
    EXPECT_EQ(marked("3-99999999999999999999999999999999", 100), span(3, 100));
    EXPECT_EQ(marked("1#99999999999999999999999999", 50), span(1, 50));
    // 2^64+1, one past the 64-bit range, is likewise limited to the count.
    EXPECT_EQ(marked("18446744073709551617", 100), std::set<int>({100}));
    QString field = "100000000000";
    // A value beyond 32 bits but within 64 bits is read exactly.
    EXPECT_EQ(ReadNumberField(field).Start, 100000000000LL);
}

TEST(NumberList, ManyFieldsAndHugeRangesStayFast)
{
    QString many;
    for (int i = 1; i <= 20000; ++i)
        many += QString::number(i * 3) + (i % 2 ? ", " : " ; ");
    // 5000 copies of one huge range must merge into a single range limited to 1..60000, without
    // expanding a billion numbers.
    QString ranges = QString("1..999999999, ").repeated(5000);

    QElapsedTimer t;
    t.start();
    const auto a = NumberListRanges(many, 60000);
    const auto b = NumberListRanges(ranges, 60000);
    // The bound is 2000 ms for both lists together.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(a.size(), 20000u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].First, 1);
    EXPECT_EQ(b[0].Last, 60000);
}

TEST(NumberList, FastReaderAgreesWithFieldByFieldReading)
{
    // The one-pass reader must give exactly what reading field by field from
    // a shrinking text gives, including the arrow runs that only later
    // passes shorten.
    const char *fixed[] = {"1->>5", "1,2->>5", "1,1,1,1->>>>>9", "..>3", "1-->>2", "1.->2,3->>>>4",
                           "9#->>>>1", ">>-5", "1 - > 2", ". . 3", "5->.>6"};
    for (const char *f : fixed)
        EXPECT_EQ(readAllFast(f), readAll(f)) << f;

    // The 20 characters cover digits, every delimiter and range mark, a space and one letter.
    // sizeof minus 1 leaves out the terminating null.
    const char alphabet[] = "0123456789-.>#,;+& a";
    // A fixed seed makes every run draw the same 3000 strings, each of length 0 to 39.
    QRandomGenerator rng(20240517);
    for (int round = 0; round < 3000; ++round) {
        QString s;
        const int len = static_cast<int>(rng.bounded(40));
        for (int i = 0; i < len; ++i)
            s += QChar(alphabet[rng.bounded(static_cast<int>(sizeof alphabet - 1))]);
        // ASSERT stops at the first string that disagrees and prints it.
        ASSERT_EQ(readAllFast(s), readAll(s)) << s.toStdString();
    }
}

TEST(NumberList, AllStandsForTheWholeRange)
{
    // An empty text and "all", in any case, become "1..count". Inside a list only the word is
    // replaced.
    EXPECT_EQ(ExpandAllInNumberList("", 4000), "1..4000");
    EXPECT_EQ(ExpandAllInNumberList("all", 4000), "1..4000");
    EXPECT_EQ(ExpandAllInNumberList("5, All", 30), "5, 1..30");
    EXPECT_EQ(marked(ExpandAllInNumberList("all", 12), 12), span(1, 12));
}
