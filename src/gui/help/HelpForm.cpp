#include "gui/help/HelpForm.h"

#include "core/help/HelpContexts.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kNamespace = QStringLiteral("plantora.help");
const QString kFolder = QStringLiteral("doc");

// The user's own collection in their cache folder, naming the shipped
// documentation file: the search index is written beside the collection, and
// the program's folder may be one the user cannot write to. Empty when the
// documentation file is missing or the cache folder cannot be written.
QString userCollection(const QString &shippedCollection)
{
    const QFileInfo shipped(shippedCollection);
    const QString docs = shipped.absolutePath() + QLatin1Char('/') + shipped.completeBaseName() + QStringLiteral(".qch");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!QFileInfo(docs).isFile() || cache.isEmpty())
        return {};
    const QString folder = cache + QStringLiteral("/help");
    if (!QDir().mkpath(folder))
        return {};
    const QString collection = folder + QLatin1Char('/') + shipped.completeBaseName() + QStringLiteral(".qhc");
    QHelpEngineCore core(collection);
    core.setReadOnly(false);
    if (!core.setupData())
        return {};
    // A program moved or updated since: the collection follows it.
    const QString space = QHelpEngineCore::namespaceName(docs);
    if (space.isEmpty())
        return {};
    const QString registered = core.documentationFileName(space);
    if (QFileInfo(registered).canonicalFilePath() != QFileInfo(docs).canonicalFilePath()) {
        if (!registered.isEmpty())
            core.unregisterDocumentation(space);
        if (!core.registerDocumentation(docs))
            return {};
    }
    return collection;
}
} // namespace

THelpBrowser::THelpBrowser(QHelpEngine *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine)
{
    // The browser would hand every link that is not a local file, the
    // pages' own qthelp links too, to the desktop's browser, which cannot
    // open them: the pages are followed here and only web and mail links go
    // out.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("qthelp"))
            setSource(url);
        else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                 || scheme == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    });
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

QUrl THelpForm::PageUrl(const QString &page)
{
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    QUrl url(QStringLiteral("qthelp://%1/%2/%3").arg(kNamespace, kFolder, hash < 0 ? page : page.left(hash)));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

THelpForm::THelpForm(const QString &collectionFile, QWidget *parent) : QWidget(parent, Qt::Window), m_home(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Plantora Help"));
    setProperty("helpContext", int(HelpContext::Contents));
    resize(900, 640);

    const QString own = userCollection(collectionFile);
    m_engine = new QHelpEngine(own.isEmpty() ? collectionFile : own, this);
    // Without a collection of the user's own, the shipped one is only read.
    m_engine->setReadOnly(own.isEmpty());
    m_valid = m_engine->setupData() && m_engine->registeredDocumentations().contains(kNamespace);

    m_browser = new THelpBrowser(m_engine);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));

    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setShortcut(QKeySequence::Back);
    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    QAction *contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"));
    contents->setObjectName(QStringLiteral("HelpHome"));
    QAction *closeHelp = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    closeHelp->setObjectName(QStringLiteral("HelpClose"));
    connect(closeHelp, &QAction::triggered, this, &QWidget::close);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(contents, &QAction::triggered, this, [this] { ShowContext(HelpContext::Contents); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    m_sidebar = new QTabWidget;
    m_sidebar->setObjectName(QStringLiteral("HelpSidebar"));
    QHelpContentWidget *contentList = m_engine->contentWidget();
    contentList->setObjectName(QStringLiteral("HelpContents"));
    m_sidebar->addTab(contentList, QStringLiteral("Contents"));
    connect(contentList, &QHelpContentWidget::linkActivated, m_browser,
            [this](const QUrl &url) { m_browser->setSource(url); });
    // The contents open one level deep, so the topics show at once.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contentList,
            [contentList] { contentList->expandToDepth(0); });

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    auto *lookFor = new QLineEdit;
    lookFor->setObjectName(QStringLiteral("HelpIndexFilter"));
    lookFor->setPlaceholderText(QStringLiteral("Look for..."));
    QHelpIndexWidget *index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(index, 1);
    m_sidebar->addTab(indexPage, QStringLiteral("Index"));
    connect(lookFor, &QLineEdit::textChanged, index, [index](const QString &text) { index->filterIndices(text); });
    connect(lookFor, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { m_browser->setSource(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink> &links, const QString &) {
        if (!links.isEmpty())
            m_browser->setSource(links.first().url);
    });

    auto *searchPage = new QWidget;
    buildSearch(searchPage);
    m_sidebar->addTab(searchPage, QStringLiteral("Search"));

    auto *split = new QSplitter;
    split->addWidget(m_sidebar);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 660});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    connect(m_browser, &QTextBrowser::sourceChanged, this, [this, contentList](const QUrl &url) {
        const QModelIndex at = contentList->indexOf(url);
        if (at.isValid())
            contentList->setCurrentIndex(at);
    });
}

