#include "core/web/WebSites.h"

#include "core/shell/PrefsStore.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
const QString kSection = QStringLiteral("WebURLsettings");

// Every character but letters, digits and "-._~" becomes a %XX escape of its UTF-8 bytes, so a
// blank becomes "%20", "+" becomes "%2B" and "&" becomes "%26"; the result is plain ASCII, hence
// fromLatin1.
QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
} // namespace

// Every site offers https; the templates use it.
const std::array<tWebSiteEntry, kWebSiteCount> kWebSites = {{
    {"ANBG Web Portal", "ANBGWebURL", "https://www.anbg.gov.au"},
    {"ANBG CPBR Databases", "ANBGdbURL", "https://www.anbg.gov.au/cpbr/databases/index.html"},
    {"ANBG APNI", "APNIWebURL",
     "https://biodiversity.org.au/nsl/services/search/names?product=APNI&tree.id=&name=<Genus>+<Species1>"
     "&inc._scientific=&inc.scientific=on&inc._cultivar=&inc._other=&max=100&display=apni&search=true"},
    {"ANBG ACRA", "ACRAWebURL", "https://www.anbg.gov.au/acra/descriptions/acc"},
    {"ANBG APII", "APIIWebURL", "https://www.anbg.gov.au/cgi-bin/apiiName?simple_name=<Genus>+<Sep=\"+\"><SpeciesN>"},
    {"SA eFloraSA factsheet", "eFloraURLfact",
     "https://flora.sa.gov.au/cgi-bin/speciesfacts_display.cgi?form=speciesfacts&name=<Genus>_<Species1>"},
    {"SA eFloraSA census", "eFloraURLcens",
     "https://flora.sa.gov.au/cgi-bin/census_display.cgi?&genus=<Genus>&species=<Species1>&submit=Search&synonym=1"},
    {"NSW PlantNet", "PlantNetURL",
     "https://plantnet.rbgsyd.nsw.gov.au/cgi-bin/NSWfl.pl?page=nswfl&search=yes&namesearch=<Genus>+<Species1>"
     "&showsyn=OK&dist="},
    {"VicFlora", "VicFloraURL", "https://vicflora.rbg.vic.gov.au/flora/search?q=<Genus> <Species>"},
    {"WA Florabase", "WAFloraURL", "https://florabase.dbca.wa.gov.au/search/advanced?genus=<Genus>&species=<Species1>"},
    {"Flikr", "FlikrURL", "https://www.flickr.com/search/?sort=relevance&text=<Genus>+<Species1>"},
    {"Google", "GoogleURL", "https://www.google.com/search?hl=en&as_q=<Genus>+<Species1>&gws_rd=ssl"},
    {"Soil pH", "SoilpHURL", "https://www.yates.com.au/webmedia/prodinfo/FERTGUIDE.pdf"},
}};

const char *const kRefererHome = "https://www.google.com/";
const char *const kOfflineDictionaries = "VGSdictionaries.html";
const char *const kOnlineDictionaries = "WEBdictionaries.html";

tWebTemplates DefaultWebTemplates()
{
    tWebTemplates t;
    for (int i = 0; i < kWebSiteCount; ++i)
        t[std::size_t(i)] = QString::fromLatin1(kWebSites[std::size_t(i)].url);
    return t;
}

const tWebSiteEntry &WebSiteEntry(tWebSite site) { return kWebSites[std::size_t(site)]; }

bool WebSiteByName(const QString &name, tWebSite &site)
{
    for (int i = 0; i < kWebSiteCount; ++i) {
        const tWebSiteEntry &e = kWebSites[std::size_t(i)];
        // The first entry whose list text or stored name matches wins; when none matches, site is
        // left as it was.
        if (name == QLatin1String(e.listEntry) || name == QLatin1String(e.valueName)) {
            site = tWebSite(i);
            return true;
        }
    }
    return false;
}

tNameParts SplitPlantName(const QString &plantName)
{
    // Example: "  Eucalyptus camaldulensis ssp.  obtusa " becomes "Eucalyptus camaldulensis subsp.
    // obtusa", which gives genus "Eucalyptus", species "camaldulensis subsp. obtusa" and species1
    // "camaldulensis".
    QString name = plantName.simplified();
    name.replace(QLatin1String(" ssp. "), QLatin1String(" subsp. "));
    tNameParts p;
    const int blank = name.indexOf(QLatin1Char(' '));
    // A one-word name such as "Acacia" leaves both species parts empty, so Usable() is false; an
    // empty name gives an empty genus.
    if (blank < 0) {
        p.genus = name;
        return p;
    }
    p.genus = name.left(blank);
    p.species = name.mid(blank + 1);
    const int next = p.species.indexOf(QLatin1Char(' '));
    p.species1 = next < 0 ? p.species : p.species.left(next);
    return p;
}

