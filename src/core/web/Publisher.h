// Publisher: where the program's publisher can be reached: the society's home
// page, the program's page, the download folder of the version check and the
// mail addresses of the Contact menu. A society that hands the program out
// names its own in "Publisher.ini" beside the program, so one build serves
// any publisher; without the file the program's built-in addresses stand.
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

// The built-in addresses.
tPublisher DefaultPublisher();

// Reads the [Publisher] section of a publisher file over the defaults. A
// missing file gives the defaults silently; a value that is not an http(s)
// address with a host, or not a plain mail address, keeps the default and is
// named in problems, so a typing slip never sends a user's mail or download
// somewhere odd.
tPublisher ReadPublisherFile(const QString &fileName, QStringList *problems = nullptr);

// The publisher the running program uses (the defaults until set).
const tPublisher &Publisher();
void SetPublisher(const tPublisher &publisher);
