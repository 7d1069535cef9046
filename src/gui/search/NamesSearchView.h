// The name-based search pages placed into the main window: the Names page of
// the Normal Search and the quick pages Genus+Species, Keyword, Common Name,
// Plant Number, Sounds Like and Growers, all views over one
// TNamesSearchPages. The window hands over its empty page widgets.
#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TAppServices;
class TCommonNameServer;
class TCommonNamePage;
class TGenusSpeciesPage;
class TKeywordPage;
class TNamesPage;
class TNamesSearchPages;
class TNumberListPage;
class TPlantDatabase;
class TPrompts;
class TSoundsLikePage;

struct tNamesSearchSheets {
    QWidget *names = nullptr;        // the "Names" criteria page
    QWidget *genusSpecies = nullptr; // the quick pages
    QWidget *keyword = nullptr;
    QWidget *commonName = nullptr;
    QWidget *plantNumber = nullptr;
    QWidget *soundsLike = nullptr;
    QWidget *growers = nullptr;
};

class TNamesSearchView : public QObject {
    Q_OBJECT
public:
    TNamesSearchView(TNamesSearchPages &model, TPlantDatabase &db, TAppServices &services, TPrompts &prompts,
                     const tNamesSearchSheets &sheets, QObject *parent = nullptr);

    TNamesPage *Names() const { return m_names; }
    TGenusSpeciesPage *GenusSpecies() const { return m_genusSpecies; }
    TKeywordPage *Keyword() const { return m_keyword; }
    TCommonNamePage *CommonName() const { return m_common; }
    TNumberListPage *PlantNumbers() const { return m_plantNumbers; }
    TNumberListPage *Growers() const { return m_growers; }
    TSoundsLikePage *SoundsLike() const { return m_soundsLike; }

    // After the database was (re)loaded: genera, families and counts.
    void DatabaseLoaded();
    // After a reset or a run: every view from the model.
    void RefreshAll();
    // The menu's "subsp."/"ssp." changed: the found species are listed again
    // and the clipboard transfer writes the new spelling.
    void SubspeciesChanged(bool subsp);
    // Listens for names sent by other programs; `commonPageShowing` tells
    // whether the Common Name page is in front.
    bool ListenForSentNames(std::function<bool()> commonPageShowing, const QString &serverName = QString());

Q_SIGNALS:
    void startSearch();           // Enter in a box that starts a search
    void keyPressed();            // any key in the boxes: "Full Reset" enabled
    void genusSpeciesRequested(); // "Transfer" on the Sounds Like page
    void soundsLikeRequested();   // "Try "Sounds Like!"" on the Genus+Species page

private:
    TNamesSearchPages &m_model;
    TPlantDatabase &m_db;
    TNamesPage *m_names = nullptr;
    TGenusSpeciesPage *m_genusSpecies = nullptr;
    TKeywordPage *m_keyword = nullptr;
    TCommonNamePage *m_common = nullptr;
    TNumberListPage *m_plantNumbers = nullptr;
    TNumberListPage *m_growers = nullptr;
    TSoundsLikePage *m_soundsLike = nullptr;
    TCommonNameServer *m_server = nullptr;
};
