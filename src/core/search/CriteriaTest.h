// The description records of a run and the criteria test over them.
//
// TDescrReader gives the VGDESCR records of one run. The scan visits plants
// in name order, so descriptions are read in no particular order; the reader
// takes one snapshot of the table file at the start of the run (kept while
// the file's size and date stay the same) and serves every record from it,
// with the result codes the table engine gives (0, EOF, Deleted, ReadError).
// A file it cannot hold is read through the engine instead.
//
// TCriteriaTest is the basic and the full test of the Normal Search compiled
// once per run: field positions resolved, the wanted and excluded codes of
// every criteria box that restricts anything, the size pairs. Testing a
// record then reads its bytes in place: no allocation, no text conversion.
#pragma once

#include "core/dbf/DBFEngine.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SizeRangeBox.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A field's place in the record: -1 when the table has no such field or its
// type is not read (C, D, F, L, N are).
struct tRecordField {
    int offset = -1;
    int size = 0;
    bool valid() const { return offset > 0; }
};

// A field of VGDESCR as open in the engine.
tRecordField ResolveDescrField(const TDBFEngine &engine, const QByteArray &name);

class TDescrReader {
public:
    // Opens VGDESCR of the engine's folder. Returns the table code. With
    // `deferSnapshot` no snapshot is taken yet (unless the one held is still
    // good): records are read one by one until so many were asked for that
    // reading the whole file is cheaper, or until TakeSnapshot.
    int Open(TDBFEngine &engine, bool deferSnapshot = false);
    // The snapshot taken now, when it was deferred.
    void TakeSnapshot();
    void Close();
    bool IsOpen() const { return m_engine != nullptr; }

    // Reads record n: 0, or DBFResult::Eof, DBFResult::Deleted, DBFResult::ReadError.
    int Read(int n);
    // The record read last (valid after a result 0).
    const std::uint8_t *Record() const { return m_record; }
    int RecordSize() const { return m_recSize; }
    int RecordCount() const { return m_records; }
    bool UsesSnapshot() const { return m_snapshot; }
    // Files larger than this (in bytes) are read through the engine; the
    // default is 1 GiB.
    void SetSnapshotLimit(qint64 bytes) { m_snapshotLimit = bytes; }

    tRecordField Resolve(const QByteArray &name) const;
    // A field of the record read last, raw bytes; length 0 for an
    // unresolved field.
    const char *Field(const tRecordField &f, int &length) const
    {
        if (!f.valid() || !m_record) {
            length = 0;
            return "";
        }
        length = f.size;
        return reinterpret_cast<const char *>(m_record) + f.offset;
    }

private:
    bool snapshotStillGood() const;

    TDBFEngine *m_engine = nullptr;
    bool m_snapshot = false;
    bool m_deferred = false; // no snapshot yet, but one may be taken
    int m_recordReads = 0;   // records read one by one while deferred
    qint64 m_snapshotLimit = qint64(1) << 30;
    // The engine answers a repeated read of its current record from its
    // buffer with 0, whatever the first read gave: the last number and its
    // code are kept to answer that repeat as the first read was answered.
    int m_lastRead = 0;
    int m_lastCode = 0;
    const std::uint8_t *m_record = nullptr;
    int m_recSize = 0;
    int m_headerBytes = 0;
    int m_records = 0;

    // The snapshot and what it was taken of.
    std::vector<std::uint8_t> m_bytes;
    QString m_snapPath;
    qint64 m_snapSize = -1;
    qint64 m_snapTime = 0;
};

// One codes field prepared for the box tests of one record: right-trimmed,
// upper case, with room for the form and season rules.
struct tCodesText {
    char s[264];
    int n = 0;
};

// One step of a test that refused a record, as the test saw it: for an
// explanation in words of why a plant is not listed.
struct tCriteriaFailure {
    enum tKind : std::uint8_t { fkBox, fkHeight, fkWidth, fkLength, fkDiameter, fkWater, fkWarnings };
    tKind kind = fkBox;
    std::uint8_t box = 0;       // the box tested (boxes, water, warnings)
    tBoxVerdict verdict;        // the rule of the box that failed
    QByteArray codes;           // the codes text as the box saw it (form and season rules applied)
    bool assumedShrub = false;  // the form code was put in by "Assume "Shrub" if no Form in DBF"
    bool waterRecorded = false; // water: the plant has a water code of its own
    bool waterEstimated = false; // water: no code, the estimate from the soil words was tested
    tSizeRange range;           // sizes: the plant's range
    QByteArray sizeText;        // sizes: the text it was read from (measured, else class)
    bool sizeMeasured = false;
};

class TCriteriaTest {
public:
    struct tSettings {
        bool assumeShrub = true;    // "Assume "Shrub" if no Form in DBF"
        bool estimatedWater = true; // "Also Estimated Level"
    };

    // Compiles the boxes and sizes as they are now.
    void Compile(const TCriteriaBoxes &boxes, const TSizeCriteria &sizes, const tSettings &settings,
                 const TDescrReader &reader);

    // The basic test: form, the position and soil boxes, growth rate,
    // height and width.
    bool Basic(const TDescrReader &reader);
    // The full test: the basic test, then every other box, the flower sizes,
    // water and the warnings.
    bool Full(const TDescrReader &reader);

    // Every step of the basic (full false) or full test that the record read
    // last fails, in the order the test runs them. The tests above stop at
    // the first of these, so a record passes exactly when this is empty.
    std::vector<tCriteriaFailure> Failures(bool full, const TDescrReader &reader);

    // How many steps each test runs (boxes that restrict nothing are left out).
    int BasicSteps() const { return static_cast<int>(m_basic.size()); }
    int FullSteps() const { return static_cast<int>(m_full.size()); }

private:
    enum tStepKind : std::uint8_t { stBox, stHeight, stWidth, stLength, stDiameter, stWater, stWarnings };
    // Codes fields C2..CB: index = section - 2.
    enum { kSections = 10 };
    struct tStep {
        tStepKind kind = stBox;
        int section = 0;
        std::uint8_t code = 0;
        tBoxTest test;
    };

    // The first step at or after `from` that fails; -1 when none does.
    int failingStep(const std::vector<tStep> &steps, const TDescrReader &reader, int from);
    bool run(const std::vector<tStep> &steps, const TDescrReader &reader) { return failingStep(steps, reader, 0) < 0; }
    tSizeRange sizeRange(tStepKind kind, const TDescrReader &reader, QByteArray *text, bool *measured) const;
    tBoxVerdict waterVerdict(const TDescrReader &reader);
    const tCodesText &codes(int section, const TDescrReader &reader);
    bool water(const TDescrReader &reader) { return waterVerdict(reader).Passes(); }
    void appendWords(const std::vector<std::string> &texts, char boxDigit, const tCodesText &c);

    std::vector<tStep> m_basic;
    std::vector<tStep> m_full;
    std::array<tRecordField, kSections> m_codeFields{};
    std::array<tCodesText, kSections> m_codes{};
    std::array<bool, kSections> m_prepared{};
    tRecordField m_plHt, m_plWi, m_c11, m_c12, m_flLe, m_flDi, m_c31, m_c32;
    TSizeCriteria m_sizes;
    tSettings m_settings;

    // Water estimate: the item texts of boxes 43 and 45, the water box test.
    bool m_waterOverride = true;
    tBoxTest m_waterTest;
    std::vector<std::string> m_soilTexts;
    std::vector<std::string> m_toleratesTexts;
    std::string m_words; // scratch, keeps its capacity between records
    char m_estimate[6] = {};
    int m_estimateLen = 0;
};
