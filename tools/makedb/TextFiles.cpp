// The text files beside the tables: the genus-to-family list, the scrambled
// grower titles, the dictionary pages and the tips.
#include "MakeDb.h"

#include "core/dbf/DBFCodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace makedb {

// Creates the parent folder first, then writes through QSaveFile so the target is replaced only
// when commit succeeds; a failed open, short write or commit leaves any old file in place, records
// one error in report and returns false.
bool WriteTextFile(const QString &file, const QByteArray &bytes, Report &report)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        report.error(QStringLiteral("%1: cannot write").arg(file));
        return false;
    }
    return true;
}

// Each pair becomes one "genus<TAB>family" line ending in a newline, in the order given; an empty
// list gives an empty file.
bool WriteGenusFam(const QList<QPair<QByteArray, QByteArray>> &pairs, const QString &file, Report &report)
{
    QByteArray out;
    for (const auto &p : pairs)
        out += p.first + '\t' + p.second + "\n";
    return WriteTextFile(file, out, report);
}

QByteArray ScrambleTitleLine(const QByteArray &line, int lineIndex)
{
    QByteArray out = line;
    for (int i = 0; i < out.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(out.at(i));
        if (c < 32 || c > 127)
            continue;
        const std::uint8_t mask = (lineIndex % 2 == 0 && i % 2 == 1) ? TitleMaskOddOfEven : TitleMaskOther;
        out[i] = static_cast<char>(c ^ mask);
    }
    return out;
}

// The line index passed to ScrambleTitleLine is the title's position in the list, so reordering
// titles changes their bytes. The newline is added after scrambling and stays plain.
bool WriteGrowerTitles(const QList<QByteArray> &titles, const QString &file, Report &report)
{
    QByteArray out;
    for (int i = 0; i < titles.size(); ++i)
        out += ScrambleTitleLine(titles.at(i), i) + "\n";
    return WriteTextFile(file, out, report);
}

namespace {

QString html(const QString &s) { return s.toHtmlEscaped(); }
// Source bytes are decoded through the DBF code page before escaping, unlike the QString overload,
// which only escapes.
QString html(const QByteArray &ansi) { return TDBFCodePage().Decode(ansi).toHtmlEscaped(); }

QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>\nbody { font-family: Arial, Helvetica, sans-serif; margin: 2em; max-width: 60em; "
                          "color: #222; }\nh1 { color: #2e5d1f; }\nh2 { color: #2e5d1f; border-bottom: 1px solid "
                          "#9ab58a; margin-top: 2em; }\ndt { font-weight: bold; margin-top: 0.6em; }\n"
                          "dd { margin-left: 1.5em; }\ntable { border-collapse: collapse; }\n"
                          "td, th { padding: 2px 8px; border-bottom: 1px solid #ddd; text-align: left; "
                          "vertical-align: top; }\n.name { font-style: italic; }\n.letter { font-weight: bold; "
                          "color: #2e5d1f; }\n</style>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(html(title), body);
}

// Empty terms group under '?'. Uppercasing lets terms that differ only in case share a heading.
QChar firstLetter(const QString &s) { return s.isEmpty() ? QChar(u'?') : s.at(0).toUpper(); }

} // namespace

