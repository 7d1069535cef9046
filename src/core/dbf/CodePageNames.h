// What a gardener calls the text a code page holds. The code pages themselves
// are named for programs ("Windows-1252", "IBM437"); messages and choosers
// speak of the language of the text and add the short name that tells the
// pages of one language apart: "Western European (Windows-1252)", "DOS (437)".
#pragma once

#include "core/dbf/DBFCodePage.h"

#include <QList>
#include <QString>

// "Western European", "DOS", "Cyrillic", ...
QString CodePageLanguage(const TDBFCodePage &codePage);
// "Windows-1252", "437", "Big5", ...
QString CodePageShortName(const TDBFCodePage &codePage);
// Both: "Western European (Windows-1252)".
QString CodePagePlainName(const TDBFCodePage &codePage);
// The code pages a society's tables are most often in, for a chooser, as
// numbers TDBFCodePage::ForName reads.
QList<int> CommonCodePages();
