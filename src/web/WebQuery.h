// WebQuery: what a request to the web edition may ask for, read strictly.
// A query string becomes a list of named values only when every byte of it
// is acceptable: percent escapes well formed, the text valid UTF-8 without
// control characters, no "../" or "..\" anywhere, no value longer than
// kMaxValueLength, at most kMaxParameters values, brackets nested at most
// kMaxNesting deep. The search parameters then become the arguments of the
// plantora-query command that answers them, so the web pages and the JSON
// API give the same documents as the command line; a value is never taken
// as an option (nothing that starts with "-" passes) and nothing of the
// request names a file.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <string>

inline constexpr int kMaxTargetLength = 2048; // the request line's target, bytes
inline constexpr int kMaxValueLength = 200;   // one value, characters
inline constexpr int kMaxParameters = 80;     // values in one query
inline constexpr int kMaxNesting = 8;         // brackets inside one value
inline constexpr int kResultsPageSize = 50;   // plants on a results page
inline constexpr int kMaxResultsPage = 20;    // the last page a visitor may ask for
inline constexpr int kMaxApiLimit = 1000;     // the match limit the API accepts

using tWebParams = QList<QPair<QString, QString>>;

// A refusal: the HTTP status (4xx) and the sentence the visitor reads.
struct tWebRefusal {
    int status = 0;
    QString text;
    bool refused() const { return status != 0; }
};

// Decodes "%XX" and "+" of one part of a URL into bytes; false when an
// escape is broken.
bool PercentDecode(const std::string &raw, bool plusIsSpace, std::string &bytes);
// The checks every decoded text passes (UTF-8, controls, "../", nesting).
tWebRefusal CheckText(const std::string &bytes, QString &text);
// The query string as name=value pairs, in their order. `pageWords`: the
// refusal names a parameter by its field on the search page where it has
// one (a page's visitor never sees the address's names; the API's user
// writes them).
tWebRefusal ParseQuery(const std::string &rawQuery, tWebParams &params, bool pageWords = false);

// The search kinds the web edition offers and the commands that answer them.
enum class tWebKind { Basic, Normal, Keyword, Common, GenusSpecies, Numbers, SoundsLike };
// "basic", "normal", ...: the command's name.
const char *WebKindCommand(tWebKind kind);
// True for the kinds whose document is a Summary List (a results page).
bool WebKindListsPlants(tWebKind kind);

// A search as the command line takes it: the kind, the criteria arguments
// (the same words plantora-query takes) and the results page wanted.
struct tWebSearch {
    tWebKind kind = tWebKind::Basic;
    QStringList criteria; // box choices, sizes, names, expression
    QStringList options;  // --limit, --old, ...
    int page = 1;
    bool limitGiven = false;
};

// Reads the search parameters. With no "kind" the search is Basic while
// every ticked box is one of `basicCodes` and no Normal-only parameter has a
// value, else Normal. `pageWords` as for ParseQuery.
tWebRefusal ReadSearch(const tWebParams &params, const QStringList &basicCodes, tWebSearch &search,
                       bool pageWords = true);
// Refuses any of `unused` (parameters of a search that the page asked for
// has no use for; `where` names the page): an address is refused rather
// than read as something other than it says, as an unknown parameter is.
tWebRefusal RefuseUnused(const tWebParams &params, const QStringList &unused, const QString &where);
// The parameters of a search again, for links (page changes keep the rest).
QString SearchQueryString(const tWebParams &params, const QString &dropName = QString());
// Percent-encodes a text for a URL's query.
QString UrlEncode(const QString &text);