THelpForm::~THelpForm() = default;

void THelpForm::buildSearch(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    QHelpSearchEngine *search = m_engine->searchEngine();
    QHelpSearchQueryWidget *query = search->queryWidget();
    query->setObjectName(QStringLiteral("HelpSearchQuery"));
    QHelpSearchResultWidget *results = search->resultWidget();
    results->setObjectName(QStringLiteral("HelpSearchResults"));
    layout->addWidget(query);
    layout->addWidget(results, 1);
    connect(query, &QHelpSearchQueryWidget::search, this, [this, search, query] {
        // The index is built on the first search of a run, beside the
        // collection in the user's cache folder.
        if (!m_indexed) {
            m_indexed = true;
            connect(
                search, &QHelpSearchEngine::indexingFinished, search,
                [search, query] { search->search(query->searchInput()); }, Qt::SingleShotConnection);
            search->reindexDocumentation();
            return;
        }
        search->search(query->searchInput());
    });
    connect(results, &QHelpSearchResultWidget::requestShowLink, m_browser,
            [this](const QUrl &url) { m_browser->setSource(url); });
}

bool THelpForm::HasPage(const QString &page) const { return m_valid && m_engine->findFile(PageUrl(page)).isValid(); }

QByteArray THelpForm::PageData(const QString &page) const
{
    if (!HasPage(page))
        return {};
    QUrl url = PageUrl(page);
    url.setFragment(QString());
    return m_engine->fileData(url);
}

bool THelpForm::ShowPage(const QString &page)
{
    if (!HasPage(page))
        return false;
    m_browser->setSource(PageUrl(page));
    return true;
}

bool THelpForm::ShowContext(int context) { return ShowPage(HelpContextPage(context)); }

QString THelpForm::CurrentPage() const { return m_browser->source().fileName(); }

void THelpForm::rehome(QWidget *owner)
{
    if (!owner || parentWidget() == owner)
        return;
    // A new owner hides the window: it comes back where it was.
    const bool shown = isVisible();
    const QRect at = geometry();
    setParent(owner, windowFlags() | Qt::Window);
    setGeometry(at);
    if (shown)
        show();
}

void THelpForm::ShowAbove(QWidget *asking)
{
    if (asking && asking->window() == this)
        asking = nullptr;
    if (asking)
        asking = asking->window();
    if (asking != m_asking) {
        if (m_asking)
            m_asking->removeEventFilter(this);
        m_asking = asking;
        if (asking)
            asking->installEventFilter(this);
    }
    // Owned by the question that waits for its answer, help is not blocked by
    // it, and being an ordinary window it does not block the question either:
    // both can be used, in any order.
    rehome(asking ? asking : m_home.data());
    show();
    raise();
    activateWindow();
}

void THelpForm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes help as it closes the program's dialogs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool THelpForm::eventFilter(QObject *watched, QEvent *event)
{
    // The question answered: the program's other windows are free again,
    // and help stays open beside them.
    if (watched == m_asking && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        m_asking->removeEventFilter(this);
        m_asking = nullptr;
        // Back to the main window before the question goes, taking its
        // children with it.
        rehome(m_home.data());
    }
    return QWidget::eventFilter(watched, event);
}
