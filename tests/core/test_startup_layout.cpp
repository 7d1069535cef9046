// Where the programs read and write: a build folder keeps today's layout, an
// installed copy reads its shipped files and writes only into the user's
// XDG folders; the user's first copy of the sample database.
#include "TestSupport.h"

#include "core/startup/PersonalPhotos.h"
#include "core/startup/ProgramLayout.h"
#include "core/startup/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Sets an environment variable for the test's lifetime.
class TEnvValue {
public:
    TEnvValue(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~TEnvValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// A prefix as an installation leaves it: bin/ and share/plantora/.
struct tPrefix {
    QTemporaryDir dir;
    QString bin() const { return dir.path() + "/bin/"; }
    QString share() const { return dir.path() + "/share/plantora/"; }
    tPrefix()
    {
        QDir().mkpath(bin());
        QDir().mkpath(share() + "Data");
    }
};

} // namespace

TEST(ProgramLayout, TheBuildFolderKeepsEverythingBesideTheProgram)
{
    // The build writes its marker beside the executables it makes.
    const tProgramLayout l = tProgramLayout::ForProgramFolder(QStringLiteral(PLANTORA_APP_DIR));
    EXPECT_FALSE(l.installed);
    const QString app = QStringLiteral(PLANTORA_APP_DIR "/");
    EXPECT_EQ(l.appDir, app);
    EXPECT_EQ(l.dataDir, app);
    EXPECT_EQ(l.cacheDir, app);

    const tAppFolders f = tAppFolders::ForLayout(l, app + "plantora");
    EXPECT_EQ(f.dbPath, app + "Data/");
    EXPECT_EQ(f.datPath, app + "Data/");
    EXPECT_EQ(f.userFiles, app + "Data/");
    EXPECT_EQ(f.binDir, app);
    EXPECT_EQ(f.helpFile, app + "plantora.qhc");
}

TEST(ProgramLayout, AnInstalledProgramWritesOnlyIntoTheUsersFolders)
{
    tPrefix prefix;
    ASSERT_TRUE(prefix.dir.isValid());
    QTemporaryDir home;
    const TEnvValue data("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    const TEnvValue cache("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));

    const tProgramLayout l = tProgramLayout::ForProgramFolder(prefix.bin());
    ASSERT_TRUE(l.installed);
    EXPECT_EQ(l.binDir, prefix.bin());
    EXPECT_EQ(l.appDir, prefix.share());
    EXPECT_EQ(l.dataDir, home.path() + "/data/Plantora/");
    EXPECT_EQ(l.cacheDir, home.path() + "/cache/Plantora/");

    const tAppFolders f = tAppFolders::ForLayout(l, prefix.bin() + "plantora");
    EXPECT_EQ(f.dbPath, home.path() + "/data/Plantora/Data/");
    EXPECT_EQ(f.homeDbPath, f.dbPath);
    EXPECT_EQ(f.datPath, home.path() + "/cache/Plantora/");
    EXPECT_EQ(f.userFiles, home.path() + "/data/Plantora/");
    // Shipped files are still read from the prefix.
    EXPECT_EQ(f.photoPath, prefix.share() + "Photos/");
    EXPECT_EQ(f.dictPath, prefix.share() + "Dictionaries/");
    EXPECT_EQ(f.helpFile, prefix.share() + "plantora.qhc");
    for (const QString &written : {f.dbPath, f.datPath, f.dataDir, f.cacheDir, f.userFiles})
        EXPECT_FALSE(written.startsWith(prefix.dir.path())) << qPrintable(written);
}

