// Genera and families: the distinct genus names of VGPLNAME, the family of
// each (from GenusFam.txt beside the tables) and the distinct families, with
// their caches Genera.dat and Families.dat.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class TAppServices;
class TDBFEngine;
class TDatabaseHost;

// File readers, shared with the fuzz targets. Both bound what they accept:
// at most MaxCacheLines lines of at most MaxCacheLineLength bytes each.
constexpr int MaxCacheLines = 200000;
constexpr int MaxCacheLineLength = 4096;

// A cache list: one name per line (UTF-8), line ends "\n" or "\r\n". Lines
// past the limits are dropped. False when the file cannot be read.
bool ReadNameListFile(const QString &fileName, QStringList &lines);
QStringList ParseNameList(const QByteArray &bytes);
// Text of a list file: UTF-8 when it is valid UTF-8, else Windows-1252 (older files).
QString DecodeListText(const QByteArray &bytes);
// Writes the lines through a temporary file renamed into place.
bool WriteNameListFile(const QString &fileName, const QStringList &lines);

// GenusFam.txt: for each line with a tab, the genus (before the first tab)
// is looked up in `genera` without regard to case and its entry of
// `families` becomes the text after the tab. Lines without tab, and genera
// not in the list, are ignored; a later line for a genus wins.
void ApplyGenusFamText(const QByteArray &bytes, const QStringList &genera, QStringList &families);

class TGenusFamilies {
public:
    // PrepareGENERA: load Genera.dat and Families.dat from cacheFolder, or
    // build them (1080/1082) from VGPLNAME and GenusFam.txt in dbFolder, then
    // fill the family list. VGPLNAME unreadable: message 1081, "Update
    // Aborted", health problem 5 and Major; returns the table code. An
    // empty cacheFolder reads and writes no cache: the lists stay in memory.
    int PrepareGENERA(TDBFEngine &engine, TAppServices &services, TDatabaseHost &host, const QString &dbFolder,
                      const QString &cacheFolder);
    // Fills the family list from GenusFam.txt (1071 and problem 8 when missing).
    void BuildFamilyList(TAppServices &services, TDatabaseHost &host, const QString &dbFolder);
    // The distinct families in order of first appearance; 1201 for each genus
    // without family (not "Exotic" or "Incorrect") and the summary box.
    void FillFamilyBox(TAppServices &services, TDatabaseHost &host);

    // GenusBox and QuickGenusBox: the genera in list order.
    const QStringList &Genera() const { return m_genera; }
    // GenusFamilies: entry i is the family of genus i, or "???".
    const QStringList &GenusFamilies() const { return m_families; }
    // FamilyBox: each known family once.
    const QStringList &FamilyBox() const { return m_familyBox; }
    // The family of a genus (without regard to case), "???" when unknown or
    // when the genus is not listed.
    QString FamilyOf(const QString &genus) const;
    int GenusIndex(const QString &genus) const; // -1 when not listed

    // "Genera (%d)", "%d Genera" and "Families (%d)" (the count of families
    // minus one, as the caption has always read).
    QString GeneraCaption() const;
    QString QuickGeneraLabel() const;
    QString FamiliesCaption() const;

    void Clear();

private:
    void rebuildIndex();

    QStringList m_genera;
    QStringList m_families;
    QStringList m_familyBox;
    QHash<QString, int> m_index; // genus in lower case -> first index
};

// The packed date of GenusFam.txt in dbFolder, -1 when missing or unreadable.
int GenusFamFileAge(const QString &dbFolder);
// CheckGenusFamAge: when the date of GenusFam.txt is -1 or differs from the
// remembered one, the genus and family caches are deleted without asking.
// Returns the date to remember (preference "GenusFamAge").
int CheckGenusFamAge(TAppServices &services, const QString &dbFolder, const QString &cacheFolder, int remembered);
// DeleteGenusFamFiles: deletes Genera.dat and Families.dat from cacheFolder
// ("Genus/Family Files Deleted!"). The question is the caller's.
void DeleteGenusFamFiles(TAppServices &services, const QString &cacheFolder);
QString DeleteGenusFamQuestion();
