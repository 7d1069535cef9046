// PageSave: a page written to a file, as plain text, as rich text (RTF), or
// as the lines a print would make (the print dialog's print-to-file). Every
// file is written whole or not at all: an existing file is replaced only
// once the new one is complete.
#pragma once

#include "core/base/RunControl.h"
#include "core/info/LineStyles.h"
#include "core/print/PrintOut.h"
#include "core/support/RichPage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Text encodings a page is saved in.
enum tTextEncoding : int { teUtf8 = 0, teLatin1 = 1 };

// The page's lines, each ended by a line break. Characters Latin-1 cannot
// hold become "?".
QByteArray PageText(const RichPage &page, tTextEncoding encoding);

// The page as RTF: every line a paragraph in the font of its style;
// characters outside ASCII as Unicode escapes, so any reader shows them.
QByteArray PageRtf(const RichPage &page, const std::function<tLineFont(int style)> &styleFont);

// Writes data as the file's whole new content. False, with the reason in
// error, when it could not; an existing file is then left as it was.
bool SaveFileWhole(const QString &fileName, const QByteArray &data, QString *error = nullptr);

// The lines print-to-file writes for a Summary List: every line unchanged,
// unless the list is in its Single Line format or names only are printed;
// then the lines the printer would print below its header, tabs kept.
QStringList PrintFileLines(const RichPage &page, const tPrintOptions &options, bool singleLine, int plantCount);

// How writing lines to a file ended.
enum tFileWriteResult : int { fwDone = 0, fwStopped = 1, fwFailed = 2 };

// Writes lines to a file one by one, looking at the run state after each:
// paused waits (pumping), idle or stopped ends the writing; the lines
// written so far are kept. A failed write leaves any earlier file alone.
// The run state is running meanwhile and idle afterwards.
tFileWriteResult WriteLinesToFile(const QStringList &lines, const QString &fileName, TRunControl &run,
                                  QString *error = nullptr, int *written = nullptr);
