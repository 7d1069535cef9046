/*
 * Builds plant records from the database and renders them as JSON or as per-field texts.
 * TPlantRecordBuilder always reads the names, numbers and flags. Only when the tRecordParts ask
 * does it find the best description, run the description writer with an item sink to collect
 * section items, parse height and width texts into ranges, and read the flower and keyword fields.
 * tRecordParts::ForFields derives those parts from column names, so a table without description
 * columns skips the description lookup. The builder caches the last genus's family, and kSections
 * ties each printed heading to its record key.
 */
#include "core/info/PlantRecord.h"

#include "core/db/DescrCodes.h"
#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/info/DescrPhrases.h"
#include "core/info/DescrWriter.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SummaryList.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Pairs a heading as the description writer prints it with the record key for that section.
// SectionKey maps heading to key, and Build maps requested keys back to headings for the writer.
struct tSectionName {
    const char *heading;
    const char *key;
};

// The page's headings and their keys, in page order.
const tSectionName kSections[] = {
    {"Form:", "form"},
    {"Flowers:", "flowers"},
    {"Seasons:", "seasons"},
    {"Position:", "position"},
    {"Location:", "location"},
    {"Tolerate:", "tolerate"},
    {"Soils:", "soils"},
    {"SoilKind:", "soilKind"},
    {"pH:", "pH"},
    {"Watering:", "watering"},
    {"Uses:", "uses"},
    {"Habitat:", "habitat"},
    {"Foliage:", "foliage"},
    {"Bark:", "bark"},
    {"Origin:", "origin"},
    {"Other:", "other"},
    {"Warnings:", "warnings"},
    {"Food:", "food"},
    {"Propag'n:", "propagation"},
};

// Converts by each unit's size in metres: "cm" is 0.01, "mm" is 0.001, and anything else, "m"
// included, counts as 1. From "cm" to "m" this gives 0.01, and from "m" to "cm" it gives 100.
double unitFactor(const QString &from, const QString &to)
{
    auto metres = [](const QString &u) {
        if (u == QLatin1String("cm"))
            return 0.01;
        if (u == QLatin1String("mm"))
            return 0.001;
        return 1.0;
    };
    return metres(from) / metres(to);
}

