// WebHtml: the pieces every page of the web edition is made of. Every text
// that comes from the database or the request goes through Html() (or
// Attr() inside an attribute), so a name holding markup shows as text; the
// pages carry no inline script or style, which the Content-Security-Policy
// of every answer forbids.
#pragma once

#include <QString>

// The text with & < > " ' as character references.
QString Html(const QString &text);
inline QString Attr(const QString &text) { return Html(text); }

// A whole page: the title (escaped here), the body's HTML, and whether it
// loads the search page's script.
QString HtmlPage(const QString &title, const QString &bodyHtml, bool withScript = false);

// The error page of a refusal: status line, the sentence, a way back; with
// `wayHref`, first a link there with `wayText` (both raw, escaped here).
QString ErrorPage(int status, const QString &text, const QString &wayHref = QString(),
                  const QString &wayText = QString());
// The reason phrase of an HTTP status.
const char *StatusPhrase(int status);

// The policy every answer carries.
inline constexpr const char *kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

// The style sheet and the search page's script, served from /static/.
extern const char *const kSiteCss;
extern const char *const kSearchJs;
