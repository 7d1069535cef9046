// Mail links, inquiry bodies, the form letter and the version check's rules:
// the version file's lines, the comparison table and the due test.
#include "TestSupport.h"

#include "core/web/Mail.h"
#include "core/web/Publisher.h"
#include "core/web/VersionCheck.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Mail, LinksKeepTheirSchemeEncodeSubjectBlanksAndLeaveTheBody)
{
    QString plain;
    // An existing "MAILTO:" scheme is kept as written, and a bare address gets "mailto:". Subject
    // blanks become %20 while the body is left as it is. The optional out parameter receives the
    // address with its scheme but no query.
    EXPECT_EQ(MailtoLink("MAILTO:a@b.org", "Plantora Email Support", "Enter your x here.", &plain),
              "MAILTO:a@b.org?subject=Plantora%20Email%20Support&body=Enter your x here.");
    EXPECT_EQ(plain, "MAILTO:a@b.org");
    EXPECT_EQ(MailtoLink("a@b.org", "", "Body text"), "mailto:a@b.org&body=Body text");
    // An empty body adds no body parameter, and an empty subject and body give the bare link.
    EXPECT_EQ(MailtoLink("a@b.org", "S", ""), "mailto:a@b.org?subject=S");
    EXPECT_EQ(MailtoLink("a@b.org", "", ""), "mailto:a@b.org");
}

TEST(Mail, InquiryBodiesAndTheDisabledText)
{
    // The caption is put into the prompt. A Support caption asks for an "inquiry", and a Feedback
    // caption asks for "information".
    EXPECT_EQ(InquiryBody("Plantora Support"), "Enter your Plantora Support inquiry here.");
    EXPECT_EQ(InquiryBody("Plantora Feedback"), "Enter your Plantora Feedback information here.");
    // The disabled text separates its lines with single "\r" and its blocks with "\r\r", and ends
    // by pointing to the Help button.
    EXPECT_EQ(EmailDisabledText("a@b", "S", "B"),
              "<<<<< Email Creation from Plantora is disabled! >>>>>\r\rThe following information was supplied when "
              "attempting to create the Email:\r\rAddress:  a@b\rSubject:   S\rBody:       B\r\rSelect \"Help\" button "
              "for more information about Internet Access.");
    // Entry 2 builds its subject from the name passed in, kept in lower case. Entry 4 gives a
    // fixed subject that does not use the name.
    EXPECT_EQ(ContactSubject(kContactMails[2], "plantora"), "plantora Update Enquiry");
    EXPECT_EQ(ContactSubject(kContactMails[4], "plantora"), "VGS-SA Membership Enquiry");
}

TEST(Mail, FormLetterLines)
{
    // Only the prefix of the date line is checked, so the date's format is left open. The two
    // lines before the prompt are empty.
    const QStringList l = FormLetterLines("Feedback", "f@x.org", QDate(2026, 12, 13));
    ASSERT_EQ(l.size(), 15);
    EXPECT_EQ(l[0], "Your Name and Address Here");
    EXPECT_EQ(l[2], "ATTN: Plantora Feedback");
    EXPECT_TRUE(l[8].startsWith("Date:     "));
    EXPECT_EQ(l[9], "Subject:  Feedback");
    EXPECT_EQ(l[11], "Email To: f@x.org");
    EXPECT_EQ(l[12], "");
    EXPECT_EQ(l[13], "");
    EXPECT_EQ(l[14], "Enter your Feedback enquiry/comment here.");
    // A log of 2 pages is not worth mailing, and one of 3 is.
    EXPECT_FALSE(LogPageWorthMailing(2));
    EXPECT_TRUE(LogPageWorthMailing(3));
}

TEST(VersionFile, LastLinesCountAndOnlyExactKeys)
{
    // Later lines override earlier ones, so the last Plantora= and Alert= win. Keys match exactly:
    // "plantora=" in lower case and " Alert=" with a leading blank are ignored.
    const tVersionFile f = ParseVersionFile("Plantora=2024.1.0.5\r\nplantora=9.9.9.9\r\n Alert=no\r\nAlert=first\r\n"
                                            "Plantora=2025.3.1.7\r\nAlert=Database renewed\r\n");
    EXPECT_TRUE(f.hasVersion);
    EXPECT_EQ(f.version, "2025.3.1.7");
    EXPECT_TRUE(f.hasAlert);
    EXPECT_EQ(f.alert, "Database renewed");
    // An error page or binary bytes give no version, and empty text gives no alert.
    EXPECT_FALSE(ParseVersionFile("<html>404</html>\n\x01\x02\xff").hasVersion);
    EXPECT_FALSE(ParseVersionFile("").hasAlert);
}

TEST(VersionFile, ComparisonTable)
{
    struct {
        const char *local, *web;
        int result;
        const char *what;
    } cases[] = {
        {"2024.1.0.5", "2024.1.0.6", -1, "DB"},
        {"2023.9.9.9", "2024.0.0.0", -1, "DB"},
        {"124.1.0.0", "2024.1.0.0", 0, "???"},
        {"2024.1.0.5", "2024.2.0.5", -2, "VGS"},
        {"2024.1.0.5", "2024.2.0.6", -3, "VGS & DB"},
        {"2024.3.0.5", "2024.2.0.4", 3, "VGS & DB"},
        {"2024.1", "2024.1.0.0", 0, "???"},
        {"2024.x.0.1", "2024.0.0.1", 0, "???"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompareVersions(c.local, c.web), c.result) << c.local << " " << c.web;
        EXPECT_EQ(UpdateWhat(CompareVersions(c.local, c.web)), c.what) << c.local << " " << c.web;
    }
}

