// SizeRangeBox: plant height and width, flower length and diameter as ranges.
//
// The database keeps sizes as free text ("0.5-1m", "30cm", "prostrate") or as
// a size class. A text becomes a numeric range (metres for plants,
// centimetres for flowers); a single size is widened by the single size range
// factors. A plant passes a size test when its whole range lies inside the
// chosen minimum/maximum pair. The converters work on raw bytes in fixed
// buffers: the search calls them for every candidate plant.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The three families of choice lists.
enum tSizeListKind : std::uint8_t {
    slPlantSize = 0, // metres: height and width
    slFlowerSize = 1, // centimetres: flower length and diameter
    slRainfall = 2,  // millimetres a year; shown, not searched
};

// Value of ">6m", ">50cm" and ">2500": beyond every recorded size.
constexpr double kSizeUnbounded = 999;

// Choice lists: each minimum list is the common value list without its last
// entry, each maximum list without its first, so minimum item i and maximum
// item i - 1 stand for the same value (rainfall lists start with "N/A").
QStringList SizeMinItems(tSizeListKind kind);
QStringList SizeMaxItems(tSizeListKind kind);
// Value of an item; -1 for "N/A" and for an index outside the list.
double SizeMinValue(tSizeListKind kind, int index);
double SizeMaxValue(tSizeListKind kind, int index);

// The single size range: factors applied to a size recorded without a range.
struct tSizeRangeFactors {
    double minFactor = 0.6;
    double maxFactor = 1.2;
};

// A numeric range.
struct tSizeRange {
    double low = 0;
    double high = 0;
};

// Plant height or width in metres. `measured` is the measured field (PL_HT,
// PL_WI; empty when none); `sizeClass` is the class field (C1_1, C1_2), used
// when there is no measured text.
tSizeRange PlantSizeToRange(const char *measured, int measuredLen, const char *sizeClass, int classLen,
                            const tSizeRangeFactors &factors);
// The same for a size text of the description size table: a leading "*"
// marks a measured size, anything else is a class text.
tSizeRange PlantSizeTextToRange(const QString &text, const tSizeRangeFactors &factors);

// Flower length or diameter in centimetres: the measured text (FL_LE, FL_DI)
// when not empty, else the class text (C3_1, C3_2).
tSizeRange FlowerSizeToRange(const char *measured, int measuredLen, const char *sizeClass, int classLen);
tSizeRange FlowerSizeTextToRange(const QString &measured, const QString &sizeClass);

// The matching rule: the whole range inside [minValue, maxValue].
bool SizeRangeMatches(const tSizeRange &r, double minValue, double maxValue);

// One minimum/maximum pair of drop-down boxes. The Sizes page and the Basic
// page show the same pair for height and width, so both pages stay alike.
class TSizePair {
public:
    explicit TSizePair(tSizeListKind kind = slPlantSize);

    tSizeListKind Kind() const { return m_kind; }
    int MinIndex() const { return m_min; }
    int MaxIndex() const { return m_max; }
    QString MinText() const;
    QString MaxText() const;
    double MinValue() const { return SizeMinValue(m_kind, m_min); }
    double MaxValue() const { return SizeMaxValue(m_kind, m_max); }

    // The change handlers: keep the pair consistent after the user's choice.
    void SetMinIndex(int index);
    void SetMaxIndex(int index);
    // "Reset": minimum to its first item, maximum to its last.
    void Reset();
    // True when the pair lets every size through ("0.0m" to ">6m").
    bool IsFullRange() const;

    bool Matches(const tSizeRange &r) const { return SizeRangeMatches(r, MinValue(), MaxValue()); }

private:
    tSizeListKind m_kind;
    int m_min = 0;
    int m_max = 0;
};

// Every size choice of the search pages.
struct TSizeCriteria {
    TSizePair height{slPlantSize};
    TSizePair width{slPlantSize};
    TSizePair length{slFlowerSize};
    TSizePair diameter{slFlowerSize};
    TSizePair rainfall{slRainfall};
    bool rainfallEnabled = true;
    tSizeRangeFactors factors;

    void Reset(); // every pair, rainfall included
    // Printed-header summary: "Height: %s to %s  Width: %s to %s", every
    // "0.0m to >6m" read as "ANY".
    QString SizeCriteria() const;
};

// The size range dialog's choice: option 0 "60% - 120%", 1 "50% - 100%",
// 2 "User Selectable" with the two numbers typed (a minimum that is not a
// number counts as 0, a maximum as 100; exchanged when the minimum is larger).
tSizeRangeFactors SizeRangeDialogResult(int option, const QString &userMin, const QString &userMax);
// "Size Range Selection (%d%%-%d%%)..." for the menu.
QString SizeRangeMenuCaption(const tSizeRangeFactors &factors);
// The explanation box of the Sizes page, lines separated by "\r".
QString SizesMessageText();
