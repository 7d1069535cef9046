// SelectedPlant: what the Selected Plant page does with its text, without the
// window: the plant it shows (InfoPlant), writing that plant's block from the
// Summary List selection or from a plant number, and the state of the page's
// header (badges, status bar, title, web menu) that follows from the text.
#pragma once

#include "core/db/PlantTable.h"
#include "core/info/InfoPage.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"

#include <QString>

class TCriteriaBox;
class TDescriptionWriter;
class TPlantDatabase;

// ShowPlantHeader's results.
struct tInfoHeader {
    int dripsLevel = 0; // image of the drips badge, 0..12
    QString dripsHint;
    tPlantWarnings warnings; // badge image warnings.level; hidden when the text is empty
    bool critical = false;   // level above 1: "Critical Plant Data Warning(s)!"
    QString plantPanel;      // status panel 0
    QString namePanel;       // status panel 1
    QString statusHint;
    QString appTitle;        // "Plantora - #%d %s"
    QString caption;         // "Information: " + name
    tWebMenuState web;
};

class TSelectedPlant {
public:
    TSelectedPlant(TPlantDatabase &db, TSummaryList &summary, TDescriptionWriter &writer);

    const tPlantInfo &InfoPlant() const { return m_plant; }
    bool HasPlant() const { return m_plant.PlantNumber > 0; }
    // The warnings box of the criteria (its items name the warning codes).
    void SetWarningsBox(const TCriteriaBox *box) { m_warningsBox = box; }

    // ShowPlantInfo's text: the block at the Summary List caret (widened to
    // the whole entry) written afresh on the page, InfoPlant read back from
    // its leader line, the lines re-styled and the caret at the top. False,
    // with the page untouched, when the list holds no plant there.
    bool ShowFromSummary(RichPage &infoPage);
    // The double-click on a NOW/WAS line: plant number written directly.
    // False for a number that names no plant.
    bool ShowPlantNumber(RichPage &infoPage, int plant);
    // ClearPlantInfo's text part: the page emptied, no plant.
    void Clear(RichPage &infoPage);

    // ShowPlantHeader's state for the page as written.
    tInfoHeader Header(const RichPage &infoPage, bool webAccess) const;
    // ShowSummaryPlant: the plant's position in the Summary List's plants,
    // "%d of %d", or empty when it is not listed (it is then not shown).
    QString SummaryPosition(int plant) const;

private:
    void finish(RichPage &infoPage);

    TPlantDatabase &m_db;
    TSummaryList &m_summary;
    TDescriptionWriter &m_writer;
    const TCriteriaBox *m_warningsBox = nullptr;
    tPlantInfo m_plant;
};
