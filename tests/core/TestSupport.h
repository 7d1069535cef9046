// Shared helpers of the core tests: temporary folders and small tables made
// with the project's own writer.
#pragma once

#include "core/dbf/DBFWriter.h"
#include "core/dbf/DBFEngine.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

inline QByteArray readFile(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes a table of the given kind into folder with the rows given as field
// texts in field order, through the engine's own slots.
inline void makeTable(TDBFEngine &engine, const QString &folder, int kind, const QList<DBFFieldDef> &fields,
                      const QList<QList<QByteArray>> &rows)
{
    ASSERT_EQ(DBFCreateTable(folder + "/" + DBFFileName(kind), fields, 2024, 5, 17), 0);
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadWrite(kind), 0);
    int n = 0;
    for (const auto &row : rows) {
        engine.BlankRecord(kind);
        for (int i = 0; i < row.size(); ++i)
            engine.PutField(kind, i + 1, row.at(i));
        ASSERT_EQ(engine.WriteRecord(kind, ++n), 0);
    }
    ASSERT_EQ(engine.Close(kind, n), 0);
}

} // namespace testsupport
