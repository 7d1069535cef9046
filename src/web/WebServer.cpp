#include "web/WebServer.h"

#include "cli/Commands.h"
#include "cli/CriteriaArgs.h"
#include "core/index/CriteriaIndex.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "imaging/PhotoImage.h"
#include "web/WebHtml.h"
#include "web/WebQuery.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <httplib.h>

#include <sys/socket.h>

#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

struct tAnswer {
    int status = 200;
    QByteArray body;
    std::string type = "text/html; charset=utf-8";
    std::string cache = "no-store";
    bool retryLater = false;
};

tAnswer htmlAnswer(const QString &html, int status = 200)
{
    tAnswer a;
    a.status = status;
    a.body = html.toUtf8();
    return a;
}

tAnswer errorAnswer(int status, const QString &text, bool api)
{
    tAnswer a;
    a.status = status;
    a.retryLater = status == 503;
    if (api) {
        a.type = "application/json; charset=utf-8";
        a.body = QJsonDocument(QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("error"), text}})
                     .toJson(QJsonDocument::Indented);
    } else {
        a.body = ErrorPage(status, text).toUtf8();
    }
    return a;
}

tAnswer jsonAnswer(const tCommandAnswer &c)
{
    tAnswer a;
    a.type = "application/json; charset=utf-8";
    a.body = c.out.toUtf8();
    return a;
}

// What a command's complaint says, without the program's name.
QString complaint(const tCommandAnswer &c)
{
    QString text = c.err.trimmed();
    static const QRegularExpression prefix(QStringLiteral("^plantora-query [a-z-]+: "),
                                           QRegularExpression::MultilineOption);
    text.remove(prefix);
    return text.isEmpty() ? QStringLiteral("The search could not be answered.") : text;
}

// The refusal a command's answer calls for, if any.
tWebRefusal refusalOf(const tCommandAnswer &c, int timeLimitMs)
{
    using O = tCommandAnswer::tOutcome;
    if (c.outcome == O::Busy)
        return {503, QStringLiteral("The server is busy. Please try again in a moment.")};
    if (c.outcome == O::TimedOut)
        return {503,
                QStringLiteral("The search took longer than %1 seconds and was stopped. Narrow it down and try again.")
                    .arg(timeLimitMs / 1000.0)};
    if (c.exitCode == ExitBadArguments)
        return {400, complaint(c)};
    if (c.exitCode != ExitOk)
        return {500, complaint(c)};
    return {};
}

bool positiveNumber(const QString &text, int &n)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return false;
    n = text.toInt();
    return n > 0;
}

// A size list's items, raw and as HTML, kept from the server's start.
struct tSizeItems {
    QStringList min, max, minHtml, maxHtml;
};

tSizeItems sizeItems(tSizeListKind kind)
{
    tSizeItems items{SizeMinItems(kind), SizeMaxItems(kind), {}, {}};
    for (const QString &item : items.min)
        items.minHtml << Html(item);
    for (const QString &item : items.max)
        items.maxHtml << Html(item);
    return items;
}

void appendSizeOptions(QString &html, const QStringList &items, const QStringList &itemsHtml, const QString &chosen)
{
    html += QLatin1String("<option value=\"\">any</option>");
    for (qsizetype i = 0; i < items.size(); ++i) {
        html += QLatin1String("<option value=\"");
        html += itemsHtml.at(i);
        html += items.at(i) == chosen ? QLatin1String("\" selected>") : QLatin1String("\">");
        html += itemsHtml.at(i);
        html += QLatin1String("</option>");
    }
}

QString paramValue(const tWebParams &params, const QString &name)
{
    for (const auto &[n, v] : params)
        if (n == name)
            return v;
    return QString();
}

QString sizeSelects(const tWebParams &params, const char *caption, const char *minName, const char *maxName,
                    const tSizeItems &items)
{
    QString html = QLatin1String("<fieldset class=\"sizes\"><legend>");
    html += QLatin1String(caption);
    html += QLatin1String("</legend><label>from <select name=\"");
    html += QLatin1String(minName);
    html += QLatin1String("\">");
    appendSizeOptions(html, items.min, items.minHtml, paramValue(params, QLatin1String(minName)));
    html += QLatin1String("</select></label><label>to <select name=\"");
    html += QLatin1String(maxName);
    html += QLatin1String("\">");
    appendSizeOptions(html, items.max, items.maxHtml, paramValue(params, QLatin1String(maxName)));
    html += QLatin1String("</select></label></fieldset>\n");
    return html;
}

// A box's heading: its group's caption, and where another box of the same
// page of the window shares that caption, its first items too, as the
// system names such a box elsewhere: "Location (Full sun, Part sun, ...)".
QString BoxHeading(const QJsonDocument &boxes, const QJsonObject &box)
{
    const QString group = box.value(QLatin1String("group")).toString();
    const QString page = box.value(QLatin1String("page")).toString();
    const QString code = box.value(QLatin1String("code")).toString();
    bool shared = false;
    for (const QJsonValue &v : boxes.object().value(QLatin1String("boxes")).toArray()) {
        const QJsonObject o = v.toObject();
        shared = shared || (o.value(QLatin1String("code")).toString() != code &&
                            o.value(QLatin1String("page")).toString() == page &&
                            o.value(QLatin1String("group")).toString() == group);
    }
    QStringList items;
    int count = 0;
    for (const QJsonValue &v : box.value(QLatin1String("items")).toArray()) {
        if (!v.toObject().contains(QLatin1String("letter")))
            continue;
        if (++count <= 2)
            items << v.toObject().value(QLatin1String("text")).toString().trimmed();
    }
    if (!shared || items.isEmpty())
        return group;
    if (count > 2)
        items << QStringLiteral("...");
    return QStringLiteral("%1 (%2)").arg(group, items.join(QStringLiteral(", ")));
}

// A box search's results page: the Summary List's lines as the basic or
// normal command writes them, after a first line "total N" with what the
// run would list without its match limit (-1 when the run cannot tell),
// taken from the same run instead of a second pass for the live counts.
// "--from K" (K from 0): the entries before the K-th and after the page
// that starts there are written as their leader lines only; the run lists
// them with their names alone, and the page's entries are composed in full
// afterwards, so a later page does not pay for the lines of the earlier ones.
int BoxResults(const QStringList &args, CliContext &ctx)
{
    QStringList rest = args;
    const bool basic = rest.removeAll(QStringLiteral("--basic")) > 0;
    int from = 0;
    if (const qsizetype at = rest.indexOf(QStringLiteral("--from")); at >= 0 && at + 1 < rest.size()) {
        from = rest.at(at + 1).toInt();
        rest.remove(at, 2);
    }
    TQuerySession s(ctx, basic ? "basic" : "normal", rest);
    if (const int rc = LoadCriteria(s, rest, basic); rc != ExitOk)
        return rc;
    const tSearchKind kind = basic ? skBasic : skNormal;
    const tSummaryFormat format = s.Flags().format;
    const bool sizes = s.Flags().includeSizes;
    if (from > 0) {
        s.Flags().format = sfReduced;
        s.Flags().includeSizes = false;
    }
    s.Run().Options().countAnsweredTotal = true;
    bool written = false;
    const int run = s.RunSearch(kind, written);
    if (!written)
        return ExitDataError;
    ctx.out << "total " << s.Run().AnsweredTotal() << "\n";
    // The first page is the run's own: its entries are all on it but one.
    if (from == 0) {
        if (const int rc = s.WriteSummary(kind); rc != ExitOk)
            return rc;
        return run;
    }
    TSummaryList &summary = s.Summary();
    summary.Options().format = format;
    summary.Options().includeSizes = sizes;
    const TPlantTable &table = s.Database().Plants();
    const bool bestRelated = s.Flags().bestRelated;
    QStringList lines;
    std::vector<int> styles;
    const std::vector<int> &plants = summary.SummaryPlants();
    for (int i = 0; i < int(plants.size()); ++i) {
        const int plant = plants[std::size_t(i)];
        int descrNo = 0;
        char flag = 'X';
        table.GetBestDescrNumber(plant, bestRelated, descrNo, flag);
        if (i < from || i >= from + kResultsPageSize) {
            ctx.out << summary.LeaderLine(plant, flag) << "\n";
            continue;
        }
        summary.EntryLines(plant, descrNo, flag, lines, styles);
        for (const QString &line : lines)
            ctx.out << line << "\n";
    }
    ctx.out.flush();
    return run;
}

