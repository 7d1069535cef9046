// plantora-query normal, basic and boxes: the criteria boxes, sizes and names
// of the Normal Search and the Basic page, given as box codes and item letters.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/CriteriaArgs.h"
#include "cli/QuerySupport.h"

#include "core/search/NamesCriteria.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The criteria help is shared by normal, basic and counts and by CriteriaArgsHelp. kNormalOnlyHelp
// is left out of basic's usage text.
const char *const kCriteriaHelp =
    "Criteria:\n"
    "  BOX:LETTERS       tick items of a criteria box, e.g. 21:A,C. BOX is the box code\n"
    "                    (section digit and box digit, as \"plantora-query boxes\" lists\n"
    "                    them; the name C2_1 works too), LETTERS the items' letters joined\n"
    "                    by commas. A letter written !X excludes its code: the box goes\n"
    "                    into Advanced Selection Mode. A box matches on ANY of its ticked\n"
    "                    items unless it is named with --all. As on the page, a box\n"
    "                    with excluded items only passes no plant in ANY mode, and in\n"
    "                    ALL mode every plant without the excluded codes.\n"
    "  --all BOX         \"Match for ALL Selected\" in that box\n"
    "  --height MIN..MAX, --width MIN..MAX   plant sizes, with the texts of the choice\n"
    "                    lists (either end may be left out):\n"
    "                    0.0m 0.1m 0.3m 0.5m 0.75m 1m 1.25m 1.5m 2m 2.5m 3m 4m 6m >6m\n";

const char *const kNormalOnlyHelp =
    "  --flower-length MIN..MAX, --flower-diameter MIN..MAX   flower sizes:\n"
    "                    0cm 1cm 2cm 3cm 4cm 5cm 7cm 10cm 15cm 25cm 50cm >50cm\n"
    "  B1:LETTERS        the Warnings box excludes the plants that have any of them\n"
    "  --genus NAMES     genera joined by commas (Include); --not-genus NAMES: Exclude\n"
    "  --family NAMES    families joined by commas; --not-family NAMES: Exclude\n"
    "  --species TEXT    species fragment; --synonym TEXT: synonym fragment\n"
    "  --no-shrub        \"Assume \"Shrub\" if no Form in DBF\" off\n"
    "  --no-estimated-water  \"Also Estimated Level\" off\n"
    "  --size-range MIN-MAX  single size range in percent (default 60-120)\n";

// One BOX:LETTERS argument. Items are kept as numbers, A being 1, so they match the box's item
// numbering.
struct tBoxChoice {
    QString text; // as given, for messages
    // Two hex digits: section, then box, so "21" is 0x21.
    std::uint8_t code = 0;
    QList<int> wanted;
    QList<int> excluded;
};

// "21", "b1", "C2_1", "C2_1Box": the box code, or -1.
int parseBoxCode(QString t)
{
    // For example "C2_1Box" becomes "C2_1BOX", then "C2_1", then "21", which is 0x21. "b1" becomes
    // "B1", which is 0xB1. The code must also be a known box, meaning CriteriaBoxIndex is not
    // below 0.
    t = t.toUpper();
    if (t.endsWith(QLatin1String("BOX")))
        t.chop(3);
    if (t.size() == 4 && t.at(0) == QLatin1Char('C') && t.at(2) == QLatin1Char('_'))
        t = QString(t.at(1)) + t.at(3);
    if (t.size() != 2)
        return -1;
    bool ok = false;
    // The code is read as hexadecimal so that letter sections such as B parse. A result that is
    // not a known box still returns -1.
    const int code = t.toInt(&ok, 16);
    if (!ok || CriteriaBoxIndex(std::uint8_t(code)) < 0)
        return -1;
    return code;
}

// The inverse of parseBoxCode's numeric step: 0x21 gives "21" and 0xB1 gives "B1".
QString boxCodeText(std::uint8_t code) { return QString::asprintf("%02X", code); }

