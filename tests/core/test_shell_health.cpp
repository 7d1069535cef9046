/*
 * Tests how startup judges and reports the program's health: FinaliseHealthStatus turns a starting
 * state and the presence of extra files into a final state, problem bits and a log line;
 * SetHealthProbs logs only when the Log switch is on; the database folder counts only once its
 * three main tables exist. The fixed question and caption texts are checked word for word, with \r
 * as the line break, alongside a lock that admits one holder at a time and the answers given to
 * prompts when no one is there to choose.
 */
#include "TestSupport.h"

#include "core/startup/Startup.h"
#include "support/RecordingServices.h"
#include "support/ScriptedPrompts.h"

using namespace testsupport;

namespace {

// A missing notes table sets bit 10, a missing labels table bit 9 and a missing help file bit 2;
// the first two extras missing together give 0x3. From hsOK any missing extra gives hsFair.
// hsMinor gives hsFair, while hsMajor, hsUndefined and a state that is already final all give
// hsCritical.
TEST(HealthFinalise, StatesFromProblems)
{
    struct Case {
        const char *name;
        tHealthState start;
        tHealthExtras extras;
        tHealthState expected;
        std::uint32_t bits;
    } cases[] = {
        {"complete", hsOK, {}, hsGood, 0},
        {"no notes table", hsOK, {true, true, true, true, false}, hsFair, 1u << 10},
        {"no labels table", hsOK, {true, true, true, false, true}, hsFair, 1u << 9},
        {"no help file", hsOK, {true, true, false, true, true}, hsFair, 1u << 2},
        {"no tips, no dictionary", hsOK, {false, false, true, true, true}, hsFair, 0x3},
        {"minor from a builder", hsMinor, {}, hsFair, 0},
        {"major: tables missing", hsMajor, {}, hsCritical, 0},
        {"major stays major with notes missing", hsMajor, {true, true, true, true, false}, hsCritical, 1u << 10},
        {"never set", hsUndefined, {}, hsCritical, 0},
        {"already final", hsGood, {}, hsCritical, 0},
    };
    // Each case uses its own services and status. Searching is allowed only for Good or Fair. The
    // last log line gives the bits as four hex digits, so 1u << 10 reads as "Probs=0x0400".
    for (const Case &c : cases) {
        TRecordingServices services;
        THealthStatus h;
        h.SetState(c.start);
        FinaliseHealthStatus(h, c.extras, services);
        EXPECT_EQ(h.State(), c.expected) << c.name;
        EXPECT_EQ(h.Problems(), c.bits) << c.name;
        EXPECT_EQ(h.SearchAllowed(), c.expected == hsGood || c.expected == hsFair) << c.name;
        ASSERT_FALSE(services.logLines.isEmpty()) << c.name;
        EXPECT_EQ(services.logLines.last(),
                  QString::asprintf("* FinaliseHealthStatus; Probs=0x%04x HealthFlag=", c.bits)
                      + THealthStatus::StateName(c.expected))
            << c.name;
    }
}

// Nothing is logged without switches.Log; with it, setting 0 logs "Cleared", and a problem bit
// logs its number and its text.
TEST(HealthFinalise, ProbsLinesOnlyUnderTheLogSwitch)
{
    TRecordingServices quiet;
    THealthStatus h;
    SetHealthProbs(h, hpNoDbfFiles, quiet);
    EXPECT_TRUE(quiet.logLines.isEmpty());
    TRecordingServices loud;
    loud.switches.Log = true;
    SetHealthProbs(h, 0, loud);
    SetHealthProbs(h, hpNoDesCode, loud);
    EXPECT_EQ(loud.logLines, (QStringList{"* SetHealthProbs; Cleared", "* SetHealthProbs; 4=No DES_CODE File"}));
}

// The folder passes only once VGPLNAME, VGDESCR and DES_CODE tables are all present. A trailing
// slash is accepted, and an empty path fails. The labels and notes flags follow from whether those
// tables exist in the folder.
TEST(HealthFinalise, TablesOfTheDatabaseFolder)
{
    QTemporaryDir dir;
    TDBFEngine engine;
    const QList<DBFFieldDef> fields = {{"PLANT_NO", 'N', 5, 0}};
    for (int kind : {VGPLNAME, VGDESCR})
        makeTable(engine, dir.path(), kind, fields, {});
    EXPECT_FALSE(DatabaseFilesPresent(dir.path()));
    makeTable(engine, dir.path(), DES_CODE, fields, {});
    EXPECT_TRUE(DatabaseFilesPresent(dir.path()));
    EXPECT_TRUE(DatabaseFilesPresent(dir.path() + "/"));
    EXPECT_FALSE(DatabaseFilesPresent(""));

    tHealthExtras e = HealthExtrasFor(dir.path(), true, true, true);
    EXPECT_FALSE(e.labelsTablePresent);
    EXPECT_FALSE(e.notesTablePresent);
    makeTable(engine, dir.path(), VGNOTES, fields, {});
    e = HealthExtrasFor(dir.path(), true, true, true);
    EXPECT_TRUE(e.notesTablePresent);
}

TEST(HealthTexts, StateAndProblemTexts)
{
    THealthStatus h;
    h.SetHealthOK();
    EXPECT_EQ(HealthStateText(h), "Good"); // OK reads as Good
    EXPECT_EQ(h.State(), hsGood);
    EXPECT_EQ(HealthProblemText(h), "All OK");
    h.SetHealthProbs(hpNoDesCode);
    h.SetHealthProbs(hpNoNotes);
    EXPECT_EQ(HealthProblemText(h), "\r  * No DES_CODE File\r  * No Notes File");
    h.SetState(tHealthState(9));
    EXPECT_EQ(HealthStateText(h), "???");
}

TEST(StartupTexts, QuestionsAndTitle)
{
    EXPECT_EQ(SecondInstanceQuestion("Plantora"),
              "You already have other instance(s) of \"Plantora\" running!\r\rDo you want another instance running?");
    EXPECT_EQ(CloseQuestion(false),
              "Do you really want to CLOSE Plantora Now?\r\r(This will NOT SAVE your Current Preferences)");
    EXPECT_EQ(CloseQuestion(true),
              "Do you really want to CLOSE Plantora Now?\r\r(This will SAVE your Current Preferences)");
    EXPECT_EQ(MainCaptionText("1.0.0.0", "2024/05/17", false, false),
              "Plantora — Australian Native Plants Query V1.0.0.0 (VGPLNAME=2024/05/17) ");
    EXPECT_EQ(MainCaptionText("1.0.0.0", "?\?\?", true, true),
              "Plantora — Australian Native Plants Query V1.0.0.0 (VGPLNAME=?\?\?)  +++ Sales ACTIVE +++");
    EXPECT_EQ(DatabaseNotFoundText("/x/Data/"), "Database not found at\r\r\"/x/Data/\"");
}

// While the first holder keeps the lock file, the second Acquire fails; after Release, the same
// call succeeds.
TEST(SingleInstance, SecondHolderIsRefusedUntilReleased)
{
    QTemporaryDir dir;
    const QString lock = dir.path() + "/Plantora.lock";
    TSingleInstance first(lock);
    ASSERT_TRUE(first.Acquire(0));
    TSingleInstance second(lock);
    EXPECT_FALSE(second.Acquire(100));
    first.Release();
    EXPECT_TRUE(second.Acquire(100));
}

// What plantora-query and an empty script answer: nobody is there to choose.
TEST(Prompts, UnattendedAnswerIsTheFirstOfferedButton)
{
    // Preference order among the buttons offered: OK, then Yes or YesToAll, then No, Retry,
    // Ignore, Abort, and finally Cancel. Help alone, or no buttons at all, gives OK.
    const struct {
        tButtons buttons;
        int answer;
    } cases[] = {
        {kOKHelp, mbOK},
        {kYesNo, mbYes},
        {kYesNoCancel, mbYes},
        {Btn(mbNo) | Btn(mbCancel), mbNo},
        {Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore), mbRetry},
        {Btn(mbAbort) | Btn(mbIgnore), mbIgnore},
        {Btn(mbYesToAll) | Btn(mbNo) | Btn(mbCancel), mbYesToAll},
        {Btn(mbAbort) | Btn(mbCancel), mbAbort},
        {Btn(mbCancel), mbCancel},
        {Btn(mbHelp), mbOK},
        {0, mbOK},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPrompts::UnattendedAnswer(c.buttons), c.answer) << c.buttons;
}

