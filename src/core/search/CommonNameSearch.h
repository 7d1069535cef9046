// The common-name test of the Common Name quick page: an expression over a
// plant's common names, a fragment of its botanic name, or both ("AND (both
// must match)").
#pragma once

#include "core/search/ExpressionParser.h"
#include "core/search/SearchRun.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TPlantTable;
class TPrompts;

// The page's inputs as the run reads them.
struct tCommonNameInputs {
    QString CommonText;        // CommonBox: the expression
    bool CmnEnabled = true;
    bool CmnExcludes = false;  // "Excludes" (else "Includes")
    bool CmnStartsWith = false;
    QString BotanicText;       // BotanicBox: a fragment, no operators
    bool BotEnabled = true;
    bool BotExcludes = false;
    bool BotStartsWith = false;
};

// The common names as the test compares them: every " or " (any case)
// becomes "_or_", the punctuation set is removed, the rest is lowered.
QString PreparedCommonNames(const QString &names);

// Memory held by the folded texts the common-name test keeps with the plant
// table (0 before the first search over it).
std::size_t FoldedNamesBytes(const TPlantTable &plants);

class TCommonNameTest {
public:
    // Preparation per run from the page and the keyword table (parsed from
    // CommonBox). The botanic fragment is rewritten in the subspecies
    // spelling; that text goes back into BotanicBox (BotanicBoxText).
    void Prepare(const tCommonNameInputs &inputs, const tKeyTable &table, bool subspFormat);

    QString BotanicBoxText() const { return m_botanicBoxText; }
    bool BotanicActive() const { return !m_fragment.empty(); }
    bool CommonActive() const { return m_commonActive; }
    // Neither part takes part: the run visits no plant.
    bool Active() const { return BotanicActive() || CommonActive(); }

    bool Match(const TPlantTable &plants, int plant);

    // The test of every plant of the table at once, over the folded texts
    // kept with the table: afterwards Matched(p) is Match(plants, p).
    void MatchAll(const TPlantTable &plants);
    bool Matched(int plant) const
    {
        const auto p = static_cast<std::size_t>(plant);
        return plant >= 0 && p / 64 < m_matched.size() && ((m_matched[p / 64] >> (p % 64)) & 1u) != 0;
    }
    const std::vector<std::uint64_t> &MatchedBits() const { return m_matched; }

    // The parts alone, over given texts (the plant's formatted name and its
    // common names as GetAllCommonNames gives them).
    bool MatchBotanic(const QString &plantName);
    bool MatchCommon(const QString &allCommonNames);

private:
    bool matchBotanic(const QString &genus, const QString &species);
    bool matchCommonPrepared();
    bool matchCommonSlow(const TPlantTable &plants, int plant);
    bool matchCommonFolded(std::string_view common) const;
    bool foldedKey(int i, std::string_view &key) const;

    // The keys and the fragment in 8 bits for the folded texts; a text in
    // 8 bits cannot contain a key that is not.
    std::array<std::string, MaxKeywords> m_keys8;
    std::array<bool, MaxKeywords> m_keyNarrow{};
    std::string m_fragment8;
    bool m_fragmentNarrow = false;
    std::vector<std::uint64_t> m_matched; // MatchAll's result, one bit per plant

    tKeyTable m_table;
    std::array<std::u16string, MaxKeywords> m_keys; // lower case, as typed (already stripped)
    bool m_commonActive = false;
    bool m_cmnExcludes = false;
    bool m_cmnStartsWith = false;
    std::u16string m_fragment; // lower case, trimmed
    QString m_botanicBoxText;
    bool m_botExcludes = false;
    bool m_botStartsWith = false;
    // Work buffers reused from plant to plant.
    std::u16string m_name;
    std::u16string m_common;
};

// The Common Name quick page's part in a run (kind skCommonName): the text of
// CommonBox parsed into the keyword table, the botanic fragment rewritten
// and written back, then the test for every plant of the name scan.
class TCommonNameKindTest : public TSearchKindTest {
public:
    std::function<tCommonNameInputs()> Inputs;
    std::function<void(const QString &)> SetBotanicText; // the rewritten BotanicBox text
    TPrompts *Prompts = nullptr;

    bool Prepare(TSearchRun &run) override;
    bool Accept(TSearchRun &run, const tSearchCandidate &candidate) override;
    const std::vector<std::uint64_t> *Candidates() const override { return &m_test.MatchedBits(); }
    TCommonNameTest &Test() { return m_test; }

private:
    TCommonNameTest m_test;
};

// The common-name page controls.
// Box colours ($BBGGRR): light green with "Starts with...", the window colour
// (0, meaning "leave the default") for Includes, light red for Excludes,
// grey when disabled.
constexpr std::uint32_t clStartsWithBox = 0xE0FFE0;
constexpr std::uint32_t clExcludesBox = 0xE0E0FF;
constexpr std::uint32_t clDisabledBox = 0xD0D0D0;
struct tNameBoxColour {
    bool WindowColour = false; // the plain window colour
    std::uint32_t Colour = 0;  // else this
};
tNameBoxColour NameBoxColour(bool enabled, bool excludes, bool startsWith);
// CmnModeLabel "AND (both must match)": enabled only when both tests are
// enabled and both boxes hold text.
bool CommonModeLabelEnabled(const tCommonNameInputs &inputs);
// Text sent by another program: kind 0 fills BotanicBox, kind 1 CommonBox;
// an empty text, another kind, or the page not showing changes nothing.
enum tSentNameTarget { snNone = 0, snBotanic = 1, snCommon = 2 };
tSentNameTarget SentNameTarget(int kind, const QString &text, bool commonNamePageShowing);
constexpr int SentNameAnswer = 2099;
// The message itself, as another program sends it over the local socket:
// "kind<TAB>text", the text in UTF-8 and ending at the first zero byte.
// False when there is no tab or the kind is not a number.
bool ParseSentName(const QByteArray &message, int &kind, QString &text);
QByteArray SentNameMessage(int kind, const QString &text);
// The name of the local socket: the user's and the program's.
QString SentNameServerName(const QString &userName);
