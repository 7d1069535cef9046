// Photo file names: the plant number and type letter a name carries, the
// thumbnail that belongs to a photo, and the list filters that work on names
// alone (thumbnails out, type mask, display order).
//
// A photo is "nnnnnT...ext": five digits of plant number, a type letter,
// anything, and ".jpg", ".jpeg" or ".bmp". A thumbnail is the photo's name
// with "T" (or "t") added before the extension.
#pragma once

#include <QString>
#include <QStringList>

inline const QString kAllPhotoTypes = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
inline const QString kDefaultPhotoOrder = QStringLiteral("AFMSPLBGHCDTXEIJKNOQRUVWYZ");

// The extensions a photo may have, in search order.
const QStringList &PhotoExtensions();
// "*.jpg;*.jpeg;*.bmp": every photo (and thumbnail) of a tree.
QString AllPhotosPattern();
// "*T.jpg;*T.jpeg;*T.bmp": every thumbnail of a tree.
QString AllThumbnailsPattern();

// The file part of a full name (after the last "/" or "\").
QString PhotoFileOnly(const QString &fullName);
// The folder part, with its trailing delimiter; empty when there is none.
QString PhotoFolderOf(const QString &fullName);

// The value of the first five characters of the upper-cased name without
// extension; 0 when they are not all digits or the name is shorter.
int PhotoPlantNumber(const QString &fileName);
// The sixth character of the name, upper-cased; a null character when the
// name is shorter.
QChar PhotoTypeLetter(const QString &fileName);
// "F  = Flowers" for the letters with a meaning, empty for the others.
QString PhotoTypeMeaning(QChar letter);

// Name without extension of two or more characters ending in "T" or "t".
bool IsThumbnailName(const QString &fileName);
// The thumbnail of a photo: "T" before the extension (path kept).
QString ThumbnailName(const QString &photoName);
// The photo a thumbnail belongs to: its last name character removed.
QString PhotoOfThumbnail(const QString &thumbName);

// The search patterns of one plant: "00123*.jpg;00123*.jpeg;00123*.bmp;".
// Empty for plant numbers below 1.
QString CreatePhotoFileNames(int plantNo);
// Joins pattern strings with ";", folds ";;" and trims ";" at either end.
QString JoinPhotoPatterns(const QStringList &parts);

// The filters of a photo list (full names); each returns the entries it
// removed so that the caller can log them.
QStringList RemoveThumbNails(QStringList &list);
QStringList FilterPhotoTypes(QStringList &list, const QString &typeMask);
// Orders by the letters of `order`, keeping the current order within a
// letter; lists of fewer than two entries are left alone, and entries whose
// type is not in `order` are dropped from longer ones.
void ReorderPhotoNames(QStringList &list, const QString &order);

// A type mask or order as stored: upper-cased letters A..Z, each once, in the
// order given. Anything else is dropped.
QString CleanPhotoLetters(const QString &letters);
