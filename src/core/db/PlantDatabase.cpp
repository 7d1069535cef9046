/*
 * Loads a plant database of DBF tables through a TDBFEngine and keeps caches of what it builds in
 * a folder chosen per database. Load checks that the three core tables exist and their headers are
 * sound, then loads description codes, genera and families, the plant table and the size table,
 * keeping the first failing code. CreateVGPlNameTable either accepts a QuickLoad copy or builds
 * the plant and size tables from VGPLNAME and VGDESCR in two passes, then writes the caches. It
 * remembers the folder, file dates and code pages it built from, so repeated loads can skip work.
 * Messages go to TAppServices and to the host, which is never null.
 */
#include "core/db/PlantDatabase.h"

#include "core/base/Prompts.h"
#include "core/db/FieldAccess.h"
#include "core/db/PlantNames.h"
#include "core/db/SizeCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// An empty folder stays empty so that folder + file name is a bare file name; otherwise one '/' is
// ensured, e.g. "C:/db" becomes "C:/db/" and "C:/db/" is left as it is.
QString withDelimiter(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// canonicalFilePath is empty for a path that does not exist, so the absolute path is used instead;
// cleanPath drops a trailing '/', so "db/" and "db" compare equal.
QString canonicalFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    const QString c = fi.canonicalFilePath();
    return QDir::cleanPath(c.isEmpty() ? fi.absoluteFilePath() : c);
}

// Used for the one-letter flags, which count as set only when the trimmed text is exactly "Y".
QString trimmedLatin1(const QByteArray &bytes) { return QString::fromLatin1(bytes).trimmed(); }

// The fields of a table resolved once per open; a missing field reads as an
// empty text, or as "???" with one message 1101 per field under "FieldErr".
class TFieldSet {
public:
    // Fields are resolved in the order given, so index i of m_pos matches the i-th name, and
    // callers index with enums written in the same order. Messages 1101 (missing field) and 1102
    // (field of a type that cannot be read) appear only when the FieldErr switch is on. The code
    // page is captured here, so a set keeps the page it was made with.
    TFieldSet(TDBFEngine &engine, TAppServices &services, int slot, std::initializer_list<const char *> names)
        : m_engine(engine), m_slot(slot), m_fieldErr(services.Switches().FieldErr), m_codePage(engine.CodePage(slot))
    {
        for (const char *name : names) {
            const tFieldPos pos = ResolveField(engine, slot, name);
            m_pos.push_back(pos);
            if (!m_fieldErr)
                continue;
            if (!pos.valid())
                services.ShowNumberedError(1101, DBFErrorText(DBFResult::NoField) + QLatin1String(" Error: Could not access Field \"") +
                                                     QLatin1String(name) + QLatin1String("\" in ") + DBFFileName(slot));
            else if (!pos.readable())
                services.LogPageLine(TAppServices::Numbered(1102, QLatin1String("Unknown field \"") +
                                                                      QChar(QLatin1Char(pos.type)) +
                                                                      QLatin1String("\" in record 0")));
        }
    }
    QByteArray get(int i) const
    {
        const tFieldPos &pos = m_pos[static_cast<std::size_t>(i)];
        if (pos.readable())
            return FieldBytes(m_engine, m_slot, pos);
        return m_fieldErr ? QByteArrayLiteral("???") : QByteArray();
    }
    // The field as text, in the table's code page.
    QString text(int i) const { return FieldText(m_codePage, get(i)); }

private:
    TDBFEngine &m_engine;
    int m_slot;
    bool m_fieldErr;
    // A copy taken at construction; a later code-page override does not reach a set that already
    // exists.
    TDBFCodePage m_codePage;
    std::vector<tFieldPos> m_pos;
};

// The order must match the names in plnameFields, because readPlname indexes the set with these
// values.
enum PlnameField {
    fPlantNo, fXref, fBaseNo, fTaxonId, fAcraId, fPhoto, fDescr, fNameSts, fNameType, fNameVar, fNamePub,
    fGenus, fPunct1, fSpecies, fPunct2, fAddName1, fPunct3, fAddName2, fPunct4, fStatus, fUpd,
};

// Each call resolves the fields again and, under FieldErr, repeats the field messages. That
// includes the calls made for a single record by ReadVGPLNAMERecord and BuildSortingSpecies.
TFieldSet plnameFields(TDBFEngine &engine, TAppServices &services)
{
    return TFieldSet(engine, services, VGPLNAME,
                     {"PLANT_NO", "XREF", "BASE_NO", "TAXON_ID", "ACRA_ID", "PHOTO", "DESCR", "NAME_STS", "NAME_TYPE",
                      "NAME_VAR", "NAME_PUB", "GENUS", "PUNCT_1", "SPECIES", "PUNCT_2", "ADD_NAME_1", "PUNCT_3",
                      "ADD_NAME_2", "PUNCT_4", "STATUS", "UPD"});
}

