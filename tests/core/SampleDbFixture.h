// The built sample database loaded for a test: description codes, genera and
// the plant table, with the caches in a folder of the test's own. A test
// without the sample (a build that did not write it) is skipped.
#pragma once

#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "support/RecordingServices.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class SampleDatabaseTest : public ::testing::Test {
protected:
    // Loads the sample, then the test's own SetUpSample; a test whose tables
    // are not there is skipped, and one whose load failed stops here.
    void SetUp() override
    {
        LoadSample(NeededTable());
        if (IsSkipped() || HasFatalFailure())
            return;
        SetUpSample();
    }
    // The table file the tests need besides the plant table.
    virtual const char *NeededTable() const { return "VGdescr.dbf"; }
    // Runs once the sample is loaded.
    virtual void SetUpSample() {}

private:
    // Loads the sample when `needed` (a table file) is there too.
    void LoadSample(const char *needed)
    {
        folder = QStringLiteral(PLANTORA_APP_DIR) + "/Data/";
        if (!QFileInfo::exists(folder + "VGplname.dbf") || !QFileInfo::exists(folder + needed))
            GTEST_SKIP() << "no sample database in " << folder.toStdString();
        ASSERT_TRUE(cache.isValid());
        db = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cache.path() + "/";
        db->SetOptions(o);
        db->SetDatabaseFolder(folder);
        ASSERT_EQ(db->LoadDescriptionCodes(), 0);
        ASSERT_EQ(db->PrepareGENERA(), 0);
        ASSERT_EQ(db->CreateVGPlNameTable(), 0);
        ASSERT_GT(db->MaxPlantNo(), 0);
    }

protected:
    QString folder;
    QTemporaryDir cache;
    TRecordingServices services;
    TDBFEngine engine;
    std::unique_ptr<TPlantDatabase> db; // last: it uses the services and the engine
};
