// Keyword expressions of the Keyword and Common Name quick pages: words joined
// by AND / OR / XOR / NOT (or & + X !), parsed into at most eight keyword
// slots and evaluated strictly left to right.
//
// The parser and the combining rule are pure; the keyword test over the note
// fields and the common-name test build on them (KeywordSearch.h,
// CommonNameSearch.h).
#pragma once

#include "core/dbf/DBFCodePage.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

enum tKeyMode : std::uint8_t {
    kmNONE = 0,
    kmAND = 1,
    kmOR = 2,
    kmXOR = 3,
    kmNOT = 4,
};

struct tKeySet {
    tKeyMode KeyMode = kmNONE;
    QString KeyString;
};

constexpr int MaxKeywords = 8;
using tKeyTable = std::array<tKeySet, MaxKeywords>;

// The keyword table the searches read; filled before every keyword or
// common-name run.
tKeyTable &KeywordTable();

struct tKeyParseResult {
    int Stored = 0; // slots filled
    int Excess = 0; // keywords refused because all slots were taken
};

// Fills the table from the typed text. Excess keywords deserve one "Too
// Many Keywords!" warning (KeywordLimitText, help context 1001); the caller
// shows it, the parser only counts.
tKeyParseResult ParseKeywords(const QString &text, tKeyTable &table);

// "Too Many Keywords!" / "Limit is 8 Keywords" / "Excess ignored." on three lines.
QString KeywordLimitText();
constexpr int KeywordLimitHelpContext = 1001;

// The ten characters "-,.()[]{} " removed from keywords and searched texts.
bool IsKeyPunctuation(char16_t c);
QString StripKeyPunctuation(const QString &text);

// Lower case of a table byte as the searches compare texts: the byte of the
// lower case of its character in the table's code page; both sides of every
// comparison go through it.
const std::array<std::uint8_t, 256> &KeyLowerTable(const TDBFCodePage &codePage = TDBFCodePage());

// Keyword as the per-plant tests want it: stripped, lower case, in the bytes
// of the table's code page. Empty when the keyword holds a character the code
// page cannot hold, which no table text can contain: such a keyword never occurs.
QByteArray PreparedKeyword(const QString &keyString, const TDBFCodePage &codePage = TDBFCodePage());

// Left-to-right combination of the slots. `test(i)` gives the truth value of
// slot i; it is only asked for slots that can still change the outcome. A slot
// of mode kmNONE or with an empty string is skipped. AND, XOR and NOT end the
// evaluation with no match as soon as they make the result false, so a later
// OR never rescues it.
template <class Test>
bool CombineKeys(const tKeyTable &table, Test &&test)
{
    bool result = false;
    for (int i = 0; i < MaxKeywords; ++i) {
        const tKeySet &k = table[static_cast<std::size_t>(i)];
        if (k.KeyMode == kmNONE || k.KeyString.isEmpty())
            continue;
        switch (k.KeyMode) {
        case kmOR:
            if (!result)
                result = test(i);
            break;
        case kmAND:
            if (!result || !test(i))
                return false;
            break;
        case kmXOR:
            result = result != test(i);
            if (!result)
                return false;
            break;
        case kmNOT:
            if (!result || test(i))
                return false;
            break;
        case kmNONE:
            break;
        }
    }
    return result;
}
