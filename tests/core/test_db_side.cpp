// Sales totals, label and notes links, reading labels and notes, and the
// one table the program writes: the notes.
#include "DbFixture.h"

#include <QLockFile>

#include <csignal>
#include <sys/resource.h>

using namespace dbfixture;

namespace {

class SideTablesTest : public DbTest {
protected:
    QList<QByteArray> note(int plant, const char *valid, const char *text)
    {
        return {QByteArray::number(plant), valid, "20240101", "1", text, "", "", "", "", ""};
    }
    std::unique_ptr<TPlantDatabase> loaded(TRecordingServices &s)
    {
        auto d = open(s);
        EXPECT_EQ(d->Load(), 0);
        return d;
    }
    int notesCount()
    {
        TDBFEngine e;
        e.InitAll(db);
        int n = -1;
        e.OpenCount(VGNOTES, DBFReadOnly, n);
        e.Close(VGNOTES);
        return n;
    }
};

TEST_F(SideTablesTest, SalesAreSummedOnceEvenAfterAQuickLoadStart)
{
    writeSample();
    writeSales({{"1", "2", "3", "-4", "0"}, {"1", "1", "", "", ""}, {"9", "5", "5", "5", "5"}, {"3", "0", "0", "0", "7"}});
    {
        TRecordingServices s;
        auto d = loaded(s);
        EXPECT_EQ(d->Plants().At(1).SaleCount, 6); // the negative count is ignored
        EXPECT_EQ(d->Plants().At(3).SaleCount, 7);
        EXPECT_EQ(d->GetSalesSpeciesCount(), 3);   // plant 9 is out of range
        EXPECT_EQ(d->GetSalesTotal(), 13);
        // A copy written after the sales were summed (as the photo counts do).
        ASSERT_TRUE(d->CreateQuickLoad());
    }
    TRecordingServices s;
    auto d = loaded(s);
    ASSERT_TRUE(d->LastLoadUsedQuickLoad());
    EXPECT_EQ(d->Plants().At(1).SaleCount, 6);
    EXPECT_EQ(d->Plants().At(3).SaleCount, 7);
}

TEST_F(SideTablesTest, MissingSideTablesGiveTheirLines)
{
    writeSample();
    TRecordingServices s;
    auto d = loaded(s);
    EXPECT_TRUE(s.pageLines.contains("1201: NoFile Error reading VGSALTOT"));
    EXPECT_TRUE(s.pageLines.contains("1202: NoFile Error reading VGLABEL"));
    EXPECT_TRUE(s.pageLines.contains("1302: NoFile Error reading VGNOTES"));
    QStringList lines{"x"};
    d->GetLabelRecord(1, lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(s.pageLines.contains("1203: NoFile Error reading VGLABEL"));
}

TEST_F(SideTablesTest, LabelsTheLaterValidRecordWins)
{
    writeSample();
    writeLabels({
        {"1", "Y", "Acacia pycnantha", "Golden Wattle", "Tree", "", "", ""},
        {"1", "Y", "Acacia pycnantha", "Golden Wattle", "Small tree", "Full sun", "", "Hardy"},
        {"2", "N", "Grevillea", "", "", "", "", ""},
        {"1", "N", "Old", "", "", "", "", ""},
    });
    TRecordingServices s;
    auto d = loaded(s);
    EXPECT_EQ(d->GetLabelRecordNo(1), 2);
    EXPECT_EQ(d->GetLabelRecordNo(2), 0);
    QStringList lines;
    d->GetLabelRecord(1, lines);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "#1");
    EXPECT_EQ(lines[1], QString("Acacia pycnantha").leftJustified(40));
    EXPECT_EQ(lines[3].trimmed(), "Small tree");
    d->GetLabelRecord(2, lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(SideTablesTest, NotesLinksAndReads)
{
    writeSample();
    writeNotes({note(1, "Y", "First note"), note(2, "N", "Withdrawn"), note(3, "Y", "Third")});
    TRecordingServices s;
    auto d = loaded(s);
    EXPECT_EQ(d->GetNotesRecordNo(1), 1);
    EXPECT_EQ(d->GetNotesRecordNo(2), 0); // VALID "N" is not linked
    TNotesRec rec;
    ASSERT_EQ(d->GetNotesRecord(1, rec), 0);
    EXPECT_TRUE(rec.Valid);
    EXPECT_EQ(rec.Version, 1);
    EXPECT_EQ(rec.Upd, "20240101");
    EXPECT_EQ(rec.Text1.trimmed(), "First note");
    // A record number reads whatever plant it belongs to.
    TNotesRec other;
    ASSERT_EQ(d->GetNotesRecord(-3, other), 0);
    EXPECT_EQ(other.Text1.trimmed(), "Third");
    // A link that points at another plant's note returns nothing of it.
    d->Plants().At(5).NotesNo = 3;
    TNotesRec none;
    none.Text1 = "mine";
    ASSERT_EQ(d->GetNotesRecord(5, none), 0);
    EXPECT_EQ(none.Text1, "mine");
    EXPECT_FALSE(none.Valid);
    EXPECT_EQ(d->GetNotesRecord(0, none), 0);
    EXPECT_TRUE(s.logLines.contains("* GetNotesRecord; Zero not a valid element"));
}

TEST_F(SideTablesTest, WritingReusesThePlantsRecordOrAppends)
{
    writeSample();
    writeNotes({note(1, "Y", "First note"), note(2, "N", "Withdrawn")});
    TRecordingServices s;
    auto d = loaded(s);
    TNotesRec rec;
    rec.Version = 1;
    rec.Plant_No = 2;
    rec.Valid = true;
    NotesTextPieces(QString("New text for two\nsecond line"), rec);
    // The withdrawn record of plant 2 is reused and made valid.
    ASSERT_EQ(d->WriteNotesRecord(2, rec), 0);
    EXPECT_EQ(notesCount(), 2);
    EXPECT_EQ(d->GetNotesRecordNo(2), 2);
    TNotesRec back;
    ASSERT_EQ(d->GetNotesRecord(2, back), 0);
    EXPECT_TRUE(back.Valid);
    EXPECT_EQ(back.Upd, "20310203");
    EXPECT_EQ(JoinNotesText(back), "New text for two\nsecond line");

    // The first note of plant 3 is appended; the header counts it.
    rec.Plant_No = 3;
    NotesTextPieces(QString(1600, QLatin1Char('n')), rec);
    ASSERT_EQ(d->WriteNotesRecord(3, rec), 0);
    EXPECT_EQ(notesCount(), 3);
    EXPECT_EQ(d->GetNotesRecordNo(3), 3);
    ASSERT_EQ(d->GetNotesRecord(3, back), 0);
    EXPECT_EQ(JoinNotesText(back), QString(1500, QLatin1Char('n')));
    EXPECT_TRUE(s.logLines.contains("* WriteNotesRecord; Close VGNOTES: 3 Records"));

    // Plant 1's note is untouched by both writes.
    ASSERT_EQ(d->GetNotesRecord(1, back), 0);
    EXPECT_EQ(back.Text1.trimmed(), "First note");
    EXPECT_FALSE(QFileInfo::exists(db + "VGnotes.lck"));
}

TEST_F(SideTablesTest, ASecondRunningCopyHoldsTheNotes)
{
    writeSample();
    writeNotes({note(1, "Y", "First note")});
    TRecordingServices s;
    auto d = loaded(s);
    const QByteArray before = testsupport::readFile(db + "VGnotes.dbf");
    QLockFile other(db + "VGnotes.lck");
    ASSERT_TRUE(other.lock());
    TNotesRec rec;
    rec.Valid = true;
    NotesTextPieces("Changed", rec);
    EXPECT_EQ(d->WriteNotesRecord(1, rec), NotesResult::Locked);
    EXPECT_EQ(s.errors, QStringList("1303: Locked Error opening VGNOTES: " + db +
                                    "VGnotes.dbf: another copy of Plantora is using it"));
    EXPECT_EQ(testsupport::readFile(db + "VGnotes.dbf"), before);
    other.unlock();
    EXPECT_EQ(d->WriteNotesRecord(1, rec), 0);
}

// Two copies of the program on one table: each writes only while the
// plant's record still holds the note it read. The other copy's note may
// differ in text alone (a copy that keeps VERSION at 1, the same day), in
// VERSION alone, or be new.
TEST_F(SideTablesTest, ANoteIsWrittenOnlyOverTheNoteThisCopyRead)
{
    const QByteArray today = "20310203";
    struct tCase {
        const char *name;
        int plant;
        QByteArray otherVersion; // what the other copy writes; empty: nothing
        const char *otherText;
        bool changed;
    };
    const tCase cases[] = {
        {"nobody else wrote", 1, "", "", false},
        {"the other copy changed the text only", 1, "1", "Other copy's text", true},
        {"the other copy counted VERSION up only", 1, "2", "First note", true},
        {"the other copy wrote the plant's first note", 2, "1", "Other copy's new note", true},
        {"no note, and still none", 2, "", "", false},
    };
    writeSample();
    for (const tCase &c : cases) {
        writeNotes({{"1", "Y", today, "1", "First note\x1A", "", "", "", "", ""}});
        TRecordingServices sa, sb;
        auto a = loaded(sa);
        auto b = loaded(sb);
        TNotesRec read;
        tNoteStamp stamp;
        ASSERT_EQ(a->GetNotesRecord(c.plant, read, &stamp), 0) << c.name;
        EXPECT_EQ(stamp.Exists, c.plant == 1) << c.name;
        if (!c.otherVersion.isEmpty()) {
            TNotesRec theirs;
            theirs.Valid = true;
            theirs.Version = c.otherVersion.toInt();
            NotesTextPieces(QString::fromLatin1(c.otherText), theirs);
            ASSERT_EQ(b->WriteNotesRecord(c.plant, theirs), 0) << c.name;
        }
        const QByteArray before = testsupport::readFile(db + "VGnotes.dbf");
        TNotesRec mine;
        mine.Valid = true;
        mine.Version = stamp.Exists ? stamp.Version + 1 : 1;
        NotesTextPieces(QStringLiteral("This copy's note"), mine);
        tNoteStamp now;
        const int rc = a->WriteNotesRecord(c.plant, mine, &stamp, &now);
        if (c.changed) {
            EXPECT_EQ(rc, NotesResult::Changed) << c.name;
            EXPECT_EQ(testsupport::readFile(db + "VGnotes.dbf"), before) << c.name;
            EXPECT_TRUE(sa.errors.isEmpty()) << c.name;
            // The other copy's note, as the caller shows it.
            EXPECT_TRUE(now.Exists) << c.name;
            TNotesRec shown;
            ASSERT_EQ(a->GetNotesRecord(c.plant, shown), 0) << c.name;
            EXPECT_EQ(JoinNotesText(shown), QString::fromLatin1(c.otherText)) << c.name;
            // Writing over it once seen.
            EXPECT_EQ(a->WriteNotesRecord(c.plant, mine, &now, &now), 0) << c.name;
        } else {
            EXPECT_EQ(rc, 0) << c.name;
        }
        TNotesRec back;
        ASSERT_EQ(a->GetNotesRecord(c.plant, back), 0) << c.name;
        EXPECT_EQ(JoinNotesText(back), "This copy's note") << c.name;
        EXPECT_EQ(back.Version, mine.Version) << c.name;
        EXPECT_EQ(now.Version, mine.Version) << c.name;
    }
}

// A copy ended between appending a note and updating the header: the next
// start counts the record, and a new note goes after it.
TEST_F(SideTablesTest, ANoteAppendedBeforeAKillIsKept)
{
    writeSample();
    writeNotes({note(1, "Y", "First note"), note(3, "Y", "Orphan note")});
    // The header claims one record; the second is whole in the file.
    {
        QFile f(db + "VGnotes.dbf");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        ASSERT_EQ(f.write(QByteArray("\x01\x00\x00\x00", 4)), 4);
        // and without the end byte, as a record written over it leaves the file
        QByteArray all = (f.seek(0), f.readAll());
        ASSERT_TRUE(all.endsWith('\x1A'));
        ASSERT_TRUE(f.resize(all.size() - 1));
    }
    ASSERT_EQ(notesCount(), 1);
    const QByteArray before = testsupport::readFile(db + "VGnotes.dbf");

    // A program that only reads notes reads the record but leaves the file be.
    {
        TRecordingServices r;
        auto reader = loaded(r);
        EXPECT_EQ(reader->GetNotesRecordNo(3), 2);
        TNotesRec back;
        ASSERT_EQ(reader->GetNotesRecord(3, back), 0);
        EXPECT_EQ(back.Text1.trimmed(), "Orphan note");
    }
    EXPECT_EQ(testsupport::readFile(db + "VGnotes.dbf"), before);

    // The program that writes notes takes it into the header's count.
    TRecordingServices s;
    auto d = open(s);
    tPlantDatabaseOptions o = d->Options();
    o.WritesNotes = true;
    d->SetOptions(o);
    ASSERT_EQ(d->Load(), 0);
    EXPECT_EQ(notesCount(), 2);
    EXPECT_TRUE(s.logLines.contains(
        "* * * CreateNotesData; VGNOTES: 1 note record(s) past the header's count of 1, recovered"))
        << s.logLines.join('\n').toStdString();
    EXPECT_EQ(d->GetNotesRecordNo(3), 2);
    TNotesRec back;
    ASSERT_EQ(d->GetNotesRecord(3, back), 0);
    EXPECT_EQ(back.Text1.trimmed(), "Orphan note");

    // A new note goes after it.
    TNotesRec rec;
    rec.Valid = true;
    NotesTextPieces("Second plant's note", rec);
    ASSERT_EQ(d->WriteNotesRecord(2, rec), 0);
    EXPECT_EQ(notesCount(), 3);
    ASSERT_EQ(d->GetNotesRecord(3, back), 0);
    EXPECT_EQ(back.Text1.trimmed(), "Orphan note");
}

TEST_F(SideTablesTest, AFailedWriteLeavesTheTableAsItWas)
{
    writeSample();
    writeNotes({note(1, "Y", "First note")});
    TRecordingServices s;
    auto d = loaded(s);
    const QByteArray before = testsupport::readFile(db + "VGnotes.dbf");

    // The file may not grow: appending a note fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(before.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TNotesRec rec;
    rec.Valid = true;
    NotesTextPieces("A note that cannot be stored", rec);
    const int code = d->WriteNotesRecord(3, rec);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_NE(code, 0);
    EXPECT_EQ(s.errors.size(), 1);
    // The message names the file and the cause.
    EXPECT_EQ(s.errors, QStringList("1303: Too Large Error writing VGNOTES: " + db +
                                    "VGnotes.dbf: the file would be larger than the system allows"));
    EXPECT_EQ(d->GetNotesRecordNo(3), 0);
    EXPECT_EQ(notesCount(), 1);
    const QByteArray after = testsupport::readFile(db + "VGnotes.dbf");
    // The records are as they were (the header date may be today's).
    EXPECT_EQ(after.mid(32), before.mid(32));
    TNotesRec back;
    ASSERT_EQ(d->GetNotesRecord(1, back), 0);
    EXPECT_EQ(back.Text1.trimmed(), "First note");
}

TEST_F(SideTablesTest, NoNotesTableIsNeverCreatedByAWrite)
{
    writeSample();
    TRecordingServices s;
    auto d = loaded(s);
    TNotesRec rec;
    NotesTextPieces("x", rec);
    EXPECT_EQ(d->WriteNotesRecord(1, rec), DBFResult::NoFile);
    EXPECT_FALSE(QFileInfo::exists(db + "VGnotes.dbf"));
    EXPECT_EQ(d->WriteNotesRecord(0, rec), NotesResult::BadPlant);

    // A notes table without plant numbers is not touched, not even its header date.
    makeTable(engine, db, VGNOTES, {{"TEXT_1", 'C', 250, 0}}, {{"Someone else's table"}});
    const QByteArray before = testsupport::readFile(db + "VGnotes.dbf");
    EXPECT_EQ(d->WriteNotesRecord(1, rec), DBFResult::NoField);
    EXPECT_EQ(testsupport::readFile(db + "VGnotes.dbf"), before);
}

TEST(NotesText, PiecesAndDate)
{
    TNotesRec rec;
    NotesTextPieces("abc", rec);
    EXPECT_EQ(rec.Text1.size(), 250);
    EXPECT_EQ(rec.Text1.left(4), QString("abc") + QChar(0x1A));
    EXPECT_EQ(rec.Text6, QString(250, QLatin1Char(' ')));
    EXPECT_EQ(JoinNotesText(rec), "abc");
    EXPECT_EQ(FormatDateYMD(QDate(2031, 2, 3)), "20310203");
}

} // namespace
