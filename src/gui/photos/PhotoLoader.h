// Decodes photos off the window's thread: a request is answered later by
// Loaded() on the window's thread, only the newest request of a caller
// counts, and the last few pictures are kept so that stepping back and forth
// through a plant's photos shows them at once.
#pragma once

#include "imaging/PhotoImage.h"

#include <QCache>
#include <QObject>
#include <QThreadPool>

class TPhotoLoader : public QObject {
    Q_OBJECT
public:
    explicit TPhotoLoader(QObject *parent = nullptr);
    ~TPhotoLoader() override;

    // Asks for `file` fitted into `box`; returns the request's ticket. A
    // cached picture is answered at once (before this returns).
    quint64 Request(const QString &file, const QSize &box);
    // The same, decoded on the caller's thread (thumbnails, the info dialog).
    tPhotoImage LoadNow(const QString &file, const QSize &box);
    // Waits for every decode in flight (tests, shutdown).
    void WaitForDone() { m_pool.waitForDone(); }
    int CachedCount() const { return m_cache.count(); }

Q_SIGNALS:
    void Loaded(quint64 ticket, const QString &file, const tPhotoImage &image);

private:
    QString key(const QString &file, const QSize &box) const;
    void remember(const QString &key, const tPhotoImage &image);

    QThreadPool m_pool;
    QCache<QString, tPhotoImage> m_cache;
    quint64 m_next = 0;
};
