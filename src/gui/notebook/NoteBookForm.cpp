/*
 * The notebook manager: a table of contents of plant pages on one tab, the selected plant's
 * description written into a read-only box on a second, and that plant's photos with a frame strip
 * on a third. m_toc holds the pages (rows from 1) and the selection; the grid, track bar, banners
 * and status panels are redrawn from it, with m_filling set while the code moves them so their
 * change signals don't select again. Showing a page runs SelectionCommon, then newSelection, which
 * starts a 250 ms timer whose findPhotos loads the photos; m_photoState goes from 1 (cleared) to 2
 * (waiting), then 3 (none) or 4 (shown). Files, prints and the main window are reached only
 * through m_prompts and the m_hooks callbacks, each checked before use.
 */
#include "gui/notebook/NoteBookForm.h"

#include "core/base/AppServices.h"
#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/notebook/NoteBookTransfer.h"
#include "core/notebook/TOCFile.h"
#include "core/search/SummaryList.h"
#include "core/shell/PrefsStore.h"
#include "gui/info/TextEditPage.h"
#include "gui/shell/GuiPrompts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Colours as the program keeps them ($BBGGRR).
QColor bgr(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// These go through bgr, so each is written in $BBGGRR order: 0x00112233, for example, would give
// red 0x33, green 0x22 and blue 0x11.
constexpr std::uint32_t kHeaderColour = 0x00C3B700;
constexpr std::uint32_t kSelectedColour = 0x00FF9933;
constexpr std::uint32_t kEvenColour = 0x00E8E8E8;

// updateButtons adds this to the print button's tooltip on every tab.
const char *const kPrintHintTail = " (Right-Click for ALL Print Functions)";

// Red with maroon shading while the TOC has unsaved changes, green otherwise; updateBanners gives
// both banners the same style.
QString bannerStyle(bool changed)
{
    return changed ? QStringLiteral("QLabel { color: red; font-weight: bold; border: 2px solid; "
                                    "border-color: red maroon maroon red; padding: 2px; }")
                   : QStringLiteral("QLabel { color: green; font-weight: bold; border: 2px solid; "
                                    "border-color: lime green green lime; padding: 2px; }");
}

} // namespace

// The order matters. buildLayout makes m_edit, which m_page wraps and whose font and DPI m_measure
// takes; the writer needs the measure; the tool bar and menu need the widgets; applyContentsFont
// needs page, measure and writer. ClearEntireNoteBook comes last because it needs the timer and
// every panel. m_toc starts from the database's plants.
TNoteBookForm::TNoteBookForm(TPlantDatabase &db, TAppServices &services, TPrompts &prompts, const TSummaryList &summary,
                             QWidget *parent)
    : QWidget(parent), m_db(db), m_services(services), m_prompts(prompts), m_summary(summary), m_toc(db.Plants())
{
    setObjectName(QStringLiteral("NoteBookForm"));
    setWindowTitle(QStringLiteral("Plant NoteBook Manager"));
    buildLayout();
    m_page = std::make_unique<TTextEditPage>(m_edit);
    // A DPI of 0 or less, as a widget may report before it is shown, falls back to 96.
    m_measure = std::make_unique<TFontMeasure>(m_edit->font(), m_edit->logicalDpiX() > 0 ? m_edit->logicalDpiX() : 96);
    m_writer = std::make_unique<TDescriptionWriter>(m_db, m_summary, *m_measure);
    // The writer only sees a RichPage; tab stops are set only when that page is the text-edit
    // page, and any other page is left as it is.
    m_writer->SetTabsSetter([](RichPage &page, const tDescrTabs &tabs) {
        if (auto *p = dynamic_cast<TTextEditPage *>(&page))
            p->SetTabStops(tabs);
    });
    buildToolBar();
    buildMenu();
    // One photo search per page shown, 250 ms after newSelection starts it. A new start restarts
    // the countdown, and the print paths stop the timer and call findPhotos at once so a print
    // never goes out before the search.
    m_photoTimer = new QTimer(this);
    m_photoTimer->setSingleShot(true);
    m_photoTimer->setInterval(250);
    connect(m_photoTimer, &QTimer::timeout, this, &TNoteBookForm::findPhotos);
    applyTOCFont();
    applyContentsFont();
    ClearEntireNoteBook();
}

TNoteBookForm::~TNoteBookForm() = default;

// Log lines get the prefix "n " and are written only while the LocalLog setting is on and a
// LocalLog hook is set.
void TNoteBookForm::log(const QString &text) const
{
    if (m_settings.LocalLog && m_hooks.LocalLog)
        m_hooks.LocalLog(QStringLiteral("n ") + text);
}

// --- layout -------------------------------------------------------------------

