// The application and file information report: its file lines (present,
// missing, either side of 99,999 bytes) at a fixed time, the release text of
// a version, the plant counts, and the whole report over a small folder with
// its separators and marker lines.
#include "TestSupport.h"

#include "PlantTableFixture.h"
#include "core/dbf/DBFEngine.h"
#include "core/help/FileReport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

// Every test file gets this modification time, so the expected lines can spell out the time stamp.
const QDateTime kFixed(QDate(2026, 3, 7), QTime(9, 5, 1));

// Writes a file of the given size filled with 'x', then reopens it to set its modification time.
// An ASSERT failing inside this void helper returns only from the helper, not from the calling
// test.
void writeSized(const QString &name, qint64 bytes)
{
    ASSERT_TRUE(writeFile(name, QByteArray(bytes, 'x')));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kFixed, QFileDevice::FileModificationTime));
}

} // namespace

// Sizes up to 99999 are shown in bytes. From 100000 up they are shown in Kbytes, rounded up:
// 100000/1024 is about 97.7 and shows as 98, and 5*1024*1024+1 is just over 5120 K and shows as
// 5121. A name longer than the name column is followed by two spaces.
TEST(FileReportLines, ShowPresentAndMissingFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    struct tCase {
        const char *name;
        qint64 bytes; // -1: no file
        const char *line;
    } cases[] = {
        {"Small.dbf", 0, "++++ Small.dbf       07/Mar/2026 @ 09:05:01      0 bytes ++++"},
        {"Edge.dbf", 99999, "++++ Edge.dbf        07/Mar/2026 @ 09:05:01  99999 bytes ++++"},
        {"Over.dbf", 100000, "++++ Over.dbf        07/Mar/2026 @ 09:05:01     98 Kbytes ++++"},
        {"Big.dat", 5 * 1024 * 1024 + 1, "++++ Big.dat         07/Mar/2026 @ 09:05:01   5121 Kbytes ++++"},
        {"A_very_long_file_name.txt", 12, "++++ A_very_long_file_name.txt  07/Mar/2026 @ 09:05:01     12 bytes ++++"},
        {"Gone.txt", -1, "XXXX Could not find Gone.txt XXXX"},
    };
    for (const tCase &c : cases) {
        // A row of -1 makes no file, so it gets the "Could not find" line.
        if (c.bytes >= 0)
            writeSized(folder + c.name, c.bytes);
        EXPECT_EQ(ReportFileLine(folder, QLatin1String(c.name)), QLatin1String(c.line)) << c.name;
    }
    // Found whatever the letter case of its name, and listed as it is named.
    writeSized(folder + "VGtitles.dat", 40);
    EXPECT_EQ(ReportFileLine(folder, "VGTitles.dat"), "++++ VGtitles.dat    07/Mar/2026 @ 09:05:01     40 bytes ++++");
}

TEST(FileReportLines, ReleaseOfAVersion)
{
    struct tCase {
        const char *version, *release, *database;
    } cases[] = {
        {"2024.3.2.17", "March 2024 (Update #2)", "17"},
        {"2024.3.0.17", "March 2024 ", "17"},
        {"2025.12.1.4", "December 2025 (Update #1)", "4"},
        {"0.1.0.0", "January 0 ", "0"},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(ReportReleaseText(QLatin1String(c.version)), QLatin1String(c.release)) << c.version;
        EXPECT_EQ(ReportDatabaseVersion(QLatin1String(c.version)), QLatin1String(c.database)) << c.version;
    }
    // Day and month are shown as two digits and a short month name, then '@' and a 24-hour time.
    EXPECT_EQ(ReportDateTime(kFixed), "07/Mar/2026 @ 09:05:01");
    EXPECT_EQ(ReportSeparator(), QString(71, '_'));
}

// The fields appear right-aligned in the order given, with negative values keeping their sign. A
// true last flag shows as [*] after the index.
TEST(FileReportLines, MonitorLine)
{
    tReportMonitor m{0, 0, 1920, 1080, 96, 100, true};
    EXPECT_EQ(ReportMonitorLine(0, m), "  #0 [*]       0     0    1920    1080   96   100%");
    m = {1920, -200, 1280, 1024, 144, 150, false};
    EXPECT_EQ(ReportMonitorLine(1, m), "  #1        1920  -200    1280    1024  144   150%");
}

