// MainUnit: the main window of the program.
#pragma once

#include <QMainWindow>

class QTabWidget;

class TQRYMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TQRYMainForm(QWidget *parent = nullptr);

    QTabWidget *ModePages() const { return m_modePages; }
    QTabWidget *QuickPages() const { return m_quickPages; }
    QTabWidget *CriteriaPages() const { return m_criteriaPages; }

private:
    QTabWidget *m_modePages = nullptr;
    QTabWidget *m_quickPages = nullptr;
    QTabWidget *m_criteriaPages = nullptr;
};
