// TCompareDialog: "Compare Plants", chosen plants side by side. It shows a
// table the core made (core/info/PlantCompare.h): one column per plant, one
// row per part of the description, rows where the plants differ marked with
// "*" before their label and a tinted background. "Only Differences" hides
// the rest; Copy puts the table on the clipboard as tab-separated text; the
// prints, the PDF and the CSV file go through the hooks the main window gives
// (the print processor, the program's file questions).
#pragma once

#include "core/info/PlantCompare.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;

class TCompareDialog : public QDialog {
    Q_OBJECT
public:
    struct tHooks {
        // ptPrinter (0) or ptPdf (2): the table's page through the print processor.
        std::function<void(const tCompareTable &table, bool onlyDifferences, int target)> Print;
        std::function<void(const tCompareTable &table, bool onlyDifferences)> SaveCsv;
        std::function<void(int plant)> ShowPlant; // a double click on a column's heading
    };

    explicit TCompareDialog(QWidget *parent = nullptr);

    void SetHooks(tHooks hooks) { m_hooks = std::move(hooks); }
    void SetTable(const tCompareTable &table);
    const tCompareTable &Table() const { return m_table; }
    bool OnlyDifferences() const;
    QTableWidget *Grid() const { return m_grid; }

    // The tallest a row grows: kMaxRowLines lines of its wrapped cells.
    static constexpr int kMaxRowLines = 6;
    int MaxRowHeight() const;

    // Whether a shown row is marked as differing.
    static bool RowMarked(const QTableWidget *grid, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void fitRows();

    tCompareTable m_table;
    tHooks m_hooks;
    QLabel *m_summary = nullptr;
    QTableWidget *m_grid = nullptr;
    QCheckBox *m_only = nullptr;
};
