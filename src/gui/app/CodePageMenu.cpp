/*
 * Builds the text code page menu as one exclusive group of checkable entries: "As the tables say"
 * first, then one entry for each common page that TDBFCodePage recognises by number. Every click
 * goes through choose, which hands a changed value to the host's Choose and then calls Sync. Sync
 * re-derives the checked entry from the host's stored preference on construction and each time the
 * menu is about to show. The menu holds no choice of its own: the preference, the tables' driver
 * byte and the way entries are made all come from the host callbacks.
 */
#include "gui/app/CodePageMenu.h"

#include "core/dbf/CodePageNames.h"
#include "core/dbf/DBFCodePage.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Example: 1252 gives "CodePage1252". Sync finds entries by this name, so the constructor and Sync
// must build it the same way.
QString actionName(int number) { return QStringLiteral("CodePage%1").arg(number); }

} // namespace

// The menu is the QObject parent, so this object is destroyed with the menu.
TCodePageMenu::TCodePageMenu(QMenu *menu, tCodePageMenuHost host) : QObject(menu), m_menu(menu), m_host(std::move(host))
{
    auto *group = new QActionGroup(menu);
    m_tables = m_host.AddCheck(menu, QStringLiteral("As the tables say"), QStringLiteral("CodePageTables1"));
    group->addAction(m_tables);
    // An empty string stands for "follow each table's driver byte".
    connect(m_tables, &QAction::triggered, this, [this] { choose(QString()); });
    menu->addSeparator();
    for (const int number : CommonCodePages()) {
        bool known = false;
        const TDBFCodePage page = TDBFCodePage::ForName(QString::number(number), &known);
        // Numbers that ForName does not recognise get no entry rather than a wrong one.
        if (!known)
            continue;
        QAction *a = m_host.AddCheck(menu, CodePagePlainName(page), actionName(number));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, number] { choose(QString::number(number)); });
    }
    connect(menu, &QMenu::aboutToShow, this, &TCodePageMenu::Sync);
    Sync();
}

void TCodePageMenu::Sync()
{
    const int driver = m_host.TablesDriver();
    // A value outside 0 to 255, such as -1, is looked up as driver 0 instead of being cut to a
    // byte.
    const TDBFCodePage said = TDBFCodePage::ForDriver(driver < 0 || driver > 0xFF ? 0 : std::uint8_t(driver));
    m_tables->setText(QStringLiteral("As the tables say (%1)").arg(CodePagePlainName(said)));
    const QString value = m_host.Chosen().trimmed();
    bool known = false;
    const TDBFCodePage chosen = TDBFCodePage::ForName(value, &known);
    QAction *checked = m_tables;
    // An empty or unrecognised preference leaves the tables entry checked.
    if (known && !value.isEmpty()) {
        checked = m_menu->findChild<QAction *>(actionName(chosen.Number()));
        if (!checked) {
            // A page set in the preferences file that the list does not offer.
            checked = m_host.AddCheck(m_menu, CodePagePlainName(chosen), actionName(chosen.Number()));
            m_tables->actionGroup()->addAction(checked);
            // The new entry is added to the same group so that it stays exclusive, and it sends
            // back the preference text it was made from.
            connect(checked, &QAction::triggered, this, [this, value] { choose(value); });
        }
    }
    // The action group is exclusive, so checking one entry unchecks the one checked before.
    checked->setChecked(true);
}

void TCodePageMenu::choose(const QString &codePage)
{
    // Choosing the entry already in force does not reload the tables. The return value of Choose
    // is not used: Sync reads the preference again, so a refused choice leaves the earlier entry
    // checked.
    if (codePage != m_host.Chosen().trimmed())
        m_host.Choose(codePage);
    Sync();
}
