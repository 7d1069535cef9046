/*
 * Decides which plants match the Common Name page: a keyword expression over each plant's prepared
 * common names, and a contains or starts-with test of its lower-cased "genus species". Prepare
 * folds the keys and the fragment once per run; Match tests one plant, and MatchAll decides the
 * whole table 64 plants per word from one search per key. Both read 8-bit texts built on first use
 * in a TFoldedNames cache stored with the plant table, and fall back to the 16-bit tests for
 * plants with a character above 0xFF. The page's colour and label rules and the sent-name message
 * format follow.
 */
#include "core/search/CommonNameSearch.h"

#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/db/PlantTable.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchFold.h"

#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Every search compares text folded the same way.
char16_t lower(char16_t c) { return SearchFoldChar(c); }

void appendLower(std::u16string &out, QStringView text)
{
    for (const QChar c : text)
        out.push_back(lower(c.unicode()));
}

std::u16string lowered(QStringView text)
{
    std::u16string out;
    appendLower(out, text);
    return out;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Anything at or below a space counts as blank, so an all-blank fragment leaves the botanic
    // part inactive.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool isOrAt(QStringView text, qsizetype i)
{
    // All four characters must lie inside the text and both letters are compared folded, so "or"
    // at the very start or end, without a space on each side, stays as it is.
    return i + 3 < text.size() && text.at(i) == u' ' && lower(text.at(i + 1).unicode()) == u'o'
           && lower(text.at(i + 2).unicode()) == u'r' && text.at(i + 3) == u' ';
}

// " or " (any case) to "_or_", punctuation out, lower case; appended to out.
void appendPrepared(std::u16string &out, QStringView text)
{
    // "Rose Or Briar" becomes "rose_or_briar", less whatever else IsKeyPunctuation drops; the " or
    // " check runs first, so its spaces are consumed before punctuation is removed.
    for (qsizetype i = 0; i < text.size();) {
        if (isOrAt(text, i)) {
            out += u"_or_";
            i += 4;
            continue;
        }
        // Folded first, so a typed dash is punctuation as '-' is.
        const char16_t c = lower(text.at(i).unicode());
        if (!IsKeyPunctuation(c))
            out.push_back(c);
        ++i;
    }
}

bool positionTest(const std::u16string &text, const std::u16string &key, bool excludes, bool startsWith)
{
    // find of an empty key returns 0, so an empty key passes both the contains and the starts-with
    // test.
    const std::size_t pos = text.find(key);
    if (startsWith)
        return excludes ? pos != 0 : pos == 0;
    return excludes ? pos == std::u16string::npos : pos != std::u16string::npos;
}

// The same over 8-bit texts; a key that is not 8-bit occurs in none of them.
bool positionTest8(std::string_view text, std::string_view key, bool keyNarrow, bool excludes, bool startsWith)
{
    // A key with a character above 0xFF gets npos, so it is never found: an Includes test fails
    // and an Excludes test passes.
    const std::size_t pos = keyNarrow ? text.find(key) : std::string_view::npos;
    if (startsWith)
        return excludes ? pos != 0 : pos == 0;
    return excludes ? pos == std::string_view::npos : pos != std::string_view::npos;
}

// The text in 8 bits when every character fits; false (out unchanged beyond
// what was appended) when one does not.
bool appendNarrow(std::string &out, const std::u16string &text)
{
    // Characters pushed before the first wide one stay in out, so a caller that reuses out must
    // cut it back, as make does.
    for (const char16_t c : text) {
        if (c > 0xFF)
            return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

// The plant's common names as GetAllCommonNames joins them, prepared: its
// own, then ", " and its new plant's when not contained in them.
void preparedCommonOf(const TPlantTable &plants, int plant, std::u16string &out, std::u16string &joint)
{
    out.clear();
    const tPlantTexts &t = plants.Texts(plant);
    // A plant outside the valid range gets an empty own name and no linked plant.
    const QString &own = plants.IsValidPlantRange(plant) ? t.CommonName : QString();
    const int n = plants.IsValidPlantRange(plant) ? plants.At(plant).NewNumber : 0;
    const QString *other = nullptr;
    // The linked plant's name is added only when it is non-empty and not already a
    // case-insensitive part of the own name; for example, own "Rose, Wild Rose" with linked "wild
    // rose" adds nothing.
    if (n != 0 && plants.IsValidPlantRange(n)) {
        const QString &o = plants.Texts(n).CommonName;
        if (!o.isEmpty() && !QStringView(own).contains(QStringView(o), Qt::CaseInsensitive))
            other = &o;
    }
    if (!other) {
        appendPrepared(out, own);
    } else if (own.isEmpty()) {
        appendPrepared(out, *other);
    } else {
        // " or " may span the joint (", or ..."), so the joined text is
        // prepared as one.
        joint.clear();
        joint.append(reinterpret_cast<const char16_t *>(own.constData()), static_cast<std::size_t>(own.size()));
        joint += u", ";
        joint.append(reinterpret_cast<const char16_t *>(other->constData()), static_cast<std::size_t>(other->size()));
        appendPrepared(out, QStringView(joint.data(), static_cast<qsizetype>(joint.size())));
    }
}

void setBit(std::vector<std::uint64_t> &bits, int p)
{
    // Plant p is bit p % 64 of word p / 64; for example, plant 70 is bit 6 of word 1.
    bits[static_cast<std::size_t>(p) / 64] |= std::uint64_t(1) << (static_cast<unsigned>(p) % 64);
}

bool bit(const std::vector<std::uint64_t> &bits, int p)
{
    return ((bits[static_cast<std::size_t>(p) / 64] >> (static_cast<unsigned>(p) % 64)) & 1u) != 0;
}

// The texts the test compares, for every entry of the plant table, in 8 bits
// and back to back: made on first use and kept with the table until its
// texts change. The common names (prepared as the test joins them) and the
// lower-cased "genus species" are separate parts, each made only when a
// search first needs it. A plant whose text does not fit 8 bits is marked
// and tested from its names.
class TFoldedNames : public TPlantTableCache {
public:
    struct tPart {
        bool made = false;
        std::string text;
        std::vector<std::uint32_t> start; // plant p: text[start[p], start[p + 1])
        std::vector<std::uint64_t> wide;  // plants tested from their names
        std::vector<std::uint64_t> filled; // plants with a text in 8 bits that is not empty

        // p must lie in 0..plants()-1; the view points into text, so it is invalid once make runs
        // again.
        std::string_view at(int p) const
        {
            const auto i = static_cast<std::size_t>(p);
            return std::string_view(text).substr(start[i], start[i + 1] - start[i]);
        }
        bool isWide(int p) const { return bit(wide, p); }
        // start holds one entry more than there are plants, the end of the last text, hence the
        // minus one.
        int plants() const { return static_cast<int>(start.size()) - 1; }

        template <class Fold>
        void make(int high, Fold &&fold)
        {
            // Indices run from 0 to high, so there are high + 1 plants and start gets high + 2
            // offsets.
            const std::size_t count = static_cast<std::size_t>(high + 1);
            start.assign(count + 1, 0);
            wide.assign((count + 63) / 64, 0);
            filled.assign((count + 63) / 64, 0);
            text.clear();
            std::u16string folded;
            for (int p = 0; p <= high; ++p) {
                start[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(text.size());
                fold(p, folded);
                const std::size_t before = text.size();
                // A plant whose text would push the offsets past 32 bits, or has a character above
                // 0xFF, has its partial bytes cut back and is marked wide; it owns no bytes, so
                // its start equals the next plant's.
                if (text.size() + folded.size() > UINT32_MAX || !appendNarrow(text, folded)) {
                    text.resize(before);
                    setBit(wide, p);
                } else if (!folded.empty()) {
                    setBit(filled, p);
                }
            }
            start[count] = static_cast<std::uint32_t>(text.size());
            text.shrink_to_fit();
            // Set last, so this object builds each part once and later calls only return it.
            made = true;
        }
    };

    const tPart &Common(const TPlantTable &plants)
    {
        if (!m_common.made) {
            // One join buffer is shared by every plant's preparation.
            std::u16string joint;
            m_common.make(plants.HighIndex(),
                          [&](int p, std::u16string &out) { preparedCommonOf(plants, p, out, joint); });
        }
        return m_common;
    }

    const tPart &Botanic(const TPlantTable &plants)
    {
        if (!m_botanic.made) {
            // Genus and species are lowered and joined by one space, the same text matchBotanic
            // builds for wide plants, so both paths compare alike.
            m_botanic.make(plants.HighIndex(), [&](int p, std::u16string &out) {
                const tPlantTexts &t = plants.Texts(p);
                out.clear();
                appendLower(out, t.Genus);
                out.push_back(u' ');
                appendLower(out, t.Species);
            });
        }
        return m_botanic;
    }

    std::size_t Bytes() const
    {
        // Capacities are summed rather than sizes, so this reports the memory held, not the memory
        // used.
        std::size_t n = sizeof(*this);
        for (const tPart *part : {&m_common, &m_botanic})
            n += part->text.capacity() + part->start.capacity() * sizeof(std::uint32_t) +
                 (part->wide.capacity() + part->filled.capacity()) * sizeof(std::uint64_t);
        return n;
    }

private:
    tPart m_common;
    tPart m_botanic;
};

TFoldedNames &foldedNames(const TPlantTable &plants)
{
    // A cache stored under pcNameSearch is reused only when it is a TFoldedNames; otherwise a new
    // one is made, its ownership passed to the table, and a reference to it returned.
    if (auto *cache = dynamic_cast<TFoldedNames *>(plants.DerivedCache(pcNameSearch)))
        return *cache;
    auto made = std::make_shared<TFoldedNames>();
    TFoldedNames &names = *made;
    plants.SetDerivedCache(pcNameSearch, std::move(made));
    return names;
}

// Bit p set for every 8-bit plant whose text contains the key (startsWith:
// begins with it). Every occurrence is found with one pass over the texts.
void keyHits(const TFoldedNames::tPart &part, std::string_view key, bool keyNarrow, bool startsWith,
             std::vector<std::uint64_t> &hits)
{
    const int count = part.plants();
    hits.assign((static_cast<std::size_t>(count) + 63) / 64, 0);
    // A key that is not 8-bit is in no 8-bit text, so every hit stays zero; MatchAll's Excludes
    // flip then turns these into all ones.
    if (!keyNarrow)
        return;
    // A prefix test, or an empty key that every text contains, is decided plant by plant at the
    // start of each text; wide plants own no text and never get a hit.
    if (startsWith || key.empty()) {
        for (int p = 0; p < count; ++p)
            if (!part.isWide(p) && part.at(p).substr(0, key.size()) == key)
                setBit(hits, p);
        return;
    }
    const char *all = part.text.data();
    const std::size_t size = part.text.size();
    const auto first = part.start.begin();
    auto cursor = first;
    std::size_t from = 0;
    while (from < size) {
        // The texts lie back to back, so one memmem over the whole buffer finds hits in every
        // plant, though a hit may straddle two plants.
        const void *found = memmem(all + from, size - from, key.data(), key.size());
        if (!found)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char *>(found) - all);
        // The plant whose text holds the hit: the last one starting at or before it.
        cursor = std::upper_bound(cursor, part.start.end(), static_cast<std::uint32_t>(at)) - 1;
        const auto p = static_cast<int>(cursor - first);
        const std::size_t end = *(cursor + 1);
        if (at + key.size() <= end) {
            setBit(hits, p);
            from = end; // one hit is enough for this plant
        } else {
            from = at + 1; // across two plants' texts: no hit
        }
    }
}

} // namespace

std::size_t FoldedNamesBytes(const TPlantTable &plants)
{
    const auto *cache = dynamic_cast<const TFoldedNames *>(plants.DerivedCache(pcNameSearch));
    // 0 when no search has built the cache yet.
    return cache ? cache->Bytes() : 0;
}

QString PreparedCommonNames(const QString &names)
{
    std::u16string out;
    appendPrepared(out, names);
    return QString::fromStdU16String(out);
}

void TCommonNameTest::Prepare(const tCommonNameInputs &inputs, const tKeyTable &table, bool subspFormat)
{
    m_table = table;
    // Every slot is prepared, even unused ones, so no key from an earlier run is left behind.
    for (int i = 0; i < MaxKeywords; ++i) {
        // Folded as the names are, so a typed dash is dropped as '-' is.
        std::u16string &key = m_keys[static_cast<std::size_t>(i)];
        key.clear();
        appendPrepared(key, table[static_cast<std::size_t>(i)].KeyString);
    }
    // The common part is on only when it is enabled and the first slot holds a key.
    m_commonActive = inputs.CmnEnabled && !table[0].KeyString.isEmpty();
    m_cmnExcludes = inputs.CmnExcludes;
    m_cmnStartsWith = inputs.CmnStartsWith;

    m_botanicBoxText = inputs.BotanicText;
    m_fragment.clear();
    // When the botanic part is disabled, the box text is kept as typed and the fragment stays
    // empty, which makes BotanicActive false.
    if (inputs.BotEnabled) {
        m_botanicBoxText = SubspeciesFragment(inputs.BotanicText, subspFormat);
        // The box gets the rewritten text untrimmed, while the test compares it trimmed and
        // lowered.
        m_fragment = lowered(trimBlanks(m_botanicBoxText));
    }
    m_botExcludes = inputs.BotExcludes;
    m_botStartsWith = inputs.BotStartsWith;
    // Reserved so the per-plant buffers rarely need to grow.
    m_name.reserve(256);
    m_common.reserve(256);

    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        m_keys8[i].clear();
        // A key marked not narrow is never found in the 8-bit texts; its partial bytes in m_keys8
        // are not read.
        m_keyNarrow[i] = appendNarrow(m_keys8[i], m_keys[i]);
    }
    m_fragment8.clear();
    m_fragmentNarrow = appendNarrow(m_fragment8, m_fragment);
    // Until MatchAll runs, Matched is false for every plant.
    m_matched.clear();
}

bool TCommonNameTest::matchBotanic(const QString &genus, const QString &species)
{
    m_name.clear();
    appendLower(m_name, genus);
    m_name.push_back(u' ');
    appendLower(m_name, species);
    return positionTest(m_name, m_fragment, m_botExcludes, m_botStartsWith);
}

bool TCommonNameTest::matchCommonPrepared()
{
    // An empty common text matches nothing, even under Excludes.
    if (m_common.empty())
        return false;
    // CombineKeys calls the lambda once per keyword slot it evaluates and combines the answers.
    return CombineKeys(m_table, [&](int i) {
        return positionTest(m_common, m_keys[static_cast<std::size_t>(i)], m_cmnExcludes, m_cmnStartsWith);
    });
}

bool TCommonNameTest::MatchBotanic(const QString &plantName)
{
    m_name.clear();
    // The formatted name is lowered but keeps its punctuation, as the fragment does.
    appendLower(m_name, plantName);
    return positionTest(m_name, m_fragment, m_botExcludes, m_botStartsWith);
}

bool TCommonNameTest::MatchCommon(const QString &allCommonNames)
{
    m_common.clear();
    appendPrepared(m_common, allCommonNames);
    return matchCommonPrepared();
}

bool TCommonNameTest::matchCommonSlow(const TPlantTable &plants, int plant)
{
    // m_name serves as the join buffer here; it is free because the botanic test of this plant has
    // already finished in both Match and MatchAll.
    preparedCommonOf(plants, plant, m_common, m_name);
    return matchCommonPrepared();
}

bool TCommonNameTest::matchCommonFolded(std::string_view common) const
{
    if (common.empty())
        return false;
    return CombineKeys(m_table, [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        // The 8-bit form of matchCommonPrepared, used for plants whose common text is not wide.
        return positionTest8(common, m_keys8[k], m_keyNarrow[k], m_cmnExcludes, m_cmnStartsWith);
    });
}

bool TCommonNameTest::Match(const TPlantTable &plants, int plant)
{
    // An index that is not in the table matches nothing.
    if (!plants.InTable(plant))
        return false;
    TFoldedNames &folded = foldedNames(plants);
    // The botanic part is tested first and a failure ends the test; wide plants are compared from
    // their genus and species.
    if (BotanicActive()) {
        const TFoldedNames::tPart &names = folded.Botanic(plants);
        const bool ok = names.isWide(plant)
                            ? matchBotanic(plants.Texts(plant).Genus, plants.Texts(plant).Species)
                            : positionTest8(names.at(plant), m_fragment8, m_fragmentNarrow, m_botExcludes, m_botStartsWith);
        if (!ok)
            return false;
    }
    // With no common part, the result is the botanic one, which has already passed if it was
    // active; with neither part active, nothing matches.
    if (!m_commonActive)
        return BotanicActive();
    const TFoldedNames::tPart &common = folded.Common(plants);
    return common.isWide(plant) ? matchCommonSlow(plants, plant) : matchCommonFolded(common.at(plant));
}

void TCommonNameTest::MatchAll(const TPlantTable &plants)
{
    const int count = plants.HighIndex() + 1;
    // std::max covers a table with no entries (HighIndex below 0), giving zero words.
    const std::size_t words = (static_cast<std::size_t>(std::max(count, 0)) + 63) / 64;
    m_matched.assign(words, 0);
    // m_matched is already all zero here, so an inactive test matches no plant.
    if (count <= 0 || !Active())
        return;
    TFoldedNames &folded = foldedNames(plants);
    // Calls f with the index of each set bit, lowest first, since bits &= bits - 1 clears the
    // lowest one; 0b1010 gives 1 and then 3.
    const auto each = [](std::uint64_t bits, auto &&f) {
        for (; bits != 0; bits &= bits - 1)
            f(std::countr_zero(bits));
    };
    // XOR with all ones turns "contains" hits into "does not contain".
    const auto flip = [](bool excludes) { return excludes ? ~std::uint64_t(0) : std::uint64_t(0); };

    // Each text is searched once per key over the whole table; the plants
    // are then decided 64 at a time from the hits, the way CombineKeys
    // decides one (a slot that ends the evaluation marks the plant as out),
    // and the few plants whose texts are not 8-bit one by one.
    std::vector<std::uint64_t> botanic(words, ~std::uint64_t(0));
    if (BotanicActive()) {
        const TFoldedNames::tPart &names = folded.Botanic(plants);
        keyHits(names, m_fragment8, m_fragmentNarrow, m_botStartsWith, botanic);
        for (std::size_t w = 0; w < words; ++w) {
            // Under Excludes, a word with no hits becomes all ones; wide plants are then cleared
            // and decided one by one. When the botanic part is inactive, the words stay all ones
            // and restrict nothing.
            botanic[w] = (botanic[w] ^ flip(m_botExcludes)) & ~names.wide[w];
            each(names.wide[w], [&](int b) {
                const int p = static_cast<int>(w * 64) + b;
                if (matchBotanic(plants.Texts(p).Genus, plants.Texts(p).Species))
                    setBit(botanic, p);
            });
        }
    }
    if (!m_commonActive) {
        m_matched = std::move(botanic);
    } else {
        const TFoldedNames::tPart &common = folded.Common(plants);
        std::array<std::vector<std::uint64_t>, MaxKeywords> hits;
        for (std::size_t k = 0; k < hits.size(); ++k) {
            // Unused or empty slots get no hit vector; the loop below skips the same slots, so
            // those empty vectors are never read.
            if (m_table[k].KeyMode != kmNONE && !m_table[k].KeyString.isEmpty())
                keyHits(common, m_keys8[k], m_keyNarrow[k], m_cmnStartsWith, hits[k]);
        }
        for (std::size_t w = 0; w < words; ++w) {
            // result is the running value of the slots for 64 plants at once; out collects the
            // plants whose result was false after an AND, XOR or NOT slot, and a later OR cannot
            // bring them back.
            std::uint64_t result = 0;
            std::uint64_t out = 0;
            for (std::size_t k = 0; k < hits.size(); ++k) {
                const tKeySet &key = m_table[k];
                if (key.KeyMode == kmNONE || key.KeyString.isEmpty())
                    continue;
                const std::uint64_t t = hits[k][w] ^ flip(m_cmnExcludes);
                switch (key.KeyMode) {
                case kmOR:
                    result |= t;
                    break;
                case kmAND:
                    result &= t;
                    out |= ~result;
                    break;
                case kmXOR:
                    result ^= t;
                    out |= ~result;
                    break;
                case kmNOT:
                    result &= ~t;
                    out |= ~result;
                    break;
                case kmNONE:
                    break;
                }
            }
            // A plant matches only when the expression holds, it is not out, its 8-bit common text
            // is non-empty, and it passes the botanic part.
            std::uint64_t matched = result & ~out & common.filled[w] & botanic[w];
            // Wide plants are tested from their names only where the botanic part let them
            // through.
            each(common.wide[w] & botanic[w], [&](int b) {
                const int p = static_cast<int>(w * 64) + b;
                if (matchCommonSlow(plants, p))
                    matched |= std::uint64_t(1) << b;
            });
            m_matched[w] = matched;
        }
    }
    // No plant beyond the table.
    if (count % 64 != 0)
        m_matched[words - 1] &= (std::uint64_t(1) << (count % 64)) - 1;
}

bool TCommonNameKindTest::Prepare(TSearchRun &run)
{
    // With no Inputs source, the defaults apply: both parts enabled, both texts empty.
    const tCommonNameInputs in = Inputs ? Inputs() : tCommonNameInputs();
    ParseKeywordsWarn(in.CommonText, KeywordTable(), Prompts);
    m_test.Prepare(in, KeywordTable(), run.Database().SubspeciesFormat());
    // The rewritten fragment goes back to the box only when the botanic part is enabled.
    if (in.BotEnabled && SetBotanicText)
        SetBotanicText(m_test.BotanicBoxText());
    // Returns false without building the match bits when neither part is active.
    if (!m_test.Active())
        return false;
    // Every plant is decided here once, so Accept is only a bit lookup.
    m_test.MatchAll(run.Database().Plants());
    return true;
}

bool TCommonNameKindTest::Accept(TSearchRun &, const tSearchCandidate &candidate)
{
    return m_test.Matched(candidate.plant);
}

tNameBoxColour NameBoxColour(bool enabled, bool excludes, bool startsWith)
{
    // Disabled wins over Starts with, which wins over Excludes; only an enabled Includes box keeps
    // the window colour.
    if (!enabled)
        return {false, clDisabledBox};
    if (startsWith)
        return {false, clStartsWithBox};
    if (excludes)
        return {false, clExcludesBox};
    return {true, 0};
}

bool CommonModeLabelEnabled(const tCommonNameInputs &in)
{
    return in.CmnEnabled && in.BotEnabled && !in.CommonText.isEmpty() && !in.BotanicText.isEmpty();
}

tSentNameTarget SentNameTarget(int kind, const QString &text, bool commonNamePageShowing)
{
    // An empty text or a hidden page gives snNone before the kind is looked at.
    if (text.isEmpty() || !commonNamePageShowing)
        return snNone;
    if (kind == 0)
        return snBotanic;
    if (kind == 1)
        return snCommon;
    return snNone;
}

bool ParseSentName(const QByteArray &message, int &kind, QString &text)
{
    kind = -1;
    text.clear();
    const qsizetype tab = message.indexOf('\t');
    // A tab at position 0 leaves no kind, so it fails like a missing tab.
    if (tab <= 0)
        return false;
    bool ok = false;
    // Blanks around the kind are trimmed, so " 1 \tRose" gives kind 1 and the text "Rose".
    kind = message.left(tab).trimmed().toInt(&ok);
    if (!ok) {
        kind = -1;
        return false;
    }
    QByteArray body = message.mid(tab + 1);
    // The text ends at the first zero byte, so a message sent with a terminating zero parses like
    // one without it.
    const qsizetype zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    text = QString::fromUtf8(body);
    return true;
}

QByteArray SentNameMessage(int kind, const QString &text)
{
    // No zero byte is appended; ParseSentName reads the message either way.
    return QByteArray::number(kind) + '\t' + text.toUtf8();
}

QString SentNameServerName(const QString &userName)
{
    QString user;
    // Only letters, digits, '_' and '-' are kept; "a.b c" gives "Plantora-abc", and a name with
    // none of these gives "Plantora-user".
    for (const QChar c : userName)
        if (c.isLetterOrNumber() || c == u'_' || c == u'-')
            user += c;
    return QStringLiteral("Plantora-") + (user.isEmpty() ? QStringLiteral("user") : user);
}
