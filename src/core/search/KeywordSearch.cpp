#include "search/KeywordSearch.h"

#include "db/PlantDatabase.h"
#include "shell/Prompts.h"

#include <string_view>

const std::array<const char *, KeywordFieldCount> KeywordFieldNames = {
    "C2_1", "C2_5", "C3_3", "C3_4", "C3_5", "C3_6", "C3_7", "C3_8", "C4_1", "C4_3", "C4_5", "C4_7", "C5_1",
    "C5_3", "C5_4", "C6_1", "C6_2", "C6_5", "C6_8", "C8_1", "C9_1", "CA_1", "CB_1", "CB_2", "CB_3",
};

namespace {

// Stripping as a table: 0 drops the byte, anything else is the lowered byte
// plus one (so that byte 0 itself survives as 1).
std::array<std::uint16_t, 256> makePrepareTable()
{
    std::array<std::uint16_t, 256> t{};
    const auto &lower = KeyLowerTable();
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            IsKeyPunctuation(static_cast<char16_t>(c)) ? 0 : static_cast<std::uint16_t>(lower[static_cast<std::size_t>(c)] + 1);
    return t;
}

const std::array<std::uint16_t, 256> &prepareTable()
{
    static const std::array<std::uint16_t, 256> table = makePrepareTable();
    return table;
}

} // namespace

void TKeywordTest::Prepare(const tKeyTable &table)
{
    m_table = table;
    m_active = false;
    for (int i = 0; i < MaxKeywords; ++i) {
        const tKeySet &k = table[static_cast<std::size_t>(i)];
        const QByteArray key = PreparedKeyword(k.KeyString);
        m_keys[static_cast<std::size_t>(i)].assign(key.constData(), static_cast<std::size_t>(key.size()));
        if (k.KeyMode != kmNONE && !k.KeyString.isEmpty())
            m_active = true;
    }
    m_text.reserve(KeywordFieldCount * 256);
}

int TKeywordTest::ResolveFields(const TDBFEngine &engine, int slot)
{
    int found = 0;
    for (int i = 0; i < KeywordFieldCount; ++i) {
        m_fields[static_cast<std::size_t>(i)] = ResolveField(engine, slot, QByteArray(KeywordFieldNames[static_cast<std::size_t>(i)]));
        if (m_fields[static_cast<std::size_t>(i)].valid())
            ++found;
    }
    return found;
}

void TKeywordTest::prepareRecord(const std::uint8_t *record, int recordSize)
{
    const auto &table = prepareTable();
    m_text.clear();
    for (const tFieldPos &f : m_fields) {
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
    if (prompts)
        for (int i = 0; i < r.Excess; ++i)
            prompts->Warning(KeywordLimitText(), kOKHelp, KeywordLimitHelpContext);
    return r;
}

bool TKeywordKindTest::Prepare(TSearchRun &run)
{
    ParseKeywordsWarn(KeywordText ? KeywordText() : QString(), KeywordTable(), Prompts);
    m_test.Prepare(KeywordTable());
    // The scan has opened VGDESCR; its fields are found once per run.
    m_test.ResolveFields(run.Database().Engine(), VGDESCR);
    return m_test.Active();
}

bool TKeywordKindTest::Accept(TSearchRun &run, const tSearchCandidate &)
{
    return m_test.Match(run.Reader().Record(), run.Reader().RecordSize());
}
