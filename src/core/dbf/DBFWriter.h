// Creating new tables: the header and field descriptors of an empty dBase III
// table, to which records are then written through the engine's slots.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

constexpr std::uint8_t kDBFDriverWindowsAnsi = 0x57;

struct DBFFieldDef {
    QByteArray name; // at most 10 characters
    char type = 'C'; // C, D, N, F or L
    int size = 1;    // 1..255
    int decimals = 0;
};

// Writes an empty table (header, descriptors, terminator, end-of-file byte)
// to fileName, replacing any file there. The record length is the sum of the
// field sizes plus the deletion flag. Returns a DBF result code: 0, 7 when the
// file cannot be written, 15 when the fields break the engine's limits.
// The language driver byte names the code page of the text that will be
// written into the table; 0x57 is Windows-1252.
int DBFCreateTable(const QString &fileName, const QList<DBFFieldDef> &fields, int year, int month, int day,
                   std::uint8_t languageDriver = kDBFDriverWindowsAnsi);
