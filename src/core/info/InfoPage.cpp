/*
 * Implements the Selected Plant page's rules that need no window: its preferences, its watering
 * badge, its line styles, its double-click requests, its web menu, its captions and its photo
 * strip sizes. The functions share no state and each works only from its arguments.
 * ReadInfoSettings fills a struct whose current values act as defaults, and it clamps MaxThumbs
 * through ClampMaxThumbs. WateringLevelOf produces the 0..12 index that DripsHint turns into text.
 * ThumbPixels resolves a size from ThumbSizeChoice or AutoThumbSize into the stored pixel values.
 */
#include "core/info/InfoPage.h"

#include "core/shell/PrefsStore.h"

#include <algorithm>

namespace {

// Every key is read and written under this one section, so renaming it leaves earlier stored
// values unread.
const QString kSection = QStringLiteral("InfoSettings");

} // namespace

// --- preferences ------------------------------------------------------------

void tInfoSettings::RestoreDefaults()
{
    // These values repeat the member initialisers of tInfoSettings and must be kept in step with
    // them; the tool bar and label position fields are not touched either.
    Font = tInfoFont{};
    SmallThumb = 75;
    MediumThumb = 100;
    BigThumb = 150;
    OtherThumb = 0;
    MaxThumbs = 30;
    ThumbSize = -1;
}

// Each read passes the field's current value as its fallback, so the caller decides the defaults
// by what s holds before the call. The checks at the end run after every read, so they also
// correct stored values.
void ReadInfoSettings(const TPrefsStore &st, tInfoSettings &s)
{
    s.InfoShowPhotos = st.ReadBool(kSection, "InfoShowPhotos", s.InfoShowPhotos);
    s.InfoPhoto = st.ReadBool(kSection, "InfoPhoto", s.InfoPhoto);
    s.InfoDrips = st.ReadBool(kSection, "InfoDrips", s.InfoDrips);
    s.ShowLabel = st.ReadBool(kSection, "ShowLabel", s.ShowLabel);
    s.LocalLog = st.ReadBool(kSection, "LocalLog", s.LocalLog);
    s.FlatMenu = st.ReadBool(kSection, "FlatMenu", s.FlatMenu);
    s.AlwaysSuppliers = st.ReadBool(kSection, "AlwaysSuppliers", s.AlwaysSuppliers);
    s.InfoStrip = st.ReadBool(kSection, "InfoStrip", s.InfoStrip);
    s.AlwaysShowStrip = st.ReadBool(kSection, "AlwaysShowStrip", s.AlwaysShowStrip);
    s.AlwaysShowPhotos = st.ReadBool(kSection, "AlwaysShowPhotos", s.AlwaysShowPhotos);
    s.StripLeft = st.ReadBool(kSection, "StripLeft", s.StripLeft);
    s.SmallThumb = st.ReadInteger(kSection, "SmallThumb", s.SmallThumb);
    s.MediumThumb = st.ReadInteger(kSection, "MediumThumb", s.MediumThumb);
    s.BigThumb = st.ReadInteger(kSection, "BigThumb", s.BigThumb);
    s.OtherThumb = st.ReadInteger(kSection, "OtherThumb", s.OtherThumb);
    s.ThumbSize = st.ReadInteger(kSection, "ThumbSize", s.ThumbSize);
    // A stored 5 becomes 10 and a stored 500 becomes 100.
    s.MaxThumbs = ClampMaxThumbs(st.ReadInteger(kSection, "MaxThumbs", s.MaxThumbs));
    s.Font.name = st.ReadString(kSection, "InfoFName", s.Font.name);
    s.Font.size = st.ReadInteger(kSection, "InfoFSize", s.Font.size);
    s.Font.colour = st.ReadColour(kSection, "InfoFColor", s.Font.colour);
    s.Font.italic = st.ReadBool(kSection, "InfoFItal", s.Font.italic);
    s.Font.bold = st.ReadBool(kSection, "InfoFBold", s.Font.bold);
    s.TBlocation = st.ReadInteger(kSection, "TBlocation", s.TBlocation);
    s.TBflat = st.ReadBool(kSection, "TBflat", s.TBflat);
    s.LabelX = st.ReadInteger(kSection, "LabelX", s.LabelX);
    s.LabelY = st.ReadInteger(kSection, "LabelY", s.LabelY);
    // A font size of zero or less cannot be shown.
    if (s.Font.size <= 0)
        s.Font.size = tInfoFont{}.size;
    // A name made only of blanks also falls back to the default face.
    if (s.Font.name.trimmed().isEmpty())
        s.Font.name = tInfoFont{}.name;
}

