// TOCFile: the notebook's table of contents as a small text file, one line
// per page: the plant number, a comma and the photo index ("1234,2", or
// "1234," while no photo was shown). A file from elsewhere may hold anything:
// lines without a positive number, and lines too long to be a page, are
// skipped and counted; the rest load.
#pragma once

#include "core/notebook/NoteBookTOC.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// A line longer than this is no page of a notebook.
constexpr int kTOCMaxLineLength = 256;
// A file larger than this is no table of contents.
constexpr qint64 kTOCMaxFileSize = 16 * 1024 * 1024;
// Lines kept from one file; the notebook holds at most 500 pages.
constexpr int kTOCMaxLines = 10000;

struct tTOCRead {
    QList<tTOCLine> lines;
    int skipped = 0; // lines that were not a page (blank lines are not counted)
    // Pages past the lines kept, and the unread rest of an oversized file:
    // more than any notebook holds, not lines that were no pages.
    int beyond = 0;
    bool ok = true;  // false: the file could not be read at all
    QString error;
};

// One line: "number[,photo]". False when it names no plant.
bool ParseTOCLine(const QByteArray &line, tTOCLine &out);
// Every line of a device, at most kTOCMaxFileSize bytes of it.
tTOCRead ReadTOC(QIODevice &in);
tTOCRead ReadTOCFile(const QString &fileName);

// The text of a file of these lines.
QByteArray TOCText(const QList<tTOCLine> &lines);
// Written whole or not at all; error receives the reason of a failure.
bool WriteTOCFile(const QString &fileName, const QList<tTOCLine> &lines, QString *error = nullptr);

// The dialogs' titles and filter.
QString TOCFileFilter();
QString TOCSaveTitle();
QString TOCLoadTitle();
// The report of the lines a load skipped.
QString TOCSkippedText(int skipped, const QString &fileName);