namespace {

// Each test gets a temporary application folder with an empty Data folder, and a report whose
// paths point into it. DBFInitAll is pointed at that Data folder, where no table exists.
class FileReportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString app() const { return dir.path() + "/"; }
    tFileReport report;

    void SetUp() override
    {
        QDir().mkpath(app() + "Data");
        report.now = kFixed;
        report.health = "Good";
        report.system = "Some System 1.0";
        report.userName = "gardener";
        report.computerName = "shed";
        report.version = "2024.3.2.17";
        report.dbfVersion = "2.23";
        report.appDir = app();
        report.programFile = "plantora";
        report.helpFile = "plantora.qhc";
        report.mainRoot = app() + "Photos/";
        report.userRoot = app() + "My Photos/";
        report.dbPath = app() + "Data/";
        report.datPath = app() + "Data/";
        report.dictPath = app() + "Dictionaries/";
        report.modePage = "Quick Searches";
        report.quickPage = "Basic (F4)";
        report.criteriaPage = "Form";
        // The expected percentages below are of 557: 40 gives 7.2% and 300 gives 53.9%.
        report.counts = {557, 500, 557, 540, 17, 40, 300};
        DBFInitAll(report.dbPath);
    }
};

} // namespace

// The program, the version file and a two-tip tips file exist, but the help files, the thumbnails,
// the tables and the dictionaries do not. The report must name each missing one and must not keep
// the Good health status it was given.
TEST_F(FileReportTest, WritesItsSectionsAndMarkers)
{
    ASSERT_TRUE(writeFile(app() + "plantora", "program"));
    ASSERT_TRUE(writeFile(app() + "Plantora.ver", "2024.3.2.17\r\nhttp://example.org/PlantoraSetup.zip\r\n"));
    ASSERT_TRUE(writeFile(app() + "PlantoraTips.txt", "*One\n*Two\n"));
    const QStringList lines = FileInformationReport(report, true, QString());

    EXPECT_EQ(lines.first(), "Plantora Application & File Information: 07/Mar/2026 @ 09:05:01");
    // The underline under the heading matches the heading's length.
    EXPECT_EQ(lines.at(1), QString(lines.first().size(), '='));
    EXPECT_EQ(lines.last(), ReportSeparator());
    const auto has = [&lines](const QString &line) { return lines.contains(line); };
    // VGplname.dbf is missing: whatever the caller judged, not Good.
    EXPECT_TRUE(has("Plantora Health Status \"Fair\""));
    EXPECT_TRUE(has("O/S UserName: gardener"));
    EXPECT_TRUE(has("Plantora Release: March 2024 (Update #2)"));
    EXPECT_TRUE(has("DataBase Version: 17"));
    EXPECT_TRUE(has("No Command Switches: "));
    EXPECT_TRUE(has("App'n Skin Style: n/a"));
    EXPECT_TRUE(has("Max Plant Number:      557"));
    EXPECT_TRUE(has("Plants w/o Descr:       40 (7.2%)"));
    EXPECT_TRUE(has("Plants with Photo:     300 (53.9%)"));
    EXPECT_TRUE(has("XXXX Could not find plantora.qhc XXXX"));
    EXPECT_TRUE(has("XXXX Could not find plantora.qch XXXX"));
    EXPECT_TRUE(has("XXXX Could not find plantora-thumbs XXXX"));
    EXPECT_TRUE(has("XXXX Could not find VGplname.dbf XXXX"));
    // The tips file has two lines starting with '*', so two tips are counted.
    EXPECT_TRUE(has("----     2 Tips in File Located in:  " + app()));
    EXPECT_TRUE(has("xxxx       Offline Dictionaries Path not Found!"));
    // Each missing table is named once; the optional and unused ones only as not needed.
    EXPECT_EQ(lines.filter("VGplname.dbf").size(), 1);
    EXPECT_TRUE(has("---- Not there, not needed: VGgrower.dbf, VGlog.dbf, VGplsale.dbf, VGsaltot.dbf"));
    // salesLoaded is false, so the sales totals table appears only in the not-needed line.
    EXPECT_EQ(lines.filter("VGsaltot.dbf").size(), 1); // no sales loaded
    EXPECT_EQ(lines.filter("Could not find VGgrower.dbf").size(), 0);
    EXPECT_TRUE(has("---- Quick Page: Basic (F4)"));
    EXPECT_TRUE(has("VVVV Downloaded Version File (Plantora.ver) Information VVVV"));
    EXPECT_TRUE(has("     http://example.org/PlantoraSetup.zip"));
    // No sales count line is written while sales are not loaded.
    EXPECT_FALSE(has("Sales Plant Count:       0"));
}

