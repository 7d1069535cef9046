#include "MainUnit.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QWidget *page(const QString &objectName)
{
    auto *w = new QWidget;
    w->setObjectName(objectName);
    return w;
}
} // namespace

TQRYMainForm::TQRYMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("QRYMainForm"));
    setWindowTitle(QStringLiteral("Plantora"));

    m_modePages = new QTabWidget(this);
    m_modePages->setObjectName(QStringLiteral("ModePages"));
    m_modePages->setMovable(true);

    m_quickPages = new QTabWidget;
    m_quickPages->setObjectName(QStringLiteral("QuickPages"));
    m_quickPages->setMovable(true);
    for (const char *name : {"Basic (F4)", "Genus+Species (F5)", "Keyword (F6)", "Common Name (F7)",
                             "Plant Number (F8)", "Sounds Like (Shift+F5)", "Growers (Shift+F6)"})
        m_quickPages->addTab(page(QString::fromLatin1(name)), QString::fromLatin1(name));

    m_criteriaPages = new QTabWidget;
    m_criteriaPages->setObjectName(QStringLiteral("CriteriaPages"));
    m_criteriaPages->setMovable(true);
    for (const char *name : {"Form", "Names", "Sizes", "Flower", "Foliage", "Position", "Rainfall", "Uses",
                             "Habitat", "Origin"})
        m_criteriaPages->addTab(page(QString::fromLatin1(name)), QString::fromLatin1(name));

    m_modePages->addTab(m_quickPages, QStringLiteral("Quick Searches"));
    m_modePages->addTab(m_criteriaPages, QStringLiteral("Normal Search"));
    for (const char *name : {"Summary List", "Selected Plant", "Plant NoteBook", "Log/Errors", "Notes"})
        m_modePages->addTab(page(QString::fromLatin1(name)), QString::fromLatin1(name));

    setCentralWidget(m_modePages);
    resize(1024, 720);
}