// Reads a box search's criteria as its run would and runs nothing: a page
// that only links to the search refuses what the search would refuse, so
// its links never lead to a refusal.
int CheckBoxCriteria(const QStringList &args, CliContext &ctx)
{
    QStringList rest = args;
    const bool basic = rest.removeAll(QStringLiteral("--basic")) > 0;
    TQuerySession s(ctx, basic ? "basic" : "normal", rest);
    return LoadCriteria(s, rest, basic);
}

// The live counts as figures, without a JSON document written and read
// back: a first line "matches N" with what the search would list, then a
// line a box: its code, its plants without data, the text of its item 0
// ("(Any)", or "ALL" in a box matching all its ticks; "?" for a text that
// is not one plain word) and the counts of its items from item 0 to the
// last. The same counts as the counts command's, refused the same way.
int FormCounts(const QStringList &args, CliContext &ctx)
{
    QStringList rest = args;
    const bool basic = rest.removeAll(QStringLiteral("--basic")) > 0;
    TQuerySession s(ctx, "counts", rest);
    if (const int rc = LoadCriteria(s, rest, basic); rc != ExitOk)
        return rc;
    const tLiveCounts counts = s.Index().Counts(s.Run(), basic ? skBasic : skNormal, s.Boxes(), s.Sizes());
    if (!counts.valid)
        return s.DataError(QStringLiteral("the criteria index cannot answer for VGDESCR as it is now"));
    QString out;
    out.reserve(16 + qsizetype(counts.boxes.size()) * 64);
    out += QLatin1String("matches ");
    out += QString::number(counts.matches);
    for (const tBoxCounts &bc : counts.boxes) {
        out += QLatin1Char('\n');
        out += QString::asprintf("%02X", bc.code);
        out += QLatin1Char(' ');
        out += QString::number(bc.withoutData);
        out += QLatin1Char(' ');
        const QString first = s.Boxes().Box(bc.code)->ItemText(0).trimmed();
        static const QRegularExpression plain(QStringLiteral("^[!#-\\[\\]-~]+$"));
        out += plain.match(first).hasMatch() ? first : QStringLiteral("?");
        for (std::size_t n = 0; n < bc.items.size(); ++n) {
            out += QLatin1Char(' ');
            out += QString::number(bc.items[n]);
        }
    }
    out += QLatin1Char('\n');
    ctx.out << out;
    ctx.out.flush();
    return ExitOk;
}

// FormCounts' answer: what the search would list, and a list a box of its
// code, its plants without data, its item 0's text and its items' counts
// from item 0.
struct tFormCountsRead {
    QStringView matches;
    QList<QList<QStringView>> boxes;
};

tFormCountsRead ReadFormCounts(const QString &out)
{
    tFormCountsRead read;
    for (const QStringView line : QStringView(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("matches ")))
            read.matches = line.mid(8);
        else
            read.boxes << line.split(QLatin1Char(' '));
    }
    return read;
}

// The counts command's JSON document for a kind, cut where its figures
// stand: every other byte is the same for any criteria (the boxes, their
// items and texts) but the text of a box's item 0, so the live counts API
// writes the figures and those texts into it instead of building the
// document for each request.
struct tCountsDocument {
    QList<QByteArray> pieces; // one more than the figures
    QStringList firstItems;   // each box's item 0 as the document holds it
};

tCountsDocument CutCountsDocument(const QString &json, const tFormCountsRead &figures)
{
    tCountsDocument doc;
    for (const QList<QStringView> &box : figures.boxes)
        doc.firstItems << (box.size() > 2 ? box.at(2).toString() : QString());
    static const QRegularExpression figure(QStringLiteral("\"(?:count|withoutData|matches)\": (-?[0-9]+)"));
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = figure.globalMatch(json); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        doc.pieces << QStringView(json).mid(at, m.capturedStart(1) - at).toUtf8();
        at = m.capturedEnd(1);
    }
    doc.pieces << QStringView(json).mid(at).toUtf8();
    return doc;
}

// The document with the figures of FormCounts, in the order the document
// holds them (each box's items, then its plants without data; what the
// search would list last). Empty when they do not fit it.
QByteArray FillCountsDocument(const tCountsDocument &doc, const tFormCountsRead &read)
{
    qsizetype figures = 1;
    for (const QList<QStringView> &box : read.boxes)
        figures += box.size() - 2;
    if (doc.pieces.size() != figures + 1 || doc.firstItems.size() != read.boxes.size() || read.matches.isEmpty())
        return {};
    QByteArray out;
    qsizetype length = 0;
    for (const QByteArray &piece : doc.pieces)
        length += piece.size() + 12;
    out.reserve(length);
    qsizetype piece = 0;
    QByteArray swapped; // the next piece with its item 0's text changed
    bool useSwapped = false;
    const auto put = [&](QStringView figure) {
        out += useSwapped ? swapped : doc.pieces.at(piece);
        ++piece;
        useSwapped = false;
        for (const QChar c : figure)
            out += char(c.unicode());
    };
    for (qsizetype b = 0; b < read.boxes.size(); ++b) {
        const QList<QStringView> &box = read.boxes.at(b);
        if (box.size() < 4)
            return {};
        put(box.at(3));
        // Item 0's text follows its count.
        if (box.at(2) != doc.firstItems.at(b)) {
            const QByteArray was = "\"text\": \"" + doc.firstItems.at(b).toUtf8() + '"';
            const QByteArray &next = doc.pieces.at(piece);
            const qsizetype at = next.indexOf(was);
            if (box.at(2) == QLatin1String("?") || at < 0 || next.lastIndexOf('{', at) >= 0)
                return {};
            swapped = next.left(at) + "\"text\": \"" + box.at(2).toUtf8() + '"' + next.mid(at + was.size());
            useSwapped = true;
        }
        for (qsizetype i = 4; i < box.size(); ++i)
            put(box.at(i));
        put(box.at(1));
    }
    put(read.matches);
    out += doc.pieces.at(piece);
    return out;
}

