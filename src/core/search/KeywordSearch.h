// The keyword test of the Keyword quick page: the keyword slots against the
// 25 free-text note fields of a plant's description record.
//
// It reads the record bytes in place. A keyword is looked for over the whole
// note area of the record at once: the area is searched for the keyword's
// rarest character (in either case) and each hit is widened over the
// field's bytes, skipping the punctuation set, in both directions. That gives
// exactly the hits of the stripped and lowered field texts without writing
// them, so a plant costs no allocation and, for most plants, one fast pass of
// memchr per keyword.
#pragma once

#include "core/db/FieldAccess.h"
#include "core/search/ExpressionParser.h"
#include "core/search/SearchRun.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPrompts;

// Parses an expression into the table and shows the "Too Many Keywords!"
// warning (OK, Help; context 1001) once when keywords past the eighth were left out.
tKeyParseResult ParseKeywordsWarn(const QString &text, tKeyTable &table, TPrompts *prompts);

constexpr int KeywordFieldCount = 25;
// C2_1, C2_5, C3_3 ... CB_3, in the order they are tried.
extern const std::array<const char *, KeywordFieldCount> KeywordFieldNames;

class TKeywordTest {
public:
    // Takes the slots of a parsed expression (the keyword table), for a
    // table in the code page given.
    void Prepare(const tKeyTable &table, const TDBFCodePage &codePage = TDBFCodePage());
    // True when at least one slot holds a keyword; without one nothing matches.
    bool Active() const { return m_active; }

    // Resolves the field positions in the table bound to `slot` (VGDESCR);
    // the table's header must be read (open). A field the table lacks, or
    // of a type that reads as empty, counts as an empty field. Returns the
    // number of fields found.
    int ResolveFields(const TDBFEngine &engine, int slot);
    void SetFields(const std::array<tFieldPos, KeywordFieldCount> &fields);
    const std::array<tFieldPos, KeywordFieldCount> &Fields() const { return m_fields; }

    // The slots evaluated against one record (as read into the slot's buffer).
    bool Match(const std::uint8_t *record, int recordSize);
    // The same through the prepared text of the record (every field stripped
    // and lowered, joined by blanks): the plain form of the rule, used when
    // the fields overlap and as the reference the fast scan must equal.
    bool MatchPrepared(const std::uint8_t *record, int recordSize);

private:
    // A readable field's bytes within the record: [start, end).
    struct tSpan {
        int start = 0;
        int end = 0;
    };
    // Where and how to look for one keyword.
    struct tAnchor {
        int index = 0;            // position in the keyword of the character searched for
        int byteCount = 0;        // record bytes that prepare to that character
        std::uint8_t bytes[2]{};  // the first two of them (memchr)
        bool manyBytes = false;   // more than two: a table scan instead
        std::array<bool, 256> isAnchor{};
    };

    void prepareRecord(const std::uint8_t *record, int recordSize);
    void layout(int recordSize);
    bool findKey(int slot, const std::uint8_t *record) const;
    bool widen(const std::string &key, const tAnchor &a, const std::uint8_t *record, int at) const;

    tKeyTable m_table;
    std::array<std::string, MaxKeywords> m_keys; // stripped, lower case, 8-bit
    std::array<tAnchor, MaxKeywords> m_anchors{};
    // Stripping as a table: 0 drops the byte, anything else is the lowered
    // byte plus one (so that byte 0 itself survives as 1).
    std::array<std::uint16_t, 256> m_prepare{};
    bool m_active = false;
    std::array<tFieldPos, KeywordFieldCount> m_fields{};
    // The readable fields by position and the runs of adjacent ones, for the
    // record size they were laid out for; overlapping fields (only a broken
    // header has them) send every record through the prepared text.
    int m_layoutSize = -1;
    bool m_overlap = false;
    std::vector<tSpan> m_spans;
    std::vector<tSpan> m_runs;
    // The prepared fields of the current record, joined by blanks: a
    // prepared keyword never holds a blank, so no hit can span two fields.
    std::string m_text;
};

// The Keyword quick page's part in a run (kind skKeyword): the text of
// KeyWordBox parsed into the keyword table, then the test as the second
// stage of the criteria scan, on the description record the scan has read.
class TKeywordKindTest : public TSearchKindTest {
public:
    std::function<QString()> KeywordText; // KeyWordBox
    TPrompts *Prompts = nullptr;          // the excess-keyword warnings; none without

    bool Prepare(TSearchRun &run) override;
    bool Accept(TSearchRun &run, const tSearchCandidate &candidate) override;
    TKeywordTest &Test() { return m_test; }

private:
    TKeywordTest m_test;
};
