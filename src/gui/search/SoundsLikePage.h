// The Sounds Like (Shift+F5) quick page: the typed text, the mode and level
// controls, the GOOD/FAIR result lists with their pop-up menu, the codes
// shown, "Copy As "Genus species"" and "Transfer".
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TAppServices;
class TNamesHistoryCombo;
class TNamesSearchPages;
class TPlantDatabase;
class TPrompts;

class TSoundsLikePage : public QWidget {
    Q_OBJECT
public:
    TSoundsLikePage(TNamesSearchPages &model, TPlantDatabase &db, TAppServices &services, TPrompts &prompts,
                    QWidget *parent = nullptr);

    // "SoundexMin" and "SoundexMax" as read at start-up.
    void SetLevelRange(int lowest, int highest);

    void SoundsLikeEnterButtonClick();
    void SoundsLikeClearClick();
    void LikeListBoxDblClick(QListWidget *list);
    // The pop-up commands on a list.
    void CopySelected(QListWidget *list);
    void CopyAll(QListWidget *list);
    bool CopyAsGenusSpecies(bool quiet); // quiet: the step of "Transfer"
    void ClearSelection(QListWidget *list);
    void CopyToSoundsLikeBox(QListWidget *list);
    void GandSTransferButtonClick();
    void Refresh();

    QListWidget *GenusList() const { return m_genera; }
    QListWidget *SpeciesList() const { return m_species; }
    // The names nearest to the text by edit distance, closest first.
    QListWidget *ClosestList() const { return m_closest; }
    TNamesHistoryCombo *NameLikeBox() const { return m_box; }
    QMenu *PopupMenu() const { return m_menu; }

Q_SIGNALS:
    // "Transfer" put a valid name on the clipboard: the Genus+Species page
    // comes to the front and takes it.
    void transferRequested();
    void keyPressed();

private:
    void showResult();
    int checkLevel() const;

    TNamesSearchPages &m_model;
    TPlantDatabase &m_db;
    TAppServices &m_services;
    TPrompts &m_prompts;
    TNamesHistoryCombo *m_box = nullptr;
    QListWidget *m_genera = nullptr;
    QListWidget *m_species = nullptr;
    QLabel *m_generaLabel = nullptr;
    QLabel *m_speciesLabel = nullptr;
    QListWidget *m_closest = nullptr;
    QLabel *m_closestLabel = nullptr;
    QRadioButton *m_strict = nullptr;
    QRadioButton *m_relaxed = nullptr;
    QCheckBox *m_sxCheck = nullptr;
    QSpinBox *m_level = nullptr;
    QLabel *m_levelLabel = nullptr;
    QLineEdit *m_gCode = nullptr;
    QLineEdit *m_sCode = nullptr;
    QLineEdit *m_levelShown = nullptr;
    QMenu *m_menu = nullptr;
    QListWidget *m_menuList = nullptr;
    bool m_refreshing = false;
};
