// plantora-query commands: each command lives in its own file and is listed
// in the table of main.cpp.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

struct CliContext {
    QString dbFolder;     // --db, or the application folder's Data/
    bool json = false;    // --json
    QTextStream &out;
    QTextStream &err;
};

// Exit codes shared by every command.
enum : int { ExitOk = 0, ExitDataError = 1, ExitBadArguments = 2 };

struct CliCommand {
    const char *name;
    const char *usage;   // one line for the overview
    const char *help;    // the full --help text
    int (*run)(const QStringList &args, CliContext &ctx);
};

int CmdDbf(const QStringList &args, CliContext &ctx);
int CmdDescribe(const QStringList &args, CliContext &ctx);
