/*
 * Builds and shares the byte-to-character mappings behind TDBFCodePage. For a single-byte page,
 * build() asks Qt's codec once for each byte above 0x7F and stores a 256-entry decode array plus a
 * reverse hash, so Decode and Encode become table lookups. The double-byte East Asian pages go
 * through QStringDecoder and QStringEncoder on each call instead. tableFor() builds each page on
 * first request under a mutex and keeps the result, a null one included, for the life of the
 * process. A TDBFCodePage whose table is null acts as Latin-1 under the number 1252.
 */
#include "core/dbf/DBFCodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <map>
#include <mutex>

// The built mapping: toUnicode is indexed by byte, and fromUnicode maps the characters in
// toUnicode back to their bytes. For the double-byte pages, Decode, Encode and CanHold use the
// codec instead of these arrays.
struct tCodePageTable {
    int number = 1252;
    QString name;
    QByteArray codec;
    bool singleByte = true;
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, std::uint8_t> fromUnicode;
};

namespace {

// The language driver bytes of dBase and the code pages they stand for.
struct tDriver {
    std::uint8_t driver;
    int number;
};
// Searched linearly, with the first match winning. Several driver bytes name the same page; for
// example 0x01, 0x09 and 0x0B all give 437.
constexpr tDriver kDrivers[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
    {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
    {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
    {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
    {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
    {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x78, 950},   {0x79, 949},   {0x7A, 936},
    {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
    {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},
};

// Code page numbers with the name Qt's codecs know them by and the name shown.
struct tNamed {
    int number;
    const char *codec;
    const char *shown;
};
// codec is passed to Qt's encoders and decoders, and shown becomes Name(). A number missing here
// cannot be built, so ForNumber reports it as unknown.
constexpr tNamed kNames[] = {
    {437, "IBM437", "IBM437"},
    {737, "IBM737", "IBM737"},
    {850, "IBM850", "IBM850"},
    {852, "IBM852", "IBM852"},
    {857, "IBM857", "IBM857"},
    {860, "IBM860", "IBM860"},
    {861, "IBM861", "IBM861"},
    {863, "IBM863", "IBM863"},
    {865, "IBM865", "IBM865"},
    {866, "IBM866", "IBM866"},
    {874, "windows-874", "Windows-874"},
    {932, "Shift_JIS", "Windows-932 (Shift-JIS)"},
    {936, "GBK", "Windows-936 (GBK)"},
    {949, "windows-949", "Windows-949"},
    {950, "windows-950", "Windows-950 (Big5)"},
    {1250, "windows-1250", "Windows-1250"},
    {1251, "windows-1251", "Windows-1251"},
    {1252, "windows-1252", "Windows-1252"},
    {1253, "windows-1253", "Windows-1253"},
    {1254, "windows-1254", "Windows-1254"},
    {1255, "windows-1255", "Windows-1255"},
    {1256, "windows-1256", "Windows-1256"},
    {10000, "macintosh", "Mac Roman"},
    {10006, "x-mac-greek", "Mac Greek"},
    {10007, "x-mac-cyrillic", "Mac Cyrillic"},
    {10029, "x-mac-centraleurroman", "Mac Central European"},
};

const tNamed *named(int number)
{
    for (const tNamed &n : kNames)
        if (n.number == number)
            return &n;
    return nullptr;
}

// Null when Qt has no codec by that name on this system, so the page counts as unknown.
std::shared_ptr<const tCodePageTable> build(const tNamed &n)
{
    QStringDecoder probe(n.codec);
    if (!probe.isValid())
        return nullptr;
    auto t = std::make_shared<tCodePageTable>();
    t->number = n.number;
    t->name = QLatin1String(n.shown);
    t->codec = n.codec;
    // ASCII stays ASCII: some codecs move the control bytes 0x1A, 0x1C and
    // 0x7F of the IBM pages about, which no table writer means.
    for (int b = 0; b < 0x80; ++b)
        t->toUnicode[std::size_t(b)] = char16_t(b);
    // The East Asian pages take two bytes for most characters.
    t->singleByte = n.number != 932 && n.number != 936 && n.number != 949 && n.number != 950;
    // defined marks the bytes that have a character: all of 0x00 to 0x7F, and above that each byte
    // the codec decodes on its own into exactly one non-replacement character.
    std::array<bool, 256> defined{};
    for (int b = 0; b < 0x100; ++b) {
        defined[std::size_t(b)] = b < 0x80;
        if (b < 0x80 || !t->singleByte)
            continue;
        // A fresh decoder for each byte, so an error or partial state from one byte cannot carry
        // into the next.
        QStringDecoder one(n.codec);
        const QString s = one.decode(QByteArray(1, char(b)));
        if (s.size() == 1 && !one.hasError() && s.at(0) != QChar::ReplacementCharacter) {
            t->toUnicode[std::size_t(b)] = s.at(0).unicode();
            defined[std::size_t(b)] = true;
        }
    }
    // The walk goes down from 0xFF, so when two bytes decode to the same character, the lower byte
    // is inserted last and is the one Encode writes.
    for (int b = 0xFF; b >= 0; --b)
        if (defined[std::size_t(b)])
            t->fromUnicode.insert(t->toUnicode[std::size_t(b)], std::uint8_t(b));
    // A byte the page leaves undefined keeps its own value (as Windows shows
    // it), or, where another byte already stands for that character, a
    // private-use one, so that it is written back unchanged.
    for (int b = 0x80; b < 0x100; ++b) {
        if (defined[std::size_t(b)])
            continue;
        // Example: if 0x90 has no character, it decodes as U+0090 and encodes back to 0x90. If
        // some defined byte already decodes to U+0090, 0x90 becomes U+F790 instead, which keeps
        // the mapping one-to-one.
        const char16_t c = t->fromUnicode.contains(char16_t(b)) ? char16_t(0xF700 + b) : char16_t(b);
        t->toUnicode[std::size_t(b)] = c;
        t->fromUnicode.insert(c, std::uint8_t(b));
    }
    return t;
}

// Tables are cached by number, failures included as null, so each number is built at most once.
// The mutex lets threads share the cache.
std::shared_ptr<const tCodePageTable> tableFor(int number)
{
    static std::mutex guard;
    static std::map<int, std::shared_ptr<const tCodePageTable>> built;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = built.find(number);
    if (it != built.end())
        return it->second;
    const tNamed *n = named(number);
    std::shared_ptr<const tCodePageTable> t = n ? build(*n) : nullptr;
    built.emplace(number, t);
    return t;
}

} // namespace

// If Qt lacks windows-1252, m_table is null and the accessors below fall back to Latin-1 and the
// number 1252.
TDBFCodePage::TDBFCodePage() : m_table(tableFor(1252)) {}

// On an unknown number, ok is false and the default-constructed page is returned.
TDBFCodePage TDBFCodePage::ForNumber(int number, bool *ok)
{
    std::shared_ptr<const tCodePageTable> t = tableFor(number);
    if (ok)
        *ok = t != nullptr;
    return t ? TDBFCodePage(std::move(t)) : TDBFCodePage();
}

// Only the first entry for the byte is checked. True also needs the page to be buildable here, not
// only listed.
bool TDBFCodePage::KnownDriver(std::uint8_t languageDriver)
{
    for (const tDriver &d : kDrivers)
        if (d.driver == languageDriver)
            return tableFor(d.number) != nullptr;
    return false;
}

// Unlisted bytes, 0 included, give Windows-1252. A listed byte whose page cannot be built also
// ends at the default through ForNumber.
TDBFCodePage TDBFCodePage::ForDriver(std::uint8_t languageDriver)
{
    for (const tDriver &d : kDrivers)
        if (d.driver == languageDriver)
            return ForNumber(d.number, nullptr);
    return TDBFCodePage();
}

// Tries a number first, then the codec and shown names in kNames. Both are compared
// case-insensitively against the trimmed input.
TDBFCodePage TDBFCodePage::ForName(const QString &name, bool *ok)
{
    const QString n = name.trimmed();
    QString digits = n;
    // Each matching prefix is cut in turn from the front: "cp850" becomes "850", and
    // "Windows-1250" and "IBM866" become "1250" and "866", so those codec names take the number
    // path.
    for (const char *prefix : {"cp", "windows-", "ibm", "ibm-"})
        if (digits.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            digits = digits.mid(int(qstrlen(prefix)));
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    if (isNumber)
        return ForNumber(number, ok);
    // Names such as "macintosh", "Shift_JIS" or "Mac Roman" reach this loop.
    for (const tNamed &k : kNames)
        if (n.compare(QLatin1String(k.codec), Qt::CaseInsensitive) == 0 ||
            n.compare(QLatin1String(k.shown), Qt::CaseInsensitive) == 0)
            return ForNumber(k.number, ok);
    if (ok)
        *ok = false;
    return TDBFCodePage();
}

int TDBFCodePage::Number() const { return m_table ? m_table->number : 1252; }

QString TDBFCodePage::Name() const { return m_table ? m_table->name : QStringLiteral("Windows-1252"); }

bool TDBFCodePage::SingleByte() const { return !m_table || m_table->singleByte; }

// Three paths. Without a table the bytes are read as Latin-1. A double-byte page decodes the whole
// view with a new decoder, so a character split across two calls is not joined. A single-byte page
// maps each byte through toUnicode, giving exactly one QChar per byte.
QString TDBFCodePage::Decode(QByteArrayView bytes) const
{
    if (!m_table)
        return QString::fromLatin1(bytes);
    if (!m_table->singleByte) {
        QStringDecoder d(m_table->codec.constData());
        return d.decode(bytes);
    }
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(m_table->toUnicode[in[i]]);
    return s;
}

// ASCII is always accepted. A single-byte page needs the character in fromUnicode, which includes
// the pass-through and private-use characters of undefined bytes. A double-byte page accepts a
// character only if the codec encodes it without error and decodes the bytes back to the same
// character.
bool TDBFCodePage::CanHold(char32_t c) const
{
    if (c < 0x80)
        return true;
    if (!m_table)
        return c <= 0xFF;
    if (m_table->singleByte)
        return c <= 0xFFFF && m_table->fromUnicode.contains(char16_t(c));
    const QString s = QString::fromUcs4(&c, 1);
    QStringEncoder e(m_table->codec.constData());
    const QByteArray b = e.encode(s);
    if (e.hasError())
        return false;
    QStringDecoder d(m_table->codec.constData());
    return d.decode(b) == s;
}

// Walks the text one character at a time, joining a high and a low surrogate into one code point
// of width 2 so the pair is judged as a whole. Each non-ASCII character is written through
// fromUnicode, through the codec, or as its Latin-1 byte when there is no table. Anything else
// becomes one "?", and the first such character is copied into refused.
QByteArray TDBFCodePage::Encode(QStringView text, QString *refused) const
{
    if (refused)
        refused->clear();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (m_table && m_table->singleByte && c <= 0xFFFF && m_table->fromUnicode.contains(char16_t(c))) {
            out += char(m_table->fromUnicode.value(char16_t(c)));
        } else if (m_table && !m_table->singleByte && CanHold(c)) {
            QStringEncoder e(m_table->codec.constData());
            // The character is encoded alone with a fresh encoder; CanHold has already checked
            // that it comes back unchanged.
            out += e.encode(text.mid(i, width));
        } else if (!m_table && c <= 0xFF) {
            out += char(c);
        } else {
            if (refused && refused->isEmpty())
                *refused = text.mid(i, width).toString();
            out += '?';
        }
        // Skips the low half of a joined pair. An unpaired surrogate keeps width 1.
        i += width - 1;
    }
    return out;
}
