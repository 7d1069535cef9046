// A small database of the project's own making for the database layer's
// tests: the tables with the fields the program reads, rows given per plant.
#pragma once

#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace dbfixture {

using testsupport::makeTable;

// One row of the VGPLNAME table. The constructor takes the name parts, XREF and DESCR. PHOTO,
// NAME_PUB, BASE_NO, UPD and NAME_STS keep their defaults unless a test sets the members after
// construction.
struct Plant {
    Plant(int no_, QByteArray genus_, QByteArray species_, QByteArray punct1_ = {}, QByteArray punct2_ = {},
          QByteArray add1_ = {}, QByteArray punct3_ = {}, QByteArray add2_ = {}, QByteArray punct4_ = {}, int xref_ = 0,
          bool descr_ = true)
        : no(no_), genus(genus_), species(species_), punct1(punct1_), punct2(punct2_), add1(add1_), punct3(punct3_),
          add2(add2_), punct4(punct4_), xref(xref_), descr(descr_)
    {
    }
    // Also gives TAXON_ID, written as ten times this number.
    int no = 0;
    QByteArray genus;
    QByteArray species;
    QByteArray punct1, punct2, add1, punct3, add2, punct4;
    // Zero is written as an empty field, not "0"; BASE_NO below is treated the same way.
    int xref = 0;
    bool descr = true;
    bool photo = false;
    QByteArray pub = "1";
    int baseNo = 0;
    // Written into the 'D' field UPD in the YYYYMMDD form.
    QByteArray upd = "20240517";
    QByteArray sts = "1";
};

// One row of the VGDESCR table, keyed by the plant number it describes.
struct Descr {
    Descr(int plant_, QByteArray common_ = {}, QByteArray syn_ = {}, QByteArray height_ = {}, QByteArray width_ = {},
          QByteArray c11_ = {}, QByteArray c12_ = {})
        : plant(plant_), common(common_), syn(syn_), height(height_), width(width_), c11(c11_), c12(c12_)
    {
    }
    int plant = 0;
    QByteArray common;
    QByteArray syn;
    QByteArray height, width, c11, c12;
};

// The fields must stay in the same order and count (21) as the values plantRow builds, since rows
// are matched to fields by position. NAME_TYPE and NAME_VAR always get "0", and STATUS always gets
// "A".
inline const QList<DBFFieldDef> &plnameFields()
{
    // Built once on first use; the returned reference stays valid for the whole run.
    static const QList<DBFFieldDef> f = {
        {"PLANT_NO", 'N', 5, 0},   {"XREF", 'N', 5, 0},       {"BASE_NO", 'N', 5, 0},     {"TAXON_ID", 'N', 8, 0},
        {"ACRA_ID", 'N', 6, 0},    {"PHOTO", 'C', 1, 0},      {"DESCR", 'C', 1, 0},       {"NAME_STS", 'C', 1, 0},
        {"NAME_TYPE", 'C', 1, 0},  {"NAME_VAR", 'C', 1, 0},   {"NAME_PUB", 'C', 1, 0},    {"GENUS", 'C', 20, 0},
        {"PUNCT_1", 'C', 3, 0},    {"SPECIES", 'C', 25, 0},   {"PUNCT_2", 'C', 3, 0},     {"ADD_NAME_1", 'C', 30, 0},
        {"PUNCT_3", 'C', 3, 0},    {"ADD_NAME_2", 'C', 30, 0}, {"PUNCT_4", 'C', 3, 0},    {"STATUS", 'C', 1, 0},
        {"UPD", 'D', 8, 0},
    };
    return f;
}

inline QList<QByteArray> plantRow(const Plant &p)
{
    // For example, Plant{3, "Acacia", "pycnantha", "", "", "subsp petiolaris"} gives "3", "", "",
    // "30", "", "N", "Y", "1", "0", "0", "1", "Acacia", and then the name parts, with the rest at
    // their defaults.
    return {QByteArray::number(p.no), p.xref ? QByteArray::number(p.xref) : QByteArray(), p.baseNo ? QByteArray::number(p.baseNo) : QByteArray(),
            QByteArray::number(p.no * 10), QByteArray(), p.photo ? "Y" : "N", p.descr ? "Y" : "N", p.sts, "0", "0", p.pub,
            p.genus, p.punct1, p.species, p.punct2, p.add1, p.punct3, p.add2, p.punct4, "A", p.upd};
}

