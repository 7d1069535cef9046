#include "core/labels/LabelLines.h"

#include "core/db/PlantDatabase.h"

namespace {

QString reduceBlanks(QString s)
{
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString withoutStars(QString s) { return s.remove(QLatin1Char('*')); }

// The text of a section line: what follows its label and the tab after it.
QString sectionText(const QString &line, const QString &label)
{
    QString rest = line.mid(label.size());
    if (rest.startsWith(QLatin1Char('\t')))
        rest.remove(0, 1);
    return rest;
}

// The index of the first line that begins with `label`, or -1.
int findLine(const QStringList &in, const QString &label)
{
    for (int i = 0; i < in.size(); ++i)
        if (in.at(i).startsWith(label))
            return i;
    return -1;
}

QString lineText(const QStringList &in, const QString &label)
{
    const int i = findLine(in, label);
    return i < 0 ? QString() : sectionText(in.at(i), label);
}

// Whether a line continues the section above it: a blank label (nothing, or
// blanks) before its tab.
bool isContinuation(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab >= 0 && line.left(tab).trimmed().isEmpty();
}

// The text of a continuation line of a section: after its tab.
QString continuationText(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.mid(tab + 1);
}

// The items of a section, each whole: a value longer than a line is split
// after a comma and goes on under a blank label, so a piece that ends with a
// comma is joined to the next.
QStringList sectionItems(const QStringList &in, const QString &label)
{
    QStringList items;
    const int first = findLine(in, label);
    if (first < 0)
        return items;
    QString item = sectionText(in.at(first), label).trimmed();
    for (int i = first + 1; i < in.size() && isContinuation(in.at(i)); ++i) {
        const QString piece = continuationText(in.at(i)).trimmed();
        if (item.endsWith(QLatin1Char(','))) {
            item += QLatin1Char(' ') + piece;
            continue;
        }
        items << item;
        item = piece;
    }
    items << item;
    return items;
}

// The first item of a section, whole.
QString firstItem(const QStringList &in, const QString &label)
{
    const QStringList items = sectionItems(in, label);
    return items.isEmpty() ? QString() : items.first();
}

// A phrase without the joining punctuation a split left at its end, so
// that no ",." is left behind; a full stop (of "diam.") stays.
QString withoutTrailingPunctuation(QString s)
{
    s = s.trimmed();
    while (!s.isEmpty() && (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char(';')) ||
                            s.endsWith(QLatin1Char(':')) || s.back().isSpace()))
        s.chop(1);
    return s;
}

// The phrase closed with one full stop; empty stays empty.
QString sentence(const QString &phrase)
{
    QString s = withoutTrailingPunctuation(phrase);
    while (s.endsWith(QLatin1Char('.')))
        s = withoutTrailingPunctuation(s.chopped(1));
    return s.isEmpty() ? QString() : s + QLatin1Char('.');
}

QString sizesLine(const QStringList &in)
{
    const int i = findLine(in, QStringLiteral("Height:"));
    if (i < 0)
        return {};
    const QString text = sectionText(in.at(i), QStringLiteral("Height:"));
    // "Height:" tab height "   Width: " width: either may be empty, and an
    // empty size gets no label.
    const qsizetype w = text.indexOf(QLatin1String("Width:"));
    QString height = withoutStars(w < 0 ? text : text.left(w)).trimmed();
    if (const qsizetype cut = height.indexOf(QLatin1String("  ")); cut >= 0)
        height = height.left(cut);
    const QString width = w < 0 ? QString() : withoutStars(text.mid(w + 6)).trimmed();
    QString line;
    if (!height.isEmpty())
        line += QLatin1String("Height: ") + height;
    line += QString(5, QLatin1Char(' '));
    if (!width.isEmpty())
        line += QLatin1String("Width: ") + width;
    return line.trimmed();
}

QString growingLine(const QStringList &in)
{
    const QString form = withoutStars(lineText(in, QStringLiteral("Form:")).trimmed());
    // Flower items, whole: the first (on the "Flowers:" line) without its
    // measured-size marks, the others unless they are notes (marked "*").
    QStringList flowers;
    const QStringList flowerItems = sectionItems(in, QStringLiteral("Flowers:"));
    for (int i = 0; i < flowerItems.size(); ++i) {
        if (i > 0 && flowerItems.at(i).contains(QLatin1Char('*')))
            continue;
        const QString item = withoutTrailingPunctuation(withoutStars(flowerItems.at(i)));
        if (!item.isEmpty())
            flowers << item;
    }
    const QString seasons = withoutTrailingPunctuation(firstItem(in, QStringLiteral("Seasons:")));

    // Form with its flowers, then the season; a plant without flower items
    // (a fern, a grass without its flowers described) is not said to have
    // flowers.
    QString said = withoutTrailingPunctuation(form).toLower();
    if (!flowers.isEmpty()) {
        QString kinds;
        for (const QString &item : flowers)
            kinds += item.toLower() + QLatin1Char(' ');
        if (!kinds.contains(QLatin1String("head")))
            kinds += QLatin1String("flowers");
        said += (said.isEmpty() ? QString() : QStringLiteral(" with ")) + kinds.trimmed();
    }
    if (!seasons.isEmpty())
        said += QLatin1Char(' ') + seasons;
    said.remove(QLatin1String(" arrangement"));
    said = reduceBlanks(said.trimmed());
    if (!said.isEmpty())
        said[0] = said.at(0).toUpper();

    const QString position = withoutTrailingPunctuation(firstItem(in, QStringLiteral("Position:")));
    const QString soils = findLine(in, QStringLiteral("Soils:")) < 0
                              ? QStringLiteral("soil")
                              : withoutTrailingPunctuation(firstItem(in, QStringLiteral("Soils:"))).toLower();
    const QString soilKind = withoutTrailingPunctuation(firstItem(in, QStringLiteral("SoilKind:"))).toLower();
    const QString ph = withoutTrailingPunctuation(firstItem(in, QStringLiteral("pH:")));
    const QString grows =
        trimRight(reduceBlanks(QLatin1String("Grows in ") + ph.toLower() + QLatin1Char(' ') + soilKind +
                               QLatin1Char(' ') + soils + QLatin1Char(' ') + position.toLower()));
    const QString first = sentence(said);
    return (first.isEmpty() ? QString() : first + QLatin1Char(' ')) + sentence(grows);
}

QString usesLine(const QStringList &in)
{
    const QString uses = withoutTrailingPunctuation(firstItem(in, QStringLiteral("Uses:")));
    const QString habitat = withoutTrailingPunctuation(firstItem(in, QStringLiteral("Habitat:")));
    QString line;
    if (!uses.isEmpty())
        line += QLatin1String("Uses: ") + sentence(uses) + QLatin1Char(' ');
    if (!habitat.isEmpty())
        line += QLatin1String("Habitat value: ") + sentence(habitat);
    return reduceBlanks(line).trimmed();
}

} // namespace