bool WriteDictionaries(const SampleSource &src, const QString &dictDir, Report &report)
{
    // If a genus appears twice, insert keeps the later family.
    QMap<QByteArray, QByteArray> family;
    for (const auto &gf : src.genusFamilies)
        family.insert(gf.first, gf.second);
    // Pointers into src.plants stay valid only while src is not changed during this call.
    QMap<int, const PlantRow *> byNumber;
    for (const PlantRow &p : src.plants)
        byNumber.insert(p.number, &p);

    // Offline dictionaries: terms, the plant-name list, epithets.
    QString body = QStringLiteral("<h1>Plantora Offline Dictionaries</h1>\n<p>Three reference lists for reading "
                                  "plant descriptions: <a href=\"#terms\">Botany and Gardening Terms</a>, "
                                  "<a href=\"#names\">Plant Names in the Database</a> and "
                                  "<a href=\"#epithets\">Botanical (Latin) Epithets</a>.</p>\n");
    body += QStringLiteral("<h2 id=\"terms\">Botany and Gardening Terms</h2>\n<dl>\n");
    auto glossary = src.glossary;
    std::sort(glossary.begin(), glossary.end(),
              [](const auto &a, const auto &b) { return a.first.toLower() < b.first.toLower(); });
    // A default QChar matches no first letter, so the first term always opens a letter heading.
    // The sort lowercases and firstLetter uppercases, so terms with the same letter are adjacent
    // and each letter gets one heading.
    QChar letter;
    for (const auto &g : glossary) {
        const QString term = QString::fromUtf8(g.first);
        if (firstLetter(term) != letter) {
            letter = firstLetter(term);
            body += QStringLiteral("<dt class=\"letter\">%1</dt>\n").arg(letter);
        }
        body += QStringLiteral("<dt>%1</dt><dd>%2</dd>\n").arg(html(term), html(QString::fromUtf8(g.second)));
    }
    body += QStringLiteral("</dl>\n");

    body += QStringLiteral("<h2 id=\"names\">Plant Names in the Database</h2>\n<p>Every plant of the database with "
                           "its plant number, common names and family. Names no longer in use point to the name "
                           "that replaced them.</p>\n<table>\n<tr><th>No.</th><th>Plant name</th><th>Common names"
                           "</th><th>Family</th></tr>\n");
    QList<const PlantRow *> plants;
    // Rows whose genus is "Incorrect" are left out of the name list.
    for (const PlantRow &p : src.plants)
        if (p.fields.genus != "Incorrect")
            plants << &p;
    std::sort(plants.begin(), plants.end(),
              [](const PlantRow *a, const PlantRow *b) { return a->name.toLower() < b->name.toLower(); });
    for (const PlantRow *p : plants) {
        QString common = html(p->common);
        // An xref of 0, or a number that no plant has, keeps the plant's own common names instead
        // of the "now ..." pointer.
        if (p->xref && byNumber.contains(p->xref))
            common = QStringLiteral("now <span class=\"name\">%1</span>").arg(html(byNumber.value(p->xref)->name));
        body += QStringLiteral("<tr><td>%1</td><td class=\"name\">%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(p->number)
                    .arg(html(p->name), common, html(family.value(p->fields.genus)));
    }
    body += QStringLiteral("</table>\n");

    body += QStringLiteral("<h2 id=\"epithets\">Botanical (Latin) Epithets</h2>\n<p>What the second word of a "
                           "botanic name often tells about the plant.</p>\n<table>\n");
    auto epithets = src.epithets;
    // Unlike the glossary and names lists, epithets sort case-sensitively.
    std::sort(epithets.begin(), epithets.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &e : epithets)
        body += QStringLiteral("<tr><td class=\"name\">%1</td><td>%2</td></tr>\n")
                    .arg(html(QString::fromUtf8(e.first)), html(QString::fromUtf8(e.second)));
    body += QStringLiteral("</table>\n");
    // ok records whether each page was written.
    bool ok = WriteTextFile(dictDir + "/VGSdictionaries.html",
                            page(QStringLiteral("Plantora Offline Dictionaries"), body).toUtf8(), report);

    // Online dictionaries: links grouped by section.
    QString links = QStringLiteral("<h1>Plantora Online Dictionaries</h1>\n<p>Botanical dictionaries, plant-name "
                                   "services and floras on the web. The links open in your web browser.</p>\n");
    QString section;
    // Each link list is read as section, title, URL and description, so it needs at least four
    // entries. Sections are grouped only while consecutive, so a section that reappears later gets
    // a second heading.
    for (const QStringList &l : src.webLinks) {
        // Every new section first closes the previous section's <dl>; the first section has none
        // to close.
        if (l.at(0) != section) {
            if (!section.isEmpty())
                links += QStringLiteral("</dl>\n");
            section = l.at(0);
            links += QStringLiteral("<h2>%1</h2>\n<dl>\n").arg(html(section));
        }
        links += QStringLiteral("<dt><a href=\"%1\">%2</a></dt><dd>%3</dd>\n").arg(html(l.at(2)), html(l.at(1)), html(l.at(3)));
    }
    // With no links, the page holds only the heading and the intro text.
    if (!section.isEmpty())
        links += QStringLiteral("</dl>\n");
    // The write comes before "&& ok", so the online page is still written when the offline page
    // failed.
    ok = WriteTextFile(dictDir + "/WEBdictionaries.html",
                       page(QStringLiteral("Plantora Online Dictionaries"), links).toUtf8(), report) &&
         ok;
    return ok;
}

} // namespace makedb
