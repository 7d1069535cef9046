#include "core/support/WholeFile.h"

#include <QSaveFile>

bool WriteFileWhole(const QString &fileName, const QByteArray &data, QString *error)
{
    QSaveFile file(fileName);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(data) != data.size())
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("The file was not written whole."));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
