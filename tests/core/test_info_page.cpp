// The rules of the Selected Plant page: badges, line styles, double-click
// requests, the web menu, captions, preferences and the photo strip sizes.
#include "core/info/InfoPage.h"
#include "core/shell/PrefsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a page from the given lines, each appended with lsPlain, so every test starts from
// unstyled text and only the line contents matter.
MemoryPage pageOf(std::initializer_list<const char *> lines)
{
    MemoryPage p;
    for (const char *l : lines)
        p.AppendLine(QString::fromLatin1(l), lsPlain);
    return p;
}

} // namespace

TEST(InfoPage, WateringLevelsAndHints)
{
    struct Case {
        const char *line;
        int level;
        const char *hint;
    };
    // The table fixes the level numbers. 1 to 3 are single levels. 4 is Low or Medium. 5 is any
    // range that reaches from Low to High, with or without Medium. 6 is Medium or High. 7 to 12
    // are the same six with "(Estimated)". Text that matches none of them gives 0, and the hint
    // for 0 is "Unknown".
    const Case cases[] = {
        {"Watering:\tLow", 1, "Low"},
        {"Watering:\tMedium", 2, "Medium"},
        {"Watering:\tHigh", 3, "High"},
        {"Watering:\tLow or Medium", 4, "Low or Medium"},
        {"Watering:\tLow, High", 5, "Low to High"},
        {"Watering:\tLow, Medium or High", 5, "Low to High"},
        {"Watering:\tMedium or High", 6, "Medium or High"},
        {"Watering:\tLow (Estimated)", 7, "Low (Estimated)"},
        {"Watering:\tMedium (Estimated)", 8, "Medium (Estimated)"},
        {"Watering:\tHigh (Estimated)", 9, "High (Estimated)"},
        {"Watering:\tLow or Medium (Estimated)", 10, "Low or Medium (Estimated)"},
        {"Watering:\tLow, Medium or High (Estimated)", 11, "Low to High (Estimated)"},
        {"Watering:\tMedium or High (Estimated)", 12, "Medium or High (Estimated)"},
        {"Watering:\tnone given (Estimated)", 0, "Unknown"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WateringLevelOf(QString::fromLatin1(c.line)), c.level) << c.line;
        EXPECT_EQ(DripsHint(c.level), QString::fromLatin1(c.hint) + " Water Requirements");
    }
    // 13 is one past the last level and gets the same "Unknown" hint as 0.
    EXPECT_EQ(DripsHint(13), "Unknown Water Requirements");
}

TEST(InfoPage, WateringLineIsLookedForFromTheSixthLine)
{
    // A "Watering:" line in the header (a name can hold anything) is not read,
    // nor is the last line of the page.
    MemoryPage p = pageOf({"#1", "Watering:\tHigh", "FAM: X", "", "Height:\t1", "Watering:\tLow", "Watering:\tHigh", ""});
    // The header line at index 1 says High but is skipped. The first hit from index 5 on is
    // "Watering:\tLow", so the level is 1 even though a "High" line follows it.
    EXPECT_EQ(WateringLevel(p), 1);
    // The only Watering line here is the seventh and last line (index 6). It is not read, so the
    // level is 0.
    MemoryPage last = pageOf({"#1", "a", "b", "c", "d", "e", "Watering:\tLow"});
    EXPECT_EQ(WateringLevel(last), 0);
    // A page with no Watering line at all also gives 0, the same value as an unmatched text.
    MemoryPage none = pageOf({"#1", "Acacia", "", "Updated:\t2020/01/01", "____", ""});
    EXPECT_EQ(WateringLevel(none), 0);
}

TEST(InfoPage, RestyleInfoLines)
{
    MemoryPage p = pageOf({"#1", "Acacia pycnantha", "SYN: A. petiolaris", "(Golden Wattle)", "FAM: FABACEAE",
                           "(late bracket)", "Form:\tTree"});
    RestyleInfoLines(p, true);
    // A bracketed line after the family line stays plain, so only the bracket at index 3 counts as
    // a common name.
    const int expected[] = {lsLeader, lsPlantName, lsSynonym, lsCommonName, lsFamily, lsPlain, lsPlain};
    for (int i = 0; i < p.LineCount(); ++i)
        EXPECT_EQ(p.LineStyle(i), expected[i]) << i;
    // Passing false sets every line back to lsPlain, so the two calls undo each other.
    RestyleInfoLines(p, false);
    for (int i = 0; i < p.LineCount(); ++i)
        EXPECT_EQ(p.LineStyle(i), lsPlain) << i;

    // Two lines or fewer are left as they are.
    MemoryPage two = pageOf({"#1", "Acacia"});
    RestyleInfoLines(two, true);
    EXPECT_EQ(two.LineStyle(0), lsPlain);
}