// Numbers are parsed from the raw bytes. Flags are true only for "Y". Texts are decoded in the
// table's code page. Punct_4 and Status keep only their first character.
void readPlname(const TFieldSet &f, tVGPLname &rec)
{
    rec.Plant_No = DBFDigitsToInt(f.get(fPlantNo));
    rec.PhotoFlag = trimmedLatin1(f.get(fPhoto)) == QLatin1String("Y");
    rec.DescrFlag = trimmedLatin1(f.get(fDescr)) == QLatin1String("Y");
    rec.Name_Sts = f.text(fNameSts);
    rec.Name_Type = f.text(fNameType);
    rec.Name_Var = f.text(fNameVar);
    rec.Name_Pub = f.text(fNamePub);
    rec.Genus = f.text(fGenus);
    rec.Punct_1 = f.text(fPunct1);
    rec.Species = f.text(fSpecies);
    rec.Punct_2 = f.text(fPunct2);
    rec.AddName_1 = f.text(fAddName1);
    rec.Punct_3 = f.text(fPunct3);
    rec.AddName_2 = f.text(fAddName2);
    rec.Punct_4 = f.text(fPunct4).left(1);
    rec.Status = f.text(fStatus).left(1);
    rec.Xref = DBFDigitsToInt(f.get(fXref));
    rec.BaseNo = DBFDigitsToInt(f.get(fBaseNo));
    rec.APNI_id = DBFDigitsToInt(f.get(fTaxonId));
    rec.ACRA_id = DBFDigitsToInt(f.get(fAcraId));
    rec.Update = f.text(fUpd);
}

} // namespace

TPlantDatabase::TPlantDatabase(TAppServices &services, TDBFEngine &engine) : m_services(services), m_engine(engine) {}

TPlantDatabase::~TPlantDatabase() = default;

// An unknown code-page name clears the override, so each table's own page applies. UpdateRate is
// kept at least 1 because the build loops take r % rate. The engine is re-initialised only when
// the folder changes: the old value was stored with its delimiter, so "C:/db" after "C:/db/" is no
// change.
void TPlantDatabase::SetOptions(const tPlantDatabaseOptions &options)
{
    const QString oldFolder = m_options.DatabaseFolder;
    m_options = options;
    bool known = false;
    const TDBFCodePage chosen = TDBFCodePage::ForName(options.CodePage, &known);
    m_engine.SetCodePageOverride(known ? std::optional<TDBFCodePage>(chosen) : std::nullopt);
    m_options.DatabaseFolder = withDelimiter(options.DatabaseFolder);
    m_options.CacheFolder = withDelimiter(options.CacheFolder);
    m_options.ForeignCacheRoot = withDelimiter(options.ForeignCacheRoot);
    m_options.UpdateRate = std::max(1, options.UpdateRate);
    if (m_options.DatabaseFolder != oldFolder)
        m_engine.InitAll(m_options.DatabaseFolder);
}

// Unlike SetOptions, this always re-initialises the engine and returns its code.
int TPlantDatabase::SetDatabaseFolder(const QString &folder)
{
    m_options.DatabaseFolder = withDelimiter(folder);
    return m_engine.InitAll(m_options.DatabaseFolder);
}

// Passing null installs m_nullHost, so host() always has an object to call.
void TPlantDatabase::SetHost(TDatabaseHost *host) { m_host = host ? host : &m_nullHost; }

// Clamped to 1 for the same reason as in SetOptions: the rate is used as a modulus.
void TPlantDatabase::SetUpdateRate(int rate) { m_options.UpdateRate = std::max(1, rate); }

// The injectable Today function lets a caller fix the date; without it the system date is used.
QDate TPlantDatabase::today() const { return m_options.Today ? m_options.Today() : QDate::currentDate(); }

