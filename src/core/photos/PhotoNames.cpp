/*
 * Parses and builds photo file names by position. The plant number comes from the first five
 * characters of the name without folder and extension, and the type letter from the sixth
 * character of the file part. A thumbnail differs from its photo by one character before the
 * extension. The pattern builders produce ";"-separated wildcard lists that JoinPhotoPatterns
 * merges, and the list filters remove entries in place while handing back what they removed, in
 * the original order. "/" and "\" are treated alike throughout, so names from either convention
 * split the same way.
 */
#include "core/photos/PhotoNames.h"

namespace {

// Returns -1 when neither delimiter occurs, so callers adding 1 start at index 0 and take the
// whole name as the file part.
qsizetype lastDelimiter(const QString &name)
{
    return std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
}

// Position of the extension's dot within the file part; -1 when the file has
// no extension.
qsizetype extensionDot(const QString &fullName)
{
    const qsizetype dot = fullName.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name, as in "a.b/00123F", lies before the delimiter and so does not
    // count as an extension.
    return dot > lastDelimiter(fullName) ? dot : -1;
}

// The name without folder and extension, as a view into the argument (the
// counts call this for every file of a tree).
QStringView baseOf(const QString &fileName)
{
    const QStringView file = QStringView(fileName).mid(lastDelimiter(fileName) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

} // namespace

const QStringList &PhotoExtensions()
{
    static const QStringList ext{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp")};
    return ext;
}

QString AllPhotosPattern()
{
    QString p;
    for (const QString &e : PhotoExtensions())
        p += QLatin1Char('*') + e + QLatin1Char(';');
    return p;
}

QString AllThumbnailsPattern()
{
    QString p;
    for (const QString &e : PhotoExtensions())
        p += QLatin1String("*T") + e + QLatin1Char(';');
    return p;
}

QString PhotoFileOnly(const QString &fullName) { return fullName.mid(lastDelimiter(fullName) + 1); }

QString PhotoFolderOf(const QString &fullName) { return fullName.left(lastDelimiter(fullName) + 1); }

int PhotoPlantNumber(const QString &fileName)
{
    // Example: "x/00123F.jpg" gives base "00123F", whose five digits give 123; "0012F.jpg" gives 0
    // because its fifth character 'F' is not a digit.
    const QStringView base = baseOf(fileName);
    if (base.size() < 5)
        return 0;
    int n = 0;
    for (int i = 0; i < 5; ++i) {
        const QChar c = base.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QChar PhotoTypeLetter(const QString &fileName)
{
    const QString file = PhotoFileOnly(fileName);
    // Unlike the plant number, this reads the file part with its extension, so for "00123F.jpg"
    // index 5 is 'F'.
    return file.size() > 5 ? file.at(5).toUpper() : QChar();
}

QString PhotoTypeMeaning(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case 'A': return QStringLiteral("A = A-priority");
    case 'B': return QStringLiteral("B = Bark, Branches or Trunk");
    case 'C': return QStringLiteral("C = Composite Images");
    case 'D': return QStringLiteral("D = Drawings, Paintings, etc.");
    case 'F': return QStringLiteral("F  = Flowers");
    case 'G': return QStringLiteral("G = Group Planting (multiple plants)");
    case 'H': return QStringLiteral("H = Plant in Natural Habitat");
    case 'L': return QStringLiteral("L  = Leaves (Foliage)");
    case 'M': return QStringLiteral("M = Medium (partial) Plant Image");
    case 'P': return QStringLiteral("P = Plant (full) Image");
    case 'S': return QStringLiteral("S = Seeds, Nuts, Fruit");
    case 'T': return QStringLiteral("T = Plant \"Type\" Information Images");
    case 'X': return QStringLiteral("X x Undefined, Not Assigned");
    default: return QString();
    }
}

bool IsThumbnailName(const QString &fileName)
{
    const QStringView base = baseOf(fileName);
    return base.size() >= 2 && (base.endsWith(QLatin1Char('T')) || base.endsWith(QLatin1Char('t')));
}

QString ThumbnailName(const QString &photoName)
{
    const qsizetype dot = extensionDot(photoName);
    if (dot < 0)
        return photoName + QLatin1Char('T');
    // Example: "p/00123F.jpg" becomes "p/00123FT.jpg"; a name without an extension simply gets "T"
    // appended.
    return photoName.left(dot) + QLatin1Char('T') + photoName.mid(dot);
}

QString PhotoOfThumbnail(const QString &thumbName)
{
    const qsizetype dot = extensionDot(thumbName);
    if (dot < 0)
        return thumbName.left(thumbName.size() - 1);
    // Reverses ThumbnailName by dropping the character just before the dot, so "00123FT.jpg"
    // becomes "00123F.jpg".
    return thumbName.left(dot - 1) + thumbName.mid(dot);
}

QString CreatePhotoFileNames(int plantNo)
{
    if (plantNo < 1)
        return QString();
    // Zero-padded to five digits so that the patterns match the fixed-width number
    // PhotoPlantNumber reads: plant 123 gives "00123*.jpg;00123*.jpeg;00123*.bmp;".
    const QString d = QString::asprintf("%05d", plantNo);
    QString p;
    for (const QString &e : PhotoExtensions())
        p += d + QLatin1Char('*') + e + QLatin1Char(';');
    return p;
}

QString JoinPhotoPatterns(const QStringList &parts)
{
    QString s = parts.join(QLatin1Char(';'));
    // Empty parts and the trailing ";" each part carries leave runs of separators, and the loop
    // repeats because one replace pass turns ";;;" into ";;". Example: {"00123*.jpg;", "",
    // "00456*.jpg;"} joins to "00123*.jpg;;;00456*.jpg;" and ends as "00123*.jpg;00456*.jpg".
    while (s.contains(QLatin1String(";;")))
        s.replace(QLatin1String(";;"), QLatin1String(";"));
    if (s.startsWith(QLatin1Char(';')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s;
}

QStringList RemoveThumbNails(QStringList &list)
{
    QStringList removed;
    // Walks backwards so that takeAt does not shift the entries still to be visited, and prepend
    // keeps the removed ones in their original order.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString file = PhotoFileOnly(list.at(i));
        // Names whose file part is five characters or shorter carry no type letter and are kept.
        if (file.size() > 5 && IsThumbnailName(file))
            removed.prepend(list.takeAt(i));
    }
    return removed;
}

QStringList FilterPhotoTypes(QStringList &list, const QString &typeMask)
{
    QStringList removed;
    // An empty mask means no filtering, rather than removing everything.
    if (typeMask.isEmpty())
        return removed;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString file = PhotoFileOnly(list.at(i));
        // The letter is compared upper-cased against the mask; entries too short to have a type
        // letter stay.
        if (file.size() > 5 && !typeMask.contains(file.at(5).toUpper()))
            removed.prepend(list.takeAt(i));
    }
    return removed;
}

void ReorderPhotoNames(QStringList &list, const QString &order)
{
    if (list.size() < 2)
        return;
    QStringList out;
    out.reserve(list.size());
    // One pass over the list per letter of `order`, so entries come out grouped by letter in that
    // order and keep their current order within a letter. Letters must be upper-case to match
    // PhotoTypeLetter, and entries whose letter is absent never reach `out`.
    for (const QChar letter : order) {
        for (const QString &name : std::as_const(list))
            if (PhotoTypeLetter(name) == letter)
                out << name;
        // Stops scanning the remaining letters once every entry has been placed.
        if (out.size() == list.size())
            break;
    }
    list = out;
}

QString CleanPhotoLetters(const QString &letters)
{
    QString out;
    // Example: "fa1Fb" gives "FAB"; the digit is dropped and the second 'F' is a repeat.
    for (QChar c : letters) {
        c = c.toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && !out.contains(c))
            out += c;
    }
    return out;
}
