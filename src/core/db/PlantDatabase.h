// TPlantDatabase: the database as the main window and plantora-query see it.
//
// It owns the plant table, the description codes, the genera and families,
// the description size table and the side-table links, and loads them the
// way the form preparation does (description codes, genera and families,
// the plant table from the QuickLoad copy or from the tables, sorted names,
// side tables, sizes). Everything is reported through TAppServices (log
// lines, numbered messages, health problems); progress and the few plain
// message boxes go through TDatabaseHost (a TStatusHost), whose defaults do
// nothing.
//
// Caches belong to one database. The caches of the database in the cache
// folder itself (the usual <app>/Data/) live there as they always have; the
// caches of any other database folder live in a folder of their own,
// <cache>/Caches/<name>-<hash of the database path>/, with the same file
// names and formats. Changing the data source therefore never shows another
// database's genera, families or plants. A program that must not write into
// the application's folder names another root for those folders
// (ForeignCacheRoot), or works without caches at all (NoCache).
#pragma once

#include "core/base/AppServices.h"
#include "core/base/StatusHost.h"
#include "core/dbf/DBFEngine.h"
#include "core/db/DescrCodes.h"
#include "core/db/DescrPass.h"
#include "core/db/GenusFamilies.h"
#include "core/db/PlantTable.h"
#include "core/db/QuickLoad.h"
#include "core/db/SideTables.h"
#include "core/db/SizeCache.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// What only a long load shows while it runs, beyond the status panels,
// progress, boxes and log page every long operation reports through
// (TStatusHost). The main window implements it; tests and the command line
// can use the do-nothing defaults.
class TDatabaseHost : public TStatusHost {
public:
    // Called between records: the window processes pending events when due
    // (a TPacedPump). A load has no run state, so it has no run control.
    virtual void Pump() {}
    // The plant table has its final size: the plant number page label and
    // the Summary List's plant array follow it.
    virtual void PlantTableSized(int /*maxPlantNo*/) {}
    // After the plant pass of a full build, before the QuickLoad copy is
    // written: the photo counts run on request (they set DigitalFlag).
    virtual void PlantTableBuilt() {}
    // After a QuickLoad copy was accepted: the daily photo count check and
    // the optional clearing of the log page.
    virtual void QuickLoadAccepted() {}
};

struct tPlantDatabaseOptions {
    QString DatabaseFolder;         // the tables; stored with a trailing "/"
    QString CacheFolder;            // <app>/Data/ in the program
    bool SubspFormat = true;        // menu "subsp." (true) or "ssp."
    bool AllDescriptions = false;   // switch "Desc" answered Yes
    int UpdateRate = 100;           // progress every this many records
    // The caches of a database other than the one in CacheFolder go to
    // <ForeignCacheRoot>/<name>-<hash>/; empty: <CacheFolder>/Caches/.
    QString ForeignCacheRoot;
    // Everything is built from the tables and kept in memory: no QuickLoad
    // copy, size cache, Genera.dat or Families.dat is read, written or deleted.
    bool NoCache = false;
    std::function<QDate()> Today;   // the date written into notes; today by default
    // The code page every table is read in, for a database whose language
    // driver bytes are wrong ("1252", "437", "windows-1250"); empty, or a name
    // no codec knows, leaves each table the one its header names.
    QString CodePage;
    // This program writes notes: a complete note record left past the
    // header's count (a copy ended between the two writes) is taken into the
    // count at load. A reader only reads such records and leaves the file be.
    bool WritesNotes = false;
};

class TPlantDatabase {
public:
    explicit TPlantDatabase(TAppServices &services, TDBFEngine &engine = DBFEngine());
    ~TPlantDatabase();
    TPlantDatabase(const TPlantDatabase &) = delete;
    TPlantDatabase &operator=(const TPlantDatabase &) = delete;

    void SetOptions(const tPlantDatabaseOptions &options);
    const tPlantDatabaseOptions &Options() const { return m_options; }
    // Points the table slots at another folder (InitDatabaseFiles).
    int SetDatabaseFolder(const QString &folder);
    QString DatabaseFolder() const { return m_options.DatabaseFolder; }
    void SetHost(TDatabaseHost *host); // nullptr: the do-nothing host
    void SetUpdateRate(int rate);

    TAppServices &Services() { return m_services; }
    TDBFEngine &Engine() { return m_engine; }

    // The folder of this database's caches (Genera.dat, Families.dat,
    // VGqryQL.dat, VGsizes.dat); created on first write. Empty with NoCache.
    QString DatabaseCacheFolder() const;

