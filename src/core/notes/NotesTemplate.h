// Note template files: plain text lines a note can be started from, read
// into or added to the box and saved from it.
//
// A template keeps the full path it was chosen under, so a file picked in
// another folder is read from there. Templates are 7-bit text: reading turns
// every other character (and any control character but TAB) into "?", so
// nothing read can end or garble a stored note; writing does the same and
// goes through the whole-file writer, so a template is written whole or not at
// all. Nothing here throws; every failure comes back as a result with a text
// for the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class tTemplateResult : int {
    Ok = 0,
    BadName = 1,     // the file name is too short to be a template's
    Missing = 2,     // no such file
    Unreadable = 3,  // not a readable file (a folder, no permission, a read error)
    TooLarge = 4,    // larger than kTemplateMaxBytes
    WriteFailed = 5, // the file could not be written; an existing one is intact
};

// No template is larger than a note many times over; a bigger file is refused
// before it is read.
constexpr qint64 kTemplateMaxBytes = 1024 * 1024;

// The default template name.
QString DefaultTemplateName();

// A template's name (without folder) must have at least five characters.
bool TemplateNameAccepted(const QString &fileName);

// The lines of a template's bytes: lines split at LF, CR LF or CR, each
// character outside 7-bit ASCII (UTF-8 decoded when the bytes are valid
// UTF-8, else byte by byte) and every control character but TAB becomes "?".
// A last line break does not add an empty line.
QStringList ParseTemplateText(const QByteArray &bytes);

// Reads a template file into lines; lines are left empty on failure.
tTemplateResult ReadNotesTemplate(const QString &fileName, QStringList &lines);

// Writes text (lines separated by "\n") as 7-bit lines, whole or not at all.
tTemplateResult WriteNotesTemplate(const QString &fileName, const QString &text);

// What the user is told about a result: "Your Template File Name seems
// wrong.\rSave action aborted" for BadName; a text naming the file and what
// went wrong otherwise; empty for Ok.
QString TemplateResultText(tTemplateResult result, const QString &fileName);