inline const QList<DBFFieldDef> &descrFields()
{
    // Eight fields matched by position to descrRow's eight values.
    static const QList<DBFFieldDef> f = {
        {"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 60, 0}, {"SYN", 'C', 60, 0}, {"PL_HT", 'C', 10, 0},
        {"PL_WI", 'C', 10, 0},   {"C1_1", 'C', 10, 0},   {"C1_2", 'C', 10, 0}, {"C2", 'C', 20, 0},
    };
    return f;
}

inline QList<QByteArray> descrRow(const Descr &d)
{
    // Every row gets C2 "1A", which writeSample's code table lists as C2_1A.
    return {QByteArray::number(d.plant), d.common, d.syn, d.height, d.width, d.c11, d.c12, "1A"};
}

inline const QList<DBFFieldDef> &desCodeFields()
{
    // Rows given to writeCodes must hold these two values in this order. The same holds for notes,
    // labels and sales, whose rows the tests write out raw against the field lists below.
    static const QList<DBFFieldDef> f = {{"C_CODE", 'C', 5, 0}, {"DESCRIPT", 'C', 40, 0}};
    return f;
}

inline const QList<DBFFieldDef> &notesFields()
{
    static const QList<DBFFieldDef> f = {
        {"PLANT_NO", 'N', 5, 0}, {"VALID", 'C', 1, 0},    {"UPD", 'D', 8, 0},      {"VERSION", 'N', 3, 0},
        {"TEXT_1", 'C', 250, 0}, {"TEXT_2", 'C', 250, 0}, {"TEXT_3", 'C', 250, 0}, {"TEXT_4", 'C', 250, 0},
        {"TEXT_5", 'C', 250, 0}, {"TEXT_6", 'C', 250, 0},
    };
    return f;
}

inline const QList<DBFFieldDef> &labelFields()
{
    static const QList<DBFFieldDef> f = {
        {"PLANT_NO", 'N', 5, 0}, {"VALID", 'C', 1, 0},   {"NAME", 'C', 40, 0},   {"COMMON", 'C', 40, 0},
        {"DATA_1", 'C', 40, 0},  {"DATA_2", 'C', 40, 0}, {"DATA_3", 'C', 40, 0}, {"DATA_4", 'C', 40, 0},
    };
    return f;
}

inline const QList<DBFFieldDef> &salesFields()
{
    static const QList<DBFFieldDef> f = {{"PLANT_NO", 'N', 5, 0},   {"PRICE_1_NO", 'N', 5, 0}, {"PRICE_2_NO", 'N', 5, 0},
                                         {"PRICE_3_NO", 'N', 5, 0}, {"PRICE_4_NO", 'N', 5, 0}};
    return f;
}

// Sets a file's modification time (to make a table look re-saved).
inline bool setFileTime(const QString &file, const QDateTime &when)
{
    // The file must open for writing, because the time is set through an open file. The result is
    // false when either the open or the setting fails.
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// Records what a load shows.
class RecordingHost : public TDatabaseHost {
public:
    // Each method counts or keeps what it is sent, so a test can check what a load reported and
    // how often.
    void Pump() override { ++pumps; }
    void Progress(int, const QString &) override { ++progress; }
    void Advisory(const QString &text) override { advisories << text; }
    void ErrorBox(const QString &text, int) override { errorBoxes << text; }
    void WarningBox(const QString &text, int) override { warningBoxes << text; }
    // The table events share one list, so their order can be checked, e.g. "sized 4" followed by
    // "built".
    void PlantTableBuilt() override { events << QStringLiteral("built"); }
    void QuickLoadAccepted() override { events << QStringLiteral("quickload"); }
    void PlantTableSized(int n) override { events << QStringLiteral("sized %1").arg(n); }

    int pumps = 0;
    int progress = 0;
    QStringList advisories, errorBoxes, warningBoxes, events;
};

// A test database in a temporary folder, with a cache folder of its own.
class DbTest : public ::testing::Test {
protected:
    // A failed assertion ends SetUp, and with it the test. Both folders end in a slash. The date
    // source is fixed at 3 February 2031, the same day open() gives as Today, so date-dependent
    // results repeat from run to run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.path() + "/db/";
        cache = dir.path() + "/cache/";
        QDir().mkpath(db);
        QDir().mkpath(cache);
        engine.SetDateSource([](int &y, int &m, int &d) { y = 2031, m = 2, d = 3; });
    }

    void writePlants(const QList<Plant> &plants)
    {
        QList<QList<QByteArray>> rows;
        for (const Plant &p : plants)
            rows << plantRow(p);
        makeTable(engine, db, VGPLNAME, plnameFields(), rows);
    }
    void writeDescrs(const QList<Descr> &descrs)
    {
        QList<QList<QByteArray>> rows;
        for (const Descr &d : descrs)
            rows << descrRow(d);
        makeTable(engine, db, VGDESCR, descrFields(), rows);
    }
    void writeCodes(const QList<QList<QByteArray>> &rows) { makeTable(engine, db, DES_CODE, desCodeFields(), rows); }
    void writeNotes(const QList<QList<QByteArray>> &rows) { makeTable(engine, db, VGNOTES, notesFields(), rows); }
    void writeLabels(const QList<QList<QByteArray>> &rows) { makeTable(engine, db, VGLABEL, labelFields(), rows); }
    void writeSales(const QList<QList<QByteArray>> &rows) { makeTable(engine, db, VGSALTOT, salesFields(), rows); }
    void writeGenusFam(const QByteArray &text) { ASSERT_TRUE(testsupport::writeFile(db + "GenusFam.txt", text)); }

    // The usual small database: four plants, three descriptions, codes, families.
    void writeSample()
    {
        // Four plants with no plant 4. Plant 2 puts quote marks around its second part. Plant 3
        // repeats plant 1's genus and species and adds a subspecies. Plant 5 is marked without a
        // description and is given no VGDESCR row.
        writePlants({
            {1, "Acacia", "pycnantha"},
            {2, "Grevillea", "Robyn Gordon", "'", "'"},
            {3, "Acacia", "pycnantha", "", "", "subsp petiolaris"},
            {5, "Banksia", "serrata", "", "", "", "", "", "", 0, false},
        });
        // Plant 2 has a description row whose fields are all empty.
        writeDescrs({{1, "Golden Wattle", "", "4-8", "3-6"}, {2, "", ""}, {3, "(Hills Golden Wattle)", "A. petiolaris"}});
        writeCodes({{"C2_1A", "Tree"}, {"C2_1B", "Shrub"}});
        writeGenusFam("Acacia\tMimosaceae\nBanksia\tProteaceae\nGrevillea\tProteaceae\n");
    }

    // A fresh start of the program on the same folders.
    std::unique_ptr<TPlantDatabase> open(TRecordingServices &s)
    {
        // Only sets the folders and a fixed Today; the database is not loaded here, which is left
        // to the caller.
        auto d = std::make_unique<TPlantDatabase>(s, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = db;
        o.CacheFolder = cache;
        o.Today = [] { return QDate(2031, 2, 3); };
        d->SetOptions(o);
        return d;
    }

    // The folder where this database's caches go (a folder of its own inside
    // the cache folder, since the tables are not in the cache folder itself).
    QString dbCache()
    {
        // A throwaway database with services of its own, used only to ask where the caches of
        // these folders go.
        TRecordingServices s;
        TPlantDatabase d(s, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = db;
        o.CacheFolder = cache;
        d.SetOptions(o);
        return d.DatabaseCacheFolder();
    }

    // QTemporaryDir removes the folder, and so the test database and caches, when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString db, cache;
    // The same engine writes the tables and reads them in every database that open() creates.
    TDBFEngine engine;
    TRecordingServices services;
};

inline bool hasLineStartingWith(const QStringList &lines, const QString &start)
{
    // Gives false for an empty list.
    for (const QString &l : lines)
        if (l.startsWith(start))
            return true;
    return false;
}

} // namespace dbfixture