void TNoteBookForm::buildLayout()
{
    // Tool bar, tabs and status bar sit in one column, with the tabs taking the stretch;
    // applyToolBarLocation later moves the tool bar within this same layout.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("NoteBookToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(m_toolBar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("NoteBookTabs"));
    outer->addWidget(m_tabs, 1);

    // TOC
    auto *toc = new QWidget;
    toc->setObjectName(QStringLiteral("TOCTab"));
    auto *tocLayout = new QVBoxLayout(toc);
    tocLayout->setContentsMargins(2, 2, 2, 2);
    m_tocBanner = new QLabel(toc);
    m_tocBanner->setObjectName(QStringLiteral("TOCBanner"));
    m_tocBanner->setAlignment(Qt::AlignCenter);
    tocLayout->addWidget(m_tocBanner);
    // The grid starts with one row and refreshGrid sets the real count. Grid rows count from 0 and
    // TOC rows from 1, hence the row + 1 and row - 1 throughout.
    m_grid = new QTableWidget(1, TNoteBookTOC::kColumns, toc);
    m_grid->setObjectName(QStringLiteral("TOCgrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setMinimumSectionSize(1); // "Ph#" is a hair's width while hidden
    m_grid->horizontalHeader()->setToolTip(QStringLiteral("TOC: Click Column Header to Sort"));
    m_grid->setToolTip(QStringLiteral("TOC: Double-Click Item to View"));
    m_grid->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; background-color: %1; }")
                              .arg(bgr(kHeaderColour).name()));
    tocLayout->addWidget(m_grid, 1);
    m_tabs->addTab(toc, QStringLiteral("TOC"));
    // The selected row is drawn by the view in the notebook's colours; a
    // look set later (the one the user chose, set at start-up over the
    // widgets already made) polishes the table again and takes them away,
    // so they are given again then.
    paintGridSelection();
    m_grid->installEventFilter(this);
    // This only marks the row in the TOC and the status panels; the page itself is written on a
    // double click or when the Contents tab comes up. Changes made while m_filling is set
    // (refreshGrid moving the current cell) and a repeat of the selected row are ignored.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling && row >= 0 && row + 1 != m_toc.SelectedRow() && m_toc.Select(row + 1)) {
            updateStatus();
            ShowSelectionInMainStatus();
        }
    });
    // A row whose plant the database rejects does nothing; otherwise the page is written and the
    // Contents tab brought up.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (!m_db.IsValidPlantNo(m_toc.Page(row + 1).plant))
            return;
        SelectionCommon(row + 1);
        m_tabs->setCurrentIndex(tabContents);
    });
    // When the TOC sorts by that column, the grid is rebuilt and the TOC's selected row is
    // reselected and centred. A column the TOC refuses leaves everything as it was.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_toc.SortByColumn(column)) {
            log(QStringLiteral("NoteBook; Sort Column %1").arg(column));
            refreshGrid();
            setTOCgridSelection(m_toc.SelectedRow());
            updateBanners();
        }
    });
    // The grid and the contents box share the one notebook menu, opened where the click was.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(m_grid->viewport()->mapToGlobal(pos)); });

    // Contents
    m_contentsTab = new QWidget;
    m_contentsTab->setObjectName(QStringLiteral("ContentsTab"));
    auto *contentsLayout = new QVBoxLayout(m_contentsTab);
    contentsLayout->setContentsMargins(2, 2, 2, 2);
    m_contentsBanner = new QLabel(m_contentsTab);
    m_contentsBanner->setObjectName(QStringLiteral("ContentsBanner"));
    m_contentsBanner->setAlignment(Qt::AlignCenter);
    contentsLayout->addWidget(m_contentsBanner);
    // The page track bar: one step per page, its hint the page it points at.
    auto *trackRow = new QHBoxLayout;
    m_trackBar = new QSlider(Qt::Horizontal, m_contentsTab);
    m_trackBar->setObjectName(QStringLiteral("PageTrackBar"));
    // The range stays 1 to 1 until updateTrackBar sets the page count; each step is one page.
    m_trackBar->setRange(1, 1);
    m_trackBar->setPageStep(1);
    m_trackBar->setTickPosition(QSlider::TicksBelow);
    m_trackBar->setToolTip(QStringLiteral("Page #1"));
    // Moving the bar shows that page at once, except while the code itself sets the bar
    // (m_filling) or the bar already points at the selected row.
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int page) {
        m_trackBar->setToolTip(QStringLiteral("Page #%1").arg(page));
        if (!m_filling && page != m_toc.SelectedRow())
            SelectionCommon(page);
    });
    trackRow->addWidget(m_trackBar, 1);
    m_printAll = new QPushButton(QStringLiteral("Print All"), m_contentsTab);
    m_printAll->setObjectName(QStringLiteral("PrintAllButton"));
    m_printAll->setToolTip(QStringLiteral("Print the Entire NoteBook"));
    connect(m_printAll, &QPushButton::clicked, this, &TNoteBookForm::PrintEntireNoteBookClick);
    trackRow->addWidget(m_printAll);
    contentsLayout->addLayout(trackRow);
    // newSelection keeps the box read-only unless AllowEditing has set the allowEdit property.
    m_edit = new QTextEdit(m_contentsTab);
    m_edit->setObjectName(QStringLiteral("NoteBookEdit"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // Double clicks on the box's viewport are handled in eventFilter; the grid's viewport is
    // watched for resizes.
    m_edit->viewport()->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_edit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(m_edit->viewport()->mapToGlobal(pos)); });
    contentsLayout->addWidget(m_edit, 1);
    // A child of the Contents tab but outside its layout, so it floats over the text box where
    // placeThumb puts it. It stays hidden until a photo loads.
    m_thumb = new QLabel(m_contentsTab);
    m_thumb->setObjectName(QStringLiteral("ContentsThumb"));
    m_thumb->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_thumb->setLineWidth(2);
    m_thumb->setAlignment(Qt::AlignCenter);
    m_thumb->hide();
    m_contentsTab->installEventFilter(this);
    m_tabs->addTab(m_contentsTab, QStringLiteral("Contents"));

    // Image
    m_imageTab = new QWidget;
    m_imageTab->setObjectName(QStringLiteral("ImageTab"));
    auto *imageRow = new QHBoxLayout(m_imageTab);
    imageRow->setContentsMargins(2, 2, 2, 2);
    // The panel has no layout: sizeImage sets the image label's geometry itself, and the panel's
    // resizes reach eventFilter.
    m_imagePanel = new QWidget(m_imageTab);
    m_imagePanel->setObjectName(QStringLiteral("ImagePanel"));
    m_imagePanel->installEventFilter(this);
    m_imageLabel = new QLabel(m_imagePanel);
    m_imageLabel->setObjectName(QStringLiteral("NoteBookImage"));
    m_imageLabel->setScaledContents(true);
    imageRow->addWidget(m_imagePanel, 1);
    auto *stripBox = new QWidget(m_imageTab);
    auto *stripLayout = new QVBoxLayout(stripBox);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_noPhotos = new QLabel(QStringLiteral("No Photos"), stripBox);
    m_noPhotos->setAlignment(Qt::AlignCenter);
    stripLayout->addWidget(m_noPhotos);
    // The icons are 80 by 80 to match the small images insertFrameImages loads. The strip's row
    // number is the photo index used by m_photoIndex and stored in the TOC.
    m_strip = new QListWidget(stripBox);
    m_strip->setObjectName(QStringLiteral("NoteBookStrip"));
    m_strip->setViewMode(QListView::IconMode);
    m_strip->setFlow(QListView::TopToBottom);
    m_strip->setIconSize(QSize(80, 80));
    m_strip->setFixedWidth(110);
    stripLayout->addWidget(m_strip, 1);
    imageRow->addWidget(stripBox);
    // Choosing a frame loads that photo, except while the code fills or sets the strip, or when
    // that photo is already shown.
    connect(m_strip, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0 && row != m_photoIndex)
            insertPhotoImage(row);
    });
    m_tabs->addTab(m_imageTab, QStringLiteral("Image"));
    // The Image tab stays hidden until findPhotos finds at least one photo.
    showImageTab(false);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Pages added from elsewhere leave the contents empty until they are
        // looked at: the tab shows the selected page whenever it comes up.
        if (index == tabContents && m_page->IsEmpty() && m_toc.SelectedRow() >= 1)
            newSelection(m_toc.SelectedRow());
        // Each tab change recaptions the tool bar and shows or hides the thumbnail, which appears
        // only on the Contents tab.
        updateButtons();
        placeThumb();
    });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("NoteBookStatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    // A width of 0 makes the last panel stretch over the rest of the bar. The code sets panel 1 to
    // the plant number, 2 to the page status, 3 to the photo figures, 4 to the TOC file name and 5
    // to the plant name.
    const int widths[6] = {70, 90, 100, 150, 160, 0};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("NoteBookPanel%1").arg(i));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i] > 0)
            m_panels[i]->setMinimumWidth(widths[i]);
        m_statusBar->addWidget(m_panels[i], widths[i] > 0 ? 0 : 1);
    }
    outer->addWidget(m_statusBar);
}

void TNoteBookForm::buildToolBar()
{
    // Each tool bar action is kept in m_actions under its object name; updateButtons and the print
    // button's menu look them up again by those names.
    auto button = [this](const QString &caption, const QString &name, auto fn) {
        QAction *a = m_toolBar->addAction(caption);
        a->setObjectName(name);
        m_actions.insert(name, a);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    button(QStringLiteral("First Plant"), QStringLiteral("NBFirstButton"),
           [this] { Navigate(TNoteBookTOC::tStep::First); });
    button(QStringLiteral("Prev Plant"), QStringLiteral("NBPrevButton"),
           [this] { Navigate(TNoteBookTOC::tStep::Prev); });
    button(QStringLiteral("Next Plant"), QStringLiteral("NBNextButton"),
           [this] { Navigate(TNoteBookTOC::tStep::Next); });
    button(QStringLiteral("Last Plant"), QStringLiteral("NBLastButton"),
           [this] { Navigate(TNoteBookTOC::tStep::Last); });
    m_toolBar->addSeparator();
    button(QStringLiteral("Delete"), QStringLiteral("NBMultiButton"), [this] { MultiPurposeClick(); });
    QAction *print = button(QStringLiteral("Print TOC"), QStringLiteral("NBPrintButton"), [this] { PrintClick(); });
    button(QStringLiteral("TOC -> List"), QStringLiteral("NBTOCListButton"), [this] { TOCToList(); });
    m_toolBar->addSeparator();
    button(QStringLiteral("NoteBook"), QStringLiteral("NBMenuButton"), [] {}); // drops the pop-up menu
    // A right click on the print button offers every print of the notebook.
    if (QWidget *w = m_toolBar->widgetForAction(print)) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &pos) {
            QMenu prints;
            // These are menu actions that buildMenu makes after the tool bar. The list is built
            // only when the right click comes, so by then they exist.
            for (const char *name : {"PrintTOC1", "PrintPage1", "PrintImage1", "PrintEntireNoteBook1"})
                prints.addAction(Action(QLatin1String(name)));
            prints.exec(w->mapToGlobal(pos));
        });
    }
}

// When there is a shortcut, the action is also added to the notebook widget with a
// widget-and-children context, so the key works while the focus is anywhere inside the notebook,
// even with the menu closed.
QAction *TNoteBookForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QWidget::addAction(a);
    }
    m_actions.insert(name, a);
    return a;
}

// The action is bound to a bool of m_settings by a member pointer and kept in m_options, so
// syncOptions can set its check from the settings. Toggling it writes the setting and redraws the
// grid and the thumbnail.
QAction *TNoteBookForm::addOption(QMenu *menu, const QString &caption, const QString &name,
                                  bool tNoteBookSettings::*field)
{
    QAction *a = addAction(menu, caption, name);
    a->setCheckable(true);
    a->setChecked(m_settings.*field);
    m_options.append({a, field});
    connect(a, &QAction::toggled, this, [this, field](bool on) {
        m_settings.*field = on;
        syncOptions();
        refreshGrid();
        placeThumb();
    });
    return a;
}

