/*
 * Tests a VGDESCR record against the keyword table by searching its note fields directly in the
 * raw record bytes. Prepare turns each keyword into prepared bytes and picks its rarest character
 * as an anchor, together with every raw byte that prepares to that character. ResolveFields or
 * SetFields say where the fields lie, and layout, which runs again whenever the record size
 * changes, joins adjacent fields into runs. Match scans each run for anchor bytes and grows each
 * hit into the whole keyword, skipping punctuation, within a single field. When two fields
 * overlap, MatchPrepared is used instead: it searches a stripped, lowered copy of the fields.
 * TKeywordKindTest connects this to a search run.
 */
#include "core/search/KeywordSearch.h"

#include "core/db/PlantDatabase.h"
#include "core/base/Prompts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The order of these names is the order of m_fields, and so the order in which prepareRecord
// copies the fields.
const std::array<const char *, KeywordFieldCount> KeywordFieldNames = {
    "C2_1", "C2_5", "C3_3", "C3_4", "C3_5", "C3_6", "C3_7", "C3_8", "C4_1", "C4_3", "C4_5", "C4_7", "C5_1",
    "C5_3", "C5_4", "C6_1", "C6_2", "C6_5", "C6_8", "C8_1", "C9_1", "CA_1", "CB_1", "CB_2", "CB_3",
};

namespace {

// Stripping as a table: 0 drops the byte, anything else is the lowered byte
// plus one (so that byte 0 itself survives as 1).
std::array<std::uint16_t, 256> makePrepareTable(const TDBFCodePage &codePage)
{
    // The entries are 16-bit so that a lowered byte of 255 plus one still fits. A byte whose lower
    // case is 'a' (0x61) gets 0x62, and '-' gets 0.
    std::array<std::uint16_t, 256> t{};
    const auto &lower = KeyLowerTable(codePage);
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = IsKeyPunctuation(lower[static_cast<std::size_t>(c)])
                                             ? 0
                                             : static_cast<std::uint16_t>(lower[static_cast<std::size_t>(c)] + 1);
    return t;
}


// How rare a character is in the notes' English text: letters by their
// usual frequency, anything else (digits, accented letters) rarer still.
int rarity(std::uint8_t c)
{
    // The index in the string is the rarity, from 'e' at 0 to 'z' at 25; any other byte gets 30.
    // The c != 0 test is needed because strchr also finds the terminating '\0'.
    static constexpr char byFrequency[] = "etaoinshrdlcumwfgypbvkjxqz";
    const char *at = std::strchr(byFrequency, static_cast<char>(c));
    return c != 0 && at ? static_cast<int>(at - byFrequency) : 30;
}

} // namespace

void TKeywordTest::Prepare(const tKeyTable &table, const TDBFCodePage &codePage)
{
    // The test works on its own copy, so later changes to the shared table have no effect until
    // Prepare is called again.
    m_table = table;
    m_active = false;
    m_prepare = makePrepareTable(codePage);
    const auto &prep = m_prepare;
    for (int i = 0; i < MaxKeywords; ++i) {
        const tKeySet &k = table[static_cast<std::size_t>(i)];
        const QByteArray key = PreparedKeyword(k.KeyString, codePage);
        std::string &own = m_keys[static_cast<std::size_t>(i)];
        own.assign(key.constData(), static_cast<std::size_t>(key.size()));
        // Whether a slot is active is judged by the typed keyword, so a keyword the code page
        // cannot hold (an empty prepared string) still takes part in the combination, always as
        // false.
        if (k.KeyMode != kmNONE && !k.KeyString.isEmpty())
            m_active = true;

        // The rarest character of the keyword is the one searched for, as
        // every record byte that prepares to it.
        tAnchor &a = m_anchors[static_cast<std::size_t>(i)];
        a = tAnchor();
        // Only a strictly rarer character replaces the anchor, so ties keep the earliest one. For
        // "gum", g (16) beats u (12) and m (13), so the anchor is index 0.
        for (std::size_t j = 1; j < own.size(); ++j)
            if (rarity(static_cast<std::uint8_t>(own[j])) > rarity(static_cast<std::uint8_t>(own[static_cast<std::size_t>(a.index)])))
                a.index = static_cast<int>(j);
        if (own.empty())
            continue;
        const std::uint8_t wanted = static_cast<std::uint8_t>(own[static_cast<std::size_t>(a.index)]);
        // Every raw byte that prepares to the anchor counts as an anchor byte, for example both
        // 'G' and 'g'.
        for (int b = 0; b < 256; ++b) {
            const std::uint16_t v = prep[static_cast<std::size_t>(b)];
            if (v == 0 || v - 1 != wanted)
                continue;
            a.isAnchor[static_cast<std::size_t>(b)] = true;
            // The first two anchor bytes are kept for memchr; with more than two, the scan checks
            // every byte against isAnchor instead.
            if (a.byteCount < 2)
                a.bytes[a.byteCount] = static_cast<std::uint8_t>(b);
            ++a.byteCount;
        }
        a.manyBytes = a.byteCount > 2;
    }
    // Makes room for MatchPrepared's copy, allowing 256 bytes per field.
    m_text.reserve(KeywordFieldCount * 256);
}