// NoCache gives an empty folder. No cache folder means the caches sit beside the tables, and a
// cache folder that is the database folder is used as it is. Any other database gets its own
// subfolder: up to 32 letters, digits, '-' or '_' of its last path part, then 12 hex digits of the
// SHA-1 of its canonical path. For example "/data/Plants 2" becomes <root>Plants2-<12 hex>/. The
// hash keeps apart two databases whose folders share a name.
QString TPlantDatabase::DatabaseCacheFolder() const
{
    if (m_options.NoCache)
        return QString();
    const QString cache = m_options.CacheFolder;
    const QString db = m_options.DatabaseFolder;
    if (cache.isEmpty())
        return db;
    if (db.isEmpty())
        return cache;
    const QString dbPath = canonicalFolder(db);
    if (dbPath == canonicalFolder(cache))
        return cache;
    QString name;
    for (QChar c : QFileInfo(dbPath).fileName())
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
    name = name.left(32);
    const QByteArray hash = QCryptographicHash::hash(dbPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString root = m_options.ForeignCacheRoot.isEmpty() ? cache + QLatin1String("Caches/") : m_options.ForeignCacheRoot;
    return root + (name.isEmpty() ? QString() : name + QLatin1Char('-')) +
           QString::fromLatin1(hash) + QLatin1Char('/');
}

// With NoCache the cache folder is empty, so this would be a bare file name; the callers check
// NoCache before using it.
QString TPlantDatabase::QuickLoadFile() const { return DatabaseCacheFolder() + QuickLoadFileName; }

QString TPlantDatabase::SizeCacheFile() const { return DatabaseCacheFolder() + SizeCacheFileName; }

// Only the three core tables are required; sales, labels and notes are optional.
bool TPlantDatabase::DatabaseFilesPresent() const
{
    const QString db = m_options.DatabaseFolder;
    return QFileInfo::exists(db + DBFFileName(VGDESCR)) && QFileInfo::exists(db + DBFFileName(VGPLNAME)) &&
           QFileInfo::exists(db + DBFFileName(DES_CODE));
}

// --- Loading --------------------------------------------------------------------------

void TPlantDatabase::ReportMissingTables(const QString &folder)
{
    // Each missing core table gets its own 1195 line, e.g. "VGPLNAME not found in <folder>".
    // isFile means a directory with that name also counts as missing.
    for (const int kind : {VGPLNAME, VGDESCR, DES_CODE}) {
        if (QFileInfo(folder + DBFFileName(kind)).isFile())
            continue;
        host().ShowLogPage();
        m_services.LogPageLine(TAppServices::Numbered(
            1195, DBFErrorText(DBFResult::NoFile) + QLatin1String(" Error: ") +
                      DBFFileName(kind).section(QLatin1Char('.'), 0, 0).toUpper() + QLatin1String(" not found in ") +
                      folder));
    }
}

// A table that cannot be opened is skipped here without a message. The header's record count is
// compared with what RecordCount finds, and only an over-claim is logged. For example, a header of
// 5000 over a file holding 4980 reads "claims 5000 records, the file holds 4980; 4980 are read".
// Every table is closed again.
void TPlantDatabase::CheckTableHeaders()
{
    for (const int kind : {VGPLNAME, VGDESCR, DES_CODE, VGSALTOT, VGLABEL, VGNOTES, VGPLSALE}) {
        if (m_engine.OpenReadOnly(kind) != 0) {
            m_engine.Close(kind);
            continue;
        }
        const tDBFcollection *s = m_engine.Slot(kind);
        const int claimed = s->DBHeader.rec.Recs;
        int held = 0;
        m_engine.RecordCount(kind, held);
        m_engine.Close(kind);
        if (claimed <= held)
            continue;
        host().ShowLogPage();
        m_services.LogPageLine(TAppServices::Numbered(
            1197, QStringLiteral("Damaged header: %1 claims %2 records, the file holds %3; %3 are read")
                      .arg(DBFFileName(kind).section(QLatin1Char('.'), 0, 0).toUpper())
                      .arg(claimed)
                      .arg(held)));
    }
}

// A missing core table stops everything with NoFile and a major health problem. Otherwise all four
// steps run even after one fails, and only the first nonzero code is returned. The order matters:
// DescrSizes relies on m_descrCount, which CreateVGPlNameTable sets.
int TPlantDatabase::Load()
{
    if (!DatabaseFilesPresent()) {
        ReportMissingTables(m_options.DatabaseFolder);
        m_services.Health().SetHealthProbs(hpNoDbfFiles);
        m_services.Health().SetHealthMajor();
        return DBFResult::NoFile;
    }
    CheckTableHeaders();
    int first = 0;
    auto keep = [&first](int code) {
        if (first == 0)
            first = code;
    };
    keep(LoadDescriptionCodes());
    keep(PrepareGENERA());
    keep(CreateVGPlNameTable());
    keep(DescrSizes());
    return first;
}

int TPlantDatabase::LoadDescriptionCodes() { return m_descrCodes.LoadDescriptionCodes(m_engine, m_services); }

// Under NoCache the cache folder is empty, and the genus and family lists then stay in memory
// only.
int TPlantDatabase::PrepareGENERA()
{
    return m_genera.PrepareGENERA(m_engine, m_services, host(), m_options.DatabaseFolder, DatabaseCacheFolder());
}

// An empty m_builtFolder fails the skip test in CreateVGPlNameTable, so the next call rebuilds
// whatever the dates are.
void TPlantDatabase::ForgetTableDates()
{
    m_builtFolder.clear();
    m_builtPlnameDate = m_builtDescrDate = 0;
}

// A file date of -1 counts as unchanged, so a table whose date cannot be read does not force a
// rebuild. Both code pages are packed into one number; for example pages 1252 and 437 give
// 125200437. A change in either page therefore forces a rebuild.
int TPlantDatabase::CreateVGPlNameTable()
{
    m_services.LogMessage(QStringLiteral("* * CreateVGPlNameTable; Started"));
    const QString db = m_options.DatabaseFolder;
    const std::int32_t plnameDate = FileAge(db + DBFFileName(VGPLNAME));
    const std::int32_t descrDate = FileAge(db + DBFFileName(VGDESCR));
    // The dates are remembered only after a build that found plants, and only
    // for the folder it read: a failed build, or other tables, always build.
    const int codePages = m_engine.CodePage(VGPLNAME).Number() * 100000 + m_engine.CodePage(VGDESCR).Number();
    if (!m_builtFolder.isEmpty() && m_builtFolder == db && (plnameDate == m_builtPlnameDate || plnameDate == -1) &&
        (descrDate == m_builtDescrDate || descrDate == -1) && codePages == m_builtCodePages)
        return 0;

    // Shows the log page, records the health problem as major and returns the engine's code
    // unchanged.
    auto openFailure = [this](int code, int number, const char *table, int problem) {
        host().ShowLogPage();
        m_services.LogPageLine(TAppServices::Numbered(number, DBFErrorText(code) + QLatin1String(" Error: Could not access ") +
                                                                  QLatin1String(table)));
        m_services.Health().SetHealthProbs(problem);
        m_services.Health().SetHealthMajor();
        return code;
    };
    // Taken before a record is read: a table changed during the build leaves
    // a size cache that no later start accepts.
    const tSizeSource descrSource = SizeSourceOf(db + DBFFileName(VGDESCR));
    int plnameRecords = 0;
    // If VGDESCR fails to open, VGPLNAME is closed as well, so neither table is left open after a
    // failure.
    int code = m_engine.OpenCount(VGPLNAME, DBFReadOnly, plnameRecords);
    if (code != 0) {
        m_engine.Close(VGPLNAME);
        return openFailure(code, 1191, "VGPLNAME", hpNoPlname);
    }
    int descrRecords = 0;
    code = m_engine.OpenCount(VGDESCR, DBFReadOnly, descrRecords);
    if (code != 0) {
        m_engine.Close(VGPLNAME);
        m_engine.Close(VGDESCR);
        return openFailure(code, 1192, "VGDESCR", hpNoDescr);
    }
    plnameRecords = recordsInFileCount(VGPLNAME, plnameRecords);
    descrRecords = recordsInFileCount(VGDESCR, descrRecords);
    m_plantRecords = plnameRecords;
    m_descrCount = descrRecords;
    // The build's own limit, also after a rejected QuickLoad copy.
    const int limit = static_cast<int>(
        std::clamp<qint64>(qint64(plnameRecords) * 3 / 2, 1000, qint64(MaxPlantLimit)));

    // A QuickLoad copy is checked against these values: table dates, limit, record counts,
    // subspecies format and code pages.
    tQuickLoadExpect expect;
    expect.plnameDate = plnameDate;
    expect.descrDate = descrDate;
    expect.tableLimit = limit;
    expect.plnameCount = plnameRecords;
    expect.descrCount = descrRecords;
    expect.subsp = m_options.SubspFormat;
    expect.plnameCodePage = m_engine.CodePage(VGPLNAME).Number();
    expect.descrCodePage = m_engine.CodePage(VGDESCR).Number();
    m_usedQuickLoad = ReadQuickLoad(expect);
    if (m_usedQuickLoad)
        m_plants.ApplyNewNameLinks(); // a copy may have been written before the links were made
    else
        buildFromTables(plnameRecords, descrRecords, limit, descrDate, descrSource);

    m_engine.Close(VGPLNAME);
    m_engine.Close(VGDESCR);

    // No plant was accepted. Code 3 is returned and the built dates are not stored, so the next
    // call tries again.
    if (m_plants.MaxPlantNo() <= 0) {
        m_services.LogMessage(QStringLiteral("* * CreateVGPlNameTable; Encountered Error(s)"));
        m_services.Health().SetHealthProbs(hpNoNameTable);
        m_services.Health().SetHealthMajor();
        return 3;
    }
    // The host is told the table size before the sorted list and the sales, label and notes data
    // are made from the table. The subspecies format is applied last, to the finished names.
    host().PlantTableSized(m_plants.MaxPlantNo());
    CreateSortedNameList();
    host().ClearStatusPanels();
    CreateSalesData();
    CreateLabelsData();
    CreateNotesData();
    m_plants.ApplySubspeciesFormat(m_options.SubspFormat);
    m_services.LogMessage(QStringLiteral("* * CreateVGPlNameTable; Finished"));
    // Stored only after success, which is what allows the early return at the top of this method.
    m_builtFolder = db;
    m_builtPlnameDate = plnameDate;
    m_builtDescrDate = descrDate;
    m_builtCodePages = codePages;
    return 0;
}

// Fills the plant table from VGPLNAME, then links descriptions and fills the size table in one
// pass over VGDESCR. The size cache is written only when every record could be read, and QuickLoad
// is written only when plants were found.
void TPlantDatabase::buildFromTables(int plnameRecords, int descrRecords, int limit, std::int32_t descrDate,
                                     const tSizeSource &descrSource)
{
    TDatabaseHost &h = host();
    const int rate = m_options.UpdateRate;
    const bool subsp = m_options.SubspFormat;

    // Plant pass: one entry per VGPLNAME record, the name assembled once.
    h.ProgressStart(limit);
    h.Advisory(QStringLiteral("WAIT: Building Plant List Table"));
    // The table is sized to the limit while reading; MaxPlantNo is lowered to the highest plant
    // actually seen once the pass ends.
    m_plants.InitPlantTable(0, limit);
    m_plants.SetMaxPlantNo(limit);
    const TFieldSet plname = plnameFields(m_engine, m_services);
    int highest = 0;
    tVGPLname rec;
    // Records are numbered from 1. Progress and a pump come every rate records, e.g. at 100, 200
    // and so on with a rate of 100.
    for (int r = 1; r <= plnameRecords; ++r) {
        if (r % rate == 0) {
            h.Progress(r, QString::number(r));
            h.StatusPanel(0, QLatin1String("VGplname: ") + QString::number(r));
            h.Pump();
        }
        if (m_engine.ReadRecord(VGPLNAME, r) != 0)
            continue; // deleted and unreadable records are skipped silently
        readPlname(plname, rec);
        const int p = rec.Plant_No;
        // Plant numbers outside 1..limit are skipped. Zero or negative numbers are skipped
        // silently, and positive ones are logged as 1194 with record:plant.
        if (p < 1 || p > limit) {
            if (p > 0)
                m_services.LogPageLine(TAppServices::Numbered(
                    1194, QStringLiteral("VGPLNAME Plant Number out of Range: %1:%2").arg(r).arg(p)));
            continue;
        }
        tPlantNumbers &n = m_plants.At(p);
        // A nonzero Number means an earlier record already claimed this plant. The first record
        // wins and the later one is logged as 1193.
        if (n.Number != 0) {
            m_services.LogPageLine(
                TAppServices::Numbered(1193, QStringLiteral("Duplicate VGPLNAME ptr. New: %1 Old:%2").arg(p).arg(n.Number)));
            continue;
        }
        // Number and AltNumber hold the VGPLNAME record number, which ReadVGPLNAMERecord later
        // uses to re-read the record; NewNumber comes from XREF.
        n.Number = r;
        n.AltNumber = r;
        n.NewNumber = rec.Xref;
        n.BaseNo = rec.BaseNo;
        n.APNI_id = rec.APNI_id;
        n.ACRA_id = rec.ACRA_id;
        n.PhotoFlag = rec.PhotoFlag;
        n.DescrFlag = rec.DescrFlag;
        tPlantTexts &t = m_plants.Texts(p);
        SplitPlantName(AssemblePlantName(rec), t.Genus, t.Species);
        m_plants.SetNameCodes(p, rec.Name_Sts, rec.Name_Type, rec.Name_Var, rec.Name_Pub);
        const QString sorting = AssembleSortingSpecies(rec);
        // A sorting form is stored only when it differs from the displayed species; an empty value
        // means "same as Species".
        t.SortSpecies = sorting == t.Species ? QString() : sorting;
        t.Update = FormatUpdate(rec.Update);
        highest = std::max(highest, p);
    }
    h.ProgressDone();
    m_plants.SetMaxPlantNo(highest);
    h.StatusPanel(0, QLatin1String("VGplname: ") + QString::number(plnameRecords));

    // Description pass: each plant's description, common name and synonym;
    // the size table is filled from the same reads.
    h.ProgressStart(descrRecords);
    h.Advisory(QStringLiteral("WAIT: Linking Descriptions"));
    m_sizes.Reset(descrRecords);
    enum { dPlantNo, dCommon, dSyn, dHeight, dWidth, dC11, dC12 };
    // The names must follow the order of the enum above.
    const TFieldSet descr(m_engine, m_services, VGDESCR, {"PLANT_NO", "COMMON", "SYN", "PL_HT", "PL_WI", "C1_1", "C1_2"});
    TAppServices *trace = m_services.Switches().FullLog ? &m_services : nullptr;
    // With the Last switch a repeated description moves DescrNo to the later record; without it
    // the first is kept. Both cases log plant, earlier record and new record as 1195.
    const bool last = m_services.Switches().Last;
    int described = 0;
    int readFailures = 0;
    TDescrPassReader *const pass = m_descrPass.get();
    if (pass)
        pass->DescrPassBegin(m_engine, descrRecords);
    for (int r = 1; r <= descrRecords; ++r) {
        // Unlike the plant pass, this pass pumps on every record.
        h.Pump();
        if (r % rate == 0) {
            h.Progress(r, QString::number(r));
            h.StatusPanel(1, QLatin1String("VGdescr: ") + QString::number(r));
        }
        tDescrSizes sizes;
        const int code = m_engine.ReadRecord(VGDESCR, r);
        // The reader sees every record, with a null buffer for those that failed.
        if (pass)
            pass->DescrPassRecord(r, code, code == 0 ? m_engine.RecordBuffer(VGDESCR) : nullptr);
        // A record that cannot be read still gets a size entry, with PlantNo -1. Deleted records
        // are not counted as failures; any other failure prevents the size cache from being
        // written, so the cache never holds a partly read table.
        if (code != 0) {
            sizes.PlantNo = -1;
            m_sizes.Set(r, sizes);
            if (code != DBFResult::Deleted)
                ++readFailures;
            continue;
        }
        // A size entry is made for every readable record, even when its plant number is out of
        // range or the plant takes no description.
        const QByteArray plantNo = descr.get(dPlantNo);
        TDescrSizesTable::SizeTexts(descr.get(dHeight), descr.get(dWidth), descr.get(dC11), descr.get(dC12),
                                    sizes.HeightStr, sizes.WidthStr, trace);
        sizes.PlantNo = TDescrSizesTable::EntryPlantNo(plantNo);
        m_sizes.Set(r, sizes);

        const int p = DBFDigitsToInt(plantNo);
        if (!m_plants.IsValidPlantRange(p))
            continue;
        tPlantNumbers &n = m_plants.At(p);
        // Only plants flagged with DESCR "Y" take a description, unless AllDescriptions is set.
        if (!n.DescrFlag && !m_options.AllDescriptions)
            continue;
        if (n.DescrNo != 0) {
            const int earlier = n.DescrNo;
            if (last)
                n.DescrNo = r;
            m_services.LogPageLine(TAppServices::Numbered(
                1195, QLatin1String("Repeat Descr: ") + QString::asprintf("%4d: %4d; %4d ", p, earlier, r) +
                          m_plants.GetPlantName(p)));
            continue;
        }
        n.DescrNo = r;
        tPlantTexts &t = m_plants.Texts(p);
        t.CommonName = CleanCommonName(descr.text(dCommon), subsp);
        t.Synonym = CleanCommonName(descr.text(dSyn), subsp);
        ++described;
    }
    if (pass)
        pass->DescrPassEnd();
    h.ProgressDone();
    // Marks the sizes as built for this folder, date and count, so the DescrSizes step of Load
    // returns at once.
    m_sizesFolder = m_options.DatabaseFolder;
    m_sizesDescrDate = descrDate;
    m_sizesCount = descrRecords;
    m_sizesFromCache = false;
    if (readFailures == 0)
        writeSizeCache(descrSource);
    m_plants.InvalidateIndexes();
    m_plants.ApplyNewNameLinks();

    m_services.LogPageLine(QString());
    m_services.LogPageLine(QStringLiteral("Database Statistics"));
    m_services.LogPageLine(QStringLiteral("-------------------"));
    // This is the number of VGPLNAME records, not of accepted plants.
    m_services.LogPageLine(QString::asprintf("%5d  PLANTs found", plnameRecords));
    m_services.LogPageLine(QString::asprintf("%5d  DESCRiptions", described));
    h.PlantTableBuilt();
    if (m_plants.MaxPlantNo() > 0)
        CreateQuickLoad();
    h.ProgressDone();
}

// Three sources are tried in order: the sizes already filled for the same folder, date and count;
// the size cache file; and a pass over VGDESCR. m_descrCount > 0 keeps an empty or unopened table
// from taking the first path. The cache is rewritten only after a pass with no read failures.
int TPlantDatabase::DescrSizes()
{
    const QString descrFile = m_options.DatabaseFolder + DBFFileName(VGDESCR);
    const std::int32_t descrDate = FileAge(descrFile);
    if (m_descrCount > 0 && m_sizesCount == m_descrCount && m_sizesFolder == m_options.DatabaseFolder &&
        m_sizesDescrDate == descrDate) {
        // Filled by the build's own pass over VGDESCR, or already loaded.
        m_services.LogMessage(QStringLiteral("* * DescrSizes: Started"));
        m_services.LogMessage(QStringLiteral("* * DescrSizes: Finished"));
        return 0;
    }
    const tSizeSource source = SizeSourceOf(descrFile);
    m_sizesFromCache = readSizeCache(source);
    if (m_sizesFromCache) {
        m_sizesFolder = m_options.DatabaseFolder;
        m_sizesDescrDate = descrDate;
        m_sizesCount = m_descrCount;
        return 0;
    }
    const int code = m_sizes.DescrSizes(m_engine, m_services, m_descrCount, m_descrPass.get());
    if (code == 0) {
        m_sizesFolder = m_options.DatabaseFolder;
        m_sizesDescrDate = descrDate;
        m_sizesCount = m_descrCount;
        if (m_sizes.ReadFailures() == 0)
            writeSizeCache(source);
    }
    return code;
}

// A cache is used only with caching on, a positive record count and a valid source. A missing file
// is silent; a stale or damaged one is logged before the table is read instead.
bool TPlantDatabase::readSizeCache(const tSizeSource &source)
{
    // The "FullLog" trace of the size texts needs them made from the table.
    if (m_options.NoCache || m_descrCount <= 0 || !source.valid() || m_services.Switches().FullLog)
        return false;
    const tSizeCacheResult result = ReadSizeCacheFile(SizeCacheFile(), source, m_descrCount, m_sizes);
    if (result == tSizeCacheResult::Loaded) {
        m_services.LogMessage(QStringLiteral("* * DescrSizes: Started"));
        m_services.LogMessage(QStringLiteral("* * * DescrSizes; Read VGsizes.dat"));
        m_services.LogMessage(QStringLiteral("* * DescrSizes: Finished"));
        return true;
    }
    if (result != tSizeCacheResult::Missing)
        m_services.LogMessage(result == tSizeCacheResult::Stale ? QStringLiteral("* * * DescrSizes; VGsizes.dat is out of date")
                                                : QStringLiteral("* * * DescrSizes; VGsizes.dat is damaged"));
    return false;
}

// An invalid source means the table's identity is unknown, so no cache is written that a later
// start could wrongly accept.
void TPlantDatabase::writeSizeCache(const tSizeSource &source)
{
    if (m_options.NoCache || !source.valid())
        return;
    if (!WriteSizeCacheFile(SizeCacheFile(), m_sizes, source))
        m_services.LogMessageForced(QLatin1String("* * DescrSizes; Could not write ") + SizeCacheFile());
}

void TPlantDatabase::DeleteSizeCache()
{
    if (!m_options.NoCache)
        QFile::remove(SizeCacheFile());
}

// Removes every cache and clears the built dates, so the next Load rebuilds everything from the
// tables.
void TPlantDatabase::ResynchroniseTables()
{
    m_services.ShowProcessMessage(mkWarning, clMsgGreen, QStringLiteral("Deleting Table Files!"));
    DeleteQuickLoad();
    DeleteSizeCache();
    DeleteGenusFamFiles();
    ForgetTableDates();
}

// --- QuickLoad ----------------------------------------------------------------------

bool TPlantDatabase::ReadQuickLoad(const tQuickLoadExpect &expect)
{
    // A missing file returns false without a message. BadDescNo shows a warning box and logs 1196;
    // any other rejection logs 1190. In every case except Loaded the caller builds from the
    // tables.
    m_services.LogMessage(QStringLiteral("* * * ReadQuickLoad; Commence"));
    if (m_options.NoCache)
        return false;
    const QString file = QuickLoadFile();
    if (!QFileInfo::exists(file))
        return false;
    const tQuickLoadOutcome out = ReadQuickLoadFile(file, expect, m_plants);
    switch (out.result) {
    case tQuickLoadResult::Loaded:
    case tQuickLoadResult::Missing:
        break;
    case tQuickLoadResult::BadDescNo: {
        const QString text = QString::asprintf("QuickLoad Error - Bad DescNo (%d)", out.badDescNo);
        host().WarningBox(text + QLatin1String("\r\rQuickLoad must be Rebuilt!"), kHelpErrorMessages);
        m_services.LogPageLine(TAppServices::Numbered(1196, text));
        break;
    }
    default:
        m_services.ShowProcessMessage(mkInformation, clMsgPink, QStringLiteral("QuickLoad Failed - Dates/Sizes"));
        m_services.LogPageLine(TAppServices::Numbered(1190, QStringLiteral("QuickLoad Failed - Dates/Sizes")));
        break;
    }
    const bool loaded = out.result == tQuickLoadResult::Loaded;
    if (loaded)
        host().QuickLoadAccepted();
    m_services.LogMessage(QStringLiteral("* * * ReadQuickLoad; Complete"));
    return loaded;
}

// The table dates and code pages are taken at write time and stored with the copy, for
// ReadQuickLoad to check against.
bool TPlantDatabase::CreateQuickLoad()
{
    if (m_options.NoCache)
        return false;
    m_services.LogMessage(QStringLiteral("* * * CreateQuickLoad"));
    m_services.LogPageLine(TAppServices::Numbered(1083, QStringLiteral("Creating QuickLoad File VGqryQL.dat")));
    const QString db = m_options.DatabaseFolder;
    const QString file = QuickLoadFile();
    const bool ok = WriteQuickLoadFile(file, m_plants, FileAge(db + DBFFileName(VGPLNAME)), FileAge(db + DBFFileName(VGDESCR)),
                                       m_engine.CodePage(VGPLNAME).Number(), m_engine.CodePage(VGDESCR).Number());
    if (ok)
        m_services.ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("QuickLoad File Created!"));
    else
        m_services.LogMessageForced(QLatin1String("* * * CreateQuickLoad; Could not write ") + file);
    m_services.LogMessage(QStringLiteral("* * * CreateQuickLoad Complete"));
    return ok;
}

