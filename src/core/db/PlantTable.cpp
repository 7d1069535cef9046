/*
 * Implements the plant table's lookups over two parallel arrays indexed by plant number: numbers
 * and flags in one, names and codes in the other. Two look-up indexes are built lazily from const
 * methods on first query and dropped by InvalidateIndexes: name to lowest plant number, and new
 * plant number to the old numbers that point at it. InvalidateIndexes also drops the derived
 * caches, so it must follow any change to names or NewNumber made through At() or Texts().
 * CreateSortedNameList writes name order into AltNumber and the letter index, which SortNamesList
 * reads afterwards. Description choice combines a plant's own description with those of its new
 * and old names through WasPlantNumbers.
 */
#include "core/db/PlantTable.h"

#include "core/db/PlantNames.h"

#include <algorithm>
#include <cstring>

// Every letter starts at position 1, the value LetterIndex gives for a letter that begins no name,
// until CreateSortedNameList runs.
TPlantTable::TPlantTable() { m_letterIndex.fill(1); }

void TPlantTable::InitPlantTable(int first, int last)
{
    // With first 0 the old entries are destroyed before the resize, so every entry comes back with
    // its defaults; with a larger first, entries below first keep their contents and only
    // first..last are reset.
    if (first == 0) {
        m_numbers.clear();
        m_texts.clear();
    }
    // A negative last gives an empty table with HighIndex -1; e.g. last 100 gives 101 entries,
    // entry 0 included.
    const std::size_t size = last >= 0 ? static_cast<std::size_t>(last) + 1 : 0;
    m_numbers.resize(size);
    m_texts.resize(size);
    // Entries added by the resize are already default; this loop also resets entries that survived
    // it, and max() guards a negative first.
    for (int p = std::max(first, 0); p <= last; ++p) {
        m_numbers[static_cast<std::size_t>(p)] = tPlantNumbers();
        m_texts[static_cast<std::size_t>(p)] = tPlantTexts();
    }
    // MaxPlantNo may not exceed the new top index; with an empty table it falls to 0 rather than
    // -1.
    if (m_maxPlantNo > HighIndex())
        m_maxPlantNo = std::max(HighIndex(), 0);
    // Sizes and entries changed, so both look-up indexes and the derived caches are stale.
    InvalidateIndexes();
}

void TPlantTable::Clear()
{
    m_numbers.clear();
    m_texts.clear();
    m_maxPlantNo = 0;
    m_letterIndex.fill(1);
    InvalidateIndexes();
}

void TPlantTable::InvalidateIndexes()
{
    // Only marks and empties the indexes; the next FindPlantNo or WasPlantNumbers call rebuilds
    // them, so this is cheap to call after bulk edits.
    m_wasValid = false;
    m_wasStart.clear();
    m_wasList.clear();
    m_nameValid = false;
    m_nameIndex.clear();
    dropDerived();
}

void TPlantTable::SetNameCodes(int p, const QString &sts, const QString &type, const QString &var, const QString &pub)
{
    // InTable admits entry 0 and entries above MaxPlantNo; numbers outside the table are ignored.
    if (!InTable(p))
        return;
    tPlantTexts &t = Texts(p);
    t.Name_Sts = sts;
    t.Name_Type = type;
    t.Name_Var = var;
    t.Name_Pub = pub;
    // PubCode mirrors the first character of Name_Pub for scans that read no strings;
    // QChar::toLatin1 gives 0 for a character outside Latin-1.
    At(p).PubCode = pub.isEmpty() ? char(0) : char(pub.at(0).toLatin1());
}

QString TPlantTable::GetPlantName(int p) const
{
    if (!InTable(p))
        return QString();
    const tPlantTexts &t = Texts(p);
    // An unused entry gives its defaults joined, "Z~~~ ~~~~".
    return t.Genus + QLatin1Char(' ') + t.Species;
}

QString TPlantTable::GetSortingPlantName(int p) const
{
    if (!InTable(p))
        return QString();
    const tPlantTexts &t = Texts(p);
    // trimmed() removes the blank left by an empty Genus, so such a plant sorts by its species
    // alone.
    const QString name = t.Genus + QLatin1Char(' ') + (t.SortSpecies.isEmpty() ? t.Species : t.SortSpecies);
    return name.trimmed();
}

void TPlantTable::buildNameIndex() const
{
    m_nameIndex.clear();
    // Plants with Number 0 or above MaxPlantNo are left out, and FindPlantNo returns 0 for their
    // names.
    m_nameIndex.reserve(m_maxPlantNo);
    // From the top down, so that the lowest number of a name is the one kept.
    for (int p = m_maxPlantNo; p >= 1; --p)
        if (IsValidPlantNo(p))
            m_nameIndex[GetPlantName(p)] = p;
    m_nameValid = true;
}

