// The description records of a run read through the engine (a file too large
// for the snapshot) give the same codes as the snapshot, repeated reads of a
// deleted or missing record included.
#include "TestSupport.h"

#include "core/search/CriteriaTest.h"

#include <QTemporaryDir>

namespace {

// Records 1 and 3 live, 2 deleted; record 5 lies beyond the end.
void makeDescriptions(TDBFEngine &engine, const QString &folder)
{
    testsupport::makeTable(engine, folder, VGDESCR, {{"PLANT_NO", 'N', 5, 0}, {"C2", 'C', 20, 0}},
                           {{"1", "1A"}, {"2", "1B"}, {"3", "1C"}});
    const QString file = folder + "/" + DBFFileName(VGDESCR);
    QByteArray bytes = testsupport::readFile(file);
    const int header = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    const int recSize = static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8);
    bytes[header + recSize] = '*';
    ASSERT_TRUE(testsupport::writeFile(file, bytes));
}

} // namespace

TEST(DescrReader, EnginePathAnswersLikeTheSnapshot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TDBFEngine engine;
    makeDescriptions(engine, dir.path());
    ASSERT_FALSE(HasFatalFailure());
    // Each read in turn, the same record twice in a row where it matters.
    const int order[] = {1, 2, 2, 1, 2, 3, 3, 5, 5, 2, 5, 1};
    for (const bool snapshot : {true, false}) {
        engine.InitAll(dir.path());
        TDescrReader reader;
        if (!snapshot)
            reader.SetSnapshotLimit(0);
        ASSERT_EQ(reader.Open(engine), 0);
        EXPECT_EQ(reader.UsesSnapshot(), snapshot);
        const tRecordField c2 = reader.Resolve("C2");
        for (const int n : order) {
            SCOPED_TRACE(testing::Message() << (snapshot ? "snapshot" : "engine") << ", record " << n);
            const int rc = reader.Read(n);
            if (n == 2) {
                EXPECT_EQ(rc, DBFResult::Deleted);
            } else if (n == 5) {
                EXPECT_TRUE(rc == DBFResult::Eof || rc == DBFResult::ReadError) << rc;
            } else {
                ASSERT_EQ(rc, 0);
                int len = 0;
                const char *text = reader.Field(c2, len);
                EXPECT_EQ(QByteArray(text, len).trimmed(), QByteArray(n == 1 ? "1A" : "1C"));
            }
            if (rc != 0) {
                EXPECT_EQ(reader.Record(), nullptr);
            }
        }
        reader.Close();
    }
}
