// TBestNextPanel: the small "Best next" panel under the criteria pages. It
// shows the first five boxes of the ranking (core/index/BoxRanking.h) for the
// criteria as they stand, one line each, and asks for a box to be brought
// into view when its line is clicked, or when Return or Enter is pressed on
// the line the arrow keys reached. It holds no rule: the main window hands
// it the ranking each time the live counts change.
#pragma once

#include "core/index/BoxRanking.h"

#include <QFrame>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;

class TBestNextPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShown = 5;

    explicit TBestNextPanel(const QString &objectName, QWidget *parent = nullptr);

    // The ranking to show (the first kShown boxes); an empty one says that no
    // box is left that would split the plants listed now.
    void Show(const std::vector<tBoxRank> &ranked);
    // The box codes of the lines, top first.
    std::vector<std::uint8_t> Codes() const { return m_codes; }
    QListWidget *List() const { return m_list; }

Q_SIGNALS:
    void boxChosen(std::uint8_t code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int row);

    QLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
    std::vector<std::uint8_t> m_codes;
};