void TNoteBookForm::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("NoteBookPopupMenu"));
    QMenu *m = m_menu;
    connect(addAction(m, QStringLiteral("Load NoteBook TOC"), QStringLiteral("LoadTOC1")), &QAction::triggered, this,
            &TNoteBookForm::LoadTOC);
    connect(addAction(m, QStringLiteral("Append NoteBook TOC"), QStringLiteral("AppendTOC1")), &QAction::triggered,
            this, &TNoteBookForm::AppendTOC);
    connect(addAction(m, QStringLiteral("Save NoteBook TOC"), QStringLiteral("SaveTOC1")), &QAction::triggered, this,
            [this] { SaveTOC(); });
    connect(addAction(m, QStringLiteral("TOC -> List"), QStringLiteral("TOCToList1")), &QAction::triggered, this,
            &TNoteBookForm::TOCToList);
    m->addSeparator();
    // RemoveTOCPage ignores a row outside 1 to the page count, so this does nothing while no row
    // is selected.
    connect(addAction(m, QStringLiteral("Delete Highlighted Entry"), QStringLiteral("DeleteEntry1")),
            &QAction::triggered, this, [this] { RemoveTOCPage(m_toc.SelectedRow()); });
    connect(addAction(m, QStringLiteral("Clear Current NoteBook Page"), QStringLiteral("ClearPage1")),
            &QAction::triggered, this, [this] {
                // Skipped while the RunActive hook reports true.
                if (!(m_hooks.RunActive && m_hooks.RunActive()))
                    ClearContentsPage();
            });
    connect(addAction(m, QStringLiteral("Clear ENTIRE NoteBook"), QStringLiteral("ClearNoteBook1")),
            &QAction::triggered, this, [this] {
                // Runs only when DataChangedCheck lets go: nothing unsaved, the user declined to
                // save, or the save worked.
                if (DataChangedCheck())
                    ClearEntireNoteBook();
            });
    m->addSeparator();
    connect(addAction(m, QStringLiteral("Show in Selected Plant Page"), QStringLiteral("ShowInInfo1")),
            &QAction::triggered, this, [this] {
                // On the table it is the plant of the row chosen there; the
                // contents may not have shown that page yet.
                if (m_tabs->currentIndex() == tabTOC) {
                    const int row = m_toc.SelectedRow();
                    if (row >= 1 && row <= m_toc.PageCount())
                        showInSelectedPlant(m_toc.Page(row).plant);
                } else if (m_page->LineCount() >= 4) {
                    // LeaderNumber reads the plant number from the page's first line. As in
                    // contentsDoubleClick, pages of fewer than four lines are passed over.
                    showInSelectedPlant(LeaderNumber(m_page->LineText(0)));
                }
            });
    // Select All and Copy act on the contents box directly, while Copy All takes the page's plain
    // text.
    connect(addAction(m, QStringLiteral("Select All"), QStringLiteral("SelectAll1")), &QAction::triggered, m_edit,
            &QTextEdit::selectAll);
    connect(addAction(m, QStringLiteral("Copy"), QStringLiteral("Copy1")), &QAction::triggered, m_edit,
            &QTextEdit::copy);
    connect(addAction(m, QStringLiteral("Copy All"), QStringLiteral("CopyAll1")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(m_page->PlainText()); });
    // Saving goes to the SavePage hook and is skipped for an empty page.
    connect(addAction(m, QStringLiteral("Save"), QStringLiteral("SavePage1")), &QAction::triggered, this, [this] {
        if (m_hooks.SavePage && !m_page->IsEmpty())
            m_hooks.SavePage(*m_page);
    });
    connect(addAction(m, QStringLiteral("Copy Image to ClipBoard"), QStringLiteral("CopyImage1")), &QAction::triggered,
            this, [this] {
                if (!m_image.isNull())
                    QApplication::clipboard()->setImage(m_image);
            });
    connect(addAction(m, QStringLiteral("Copy Image Filename to Clipboard"), QStringLiteral("CopyImageName1")),
            &QAction::triggered, this, [this] {
                if (!m_photoFile.isEmpty())
                    QApplication::clipboard()->setText(m_photoFile);
            });
    // Because addAction registers it on the widget, Shift+F12 works whenever the focus is inside
    // the notebook.
    connect(addAction(m, QStringLiteral("Refresh"), QStringLiteral("Refresh1"), QStringLiteral("Shift+F12")),
            &QAction::triggered, this, &TNoteBookForm::NoteBookRefresh);
    m->addSeparator();
    connect(addAction(m, QStringLiteral("Float NoteBook"), QStringLiteral("FloatNoteBook1")), &QAction::triggered, this,
            [this] {
                if (m_hooks.FloatPage)
                    m_hooks.FloatPage();
            });
    // Shown only while the notebook floats.
    QAction *onTop = addAction(m, QStringLiteral("Stay On Top"), QStringLiteral("StayOnTop1"));
    onTop->setCheckable(true);
    onTop->setVisible(false);
    connect(onTop, &QAction::triggered, this, [this](bool on) {
        if (m_hooks.FloatStayOnTop)
            m_hooks.FloatStayOnTop(on);
    });
    m->addSeparator();
    // The four print entries are also offered by the right-click menu on the tool bar's print
    // button.
    connect(addAction(m, QStringLiteral("Print TOC"), QStringLiteral("PrintTOC1")), &QAction::triggered, this,
            &TNoteBookForm::printTOC);
    connect(addAction(m, QStringLiteral("Print Page"), QStringLiteral("PrintPage1")), &QAction::triggered, this,
            [this] { printPage(); });
    connect(addAction(m, QStringLiteral("Print Image"), QStringLiteral("PrintImage1")), &QAction::triggered, this,
            &TNoteBookForm::printImage);
    connect(addAction(m, QStringLiteral("Print Entire NoteBook"), QStringLiteral("PrintEntireNoteBook1")),
            &QAction::triggered, this, &TNoteBookForm::PrintEntireNoteBookClick);
    m->addSeparator();

    QMenu *options = m->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("NoteBookOptionsMenu"));
    addOption(options, QStringLiteral("Wrap TOC Permitted"), QStringLiteral("WrapTOC1"), &tNoteBookSettings::Wrap);
    addOption(options, QStringLiteral("Even/Odd TOC Identifiers"), QStringLiteral("EvenOdd1"),
              &tNoteBookSettings::EvenOdd);
    addOption(options, QStringLiteral("Stay in TOC after Load"), QStringLiteral("StayInTOC1"),
              &tNoteBookSettings::StayInTOC);
    addOption(options, QStringLiteral("Show Photo Index (Ph#)"), QStringLiteral("ShowRefNo1"),
              &tNoteBookSettings::ShowRefNo);
    addOption(options, QStringLiteral("Contents Print Includes Plant Image"), QStringLiteral("IncludeImage1"),
              &tNoteBookSettings::IncludeImage);
    addOption(options, QStringLiteral("Show Contents ThumbNail"), QStringLiteral("ShowNBthumb1"),
              &tNoteBookSettings::ShowNBthumb);
    addOption(options, QStringLiteral("Allow Print Entire NoteBook"), QStringLiteral("NBPrintAll1"),
              &tNoteBookSettings::NBPrintAll);
    options->addSeparator();
    auto *anchors = new QActionGroup(this);
    // Anchor 0 is the bottom-right corner and 2 the top-right; placeThumb puts the thumbnail at
    // the top only for 2.
    for (int anchor : {0, 2}) {
        QAction *a = addAction(
            options, anchor == 0 ? QStringLiteral("ThumbNail Bottom Right") : QStringLiteral("ThumbNail Top Right"),
            QStringLiteral("ThumbAnchor%1").arg(anchor));
        a->setCheckable(true);
        a->setActionGroup(anchors);
        // These are connected to triggered, not toggled, so syncOptions can check one in the group
        // without running this.
        connect(a, &QAction::triggered, this, [this, anchor] {
            m_settings.ThumbAnchor = anchor;
            placeThumb();
        });
    }
    // The size runs from 100 to 400 pixels in steps of 5. The shown photo is loaded again so its
    // thumbnail is scaled to the new size.
    connect(addAction(options, QStringLiteral("Contents ThumbNail Size"), QStringLiteral("ThumbSize1")),
            &QAction::triggered, this, [this] {
                askSize(QStringLiteral("NoteBook Contents Thumbnail Size"),
                        QStringLiteral("New Size (100 to 400) Pixels..."), 100, 400, 5, m_settings.NBThumbSize);
                if (m_photoIndex >= 0)
                    insertPhotoImage(m_photoIndex);
            });
    // The entry is made without a caption; syncOptions gives it one that shows the current
    // percentage, as it does after every change.
    connect(addAction(options, QString(), QStringLiteral("ImageSize1"), QStringLiteral("Ctrl+I")), &QAction::triggered,
            this, [this] {
                askSize(QStringLiteral("Plant Photograph Image Sizes"),
                        QStringLiteral("New Size (25 to 100) as Per-Cent of Available Width..."), 25, 100, 1,
                        m_settings.ImageSize);
                sizeImage();
            });
    // This value is only stored here; pagePrint turns it into the printed scale.
    connect(addAction(options, QString(), QStringLiteral("PrintedImageSize1"), QStringLiteral("Ctrl+Alt+I")),
            &QAction::triggered, this, [this] {
                askSize(QStringLiteral("Plant Photograph Printed Image Sizes"),
                        QStringLiteral("New Size (25 to 100) as Per-Cent of Page Width..."), 25, 100, 1,
                        m_settings.PrintedImageSize);
            });
    options->addSeparator();
    connect(addAction(options, QStringLiteral("TOC Font..."), QStringLiteral("TOCFont1")), &QAction::triggered, this,
            [this] {
                // While the dialog is open, each font tried is written to the setting and shown by
                // applyTOCFont. After the dialog closes, the grid is set again from the setting as
                // it then stands.
                chooseFont(QStringLiteral("Select Font Required for NoteBook Table Of Contents"), m_settings.TOCFont,
                           &TNoteBookForm::applyTOCFont);
                applyTOCFont();
            });
    connect(addAction(options, QStringLiteral("Contents Page Base Font..."), QStringLiteral("ContentsFont1")),
            &QAction::triggered, this, [this] {
                // Contents fonts are previewed through NoteBookRefresh, which reformats the shown
                // page.
                chooseFont(QStringLiteral("Select Font Required for Contents Pages."), m_settings.ContentsFont,
                           &TNoteBookForm::NoteBookRefresh);
                applyContentsFont();
                NoteBookRefresh();
            });
    QMenu *location = options->addMenu(QStringLiteral("ToolBar Location"));
    location->setObjectName(QStringLiteral("NBToolBarLocationMenu"));
    auto *locations = new QActionGroup(this);
    // TBlocation is an index into this list; the menu lists the places as Right, Left, Top,
    // Bottom.
    const char *const places[] = {"Top", "Left", "Right", "Bottom"};
    for (int i : {2, 1, 0, 3}) {
        QAction *a =
            addAction(location, QLatin1String(places[i]), QStringLiteral("NBTB%1").arg(QLatin1String(places[i])));
        a->setCheckable(true);
        a->setActionGroup(locations);
        connect(a, &QAction::triggered, this, [this, i] {
            m_settings.TBlocation = i;
            applyToolBarLocation();
        });
    }
    // When the user toggles it, SetFlatMode runs; syncOptions blocks its signals when it sets the
    // check from the setting.
    QAction *flat = addAction(options, QStringLiteral("Flat ToolButtons"), QStringLiteral("NBFlat1"));
    flat->setCheckable(true);
    connect(flat, &QAction::toggled, this, [this](bool on) { SetFlatMode(on); });

    // A plain click on the otherwise empty NoteBook button drops the whole menu.
    if (QAction *menuButton = Action(QStringLiteral("NBMenuButton")))
        menuButton->setMenu(m_menu);
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(Action(QStringLiteral("NBMenuButton")))))
        b->setPopupMode(QToolButton::InstantPopup);
    syncOptions();
}

