/*
 * Builds the HTML of the web edition's pages. Html() turns the five characters that carry meaning
 * in markup into character references. HtmlPage() wraps an already built body in the shared head
 * and header, which link the style sheet and icon. ErrorPage() builds a refusal page from
 * StatusPhrase()'s reason phrase and passes it through HtmlPage(). The style sheet and the search
 * page's script are raw string constants served from /static/; the script reads the form's
 * criteria, asks /api/counts, and writes each count into the element whose data-count is the box
 * code and item letter.
 */
#include "web/WebHtml.h"

QString Html(const QString &text)
{
    QString out;
    // Reserves an eighth more than the input, so a text with few escapes grows without
    // reallocating; each escape adds four or five characters, so a text dense with them still
    // reallocates as it goes.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // Compares UTF-16 code units, so every character outside the five passes through
        // unchanged, surrogate pairs included, one unit at a time.
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        // The apostrophe becomes a numeric reference, so the result can also stand inside a
        // single-quoted attribute value, which is what lets Attr() be Html() itself.
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString HtmlPage(const QString &title, const QString &bodyHtml, bool withScript)
{
    // The title is escaped here and the body is not: bodyHtml must already be built from escaped
    // pieces. The multi-argument arg() fills %1 to %3 in one pass, so a "%2" inside the title is
    // not replaced by the body. %3 is empty unless withScript, so only pages that ask load
    // search.js.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title><link rel=\"stylesheet\" href=\"/static/site.css\">"
               "<link rel=\"icon\" type=\"image/svg+xml\" href=\"/favicon.svg\"></head>\n<body>"
               "<header><a class=\"home\" href=\"/\">Plantora</a></header>\n<main id=\"main\">\n%2\n</main>%3"
               "</body></html>\n")
        .arg(Html(title), bodyHtml,
             withScript ? QStringLiteral("<script src=\"/static/search.js\"></script>") : QString());
}

// Nine statuses have a phrase of their own; any other falls back by class, so 502 gives "Server
// Error" and 403 gives "Error".
const char *StatusPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    }
    return status >= 500 ? "Server Error" : "Error";
}

QString ErrorPage(int status, const QString &text, const QString &wayHref, const QString &wayText)
{
    // Reads like a status line, e.g. 404 gives "404 Not Found", and serves both as the page's
    // title and as its heading.
    const QString title = QStringLiteral("%1 %2").arg(status).arg(QLatin1String(StatusPhrase(status)));
    QString body = QStringLiteral("<h1>%1</h1>\n<p class=\"error\">%2</p>\n").arg(Html(title), Html(text));
    // The way back is shown only with an href. Its text goes through Html() and the href through
    // Attr(), so a quote in the href cannot close the attribute.
    if (!wayHref.isEmpty())
        body += QStringLiteral("<p><a href=\"") + Attr(wayHref) + QStringLiteral("\">") + Html(wayText) +
                QStringLiteral("</a></p>\n");
    // The link to a new search closes every error page, after the way back when there is one.
    body += QStringLiteral("<p><a href=\"/\">Start a new search</a></p>");
    return HtmlPage(title, body);
}

const char *const kSiteCss = R"CSS(
body { font-family: sans-serif; margin: 0; line-height: 1.4; color: #1b1b1b; background: #fbfbf7; }
header { background: #2f5d34; padding: .5em 1em; }
header a.home { color: #fff; font-weight: bold; text-decoration: none; font-size: 1.2em; }
main { padding: .5em 1em 3em; max-width: 60em; overflow-wrap: anywhere; }
fieldset { border: 1px solid #c8c8b8; margin: .5em 0; padding: .3em .6em; }
fieldset.box label { display: inline-block; margin: .15em .8em .15em 0; }
.count { color: #555; font-size: .85em; }
.count::before { content: "("; } .count::after { content: ")"; }
.count:empty::before, .count:empty::after { content: ""; }
.would { font-weight: bold; font-size: 1.1em; }
.sizes label { margin-right: 1em; }
ol.results { padding-left: 1.5em; }
ol.results li { margin: .6em 0; overflow: hidden; }
ol.results img { float: right; margin-left: .5em; max-width: 120px; height: auto; }
.common { font-style: italic; }
table.descr { border-collapse: collapse; max-width: 100%; }
table.descr td { vertical-align: top; padding: .05em .6em .05em 0; overflow-wrap: anywhere; }
table.descr td.label { font-weight: bold; white-space: nowrap; }
figure { margin: .5em 0; } figure img { max-width: 100%; height: auto; }
.error { color: #8b0000; font-weight: bold; }
nav.pages a { margin-right: 1em; }
button, input, select { font-size: 1em; }
.bar { position: sticky; bottom: 0; z-index: 1; display: flex; align-items: center; gap: 1em;
       background: #fbfbf7; border-top: 1px solid #c8c8b8; padding: .2em 0; }
.bar p { margin: .2em 0; }
html { scroll-padding-bottom: 4em; }
@media (max-width: 40em) {
  main { padding: .3em .5em 2em; }
}
)CSS";

// Follows every tick: asks the live counts of the criteria now on the form,
// writes them beside the items and into the would-list figure, and puts the
// criteria into the address so the page can be shared, bookmarked and come
// back to.
const char *const kSearchJs = R"JS(
(function () {
  'use strict';
  var form = document.getElementById('criteria');
  if (!form) { return; }
  var would = document.getElementById('would');
  var asked = 0;
  function query() {
    var params = new URLSearchParams();
    new FormData(form).forEach(function (value, name) {
      if (value !== '') { params.append(name, value); }
    });
    return params.toString();
  }
  function update() {
    var q = query();
    var mine = ++asked;
    history.replaceState(null, '', q ? '/?' + q : '/');
    var seen = {};
    function fill(doc) {
      (doc.boxes || []).forEach(function (box) {
        (box.items || []).forEach(function (item) {
          if (!item.letter) { return; }
          var key = box.code + ':' + item.letter;
          if (seen[key]) { return; }
          seen[key] = true;
          var span = document.querySelector('[data-count="' + key + '"]');
          if (span) { span.textContent = String(item.count); }
        });
      });
    }
    function blankTheRest() {
      document.querySelectorAll('[data-count]').forEach(function (span) {
        if (!seen[span.getAttribute('data-count')]) { span.textContent = ''; }
      });
    }
    function counts(query) {
      return fetch('/api/counts?' + query).then(function (r) { return r.json(); });
    }
    counts(q).then(function (doc) {
      if (mine !== asked) { return; }
      if (doc.error) { would.textContent = doc.error; return; }
      would.textContent = String(doc.matches);
      fill(doc);
      // A Basic search's counts cover its boxes; ticking one under "More
      // criteria" makes it a Normal search, whose counts they show.
      if (doc.kind !== 'basic' || /(^|&)kind=/.test(q) ||
          !document.querySelector('#more [data-count]')) { blankTheRest(); return; }
      return counts((q ? q + '&' : '') + 'kind=normal').then(function (normal) {
        if (mine !== asked) { return; }
        if (!normal.error) { fill(normal); }
        blankTheRest();
      });
    }).catch(function () { would.textContent = '?'; });
  }
  form.addEventListener('change', update);
  // Run sends what the address shows, without the sizes left at "any".
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var q = query();
    window.location.assign(form.getAttribute('action') + (q ? '?' + q : ''));
  });
})();
)JS";