tFilledUrl FillWebTemplate(const QString &webTemplate, const QString &plantName)
{
    tFilledUrl r;
    r.url = webTemplate;
    const tNameParts p = SplitPlantName(plantName);
    if (!p.Usable())
        return r;
    r.usable = true;
    QString &url = r.url;
    url.replace(QLatin1String("<Genus>"), encoded(p.genus), Qt::CaseInsensitive);
    // <Sep="x">: nine characters; one without its ending stays as written.
    const int tag = url.indexOf(QLatin1String("<Sep=\""));
    // In a tag such as <Sep="+"> the separator is at tag+6 and the closing quote and ">" are at
    // tag+7 and tag+8; a tag cut short by the end of the text fails the size test and stays in
    // place, with the separator left as "+".
    if (tag >= 0 && tag + 9 <= url.size() && url.mid(tag + 7, 2) == QLatin1String("\">")) {
        r.separator = url.mid(tag + 6, 1);
        url.remove(tag, 9);
    }
    // Each word after the genus is encoded on its own and then joined with the separator, which is
    // not encoded. With the built-in APII template and the name above, this gives
    // "Eucalyptus+camaldulensis+subsp.+obtusa".
    QStringList words = p.species.split(QLatin1Char(' '));
    for (QString &w : words)
        w = encoded(w);
    url.replace(QLatin1String("<SpeciesN>"), words.join(r.separator), Qt::CaseInsensitive);
    url.replace(QLatin1String("<Species>"), encoded(p.species), Qt::CaseInsensitive);
    url.replace(QLatin1String("<Species1>"), encoded(p.species1), Qt::CaseInsensitive);
    // A blank of the template's own text is written as the filled names'
    // blanks are, so one address never mixes the two.
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    return r;
}

QString ApniTaxonUrl(const QString &apniTemplate, qint64 taxonId)
{
    if (taxonId == 0)
        return {};
    // The id is one more parameter of the query, joined as the query's own are.
    QString url = apniTemplate;
    // The built-in APNI template ends "&search=true", so id 12345 adds "&taxon_id=12345"; a
    // template without "?" gets "?taxon_id=12345". The template's placeholders are not filled
    // here.
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1Char('?');
    else if (!url.endsWith(QLatin1Char('?')) && !url.endsWith(QLatin1Char('&')))
        url += QLatin1Char('&');
    return url + QLatin1String("taxon_id=") + QString::number(taxonId);
}

QString AcraUrl(const QString &acraTemplate, int acraId)
{
    if (acraId < 1)
        return {};
    // The width is a minimum: with the built-in prefix, id 7 gives "acc007.html" and id 1234 gives
    // "acc1234.html".
    return acraTemplate + QStringLiteral("%1").arg(acraId, 3, 10, QLatin1Char('0')) + QLatin1String(".html");
}

tWebCall WebCallFor(const QString &url, bool webEnabled)
{
    tWebCall c;
    c.url = url;
    const bool local = url.toLower().startsWith(QLatin1String("file:///"));
    if (!local && !url.contains(QLatin1String("http://")) && !url.contains(QLatin1String("https://")))
        c.url = QLatin1String("http://") + url;
    if (c.url.size() <= 12)
        c.action = tWebCallAction::Ignore;
    else if (!local && !webEnabled)
        c.action = tWebCallAction::Disabled;
    else
        c.action = tWebCallAction::Open;
    return c;
}

QString WebDisabledText(const QString &url)
{
    return QLatin1String("<<<<< Web Browser Access from Plantora is Disabled! >>>>>\r\rRequested URL: ") + url +
           QLatin1String("\r\rSelect \"Help\" button for more information about Internet Access.");
}

QString CopyrightQuestion()
{
    return QStringLiteral("You must agree to respect the\rCOPYRIGHT CONDITIONS\rfor the sites you are visiting\r"
                          "(Click \"Help\" for information)\r\r<<<<<  Do you AGREE?  >>>>>");
}

QString DictionaryUrl(const QString &dictFolder, const QString &fileName)
{
    QString url = QLatin1String("file:///") + dictFolder + fileName;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A folder given from the root ("/home/...") would otherwise make four slashes.
    url.replace(QLatin1String("file:////"), QLatin1String("file:///"));
    return url;
}

QString DictionaryPathQuestion()
{
    return QStringLiteral("The Path to the Dictionaries has changed.\rDo you want to update the registry?");
}

void ReadWebSettings(const TPrefsStore &store, tWebSettings &s, const QDate &today,
                     const std::function<int(int)> &reask)
{
    s.LocalLog = store.ReadBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    s.FirstUseDate = store.ReadInteger(kSection, QStringLiteral("FirstUseDate"), 0);
    if (reask && reask(10) == 0)
        s.FirstUseDate = today.toJulianDay() - 1;
}

void WriteWebSettings(TPrefsStore &store, const tWebSettings &s, const QDate &today)
{
    for (int i = 0; i < kWebSiteCount; ++i)
        store.WriteString(kSection, QLatin1String(kWebSites[std::size_t(i)].valueName), s.templates[std::size_t(i)]);
    store.WriteBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    // On a day without agreement the stored day stays as it was.
    if (s.AgreedOn(today))
        store.WriteInteger(kSection, QStringLiteral("FirstUseDate"), int(s.FirstUseDate));
}
