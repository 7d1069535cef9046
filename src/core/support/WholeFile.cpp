/*
 * Writes through QSaveFile in three steps, open, write and commit, each checked. Every failure
 * goes through fail, which records errno, discards the temporary file and builds the sentence with
 * WriteFailureSentence.
 */
#include "core/support/WholeFile.h"

#include "core/support/WriteCause.h"

#include <QSaveFile>

#include <cerrno>

bool WriteFileWhole(const QString &fileName, const QByteArray &data, QString *error, int *systemError)
{
    QSaveFile file(fileName);
    // errno is cleared first, so a failure that sets no errno reports 0.
    errno = 0;
    auto fail = [&](const QString &why) {
        const int err = errno; // before anything else can change it
        if (systemError)
            *systemError = err;
        file.cancelWriting();
        if (error)
            *error = WriteFailureSentence(fileName, err, why);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(data) != data.size())
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("The file was not written whole."));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
