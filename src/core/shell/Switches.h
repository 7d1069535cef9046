// Switches: the command-line switches, a slash followed by a name, compared
// without regard to case after the argument's surrounding blanks are trimmed.
#pragma once

#include "core/base/AppServices.h"

#include <QString>
#include <QStringList>

// True when some argument, trimmed, equals "/" + name without regard to case.
bool IsSwitch(const QStringList &arguments, const QString &name);

// Reads every switch the program knows. arguments are the program's
// arguments without the program name.
tStartupSwitches ParseSwitches(const QStringList &arguments);

// Switch names the program accepts (those without effect included).
const QStringList &KnownSwitchNames();
