// HelpForm: the program's help window. The pages are HTML compiled at build
// time into a help collection beside the program (the help file); the window
// shows them in a text browser, with the collection's contents, index and
// full-text search, and Back, Forward and Contents. It is opened on a page
// by help context number (core/help/HelpContexts.h).
//
// The window reads the pages through a collection of the user's own in their
// cache folder, which names the documentation file shipped beside the
// program; the full-text search keeps its index there, so it works whoever
// owns the program's folder. Where no such collection can be made, the
// shipped collection is opened read-only: help still shows, but the search
// has no index and finds nothing.
#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QKeyEvent;
class QTabWidget;
class QToolButton;

// A browser that reads the pages out of the help collection.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QHelpEngine *engine, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngine *m_engine;
};

class THelpForm : public QWidget {
    Q_OBJECT
public:
    // The namespace and folder of the pages inside the collection.
    static QUrl PageUrl(const QString &page);

    explicit THelpForm(const QString &collectionFile, QWidget *parent = nullptr);
    ~THelpForm() override;

    // True when the collection opened and holds the pages.
    bool IsValid() const { return m_valid; }
    // Whether the collection holds a page of that name.
    bool HasPage(const QString &page) const;
    // The page's text as the collection holds it (empty when missing).
    QByteArray PageData(const QString &page) const;
    // Shows a page ("vgsqContents.htm", an anchor may follow "#"); false when
    // the collection does not hold it.
    bool ShowPage(const QString &page);
    // Shows the page of a help context.
    bool ShowContext(int context);
    // The page shown, without the folder ("vgsqKeywordSearch.htm").
    QString CurrentPage() const;
    // Shows the window and brings it forward. Above a question or dialog that
    // waits for its answer (`asking`) it belongs to that question, so that it
    // can be read, scrolled and searched while the question stays open and
    // answerable; once that question closes, or asked from anywhere else, it
    // belongs to the main window again. Escape and Close close it.
    void ShowAbove(QWidget *asking);
    QWidget *Asking() const { return m_asking; }

    THelpBrowser *Browser() const { return m_browser; }
    QHelpEngine *Engine() const { return m_engine; }
    QTabWidget *Sidebar() const { return m_sidebar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildSearch(QWidget *page);
    void rehome(QWidget *owner);

    QHelpEngine *m_engine = nullptr;
    THelpBrowser *m_browser = nullptr;
    QTabWidget *m_sidebar = nullptr;
    bool m_valid = false;
    bool m_indexed = false;
    QPointer<QWidget> m_asking; // the question help is shown above
    QPointer<QWidget> m_home;   // the window that owns help when no question asks
};
