// plantora-makedb: the records the sample sources are read into, and the
// steps that turn them into the application folder's files.
//
// Every step returns false after adding a line to the error list; nothing
// throws and nothing calls exit().
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace makedb {

// Errors and notes collected while reading and writing.
struct Report {
    QStringList errors;
    QStringList notes;
    void error(const QString &text) { errors << text; }
    bool ok() const { return errors.isEmpty(); }
};

// The name fields of a VGPLNAME record.
struct NameFields {
    QByteArray genus, punct1, species, punct2, addName1, punct3, addName2, punct4;
};

// Splits a name written as it is printed ("Acacia cognata 'Limelight'",
// "Eremophila glabra ssp. carnosa", "Correa alba (pink form)") into the
// fields of the name table. Returns false and sets why when the name does not
// follow the patterns the name table can hold.
bool SplitPlantName(const QByteArray &name, NameFields &fields, QString &why);

// The name the program assembles from the fields (punctuation cleaning and
// normalising as the name table does it), used to check SplitPlantName.
QByteArray AssemblePlantName(const NameFields &fields);

// A description-code item: "C2_1A" and its text.
struct CodeItem {
    QByteArray code; // as stored in C_CODE
    QByteArray text;
    int box = 0;     // section * 16 + box digit
    char letter = 0;
};

// Codes of one description: box code -> item letters in order.
using BoxLetters = QMap<int, QByteArray>;

struct PlantRow {
    QString where; // file:line, for messages
    int number = 0;
    QByteArray name;
    NameFields fields;
    char sts = '1', type = '0', var = '0', pub = '1';
    int xref = 0;
    int base = 0;
    int acra = 0; // cultivar registration number, 0 for none
    char descr = 'Y'; // Y: good description; R: a record but not a good one; N: none
    QByteArray common, syn;
    QByteArray height, width;   // "=" in front marks a size class
    QByteArray flLen, flDiam;   // the same for the flower sizes
    BoxLetters codes;
    QList<QPair<QByteArray, QByteArray>> notes; // field name, text
};

struct Grower {
    int number = 0;
    QByteArray title;
};

struct SaleRow {
    int plant = 0, grower = 0;
    int price[4] = {0, 0, 0, 0};
};

struct LabelRow {
    int plant = 0;
    char valid = 'Y';
    QByteArray name, common, data[4];
};

struct NoteRow {
    int plant = 0;
    char valid = 'Y';
    QByteArray date; // YYYYMMDD
    QByteArray text; // line breaks as CR LF
};

struct PhotoFolder {
    QString folder;
    QStringList info; // lines of Photographs.txt
};

struct SampleSource {
    QList<CodeItem> codes;
    QMap<QByteArray, QByteArray> profiles; // name -> tokens
    QList<PlantRow> plants;
    QList<Grower> growers;
    QList<SaleRow> sales;
    QList<LabelRow> labels;
    QList<NoteRow> notes;
    QList<QPair<QByteArray, QByteArray>> genusFamilies; // in file order
    QList<PhotoFolder> photoFolders;
    QList<QPair<int, QByteArray>> myPhotos;          // plant, photo types
    QList<QPair<QString, QStringList>> photoInfo;     // photo file name, info lines
    QList<QPair<QByteArray, QByteArray>> glossary;    // term, meaning
    QList<QPair<QByteArray, QByteArray>> epithets;    // epithet, meaning
    QList<QStringList> webLinks;                      // section, title, address, note
    QByteArray tips;                                  // PlantoraTips.txt as written
};

// Reads every source file below dataDir.
bool ReadSampleSource(const QString &dataDir, SampleSource &src, Report &report);

// Checks the sources against each other: numbers, links, codes, families, and
// that every code item is used and every special case of the program occurs.
bool CheckSampleSource(const SampleSource &src, Report &report);

// The application folder's files.
bool WriteSampleTables(const SampleSource &src, const QString &dataDir, bool replaceNotes, Report &report);
bool WriteGenusFam(const QList<QPair<QByteArray, QByteArray>> &pairs, const QString &file, Report &report);
bool WriteGrowerTitles(const QList<QByteArray> &titles, const QString &file, Report &report);
bool WriteSamplePhotos(const SampleSource &src, const QString &appDir, Report &report);
bool WriteDictionaries(const SampleSource &src, const QString &dictDir, Report &report);
bool WriteTextFile(const QString &file, const QByteArray &bytes, Report &report);

// The synthetic database of the benchmarks: plantCount plants written into
// dbDir, drawn from the sample source with a fixed seed.
bool WriteScaleDatabase(const SampleSource &src, int plantCount, const QString &dbDir, Report &report);

// Grower titles are stored scrambled: characters 32..127 are combined by
// exclusive-or with one mask at odd positions of even lines (both counted
// from 0) and with the other everywhere else. Both masks are below 32, so a
// scrambled character stays within 32..127 and the file keeps its lines.
constexpr std::uint8_t TitleMaskOddOfEven = 0x0B;
constexpr std::uint8_t TitleMaskOther = 0x15;
QByteArray ScrambleTitleLine(const QByteArray &line, int lineIndex);

// The plants that get drawn photographs, and their photo types.
QByteArray SamplePhotoTypes(const PlantRow &plant);

// A last-update date for a plant, spread over the years the society has kept
// its lists (YYYYMMDD).
QByteArray PlantUpdateDate(int plantNumber);

} // namespace makedb
