// The plant table: one entry per plant number, built from VGPLNAME and
// VGDESCR (or loaded from the QuickLoad copy) and looked up by every search,
// list and page instead of the tables.
//
// The entry is kept in two parallel arrays: tPlantNumbers holds the numbers
// and flags a search scan reads for every plant (plain data, no strings), and
// tPlantTexts holds the names and codes that are read only for the plants
// that are shown. Both are indexed by plant number; entry 0 is never a plant.
// Plant numbers and record numbers are 32-bit throughout.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <vector>

struct tPlantNumbers {
    int Number = 0;    // record number of the VGPLNAME record; 0 = no such plant
    int AltNumber = 0; // the plant number that stands at this position in name order
    int NewNumber = 0; // plant number that replaces this plant (XREF); 0 = none
    int DescrNo = 0;   // record number of the VGDESCR record; 0 = none
    int SaleCount = 0; // sum of the plant's sales counts
    int BaseNo = 0;    // plant number of the base species; 0 = none
    int LabelNo = 0;   // record number in VGLABEL; 0 = none
    int NotesNo = 0;   // record number in VGNOTES; 0 = none
    int APNI_id = 0;   // national plant name index identifier (TAXON_ID)
    int ACRA_id = 0;   // cultivar registration identifier
    bool PhotoFlag = false;   // PHOTO is "Y"
    bool DescrFlag = false;   // DESCR is "Y": the plant has a good description
    bool DigitalFlag = false; // a digital photo exists (photo counts)
    char PubCode = 0;         // first character of Name_Pub, 0 when it is empty
};

struct tPlantTexts {
    QString Genus = QStringLiteral("Z~~~");   // sorts last while unused
    QString Species = QStringLiteral("~~~~");
    QString SortSpecies; // sorting form of the species part; empty when equal to Species
    QString CommonName;
    QString Synonym;
    QString Name_Sts = QStringLiteral("0");
    QString Name_Type = QStringLiteral("0");
    QString Name_Var = QStringLiteral("0");
    QString Name_Pub = QStringLiteral("0");
    QString Update; // YYYY/MM/DD
};

// One VGPLNAME record as the name rules read it.
struct tVGPLname {
    int Plant_No = 0;
    bool PhotoFlag = false;
    bool DescrFlag = false;
    QString Name_Sts, Name_Type, Name_Var, Name_Pub;
    QString Genus, Punct_1, Species, Punct_2, AddName_1, Punct_3, AddName_2, Punct_4, Status;
    int Xref = 0;
    int BaseNo = 0;
    int APNI_id = 0;
    int ACRA_id = 0;
    QString Update;
};

// Data that other parts derive from the names (folded copies for the name
// searches, the species words of the sounds-like search). The table keeps it
// and drops it with its look-up indexes, whenever its texts may have changed.
class TPlantTableCache {
public:
    virtual ~TPlantTableCache() = default;
};
enum tPlantCacheSlot { pcNameSearch = 0, pcLikeWords = 1, pcClosestNames = 2, pcSlotCount = 3 };

// The current plant, as taken from a Summary List line.
struct tPlantInfo {
    int PlantNumber = 0;
    int Description = 0;
    QString PlantName;
    QString DescFlag;
    QString Name_Sts, Name_Type, Name_Var, Name_Pub;
};

class TPlantTable {
public:
    TPlantTable();

    // Entries first..last become empty; first 0 discards the whole table
    // first. The table then has last + 1 entries.
    void InitPlantTable(int first, int last);
    void Clear(); // no entries, MaxPlantNo 0

    int MaxPlantNo() const { return m_maxPlantNo; }
    void SetMaxPlantNo(int n)
    {
        m_maxPlantNo = n;
        dropDerived();
    }
    // The table's highest index (entries minus one); -1 when there are none.
    int HighIndex() const { return static_cast<int>(m_numbers.size()) - 1; }

    bool IsValidPlantRange(int p) const { return p >= 1 && p <= m_maxPlantNo && p <= HighIndex(); }
    bool IsValidPlantNo(int p) const { return IsValidPlantRange(p) && m_numbers[static_cast<std::size_t>(p)].Number != 0; }

    // Raw access. Numbers() points at HighIndex() + 1 entries for hot loops.
    const tPlantNumbers *Numbers() const { return m_numbers.data(); }
    tPlantNumbers &At(int p) { return m_numbers[static_cast<std::size_t>(p)]; }
    const tPlantNumbers &At(int p) const { return m_numbers[static_cast<std::size_t>(p)]; }
    tPlantTexts &Texts(int p) { return m_texts[static_cast<std::size_t>(p)]; }
    const tPlantTexts &Texts(int p) const { return m_texts[static_cast<std::size_t>(p)]; }
    bool InTable(int p) const { return p >= 0 && p <= HighIndex(); }

    // Changing a name code through this keeps the scan's PubCode in step.
    void SetNameCodes(int p, const QString &sts, const QString &type, const QString &var, const QString &pub);
    // An old name (a valid NewNumber) without a base plant, name service id or
    // register id of its own takes them from the plant that replaces it, so its
    // photos and web lookups reach the current name's. Its own description
    // number and name codes stay: "Best Related Description" chooses between
    // the descriptions, and an old name never claims its new name's status.
    // Made whenever the table is made, so the table is the same whether it was
    // built, loaded from the QuickLoad copy or photo-counted since.
    void ApplyNewNameLinks();
    // After NewNumber or a name of some entry was changed through At() or
    // Texts(), the look-up indexes must be rebuilt.
    void InvalidateIndexes();