int TPlantTable::FindPlantNo(const QString &name) const
{
    // Built from a const method, hence the mutable index; names changed through Texts() are seen
    // only after InvalidateIndexes.
    if (!m_nameValid)
        buildNameIndex();
    return m_nameIndex.value(name, 0);
}

QString TPlantTable::GetGenus(int p) const { return InTable(p) ? Texts(p).Genus : QString(); }
QString TPlantTable::GetSpecies(int p) const { return InTable(p) ? Texts(p).Species : QString(); }
QString TPlantTable::GetCommonName(int p) const { return IsValidPlantRange(p) ? Texts(p).CommonName : QString(); }
QString TPlantTable::GetSynonym(int p) const { return IsValidPlantRange(p) ? Texts(p).Synonym : QString(); }

QString TPlantTable::GetAllCommonNames(int p) const
{
    QString names = GetCommonName(p);
    // Out of range GetCommonName already gave an empty string, and At(p) must not be read.
    if (!IsValidPlantRange(p))
        return names;
    const int n = At(p).NewNumber;
    if (n != 0) {
        const QString other = GetCommonName(n);
        // The test is substring containment: with "Red Gum" and a new plant's "gum", nothing is
        // added; a NewNumber out of range gives an empty other and nothing is added.
        if (!other.isEmpty() && !names.toLower().contains(other.toLower()))
            names = names.isEmpty() ? other : names + QLatin1String(", ") + other;
    }
    return names;
}

namespace {
QString nameCode(const QString &code)
{
    // A single blank counts as empty, so "" and " " both read as "0", the default code.
    return (code.isEmpty() || code == QLatin1String(" ")) ? QStringLiteral("0") : code;
}
} // namespace

void TPlantTable::ApplyNewNameLinks()
{
    // Both bounds matter, since SetMaxPlantNo does not check MaxPlantNo against the number of
    // entries.
    const int count = std::min(MaxPlantNo(), HighIndex());
    for (int p = 1; p <= count; ++p) {
        const int n = At(p).NewNumber;
        // The old name and its replacement must both be valid plants; a NewNumber of 0 fails
        // IsValidPlantNo.
        if (!IsValidPlantNo(p) || !IsValidPlantNo(n))
            continue;
        tPlantNumbers &pn = At(p);
        const tPlantNumbers &nn = At(n);
        // One pass in increasing p: in a chain p → n → m, p receives m's values through n only
        // when n < p, because n is filled in its own turn.
        if (pn.BaseNo == 0)
            pn.BaseNo = nn.BaseNo;
        if (pn.APNI_id == 0)
            pn.APNI_id = nn.APNI_id;
        if (pn.ACRA_id == 0)
            pn.ACRA_id = nn.ACRA_id;
    }
}

// Out of range gives "0" like an empty code, unlike the name getters, which give empty text.
QString TPlantTable::GetNameStatus(int p) const { return IsValidPlantRange(p) ? nameCode(Texts(p).Name_Sts) : QStringLiteral("0"); }
QString TPlantTable::GetNameType(int p) const { return IsValidPlantRange(p) ? nameCode(Texts(p).Name_Type) : QStringLiteral("0"); }
QString TPlantTable::GetNameVariant(int p) const { return IsValidPlantRange(p) ? nameCode(Texts(p).Name_Var) : QStringLiteral("0"); }
QString TPlantTable::GetNamePublication(int p) const
{
    return IsValidPlantRange(p) ? nameCode(Texts(p).Name_Pub) : QStringLiteral("0");
}

void TPlantTable::GetPlantData(int p, QString &name, QString &update, bool &dFlag, bool &pFlag, int &newPlant) const
{
    if (!IsValidPlantRange(p)) {
        name = QStringLiteral("???");
        update = QStringLiteral("\?\?\?\?/\?\?/\?\?");
        dFlag = pFlag = false;
        newPlant = 0;
        return;
    }
    name = GetPlantName(p);
    update = Texts(p).Update;
    dFlag = At(p).DescrFlag;
    pFlag = At(p).PhotoFlag;
    newPlant = At(p).NewNumber;
}

// The new plant only needs to be in range, not to have a name record.
bool TPlantTable::HasNewPlant(int p) const { return IsValidPlantNo(p) && IsValidPlantRange(At(p).NewNumber); }

