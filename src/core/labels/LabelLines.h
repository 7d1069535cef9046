// LabelLines: the few lines that read like a nursery label for a plant.
//
// A plant's label comes from its ready-made record in the label table when
// there is one (FormatLabelRecord puts it into the label's line order);
// otherwise it is derived from the plant's description block
// (CreateLabelData) and its name line is marked as approximate. The label
// window, the cards, the photo print and plantora-query all take their lines
// from here, so that every view of a label says the same.
#pragma once

#include <QString>
#include <QStringList>

class TPlantDatabase;

// The marker of a label derived from the description.
inline const QString kDerivedLabelMarker = QStringLiteral(" *");

// The line styles of a label: the name line, the common names, the sizes and
// everything else.
enum class tLabelStyle : int { Name = 1, Common = 2, Sizes = 3, Plain = 4 };

// The style of the label line at `index` of the shown lines (0 = the name).
tLabelStyle LabelLineStyle(int index);

// Puts the lines of a label record ("#n", NAME, COMMON, DATA_1..DATA_4) into
// label order: when COMMON holds "Height: ", the part from there on becomes a
// new line 3; the common names are put in parentheses. A list of two lines or
// fewer is left as it is.
void FormatLabelRecord(QStringList &lines);

// Derives the label lines from the lines of a description block. Nothing is
// produced for a block of three lines or fewer.
void CreateLabelData(const QStringList &in, QStringList &out);

// A label ready to be shown: the caption and the lines below it, the first
// (the name) carrying the marker of a derived label.
struct tPlantLabel {
    QString title;     // "Plant #n" (window) or "#n" (card)
    QString caption;   // title + ": " + name; empty when there is no label
    QStringList lines; // name + marker, common names, sizes, free text
    bool derived = false;
    int plant = 0; // the plant the label is of; 0 when there is no label
    bool IsEmpty() const { return lines.isEmpty(); }
};

// Builds the shown label from raw lines: with `derive` the lines are a
// description block and the label is derived from them; otherwise they are
// already label lines. `titleFormat` gives the title from the plant number.
tPlantLabel MakePlantLabel(int plant, const QStringList &raw, bool derive, const QString &titleFormat);

// The label of a plant as the Selected Plant page shows it: its label record
// when it yields lines, else derived from `description` (the page's lines).
// A plant without description gives no label.
tPlantLabel PlantLabel(TPlantDatabase &db, int plant, bool hasDescription, const QStringList &description,
                       const QString &titleFormat = QStringLiteral("Plant #%1"));
