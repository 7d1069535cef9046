// The QuickLoad copy VGqryQL.dat: a plain-text copy of the finished plant
// table, valid only for the VGPLNAME and VGDESCR files it was written from.
//
// Line 1: tab-separated integers: the packed file dates of VGPLNAME and
// VGDESCR, the table's highest index, MaxPlantNo, then the code pages the
// texts of VGPLNAME and VGDESCR were read in; line 2 empty, then one line of
// 23 tab-separated fields per valid plant in increasing plant number.
#pragma once

#include "core/db/PlantTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

inline const QString QuickLoadFileName = QStringLiteral("VGqryQL.dat");

// A file's modification time as a packed FAT date-time (date in the high 16
// bits, time in the low 16, two-second steps, local time), -1 when the file
// is missing or its date cannot be packed.
std::int32_t FileAge(const QString &fileName);

// Splits a line at tabs into at most `count` fields (at most 30); missing
// fields are empty.
QStringList SplitFields(const QString &line, int count);

// What a copy must match to be accepted.
struct tQuickLoadExpect {
    std::int32_t plnameDate = -1;
    std::int32_t descrDate = -1;
    int tableLimit = 0;  // the highest plant number the build accepts (its own limit)
    int plnameCount = 0; // VGPLNAME records: no name record number may be above it
    int descrCount = 0;  // VGDESCR records: no description number may be above it
    bool subsp = true;   // spelling applied to the common names and synonyms
    // The code pages the texts must have been read in (VGPLNAME, VGDESCR);
    // 0 accepts any.
    int plnameCodePage = 0;
    int descrCodePage = 0;
};

enum class tQuickLoadResult : int {
    Loaded = 0,
    Missing = 1,     // no file: silent fall-back
    DatesSizes = 2,  // dates or sizes do not match (1190)
    BadDescNo = 3,   // a description number beyond VGDESCR (1196)
    CutOff = 4,      // the lines stop before the highest plant number (1190)
    Unreadable = 5,  // the file cannot be read (1190)
};

struct tQuickLoadOutcome {
    tQuickLoadResult result = tQuickLoadResult::Missing;
    std::int32_t header[6] = {0, 0, 0, 0, 0, 0};
    int badDescNo = 0;  // the first description number above the count
    int plantsRead = 0;
};

// Reads a copy into `table` (sized to expect.tableLimit + 1 entries; nothing
// in the file decides how much memory is taken). On any result but tQuickLoadResult::Loaded
// the table is left empty. Every number and length is bounded.
tQuickLoadOutcome ReadQuickLoadBytes(const QByteArray &bytes, const tQuickLoadExpect &expect, TPlantTable &table);
tQuickLoadOutcome ReadQuickLoadFile(const QString &fileName, const tQuickLoadExpect &expect, TPlantTable &table);

// The copy of a table; texts are written as they stand (they hold no tab or
// line break: FieldText turns control bytes into blanks).
QByteArray QuickLoadBytes(const TPlantTable &table, std::int32_t plnameDate, std::int32_t descrDate,
                          int plnameCodePage = 0, int descrCodePage = 0);
// Writes through a temporary file renamed into place, so that a cut-off copy
// is never left behind. False when it cannot be written.
bool WriteQuickLoadFile(const QString &fileName, const TPlantTable &table, std::int32_t plnameDate,
                        std::int32_t descrDate, int plnameCodePage = 0, int descrCodePage = 0);

// The question of "Resynchronise Tables".
QString ResynchroniseTablesQuestion();
constexpr int ResynchroniseTablesHelpContext = 1034;