void TNoteBookForm::syncOptions()
{
    // The option actions' signals are blocked while their checks follow m_settings, so their
    // toggled handlers don't write the settings back or redraw once for each action.
    for (const auto &[action, field] : m_options) {
        const QSignalBlocker block(action);
        action->setChecked(m_settings.*field);
    }
    if (QAction *a = Action(QStringLiteral("ThumbAnchor%1").arg(m_settings.ThumbAnchor)))
        a->setChecked(true);
    const char *const places[] = {"Top", "Left", "Right", "Bottom"};
    // A stored location outside 0 to 3 is clamped, so it checks Top or Bottom.
    if (QAction *a =
            Action(QStringLiteral("NBTB%1").arg(QLatin1String(places[std::clamp(m_settings.TBlocation, 0, 3)]))))
        a->setChecked(true);
    if (QAction *a = Action(QStringLiteral("NBFlat1"))) {
        const QSignalBlocker block(a);
        a->setChecked(m_settings.TBflat);
    }
    // The two size entries carry their current percentages in their captions, for example "Plant
    // Image Size (75%)...".
    if (QAction *a = Action(QStringLiteral("ImageSize1")))
        a->setText(QStringLiteral("Plant Image Size (%1%)...").arg(m_settings.ImageSize));
    if (QAction *a = Action(QStringLiteral("PrintedImageSize1")))
        a->setText(QStringLiteral("Printed Image Size (%1%)...").arg(m_settings.PrintedImageSize));
    // The menu entry and the Print All button both follow NBPrintAll.
    if (QAction *a = Action(QStringLiteral("PrintEntireNoteBook1")))
        a->setEnabled(m_settings.NBPrintAll);
    if (m_printAll)
        m_printAll->setEnabled(m_settings.NBPrintAll);
}

void TNoteBookForm::InitialiseNoteBook(QWidget *sheet)
{
    // The notebook fills the given sheet edge to edge and starts empty.
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    show();
    ClearEntireNoteBook();
}

// --- the table ------------------------------------------------------------------

void TNoteBookForm::applyTOCFont()
{
    const QFont font = FontFromSpec(m_settings.TOCFont);
    m_grid->setFont(font);
    // The header gets the same font as the cells, and the grid is rebuilt so row heights and
    // column widths follow the new font.
    m_grid->horizontalHeader()->setFont(font);
    refreshGrid();
}

void TNoteBookForm::applyContentsFont()
{
    const tFontSpec font = m_settings.ContentsFont;
    // Without the hooks, the emphasis settings are the defaults and emphasis is on.
    tEmphasisSettings emphasis = m_hooks.Emphasis ? m_hooks.Emphasis() : tEmphasisSettings{};
    emphasis.Emphasize = m_hooks.Emphasize ? m_hooks.Emphasize() : true;
    m_page->SetFonts(font, emphasis);
    // The measure gets the same font and the same DPI fallback, so the writer works out its tab
    // stops for the font the box shows.
    m_measure->SetFont(FontFromSpec(font), m_edit->logicalDpiX() > 0 ? m_edit->logicalDpiX() : 96);
    tDescrOptions o = m_writer->Options();
    o.Emphasize = emphasis.Emphasize;
    m_writer->SetOptions(o);
    m_writer->SetDescrTabs(*m_page);
}

void TNoteBookForm::refreshGrid()
{
    if (!m_grid)
        return;
    // m_filling stays set for the whole rebuild, so setCurrentCell and the item changes don't
    // reach the selection handler.
    m_filling = true;
    const QFontMetrics fm(m_grid->font());
    QFont bold = m_grid->font();
    bold.setBold(true);
    const int rows = m_toc.RowCount();
    m_grid->setRowCount(rows);
    QStringList headers;
    for (int c = 0; c < TNoteBookTOC::kColumns; ++c)
        headers << m_toc.Header(c);
    m_grid->setHorizontalHeaderLabels(headers);
    // Each row is the font's height plus 4 pixels.
    const int rowHeight = fm.height() + 4; // "Xy" plus 4
    for (int r = 0; r < rows; ++r) {
        m_grid->setRowHeight(r, rowHeight);
        for (int c = 0; c < TNoteBookTOC::kColumns; ++c) {
            // Existing items are reused, and new ones are made where the row count grew.
            QTableWidgetItem *item = m_grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r, c, item);
            }
            item->setText(m_toc.Cell(r + 1, c));
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            QColor back = palette().color(QPalette::Base);
            QColor fore = palette().color(QPalette::Text);
            // Column 0 takes the header colour and a bold font. With EvenOdd on, the other cells
            // of even TOC rows are shaded: grid row 1 is TOC row 2 and is shaded, while grid row 0
            // is not.
            if (c == 0) {
                back = bgr(kHeaderColour);
                item->setFont(bold);
            } else {
                item->setFont(m_grid->font());
            }
            if (c != 0 && m_settings.EvenOdd && (r + 1) % 2 == 0) {
                back = bgr(kEvenColour);
            }
            item->setBackground(back);
            item->setForeground(fore);
        }
    }
    sizeColumns();
    // After the rebuild, the grid's current row is put back on the TOC's selection.
    if (m_toc.SelectedRow() > 0)
        m_grid->setCurrentCell(m_toc.SelectedRow() - 1, 0);
    m_filling = false;
}

void TNoteBookForm::sizeColumns()
{
    // Columns 0, 2 and 3 are sized to header text with room for "> " plus 10 pixels, and column 3
    // shrinks to 1 pixel while Ph# is hidden. Column 1 takes what is left less 45 pixels, at least
    // 100: a 600-pixel viewport with columns of 50, 60 and 1 leaves 600 - 50 - 60 - 1 - 45 = 444.
    // A viewport with no width yet counts as 600.
    const QFontMetrics fm(m_grid->font());
    const int pad = 10;
    const int w0 = fm.horizontalAdvance(QStringLiteral("> ") + TNoteBookTOC::BaseHeader(0)) + pad;
    const int w2 = fm.horizontalAdvance(QStringLiteral("> ") + TNoteBookTOC::BaseHeader(2)) + pad;
    const int w3 = m_settings.ShowRefNo ? fm.horizontalAdvance(TNoteBookTOC::BaseHeader(2)) + pad : 1;
    const int total = m_grid->viewport()->width() > 0 ? m_grid->viewport()->width() : 600;
    m_grid->setColumnWidth(0, w0);
    m_grid->setColumnWidth(2, w2);
    m_grid->setColumnWidth(3, w3);
    m_grid->setColumnWidth(1, std::max(100, total - w0 - w2 - w3 - 45));
}

void TNoteBookForm::updateBanners()
{
    // Both banners take the style of the changed state. updateTabContents follows, since loading
    // and clearing change the first page.
    const bool changed = m_toc.Changed();
    m_tocBanner->setText(m_toc.TOCBanner());
    m_contentsBanner->setText(m_toc.ContentsBanner());
    m_tocBanner->setStyleSheet(bannerStyle(changed));
    m_contentsBanner->setStyleSheet(bannerStyle(changed));
    updateTabContents();
}