void TPlantDatabase::DeleteQuickLoad()
{
    m_services.LogMessage(QStringLiteral("* DeleteQuickLoad"));
    // Under NoCache nothing is deleted, since the cache folder is empty.
    if (m_options.NoCache)
        return;
    const QString file = QuickLoadFile();
    if (QFileInfo::exists(file) && QFile::remove(file))
        m_services.ShowProcessMessage(mkWarning, clMsgGreen, QStringLiteral("QuickLoad Deleted!"));
}

// --- Genera and families ------------------------------------------------------------

int TPlantDatabase::CheckGenusFamAge(int remembered)
{
    // Under NoCache nothing is deleted; the current date of GenusFam.txt is returned as it is.
    if (m_options.NoCache)
        return GenusFamFileAge(m_options.DatabaseFolder);
    return ::CheckGenusFamAge(m_services, m_options.DatabaseFolder, DatabaseCacheFolder(), remembered);
}

QString TPlantDatabase::GenusFamAgeFile() const
{
    // An empty path here makes ReadNameListFile fail, so the remembered date falls back to the
    // default.
    const QString folder = DatabaseCacheFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String("GenusFamAge.dat");
}

int TPlantDatabase::CheckGenusFamAge()
{
    // Under NoCache nothing is read or written.
    if (m_options.NoCache)
        return GenusFamFileAge(m_options.DatabaseFolder);
    // Nothing remembered reads as 1, which no file date equals: the caches
    // of a database seen for the first time are rebuilt.
    int remembered = 1;
    QStringList lines;
    if (ReadNameListFile(GenusFamAgeFile(), lines) && !lines.isEmpty()) {
        bool ok = false;
        const int value = lines.first().trimmed().toInt(&ok);
        if (ok)
            remembered = value;
    }
    // The date is written back only when it differs from the remembered one, so an unchanged
    // GenusFam.txt causes no write.
    const int age = CheckGenusFamAge(remembered);
    if (age != remembered && !WriteNameListFile(GenusFamAgeFile(), {QString::number(age)}))
        m_services.LogMessageForced(QLatin1String("* CheckGenusFamAge; Could not write ") + GenusFamAgeFile());
    return age;
}

