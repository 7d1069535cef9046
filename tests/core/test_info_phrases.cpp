// The phrase tables, decoders and the section layout of the plant description.
#include "support/RecordingServices.h"
#include "core/info/DescrLayout.h"
#include "core/info/DescrPhrases.h"
#include "core/info/LineStyles.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Box items by key "<box code hex><letter>", e.g. "21A".
tBoxItemText itemsOf(std::map<QString, QString> items)
{
    // The map is moved into the lambda. The key is the box as two upper-case hex digits plus the
    // letter, so box 0x21 and 'A' look up "21A". An unknown key gives a null QString.
    return [items = std::move(items)](std::uint8_t box, char letter) {
        const QString key = QString::asprintf("%02X%c", box, letter);
        const auto it = items.find(key);
        return it == items.end() ? QString() : it->second;
    };
}

// Proportional widths: capitals 9 px, everything else 5 px.
class TProportionalMeasure : public TTextMeasure {
public:
    // Each upper-case character adds 9 and every other character 5. "STS: " and "WAS: " therefore
    // both measure 9+9+9+5+5 = 37.
    double TextWidth(const QString &text) const override
    {
        double w = 0;
        for (QChar c : text)
            w += c.isUpper() ? 9 : 5;
        return w;
    }
    // A fixed 96 px per inch, the same as the fixed-pitch measure, so widths convert to points the
    // same way.
    double PixelsPerInch() const override { return 96; }
};

} // namespace

TEST(InfoPhrases, NameStatusTexts)
{
    struct Case {
        const char *code;
        const char *sts, *type, *var, *pub;
    };
    // Status words are named for codes 0 to 5, types for 0 to 6, variety words for 0 to 3 and
    // publication words for 0 to 2. Any later code, a non-digit or an empty code gives the
    // matching "Other" word.
    const Case cases[] = {
        {"0", "Undefined", "Basic", "Base", "VGSonly"},
        {"1", "Correct", "InfraSpecific", "VarDesc", "Public"},
        {"2", "Incorrect", "Cultivar", "VarProv", "SalesOnly"},
        {"3", "Exotic", "TM", "VarDescProv", "PubOther"},
        {"4", "Incomplete", "PBR", "VarOther", "PubOther"},
        {"5", "Declared (SA)", "Hybrid", "VarOther", "PubOther"},
        {"6", "StatusOther", "Invented", "VarOther", "PubOther"},
        {"7", "StatusOther", "TypeOther", "VarOther", "PubOther"},
        {"x", "StatusOther", "TypeOther", "VarOther", "PubOther"},
        {"", "StatusOther", "TypeOther", "VarOther", "PubOther"},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(NameStsText(code), QLatin1String(c.sts)) << c.code;
        EXPECT_EQ(NameTypeText(code), QLatin1String(c.type)) << c.code;
        EXPECT_EQ(NameVarText(code), QLatin1String(c.var)) << c.code;
        EXPECT_EQ(NamePubText(code), QLatin1String(c.pub)) << c.code;
    }
    // The four words are joined in the order status, type, variety, publication, with " / "
    // between them.
    EXPECT_EQ(NameStatusLine("1", "0", "0", "1"), QStringLiteral("Correct / Basic / Base / Public"));
}

TEST(InfoPhrases, BoxWordsFollowTheFieldAndSkipOtherBoxes)
{
    const auto items = itemsOf({{"21A", "Tree"}, {"21C", "Shrub"}, {"23B", "Dense"}, {"4AA", "Wet winter"}});
    // Each pair holds the box's last hex digit and a letter. "1C" with box 0x21 is 21C, while "3B"
    // belongs to box 0x23 and is skipped. Words appear in the order of the code string, so Shrub
    // comes before Tree.
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "1C3B1A"), QStringLiteral("Shrub, Tree"));
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "1c3b1a"), QStringLiteral("Shrub, Tree")) << "codes compare in upper case";
    EXPECT_EQ(DecodeBoxWords(items, 0x23, "1C3B1A"), QStringLiteral("Dense"));
    // For box 0x4A the pairs are "9A" and "AA". Only "AA" matches the box's last digit A and gives
    // 4AA.
    EXPECT_EQ(DecodeBoxWords(items, 0x4A, "9AAA"), QStringLiteral("Wet winter"));
    // Pairs are read two by two: "1A" straddling two pairs is no code.
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "51A1"), QString());
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "1A1"), QStringLiteral("Tree")) << "an odd last character is ignored";
    EXPECT_EQ(DecodeBoxWords(items, 0x21, ""), QString());
}

