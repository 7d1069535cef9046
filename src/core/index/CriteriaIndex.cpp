#include "core/index/CriteriaIndex.h"

#include "core/db/PlantDatabase.h"
#include "core/support/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

const std::array<std::uint8_t, kIndexBoxCount> kIndexBoxCodes = {
    0x21, 0x22, 0x23, 0x24, 0x25, 0x32, 0x33, 0x34, 0x36, 0x37, 0x38, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x51, 0x52, 0x53, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x71, 0x88, 0x91, 0xA1, 0xB1, 0xB3,
};

int IndexBoxOf(std::uint8_t code)
{
    for (int i = 0; i < kIndexBoxCount; ++i)
        if (kIndexBoxCodes[static_cast<std::size_t>(i)] == code)
            return i;
    return -1;
}

namespace {

constexpr std::uint32_t kFormat = 1;
constexpr int kMaxItemBit = 32;              // items 1..32: one 32-bit mask per box
constexpr int kC21 = 0;                      // the index's box number of C2_1
constexpr std::uint32_t kShrubBit = 1u << 3; // item 4, "1D"
const int kWaterBox = IndexBoxOf(C4_9);
const int kWarningsBox = IndexBoxOf(CB_1);

constexpr std::array<std::uint8_t, 9> kBasicBoxes = {0x21, 0x41, 0x42, 0x43, 0x44, 0x46, 0x48, 0x45, 0x63};
constexpr std::array<std::uint8_t, 25> kFullBoxes = {0x23, 0x24, 0x25, 0x22, 0x37, 0x34, 0x33, 0x38, 0x32,
                                                     0x36, 0x47, 0x51, 0x52, 0x53, 0x64, 0x68, 0x66, 0x67,
                                                     0x61, 0x65, 0x62, 0x71, 0x88, 0x91, 0xA1};
constexpr std::uint8_t kBushTucker = 0xB3;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char boxDigit(std::uint8_t code) { return "0123456789ABCDEF"[code & 15]; }

// A codes field as the box tests read it: right-trimmed, at most 255
// characters, upper case; the seasons field with its extra season codes.
int prepareCodes(const char *p, int len, int section, char *out, bool &hasFormCode)
{
    while (len > 0 && static_cast<unsigned char>(p[len - 1]) <= ' ')
        --len;
    len = std::clamp(len, 0, 255);
    hasFormCode = std::memchr(p, '1', static_cast<std::size_t>(len)) != nullptr;
    for (int i = 0; i < len; ++i)
        out[i] = upper(p[i]);
    int n = len;
    if (section == 1) {
        int seasons = 0;
        for (char letter : {'A', 'B', 'C', 'D'}) {
            const char code[2] = {'7', letter};
            if (CodeOccurs(out, n, code))
                ++seasons;
        }
        for (int k = 0; k < seasons - 1; ++k) {
            out[n++] = '7';
            out[n++] = static_cast<char>('E' + k);
        }
    }
    return n;
}

// The words of a box as the description writes them (the texts of its
// aligned pairs' letters, joined by ", "), as the water estimate reads them.
void appendWords(std::string &words, const std::vector<std::string> &texts, const char *letters)
{
    const std::size_t start = words.size();
    for (; *letters; ++letters) {
        const int entry = static_cast<unsigned char>(*letters) - 64;
        if (entry > 0 && entry < static_cast<int>(texts.size()))
            words += texts[static_cast<std::size_t>(entry)];
        words += ", ";
    }
    if (words.size() >= start + 2 && words.compare(words.size() - 2, 2, ", ") == 0)
        words.resize(words.size() - 2);
}

// Place of a range among the choice lists: low nibble how many minimum items
// the low end reaches, high nibble the first maximum item that holds the
// high end. The comparisons are the matching rule's own.
std::uint8_t rankOf(const tSizeRange &r, tSizeListKind kind)
{
    // The list lengths, made once: the build asks for every record.
    static const int plantMins = static_cast<int>(SizeMinItems(slPlantSize).size());
    static const int plantMaxs = static_cast<int>(SizeMaxItems(slPlantSize).size());
    static const int flowerMins = static_cast<int>(SizeMinItems(slFlowerSize).size());
    static const int flowerMaxs = static_cast<int>(SizeMaxItems(slFlowerSize).size());
    const int mins = kind == slPlantSize ? plantMins : flowerMins;
    const int maxs = kind == slPlantSize ? plantMaxs : flowerMaxs;
    constexpr double inf = std::numeric_limits<double>::infinity();
    int low = 0;
    while (low < mins && SizeRangeMatches(tSizeRange{r.low, -inf}, SizeMinValue(kind, low), 0))
        ++low;
    int high = 0;
    while (high < maxs && !SizeRangeMatches(tSizeRange{inf, r.high}, 0, SizeMaxValue(kind, high)))
        ++high;
    return static_cast<std::uint8_t>(low | (high << 4));
}

bool sizePasses(std::uint8_t rank, int minIdx, int maxIdx) { return minIdx < (rank & 15) && maxIdx >= (rank >> 4); }

struct tBoxQuery {
    std::uint32_t wanted = 0;
    std::uint32_t excluded = 0;
    bool override = true;
    bool all = false;
    bool active = false; // restricts something: a step of the test

    bool passes(std::uint32_t m) const
    {
        if (m & excluded)
            return false;
        if (override)
            return true;
        if (all)
            return (m & wanted) == wanted;
        return (m & wanted) != 0;
    }
};

// Reads a box's states into a query; false when a set item lies beyond
// what the index keeps.
bool boxQuery(const TCriteriaBox &box, tBoxQuery &q)
{
    q = tBoxQuery();
    q.override = box.IsSet(0);
    q.all = box.IsAllMode();
    for (int i = 1; i < box.Count(); ++i) {
        const tItemState s = box.State(i);
        if (s == isUnchecked)
            continue;
        if (i > kMaxItemBit)
            return false;
        (s == isChecked ? q.wanted : q.excluded) |= 1u << (i - 1);
    }
    q.active = !(q.override && q.excluded == 0);
    return true;
}

void put32(QByteArray &b, std::uint32_t v)
{
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&v), 4);
}
void put64(QByteArray &b, std::uint64_t v)
{
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&v), 8);
}
std::uint32_t get32(const char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}
std::uint64_t get64(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}
std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