void TPlantDatabase::DeleteGenusFamFiles()
{
    if (!m_options.NoCache)
        ::DeleteGenusFamFiles(m_services, DatabaseCacheFolder());
}

// --- Fields and sizes ------------------------------------------------------------------

QString TPlantDatabase::FieldString(int kind, QByteArrayView bytes) const { return FieldText(m_engine.CodePage(kind), bytes); }

int TPlantDatabase::GetField(int kind, int recNum, QByteArray &value, const QByteArray &name)
{
    return ::GetField(m_engine, m_services, kind, recNum, value, name);
}

QString TPlantDatabase::CommaFilter(const QString &text) const
{
    // The helper takes non-const services, hence the cast in this const method.
    return ::CommaFilter(text, const_cast<TAppServices &>(m_services));
}

// Saved beside the tables, not in the cache folder.
QString TPlantDatabase::DescrSizesFileName() const { return m_options.DatabaseFolder + QLatin1String("DescrSizes.txt"); }

bool TPlantDatabase::SaveDescrTables()
{
    const QString file = DescrSizesFileName();
    const bool ok = m_sizes.Save(file);
    if (!ok)
        m_services.LogMessageForced(QLatin1String("* SaveDescrTables; Could not write ") + file);
    return ok;
}

// --- Names read from VGPLNAME ------------------------------------------------------------

