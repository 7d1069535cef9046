// SkinStyles: the whole-application looks. The built-in ones are the
// toolkit's own styles; more come from "*.vsf" files in the folder "Styles"
// beside the program, each a style sheet whose first line names it:
//     /* Plantora Style: Name */
// A file without that line takes its name from the file name.
#pragma once

#include <QString>
#include <QStringList>

struct tStyleFile {
    QString name;
    QString sheet;
    QString fileName;
};

// Reads and checks one style file: text of at most 256 KiB, valid UTF-8, no
// NUL, balanced braces outside comments and strings. False for anything else.
bool ReadStyleFile(const QString &fileName, tStyleFile &style);
bool ParseStyleText(const QByteArray &bytes, const QString &fallbackName, tStyleFile &style);

// Every "*.vsf" file of folder, in name order: the valid ones in styles, the
// names of the invalid ones in invalid.
void ScanStyleFolder(const QString &folder, QList<tStyleFile> &styles, QStringList &invalid);

// Registered names sorted without regard to case, without duplicates.
QStringList SortedStyleNames(const QStringList &names);

// The caption of the style menu: "Skin Style (%s)", or "Skin Style" with no style.
QString SkinStyleCaption(const QString &active);
// The entry caption of a style name: "Windows (Basic)" for "Windows".
QString StyleEntryCaption(const QString &name);
QString StyleNameOfEntry(const QString &caption);
