// The keyword test of the Keyword quick page: the keyword slots against the
// 25 free-text note fields of a plant's description record.
//
// It reads the record bytes in place. The fields of one record are stripped
// of the punctuation set and lowered once into a buffer the test keeps, so a
// plant costs no allocation however many slots are asked.
#pragma once

#include "db/FieldAccess.h"
#include "search/ExpressionParser.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <string>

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