    // --- Loading ---------------------------------------------------------
    // VGDESCR, VGPLNAME and DES_CODE all exist in the database folder.
    bool DatabaseFilesPresent() const;
    // The data side of the form preparation: with the three tables present,
    // description codes, genera and families, the plant table (QuickLoad or
    // full build, sorted names, side tables) and the size table; without
    // them health problem 7 and Major. Returns 0, or the first failure's code.
    int Load();
    // "1195: NoFile Error: VGDESCR not found in <folder>" on the log page for
    // each of the three tables the folder lacks.
    void ReportMissingTables(const QString &folder);
    // "1197: Damaged header: ..." for each table whose header claims more
    // records than its file holds (every reader reads only those held).
    void CheckTableHeaders();
    int LoadDescriptionCodes();
    int PrepareGENERA();
    // 0 built or unchanged, 3 no plant found, other: the table code.
    int CreateVGPlNameTable();
    // The size table: kept from the build's own pass, else read from the
    // size cache VGsizes.dat when it was made from VGDESCR as it is now,
    // else built from VGDESCR and the cache rewritten.
    int DescrSizes();
    // Offered every VGDESCR record whenever the plant table or the size table
    // is built from the table; shared, so that either side may go first.
    void SetDescrPassReader(std::shared_ptr<TDescrPassReader> reader) { m_descrPass = std::move(reader); }
    // The menu "Resynchronise Tables" after its question: deletes the
    // QuickLoad copy and the genus and family caches; the caller saves the
    // preferences and restarts.
    void ResynchroniseTables();
    // Forget the remembered table dates: the next CreateVGPlNameTable builds.
    void ForgetTableDates();

    // --- QuickLoad ---------------------------------------------------------
    // Loads the copy when it matches the tables as they are now (used by
    // CreateVGPlNameTable; a failure leaves the table empty).
    bool ReadQuickLoad(const tQuickLoadExpect &expect);
    bool CreateQuickLoad();
    void DeleteQuickLoad();
    QString QuickLoadFile() const;
    bool LastLoadUsedQuickLoad() const { return m_usedQuickLoad; }

    // --- Size cache ----------------------------------------------------------
    QString SizeCacheFile() const; // VGsizes.dat in DatabaseCacheFolder()
    void DeleteSizeCache();
    bool LastSizesFromCache() const { return m_sizesFromCache; }

    // --- Genera and families ----------------------------------------------
    const TGenusFamilies &Genera() const { return m_genera; }
    // Returns the date to remember in "GenusFamAge".
    int CheckGenusFamAge(int remembered);
    // The same for this database's own caches: the date the caches were last
    // checked against is kept with them (GenusFamAge.dat in the cache
    // folder), so each database is judged by its own GenusFam.txt. Returns
    // the file's date.
    int CheckGenusFamAge();
    QString GenusFamAgeFile() const;
    void DeleteGenusFamFiles();

    // --- Description codes, fields and sizes ---------------------------------
    const TDescrCodes &DescrCodes() const { return m_descrCodes; }
    const TDescrSizesTable &SizesTable() const { return m_sizes; }
    void GetDescrSizes(int index, QString &height, QString &width) const { m_sizes.GetDescrSizes(index, height, width); }
    int GetField(int kind, int recNum, QByteArray &value, const QByteArray &name);
    // A field's bytes as text in the code page of the table of that kind.
    QString FieldString(int kind, QByteArrayView bytes) const;
    QString CommaFilter(const QString &text) const; // with the "FullLog" trace line
    QString DescrSizesFileName() const;              // DescrSizes.txt in the database folder
    bool SaveDescrTables();                          // after the caller's question
    int DescrCount() const { return m_descrCount; }  // VGDESCR records at the last build
    int PlantRecordCount() const { return m_plantRecords; }

    // --- Plant table ---------------------------------------------------------
    TPlantTable &Plants() { return m_plants; }
    const TPlantTable &Plants() const { return m_plants; }
    int MaxPlantNo() const { return m_plants.MaxPlantNo(); }
    bool IsValidPlantRange(int p) const { return m_plants.IsValidPlantRange(p); }
    bool IsValidPlantNo(int p) const { return m_plants.IsValidPlantNo(p); }
    QString GetPlantName(int p) const { return m_plants.GetPlantName(p); }
    QString GetSortingPlantName(int p) const { return m_plants.GetSortingPlantName(p); }
    int FindPlantNo(const QString &name) const { return m_plants.FindPlantNo(name); }
    QString GetGenus(int p) const { return m_plants.GetGenus(p); }
    QString GetSpecies(int p) const { return m_plants.GetSpecies(p); }
    QString GetCommonName(int p) const { return m_plants.GetCommonName(p); }
    QString GetAllCommonNames(int p) const { return m_plants.GetAllCommonNames(p); }
    QString GetSynonym(int p) const { return m_plants.GetSynonym(p); }
    QString GetNameStatus(int p) const { return m_plants.GetNameStatus(p); }
    QString GetNameType(int p) const { return m_plants.GetNameType(p); }
    QString GetNameVariant(int p) const { return m_plants.GetNameVariant(p); }
    QString GetNamePublication(int p) const { return m_plants.GetNamePublication(p); }
    void GetPlantData(int p, QString &name, QString &update, bool &dFlag, bool &pFlag, int &newPlant) const
    {
        m_plants.GetPlantData(p, name, update, dFlag, pFlag, newPlant);
    }
    bool HasNewPlant(int p) const { return m_plants.HasNewPlant(p); }
    QString FindWasPlantNumbers(int p) const { return m_plants.FindWasPlantNumbers(p); }
    QString FindWasPlantNames(int p) const { return m_plants.FindWasPlantNames(p); }
    int GetBaseNumber(int p) const { return m_plants.GetBaseNumber(p); }
    QString CreateBasePlantSpecies(int p) const { return m_plants.CreateBasePlantSpecies(p); }
    int GetAPNItaxon(int p) const { return m_plants.GetAPNItaxon(p); }
    int GetACRAtaxon(int p) const { return m_plants.GetACRAtaxon(p); }
    int GetLabelRecordNo(int p) const { return m_plants.GetLabelRecordNo(p); }
    int GetNotesRecordNo(int p) const { return m_plants.GetNotesRecordNo(p); }
    int GetGoodDescrNo(int p) const { return m_plants.GetGoodDescrNo(p); }
    void GetBestDescrNumber(int p, bool bestRelated, int &descNo, char &flag) const
    {
        m_plants.GetBestDescrNumber(p, bestRelated, descNo, flag);
    }
    void GetPlantInfo(tPlantInfo &info, bool bestRelated) const { m_plants.GetPlantInfo(info, bestRelated); }
    // Position i (1..MaxPlantNo) in name order.
    int AltNumber(int i) const { return m_plants.InTable(i) ? m_plants.At(i).AltNumber : 0; }