void TKeywordTest::SetFields(const std::array<tFieldPos, KeywordFieldCount> &fields)
{
    m_fields = fields;
    // A layout size of -1 makes the next Match rebuild the spans and runs.
    m_layoutSize = -1;
}

int TKeywordTest::ResolveFields(const TDBFEngine &engine, int slot)
{
    int found = 0;
    for (int i = 0; i < KeywordFieldCount; ++i) {
        // A field that is not found keeps its invalid position; layout and prepareRecord skip it
        // because it is not readable.
        m_fields[static_cast<std::size_t>(i)] = ResolveField(engine, slot, QByteArray(KeywordFieldNames[static_cast<std::size_t>(i)]));
        if (m_fields[static_cast<std::size_t>(i)].valid())
            ++found;
    }
    m_layoutSize = -1;
    return found;
}

void TKeywordTest::layout(int recordSize)
{
    m_layoutSize = recordSize;
    m_overlap = false;
    m_spans.clear();
    m_runs.clear();
    // Fields that are unreadable, empty or reach past the end of the record are left out.
    for (const tFieldPos &f : m_fields)
        if (f.readable() && f.size > 0 && f.displacement + f.size <= recordSize)
            m_spans.push_back({f.displacement, f.displacement + f.size});
    std::sort(m_spans.begin(), m_spans.end(), [](const tSpan &a, const tSpan &b) { return a.start < b.start; });
    for (const tSpan &s : m_spans) {
        // Overlapping fields cannot be cut into runs, so layout stops here and Match uses the
        // prepared copy instead.
        if (!m_runs.empty() && s.start < m_runs.back().end) {
            m_overlap = true;
            return;
        }
        // Adjacent fields are joined, so spans [10,20) and [20,35) become one run [10,35) and a
        // single memchr covers both; widen still stops at each field's own bounds.
        if (!m_runs.empty() && s.start == m_runs.back().end)
            m_runs.back().end = s.end;
        else
            m_runs.push_back(s);
    }
}

bool TKeywordTest::widen(const std::string &key, const tAnchor &a, const std::uint8_t *record, int at) const
{
    // The field holding the hit bounds the widening: no hit spans two fields.
    const auto f = std::upper_bound(m_spans.begin(), m_spans.end(), at, [](int p, const tSpan &s) { return p < s.start; }) - 1;
    const int start = f->start;
    const int end = f->end;
    const auto &prep = m_prepare;
    // Walks backwards over the keyword's characters before the anchor, skipping bytes that prepare
    // to 0, so that "gum" matches the record text "g-um".
    int q = at - 1;
    for (int k = a.index - 1; k >= 0; --k, --q) {
        while (q >= start && prep[record[q]] == 0)
            --q;
        if (q < start || prep[record[q]] - 1 != static_cast<std::uint8_t>(key[static_cast<std::size_t>(k)]))
            return false;
    }
    q = at + 1;
    for (std::size_t k = static_cast<std::size_t>(a.index) + 1; k < key.size(); ++k, ++q) {
        while (q < end && prep[record[q]] == 0)
            ++q;
        if (q >= end || prep[record[q]] - 1 != static_cast<std::uint8_t>(key[k]))
            return false;
    }
    return true;
}

