/*
 * Turns the query string of a request into the arguments of a plantora-query search, and refuses
 * what it cannot accept. ParseQuery splits on '&', percent-decodes each name and value, checks
 * each through CheckText, and bounds their length and number. ReadSearch then walks the pairs in
 * several passes: it checks that every name is known, settles the kind (given, or Basic or Normal
 * judged from the boxes), refuses repeats, and fills search.options and search.criteria, with the
 * free text and genus and species put in front. Each refusal carries an HTTP status and a
 * sentence; with pageWords, a parameter that has a field on the search page is named by that
 * field's label. SearchQueryString goes the other way and re-encodes the pairs.
 */
#include "web/WebQuery.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {

// The value of one hex digit in either case, or -1 for any other character, which PercentDecode
// takes as a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

tWebRefusal refuse(int status, const QString &text) { return tWebRefusal{status, text}; }

// Pairs each kind with the name used by the "kind" parameter and by WebKindCommand; kKinds lists
// all seven, and ReadSearch, isKnownParameter and WebKindCommand each scan it.
struct tKindName {
    tWebKind kind;
    const char *name;
};

const tKindName kKinds[] = {
    {tWebKind::Basic, "basic"},
    {tWebKind::Normal, "normal"},
    {tWebKind::Keyword, "keyword"},
    {tWebKind::Common, "common"},
    {tWebKind::GenusSpecies, "genus-species"},
    {tWebKind::Numbers, "numbers"},
    {tWebKind::SoundsLike, "sounds-like"},
};

// Which parameters each kind takes; the shared ones are listed apart.
bool takesParameter(tWebKind kind, const QString &name)
{
    // A shared name is taken by every kind, so it is checked before the switch.
    static const QStringList shared = {"kind", "page", "limit", "old", "allplants", "digital", "sort", "nobest"};
    static const QStringList boxes = {"c", "all", "hmin", "hmax", "wmin", "wmax"};
    // Normal takes Basic's names as well as these. "genus" and "species" also belong to
    // GenusSpecies, where ReadSearch reads them as single positional values rather than lists.
    static const QStringList normalOnly = {"lmin",     "lmax",   "dmin",      "dmax",    "genus",
                                           "notgenus", "family", "notfamily", "species", "synonym"};
    if (shared.contains(name))
        return true;
    switch (kind) {
    case tWebKind::Basic:
        return boxes.contains(name);
    case tWebKind::Normal:
        return boxes.contains(name) || normalOnly.contains(name);
    case tWebKind::Keyword:
        return name == QLatin1String("q");
    case tWebKind::Common:
        return name == QLatin1String("q") || name == QLatin1String("botanic") || name == QLatin1String("excludes") ||
               name == QLatin1String("startswith");
    case tWebKind::GenusSpecies:
        return name == QLatin1String("genus") || name == QLatin1String("species") ||
               name == QLatin1String("anygenus") || name == QLatin1String("startswith");
    case tWebKind::Numbers:
        return name == QLatin1String("q");
    case tWebKind::SoundsLike:
        return name == QLatin1String("q") || name == QLatin1String("strict") || name == QLatin1String("level");
    }
    return false;
}

// A kind as the search page names it; the command's names are not the page's.
const char *kindTitle(tWebKind kind)
{
    switch (kind) {
    case tWebKind::Basic:
        return "Basic";
    case tWebKind::Normal:
        return "criteria";
    case tWebKind::Keyword:
        return "keyword";
    case tWebKind::Common:
        return "name";
    case tWebKind::GenusSpecies:
        return "genus and species";
    case tWebKind::Numbers:
        return "plant number";
    case tWebKind::SoundsLike:
        return "sounds-like";
    }
    return "";
}

