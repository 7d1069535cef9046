// GrowerList: the growers who supply the society's plant sales and what each
// offers. Titles come from VGtitles.dat beside the tables, stored scrambled
// (two exclusive-or masks, see UnscrambleTitleLine); offers come from
// VGPLSALE, which every listing opens and closes again, so a table replaced
// while the program runs is read as it is now.
//
// The unit builds the listings as lines with a style and hands them to a
// sink; the window writes them into its log page and dialog, plantora-query
// prints them. Boxes for table failures go through the status host.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TPlantDatabase;
class TStatusHost;
class TSummaryList;

// How a listing line is shown.
enum class tGrowerStyle : std::uint8_t {
    Plain = 0,             // black
    Bold = 1,              // black bold
    RedBold = 2,           // plant title of the supplier dialog
    RedBoldUnderline = 3,  // "Grower #..." heading
    BlueBold = 4,          // column heading of a grower listing
    BlueBoldUnderline = 5, // column heading of the supplier dialog
    GreenBoldItalic = 6,   // supplier total
};

struct tGrowerLine {
    QString Text;
    tGrowerStyle Style = tGrowerStyle::Plain;
};

// Where a grower listing goes: the log page, or the console.
class TGrowerSink {
public:
    virtual ~TGrowerSink() = default;
    virtual void Clear() = 0;
    virtual bool HasText() const = 0;
    virtual void Append(const tGrowerLine &line) = 0;
    // The page's tab marked as holding news; nothing on the console.
    virtual void MarkTab() {}
};

// One sales record of the grower being listed.
struct TGrowerData {
    int GrowNo = 0;
    int PlantNum = 0;
    int PlTotal = 0;   // sum of the four price counts (negative counts ignored)
    int PnCount = 0;   // how many of the four counts are above 0
    QString PlantName; // formatted name
    QString PlOrdered; // sorting name
};

// One sales record of VGPLSALE as the listings read it.
struct tSalesRecord {
    int Record = 0;
    int Plant = 0;
    int Grower = 0;
    int Prices[4] = {0, 0, 0, 0};
    int Total() const;
    int PriceCount() const;
};

// The supplier listing of one plant (ShowGrowers).
struct tSupplierListing {
    std::vector<tGrowerLine> Dialog; // "Supplier(s) of this Plant"
    QStringList PageLines;           // appended to the Selected Plant page
    int Total = 0;                   // plants offered
    int Growers = 0;                 // sales records of the plant
};

class TGrowerList {
public:
    explicit TGrowerList(TPlantDatabase &db, TStatusHost *host = nullptr);

    void SetHost(TStatusHost *host);

    // Reads the titles from the file; a missing or unreadable file leaves the
    // count 0. Forgets the active growers. Returns whether titles were read.
    bool LoadTitles(const QString &file);
    // VGtitles.dat in a database folder.
    static QString TitlesFile(const QString &folder);
    // Characters 32..127 combined with the mask of their place: one mask for
    // the odd positions of even lines (both from 0), the other everywhere
    // else; every other byte is left as it is.
    static QByteArray UnscrambleTitleLine(const QByteArray &line, int lineIndex);
    static constexpr std::uint8_t kMaskOddOfEven = 0x0B;
    static constexpr std::uint8_t kMaskOther = 0x15;

    int GetGrowerCount() const { return m_count; }
    bool IsSuppliersOK() const { return m_loaded && m_count > 0; }
    // The list: the heading "Gnum  G R O W E R   N A M E", then "%4d  %s"
    // for grower n at index n.
    const QStringList &Titles() const { return m_titles; }
    // Line n without its number column (two spaces and the title); "Invalid
    // Grower Index" outside the list.
    QString GetGrowerName(int n) const;
    // 1..count, and the title is neither blank nor marked "** " or "NOT USED".
    bool IsValidGrower(int n) const;

    // Valid, with at least one sales record offering plants. The flags are
    // built from VGPLSALE on first need (CreateActiveList).
    bool IsActiveGrower(int n);
    void CreateActiveList();

    // "[g1,g2,...]" with the growers of the plant's sales records in record
    // order; empty when there are none or the table cannot be opened.
    QString GetGrowersList(int plant);

    // The sales records of a plant, or of a grower (plant or grower 0: any).
    // False when VGPLSALE cannot be opened (the box names `routine`).
    bool ReadSales(int plant, int grower, const char *routine, std::vector<tSalesRecord> &out, bool secondBox);

    // The supplier listing of a plant.
    tSupplierListing SupplierListing(int plant);
    // The entries of a grower, sorted by sorting name without regard to case
    // (records of equal names keep their table order).
    std::vector<TGrowerData> GrowerPlants(int grower);
    // The grower listing (log page) of an active grower; nothing for another.
    // With a Summary List every plant is also entered there with its best
    // description, after the "Grower #" heading; the heading goes through
    // summaryHeading when given (a page that can draw its red, bold,
    // underlined look), else it is a plain line of the list. Returns the
    // number of entries listed.
    int ListGrowerPlants(int grower, bool preClear, TGrowerSink &sink, TSummaryList *summary = nullptr,
                         bool bestRelated = true, TGrowerSink *summaryHeading = nullptr);

private:
    void errorBox(const QString &text);

    TPlantDatabase &m_db;
    TStatusHost *m_host;
    QStringList m_titles;
    int m_count = 0;
    bool m_loaded = false;
    std::vector<bool> m_active; // index 0..count once built
};