// magic, format, file size, time, date + pad, header records, count,
// two factors, texts check, widths, words.
constexpr int kHeaderBytes = 4 + 4 + 8 + 8 + 4 + 4 + 4 + 8 + 8 + 8 + kIndexBoxCount + 1;

} // namespace

struct TCriteriaIndex::tCompiled {
    bool basic = false;
    std::array<tBoxQuery, kIndexBoxCount> box{};
    std::vector<int> steps; // index box numbers of the ordinary box steps
    // The same steps as the verdicts read them: where the box lies in an
    // entry's words and what it asks, so no step looks anything up.
    struct tStep {
        std::size_t word = 0;
        unsigned shift = 0;
        std::uint32_t bits = 0; // the box's width as a mask
        std::uint32_t shrub = 0; // kShrubBit for the form box under the shrub rule
        tBoxQuery query;
    };
    std::vector<tStep> laid;
    bool water = false;     // the water step (item 0 of the water box not set)
    bool estimated = true;
    bool warnings = false; // the warnings step
    bool shrub = true;
    std::array<int, 4> minIdx{};
    std::array<int, 4> maxIdx{};
    int sizes = 2;
};

void TCriteriaIndex::Clear()
{
    m_count = 0;
    m_walkKey.clear();
    m_built = false;
    m_words = 0;
    m_masks.clear();
    m_flags.clear();
    m_read.clear();
    m_ranks.clear();
    m_width.fill(0);
}