TEST(InfoPhrases, UnknownLettersLeaveNoEmptyItems)
{
    const auto items = itemsOf({{"21A", "Tree"}, {"21C", "Shrub"}});
    // 1B has no item and is dropped without leaving ", , " behind.
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "1A1B1C"), QStringLiteral("Tree, Shrub"));
    // When no letter has an item the result is an empty string, not a list of blanks.
    EXPECT_EQ(DecodeBoxWords(items, 0x21, "1Z1@1B"), QString());
}

TEST(InfoPhrases, DecoderTraceLinesOnlyWithFullLog)
{
    const auto items = itemsOf({{"37A", "Summer"}, {"37C", "Winter"}});
    TRecordingServices s;
    // Without FullLog the decoder writes nothing to the log.
    DecodeSeasonData(items, "7a7c", &s);
    EXPECT_TRUE(s.logLines.isEmpty());

    s.switches.FullLog = true;
    EXPECT_EQ(DecodeSeasonData(items, "7a7c", &s), QStringLiteral("in Summer and Winter"));
    // The trace shows the options upper-cased, the box as hex 37 with its last digit 7, one line
    // per decoded letter, and the final phrase.
    const QStringList expected = {
        "* DecodeSeasonData; Options: 7A7C",
        "* DecodeData;  LocalOptions: 7A7C Bstr: 37 BoxSubSet: 7",
        "* DecodeDate;  WhichLine: A Result: Summer",
        "* DecodeDate;  WhichLine: C Result: Winter",
        "* DecodeSeasonData; Result:  in Summer and Winter",
    };
    EXPECT_EQ(s.logLines, expected);
}

TEST(InfoPhrases, SeasonPhrasesForEveryCombination)
{
    // Bits are Summer 1, Autumn 2, Winter 4 and Spring 8. Three seasons in a row become a range in
    // the cycle Summer, Autumn, Winter, Spring. For example 13 is Summer, Winter and Spring, and
    // reads "from Winter to Summer" because the range wraps around.
    const char *const expected[16] = {
        "",
        "in Summer",
        "in Autumn",
        "in Summer and Autumn",
        "in Winter",
        "in Summer and Winter",
        "in Autumn and Winter",
        "from Summer to Winter",
        "in Spring",
        "in Spring and Summer",
        "in Spring and Autumn",
        "from Spring to Autumn",
        "in Winter and Spring",
        "from Winter to Summer",
        "from Autumn to Spring",
        "all year",
    };
    const char *const names[4] = {"Summer", "Autumn", "Winter", "Spring"};
    // Each bit pattern is written as "<Season> flowering" words, so SeasonBits must recover
    // exactly the bits the phrase table is indexed by.
    for (int bits = 0; bits < 16; ++bits) {
        QStringList words;
        for (int b = 0; b < 4; ++b)
            if (bits & (1 << b))
                words << QString::fromLatin1(names[b]) + QStringLiteral(" flowering");
        EXPECT_EQ(SeasonBits(words.join(", ")), bits);
        EXPECT_EQ(SeasonPhrase(bits), QLatin1String(expected[bits])) << bits;
    }
    EXPECT_EQ(SeasonBits("summer"), 0) << "the season tests are case-sensitive";
}

