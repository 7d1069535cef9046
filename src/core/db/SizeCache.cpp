/*
 * Saves and loads a binary cache of the description sizes table, tied to the exact file it was
 * made from by that file's size, modification time, header date and record count. The layout is a
 * 44-byte header, a pool of distinct size texts each stored once as a length-prefixed UTF-8
 * string, one 12-byte entry per record holding a plant number and two indexes into the pool, then
 * an 8-byte checksum over everything before it. SizeSourceOf reads the file's identity;
 * SizeCacheBytes and WriteSizeCacheFile build the cache from a table, and ReadSizeCacheFile and
 * ReadSizeCacheBytes check every count, length and index before filling a table, which they leave
 * empty on any result but Loaded.
 */
#include "core/db/SizeCache.h"
#include "core/support/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr char Magic[4] = {'V', 'G', 'S', 'Z'};
constexpr std::uint32_t FormatNumber = 1;
// Must equal the bytes SizeCacheBytes puts before the text pool; the length check in
// ReadSizeCacheBytes depends on it.
constexpr qsizetype HeaderBytes = 44;
// One int32 plant number plus two uint32 pool indexes (height, width).
constexpr qsizetype EntryBytes = 12;
constexpr qsizetype ChecksumBytes = 8;
// A size text comes from one field of at most 255 bytes; the comma filter
// and the measured-size mark make it longer, but never this long.
constexpr int MaxTextBytes = 2048;
// Also caps the count accepted by the reader, so a header cannot make it reserve a huge table.
constexpr int MaxEntries = 10'000'000;