void TCriteriaIndex::layout(const std::array<std::uint32_t, kIndexBoxCount> &seen)
{
    for (int b = 0; b < kIndexBoxCount; ++b)
        m_width[static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(32 - std::countl_zero(seen[static_cast<std::size_t>(b)]));
    // Boxes are packed into 64-bit words in list order; a box never spans two.
    int word = 0;
    int used = 0;
    for (int b = 0; b < kIndexBoxCount; ++b) {
        const int w = m_width[static_cast<std::size_t>(b)];
        if (used + w > 64) {
            ++word;
            used = 0;
        }
        m_word[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(word);
        m_shift[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(used);
        used += w;
    }
    m_words = used > 0 || word > 0 ? word + 1 : 0;
}

std::uint32_t TCriteriaIndex::Mask(int d, int box) const
{
    const auto b = static_cast<std::size_t>(box);
    const int w = m_width[b];
    if (w == 0 || d < 1 || d > m_count)
        return 0;
    const std::uint64_t word = m_masks[static_cast<std::size_t>(d) * m_words + m_word[b]];
    return static_cast<std::uint32_t>((word >> m_shift[b]) & ((w == 64 ? ~0ull : (1ull << w) - 1)));
}

QString TCriteriaIndex::CacheFile(const TPlantDatabase &db) { return db.DatabaseCacheFolder() + CriteriaIndexFileName; }

std::uint64_t TCriteriaIndex::TextsCheck(const TCriteriaBoxes &boxes)
{
    QByteArray all;
    for (std::uint8_t code : {std::uint8_t(0x43), std::uint8_t(0x45)}) {
        const TCriteriaBox *b = boxes.Box(code);
        for (int i = 0; b && i < b->Count(); ++i) {
            all += b->ItemText(i).toLatin1();
            all += '\n';
        }
        all += '\f';
    }
    return SizeCacheChecksum(all.constData(), static_cast<std::size_t>(all.size()));
}

// What a build gathers from VGDESCR's records, whoever reads them. The water
// estimate needs the item texts of the soil and tolerates boxes, which a pass
// made while the database loads does not have yet: the letters it reads are
// kept, and the estimate is made once the texts are known.
struct TCriteriaIndex::tGather {
    tSizeSource source;
    tSizeRangeFactors factors;
    int count = 0;
    int offered = 0; // records offered so far, 1..offered in order
    std::array<tRecordField, 10> fields{};
    tRecordField plHt, plWi, c11, c12, flLe, flDi, c31, c32;
    std::array<std::array<int, 256>, 10> boxOf{};
    // Every mask in full; packed once the widths are known.
    std::vector<std::array<std::uint32_t, kIndexBoxCount>> masks;
    std::array<std::uint32_t, kIndexBoxCount> seen{};
    std::vector<std::uint8_t> flags;
    std::vector<std::uint8_t> read;
    std::vector<std::array<std::uint8_t, 4>> ranks;
    // Per record whose water the estimate decides, from waterStart[d]: the
    // letters of C4's aligned "3" pairs, a 0, those of its "5" pairs, a 0.
    static constexpr std::uint32_t kNoEstimate = ~0u;
    std::vector<std::uint32_t> waterStart;
    std::vector<char> waterLetters;

    void begin(const TDBFEngine &engine, int records, const tSizeSource &from, const tSizeRangeFactors &f)
    {
        source = from;
        factors = f;
        count = std::max(records, 0);
        offered = 0;
        for (int s = 0; s < 10; ++s) {
            QByteArray name("C");
            name += "23456789AB"[s];
            fields[static_cast<std::size_t>(s)] = ResolveDescrField(engine, name);
        }
        plHt = ResolveDescrField(engine, "PL_HT");
        plWi = ResolveDescrField(engine, "PL_WI");
        c11 = ResolveDescrField(engine, "C1_1");
        c12 = ResolveDescrField(engine, "C1_2");
        flLe = ResolveDescrField(engine, "FL_LE");
        flDi = ResolveDescrField(engine, "FL_DI");
        c31 = ResolveDescrField(engine, "C3_1");
        c32 = ResolveDescrField(engine, "C3_2");
        // The index box of each box digit in each field.
        for (auto &row : boxOf)
            row.fill(-1);
        for (int b = 0; b < kIndexBoxCount; ++b) {
            const std::uint8_t bc = kIndexBoxCodes[static_cast<std::size_t>(b)];
            boxOf[static_cast<std::size_t>((bc >> 4) - 2)][static_cast<unsigned char>(boxDigit(bc))] = b;
        }
        const auto n = static_cast<std::size_t>(count) + 1;
        masks.assign(n, {});
        seen.fill(0);
        flags.assign(n, 0);
        read.assign(n, 0);
        ranks.assign(n, {0, 0, 0, 0});
        waterStart.assign(n, kNoEstimate);
        waterLetters.clear();
    }

    static const char *field(const std::uint8_t *record, const tRecordField &f, int &length)
    {
        if (!f.valid()) {
            length = 0;
            return "";
        }
        length = f.size;
        return reinterpret_cast<const char *>(record) + f.offset;
    }

    // Record d with the code its read gave; records must come in order.
    void add(int d, int code, const std::uint8_t *record)
    {
        if (d != offered + 1 || d > count)
            return;
        offered = d;
        const auto i = static_cast<std::size_t>(d);
        if (code == 0 && !record)
            code = DBFResult::ReadError;
        // A buffer holding the end mark or a deleted record was not a record.
        else if (code == 0 && record[0] == 0x1A)
            code = DBFResult::Eof;
        else if (code == 0 && record[0] == '*')
            code = DBFResult::Deleted;
        if (code != 0) {
            read[i] = static_cast<std::uint8_t>(std::clamp(code, 1, 255));
            return;
        }
        char text[10][264];
        int len[10];
        std::uint8_t f = 0;
        for (int s = 0; s < 10; ++s) {
            int n = 0;
            const char *p = field(record, fields[static_cast<std::size_t>(s)], n);
            bool formCode = true;
            len[s] = prepareCodes(p, n, s, text[s], formCode);
            if (s == 0 && !formCode)
                f |= tIndexEntry::efNoFormCode;
        }
        auto &m = masks[i];
        // One pass over each field: every box digit followed by an item letter.
        for (int s = 0; s < 10; ++s) {
            const char *t = text[s];
            for (int k = 0; k + 1 < len[s]; ++k) {
                const int b = boxOf[static_cast<std::size_t>(s)][static_cast<unsigned char>(t[k])];
                const int item = static_cast<unsigned char>(t[k + 1]) - 64;
                if (b >= 0 && item >= 1 && item <= kMaxItemBit)
                    m[static_cast<std::size_t>(b)] |= 1u << (item - 1);
            }
        }
        for (int b = 0; b < kIndexBoxCount; ++b)
            seen[static_cast<std::size_t>(b)] |= m[static_cast<std::size_t>(b)];
        const char *c4 = text[2];
        if (std::memchr(c4, '9', static_cast<std::size_t>(len[2]))) {
            f |= tIndexEntry::efHasWater;
        } else {
            waterStart[i] = static_cast<std::uint32_t>(waterLetters.size());
            for (char digit : {'3', '5'}) {
                for (int k = 0; k + 1 < len[2]; k += 2)
                    if (c4[k] == digit) // a 0 in the record would end the list: it names no item either
                        waterLetters.push_back(c4[k + 1] != '\0' ? c4[k + 1] : '\1');
                waterLetters.push_back('\0');
            }
        }
        flags[i] = f;

        auto plant = [&](const tRecordField &mf, const tRecordField &cf) {
            int ml = 0, cl = 0;
            const char *mp = field(record, mf, ml);
            const char *cp = field(record, cf, cl);
            return rankOf(PlantSizeToRange(mp, ml, cp, cl, factors), slPlantSize);
        };
        auto flower = [&](const tRecordField &mf, const tRecordField &cf) {
            int ml = 0, cl = 0;
            const char *mp = field(record, mf, ml);
            const char *cp = field(record, cf, cl);
            return rankOf(FlowerSizeToRange(mp, ml, cp, cl), slFlowerSize);
        };
        ranks[i] = {plant(plHt, c11), plant(plWi, c12), flower(flLe, c31), flower(flDi, c32)};
    }
};

// Follows the database's passes over VGDESCR (see FollowDescrPasses).
class TCriteriaIndex::tPassFollower : public TDescrPassReader {
public:
    explicit tPassFollower(std::function<tSizeRangeFactors()> factors) : m_factors(std::move(factors)) {}

    void DescrPassBegin(TDBFEngine &engine, int records) override
    {
        const tDBFcollection *slot = engine.Slot(VGDESCR);
        gather = std::make_unique<tGather>();
        gather->begin(engine, records, SizeSourceOf(slot ? slot->DBfilename : QString()),
                      m_factors ? m_factors() : tSizeRangeFactors());
        complete = false;
    }
    void DescrPassRecord(int r, int code, const std::uint8_t *record) override
    {
        if (gather)
            gather->add(r, code, record);
    }
    void DescrPassEnd() override { complete = gather && gather->offered == gather->count; }

    std::unique_ptr<tGather> gather;
    bool complete = false;

private:
    std::function<tSizeRangeFactors()> m_factors;
};

void TCriteriaIndex::FollowDescrPasses(TPlantDatabase &db, std::function<tSizeRangeFactors()> factors)
{
    m_follower = std::make_shared<tPassFollower>(std::move(factors));
    db.SetDescrPassReader(m_follower);
}

TCriteriaIndex::TCriteriaIndex() = default;
TCriteriaIndex::~TCriteriaIndex() = default;

void TCriteriaIndex::finish(tGather &g, const TCriteriaBoxes &boxes)
{
    std::vector<std::string> soil, tolerates;
    for (const auto &[code, texts] : {std::pair<std::uint8_t, std::vector<std::string> *>{0x43, &soil},
                                      std::pair<std::uint8_t, std::vector<std::string> *>{0x45, &tolerates}}) {
        const TCriteriaBox *b = boxes.Box(code);
        for (int i = 0; b && i < b->Count(); ++i)
            texts->push_back(b->ItemText(i).toLatin1().toStdString());
    }
    Clear();
    m_source = g.source;
    m_factors = g.factors;
    m_textsCheck = TextsCheck(boxes);
    const int count = g.count;
    std::string words;
    for (int d = 1; d <= count; ++d) {
        const std::uint32_t at = g.waterStart[static_cast<std::size_t>(d)];
        if (at == tGather::kNoEstimate)
            continue;
        const char *soilLetters = g.waterLetters.data() + at;
        const char *toleratesLetters = soilLetters + std::strlen(soilLetters) + 1;
        words.clear();
        appendWords(words, soil, soilLetters);
        words += ' ';
        appendWords(words, tolerates, toleratesLetters);
        auto has = [&](const char *w) { return words.find(w) != std::string::npos; };
        std::uint8_t &f = g.flags[static_cast<std::size_t>(d)];
        if (has("Dry") || has("Drought"))
            f |= tIndexEntry::efEstLow;
        if (has("Damp") || has("Summer water"))
            f |= tIndexEntry::efEstMedium;
        if (has("Wetland") || has("Boggy"))
            f |= tIndexEntry::efEstHigh;
    }
    m_flags = std::move(g.flags);
    m_read = std::move(g.read);
    m_ranks = std::move(g.ranks);
    layout(g.seen);
    m_masks.assign((static_cast<std::size_t>(count) + 1) * static_cast<std::size_t>(m_words), 0);
    for (int d = 1; d <= count; ++d)
        for (int b = 0; b < kIndexBoxCount; ++b) {
            const auto bb = static_cast<std::size_t>(b);
            if (m_width[bb])
                m_masks[static_cast<std::size_t>(d) * m_words + m_word[bb]] |=
                    std::uint64_t(g.masks[static_cast<std::size_t>(d)][bb]) << m_shift[bb];
        }
    m_count = count;
    m_walkKey.clear(); // the table may have changed under the kept walk
    m_built = true;
}

int TCriteriaIndex::Build(TPlantDatabase &db, const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors)
{
    Clear();
    m_fromCache = false;
    m_fromPass = false;
    m_db = &db;
    m_boxes = &boxes;
    TDescrReader reader;
    const int rc = reader.Open(db.Engine());
    if (rc != 0)
        return rc;
    tGather g;
    g.begin(db.Engine(), reader.RecordCount(), SizeSourceOf(db.DatabaseFolder() + DBFFileName(VGDESCR)), factors);
    for (int d = 1; d <= g.count; ++d) {
        const int code = reader.Read(d);
        g.add(d, code, code == 0 ? reader.Record() : nullptr);
    }
    reader.Close();
    finish(g, boxes);
    return 0;
}

bool TCriteriaIndex::takePass(const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors, const tSizeSource &source)
{
    if (!m_follower || !m_follower->complete || !m_follower->gather)
        return false;
    tGather &g = *m_follower->gather;
    // The pass counts the records the file holds; the index is made for
    // every record the header names, as a build of its own would be.
    const bool fits = g.source == source && g.source.valid() && g.count == source.headerRecords &&
                      bitsOf(g.factors.minFactor) == bitsOf(factors.minFactor) &&
                      bitsOf(g.factors.maxFactor) == bitsOf(factors.maxFactor);
    if (fits)
        finish(g, boxes);
    return fits;
}

int TCriteriaIndex::Load(TPlantDatabase &db, const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors)
{
    m_db = &db;
    m_boxes = &boxes;
    m_fromCache = false;
    m_fromPass = false;
    const tSizeSource source = SizeSourceOf(db.DatabaseFolder() + DBFFileName(VGDESCR));
    const bool useCache = !db.Options().NoCache && source.valid() && !db.DatabaseCacheFolder().isEmpty();
    if (useCache) {
        QFile f(CacheFile(db));
        if (f.open(QIODevice::ReadOnly)) {
            // No cache of this table is larger than an entry of every record
            // with all boxes at full width.
            const qint64 records = std::max<qint64>(source.headerRecords, 0);
            const qint64 limit = kHeaderBytes + 8 + records * (6 + 8 * kIndexBoxCount) + 6 + 8 * kIndexBoxCount;
            if (f.size() <= limit)
                m_fromCache = ReadCacheBytes(f.readAll(), source, source.headerRecords, factors, TextsCheck(boxes)) ==
                              tIndexCacheResult::Loaded;
        }
    }
    // Else the build made in the database's own pass over VGDESCR, else one of its own.
    m_fromPass = !m_fromCache && takePass(boxes, factors, source);
    if (m_follower) {
        m_follower->gather.reset(); // what the pass gathered is of no further use
        m_follower->complete = false;
    }
    if (m_fromCache) {
        db.Services().LogMessage(QStringLiteral("* * * DescrIndex; Read VGindex.dat"));
        return 0;
    }
    const int rc = m_fromPass ? 0 : Build(db, boxes, factors);
    if (rc == 0)
        db.Services().LogMessage(m_fromPass ? QStringLiteral("* * * DescrIndex; Built in the tables' pass over VGDESCR")
                                            : QStringLiteral("* * * DescrIndex; Built from VGDESCR"));
    if (rc == 0 && useCache && m_source == source) {
        QDir().mkpath(db.DatabaseCacheFolder());
        if (!WriteFileWhole(CacheFile(db), CacheBytes()))
            db.Services().LogMessageForced(QLatin1String("* * DescrIndex; Could not write ") + CacheFile(db));
    }
    return rc;
}

bool TCriteriaIndex::IsCurrent(const TPlantDatabase &db) const
{
    return m_built && SizeSourceOf(db.DatabaseFolder() + DBFFileName(VGDESCR)) == m_source;
}

QByteArray TCriteriaIndex::CacheBytes() const
{
    QByteArray b;
    if (!m_built)
        return b;
    b.reserve(kHeaderBytes + 8 + (m_count + 1) * (6 + 8 * m_words));
    b.append("VGIX", 4);
    put32(b, kFormat);
    put64(b, static_cast<std::uint64_t>(m_source.fileSize));
    put64(b, static_cast<std::uint64_t>(m_source.modified));
    b.append(reinterpret_cast<const char *>(m_source.headerDate), 3);
    b.append('\0');
    put32(b, static_cast<std::uint32_t>(m_source.headerRecords));
    put32(b, static_cast<std::uint32_t>(m_count));
    put64(b, bitsOf(m_factors.minFactor));
    put64(b, bitsOf(m_factors.maxFactor));
    put64(b, m_textsCheck);
    b.append(reinterpret_cast<const char *>(m_width.data()), kIndexBoxCount);
    b.append(static_cast<char>(m_words));
    for (int d = 1; d <= m_count; ++d) {
        const auto i = static_cast<std::size_t>(d);
        b.append(static_cast<char>(m_read[i]));
        b.append(static_cast<char>(m_flags[i]));
        b.append(reinterpret_cast<const char *>(m_ranks[i].data()), 4);
        for (int w = 0; w < m_words; ++w)
            put64(b, m_masks[i * m_words + w]);
    }
    put64(b, SizeCacheChecksum(b.constData(), static_cast<std::size_t>(b.size())));
    return b;
}

tIndexCacheResult TCriteriaIndex::ReadCacheBytes(const QByteArray &bytes, const tSizeSource &source, int count,
                                                 const tSizeRangeFactors &factors, std::uint64_t textsCheck)
{
    Clear();
    const char *p = bytes.constData();
    const qint64 size = bytes.size();
    if (size < kHeaderBytes + 8 || std::memcmp(p, "VGIX", 4) != 0 || get32(p + 4) != kFormat)
        return tIndexCacheResult::Damaged;
    if (get64(p + size - 8) != SizeCacheChecksum(p, static_cast<std::size_t>(size - 8)))
        return tIndexCacheResult::Damaged;
    tSizeSource s;
    s.fileSize = static_cast<qint64>(get64(p + 8));
    s.modified = static_cast<qint64>(get64(p + 16));
    std::memcpy(s.headerDate, p + 24, 3);
    s.headerRecords = static_cast<std::int32_t>(get32(p + 28));
    const auto entries = static_cast<std::int32_t>(get32(p + 32));
    const std::uint64_t minF = get64(p + 36), maxF = get64(p + 44), texts = get64(p + 52);
    if (p[27] != 0)
        return tIndexCacheResult::Damaged;
    if (!(s == source) || entries != count || count < 0 || minF != bitsOf(factors.minFactor) ||
        maxF != bitsOf(factors.maxFactor) || texts != textsCheck)
        return tIndexCacheResult::Stale;
    std::array<std::uint32_t, kIndexBoxCount> seen{};
    for (int b = 0; b < kIndexBoxCount; ++b) {
        const int w = static_cast<unsigned char>(p[60 + b]);
        if (w > kMaxItemBit)
            return tIndexCacheResult::Damaged;
        seen[static_cast<std::size_t>(b)] = w == 0 ? 0 : (w == 32 ? ~0u : (1u << w) - 1);
    }
    layout(seen);
    const int words = static_cast<unsigned char>(p[60 + kIndexBoxCount]);
    const qint64 entryBytes = 6 + 8 * qint64(m_words);
    if (words != m_words || size != kHeaderBytes + qint64(count) * entryBytes + 8) {
        Clear();
        return tIndexCacheResult::Damaged;
    }
    // The bits of each word that belong to a box: no other may be set.
    std::vector<std::uint64_t> used(static_cast<std::size_t>(m_words), 0);
    for (int b = 0; b < kIndexBoxCount; ++b) {
        const int w = m_width[static_cast<std::size_t>(b)];
        if (w > 0)
            used[m_word[static_cast<std::size_t>(b)]] |= (w == 64 ? ~0ull : (1ull << w) - 1)
                                                         << m_shift[static_cast<std::size_t>(b)];
    }
    const int mins[2] = {static_cast<int>(SizeMinItems(slPlantSize).size()),
                         static_cast<int>(SizeMinItems(slFlowerSize).size())};
    const int maxs[2] = {static_cast<int>(SizeMaxItems(slPlantSize).size()),
                         static_cast<int>(SizeMaxItems(slFlowerSize).size())};
    m_flags.assign(static_cast<std::size_t>(count) + 1, 0);
    m_read.assign(static_cast<std::size_t>(count) + 1, 0);
    m_ranks.assign(static_cast<std::size_t>(count) + 1, {0, 0, 0, 0});
    m_masks.assign((static_cast<std::size_t>(count) + 1) * static_cast<std::size_t>(m_words), 0);
    const char *e = p + kHeaderBytes;
    for (int d = 1; d <= count; ++d, e += entryBytes) {
        const auto i = static_cast<std::size_t>(d);
        m_read[i] = static_cast<std::uint8_t>(e[0]);
        m_flags[i] = static_cast<std::uint8_t>(e[1]);
        if (m_flags[i] > 31) {
            Clear();
            return tIndexCacheResult::Damaged;
        }
        for (int k = 0; k < 4; ++k) {
            const auto r = static_cast<std::uint8_t>(e[2 + k]);
            if ((r & 15) > mins[k / 2] || (r >> 4) > maxs[k / 2]) {
                Clear();
                return tIndexCacheResult::Damaged;
            }
            m_ranks[i][static_cast<std::size_t>(k)] = r;
        }
        for (int w = 0; w < m_words; ++w) {
            const std::uint64_t word = get64(e + 6 + 8 * w);
            if (word & ~used[static_cast<std::size_t>(w)]) {
                Clear();
                return tIndexCacheResult::Damaged;
            }
            m_masks[i * m_words + w] = word;
        }
    }
    m_source = s;
    m_factors = factors;
    m_textsCheck = textsCheck;
    m_count = count;
    m_walkKey.clear(); // the table may have changed under the kept walk
    m_built = true;
    return tIndexCacheResult::Loaded;
}

bool TCriteriaIndex::compile(tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes,
                             const TCriteriaTest::tSettings &settings, tCompiled &c) const
{
    c = tCompiled();
    c.basic = kind == skBasic;
    c.shrub = settings.assumeShrub;
    c.estimated = settings.estimatedWater;
    for (int b = 0; b < kIndexBoxCount; ++b) {
        const TCriteriaBox *box = boxes.Box(kIndexBoxCodes[static_cast<std::size_t>(b)]);
        if (!box || !boxQuery(*box, c.box[static_cast<std::size_t>(b)]))
            return false;
    }
    auto step = [&](std::uint8_t code) {
        const int b = IndexBoxOf(code);
        if (c.box[static_cast<std::size_t>(b)].active)
            c.steps.push_back(b);
    };
    for (std::uint8_t code : kBasicBoxes)
        step(code);
    if (!c.basic) {
        for (std::uint8_t code : kFullBoxes)
            step(code);
        step(kBushTucker);
        // Water and warnings take part only while their item 0 is not set.
        c.water = !c.box[static_cast<std::size_t>(kWaterBox)].override;
        c.warnings = !c.box[static_cast<std::size_t>(kWarningsBox)].override;
    }
    for (int b : c.steps) {
        const auto bb = static_cast<std::size_t>(b);
        tCompiled::tStep st;
        st.word = m_word[bb];
        st.shift = m_shift[bb];
        st.bits = static_cast<std::uint32_t>((std::uint64_t(1) << m_width[bb]) - 1);
        st.shrub = b == kC21 && c.shrub ? kShrubBit : 0;
        st.query = c.box[bb];
        // A box no description uses reads as empty, whatever word it names.
        if (m_width[bb] == 0)
            st.word = st.shift = 0;
        c.laid.push_back(st);
    }
    c.sizes = c.basic ? 2 : 4;
    const TSizePair *pairs[4] = {&sizes.height, &sizes.width, &sizes.length, &sizes.diameter};
    for (int k = 0; k < c.sizes; ++k) {
        const tSizeListKind lk = k < 2 ? slPlantSize : slFlowerSize;
        c.minIdx[static_cast<std::size_t>(k)] = pairs[k]->MinIndex();
        c.maxIdx[static_cast<std::size_t>(k)] = pairs[k]->MaxIndex();
        if (pairs[k]->MinIndex() < 0 || pairs[k]->MinIndex() >= SizeMinItems(lk).size() || pairs[k]->MaxIndex() < 0 ||
            pairs[k]->MaxIndex() >= SizeMaxItems(lk).size())
            return false;
    }
    return true;
}

namespace {

// The water box's mask for an entry: the field's codes when it has one,
// else the estimate's (when estimated levels are on). noWater: the plant
// fails every water selection.
std::uint32_t waterMask(std::uint32_t stored, std::uint8_t flags, bool estimated, bool &noWater)
{
    noWater = false;
    if (flags & tIndexEntry::efHasWater)
        return stored;
    if (!estimated) {
        noWater = true;
        return 0;
    }
    std::uint32_t m = 0;
    if (flags & tIndexEntry::efEstLow)
        m |= 1u;
    if (flags & tIndexEntry::efEstMedium)
        m |= 2u;
    if (flags & tIndexEntry::efEstHigh)
        m |= 4u;
    return m;
}

} // namespace

bool TCriteriaIndex::Answer(tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes,
                            const TCriteriaTest::tSettings &settings, std::vector<std::uint8_t> &verdicts,
                            const std::vector<tSearchCandidate> *only)
{
    if (kind != skNormal && kind != skBasic)
        return false;
    if (!refresh(sizes.factors))
        return false;
    tCompiled c;
    if (!compile(kind, boxes, sizes, settings, c))
        return false;
    verdicts.assign(static_cast<std::size_t>(m_count) + 1, TCriteriaAnswer::cvRead);
    if (only) {
        // The plants passing the filters are often a small part of all: their
        // descriptions alone are decided, in the order the run meets them.
        constexpr std::size_t kAhead = 8;
        const std::size_t steps = only->size();
        for (std::size_t s = 0; s < steps; ++s) {
            if (s + kAhead < steps)
                fetchEntry((*only)[s + kAhead].descrNo);
            const int d = (*only)[s].descrNo;
            const auto i = static_cast<std::size_t>(d);
            if (d < 1 || d > m_count || m_read[i] != 0 || verdicts[i] != TCriteriaAnswer::cvRead)
                continue;
            verdicts[i] = passes(d, c) ? TCriteriaAnswer::cvPass : TCriteriaAnswer::cvFail;
        }
        return true;
    }
    for (int d = 1; d <= m_count; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (m_read[i] != 0)
            continue;
        verdicts[i] = passes(d, c) ? TCriteriaAnswer::cvPass : TCriteriaAnswer::cvFail;
    }
    return true;
}

bool TCriteriaIndex::refresh(const tSizeRangeFactors &factors)
{
    const bool sameFactors = bitsOf(factors.minFactor) == bitsOf(m_factors.minFactor) &&
                             bitsOf(factors.maxFactor) == bitsOf(m_factors.maxFactor);
    if (m_built && sameFactors && (!m_db || IsCurrent(*m_db)))
        return true;
    // Another single size range, or VGDESCR changed: built again when the
    // database is known, else no answer.
    if (!m_db || !m_boxes)
        return false;
    return Build(*m_db, *m_boxes, factors) == 0;
}

std::uint32_t TCriteriaIndex::effectiveMask(int d, int box, const tCompiled &c) const
{
    std::uint32_t m = storedMask(d, box);
    if (box == kC21 && c.shrub && (m_flags[static_cast<std::size_t>(d)] & tIndexEntry::efNoFormCode))
        m |= kShrubBit;
    return m;
}

bool TCriteriaIndex::passes(int d, const tCompiled &c) const
{
    const auto i = static_cast<std::size_t>(d);
    for (int k = 0; k < c.sizes; ++k)
        if (!sizePasses(m_ranks[i][static_cast<std::size_t>(k)], c.minIdx[static_cast<std::size_t>(k)],
                        c.maxIdx[static_cast<std::size_t>(k)]))
            return false;
    const std::uint64_t *words = m_words > 0 ? m_masks.data() + i * static_cast<std::size_t>(m_words) : nullptr;
    const bool noForm = (m_flags[i] & tIndexEntry::efNoFormCode) != 0;
    for (const tCompiled::tStep &st : c.laid) {
        std::uint32_t m = words ? static_cast<std::uint32_t>(words[st.word] >> st.shift) & st.bits : 0;
        if (noForm)
            m |= st.shrub;
        if (!st.query.passes(m))
            return false;
    }
    if (c.water) {
        bool noWater = false;
        const std::uint32_t m = waterMask(storedMask(d, kWaterBox), m_flags[i], c.estimated, noWater);
        if (noWater || !c.box[static_cast<std::size_t>(kWaterBox)].passes(m))
            return false;
    }
    if (c.warnings) {
        // The warnings box only excludes: a plant its test passes fails.
        tBoxQuery q = c.box[static_cast<std::size_t>(kWarningsBox)];
        if (q.passes(storedMask(d, kWarningsBox)))
            return false;
    }
    return true;
}

namespace {

// Counts, for every bit of an entry's mask words, how many of the entries
// added have it set, taking a whole word at a time: each word goes into
// bit-sliced counters (plane k holds bit k of 64 counts at once) and the
// planes are emptied into plain counts before they can overflow.
class TWordBitCounter {
public:
    static constexpr int kPlanes = 8;

    explicit TWordBitCounter(int words)
        : m_words(words), m_planes(static_cast<std::size_t>(words) * kPlanes, 0),
          m_counts(static_cast<std::size_t>(words) * 64, 0)
    {
    }

    void Add(const std::uint64_t *words)
    {
        for (int w = 0; w < m_words; ++w) {
            std::uint64_t carry = words[w];
            std::uint64_t *plane = m_planes.data() + static_cast<std::size_t>(w) * kPlanes;
            for (int k = 0; carry != 0 && k < kPlanes; ++k) {
                const std::uint64_t next = plane[k] & carry;
                plane[k] ^= carry;
                carry = next;
            }
        }
        if (++m_pending == (1 << kPlanes) - 1)
            flush();
    }

    // The count of bit `bit` of word `word`.
    int Count(int word, int bit)
    {
        flush();
        return m_counts[static_cast<std::size_t>(word) * 64 + static_cast<std::size_t>(bit)];
    }

private:
    void flush()
    {
        if (m_pending == 0)
            return;
        for (int w = 0; w < m_words; ++w)
            for (int k = 0; k < kPlanes; ++k) {
                std::uint64_t &plane = m_planes[static_cast<std::size_t>(w) * kPlanes + static_cast<std::size_t>(k)];
                for (std::uint64_t bits = plane; bits != 0; bits &= bits - 1)
                    m_counts[static_cast<std::size_t>(w) * 64 + static_cast<std::size_t>(std::countr_zero(bits))] += 1
                                                                                                                     << k;
                plane = 0;
            }
        m_pending = 0;
    }

    int m_words;
    int m_pending = 0;
    std::vector<std::uint64_t> m_planes;
    std::vector<int> m_counts;
};

} // namespace

void TCriteriaIndex::walkPlants(TSearchRun &run, std::vector<tSearchCandidate> &steps)
{
    const TPlantTable &t = run.Database().Plants();
    const tSearchOptions &o = run.Options();
    const int maxPlant = run.Database().MaxPlantNo();
    // In name order the walk jumps through the plant table: the entry a few
    // steps ahead is fetched while this one is tested, as the run does.
    constexpr int kAhead = 8;
    const tPlantNumbers *numbers = t.Numbers();
    const int high = t.HighIndex();
    for (int v = 1; v <= maxPlant; ++v) {
        if (!o.sortByNumber && v + kAhead <= high) {
            const int ahead = numbers[v + kAhead].AltNumber;
            if (ahead >= 0 && ahead <= high)
                __builtin_prefetch(numbers + ahead);
        }
        const int plant = o.sortByNumber ? v : t.At(v).AltNumber;
        if (!run.PassesPlantFilters(plant))
            continue;
        tSearchCandidate c;
        c.position = v;
        c.plant = plant;
        t.GetBestDescrNumber(plant, o.bestRelated, c.descrNo, c.descFlag);
        if (c.descrNo >= 1)
            steps.push_back(c);
    }
}

const std::vector<tSearchCandidate> *TCriteriaIndex::PlantWalk(TSearchRun &run)
{
    if (!m_keepWalk)
        return nullptr;
    const tSearchOptions &o = run.Options();
    const std::vector<std::intptr_t> key{reinterpret_cast<std::intptr_t>(&run.Database()),
                                         run.Database().MaxPlantNo(),
                                         o.sortByNumber,
                                         o.showOld,
                                         o.pubFilter,
                                         o.pubPublic,
                                         o.pubVGSOnly,
                                         o.pubSalesOnly,
                                         o.pubOther,
                                         o.digitalMustExist,
                                         o.salesMode && o.showSalesOnly,
                                         o.bestRelated};
    if (key != m_walkKey) {
        m_walk.clear();
        walkPlants(run, m_walk);
        m_walkKey = key;
    }
    return &m_walk;
}

tLiveCounts TCriteriaIndex::Counts(TSearchRun &run, tSearchKind kind, const TCriteriaBoxes &boxes,
                                   const TSizeCriteria &sizes)
{
    tLiveCounts out;
    if ((kind != skNormal && kind != skBasic) || !refresh(sizes.factors))
        return out;
    tCompiled c;
    if (!compile(kind, boxes, sizes, run.Options().criteria, c))
        return out;

    // The boxes shown and their constraint numbers: ordinary steps, water,
    // warnings; the sizes fail as constraint -1.
    std::vector<int> shown;
    if (c.basic) {
        for (std::uint8_t code : kBasicBoxes)
            shown.push_back(IndexBoxOf(code));
    } else {
        for (int b = 0; b < kIndexBoxCount; ++b)
            shown.push_back(b);
    }
    struct tAcc {
        std::array<int, kMaxItemBit> bits{};
        int others = 0; // every other constraint passes
        int noExcluded = 0;
        int noWanted = 0; // warnings: none of its ticked codes
        int passing = 0;  // the box passes too
        int without = 0;
    };
    std::vector<tAcc> acc(kIndexBoxCount);

    // A plant that passes everything adds every item bit of a shown box to
    // it, unless the box has a rule of its own: excluded items, ALL with
    // items wanted, the water and warnings boxes, the form box under the
    // shrub rule, a box without a word. Those "plain" boxes are counted from
    // whole mask words; only whether a plant has no item of them is asked
    // box by box.
    struct tPlainBox {
        int box;
        int word;
        int shift;
        std::uint64_t bits;
    };
    std::vector<tPlainBox> plain;
    std::vector<int> special;
    for (int b : shown) {
        const auto bb = static_cast<std::size_t>(b);
        const tBoxQuery &q = c.box[bb];
        const bool own = b == kWaterBox || b == kWarningsBox || (b == kC21 && c.shrub) || q.excluded != 0 ||
                         (q.all && q.wanted != 0) || m_width[bb] == 0 || m_words == 0;
        if (own)
            special.push_back(b);
        else
            plain.push_back({b, m_word[bb], m_shift[bb], (std::uint64_t(1) << m_width[bb]) - 1});
    }
    TWordBitCounter wordBits(plain.empty() ? 0 : m_words);
    int plainPlants = 0;

    TSearchKindTest *second = kind == skNormal ? run.KindTest(skNormal) : nullptr;
    if (second && !second->PrepareToLook(run))
        second = nullptr;
    std::array<std::uint32_t, kIndexBoxCount> m{};
    // The plants the count walks: those passing the run's filters with a
    // description, in walk order (kept, for an owner that keeps them).
    std::vector<tSearchCandidate> fresh;
    const std::vector<tSearchCandidate> *steps = PlantWalk(run);
    if (!steps) {
        walkPlants(run, fresh);
        steps = &fresh;
    }
    constexpr std::size_t kEntryAhead = 8;
    const std::size_t stepCount = steps->size();
    for (std::size_t si = 0; si < stepCount; ++si) {
        if (si + kEntryAhead < stepCount)
            fetchEntry((*steps)[si + kEntryAhead].descrNo);
        const tSearchCandidate &cand = (*steps)[si];
        const int d = cand.descrNo;
        // A description the index cannot answer for is left out of the counts.
        if (d > m_count || m_read[static_cast<std::size_t>(d)] != 0)
            continue;
        if (second && !second->Accept(run, cand))
            continue;
        const auto di = static_cast<std::size_t>(d);
        // Which constraints fail: none, one (which), or more.
        int fails = 0;
        int failed = -2;
        for (int k = 0; k < c.sizes && fails < 2; ++k)
            if (!sizePasses(m_ranks[di][static_cast<std::size_t>(k)], c.minIdx[static_cast<std::size_t>(k)],
                            c.maxIdx[static_cast<std::size_t>(k)])) {
                ++fails;
                failed = -1;
            }
        // Masks are taken as the tests need them: a plant that fails two
        // constraints counts nowhere.
        bool noWater = false;
        auto maskOf = [&](int b) {
            if (b == kWaterBox)
                return waterMask(storedMask(d, kWaterBox), m_flags[di], c.estimated, noWater);
            return effectiveMask(d, b, c);
        };
        for (std::size_t s = 0; s < c.steps.size() && fails < 2; ++s) {
            const int b = c.steps[s];
            m[static_cast<std::size_t>(b)] = maskOf(b);
            if (!c.box[static_cast<std::size_t>(b)].passes(m[static_cast<std::size_t>(b)])) {
                ++fails;
                failed = b;
            }
        }
        if (c.water && fails < 2) {
            m[static_cast<std::size_t>(kWaterBox)] = maskOf(kWaterBox);
            if (noWater || !c.box[static_cast<std::size_t>(kWaterBox)].passes(m[static_cast<std::size_t>(kWaterBox)])) {
                ++fails;
                failed = kWaterBox;
            }
        }
        if (c.warnings && fails < 2) {
            m[static_cast<std::size_t>(kWarningsBox)] = maskOf(kWarningsBox);
            if (c.box[static_cast<std::size_t>(kWarningsBox)].passes(m[static_cast<std::size_t>(kWarningsBox)])) {
                ++fails;
                failed = kWarningsBox;
            }
        }
        if (fails >= 2 || (fails == 1 && failed < 0))
            continue;
        if (fails == 0) {
            ++out.matches;
            for (int b : special)
                m[static_cast<std::size_t>(b)] = maskOf(b);
            if (!plain.empty()) {
                const std::uint64_t *words = m_masks.data() + di * static_cast<std::size_t>(m_words);
                wordBits.Add(words);
                ++plainPlants;
                for (const tPlainBox &pb : plain)
                    if (((words[pb.word] >> pb.shift) & pb.bits) == 0)
                        ++acc[static_cast<std::size_t>(pb.box)].without;
            }
        }
        auto add = [&](int b, bool boxPasses) {
            tAcc &a = acc[static_cast<std::size_t>(b)];
            const tBoxQuery &q = c.box[static_cast<std::size_t>(b)];
            const std::uint32_t mm = m[static_cast<std::size_t>(b)];
            ++a.others;
            if (boxPasses)
                ++a.passing;
            if (mm == 0)
                ++a.without;
            auto each = [&](std::uint32_t bits) {
                while (bits) {
                    ++a.bits[static_cast<std::size_t>(std::countr_zero(bits))];
                    bits &= bits - 1;
                }
            };
            if (b == kWarningsBox) {
                if (!(mm & q.wanted)) {
                    ++a.noWanted;
                    each(mm);
                }
                return;
            }
            if (b == kWaterBox && noWater)
                return;
            if (mm & q.excluded)
                return;
            ++a.noExcluded;
            if (!q.all || (mm & q.wanted) == q.wanted)
                each(mm);
        };
        if (fails == 0) {
            for (int b : special)
                add(b, true);
        } else {
            add(failed, false);
        }
    }

    for (const tPlainBox &pb : plain) {
        tAcc &a = acc[static_cast<std::size_t>(pb.box)];
        a.others += plainPlants;
        a.passing += plainPlants;
        a.noExcluded += plainPlants;
        for (int n = 0; n < m_width[static_cast<std::size_t>(pb.box)] && n < kMaxItemBit; ++n)
            a.bits[static_cast<std::size_t>(n)] += wordBits.Count(pb.word, pb.shift + n);
    }

    for (int b : shown) {
        const std::uint8_t code = kIndexBoxCodes[static_cast<std::size_t>(b)];
        const TCriteriaBox *box = boxes.Box(code);
        const tAcc &a = acc[static_cast<std::size_t>(b)];
        tBoxCounts bc;
        bc.code = code;
        bc.withoutData = a.without;
        bc.items.assign(static_cast<std::size_t>(box->Count()), 0);
        const bool warnings = b == kWarningsBox;
        // Item 0: the box lets every plant through but its excluded codes;
        // water and warnings then take no part at all.
        bc.items[0] = (warnings || b == kWaterBox) ? a.others : a.noExcluded;
        for (int n = 1; n < box->Count(); ++n) {
            int v = 0;
            if (n > kMaxItemBit)
                v = 0;
            else if (box->State(n) == isGreyed || (warnings && box->State(n) == isChecked))
                v = a.passing; // what excluding it leaves
            else if (warnings)
                v = a.noWanted - a.bits[static_cast<std::size_t>(n - 1)];
            else
                v = a.bits[static_cast<std::size_t>(n - 1)];
            bc.items[static_cast<std::size_t>(n)] = v;
        }
        out.boxes.push_back(std::move(bc));
    }
    out.valid = true;
    return out;
}

std::vector<std::pair<std::uint8_t, int>> RestrictingWithoutData(const tLiveCounts &counts, const TCriteriaBoxes &boxes)
{
    std::vector<std::pair<std::uint8_t, int>> out;
    for (const tBoxCounts &bc : counts.boxes) {
        const TCriteriaBox *box = boxes.Box(bc.code);
        // A plant without data passes the warnings box, a box whose item 0
        // is set, and an ALL box with nothing ticked; every other box drops it.
        if (!box || bc.withoutData <= 0 || box->IsExclusion() || box->IsSet(0))
            continue;
        bool ticked = false;
        for (int n = 1; n < box->Count() && !ticked; ++n)
            ticked = box->State(n) == isChecked;
        if (!box->IsAllMode() || ticked)
            out.emplace_back(bc.code, bc.withoutData);
    }
    return out;
}