TEST(InfoPhrases, ShadePhrases)
{
    struct Case {
        const char *words;
        const char *phrase;
    };
    // Matching ignores case here, so "Full Shade" and "Full shade" give the same phrase. Three or
    // more choices shrink to the range between the sunniest and the shadiest one, as in the "Full
    // sun, Part sun, Dappled shade" case.
    const Case cases[] = {
        {"", ""},
        {"Full Shade", "in Full shade"},
        {"Undershrub", "as Undershrub"},
        {"Full shade, Undershrub", "as Undershrub or Full shade"},
        {"Dappled Shade", "in Dappled shade"},
        {"Dappled shade, Full shade", "in Dappled to Full shade"},
        {"Dappled shade, Undershrub", "in Dappled shade or as Undershrub"},
        {"Part Sun", "in Part sun"},
        {"Part sun, Full shade", "in Part sun to Full shade"},
        {"Part sun, Undershrub", "in Part sun to Undershrub"},
        {"Part sun, Dappled shade", "in Part sun to Dappled shade"},
        {"Full Sun", "in Full sun"},
        {"Full sun, Undershrub", "in Full sun to Undershrub"},
        {"Full sun, Dappled shade", "in Full sun to Dappled shade"},
        {"Full sun, Part sun, Dappled shade", "in Full sun to Dappled shade"},
        {"Full sun, Part sun", "in Full or Part sun"},
        {"Full sun, Full shade", "in Full sun to Full shade"},
        {"Full sun, Part sun, Dappled shade, Undershrub, Full shade", "in Full sun to Full shade"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeShadeData(QString::fromLatin1(c.words)), QLatin1String(c.phrase)) << c.words;
    // Five shade choices give 31 non-empty combinations, and each of them has a phrase.
    for (int bits = 1; bits < 32; ++bits)
        EXPECT_FALSE(ShadePhrase(bits).isEmpty()) << bits;
}

TEST(InfoPhrases, PHPhrasesAndTheCutKeyword)
{
    struct Case {
        const char *words;
        int bits;
        const char *phrase;
    };
    // Bits are Very Alkaline 1, Mildly Alkaline 2, Neutral 4 and Acid 8. "Acid" and "Acidic" both
    // set 8, and "Alkaline 8+" and "Very alkaline" both set 1.
    const Case cases[] = {
        {"", 0, ""},
        {"Alkaline 8+", 1, "Very Alkaline"},
        {"Very alkaline", 1, "Very Alkaline"},
        {"Alkaline 8", 2, "Mildly Alkaline"},
        {"Mildly Alkaline", 2, "Mildly Alkaline"},
        // The first keyword is cut out, so "alkaline 8" is found only once.
        {"Alkaline 8+, Alkaline 8", 3, "All Alkaline"},
        {"Neutral", 4, "Neutral"},
        {"Alkaline 8+, Neutral", 5, "Neutral to Very Alkaline"},
        {"Neutral, Alkaline 8", 6, "Neutral or Mildly Alkaline"},
        {"Acid", 8, "Acidic"},
        {"Acidic, Neutral", 12, "Acidic or Neutral"},
        {"Acid, Alkaline 8", 10, "Acidic to Mildly Alkaline"},
        {"Acid, Neutral, Alkaline 8+", 13, "Acidic to Very Alkaline"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PHBits(QString::fromLatin1(c.words)), c.bits) << c.words;
        EXPECT_EQ(DecodePHWords(QString::fromLatin1(c.words)), QLatin1String(c.phrase)) << c.words;
    }
    // Each of the 15 non-empty pH combinations has a phrase.
    for (int bits = 1; bits < 16; ++bits)
        EXPECT_FALSE(PHPhrase(bits).isEmpty()) << bits;
}

TEST(InfoPhrases, WateringWordsOrEstimate)
{
    // A given watering value is returned unchanged, whatever the other two fields say.
    EXPECT_EQ(DecodeWateringWords("Medium", "Drought", ""), QStringLiteral("Medium"));
    // With no value, the words of the other two fields give an estimate: "Drought" gives Low,
    // "Damp" adds Medium and "Wetland" adds High. Words that point at no level give an empty
    // result.
    EXPECT_EQ(DecodeWateringWords("", "Drought", ""), QStringLiteral("Low (Estimated)"));
    EXPECT_EQ(DecodeWateringWords("", "Dry periods", "Damp"), QStringLiteral("Low or Medium (Estimated)"));
    EXPECT_EQ(DecodeWateringWords("", "Summer water", "Boggy"), QStringLiteral("Medium or High (Estimated)"));
    EXPECT_EQ(DecodeWateringWords("", "Drought, Wetland", "Damp"),
              QStringLiteral("Low, Medium or High (Estimated)"));
    EXPECT_EQ(DecodeWateringWords("", "Wetland", ""), QStringLiteral("High (Estimated)"));
    EXPECT_EQ(DecodeWateringWords("", "Frost", "Sand"), QString());
    EXPECT_EQ(DecodeWateringWords("", "dry", ""), QString()) << "the estimate is case-sensitive";
}

TEST(InfoPhrases, OrLastComma)
{
    // Only the last ", " becomes " or ". A list of one item, or none, is returned as it is.
    EXPECT_EQ(OrLastComma("Sand, Loam, Clay"), QStringLiteral("Sand, Loam or Clay"));
    EXPECT_EQ(OrLastComma("Sand"), QStringLiteral("Sand"));
    EXPECT_EQ(OrLastComma(""), QString());
}

TEST(InfoPhrases, FlowerItems)
{
    // Length and diameter are joined by ", " only when both are present. A leading '*' on the
    // length is kept.
    EXPECT_EQ(FlowerSizesItem("*2cm", "1cm"), QStringLiteral("*2cm long, 1cm diam."));
    EXPECT_EQ(FlowerSizesItem("2cm", ""), QStringLiteral("2cm long")) << "no dangling comma";
    EXPECT_EQ(FlowerSizesItem("", "1cm"), QStringLiteral("1cm diam."));
    EXPECT_EQ(FlowerSizesItem("", ""), QString());
    // A non-empty first size wins and gets a '*' in front. Otherwise the second size is returned
    // unchanged.
    EXPECT_EQ(FlowerSizeText("2, 5cm", "1-2cm"), QStringLiteral("*2, 5cm"));
    EXPECT_EQ(FlowerSizeText("", "1-2cm"), QStringLiteral("1-2cm"));
    // The non-empty parts are joined with single blanks, and an all-empty call gives an empty
    // string.
    EXPECT_EQ(FlowerColourForm("Red", "", "Pendulous"), QStringLiteral("Red Pendulous"));
    EXPECT_EQ(FlowerColourForm("", "Bell", ""), QStringLiteral("Bell"));
    EXPECT_EQ(FlowerColourForm("", "", ""), QString());
}

TEST(InfoPhrases, FormLineValue)
{
    // The first and third words are joined by ", ". The free text in the fourth place follows
    // after a blank with a '*', and the last word ends the value.
    EXPECT_EQ(FormLineValue("Dense", "", "Evergreen", "", "Shrub"), QStringLiteral("Dense, Evergreen Shrub"));
    EXPECT_EQ(FormLineValue("Dense", "", "", "tall, thin", "Shrub"), QStringLiteral("Dense *tall, thin Shrub"));
    EXPECT_EQ(FormLineValue("", "", "", "", "Tree"), QStringLiteral("Tree"));
    EXPECT_EQ(FormLineValue("Dense", "", "", "", ""), QStringLiteral("Dense"));
    EXPECT_EQ(FormLineValue("", "", "", "", ""), QString());
}

TEST(InfoPhrases, RainfallRange)
{
    // A zero in either count drops the whole range. Two equal texts give a single value, even when
    // the counts differ.
    EXPECT_EQ(RainfallRangeText(2, "300", 4, "600"), QStringLiteral("300-600mm"));
    EXPECT_EQ(RainfallRangeText(3, "400", 2, "400"), QStringLiteral("400mm"));
    EXPECT_EQ(RainfallRangeText(0, "N/A", 4, "600"), QString());
    EXPECT_EQ(RainfallRangeText(2, "300", 0, "N/A"), QString());
}

TEST(InfoLayout, TabStopsAndStatusLabelFollowTheFont)
{
    const TFixedPitchMeasure fixed(7, 96);
    const tDescrTabs tabs = DescrTabStops(fixed);
    // 10 characters of 7 px and one pixel, at 96 px per inch.
    EXPECT_DOUBLE_EQ(tabs[0], 53.25);
    // 213 is four times 53.25, the step of the first stop.
    EXPECT_DOUBLE_EQ(tabs[3], 213.0);
    // In a fixed pitch "STS: " is as wide as "WAS: " already.
    EXPECT_EQ(StatusLabel(fixed), QStringLiteral("STS: "));
    // In a proportional face the W is the widest letter: blanks are added
    // until "STS: " is at least as wide.
    struct TWideW : TProportionalMeasure {
        double TextWidth(const QString &t) const override
        {
            return TProportionalMeasure::TextWidth(t) + 4 * t.count(QLatin1Char('W'));
        }
    } wide;
    // TWideW adds 4 px per W, so "WAS: " is 41 px wide while "STS: " is 37. One more blank brings
    // the label to 42, which is enough.
    EXPECT_EQ(StatusLabel(wide), QStringLiteral("STS:  "));
}

TEST(InfoLayout, LongListsSplitAtFiftyCharacters)
{
    MemoryPage page;
    TSectionWriter w(page, lsPlain);
    // Twelve words of nine characters: 12 * 9 + 11 * 2 = 130 characters; the
    // fifth word would end past character 50, so four words go on a line.
    QStringList words;
    for (int i = 0; i < 12; ++i)
        words << QStringLiteral("Leafword%1").arg(QChar('A' + i));
    w.AddSectionLine("Foliage:", words.join(", "));
    // The same heading again does not repeat "Foliage:", so the next value starts at the tab.
    w.AddSectionLine("Foliage:", "Grey");
    ASSERT_EQ(page.LineCount(), 4);
    EXPECT_EQ(page.LineText(0), "Foliage:\tLeafwordA, LeafwordB, LeafwordC, LeafwordD,");
    // Only this continuation line starts with ten blanks; the later one starts directly at the
    // tab.
    EXPECT_EQ(page.LineText(1), "          \tLeafwordE, LeafwordF, LeafwordG, LeafwordH,");
    EXPECT_EQ(page.LineText(2), "\tLeafwordI, LeafwordJ, LeafwordK, LeafwordL");
    EXPECT_EQ(page.LineText(3), "\tGrey");
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(page.LineText(i).section('\t', 1).size(), 50);
    // A different heading is written in full again.
    w.AddSectionLine("Bark:", "Smooth");
    EXPECT_EQ(page.LineText(4), "Bark:\tSmooth");
}

TEST(InfoLayout, SplittingEdgeCases)
{
    MemoryPage page;
    TSectionWriter w(page, lsPlain);
    const QString note60 = QString(60, QLatin1Char('n'));
    // Sixty characters with no comma cannot be split, so the value stays on one line of more than
    // 50. The "*" prefix goes right after the tab.
    w.AddSectionLine("Habitat:", note60, "*");
    ASSERT_EQ(page.LineCount(), 1);
    EXPECT_EQ(page.LineText(0), "Habitat:\t*" + note60);

    // Nothing written for an empty value, and the heading is kept for the
    // first real line.
    page.Clear();
    // ResetHeading makes the next line show its heading even if it is the same as before.
    w.ResetHeading();
    w.AddSectionLine("Uses:", "");
    EXPECT_EQ(page.LineCount(), 0);
    // A comma directly followed by text gets its blank before splitting; a
    // piece at the split keeps the prefix.
    w.AddSectionLine("Uses:", QString(40, 'a') + "," + QString(20, 'b'), "*");
    ASSERT_EQ(page.LineCount(), 2);
    EXPECT_EQ(page.LineText(0), "Uses:\t*" + QString(40, 'a') + ",");
    EXPECT_EQ(page.LineText(1), "\t*" + QString(20, 'b'));

    // A value that ends in its last comma leaves no empty line behind.
    page.Clear();
    w.ResetHeading();
    // 45 a's with ", " fill the first line. The ten b's and their trailing ", " make the second
    // line, and nothing follows it.
    w.AddSectionLine("Uses:", QString(45, 'a') + ", " + QString(10, 'b') + ", ");
    ASSERT_EQ(page.LineCount(), 2);
    EXPECT_EQ(page.LineText(1), "\t" + QString(10, 'b') + ", ");
}

TEST(InfoLayout, LineStyleFonts)
{
    const tFontSpec page{QStringLiteral("Courier New"), 9, true, false, 0x123456};
    tEmphasisSettings e;
    struct Case {
        int id;
        tLineFont font;
    };
    // Styles 1 to 3 use Arial at their own sizes and colours. Styles 4 and 5 keep the page face,
    // size and colour. Style 0 is Arial in the page colour, two points below the page size but no
    // smaller than 8.
    const Case cases[] = {
        {0, {"Arial", 8, 0x123456, false, false}}, // 9 - 2 raised to 8
        {1, {"Arial", 13, 0x008000, true, true}},
        {2, {"Arial", 11, 0xFF00FF, true, true}},
        {3, {"Arial", 11, 0xFF0000, true, false}},
        {4, {"Courier New", 9, 0x123456, true, true}}, // the page's italic plus bold
        {5, {"Courier New", 9, 0x123456, false, true}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(LineStyleFont(page, e, c.id) == c.font) << c.id;
    // A small page font still gives 8 points; emphasis off makes every style 5.
    const tFontSpec tiny{QStringLiteral("Tahoma"), 6, false, false, 0};
    // A 6 point page would give 6 for style 5, but the size is raised to 8.
    EXPECT_EQ(LineStyleFont(tiny, e, 5).size, 8);
    e.Emphasize = false;
    // With emphasis off, style 1 is built exactly like style 5.
    EXPECT_TRUE(LineStyleFont(page, e, 1) == LineStyleFont(page, e, 5));
}
