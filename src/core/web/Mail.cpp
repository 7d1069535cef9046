/*
 * Builds every text the program needs for mail without ever sending any itself. It covers mailto:
 * links for the user's mail program, the subjects and bodies of the Contact menu's mails, a
 * printable form letter, the "address missing" and "mail disabled" notices, and the log-page
 * prompts. Addresses come from the shared publisher record through MailAddress. NoAddressText and
 * the other texts use "\r" for line breaks, as the rest of the program's messages do.
 */
#include "core/web/Mail.h"

#include "core/web/Publisher.h"

#include <QLocale>

const char *const kFormLetterFile = "FormLetter.txt";

// Delegates to the publisher set through SetPublisher, so the result is empty until a publisher
// file has named this purpose.
QString MailAddress(tMailTo to) { return Publisher().Mail(to); }

QString MailProgramName() { return QStringLiteral("Plantora"); }

QString NoAddressText(const QString &what)
{
    // The second argument is the publisher file's name, so the message tells the user which file
    // to edit.
    return QStringLiteral("No address is configured for \"%1\".\r\rThe society that hands out Plantora names its "
                          "web pages and mail addresses in \"%2\" beside the program.\r\rSelect \"Help\" button "
                          "to see how.")
        .arg(what, QLatin1String(kPublisherFile));
}

QString NotMailAddressText(const QString &address)
{
    return QStringLiteral("No Email was created:\r\"%1\"\ris not a single mail address.").arg(address);
}

// The first three entries set programSubject and start their subject with a blank, because
// ContactSubject glues it straight after the program name. The last two give their full subject
// and ignore the name.
const std::array<tContactMail, 5> kContactMails = {{
    {"Plantora Support Email", "SupportEmail1", tMailTo::Support, " Email Support", true, "Plantora Support"},
    {"Plantora Feedback Email", "FeedbackEmail1", tMailTo::Feedback, " Feedback", true, "Plantora Feedback"},
    {"Plantora Updates Email", "UpdatesEmail1", tMailTo::Updates, " Update Enquiry", true, "Plantora Update"},
    {"VGS-SA General Email", "GeneralEmail1", tMailTo::General, "VGS-SA General Enquiry", false, "VGS-SA general"},
    {"VGS-SA Membership Email", "MembershipEmail1", tMailTo::Membership, "VGS-SA Membership Enquiry", false,
     "VGS-SA membership"},
}};

QString ContactSubject(const tContactMail &mail, const QString &programName)
{
    // For example, a program name of "X" with the Feedback entry gives "X Feedback". The General
    // entry returns its own subject unchanged.
    return mail.programSubject ? programName + QLatin1String(mail.subject) : QString::fromLatin1(mail.subject);
}

QString MailtoLink(const QString &address, const QString &subject, const QString &body, QString *plainLink)
{
    // The check ignores case, so an address already written "MAILTO:..." is not prefixed a second
    // time.
    QString link = address.contains(QLatin1String("mailto:"), Qt::CaseInsensitive) ? address
                                                                                   : QLatin1String("mailto:") + address;
    // plainLink is filled before the subject and body are appended, so it holds only the "mailto:"
    // and address part.
    if (plainLink)
        *plainLink = link;
    // Only blanks in the subject are written as "%20". For example, subject "Plant Feedback" on
    // address A gives "mailto:A?subject=Plant%20Feedback".
    if (!subject.isEmpty())
        link += QLatin1String("?subject=") + QString(subject).replace(QLatin1Char(' '), QLatin1String("%20"));
    // The body is appended exactly as given, with no characters encoded.
    if (!body.isEmpty())
        link += QLatin1String("&body=") + body;
    return link;
}

QString EmailDisabledText(const QString &address, const QString &subject, const QString &body)
{
    return QLatin1String("<<<<< Email Creation from Plantora is disabled! >>>>>\r\rThe following information was "
                         "supplied when attempting to create the Email:\r\rAddress:  ") +
           address + QLatin1String("\rSubject:   ") + subject + QLatin1String("\rBody:       ") + body +
           QLatin1String("\r\rSelect \"Help\" button for more information about Internet Access.");
}

QString InquiryBody(const QString &kind)
{
    QString body = QLatin1String("Enter your ") + kind + QLatin1String(" inquiry here.");
    // Only a kind containing "Feedback" (case-sensitive) swaps the word, so "Feedback" gives
    // "Enter your Feedback information here."
    if (kind.contains(QLatin1String("Feedback")))
        body.replace(QLatin1String("inquiry"), QLatin1String("information"), Qt::CaseInsensitive);
    return body;
}

// Returns fifteen fixed lines, some of them empty for spacing. The kind appears in the ATTN line,
// the Subject line and the last line. The date is in the current locale's short format.
QStringList FormLetterLines(const QString &kind, const QString &address, const QDate &today)
{
    return {QStringLiteral("Your Name and Address Here"),
            QString(),
            QStringLiteral("ATTN: Plantora %1").arg(kind),
            QStringLiteral("Plantora Users' Society"),
            QStringLiteral("PO Box 100"),
            QStringLiteral("Adelaide SA 5000"),
            QStringLiteral("Australia"),
            QString(),
            QStringLiteral("Date:     %1").arg(QLocale().toString(today, QLocale::ShortFormat)),
            QStringLiteral("Subject:  %1").arg(kind),
            QString(),
            QStringLiteral("Email To: %1").arg(address),
            QString(),
            QString(),
            QStringLiteral("Enter your %1 enquiry/comment here.").arg(kind)};
}

QString EmailLogQuestion()
{
    return QStringLiteral("The Error/Log Information will be copied to the Clipboard\rready to be pasted into the body "
                          "of a message addressed\rto the Plantora Author via your email client.\r\rDo you wish to "
                          "proceed?");
}

QString EmailLogNothingText() { return QStringLiteral("No Significant Information to Send"); }
QString EmailLogBody() { return QStringLiteral("Paste Data Here from Clipboard!"); }
