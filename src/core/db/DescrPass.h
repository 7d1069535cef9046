// TDescrPassReader: something that reads VGDESCR's records along with a pass
// the database makes over the table for its own needs (the plant table's
// description pass, or the size table's own pass), so that a first start
// reads the table once for all of them.
#pragma once

#include <cstdint>

class TDBFEngine;

class TDescrPassReader {
public:
    virtual ~TDescrPassReader() = default;
    // VGDESCR is open in the engine (slot VGDESCR) and `records` records
    // will be offered, 1..records, in order.
    virtual void DescrPassBegin(TDBFEngine &engine, int records) = 0;
    // The engine's code for record r; with 0, the record's bytes (the slot's
    // record size), valid until the next read.
    virtual void DescrPassRecord(int r, int code, const std::uint8_t *record) = 0;
    // Every record was offered.
    virtual void DescrPassEnd() = 0;
};