TEST(ProgramLayout, EachUserHasAPersonalPhotoFolderOfTheirOwn)
{
    tPrefix prefix;
    QTemporaryDir home;
    const TEnvValue data("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    const tProgramLayout l = tProgramLayout::ForProgramFolder(prefix.bin());
    ASSERT_TRUE(l.installed);
    const QString personal = home.path() + "/data/Plantora/My Photos/";
    EXPECT_EQ(PersonalPhotoFolder(l), personal);
    EXPECT_EQ(tAppFolders::ForLayout(l, prefix.bin() + "plantora").userPath, personal);

    // A folder the preferences name is kept unless it lies inside the
    // installation, where nobody can add a photo.
    struct tCase {
        QString stored;
        QString expected;
    };
    const tCase cases[] = {
        {"", personal},
        {prefix.share() + "My Photos/", personal},
        {prefix.share() + "My Photos", personal},
        {prefix.share() + "Photos/../My Photos/", personal},
        {prefix.share(), personal},
        {"/srv/garden/photos/", "/srv/garden/photos/"},
        {"/srv/garden/photos", "/srv/garden/photos/"},
        {personal, personal},
    };
    for (const tCase &c : cases)
        EXPECT_EQ(PersonalPhotoFolder(l, c.stored), c.expected) << qPrintable(c.stored);

    // A build folder keeps the folder beside the program and what is stored.
    const tProgramLayout build = tProgramLayout::Portable(prefix.bin());
    EXPECT_EQ(PersonalPhotoFolder(build), prefix.bin() + "My Photos/");
    EXPECT_EQ(PersonalPhotoFolder(build, prefix.bin() + "My Photos/"), prefix.bin() + "My Photos/");
}

TEST(ProgramLayout, ThePersonalPhotoFolderStartsWithTheSamplesPhotos)
{
    QTemporaryDir dir;
    const QString sample = dir.path() + "/share/My Photos/";
    const QString mine = dir.path() + "/data/Plantora/My Photos/";
    QDir().mkpath(sample);
    ASSERT_TRUE(writeFile(sample + "00090F2.jpg", "photo"));
    ASSERT_TRUE(writeFile(sample + "00090F2T.jpg", "thumb"));
    QFile::setPermissions(sample + "00090F2.jpg", QFileDevice::ReadOwner | QFileDevice::ReadOther);

    QString error;
    ASSERT_TRUE(MakePersonalPhotoFolder(sample, mine, &error)) << qPrintable(error);
    EXPECT_EQ(readFile(mine + "00090F2.jpg"), QByteArray("photo"));
    EXPECT_EQ(readFile(mine + "00090F2T.jpg"), QByteArray("thumb"));
    // The user can add, change and remove photos there.
    EXPECT_TRUE(QFileInfo(mine).isWritable());
    EXPECT_TRUE(QFileInfo(mine + "00090F2.jpg").isWritable());

    // A photo the user removed does not come back at the next start.
    ASSERT_TRUE(QFile::remove(mine + "00090F2.jpg"));
    ASSERT_TRUE(MakePersonalPhotoFolder(sample, mine, &error));
    EXPECT_FALSE(QFileInfo::exists(mine + "00090F2.jpg"));

    // No sample folder: an empty personal folder.
    const QString other = dir.path() + "/other/My Photos/";
    ASSERT_TRUE(MakePersonalPhotoFolder(dir.path() + "/none/", other, &error));
    EXPECT_TRUE(QFileInfo(other).isDir());
}

TEST(ProgramLayout, TheMarkerMakesAnyFolderABuildFolder)
{
    // Also a prefix run by root, whose folders are writeable, stays
    // installed: only the marker decides.
    tPrefix prefix;
    EXPECT_TRUE(tProgramLayout::ForProgramFolder(prefix.bin()).installed);
    ASSERT_TRUE(writeFile(prefix.bin() + tProgramLayout::MarkerFileName(), "x\n"));
    const tProgramLayout l = tProgramLayout::ForProgramFolder(prefix.bin());
    EXPECT_FALSE(l.installed);
    EXPECT_EQ(l.appDir, prefix.bin());

    // Programs copied somewhere without a shared folder beside them keep
    // their files beside themselves.
    QTemporaryDir loose;
    EXPECT_FALSE(tProgramLayout::ForProgramFolder(loose.path()).installed);
}

TEST(ProgramLayout, XdgFoldersFollowTheEnvironment)
{
    struct tCase {
        const char *value;
        QString expected;
    };
    const QString home = QDir::homePath();
    const tCase cases[] = {
        {"/srv/u/data", "/srv/u/data/Plantora/"},
        {"/srv/u/data/", "/srv/u/data/Plantora/"},
        {"", home + "/.local/share/Plantora/"},
        {"relative/data", home + "/.local/share/Plantora/"},
    };
    for (const tCase &c : cases) {
        const TEnvValue data("XDG_DATA_HOME", c.value);
        EXPECT_EQ(tProgramLayout::UserDataFolder(), c.expected) << c.value;
    }
    const TEnvValue cache("XDG_CACHE_HOME", "");
    EXPECT_EQ(tProgramLayout::UserCacheFolder(), home + "/.cache/Plantora/");
}

TEST(ProgramLayout, TheSampleCopyTakesTheTablesNotTheCaches)
{
    QTemporaryDir dir;
    const QString from = dir.path() + "/shipped/";
    const QString to = dir.path() + "/user/Data/";
    QDir().mkpath(from);
    ASSERT_TRUE(writeFile(from + "VGplname.dbf", "plants"));
    ASSERT_TRUE(writeFile(from + "VGtitles.dat", "titles"));
    ASSERT_TRUE(writeFile(from + "VGqryQL.dat", "cache"));
    ASSERT_TRUE(writeFile(from + "Genera.dat", "cache"));
    QFile::setPermissions(from + "VGplname.dbf", QFileDevice::ReadOwner | QFileDevice::ReadOther);

    QString error;
    ASSERT_TRUE(CopySampleDatabase(from, to, &error)) << qPrintable(error);
    EXPECT_EQ(readFile(to + "VGplname.dbf"), QByteArray("plants"));
    EXPECT_EQ(readFile(to + "VGtitles.dat"), QByteArray("titles"));
    EXPECT_FALSE(QFileInfo::exists(to + "VGqryQL.dat"));
    EXPECT_FALSE(QFileInfo::exists(to + "Genera.dat"));
    // The copy of a read-only shipped table takes the user's notes.
    EXPECT_TRUE(QFileInfo(to + "VGplname.dbf").isWritable());

    // A file the user already has is never replaced.
    ASSERT_TRUE(writeFile(to + "VGplname.dbf", "mine"));
    ASSERT_TRUE(CopySampleDatabase(from, to, &error));
    EXPECT_EQ(readFile(to + "VGplname.dbf"), QByteArray("mine"));
}

TEST(ProgramLayout, TheHelpCollectionIsCopiedWhereItsIndexCanBeWritten)
{
    QTemporaryDir dir;
    const QString shipped = dir.path() + "/share/";
    QDir().mkpath(shipped);
    ASSERT_TRUE(writeFile(shipped + "plantora.qhc", "collection"));
    ASSERT_TRUE(writeFile(shipped + "plantora.qch", "pages"));
    const QString cache = dir.path() + "/cache/Help";
    const QString copy = WritableHelpCollection(shipped + "plantora.qhc", cache);
    EXPECT_EQ(copy, cache + "/plantora.qhc");
    EXPECT_EQ(readFile(cache + "/plantora.qhc"), QByteArray("collection"));
    EXPECT_EQ(readFile(cache + "/plantora.qch"), QByteArray("pages"));
    // A missing collection is left as it is: the program reports it missing.
    EXPECT_EQ(WritableHelpCollection(shipped + "none.qhc", cache), shipped + "none.qhc");
}