bool TKeywordTest::findKey(int slot, const std::uint8_t *record) const
{
    const std::string &key = m_keys[static_cast<std::size_t>(slot)];
    const tAnchor &a = m_anchors[static_cast<std::size_t>(slot)];
    // An empty key, or an anchor that no byte prepares to, can never be found.
    if (key.empty() || a.byteCount == 0)
        return false;
    for (const tSpan &run : m_runs) {
        const std::uint8_t *const first = record + run.start;
        const std::uint8_t *const last = record + run.end;
        if (a.manyBytes) {
            for (const std::uint8_t *p = first; p < last; ++p)
                if (a.isAnchor[*p] && widen(key, a, record, static_cast<int>(p - record)))
                    return true;
            continue;
        }
        // One or two bytes (a letter in both cases): memchr for each, taking
        // the nearer hit first.
        auto next = [&](std::uint8_t b, const std::uint8_t *from) {
            const void *hit = std::memchr(from, b, static_cast<std::size_t>(last - from));
            return hit ? static_cast<const std::uint8_t *>(hit) : last;
        };
        // Two memchr streams run side by side and the nearer hit is tried first. After a failed
        // widen only that stream moves on; with one anchor byte, h1 starts at last.
        const std::uint8_t *h0 = next(a.bytes[0], first);
        const std::uint8_t *h1 = a.byteCount > 1 ? next(a.bytes[1], first) : last;
        while (h0 < last || h1 < last) {
            const bool zero = h0 < h1;
            const std::uint8_t *p = zero ? h0 : h1;
            if (widen(key, a, record, static_cast<int>(p - record)))
                return true;
            if (zero)
                h0 = next(a.bytes[0], p + 1);
            else
                h1 = next(a.bytes[1], p + 1);
        }
    }
    return false;
}

void TKeywordTest::prepareRecord(const std::uint8_t *record, int recordSize)
{
    const auto &table = m_prepare;
    m_text.clear();
    for (const tFieldPos &f : m_fields) {
        // Each field is preceded by a space, even a skipped one. Prepared keys never contain a
        // space, so a match can never run across two fields.
        m_text.push_back(' ');
        if (!f.readable() || f.displacement + f.size > recordSize)
            continue;
        const std::uint8_t *p = record + f.displacement;
        const std::uint8_t *end = p + f.size;
        for (; p < end; ++p) {
            const std::uint16_t v = table[*p];
            if (v != 0)
                m_text.push_back(static_cast<char>(v - 1));
        }
    }
}

bool TKeywordTest::Match(const std::uint8_t *record, int recordSize)
{
    if (!m_active || !record)
        return false;
    // The spans and runs are rebuilt whenever the record size differs from the one they were made
    // for.
    if (recordSize != m_layoutSize)
        layout(recordSize);
    if (m_overlap)
        return MatchPrepared(record, recordSize);
    // CombineKeys calls findKey only for the slots that can still change the result.
    return CombineKeys(m_table, [&](int i) { return findKey(i, record); });
}

bool TKeywordTest::MatchPrepared(const std::uint8_t *record, int recordSize)
{
    if (!m_active || !record)
        return false;
    // The copy is built at most once per record, and only when some slot is actually tested.
    bool prepared = false;
    return CombineKeys(m_table, [&](int i) {
        if (!prepared) {
            prepareRecord(record, recordSize);
            prepared = true;
        }
        const std::string &key = m_keys[static_cast<std::size_t>(i)];
        return !key.empty() && std::string_view(m_text).find(key) != std::string_view::npos;
    });
}

tKeyParseResult ParseKeywordsWarn(const QString &text, tKeyTable &table, TPrompts *prompts)
{
    const tKeyParseResult r = ParseKeywords(text, table);
    // One warning tells it: a box for each of forty extra keywords is a wall of boxes.
    if (prompts && r.Excess > 0)
        prompts->Warning(KeywordLimitText(), kOKHelp, KeywordLimitHelpContext);
    return r;
}

bool TKeywordKindTest::Prepare(TSearchRun &run)
{
    // Without KeywordText the empty text clears every slot, so the test is not active and Prepare
    // returns false.
    ParseKeywordsWarn(KeywordText ? KeywordText() : QString(), KeywordTable(), Prompts);
    // The keywords are looked for in the bytes of the description table's code page.
    m_test.Prepare(KeywordTable(), run.Database().Engine().CodePage(VGDESCR));
    // The scan has opened VGDESCR; its fields are found once per run.
    m_test.ResolveFields(run.Database().Engine(), VGDESCR);
    // Returns whether any slot holds a keyword with an operator, so that the caller can tell
    // whether there is anything to search for.
    return m_test.Active();
}

bool TKeywordKindTest::Accept(TSearchRun &run, const tSearchCandidate &)
{
    // Only the raw record bytes of the reader are tested; the candidate itself is not used.
    return m_test.Match(run.Reader().Record(), run.Reader().RecordSize());
}
