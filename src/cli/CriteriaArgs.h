// The criteria of the Normal Search and the Basic page written as arguments
// (box codes and item letters, sizes, names), shared by the commands that
// take them.
#pragma once

#include "cli/QuerySupport.h"

#include <QString>
#include <QStringList>

// Takes the criteria and the shared flags of args, loads the database and
// sets the session's boxes, sizes and names from them. `own` is offered
// every argument that is not a shared flag first (the same return values as
// TQuerySession::TakeFlag). ExitOk, or the exit code after the complaint.
int LoadCriteria(TQuerySession &s, const QStringList &args, bool basic, const TQuerySession::tOwnFlag &own = {});
// The help lines of the criteria (the Normal Search's, sizes and names included).
QString CriteriaArgsHelp();