// "MIN..MAX" against the choice lists of a kind; either end may be empty.
bool parseSizeRange(const QString &text, tSizeListKind kind, TSizePair &pair, QString &why)
{
    // The first ".." splits the range. "1m..3m" gives "1m" and "3m"; "..2m" leaves the minimum
    // empty, which selects item 0.
    const int dots = text.indexOf(QLatin1String(".."));
    if (dots < 0) {
        why = QStringLiteral("a size range is written MIN..MAX, not \"%1\"").arg(text);
        return false;
    }
    const QString minText = text.left(dots).trimmed();
    const QString maxText = text.mid(dots + 2).trimmed();
    // A case-insensitive exact match that returns the index of the first matching item, or -1.
    auto find = [](const QStringList &items, const QString &t) {
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).compare(t, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const QStringList mins = SizeMinItems(kind);
    const QStringList maxs = SizeMaxItems(kind);
    const int lo = minText.isEmpty() ? 0 : find(mins, minText);
    // An empty maximum selects the last item of the maximum list.
    const int hi = maxText.isEmpty() ? int(maxs.size()) - 1 : find(maxs, maxText);
    if (lo < 0) {
        why = QStringLiteral("\"%1\" is not a minimum of the list: %2").arg(minText, mins.join(QLatin1Char(' ')));
        return false;
    }
    if (hi < 0) {
        why = QStringLiteral("\"%1\" is not a maximum of the list: %2").arg(maxText, maxs.join(QLatin1Char(' ')));
        return false;
    }
    // Values are compared rather than indices, because the minimum and maximum lists are separate
    // lists.
    if (SizeMinValue(kind, lo) > SizeMaxValue(kind, hi)) {
        why = QStringLiteral("the range %1 runs backwards").arg(text);
        return false;
    }
    // The pair is reset before either index is set, so no earlier setting remains.
    pair.Reset();
    pair.SetMinIndex(lo);
    pair.SetMaxIndex(hi);
    return true;
}

// Collects every criterion as text and item numbers first, because the boxes and name lists can
// only be checked after the database has loaded.
struct tCriteriaArgs {
    QList<tBoxChoice> boxes;
    QStringList allBoxes;
    QString height, width, length, diameter;
    QStringList genus, family;
    bool genusExclude = false, familyExclude = false;
    QString species, synonym;
    bool speciesGiven = false, synonymGiven = false;
};

} // namespace

