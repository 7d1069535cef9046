// StyleManager: the registered looks of the program, the toolkit's own styles
// plus the style sheets of the "*.vsf" files, and the one that is active.
#pragma once

#include "core/shell/SkinStyles.h"

#include <QList>
#include <QString>
#include <QStringList>

class TStyleManager {
public:
    TStyleManager();

    // Loads every valid "*.vsf" file of folder whose name is not yet
    // registered; returns the invalid files.
    QStringList LoadStyleFolder(const QString &folder);
    QStringList RegisteredNames() const; // sorted, without duplicates
    bool IsRegistered(const QString &name) const;

    // The name of the built-in default look (the look of an empty name).
    static QString DefaultLookName();
    // Activates a look; an empty name is the built-in default look.
    bool Activate(const QString &name);
    QString ActiveName() const { return m_active; }
    // The look the program started in kept, Fusion drawn by TFrameStyle.
    void KeepStartLook();

private:
    QStringList m_builtIn;
    QList<tStyleFile> m_files;
    QString m_active;
};