// The keys written match the keys ReadInfoSettings reads, one for one, so a write followed by a
// read returns the same values.
void WriteInfoSettings(TPrefsStore &st, const tInfoSettings &s, bool labelNormalState)
{
    st.WriteBool(kSection, "InfoShowPhotos", s.InfoShowPhotos);
    st.WriteBool(kSection, "InfoPhoto", s.InfoPhoto);
    st.WriteBool(kSection, "InfoDrips", s.InfoDrips);
    st.WriteBool(kSection, "ShowLabel", s.ShowLabel);
    st.WriteBool(kSection, "LocalLog", s.LocalLog);
    st.WriteBool(kSection, "FlatMenu", s.FlatMenu);
    st.WriteBool(kSection, "AlwaysSuppliers", s.AlwaysSuppliers);
    st.WriteBool(kSection, "InfoStrip", s.InfoStrip);
    st.WriteBool(kSection, "AlwaysShowStrip", s.AlwaysShowStrip);
    st.WriteBool(kSection, "AlwaysShowPhotos", s.AlwaysShowPhotos);
    st.WriteBool(kSection, "StripLeft", s.StripLeft);
    st.WriteInteger(kSection, "SmallThumb", s.SmallThumb);
    st.WriteInteger(kSection, "MediumThumb", s.MediumThumb);
    st.WriteInteger(kSection, "BigThumb", s.BigThumb);
    st.WriteInteger(kSection, "OtherThumb", s.OtherThumb);
    st.WriteInteger(kSection, "ThumbSize", s.ThumbSize);
    st.WriteInteger(kSection, "MaxThumbs", s.MaxThumbs);
    st.WriteString(kSection, "InfoFName", s.Font.name);
    st.WriteInteger(kSection, "InfoFSize", s.Font.size);
    st.WriteColour(kSection, "InfoFColor", s.Font.colour);
    st.WriteBool(kSection, "InfoFItal", s.Font.italic);
    st.WriteBool(kSection, "InfoFBold", s.Font.bold);
    st.WriteInteger(kSection, "TBlocation", s.TBlocation);
    st.WriteBool(kSection, "TBflat", s.TBflat);
    // LabelX and LabelY are written only when labelNormalState is true; otherwise the current
    // fields are not stored.
    if (labelNormalState) {
        st.WriteInteger(kSection, "LabelX", s.LabelX);
        st.WriteInteger(kSection, "LabelY", s.LabelY);
    } else {
        // KeepValue is called for the stored label keys in place of writing the fields.
        st.KeepValue(kSection, QStringLiteral("LabelX"));
        st.KeepValue(kSection, QStringLiteral("LabelY"));
    }
}

// --- badges ---------------------------------------------------------------

