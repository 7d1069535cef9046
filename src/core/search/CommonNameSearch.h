// The common-name test of the Common Name quick page: an expression over a
// plant's common names, a fragment of its botanic name, or both ("AND (both
// must match)").
#pragma once

#include "search/ExpressionParser.h"

#include <QString>

#include <string>

class TPlantTable;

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

    // The parts alone, over given texts (the plant's formatted name and its
    // common names as GetAllCommonNames gives them).
    bool MatchBotanic(const QString &plantName);
    bool MatchCommon(const QString &allCommonNames);

private:
    bool matchBotanic(const QString &genus, const QString &species);
    bool matchCommonPrepared();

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
