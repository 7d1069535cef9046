// GrowersView: the window side of the grower list. It loads the grower titles
// with every database, answers the Growers page's search (listings on the
// Log/Errors page and, when chosen, in the Summary List), gives the Summary
// List the grower numbers of "Include Grower No's", and the Selected Plant
// page its suppliers: the "Supplier(s)" button, "Attach Suppliers" and the
// "Supplier(s) of this Plant" dialog with its countdown bar.
#pragma once

#include "core/search/GrowerList.h"

#include <QDialog>
#include <QObject>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QTextEdit;
class TLogPage;
class QTimer;
class TInfoForm;
class TNamesSearchPages;
class TNumberListPage;
class TPlantDatabase;
class TStatusHost;
class TSummaryList;
struct tPlantInfo;

// The supplier dialog: the suppliers of one plant or all growers, closed by
// its countdown (one step every 50 ms up to 133, about 6.7 s). A click on the
// bar pauses or resumes the count; a double click starts it again at 1 and
// pauses or resumes.
class TSuppliersDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSuppliersDialog(QWidget *parent = nullptr);

    // The two views; the suppliers view shows first.
    void SetContents(const std::vector<tGrowerLine> &suppliers, const QStringList &allGrowers);
    // The suppliers view, the count from 0 and running.
    void Start();
    int Position() const;
    bool Paused() const { return m_paused; }
    bool ShowingAll() const { return m_showingAll; }
    static constexpr int kSteps = 133;
    static constexpr int kStepMs = 50;

    void AllActiveClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSuppliers();
    void showAll();
    void tick();

    QTextEdit *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_allActive = nullptr;
    QTimer *m_timer = nullptr;
    std::vector<tGrowerLine> m_suppliers;
    QStringList m_all;
    bool m_paused = false;
    bool m_showingAll = false;
};

// What the grower view needs of the main window.
struct tGrowersWindow {
    std::function<TLogPage *()> LogEdit; // the Log/Errors page
    std::function<void()> MarkLogTab;     // its tab marked as holding news
    std::function<void()> ShowLog;        // the page shown and brought to the front
    std::function<bool()> BestRelated;    // "Best Related Description"
    std::function<QWidget *()> DialogParent;
};

class TGrowersView : public QObject {
    Q_OBJECT
public:
    TGrowersView(TPlantDatabase &db, TStatusHost &host, TSummaryList &summary, TNamesSearchPages &names,
                 TNumberListPage *page, TInfoForm *info, tGrowersWindow window, QObject *parent = nullptr);
    ~TGrowersView() override;

    // The titles of the database now loaded; the Growers page's count, the
    // Summary List's grower numbers and the Selected Plant page's supplier
    // controls follow.
    void DatabaseLoaded();
    TGrowerList &List() { return *m_list; }

    // ShowGrowers: 0 the Selected Plant page only, 1 the dialog only, any
    // other value both.
    void ShowGrowers(const tPlantInfo &plant, int showMode);
    // The dialog while it is open (tests and the demonstration close it).
    TSuppliersDialog *Dialog() const { return m_dialog; }

private:
    bool listGrower(int grower, bool preClear);
    void finished(bool listed);

    TPlantDatabase &m_db;
    TStatusHost &m_host;
    TSummaryList &m_summary;
    TNamesSearchPages &m_names;
    TNumberListPage *m_page;
    TInfoForm *m_info;
    tGrowersWindow m_window;
    std::unique_ptr<TGrowerList> m_list;
    TSuppliersDialog *m_dialog = nullptr;
};
