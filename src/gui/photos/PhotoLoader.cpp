#include "gui/photos/PhotoLoader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

TPhotoLoader::TPhotoLoader(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<tPhotoImage>("tPhotoImage");
    m_pool.setMaxThreadCount(2);
    // Cost in kilobytes of decoded picture: about eight shown photos.
    m_cache.setMaxCost(8 * 4 * 1000 * 1000 / 1024);
}

TPhotoLoader::~TPhotoLoader() { m_pool.waitForDone(); }

QString TPhotoLoader::key(const QString &file, const QSize &box) const
{
    // A changed file (edited in place) is decoded again.
    const QFileInfo info(file);
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(file)
        .arg(box.width())
        .arg(box.height())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

void TPhotoLoader::remember(const QString &k, const tPhotoImage &image)
{
    if (!image.ok())
        return;
    const int cost = std::max<qsizetype>(1, image.image.sizeInBytes() / 1024);
    m_cache.insert(k, new tPhotoImage(image), cost);
}

tPhotoImage TPhotoLoader::LoadNow(const QString &file, const QSize &box)
{
    const QString k = key(file, box);
    if (const tPhotoImage *hit = m_cache.object(k))
        return *hit;
    tPhotoImage img = LoadPhotoImage(file, box);
    remember(k, img);
    return img;
}

quint64 TPhotoLoader::Request(const QString &file, const QSize &box)
{
    const quint64 ticket = ++m_next;
    const QString k = key(file, box);
    if (const tPhotoImage *hit = m_cache.object(k)) {
        Q_EMIT Loaded(ticket, file, *hit);
        return ticket;
    }
    QPointer<TPhotoLoader> self(this);
    m_pool.start([self, ticket, file, box, k] {
        tPhotoImage img = LoadPhotoImage(file, box);
        // The pool is waited for in the destructor, so the object outlives
        // this call; the queued call runs on the window's thread.
        QMetaObject::invokeMethod(
            self.data(),
            [self, ticket, file, k, img] {
                if (!self)
                    return;
                self->remember(k, img);
                Q_EMIT self->Loaded(ticket, file, img);
            },
            Qt::QueuedConnection);
    });
    return ticket;
}
