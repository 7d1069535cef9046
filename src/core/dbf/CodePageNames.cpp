/*
 * Turns a TDBFCodePage into the words shown to users. A fixed table gives each known code page
 * number a language phrase and a short tag, and CodePagePlainName joins the two as "Language
 * (tag)". A number the table does not list falls back to the page's own Name() for both parts, so
 * an unlisted page reads "Name (Name)".
 */
#include "core/dbf/CodePageNames.h"

namespace {

struct tPlainName {
    int number;
    const char *language;
    const char *tag;
};
constexpr tPlainName kPlainNames[] = {
    {437, "DOS", "437"},
    {737, "Greek DOS", "737"},
    {850, "Western European DOS", "850"},
    {852, "Central European DOS", "852"},
    {857, "Turkish DOS", "857"},
    {860, "Portuguese DOS", "860"},
    {861, "Icelandic DOS", "861"},
    {863, "French Canadian DOS", "863"},
    {865, "Nordic DOS", "865"},
    {866, "Cyrillic DOS", "866"},
    {874, "Thai", "Windows-874"},
    {932, "Japanese", "Shift-JIS"},
    {936, "Simplified Chinese", "GBK"},
    {949, "Korean", "Windows-949"},
    {950, "Traditional Chinese", "Big5"},
    {1250, "Central European", "Windows-1250"},
    {1251, "Cyrillic", "Windows-1251"},
    {1252, "Western European", "Windows-1252"},
    {1253, "Greek", "Windows-1253"},
    {1254, "Turkish", "Windows-1254"},
    {1255, "Hebrew", "Windows-1255"},
    {1256, "Arabic", "Windows-1256"},
    {10000, "Western European Mac", "Mac Roman"},
    {10006, "Greek Mac", "Mac Greek"},
    {10007, "Cyrillic Mac", "Mac Cyrillic"},
    {10029, "Central European Mac", "Mac Central European"},
};

// Linear search of the small table; null for a number it does not list.
const tPlainName *plainName(int number)
{
    for (const tPlainName &n : kPlainNames)
        if (n.number == number)
            return &n;
    return nullptr;
}

} // namespace

QString CodePageLanguage(const TDBFCodePage &codePage)
{
    const tPlainName *n = plainName(codePage.Number());
    return n ? QLatin1String(n->language) : codePage.Name();
}

QString CodePageShortName(const TDBFCodePage &codePage)
{
    const tPlainName *n = plainName(codePage.Number());
    return n ? QLatin1String(n->tag) : codePage.Name();
}

QString CodePagePlainName(const TDBFCodePage &codePage)
{
    return CodePageLanguage(codePage) + QLatin1String(" (") + CodePageShortName(codePage) + u')';
}

// The numbers are in the order a chooser lists them, and each has an entry in kPlainNames, so each
// shows its plain name.
QList<int> CommonCodePages() { return {1252, 850, 437, 1250, 852, 1251, 866, 1253, 1254, 10000}; }
