/*
 * Builds the seven name-based search pages over one shared model, puts each into the sheet the
 * window gave it, and passes their signals on as this object's own. The database and run code
 * reach the pages only through this object. DatabaseLoaded feeds the pages genera and counts, and
 * RefreshAll redraws each one from the model. ListenForSentNames hands names sent by other
 * programs to the Common Name page.
 */
#include "gui/search/NamesSearchView.h"

#include "core/db/PlantDatabase.h"
#include "gui/search/CommonNamePage.h"
#include "gui/search/CommonNameServer.h"
#include "gui/search/KeywordPage.h"
#include "gui/search/NamesPage.h"
#include "core/search/NamesSearchPages.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SoundsLikePage.h"

#include <QVBoxLayout>

namespace {

template <class Page>
Page *place(QWidget *sheet, Page *page)
{
    // A null sheet still gets its page created and returned, just unplaced. An existing layout on
    // the sheet is reused, and its margins are set to 2 either way.
    if (sheet) {
        auto *layout = sheet->layout() ? sheet->layout() : new QVBoxLayout(sheet);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(page);
    }
    return page;
}

} // namespace

TNamesSearchView::TNamesSearchView(TNamesSearchPages &model, TPlantDatabase &db, TAppServices &services,
                                   TPrompts &prompts, const tNamesSearchSheets &sheets, QObject *parent)
    : QObject(parent), m_model(model), m_db(db)
{
    m_names = place(sheets.names, new TNamesPage(model, sheets.names));
    m_genusSpecies = place(sheets.genusSpecies, new TGenusSpeciesPage(model, prompts, sheets.genusSpecies));
    m_keyword = place(sheets.keyword, new TKeywordPage(model, sheets.keyword));
    m_common = place(sheets.commonName, new TCommonNamePage(model, sheets.commonName));
    m_plantNumbers = place(sheets.plantNumber, new TNumberListPage(model.PlantNumber, false, sheets.plantNumber));
    m_soundsLike = place(sheets.soundsLike, new TSoundsLikePage(model, db, services, prompts, sheets.soundsLike));
    m_growers = place(sheets.growers, new TNumberListPage(model.GrowerNumber, true, sheets.growers));

    // Five pages start a search on Enter; the Names and Sounds Like pages pass on key presses
    // alone.
    for (auto *sender : std::initializer_list<QObject *>{m_genusSpecies, m_keyword, m_common, m_plantNumbers, m_growers})
        connect(sender, SIGNAL(startSearch()), this, SIGNAL(startSearch()));
    for (auto *sender : std::initializer_list<QObject *>{m_names, m_genusSpecies, m_keyword, m_common, m_plantNumbers,
                                                         m_growers, m_soundsLike})
        connect(sender, SIGNAL(keyPressed()), this, SIGNAL(keyPressed()));
    // The request is emitted before the clipboard transfer runs, so directly connected listeners
    // act before the names are transferred.
    connect(m_soundsLike, &TSoundsLikePage::transferRequested, this, [this] {
        Q_EMIT genusSpeciesRequested();
        m_genusSpecies->ClipBoardNameButtonClick();
    });
    connect(m_genusSpecies, &TGenusSpeciesPage::soundsLikeRequested, this, &TNamesSearchView::soundsLikeRequested);
}

void TNamesSearchView::DatabaseLoaded()
{
    // The model is filled before any page refreshes, and RefreshAll comes last so every page
    // redraws from the new genera, subspecies format and plant count.
    m_model.Names.Fill(m_db.Genera());
    m_names->GenusView()->SetTitle(m_db.Genera().GeneraCaption());
    m_names->FamilyView()->SetTitle(m_db.Genera().FamiliesCaption());
    m_genusSpecies->SetGenera(m_db.Genera().Genera());
    m_genusSpecies->SubspFormat = m_db.SubspeciesFormat();
    m_plantNumbers->SetCount(m_db.MaxPlantNo());
    RefreshAll();
}

void TNamesSearchView::RefreshAll()
{
    m_names->Refresh();
    m_genusSpecies->Refresh();
    m_keyword->Refresh();
    m_common->Refresh();
    m_plantNumbers->Refresh();
    m_growers->Refresh();
    m_soundsLike->Refresh();
}

void TNamesSearchView::SubspeciesChanged(bool subsp)
{
    m_genusSpecies->SubspFormat = subsp;
    m_genusSpecies->QueueSpeciesList();
}

bool TNamesSearchView::ListenForSentNames(std::function<bool()> commonPageShowing, const QString &serverName)
{
    // Deleting first keeps at most one server. On the first call the pointer is null and the
    // delete does nothing.
    delete m_server;
    m_server = new TCommonNameServer(this);
    connect(m_server, &TCommonNameServer::nameReceived, this,
            [this, commonPageShowing](int kind, const QString &text) {
                // An empty function counts as the page not being in front.
                m_common->AcceptSentName(kind, text, commonPageShowing ? commonPageShowing() : false);
            });
    return m_server->Listen(serverName);
}
