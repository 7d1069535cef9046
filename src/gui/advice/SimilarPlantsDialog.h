// TSimilarPlantsDialog: "Plants Like This", the plants most like the plant on
// the Selected Plant page, best first, with their similarity and the boxes
// they share and differ in (core/index/PlantSimilarity.h). A double click
// asks for the plant to be shown; "Copy to Summary List" asks for the list to
// be written there. The window decides nothing itself.
#pragma once

#include "core/index/PlantSimilarity.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTreeWidget;
class TCriteriaBoxes;

class TSimilarPlantsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSimilarPlantsDialog(QWidget *parent = nullptr);

    // heading: "Plants like #2 Acacia baileyana"; names: plant number to name.
    void SetAnswer(const tSimilarAnswer &answer, const QString &heading, const QString &filters,
                   const TCriteriaBoxes &boxes, const std::function<QString(int)> &names);
    const tSimilarAnswer &Answer() const { return m_answer; }
    QTreeWidget *List() const { return m_list; }

Q_SIGNALS:
    void showPlant(int plant);
    void copyToSummary();

private:
    tSimilarAnswer m_answer;
    QLabel *m_heading = nullptr;
    QTreeWidget *m_list = nullptr;
};
