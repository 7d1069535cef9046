// SummaryList: the result page of every search. Each match is written as a
// block of lines that begins with a leader line, "#" and the plant number;
// every later operation (stepping, showing, deleting, cleaning up, the
// notebook transfer, printing) finds its plants by reading the leader lines
// back. The page itself is a RichPage: a window's document or a MemoryPage.
#pragma once

#include "core/db/PlantTable.h"
#include "core/support/RichPage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TAppServices;
class TCriteriaBox;
class TPlantDatabase;
class TSearchHost;

enum tSummaryFormat : std::uint8_t { sfNormal = 0, sfReduced = 1, sfSingleLine = 2 };

struct tSummaryOptions {
    tSummaryFormat format = sfNormal; // "SummInfoMode"
    bool includeSizes = true;         // "Include Plant Sizes"
    bool includeGrowers = true;       // "Include Grower No's"
    bool emphasize = true;            // "Emphasize Plant Names"
    bool showWithDoubleClick = true;  // "Show with DoubleClick"
    bool autoShowOnStep = true;       // "Auto Show on Step"
    bool bestRelated = true;          // "Best Related Description"
    bool salesMode = false;           // leader lines carry the sales count
    bool descrNumbers = false;        // "Description Numbers Search" offered: "Descr #" on leaders
    bool photoMarks = false;          // start-up switches for sales or the society view: "[P+D]"
};

// Result of HasWarnings.
struct tPlantWarnings {
    QString text;
    int level = 0; // 0 none, 1 warnings, 2 alerts, 3 critical (declared plant)
};

// The warning text of a plant from field CB of its description and the items
// of the warnings box; a declared plant (name status "5") is critical.
tPlantWarnings HasWarnings(TPlantDatabase &db, const TCriteriaBox &warningsBox, const tPlantInfo &plant);

// Leader-line number: the digits right after a leading "#"; -1 when the line
// does not begin with "#" followed by a digit.
int LeaderNumber(const QString &line);

class TSummaryList {
public:
    TSummaryList(RichPage &page, TPlantDatabase &db, TAppServices &services, TSearchHost *host = nullptr);

    RichPage &Page() { return m_page; }
    tSummaryOptions &Options() { return m_options; }
    const tSummaryOptions &Options() const { return m_options; }
    void SetHost(TSearchHost *host);
    // The grower numbers of a plant for the single-line format.
    void SetGrowerNumbers(std::function<QString(int plant)> growers) { m_growers = std::move(growers); }

    // --- Entries -------------------------------------------------------------
    // The leader line; the count argument of the original call is not used.
    QString LeaderLine(int plant, char descFlag) const;
    // Writes one entry: appended, or in name order (before the first leader
    // whose plant's sorting name compares greater, without regard to case)
    // for a plant-number search with "Sort by Plant Number" off. Appended
    // entries also go to SummaryPlants. Returns false for an invalid plant.
    // Name-order entries wait until FlushNameOrder (or the next appended
    // entry, or RebuildSummaryTable) puts them all in place in one pass;
    // the page is then as if each had been inserted when it was written.
    bool InsertSummListEntry(int plant, int descrNo, char descFlag, bool nameOrder = false);
    void FlushNameOrder();
    // The page's text length with the entries still waiting counted in.
    int TextLength() const { return m_page.TextLength() + m_pendingLength; }
    // The lines InsertSummListEntry writes, with their styles.
    void EntryLines(int plant, int descrNo, char descFlag, QStringList &lines, std::vector<int> &styles) const;

    // --- The table of listed plants ----------------------------------------
    const std::vector<int> &SummaryPlants() const { return m_plants; }
    int SummaryCount() const { return static_cast<int>(m_plants.size()); }
    // The count back to 0 at the start of a run.
    void ResetSummaryPlants();
    // Position 1..count of a plant in SummaryPlants, 0 when absent.
    int PositionOf(int plant) const;
    // From the text: every leader line with a number 1..MaxPlantNo.
    void RebuildSummaryTable();

    // --- Reading the page -----------------------------------------------------
    tPlantInfo ExtractLeaderData(const QString &line) const;
    // Widens the selection to whole entries and takes the current plant from
    // the first. False (selection emptied) on a page of one line or none.
    bool FindSelection(int &firstLine, int &lastLine);
    const tPlantInfo &Current() const { return m_current; }

    // --- Stepping -----------------------------------------------------------
    // Each returns the plant number of the entry moved to (0 when none).
    int UpSummaryPlant();   // Prev
    int DownSummaryPlant(); // Next
    int FirstSummaryPlant();
    int LastSummaryPlant();
    // "Show Selected Plant's Information": the entry at the caret.
    int ShowSelectedPlantInfo();
    // Position in status panel 3 and the plant on the Selected Plant page,
    // when it is in SummaryPlants. False otherwise.
    bool ShowPlant(const tPlantInfo &plant);
    // SummaryEditHead: caret to the start, shown.
    void SummaryEditHead();

    // --- Editing --------------------------------------------------------------
    // Deletes the selected entries. False with "No Plants Found!" when the
    // page holds one line or none.
    bool DeleteSelected();
    // "Cleanup Summary List": leaves only valid leader lines and the count
    // line. Returns the number of lines deleted.
    int Cleanup();
    // Empties the page (the caller refuses while a run is active).
    void Clear();
    // Result lines of earlier runs (" Matches in " after the first character).
    void RemoveResultLines();

    // --- Options ----------------------------------------------------------------
    // True when the change needs the reset that "Full &Reset" selects (between
    // Single Line and the other two formats); the caller performs it first.
    static bool FormatChangeNeedsReset(tSummaryFormat from, tSummaryFormat to);
    static QString FormatCaption(tSummaryFormat format);
    void SetIncludeSizes(bool on);
    // Re-styles the whole page (every line plain in the single-line format).
    void Reformat();

private:
    struct tPendingEntry {
        QString key; // sorting name, upper case
        int first = 0; // its lines in m_pendingLines
        int count = 0;
    };
    void writeLines(int at, const QStringList &lines, const std::vector<int> &styles);
    void selectEntryAt(int line);
    void statusForCurrent();
    void message(int kind, std::uint32_t colour, const QString &text);

    RichPage &m_page;
    TPlantDatabase &m_db;
    TAppServices &m_services;
    TSearchHost *m_host;
    tSummaryOptions m_options;
    std::function<QString(int)> m_growers;
    std::vector<int> m_plants;
    tPlantInfo m_current;
    QStringList m_entryLines; // scratch of InsertSummListEntry
    std::vector<int> m_entryStyles;

    // Name-order entries of the run so far, waiting for FlushNameOrder.
    std::vector<tPendingEntry> m_pending;
    QStringList m_pendingLines;
    std::vector<int> m_pendingStyles;
    int m_pendingLength = 0;
};

// String search over a page, line by line and without regard to case, from
// startLine forward or backward. A hit selects exactly the found text.
bool FindInPage(RichPage &page, const QString &text, int startLine, bool forward);
// The hints and questions of the string search.
QString FindStringHint(const QString &text);
QString FindNextHint(const QString &text);
QString NotFoundText(const QString &text);
QString RestartQuestion(const QString &text, bool forward);