void TNoteBookForm::updateTabContents()
{
    // The hook is told whether the first TOC page holds a plant the database accepts.
    if (m_hooks.TabContents)
        m_hooks.TabContents(m_db.IsValidPlantNo(m_toc.Page(1).plant));
}

void TNoteBookForm::updateStatus()
{
    // The plant and name panels are blank unless the selected page's plant is positive, and the
    // page status is blank while no row is selected.
    const int row = m_toc.SelectedRow();
    const tTOCPage &p = m_toc.Page(row);
    m_panels[1]->setText(p.plant > 0 ? QStringLiteral("Plant #%1").arg(p.plant) : QString());
    m_panels[2]->setText(row > 0 ? m_toc.PageStatus() : QString());
    m_panels[5]->setText(p.name);
    // The photo figures belong to the page on the Contents tab: beside
    // another row's plant number they would count that row's photos.
    m_panels[3]->setText(p.plant > 0 && p.plant == m_plant.PlantNumber ? m_photoStatus : QString());
    updateTrackBar();
    updateBanners();
}

void TNoteBookForm::updateTrackBar()
{
    // The previous m_filling is saved and restored rather than cleared, so a caller that already
    // set it keeps it set; while it is set, the bar's valueChanged handler selects nothing.
    const bool filling = std::exchange(m_filling, true);
    // The maximum is at least 1, so an empty notebook still gives the bar the valid range 1 to 1.
    m_trackBar->setMaximum(std::max(1, m_toc.PageCount()));
    m_trackBar->setValue(std::max(1, m_toc.SelectedRow()));
    m_trackBar->setToolTip(QStringLiteral("Page #%1").arg(m_trackBar->value()));
    m_filling = filling;
}

void TNoteBookForm::updateButtons()
{
    if (!Action(QStringLiteral("NBPrintButton")))
        return; // the tool bar is not made yet
    // Captions follow the tab's position: TOC, Contents, Image. The navigation hints speak of TOC
    // entries on every tab except Image, where the hint is the caption itself.
    const int tab = m_tabs->currentIndex();
    struct tCaptions {
        const char *first, *prev, *next, *last, *multi, *print;
    };
    const tCaptions captions[] = {
        {"First Plant", "Prev Plant", "Next Plant", "Last Plant", "Delete", "Print TOC"},
        {"First Page", "Prev Page", "Next Page", "Last Page", "Clear", "Print Page"},
        {"First Image", "Prev Image", "Next Image", "Last Image", "1st Image", "Print Image"},
    };
    const tCaptions &c = captions[std::clamp(tab, 0, 2)];
    const char *const hints[] = {"Select Top Entry in TOC", "Select Previous Entry in TOC", "Select Next Entry in TOC",
                                 "Select Bottom Entry in TOC"};
    const char *const names[] = {"NBFirstButton", "NBPrevButton", "NBNextButton", "NBLastButton"};
    const char *const texts[] = {c.first, c.prev, c.next, c.last};
    for (int i = 0; i < 4; ++i) {
        QAction *a = Action(QLatin1String(names[i]));
        a->setText(QLatin1String(texts[i]));
        a->setToolTip(tab == tabImage ? QLatin1String(texts[i]) : QLatin1String(hints[i]));
    }
    Action(QStringLiteral("NBMultiButton"))->setText(QLatin1String(c.multi));
    QAction *print = Action(QStringLiteral("NBPrintButton"));
    print->setText(QLatin1String(c.print));
    print->setToolTip(QLatin1String(c.print) + QLatin1String(kPrintHintTail));
}

void TNoteBookForm::setTOCgridSelection(int row)
{
    // A row the TOC does not accept changes nothing. Otherwise the grid is rebuilt, the row
    // centred, and the notebook's panels and the main status updated.
    if (!m_toc.Select(row))
        return;
    refreshGrid();
    if (m_grid->rowCount() > 0)
        m_grid->scrollToItem(m_grid->item(row - 1, 0), QAbstractItemView::PositionAtCenter);
    updateStatus();
    ShowSelectionInMainStatus();
}

void TNoteBookForm::ShowSelectionInMainStatus()
{
    const int row = m_toc.SelectedRow();
    const tTOCPage &p = m_toc.Page(row);
    // Only with the hook set and a row with a plant selected; the main window's panels 1, 2 and 5
    // then repeat the notebook's.
    if (!m_hooks.MainStatusPanel || row < 1 || p.plant <= 0)
        return;
    m_hooks.MainStatusPanel(1, QStringLiteral("Plant #%1").arg(p.plant));
    m_hooks.MainStatusPanel(2, m_toc.PageStatus());
    m_hooks.MainStatusPanel(5, p.name);
}

int TNoteBookForm::AddTOCPage(int plantNum)
{
    // Returns 0 when the notebook is full, -1 for a plant the TOC rejects, the existing row when
    // the plant is already listed (the page count is unchanged), and the new row otherwise. Only a
    // new page brings up the TOC tab, clears the contents and selects the row; its contents are
    // written when the Contents tab comes up.
    const int before = m_toc.PageCount();
    const int row = m_toc.AddTOCPage(plantNum);
    if (row == 0) {
        log(QStringLiteral("NoteBook; AddTOCPage: NoteBook is FULL"));
        return 0;
    }
    if (row < 0) {
        log(QStringLiteral("NoteBook; AddTOCPage: INVALID Plant #%1").arg(plantNum));
        return -1;
    }
    if (m_toc.PageCount() == before) {
        log(QStringLiteral("NoteBook; AddTOCPage: Plant #%1 already present").arg(plantNum));
        return row;
    }
    log(QStringLiteral("NoteBook; AddTOCPage: Plant #%1 added as Page %2").arg(plantNum).arg(row));
    m_tabs->setCurrentIndex(tabTOC);
    ClearContentsPage();
    setTOCgridSelection(row);
    return row;
}

void TNoteBookForm::RemoveTOCPage(int row)
{
    // Out-of-range rows do nothing. The contents are cleared first, so the page shown never
    // outlives its row; the Image tab goes once the TOC is empty, and the TOC's new selection, if
    // any, is shown in the grid.
    if (row < 1 || row > m_toc.PageCount())
        return;
    log(QStringLiteral("NoteBook; RemoveTOCPage: Row %1").arg(row));
    ClearContentsPage();
    m_toc.RemoveTOCPage(row);
    if (m_toc.IsEmpty())
        showImageTab(false);
    refreshGrid();
    if (m_toc.SelectedRow() > 0)
        setTOCgridSelection(m_toc.SelectedRow());
    updateStatus();
}

void TNoteBookForm::ClearEntireNoteBook()
{
    // Empties the TOC, page, photos and status panels, forgets the TOC file name and returns to
    // the TOC tab.
    log(QStringLiteral("NoteBook; Clear ENTIRE NoteBook"));
    m_toc.Clear();
    ClearContentsPage();
    showImageTab(false);
    m_tabs->setCurrentIndex(tabTOC);
    m_tocFile.clear();
    for (QLabel *p : m_panels)
        p->clear();
    refreshGrid();
    updateStatus();
    updateButtons();
}

void TNoteBookForm::ClearContentsPage()
{
    // The pending photo search is stopped first, so it can't fill photos for the page just
    // cleared; state 1 marks an empty page.
    m_photoTimer->stop();
    m_page->Clear();
    m_plant = tPlantInfo{};
    hidePhotos();
    m_photoState = 1;
}

// --- showing a page -------------------------------------------------------------

void TNoteBookForm::SelectionCommon(int row)
{
    // Rows outside the TOC are ignored; a valid row is marked in the grid, then its page is
    // written on the Contents tab.
    if (row < 1 || row > m_toc.PageCount())
        return;
    setTOCgridSelection(row);
    newSelection(row);
}

void TNoteBookForm::newSelection(int row)
{
    const int plant = m_toc.Page(row).plant;
    // When the row's plant is invalid, the page already shown is left as it is.
    if (!m_db.IsValidPlantNo(plant)) {
        log(QStringLiteral("NoteBook; NewSelection: INVALID Plant #%1").arg(plant));
        return;
    }
    ClearContentsPage();
    tPlantInfo info;
    info.PlantNumber = plant;
    m_db.GetPlantInfo(info, true);
    m_plant = info;
    applyContentsFont();
    m_writer->DisplayVGDESCR_Record(*m_page, m_plant);
    m_writer->SetDescrTabs(*m_page);
    m_page->SetCaret(0);
    // The box is read-only unless AllowEditing set the allowEdit property, so each new page keeps
    // the user's choice.
    m_edit->setReadOnly(!m_edit->property("allowEdit").toBool());
    // The photo index stored for the row, or 0 when the stored value is negative. State 2 marks a
    // search waiting on the timer.
    m_photoIndex = std::max(0, m_toc.Page(row).photo);
    m_photoState = 2;
    m_photoTimer->start();
}