int WateringLevelOf(const QString &line)
{
    // Each word that is found sets one bit: Low 1, Medium 2, High 4. The match is a case-sensitive
    // substring test anywhere in the line.
    int bits = 0;
    if (line.contains(QLatin1String("Low")))
        bits |= 1;
    if (line.contains(QLatin1String("Medium")))
        bits |= 2;
    if (line.contains(QLatin1String("High")))
        bits |= 4;
    // Maps the bit set to the level that DripsHint indexes. Low and Medium give bits 3 and level
    // 4, "Low or Medium". High alone gives bits 4 and level 3. Low and High give bits 5 and level
    // 5, "Low to High", and all three bits (7) give level 5 as well.
    static const int levels[8] = {0, 1, 2, 4, 3, 5, 6, 5};
    int level = levels[bits];
    // Six is added only when some level was found, so a line with "Estimated" and no level stays
    // 0. For example, "Watering: Medium (Estimated)" gives 2 + 6 = 8, which DripsHint reads as
    // "Medium (Estimated)".
    if (level != 0 && line.contains(QLatin1String("Estimated")))
        level += 6;
    return level;
}

int WateringLevel(const RichPage &page)
{
    // Scanning starts at index 5 and stops before the last line, so a page with fewer than seven
    // lines examines nothing and yields 0.
    for (int i = 5, last = page.LineCount() - 1; i < last; ++i) {
        const QString line = page.LineText(i);
        if (line.startsWith(QLatin1String("Watering:")))
            return WateringLevelOf(line);
    }
    return 0;
}

QString DripsHint(int level)
{
    // The order here must follow the levels table of WateringLevelOf: entries 1..6 are the plain
    // levels, and entries 7..12 are the same levels with "(Estimated)".
    static const char *const texts[13] = {
        "Unknown",
        "Low",
        "Medium",
        "High",
        "Low or Medium",
        "Low to High",
        "Medium or High",
        "Low (Estimated)",
        "Medium (Estimated)",
        "High (Estimated)",
        "Low or Medium (Estimated)",
        "Low to High (Estimated)",
        "Medium or High (Estimated)",
    };
    // Negative levels and levels of 13 or more show "Unknown".
    const char *text = level >= 1 && level <= 12 ? texts[level] : texts[0];
    return QString::fromLatin1(text) + QLatin1String(" Water Requirements");
}

// --- lines ----------------------------------------------------------------

void RestyleInfoLines(RichPage &page, bool emphasis)
{
    // Pages of two lines or fewer are left unstyled.
    const int n = page.LineCount();
    if (n <= 2)
        return;
    // Every line is restyled between BeginUpdate and EndUpdate, so the two calls must stay paired
    // on every path after this point.
    page.BeginUpdate();
    for (int i = 0; i < n; ++i) {
        int style = lsPlain;
        if (emphasis) {
            if (i == 0) {
                style = lsLeader;
            } else if (i == 1) {
                style = lsPlantName;
            } else if (i <= 4) {
                // The prefixes are tested in this order. A line among 2..4 that matches none of
                // them stays plain.
                const QString line = page.LineText(i);
                if (line.startsWith(QLatin1String("SYN: ")))
                    style = lsSynonym;
                else if (line.startsWith(QLatin1Char('(')))
                    style = lsCommonName;
                else if (line.startsWith(QLatin1String("FAM: ")))
                    style = lsFamily;
            }
        }
        page.SetLineStyle(i, style);
    }
    page.EndUpdate();
}