tLabelStyle LabelLineStyle(int index)
{
    switch (index) {
    case 0:
        return tLabelStyle::Name;
    case 1:
        return tLabelStyle::Common;
    case 2:
        return tLabelStyle::Sizes;
    default:
        return tLabelStyle::Plain;
    }
}

void FormatLabelRecord(QStringList &lines)
{
    if (lines.size() <= 2)
        return;
    QString common = lines.at(2).trimmed();
    QString sizes;
    if (const qsizetype h = common.indexOf(QLatin1String("Height: ")); h >= 0) {
        sizes = common.mid(h).trimmed();
        common = common.left(h).trimmed();
    }
    lines[2] = common.isEmpty() ? QString() : QLatin1Char('(') + common + QLatin1Char(')');
    lines.insert(3, sizes);
}

void CreateLabelData(const QStringList &in, QStringList &out)
{
    out.clear();
    if (in.size() <= 3)
        return;
    out << in.at(0);
    out << in.at(1).trimmed();
    const int k = in.at(2).startsWith(QLatin1String("SYN: ")) ? 3 : 2;
    out << (k < in.size() && in.at(k).startsWith(QLatin1Char('(')) ? reduceBlanks(in.at(k).trimmed()) : QString());
    out << sizesLine(in);
    out << growingLine(in);
    if (const QString uses = usesLine(in); !uses.isEmpty())
        out << uses;
}

tPlantLabel MakePlantLabel(int plant, const QStringList &raw, bool derive, const QString &titleFormat)
{
    tPlantLabel label;
    label.derived = derive;
    QStringList lines;
    if (derive)
        CreateLabelData(raw, lines);
    else
        lines = raw;
    if (lines.size() <= 1)
        return label;
    label.plant = plant;
    label.title = titleFormat.arg(plant);
    label.caption = label.title + QLatin1String(": ") + lines.at(1);
    label.lines = lines.mid(1);
    if (derive)
        label.lines[0] += kDerivedLabelMarker;
    return label;
}

tPlantLabel PlantLabel(TPlantDatabase &db, int plant, bool hasDescription, const QStringList &description,
                       const QString &titleFormat)
{
    if (!hasDescription || plant <= 0)
        return {};
    QStringList record;
    db.GetLabelRecord(plant, record);
    // The fields come padded to their width; the padding is no part of the text.
    for (QString &line : record)
        line = trimRight(line);
    FormatLabelRecord(record);
    if (record.isEmpty())
        return MakePlantLabel(plant, description, true, titleFormat);
    return MakePlantLabel(plant, record, false, titleFormat);
}
