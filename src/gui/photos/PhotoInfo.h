// "Photograph Information": who supplied the photo on show and what file it
// is. Filled from one information text, it counts down 18 seconds and then
// fades out; every way of closing it fades it.
#pragma once

#include "core/photos/PhotoInfoText.h"

#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <functional>

class TPhotoLoader;

class TPhotoInfo : public QWidget {
    Q_OBJECT
public:
    explicit TPhotoInfo(TPhotoLoader *loader, QWidget *parent = nullptr);

    void InfoDialog(const QString &infoString);
    void CloseInfoDialog();

    // Opening a web address and a new mail (with its subject).
    std::function<void(const QString &url)> WebCall;
    std::function<void(const QString &to, const QString &subject)> MailCall;

    // For the tests: the label of a field by its object name, the rows used.
    QLabel *Field(const QString &objectName) const { return findChild<QLabel *>(objectName); }
    int RowsUsed() const { return m_rowsUsed; }
    int ExtraLines() const { return m_extraLines; }
    bool Fading() const { return m_fade.isActive(); }
    bool CountingDown() const { return m_timeout.isActive(); }
    QProgressBar *TimeoutBar() const { return m_bar; }
    void WebEmailClick(int row);
    void PbarClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a click on the row opens; empty: nothing.
    QString rowTarget(int row) const;
    void startFade();
    void fadeTick();
    void timeoutTick();
    QLabel *label(QWidget *parent, const QString &name, int left, int top, const QString &hint = {});

    TPhotoLoader *m_loader;
    QWidget *m_namePanel, *m_webPanel, *m_infoPanel;
    QLabel *m_thumb;
    QLabel *m_plNo, *m_plant, *m_altPlant, *m_relatedNote, *m_from, *m_extra;
    QList<QLabel *> m_rowTitles, m_rowValues;
    QList<tInfoRowKind> m_rowKinds;
    QLabel *m_size, *m_image, *m_sizeAR, *m_imageAR, *m_sizeARTitle, *m_imageARTitle;
    QLabel *m_path, *m_file, *m_date, *m_bytes;
    QProgressBar *m_bar;
    QTimer m_timeout, m_fade;
    int m_rowsUsed = 0, m_extraLines = 0, m_count = 0;
    int m_level = 255, m_step = 35;
    int m_baseWidth = 0, m_baseInfo = 0, m_baseName = 0;
};
