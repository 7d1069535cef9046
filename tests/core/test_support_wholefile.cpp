// Files written whole or not at all, also when the disk refuses the tail.
#include "TestSupport.h"
#include "core/shell/PrefsStore.h"
#include "core/support/WholeFile.h"
#include "core/support/WriteCause.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Runs `write` while the process may not make a file longer than `limit`
// bytes: a disk that fills part-way (it holds for root, unlike permissions).
bool underFileSizeLimit(rlim_t limit, const std::function<bool()> &write)
{
    rlimit old{};
    if (getrlimit(RLIMIT_FSIZE, &old) != 0)
        return false;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = write();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return written;
}

} // namespace

TEST(WholeFile, ACutShortWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/kept.txt";
    ASSERT_TRUE(WriteFileWhole(name, "old contents\n"));
    EXPECT_EQ(testsupport::readFile(name), QByteArray("old contents\n"));

    QString error;
    const QByteArray big(20000, 'x');
    EXPECT_FALSE(underFileSizeLimit(1000, [&] { return WriteFileWhole(name, big, &error); }));
    EXPECT_EQ(error, "The file would be larger than the system allows.");
    EXPECT_EQ(testsupport::readFile(name), QByteArray("old contents\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.txt"}); // no piece left behind

    // The user is told what stands in the way, in the program's words.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.txt"));
    const struct {
        QString name;
        const char *why;
    } refused[] = {
        {dir.path() + "/no/such/folder/x.txt", "Its folder does not exist."},
        {dir.path() + "/kept.txt/x.txt", "A file is in its folder's place."},
        {dir.path() + "/kept.txt/deeper/x.txt", "A file is in its folder's place."},
        {dir.path() + "/taken.txt", "A folder or other entry is in the file's place."},
    };
    for (const auto &c : refused) {
        error.clear();
        EXPECT_FALSE(WriteFileWhole(c.name, "x", &error));
        EXPECT_EQ(error, c.why) << c.name.toStdString();
    }
}

TEST(WholeFile, PreferencesSurviveADiskThatFills)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/Plantora.ini";
    {
        TPrefsStore store(name);
        ASSERT_EQ(store.Open(), tPrefsResult::NoFile);
        store.WriteString("Settings", "Kept", "yes");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    const QByteArray before = testsupport::readFile(name);
    ASSERT_TRUE(before.contains("Kept"));

    TPrefsStore store(name);
    ASSERT_EQ(store.Open(), tPrefsResult::Ok);
    for (int i = 0; i < 500; ++i)
        store.WriteString("Settings", QString("Value%1").arg(i), QString(40, 'v'));
    tPrefsResult rc = tPrefsResult::Ok;
    underFileSizeLimit(rlim_t(before.size()) + 100, [&] {
        rc = store.Close();
        return rc == tPrefsResult::Ok;
    });
    EXPECT_EQ(rc, tPrefsResult::WriteFailed);
    EXPECT_EQ(testsupport::readFile(name), before);
}

// The system's reason for a refused write, as the user reads it: a
// read-only mount is not a lack of permission.
TEST(WriteCause, EachSystemErrorNamesItsOwnCause)
{
    const struct {
        int error;
        const char *words;
    } cases[] = {
        {EROFS, "the disk or folder is read-only"},
        {EACCES, "you have no permission to write there"},
        {EPERM, "you have no permission to write there"},
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EFBIG, "the file would be larger than the system allows"},
        {EISDIR, "a folder or other entry is in the file's place"},
        {EIO, "the system refused the write"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WriteCauseText(WriteCauseOfError(c.error)).toStdString(), c.words) << "errno " << c.error;
}