TEST(InfoPage, DoubleClickRequests)
{
    struct Case {
        const char *line;
        int index;
        bool thisPage;
        bool web;
        tPlantRequestKind kind;
        int number;
        const char *text;
    };
    // WAS: and NOW: references, and a leader with a tail on another page, give prShowPlant with
    // the number after '#'. A number of 0, or a non-digit after '#', gives prNone. The ACRA id,
    // the family and the plant name at index 1 need the web flag. "042" reads as 42. The family
    // text comes back lower-cased apart from its first letter.
    const Case cases[] = {
        {"WAS: #123 Acacia longifolia", 6, true, false, prShowPlant, 123, ""},
        {"NOW: #5 Acacia sophorae", 5, true, false, prShowPlant, 5, ""},
        {"NOW: #0 nothing", 5, true, false, prNone, 0, ""},
        {"WAS: #x12 broken", 5, true, false, prNone, 0, ""},
        {"#42      (X)", 0, false, false, prShowPlant, 42, ""},
        {"#42", 0, true, false, prNone, 0, ""}, // the page's own leader is not followed
        {"ACRA_id:\t042", 20, true, true, prAcraId, 42, ""},
        {"ACRA_id:\t042", 20, true, false, prNone, 0, ""},
        {"ACRA_id:\t", 20, true, true, prNone, 0, ""},
        {"FAM: FABACEAE", 4, true, true, prFamily, 0, "Fabaceae"},
        {"FAM: TWO WORDS", 4, true, true, prFamily, 0, "two words"},
        {"FAM: ", 4, true, true, prNone, 0, ""},
        {"Acacia pycnantha", 1, true, true, prPlantName, 0, "Acacia pycnantha"},
        {"Acacia pycnantha", 1, true, false, prNone, 0, ""},
        {"Form:\tTree", 7, true, true, prNone, 0, ""},
    };
    for (const Case &c : cases) {
        const tPlantRequest r = ParsePlantRequest(QString::fromLatin1(c.line), c.index, c.thisPage, c.web);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.number, c.number) << c.line;
        EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.line;
    }
    // The question uses '\r' for its line breaks and quotes the family name twice.
    EXPECT_EQ(FamilyLookupQuestion("Fabaceae"),
              "Looking up Family \"Fabaceae\"\r\rWARNING: This may be expanded by clicking the Family name\r"
              "but can generate many lines of output for some families.\r\r"
              "(You won't be asked again this session if you click \"OK\")");
}

TEST(InfoPage, WebMenuEntries)
{
    MemoryPage p = pageOf({"#1", "Acacia", "", "Origin:\tW.A., N.S.W.", "\tVic.", "Other:\tS.A."});
    // The first Origin line names W.A. and N.S.W., which turn on the WA Florabase and NSW PlantNet
    // entries. APNI and APII are on with a zero ACRA number.
    tWebMenuState w = WebMenuState(p, true, true, 0);
    EXPECT_TRUE(w.menuVisible && w.apni && w.apii && w.waFlorabase && w.nswPlantNet);
    EXPECT_FALSE(w.acra || w.saFactsheet || w.saCensus || w.vicFlora); // only the first Origin line counts
    // A non-zero ACRA number (17) turns the ACRA entry on and the APNI entry off.
    w = WebMenuState(p, true, true, 17);
    EXPECT_TRUE(w.acra);
    EXPECT_FALSE(w.apni);
    // With the first flag false the whole state is the default, menu hidden, even with a number
    // given.
    EXPECT_TRUE(WebMenuState(p, false, true, 17) == tWebMenuState{});
    tWebMenuState empty;
    empty.menuVisible = true;
    // With the second flag false the menu still shows, but every entry is off.
    EXPECT_TRUE(WebMenuState(p, true, false, 0) == empty);
}

TEST(InfoPage, Captions)
{
    EXPECT_EQ(InfoPlantPanel(12), "Plant: 12");
    EXPECT_EQ(InfoPlantPanel(0), "Plant: ???");
    EXPECT_EQ(InfoStatusHint(12, 0, "Acacia"), "Name: Acacia\rPlant:  12\rDescr: Not Described");
    EXPECT_EQ(InfoStatusHint(12, 7, "Acacia"), "Name: Acacia\rPlant:  12\rDescr: 7");
    EXPECT_EQ(InfoAppTitle(12, "Acacia"), "Plantora - #12 Acacia");
    EXPECT_EQ(InfoPageCaption("Acacia"), "Information: Acacia");
    EXPECT_EQ(SummaryPositionText(2, 9), "2 of 9");
}

