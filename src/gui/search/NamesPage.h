// The Names page of the Normal Search and the Genus+Species (F5) quick page:
// views over TNamesSearchPages.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TNamesCheckList;
class TNamesHistoryCombo;
class TNamesSearchPages;
class TPrompts;

// A genus or family check list with Include/Exclude, Enable, count and Clear.
class TNamesCheckListView : public QWidget {
    Q_OBJECT
public:
    TNamesCheckListView(TNamesCheckList &model, const QString &prefix, const QString &title, QWidget *parent = nullptr);
    void Refresh(); // items, checks, options, count
    QListWidget *List() const { return m_list; }
    QLabel *CountLabel() const { return m_count; }
    QMenu *PopupMenu() const { return m_menu; }
    void SetTitle(const QString &title); // "Genera (%d)", "Families (%d)"
    void ResetBtnClick(); // "Clear"
    void BoxDblClick(int row);

private:
    void recount();
    void redraw();

    TNamesCheckList &m_model;
    QString m_title;
    class QGroupBox *m_group = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_count = nullptr;
    QRadioButton *m_inc = nullptr;
    QRadioButton *m_exc = nullptr;
    QCheckBox *m_enable = nullptr;
    QMenu *m_menu = nullptr;
    bool m_refreshing = false;
};

class TNamesPage : public QWidget {
    Q_OBJECT
public:
    TNamesPage(TNamesSearchPages &model, QWidget *parent = nullptr);
    void Refresh();
    void ClearAllButton1Click();
    void EnableAll3Click();
    void DisableAll3Click();
    void SpeciesEraseBtnClick();
    void SynEraseBtnClick();

    TNamesCheckListView *GenusView() const { return m_genus; }
    TNamesCheckListView *FamilyView() const { return m_family; }

Q_SIGNALS:
    void keyPressed();

private:
    TNamesSearchPages &m_model;
    TNamesCheckListView *m_genus = nullptr;
    TNamesCheckListView *m_family = nullptr;
    TNamesHistoryCombo *m_species = nullptr;
    TNamesHistoryCombo *m_synonym = nullptr;
    QCheckBox *m_enableSpecies = nullptr;
    QCheckBox *m_enableSynonym = nullptr;
};

class TGenusSpeciesPage : public QWidget {
    Q_OBJECT
public:
    TGenusSpeciesPage(TNamesSearchPages &model, TPrompts &prompts, QWidget *parent = nullptr);

    // The found-species list: built by `build` (the species of the genus and
    // the label), only when `allowed` says so (run idle or stopped and this
    // page showing). Requests are queued for idle time and not queued twice.
    using tSpeciesListBuilder = std::function<void(const QString &genus, QStringList &species, QString &label)>;
    void SetSpeciesListBuilder(tSpeciesListBuilder build, std::function<bool()> allowed);
    void QueueSpeciesList();
    void RebuildSpeciesList(); // the queued work, also for tests

    void Refresh();                  // the genera and the controls from the model
    // The genera of a (re)loaded database; the found-species list starts again.
    void SetGenera(const QStringList &genera);
    void QuickGenusBoxChange(int index);
    void IgnoreQuickGenusBoxClick(); // controls that follow "Ignore"
    void QuickSpeciesEraseButtonClick();
    void QuickSpeciesListBoxClick();
    void XferBtnClick();
    void ClipBoardNameButtonClick();
    void QuickSpeciesEnterButtonClick();

    bool SubspFormat = true; // the menu's "subsp." spelling, for the clipboard name

    QComboBox *QuickGenusBox() const { return m_genus; }
    TNamesHistoryCombo *QuickSpeciesBox() const { return m_species; }
    QListWidget *SpeciesList() const { return m_list; }
    QLabel *SpeciesListLabel() const { return m_listLabel; }
    bool SpeciesListQueued() const { return m_queued; }

Q_SIGNALS:
    void startSearch();
    void soundsLikeRequested(); // SoundsLikeDivertBtnClick
    void keyPressed();

private:
    TNamesSearchPages &m_model;
    TPrompts &m_prompts;
    QComboBox *m_genus = nullptr;
    QLabel *m_generaCount = nullptr;
    TNamesHistoryCombo *m_species = nullptr;
    QCheckBox *m_startsWith = nullptr;
    QCheckBox *m_ignore = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_listLabel = nullptr;
    QLabel *m_modeLabel = nullptr;
    QPushButton *m_enter = nullptr;
    QToolButton *m_xfer = nullptr;
    QPushButton *m_clipboard = nullptr;
    tSpeciesListBuilder m_build;
    std::function<bool()> m_allowed;
    bool m_queued = false;
    bool m_refreshing = false;
};
