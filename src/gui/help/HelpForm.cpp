#include "gui/help/HelpForm.h"

#include "core/help/HelpContexts.h"

#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kNamespace = QStringLiteral("plantora.help");
const QString kFolder = QStringLiteral("doc");
} // namespace

THelpBrowser::THelpBrowser(QHelpEngine *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine)
{
    setOpenExternalLinks(true);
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

THelpForm::THelpForm(const QString &collectionFile, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Plantora Help"));
    setProperty("helpContext", int(HelpContext::Contents));
    resize(900, 640);

    m_engine = new QHelpEngine(collectionFile, this);
    m_engine->setReadOnly(true);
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
        // The index is built on the first search of a run, into the
        // folder beside the collection when it may be written.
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
