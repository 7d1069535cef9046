/*
 * Keeps the list of looks: the toolkit's style keys, read once at construction, plus the
 * style-sheet files loaded from folders, and applies one of them to the application. Built-in
 * looks are set as styles made by TFrameStyle, with any style sheet cleared. A file look is the
 * default Fusion look with the file's sheet laid over it.
 */
#include "gui/shell/StyleManager.h"

#include "gui/shell/FrameStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
const QString kDefaultLook = QStringLiteral("Fusion");
}

TStyleManager::TStyleManager() : m_builtIn(QStyleFactory::keys()) {}

// A file whose name matches an already registered look, in any case, is skipped, so a built-in
// name or an earlier file keeps its place.
QStringList TStyleManager::LoadStyleFolder(const QString &folder)
{
    QList<tStyleFile> styles;
    QStringList invalid;
    ScanStyleFolder(folder, styles, invalid);
    for (const tStyleFile &s : styles)
        if (!IsRegistered(s.name))
            m_files.append(s);
    return invalid;
}

QStringList TStyleManager::RegisteredNames() const
{
    QStringList names = m_builtIn;
    for (const tStyleFile &s : m_files)
        names << s.name;
    return SortedStyleNames(names);
}

bool TStyleManager::IsRegistered(const QString &name) const
{
    for (const QString &n : RegisteredNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TStyleManager::DefaultLookName() { return kDefaultLook; }

void TStyleManager::KeepStartLook()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app && TFrameStyle::IsFusion(app->style()) && !qobject_cast<TFrameStyle *>(app->style()))
        app->setStyle(TFrameStyle::Create(kDefaultLook));
}

// Names match in any case, and m_active records the key or file name as registered, not as it was
// passed. An unknown name, or a built-in key TFrameStyle cannot create, returns false and leaves
// the current look in place.
bool TStyleManager::Activate(const QString &name)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    if (name.isEmpty()) {
        app->setStyleSheet(QString());
        app->setStyle(TFrameStyle::Create(kDefaultLook));
        m_active.clear();
        return true;
    }
    for (const QString &key : m_builtIn)
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            QStyle *style = TFrameStyle::Create(key);
            if (!style)
                return false;
            app->setStyleSheet(QString());
            app->setStyle(style);
            m_active = key;
            return true;
        }
    for (const tStyleFile &s : m_files)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            app->setStyle(TFrameStyle::Create(kDefaultLook));
            app->setStyleSheet(s.sheet);
            m_active = s.name;
            return true;
        }
    return false;
}
