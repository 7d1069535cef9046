// WebSites: the outside botanical sites a plant is looked up on, and the
// rules of a lookup that need no window: the thirteen URL templates, filling
// them with a plant name, the daily copyright agreement, what a web call does
// with a URL, and the "WebURLsettings" preferences.
//
// Filled names are percent-encoded, so a blank, "&", "+" or a non-ASCII
// letter in a name cannot break the query; the separator of <SpeciesN> and
// the template's own text are inserted as written, except that every blank
// of the result is written "%20". Nothing here opens a URL:
// the window hands the result to the desktop's URL handler.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TPrefsStore;

// The sites in the order of the "Web Site" list of "Web URL Definitions".
enum class tWebSite : int {
    AnbgPortal = 0,
    AnbgDatabases = 1,
    Apni = 2,
    Acra = 3,
    Apii = 4,
    EFloraFactsheet = 5,
    EFloraCensus = 6,
    PlantNet = 7,
    VicFlora = 8,
    Florabase = 9,
    Flikr = 10,
    Google = 11,
    SoilPh = 12,
};
constexpr int kWebSiteCount = 13;

struct tWebSiteEntry {
    const char *listEntry; // "ANBG Web Portal"
    const char *valueName; // "ANBGWebURL"
    const char *url;       // the built-in template
};
extern const std::array<tWebSiteEntry, kWebSiteCount> kWebSites;

// The web search engine's home page, sent as Referer with downloads.
extern const char *const kRefererHome;

using tWebTemplates = std::array<QString, kWebSiteCount>;
tWebTemplates DefaultWebTemplates();
const tWebSiteEntry &WebSiteEntry(tWebSite site);
// The site of a list entry or a stored value name (either, exact case); false when none.
bool WebSiteByName(const QString &name, tWebSite &site);

// The parts of a plant name a template takes.
struct tNameParts {
    QString genus;    // <Genus>
    QString species;  // <Species>: everything after the genus
    QString species1; // <Species1>: the first word after the genus
    // Both genus and first species word: only such a name is looked up.
    bool Usable() const { return !genus.isEmpty() && !species1.isEmpty(); }
};
// Trimmed, runs of blanks reduced to one, " ssp. " written " subsp. ".
tNameParts SplitPlantName(const QString &plantName);

struct tFilledUrl {
    QString url;
    QString separator = QStringLiteral("+"); // of <SpeciesN>, from the <Sep="x"> tag
    bool usable = false;                     // false: the name is not looked up
};
// Fills the placeholders (any case, every occurrence): <Genus>, the
// separator tag <Sep="x"> (the first one, exact case; removed), <SpeciesN>,
// <Species>, <Species1>. An unusable name gives usable false and the template
// unfilled.
tFilledUrl FillWebTemplate(const QString &webTemplate, const QString &plantName);

// "APNIWebURL" text with the parameter "taxon_id=" and the id added to its
// query ("?" or "&" between as needed); empty for id 0.
QString ApniTaxonUrl(const QString &apniTemplate, qint64 taxonId);
// The "ACRAWebURL" prefix, the id with at least three digits, ".html"; empty for an id below 1.
QString AcraUrl(const QString &acraTemplate, int acraId);

// --- web calls ----------------------------------------------------------------
enum class tWebCallAction : int { Ignore = 0, Disabled = 1, Open = 2 };
struct tWebCall {
    tWebCallAction action = tWebCallAction::Ignore;
    QString url; // with "http://" put in front when it had no scheme
};
// A URL without "http://" or "https://" (and not "file:///") gets "http://";
// 12 characters or fewer are ignored; web URLs are refused while web access
// is off, local files are always opened.
tWebCall WebCallFor(const QString &url, bool webEnabled);
QString WebDisabledText(const QString &url);
// The daily question, asked with Yes, No and Help.
QString CopyrightQuestion();
// "file:///" + folder + file, every backslash written "/".
QString DictionaryUrl(const QString &dictFolder, const QString &fileName);
extern const char *const kOfflineDictionaries; // "VGSdictionaries.html"
extern const char *const kOnlineDictionaries;  // "WEBdictionaries.html"
QString DictionaryPathQuestion();

// --- settings ("WebURLsettings") ----------------------------------------------
struct tWebSettings {
    tWebTemplates templates = DefaultWebTemplates(); // always the built-in ones at start-up
    qint64 FirstUseDate = 0; // "FirstUseDate": the day (Julian day number) of the last agreement
    bool LocalLog = true;    // "LocalLog": the "w " detail lines

    // Whether the copyright agreement was given on `today`.
    bool AgreedOn(const QDate &today) const { return FirstUseDate == today.toJulianDay(); }
};
// Reads "LocalLog" and "FirstUseDate" only. With one chance in ten (reask
// is called with 10 and answers 0..9; 0 re-asks) the agreement day becomes
// yesterday, so that it is asked again now and then.
void ReadWebSettings(const TPrefsStore &store, tWebSettings &s, const QDate &today,
                     const std::function<int(int)> &reask);
// Writes every template and "LocalLog"; "FirstUseDate" only when the
// agreement was given today.
void WriteWebSettings(TPrefsStore &store, const tWebSettings &s, const QDate &today);
