// PlantCompare: chosen plants side by side.
//
// One column per plant, one row per part of the description: the name, the
// common names and family, the four sizes, then every section the
// description writer writes (Form, Flowers, Seasons, ... Propagation) with
// the item texts it writes there, and the sales count in sales mode. Cells
// are taken from TPlantRecordBuilder, so they hold the words of the Selected
// Plant page, item by item. A row differs when its cells are not all equal,
// the name row too; the name row identifies the columns and is shown even
// with "Only Differences".
//
// Two to eight plants; the table is plain data so that a window, the command
// line or a server can show, print or send it.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class RichPage;
class TPlantDatabase;

constexpr int kCompareMinPlants = 2;
constexpr int kCompareMaxPlants = 8;

struct tCompareRow {
    QString key;              // "name", "family", "height", "flowers", ..., "salesCount"
    QString label;            // "Name", "Family", "Height", "Flowers", ..., "Sales Count"
    QList<QStringList> cells; // per plant, the items (empty: nothing written)
    bool differs = false;
    bool identity = false;    // the name row: shown always
};

struct tCompareTable {
    QList<int> plants;
    QStringList headers; // "#2 Acacia baileyana"
    QList<tCompareRow> rows;

    // Rows shown with "Only Differences": the identity rows and those that differ.
    QList<tCompareRow> Rows(bool onlyDifferences) const;
    int DifferingRows() const;
};

enum class tCompareResult : int {
    Ok = 0,
    TooFew = 1,    // fewer than two distinct plants
    TooMany = 2,   // more than eight
    NoPlant = 3,   // a number that is no plant (badPlant says which)
};

struct tCompareOptions {
    bool bestRelated = true; // the description the Selected Plant page shows
    bool salesMode = false;  // adds the sales count row
};

// The table of `plants` (duplicates dropped, order kept).
tCompareResult BuildCompareTable(TPlantDatabase &db, const QList<int> &plants, const tCompareOptions &options,
                                 tCompareTable &table, int *badPlant = nullptr);
QString CompareResultText(tCompareResult result, int badPlant);

// The table as text with tabs between cells and items joined by "; " (what
// Copy puts on the clipboard), each differing row marked with "*" before its
// label.
QString CompareTableText(const tCompareTable &table, bool onlyDifferences);
// CSV with a header row: "Row", one column per plant, "Differs".
QString CompareTableCsv(const tCompareTable &table, bool onlyDifferences);
// The "compare" document of plantora-query (without the envelope's keys).
QJsonObject CompareTableJson(const tCompareTable &table, bool onlyDifferences);
// The table as page lines for the print processor: a heading naming the
// plants, then per row its label ("*" before a row that differs) and one
// line per plant, "#N<tab>items". The page is emptied first.
void WriteCompareTablePage(const tCompareTable &table, bool onlyDifferences, RichPage &page);
// The plant numbers of a typed list: "2 11 90", "2,11,90", "#2 #11".
QList<int> ParsePlantNumbers(const QString &text, bool *ok = nullptr);
