// The keyword test of the Keyword quick page: the keyword slots against the
// 25 free-text note fields of a plant's description record.
//
// It reads the record bytes in place. The fields of one record are stripped
// of the punctuation set and lowered once into a buffer the test keeps, so a
// plant costs no allocation however many slots are asked.
#pragma once

#include "db/FieldAccess.h"
#include "search/ExpressionParser.h"
#include "search/SearchRun.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TPrompts;

// Parses an expression into the table and shows the "Too Many Keywords!"
// warning (OK, Help; context 1001) once for every keyword past the eighth.
tKeyParseResult ParseKeywordsWarn(const QString &text, tKeyTable &table, TPrompts *prompts);

constexpr int KeywordFieldCount = 25;
// C2_1, C2_5, C3_3 ... CB_3, in the order they are tried.
extern const std::array<const char *, KeywordFieldCount> KeywordFieldNames;

class TKeywordTest {
public:
    // Takes the slots of a parsed expression (the keyword table).
    void Prepare(const tKeyTable &table);
    // True when at least one slot holds a keyword; without one nothing matches.
    bool Active() const { return m_active; }

    // Resolves the field positions in the table bound to `slot` (VGDESCR);
    // the table's header must be read (open). A field the table lacks, or
    // of a type that reads as empty, counts as an empty field. Returns the
    // number of fields found.
    int ResolveFields(const TDBFEngine &engine, int slot);
    void SetFields(const std::array<tFieldPos, KeywordFieldCount> &fields) { m_fields = fields; }
    const std::array<tFieldPos, KeywordFieldCount> &Fields() const { return m_fields; }

    // The slots evaluated against one record (as read into the slot's buffer).
    bool Match(const std::uint8_t *record, int recordSize);

private:
    void prepareRecord(const std::uint8_t *record, int recordSize);

    tKeyTable m_table;
    std::array<std::string, MaxKeywords> m_keys; // stripped, lower case, 8-bit
    bool m_active = false;
    std::array<tFieldPos, KeywordFieldCount> m_fields{};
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
