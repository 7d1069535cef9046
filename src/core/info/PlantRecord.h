// A plant as data: the fields a script or a spreadsheet wants, taken from
// the plant table and the description record, never from page text.
//
// The description's sections are filled by the same writer that draws the
// Selected Plant page (through its item sink), so the words of a section are
// exactly the page's words, item by item, without the page's line splitting
// or its "*" marks. Sizes are given as their texts and, where the text says
// them, as numbers in metres (plants) and centimetres (flowers).
//
// The JSON form is the one the command line writes and docs/JSON.md
// describes; the CSV form is the same record flattened into named fields
// (lists joined by "; "), so the window's export and the command line's
// agree.
#pragma once

#include "core/info/DescrLayout.h"
#include "core/support/RichPage.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TPlantDatabase;
class TSummaryList;
class TDescriptionWriter;

// The version of the data format written by the command line and the window's
// export ("schema" in every JSON document).
constexpr int kDataSchemaVersion = 2;

struct tSizeValue {
    QString Text;              // as the page shows it, without the "*" mark
    bool Measured = false;     // the page marks it with "*": a measured size, not a class
    std::optional<double> Min; // in the unit of the size; unset when the text gives none
    std::optional<double> Max; // unset for an open class such as ">6m"
};

// Reads a size text: "*5-8m", "1-3", "0.5 - 1", "*30cm", ">6m", "<1m".
// `unit` is "m" or "cm"; a text written in another of m, cm, mm is converted
// to it. Words such as "prostrate" give no numbers.
tSizeValue ParseSizeText(const QString &text, const QString &unit);

struct tPlantRecord {
    int Number = 0;
    QString Name; // as the table writes it
    QString Genus;
    QString Species;       // the epithet ("x" and the epithet for a hybrid)
    QString Rank;          // "ssp.", "subsp.", "var.", "f." or empty
    QString Infraspecific; // the name after the rank
    QString Cultivar;      // without its quotes
    QString Family;        // empty when the genus has no known family
    QStringList CommonNames;
    QStringList Synonyms;
    QString NameStatus;   // "Correct / Basic / Base / Public"
    QString NameCodes[4]; // status, type, variant, publication digits
    int NewNumber = 0;    // the plant that replaces this name; 0 = none
    QList<int> OldNumbers;
    int BaseNumber = 0;
    int Description = 0;                         // the description record shown (own or related); 0 = none
    QString DescriptionFrom;                     // "own", "none", "new", "sibling", "old"
    bool HasDescription = false;                 // the plant's own description is a good one
    tSizeValue Height, Width;                    // metres
    tSizeValue FlowerLength, FlowerDiameter;     // centimetres
    QList<QPair<QString, QStringList>> Sections; // key and items, in page order
    QList<QPair<QString, QString>> Notes;        // note field name and text, only those not empty
    QString Updated;                             // "YYYY-MM-DD", or empty
    int SalesCount = 0;
    bool PhotoFlag = false; // PHOTO: the table says the plant has photographs
    int ApniId = 0;
    int AcraId = 0;
};

// The parts of a record that cost a read, the description writer or
// composing text; the number, name, genus, family, common names and the
// plant table's numbers and flags are always filled.
struct tRecordParts {
    bool Sections = true; // the description's sections, through the writer
    bool Sizes = true;    // height and width
    bool Flowers = true;  // flower length and diameter
    bool Notes = true;
    // The parts composed from the plant table's texts.
    bool NameParts = true; // species, rank, infraspecific name, cultivar
    bool NameStatus = true; // the status line and its codes
    bool Synonyms = true;
    bool OldNumbers = true;
    bool Updated = true;
    bool DescriptionFrom = true; // the description shown, own or related
    // With Sections: the keys of the sections wanted ("flowers"); empty for
    // every section.
    QStringList SectionKeys;
    // Only what the CSV fields name.
    static tRecordParts ForFields(const QStringList &fields);
};

// Builds records over one loaded database. Reads the description table;
// writes nothing.
class TPlantRecordBuilder {
public:
    TPlantRecordBuilder(TPlantDatabase &db, bool bestRelated = true);
    ~TPlantRecordBuilder();

    // The record of a plant; an invalid number gives a record with Number 0.
    // Without `description` the description record is not read: no sizes,
    // sections or notes (what a list of every plant needs).
    tPlantRecord Build(int plant, bool description = true);
    // The record with only the chosen parts of its description.
    tPlantRecord Build(int plant, const tRecordParts &parts);

private:
    TPlantDatabase &m_db;
    bool m_best;
    MemoryPage m_summaryPage;
    std::unique_ptr<TSummaryList> m_summary;
    TFixedPitchMeasure m_measure;
    std::unique_ptr<TDescriptionWriter> m_writer;
    QString m_familyGenus; // the genus whose family was looked up last
    QString m_family;
};

// The section key of a page heading: "Flowers:" -> "flowers", "Propag'n:" ->
// "propagation"; empty for a heading that is no section.
QString SectionKey(const QString &heading);

QJsonObject PlantRecordJson(const tPlantRecord &record);

// The CSV field names of a record, in their order, and the default choice.
QStringList PlantRecordFieldNames();
QStringList PlantRecordDefaultFields();
// One field as CSV text: numbers in plain notation, lists joined by "; ",
// booleans as "yes"/"no", unknown numbers and absent values empty.
QString PlantRecordField(const tPlantRecord &record, const QString &name);
