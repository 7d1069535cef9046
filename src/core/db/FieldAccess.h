// Field access by name: GetField, through which every module reads a table
// field, and resolved field positions for loops that read many records.
#pragma once

#include "core/dbf/DBFEngine.h"

#include <QByteArray>

class TAppServices;

// The raw text of field `name` of record `recNum` of table `kind` (recNum 0
// uses the record already in the slot's buffer). A field that cannot be read
// gives an empty value, or "???" with message 1101 when the switch "FieldErr"
// is on; a field of a type other than C, D, F, L and N gives an empty value,
// or "???" with log line 1102 under "FieldErr". Returns the engine's code
// (0 also for an unsupported type).
int GetField(TDBFEngine &engine, TAppServices &services, int kind, int recNum, QByteArray &value, const QByteArray &name);

// A field's place in the record, resolved once per table open.
struct tFieldPos {
    int displacement = -1; // byte position in the record; -1 = no such field
    int size = 0;
    char type = 0;
    bool valid() const { return displacement > 0; }
    // C, D, F, L and N are read; other types read as empty.
    bool readable() const { return valid() && (type == 'C' || type == 'D' || type == 'F' || type == 'L' || type == 'N'); }
};

tFieldPos ResolveField(const TDBFEngine &engine, int slot, const QByteArray &name);

// The field's bytes from the record buffer of the slot (after a read); empty
// for an unresolved or unreadable field.
QByteArray FieldBytes(const TDBFEngine &engine, int slot, const tFieldPos &pos);
// The same without a copy, for hot loops: pointer and length, nullptr when unreadable.
const char *FieldData(const TDBFEngine &engine, int slot, const tFieldPos &pos, int &length);