void TPlantTable::buildWasIndex() const
{
    const int high = HighIndex();
    // high + 2 slots so that m_wasStart[p + 1] exists for every p up to high.
    m_wasStart.assign(static_cast<std::size_t>(std::max(high, 0)) + 2, 0);
    m_wasList.clear();
    const int last = std::min(m_maxPlantNo, high);
    // Count, then place: plants listed per new number in increasing order.
    for (int i = 1; i <= last; ++i) {
        const int n = At(i).NewNumber;
        if (n >= 1 && n <= high)
            ++m_wasStart[static_cast<std::size_t>(n) + 1];
    }
    // Prefix sums turn the counts into starts: m_wasStart[n] is where n's old numbers begin.
    for (std::size_t k = 1; k < m_wasStart.size(); ++k)
        m_wasStart[k] += m_wasStart[k - 1];
    m_wasList.resize(static_cast<std::size_t>(m_wasStart.back()));
    // fill holds the next free slot of each group; placing i in increasing order keeps each group
    // sorted.
    std::vector<int> fill(m_wasStart.begin(), m_wasStart.end() - 1);
    for (int i = 1; i <= last; ++i) {
        const int n = At(i).NewNumber;
        if (n >= 1 && n <= high)
            m_wasList[static_cast<std::size_t>(fill[static_cast<std::size_t>(n)]++)] = i;
    }
    m_wasValid = true;
}

std::span<const int> TPlantTable::WasPlantNumbers(int p) const
{
    // Numbers outside 1..HighIndex get an empty span without building the index.
    if (p < 1 || p > HighIndex())
        return {};
    if (!m_wasValid)
        buildWasIndex();
    const int b = m_wasStart[static_cast<std::size_t>(p)];
    const int e = m_wasStart[static_cast<std::size_t>(p) + 1];
    // The span points into m_wasList, so it is valid only until the next InvalidateIndexes,
    // InitPlantTable or Clear.
    return std::span<const int>(m_wasList.data() + b, static_cast<std::size_t>(e - b));
}

QString TPlantTable::FindWasPlantNumbers(int p) const
{
    QString s;
    // Every number carries a trailing tab; a plant with no old numbers gives an empty string.
    for (int w : WasPlantNumbers(p))
        s += QString::number(w) + QLatin1Char('\t');
    return s;
}

QString TPlantTable::FindWasPlantNames(int p) const
{
    QString s;
    for (int w : WasPlantNumbers(p))
        s += GetPlantName(w) + QLatin1Char('\t');
    return s;
}

int TPlantTable::GetBaseNumber(int p) const { return IsValidPlantNo(p) ? At(p).BaseNo : 0; }

QString TPlantTable::CreateBasePlantSpecies(int p) const
{
    if (!InTable(p))
        return QString();
    // The sorting species as built (SortSpecies, or Species when they were equal).
    const tPlantTexts &t = Texts(p);
    const QString s = t.SortSpecies.isEmpty() ? t.Species : t.SortSpecies;
    const qsizetype i = s.indexOf(QLatin1Char(' '));
    // E.g. "alba var. rosea" gives "alba"; a species without a blank is returned whole.
    return i < 0 ? s : s.left(i);
}

void TPlantTable::relatedDescrNumber(int p, bool bestRelated, int &descNo, char &flag) const
{
    // Own description first: flag ' ' when the plant has a good one, 'X' otherwise; without
    // bestRelated that is the answer.
    descNo = GetGoodDescrNo(p);
    flag = descNo != 0 ? ' ' : 'X';
    if (!bestRelated || !InTable(p))
        return;
    const int n = At(p).NewNumber;
    // An old name prefers its new plant's good description even over its own, flag '>'; a new
    // number outside the table yields 0 here and an empty list below.
    if (n != 0) {
        const int nd = GetGoodDescrNo(n);
        if (nd != 0) {
            descNo = nd;
            flag = '>';
            return;
        }
        // Only with no description of its own are the new plant's other old names searched, in
        // increasing number; p is among them but yields 0.
        if (descNo == 0) {
            for (int w : WasPlantNumbers(n)) {
                const int d = GetGoodDescrNo(w);
                if (d != 0) {
                    descNo = d;
                    flag = '=';
                    return;
                }
            }
        }
    } else if (descNo == 0) {
        // A current name with no description borrows the first good description among its old
        // names, flag '<'.
        for (int w : WasPlantNumbers(p)) {
            const int d = GetGoodDescrNo(w);
            if (d != 0) {
                descNo = d;
                flag = '<';
                return;
            }
        }
    }
}

void TPlantTable::GetPlantInfo(tPlantInfo &info, bool bestRelated) const
{
    // info.PlantNumber is the input; every other field is overwritten.
    const int p = info.PlantNumber;
    info.PlantName = GetPlantName(p);
    int d = 0;
    // GetBestDescrNumber writes both outputs on every path; these initial values only keep them
    // defined.
    char flag = 'X';
    GetBestDescrNumber(p, bestRelated, d, flag);
    info.Description = d;
    info.DescFlag = QString(QLatin1Char(flag));
    info.Name_Sts = GetNameStatus(p);
    info.Name_Type = GetNameType(p);
    info.Name_Var = GetNameVariant(p);
    info.Name_Pub = GetNamePublication(p);
}

