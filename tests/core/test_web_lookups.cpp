// The web lookups' rules: names split and filled into the site templates
// (blanks, "ssp.", placeholders in capitals, the separator tag, a genus
// alone, characters a query cannot carry), ids, the web call's decisions and
// the "WebURLsettings" section with its daily agreement.
#include "TestSupport.h"

#include "core/shell/PrefsStore.h"
#include "core/web/WebSites.h"

#include <QTemporaryDir>

namespace {

// Reads a site's built-in URL template as Latin-1, so later checks can compare filled and stored
// URLs with the exact built-in text.
QString templateOf(tWebSite s) { return QString::fromLatin1(WebSiteEntry(s).url); }

// Blanks at the ends and doubled between words are dropped, and "ssp." becomes "subsp." in the
// full species. species1 keeps only the first epithet. A genus with no epithet, or only blanks,
// gives parts that are not Usable.
TEST(WebNames, TwoBlanksAndSspSplitIntoTheParts)
{
    const tNameParts p = SplitPlantName(QStringLiteral("  Acacia  pycnantha ssp. petiolaris "));
    EXPECT_EQ(p.genus, "Acacia");
    EXPECT_EQ(p.species1, "pycnantha");
    EXPECT_EQ(p.species, "pycnantha subsp. petiolaris");
    EXPECT_TRUE(p.Usable());
    EXPECT_FALSE(SplitPlantName(QStringLiteral("Acacia")).Usable());
    EXPECT_FALSE(SplitPlantName(QStringLiteral("   ")).Usable());
}

// One row of the fill table: the template, the plant name, the URL expected, and the separator
// FillWebTemplate must report.
struct tFillCase {
    const char *templ;
    const char *name;
    const char *url;
    const char *separator;
};

TEST(WebNames, TemplatesAreFilled)
{
    // The separator stays "+" unless a complete <Sep="..."> tag names another. The tag is removed
    // from the URL, and the separator then stands for the species' blanks. For example, <Sep="_">
    // with "Acacia pycnantha ssp. petiolaris" gives Acacia_pycnantha_subsp._petiolaris.
    const tFillCase cases[] = {
        // the APII template: genus, separator tag, every blank of the species a "+"
        {"h.au/cgi-bin/apiiName?simple_name=<Genus>+<Sep=\"+\"><SpeciesN>", "Acacia  pycnantha ssp. petiolaris",
         "h.au/cgi-bin/apiiName?simple_name=Acacia+pycnantha+subsp.+petiolaris", "+"},
        // another separator, removed from the URL
        {"x?n=<Genus><Sep=\"_\">_<SpeciesN>", "Acacia pycnantha ssp. petiolaris", "x?n=Acacia_pycnantha_subsp._petiolaris",
         "_"},
        // a tag without its ending stays, and the separator is "+"
        {"x?n=<Sep=\"_<SpeciesN>", "Acacia pycnantha subsp. petiolaris", "x?n=<Sep=\"_pycnantha+subsp.+petiolaris", "+"},
        // placeholders in any case, every occurrence
        {"x?g=<GENUS>&s=<species1>&g2=<genus>", "Acacia pycnantha", "x?g=Acacia&s=pycnantha&g2=Acacia", "+"},
        // <Species> keeps the infraspecific part; its blanks and the template's own are all "%20"
        {"x?q=<Genus> <Species>", "Acacia pycnantha ssp. petiolaris", "x?q=Acacia%20pycnantha%20subsp.%20petiolaris", "+"},
        // "&", "+" and a non-ASCII letter cannot break the query
        {"x?q=<Genus>+<Species1>", "Eucalyptus a&b+c", "x?q=Eucalyptus+a%26b%2Bc", "+"},
        {"x?q=<Genus>+<Species1>", "Grevillea \u00e9l\u00e9gans", "x?q=Grevillea+%C3%A9l%C3%A9gans", "+"},
    };
    // Every expectation streams the row's template, so a failure names the row that broke.
    for (const tFillCase &c : cases) {
        const tFilledUrl f = FillWebTemplate(QString::fromUtf8(c.templ), QString::fromUtf8(c.name));
        EXPECT_TRUE(f.usable) << c.templ;
        EXPECT_EQ(f.url, QString::fromUtf8(c.url)) << c.templ;
        EXPECT_EQ(f.separator, QString::fromUtf8(c.separator)) << c.templ;
    }
}

// With no epithet there is nothing to put in the species placeholder, so the result is not usable
// and no URL should be opened.
TEST(WebNames, AGenusAloneFillsNothing)
{
    const tFilledUrl f = FillWebTemplate(templateOf(tWebSite::Google), QStringLiteral("Acacia"));
    EXPECT_FALSE(f.usable);
}

TEST(WebNames, TheSiteTemplatesAreHttpsWithTheirPlaceholders)
{
    // The entry's listEntry is streamed so a failing site is named.
    for (const tWebSiteEntry &e : kWebSites)
        EXPECT_TRUE(QString::fromLatin1(e.url).startsWith("https://")) << e.listEntry;
    // Genus and species go into separate query parameters, so "Acacia saligna" ends in
    // genus=Acacia&species=saligna.
    const tFilledUrl f = FillWebTemplate(templateOf(tWebSite::Florabase), QStringLiteral("Acacia saligna"));
    EXPECT_TRUE(f.url.endsWith("/search/advanced?genus=Acacia&species=saligna"));
    tWebSite s;
    ASSERT_TRUE(WebSiteByName(QStringLiteral("APIIWebURL"), s));
    EXPECT_EQ(s, tWebSite::Apii);
    ASSERT_TRUE(WebSiteByName(QStringLiteral("Soil pH"), s));
    EXPECT_EQ(s, tWebSite::SoilPh);
}

TEST(WebIds, TaxonAndAcraUrls)
{
    // The id joins the template's query as a parameter of its own.
    const struct {
        const char *templ;
        const char *url;
    } taxon[] = {
        {"https://a/x?", "https://a/x?taxon_id=123456"},
        {"https://a/x?name=y&search=true", "https://a/x?name=y&search=true&taxon_id=123456"},
        {"https://a/x?name=y&", "https://a/x?name=y&taxon_id=123456"},
        {"https://a/x", "https://a/x?taxon_id=123456"},
    };
    // The rows trace how the id is joined. A template ending in "?" or "&" gets no extra
    // separator. A template with a query gets "&", and a template without one gets "?".
    for (const auto &c : taxon)
        EXPECT_EQ(ApniTaxonUrl(QLatin1String(c.templ), 123456), QLatin1String(c.url)) << c.templ;
    // Id 0 gives an empty URL rather than taxon_id=0.
    EXPECT_EQ(ApniTaxonUrl(QStringLiteral("https://a/x?"), 0), "");
    // The number is padded to at least three digits, so 7 becomes acc007.html, while 1234 keeps
    // all four. Zero and negative numbers give an empty URL.
    EXPECT_EQ(AcraUrl(QStringLiteral("https://a/acc"), 7), "https://a/acc007.html");
    EXPECT_EQ(AcraUrl(QStringLiteral("https://a/acc"), 1234), "https://a/acc1234.html");
    EXPECT_EQ(AcraUrl(QStringLiteral("https://a/acc"), 0), "");
    EXPECT_EQ(AcraUrl(QStringLiteral("https://a/acc"), -5), "");
}

TEST(WebCall, SchemeLengthAndAccess)
{
    struct {
        const char *in;
        bool web;
        tWebCallAction action;
        const char *url;
    } cases[] = {
        {"www.example.org/a", true, tWebCallAction::Open, "http://www.example.org/a"},
        {"https://x.org/a", true, tWebCallAction::Open, "https://x.org/a"},
        {"https://x.org/a", false, tWebCallAction::Disabled, "https://x.org/a"},
        {"x.org", true, tWebCallAction::Ignore, "http://x.org"},
        {"http://a.b", true, tWebCallAction::Ignore, "http://a.b"},
        {"FILE:///d/VGSdictionaries.html", false, tWebCallAction::Open, "FILE:///d/VGSdictionaries.html"},
    };
    for (const auto &c : cases) {
        const tWebCall w = WebCallFor(QString::fromLatin1(c.in), c.web);
        EXPECT_EQ(w.action, c.action) << c.in;
        EXPECT_EQ(w.url, QString::fromLatin1(c.url)) << c.in;
    }
    // Only the start is checked: the banner, then the requested URL, each followed by two carriage
    // returns.
    EXPECT_TRUE(WebDisabledText("u").startsWith("<<<<< Web Browser Access from Plantora is Disabled! >>>>>\r\r"
                                                "Requested URL: u\r\r"));
}

TEST(WebCall, DictionaryUrls)
{
    EXPECT_EQ(DictionaryUrl(QStringLiteral("C:\\Dict\\"), kOfflineDictionaries), "file:///C:/Dict/VGSdictionaries.html");
    EXPECT_EQ(DictionaryUrl(QStringLiteral("/home/u/Dict/"), kOnlineDictionaries),
              "file:///home/u/Dict/WEBdictionaries.html");
}

TEST(WebSettings, AgreementIsWrittenOnlyOnItsDayAndSometimesAskedAgain)
{
    QTemporaryDir dir;
    // A fixed date keeps the test independent of the clock.
    const QDate today(2026, 12, 13);
    {
        TPrefsStore store(dir.path() + "/p.ini");
        tWebSettings s;
        // The agreement is three days old, so WriteWebSettings leaves FirstUseDate out of the
        // store while still writing the templates.
        s.FirstUseDate = today.toJulianDay() - 3; // an old agreement is not written
        s.LocalLog = false;
        WriteWebSettings(store, s, today);
        EXPECT_FALSE(store.ValueExists(QStringLiteral("WebURLsettings"), QStringLiteral("FirstUseDate")));
        EXPECT_EQ(store.ReadString(QStringLiteral("WebURLsettings"), QStringLiteral("APIIWebURL"), {}),
                  templateOf(tWebSite::Apii));
        s.FirstUseDate = today.toJulianDay();
        WriteWebSettings(store, s, today);
        store.WriteString(QStringLiteral("WebURLsettings"), QStringLiteral("GoogleURL"), QStringLiteral("edited"));

        tWebSettings read;
        // The callback is given a range and returns a draw. Returning 5 keeps today's agreement.
        ReadWebSettings(store, read, today, [](int) { return 5; });
        EXPECT_TRUE(read.AgreedOn(today));
        EXPECT_FALSE(read.LocalLog);
        // the templates in use are the built-in ones
        EXPECT_EQ(read.templates[std::size_t(tWebSite::Google)], templateOf(tWebSite::Google));

        int range = 0;
        // The callback records the range it is given. Returning 0 from a range of 10 withdraws the
        // agreement: FirstUseDate becomes the day before, so AgreedOn(today) fails.
        ReadWebSettings(store, read, today, [&](int n) {
            range = n;
            return 0;
        });
        EXPECT_EQ(range, 10);
        EXPECT_FALSE(read.AgreedOn(today));
        EXPECT_EQ(read.FirstUseDate, today.toJulianDay() - 1);
    }
}

} // namespace
