/*
 * Fills the Selected Plant page, either from a Summary List entry or from a plant number, using
 * the shared description writer. The plant shown is kept in m_plant, and the page's header state
 * is derived from that plant and the written text. Both show paths clear and write the page inside
 * BeginUpdate/EndUpdate, then call finish, which re-styles the lines and moves the caret to the
 * top. Clear resets m_plant, so HasPlant turns false.
 */
#include "core/info/SelectedPlant.h"

#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/search/CriteriaBoxes.h"

TSelectedPlant::TSelectedPlant(TPlantDatabase &db, TSummaryList &summary, TDescriptionWriter &writer)
    : m_db(db), m_summary(summary), m_writer(writer)
{
}

void TSelectedPlant::finish(RichPage &infoPage)
{
    RestyleInfoLines(infoPage, m_writer.Options().Emphasize);
    m_writer.SetDescrTabs(infoPage);
    infoPage.SetCaret(0);
    infoPage.ScrollToCaret();
}

bool TSelectedPlant::ShowFromSummary(RichPage &infoPage)
{
    RichPage &list = m_summary.Page();
    const int caret = list.SelectionStart();
    // A bare caret is widened to one character so FindSelection has a range to work with; at the
    // very end of the text the range stays empty, and the check below returns false.
    if (list.SelectionEnd() == caret)
        list.SetSelection(caret, std::min(caret + 1, list.TextLength()));
    int first = 0;
    int last = 0;
    if (!m_summary.FindSelection(first, last) || list.SelectionEnd() <= list.SelectionStart())
        return false;
    infoPage.BeginUpdate();
    infoPage.Clear();
    m_writer.SetDescrTabs(infoPage);
    m_writer.CreateFullData(list, infoPage, first, first);
    // m_plant is read back from the written block's first line, so InfoPlant matches the text now
    // on the page.
    m_plant = m_summary.ExtractLeaderData(infoPage.LineText(0));
    finish(infoPage);
    infoPage.EndUpdate();
    return true;
}

bool TSelectedPlant::ShowPlantNumber(RichPage &infoPage, int plant)
{
    if (plant <= 0 || !m_db.IsValidPlantNo(plant))
        return false;
    tPlantInfo info;
    info.PlantNumber = plant;
    // Whether the own or a related description is chosen follows the Summary List's bestRelated
    // option.
    m_db.GetPlantInfo(info, m_summary.Options().bestRelated);
    m_plant = info;
    infoPage.BeginUpdate();
    infoPage.Clear();
    m_writer.DisplayVGDESCR_Record(infoPage, m_plant);
    finish(infoPage);
    infoPage.EndUpdate();
    return true;
}

void TSelectedPlant::Clear(RichPage &infoPage)
{
    infoPage.Clear();
    m_plant = tPlantInfo{};
}

tInfoHeader TSelectedPlant::Header(const RichPage &infoPage, bool webAccess) const
{
    tInfoHeader h;
    h.dripsLevel = WateringLevel(infoPage);
    h.dripsHint = DripsHint(h.dripsLevel);
    // Warnings are read only when a warnings box is set and a plant is shown; a level of 2 or more
    // then marks the header critical.
    if (m_warningsBox && HasPlant())
        h.warnings = HasWarnings(m_db, *m_warningsBox, m_plant);
    h.critical = h.warnings.level > 1;
    h.plantPanel = InfoPlantPanel(m_plant.PlantNumber);
    h.namePanel = m_plant.PlantName;
    h.statusHint = InfoStatusHint(m_plant.PlantNumber, m_plant.Description, m_plant.PlantName);
    h.appTitle = InfoAppTitle(m_plant.PlantNumber, m_plant.PlantName);
    h.caption = InfoPageCaption(m_plant.PlantName);
    h.web = WebMenuState(infoPage, webAccess, HasPlant(), HasPlant() ? m_db.GetACRAtaxon(m_plant.PlantNumber) : 0);
    return h;
}

QString TSelectedPlant::SummaryPosition(int plant) const
{
    if (!m_db.IsValidPlantRange(plant) || m_summary.SummaryCount() == 0)
        return {};
    const int pos = m_summary.PositionOf(plant);
    // A position of 0 or less means the plant is not listed; position 3 among 10 plants gives the
    // "%d of %d" text "3 of 10".
    return pos > 0 ? SummaryPositionText(pos, m_summary.SummaryCount()) : QString();
}