// Two decimals at most: the conversions must not show binary noise.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// Splits a comma list into trimmed, non-empty items: " a, b ,, c" gives a, b, c, and an empty text
// gives an empty list.
QStringList splitList(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Drops only trailing white space and keeps leading spaces; an all-space text gives an empty
// string.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Names the source of a description by the flag GetBestDescrNumber sets. Any other character,
// including the 'X' Build passes when no description was found, gives "none".
QString descriptionFrom(char flag)
{
    switch (flag) {
    case ' ':
        return QStringLiteral("own");
    case '>':
        return QStringLiteral("new");
    case '=':
        return QStringLiteral("sibling");
    case '<':
        return QStringLiteral("old");
    default:
        return QStringLiteral("none");
    }
}

// The parts of the species text: "longifolia subsp. sophorae",
// "baileyana 'Purpurea'", "x gaudichaudii".
void splitSpecies(const QString &text, tPlantRecord &r)
{
    QString rest = text;
    // A quoted part is the cultivar: in "baileyana 'Purpurea'" Cultivar becomes Purpurea, and the
    // quoted text is cut out before the words are split.
    static const QRegularExpression cultivar(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch m = cultivar.match(rest);
    if (m.hasMatch()) {
        r.Cultivar = m.captured(1).trimmed();
        rest.remove(m.capturedStart(), m.capturedLength());
    }
    // Parenthesised text is removed and plays no part in species, rank or epithet.
    static const QRegularExpression variant(QStringLiteral("\\([^)]*\\)"));
    rest.remove(variant);
    QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A leading "x" in any case keeps the next word with it, so "x gaudichaudii" gives Species "x
    // gaudichaudii". A lone "x" falls to the else branch and becomes the species itself.
    if (!words.isEmpty() && words.first().compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 && words.size() > 1) {
        r.Species = words.takeFirst() + QLatin1Char(' ') + words.takeFirst();
    } else if (!words.isEmpty()) {
        r.Species = words.takeFirst();
    }
    static const QStringList ranks = {QStringLiteral("ssp."), QStringLiteral("subsp."), QStringLiteral("var."),
                                      QStringLiteral("f."), QStringLiteral("forma")};
    // The first rank word that has a word after it sets Rank, in its own case, and Infraspecific.
    // "longifolia subsp. sophorae" gives longifolia, subsp. and sophorae, while a rank word at the
    // end is ignored.
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (ranks.contains(words.at(i), Qt::CaseInsensitive)) {
            r.Rank = words.at(i);
            r.Infraspecific = words.at(i + 1);
            break;
        }
    }
}

// An absent value becomes JSON null, so it is never confused with 0.
QJsonValue number(const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
// Zero and negative numbers count as unset and become null; this is used for the new, base and
// identifier numbers.
QJsonValue numberOrNull(int v) { return v > 0 ? QJsonValue(v) : QJsonValue(QJsonValue::Null); }

QJsonObject sizeJson(const tSizeValue &s)
{
    return QJsonObject{{QStringLiteral("text"), s.Text},
                       {QStringLiteral("measured"), s.Measured},
                       {QStringLiteral("min"), number(s.Min)},
                       {QStringLiteral("max"), number(s.Max)}};
}

// Up to ten significant digits without trailing zeros, so 1.5 gives "1.5" and 0.3 gives "0.3"; an
// absent value gives an empty string.
QString numberText(const std::optional<double> &v) { return v ? QString::number(*v, 'g', 10) : QString(); }

} // namespace

// A leading "*" marks the size as measured and is dropped, and the rest is kept as Text. One or
// two numbers found in it become Min and Max in `unit`.
tSizeValue ParseSizeText(const QString &textIn, const QString &unit)
{
    tSizeValue s;
    QString text = textIn.trimmed();
    if (text.startsWith(QLatin1Char('*'))) {
        s.Measured = true;
        text = text.mid(1).trimmed();
    }
    s.Text = text;
    // A number may use a comma or a point as its decimal mark and may carry its own unit. The last
    // unit written applies to both numbers.
    static const QRegularExpression num(QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*(mm|cm|m)?"));
    QList<double> values;
    QString written;
    for (auto it = num.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString digits = m.captured(1);
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
        values << digits.toDouble();
        if (!m.captured(2).isEmpty())
            written = m.captured(2);
    }
    // No number, or three or more numbers, leaves Min and Max unset, with only Text and Measured
    // filled.
    if (values.isEmpty() || values.size() > 2)
        return s;
    // With unit "m", "30-50 cm" finds 30 and 50 with "cm" written, so the factor is 0.01, lo is
    // 0.3 and hi is 0.5. "2-4" with no unit written uses factor 1.
    const double f = unitFactor(written.isEmpty() ? unit : written, unit);
    const double lo = rounded(values.first() * f);
    const double hi = rounded(values.last() * f);
    // A leading "<" means up to the value, so "<2" gives Min 0 and Max 2. A leading ">" sets only
    // Min, so ">3" leaves Max unset. Otherwise one number gives Min equal to Max.
    if (text.startsWith(QLatin1Char('<'))) {
        s.Min = 0.0;
        s.Max = hi;
    } else if (text.startsWith(QLatin1Char('>'))) {
        s.Min = lo;
    } else {
        s.Min = lo;
        s.Max = hi;
    }
    return s;
}

// Matches a page heading exactly, colon included. An unknown heading gives a null string, which
// the item sink in Build takes as "skip this item".
QString SectionKey(const QString &heading)
{
    for (const tSectionName &s : kSections)
        if (heading == QLatin1String(s.heading))
            return QLatin1String(s.key);
    return QString();
}

// The summary list and the writer are made once and reused for every Build; the writer is given
// the summary list and m_measure. The status line and web access are turned off in the writer's
// options.
TPlantRecordBuilder::TPlantRecordBuilder(TPlantDatabase &db, bool bestRelated)
    : m_db(db), m_best(bestRelated), m_summary(std::make_unique<TSummaryList>(m_summaryPage, db, db.Services())),
      m_writer(std::make_unique<TDescriptionWriter>(db, *m_summary, m_measure))
{
    // The summary list uses the same bestRelated choice as the builder's own description lookup in
    // Build.
    m_summary->Options().bestRelated = bestRelated;
    tDescrOptions o;
    o.StatusLine = false;
    o.WebAccess = false;
    m_writer->SetOptions(o);
}

TPlantRecordBuilder::~TPlantRecordBuilder() = default;

// The listed optional parts are turned off first, and only the parts some field needs are turned
// back on. Names such as "number" or "name" turn nothing on, since Build fills those in every
// case.
tRecordParts tRecordParts::ForFields(const QStringList &fields)
{
    tRecordParts parts;
    parts.Sections = parts.Sizes = parts.Flowers = parts.Notes = false;
    parts.NameParts = parts.NameStatus = parts.Synonyms = parts.OldNumbers = parts.Updated = false;
    parts.DescriptionFrom = false;
    // The section test runs before the prefix tests because "flowers" also starts with "flower".
    // For {"name", "heightMin", "flowers"} this gives Sections with SectionKeys ["flowers"] and
    // Sizes; SectionKeys keep their first order without repeats.
    for (const QString &f : fields) {
        bool section = false;
        for (const tSectionName &s : kSections)
            section = section || f == QLatin1String(s.key);
        if (section) {
            parts.Sections = true; // "flowers" is a section, "flowerLength" a size
            if (!parts.SectionKeys.contains(f))
                parts.SectionKeys << f;
        } else if (f.startsWith(QLatin1String("height")) || f.startsWith(QLatin1String("width"))) {
            parts.Sizes = true;
        } else if (f.startsWith(QLatin1String("flower"))) {
            parts.Flowers = true;
        } else if (f == QLatin1String("notes")) {
            parts.Notes = true;
        } else if (f == QLatin1String("species") || f == QLatin1String("rank") || f == QLatin1String("infraspecific") ||
                   f == QLatin1String("cultivar")) {
            parts.NameParts = true;
        } else if (f == QLatin1String("nameStatus")) {
            parts.NameStatus = true;
        } else if (f == QLatin1String("synonyms")) {
            parts.Synonyms = true;
        } else if (f == QLatin1String("oldNumbers")) {
            parts.OldNumbers = true;
        } else if (f == QLatin1String("updated")) {
            parts.Updated = true;
        } else if (f == QLatin1String("descriptionFrom")) {
            parts.DescriptionFrom = true;
        }
    }
    return parts;
}

// Keeps the default tRecordParts, with the four description parts turned off when description is
// false.
tPlantRecord TPlantRecordBuilder::Build(int p, bool description)
{
    tRecordParts parts;
    if (!description)
        parts.Sections = parts.Sizes = parts.Flowers = parts.Notes = false;
    return Build(p, parts);
}

tPlantRecord TPlantRecordBuilder::Build(int p, const tRecordParts &parts)
{
    tPlantRecord r;
    const TPlantTable &plants = m_db.Plants();
    // An invalid number returns a default record, before any field is filled and before the family
    // cache is touched.
    if (!plants.IsValidPlantNo(p))
        return r;
    const tPlantNumbers &n = plants.At(p);
    const tPlantTexts &t = plants.Texts(p);
    r.Number = p;
    r.Name = plants.GetPlantName(p).trimmed();
    r.Genus = t.Genus.trimmed();
    // Species, Rank, Infraspecific and Cultivar stay empty unless NameParts is set.
    if (parts.NameParts)
        splitSpecies(t.Species, r);
    // Plants come mostly in name order: the genus before is the likely one.
    if (r.Genus != m_familyGenus || m_familyGenus.isNull()) {
        m_familyGenus = r.Genus;
        m_family.clear();
        const int genusIndex = m_db.Genera().GenusIndex(r.Genus);
        const QStringList &families = m_db.Genera().GenusFamilies();
        if (genusIndex >= 0 && genusIndex < families.size() && families.at(genusIndex) != QLatin1String("???"))
            m_family = families.at(genusIndex).trimmed();
    }
    r.Family = m_family;
    // Common names come from the writer for every valid plant, whatever parts were asked for.
    r.CommonNames = splitList(m_writer->GetCommonNames(p));
    if (parts.Synonyms)
        r.Synonyms = splitList(t.Synonym);
    if (parts.NameStatus) {
        r.NameCodes[0] = plants.GetNameStatus(p);
        r.NameCodes[1] = plants.GetNameType(p);
        r.NameCodes[2] = plants.GetNameVariant(p);
        r.NameCodes[3] = plants.GetNamePublication(p);
        r.NameStatus = NameStatusLine(r.NameCodes[0], r.NameCodes[1], r.NameCodes[2], r.NameCodes[3]);
    }
    r.NewNumber = n.NewNumber;
    if (parts.OldNumbers)
        for (int was : plants.WasPlantNumbers(p))
            r.OldNumbers << was;
    r.BaseNumber = n.BaseNo;
    r.HasDescription = n.DescrFlag;
    r.SalesCount = n.SaleCount;
    r.PhotoFlag = n.PhotoFlag;
    r.ApniId = n.APNI_id;
    r.AcraId = n.ACRA_id;
    // Only an update text of the form YYYY/MM/DD is kept, rewritten as YYYY-MM-DD; any other form
    // leaves Updated empty.
    static const QRegularExpression date(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})$"));
    if (parts.Updated) {
        if (const QRegularExpressionMatch m = date.match(t.Update.trimmed()); m.hasMatch())
            r.Updated = m.captured(1) + QLatin1Char('-') + m.captured(2) + QLatin1Char('-') + m.captured(3);
    }

    // When no description part is wanted, the description lookup is skipped, and DescriptionFrom
    // and Description keep their defaults.
    if (!parts.DescriptionFrom && !parts.Sections && !parts.Sizes && !parts.Flowers && !parts.Notes)
        return r;
    char flag = 'X';
    int descrNo = 0;
    // GetBestDescrNumber sets descrNo and flag. When descrNo stays at zero or below, the flag is
    // ignored, DescriptionFrom is "none" and Description stays unset.
    m_db.GetBestDescrNumber(p, m_best, descrNo, flag);
    r.DescriptionFrom = descriptionFrom(descrNo > 0 ? flag : 'X');
    if (descrNo <= 0)
        return r;
    r.Description = descrNo;
    // DescriptionFrom alone needs only the lookup, not the writer or any description field.
    if (!parts.Sections && !parts.Sizes && !parts.Flowers && !parts.Notes)
        return r;

    // The sections, as the page writes them.
    if (parts.Sections) {
        // The writer prints into a throwaway MemoryPage; items reach the record only through the
        // sink.
        MemoryPage page;
        // Items come in page order, and consecutive items under one heading are gathered into one
        // entry. A key repeats in Sections only if its heading returns after another heading.
        m_writer->SetItemSink([&r](const QString &heading, const QString &value, bool) {
            const QString key = SectionKey(heading);
            if (key.isEmpty())
                return;
            if (r.Sections.isEmpty() || r.Sections.last().first != key)
                r.Sections.append({key, {}});
            r.Sections.last().second << value;
        });
        // The requested keys are turned back into headings in SectionKeys order, and a key that is
        // not in kSections adds no heading.
        QStringList headings;
        for (const QString &key : parts.SectionKeys)
            for (const tSectionName &s : kSections)
                if (key == QLatin1String(s.key))
                    headings << QLatin1String(s.heading);
        m_writer->SetSections(headings);
        // The leader line is read with the flag the lookup returned, and the data extracted from
        // it drive the writer.
        const tPlantInfo info = m_summary->ExtractLeaderData(m_summary->LeaderLine(p, flag));
        m_writer->DisplayVGDESCR_Record(page, info);
        // The sink and the sections are cleared after the run, because the lambda holds r by
        // reference and r goes out of scope on return. Later writer calls, such as GetCommonNames
        // for the next plant, must not reach it.
        m_writer->SetItemSink({});
        m_writer->SetSections({});
    }

    if (parts.Sizes) {
        QString height, width;
        // Description numbers inside the loaded sizes table are read from it, and larger ones are
        // read through the engine directly. Both give height and width texts in metres.
        if (descrNo <= m_db.SizesTable().Count())
            m_db.GetDescrSizes(descrNo, height, width);
        else
            TDescrSizesTable::ReadDescrSizes(m_db.Engine(), m_db.Services(), descrNo, height, width);
        r.Height = ParseSizeText(height, QStringLiteral("m"));
        r.Width = ParseSizeText(width, QStringLiteral("m"));
    }

    // Reads one VGDESCR field of this description as trimmed text; an empty field gives an empty
    // string.
    auto field = [&](const char *name) {
        QByteArray value;
        m_db.GetField(VGDESCR, descrNo, value, QByteArray(name));
        return trimRight(m_db.FieldString(VGDESCR, value)).trimmed();
    };
    // A measured value wins and gets a "*" so that ParseSizeText sets Measured. Otherwise the text
    // of the size code is parsed, and both are read in centimetres.
    auto flower = [&](const char *measured, const char *code) {
        const QString m = field(measured);
        return ParseSizeText(m.isEmpty() ? SizeCodeText(field(code)) : QLatin1Char('*') + CommaFilter(m),
                             QStringLiteral("cm"));
    };
    if (parts.Flowers) {
        r.FlowerLength = flower("FL_LE", "C3_1");
        r.FlowerDiameter = flower("FL_DI", "C3_2");
    }
    // Each non-empty keyword field adds a pair of field name and text, in KeywordFieldNames order.
    if (parts.Notes)
        for (const char *name : KeywordFieldNames) {
            const QString text = field(name);
            if (!text.isEmpty())
                r.Notes.append({QLatin1String(name), text});
        }
    return r;
}

// Every key is always present: empty optional texts and unset numbers become null, while lists and
// objects stay empty. salesCount is written even when it is zero.
QJsonObject PlantRecordJson(const tPlantRecord &r)
{
    QJsonObject sections;
    // A key that appears twice in Sections keeps only its last items, because insert replaces the
    // earlier value.
    for (const auto &[key, items] : r.Sections)
        sections.insert(key, QJsonArray::fromStringList(items));
    QJsonObject notes;
    for (const auto &[name, text] : r.Notes)
        notes.insert(name, text);
    QJsonArray old;
    for (int n : r.OldNumbers)
        old.append(n);
    auto textOrNull = [](const QString &s) { return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s); };
    return QJsonObject{
        {QStringLiteral("number"), r.Number},
        {QStringLiteral("name"), r.Name},
        {QStringLiteral("genus"), r.Genus},
        {QStringLiteral("species"), r.Species},
        {QStringLiteral("rank"), textOrNull(r.Rank)},
        {QStringLiteral("infraspecific"), textOrNull(r.Infraspecific)},
        {QStringLiteral("cultivar"), textOrNull(r.Cultivar)},
        {QStringLiteral("family"), textOrNull(r.Family)},
        {QStringLiteral("commonNames"), QJsonArray::fromStringList(r.CommonNames)},
        {QStringLiteral("synonyms"), QJsonArray::fromStringList(r.Synonyms)},
        {QStringLiteral("nameStatus"), r.NameStatus},
        {QStringLiteral("nameCodes"), QJsonObject{{QStringLiteral("status"), r.NameCodes[0]},
                                                  {QStringLiteral("type"), r.NameCodes[1]},
                                                  {QStringLiteral("variant"), r.NameCodes[2]},
                                                  {QStringLiteral("publication"), r.NameCodes[3]}}},
        {QStringLiteral("newNumber"), numberOrNull(r.NewNumber)},
        {QStringLiteral("oldNumbers"), old},
        {QStringLiteral("baseNumber"), numberOrNull(r.BaseNumber)},
        {QStringLiteral("hasDescription"), r.HasDescription},
        {QStringLiteral("descriptionFrom"), r.DescriptionFrom},
        {QStringLiteral("sizes"), QJsonObject{{QStringLiteral("height"), sizeJson(r.Height)},
                                              {QStringLiteral("width"), sizeJson(r.Width)},
                                              {QStringLiteral("flowerLength"), sizeJson(r.FlowerLength)},
                                              {QStringLiteral("flowerDiameter"), sizeJson(r.FlowerDiameter)}}},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("updated"), textOrNull(r.Updated)},
        {QStringLiteral("salesCount"), r.SalesCount},
        {QStringLiteral("hasPhotos"), r.PhotoFlag},
        {QStringLiteral("apniId"), numberOrNull(r.ApniId)},
        {QStringLiteral("acraId"), numberOrNull(r.AcraId)},
    };
}

