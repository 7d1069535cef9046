// File > Text Code Page: the code page the database's text is read in, for a
// database whose tables name the wrong one. "As the tables say" follows each
// table's language driver byte (the one the plant names table gives is shown
// beside it); any other entry reads every table in that page. The entries
// name the pages as a gardener knows them: "Western European (Windows-1252)".
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

struct tCodePageMenuHost {
    std::function<QString()> Chosen;          // the preference "CodePage": "" or "1252", "437", ...
    std::function<int()> TablesDriver;        // the plant names table's language driver byte: what "the tables say"
    // Sets the preference, keeps it and loads the tables again; false when
    // the program could not (a search running, a note the user keeps).
    std::function<bool(const QString &)> Choose;
    // A checkable entry the window can find by its object name.
    std::function<QAction *(QMenu *, const QString &caption, const QString &name)> AddCheck;
};

class TCodePageMenu : public QObject {
public:
    TCodePageMenu(QMenu *menu, tCodePageMenuHost host);

    // The entries as the preference and the tables now say.
    void Sync();

private:
    void choose(const QString &codePage);

    QMenu *m_menu;
    tCodePageMenuHost m_host;
    QAction *m_tables = nullptr;
};