void TPlantDatabase::ReadVGPLNAMERecord(int p, tVGPLname &rec)
{
    // rec is reset first, so every failure leaves a default record; BuildPlantName treats a
    // Plant_No of 0 as a failure. A plant not in the table, or with no record number, gives 1132.
    rec = tVGPLname();
    const int r = m_plants.InTable(p) ? m_plants.At(p).Number : 0;
    if (r < 1) {
        m_services.ShowNumberedError(1132, QString::asprintf("Match not found for plant #%d", p));
        return;
    }
    // The table is closed afterwards only if it was closed before, so a caller that holds it open
    // keeps it open.
    const bool wasOpen = m_engine.Slot(VGPLNAME)->DBopened;
    const int code = m_engine.ReadRecord(VGPLNAME, r);
    if (code != 0) {
        m_services.ShowNumberedError(1131, DBFErrorText(code) + QLatin1String(" Error reading VGPLNAME"));
    } else {
        tVGPLname read;
        readPlname(plnameFields(m_engine, m_services), read);
        // The record's own PLANT_NO must equal p; otherwise the record is not returned.
        if (read.Plant_No != p)
            m_services.ShowNumberedError(1132, QString::asprintf("Match not found for plant #%d", p));
        else
            rec = read;
    }
    if (!wasOpen)
        m_engine.Close(VGPLNAME);
}