tPlantRequest ParsePlantRequest(const QString &line, int lineIndex, bool onThisPage, bool webAccess)
{
    tPlantRequest r;
    const bool history = line.startsWith(QLatin1String("NOW: ")) || line.startsWith(QLatin1String("WAS: "));
    // Leader lines are followed only from other pages.
    const bool leader = !onThisPage && line.startsWith(QLatin1Char('#'));
    if (history || leader) {
        // Only the text before the first blank is parsed. For example, the leader "#123 Acacia"
        // gives "123", which becomes prShowPlant 123. A text that is not a number, or a number of
        // 0 or less, returns prNone without reaching the web checks.
        QString rest = line.mid(leader ? 1 : 6);
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            rest.truncate(blank);
        bool ok = false;
        const int n = rest.toInt(&ok);
        if (ok && n > 0) {
            r.kind = prShowPlant;
            r.number = n;
        }
        return r;
    }
    // Every request below needs web access.
    if (!webAccess)
        return r;
    if (line.startsWith(QLatin1String("ACRA_id:"))) {
        bool ok = false;
        // "ACRA_id: 4567" gives 4567; an id that is not positive leaves prNone.
        const int id = line.mid(9).trimmed().toInt(&ok);
        if (ok && id > 0) {
            r.kind = prAcraId;
            r.number = id;
        }
    } else if (line.startsWith(QLatin1String("FAM:"))) {
        // "FAM: MYRTACEAE" becomes "myrtaceae", and because it has one word it becomes
        // "Myrtaceae". Families with a blank stay all lower case.
        QString family = line.mid(5).toLower().trimmed();
        if (family.isEmpty())
            return r;
        if (!family.contains(QLatin1Char(' ')))
            family[0] = family.at(0).toUpper();
        r.kind = prFamily;
        r.text = family;
    } else if (lineIndex == 1 && !line.trimmed().isEmpty()) {
        r.kind = prPlantName;
        r.text = line;
    }
    return r;
}

QString FamilyLookupQuestion(const QString &family)
{
    // "\r" breaks the lines, and a doubled "\r" leaves a blank line between paragraphs.
    return QLatin1String("Looking up Family \"") + family + QLatin1String("\"") + QLatin1String("\r\r") +
           QLatin1String("WARNING: This may be expanded by clicking the Family name\r") +
           QLatin1String("but can generate many lines of output for some families.\r\r") +
           QLatin1String("(You won't be asked again this session if you click \"OK\")");
}

// --- web menu -------------------------------------------------------------

tWebMenuState WebMenuState(const RichPage &page, bool webAccess, bool hasPlant, int acraId)
{
    // The Web button follows webAccess alone; with no plant shown, every lookup entry stays off.
    tWebMenuState w;
    w.menuVisible = webAccess;
    if (!webAccess || !hasPlant)
        return w;
    // A positive ACRA id offers the ACRA lookup, and otherwise the APNI lookup is offered. The
    // APII lookup is always offered once a plant is shown.
    w.acra = acraId > 0;
    w.apni = !w.acra;
    w.apii = true;
    // Only the first "Origin:" line decides the regional entries. Without one they all stay off,
    // and both S.A. entries follow the same test.
    for (int i = 0, n = page.LineCount(); i < n; ++i) {
        const QString line = page.LineText(i);
        if (!line.startsWith(QLatin1String("Origin:")))
            continue;
        w.waFlorabase = line.contains(QLatin1String("W.A."));
        w.saFactsheet = w.saCensus = line.contains(QLatin1String("S.A."));
        w.nswPlantNet = line.contains(QLatin1String("N.S.W."));
        w.vicFlora = line.contains(QLatin1String("Vic."));
        break;
    }
    return w;
}

// --- captions -------------------------------------------------------------

QString InfoPlantPanel(int plantNumber)
{
    return QLatin1String("Plant: ") + (plantNumber > 0 ? QString::number(plantNumber) : QStringLiteral("???"));
}

QString InfoStatusHint(int plantNumber, int descrNo, const QString &name)
{
    // The three parts are separated by "\r"; a description number of 0 or less reads "Not
    // Described".
    return QLatin1String("Name: ") + name + QLatin1Char('\r') + QLatin1String("Plant:  ") +
           (plantNumber > 0 ? QString::number(plantNumber) : QStringLiteral("???")) + QLatin1Char('\r') +
           QLatin1String("Descr: ") + (descrNo > 0 ? QString::number(descrNo) : QStringLiteral("Not Described"));
}

QString InfoAppTitle(int plantNumber, const QString &name)
{
    return QStringLiteral("Plantora - #%1 %2").arg(plantNumber).arg(name);
}

QString InfoPageCaption(const QString &name) { return QLatin1String("Information: ") + name; }

