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

// The text of a continuation line of a section: after its tab. A section
// line split at a comma continues under a blank label (blanks and a tab), so
// the text after the tab is the next piece whatever the width of the label.
QString continuationText(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.mid(tab + 1);
}

QString sizesLine(const QStringList &in)
{
    const int i = findLine(in, QStringLiteral("Height:"));
    if (i < 0)
        return {};
    const QString text = sectionText(in.at(i), QStringLiteral("Height:"));
    QString height = withoutStars(text.trimmed());
    if (const qsizetype cut = height.indexOf(QLatin1String("  ")); cut >= 0)
        height = height.left(cut);
    QString width;
    if (const qsizetype w = text.indexOf(QLatin1String("Width: ")); w >= 0)
        width = withoutStars(text.mid(w + 7)).trimmed();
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
    QStringList flowers;
    const int f = findLine(in, QStringLiteral("Flowers:"));
    if (f >= 0) {
        flowers << withoutStars(sectionText(in.at(f), QStringLiteral("Flowers:"))).trimmed();
        for (int i = f + 1; i < in.size() && in.at(i).startsWith(QLatin1Char('\t')); ++i)
            if (!in.at(i).contains(QLatin1Char('*')))
                flowers << in.at(i).mid(1).trimmed();
    }
    const QString seasons = lineText(in, QStringLiteral("Seasons:")).trimmed();

    QString sentence = (form + QLatin1String(" with ")).toLower();
    if (!sentence.isEmpty())
        sentence[0] = sentence.at(0).toUpper();
    for (const QString &item : flowers)
        sentence += item.toLower() + QLatin1Char(' ');
    if (!sentence.contains(QLatin1String("head")))
        sentence += QLatin1String("flowers");
    if (!seasons.isEmpty())
        sentence += QLatin1Char(' ') + seasons + QLatin1String(". ");
    sentence.remove(QLatin1String(" arrangement"));

    const QString position = lineText(in, QStringLiteral("Position:")).trimmed();
    const QString soils = findLine(in, QStringLiteral("Soils:")) < 0
                              ? QStringLiteral("soil")
                              : lineText(in, QStringLiteral("Soils:")).toLower().trimmed();
    const QString soilKind = lineText(in, QStringLiteral("SoilKind:")).toLower().trimmed();
    const QString ph = lineText(in, QStringLiteral("pH:")).trimmed();
    const QString grows =
        trimRight(reduceBlanks(QLatin1String("Grows in ") + ph.toLower() + QLatin1Char(' ') + soilKind +
                               QLatin1Char(' ') + soils + QLatin1Char(' ') + position.toLower()));
    return sentence + QLatin1Char(' ') + grows + QLatin1Char('.');
}

QString usesLine(const QStringList &in)
{
    QString uses;
    const int u = findLine(in, QStringLiteral("Uses:"));
    if (u >= 0) {
        uses = sectionText(in.at(u), QStringLiteral("Uses:"));
        for (int i = u + 1; i < in.size() && uses.trimmed().endsWith(QLatin1Char(',')); ++i)
            uses = uses.trimmed() + QLatin1Char(' ') + continuationText(in.at(i)).trimmed();
        uses = uses.trimmed();
    }
    const QString habitat = lineText(in, QStringLiteral("Habitat:")).trimmed();
    QString line;
    if (!uses.isEmpty())
        line += QLatin1String("Uses: ") + uses + QLatin1String(". ");
    if (!habitat.isEmpty())
        line += QLatin1String("Habitat value: ") + habitat + QLatin1Char('.');
    return reduceBlanks(line);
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
