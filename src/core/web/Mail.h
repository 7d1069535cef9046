// Mail: the texts through which the program reaches people: mailto: links
// for the user's own mail program, the inquiry and feedback mails of the
// Contact menu, the form letter, and the log page sent to the author. The
// program never sends mail itself; with "Enable Emails" off it shows what
// would have been sent. The addresses are the publisher's (core/web/Publisher.h).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// The society's and the author's addresses by purpose; empty when the
// publisher names none.
enum class tMailTo : int { Support = 0, Feedback = 1, Updates = 2, General = 3, Membership = 4, Author = 5 };
QString MailAddress(tMailTo to);

// The program's name as subjects write it ("Plantora Feedback"), whatever
// the executable's file is called.
QString MailProgramName();

// What the Contact menu shows for an entry whose address the publisher has
// not named (what: "Plantora Support Email", "VGS-SA Web", ...).
QString NoAddressText(const QString &what);
// What is shown instead of a mail to a text that is not one plain address.
QString NotMailAddressText(const QString &address);

// "mailto:" + address (unless it holds "mailto:" in any case), then
// "?subject=" with every blank written "%20", then "&body=" with the body as
// it stands. plainLink receives the link before the subject.
QString MailtoLink(const QString &address, const QString &subject, const QString &body, QString *plainLink = nullptr);
// What "Enable Emails" off shows instead of the mail.
QString EmailDisabledText(const QString &address, const QString &subject, const QString &body);
// "Enter your " + kind + " inquiry here."; a "Feedback" kind asks for "information".
QString InquiryBody(const QString &kind);

// One mail of the Contact menu.
struct tContactMail {
    const char *caption;   // "Plantora Support Email"
    const char *name;      // menu object name
    tMailTo to;
    const char *subject;   // after the program name when programSubject
    bool programSubject;
    const char *kind;      // the inquiry kind
};
extern const std::array<tContactMail, 5> kContactMails;
QString ContactSubject(const tContactMail &mail, const QString &programName);

// The form letter of kind "Support", "Feedback" or "Updates".
extern const char *const kFormLetterFile; // "FormLetter.txt"
QStringList FormLetterLines(const QString &kind, const QString &address, const QDate &today);

// "Email Log Page to Author".
QString EmailLogQuestion();
QString EmailLogNothingText(); // "No Significant Information to Send"
QString EmailLogBody();        // "Paste Data Here from Clipboard!"
// Offered only with more than two lines on the log page.
inline bool LogPageWorthMailing(int lineCount) { return lineCount > 2; }