// The program's icon (the desktop entry's), built into the program.
const QByteArray &ProgramIcon()
{
    static const QByteArray icon = [] {
        QFile file(QStringLiteral(":/web/plantora.svg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return icon;
}

// The search page's boxes as far as they hold for every request: the
// markup around each item's tick and count, escaped once when the server
// loads, so a request only adds its ticks, counts and values.
struct tFormItem {
    QString key;    // "CODE:LETTER", as the form sends it
    QString text;   // the item as the page shows it
    QString head;   // up to where " checked" may go
    QString middle; // from there up to the count
};

struct tFormBox {
    QString code;
    bool basic = false;
    QString heading; // the legend's text
    QString head;    // the fieldset and its legend
    QList<tFormItem> items;
    QString allHead; // the "Match for ALL Selected" box, up to its tick
};

struct tSearchForm {
    QList<tFormBox> boxes;
    tSizeItems plantSizes, flowerSizes;
    qsizetype basicLength = 0, moreLength = 0, itemCount = 0;
};

tSearchForm BuildSearchForm(const QJsonDocument &boxes)
{
    tSearchForm form;
    form.plantSizes = sizeItems(slPlantSize);
    form.flowerSizes = sizeItems(slFlowerSize);
    for (const QJsonValue &v : boxes.object().value(QLatin1String("boxes")).toArray()) {
        const QJsonObject box = v.toObject();
        tFormBox b;
        b.code = box.value(QLatin1String("code")).toString();
        b.basic = box.value(QLatin1String("basic")).toBool();
        b.heading = BoxHeading(boxes, box);
        b.head = QStringLiteral("<fieldset class=\"box\" id=\"box-%1\"><legend>%2</legend>\n")
                     .arg(Attr(b.code), Html(b.heading));
        qsizetype length = b.head.size();
        for (const QJsonValue &iv : box.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = iv.toObject();
            tFormItem i;
            i.key = b.code + QLatin1Char(':') + item.value(QLatin1String("letter")).toString();
            i.text = item.value(QLatin1String("text")).toString();
            i.head = QStringLiteral("<label><input type=\"checkbox\" name=\"c\" value=\"%1\"").arg(Attr(i.key));
            i.middle = QStringLiteral("> %1 <span class=\"count\" data-count=\"%2\">")
                           .arg(Html(item.value(QLatin1String("text")).toString()), Attr(i.key));
            length += i.head.size() + i.middle.size() + 40;
            b.items << i;
        }
        b.allHead = QStringLiteral("<label class=\"allmode\"><input type=\"checkbox\" name=\"all\" value=\"%1\"")
                        .arg(Attr(b.code));
        length += b.allHead.size() + 60;
        (b.basic ? form.basicLength : form.moreLength) += length;
        form.itemCount += b.items.size();
        form.boxes << b;
    }
    return form;
}

class TRoutes {
public:
    explicit TRoutes(TWebCore &core)
        : m_core(core), m_form(BuildSearchForm(core.Boxes())), m_basicCounts(countsDocument(true)),
          m_normalCounts(countsDocument(false))
    {
    }

    tAnswer Answer(const std::string &target)
    {
        const bool api = target.rfind("/api/", 0) == 0;
        if (target.size() > std::size_t(kMaxTargetLength))
            return errorAnswer(414, QStringLiteral("The address is too long."), api);
        const std::size_t q = target.find('?');
        std::string rawPath = target.substr(0, q), bytes;
        if (!PercentDecode(rawPath, false, bytes))
            return errorAnswer(400, QStringLiteral("The address holds a broken %-escape."), api);
        QString path;
        if (tWebRefusal r = CheckText(bytes, path); r.refused())
            return errorAnswer(r.status, r.text, api);
        tWebParams params;
        // The live counts' refusals are shown on the search page, so they
        // speak its words as the pages do.
        const bool pageWords = !api || path == QLatin1String("/api/counts");
        if (tWebRefusal r =
                ParseQuery(q == std::string::npos ? std::string() : target.substr(q + 1), params, pageWords);
            r.refused())
            return errorAnswer(r.status, r.text, api);

        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        int n = 0, index = 0;
        if (path == QLatin1String("/"))
            return searchPage(params);
        if (path == QLatin1String("/results"))
            return resultsPage(params);
        if (parts.size() == 2 && parts[0] == QLatin1String("plant") && positiveNumber(parts[1], n))
            return plantPage(n, params);
        if (parts.size() == 2 && parts[0] == QLatin1String("why") && positiveNumber(parts[1], n))
            return whyPage(n, params);
        if (parts.size() == 3 && parts[0] == QLatin1String("photo") && positiveNumber(parts[1], n) &&
            positiveNumber(parts[2], index))
            return photo(n, index, params);
        // An address that takes no parameters is refused with one, as the
        // pages refuse a parameter they have no use for, rather than not found.
        const auto takesNone = [&]() -> std::optional<tAnswer> {
            if (params.isEmpty())
                return std::nullopt;
            return errorAnswer(
                400,
                QStringLiteral("\"%1\" has no use on %2: leave it out of the address.").arg(params.first().first, path),
                api);
        };
        if (path == QLatin1String("/static/site.css"))
            return staticFile(kSiteCss, "text/css; charset=utf-8");
        if (path == QLatin1String("/static/search.js"))
            return staticFile(kSearchJs, "text/javascript; charset=utf-8");
        // The program's icon; browsers ask for /favicon.ico of every site.
        if (path == QLatin1String("/favicon.ico") || path == QLatin1String("/favicon.svg"))
            return takesNone().value_or(staticFile(ProgramIcon().constData(), "image/svg+xml"));
        if (api) {
            if (path == QLatin1String("/api/search"))
                return apiSearch(params);
            if (path == QLatin1String("/api/counts"))
                return apiCounts(params);
            if (path == QLatin1String("/api/boxes")) {
                if (auto refused = takesNone())
                    return *refused;
                return apiRun(CmdBoxes, {});
            }
            if (parts.size() == 3 && parts[1] == QLatin1String("plant") && positiveNumber(parts[2], n)) {
                if (auto refused = takesNone())
                    return *refused;
                return knownPlant(n) ? apiRun(CmdDescribe, {QString::number(n)}, 404) : notFound(true);
            }
            if (parts.size() == 3 && parts[1] == QLatin1String("photos") && positiveNumber(parts[2], n)) {
                if (auto refused = takesNone())
                    return *refused;
                return knownPlant(n) && !m_core.Options().photoRoots.isEmpty() ? apiPhotos(n) : notFound(true);
            }
        }
        return notFound(api);
    }

private:
    // The counts document of a kind, cut at its figures, when filling it with
    // the figures of no criteria gives the command's own document again
    // (else none: the API then writes the command's document).
    tCountsDocument countsDocument(bool basic)
    {
        const QStringList args = basic ? QStringList{QStringLiteral("--basic")} : QStringList();
        const tCommandAnswer json = m_core.Run(CmdCounts, args);
        const tCommandAnswer figures = m_core.Run(FormCounts, args, false);
        if (json.exitCode != ExitOk || figures.exitCode != ExitOk)
            return {};
        const tFormCountsRead read = ReadFormCounts(figures.out);
        tCountsDocument doc = CutCountsDocument(json.out, read);
        if (FillCountsDocument(doc, read) != json.out.toUtf8())
            return {};
        return doc;
    }

    TWebCore &m_core;
    const tSearchForm m_form;
    const tCountsDocument m_basicCounts, m_normalCounts;

    tAnswer notFound(bool api) { return errorAnswer(404, QStringLiteral("There is no such page."), api); }

    const tFormBox *formBox(const QString &code) const
    {
        for (const tFormBox &box : m_form.boxes)
            if (box.code.compare(code, Qt::CaseInsensitive) == 0)
                return &box;
        return nullptr;
    }

    QString boxName(const QString &code) const
    {
        const tFormBox *box = formBox(code);
        return box ? box->heading : code;
    }

    QString itemName(const QString &code, const QString &letter) const
    {
        if (const tFormBox *box = formBox(code))
            for (const tFormItem &item : box->items)
                if (item.key.section(QLatin1Char(':'), 1).compare(letter, Qt::CaseInsensitive) == 0)
                    return item.text.trimmed();
        return letter;
    }

    // The heading of the box whose group begins with `name`.
    QString headingFrom(const QString &name) const
    {
        for (const tFormBox &box : m_form.boxes)
            if (box.heading.startsWith(name))
                return box.heading;
        return name;
    }

    // A command's complaint as a page says it. The visitor never saw the
    // command line: a box is named by its heading on the search page, an
    // item by its text, and the way out is what the page offers, not an
    // option or a command to run. The API keeps the command's own words.
    QString pageWords(const QString &said) const
    {
        const auto quoted = [](const QString &text) { return QStringLiteral("\u201c%1\u201d").arg(text); };
        const auto match = [&said](const char *pattern) {
            return QRegularExpression(QLatin1String(pattern)).match(said);
        };
        QRegularExpressionMatch m;
        if ((m = match("^no criteria box \"([^\"]*)\"")).hasMatch())
            return QStringLiteral("The search page has no box %1: choose from the boxes it shows.")
                .arg(quoted(m.captured(1)));
        if ((m = match("^box (\\S+) is not on the Basic page")).hasMatch())
            return QStringLiteral("%1 is one of the \u201cMore criteria\u201d, which this search leaves out: "
                                  "tick it on the search page and Run from there.")
                .arg(quoted(boxName(m.captured(1))));
        if ((m = match("^box (\\S+) has no item (\\S) \\(it has A to (\\S)\\)")).hasMatch()) {
            const QString code = m.captured(1);
            return QStringLiteral("%1 has no item %2: its items run from %3 to %4; tick them on the search page.")
                .arg(quoted(boxName(code)), m.captured(2), quoted(itemName(code, QStringLiteral("A"))),
                     quoted(itemName(code, m.captured(3))));
        }
        if ((m = match("^item (\\S) of box (\\S+) is both wanted and excluded")).hasMatch())
            return QStringLiteral("%1 in %2 is both wanted and left out: choose one.")
                .arg(quoted(itemName(m.captured(2), m.captured(1))), quoted(boxName(m.captured(2))));
        if ((m = match("^the (\\S+) box only excludes: --all does not apply")).hasMatch())
            return QStringLiteral("%1 only leaves plants out, so \u201cMatch for ALL Selected\u201d does not apply to "
                                  "it: untick that one.")
                .arg(quoted(headingFrom(m.captured(1))));
        if ((m = match("^the (\\S+) box excludes its items already")).hasMatch())
            return QStringLiteral("%1 already leaves out the plants of each item ticked in it: tick the items "
                                  "plainly.")
                .arg(quoted(headingFrom(m.captured(1))));
        if ((m = match("^\"([^\"]*)\" is not a (minimum|maximum) of the list: (.*)$")).hasMatch())
            return QStringLiteral("%1 is not one of the sizes the \u201c%2\u201d lists offer (%3).")
                .arg(quoted(m.captured(1)),
                     m.captured(2) == QLatin1String("minimum") ? QStringLiteral("from") : QStringLiteral("to"),
                     m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QStringLiteral(", ")));
        if ((m = match("^the range (.*)\\.\\.(.*) runs backwards")).hasMatch())
            return QStringLiteral("The sizes chosen run backwards, from %1 to %2: choose a \u201cfrom\u201d size no "
                                  "larger than the \u201cto\u201d size.")
                .arg(m.captured(1), m.captured(2));
        if ((m = match("^no (genus|family) \"([^\"]*)\" in the database")).hasMatch())
            return QStringLiteral("There is no %1 %2 in the database.").arg(m.captured(1), quoted(m.captured(2)));
        if (match("^give a common-name expression").hasMatch())
            return QStringLiteral("Type a common name, part of a botanic name, or both.");
        if (match("^name a genus").hasMatch())
            return QStringLiteral("Name a genus and, if wanted, part of a species name.");
        if (match("^--any-genus takes").hasMatch())
            return QStringLiteral("A search in any genus takes part of a species name only.");
        if ((m = match("^--level is a number from (\\d+) to (\\d+)")).hasMatch())
            return QStringLiteral("The sounds-like level is a number from %1 to %2.").arg(m.captured(1), m.captured(2));
        // Whatever else speaks of options or commands is not said to a visitor.
        if (said.contains(QLatin1String("plantora-query")) || match("(^|\\s)--[a-z]").hasMatch())
            return QStringLiteral("The search cannot be made as the address asks: start it again from the search "
                                  "page.");
        QString text = said;
        if (!text.isEmpty())
            text[0] = text.at(0).toUpper();
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        return text;
    }

    // The refusal a command's answer calls for, in a page's words.
    tWebRefusal pageRefusal(const tCommandAnswer &c) const
    {
        tWebRefusal r = refusalOf(c, m_core.Options().timeLimitMs);
        if (r.status == 400)
            r.text = pageWords(r.text);
        return r;
    }
    bool knownPlant(int n) const { return n <= m_core.MaxPlantNo(); }

    tAnswer staticFile(const char *text, const char *type)
    {
        tAnswer a;
        a.body = QByteArray(text);
        a.type = type;
        a.cache = "public, max-age=3600";
        return a;
    }

    // Which of the plants have a photo, asked once for a whole page.
    template <typename T, typename F> QSet<int> plantsWithPhotos(const QList<T> &items, F plantOf)
    {
        QSet<int> found;
        if (m_core.Options().photoRoots.isEmpty() || items.isEmpty())
            return found;
        QStringList args;
        for (const T &item : items)
            args << QString::number(plantOf(item));
        const tCommandAnswer c = m_core.Run(CmdPhotos, args + m_core.PhotoFolderArgs());
        for (const QJsonValue &p : c.Json().object().value(QLatin1String("plants")).toArray()) {
            const QJsonObject o = p.toObject();
            if (!o.value(QLatin1String("photos")).toArray().isEmpty())
                found.insert(o.value(QLatin1String("plant")).toInt());
        }
        return found;
    }

    // `unknown`: the status of a refused argument (a plant number the
    // database does not hold is not found, a bad search is a bad request).
    tAnswer apiRun(tCommandFn command, const QStringList &args, int unknown = 400)
    {
        const tCommandAnswer c = m_core.Run(command, args);
        if (tWebRefusal r = refusalOf(c, m_core.Options().timeLimitMs); r.refused())
            return errorAnswer(r.status == 400 ? unknown : r.status, r.text, true);
        return jsonAnswer(c);
    }

    // A plant's photos as the command lists them, from the folders the server
    // shows: with one folder given, that folder stands in for the personal
    // one too, and its photos are listed once, as MAIN, as the plant page
    // and /photo/N/I show them.
    // A plant's photos as the command lists them from the folders the server
    // shows, as the plant page and /photo/N/I show them.
    tAnswer apiPhotos(int plant)
    {
        return apiRun(CmdPhotos, QStringList{QString::number(plant)} + m_core.PhotoFolderArgs(), 404);
    }

    static tCommandFn searchCommand(tWebKind kind)
    {
        switch (kind) {
        case tWebKind::Basic:
            return CmdBasic;
        case tWebKind::Normal:
            return CmdNormal;
        case tWebKind::Keyword:
            return CmdKeyword;
        case tWebKind::Common:
            return CmdCommon;
        case tWebKind::GenusSpecies:
            return CmdGenusSpecies;
        case tWebKind::Numbers:
            return CmdNumbers;
        case tWebKind::SoundsLike:
            return CmdSoundsLike;
        }
        return CmdBasic;
    }

    tAnswer apiSearch(const tWebParams &params)
    {
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s, false); r.refused())
            return errorAnswer(r.status, r.text, true);
        if (tWebRefusal r = RefuseUnused(params, {QStringLiteral("page")},
                                         QStringLiteral("/api/search, whose documents are not paged"));
            r.refused())
            return errorAnswer(r.status, r.text, true);
        return apiRun(searchCommand(s.kind), s.criteria + s.options);
    }

    // The live counts of a Basic or Normal search.
    tCommandAnswer counts(const tWebSearch &s, tCommandFn command = CmdCounts, bool json = true)
    {
        QStringList args = s.criteria + s.options;
        if (s.kind == tWebKind::Basic)
            args << QStringLiteral("--basic");
        return m_core.Run(command, args, json);
    }

    tAnswer apiCounts(const tWebParams &params)
    {
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s); r.refused())
            return errorAnswer(r.status, r.text, true);
        if (tWebRefusal r = RefuseUnused(params, {QStringLiteral("page"), QStringLiteral("limit")},
                                         QStringLiteral("the live counts"));
            r.refused())
            return errorAnswer(r.status, r.text, true);
        if (s.kind != tWebKind::Basic && s.kind != tWebKind::Normal)
            return errorAnswer(400, QStringLiteral("Live counts are kept for the criteria boxes only."), true);
        const tCommandAnswer c = counts(s, FormCounts);
        // The search page shows this refusal in place of its figure.
        if (tWebRefusal r = pageRefusal(c); r.refused())
            return errorAnswer(r.status, r.text, true);
        QByteArray body =
            FillCountsDocument(s.kind == tWebKind::Basic ? m_basicCounts : m_normalCounts, ReadFormCounts(c.out));
        // Figures that do not fit the document (never seen): the command's own.
        if (body.isEmpty())
            return jsonAnswer(counts(s));
        tAnswer a;
        a.type = "application/json; charset=utf-8";
        a.body = std::move(body);
        return a;
    }

    tAnswer searchPage(const tWebParams &params)
    {
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s); r.refused())
            return errorAnswer(r.status, r.text, false);
        if (tWebRefusal r = RefuseUnused(params, {QStringLiteral("page"), QStringLiteral("limit")},
                                         QStringLiteral("the search page"));
            r.refused())
            return errorAnswer(r.status, r.text, false);
        // A name search comes back to the page with its text in its box;
        // the criteria boxes then start empty.
        const bool boxSearch = s.kind == tWebKind::Basic || s.kind == tWebKind::Normal;
        const tWebSearch counted = boxSearch ? s : tWebSearch();
        const tCommandAnswer c = counts(counted, FormCounts, false);
        // A search its counts refuse (sizes running backwards, an item the box
        // has not) is mended here: the browser's Back after a refused Run
        // comes to this address. The form keeps what the address ticks and
        // chooses, and the refusal stands where the figure goes, as the live
        // counts show it.
        const tWebRefusal refusal = pageRefusal(c);
        if (refusal.refused() && refusal.status != 400)
            return errorAnswer(refusal.status, refusal.text, false);
        // An item under "More criteria" ticked makes the search a Normal one:
        // its count is the Normal search's with the same criteria, shown from
        // the start as the Basic boxes' are. A search the address names Basic
        // keeps to its boxes.
        tCommandAnswer normalCounts;
        if (!refusal.refused() && counted.kind == tWebKind::Basic &&
            paramValue(params, QStringLiteral("kind")) != QLatin1String("basic")) {
            tWebSearch normal = counted;
            normal.kind = tWebKind::Normal;
            normalCounts = counts(normal, FormCounts, false);
            if (pageRefusal(normalCounts).refused())
                normalCounts = tCommandAnswer();
        }
        // The counts of each box's items from item 1, as text, by the box's code.
        const QString noCounts; // the views read point into it, so it outlives them
        const tFormCountsRead read = ReadFormCounts(refusal.refused() ? noCounts : c.out);
        const tFormCountsRead readMore = ReadFormCounts(normalCounts.out);
        const QStringView matches = read.matches;
        QHash<QStringView, QList<QStringView>> itemCounts;
        for (const QList<QStringView> &box : readMore.boxes)
            if (box.size() >= 4)
                itemCounts.insert(box.at(0), box.mid(4));
        for (const QList<QStringView> &box : read.boxes)
            if (box.size() >= 4)
                itemCounts.insert(box.at(0), box.mid(4));
        QSet<QString> ticked, allBoxes;
        for (const auto &[name, value] : params) {
            if (name == QLatin1String("c")) {
                const QString box = value.section(QLatin1Char(':'), 0, 0).toUpper();
                for (const QString &letter : value.section(QLatin1Char(':'), 1).split(QLatin1Char(',')))
                    ticked.insert(box + QLatin1Char(':') + letter.toUpper());
            } else if (name == QLatin1String("all")) {
                allBoxes.insert(value.toUpper());
            }
        }
        QString basic, more;
        basic.reserve(m_form.basicLength + m_form.itemCount * 8);
        more.reserve(m_form.moreLength + m_form.itemCount * 8);
        for (const tFormBox &box : m_form.boxes) {
            QString &html = box.basic ? basic : more;
            html += box.head;
            const QList<QStringView> boxCounts = itemCounts.value(box.code);
            for (qsizetype i = 0; i < box.items.size(); ++i) {
                const tFormItem &item = box.items.at(i);
                html += item.head;
                if (ticked.contains(item.key))
                    html += QLatin1String(" checked");
                html += item.middle;
                if (i < boxCounts.size())
                    html += boxCounts.at(i);
                html += QLatin1String("</span></label>\n");
            }
            html += box.allHead;
            if (allBoxes.contains(box.code))
                html += QLatin1String(" checked");
            html += QLatin1String("> Match for ALL Selected</label>\n</fieldset>\n");
        }
        const bool moreOpen = s.kind == tWebKind::Normal;
        QString body =
            QStringLiteral("<h1>Find a plant</h1>\n<form id=\"criteria\" action=\"/results\" method=\"get\">\n");
        // What the address asks that the form has no field for (a genus, the
        // options) goes on with each tick and with Run, and the page says so,
        // so the figure counted is the one found.
        if (boxSearch) {
            static const QStringList carried = {"kind",  "old",      "allplants", "digital",   "sort",    "nobest",
                                                "genus", "notgenus", "family",    "notfamily", "species", "synonym"};
            QStringList said;
            for (const auto &[name, value] : params) {
                if (!carried.contains(name) || (name == QLatin1String("kind") && value != QLatin1String("normal")))
                    continue;
                body +=
                    QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n").arg(Attr(name), Attr(value));
                if (name != QLatin1String("kind"))
                    said << Html(name) + QLatin1Char(' ') + Html(value);
            }
            if (!said.isEmpty())
                body += QStringLiteral("<p class=\"carried\">Also in this search: %1</p>\n")
                            .arg(said.join(QStringLiteral(", ")));
        }
        body += basic;
        body += sizeSelects(params, "Plant height", "hmin", "hmax", m_form.plantSizes);
        body += sizeSelects(params, "Plant width", "wmin", "wmax", m_form.plantSizes);
        body += QStringLiteral("<details id=\"more\"%1><summary>More criteria</summary>\n")
                    .arg(moreOpen ? QStringLiteral(" open") : QString());
        body += more;
        body += sizeSelects(params, "Flower length", "lmin", "lmax", m_form.flowerSizes);
        body += sizeSelects(params, "Flower diameter", "dmin", "dmax", m_form.flowerSizes);
        // The figure and the button stay in sight while the boxes scroll by
        // on a narrow screen (the style sheet holds the bar there).
        body += QStringLiteral("</details>\n<div class=\"bar\" id=\"bar\"><p class=\"would\" role=\"status\" "
                               "aria-live=\"polite\">Would list: <output id=\"would\">%1</output></p>\n"
                               "<p><button type=\"submit\" id=\"run\">Run</button></p></div>\n</form>\n")
                    .arg(refusal.refused()   ? Html(refusal.text)
                         : matches.isEmpty() ? QStringLiteral("0")
                                             : matches.toString());
        // The text of the name search this page was come back to from.
        const auto given = [&](tWebKind kind, const char *name) {
            const QString v = s.kind == kind ? paramValue(params, QLatin1String(name)) : QString();
            return v.isEmpty() ? QString() : QStringLiteral(" value=\"%1\"").arg(Attr(v));
        };
        body += QStringLiteral("<h2 id=\"by-name\">By name</h2>\n");
        body += QStringLiteral(
                    "<form action=\"/results\" method=\"get\"><input type=\"hidden\" name=\"kind\" value=\"common\">"
                    "<label for=\"botanic\">Botanic name contains</label> <input id=\"botanic\" name=\"botanic\" "
                    "maxlength=\"100\"%1> "
                    "<button type=\"submit\">Search</button></form>\n")
                    .arg(given(tWebKind::Common, "botanic"));
        body += QStringLiteral(
                    "<form action=\"/results\" method=\"get\"><input type=\"hidden\" name=\"kind\" value=\"common\">"
                    "<label for=\"common\">Common name</label> <input id=\"common\" name=\"q\" maxlength=\"100\"%1> "
                    "<button type=\"submit\">Search</button></form>\n")
                    .arg(given(tWebKind::Common, "q"));
        body += QStringLiteral(
                    "<form action=\"/results\" method=\"get\"><input type=\"hidden\" name=\"kind\" value=\"keyword\">"
                    "<label for=\"keyword\">Keywords</label> <input id=\"keyword\" name=\"q\" maxlength=\"100\"%1> "
                    "<button type=\"submit\">Search</button></form>\n")
                    .arg(given(tWebKind::Keyword, "q"));
        return htmlAnswer(HtmlPage(QStringLiteral("Plantora: find a plant"), body, true));
    }

    tAnswer resultsPage(const tWebParams &params)
    {
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s); r.refused())
            return errorAnswer(r.status, r.text, false);
        if (!WebKindListsPlants(s.kind))
            return errorAnswer(400, QStringLiteral("This search has no results page; its document is at /api/search."),
                               false);
        if (s.limitGiven)
            return errorAnswer(
                400, QStringLiteral("Results come in pages of %1: ask for a page, not a limit.").arg(kResultsPageSize),
                false);
        const int first = (s.page - 1) * kResultsPageSize;
        const bool boxSearch = s.kind == tWebKind::Basic || s.kind == tWebKind::Normal;
        // One more than the page holds says whether a next page exists. The
        // box searches' total comes from their live counts; a name search
        // has none, so it runs as far as the last page a visitor may ask for
        // and is counted there.
        const int limit = boxSearch ? first + kResultsPageSize + 1 : kMaxResultsPage * kResultsPageSize + 1;
        const QStringList args =
            s.criteria + s.options + QStringList{QStringLiteral("--limit"), QString::number(limit)};
        // The Summary List's page as the command writes it: each entry's
        // leader line, then its name, common names and sizes lines. The page
        // needs no more, so the plants' full records are not built.
        const QStringList boxArgs = args + QStringList{QStringLiteral("--from"), QString::number(first)};
        const tCommandAnswer c =
            boxSearch
                ? m_core.Run(BoxResults,
                             s.kind == tWebKind::Basic ? boxArgs + QStringList{QStringLiteral("--basic")} : boxArgs,
                             false)
                : m_core.Run(searchCommand(s.kind), args, false);
        if (tWebRefusal r = pageRefusal(c); r.refused())
            return errorAnswer(r.status, r.text, false);
        struct tEntry {
            int plant = 0;
            QStringList lines;
        };
        QList<tEntry> entries;
        int total = -1;
        for (const QString &line : c.out.split(QLatin1Char('\n'))) {
            if (entries.isEmpty() && line.startsWith(QLatin1String("total ")))
                total = line.mid(6).toInt();
            if (const int n = LeaderNumber(line); n > 0)
                entries.append(tEntry{n, {}});
            else if (!entries.isEmpty() && !line.trimmed().isEmpty() && !line.startsWith(QLatin1String("_____")) &&
                     !line.contains(QLatin1String(" Matches in ")))
                entries.last().lines << line.trimmed();
        }
        const QString query = SearchQueryString(params, QStringLiteral("page"));
        const QString back = query.isEmpty() ? QString() : QLatin1Char('?') + query;
        // A plant's page leads back to this page of the list, and a plant
        // reached from a box search's list is listed by it: its page need not
        // ask again whether to offer "Why not listed?".
        QString plantQuery = back;
        const auto addToPlantQuery = [&plantQuery](const QString &part) {
            plantQuery += (plantQuery.isEmpty() ? QLatin1Char('?') : QLatin1Char('&')) + part;
        };
        if (s.page > 1)
            addToPlantQuery(QStringLiteral("page=") + QString::number(s.page));
        if (boxSearch)
            addToPlantQuery(QStringLiteral("listed=1"));
        QString body = QStringLiteral("<h1>Plants found</h1>\n");
        const int shown = std::min<int>(int(entries.size()) - first, kResultsPageSize);
        const bool more = entries.size() > first + kResultsPageSize;
        // The figure the window's status bar gives after a run.
        QString found;
        int foundCount = -1;
        if (entries.size() < limit) {
            foundCount = int(entries.size());
        } else if (boxSearch && total >= 0) {
            foundCount = total;
        } else if (boxSearch) {
            const tCommandAnswer all = counts(s);
            if (!refusalOf(all, m_core.Options().timeLimitMs).refused())
                foundCount = all.Json().object().value(QLatin1String("matches")).toInt();
        } else {
            found = QStringLiteral("more than %1").arg(limit - 1);
        }
        if (foundCount >= 0)
            found = QString::number(foundCount);
        // The query holds %-escapes (c=21%3AD), so it is joined on, never
        // passed through arg() ahead of further placeholders.
        const auto pageLink = [&query](int page) {
            QString q = query;
            if (!q.isEmpty())
                q += QLatin1Char('&');
            q += QStringLiteral("page=") + QString::number(page);
            return QStringLiteral("/results?") + q;
        };
        // A page past the plants found is not there: the visitor is shown the
        // way to the last page that is.
        if (shown <= 0 && s.page > 1) {
            const int last =
                foundCount < 0 ? 1
                               : std::clamp((foundCount + kResultsPageSize - 1) / kResultsPageSize, 1, kMaxResultsPage);
            tAnswer a;
            a.status = 404;
            a.body =
                ErrorPage(
                    404,
                    foundCount == 0
                        ? QStringLiteral("The search found no plants, so it has no page %1.").arg(s.page)
                        : QStringLiteral("The plants found end on page %1: there is no page %2.").arg(last).arg(s.page),
                    pageLink(last),
                    last == 1 ? QStringLiteral("Go to the first page of the plants found")
                              : QStringLiteral("Go to page %1, the last").arg(last))
                    .toUtf8();
            return a;
        }
        if (!found.isEmpty())
            body += QStringLiteral("<p class=\"found\">Found: %1</p>\n").arg(found);
        if (shown <= 0) {
            body += QStringLiteral("<p>No plants on this page.</p>\n");
        } else {
            const QSet<int> withPhotos =
                plantsWithPhotos(entries.mid(first, shown), [](const tEntry &e) { return e.plant; });
            body += QStringLiteral("<p>Plants %1 to %2%3.</p>\n<ol class=\"results\" start=\"%1\">\n")
                        .arg(first + 1)
                        .arg(first + shown)
                        .arg(more ? QStringLiteral(", more follow") : QString());
            for (int i = first; i < first + shown; ++i) {
                const tEntry &e = entries.at(i);
                QString rest;
                for (int l = 1; l < e.lines.size(); ++l)
                    rest += QStringLiteral("<br><span class=\"%1\">%2</span>")
                                .arg(e.lines.at(l).startsWith(QLatin1Char('(')) ? QStringLiteral("common")
                                                                                : QStringLiteral("line"),
                                     Html(e.lines.at(l)));
                body += QStringLiteral("<li>%1<a class=\"plant\" href=\"/plant/%2%3\">%4</a>%5</li>\n")
                            .arg(withPhotos.contains(e.plant)
                                     ? QStringLiteral("<img src=\"/photo/%1/1?size=thumb\" alt=\"\" loading=\"lazy\">")
                                           .arg(e.plant)
                                     : QString())
                            .arg(e.plant)
                            .arg(Attr(plantQuery), Html(e.lines.value(0)), rest);
            }
            body += QStringLiteral("</ol>\n");
        }
        body += QStringLiteral("<nav class=\"pages\">");
        if (s.page > 1)
            body += QStringLiteral("<a rel=\"prev\" href=\"") + Attr(pageLink(s.page - 1)) +
                    QStringLiteral("\">Previous %1</a>").arg(kResultsPageSize);
        if (more && s.page < kMaxResultsPage)
            body += QStringLiteral("<a rel=\"next\" href=\"") + Attr(pageLink(s.page + 1)) +
                    QStringLiteral("\">Next %1</a>").arg(kResultsPageSize);
        // Back to the page the search was made on, its criteria or its text
        // in place; the name searches without a box there start afresh.
        if (boxSearch)
            body += QStringLiteral("<a href=\"/%1\">Change the search</a>").arg(Attr(back));
        else if (s.kind == tWebKind::Common || s.kind == tWebKind::Keyword)
            body += QStringLiteral("<a href=\"/%1#by-name\">Change the search</a>").arg(Attr(back));
        else
            body += QStringLiteral("<a href=\"/\">Change the search</a>");
        body += QStringLiteral("</nav>\n");
        return htmlAnswer(HtmlPage(QStringLiteral("Plantora: plants found"), body));
    }

    tAnswer plantPage(int plant, const tWebParams &given)
    {
        // "listed=1": the link came from the search's own list. It only spares
        // the question; a hand-made one hides the link to an answer at most.
        tWebParams params;
        bool listed = false;
        for (const auto &p : given) {
            if (p.first == QLatin1String("listed"))
                listed = p.second == QLatin1String("1");
            else
                params << p;
        }
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s); r.refused())
            return errorAnswer(r.status, r.text, false);
        if (tWebRefusal r = RefuseUnused(params, {QStringLiteral("limit")}, QStringLiteral("a plant's page"));
            r.refused())
            return errorAnswer(r.status, r.text, false);
        if (!knownPlant(plant))
            return notFound(false);
        // The search the page leads back to is refused here as its results
        // page would refuse it, rather than shown with a way back that fails.
        if (!params.isEmpty())
            if (tWebRefusal r = searchRefusal(s); r.refused())
                return errorAnswer(r.status, r.text, false);
        const tCommandAnswer c = m_core.Run(CmdDescribe, {QString::number(plant)});
        if (tWebRefusal r = refusalOf(c, m_core.Options().timeLimitMs); r.refused())
            return errorAnswer(r.status == 400 ? 404 : r.status, r.text, false);
        const QJsonArray plants = c.Json().object().value(QLatin1String("plants")).toArray();
        if (plants.isEmpty())
            return notFound(false);
        const QJsonObject p = plants.first().toObject();
        const QString name = p.value(QLatin1String("name")).toString();
        QString body = QStringLiteral("<h1>%1</h1>\n<table class=\"descr\">\n").arg(Html(name));
        for (const QJsonValue &v : p.value(QLatin1String("lines")).toArray()) {
            const QString line = v.toString();
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                body += QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>\n")
                            .arg(line.isEmpty() ? QStringLiteral("&nbsp;") : Html(line));
            else
                body += QStringLiteral("<tr><td class=\"label\">%1</td><td>%2</td></tr>\n")
                            .arg(Html(line.left(tab)),
                                 Html(line.mid(tab + 1).replace(QLatin1Char('\t'), QLatin1Char(' '))));
        }
        body += QStringLiteral("</table>\n");
        tCommandAnswer::tOutcome outcome;
        const QList<TWebCore::tPhoto> photos = m_core.Photos(plant, outcome);
        for (int i = 0; i < photos.size(); ++i) {
            const TWebCore::tPhoto &ph = photos.at(i);
            const QString credit = ph.courtesy.join(QStringLiteral(" \u2014 "));
            body += QStringLiteral("<figure><img src=\"/photo/%1/%2?size=page\" alt=\"%3\">%4</figure>\n")
                        .arg(plant)
                        .arg(i + 1)
                        .arg(Attr(name + QStringLiteral(": ") + ph.meaning),
                             credit.isEmpty()
                                 ? QString()
                                 : QStringLiteral("<figcaption>") + Html(credit) + QStringLiteral("</figcaption>"));
        }
        const QString query = SearchQueryString(params);
        if (!query.isEmpty() && WebKindListsPlants(s.kind)) {
            body += QStringLiteral("<nav class=\"pages\"><a href=\"/results?%1\">Back to the plants found</a>")
                        .arg(Attr(query));
            if ((s.kind == tWebKind::Basic || s.kind == tWebKind::Normal) && !listed && !listedBy(s, plant))
                body += QStringLiteral("<a href=\"/why/%1?%2\">Why not listed?</a>").arg(plant).arg(Attr(query));
            body += QStringLiteral("</nav>\n");
        }
        return htmlAnswer(HtmlPage(QStringLiteral("Plantora: ") + name, body));
    }

    // What the results page would refuse of the search, as it says it; a
    // search that could not be tried in time is not refused here.
    tWebRefusal searchRefusal(const tWebSearch &s)
    {
        const bool boxSearch = s.kind == tWebKind::Basic || s.kind == tWebKind::Normal;
        QStringList args = s.criteria + s.options;
        if (s.kind == tWebKind::Basic)
            args << QStringLiteral("--basic");
        if (!boxSearch)
            args << QStringLiteral("--limit") << QStringLiteral("1");
        const tCommandAnswer c = m_core.Run(boxSearch ? CheckBoxCriteria : searchCommand(s.kind), args, false);
        const tWebRefusal r = pageRefusal(c);
        return r.status == 400 ? r : tWebRefusal();
    }

    // True when the Basic or Normal search lists the plant (or cannot say
    // now), whatever its match limit.
    bool listedBy(const tWebSearch &s, int plant)
    {
        QStringList args = QStringList{QString::number(plant)} + s.criteria + s.options;
        if (s.kind == tWebKind::Basic)
            args << QStringLiteral("--basic");
        const tCommandAnswer c = m_core.Run(CmdWhy, args);
        if (refusalOf(c, m_core.Options().timeLimitMs).refused())
            return true;
        const QJsonArray plants = c.Json().object().value(QLatin1String("plants")).toArray();
        return plants.isEmpty() || plants.first().toObject().value(QLatin1String("listed")).toBool(true);
    }

    tAnswer whyPage(int plant, const tWebParams &params)
    {
        tWebSearch s;
        if (tWebRefusal r = ReadSearch(params, m_core.BasicCodes(), s); r.refused())
            return errorAnswer(r.status, r.text, false);
        if (tWebRefusal r =
                RefuseUnused(params, {QStringLiteral("limit")}, QStringLiteral("the \"Why not listed?\" page"));
            r.refused())
            return errorAnswer(r.status, r.text, false);
        if (s.kind != tWebKind::Basic && s.kind != tWebKind::Normal)
            return errorAnswer(400, QStringLiteral("\"Why not listed?\" answers for the criteria boxes."), false);
        if (!knownPlant(plant))
            return notFound(false);
        QStringList args = QStringList{QString::number(plant)} + s.criteria + s.options;
        if (s.kind == tWebKind::Basic)
            args << QStringLiteral("--basic");
        const tCommandAnswer c = m_core.Run(CmdWhy, args, false);
        if (tWebRefusal r = pageRefusal(c); r.refused())
            return errorAnswer(r.status, r.text, false);
        QString body = QStringLiteral("<h1>Why not listed?</h1>\n<ul class=\"why\">\n");
        for (const QString &line : c.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            body += QStringLiteral("<li>%1</li>\n").arg(Html(line));
        body += QStringLiteral("</ul>\n<p><a href=\"/plant/%1?%2\">Back to the plant</a></p>\n")
                    .arg(plant)
                    .arg(Attr(SearchQueryString(params)));
        return htmlAnswer(HtmlPage(QStringLiteral("Plantora: why not listed?"), body));
    }

    tAnswer photo(int plant, int index, const tWebParams &params)
    {
        QString size;
        for (const auto &[name, value] : params) {
            if (name != QLatin1String("size") || (value != QLatin1String("thumb") && value != QLatin1String("page")))
                return errorAnswer(400, QStringLiteral("A photo takes only size=thumb or size=page."), false);
            // Refused even when it repeats the first, as any parameter given twice is.
            if (!size.isEmpty())
                return errorAnswer(400, QStringLiteral("The address gives \"size\" more than once: keep one."), false);
            size = value;
        }
        if (size.isEmpty())
            size = QStringLiteral("page");
        if (!knownPlant(plant))
            return notFound(false);
        tCommandAnswer::tOutcome outcome;
        const QList<TWebCore::tPhoto> photos = m_core.Photos(plant, outcome);
        if (outcome != tCommandAnswer::tOutcome::Done)
            return errorAnswer(503, QStringLiteral("The server is busy. Please try again in a moment."), false);
        if (index > photos.size())
            return notFound(false);
        // Decoded and scaled outside the core's turn: other requests go on.
        const QSize box = size == QLatin1String("thumb") ? QSize(160, 160) : QSize(1024, 1024);
        const tPhotoImage image = LoadPhotoImage(photos.at(index - 1).path, box);
        if (!image.ok())
            return errorAnswer(404, QStringLiteral("The photo cannot be read."), false);
        tAnswer a;
        QBuffer buffer(&a.body);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(82);
        if (!writer.write(image.image.convertToFormat(QImage::Format_RGB32)))
            return errorAnswer(500, QStringLiteral("The photo cannot be scaled."), false);
        a.type = "image/jpeg";
        a.cache = "public, max-age=86400";
        return a;
    }
};

