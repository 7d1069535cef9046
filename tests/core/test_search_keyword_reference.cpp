// The keyword scan that searches the whole note area of a record at once must
// find exactly what the plain rule finds: every note field stripped of the
// punctuation set, lowered, and searched on its own. Random records and
// keywords over layouts with gaps, adjacent fields, fields past the record's
// end and fields of unread types, against that rule written out here.
#include "core/search/ExpressionParser.h"
#include "core/search/KeywordSearch.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The rule as the user reads it: a keyword occurs in a field when it occurs
// in the field's text once the punctuation is gone and both sides are lowered.
bool occursInSomeField(const std::uint8_t *record, int recordSize, const std::array<tFieldPos, KeywordFieldCount> &fields,
                       const std::string &key)
{
    if (key.empty())
        return false;
    const auto &lower = KeyLowerTable();
    for (const tFieldPos &f : fields) {
        if (!f.readable() || f.displacement + f.size > recordSize)
            continue;
        std::string text;
        for (int i = 0; i < f.size; ++i) {
            const std::uint8_t b = record[f.displacement + i];
            // Dashes of every kind are punctuation, as '-' is.
            if (!IsKeyPunctuation(lower[b]))
                text.push_back(static_cast<char>(lower[b]));
        }
        if (text.find(key) != std::string::npos)
            return true;
    }
    return false;
}

// Bytes as the notes hold them, with more punctuation and case changes than
// real text so that hits across punctuation and field ends are common.
std::uint8_t noteByte(std::mt19937 &rng)
{
    static const char alphabet[] = "frostFROSTaeo -.,()[]{}";
    const int pick = static_cast<int>(rng() % 100);
    if (pick < 90)
        return static_cast<std::uint8_t>(alphabet[rng() % (sizeof(alphabet) - 1)]);
    if (pick < 95)
        return static_cast<std::uint8_t>(0xC0 + rng() % 64); // accented letters, both cases
    return static_cast<std::uint8_t>(rng() % 256);
}

std::array<tFieldPos, KeywordFieldCount> randomLayout(std::mt19937 &rng, int recordSize)
{
    std::array<tFieldPos, KeywordFieldCount> fields{};
    int at = 1;
    for (tFieldPos &f : fields) {
        if (rng() % 3 == 0)
            at += static_cast<int>(rng() % 4); // a gap: some other field between
        f.displacement = at;
        f.size = static_cast<int>(rng() % 9);
        f.type = "CCCCCNMD"[rng() % 8]; // M is not read
        at += f.size;
    }
    if (rng() % 4 == 0)
        fields[rng() % KeywordFieldCount].displacement = -1; // the table lacks it
    (void)recordSize; // the last fields may run past the record: they read as empty
    return fields;
}

QString randomKeyword(std::mt19937 &rng)
{
    static const char letters[] = "frostFROSTaeo-.\xC9\xE9";
    QString k;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i)
        k += QChar(static_cast<char16_t>(static_cast<std::uint8_t>(letters[rng() % (sizeof(letters) - 1)])));
    return k;
}

} // namespace

TEST(KeywordScan, SameHitsAsTheFieldByFieldRuleOnRandomRecords)
{
    std::mt19937 rng(20240611);
    const char *const modes[] = {" + ", " & ", " X ", " ! "};
    int hits = 0;
    int misses = 0;
    for (int layoutNo = 0; layoutNo < 60; ++layoutNo) {
        const int recordSize = 40 + static_cast<int>(rng() % 120);
        const auto fields = randomLayout(rng, recordSize);
        for (int exprNo = 0; exprNo < 10; ++exprNo) {
            QString expression = randomKeyword(rng);
            const int more = static_cast<int>(rng() % 3);
            for (int i = 0; i < more; ++i)
                expression += QLatin1String(modes[rng() % 4]) + randomKeyword(rng);
            tKeyTable table;
            ParseKeywords(expression, table);
            TKeywordTest test;
            test.Prepare(table);
            test.SetFields(fields);

            std::vector<std::string> keys;
            for (const tKeySet &k : table) {
                const QByteArray p = PreparedKeyword(k.KeyString);
                keys.emplace_back(p.constData(), static_cast<std::size_t>(p.size()));
            }
            std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize));
            for (int r = 0; r < 40; ++r) {
                for (std::uint8_t &b : record)
                    b = noteByte(rng);
                const bool expected = test.Active() && CombineKeys(table, [&](int i) {
                                          return occursInSomeField(record.data(), recordSize, fields,
                                                                   keys[static_cast<std::size_t>(i)]);
                                      });
                ASSERT_EQ(test.Match(record.data(), recordSize), expected)
                    << "expression \"" << expression.toStdString() << "\" layout " << layoutNo << " record " << r;
                ASSERT_EQ(test.MatchPrepared(record.data(), recordSize), expected);
                (expected ? hits : misses) += 1;
            }
        }
    }
    // Both outcomes must be well represented, or the comparison proves little.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

// Hand-made cases at the edges: a hit across punctuation, a hit that would
// only exist across the end of one field and the start of the next, a field
// that runs past the record, overlapping fields (a broken header).
TEST(KeywordScan, EdgesOfFieldsAndPunctuation)
{
    const std::string bytes = " Fr-o.st|fro|st|....(F)ROST...";
    const auto *record = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    auto field = [](int at, int n) { return tFieldPos{at, n, 'C'}; };
    struct Case {
        const char *name;
        std::vector<tFieldPos> fields;
        QString keyword;
        bool found;
    };
    const Case cases[] = {
        {"punctuation inside the word", {field(1, 7)}, QStringLiteral("frost"), true},
        {"the keyword's own punctuation goes too", {field(1, 7)}, QStringLiteral("fr(os)t"), true},
        {"across two adjacent fields: no hit", {field(9, 3), field(12, 3)}, QStringLiteral("frost"), false},
        {"each part in its own field", {field(9, 3), field(12, 3)}, QStringLiteral("st"), true},
        {"upper case after brackets", {field(16, 14)}, QStringLiteral("frost"), true},
        {"a field past the record's end is empty", {field(16, size)}, QStringLiteral("frost"), false},
        {"overlapping fields", {field(1, 7), field(4, 10)}, QStringLiteral("st|fro"), true},
        {"a field of another type is not read", {tFieldPos{1, 7, 'M'}}, QStringLiteral("frost"), false},
    };
    for (const Case &c : cases) {
        std::array<tFieldPos, KeywordFieldCount> fields{};
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            fields[i] = c.fields[i];
        tKeyTable table;
        ParseKeywords(c.keyword, table);
        TKeywordTest test;
        test.Prepare(table);
        test.SetFields(fields);
        EXPECT_EQ(test.Match(record, size), c.found) << c.name;
        EXPECT_EQ(test.MatchPrepared(record, size), c.found) << c.name;
    }
}