// A parameter as the search page shows its field to a visitor, who never
// sees the address's names; empty where the page has no field for it (the
// address's name is all there is to say then). `kindValue`: the address's
// "kind", as the name searches each have a form of their own.
QString fieldLabel(const QString &kindValue, const QString &name)
{
    // Only the eight size lists, the Botanic box and two of the q boxes have labels; q of a
    // sounds-like or number search gets none and is named by its address name.
    static const struct {
        const char *name, *label;
    } sizes[] = {
        {"hmin", "the \u201cPlant height\u201d from list"},    {"hmax", "the \u201cPlant height\u201d to list"},
        {"wmin", "the \u201cPlant width\u201d from list"},     {"wmax", "the \u201cPlant width\u201d to list"},
        {"lmin", "the \u201cFlower length\u201d from list"},   {"lmax", "the \u201cFlower length\u201d to list"},
        {"dmin", "the \u201cFlower diameter\u201d from list"}, {"dmax", "the \u201cFlower diameter\u201d to list"},
    };
    for (const auto &size : sizes)
        if (name == QLatin1String(size.name))
            return QString::fromUtf8(size.label);
    if (name == QLatin1String("botanic"))
        return QStringLiteral("the \u201cBotanic name contains\u201d box");
    // q is shared by four kinds, so its label follows the kind written in the address, not the
    // kind ReadSearch settles on: without kind=keyword, q has no label.
    if (name == QLatin1String("q") && kindValue == QLatin1String("keyword"))
        return QStringLiteral("the \u201cKeywords\u201d box");
    if (name == QLatin1String("q") && kindValue == QLatin1String("common"))
        return QStringLiteral("the \u201cCommon name\u201d box");
    return QString();
}

// How a refusal names a parameter: by its field on a page, else by name.
QString parameterWords(bool pageWords, const QString &kindValue, const QString &name)
{
    // With pageWords, hmin is named as the “Plant height” from list; without it, or for a name
    // with no label, the name is quoted, as "hmin".
    const QString label = pageWords ? fieldLabel(kindValue, name) : QString();
    return label.isEmpty() ? QStringLiteral("\"%1\"").arg(name) : label;
}

// Upper-cases only the first character, since the labels begin with a lowercase "the".
QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The first "kind" is the one returned; a second one is refused later by ReadSearch's repeat
// check.
QString kindValueOf(const tWebParams &params)
{
    for (const auto &[name, value] : params)
        if (name == QLatin1String("kind"))
            return value;
    return QString();
}

// A name is known when any kind takes it. ReadSearch checks later whether the settled kind takes
// it, so an unknown name and a misplaced one get different sentences.
bool isKnownParameter(const QString &name)
{
    for (const tKindName &k : kKinds)
        if (takesParameter(k.kind, name))
            return true;
    return false;
}

} // namespace

// Decodes byte by byte into bytes. With plusIsSpace, as in form data, '+' becomes a space while
// "%2B" stays a plus. A '%' without two hex digits after it fails, and bytes is then left partly
// filled.
bool PercentDecode(const std::string &raw, bool plusIsSpace, std::string &bytes)
{
    bytes.clear();
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '%') {
            // Both digits must lie inside raw: for "a%4", i is 1 and i + 2 is 3, equal to the
            // size, so it fails.
            if (i + 2 >= raw.size())
                return false;
            const int hi = hexValue(raw[i + 1]), lo = hexValue(raw[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            // Any byte can come out here, NUL included; CheckText examines the text only
            // afterwards.
            bytes.push_back(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            bytes.push_back(' ');
        } else {
            bytes.push_back(c);
        }
    }
    return true;
}

tWebRefusal CheckText(const std::string &bytes, QString &text)
{
    // Stateless, so an incomplete sequence at the end counts as an error instead of waiting for
    // more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        return refuse(400, QStringLiteral("The address holds bytes that are not UTF-8 text."));
    // Below 0x20 covers tab, CR and LF, so a decoded %0A is refused; 0x7F is DEL. Every code unit
    // from 0x80 up passes.
    for (const QChar c : std::as_const(text))
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return refuse(400, QStringLiteral("The address holds control characters."));
    if (text.contains(QLatin1String("../")) || text.contains(QLatin1String("..\\")))
        return refuse(400, QStringLiteral("The address may not hold \"../\"."));
    // Measures the deepest nesting of any mix of (, [ and {, not whether the brackets pair. "([{"
    // reaches 3, "(]" goes to 1 and back to 0, and a closer at depth 0 is ignored, so ")(" reaches
    // 1.
    int depth = 0, deepest = 0;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            deepest = std::max(deepest, ++depth);
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) && depth > 0)
            --depth;
    }
    if (deepest > kMaxNesting)
        return refuse(400, QStringLiteral("The search nests brackets more than %1 deep.").arg(kMaxNesting));
    return {};
}