    // Read straight from VGPLNAME (with messages 1131/1132, 1111, 1121/1122).
    void ReadVGPLNAMERecord(int p, tVGPLname &rec);
    QString BuildPlantName(int p);
    QString BuildSortingSpecies(int p);

    // The menu "subsp."/"ssp.": applies the spelling to every plant.
    void SetSubspeciesFormat(bool subsp);
    bool SubspeciesFormat() const { return m_options.SubspFormat; }
    void CreateSortedNameList();
    // "Sort Names List": every plant as "%0.5d\t%s" on the log page.
    void SortNamesList();

    // --- Side tables ---------------------------------------------------------
    void CreateSalesData();
    void CreateLabelsData();
    void CreateNotesData();
    int GetSalesSpeciesCount() const { return m_salesSpecies; }
    long long GetSalesTotal() const { return m_salesTotal; }
    void GetLabelRecord(int plant, QStringList &lines);
    // plNumber > 0: the note of that plant; < 0: VGNOTES record -plNumber.
    // Returns the table code (0 also when the plant has no note). `stamp`
    // (when given) receives what WriteNotesRecord checks before it writes.
    int GetNotesRecord(int plNumber, TNotesRec &rec, tNoteStamp *stamp = nullptr);
    // Writes the note of a plant, locked against a second running copy; the
    // record is synced before the header claims it. A failure is reported
    // (message 1303) and leaves every other record, the note's previous text
    // and NotesNo as they were. Returns 0 or the failure's code.
    // With `expected`, the plant's note in the table must still be that one
    // (checked under the lock); otherwise nothing is written, nothing is
    // reported and NotesResult::Changed is returned. `now` (when given)
    // receives the plant's note as the table holds it afterwards: the one
    // written, or the other copy's.
    int WriteNotesRecord(int plNumber, const TNotesRec &rec, const tNoteStamp *expected = nullptr,
                         tNoteStamp *now = nullptr);


    // The highest plant number a build accepts, whatever VGPLNAME's header claims.
    static constexpr int MaxPlantLimit = 3000000;

private:
    void buildFromTables(int plnameRecords, int descrRecords, int limit, std::int32_t descrDate,
                         const tSizeSource &descrSource);
    bool readSizeCache(const tSizeSource &source);
    void writeSizeCache(const tSizeSource &source);
    void linkTable(int kind, int errorNumber, const char *name, int tPlantNumbers::*link);
    int recordsInFileCount(int slot, int claimed) const;
    QString notesLockFile() const;
    tNoteStamp stampOfBuffer(); // the VGNOTES record buffer's note
    // Complete note records right after the first `count` (VGNOTES open).
    int notesOrphanCount(int count);
    void recoverNotesOrphans(int count, int orphans);
    QDate today() const;
    TDatabaseHost &host() { return *m_host; }

    TAppServices &m_services;
    TDBFEngine &m_engine;
    tPlantDatabaseOptions m_options;
    TDatabaseHost m_nullHost;
    TDatabaseHost *m_host = &m_nullHost;

    TPlantTable m_plants;
    TDescrCodes m_descrCodes;
    TGenusFamilies m_genera;
    TDescrSizesTable m_sizes;
    std::shared_ptr<TDescrPassReader> m_descrPass;

    // The table as last built: folder and file dates (remembered only after
    // a build that found plants), record counts.
    QString m_builtFolder;
    std::int32_t m_builtPlnameDate = 0;
    std::int32_t m_builtDescrDate = 0;
    int m_builtCodePages = 0;
    int m_plantRecords = 0;
    int m_descrCount = 0;
    bool m_usedQuickLoad = false;
    // The size table is filled during the description pass of a full build;
    // DescrSizes then has nothing left to read.
    QString m_sizesFolder;
    std::int32_t m_sizesDescrDate = -2;
    int m_sizesCount = -1;
    bool m_sizesFromCache = false;

    int m_salesSpecies = 0;
    long long m_salesTotal = 0;
};