// Order of handling: shared flags first, then the caller's own flags, then the criteria options.
// After everything is parsed the database is loaded and the criteria are applied to the boxes,
// sizes and names. Returns ExitOk or the first error's exit code.
int LoadCriteria(TQuerySession &s, const QStringList &args, bool basic, const TQuerySession::tOwnFlag &own)
{
    tCriteriaArgs c;
    for (int i = 0; i < args.size(); ++i) {
        const int taken = s.TakeFlag(args, i);
        // A negative result is the exit code with its sign flipped; a positive one means the flag,
        // with any value it took, was consumed.
        if (taken < 0)
            return -taken;
        if (taken > 0)
            continue;
        if (own) {
            const int mine = own(args, i);
            if (mine < 0)
                return -mine;
            if (mine > 0)
                continue;
        }
        const QString &a = args.at(i);
        // Consumes the next argument as the option's value. When there is none it returns false
        // and leaves i unchanged.
        auto value = [&](QString &into) {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            return true;
        };
        QString v;
        if (a == QLatin1String("--all")) {
            if (!value(v))
                return s.BadArgument(QStringLiteral("--all needs a box code"));
            // --all is kept as text and resolved only after Load, because the box must exist
            // first.
            c.allBoxes << v;
        } else if (a == QLatin1String("--height") || a == QLatin1String("--width")) {
            if (!value(a == QLatin1String("--height") ? c.height : c.width))
                return s.BadArgument(a + QStringLiteral(" needs MIN..MAX"));
        } else if (!basic && (a == QLatin1String("--flower-length") || a == QLatin1String("--flower-diameter"))) {
            if (!value(a == QLatin1String("--flower-length") ? c.length : c.diameter))
                return s.BadArgument(a + QStringLiteral(" needs MIN..MAX"));
        } else if (!basic && (a == QLatin1String("--genus") || a == QLatin1String("--not-genus"))) {
            if (!value(v))
                return s.BadArgument(a + QStringLiteral(" needs genus names"));
            // SkipEmptyParts means "A,,B" gives two names.
            c.genus << v.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // The exclude setting comes from whichever of --genus and --not-genus appears last,
            // while the names from both build up one list: "--genus A --not-genus B" excludes both
            // A and B.
            c.genusExclude = a == QLatin1String("--not-genus");
        } else if (!basic && (a == QLatin1String("--family") || a == QLatin1String("--not-family"))) {
            if (!value(v))
                return s.BadArgument(a + QStringLiteral(" needs family names"));
            c.family << v.split(QLatin1Char(','), Qt::SkipEmptyParts);
            c.familyExclude = a == QLatin1String("--not-family");
        } else if (!basic && a == QLatin1String("--species")) {
            if (!value(c.species))
                return s.BadArgument(QStringLiteral("--species needs a fragment"));
            c.speciesGiven = true;
        } else if (!basic && a == QLatin1String("--synonym")) {
            if (!value(c.synonym))
                return s.BadArgument(QStringLiteral("--synonym needs a fragment"));
            c.synonymGiven = true;
        } else if (!basic && a == QLatin1String("--no-shrub")) {
            s.Flags().assumeShrub = false;
        } else if (!basic && a == QLatin1String("--no-estimated-water")) {
            s.Flags().estimatedWater = false;
        } else if (!basic && a == QLatin1String("--size-range")) {
            // "50-100" gives 50 and 100, and "120-60" is swapped to 60..120. A missing value or
            // more than one '-' fails. The result must lie between 0 and 200, with a maximum of at
            // least 1.
            const QStringList parts = value(v) ? v.split(QLatin1Char('-')) : QStringList();
            bool ok1 = false, ok2 = false;
            int lo = parts.size() == 2 ? parts.at(0).toInt(&ok1) : 0;
            int hi = parts.size() == 2 ? parts.at(1).toInt(&ok2) : 0;
            if (lo > hi)
                std::swap(lo, hi);
            if (!ok1 || !ok2 || lo < 0 || hi > 200 || hi < 1)
                return s.BadArgument(QStringLiteral("--size-range needs MIN-MAX in percent, e.g. 50-100"));
            s.Flags().minSizeRange = lo;
            s.Flags().maxSizeRange = hi;
        } else if (a.startsWith(QLatin1String("--"))) {
            return s.BadArgument(QStringLiteral("unknown option ") + a);
        } else {
            const int colon = a.indexOf(QLatin1Char(':'));
            // A missing colon or a colon in first place is rejected.
            if (colon <= 0)
                return s.BadArgument(QStringLiteral("a criterion is written BOX:LETTERS, not \"%1\"").arg(a));
            const int code = parseBoxCode(a.left(colon));
            if (code < 0)
                return s.BadArgument(QStringLiteral("no criteria box \"%1\" (see plantora-query boxes)").arg(a.left(colon)));
            tBoxChoice b;
            b.text = a;
            b.code = std::uint8_t(code);
            // Item numbers are checked against the box once it is filled.
            for (QString item : a.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                item = item.trimmed().toUpper();
                const bool excluded = item.startsWith(QLatin1Char('!'));
                if (excluded)
                    item.remove(0, 1);
                // After an optional '!' each item must be one letter from A to Z. It is stored as
                // its position, A as 1 and C as 3.
                if (item.size() != 1 || item.at(0) < QLatin1Char('A') || item.at(0) > QLatin1Char('Z'))
                    return s.BadArgument(QStringLiteral("\"%1\" is not an item letter in %2").arg(item, a));
                (excluded ? b.excluded : b.wanted) << (item.at(0).unicode() - 'A' + 1);
            }
            if (b.wanted.isEmpty() && b.excluded.isEmpty())
                return s.BadArgument(QStringLiteral("no item letters in ") + a);
            c.boxes << b;
        }
    }
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;

    TCriteriaBoxes &boxes = s.Boxes();
    // On the Basic page a box is looked up through its twin, and boxes that have no twin there are
    // rejected.
    auto boxFor = [&](std::uint8_t code) -> TCriteriaBox * {
        if (!basic)
            return boxes.Box(code);
        return boxes.Twin(code); // nullptr: not on the Basic page
    };
    for (const QString &t : std::as_const(c.allBoxes)) {
        const int code = parseBoxCode(t);
        TCriteriaBox *box = code < 0 ? nullptr : boxFor(std::uint8_t(code));
        if (!box)
            return s.BadArgument(QStringLiteral("no criteria box \"%1\"%2").arg(t, basic ? " on the Basic page" : ""));
        if (box->IsExclusion())
            return s.BadArgument(QStringLiteral("the Warnings box only excludes: --all does not apply"));
        // --all settings are applied before any items are ticked.
        box->SetAllMode();
    }
    for (const tBoxChoice &b : std::as_const(c.boxes)) {
        TCriteriaBox *box = boxFor(b.code);
        if (!box)
            return s.BadArgument(QStringLiteral("box %1 is not on the Basic page (it has %2)")
                                     .arg(boxCodeText(b.code), [] {
                                         QStringList codes;
                                         for (std::uint8_t code : kBasicTwinCodes)
                                             codes << boxCodeText(code);
                                         return codes.join(QLatin1Char(' '));
                                     }()));
        // Items run from 1 to Count()-1, so a box with Count 5 accepts A to D; the message names
        // the last valid letter.
        for (int n : b.wanted + b.excluded)
            if (n >= box->Count())
                return s.BadArgument(QStringLiteral("box %1 has no item %2 (it has A to %3)")
                                         .arg(boxCodeText(b.code), QChar(char(64 + n)), QChar(char(64 + box->Count() - 1))));
        // A letter both wanted and excluded in the same argument is rejected.
        for (int n : b.wanted)
            if (b.excluded.contains(n))
                return s.BadArgument(QStringLiteral("item %1 of box %2 is both wanted and excluded")
                                         .arg(QChar(char(64 + n)), boxCodeText(b.code)));
        // Excluded letters switch the box into advanced mode. The Warnings box refuses them
        // because it already excludes its items.
        if (!b.excluded.isEmpty()) {
            if (box->IsExclusion())
                return s.BadArgument(QStringLiteral("the Warnings box excludes its items already: write B1:A, not B1:!A"));
            box->SetAdvanced(true);
        }
        // Wanted items are set to the checked state and excluded items to the greyed state.
        for (int n : b.wanted)
            box->SetItemState(n, isChecked);
        for (int n : b.excluded)
            box->SetItemState(n, isGreyed);
    }

    QString why;
    TSizeCriteria &sizes = s.Sizes();
    // The check stops at the first range that fails, and its reason is the one reported.
    if ((!c.height.isEmpty() && !parseSizeRange(c.height, slPlantSize, sizes.height, why)) ||
        (!c.width.isEmpty() && !parseSizeRange(c.width, slPlantSize, sizes.width, why)) ||
        (!c.length.isEmpty() && !parseSizeRange(c.length, slFlowerSize, sizes.length, why)) ||
        (!c.diameter.isEmpty() && !parseSizeRange(c.diameter, slFlowerSize, sizes.diameter, why)))
        return s.BadArgument(why);

    TNamesCriteria &names = s.Pages().Names;
    // Each name is trimmed and looked up in the database's list. The first unknown name stops the
    // check and sets why.
    auto tick = [&](TNamesCheckList &list, const QStringList &wanted, const char *what) {
        for (const QString &w : wanted) {
            const int i = list.IndexOf(w.trimmed());
            if (i < 0) {
                why = QStringLiteral("no %1 \"%2\" in the database").arg(QLatin1String(what), w.trimmed());
                return false;
            }
            list.SetChecked(i, true);
        }
        return true;
    };
    if (!tick(names.Genus, c.genus, "genus") || !tick(names.Family, c.family, "family"))
        return s.BadArgument(why);
    names.Genus.Exclude = c.genusExclude;
    names.Family.Exclude = c.familyExclude;
    // Species and synonym are always set, with empty text when their options were not given.
    names.Species.SetText(c.species);
    names.Synonym.SetText(c.synonym);
    return ExitOk;
}

