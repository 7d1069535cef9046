// A small plant database for the search tests, written with the project's
// own table writer and loaded the way the program loads it.
//
// Plant numbers are out of name order on purpose:
//   10 Acacia pycnantha      tree 1A, sandy 3A, height 4-8m
//    3 Banksia serrata       shrub 1D, damp soils 3B (no water code), height 2m
//    7 Correa alba           no form code, flowers in three seasons
//    1 Dodonaea viscosa      shrub 1D, water low 9A, prickly (warning 1A)
//    5 Eremophila glabra     replaced by plant 6
//    6 Eremophila maculata   shrub and groundcover 1D1B
//    2 Grevillea rosmarinifolia  no description
//    4 Hakea laurina         shrub 1D, publication "0" (VGS only), declared (status 5), poisonous
//
// SampleSearchTest: a search run over the sample database beside the
// program, with the criteria index loaded, for the tests that compare what
// the index answers with what the scan lists.
#pragma once

#include "SampleDbFixture.h"
#include "SearchSet.h"
#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"
#include "core/index/CriteriaIndex.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchHost.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"

#include <QDir>

#include <memory>

namespace searchfixture {

struct PlantRow {
    int no;
    const char *genus;
    const char *species;
    bool descr;
    const char *pub;
    int xref;
    const char *sts;
};

struct DescrRow {
    int plant;
    const char *common, *syn, *height, *c11, *c2, *c3, *c4, *cb;
};

inline const QList<PlantRow> &plants()
{
    static const QList<PlantRow> p = {
        {10, "Acacia", "pycnantha", true, "1", 0, "1"},   {3, "Banksia", "serrata", true, "1", 0, "1"},
        {7, "Correa", "alba", true, "1", 0, "1"},         {1, "Dodonaea", "viscosa", true, "1", 0, "1"},
        {5, "Eremophila", "glabra", true, "1", 6, "1"},   {6, "Eremophila", "maculata", true, "1", 0, "1"},
        {2, "Grevillea", "rosmarinifolia", false, "1", 0, "1"}, {4, "Hakea", "laurina", true, "0", 0, "5"},
    };
    return p;
}

// Record n of VGDESCR is descrs()[n - 1].
inline const QList<DescrRow> &descrs()
{
    static const QList<DescrRow> d = {
        {10, "Golden Wattle", "", "4-8m", "", "1A", "", "3A", ""},
        {3, "Old Man Banksia", "Banksia serrulata", "2m", "", "1D", "", "3B", ""},
        {7, "White Correa", "", "", "", "", "7A7B7C", "", ""},
        {1, "Hop Bush", "", "", "<1m", "1D", "", "9A", "1A"},
        {5, "Emu Bush", "", "", "", "1D", "", "", ""},
        {6, "Spotted Emu Bush", "", "", "", "1D1B", "", "", ""},
        {4, "", "", "", "", "1D", "", "", "1B"},
    };
    return d;
}

class SearchDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/db/";
        cache = dir.path() + "/cache/";
        QDir().mkpath(folder);
        QDir().mkpath(cache);
        writeTables();
        db = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cache;
        o.Today = [] { return QDate(2031, 2, 3); };
        db->SetOptions(o);
        ASSERT_EQ(db->LoadDescriptionCodes(), 0);
        ASSERT_EQ(db->CreateVGPlNameTable(), 0);
        ASSERT_EQ(db->DescrSizes(), 0);
        ASSERT_EQ(boxes.Fill(db->DescrCodes(), services), TCriteriaBoxes::bfOK);
        services.health.SetHealthOK();
        services.logLines.clear();
        services.processMessages.clear();
    }

    void writeTables()
    {
        using testsupport::makeTable;
        const QList<DBFFieldDef> plname = {
            {"PLANT_NO", 'N', 5, 0},  {"XREF", 'N', 5, 0},      {"BASE_NO", 'N', 5, 0},    {"TAXON_ID", 'N', 8, 0},
            {"ACRA_ID", 'N', 6, 0},   {"PHOTO", 'C', 1, 0},     {"DESCR", 'C', 1, 0},      {"NAME_STS", 'C', 1, 0},
            {"NAME_TYPE", 'C', 1, 0}, {"NAME_VAR", 'C', 1, 0},  {"NAME_PUB", 'C', 1, 0},   {"GENUS", 'C', 20, 0},
            {"PUNCT_1", 'C', 3, 0},   {"SPECIES", 'C', 25, 0},  {"PUNCT_2", 'C', 3, 0},    {"ADD_NAME_1", 'C', 30, 0},
            {"PUNCT_3", 'C', 3, 0},   {"ADD_NAME_2", 'C', 30, 0}, {"PUNCT_4", 'C', 3, 0},  {"STATUS", 'C', 1, 0},
            {"UPD", 'D', 8, 0},
        };
        QList<QList<QByteArray>> rows;
        for (const PlantRow &p : plants())
            rows << QList<QByteArray>{QByteArray::number(p.no), p.xref ? QByteArray::number(p.xref) : QByteArray(), {}, {},
                                      {}, "N", p.descr ? "Y" : "N", p.sts, "0", "0", p.pub, p.genus, {}, p.species, {}, {},
                                      {}, {}, {}, "A", "20240517"};
        makeTable(engine, folder, VGPLNAME, plname, rows);

        const QList<DBFFieldDef> descr = {
            {"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 40, 0}, {"SYN", 'C', 40, 0}, {"PL_HT", 'C', 10, 0},
            {"PL_WI", 'C', 10, 0},   {"C1_1", 'C', 10, 0},   {"C1_2", 'C', 10, 0}, {"C2", 'C', 20, 0},
            {"C3", 'C', 20, 0},      {"C4", 'C', 20, 0},     {"C6", 'C', 20, 0},  {"CB", 'C', 10, 0},
            {"FL_LE", 'C', 8, 0},    {"FL_DI", 'C', 8, 0},   {"C3_1", 'C', 8, 0}, {"C3_2", 'C', 8, 0},
        };
        rows.clear();
        for (const DescrRow &d : descrs())
            rows << QList<QByteArray>{QByteArray::number(d.plant), d.common, d.syn, d.height, {}, d.c11, {}, d.c2, d.c3, d.c4,
                                      {}, d.cb, {}, {}, {}, {}};
        makeTable(engine, folder, VGDESCR, descr, rows);

        const QList<DBFFieldDef> codes = {{"C_CODE", 'C', 5, 0}, {"DESCRIPT", 'C', 40, 0}};
        makeTable(engine, folder, DES_CODE, codes,
                  {{"C2_1A", "Tree"}, {"C2_1B", "Groundcover"}, {"C2_1C", "Climber"}, {"C2_1D", "Shrub"},
                   {"C3_7A", "Spring"}, {"C3_7B", "Summer"}, {"C3_7C", "Autumn"}, {"C3_7D", "Winter"},
                   {"C4_3A", "Sandy"}, {"C4_3B", "Damp soils"}, {"C4_9A", "Low"}, {"C4_9B", "Medium"},
                   {"C4_9C", "High"}, {"CB_1A", "Prickly"}, {"CB_1B", "Poisonous"}});
    }

    QString descrFile() const { return folder + "VGdescr.dbf"; }

    QTemporaryDir dir;
    QString folder, cache;
    TDBFEngine engine;
    TRecordingServices services;
    std::unique_ptr<TPlantDatabase> db;
    TCriteriaBoxes boxes;
};

// Records what a search shows.
class RecordingHost : public TSearchHost {
public:
    void StatusPanel(int panel, const QString &text) override { panels[panel] = text; }
    void ShowSelectedPlant(const tPlantInfo &plant) override { shown << plant.PlantNumber; }
    void ErrorBox(const QString &text, int help) override
    {
        errorBoxes << text;
        helpContexts << help;
    }
    void SetAppTitle(const QString &title) override { titles << title; }

    QString panels[6];
    QList<int> shown;
    QStringList errorBoxes;
    QList<int> helpContexts;
    QStringList titles;
};

} // namespace searchfixture

// The sample database with its boxes filled, a Normal run that lists every
// match without showing one (no sales filter), and the criteria index
// loaded.
class SampleSearchTest : public SampleDatabaseTest, protected tSearchSet {
protected:
    void SetUpSample() override
    {
        services.health.SetHealthOK();
        ASSERT_EQ(boxes.Fill(db->DescrCodes(), services), TCriteriaBoxes::bfOK);
        StartRun(*db, services);
        ASSERT_TRUE(LoadIndex(*db));
    }
};