TEST(VersionFile, DueTest)
{
    // A last check of -1 is always due. An interval of 0 is due a day later.
    EXPECT_TRUE(VersionCheckDue(-1, 30, 100));
    EXPECT_TRUE(VersionCheckDue(10, 0, 11));
    // Day numbers wrap at the new year: from 360 to 20 is 25 days, from 360 to 26 is 31. A check
    // is due only when the gap exceeds the interval, so 100 to 130 is not due and 100 to 131 is.
    EXPECT_FALSE(VersionCheckDue(360, 30, 20)); // 25 days into the new year
    EXPECT_TRUE(VersionCheckDue(360, 30, 26));
    EXPECT_FALSE(VersionCheckDue(100, 30, 130));
    EXPECT_TRUE(VersionCheckDue(100, 30, 131));
}

TEST(VersionFile, UpdateUrlFollowsTheEnvironment)
{
    const QByteArray old = qgetenv("PLANTORA_UPDATE_URL");
    qputenv("PLANTORA_UPDATE_URL", "http://127.0.0.1:8080/d");
    // The variable gives the base, and each file name is appended after a "/".
    EXPECT_EQ(VersionFileUrl(), "http://127.0.0.1:8080/d/Plantora.ver");
    EXPECT_EQ(SetupFileUrl(), "http://127.0.0.1:8080/d/PlantoraSetup.zip");
    // Unsetting the variable tests the publisher fallback. The earlier value is put back
    // afterwards so later tests see the same environment.
    qunsetenv("PLANTORA_UPDATE_URL");
    // No publisher named: nowhere to download from.
    EXPECT_EQ(VersionFileUrl(), "");
    EXPECT_EQ(SetupFileUrl(), "");
    if (!old.isEmpty())
        qputenv("PLANTORA_UPDATE_URL", old);
}

// The publisher's file: values taken when usable, every unusable value
// refused with its key named, and no file at all meaning no address.
TEST(Publisher, FileValuesReplaceTheBuiltInOnesOnlyWhenUsable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("Publisher.ini"));
    QStringList problems;
    // A missing file gives empty addresses and reports no problem.
    const tPublisher none = ReadPublisherFile(name, &problems);
    EXPECT_EQ(none.homePage, "");
    EXPECT_EQ(none.downloadFolder, "");
    for (const QString &mail : none.mail)
        EXPECT_EQ(mail, "");
    EXPECT_TRUE(problems.isEmpty());

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A usable download folder gains a trailing slash, and an address with blanks at its ends is
    // trimmed. Refused values leave the built-in ones in place, and each refusal adds one problem
    // naming its key.
    f.write("; the society's own\n[Publisher]\n"
            "HomePage=https://society.test\n"
            "ProgramPage=javascript:alert(1)\n"
            "DownloadFolder=http://society.test/dl\n"
            "SupportEmail=help@society.test\n"
            "FeedbackEmail=a@b.test&body=x\n"
            "UpdatesEmail=no-at-sign.test\n"
            "GeneralEmail=\n"
            "AuthorEmail= author@society.test \n");
    f.close();
    const tPublisher p = ReadPublisherFile(name, &problems);
    EXPECT_EQ(p.homePage, "https://society.test");
    EXPECT_EQ(p.programPage, DefaultPublisher().programPage);
    EXPECT_EQ(p.downloadFolder, "http://society.test/dl/");
    EXPECT_EQ(p.Mail(tMailTo::Support), "help@society.test");
    EXPECT_EQ(p.Mail(tMailTo::Author), "author@society.test");
    for (tMailTo kept : {tMailTo::Feedback, tMailTo::Updates, tMailTo::General, tMailTo::Membership})
        EXPECT_EQ(p.Mail(kept), DefaultPublisher().Mail(kept));
    EXPECT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.join('\n').contains("FeedbackEmail \"a@b.test&body=x\" is not a usable address"));

    // Names copied from a sample, under the domains set aside for examples, are not addresses.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Hosts under the domains reserved for examples (example.org/.com/.net, .example, .invalid)
    // are refused, one problem each. An ordinary domain such as the GeneralEmail one is taken.
    f.write("[Publisher]\nHomePage=https://www.example.org/\nProgramPage=https://society.example/p.html\n"
            "DownloadFolder=https://downloads.example.com/d/\nSupportEmail=support@society.example\n"
            "FeedbackEmail=feedback@example.net\nUpdatesEmail=updates@host.invalid\n"
            "GeneralEmail=general@society.org.au\n");
    f.close();
    problems.clear();
    const tPublisher sample = ReadPublisherFile(name, &problems);
    EXPECT_EQ(sample.homePage, "");
    EXPECT_EQ(sample.programPage, "");
    EXPECT_EQ(sample.downloadFolder, "");
    for (tMailTo to : {tMailTo::Support, tMailTo::Feedback, tMailTo::Updates})
        EXPECT_EQ(sample.Mail(to), "");
    EXPECT_EQ(sample.Mail(tMailTo::General), "general@society.org.au");
    EXPECT_EQ(problems.size(), 6) << problems.join('\n').toStdString();

    // The running program's addresses follow the publisher set at start-up.
    const tPublisher before = Publisher();
    SetPublisher(p);
    EXPECT_EQ(MailAddress(tMailTo::Support), "help@society.test");
    const QByteArray old = qgetenv("PLANTORA_UPDATE_URL");
    qunsetenv("PLANTORA_UPDATE_URL");
    // With the variable unset, the version file's URL is built from the publisher's download
    // folder.
    EXPECT_EQ(VersionFileUrl(), "http://society.test/dl/Plantora.ver");
    if (!old.isEmpty())
        qputenv("PLANTORA_UPDATE_URL", old);
    SetPublisher(before);
}

} // namespace