namespace {

// The session name picks the wording of messages. With counts set, the live counts are written
// instead of running the search.
int runCriteria(const QStringList &args, CliContext &ctx, bool basic, bool counts = false)
{
    TQuerySession s(ctx, counts ? "counts" : basic ? "basic" : "normal", args);
    if (const int rc = LoadCriteria(s, args, basic); rc != ExitOk)
        return rc;
    if (counts)
        return WriteCriteriaCounts(s, basic ? skBasic : skNormal);
    return s.RunAndWrite(basic ? skBasic : skNormal);
}

} // namespace

QString NormalHelp()
{
    return QStringLiteral("Usage: plantora-query normal [BOX:LETTERS]... [--all BOX]... [sizes] [names] [options]\n"
                          "The Normal Search: criteria boxes, sizes and names as the Normal Search pages\n"
                          "hold them; writes the Summary List.\n") +
           QLatin1String(kCriteriaHelp) + QLatin1String(kNormalOnlyHelp) + QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query normal 21:D 46:!C --all 46 --height 1m..3m --family Proteaceae\n");
}

QString BasicHelp()
{
    return QStringLiteral("Usage: plantora-query basic [BOX:LETTERS]... [--all BOX]... [--height MIN..MAX] [--width MIN..MAX] [options]\n"
                          "The Basic quick search: only the boxes of the Basic page (21 41 42 43 44 45 46 48 63)\n"
                          "and plant height and width; writes the Summary List.\n") +
           QLatin1String(kCriteriaHelp) + QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query basic 21:D 44:A --height ..2m\n");
}

