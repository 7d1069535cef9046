/*
 * Reads the plant description records for a search run and tests each one against compiled
 * criteria. TDescrReader opens VGDESCR through the table engine and serves records either from a
 * byte snapshot of the whole file or, while no snapshot is held, by per-record engine reads;
 * fields are then reached by offset into the current record. TCriteriaTest::Compile resolves field
 * offsets and builds two step lists, the full list starting as a copy of the basic one. A test
 * walks a list, preparing each codes field of the current record at most once, and stops at the
 * first failing step; Failures walks the same list to its end to report every failing step.
 */
#include "core/search/CriteriaTest.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kEofByte = 0x1A;

bool readable(char type) { return type == 'C' || type == 'D' || type == 'F' || type == 'L' || type == 'N'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

// Close runs first so the slot of any earlier open is released and m_record no longer points into
// old data; m_bytes and the snapshot identity are kept, so reopening an unchanged file reuses
// them. On a nonzero engine code the reader stays closed.
int TDescrReader::Open(TDBFEngine &engine, bool deferSnapshot)
{
    Close();
    int count = 0;
    const int rc = engine.OpenCount(VGDESCR, DBFReadOnly, count);
    if (rc != 0)
        return rc;
    const tDBFcollection *slot = engine.Slot(VGDESCR);
    m_engine = &engine;
    m_recSize = slot->DBRecsize;
    m_headerBytes = slot->DBHeader.rec.HeaderBytes;
    m_records = count;
    m_lastRead = 0;
    m_lastCode = 0;

    m_deferred = false;
    m_recordReads = 0;
    // A snapshot held from an earlier run of the same file serves at once.
    m_snapshot = snapshotStillGood();
    if (!m_snapshot) {
        if (deferSnapshot)
            m_deferred = true;
        else
            TakeSnapshot();
    }
    return 0;
}

// Good only when the engine's current file name equals the one the snapshot was taken of and the
// file's size and modification time in milliseconds both match; with no engine, no slot or no
// snapshot path it is not.
bool TDescrReader::snapshotStillGood() const
{
    const tDBFcollection *slot = m_engine ? m_engine->Slot(VGDESCR) : nullptr;
    if (!slot || m_snapPath.isEmpty())
        return false;
    const QFileInfo info(slot->DBfilename);
    return slot->DBfilename == m_snapPath && info.size() == m_snapSize &&
           info.lastModified().toMSecsSinceEpoch() == m_snapTime;
}

// Clearing m_deferred first means a snapshot is tried at most once per deferral: if it fails, Read
// goes on using the engine without counting again.
void TDescrReader::TakeSnapshot()
{
    m_deferred = false;
    const tDBFcollection *slot = m_engine ? m_engine->Slot(VGDESCR) : nullptr;
    if (!slot || m_snapshot)
        return;
    // The snapshot: one read of the whole file, reused while the file is the
    // same one (same path, size and date).
    const QString path = slot->DBfilename;
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    // An empty file or one over m_snapshotLimit gets no snapshot; m_snapshot stays false and Read
    // goes to the engine.
    if (size <= 0 || size > m_snapshotLimit)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_bytes.resize(static_cast<std::size_t>(size));
    const qint64 got = f.read(reinterpret_cast<char *>(m_bytes.data()), size);
    if (got == size) {
        m_snapshot = true;
        m_snapPath = path;
        m_snapSize = size;
        m_snapTime = time;
    } else {
        m_bytes.clear();
        m_snapPath.clear();
        m_snapSize = -1;
    }
}

// Only the engine link and the current record are dropped; the snapshot bytes survive for the next
// Open.
void TDescrReader::Close()
{
    if (m_engine)
        m_engine->Close(VGDESCR);
    m_engine = nullptr;
    m_record = nullptr;
}

// m_record is cleared first, so Field gives length 0 after any nonzero result.
int TDescrReader::Read(int n)
{
    m_record = nullptr;
    if (!m_engine)
        return DBFResult::NotOpen;
    // Read one by one, a sixteenth of the records cost about what the whole
    // file does in one piece: past that the snapshot is taken.
    if (m_deferred && ++m_recordReads > std::max(256, m_records / 16)) {
        // The counter rises only while deferred: with 10,000 records the switch comes on read 626
        // (the larger of 256 and 625), with 2,000 records on read 257.
        TakeSnapshot();
        m_lastRead = 0;
        m_lastCode = 0;
    }
    if (!m_snapshot) {
        int rc = m_engine->ReadRecord(VGDESCR, n);
        if (rc == 0) {
            const std::uint8_t *rec = m_engine->RecordBuffer(VGDESCR);
            if (n == m_lastRead && m_lastCode != 0)
                rc = m_lastCode; // the repeat of a failed read: nothing was read
            else if (rec[0] == kEofByte)
                rc = DBFResult::Eof;
            else if (rec[0] == '*')
                rc = DBFResult::Deleted;
            else
                m_record = rec;
        }
        // Every engine result, failed or not, is remembered for the repeat check above.
        m_lastRead = n;
        m_lastCode = rc;
        return rc;
    }
    // Records are numbered from 1: with 322 header bytes and 100-byte records, record 3 starts at
    // 322 + 2 * 100 = 522, and must end within the snapshot or ReadError is returned.
    if (n < 1 || m_recSize <= 0)
        return DBFResult::ReadError;
    const qint64 offset = qint64(m_headerBytes) + qint64(n - 1) * m_recSize;
    if (offset + m_recSize > static_cast<qint64>(m_bytes.size()))
        return DBFResult::ReadError;
    const std::uint8_t *rec = m_bytes.data() + offset;
    // The first byte of a record is its flag, tested for the end-of-file byte and '*' exactly as
    // on the engine path.
    if (rec[0] == kEofByte)
        return DBFResult::Eof;
    if (rec[0] == '*')
        return DBFResult::Deleted;
    m_record = rec;
    return 0;
}

// Fields are searched by exact name from index 1 through DBEntries, and the first matching name
// ends the search. It gets an offset only when its type is readable and it lies wholly inside the
// record after byte 0, the flag byte; otherwise the default, invalid field is returned.
tRecordField ResolveDescrField(const TDBFEngine &engine, const QByteArray &name)
{
    tRecordField f;
    const tDBFcollection *slot = engine.Slot(VGDESCR);
    if (!slot)
        return f;
    const int recSize = slot->DBRecsize;
    for (int i = 1; i <= slot->DBEntries; ++i) {
        const tFieldData &d = slot->DBFieldData[static_cast<std::size_t>(i)];
        if (d.FieldName != name)
            continue;
        if (readable(d.FieldType) && d.Displacement > 0 && d.Displacement + d.FieldSize <= recSize) {
            f.offset = d.Displacement;
            f.size = d.FieldSize;
        }
        break;
    }
    return f;
}

tRecordField TDescrReader::Resolve(const QByteArray &name) const
{
    return m_engine ? ResolveDescrField(*m_engine, name) : tRecordField();
}

// ---------------------------------------------------------------------------

void TCriteriaTest::Compile(const TCriteriaBoxes &boxes, const TSizeCriteria &sizes, const tSettings &settings,
                            const TDescrReader &reader)
{
    // Lists and field positions are all rebuilt, so Compile must run again after boxes, sizes or
    // settings change; with the reader closed every field resolves as invalid.
    m_basic.clear();
    m_full.clear();
    m_sizes = sizes;
    m_settings = settings;
    for (int s = 0; s < kSections; ++s) {
        // Section s names field C followed by the s-th character: s = 0 gives C2, s = 9 gives CB.
        QByteArray name("C");
        name += "23456789AB"[s];
        m_codeFields[static_cast<std::size_t>(s)] = reader.Resolve(name);
    }
    m_plHt = reader.Resolve("PL_HT");
    m_plWi = reader.Resolve("PL_WI");
    m_c11 = reader.Resolve("C1_1");
    m_c12 = reader.Resolve("C1_2");
    m_flLe = reader.Resolve("FL_LE");
    m_flDi = reader.Resolve("FL_DI");
    m_c31 = reader.Resolve("C3_1");
    m_c32 = reader.Resolve("C3_2");

    auto box = [&](std::vector<tStep> &steps, std::uint8_t code) {
        tStep st;
        st.kind = stBox;
        // The high digit of a box code picks its codes field: 0x63 gives section 6 - 2 = 4, field
        // C6.
        st.section = (code >> 4) - 2;
        st.code = code;
        st.test = boxes.Compile(code);
        // A box that lets every plant through costs nothing to leave out.
        if (!st.test.PassesAll())
            steps.push_back(std::move(st));
    };
    auto other = [](std::vector<tStep> &steps, tStepKind kind) {
        tStep st;
        st.kind = kind;
        steps.push_back(std::move(st));
    };

    for (std::uint8_t c : {0x21, 0x41, 0x42, 0x43, 0x44, 0x46, 0x48, 0x45, 0x63})
        box(m_basic, c);
    other(m_basic, stHeight);
    other(m_basic, stWidth);

    // The full list begins as a copy of the basic steps, so Full repeats every basic test before
    // its own.
    m_full = m_basic;
    for (std::uint8_t c : {0x23, 0x24, 0x25, 0x22, 0x37, 0x34, 0x33, 0x38, 0x32, 0x36})
        box(m_full, c);
    other(m_full, stLength);
    other(m_full, stDiameter);
    box(m_full, 0x47);

    const TCriteriaBox *waterBox = boxes.Box(kWaterBoxCode);
    // With item 0 of the water box set, no water step is added and waterVerdict returns a default
    // verdict at once.
    m_waterOverride = waterBox->IsSet(0);
    m_waterTest = boxes.Compile(kWaterBoxCode);
    if (!m_waterOverride) {
        tStep st;
        st.kind = stWater;
        // Section 2 is field C4, which both the recorded-water check and the soil and tolerance
        // words read.
        st.section = 2;
        st.code = kWaterBoxCode;
        m_full.push_back(st);
    }
    m_soilTexts.clear();
    m_toleratesTexts.clear();
    // Item texts of boxes 0x43 and 0x45 are kept as Latin-1 bytes, indexed later by the letter of
    // a code pair.
    for (const auto &[code, texts] : {std::pair<std::uint8_t, std::vector<std::string> *>{0x43, &m_soilTexts},
                                      std::pair<std::uint8_t, std::vector<std::string> *>{0x45, &m_toleratesTexts}}) {
        const TCriteriaBox *b = boxes.Box(code);
        for (int i = 0; i < b->Count(); ++i)
            texts->push_back(b->ItemText(i).toLatin1().toStdString());
    }
    // Reserved once so that building the words for an estimate rarely reallocates per record.
    m_words.reserve(1024);

    for (std::uint8_t c : {0x51, 0x52, 0x53, 0x64, 0x68, 0x66, 0x67, 0x61, 0x65, 0x62, 0x71, 0x88, 0x91, 0xA1})
        box(m_full, c);
    // The warnings box only excludes: a plant that passes it fails.
    const TCriteriaBox *warnings = boxes.Box(kWarningsBoxCode);
    // As for water, item 0 set means no warnings step at all.
    if (!warnings->IsSet(0)) {
        tStep st;
        st.kind = stWarnings;
        st.section = 9;
        st.code = kWarningsBoxCode;
        st.test = boxes.Compile(kWarningsBoxCode);
        m_full.push_back(std::move(st));
    }
    box(m_full, 0xB3);
}

const tCodesText &TCriteriaTest::codes(int section, const TDescrReader &reader)
{
    // Each section is prepared once per record: failingStep clears m_prepared when a test starts
    // at step 0, and later calls return the cached text.
    tCodesText &c = m_codes[static_cast<std::size_t>(section)];
    if (m_prepared[static_cast<std::size_t>(section)])
        return c;
    m_prepared[static_cast<std::size_t>(section)] = true;
    int len = 0;
    const char *p = reader.Field(m_codeFields[static_cast<std::size_t>(section)], len);
    // Trailing blanks and control bytes are dropped and the length capped at 255, so with the two
    // shrub bytes or up to three added season pairs the text stays within the 264-byte buffer.
    while (len > 0 && static_cast<unsigned char>(p[len - 1]) <= ' ')
        --len;
    len = std::min(len, 255);
    int at = 0;
    // The shrub rule applies to C2 only, and only when no '1' occurs anywhere in the field; "1D"
    // goes in front of the field's own codes.
    if (section == 0 && m_settings.assumeShrub && std::memchr(p, '1', static_cast<std::size_t>(len)) == nullptr) {
        // No form code: taken as a shrub.
        c.s[0] = '1';
        c.s[1] = 'D';
        at = 2;
    }
    for (int i = 0; i < len; ++i)
        c.s[at + i] = upper(p[i]);
    c.n = at + len;
    if (section == 1) {
        // Seasons: two, three or four of them also match "Any 2 Seasons",
        // "Any 3 Seasons" and "All Year".
        int seasons = 0;
        for (char letter : {'A', 'B', 'C', 'D'}) {
            const char code[2] = {'7', letter};
            if (CodeOccurs(c.s, c.n, code))
                ++seasons;
        }
        // With three of 7A to 7D present, seasons is 3 and the loop appends 7E and 7F; with one or
        // none nothing is added.
        for (int k = 0; k < seasons - 1; ++k) {
            c.s[c.n++] = '7';
            c.s[c.n++] = static_cast<char>('E' + k);
        }
    }
    return c;
}

void TCriteriaTest::appendWords(const std::vector<std::string> &texts, char boxDigit, const tCodesText &c)
{
    // The words of a box as the description writes them: aligned pairs of
    // box digit and letter, each text followed by ", ", the last comma dropped.
    const std::size_t start = m_words.size();
    for (int i = 0; i + 1 < c.n; i += 2) {
        if (c.s[i] != boxDigit)
            continue;
        // The letter picks the text, 'A' entry 1 and 'B' entry 2; entry 0 and letters past the
        // list add no text but still a separator. Example: codes "3B3A" for digit '3' give
        // texts[2], ", ", texts[1].
        const int entry = static_cast<unsigned char>(c.s[i + 1]) - 64;
        if (entry > 0 && entry < static_cast<int>(texts.size()))
            m_words += texts[static_cast<std::size_t>(entry)];
        m_words += ", ";
    }
    // Only a trailing separator added by this call is dropped; start keeps words from an earlier
    // call from being trimmed.
    if (m_words.size() >= start + 2 && m_words.compare(m_words.size() - 2, 2, ", ") == 0)
        m_words.resize(m_words.size() - 2);
}

tBoxVerdict TCriteriaTest::waterVerdict(const TDescrReader &reader)
{
    // Reset first so Failures reports an empty estimate whenever none was built.
    m_estimateLen = 0;
    if (m_waterOverride)
        return {};
    const tCodesText &c4 = codes(2, reader);
    // Any '9' in the prepared C4 text counts as a recorded water code, and the box is tested
    // against the codes as they stand.
    if (std::memchr(c4.s, '9', static_cast<std::size_t>(c4.n)))
        return m_waterTest.Verdict(c4.s, c4.n);
    // With no recorded code and estimates off, the verdict is NoneWanted.
    if (!m_settings.estimatedWater) {
        tBoxVerdict none;
        none.rule = tBoxRule::NoneWanted;
        return none;
    }
    m_words.clear();
    appendWords(m_soilTexts, '3', c4);
    // The space keeps the last soil word and the first tolerance word apart for the searches
    // below.
    m_words += ' ';
    appendWords(m_toleratesTexts, '5', c4);
    char *est = m_estimate;
    int n = 0;
    auto has = [&](const char *w) { return m_words.find(w) != std::string::npos; };
    // Each matched word group adds one pair, so the estimate holds at most three pairs, six bytes,
    // the size of m_estimate; "Dry" and "Damp" together give "9A9B".
    if (has("Dry") || has("Drought")) {
        est[n++] = '9';
        est[n++] = 'A';
    }
    if (has("Damp") || has("Summer water")) {
        est[n++] = '9';
        est[n++] = 'B';
    }
    if (has("Wetland") || has("Boggy")) {
        est[n++] = '9';
        est[n++] = 'C';
    }
    m_estimateLen = n;
    return m_waterTest.Verdict(est, n);
}

tSizeRange TCriteriaTest::sizeRange(tStepKind kind, const TDescrReader &reader, QByteArray *text, bool *measured) const
{
    // Height and width read the plant's measured and class fields, length and diameter the
    // flower's; the first of each pair is height or length.
    const bool plant = kind == stHeight || kind == stWidth;
    const bool first = kind == stHeight || kind == stLength;
    int ml = 0;
    int cl = 0;
    const char *m = reader.Field(plant ? (first ? m_plHt : m_plWi) : (first ? m_flLe : m_flDi), ml);
    const char *k = reader.Field(plant ? (first ? m_c11 : m_c12) : (first ? m_c31 : m_c32), cl);
    // When text is asked for, measured must be non-null too; the measured text wins whenever it is
    // not blank after trimming.
    if (text) {
        const QByteArray mt = QByteArray(m, ml).trimmed();
        *measured = !mt.isEmpty();
        *text = *measured ? mt : QByteArray(k, cl).trimmed();
    }
    return plant ? PlantSizeToRange(m, ml, k, cl, m_sizes.factors) : FlowerSizeToRange(m, ml, k, cl);
}

int TCriteriaTest::failingStep(const std::vector<tStep> &steps, const TDescrReader &reader, int from)
{
    // Starting at 0 marks a new record, so the cached codes texts are discarded; continuing from a
    // later step keeps them.
    if (from == 0)
        m_prepared.fill(false);
    for (int i = from; i < static_cast<int>(steps.size()); ++i) {
        const tStep &st = steps[static_cast<std::size_t>(i)];
        switch (st.kind) {
        case stBox: {
            const tCodesText &c = codes(st.section, reader);
            if (!st.test.Test(c.s, c.n))
                return i;
            break;
        }
        case stWarnings: {
            const tCodesText &c = codes(st.section, reader);
            // A warnings step fails when its test passes, the reverse of a box step.
            if (st.test.Test(c.s, c.n))
                return i;
            break;
        }
        case stHeight:
        case stWidth: {
            const tSizeRange r = sizeRange(st.kind, reader, nullptr, nullptr);
            if (!(st.kind == stHeight ? m_sizes.height : m_sizes.width).Matches(r))
                return i;
            break;
        }
        case stLength:
        case stDiameter: {
            const tSizeRange r = sizeRange(st.kind, reader, nullptr, nullptr);
            if (!(st.kind == stLength ? m_sizes.length : m_sizes.diameter).Matches(r))
                return i;
            break;
        }
        case stWater:
            if (!water(reader))
                return i;
            break;
        }
    }
    return -1;
}

std::vector<tCriteriaFailure> TCriteriaTest::Failures(bool full, const TDescrReader &reader)
{
    std::vector<tCriteriaFailure> out;
    const std::vector<tStep> &steps = full ? m_full : m_basic;
    // Each search resumes after the step just reported, so every failing step is found in list
    // order.
    for (int i = failingStep(steps, reader, 0); i >= 0; i = failingStep(steps, reader, i + 1)) {
        const tStep &st = steps[static_cast<std::size_t>(i)];
        tCriteriaFailure f;
        f.box = st.code;
        switch (st.kind) {
        case stBox:
        case stWarnings: {
            f.kind = st.kind == stBox ? tCriteriaFailure::fkBox : tCriteriaFailure::fkWarnings;
            const tCodesText &c = codes(st.section, reader);
            f.verdict = st.test.Verdict(c.s, c.n);
            f.codes = QByteArray(c.s, c.n);
            if (st.section == 0 && m_settings.assumeShrub) {
                int len = 0;
                const char *p = reader.Field(m_codeFields[0], len);
                // The raw field is checked again because the cached text already holds the "1D"
                // put in by the shrub rule.
                f.assumedShrub = std::memchr(p, '1', static_cast<std::size_t>(len)) == nullptr;
            }
            break;
        }
        case stHeight:
        case stWidth:
        case stLength:
        case stDiameter:
            f.kind = st.kind == stHeight   ? tCriteriaFailure::fkHeight
                     : st.kind == stWidth  ? tCriteriaFailure::fkWidth
                     : st.kind == stLength ? tCriteriaFailure::fkLength
                                           : tCriteriaFailure::fkDiameter;
            f.range = sizeRange(st.kind, reader, &f.sizeText, &f.sizeMeasured);
            break;
        case stWater: {
            f.kind = tCriteriaFailure::fkWater;
            // waterVerdict runs again so m_estimate and m_estimateLen hold this record's estimate
            // when the codes are copied below.
            f.verdict = waterVerdict(reader);
            const tCodesText &c4 = codes(2, reader);
            f.waterRecorded = std::memchr(c4.s, '9', static_cast<std::size_t>(c4.n)) != nullptr;
            f.waterEstimated = !f.waterRecorded && m_settings.estimatedWater;
            f.codes = f.waterRecorded ? QByteArray(c4.s, c4.n) : QByteArray(m_estimate, m_estimateLen);
            break;
        }
        }
        out.push_back(std::move(f));
    }
    return out;
}

bool TCriteriaTest::Basic(const TDescrReader &reader) { return run(m_basic, reader); }

bool TCriteriaTest::Full(const TDescrReader &reader) { return run(m_full, reader); }