void TPlantTable::VGPLNAMEsubspeciesFormat(int p, bool subsp)
{
    // Drops only the derived caches; ApplySubspeciesFormat also resets the name index after its
    // loop.
    if (!IsValidPlantNo(p))
        return;
    tPlantTexts &t = Texts(p);
    t.Species = SubspeciesFormat(t.Species, subsp);
    t.SortSpecies = SubspeciesFormat(t.SortSpecies, subsp);
    dropDerived();
}

void TPlantTable::ApplySubspeciesFormat(bool subsp)
{
    for (int p = 1; p <= m_maxPlantNo; ++p) {
        VGPLNAMEsubspeciesFormat(p, subsp);
        // The common names and synonyms took the spelling in force when the
        // table was built; they follow a later change as well.
        if (IsValidPlantNo(p)) {
            tPlantTexts &t = Texts(p);
            t.CommonName = SubspeciesFormat(t.CommonName, subsp);
            t.Synonym = SubspeciesFormat(t.Synonym, subsp);
        }
    }
    // Plant names changed, so the name index is rebuilt by the next FindPlantNo; the old-number
    // index depends only on NewNumber and stays.
    m_nameValid = false;
    m_nameIndex.clear();
    dropDerived();
}

namespace {

struct SortEntry {
    QByteArray key; // the sorting name with ASCII letters in capitals
    int plant = 0;
    char first = 0; // the name's own first character
};

} // namespace

void TPlantTable::CreateSortedNameList()
{
    m_letterIndex.fill(1);
    // Plants above HighIndex have no entry to write an AltNumber into.
    const int n = std::min(m_maxPlantNo, HighIndex());
    // With no plants the letter index stays all 1 and no AltNumber is touched.
    if (n <= 0)
        return;
    std::vector<SortEntry> entries(static_cast<std::size_t>(n));
    // The same text as the default Genus and Species joined; '~' follows every capital letter, so
    // these keys come after all names made of plain letters.
    static const QByteArray unused("Z~~~ ~~~~");
    for (int i = 1; i <= n; ++i) {
        SortEntry &e = entries[static_cast<std::size_t>(i - 1)];
        e.plant = i;
        // Every plant with a name record sorts by its name, whatever its record number.
        e.key = At(i).Number != 0 ? GetSortingPlantName(i).toLatin1() : unused;
        // first is taken before the capitals are made, so a name that starts with a lower-case
        // letter sets no letter index entry.
        e.first = e.key.isEmpty() ? char(0) : e.key.at(0);
        // Only ASCII a..z are raised; other Latin-1 bytes keep their value.
        for (char &c : e.key)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    }
    // memcmp compares bytes as unsigned, so Latin-1 characters above 0x7F sort after '~'; a key
    // that is a prefix of another comes first, and equal keys fall back to plant number, giving a
    // strict order.
    std::sort(entries.begin(), entries.end(), [](const SortEntry &a, const SortEntry &b) {
        const int c = std::memcmp(a.key.constData(), b.key.constData(),
                                  static_cast<std::size_t>(std::min(a.key.size(), b.key.size())));
        if (c != 0)
            return c < 0;
        if (a.key.size() != b.key.size())
            return a.key.size() < b.key.size();
        return a.plant < b.plant; // equal names in number order
    });
    // Starting below 'A' and accepting only a first letter above the last one recorded marks the
    // first position of each letter; e.g. A at positions 1-3 and C at 4 give A → 1 and C → 4,
    // while B keeps 1.
    unsigned char last = 'A' - 1;
    for (int pos = 1; pos <= n; ++pos) {
        const SortEntry &e = entries[static_cast<std::size_t>(pos - 1)];
        // Entry pos serves as a slot in name order and holds the plant found there, not a value
        // about plant pos itself.
        At(pos).AltNumber = e.plant;
        const unsigned char c = static_cast<unsigned char>(e.first);
        if (c >= 'A' && c <= 'Z' && c > last) {
            m_letterIndex[c - 'A'] = pos;
            last = c;
        }
    }
}

QStringList TPlantTable::SortNamesList() const
{
    QStringList lines;
    const int n = std::min(m_maxPlantNo, HighIndex());
    for (int i = 1; i <= n; ++i) {
        // AltNumber is read as the last CreateSortedNameList left it; the lines are in name order
        // only after that call.
        const int p = At(i).AltNumber;
        // %05d pads to five digits, e.g. plant 42 gives "00042"; larger numbers print in full.
        lines << QString::asprintf("%05d", p) + QLatin1Char('\t') + GetSortingPlantName(p);
    }
    return lines;
}
