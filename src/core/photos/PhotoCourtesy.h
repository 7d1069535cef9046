// Information files: who supplied a photo. A photo's own "<name>.txt" wins
// over the "Photographs.txt" of its folder. The first line names the
// contributor ("NAME: "), the following "EXTRA: " lines add courtesy lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QString kNoCourtesy = QStringLiteral("???");

// The courtesy strings of an information file's bytes: the name ("???" when
// the first line is not a NAME line), then each EXTRA line up to the first
// line that is not one. Empty bytes give an empty list. Lines end in "\n",
// "\r\n" or "\r"; the text is 8-bit.
QStringList ParseCourtesy(const QByteArray &bytes);

// The information file of a photo: its own ".txt" when that exists, else the
// folder's "Photographs.txt" (which need not exist).
QString CourtesyFileOf(const QString &photoFile);

// The courtesy strings of a photo; a missing or unreadable information file
// gives {"???"}. Files larger than 64 KiB are read only that far.
QStringList GetCourtesy(const QString &photoFile);