tWebRefusal ParseQuery(const std::string &rawQuery, tWebParams &params, bool pageWords)
{
    params.clear();
    // The limit applies to the raw bytes as they came, escapes included, before any decoding.
    if (rawQuery.size() > std::size_t(kMaxTargetLength))
        return refuse(414, QStringLiteral("The address is too long."));
    std::size_t start = 0;
    // Runs until start passes the size, so a last part with no '&' after it is read. Empty parts,
    // as in "a=1&&b=2" or after a trailing '&', are skipped.
    while (start <= rawQuery.size()) {
        std::size_t end = rawQuery.find('&', start);
        if (end == std::string::npos)
            end = rawQuery.size();
        const std::string part = rawQuery.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // A part without '=' is a name with an empty value, so "old" gives ("old", ""). Only the
        // first '=' splits, so "q=a=b" gives the value "a=b".
        const std::size_t eq = part.find('=');
        std::string name, value;
        if (!PercentDecode(part.substr(0, eq), true, name) ||
            !PercentDecode(eq == std::string::npos ? std::string() : part.substr(eq + 1), true, value))
            return refuse(400, QStringLiteral("The address holds a broken %-escape."));
        QString n, v;
        if (tWebRefusal r = CheckText(name, n); r.refused())
            return r;
        if (tWebRefusal r = CheckText(value, v); r.refused())
            return r;
        // Checked before the append, so kMaxParameters pairs pass and one more is refused. Names
        // may repeat here: ReadSearch judges the repeats.
        if (params.size() >= kMaxParameters)
            return refuse(400, QStringLiteral("The address holds more than %1 values.").arg(kMaxParameters));
        params.append({n, v});
    }
    // Told once the whole query is read: a page names the field by the
    // search's kind, which may come after the value.
    for (const auto &[name, value] : std::as_const(params))
        if (value.size() > kMaxValueLength) {
            // Names the field by its label only when it has one; otherwise the address's name is
            // quoted, even with pageWords.
            const QString field = fieldLabel(kindValueOf(params), name);
            return refuse(400, pageWords && !field.isEmpty()
                                   ? sentence(QStringLiteral("%1 holds more than %2 characters: shorten it.")
                                                  .arg(field)
                                                  .arg(kMaxValueLength))
                                   : QStringLiteral("The value of \"%1\" is longer than %2 characters.")
                                         .arg(name)
                                         .arg(kMaxValueLength));
        }
    return {};
}

