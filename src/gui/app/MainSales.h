// MainSales: the window's sales mode ("Enable Sales Mode", "Show Sales Plants
// Only" and its tool button "Sales Only") and "Plant List Generation". The
// filters, leader lines and Run picture read the two menu checks; this unit
// keeps the menu, the button and the caption in line with them and says
// what changed.
#pragma once

#include <QObject>

class TQRYMainForm;

class TSalesControl : public QObject {
    Q_OBJECT
public:
    explicit TSalesControl(TQRYMainForm &form);

    // SalesMode1Click: after the check changed.
    void SalesMode1Click(bool on);
    // The sales items shown or hidden with the mode (also at start-up).
    void ApplySalesMode();
    // PlantList1Click: the plant list on the Log/Errors page and in a file
    // beside the logs; returns the file's name, empty when it was not written.
    QString PlantList1Click();

private:
    TQRYMainForm &m_form;
    bool m_explained = false; // the information box is shown once per program run
};