// The full CSV column order: the fixed fields, then one column per section key in kSections order,
// then notes. Each size has its text column plus Min and Max columns.
QStringList PlantRecordFieldNames()
{
    QStringList names = {QStringLiteral("number"),
                         QStringLiteral("name"),
                         QStringLiteral("genus"),
                         QStringLiteral("species"),
                         QStringLiteral("rank"),
                         QStringLiteral("infraspecific"),
                         QStringLiteral("cultivar"),
                         QStringLiteral("family"),
                         QStringLiteral("commonNames"),
                         QStringLiteral("synonyms"),
                         QStringLiteral("nameStatus"),
                         QStringLiteral("newNumber"),
                         QStringLiteral("oldNumbers"),
                         QStringLiteral("baseNumber"),
                         QStringLiteral("hasDescription"),
                         QStringLiteral("descriptionFrom"),
                         QStringLiteral("height"),
                         QStringLiteral("heightMin"),
                         QStringLiteral("heightMax"),
                         QStringLiteral("width"),
                         QStringLiteral("widthMin"),
                         QStringLiteral("widthMax"),
                         QStringLiteral("flowerLength"),
                         QStringLiteral("flowerLengthMin"),
                         QStringLiteral("flowerLengthMax"),
                         QStringLiteral("flowerDiameter"),
                         QStringLiteral("flowerDiameterMin"),
                         QStringLiteral("flowerDiameterMax"),
                         QStringLiteral("updated"),
                         QStringLiteral("salesCount"),
                         QStringLiteral("hasPhotos"),
                         QStringLiteral("apniId"),
                         QStringLiteral("acraId")};
    for (const tSectionName &s : kSections)
        names << QLatin1String(s.key);
    names << QStringLiteral("notes");
    return names;
}