// Falls back to "basic" only for a value outside kKinds.
const char *WebKindCommand(tWebKind kind)
{
    for (const tKindName &k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "basic";
}

// Every kind but sounds-like answers with a list of plants.
bool WebKindListsPlants(tWebKind kind) { return kind != tWebKind::SoundsLike; }

tWebRefusal ReadSearch(const tWebParams &params, const QStringList &basicCodes, tWebSearch &search, bool pageWords)
{
    // The raw kind is read before it is checked, for the labels of the refusals below; a misspelt
    // kind gives no labels.
    const QString kindValue = kindValueOf(params);
    // Reset first, so after a refusal search holds only what was read before the refused pair.
    search = tWebSearch();
    bool kindGiven = false;
    // First pass: every name must be known to some kind, and no value may begin with '-'. The kind
    // is set here when it is given.
    for (const auto &[name, value] : params) {
        if (!isKnownParameter(name))
            return refuse(400, QStringLiteral("There is no search parameter \"%1\".").arg(name));
        if (name == QLatin1String("kind")) {
            bool found = false;
            for (const tKindName &k : kKinds)
                if (value == QLatin1String(k.name)) {
                    search.kind = k.kind;
                    found = true;
                }
            if (!found)
                return refuse(400, QStringLiteral("There is no search kind \"%1\".").arg(value));
            kindGiven = true;
        }
        // Applies to every parameter, e.g. q=-x, because the values are placed among the command's
        // arguments next to its options.
        if (value.startsWith(QLatin1Char('-'))) {
            const QString field = pageWords ? fieldLabel(kindValue, name) : QString();
            return refuse(400, field.isEmpty()
                                   ? QStringLiteral("The value of \"%1\" may not begin with \"-\".").arg(name)
                                   : sentence(QStringLiteral("%1 may not begin with \"-\": leave it out.").arg(field)));
        }
    }
    // Without a kind, the search stays Basic unless a c or all value names a box outside
    // basicCodes, or a non-empty value is given for a name Basic does not take. With basicCodes
    // "21" and "41", c=21:a stays Basic, while c=77:b or genus=Rosa makes the search Normal.
    if (!kindGiven) {
        // The search page's boxes: Basic while only its boxes are used.
        search.kind = tWebKind::Basic;
        for (const auto &[name, value] : params) {
            // The box code is the text before the first ':', upper-cased before the lookup; a
            // value with no ':' is taken whole.
            const QString box = value.section(QLatin1Char(':'), 0, 0).toUpper();
            if (((name == QLatin1String("c") || name == QLatin1String("all")) && !basicCodes.contains(box)) ||
                (!value.isEmpty() && !takesParameter(tWebKind::Basic, name)))
                search.kind = tWebKind::Normal;
        }
    }

    // A second value of a parameter that takes one would silently win or
    // lose; only the lists the form and the API repeat may repeat.
    QSet<QString> given;
    for (const auto &[name, value] : params) {
        // genus and family repeat as lists only outside a genus-species search, where genus names
        // the one genus; kind, page and every other name may appear once.
        const bool repeats = name == QLatin1String("c") || name == QLatin1String("all") ||
                             ((name == QLatin1String("genus") || name == QLatin1String("family")) &&
                              search.kind != tWebKind::GenusSpecies);
        if (!repeats && given.contains(name))
            return refuse(400, QStringLiteral("The address gives \"%1\" more than once: keep one.").arg(name));
        given.insert(name);
    }

    // A box choice: a code of 2 to 7 letters, digits or underscores, a colon, then one or more
    // item letters separated by commas, each of which may be negated with '!', e.g. "21:a,!b".
    static const QRegularExpression choice(QStringLiteral("^[0-9A-Za-z_]{2,7}:!?[A-Za-z](,!?[A-Za-z])*$"));
    QString hmin, hmax, wmin, wmax, lmin, lmax, dmin, dmax, q, genusSpeciesGenus, species;
    QStringList genera, families;
    bool notGenus = false, notFamily = false;
    // A flag is on only for "1" or "on"; any other non-empty value, "0" or "true" among them,
    // counts as off without a refusal.
    auto flag = [](const QString &v) { return v == QLatin1String("1") || v == QLatin1String("on"); };
    for (const auto &[name, value] : params) {
        // Empty values are skipped in this pass, so a blank form field adds nothing; kind was
        // dealt with in the first pass.
        if (value.isEmpty() || name == QLatin1String("kind"))
            continue;
        // Checked against the settled kind: q on a Basic search is refused as "\"q\" does not
        // belong to a Basic search."
        if (!takesParameter(search.kind, name))
            return refuse(400, sentence(QStringLiteral("%1 does not belong to a %2 search.")
                                            .arg(parameterWords(pageWords, kindValue, name),
                                                 QLatin1String(kindTitle(search.kind)))));
        if (name == QLatin1String("page")) {
            bool ok = false;
            // toInt fails on text such as "2x". The page is kept in search.page and does not
            // become an option.
            search.page = value.toInt(&ok);
            if (!ok || search.page < 1 || search.page > kMaxResultsPage)
                return refuse(400, QStringLiteral("Pages run from 1 to %1.").arg(kMaxResultsPage));
        } else if (name == QLatin1String("limit")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > kMaxApiLimit)
                return refuse(400, QStringLiteral("The limit runs from 1 to %1.").arg(kMaxApiLimit));
            // The limit goes to the command as --limit n, and limitGiven records that it was asked
            // for.
            search.options << QStringLiteral("--limit") << QString::number(n);
            search.limitGiven = true;
        } else if (name == QLatin1String("old") || name == QLatin1String("allplants") ||
                   name == QLatin1String("digital") || name == QLatin1String("nobest")) {
            if (!flag(value))
                continue;
            search.options << (name == QLatin1String("old")         ? QStringLiteral("--old")
                               : name == QLatin1String("allplants") ? QStringLiteral("--all-plants")
                               : name == QLatin1String("digital")   ? QStringLiteral("--digital")
                                                                    : QStringLiteral("--no-best"));
        } else if (name == QLatin1String("sort")) {
            // "name" is accepted but adds no option; only "number" adds --sort-number.
            if (value != QLatin1String("number") && value != QLatin1String("name"))
                return refuse(400, QStringLiteral("Plants are sorted by name or number."));
            if (value == QLatin1String("number"))
                search.options << QStringLiteral("--sort-number");
        } else if (name == QLatin1String("c")) {
            if (!choice.match(value).hasMatch())
                return refuse(400, QStringLiteral("\"%1\" is not a box and its item letters.").arg(value));
            // The choice is passed upper-cased, item letters included: "21:a,!b" becomes
            // "21:A,!B".
            search.criteria << value.toUpper();
        } else if (name == QLatin1String("all")) {
            // An all value is not matched against the choice pattern: it follows --all as given,
            // having passed only CheckText and the '-' rule.
            search.criteria << QStringLiteral("--all") << value;
        } else if (name == QLatin1String("hmin")) {
            // The size bounds are only collected in this pass; range() below joins each pair after
            // the loop, whatever order the bounds came in.
            hmin = value;
        } else if (name == QLatin1String("hmax")) {
            hmax = value;
        } else if (name == QLatin1String("wmin")) {
            wmin = value;
        } else if (name == QLatin1String("wmax")) {
            wmax = value;
        } else if (name == QLatin1String("lmin")) {
            lmin = value;
        } else if (name == QLatin1String("lmax")) {
            lmax = value;
        } else if (name == QLatin1String("dmin")) {
            dmin = value;
        } else if (name == QLatin1String("dmax")) {
            dmax = value;
        } else if (name == QLatin1String("genus")) {
            // In a genus-species search genus is the single positional genus; in any other search
            // each value joins the list given to --genus or --not-genus.
            if (search.kind == tWebKind::GenusSpecies)
                genusSpeciesGenus = value;
            else
                genera << value;
        } else if (name == QLatin1String("notgenus")) {
            // notgenus and notfamily turn the whole list into an exclusion, so one address cannot
            // both include and exclude genera.
            notGenus = flag(value);
        } else if (name == QLatin1String("family")) {
            families << value;
        } else if (name == QLatin1String("notfamily")) {
            notFamily = flag(value);
        } else if (name == QLatin1String("species")) {
            if (search.kind == tWebKind::GenusSpecies)
                species = value;
            else
                search.criteria << QStringLiteral("--species") << value;
        } else if (name == QLatin1String("synonym")) {
            search.criteria << QStringLiteral("--synonym") << value;
        } else if (name == QLatin1String("q")) {
            q = value;
        } else if (name == QLatin1String("botanic")) {
            search.criteria << QStringLiteral("--botanic") << value;
        } else if (name == QLatin1String("excludes") || name == QLatin1String("startswith") ||
                   name == QLatin1String("anygenus") || name == QLatin1String("strict")) {
            if (flag(value))
                search.criteria << (name == QLatin1String("excludes")     ? QStringLiteral("--excludes")
                                    : name == QLatin1String("startswith") ? QStringLiteral("--starts-with")
                                    : name == QLatin1String("anygenus")   ? QStringLiteral("--any-genus")
                                                                          : QStringLiteral("--strict"));
        } else if (name == QLatin1String("level")) {
            // level's value follows --level with no check here.
            search.criteria << QStringLiteral("--level") << value;
        }
    }
    // A range is given when either end is, and an open end stays empty: hmin=10 alone gives
    // --height "10..", and hmax=50 alone gives "..50".
    auto range = [&](const char *option, const QString &lo, const QString &hi) {
        if (!lo.isEmpty() || !hi.isEmpty())
            search.criteria << QLatin1String(option) << lo + QStringLiteral("..") + hi;
    };
    range("--height", hmin, hmax);
    range("--width", wmin, wmax);
    range("--flower-length", lmin, lmax);
    range("--flower-diameter", dmin, dmax);
    // The genera form one argument joined by commas: genus=Rosa&genus=Malus gives --genus
    // "Rosa,Malus".
    if (!genera.isEmpty())
        search.criteria << (notGenus ? QStringLiteral("--not-genus") : QStringLiteral("--genus"))
                        << genera.join(QLatin1Char(','));
    if (!families.isEmpty())
        search.criteria << (notFamily ? QStringLiteral("--not-family") : QStringLiteral("--family"))
                        << families.join(QLatin1Char(','));
    // The free text goes first among the criteria, ahead of everything added above. For
    // genus-species the genus is prepended last, so the order is genus, then species.
    switch (search.kind) {
    case tWebKind::Keyword:
    case tWebKind::Numbers:
    case tWebKind::SoundsLike:
    case tWebKind::Common:
        if (!q.isEmpty())
            search.criteria.prepend(q);
        break;
    case tWebKind::GenusSpecies:
        if (!species.isEmpty())
            search.criteria.prepend(species);
        if (!genusSpeciesGenus.isEmpty())
            search.criteria.prepend(genusSpeciesGenus);
        break;
    default:
        break;
    }
    // Only a keyword search is refused without q; the other name searches go on with no text.
    if (search.kind == tWebKind::Keyword && q.isEmpty())
        return refuse(400, QStringLiteral("A keyword search needs keywords."));
    return {};
}

// Refuses the first pair whose name is in unused, even when its value is empty, and names the
// place in where.
tWebRefusal RefuseUnused(const tWebParams &params, const QStringList &unused, const QString &where)
{
    for (const auto &[name, value] : params)
        if (unused.contains(name))
            return refuse(400,
                          QStringLiteral("\"%1\" has no use on %2: leave it out of the address.").arg(name, where));
    return {};
}

// QUrl::toPercentEncoding keeps only letters, digits, '-', '.', '_' and '~' as they are, so a
// space becomes "%20", not '+'; PercentDecode reads both.
QString UrlEncode(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Rebuilds the query in the given order, leaving out dropName and empty values: (kind, keyword),
// (page, 2), (q, "a b") with dropName "page" gives "kind=keyword&q=a%20b".
QString SearchQueryString(const tWebParams &params, const QString &dropName)
{
    QStringList parts;
    for (const auto &[name, value] : params)
        if (name != dropName && !value.isEmpty())
            parts << UrlEncode(name) + QLatin1Char('=') + UrlEncode(value);
    return parts.join(QLatin1Char('&'));
}