    // A derived cache: null until set, and again after InvalidateIndexes,
    // InitPlantTable, Clear, SetMaxPlantNo or a subspecies spelling change.
    // A copy of the table shares the caches until either is invalidated.
    TPlantTableCache *DerivedCache(tPlantCacheSlot slot) const { return m_derived[slot].get(); }
    void SetDerivedCache(tPlantCacheSlot slot, std::shared_ptr<TPlantTableCache> cache) const
    {
        m_derived[slot] = std::move(cache);
    }

    // Name accessors; plants outside the table give empty texts.
    QString GetPlantName(int p) const;        // Genus + " " + Species
    QString GetSortingPlantName(int p) const; // Genus + " " + (SortSpecies or Species), trimmed
    int FindPlantNo(const QString &name) const; // lowest valid plant with exactly that name; 0 if none
    QString GetGenus(int p) const;
    QString GetSpecies(int p) const;
    QString GetCommonName(int p) const;
    QString GetSynonym(int p) const;
    // The plant's common name, then ", " and the common name of its new plant
    // when that is not already contained in it (compared in lower case).
    QString GetAllCommonNames(int p) const;
    // The four name codes; "0" out of range and for an empty or blank code.
    QString GetNameStatus(int p) const;
    QString GetNameType(int p) const;
    QString GetNameVariant(int p) const;
    QString GetNamePublication(int p) const;
    // Name, update date, DescrFlag, PhotoFlag, NewNumber; "???", "????/??/??",
    // false, false, 0 out of range.
    void GetPlantData(int p, QString &name, QString &update, bool &dFlag, bool &pFlag, int &newPlant) const;
    bool HasNewPlant(int p) const;
    // Every plant whose NewNumber is p, in increasing order.
    std::span<const int> WasPlantNumbers(int p) const;
    QString FindWasPlantNumbers(int p) const; // each number followed by a tab
    QString FindWasPlantNames(int p) const;   // each name followed by a tab
    int GetBaseNumber(int p) const;
    QString CreateBasePlantSpecies(int p) const; // the sorting species cut before its first blank
    int GetAPNItaxon(int p) const { return InTable(p) ? At(p).APNI_id : 0; }
    int GetACRAtaxon(int p) const { return InTable(p) ? At(p).ACRA_id : 0; }
    int GetLabelRecordNo(int p) const { return IsValidPlantRange(p) ? At(p).LabelNo : 0; }
    int GetNotesRecordNo(int p) const { return IsValidPlantRange(p) ? At(p).NotesNo : 0; }
    // The plant's own description when its DescrFlag is set, else 0.
    int GetGoodDescrNo(int p) const { return InTable(p) && At(p).DescrFlag ? At(p).DescrNo : 0; }

    // The description to show for a plant and where it came from: " " own,
    // "X" none, ">" its new plant's, "=" another old name's of the same new
    // plant, "<" one of its own old names'. Allocation-free.
    void GetBestDescrNumber(int p, bool bestRelated, int &descNo, char &flag) const
    {
        // Most plants are current names with a description of their own; the
        // searches ask for every plant.
        if (InTable(p)) {
            const tPlantNumbers &n = At(p);
            if (n.DescrFlag && n.DescrNo != 0 && (!bestRelated || n.NewNumber == 0)) {
                descNo = n.DescrNo;
                flag = ' ';
                return;
            }
        }
        relatedDescrNumber(p, bestRelated, descNo, flag);
    }
    // Fills name, description (through GetBestDescrNumber) and the name codes.
    void GetPlantInfo(tPlantInfo &info, bool bestRelated) const;

    // " ssp. " <-> " subsp. " in Species and SortSpecies of every valid plant.
    void VGPLNAMEsubspeciesFormat(int p, bool subsp);
    // Every plant: VGPLNAMEsubspeciesFormat, and the same for CommonName and Synonym.
    void ApplySubspeciesFormat(bool subsp);

    // Sorts the plants by sorting name (ASCII letters without regard to case)
    // into AltNumber and rebuilds the letter index. Unused numbers sort last.
    void CreateSortedNameList();
    // First position in name order for each capital letter A..Z; 1 for
    // letters that begin no name.
    const std::array<int, 26> &LetterIndex() const { return m_letterIndex; }
    // "%0.5d\t%s" lines of every plant 1..MaxPlantNo (menu "Sort Names List").
    QStringList SortNamesList() const;

private:
    void relatedDescrNumber(int p, bool bestRelated, int &descNo, char &flag) const;
    void buildWasIndex() const;
    void buildNameIndex() const;
    void dropDerived() const
    {
        for (auto &c : m_derived)
            c.reset();
    }

    std::vector<tPlantNumbers> m_numbers;
    std::vector<tPlantTexts> m_texts;
    int m_maxPlantNo = 0;
    std::array<int, 26> m_letterIndex{};

    // Look-up indexes, built on first use.
    mutable bool m_wasValid = false;
    mutable std::vector<int> m_wasStart; // plant p's old numbers: m_wasList[m_wasStart[p] .. m_wasStart[p+1])
    mutable std::vector<int> m_wasList;
    mutable bool m_nameValid = false;
    mutable QHash<QString, int> m_nameIndex;
    mutable std::array<std::shared_ptr<TPlantTableCache>, pcSlotCount> m_derived;
};
