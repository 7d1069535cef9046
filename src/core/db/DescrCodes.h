// Description codes and the description size table.
//
// DES_CODE gives each two-character item code of a criteria box its text.
// TDescrCodes reads it into one plain item list per box; the criteria box
// models (their item 0, states, fill check and Basic twins) are built from
// these lists by the search module.
#pragma once

#include "core/db/DescrBoxCodes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TAppServices;
class TDBFEngine;
class TDescrPassReader;

struct tDescrCodeBox {
    std::uint8_t code = 0; // box code, e.g. 0x21
    // The items as the box holds them once filled: item key (section digit,
    // box digit, letter, e.g. "21A"), a blank and DESCRIPT trimmed on the
    // right, kept in key order the way the sorted box keeps them. Item 0
    // ("(Any)"/"(None)") is not in the list.
    QStringList items;
};

class TDescrCodes {
public:
    TDescrCodes();

    // Reads DES_CODE. On an open failure: message 1051, health problem 4
    // and Major, the lists stay empty; returns the table code. A code whose
    // box does not exist gives the detail line "* 1061 Unused DES_CODE: "
    // and the key.
    int LoadDescriptionCodes(TDBFEngine &engine, TAppServices &services);
    void Reset(); // every box without items

    const std::array<tDescrCodeBox, DescrBoxCount> &Boxes() const { return m_boxes; }
    // The box with that code, nullptr when there is none.
    const tDescrCodeBox *Box(int code) const;
    // The text of item letter `letter` of a box (the item without its key),
    // empty when the box or item does not exist.
    QString ItemText(int code, char letter) const;
    bool Loaded() const { return m_loaded; }

private:
    std::array<tDescrCodeBox, DescrBoxCount> m_boxes;
    bool m_loaded = false;
};

// The item key of a C_CODE (trimmed on the right, upper-cased): characters
// 2, 4 and 5. Empty when the code is shorter than five characters.
QString DescrItemKey(const QByteArray &cCode);
// The box code of an item key (its first two characters as hexadecimal), -1
// when they are not hexadecimal.
int DescrKeyBoxCode(const QString &key);

// A blank after every comma that is followed by a character other than a
// blank, unless that character ends the text. Texts under three characters
// are returned as they are.
QString CommaFilter(const QString &text);
// The same, writing "* CommaFilter; Input: %s  Output: %s" when "FullLog" is on.
QString CommaFilter(const QString &text, TAppServices &services);
// A code range such as "1to2" or "o,5 - 1" as a size text ("1-2", "0.5 - 1").
QString SizeCodeText(const QString &code);

struct tDescrSizes {
    int PlantNo = 0; // PLANT_NO of the record, -1 when unreadable
    QString HeightStr;
    QString WidthStr;
};

// The height and width texts of every VGDESCR record, indexed by record number.
class TDescrSizesTable {
public:
    // Builds the table for records 1..descrCount. Returns 0, or 3 (with "! !
    // DescrSizes: Failed!") when there are no descriptions.
    // Every record read is offered to `pass` as well.
    int DescrSizes(TDBFEngine &engine, TAppServices &services, int descrCount, TDescrPassReader *pass = nullptr);
    // The two texts of one VGDESCR record: a measured PL_HT/PL_WI as "*" and
    // the text through CommaFilter, else the code range C1_1/C1_2.
    static void ReadDescrSizes(TDBFEngine &engine, TAppServices &services, int recNum, QString &height, QString &width);
    // PLANT_NO of a VGDESCR record; -1 when recNum < 1, the record cannot be
    // read or the field is not a whole number.
    static int GetDescrPlantNo(TDBFEngine &engine, TAppServices &services, int recNum);
    // PLANT_NO as the table keeps it: digits only, blanks around them
    // allowed, else -1. Both builds use it, so both give the same table.
    static int EntryPlantNo(const QByteArray &field);
    // The records the last DescrSizes could not read for another reason than
    // being deleted (or all of them when VGDESCR would not open): a table
    // with such gaps is not worth keeping beyond this run.
    int ReadFailures() const { return m_readFailures; }

    // The two texts from the four fields' raw values; the FullLog trace of
    // CommaFilter goes to `services` when given.
    static void SizeTexts(const QByteArray &plHt, const QByteArray &plWi, const QByteArray &c11, const QByteArray &c12,
                          QString &height, QString &width, TAppServices *services = nullptr);

    // Filling from outside (the full build fills the table during its own
    // pass over VGDESCR, so that no record is read twice).
    void Reset(int descrCount);
    void Set(int index, const tDescrSizes &entry);

    void GetDescrSizes(int index, QString &height, QString &width) const;
    int Count() const { return static_cast<int>(m_table.size()) - 1; }
    const tDescrSizes &Entry(int index) const { return m_table[static_cast<std::size_t>(index)]; }

    // The text "Save Descr Tables" writes: one "%5d: %12s %12s (%5d)" line per
    // entry, then the longest height and width texts.
    QByteArray SaveText() const;
    // Writes SaveText() to the file; false when it cannot be written.
    bool Save(const QString &fileName) const;

private:
    std::vector<tDescrSizes> m_table = std::vector<tDescrSizes>(1);
    int m_readFailures = 0;
};

// The question "Save Descr Tables" asks before writing into the database folder.
QString SaveDescrTablesQuestion(const QString &databaseFolder);