// The answers given, by request target, the least recently asked for
// leaving first once they hold more than the limit. The database is loaded
// once and only read, so a target's answer never changes; only complete
// answers are kept (a busy or stopped request is asked again).
class TAnswerCache {
public:
    explicit TAnswerCache(qint64 maxBytes) : m_max(maxBytes) {}

    bool Find(const std::string &target, tAnswer &answer)
    {
        if (m_max <= 0)
            return false;
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_where.find(target);
        if (it == m_where.end())
            return false;
        m_order.splice(m_order.begin(), m_order, it->second);
        answer = it->second->second;
        return true;
    }

    void Keep(const std::string &target, const tAnswer &given)
    {
        // A page's bytes come from the text's conversion, which reserves
        // room for three bytes a character: the copy kept holds only them.
        tAnswer answer = given;
        answer.body = QByteArray(given.body.constData(), given.body.size());
        const qint64 size = qint64(target.size()) + answer.body.size() + 256;
        if (m_max <= 0 || answer.retryLater || answer.status >= 500 || size > m_max / 8)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_where.count(target) != 0)
            return;
        m_order.emplace_front(target, answer);
        m_where.emplace(target, m_order.begin());
        m_bytes += size;
        while (m_bytes > m_max && !m_order.empty()) {
            const auto &last = m_order.back();
            m_bytes -= qint64(last.first.size()) + last.second.body.size() + 256;
            m_where.erase(last.first);
            m_order.pop_back();
        }
    }