void TNoteBookForm::findPhotos()
{
    // Without the hook or a plant, the photo list is empty. With no photos, the Image tab is
    // hidden and the state set to 3; otherwise a remembered index outside the list goes back to 0,
    // the state becomes 4, and the strip is filled before the photo is shown.
    m_photos = m_hooks.FindPhotos && m_plant.PlantNumber > 0 ? m_hooks.FindPhotos(m_plant.PlantNumber) : tPlantPhotos{};
    if (m_photos.Count() == 0) {
        hidePhotos();
        m_photoState = 3;
        return;
    }
    showImageTab(true);
    if (m_photoIndex >= m_photos.Count() || m_photoIndex < 0)
        m_photoIndex = 0;
    m_photoState = 4;
    insertFrameImages();
    insertPhotoImage(m_photoIndex);
}

void TNoteBookForm::hidePhotos()
{
    m_photos = tPlantPhotos{};
    m_photoIndex = -1;
    m_photoFile.clear();
    m_image = QImage();
    m_related = false;
    // The Image tab is left before it is hidden, so the tabs are never left on a hidden tab.
    if (m_tabs->currentIndex() == tabImage)
        m_tabs->setCurrentIndex(tabContents);
    showImageTab(false);
    m_imageLabel->clear();
    m_thumb->hide();
    // Clearing the strip under m_filling keeps its row change from loading a photo.
    m_filling = true;
    m_strip->clear();
    m_filling = false;
    m_strip->hide();
    m_noPhotos->show();
    // With a plant shown, the status reads as zero photos; with none, it is blank.
    showPhotoStatus(m_plant.PlantNumber > 0 ? NoteBookImageStatus(0, 0, 0) : QString());
}

void TNoteBookForm::showImageTab(bool shown)
{
    m_tabs->setTabVisible(tabImage, shown);
    // Ctrl+Tab steps over disabled tabs only: a hidden one must be disabled too.
    m_tabs->setTabEnabled(tabImage, shown);
}

void TNoteBookForm::showPhotoStatus(const QString &text)
{
    // The text is kept in m_photoStatus so updateStatus can show it again. Panel 3 shows it only
    // while the selected row's plant is the plant on the Contents tab.
    m_photoStatus = text;
    const tTOCPage &p = m_toc.Page(m_toc.SelectedRow());
    m_panels[3]->setText(p.plant > 0 && p.plant == m_plant.PlantNumber ? text : QString());
}

void TNoteBookForm::insertPhotoImage(int index)
{
    if (index < 0 || index >= m_photos.Count())
        return;
    m_photoIndex = index;
    // The index is stored in the TOC page, so the same photo comes back when the page is shown
    // again, and the grid is rebuilt to show it.
    m_toc.SetPhotoIndex(m_toc.SelectedRow(), index);
    refreshGrid();
    const QString file = NoteBookPhotoFile(m_photos.At(index));
    QImage image;
    // The photo is loaded at most 2000 by 2000 through the hook. A missing file or a failed load
    // hides every photo and sets state 3, the same as having no photos.
    if (QFileInfo::exists(file) && m_hooks.LoadImage)
        image = m_hooks.LoadImage(file, QSize(2000, 2000));
    if (image.isNull()) {
        hidePhotos();
        m_photoState = 3;
        return;
    }
    m_photoFile = file;
    m_image = image;
    // Photos IsRelatedPhoto accepts are named as related in the tooltip and passed to printing as
    // related.
    m_related = IsRelatedPhoto(file, m_plant.PlantNumber);
    m_imageLabel->setPixmap(QPixmap::fromImage(image));
    m_imageLabel->setToolTip(m_related ? QStringLiteral("Related NoteBook Plant Image") : QFileInfo(file).fileName());
    sizeImage();
    const int thumb = m_settings.NBThumbSize;
    const QPixmap small = QPixmap::fromImage(image.scaled(thumb, thumb, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_thumb->setPixmap(small);
    m_thumb->setFixedSize(small.size() + QSize(8, 8)); // four bevel widths
    m_thumb->setToolTip(m_imageLabel->toolTip());
    placeThumb();
    // The status is built from the index and the counts of main and user photos.
    showPhotoStatus(NoteBookImageStatus(index, int(m_photos.main.size()), int(m_photos.user.size())));
    m_filling = true;
    m_strip->setCurrentRow(index);
    m_filling = false;
}

void TNoteBookForm::insertFrameImages()
{
    m_filling = true;
    m_strip->clear();
    for (int i = 0; i < m_photos.Count(); ++i) {
        QString name = m_photos.At(i);
        // A photo of another plant number is marked for its frame.
        if (IsRelatedPhoto(name, m_plant.PlantNumber))
            name += QLatin1Char('*');
        // The '*' is added before the file name is taken, so the caption ends with it.
        auto *item = new QListWidgetItem(QFileInfo(name).fileName(), m_strip);
        if (m_hooks.LoadImage) {
            // Each frame's small image is loaded at 80 by 80; a frame whose image fails to load
            // keeps its caption with no icon.
            const QImage small = m_hooks.LoadImage(NoteBookPhotoFile(m_photos.At(i)), QSize(80, 80));
            if (!small.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(small)));
        }
        if (m_hooks.Courtesy)
            item->setToolTip(m_hooks.Courtesy(m_photos.At(i)));
    }
    m_filling = false;
    m_strip->show();
    m_noPhotos->hide();
}

void TNoteBookForm::sizeImage()
{
    if (m_image.isNull())
        return;
    // NoteBookImageSize works out the size from the photo, the panel and the percentage; an empty
    // result leaves the label where it was. Otherwise the image is centred across the panel, at
    // its top.
    const QSize panel = m_imagePanel->size();
    const QSize size = NoteBookImageSize(m_image.size(), panel, m_settings.ImageSize);
    if (size.isEmpty())
        return;
    m_imageLabel->setGeometry((panel.width() - size.width()) / 2, 0, size.width(), size.height());
}

void TNoteBookForm::placeThumb()
{
    // Shown only with the setting on, a photo loaded and the Contents tab current.
    const bool show = m_settings.ShowNBthumb && !m_image.isNull() && m_tabs->currentIndex() == tabContents;
    m_thumb->setVisible(show);
    if (!show)
        return;
    // The thumbnail sits 20 pixels inside the box's right edge and its top or bottom, but never
    // left of or above the box. A box from (2,30) to (500,400) and a 108 by 90 thumbnail at anchor
    // 0 give x = 500 - 20 - 108 = 372 and y = 400 - 20 - 90 = 290.
    const QRect r = m_edit->geometry();
    const int x = r.right() - 20 - m_thumb->width();
    const int y = m_settings.ThumbAnchor == 2 ? r.top() + 20 : r.bottom() - 20 - m_thumb->height();
    m_thumb->move(std::max(r.left(), x), std::max(r.top(), y));
    m_thumb->raise();
}

void TNoteBookForm::RefreshImage()
{
    // Runs on resizes of the Contents tab and the image panel.
    sizeImage();
    placeThumb();
}

void TNoteBookForm::NoteBookRefresh()
{
    applyContentsFont();
    // The shown page is reformatted in place rather than written again, then its tab stops are set
    // for the current font.
    if (!m_page->IsEmpty()) {
        ReformatRichEdit(*m_page, m_hooks.Emphasize ? m_hooks.Emphasize() : true);
        m_writer->SetDescrTabs(*m_page);
    }
    refreshGrid();
    RefreshImage();
    m_edit->viewport()->update();
}

void TNoteBookForm::AllowEditing(bool allow)
{
    // Stored as a property so newSelection applies it to every page shown later.
    m_edit->setProperty("allowEdit", allow);
    m_edit->setReadOnly(!allow);
}

// --- navigation and buttons -------------------------------------------------------

void TNoteBookForm::Navigate(TNoteBookTOC::tStep step)
{
    // On the Image tab the buttons step through the photos, wrapping both ways: with 3 photos at
    // index 0, Prev gives (0 - 1 + 3) % 3 = 2, and Next from 2 gives 0.
    if (m_tabs->currentIndex() == tabImage) {
        const int n = m_photos.Count();
        if (n == 0)
            return;
        int i = m_photoIndex;
        switch (step) {
        case TNoteBookTOC::tStep::First:
            i = 0;
            break;
        case TNoteBookTOC::tStep::Last:
            i = n - 1;
            break;
        case TNoteBookTOC::tStep::Prev:
            i = (i - 1 + n) % n;
            break;
        case TNoteBookTOC::tStep::Next:
            i = (i + 1) % n;
            break;
        }
        insertPhotoImage(i);
        return;
    }
    if (m_toc.IsEmpty())
        return;
    // On the other tabs the TOC steps, wrapping when Wrap is on; when the TOC returns a message,
    // it is shown and the selection stays.
    const TNoteBookTOC::tStepResult r = m_toc.Step(step, m_settings.Wrap);
    if (!r.message.isEmpty()) {
        m_prompts.Information(r.message);
        return;
    }
    SelectionCommon(r.row);
}

void TNoteBookForm::MultiPurposeClick()
{
    // The multi-purpose button deletes the row on the TOC tab, clears the page on Contents (not
    // while RunActive is true) and shows the first photo on Image.
    switch (m_tabs->currentIndex()) {
    case tabTOC:
        RemoveTOCPage(m_toc.SelectedRow());
        break;
    case tabContents:
        if (!(m_hooks.RunActive && m_hooks.RunActive()))
            ClearContentsPage();
        break;
    default:
        insertPhotoImage(0);
        break;
    }
}

void TNoteBookForm::PrintClick()
{
    // The print button prints whatever the current tab shows.
    switch (m_tabs->currentIndex()) {
    case tabTOC:
        printTOC();
        break;
    case tabContents:
        printPage();
        break;
    default:
        printImage();
        break;
    }
}

void TNoteBookForm::TOCToList()
{
    // Hands the TOC's plant numbers to the RunNumberList hook; an empty TOC or a missing hook does
    // nothing.
    if (m_toc.IsEmpty() || !m_hooks.RunNumberList)
        return;
    log(QStringLiteral("NoteBook; TOC -> List"));
    m_hooks.RunNumberList(m_toc.PlantNumbersList());
}

// --- double clicks ------------------------------------------------------------------

void TNoteBookForm::paintGridSelection()
{
    // The selection colour goes on the grid's palette, with the base colour as the selected text
    // colour.
    QPalette colours = m_grid->palette();
    colours.setColor(QPalette::Highlight, bgr(kSelectedColour));
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Base));
    m_grid->setPalette(colours);
}

