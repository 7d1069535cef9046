// ElidedLabel: a one-line label that never asks for more room than it is
// given. A text too long for its width is shown cut with "..." at the end
// (the whole text stays its text(), for whoever reads or copies it), so a
// long status line neither runs past the window's edge nor widens it.
#pragma once

#include <QLabel>

class TElidedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ ShownText)
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    // The text as drawn at the present width.
    QString ShownText() const;
    bool Elided() const { return ShownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