private:
    const qint64 m_max;
    std::mutex m_lock;
    std::list<std::pair<std::string, tAnswer>> m_order; // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, tAnswer>>::iterator> m_where;
    qint64 m_bytes = 0;
};

constexpr long kMaxBodyBytes = 1024; // GET requests have none; a larger one is refused

// The whole answer; the library sends a HEAD request's headers only, its
// Content-Length the GET's.
void send(const tAnswer &a, httplib::Response &res)
{
    res.status = a.status;
    res.set_header("Cache-Control", a.cache);
    if (a.retryLater)
        res.set_header("Retry-After", "1");
    res.set_content(a.body.constData(), std::size_t(a.body.size()), a.type.c_str());
}

bool answeredMethod(const std::string &method) { return method == "GET" || method == "HEAD"; }

void refuseMethod(const httplib::Request &req, httplib::Response &res)
{
    const bool api = req.target.rfind("/api/", 0) == 0;
    res.set_header("Allow", "GET, HEAD");
    // The body of the request is not read: the connection ends with the
    // answer, so its bytes are never taken for a next request.
    if (req.get_header_value("Connection") != "close")
        res.set_header("Connection", "close");
    send(errorAnswer(405, QStringLiteral("Only GET and HEAD are answered here."), api), res);
}

} // namespace

