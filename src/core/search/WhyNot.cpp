/*
 * Builds the plain-English account of why a plant is or is not listed by a Normal or Basic search,
 * using the run's own tests. WhyNotListed first collects every global filter the plant fails, then
 * takes its best description and reads that record through a private TDescrReader. It compiles a
 * TCriteriaTest from the run's boxes, sizes and criteria and turns each failure into a sentence
 * via boxText, waterText or sizeText. Last, it asks the kind's second-stage test for its reasons.
 * An unknown plant, a missing description or an unreadable record end the account early. The
 * remaining functions turn typed text or a page line into plant numbers and add a note for listed
 * plants absent from the Summary List.
 */
#include "core/search/WhyNot.h"

#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/CriteriaTest.h"
#include "core/search/NameRanking.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"

#include <algorithm>
#include <cmath>

namespace {

// Two upper-case hex digits, e.g. 0x21 gives "21"; used as the reason's box key and as the caption
// when a box has no info.
QString hex2(std::uint8_t code) { return QString::asprintf("%02X", code); }

// Group name of the box, with each doubled "&" collapsed to one; the hex code stands in when
// CriteriaBoxInfo knows no such box.
QString caption(std::uint8_t code)
{
    const tCriteriaBoxInfo *info = CriteriaBoxInfo(code);
    QString group = info ? QLatin1String(info->group) : hex2(code);
    group.replace(QLatin1String("&&"), QLatin1String("&"));
    return group;
}

// The text of the item a two-character code stands for in a box.
QString itemText(const TCriteriaBoxes &boxes, std::uint8_t code, const std::array<char, 2> &c)
{
    const TCriteriaBox *box = boxes.Box(code);
    // The second character carries the item index as its code minus 64, so 'A' is item 1 and 'C'
    // item 3; items run 1..Count()-1 as in wantedItems, and any code outside that range, or a
    // missing box, is shown as its raw two characters.
    const int item = static_cast<unsigned char>(c[1]) - 64;
    if (!box || item < 1 || item >= box->Count())
        return QString::fromLatin1(c.data(), 2);
    return box->ItemText(item).trimmed();
}

// The plant's items of a box as the description writes them: the aligned
// pairs of its codes text that begin with the box digit.
QStringList plantItems(const TCriteriaBoxes &boxes, std::uint8_t code, const QByteArray &codes)
{
    QStringList out;
    // The box digit is the low hex nibble of the code, so box 0x21 matches pairs starting with
    // '1'; pairs are read at even offsets only, and a trailing odd byte is ignored.
    const char digit = "0123456789ABCDEF"[code & 15];
    for (int i = 0; i + 1 < codes.size(); i += 2)
        if (codes.at(i) == digit)
            out << itemText(boxes, code, {codes.at(i), codes.at(i + 1)});
    // The same pair may appear more than once in the codes, and each item is to be named once.
    out.removeDuplicates();
    return out;
}

// Joins as "a, b and c"; one item is returned alone and an empty list gives an empty string
// through value(0).
QString joined(const QStringList &items, const QString &last)
{
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QLatin1Char(' ') + last +
           QLatin1Char(' ') + items.last();
}

// Every checked item of the box, joined with "and" when all are required or "or" otherwise; empty
// when nothing is ticked or the box does not exist.
QString wantedItems(const TCriteriaBoxes &boxes, std::uint8_t code, bool all)
{
    QStringList items;
    const TCriteriaBox *box = boxes.Box(code);
    for (int i = 1; box && i < box->Count(); ++i)
        if (box->State(i) == isChecked)
            items << box->ItemText(i).trimmed();
    return joined(items, all ? QStringLiteral("and") : QStringLiteral("or"));
}

// "an " before a word starting with a vowel, otherwise "a "; an empty word gets "a ".
QString article(const QString &word)
{
    const QChar c = word.isEmpty() ? QChar() : word.at(0).toLower();
    return QStringLiteral("aeiou").contains(c) ? QStringLiteral("an ") : QStringLiteral("a ");
}

// At most four significant digits, e.g. 0.333333 becomes "0.3333" and 1.5 stays "1.5".
QString number(double v) { return QString::number(v, 'g', 4); }

// The plant's own items are phrased first, so each rule can append them. Box 0x21 reads "this
// plant is a/an …" and others "this plant has …". The rule then picks the sentence: Excluded names
// the excluded item, Missing lists every required item and the one lacking, NoneWanted lists the
// OR'd wanted items, and anything else gives just the plant's items.
QString boxText(const TCriteriaBoxes &boxes, const tCriteriaFailure &f)
{
    const QString head = caption(f.box) + QStringLiteral(": ");
    if (f.verdict.rule == tBoxRule::NoBox)
        return hex2(f.box) + QStringLiteral(": no such criteria box");
    const QStringList has = plantItems(boxes, f.box, f.codes);
    QString plant;
    if (f.box == 0x21 && !has.isEmpty())
        plant = QStringLiteral("this plant is ") + article(has.first()) + joined(has, QStringLiteral("and"));
    else
        plant = has.isEmpty() ? QStringLiteral("this plant has no entry here")
                              : QStringLiteral("this plant has ") + joined(has, QStringLiteral("and"));
    if (f.assumedShrub)
        plant += QStringLiteral(" (no form recorded: \"Assume \"Shrub\" if no Form in DBF\" is on)");
    switch (f.verdict.rule) {
    case tBoxRule::Excluded:
        return head + QStringLiteral("excludes ") + itemText(boxes, f.box, f.verdict.code) +
               QStringLiteral("; this plant has it");
    case tBoxRule::Missing:
        return head + QStringLiteral("needs all of ") + wantedItems(boxes, f.box, true) + QStringLiteral("; this plant lacks ") +
               itemText(boxes, f.box, f.verdict.code);
    case tBoxRule::NoneWanted: {
        const QString wanted = wantedItems(boxes, f.box, false);
        // No ticked items means the box only excludes, so in ANY mode nothing can satisfy it.
        if (wanted.isEmpty()) // only excluded items, in ANY mode
            return head + QStringLiteral("nothing is ticked, only excluded: no plant matches");
        return head + QStringLiteral("needs ") + wanted + QStringLiteral("; ") + plant;
    }
    default:
        return head + plant;
    }
}

// Like boxText, but the plant phrase depends on how its level was obtained. It may be recorded, or
// not recorded with estimating off. With estimating on, it may be estimated from the soil, or
// nothing can be estimated.
QString waterText(const TCriteriaBoxes &boxes, const tCriteriaFailure &f)
{
    const QString head = caption(f.box) + QStringLiteral(": ");
    const QStringList level = plantItems(boxes, f.box, f.codes);
    QString plant;
    if (f.waterRecorded)
        plant = QStringLiteral("this plant's level is ") + joined(level, QStringLiteral("and"));
    else if (!f.waterEstimated)
        plant = QStringLiteral("no level recorded (\"Also Estimated Level\" is off)");
    else if (level.isEmpty())
        plant = QStringLiteral("no level recorded, and none can be estimated from its soil");
    else
        plant = QStringLiteral("no level recorded; estimated from its soil as ") + joined(level, QStringLiteral("and"));
    switch (f.verdict.rule) {
    case tBoxRule::Excluded:
        return head + QStringLiteral("excludes ") + itemText(boxes, f.box, f.verdict.code) + QStringLiteral("; ") + plant;
    case tBoxRule::Missing:
        return head + QStringLiteral("needs all of ") + wantedItems(boxes, f.box, true) + QStringLiteral("; ") + plant;
    default: {
        const QString wanted = wantedItems(boxes, f.box, false);
        return head + (wanted.isEmpty() ? QStringLiteral("nothing is ticked, only excluded")
                                        : QStringLiteral("needs ") + wanted) +
               QStringLiteral("; ") + plant;
    }
    }
}

// Height and width are plant sizes in metres and carry the search's min/max factor percentages;
// flower length and diameter are in centimetres. E.g. plant 1–2 m against chosen 0.5–0.8 m with
// factors 0.8 and 1.2 gives "Height 1–2 m is outside 0.5–0.8 m at 80–120 %".
QString sizeText(const tCriteriaFailure &f, const TSizeCriteria &sizes)
{
    const bool plant = f.kind == tCriteriaFailure::fkHeight || f.kind == tCriteriaFailure::fkWidth;
    const char *what = f.kind == tCriteriaFailure::fkHeight  ? "Height"
                       : f.kind == tCriteriaFailure::fkWidth ? "Width"
                       : f.kind == tCriteriaFailure::fkLength ? "Flower length"
                                                              : "Flower diameter";
    const TSizePair &pair = f.kind == tCriteriaFailure::fkHeight  ? sizes.height
                            : f.kind == tCriteriaFailure::fkWidth ? sizes.width
                            : f.kind == tCriteriaFailure::fkLength ? sizes.length
                                                                   : sizes.diameter;
    const QString unit = plant ? QStringLiteral(" m") : QStringLiteral(" cm");
    const QString dash = QStringLiteral("\u2013");
    QString chosen;
    // A maximum at kSizeUnbounded means the chosen range has no upper end, shown as "X and over".
    if (pair.MaxValue() >= kSizeUnbounded)
        chosen = number(pair.MinValue()) + unit + QStringLiteral(" and over");
    else
        chosen = number(pair.MinValue()) + dash + number(pair.MaxValue()) + unit;
    QString text = QLatin1String(what) + QLatin1Char(' ') + number(f.range.low) + dash + number(f.range.high) + unit +
                   QStringLiteral(" is outside ") + chosen;
    if (plant)
        text += QStringLiteral(" at %1%2%3 %").arg(std::lround(sizes.factors.minFactor * 100)).arg(dash).arg(
            std::lround(sizes.factors.maxFactor * 100));
    // Empty size text means nothing was recorded. Otherwise sizeMeasured tells a measured value
    // from a size class.
    if (f.sizeText.isEmpty())
        text += QStringLiteral(" (no size recorded)");
    else
        text += (f.sizeMeasured ? QStringLiteral(" (recorded \"%1\")") : QStringLiteral(" (size class \"%1\")"))
                    .arg(QString::fromLatin1(f.sizeText));
    return text;
}

// Any PubCode other than '0', '1' or '2' is reported as "Other Pub".
QString publicationName(char code)
{
    switch (code) {
    case '0':
        return QStringLiteral("VGS Only");
    case '1':
        return QStringLiteral("Public");
    case '2':
        return QStringLiteral("Sales Only");
    default:
        return QStringLiteral("Other Pub");
    }
}

} // namespace