TEST(InfoPage, PreferencesRoundTripAndClamp)
{
    QTemporaryDir dir;
    TPrefsStore store(dir.path() + "/p.ini");
    tInfoSettings s;
    s.InfoDrips = false;
    s.ThumbSize = 3;
    s.MaxThumbs = 55;
    s.Font = {QStringLiteral("DejaVu Sans"), 11, 0x00FF00, true, false};
    s.LabelX = 40;
    s.LabelY = 50;
    // With false, LabelX is not written; the second call, with true, is the one that stores it.
    WriteInfoSettings(store, s, false);
    EXPECT_FALSE(store.ValueExists("InfoSettings", "LabelX")) << "kept only in the normal window state";
    WriteInfoSettings(store, s, true);

    tInfoSettings back;
    ReadInfoSettings(store, back);
    EXPECT_FALSE(back.InfoDrips);
    EXPECT_EQ(back.ThumbSize, 3);
    EXPECT_EQ(back.MaxThumbs, 55);
    EXPECT_TRUE(back.Font == s.Font);
    EXPECT_EQ(back.LabelX, 40);

    // Values written straight into the store bypass the writer: 5000 thumbs is cut down to
    // kMaxThumbs, and a negative font size falls back to 9.
    store.WriteInteger("InfoSettings", "MaxThumbs", 5000);
    store.WriteInteger("InfoSettings", "InfoFSize", -3);
    ReadInfoSettings(store, back);
    EXPECT_EQ(back.MaxThumbs, kMaxThumbs);
    EXPECT_EQ(back.Font.size, 9);
    // A count below the range, here 1, is raised to kMinThumbs.
    store.WriteInteger("InfoSettings", "MaxThumbs", 1);
    ReadInfoSettings(store, back);
    EXPECT_EQ(back.MaxThumbs, kMinThumbs);

    // RestoreDefaults resets the font and the thumb size. The size goes to -1, which
    // ThumbSizeChoice reads as tsAuto. InfoDrips keeps the false set earlier.
    back.RestoreDefaults();
    EXPECT_TRUE(back.Font == tInfoFont{});
    EXPECT_EQ(back.ThumbSize, -1);
    EXPECT_FALSE(back.InfoDrips) << "the options are not part of the defaults";
}

TEST(InfoPage, PhotoStripSizes)
{
    // -1 and 0 both choose the automatic size; 3 and 9 are the stored codes for large and medium.
    EXPECT_EQ(ThumbSizeChoice(-1), tsAuto);
    EXPECT_EQ(ThumbSizeChoice(0), tsAuto);
    EXPECT_EQ(ThumbSizeChoice(3), tsLarge);
    EXPECT_EQ(ThumbSizeChoice(9), tsMedium);
    // The bounds are inclusive at the low end: up to 900 gives small, 901 to 1180 gives medium,
    // and anything above gives large.
    EXPECT_EQ(AutoThumbSize(900), tsSmall);
    EXPECT_EQ(AutoThumbSize(901), tsMedium);
    EXPECT_EQ(AutoThumbSize(1180), tsMedium);
    EXPECT_EQ(AutoThumbSize(1181), tsLarge);
    const tInfoSettings s;
    // With default settings, tsAuto at 1080 falls in the 901 to 1180 band and so gives the medium
    // size, 100 px.
    EXPECT_EQ(ThumbPixels(s, tsAuto, 1080), 100);
    EXPECT_EQ(ThumbPixels(s, tsOther, 1080), 100) << "no Other size: the medium one";
    // Captions pad the size name with blanks before the bracketed pixel count, and the number of
    // blanks differs per name.
    EXPECT_EQ(ThumbMenuCaption(tsSmall, 75), "Small      (75px)");
    EXPECT_EQ(ThumbMenuCaption(tsMedium, 100), "Medium  (100px)");
    EXPECT_EQ(ThumbMenuCaption(tsLarge, 150), "Large     (150px)");
    EXPECT_EQ(ThumbMenuCaption(tsOther, 60), "Other     (60px)");
    EXPECT_EQ(ThumbFrameSize(100, 2), 108);
    EXPECT_EQ(ThumbStripWidth(108), 133);
    // 30 frames of 108 in a 500 pixel page: (500 - 72) / 216 = 1 frame above.
    EXPECT_EQ(ThumbScrollPosition(5, 30, 108, 500), 108 * 4);
    // Selecting the first frame keeps the strip at the top.
    EXPECT_EQ(ThumbScrollPosition(1, 30, 108, 500), 0);
    // Four frames of 108 take 432 px, which is less than the 500 px page, so no scrolling is
    // needed.
    EXPECT_EQ(ThumbScrollPosition(3, 4, 108, 500), 0) << "every frame fits";
    EXPECT_EQ(PhotoCountText(40), "[40]");
    EXPECT_EQ(PhotoCountHint(3, 0), "3 Main Photo(s)");
    EXPECT_EQ(PhotoCountHint(3, 2), "3 Main, 2 User Photo(s)");
    // A file name without the plant's number is marked with a trailing '*'. Here 00124A against
    // plant 123 gets the mark; 00123A does not.
    EXPECT_EQ(ThumbFileName("Photos/00123A.jpg", 123), "Photos/00123A.jpg");
    EXPECT_EQ(ThumbFileName("Photos/00124A.jpg", 123), "Photos/00124A.jpg*");
}