// Little-endian on every host, so a cache reads the same wherever it was made.
template <typename T> void put(QByteArray &out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

// Size texts are a few characters long: a plain FNV-1a over them is quicker
// than a general string hash.
struct TextHash {
    std::size_t operator()(QStringView s) const noexcept
    {
        // Hashes UTF-16 code units, matching the QStringView keys in SizeCacheBytes.
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (QChar c : s) {
            h ^= c.unicode();
            h *= 0x100000001b3ULL;
        }
        return static_cast<std::size_t>(h);
    }
};

// A bounds-checked walk over the cache bytes.
class Reader {
public:
    Reader(const char *data, qsizetype size) : m_data(data), m_size(size) {}
    template <typename T> bool get(T &v)
    {
        // The remaining length is compared rather than m_pos + sizeof(T), so the test itself
        // cannot overflow.
        if (m_size - m_pos < qsizetype(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool bytes(const char *&p, qsizetype n)
    {
        // A negative length is refused, as is one longer than what remains.
        if (n < 0 || m_size - m_pos < n)
            return false;
        p = m_data + m_pos;
        m_pos += n;
        return true;
    }
    qsizetype pos() const { return m_pos; }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace

// The same FNV-1a steps as TextHash, but over raw bytes and returning the full 64 bits.
std::uint64_t SizeCacheChecksum(const char *data, std::size_t size)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Returns a default source, which valid() refuses, when the file cannot be opened or has fewer
// than 8 bytes. Bytes 1 to 3 of a dBASE header are its last-update date and bytes 4 to 7 its
// record count.
tSizeSource SizeSourceOf(const QString &fileName)
{
    tSizeSource s;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
    char head[8];
    if (f.read(head, 8) != 8)
        return s;
    s.fileSize = f.size();
    s.modified = modified.isValid() ? modified.toMSecsSinceEpoch() : -1;
    std::memcpy(s.headerDate, head + 1, 3);
    s.headerRecords = qFromLittleEndian<std::int32_t>(head + 4);
    // A missing modification time or a negative record count makes the whole source invalid.
    if (s.modified < 0 || s.headerRecords < 0)
        s = tSizeSource();
    return s;
}

tSizeCacheResult ReadSizeCacheBytes(const QByteArray &bytes, const tSizeSource &source, int count,
                                    TDescrSizesTable &table)
{
    // Emptied first, so every early return below leaves an empty table.
    table.Reset(0);
    if (!source.valid() || count < 1 || count > MaxEntries)
        return tSizeCacheResult::Stale;
    Reader r(bytes.constData(), bytes.size());
    const char *magic = nullptr;
    std::uint32_t format = 0;
    if (!r.bytes(magic, 4) || std::memcmp(magic, Magic, 4) != 0 || !r.get(format) || format != FormatNumber)
        return tSizeCacheResult::Damaged;
    tSizeSource made;
    const char *date = nullptr;
    std::uint8_t pad = 0;
    std::int32_t entries = 0, textCount = 0;
    std::uint32_t textBytes = 0;
    if (!r.get(made.fileSize) || !r.get(made.modified) || !r.bytes(date, 3) || !r.get(pad) ||
        !r.get(made.headerRecords) || !r.get(entries) || !r.get(textCount) || !r.get(textBytes))
        return tSizeCacheResult::Damaged;
    std::memcpy(made.headerDate, date, 3);
    // Stale rather than Damaged: a well-formed cache whose table file or record count has changed
    // since it was made.
    if (!(made == source) || entries != count)
        return tSizeCacheResult::Stale;
    // The whole layout follows from the counts; a file of any other length
    // was cut off or has something appended.
    if (textCount < 0 || qint64(textCount) > 2 * qint64(count) ||
        bytes.size() != HeaderBytes + qint64(textBytes) + EntryBytes * count + ChecksumBytes)
        return tSizeCacheResult::Damaged;
    const qsizetype sumAt = bytes.size() - ChecksumBytes;
    if (qFromLittleEndian<std::uint64_t>(bytes.constData() + sumAt) !=
        SizeCacheChecksum(bytes.constData(), static_cast<std::size_t>(sumAt)))
        return tSizeCacheResult::Damaged;

    // Each text takes at least its length's two bytes.
    if (qint64(textCount) * 2 > qint64(textBytes))
        return tSizeCacheResult::Damaged;
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(textCount));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    for (std::int32_t i = 0; i < textCount; ++i) {
        std::uint16_t length = 0;
        const char *p = nullptr;
        // A length must also end inside the text area declared in the header, not in the entries
        // after it.
        if (!r.get(length) || length > MaxTextBytes || r.pos() + length > HeaderBytes + qint64(textBytes) ||
            !r.bytes(p, length))
            return tSizeCacheResult::Damaged;
        // The writer wrote valid UTF-8; anything else was not written by it.
        QString text = length ? QString(utf8(QByteArrayView(p, length))) : QString();
        // Invalid UTF-8 marks the whole cache damaged rather than loading replaced characters.
        if (utf8.hasError())
            return tSizeCacheResult::Damaged;
        texts.push_back(std::move(text));
    }
    // The pool must be used up exactly, so the entries start where the header says.
    if (r.pos() != HeaderBytes + qint64(textBytes))
        return tSizeCacheResult::Damaged;

    table.Reset(count);
    tDescrSizes e;
    for (int i = 1; i <= count; ++i) {
        std::int32_t plantNo = 0;
        std::uint32_t height = 0, width = 0;
        if (!r.get(plantNo) || !r.get(height) || !r.get(width) || plantNo < -1 ||
            height >= std::uint32_t(textCount) || width >= std::uint32_t(textCount)) {
            // Reset again, since the table was already resized and partly filled.
            table.Reset(0);
            return tSizeCacheResult::Damaged;
        }
        e.PlantNo = plantNo;
        e.HeightStr = texts[height];
        e.WidthStr = texts[width];
        table.Set(i, e);
    }
    return tSizeCacheResult::Loaded;
}

tSizeCacheResult ReadSizeCacheFile(const QString &fileName, const tSizeSource &source, int count,
                                   TDescrSizesTable &table)
{
    table.Reset(0);
    QFile f(fileName);
    if (!f.exists())
        return tSizeCacheResult::Missing;
    // Every text comes from the table's own bytes: a cache far larger than
    // the table it was made from is not a cache of it.
    const qint64 limit = HeaderBytes + ChecksumBytes + (EntryBytes + 4) * qint64(std::max(count, 0)) +
                         4 * std::max<qint64>(source.fileSize, 0);
    if (!f.open(QIODevice::ReadOnly) || f.size() > limit)
        return tSizeCacheResult::Damaged;
    return ReadSizeCacheBytes(f.readAll(), source, count, table);
}

QByteArray SizeCacheBytes(const TDescrSizesTable &table, const tSizeSource &source)
{
    // Most descriptions share a handful of size texts; each is stored once.
    // The views point into the table, which outlives the index.
    std::unordered_map<QStringView, std::uint32_t, TextHash> index;
    QByteArray texts;
    std::vector<std::uint32_t> refs;
    refs.reserve(static_cast<std::size_t>(std::max(table.Count(), 0)) * 2);
    bool storable = true;
    // Adds a text to the pool the first time it is seen; its index is its place in the pool,
    // because index.size() is read before the new key is stored. Every call appends one reference,
    // height then width per entry.
    auto ref = [&](const QString &s) {
        auto it = index.find(QStringView(s));
        if (it == index.end()) {
            const QByteArray utf8 = s.toUtf8();
            // The reader refuses longer texts, so the cache would not load.
            if (utf8.size() > MaxTextBytes)
                storable = false;
            put(texts, std::uint16_t(utf8.size()));
            texts += utf8;
            // The key views the table's own string, so the table must not change while the index
            // is in use.
            it = index.emplace(QStringView(s), std::uint32_t(index.size())).first;
        }
        refs.push_back(it->second);
    };
    for (int i = 1; i <= table.Count(); ++i) {
        ref(table.Entry(i).HeightStr);
        ref(table.Entry(i).WidthStr);
        // Plant numbers below -1 are refused by the reader, so they are not written.
        if (table.Entry(i).PlantNo < -1)
            storable = false;
    }
    // No cache at all rather than one that would load as another table.
    if (!storable || table.Count() > MaxEntries)
        return QByteArray();

    QByteArray out;
    out.reserve(HeaderBytes + texts.size() + EntryBytes * table.Count() + ChecksumBytes);
    out.append(Magic, 4);
    put(out, FormatNumber);
    put(out, source.fileSize);
    put(out, source.modified);
    out.append(reinterpret_cast<const char *>(source.headerDate), 3);
    put(out, std::uint8_t(0));
    put(out, source.headerRecords);
    put(out, std::int32_t(table.Count()));
    put(out, std::int32_t(index.size()));
    put(out, std::uint32_t(texts.size()));
    out += texts;
    for (int i = 1; i <= table.Count(); ++i) {
        put(out, std::int32_t(table.Entry(i).PlantNo));
        // Entry i's height and width references are at 2(i − 1) and 2(i − 1) + 1.
        put(out, refs[std::size_t(i - 1) * 2]);
        put(out, refs[std::size_t(i - 1) * 2 + 1]);
    }
    // The checksum covers the header, pool and entries, matching what the reader checks before the
    // 8 last bytes.
    put(out, SizeCacheChecksum(out.constData(), static_cast<std::size_t>(out.size())));
    return out;
}

bool WriteSizeCacheFile(const QString &fileName, const TDescrSizesTable &table, const tSizeSource &source)
{
    // An invalid source or an empty table writes nothing, since the reader would refuse either.
    if (!source.valid() || table.Count() < 1)
        return false;
    const QByteArray bytes = SizeCacheBytes(table, source);
    if (bytes.isEmpty())
        return false;
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed
    // WriteFileWhole.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return WriteFileWhole(fileName, bytes);
}