// Scripted answers are used in order; once they run out, each prompt takes its unattended answer,
// such as Yes for Confirm and Retry for Cancel|Retry. A nullopt folder text makes SelectFolder
// return false, a chosen folder comes back with a trailing slash, and the scripted slider value
// 5000 comes back as 1000.
TEST(ScriptedPrompts, AnswersFromTheScriptThenDefaults)
{
    TScriptedPrompts p;
    p.answers = {mbNo};
    EXPECT_EQ(p.Confirm("first"), mbNo);
    EXPECT_EQ(p.Confirm("second"), mbYes);
    EXPECT_EQ(p.Error("third", Btn(mbCancel) | Btn(mbRetry)), mbRetry);
    EXPECT_EQ(p.messageTexts(), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(p.asked[2].caption, "Error");
    QString folder;
    p.texts = {QString("/data"), std::nullopt};
    EXPECT_TRUE(p.SelectFolder("Select", "/", folder));
    EXPECT_EQ(folder, "/data/");
    EXPECT_FALSE(p.SelectFolder("Select", "/", folder));
    int v = 5;
    p.sliderValues = {5000};
    EXPECT_TRUE(p.SliderQuery({"c", "p", 1, 1000, 1, "", {}}, v));
    EXPECT_EQ(v, 1000);
}

} // namespace