bool TNoteBookForm::eventFilter(QObject *watched, QEvent *event)
{
    // The caret moves to the clicked point first, because contentsDoubleClick reads the caret's
    // line. The event is consumed, so the box selects no word.
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *e = static_cast<QMouseEvent *>(event);
        m_edit->setTextCursor(m_edit->cursorForPosition(e->position().toPoint()));
        contentsDoubleClick();
        return true;
    }
    // Queued, so the palette is set again after the new style has finished with the grid.
    if (watched == m_grid && event->type() == QEvent::StyleChange)
        QTimer::singleShot(0, this, [this] { paintGridSelection(); });
    // The table takes Tab to step its cells, with Ctrl held too; Ctrl+Tab
    // is the tabs' key wherever the focus is on them.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && key->modifiers() & Qt::ControlModifier) {
            QCoreApplication::sendEvent(m_tabs, event);
            return true;
        }
    }
    if ((watched == m_contentsTab || watched == m_imagePanel) && event->type() == QEvent::Resize)
        RefreshImage();
    // The table is filled while its tab may never have been shown; its real
    // width is known when it first shows, and the name column follows it.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    return QWidget::eventFilter(watched, event);
}

void TNoteBookForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize of the notebook rebuilds the grid, so the name column follows the width.
    refreshGrid();
}

void TNoteBookForm::contentsDoubleClick()
{
    const int line = m_page->CaretLine();
    if (line < 0 || line >= m_page->LineCount())
        return;
    if (line <= 1) {
        if (m_page->LineCount() >= 4)
            showInSelectedPlant(LeaderNumber(m_page->LineText(0)));
        return;
    }
    const QString text = m_page->LineText(line);
    if (!text.startsWith(QLatin1String("NOW: ")) && !text.startsWith(QLatin1String("WAS: ")))
        return;
    // mid(6) drops the five-character prefix and one more character, and the number runs to the
    // next space: "NOW: .412 Foo" gives "412" and plant 412. Text that doesn't parse as a number
    // does nothing.
    const QString rest = text.mid(6);
    const int space = rest.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int plant = (space < 0 ? rest : rest.left(space)).trimmed().toInt(&ok);
    if (ok)
        showInSelectedPlant(plant);
}

void TNoteBookForm::showInSelectedPlant(int plant)
{
    // Invalid plants and a missing hook do nothing. The request is a four-line page (leader "#n ",
    // plant name, "n/a", blank) with the caret at the start, handed to the ShowInSelectedPlant
    // hook.
    if (!m_db.IsValidPlantNo(plant) || !m_hooks.ShowInSelectedPlant)
        return;
    log(QStringLiteral("NoteBook; Show in Selected Plant Page: Plant #%1").arg(plant));
    MemoryPage request;
    request.AppendLine(QStringLiteral("#%1 ").arg(plant), lsLeader);
    request.AppendLine(m_db.GetPlantName(plant), lsPlantName);
    request.AppendLine(QStringLiteral("n/a"), lsPlain);
    request.AppendLine(QString(), lsPlain);
    request.SetCaret(0);
    m_hooks.ShowInSelectedPlant(request);
}

// --- files ------------------------------------------------------------------------

bool TNoteBookForm::DataChangedCheck()
{
    // True when nothing is unsaved or the TOC is empty. No discards the changes and returns true,
    // Yes returns whether the save worked, and any other answer (Cancel) returns false.
    if (!m_toc.Changed() || m_toc.IsEmpty())
        return true;
    const int answer =
        m_prompts.Confirm(QStringLiteral("Plant NoteBook has Unsaved Data\rDo you wish to save it?"), kYesNoCancel);
    if (answer == mbNo)
        return true;
    if (answer != mbYes)
        return false;
    return SaveTOC();
}

bool TNoteBookForm::SaveTOC()
{
    if (m_toc.IsEmpty())
        return false;
    // Where the last file was loaded or saved, else "Data"; the dialog is
    // given a folder and a bare name, never a folder as the name.
    const QString folder = m_tocFile.isEmpty() ? m_tocFolder : QFileInfo(m_tocFile).absolutePath();
    QString name = m_tocFile.isEmpty() ? QString() : QFileInfo(m_tocFile).fileName();
    if (!m_prompts.SaveFileName(TOCSaveTitle(), folder, TOCFileFilter(), name) || name.isEmpty())
        return false;
    // A name without a suffix gets ".TOC": "Garden" is saved as "Garden.TOC".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".TOC");
    QString error;
    if (!WriteTOCFile(name, m_toc.Lines(), &error)) {
        m_prompts.Error(QStringLiteral("The NoteBook Index (TOC) could not be saved to\r%1\r%2").arg(name, error));
        return false;
    }
    log(QStringLiteral("NoteBook; Saved TOC to ") + name);
    // Only a successful write remembers the file, clears the changed flag and puts the name in
    // panel 4.
    m_tocFile = name;
    m_toc.SetChanged(false);
    m_panels[4]->setText(QFileInfo(name).fileName());
    updateBanners();
    return true;
}

void TNoteBookForm::LoadTOC()
{
    // Loading replaces the pages, so unsaved changes are offered for saving first; appending keeps
    // the pages and doesn't ask.
    if (!DataChangedCheck())
        return;
    loadFile(false);
}

void TNoteBookForm::AppendTOC() { loadFile(true); }

void TNoteBookForm::loadFile(bool append)
{
    QString name;
    if (!m_prompts.OpenFileName(TOCLoadTitle(), m_tocFolder, TOCFileFilter(), name) || name.isEmpty())
        return;
    const tTOCRead read = ReadTOCFile(name);
    // A file that can't be read is reported before the notebook is touched.
    if (!read.ok) {
        m_prompts.Error(
            QStringLiteral("The NoteBook Index (TOC) could not be read from\r%1\r%2").arg(name, read.error));
        return;
    }
    m_services.ShowProcessMessage(mkInformation, clMsgYellow, QStringLiteral("WAIT: Loading NoteBook TOC"));
    // Only a load empties the notebook first.
    if (!append)
        ClearEntireNoteBook();
    const int before = m_toc.SelectedRow();
    const tTOCLoadResult r = m_toc.AddLines(read.lines);
    log(QStringLiteral("NoteBook; %1 TOC %2: %3 added, %4 skipped")
            .arg(append ? QStringLiteral("Append") : QStringLiteral("Load"), name)
            .arg(r.added)
            .arg(read.skipped + r.skipped));
    // After a load the notebook matches its file and counts as unchanged; after an append it
    // counts as changed if pages were added or it was changed already.
    m_toc.SetChanged(append ? r.added > 0 || m_toc.Changed() : false);
    if (!append)
        m_tocFile = name;
    m_tabs->setCurrentIndex(tabTOC);
    // The row selected after adding, or else the row selected before.
    const int row = m_toc.SelectedRow() > 0 ? m_toc.SelectedRow() : before;
    refreshGrid();
    if (row > 0)
        setTOCgridSelection(row);
    updateStatus();
    m_panels[4]->setText(QFileInfo(name).fileName());
    // Unless StayInTOC is on, the selected page is written and the Contents tab shown.
    if (!m_settings.StayInTOC && row > 0) {
        newSelection(row);
        m_tabs->setCurrentIndex(tabContents);
    }
    // Pages the notebook had no room for are reported as that, never as
    // lines that were no pages.
    const bool full = r.full || (read.beyond > 0 && m_toc.PageCount() >= m_toc.GetMaxPages());
    // Lines beyond the page limit count as skipped only when the notebook isn't full: 1 line
    // skipped in reading, 2 while adding and 3 beyond the limit, with the notebook not full,
    // report 6.
    const int skipped = read.skipped + r.skipped + (full ? 0 : read.beyond);
    if (full)
        m_prompts.Warning(TNoteBookTOC::NoteBookFullMessage(m_toc.GetMaxPages()));
    if (skipped > 0)
        m_prompts.Information(TOCSkippedText(skipped, name));
}