QString tWhyResult::SearchName() const
{
    return kind == skBasic ? QStringLiteral("Basic Search") : QStringLiteral("Normal Search");
}

QString tWhyResult::Heading() const
{
    // Without a name (unknown plant) the heading uses just "#12".
    const QString who = name.isEmpty() ? QStringLiteral("#%1").arg(plant) : QStringLiteral("#%1 %2").arg(plant).arg(name);
    return Listed() ? QStringLiteral("%1 is listed by the %2.").arg(who, SearchName())
                    : QStringLiteral("%1 is not listed by the %2:").arg(who, SearchName());
}

QStringList tWhyResult::Lines() const
{
    QStringList out{Heading()};
    for (const tWhyReason &r : reasons)
        out << QStringLiteral("  - ") + r.text;
    return out;
}

QString tWhyResult::KindKey(tWhyKind kind)
{
    switch (kind) {
    case tWhyKind::NoPlant:
        return QStringLiteral("no-plant");
    case tWhyKind::Filter:
        return QStringLiteral("filter");
    case tWhyKind::Description:
        return QStringLiteral("description");
    case tWhyKind::Record:
        return QStringLiteral("record");
    case tWhyKind::Box:
        return QStringLiteral("box");
    case tWhyKind::Size:
        return QStringLiteral("size");
    case tWhyKind::Water:
        return QStringLiteral("water");
    case tWhyKind::Warnings:
        return QStringLiteral("warnings");
    case tWhyKind::Names:
        return QStringLiteral("names");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

tWhyResult WhyNotListed(TSearchRun &run, tSearchKind kind, int plant)
{
    tWhyResult r;
    r.plant = plant;
    // Any kind other than skBasic is treated as skNormal, so the result only ever holds these two.
    r.kind = kind == skBasic ? skBasic : skNormal;
    TPlantDatabase &db = run.Database();
    const TPlantTable &t = db.Plants();
    const tSearchOptions &o = run.Options();
    // Box 0 means the reason concerns no box, and its key stays empty.
    auto add = [&](tWhyKind k, const QString &text, std::uint8_t box = 0) {
        r.reasons.append({k, box ? hex2(box) : QString(), text});
    };

    // The filter bits are tested one by one, so every failing filter gets its own reason. These do
    // not stop the criteria test: a filtered plant still gets its description reasons.
    const unsigned filters = run.PlantFilterFailures(plant);
    if (filters & pfInvalid) {
        add(tWhyKind::NoPlant, QStringLiteral("no plant #%1 in the database").arg(plant));
        // Nothing else can be said about a plant that does not exist, and r.name stays empty.
        return r;
    }
    r.name = t.GetPlantName(plant);
    const tPlantNumbers &n = t.At(plant);
    if (filters & pfPublication)
        add(tWhyKind::Filter, QStringLiteral("Pub. Filter Enabled: published as \"%1\", which is not ticked")
                                  .arg(publicationName(n.PubCode)));
    if (filters & pfOld)
        add(tWhyKind::Filter, QStringLiteral("Show OLD Plants: an old name: listed as #%1").arg(n.NewNumber));
    if (filters & pfDigital)
        add(tWhyKind::Filter, QStringLiteral("Digital Photo(s) Must Exist: no digital photo"));
    if (filters & pfSales)
        add(tWhyKind::Filter, QStringLiteral("Show Sales Plants Only: not on sale"));

    t.GetBestDescrNumber(plant, o.bestRelated, r.descrNo, r.descFlag);
    // descrNo 0 means GetBestDescrNumber found none, so there is nothing for the criteria test to
    // check.
    if (r.descrNo == 0) {
        add(tWhyKind::Description, o.bestRelated
                                       ? QStringLiteral("no description, of its own or of a related name")
                                       : QStringLiteral("no description of its own (\"Best Related Description\" is off)"));
        return r;
    }

    TDescrReader reader;
    reader.SetSnapshotLimit(0); // one record: read through the engine
    int rc = reader.Open(db.Engine());
    // Read runs only after a successful Open; either failing code is reported through
    // DBFErrorText.
    if (rc == 0)
        rc = reader.Read(r.descrNo);
    if (rc != 0) {
        add(tWhyKind::Record, QStringLiteral("its description (VGDESCR record %1) cannot be read: %2")
                                  .arg(r.descrNo)
                                  .arg(DBFErrorText(rc)));
        reader.Close();
        return r;
    }
    TCriteriaTest test;
    test.Compile(run.Boxes(), run.Sizes(), o.criteria, reader);
    // Each failure becomes one reason. Any kind not handled by name (height, width, flower length,
    // diameter) falls to sizeText.
    for (const tCriteriaFailure &f : test.Failures(r.kind == skNormal, reader)) {
        switch (f.kind) {
        case tCriteriaFailure::fkBox:
            add(tWhyKind::Box, boxText(run.Boxes(), f), f.box);
            break;
        case tCriteriaFailure::fkWarnings:
            // The box passed: in ANY mode on the code it found, otherwise on
            // all of the plant's items it ticks.
            add(tWhyKind::Warnings,
                caption(f.box) + QStringLiteral(": excludes ") +
                    (f.verdict.code[0] ? itemText(run.Boxes(), f.box, f.verdict.code)
                                       : joined(plantItems(run.Boxes(), f.box, f.codes), QStringLiteral("and"))) +
                    QStringLiteral("; this plant has it"),
                f.box);
            break;
        case tCriteriaFailure::fkWater:
            add(tWhyKind::Water, waterText(run.Boxes(), f), f.box);
            break;
        default:
            add(tWhyKind::Size, sizeText(f, run.Sizes()));
            break;
        }
    }

    // KindTest may give none, and then the account has no Names reasons. The reader stays open
    // until after this stage.
    if (TSearchKindTest *second = run.KindTest(r.kind)) {
        tSearchCandidate c;
        c.plant = plant;
        c.descrNo = r.descrNo;
        c.descFlag = r.descFlag;
        if (second->PrepareToLook(run)) {
            for (const QString &text : second->Reasons(run, c))
                add(tWhyKind::Names, text);
        } else {
            // A test that cannot prepare is reported as a single reason rather than silently
            // listing the plant.
            add(tWhyKind::Names, QStringLiteral("the page's own test takes no plant"));
        }
    }
    reader.Close();
    return r;
}

QList<int> WhyPlantsFor(const TPlantTable &plants, const QString &typed)
{
    // "#12", "# 12" and "12" all give {12}, whether or not plant 12 exists. "#" alone trims to
    // empty and gives {}. Any other text, e.g. "#abc" as "abc", goes to the name lookup.
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text = text.mid(1).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        return {number};
    if (text.isEmpty())
        return {};
    return PlantsNamed(plants, text);
}

int WhyPlantAtLine(const RichPage &page, int line)
{
    // The start is clamped to the last line, and the walk goes upward to the first leader above 0,
    // so a "#0" leader is passed over. On an empty page the loop never runs and 0 is returned.
    for (int i = std::min(line, page.LineCount() - 1); i >= 0; --i)
        if (const int plant = LeaderNumber(page.LineText(i)); plant > 0)
            return plant;
    return 0;
}

QString WhyNotOnListNote(const tWhyResult &result, bool onSummaryList)
{
    // The note is only for a plant the search passes but the Summary List lacks; otherwise it is
    // empty.
    if (!result.Listed() || onSummaryList)
        return QString();
    return QStringLiteral("It is not on the Summary List now: the last search stopped at its match limit or was "
                          "stopped before reaching it, or the criteria have changed since.");
}