QString TPlantDatabase::BuildPlantName(int p)
{
    tVGPLname rec;
    ReadVGPLNAMERecord(p, rec);
    // Any failure in ReadVGPLNAMERecord leaves Plant_No at 0, so a second message follows the
    // first.
    if (rec.Plant_No == 0) {
        m_services.ShowNumberedError(1111, QStringLiteral("File error reading VGPLNAME"));
        return QStringLiteral("File Error???");
    }
    return AssemblePlantName(rec);
}

QString TPlantDatabase::BuildSortingSpecies(int p)
{
    const int r = m_plants.InTable(p) ? m_plants.At(p).Number : 0;
    const bool wasOpen = m_engine.Slot(VGPLNAME)->DBopened;
    // A plant without a record number is reported as a read error without touching the table;
    // errors 1121 and 1122 go to host boxes, not numbered messages.
    const int code = r < 1 ? DBFResult::ReadError : m_engine.ReadRecord(VGPLNAME, r);
    QString result;
    if (code != 0) {
        host().ErrorBox(QLatin1String("1121: ") + DBFErrorText(code) + QLatin1String(" Error reading VGPLNAME"),
                       kHelpErrorMessages);
        result = QStringLiteral("File Error???");
    } else {
        tVGPLname rec;
        readPlname(plnameFields(m_engine, m_services), rec);
        if (rec.Plant_No != p) {
            host().ErrorBox(QStringLiteral("1122: Match not found for plant #%1").arg(p), kHelpErrorMessages);
            result = QStringLiteral("Match Not Found???");
        } else {
            result = AssembleSortingSpecies(rec);
        }
    }
    if (!wasOpen)
        m_engine.Close(VGPLNAME);
    return result;
}

void TPlantDatabase::SetSubspeciesFormat(bool subsp)
{
    m_options.SubspFormat = subsp;
    // The stored names are reformatted at once, not at the next load.
    m_plants.ApplySubspeciesFormat(subsp);
}

void TPlantDatabase::CreateSortedNameList()
{
    m_services.LogMessage(QStringLiteral("* * * CreateSortedNameList; Started"));
    // An empty table logs "Aborted" and builds no list.
    if (m_plants.MaxPlantNo() <= 0) {
        m_services.LogMessage(QStringLiteral("* * * CreateSortedNameList; Aborted"));
        return;
    }
    m_plants.CreateSortedNameList();
    m_services.LogMessage(QStringLiteral("* * * CreateSortedNameList; Finished"));
}

void TPlantDatabase::SortNamesList()
{
    // Each line goes to the log page in the order the plant table gives.
    for (const QString &line : m_plants.SortNamesList())
        m_services.LogPageLine(line);
}
