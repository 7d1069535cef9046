// Publisher: where the program's publisher can be reached: the society's home
// page, the program's page, the download folder of the version check and the
// mail addresses of the Contact menu. A society that hands the program out
// names its own in "Publisher.ini" beside the program, so one build serves
// any publisher. The program has no addresses of its own: without the file
// every value is empty, and the version check and the Contact menu say that
// nothing is configured instead of reaching for a host that does not exist.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

enum class tMailTo : int;

struct tPublisher {
    QString homePage;       // the society's home page
    QString programPage;    // the program's page there
    QString downloadFolder; // version file and setup archive, with a trailing "/"
    std::array<QString, 6> mail; // by tMailTo

    QString Mail(tMailTo to) const;
};

extern const char *const kPublisherFile; // "Publisher.ini"

// Nothing configured: every value empty.
tPublisher DefaultPublisher();

// Reads the [Publisher] section of a publisher file. A missing file gives
// the empty publisher silently; a value that is not an http(s) address with a
// host, or not a plain mail address, or that still names a documentation
// domain (example.org and the like, as in the help's sample), stays empty and
// is named in problems, so a typing slip never sends a user's mail or
// download somewhere odd.
tPublisher ReadPublisherFile(const QString &fileName, QStringList *problems = nullptr);

// One plain mail address and nothing else: no second recipient, header or
// body can ride along into a mailto: link.
bool IsPlainMailAddress(const QString &text);

// The publisher the running program uses (empty until set).
const tPublisher &Publisher();
void SetPublisher(const tPublisher &publisher);