QString SummaryPositionText(int position, int count) { return QStringLiteral("%1 of %2").arg(position).arg(count); }

// --- photo strip ----------------------------------------------------------

tThumbSize ThumbSizeChoice(int stored)
{
    // For example, -1 gives tsAuto, 3 gives tsLarge and 7 gives tsMedium.
    if (stored <= 0)
        return tsAuto;
    if (stored >= tsSmall && stored <= tsOther)
        return static_cast<tThumbSize>(stored);
    return tsMedium;
}

tThumbSize AutoThumbSize(int screenHeight)
{
    // A height of 900 gives 800 and Small, 1080 gives 980 and Medium, and 1200 gives 1100 and
    // Large.
    const int h = screenHeight - 100;
    if (h <= 800)
        return tsSmall;
    if (h > 1080)
        return tsLarge;
    return tsMedium;
}

int ThumbPixels(const tInfoSettings &s, tThumbSize size, int screenHeight)
{
    switch (size) {
    case tsAuto:
        // The recursion ends after one step because AutoThumbSize never returns tsAuto.
        return ThumbPixels(s, AutoThumbSize(screenHeight), screenHeight);
    case tsSmall:
        return s.SmallThumb;
    case tsLarge:
        return s.BigThumb;
    case tsOther:
        // "Other" is offered only with a size; without one the medium size stands in.
        return s.OtherThumb > 0 ? s.OtherThumb : s.MediumThumb;
    case tsMedium:
    default:
        return s.MediumThumb;
    }
}

QString ThumbMenuCaption(tThumbSize size, int pixels)
{
    switch (size) {
    case tsSmall:
        return QStringLiteral("Small      (%1px)").arg(pixels);
    case tsLarge:
        return QStringLiteral("Large     (%1px)").arg(pixels);
    case tsOther:
        return QStringLiteral("Other     (%1px)").arg(pixels);
    case tsMedium:
    default:
        return QStringLiteral("Medium  (%1px)").arg(pixels);
    }
}

int ClampMaxThumbs(int n) { return std::clamp(n, kMinThumbs, kMaxThumbs); }

// With a 100px thumbnail and a bevel width of 2, the frame is 108 and the strip is 133.
int ThumbFrameSize(int thumbPixels, int bevelWidth) { return thumbPixels + 4 * bevelWidth; }

int ThumbStripWidth(int frameSize) { return frameSize + 25; }

int ThumbScrollPosition(int index, int frameCount, int frameSize, int pageHeight)
{
    // No scrolling happens when all frames fit the page height. The frameSize test also keeps the
    // division below away from zero.
    if (frameSize <= 0 || frameCount * frameSize <= pageHeight)
        return 0;
    // With a page height of 600 and a frame of 108, this is (600 - 72) / 216 = 2, so index 5
    // scrolls to 108 * 3 = 324.
    const int firstVisible = (pageHeight - frameSize * 2 / 3) / (frameSize * 2);
    return frameSize * std::max(0, index - firstVisible);
}

QString PhotoCountText(int total) { return QStringLiteral("[%1]").arg(total); }

QString PhotoCountHint(int mainCount, int userCount)
{
    // (3, 0) gives "3 Main Photo(s)" and (3, 2) gives "3 Main, 2 User Photo(s)".
    QString s = QStringLiteral("%1 Main").arg(mainCount);
    if (userCount > 0)
        s += QStringLiteral(", %1 User").arg(userCount);
    return s + QLatin1String(" Photo(s)");
}

QString ThumbFileName(const QString &fileName, int plantNumber)
{
    // Plant 42 becomes "00042". Numbers above five digits are written in full, and a file name
    // that contains the padded number is returned unchanged.
    const QString number = QString::asprintf("%05d", plantNumber);
    if (fileName.contains(number))
        return fileName;
    return fileName + QLatin1Char('*');
}