// A short column list: identity, family, common names, the height and width ranges, and the two
// yes/no flags.
QStringList PlantRecordDefaultFields()
{
    return {QStringLiteral("number"),      QStringLiteral("name"),      QStringLiteral("family"),
            QStringLiteral("commonNames"), QStringLiteral("heightMin"), QStringLiteral("heightMax"),
            QStringLiteral("widthMin"),    QStringLiteral("widthMax"),  QStringLiteral("hasDescription"),
            QStringLiteral("hasPhotos")};
}

// Booleans become "yes" or "no" and lists are joined by "; ". Number and salesCount are always
// written, other numbers of zero or below give an empty string, and an unknown name gives an empty
// string.
QString PlantRecordField(const tPlantRecord &r, const QString &name)
{
    auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    // Zero means unset for these numbers, so it prints as an empty cell rather than "0".
    auto num = [](int v) { return v > 0 ? QString::number(v) : QString(); };
    const QString sep = QStringLiteral("; ");
    if (name == QLatin1String("number"))
        return QString::number(r.Number);
    if (name == QLatin1String("name"))
        return r.Name;
    if (name == QLatin1String("genus"))
        return r.Genus;
    if (name == QLatin1String("species"))
        return r.Species;
    if (name == QLatin1String("rank"))
        return r.Rank;
    if (name == QLatin1String("infraspecific"))
        return r.Infraspecific;
    if (name == QLatin1String("cultivar"))
        return r.Cultivar;
    if (name == QLatin1String("family"))
        return r.Family;
    if (name == QLatin1String("commonNames"))
        return r.CommonNames.join(sep);
    if (name == QLatin1String("synonyms"))
        return r.Synonyms.join(sep);
    if (name == QLatin1String("nameStatus"))
        return r.NameStatus;
    if (name == QLatin1String("newNumber"))
        return num(r.NewNumber);
    if (name == QLatin1String("oldNumbers")) {
        QStringList l;
        for (int n : r.OldNumbers)
            l << QString::number(n);
        return l.join(sep);
    }
    if (name == QLatin1String("baseNumber"))
        return num(r.BaseNumber);
    if (name == QLatin1String("hasDescription"))
        return yes(r.HasDescription);
    if (name == QLatin1String("descriptionFrom"))
        return r.DescriptionFrom;
    // Size columns are matched by prefix: "heightMin" takes the base "height", and the rest "Min"
    // picks the lower bound. A rest other than empty, "Min" or "Max" falls through to the names
    // below.
    const struct {
        const char *base;
        const tSizeValue tPlantRecord::*size;
    } sizes[] = {{"height", &tPlantRecord::Height},
                 {"width", &tPlantRecord::Width},
                 {"flowerLength", &tPlantRecord::FlowerLength},
                 {"flowerDiameter", &tPlantRecord::FlowerDiameter}};
    for (const auto &s : sizes) {
        const QLatin1String base(s.base);
        if (!name.startsWith(base))
            continue;
        const tSizeValue &v = r.*s.size;
        const QStringView rest = QStringView(name).mid(base.size());
        if (rest.isEmpty())
            return v.Text;
        if (rest == QLatin1String("Min"))
            return numberText(v.Min);
        if (rest == QLatin1String("Max"))
            return numberText(v.Max);
    }
    if (name == QLatin1String("updated"))
        return r.Updated;
    if (name == QLatin1String("salesCount"))
        return QString::number(r.SalesCount);
    if (name == QLatin1String("hasPhotos"))
        return yes(r.PhotoFlag);
    if (name == QLatin1String("apniId"))
        return num(r.ApniId);
    if (name == QLatin1String("acraId"))
        return num(r.AcraId);
    if (name == QLatin1String("notes")) {
        QStringList l;
        for (const auto &[field, text] : r.Notes)
            l << field + QLatin1String(": ") + text;
        return l.join(sep);
    }
    // The remaining names are looked up as section keys, so a section the record lacks gives an
    // empty cell, the same as an unknown name.
    for (const auto &[key, items] : r.Sections)
        if (key == name)
            return items.join(sep);
    return QString();
}