// Zero counts mark the maximum with "(!)" and add the severe-problems line. Each argument keeps
// its own leading space, so two spaces come before /Sales.
TEST_F(FileReportTest, FlagsAnEmptyDatabaseAndWritesOneSeparatorBetweenReports)
{
    report.counts = {};
    report.arguments = {"/Log", " /Sales "};
    // With sales loaded, the missing sales table becomes a "Could not find" line, still named only
    // once.
    report.salesLoaded = true;
    QStringList page = FileInformationReport(report, true, QString());
    EXPECT_NE(page.first(), ReportSeparator());
    EXPECT_TRUE(page.contains("Max Plant Number:        0 (!)"));
    EXPECT_TRUE(page.contains("!!!! Severe Database Problems: Count(s) < 1 !!!!"));
    EXPECT_TRUE(page.contains("Command Switches: /Log  /Sales"));
    EXPECT_TRUE(page.contains("xxxx Tips: File not Found!"));
    EXPECT_TRUE(page.contains("Sales Plant Count:       0"));
    EXPECT_TRUE(page.contains("XXXX Could not find VGsaltot.dbf XXXX"));
    EXPECT_EQ(page.filter("VGsaltot.dbf").size(), 1);

    // Again on the same page: no second separator; after other lines: one.
    const QStringList again = FileInformationReport(report, false, page.last());
    EXPECT_NE(again.first(), ReportSeparator());
    const QStringList afterOther = FileInformationReport(report, false, "12:00:00.0 #0001 something");
    EXPECT_EQ(afterOther.first(), ReportSeparator());
}

// Only what is wrong is shown as a warning.
TEST(FileReportLines, OnlyWhatIsWrongIsAProblem)
{
    const struct {
        const char *line;
        bool problem;
    } cases[] = {
        {"XXXX Could not find VGlabel.dbf XXXX", true},
        {"xxxx Tips: File not Found!", true},
        {"!!!! Severe Database Problems: Count(s) < 1 !!!!", true},
        {"Max Plant Number:        0 (!)", true},
        {"NoFile Error: Could not access: /data/VGdescr.dbf", true},
        {"O/S UserName: ???", true},
        {"Plantora Health Status \"Fair\"", true},
        {"Plantora Health Status \"Good\"", false},
        {"O/S UserName: gardener", false},
        {"Max Plant Number:      557", false},
        {"---- Not there, not needed: VGgrower.dbf, VGlog.dbf", false},
        {"#### DBpath Files: /data/", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportLineIsProblem(QString::fromLatin1(c.line)), c.problem) << c.line;
}

TEST(FileReportCounts, CountCurrentOldAndPhotos)
{
    TPlantTable t;
    // 1 current, 2 old (renamed to 1), 3 current without a description, 5
    // current with a photo; 4 is an unused number.
    planttablefixture::fillPlants(t, {{1, "Acacia", "pycnantha"},
                                      {2, "Acacia", "petiolaris", {}, {}, 1},
                                      {3, "Banksia", "marginata", {}, {}, 0, false},
                                      {5, "Correa", "reflexa"}});
    // Plant 5 is the only one flagged with a photo.
    t.At(5).DigitalFlag = true;
    // The 9 and 4 passed in come back unchanged as descrRecords and activePlants; the other counts
    // come from the table.
    const tReportPlantCounts c = CountReportPlants(t, 9, 4);
    // The highest number in use is 5, even though 4 is absent.
    EXPECT_EQ(c.maxPlantNo, 5);
    EXPECT_EQ(c.descrRecords, 9);
    EXPECT_EQ(c.activePlants, 4);
    // Plants 1, 3 and 5 are current and only 2 is old; 3 also counts as without a description.
    EXPECT_EQ(c.current, 3);
    EXPECT_EQ(c.old, 1);
    EXPECT_EQ(c.withoutDescr, 1);
    EXPECT_EQ(c.withPhoto, 1);
}