QString CountsHelp()
{
    return QStringLiteral("Usage: plantora-query counts [--basic] [BOX:LETTERS]... [--all BOX]... [sizes] [names] [options]\n"
                          "The live counts the criteria pages show: for every item of every criteria box\n"
                          "the number of plants the search would list with that item ticked (an ANY box:\n"
                          "those passing every other criterion that have the item; an ALL box: those\n"
                          "passing everything, this box too, that have it; an excluded item: what\n"
                          "excluding it leaves), the plants of each box without data, and the number\n"
                          "Run would list now. --basic: the Basic page and its nine boxes.\n") +
           QLatin1String(kCriteriaHelp) + QLatin1String(kNormalOnlyHelp) + QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query counts 21:D --height 1m..3m --json\n");
}

int CmdNormal(const QStringList &args, CliContext &ctx) { return runCriteria(args, ctx, false); }
int CmdCounts(const QStringList &args, CliContext &ctx)
{
    QStringList rest = args;
    // Every --basic is removed before parsing, so it may appear anywhere among the arguments.
    const bool basic = rest.removeAll(QStringLiteral("--basic")) > 0;
    return runCriteria(rest, ctx, basic, true);
}
int CmdBasic(const QStringList &args, CliContext &ctx) { return runCriteria(args, ctx, true); }

// The boxes and their item letters, read from the description codes.
int CmdBoxes(const QStringList &args, CliContext &ctx)
{
    // CSV is refused before a session is made.
    if (ctx.csv)
        return NoCsvForm(ctx, "boxes");
    TQuerySession s(ctx, "boxes", args);
    QList<int> only;
    for (int i = 0; i < args.size(); ++i) {
        const int taken = s.TakeFlag(args, i);
        if (taken < 0)
            return -taken;
        if (taken > 0)
            continue;
        // Any word that is not a shared flag must be a box code, and the codes given filter the
        // listing.
        const int code = parseBoxCode(args.at(i));
        if (code < 0)
            return s.BadArgument(QStringLiteral("no criteria box \"%1\"").arg(args.at(i)));
        only << code;
    }
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    QJsonArray list;
    // Boxes come out in box order, not in the order the arguments gave them. An empty filter lists
    // every box.
    for (int b = 0; b < kCriteriaBoxCount; ++b) {
        const TCriteriaBox &box = s.Boxes().At(b);
        if (!only.isEmpty() && !only.contains(box.Code()))
            continue;
        const tCriteriaBoxInfo *info = CriteriaBoxInfo(box.Code());
        const bool onBasic = std::find(kBasicTwinCodes.begin(), kBasicTwinCodes.end(), box.Code()) != kBasicTwinCodes.end();
        // A box without info gets an empty page and group. A doubled "&&" in the group is shown as
        // a single "&".
        QString group = QLatin1String(info ? info->group : "");
        group.replace(QLatin1String("&&"), QLatin1String("&"));
        const QString page = QLatin1String(info ? info->page : "");
        if (ctx.json) {
            QJsonArray items;
            // Items run from 1 to Count()-1 and are lettered from A, the same numbering that
            // normal and basic accept.
            for (int n = 1; n < box.Count(); ++n)
                items.append(QJsonObject{{QStringLiteral("letter"), QString(QChar(char(64 + n)))},
                                         {QStringLiteral("text"), box.ItemText(n).trimmed()}});
            list.append(QJsonObject{{QStringLiteral("code"), boxCodeText(box.Code())},
                                    {QStringLiteral("name"), box.Name()},
                                    {QStringLiteral("page"), page},
                                    {QStringLiteral("group"), group},
                                    {QStringLiteral("basic"), onBasic},
                                    {QStringLiteral("items"), items}});
            continue;
        }
        ctx.out << boxCodeText(box.Code()) << "  " << box.Name() << "  " << page << " / " << group
                << (onBasic ? "  (also Basic)" : "") << "\n";
        for (int n = 1; n < box.Count(); ++n)
            ctx.out << "    " << QChar(char(64 + n)) << "  " << box.ItemText(n).trimmed() << "\n";
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("boxes"));
        doc.insert(QStringLiteral("boxes"), list);
        WriteJson(ctx, doc);
    }
    return ExitOk;
}

QString BoxesHelp()
{
    return QStringLiteral("Usage: plantora-query boxes [BOX]... [--db DIR] [--json]\n"
                          "Lists the criteria boxes (code, name, page and group; \"also Basic\" for the\n"
                          "boxes of the Basic page) and under each its items with the letters that\n"
                          "normal and basic take, read from the database's description codes.\n");
}

// Joins both help blocks, the shared criteria help and the normal-only help.
QString CriteriaArgsHelp() { return QLatin1String(kCriteriaHelp) + QLatin1String(kNormalOnlyHelp); }