// --- printing -----------------------------------------------------------------------

void TNoteBookForm::printTOC()
{
    // An empty TOC gets a message instead of a print.
    if (m_toc.IsEmpty()) {
        m_prompts.Information(QStringLiteral("Nothing to PRINT in the TOC Page!"));
        return;
    }
    if (!m_hooks.PrintTOC)
        return;
    tPrintGrid grid;
    QStringList header;
    // The printout's header row uses the base column names and the grid's current column widths,
    // with the first column fixed.
    for (int c = 0; c < TNoteBookTOC::kColumns; ++c)
        header << TNoteBookTOC::BaseHeader(c);
    grid.rows << header;
    for (int r = 1; r <= m_toc.PageCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < TNoteBookTOC::kColumns; ++c)
            cells << m_toc.Cell(r, c);
        grid.rows << cells;
    }
    for (int c = 0; c < TNoteBookTOC::kColumns; ++c)
        grid.columnWidths << m_grid->columnWidth(c);
    grid.fixedColumns = 1;
    m_hooks.PrintTOC(grid, QStringLiteral("NoteBook TOC"));
}

tNoteBookPagePrint TNoteBookForm::pagePrint(bool withPhoto) const
{
    tNoteBookPagePrint p;
    p.plant = m_plant.PlantNumber;
    p.name = m_plant.PlantName;
    p.related = m_related;
    // The courtesy text is for the current photo even when the photo isn't printed.
    p.courtesy = m_hooks.Courtesy && !m_photoFile.isEmpty() ? m_hooks.Courtesy(m_photoFile) : QString();
    p.photoFile = withPhoto ? m_photoFile : QString();
    p.contentsFace = m_settings.ContentsFont.name;
    // The percentage becomes a fraction: 75 gives 0.75.
    p.imageScale = m_settings.PrintedImageSize / 100.0;
    return p;
}

bool TNoteBookForm::printPage()
{
    if (m_page->IsEmpty()) {
        m_prompts.Information(QStringLiteral("Nothing to PRINT in the Contents Page!"));
        return false;
    }
    // The photos are searched a moment after the page is shown.
    if (m_photoTimer->isActive()) {
        m_photoTimer->stop();
        findPhotos();
    }
    if (!m_hooks.PrintPage)
        return false;
    // The photo is printed only when the setting asks for it and state 4 shows one is loaded.
    const bool withPhoto = m_settings.IncludeImage && m_photoState == 4 && !m_photoFile.isEmpty();
    return m_hooks.PrintPage(*m_page, pagePrint(withPhoto));
}

void TNoteBookForm::printImage()
{
    // A pending search runs now, so a page shown a moment ago still finds its photo.
    if (m_photoTimer->isActive()) {
        m_photoTimer->stop();
        findPhotos();
    }
    if (m_photoFile.isEmpty()) {
        m_prompts.Information(QStringLiteral("This Plant has NO Photographs!"));
        return;
    }
    if (m_hooks.PrintImage)
        m_hooks.PrintImage(pagePrint(true));
}

void TNoteBookForm::PrintEntireNoteBookClick()
{
    // Does nothing unless NBPrintAll is on.
    if (!m_settings.NBPrintAll)
        return;
    if (m_toc.IsEmpty()) {
        m_prompts.Information(QStringLiteral("Nothing to PRINT in the Contents Page!"));
        return;
    }
    const QString warning = QStringLiteral("This function is currently under development:\rPROCEED AT YOUR OWN "
                                           "RISK!\r==============================\r\rThis will print the TOC and up "
                                           "to %1 Plant Pages.\rYou can selectively choose what to Print.\r\r"
                                           "Select OK to Proceed, CANCEL to Abort.")
                                .arg(m_toc.PageCount());
    if (m_prompts.Warning(warning, Btn(mbOK) | Btn(mbCancel)) != mbOK)
        return;
    const int toc =
        m_prompts.Confirm(QStringLiteral("Do you want to include the Table Of Contents (TOC)?"), kYesNoCancel);
    if (toc == mbCancel)
        return;
    if (toc == mbYes)
        printTOC();
    const int selected = m_toc.SelectedRow();
    bool all = false;
    // Each page is selected and written in turn and its photos searched at once; it is printed
    // after a Yes for that page. Yes to All stops the questions and Cancel ends the run.
    for (int row = 1; row <= m_toc.PageCount(); ++row) {
        SelectionCommon(row);
        if (m_photoTimer->isActive()) {
            m_photoTimer->stop();
            findPhotos();
        }
        int answer = mbYes;
        if (!all) {
            answer = m_prompts.Confirm(QStringLiteral("Plant #%1: %2\r\rDo you want to print this Page?")
                                           .arg(m_plant.PlantNumber)
                                           .arg(m_plant.PlantName),
                                       kYesNoCancel | Btn(mbYesToAll));
            if (answer == mbYesToAll) {
                all = true;
                answer = mbYes;
            }
        }
        if (answer == mbCancel)
            break;
        if (answer == mbYes)
            printPage();
    }
    // The row selected before is shown again. When it was 0, SelectionCommon ignores it and the
    // last page looked at stays.
    SelectionCommon(selected);
}

// --- options and preferences ------------------------------------------------------------

void TNoteBookForm::askSize(const QString &caption, const QString &prompt, int low, int high, int step, int &value)
{
    tSliderRequest r;
    r.caption = caption;
    r.prompt = prompt;
    r.minimum = low;
    r.maximum = high;
    r.step = step;
    // The value changes only when the slider is accepted, clamped to the range; the captions are
    // refreshed either way.
    int v = value;
    if (m_prompts.SliderQuery(r, v))
        value = std::clamp(v, low, high);
    syncOptions();
}

void TNoteBookForm::chooseFont(const QString &title, tFontSpec &font, void (TNoteBookForm::*show)())
{
    tFontSpec f = font;
    // Each font tried in the dialog is written to the setting and shown through the given member,
    // so the live widgets preview it; an accepted choice is then stored.
    const tFontApply apply = [this, &font, show](const tFontSpec &tried) {
        font = tried;
        (this->*show)();
    };
    if (m_prompts.ChooseFont(title, f, false, apply))
        font = f;
}

void TNoteBookForm::ChooseFonts()
{
    // The TOC font comes first, then the contents font, and each is applied again after its
    // dialog.
    chooseFont(QStringLiteral("Select Font Required for NoteBook Table Of Contents"), m_settings.TOCFont,
               &TNoteBookForm::applyTOCFont);
    applyTOCFont();
    chooseFont(QStringLiteral("Select Font Required for Contents Pages."), m_settings.ContentsFont,
               &TNoteBookForm::NoteBookRefresh);
    applyContentsFont();
    NoteBookRefresh();
}

void TNoteBookForm::applyToolBarLocation()
{
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    if (!outer)
        return;
    // The bar is removed and put back: just above the status bar for Bottom (3), at index 0 for
    // every other place.
    outer->removeWidget(m_toolBar);
    // The page is a column: left and right keep the bar above the tabs, where its captions fit.
    outer->insertWidget(m_settings.TBlocation == 3 ? outer->indexOf(m_statusBar) : 0, m_toolBar);
}

void TNoteBookForm::SetFlatMode(bool flat)
{
    // Auto-raise on each tool button gives the flat look; the setting is kept for SavePreferences.
    m_settings.TBflat = flat;
    for (QAction *a : m_toolBar->actions())
        if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
            b->setAutoRaise(flat);
    syncOptions();
}

void TNoteBookForm::GetPreferences(const TPrefsStore &store)
{
    // The TOC takes its page limit from the settings before anything is drawn; then the actions,
    // fonts, tool bar place, flat look and grid follow the settings.
    ReadNoteBookSettings(store, m_settings);
    m_toc.SetMaxPages(m_settings.MaxPages);
    syncOptions();
    applyTOCFont();
    applyContentsFont();
    applyToolBarLocation();
    SetFlatMode(m_settings.TBflat);
    refreshGrid();
}

void TNoteBookForm::SavePreferences(TPrefsStore &store) const
{
    tNoteBookSettings s = m_settings;
    // The page limit is saved as the TOC holds it.
    s.MaxPages = m_toc.GetMaxPages();
    WriteNoteBookSettings(store, s);
}

void TNoteBookForm::RestoreDefaults()
{
    // The defaults are applied in the same way as read preferences, then the shown page is
    // redrawn.
    RestoreNoteBookDefaults(m_settings);
    m_toc.SetMaxPages(m_settings.MaxPages);
    syncOptions();
    applyContentsFont();
    NoteBookRefresh();
}