TWebServer::TWebServer(TWebCore &core) : m_core(core), m_server(std::make_unique<httplib::Server>()) {}

TWebServer::~TWebServer() = default;

bool TWebServer::Bind(const tWebServerOptions &options)
{
    httplib::Server &svr = *m_server;
    const int threads = std::max(1, options.threads);
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    // GET requests only: nothing of a body is ever read or kept.
    svr.set_payload_max_length(kMaxBodyBytes);
    svr.set_read_timeout(5, 0);
    svr.set_write_timeout(5, 0);
    // Answers are written whole; waiting for the peer's acknowledgement before
    // the next small packet would add tens of milliseconds to each request.
    svr.set_tcp_nodelay(true);
    // A kept-alive connection holds its thread: after a few requests, or two
    // idle seconds, it gives the thread to the connections waiting for one.
    svr.set_keep_alive_max_count(20);
    svr.set_keep_alive_timeout(2);
    svr.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy},
                             {"X-Content-Type-Options", "nosniff"},
                             {"X-Frame-Options", "DENY"},
                             {"Referrer-Policy", "no-referrer"}});
    auto routes = std::make_shared<TRoutes>(m_core);
    auto cache = std::make_shared<TAnswerCache>(qint64(options.cacheMegabytes) * 1024 * 1024);
    auto handle = [routes, cache](const httplib::Request &req, httplib::Response &res) {
        tAnswer a;
        if (!cache->Find(req.target, a)) {
            TWebCore::TakeRefusals();
            a = routes->Answer(req.target);
            if (TWebCore::TakeRefusals() == 0)
                cache->Keep(req.target, a);
        }
        send(a, res);
    };
    svr.Get(".*", handle);
    // Every other method is refused before the library reads a body (it
    // would refuse a POST without Content-Length as a bad request), except
    // a body over the limit, which is refused as too large.
    svr.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        if (answeredMethod(req.method))
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string length = req.get_header_value("Content-Length");
        if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos &&
            (length.size() > 9 || std::stol(length) > kMaxBodyBytes))
            return httplib::Server::HandlerResponse::Unhandled;
        refuseMethod(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // The library's own refusals (a request line too long, a body too
    // large, a malformed request) get a page too; a method it does not know
    // is a method not allowed.
    svr.set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        if (!res.body.empty())
            return;
        static const QRegularExpression token(QStringLiteral("^[A-Z]{1,20}$"));
        if (res.status == 400 && !answeredMethod(req.method) && !req.version.empty() &&
            token.match(QString::fromStdString(req.method)).hasMatch()) {
            refuseMethod(req, res);
            return;
        }
        const bool api = req.target.rfind("/api/", 0) == 0;
        send(errorAnswer(res.status, QString::fromLatin1(StatusPhrase(res.status)) + QLatin1Char('.'), api), res);
    });
    svr.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        send(errorAnswer(500, QStringLiteral("The request could not be answered."), false), res);
    });
    // The library would share the port (SO_REUSEPORT) with a copy already
    // serving it, splitting requests between two databases: a second copy on
    // a busy port must fail instead.
    auto listening = std::make_shared<int>(-1);
    svr.set_socket_options([listening](auto sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void *>(&yes), sizeof(yes));
        *listening = int(sock);
    });
    bool bound = false;
    if (options.port == 0) {
        m_port = svr.bind_to_any_port(options.bind.toStdString());
        bound = m_port > 0;
    } else {
        m_port = options.port;
        bound = svr.bind_to_port(options.bind.toStdString(), options.port);
    }
    // The library listens with a queue of five connections not yet taken:
    // when more visitors connect at once (a kept-alive connection ends after
    // its requests and comes again), the system drops the rest and they wait
    // a second or more to try again. Listening once more sets the queue the
    // system allows.
    if (bound && *listening >= 0)
        ::listen(*listening, SOMAXCONN);
    return bound;
}

bool TWebServer::Serve() { return m_server->listen_after_bind(); }

bool TWebServer::Listen(const tWebServerOptions &options) { return Bind(options) && Serve(); }

void TWebServer::Stop() { m_server->stop(); }
