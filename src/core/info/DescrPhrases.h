// DescrPhrases: the words of a plant description that the program adds itself.
//
// The description text is built from the description-code texts of the
// database and the free texts of the description record; what is not in the
// database lives here: the name-status texts, the season, shade and pH
// phrases, the watering estimate, the joining of flower sizes and the
// decoding of a codes field into the texts of one criteria box. Everything
// here takes plain inputs, so each rule can be checked on its own.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TAppServices;

// --- name status ----------------------------------------------------------
// Each name code is one digit character; any other character selects the
// last text ("StatusOther", "TypeOther", "VarOther", "PubOther").
QString NameStsText(const QString &code);
QString NameTypeText(const QString &code);
QString NameVarText(const QString &code);
QString NamePubText(const QString &code);
// The four texts joined by " / ".
QString NameStatusLine(const QString &sts, const QString &type, const QString &var, const QString &pub);

// --- box words ------------------------------------------------------------
// The text of code letter `letter` of the criteria box `boxCode`; empty when
// the box has no item for that letter.
using tBoxItemText = std::function<QString(std::uint8_t boxCode, char letter)>;

// A codes field holds two-character pairs, box digit then letter (upper-cased
// here). The texts of the pairs of this box are joined by ", " in the order
// of the field. A letter without an item contributes nothing, so no empty
// item stands between two commas. With trace set and the full log on, the
// decoder's trace lines are written.
QString DecodeBoxWords(const tBoxItemText &itemText, std::uint8_t boxCode, const QString &codes,
                       TAppServices *trace = nullptr);

// Last comma becomes " or": "Sand, Loam, Clay" reads "Sand, Loam or Clay".
QString OrLastComma(const QString &s);

// --- seasons --------------------------------------------------------------
// Summer 1, Autumn 2, Winter 4, Spring 8 by case-sensitive substring tests.
int SeasonBits(const QString &words);
QString SeasonPhrase(int bits); // "in Spring and Summer", "all year", ...
// The phrase of the seasons box over a C3 codes field.
QString DecodeSeasonData(const tBoxItemText &itemText, const QString &codes, TAppServices *trace = nullptr);

// --- position -------------------------------------------------------------
// Lower-case substring tests: full shade 1, undershrub 2, dappled shade 4,
// part sun 8, full sun 16.
int ShadeBits(const QString &words);
QString ShadePhrase(int bits);
QString DecodeShadeData(const QString &words);

// --- soil pH --------------------------------------------------------------
// Four tests in order, each with a main and an alternative keyword, on the
// lower-case words; a keyword found is cut out before the next test so that
// "alkaline 8" does not find itself again inside "alkaline 8+".
int PHBits(const QString &words);
QString PHPhrase(int bits);
QString DecodePHWords(const QString &words);

// --- watering -------------------------------------------------------------
// "Low", "Medium", "High" from the tolerance and soil words (case-sensitive):
// Dry/Drought, Damp/Summer water, Wetland/Boggy; joined by ", ".
QString EstimateWateringLevels(const QString &tolerateWords, const QString &soilWords);
// The "Watering:" item: the words of the water box when there are any, else
// the estimate with OrLastComma and " (Estimated)", else empty.
QString DecodeWateringWords(const QString &waterWords, const QString &tolerateWords, const QString &soilWords);

// --- flowers --------------------------------------------------------------
// Length or diameter: the measured text marked "*" when there is one (the
// caller passes it through the comma filter), else the size-class text.
QString FlowerSizeText(const QString &measured, const QString &sizeClass);
// "<length> long, <diameter> diam."; either part alone without a dangling comma.
QString FlowerSizesItem(const QString &length, const QString &diameter);
// Colour words, form words and detail words joined by single spaces.
QString FlowerColourForm(const QString &colourWords, const QString &formWords, const QString &detailWords);

// --- form -----------------------------------------------------------------
// The appearance words (boxes 22, 23, 24) each followed by ", ", the last
// ", " made a single space; then the note ("*" + note + " ") and the form
// words. The caller puts "Form:" and a tab in front and filters the commas.
QString FormLineValue(const QString &w22, const QString &w23, const QString &w24, const QString &filteredNote,
                      const QString &formWords);

// --- rainfall -------------------------------------------------------------
// The rainfall range of the search criteria: both boxes away from their first
// entry give "%s-%smm" (or one value + "mm" when both texts are equal);
// otherwise empty.
QString RainfallRangeText(int minIndex, const QString &minText, int maxIndex, const QString &maxText);
