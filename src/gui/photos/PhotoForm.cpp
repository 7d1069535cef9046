/*
 * Implements the photo viewer window and its two helper dialogs. TPhotoForm takes a plant number
 * in ShowPlantPhotos, gets the plant's photo list from its sources, and ShowCurrentPhoto requests
 * the chosen file from the asynchronous loader; loaded then lays the picture out with its border
 * strips and frame bevels, sizes the window around it, keeps it on the desktop and reports it to
 * the host. Menus, tool bar and the picture's popup share one set of actions looked up by object
 * name, and applySizeCaptions pushes the form's fields back into their check marks and captions
 * after a setting changes. TPhotoDialog edits the photo type letters, TPhotoFrameDlg the user
 * frame colours, and the preferences live in the "PhotoSettings" section.
 */
#include "gui/photos/PhotoForm.h"

#include "core/base/Prompts.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoInfoText.h"
#include "core/photos/PhotoNames.h"
#include "core/shell/PrefsStore.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/photos/PhotoLoader.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("PhotoSettings");
constexpr int kBevel = 2; // each of the two bevels

// One entry of the Frames menu: the tag names the action "Frame<tag>" and is the value saved as
// FrameScheme; high and low are the outer and inner bevel colours in $BBGGRR order. Tag 0 draws no
// frame, and tags 13 and 19 take their colours in GetPhotoFramecolours rather than from this
// table.
struct tScheme {
    int tag;
    const char *caption;
    std::uint32_t high, low;
};
const tScheme kSchemes[] = {
    {0, "None", 0, 0},           {1, "Metal", 0xF0F0F0, 0xB0B0B0},  {2, "Pine", 0xD0F0F0, 0x80D0E0},
    {3, "Walnut", 0x206090, 0x003366}, {4, "Blue", 0xD85300, 0x783300}, {5, "Aqua", 0xE0E000, 0x909000},
    {6, "Green", 0x00A000, 0x006000}, {7, "Yellow", 0x00F0F0, 0x00A0A0}, {8, "Red", 0x0000B0, 0x000070},
    {9, "Fuchsia", 0xD000D0, 0x800080}, {10, "Light Grey", 0xA8A8A8, 0x777777}, {11, "Dark Grey", 0x606060, 0x303030},
    {12, "Dark", 0x1A1A1A, 0x000000}, {13, "Title Bar", 0, 0}, {19, "User", 0, 0},
};

// $BBGGRR to a colour.
QColor bgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

// --- TPhotoDialog -----------------------------------------------------------------

TPhotoDialog::TPhotoDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PhotoDialog"));
    setWindowTitle(QStringLiteral("Select Photo Types"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PhotoTypesList"));
    // Rows are created in the order of kAllPhotoTypes, so row i stands for letter i; SetChecked
    // and Checked rely on this. A letter without a meaning shows as the letter itself.
    for (QChar c : kAllPhotoTypes) {
        const QString meaning = PhotoTypeMeaning(c);
        auto *item = new QListWidgetItem(meaning.isEmpty() ? QString(c) : meaning, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A double-click toggles the check as well, besides the item's own check box.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // Select All, Clear All, Complement All and Select Valid Only become the list's right-click
    // menu.
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto add = [this](const QString &caption, const std::function<void()> &f) {
        auto *a = new QAction(caption, m_list);
        connect(a, &QAction::triggered, this, f);
        m_list->addAction(a);
    };
    add(QStringLiteral("Select All"), [this] { SetChecked(kAllPhotoTypes); });
    add(QStringLiteral("Clear All"), [this] { SetChecked(QString()); });
    add(QStringLiteral("Complement All"), [this] {
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *it = m_list->item(i);
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    add(QStringLiteral("Select Valid Only"), [this] { SelectValidOnly(); });
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("Note: ALL CLEARED Disables Mask Test"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TPhotoDialog::SetChecked(const QString &letters)
{
    // Letters not in kAllPhotoTypes are ignored; an empty string clears every row.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(letters.contains(kAllPhotoTypes.at(i)) ? Qt::Checked : Qt::Unchecked);
}

QString TPhotoDialog::Checked() const
{
    QString out;
    // The result follows the order of kAllPhotoTypes, whatever order the input had: rows 0 and 2
    // checked give letter 0 then letter 2.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out += kAllPhotoTypes.at(i);
    return out;
}

void TPhotoDialog::SelectValidOnly()
{
    // Checks exactly the rows whose caption contains '=' and clears all the others.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(m_list->item(i)->text().contains(QLatin1Char('=')) ? Qt::Checked
                                                                                           : Qt::Unchecked);
}

QString TPhotoDialog::Execute(const QString &input)
{
    // The input is cleaned by CleanPhotoLetters before the rows are checked; Cancel returns the
    // input exactly as given, not its cleaned form.
    SetChecked(CleanPhotoLetters(input));
    return exec() == QDialog::Accepted ? Checked() : input;
}

// --- TPhotoFrameDlg ---------------------------------------------------------------

TPhotoFrameDlg::TPhotoFrameDlg(TPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("PhotoFrameDlg"));
    setWindowTitle(QStringLiteral("Photo Frame Colours"));
    auto *layout = new QVBoxLayout(this);
    // The sample: the outer (highlight) bevel around the inner (shadow) one.
    m_outer = new QFrame(this);
    m_outer->setObjectName(QStringLiteral("FrameSample"));
    m_outer->setFixedSize(160, 100);
    m_outer->setAutoFillBackground(true);
    m_inner = new QFrame(m_outer);
    m_inner->setAutoFillBackground(true);
    // The outer frame is 160×100 and the inner one 148×88 at 6 pixels in, so a 6-pixel band of the
    // highlight colour shows; the 136×76 label leaves a 6-pixel band of the shadow colour inside
    // that.
    m_inner->setGeometry(6, 6, 148, 88);
    auto *photo = new QLabel(QStringLiteral("Photo"), m_inner);
    photo->setAlignment(Qt::AlignCenter);
    photo->setAutoFillBackground(true);
    photo->setGeometry(6, 6, 136, 76);
    layout->addWidget(m_outer, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    auto *high = new QPushButton(QStringLiteral("Highlight Colour..."), this);
    high->setObjectName(QStringLiteral("HighColour"));
    connect(high, &QPushButton::clicked, this, &TPhotoFrameDlg::chooseHigh);
    auto *low = new QPushButton(QStringLiteral("Shadow Colour..."), this);
    low->setObjectName(QStringLiteral("LowColour"));
    connect(low, &QPushButton::clicked, this, &TPhotoFrameDlg::chooseLow);
    buttons->addWidget(high);
    buttons->addWidget(low);
    layout->addLayout(buttons);
    m_auto = new QCheckBox(QStringLiteral("Auto Shadow Colour"), this);
    m_auto->setObjectName(QStringLiteral("AutoShadow"));
    layout->addWidget(m_auto);
    auto *row = new QHBoxLayout;
    m_percent = new QSlider(Qt::Horizontal, this);
    m_percent->setObjectName(QStringLiteral("ShadowPercent"));
    m_percent->setRange(0, 20); // steps of 5 %
    m_percent->setValue(10);
    m_percentText = new QLabel(this);
    row->addWidget(m_percent, 1);
    row->addWidget(m_percentText);
    layout->addLayout(row);
    // Ticking the box enables the percentage slider and derives the shadow at once.
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) {
        m_percent->setEnabled(on);
        applyAuto();
    });
    connect(m_percent, &QSlider::valueChanged, this, [this] { applyAuto(); });
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // The slider starts disabled to match the unchecked box, since toggled is not emitted at
    // construction.
    m_percent->setEnabled(false);
    updateSample();
}

void TPhotoFrameDlg::SetColours(std::uint32_t high, std::uint32_t low)
{
    // If the auto box is still ticked from an earlier use, the shadow passed in is replaced by one
    // derived from the highlight.
    m_high = high;
    m_low = low;
    applyAuto();
    updateSample();
}

bool TPhotoFrameDlg::Execute(std::uint32_t &high, std::uint32_t &low)
{
    SetColours(high, low);
    // Cancel leaves both arguments untouched; only OK writes the edited pair back.
    if (exec() != QDialog::Accepted)
        return false;
    high = m_high;
    low = m_low;
    return true;
}

void TPhotoFrameDlg::chooseHigh()
{
    // The colour prompt edits a copy, so a cancelled prompt changes nothing.
    std::uint32_t c = m_high;
    if (!m_prompts.ChooseColour(QStringLiteral("Frame Highlight Colour"), c))
        return;
    m_high = c;
    // A new highlight re-derives the shadow while the auto box is ticked.
    applyAuto();
    updateSample();
}

void TPhotoFrameDlg::chooseLow()
{
    std::uint32_t c = m_low;
    if (!m_prompts.ChooseColour(QStringLiteral("Frame Shadow Colour"), c))
        return;
    m_low = c;
    m_auto->setChecked(false); // a shadow chosen by hand is not derived any more
    updateSample();
}

void TPhotoFrameDlg::applyAuto()
{
    // Slider steps are 5 %: value 10 shows "50%" and derives the shadow as ScaleFrameColour(high,
    // 50).
    m_percentText->setText(QStringLiteral("%1%").arg(m_percent->value() * 5));
    if (m_auto->isChecked())
        m_low = ScaleFrameColour(m_high, m_percent->value() * 5);
    updateSample();
}

void TPhotoFrameDlg::updateSample()
{
    // The frames fill their background from the palette's Window role, so setting it repaints the
    // sample.
    QPalette po = m_outer->palette();
    po.setColor(QPalette::Window, bgr(m_high));
    m_outer->setPalette(po);
    QPalette pi = m_inner->palette();
    pi.setColor(QPalette::Window, bgr(m_low));
    m_inner->setPalette(pi);
}

// --- TPhotoForm -------------------------------------------------------------------

TPhotoForm::TPhotoForm(TPrompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window), m_prompts(prompts)
{
    setObjectName(QStringLiteral("PhotoForm"));
    setWindowTitle(QStringLiteral("Photographs"));
    // The loader's Loaded signal is the only route by which a picture reaches the window; the
    // information dialog is given the same loader.
    m_loader = new TPhotoLoader(this);
    connect(m_loader, &TPhotoLoader::Loaded, this, &TPhotoForm::loaded);
    m_info = new TPhotoInfo(m_loader, this);
    m_typesDialog = new TPhotoDialog(this);
    m_frameDlg = new TPhotoFrameDlg(prompts, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    // The menu bar is kept inside the window so Image Only and the folder view can hide it with
    // the other panels.
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PhotoToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("NamePanel"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setTextFormat(Qt::PlainText);
    layout->addWidget(m_name);
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("PhotoImage"));
    m_photo->setAlignment(Qt::AlignCenter);
    // The filter on the picture handles double-click and dragging the window; its right click
    // opens the custom popup.
    m_photo->installEventFilter(this);
    m_photo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_photo, 1);
    // The pause and related markers are children of the picture label, so they float over the
    // photo; loaded moves them into place.
    m_pause = new QLabel(QStringLiteral("||"), m_photo);
    m_pause->setObjectName(QStringLiteral("PauseMarker"));
    m_pause->setStyleSheet(QStringLiteral("background: rgba(0,0,0,140); color: white; padding: 1px 4px;"));
    m_pause->setToolTip(QStringLiteral("Click to pause or resume the cycle"));
    m_pause->installEventFilter(this);
    m_pause->hide();
    m_marker = new QLabel(QStringLiteral("*"), m_photo);
    m_marker->setObjectName(QStringLiteral("RelatedMarker"));
    m_marker->setStyleSheet(QStringLiteral("background: yellow; color: black; font-weight: bold; padding: 0 3px;"));
    m_marker->move(6, 6);
    m_marker->hide();

    // The folder view, in place of everything else while it is open.
    m_folderView = new QWidget(this);
    m_folderView->setObjectName(QStringLiteral("FolderView"));
    auto *folders = new QVBoxLayout(m_folderView);
    m_folderList = new QListWidget(m_folderView);
    m_folderList->setObjectName(QStringLiteral("FolderList"));
    m_folderList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    folders->addWidget(m_folderList, 1);
    auto *folderButtons = new QHBoxLayout;
    const struct {
        const char *caption, *name;
    } folderCommands[] = {{"Sel All", "FoldersSelAll"},
                          {"Clr All", "FoldersClrAll"},
                          {"Comp.", "FoldersComp"},
                          {"Finished", "FoldersFinished"}};
    for (const auto &c : folderCommands) {
        auto *b = new QPushButton(QLatin1String(c.caption), m_folderView);
        b->setObjectName(QLatin1String(c.name));
        folderButtons->addWidget(b);
        const QString name = QLatin1String(c.name);
        // One handler serves all four buttons and picks its work by name: the first three change
        // the folder flags and refill the list, while Finished leaves through FoldersFinished
        // without refilling.
        connect(b, &QPushButton::clicked, this, [this, name] {
            if (name == QLatin1String("FoldersSelAll"))
                m_sources.SetAllFolders(true);
            else if (name == QLatin1String("FoldersClrAll"))
                m_sources.SetAllFolders(false);
            else if (name == QLatin1String("FoldersComp"))
                m_sources.ComplementFolders();
            else
                return FoldersFinished();
            fillFolderList();
        });
    }
    folders->addLayout(folderButtons);
    // Row 0 is the header, so row r stands for folder r - 1; fillFolderList blocks signals, so
    // only the user's clicks reach here.
    connect(m_folderList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = m_folderList->row(item);
        if (row >= 1)
            m_sources.SetFolderChecked(row - 1, item->checkState() == Qt::Checked);
    });
    m_folderView->hide();
    layout->addWidget(m_folderView, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    // Panel 0 shows the size, 1 the plant, 2 the position in the list and 3 the file name; only
    // the last stretches.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_status);
        l->setObjectName(QStringLiteral("PhotoStatus%1").arg(i));
        m_status->addWidget(l, i == 3 ? 1 : 0);
        m_panels << l;
    }
    layout->addWidget(m_status);

    buildMenus();
    // Snaps the ratio and rebuilds the presets before the popup opens, so its size items match the
    // current state.
    connect(m_photo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenuAboutToShow();
        m_popup->popup(m_photo->mapToGlobal(at));
    });
    // The timer counts in milliseconds: a rate of 3 seconds gives 3000.
    m_cycle.setInterval(m_cycleRate * 1000);
    connect(&m_cycle, &QTimer::timeout, this, &TPhotoForm::AutoCycleTick);
    m_tooltips.setInterval(1000);
    connect(&m_tooltips, &QTimer::timeout, this, &TPhotoForm::tooltipTick);
    // Applies the stay-on-top flag before the window is first shown.
    SetStayOnTopStatus(m_onTop);
    applySizeCaptions();
    updateStepping();
}

TPhotoForm::~TPhotoForm() { m_loader->WaitForDone(); }

QAction *TPhotoForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut)
{
    // Every action is registered under its object name so Action(name) can find it later; a null
    // menu makes an action used only on the tool bar, and reusing a name replaces the earlier
    // entry.
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

QToolButton *TPhotoForm::toolButton(const QString &actionName) const
{
    // Null when the action is not on the tool bar, which makes one QToolButton for each action
    // added to it.
    return qobject_cast<QToolButton *>(m_toolBar->widgetForAction(Action(actionName)));
}

void TPhotoForm::buildMenus()
{
    QMenu *photos = m_menuBar->addMenu(QStringLiteral("&Photos"));
    connect(addAction(photos, QStringLiteral("Next Photo"), QStringLiteral("NextPhoto1")), &QAction::triggered, this,
            &TPhotoForm::ShowNextPhoto);
    connect(addAction(photos, QStringLiteral("Previous Photo"), QStringLiteral("PrevPhoto1")), &QAction::triggered,
            this, &TPhotoForm::ShowPreviousPhoto);
    QAction *cycle = addAction(photos, QStringLiteral("Auto Cycle Photos"), QStringLiteral("AutoCycle1"));
    cycle->setCheckable(true);
    // triggered carries the new check state, so the menu item and its tool button both hand it to
    // SetAutoCycleStatus.
    connect(cycle, &QAction::triggered, this, &TPhotoForm::SetAutoCycleStatus);
    QAction *random = addAction(photos, QStringLiteral("Random Photo Order"), QStringLiteral("RandomOrder1"));
    random->setCheckable(true);
    connect(random, &QAction::toggled, this, &TPhotoForm::SetRandomOrder);
    QAction *focused =
        addAction(photos, QStringLiteral("Auto Cycle Only when Focused"), QStringLiteral("AutoCycleFocused1"));
    focused->setCheckable(true);
    focused->setChecked(m_cycleFocused);
    connect(focused, &QAction::toggled, this, [this](bool on) { m_cycleFocused = on; });
    // The caption is left empty here and filled by applySizeCaptions with the current rate.
    connect(addAction(photos, QString(), QStringLiteral("AutoCycleRate1")), &QAction::triggered, this, [this] {
        tSliderRequest r;
        r.caption = QStringLiteral("Auto Cycle Rate");
        r.prompt = QStringLiteral("Enter Auto Cycle Rate (1..20) Seconds");
        r.minimum = 1;
        r.maximum = 20;
        r.unit = QStringLiteral("Seconds");
        r.presets = {2, 3, 5, 8, 10, 15, 20};
        int v = m_cycleRate;
        if (m_prompts.SliderQuery(r, v))
            SetAutoCycleRate(v);
    });
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Photo Information"), QStringLiteral("PhotoInformation1"), "Ctrl+I"),
            &QAction::triggered, this, &TPhotoForm::PhotoInformation);
    connect(addAction(photos, QStringLiteral("Copy Image to Clipboard"), QStringLiteral("CopyImage1")),
            &QAction::triggered, this, &TPhotoForm::CopyImageToClipboard);
    connect(addAction(photos, QStringLiteral("Copy Image Filename to Clipboard"), QStringLiteral("CopyFileName1")),
            &QAction::triggered, this, &TPhotoForm::CopyFileNameToClipboard);
    connect(addAction(photos, QStringLiteral("Edit Image Direct"), QStringLiteral("EditImage1")), &QAction::triggered,
            this, [this] {
                // Does nothing without a shown file; the file goes to the host's OpenExternally
                // only after a Yes and only if that callback is set.
                if (m_currentFile.isEmpty())
                    return;
                if (m_prompts.Warning(QStringLiteral("Direct editing of an Plantora image is DANGEROUS!\rYou must take "
                                                     "full responsibility for your actions.\r\rDo you REALLY wish to "
                                                     "proceed?"),
                                      kYesNo) == mbYes &&
                    OpenExternally)
                    OpenExternally(m_currentFile);
            });
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Print Photograph"), QStringLiteral("Printing1")), &QAction::triggered,
            this, [this] { PrintPhotograph(); });
    connect(addAction(photos, QStringLiteral("Export as PDF..."), QStringLiteral("ExportPdf1")), &QAction::triggered,
            this, [this] { PrintPhotograph(true); });
    connect(addAction(photos, QString(), QStringLiteral("PrintScale1")), &QAction::triggered, this, [this] {
        tSliderRequest r;
        r.caption = QStringLiteral("Printed Picture Scaling Factor");
        r.prompt = QStringLiteral("Enter Scale Percentage (20..100)");
        r.minimum = 20;
        r.maximum = 100;
        r.unit = QStringLiteral("%");
        r.presets = {25, 33, 50, 66, 75, 80};
        int v = m_printScale;
        if (m_prompts.SliderQuery(r, v))
            SetPrintScale(v);
    });
    QMenu *position = photos->addMenu(QStringLiteral("Print Position"));
    position->setObjectName(QStringLiteral("PrintPositionMenu"));
    auto *positions = new QActionGroup(this);
    const char *const positionCaptions[] = {"Top Left",    "Top Centre",    "Top Right",
                                            "Middle Left", "Middle Centre", "Middle Right",
                                            "Bottom Left", "Bottom Centre", "Bottom Right"};
    // Nine exclusive positions numbered row by row, Top Left 1 to Bottom Right 9; the number is
    // kept in m_printPosition and matched back through "PrintPos<n>".
    for (int loc = 1; loc <= 9; ++loc) {
        QAction *a =
            addAction(position, QLatin1String(positionCaptions[loc - 1]), QStringLiteral("PrintPos%1").arg(loc));
        a->setCheckable(true);
        a->setActionGroup(positions);
        connect(a, &QAction::triggered, this, [this, loc] { SetPrintPosition(loc); });
    }
    QAction *label = addAction(photos, QStringLiteral("Label with Photo"), QStringLiteral("PrintLabel1"));
    label->setCheckable(true);
    connect(label, &QAction::toggled, this, [this](bool on) { m_withLabel = on; });
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Select Photo Types..."), QStringLiteral("PhotoTypes1")),
            &QAction::triggered, this, &TPhotoForm::SelectPhotoTypes);
    connect(addAction(photos, QStringLiteral("Show Photo Folders"), QStringLiteral("ShowFolders1")),
            &QAction::triggered, this, &TPhotoForm::ShowPhotoFolders);
    connect(addAction(photos, QStringLiteral("Reload Photo Folder List"), QStringLiteral("ReloadFolders1")),
            &QAction::triggered, this, &TPhotoForm::ReloadFolderList);
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Close"), QStringLiteral("ClosePhoto1")), &QAction::triggered, this,
            &TPhotoForm::HidePhotoForm);

    m_sizesMenu = m_menuBar->addMenu(QStringLiteral("&Sizes"));
    QMenu *sizes = m_sizesMenu;
    QAction *autoSize = addAction(sizes, QStringLiteral("AutoSize"), QStringLiteral("AutoSize1"));
    autoSize->setCheckable(true);
    connect(autoSize, &QAction::triggered, this, &TPhotoForm::SetAutoSize);
    const struct {
        const char *caption, *name;
        double factor;
    } steps[] = {{"Size +50%", "SizeUp50", 1.5},
                 {"Size +10%", "SizeUp10", 1.1},
                 {"Size -10%", "SizeDown10", 1 / 1.1},
                 {"Size -33%", "SizeDown33", 1 / 1.5}};
    for (const auto &s : steps) {
        const double f = s.factor;
        connect(addAction(sizes, QLatin1String(s.caption), QLatin1String(s.name)), &QAction::triggered, this,
                [this, f] { SizeStep(f); });
    }
    sizes->addSeparator();
    m_presetsEnd = sizes->addSeparator(); // the presets go before it
    // These three captions carry the current values and are set by applySizeCaptions.
    connect(addAction(sizes, QString(), QStringLiteral("ManualSize1")), &QAction::triggered, this,
            &TPhotoForm::ManualImageSize);
    connect(addAction(sizes, QString(), QStringLiteral("AutoMaxSize1")), &QAction::triggered, this,
            &TPhotoForm::AutoMaxImageSize);
    connect(addAction(sizes, QString(), QStringLiteral("AutoRatio1")), &QAction::triggered, this,
            &TPhotoForm::AutoImageRatio);
    sizes->addSeparator();
    QAction *fill = addAction(sizes, QStringLiteral("Asymmetric Border Fill"), QStringLiteral("BorderFill1"));
    fill->setCheckable(true);
    connect(fill, &QAction::triggered, this, &TPhotoForm::SetBorderFillStatus);
    QAction *onTop = addAction(sizes, QStringLiteral("Stay On Top"), QStringLiteral("OnTop1"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, &TPhotoForm::SetStayOnTopStatus);
    QAction *imageOnly = addAction(sizes, QStringLiteral("Image Only"), QStringLiteral("ImageOnly1"));
    imageOnly->setCheckable(true);
    // Shift+Escape toggles Image Only.
    imageOnly->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Escape));
    imageOnly->setShortcutContext(Qt::WidgetShortcut); // the key is read by the window itself
    connect(imageOnly, &QAction::triggered, this, &TPhotoForm::SetImageOnly);
    QAction *autoMove = addAction(sizes, QStringLiteral("AutoMove Photograph Page"), QStringLiteral("AutoMove1"));
    autoMove->setCheckable(true);
    autoMove->setToolTip(QStringLiteral("Follow the main window"));
    connect(autoMove, &QAction::triggered, this, &TPhotoForm::SetAutoMove);
    QMenu *anchor = sizes->addMenu(QStringLiteral("Anchor Corner"));
    anchor->setObjectName(QStringLiteral("AnchorMenu"));
    auto *anchors = new QActionGroup(this);
    // The four anchors use ids 0..3 through PhotoAnchorFromInt; applySizeCaptions finds the
    // checked one as "Anchor<n>" from the anchor's int value.
    for (int i = 0; i < 4; ++i) {
        const tPhotoAnchor a = PhotoAnchorFromInt(i);
        QAction *act = addAction(anchor, PhotoAnchorCaption(a), QStringLiteral("Anchor%1").arg(i));
        act->setCheckable(true);
        act->setActionGroup(anchors);
        connect(act, &QAction::triggered, this, [this, a] { SetAnchor(a); });
    }
    sizes->addSeparator();
    connect(addAction(sizes, QStringLiteral("Float ToolBar"), QStringLiteral("FloatToolBar1")), &QAction::triggered,
            this, &TPhotoForm::FloatToolBar);
    QAction *tbTop = addAction(sizes, QStringLiteral("ToolBar Top"), QStringLiteral("ToolBarTop1"));
    QAction *tbBottom = addAction(sizes, QStringLiteral("ToolBar Bottom"), QStringLiteral("ToolBarBottom1"));
    auto *tbGroup = new QActionGroup(this);
    for (QAction *a : {tbTop, tbBottom}) {
        a->setCheckable(true);
        a->setActionGroup(tbGroup);
    }
    connect(tbTop, &QAction::triggered, this, [this] { SetToolBarBottom(false); });
    connect(tbBottom, &QAction::triggered, this, [this] { SetToolBarBottom(true); });
    QAction *flat = addAction(sizes, QStringLiteral("Flat ToolButtons"), QStringLiteral("FlatButtons1"));
    flat->setCheckable(true);
    connect(flat, &QAction::triggered, this, &TPhotoForm::SetFlatMode);

    QMenu *frames = m_menuBar->addMenu(QStringLiteral("&Frames"));
    auto *group = new QActionGroup(this);
    for (const tScheme &s : kSchemes) {
        QAction *a = addAction(frames, QLatin1String(s.caption), QStringLiteral("Frame%1").arg(s.tag));
        a->setCheckable(true);
        a->setActionGroup(group);
        // The User item stays hidden until user colours exist; UserFrameColours and GetPreferences
        // reveal it.
        a->setVisible(s.tag != 19 || m_userHigh != 0 || m_userLow != 0);
        const int tag = s.tag;
        connect(a, &QAction::triggered, this, [this, tag] { SetPhotoFrameScheme(tag); });
    }
    frames->addSeparator();
    connect(addAction(frames, QStringLiteral("User Frame Colours..."), QStringLiteral("UserFrameColours1")),
            &QAction::triggered, this, &TPhotoForm::UserFrameColours);

    // Tool bar: stepping, cycling, sizing, information.
    m_toolBar->addAction(Action(QStringLiteral("PrevPhoto1")));
    m_toolBar->addAction(Action(QStringLiteral("NextPhoto1")));
    m_toolBar->addAction(cycle);
    m_toolBar->addAction(autoSize);
    // Tool-bar-only action; its caption follows the size mode: in auto mode it sets a 50 % ratio,
    // in manual mode 400 pixels.
    QAction *quick = addAction(nullptr, QStringLiteral("400px"), QStringLiteral("QuickSize1"));
    connect(quick, &QAction::triggered, this, [this] {
        if (m_size.autoSize)
            SetAutoRatio(50);
        else
            SetFixedSize(400);
    });
    m_toolBar->addAction(quick);
    // Shown only in auto mode, where it gives a direct way back to manual 400 pixels.
    QAction *manual = addAction(nullptr, QStringLiteral("400px"), QStringLiteral("QuickManual1"));
    manual->setToolTip(QStringLiteral("Set to Manual 400px\r(Right-click 800px)"));
    connect(manual, &QAction::triggered, this, [this] { SetFixedSize(400); });
    m_toolBar->addAction(manual);
    m_toolBar->addAction(Action(QStringLiteral("PhotoInformation1")));
    // A right click on the quick buttons takes the larger size.
    for (const char *name : {"QuickSize1", "QuickManual1"}) {
        QToolButton *b = toolButton(QLatin1String(name));
        // Skipped when the tool bar made no button for the action.
        if (!b)
            continue;
        b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        const bool isQuick = QLatin1String(name) == QLatin1String("QuickSize1");
        // A right click on the quick button in auto mode sets a 100 % ratio; the manual button, or
        // the quick button in manual mode, sets 800 pixels.
        connect(b, &QWidget::customContextMenuRequested, this, [this, isQuick] {
            if (isQuick && m_size.autoSize)
                SetAutoRatio(100);
            else
                SetFixedSize(800);
        });
    }

    // The picture's own menu.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PhotoPopup"));
    // The popup reuses the same action objects, so its check marks, enabled states and visibility
    // always match the menus.
    for (const char *name :
         {"NextPhoto1", "PrevPhoto1", "PhotoInformation1", "CopyImage1", "CopyFileName1", "Printing1", "ExportPdf1"})
        m_popup->addAction(Action(QLatin1String(name)));
    m_popup->addSeparator();
    m_popup->addAction(Action(QStringLiteral("SizeUp10")));
    m_popup->addAction(Action(QStringLiteral("SizeDown10")));
    // Size presets are inserted in the popup just before this separator.
    m_popupPresetsEnd = m_popup->addSeparator();
    m_popup->addAction(imageOnly);
    m_popup->addAction(Action(QStringLiteral("ShowFolders1")));
    // The presets are rebuilt each time the Sizes menu opens, so their range follows the current
    // screen through Hmax.
    connect(m_sizesMenu, &QMenu::aboutToShow, this, &TPhotoForm::rebuildPresets);
}

void TPhotoForm::rebuildPresets()
{
    // Deleting an action removes it from both menus it was inserted in; its name is dropped from
    // the lookup before the pointer goes.
    for (QAction *a : std::as_const(m_presets)) {
        m_actions.remove(a->objectName());
        delete a;
    }
    m_presets.clear();
    const bool autoMode = m_size.autoSize;
    const int current = autoMode ? m_size.ratio : m_size.fixedSize;
    // SizePresets gives ratios in auto mode or pixel sizes bounded by Hmax in manual mode; the one
    // equal to the current ratio or fixed size is checked.
    for (int value : SizePresets(autoMode, Hmax())) {
        auto *a = new QAction(SizePresetCaption(autoMode, value), this);
        a->setObjectName(QStringLiteral("SizePreset%1").arg(value));
        a->setCheckable(true);
        a->setChecked(value == current);
        connect(a, &QAction::triggered, this, [this, value] { ChoosePreset(value); });
        // Each preset action goes into both the Sizes menu and the popup, before their marker
        // separators.
        m_sizesMenu->insertAction(m_presetsEnd, a);
        m_popup->insertAction(m_popupPresetsEnd, a);
        m_actions.insert(a->objectName(), a);
        m_presets << a;
    }
}

void TPhotoForm::PopupMenuAboutToShow()
{
    // A ratio within 3 of 100, such as 98 left by a few steps, becomes exactly 100 before the
    // popup shows it.
    if (m_size.ratio >= 97 && m_size.ratio <= 103)
        m_size.ratio = 100;
    applySizeCaptions();
}

void TPhotoForm::ChoosePreset(int value)
{
    // The same value means a ratio in auto mode and a pixel side in manual mode.
    if (m_size.autoSize)
        SetAutoRatio(value);
    else
        SetFixedSize(value);
}

int TPhotoForm::Hmax() const
{
    // The window's frame and its panels are taken off the monitor's height.
    const QScreen *s = screen();
    // A window not on a screen yet assumes a monitor 1080 pixels high.
    const int monitor = s ? s->availableGeometry().height() : 1080;
    // The frame decoration (frame height less client height) always counts; in Image Only no panel
    // is shown, and a floating tool bar takes no height. Example: 30 + (20 + 30 + 20 + 20) = 120
    // pixels of chrome, handed to PhotoHmax with the monitor height.
    const int chrome =
        (frameGeometry().height() - geometry().height()) +
        (m_imageOnly ? 0
                     : m_menuBar->sizeHint().height() + (ToolBarFloating() ? 0 : m_toolBar->sizeHint().height()) +
                           m_name->sizeHint().height() + m_status->sizeHint().height());
    return PhotoHmax(monitor, chrome);
}

void TPhotoForm::ManualImageSize()
{
    const int hmax = Hmax();
    tSliderRequest r;
    r.caption = QStringLiteral("Manual Image Size");
    r.prompt = QString::asprintf("Enter Manual Image Size (%d..%d) Pixels", kMinPhotoSize, hmax);
    r.minimum = kMinPhotoSize;
    r.maximum = hmax;
    r.unit = QStringLiteral("Pixels");
    r.presets = ManualSizePresets(hmax);
    // The slider starts capped at the ceiling: with hmax 900 and a fixed size of 1000 it starts at
    // 900.
    int v = std::min(m_size.fixedSize, hmax);
    // The answer is clamped again before use, in case the prompt returns a value outside its
    // range.
    if (m_prompts.SliderQuery(r, v))
        SetFixedSize(std::clamp(v, kMinPhotoSize, hmax));
}

void TPhotoForm::AutoMaxImageSize()
{
    const int hmax = Hmax();
    tSliderRequest r;
    r.caption = QStringLiteral("Auto Maximum Image Size");
    r.prompt = QString::asprintf("Enter New Auto Maximum Image Size (%d..%d) Pixels", kMinPhotoSize, hmax);
    r.minimum = kMinPhotoSize;
    r.maximum = hmax;
    r.unit = QStringLiteral("Pixels");
    r.presets = ManualSizePresets(hmax);
    int v = std::min(m_size.maxAuto, hmax);
    if (m_prompts.SliderQuery(r, v)) {
        SetMaxAutoSize(std::clamp(v, kMinPhotoSize, hmax));
        // SetMaxAutoSize only stores the value, so the caption is refreshed here and the photo
        // redrawn.
        applySizeCaptions();
        if (!m_currentFile.isEmpty())
            ShowCurrentPhoto();
    }
}

void TPhotoForm::AutoImageRatio()
{
    tSliderRequest r;
    r.caption = QStringLiteral("Auto Image/Photo Ratio");
    r.prompt = QString::asprintf("Enter Auto Ratio (%d..%d) Percent", 30, 200);
    r.minimum = 30;
    r.maximum = 200;
    r.unit = QStringLiteral("Percent");
    for (int p = 30; p <= 200; p += 10)
        r.presets << p;
    // This prompt's range of 30..200 is narrower than the 10..300 SetAutoRatio accepts; a ratio
    // outside it starts at the nearest limit.
    int v = std::clamp(m_size.ratio, 30, 200);
    if (m_prompts.SliderQuery(r, v))
        SetAutoRatio(std::clamp(v, 30, 200));
}

void TPhotoForm::UserFrameColours()
{
    std::uint32_t high = m_userHigh, low = m_userLow;
    // A zero pair means no user colours have been set, so the dialog starts from the frame now on
    // show.
    if (high == 0 && low == 0)
        GetPhotoFramecolours(high, low); // start from the frame on show
    if (!m_frameDlg->Execute(high, low))
        return;
    m_userHigh = high;
    m_userLow = low;
    // Once user colours exist the User item is revealed and chosen.
    Action(QStringLiteral("Frame19"))->setVisible(true);
    SetPhotoFrameScheme(19);
}

void TPhotoForm::applySizeCaptions()
{
    // Nothing is read back from the actions; every field is pushed into its action here, so each
    // setter calls this after changing state.
    Action(QStringLiteral("AutoSize1"))->setChecked(m_size.autoSize);
    Action(QStringLiteral("BorderFill1"))->setChecked(m_size.borderFill);
    Action(QStringLiteral("OnTop1"))->setChecked(m_onTop);
    Action(QStringLiteral("AutoCycle1"))->setChecked(m_autoCycle);
    Action(QStringLiteral("AutoCycleRate1"))->setText(QStringLiteral("Auto Cycle Rate (%1 secs)...").arg(m_cycleRate));
    Action(QStringLiteral("ManualSize1"))
        ->setText(QString::asprintf("Manual Image Size (%d Pixels)...", m_size.fixedSize));
    Action(QStringLiteral("AutoMaxSize1"))
        ->setText(QString::asprintf("Auto Max Image Size (%d Pixels)...", m_size.maxAuto));
    Action(QStringLiteral("AutoRatio1"))->setText(QString::asprintf("Auto Ratio (%d%%)...", m_size.ratio));
    Action(QStringLiteral("PrintScale1"))->setText(QString::asprintf("Photo Scale Factor [%d%%]...", m_printScale));
    // Guarded, since only positions 1..9 have an action.
    if (QAction *p = Action(QStringLiteral("PrintPos%1").arg(m_printPosition)))
        p->setChecked(true);
    Action(QStringLiteral("PrintLabel1"))->setChecked(m_withLabel);
    Action(QStringLiteral("ImageOnly1"))->setChecked(m_imageOnly);
    Action(QStringLiteral("AutoMove1"))->setChecked(m_autoMove);
    Action(QStringLiteral("Anchor%1").arg(static_cast<int>(m_anchor)))->setChecked(true);
    Action(m_tbBottom ? QStringLiteral("ToolBarBottom1") : QStringLiteral("ToolBarTop1"))->setChecked(true);
    Action(QStringLiteral("FlatButtons1"))->setChecked(m_tbFlat);
    QAction *quick = Action(QStringLiteral("QuickSize1"));
    quick->setText(m_size.autoSize ? QStringLiteral("50%") : QStringLiteral("400px"));
    quick->setToolTip(m_size.autoSize ? QStringLiteral("Restore to 50%\r(Right-click 100%)")
                                      : QStringLiteral("Restore to 400px\r(Right-click 800px)"));
    // The second quick button is shown only in auto mode, where the first means 50 %.
    Action(QStringLiteral("QuickManual1"))->setVisible(m_size.autoSize);
    if (QAction *f = Action(QStringLiteral("Frame%1").arg(m_scheme)))
        f->setChecked(true);
    // Presets are rebuilt last, so the checked preset follows the ratio or size just set.
    rebuildPresets();
}

void TPhotoForm::updateStepping()
{
    // Stepping and cycling need at least two photos; the file commands need a decoded picture on
    // show.
    const bool many = m_list.Count() >= 2;
    for (const char *name : {"NextPhoto1", "PrevPhoto1", "AutoCycle1"})
        Action(QLatin1String(name))->setVisible(many);
    const bool shown = !m_currentFile.isEmpty() && !m_image.isNull();
    for (const char *name : {"Printing1", "ExportPdf1", "CopyImage1", "CopyFileName1", "EditImage1"})
        Action(QLatin1String(name))->setEnabled(shown);
}

void TPhotoForm::ShowPlantPhotos(int plantNo, bool showNow)
{
    log(QString::asprintf("p ShowPlantPhotos; PlantNo %d", plantNo));
    // Before the list is replaced, the info dialog is closed, the window hidden and any waiting
    // request ticket and shown picture dropped.
    m_info->CloseInfoDialog();
    hide();
    m_waiting = 0;
    m_plantNo = plantNo;
    m_list = {};
    m_currentFile.clear();
    m_image = QImage();
    m_index = 0;
    // Plant 0 means no plant: the window stays hidden with an empty list.
    if (plantNo == 0) {
        updateStepping();
        return;
    }
    m_plantName = PlantName ? PlantName(plantNo) : QString();
    m_panels[1]->setText(QString::asprintf("Plant %d", plantNo));
    m_panels[3]->setText(QStringLiteral("No Photographs"));
    // Without the Plants callback the list stays empty.
    if (Plants)
        m_list = m_sources.SearchPhotoFolders(Plants(), plantNo);
    log(QString::asprintf("p ShowPlantPhotos; Main %d; User %d", static_cast<int>(m_list.main.size()),
                          static_cast<int>(m_list.user.size())));
    const int total = m_list.Count();
    // In random order the first photo is drawn at random: with 5 photos, an index from 0 to 4.
    if (m_random && total > 0)
        m_index = QRandomGenerator::global()->bounded(total);
    // The title reads "Name (3 photos)", "Name (1 photo)", or just the name when there is none.
    setWindowTitle(total > 0 ? QStringLiteral("%1 (%2 photo%3)").arg(m_plantName).arg(total).arg(total == 1 ? "" : "s")
                             : m_plantName);
    m_name->setText(m_plantName);
    updateStepping();
    // With showNow false only the list is prepared; the window stays hidden until
    // ShowCurrentPhoto.
    if (showNow)
        ShowCurrentPhoto();
}

QString TPhotoForm::CourtesyHint(const QString &file) const
{
    const QStringList c = GetCourtesy(file);
    QString hint;
    // With courtesy lines "A" and "B" the hint begins "Photo courtesy of A", a line break and "B";
    // no courtesy, or kNoCourtesy first, leaves only the information line after two line breaks.
    if (!c.isEmpty() && c.first() != kNoCourtesy)
        hint = QStringLiteral("Photo courtesy of ") + c.join(QLatin1Char('\n'));
    return hint + QStringLiteral("\n\nRight-Click, select \"Photo Information\" for more details.");
}

void TPhotoForm::ShowCurrentPhoto()
{
    m_info->CloseInfoDialog();
    // The folder view is left and the cycle stopped first; loaded restarts the cycle once the
    // picture arrives.
    leaveFolderView();
    m_cycle.stop();
    const int total = m_list.Count();
    // An empty list shows a blank 200×200 panel with "---" for the size, and the window only
    // appears when m_alwaysShow is set.
    if (total == 0) {
        m_photo->clear();
        m_image = QImage();
        m_currentFile.clear();
        m_panels[0]->setText(QStringLiteral("---"));
        updateStepping();
        m_photo->setFixedSize(200, 200);
        fitToPhoto();
        if (m_alwaysShow)
            ShowPhotoForm();
        return;
    }
    // Keeps the index inside the list: index 7 with 3 photos becomes 2.
    m_index = std::clamp(m_index, 0, total - 1);
    const QString file = m_list.At(m_index);
    // Auto mode asks for the largest picture, since PhotoLayout scales it afterwards; manual mode
    // asks for a square of the fixed side.
    const QSize box = m_size.autoSize ? QSize(kMaxPhotoSize, kMaxPhotoSize) : QSize(m_size.fixedSize, m_size.fixedSize);
    // The index is set before Request, so an answer given inside Request passes loaded's test with
    // m_waiting still 0 and sets m_waitingIndex to -1; only an unanswered request keeps its ticket
    // here.
    m_waitingIndex = m_index;
    m_waiting = 0; // a cached picture answers inside Request
    const quint64 ticket = m_loader->Request(file, box);
    if (m_waitingIndex >= 0) // not answered from the cache
        m_waiting = ticket;
}

void TPhotoForm::loaded(quint64 ticket, const QString &file, const tPhotoImage &img)
{
    // Only the newest request counts: a photo stepped past is not shown.
    if (m_waitingIndex < 0 || (m_waiting != 0 && ticket != m_waiting) || file != m_list.At(m_waitingIndex))
        return;
    // Clearing both means a second answer for the same request is ignored.
    m_waiting = 0;
    const int index = m_waitingIndex;
    m_waitingIndex = -1;
    // The cycle goes on as the menu says, whatever came of this photo.
    struct tRestore {
        TPhotoForm *form;
        // Runs on every return path, the error path included, and restarts the cycle only while
        // the menu's cycle is on and the window is shown.
        ~tRestore()
        {
            if (form->m_autoCycle && form->isVisible())
                form->m_cycle.start();
        }
    } restore{this};
    // A failed decode leaves the previous picture, file and index as they were and reports the
    // file.
    if (!img.ok()) {
        log(QStringLiteral("p ShowCurrentPhoto; ") + img.error);
        m_prompts.Error(QStringLiteral("PE001: Error detected trying to load photo:\r(Probably corrupt file shown "
                                       "here)\r") +
                            file + QStringLiteral("\r\rPlease contact Plantora Support."),
                        Btn(mbOK));
        return;
    }
    m_index = index;
    m_currentFile = file;
    const QString number = QString::asprintf("%05d", m_plantNo);
    // A photo is the plant's own when its file name contains the plant number as five digits:
    // plant 42 looks for "00042"; any other file is a related photo and gets the "*" marker.
    m_related = PhotoFileOnly(file).contains(number) ? QString() : QStringLiteral("*");
    m_courtesy = GetCourtesy(file);
    m_picture = img.original;
    tPhotoLayout layout;
    QSize canvasSize;
    // The area with its border strips and the frame's two bevels.
    const auto paint = [&](const tPhotoSizeSettings &size) {
        // layout.image is the size the picture is drawn at; the loader's image is reused when
        // already that size, otherwise scaled to it.
        layout = PhotoLayout(m_picture, size);
        m_image = img.image.size() == layout.image
                      ? img.image
                      : img.image.scaled(layout.image, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Scheme 0 draws no frame; any other gives 2 × kBevel = 4 pixels on each side, so an area
        // of 400×300 makes a canvas of 408×308.
        const int bevel = m_scheme == 0 ? 0 : 2 * kBevel;
        QImage canvas(layout.area + QSize(2 * bevel, 2 * bevel), QImage::Format_RGB32);
        std::uint32_t high = 0, low = 0;
        GetPhotoFramecolours(high, low);
        canvas.fill(bgr(low));
        {
            QPainter p(&canvas);
            // An outer ring kBevel wide in the highlight colour, then an inner ring in the shadow
            // colour; the remaining area is filled with the window colour, seen as strips beside a
            // picture that does not fill it.
            if (bevel > 0) {
                p.fillRect(canvas.rect(), bgr(high));
                p.fillRect(canvas.rect().adjusted(kBevel, kBevel, -kBevel, -kBevel), bgr(low));
            }
            p.fillRect(QRect(QPoint(bevel, bevel), layout.area), palette().window());
            // The picture is offset by layout.before along the axis on which the border strips
            // lie.
            const QPoint at =
                layout.vertical ? QPoint(bevel, bevel + layout.before) : QPoint(bevel + layout.before, bevel);
            p.drawImage(at, m_image);
        }
        m_photo->setPixmap(QPixmap::fromImage(canvas));
        m_photo->setFixedSize(canvas.size());
        canvasSize = canvas.size();
    };
    paint(m_size);
    // A photo larger than the screen leaves room for the window's menu, tool
    // bar and status bar: the photo shrinks so that the whole window fits.
    if (const QScreen *s = screen()) {
        // Refits first so frameGeometry measures the window around the new picture.
        fitToPhoto();
        const QRect desk = s->availableGeometry();
        const QSize frame = frameGeometry().size();
        // The larger excess wins: a frame 1100 high on a desktop 1040 high gives 60.
        const int over = std::max(frame.height() - desk.height(), frame.width() - desk.width());
        if (over > 0) {
            tPhotoSizeSettings fits = m_size;
            // The longer area side less the excess caps both sizes: area 1000×800 with 60 over
            // gives 940. The copy is painted once; the stored settings stay unchanged.
            const int side = std::max(layout.area.width(), layout.area.height()) - over;
            fits.maxAuto = std::min(fits.maxAuto, side);
            fits.fixedSize = std::min(fits.fixedSize, side);
            paint(fits);
        }
    }
    m_photo->setToolTip(CourtesyHint(file));

    const int total = m_list.Count();
    // One-based position: the third of five shows "3/5".
    m_panels[2]->setText(QString::asprintf("%d/%d", m_index + 1, total));
    m_panels[3]->setText(PhotoFileOnly(file) + m_related);
    m_panels[1]->setText(QString::asprintf("Plant %d", m_plantNo));
    // Auto mode shows the drawn width as a percentage of the original (2000 wide drawn at 1000
    // gives "50%"); manual mode shows the canvas width, bevels included, such as "408px".
    m_panels[0]->setText(m_size.autoSize ? QString::asprintf("%d%%", static_cast<int>(std::lround(
                                                                          100.0 * layout.image.width() / m_picture.width())))
                                         : QString::asprintf("%dpx", canvasSize.width()));
    m_name->setText(m_plantName + (m_related.isEmpty() ? QString() : QStringLiteral(" *")));
    m_name->setToolTip(file);
    m_marker->setVisible(!m_related.isEmpty());
    m_pause->setVisible(m_autoCycle);
    // The pause marker sits 6 pixels in from the canvas's top-right corner.
    m_pause->move(canvasSize.width() - m_pause->sizeHint().width() - 6, 6);
    m_pause->raise();
    m_marker->raise();
    updateStepping();
    // The anchor corner stays where it was while the window takes the new size.
    const bool wasVisible = isVisible();
    const QRect before = frameGeometry();
    fitToPhoto();
    ShowPhotoForm();
    // A top-left anchor needs no move, since resizing keeps the top-left corner; other anchors are
    // moved only when the size changed.
    if (wasVisible && m_anchor != tPhotoAnchor::TopLeft && frameGeometry().size() != before.size())
        move(AnchoredTopLeft(before, frameGeometry().size(), m_anchor));
    // Inside the desktop.
    if (QScreen *s = screen()) {
        const QRect desk = s->availableGeometry();
        QRect r = frameGeometry();
        // Right and bottom first, so that a window larger than the desktop
        // still keeps its menu and tool bar on it.
        if (r.right() > desk.right())
            r.moveRight(desk.right());
        if (r.bottom() > desk.bottom())
            r.moveBottom(desk.bottom());
        if (r.left() < desk.left())
            r.moveLeft(desk.left());
        if (r.top() < desk.top())
            r.moveTop(desk.top());
        // Moves only when a clamp changed the corner.
        if (r.topLeft() != frameGeometry().topLeft())
            move(r.topLeft());
    }
    // The host hears of the new photo only after the window is sized and placed.
    if (NewPhotoLoaded)
        NewPhotoLoaded(m_index, file);
    log(QString::asprintf("p ShowCurrentPhoto; Image #%d loaded in PhotoForm", m_index));
}

void TPhotoForm::SetCurrentPhoto(int which)
{
    // Only selects; an index outside the list is ignored, and the caller must call
    // ShowCurrentPhoto to display it.
    if (which < 0 || which >= m_list.Count())
        return;
    m_index = which;
}

void TPhotoForm::ShowNextPhoto()
{
    if (m_list.Count() < 2)
        return;
    // Wraps around: with 5 photos, index 4 goes to 0.
    m_index = (m_index + 1) % m_list.Count();
    ShowCurrentPhoto();
}

void TPhotoForm::ShowPreviousPhoto()
{
    if (m_list.Count() < 2)
        return;
    // Adding Count keeps the value non-negative: with 5 photos, index 0 goes to 4.
    m_index = (m_index + m_list.Count() - 1) % m_list.Count();
    ShowCurrentPhoto();
}

void TPhotoForm::GetPhotoCounts(int plantNo, int &main, int &total, int &user) const
{
    main = total = user = 0;
    // Counts are given only for the plant now loaded; any other plant gets zeros.
    if (plantNo != m_plantNo)
        return;
    main = static_cast<int>(m_list.main.size());
    user = static_cast<int>(m_list.user.size());
    total = main + user;
}

void TPhotoForm::ShowPhotoForm()
{
    if (!isVisible()) {
        // The first showing is placed by the host's FirstPlace, unless preferences have already
        // placed the window.
        if (!m_placed && FirstPlace)
            move(FirstPlace(frameGeometry().size()));
        m_placed = true;
        show();
    }
    raise();
    // Sets the tooltip duration now, then the timer updates it every second.
    tooltipTick();
    m_tooltips.start();
    // The floating tool bar reappears with the viewer.
    if (m_toolFloat && m_toolBar->parentWidget() == m_toolFloat)
        m_toolFloat->show();
}

void TPhotoForm::HidePhotoForm()
{
    hide();
    m_info->CloseInfoDialog();
}

void TPhotoForm::hideEvent(QHideEvent *event)
{
    // Timers stop while hidden; ShowPhotoForm restarts the tooltip timer and loaded the cycle.
    m_cycle.stop();
    m_tooltips.stop();
    m_photo->setToolTipDuration(2500);
    m_info->CloseInfoDialog();
    // A hide requested by the program also hides the floating tool bar; a spontaneous hide from
    // the window system leaves it.
    if (m_toolFloat && !event->spontaneous())
        m_toolFloat->hide();
    QWidget::hideEvent(event);
}

void TPhotoForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_toolFloat && m_toolBar->parentWidget() == m_toolFloat)
        m_toolFloat->show();
}

// The window is as wide as the photo panel: the tool bar and the menu fold
// what does not fit rather than widening the window.
void TPhotoForm::fitToPhoto()
{
    adjustSize();
    resize(std::max(m_photo->width(), minimumSizeHint().width()), height());
}

// Tooltips stay longer while the viewer has the focus.
void TPhotoForm::tooltipTick()
{
    const int ms = isActiveWindow() ? 4000 : 2500;
    m_photo->setToolTipDuration(ms);
    m_name->setToolTipDuration(ms);
}

// --- Image Only, the folder view, the floating tool bar ------------------------------

void TPhotoForm::applyChrome()
{
    // Image Only and the folder view both strip the menu, name and status panels; the tool bar is
    // hidden only while docked in this window, and the photo and folder view are never shown
    // together.
    const bool plain = m_imageOnly || m_folderOpen;
    m_menuBar->setVisible(!plain);
    m_toolBar->setVisible(m_toolBar->parentWidget() != this || !plain);
    m_name->setVisible(!plain);
    m_status->setVisible(!plain);
    m_photo->setVisible(!m_folderOpen);
    m_folderView->setVisible(m_folderOpen);
}

void TPhotoForm::SetImageOnly(bool on)
{
    // Same state: only the check mark is resynchronised.
    if (on == m_imageOnly) {
        applySizeCaptions();
        return;
    }
    m_imageOnly = on;
    // Changing a window flag hides a shown window, so its place and visibility are saved and
    // restored; the photo is redrawn because the panels' height no longer limits its size.
    const bool visible = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::FramelessWindowHint, on);
    applyChrome();
    applySizeCaptions();
    if (visible) {
        move(at);
        if (!m_currentFile.isEmpty())
            ShowCurrentPhoto();
        else
            ShowPhotoForm();
    }
}

void TPhotoForm::fillFolderList()
{
    // The blocker keeps the filling from emitting itemChanged and rewriting the folder flags.
    const QSignalBlocker block(m_folderList);
    m_folderList->clear();
    const QStringList rows = m_sources.FolderListRows();
    const QList<tPhotoFolder> &folders = m_sources.Folders();
    for (int i = 0; i < rows.size(); ++i) {
        auto *item = new QListWidgetItem(rows.at(i), m_folderList);
        // Row 0 is a header that cannot be checked; row i shows folder i - 1, unchecked when there
        // is no such folder.
        if (i == 0) {
            item->setFlags(Qt::ItemIsEnabled); // the header row
            continue;
        }
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i - 1 < folders.size() && folders.at(i - 1).checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TPhotoForm::ShowPhotoFolders()
{
    // A second call while open does nothing, so the size remembered from before the view is kept.
    if (m_folderOpen)
        return;
    m_info->CloseInfoDialog();
    m_cycle.stop();
    m_beforeFolders = size();
    m_folderOpen = true;
    fillFolderList();
    applyChrome();
    // The view is at least 420 pixels wide and 360 high.
    resize(std::max(420, m_folderList->sizeHintForColumn(0) + 60), 360);
    ShowPhotoForm();
}

void TPhotoForm::leaveFolderView()
{
    if (!m_folderOpen)
        return;
    m_folderOpen = false;
    applyChrome();
    // The earlier size is restored only if one was saved.
    if (m_beforeFolders.isValid())
        resize(m_beforeFolders);
}

void TPhotoForm::FoldersFinished()
{
    if (!m_folderOpen)
        return;
    leaveFolderView();
    // The switched-off folders' photos leave the list at once.
    const int plant = m_plantNo;
    // With no plant loaded, leaving the view is all that happens.
    if (plant <= 0)
        return;
    // The host rebuilds the lists when it provides the hook; otherwise the plant is reloaded here
    // without being shown.
    if (PhotoListChanged)
        PhotoListChanged();
    else
        ShowPlantPhotos(plant, false);
    // Reloading hides the window, so it is shown again if the same plant is still loaded.
    if (m_plantNo == plant && !isVisible())
        ShowCurrentPhoto();
}

void TPhotoForm::ReloadFolderList()
{
    m_sources.ReloadFolders();
    // An open view is refilled from the reloaded list.
    if (m_folderOpen)
        fillFolderList();
}

void TPhotoForm::FloatToolBar()
{
    // Once floating, a second call does nothing.
    if (ToolBarFloating())
        return;
    const bool first = m_toolFloat == nullptr;
    // The floating window is created once and kept; it is a tool window kept on top, and the event
    // filter docks the bar when it is closed.
    if (first) {
        m_toolFloat = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        m_toolFloat->setObjectName(QStringLiteral("PhotoToolBarWindow"));
        m_toolFloat->setWindowTitle(QStringLiteral("Photo ToolBar"));
        auto *l = new QVBoxLayout(m_toolFloat);
        l->setContentsMargins(0, 0, 0, 0);
        m_toolFloat->installEventFilter(this);
    }
    layout()->removeWidget(m_toolBar);
    m_toolBar->setParent(m_toolFloat);
    m_toolFloat->layout()->addWidget(m_toolBar);
    m_toolBar->show();
    m_toolFloat->setPalette(m_toolBar->palette());
    // Cut after the last button plus 5 pixels.
    const QSize hint = m_toolBar->sizeHint();
    m_toolFloat->setFixedSize(hint.width() + 5, hint.height());
    // Only the first float places the window: at the saved position or at the viewer's top-left;
    // later floats keep where it last was.
    if (first)
        m_toolFloat->move(m_tbarPosSet ? m_tbarPos : frameGeometry().topLeft());
    m_toolFloat->show();
    Action(QStringLiteral("FloatToolBar1"))->setEnabled(false);
    // The picture is redrawn because the docked bar's height no longer counts against it.
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::DockToolBar()
{
    // Does nothing when the bar was never floated or is already docked.
    if (!m_toolFloat || m_toolBar->parentWidget() == this)
        return;
    // The floating place is remembered for the next float and for SavePreferences.
    m_tbarPos = m_toolFloat->pos();
    m_tbarPosSet = true;
    m_toolFloat->layout()->removeWidget(m_toolBar);
    m_toolBar->setParent(this);
    placeToolBar();
    m_toolFloat->hide();
    applyChrome();
    Action(QStringLiteral("FloatToolBar1"))->setEnabled(true);
    if (isVisible())
        activateWindow();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::placeToolBar()
{
    if (m_toolBar->parentWidget() != this)
        return;
    auto *l = static_cast<QVBoxLayout *>(layout());
    l->removeWidget(m_toolBar);
    // At the bottom the bar is inserted at the status bar's index, just above it; at the top at
    // index 0, below the menu bar, which setMenuBar keeps outside the layout's items.
    l->insertWidget(m_tbBottom ? l->indexOf(m_status) : 0, m_toolBar);
    m_toolBar->show();
    applyChrome();
}

void TPhotoForm::SetToolBarBottom(bool bottom)
{
    m_tbBottom = bottom;
    placeToolBar();
    applySizeCaptions();
    if (isVisible() && !m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetFlatMode(bool flat)
{
    m_tbFlat = flat;
    // Raised buttons get a 1-pixel border in the palette's mid colour; flat mode removes the style
    // sheet.
    m_toolBar->setStyleSheet(flat ? QString() : QStringLiteral("QToolButton { border: 1px solid palette(mid); }"));
    applySizeCaptions();
}

// --- following the main window, printing settings -----------------------------------

void TPhotoForm::SetAnchor(tPhotoAnchor anchor)
{
    m_anchor = anchor;
    applySizeCaptions();
}

void TPhotoForm::SetAutoMove(bool on)
{
    m_autoMove = on;
    applySizeCaptions();
}

bool TPhotoForm::MovePhotoForm(int dx, int dy, int dw, int dh)
{
    // Returns false when nothing moved: auto-move off, or the main window neither moved nor
    // resized.
    if (!m_autoMove || (dx == 0 && dy == 0 && dw == 0 && dh == 0))
        return false;
    move(FollowMainWindow(pos(), m_anchor, dx, dy, dw, dh));
    return true;
}

void TPhotoForm::SetPrintScale(int percent)
{
    // Limited to 20..100 %: 150 becomes 100.
    m_printScale = std::clamp(percent, 20, 100);
    applySizeCaptions();
}

void TPhotoForm::SetPrintPosition(int position)
{
    // A position outside 1..9 keeps the current one.
    if (position >= 1 && position <= 9)
        m_printPosition = position;
    applySizeCaptions();
}

void TPhotoForm::SetFixedSize(int pixels)
{
    // Clamped to the allowed sides and switches to manual mode before redrawing.
    m_size.fixedSize = std::clamp(pixels, kMinPhotoSize, kMaxPhotoSize);
    m_size.autoSize = false;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoSize(bool on)
{
    m_size.autoSize = on;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoRatio(int percent)
{
    // A ratio outside 10..300 is ignored, and the mode is left unchanged.
    if (percent < 10 || percent > 300)
        return;
    m_size.ratio = percent;
    m_size.autoSize = true;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

// Only stores the clamped value; callers refresh the captions and the photo.
void TPhotoForm::SetMaxAutoSize(int pixels) { m_size.maxAuto = std::clamp(pixels, kMinPhotoSize, kMaxPhotoSize); }

void TPhotoForm::SizeStep(double factor)
{
    const int frame = frameGeometry().height() - geometry().height() + m_menuBar->height() + m_toolBar->height() +
                      m_name->height() + m_status->height();
    // The height ceiling is computed as in Hmax, here from the widgets' present heights.
    const int hmax = PhotoHmax(screen() ? screen()->availableGeometry().height() : 1080, frame);
    QString message;
    if (m_size.autoSize) {
        // Auto mode steps the ratio against the original's longer side; manual mode steps from the
        // drawn picture's longer side, or the fixed size when nothing is drawn. Any message from
        // the step goes to Advisory.
        const int side = std::max(m_picture.width(), m_picture.height());
        m_size.ratio = StepAutoRatio(m_size.ratio, factor, side, hmax, message);
    } else {
        const int shown = std::max(m_image.width(), m_image.height());
        m_size.fixedSize = StepFixedSize(shown > 0 ? shown : m_size.fixedSize, factor, hmax, message);
    }
    if (!message.isEmpty() && Advisory)
        Advisory(message);
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoCycleRate(int seconds)
{
    m_cycleRate = std::clamp(seconds, 1, 20);
    // Clamped to 1..20 seconds: 3 gives a 3000 ms interval.
    m_cycle.setInterval(m_cycleRate * 1000);
    applySizeCaptions();
}

void TPhotoForm::SetAutoCycleStatus(bool on)
{
    m_autoCycle = on;
    applySizeCaptions();
    // The pause marker shows only while cycling with a photo on show.
    m_pause->setVisible(on && !m_currentFile.isEmpty());
    if (on && isVisible())
        m_cycle.start();
    else
        m_cycle.stop();
}

void TPhotoForm::AutoCycleTick()
{
    if (!isVisible() || m_list.Count() < 2)
        return;
    // No step while the folder view is open or stepping is hidden.
    if (m_folderOpen || !Action(QStringLiteral("NextPhoto1"))->isVisible())
        return;
    // "Only when Focused": the viewer, its floating tool bar or the Selected
    // Plant text.
    if (m_cycleFocused && !isActiveWindow() && !(m_toolFloat && m_toolFloat->isActiveWindow()) &&
        !(OtherFocus && OtherFocus()))
        return;
    if (m_random) {
        int next = m_index;
        // Ends because at least two photos exist: draws until the index differs from the current
        // one.
        while (next == m_index)
            next = QRandomGenerator::global()->bounded(m_list.Count());
        m_index = next;
        ShowCurrentPhoto();
    } else {
        ShowNextPhoto();
    }
}

void TPhotoForm::SetStayOnTopStatus(bool on)
{
    m_onTop = on;
    const bool visible = isVisible();
    // The flag change hides a shown window, so it is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
    if (QAction *a = Action(QStringLiteral("OnTop1")))
        a->setChecked(on);
}

void TPhotoForm::SetBorderFillStatus(bool on)
{
    m_size.borderFill = on;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetPhotoFrameScheme(int tag)
{
    m_scheme = tag;
    // The user scheme without user colours falls back to 0, and so does any tag not in the table,
    // such as one read from preferences.
    if (tag == 19 && m_userHigh == 0 && m_userLow == 0)
        m_scheme = 0;
    bool known = false;
    for (const tScheme &s : kSchemes)
        known = known || s.tag == m_scheme;
    if (!known)
        m_scheme = 0;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::GetPhotoFramecolours(std::uint32_t &high, std::uint32_t &low) const
{
    // Values used for scheme 0 or a tag without an entry.
    high = 0x606060;
    low = 0;
    for (const tScheme &s : kSchemes)
        if (s.tag == m_scheme && m_scheme != 0) {
            high = s.high;
            low = s.low;
        }
    if (m_scheme == 13) {
        const QColor c = palette().highlight().color();
        // The highlight colour is packed red in the low byte, the $BBGGRR order bgr unpacks; the
        // shadow is derived from it by m_frameLoPC percent.
        high = static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
        low = ScaleFrameColour(high, m_frameLoPC);
    } else if (m_scheme == 19) {
        high = m_userHigh;
        low = m_userLow;
    }
}

QString TPhotoForm::PhotoInfoText() const
{
    // Empty when no picture is on show.
    if (m_currentFile.isEmpty() || m_image.isNull())
        return QString();
    tPhotoInfoSource s;
    s.plantNo = m_plantNo;
    s.plantName = m_plantName;
    // The file's own plant number and name, which differ from the shown plant for a related photo.
    s.filePlantNo = PhotoPlantNumber(m_currentFile);
    s.filePlantName = PlantName ? PlantName(s.filePlantNo) : QString();
    s.courtesy = m_courtesy;
    s.width = m_picture.width();
    s.height = m_picture.height();
    s.shownWidth = m_image.width();
    s.shownHeight = m_image.height();
    s.file = m_currentFile;
    const QFileInfo info(m_currentFile);
    s.modified = info.lastModified();
    s.bytes = info.size();
    return BuildPhotoInfoText(s);
}

void TPhotoForm::PhotoInformation()
{
    const QString text = PhotoInfoText();
    // With no picture the dialog says so and repeats the picture's tooltip.
    if (text.isEmpty()) {
        m_prompts.Information(QStringLiteral("SORRY: No photographs yet available for this species!\r\r") +
                              m_photo->toolTip());
        return;
    }
    m_info->InfoDialog(text);
}

void TPhotoForm::CopyImageToClipboard()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void TPhotoForm::CopyFileNameToClipboard()
{
    if (!m_currentFile.isEmpty())
        QGuiApplication::clipboard()->setText(m_currentFile);
}

void TPhotoForm::SelectPhotoTypes()
{
    if (Advisory)
        Advisory(QStringLiteral("Test Only: Not Fully Implemented!"));
    // A cancelled dialog returns the current mask, so it is set to itself.
    m_sources.SetTypeMask(m_typesDialog->Execute(m_sources.TypeMask()));
}

void TPhotoForm::PrintPhotograph(bool pdf)
{
    // Needs a picture on show, a scale of at least 20 % and the host's print hook.
    if (m_currentFile.isEmpty() || m_image.isNull() || m_printScale < 20 || !PrintPhoto)
        return;
    tPhotoPrint p;
    p.file = m_currentFile;
    p.plantNo = m_plantNo;
    p.name = m_plantName;
    p.related = m_related;
    if (!m_courtesy.isEmpty() && m_courtesy.first() != kNoCourtesy)
        p.courtesy = QStringLiteral("Photo courtesy of ") + m_courtesy.join(QLatin1Char('\n'));
    // The percentage becomes a fraction: 75 gives 0.75.
    p.scale = m_printScale / 100.0;
    p.position = m_printPosition;
    p.withLabel = m_withLabel;
    p.pdf = pdf;
    PrintPhoto(p);
}

void TPhotoForm::keyPressEvent(QKeyEvent *event)
{
    if (m_folderOpen) // the folder view takes no viewer keys
        return QWidget::keyPressEvent(event);
    // Checked before the switch, so the plain Escape case there does not catch Shift+Escape.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & Qt::ShiftModifier)) {
        SetImageOnly(!m_imageOnly);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right: ShowNextPhoto(); return;
    case Qt::Key_Left: ShowPreviousPhoto(); return;
    // Up and down step the size by 5 %.
    case Qt::Key_Up: SizeStep(1.05); return;
    case Qt::Key_Down: SizeStep(1 / 1.05); return;
    case Qt::Key_Escape: HidePhotoForm(); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool TPhotoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_photo && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click steps to the next photo and ends any drag its first press began.
        m_dragging = false;
        ShowNextPhoto();
        return true;
    }
    // The photo acts as the window's caption: dragging it moves the window.
    if (watched == m_photo && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = true;
            // Keeps the cursor's offset from the window's corner: pressed 50 pixels right of it,
            // the window follows with the cursor staying 50 pixels in.
            m_dragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
        }
    } else if (watched == m_photo && event->type() == QEvent::MouseMove && m_dragging) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() & Qt::LeftButton)
            move(e->globalPosition().toPoint() - m_dragFrom);
    } else if (watched == m_photo && event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
    }
    if (watched == m_toolFloat && event->type() == QEvent::Close) {
        // The bar is docked first; returning false lets the close go ahead.
        DockToolBar();
        return false;
    }
    if (watched == m_pause && event->type() == QEvent::MouseButtonRelease) {
        // Toggles only the timer, leaving m_autoCycle set; the next loaded photo restarts the
        // cycle while that is on.
        if (m_cycle.isActive())
            m_cycle.stop();
        else if (m_autoCycle)
            m_cycle.start();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- preferences -----------------------------------------------------------------

void TPhotoForm::GetPreferences(const TPrefsStore &st)
{
    // Stored sizes are clamped to the allowed range; a ratio outside 10..300 becomes 100.
    m_size.fixedSize = std::clamp(st.ReadInteger(kSection, QStringLiteral("PhotoSize"), 400), kMinPhotoSize, kMaxPhotoSize);
    const int ratio = st.ReadInteger(kSection, QStringLiteral("PhotoRatio"), 100);
    m_size.ratio = ratio >= 10 && ratio <= 300 ? ratio : 100;
    m_size.maxAuto = std::clamp(st.ReadInteger(kSection, QStringLiteral("MaxAutoSize"), 1000), kMinPhotoSize, kMaxPhotoSize);
    m_size.autoSize = st.ReadBool(kSection, QStringLiteral("PhotoAutoSize"), false);
    m_size.borderFill = st.ReadBool(kSection, QStringLiteral("BorderFill"), true);
    // Applied through the setter so the window flag changes.
    SetStayOnTopStatus(st.ReadBool(kSection, QStringLiteral("OnTop"), true));
    const int base = st.ReadInteger(kSection, QStringLiteral("BasePhotosMode"), 2);
    // Values 0..2 are valid base modes; any other becomes bpNoOther.
    m_sources.RestoreBasePhotos(base >= 0 && base <= 2 ? static_cast<tBasePhotos>(base) : bpNoOther);
    SetAutoCycleRate(st.ReadInteger(kSection, QStringLiteral("AutoCycleRate"), 3));
    m_autoCycle = st.ReadBool(kSection, QStringLiteral("AutoCycle"), false);
    m_cycleFocused = st.ReadBool(kSection, QStringLiteral("AutoCycleFocused"), true);
    // Set here because applySizeCaptions does not touch this action.
    Action(QStringLiteral("AutoCycleFocused1"))->setChecked(m_cycleFocused);
    m_localLog = st.ReadBool(kSection, QStringLiteral("LocalLog"), true);
    bool ok = false;
    // Read as hex text; text that is not hex gives 0, which counts as no user colour.
    m_userHigh = st.ReadString(kSection, QStringLiteral("UserFrameHigh"), QStringLiteral("0")).toUInt(&ok, 16);
    m_userLow = st.ReadString(kSection, QStringLiteral("UserFrameLow"), QStringLiteral("0")).toUInt(&ok, 16);
    m_frameLoPC = st.ReadInteger(kSection, QStringLiteral("FrameLoPC"), 50);
    m_sources.SetPhotoOrder(st.ReadString(kSection, QStringLiteral("PhotoOrder"), kDefaultPhotoOrder));
    // Applied after the user colours are read, so a saved scheme 19 survives the check for them.
    SetPhotoFrameScheme(st.ReadInteger(kSection, QStringLiteral("FrameScheme"), 4));
    if (QAction *user = Action(QStringLiteral("Frame19")))
        user->setVisible(m_userHigh != 0 || m_userLow != 0);
    m_withLabel = st.ReadBool(kSection, QStringLiteral("PhotoWithLabel"), false);
    m_autoMove = st.ReadBool(kSection, QStringLiteral("AutoMove"), false);
    m_anchor = PhotoAnchorFromInt(st.ReadInteger(kSection, QStringLiteral("AnchorLoc"), 0));
    // 3 means bottom and any other value top; placeToolBar then moves the bar.
    m_tbBottom = st.ReadInteger(kSection, QStringLiteral("TBlocation"), 0) == 3;
    placeToolBar();
    SetFlatMode(st.ReadBool(kSection, QStringLiteral("TBflat"), false));
    // The floating bar's place is used only when both keys exist.
    m_tbarPosSet =
        st.ValueExists(kSection, QStringLiteral("TBarX")) && st.ValueExists(kSection, QStringLiteral("TBarY"));
    if (m_tbarPosSet)
        m_tbarPos = QPoint(st.ReadInteger(kSection, QStringLiteral("TBarX"), 0),
                           st.ReadInteger(kSection, QStringLiteral("TBarY"), 0));
    // The window's place, kept on the desktop.
    if (st.ValueExists(kSection, QStringLiteral("PhotoX")) && st.ValueExists(kSection, QStringLiteral("PhotoY"))) {
        QPoint at(st.ReadInteger(kSection, QStringLiteral("PhotoX"), 0),
                  st.ReadInteger(kSection, QStringLiteral("PhotoY"), 0));
        if (const QScreen *scr = QGuiApplication::primaryScreen()) {
            const QRect desk = scr->virtualGeometry();
            // Kept on the virtual desktop with 100 pixels to spare: on a desktop 0..1919 wide, x
            // is at most 1819; std::max guards a desktop narrower than 100.
            at.setX(std::clamp(at.x(), desk.left(), std::max(desk.left(), desk.right() - 100)));
            at.setY(std::clamp(at.y(), desk.top(), std::max(desk.top(), desk.bottom() - 100)));
        }
        move(at);
        // Marked placed, so ShowPhotoForm skips FirstPlace.
        m_placed = true;
        const int w = st.ReadInteger(kSection, QStringLiteral("PhotoW"), 0);
        const int h = st.ReadInteger(kSection, QStringLiteral("PhotoH"), 0);
        if (w > 0 && h > 0)
            resize(w, h);
    }
    // Applied last, since it changes the window flags and may move and show the window.
    SetImageOnly(st.ReadBool(kSection, QStringLiteral("ImageOnly"), false));
    applySizeCaptions();
}

void TPhotoForm::SavePreferences(TPrefsStore &st) const
{
    st.WriteInteger(kSection, QStringLiteral("PhotoSize"), m_size.fixedSize);
    st.WriteInteger(kSection, QStringLiteral("PhotoRatio"), m_size.ratio);
    st.WriteInteger(kSection, QStringLiteral("MaxAutoSize"), m_size.maxAuto);
    st.WriteBool(kSection, QStringLiteral("PhotoAutoSize"), m_size.autoSize);
    st.WriteBool(kSection, QStringLiteral("BorderFill"), m_size.borderFill);
    st.WriteBool(kSection, QStringLiteral("OnTop"), m_onTop);
    st.WriteInteger(kSection, QStringLiteral("BasePhotosMode"), m_sources.GetBasePhotosMode());
    st.WriteInteger(kSection, QStringLiteral("AutoCycleRate"), m_cycleRate);
    st.WriteBool(kSection, QStringLiteral("AutoCycle"), m_autoCycle);
    st.WriteBool(kSection, QStringLiteral("AutoCycleFocused"), m_cycleFocused);
    st.WriteBool(kSection, QStringLiteral("LocalLog"), m_localLog);
    // Upper-case hex, read back with base 16.
    st.WriteString(kSection, QStringLiteral("UserFrameHigh"), QString::number(m_userHigh, 16).toUpper());
    st.WriteString(kSection, QStringLiteral("UserFrameLow"), QString::number(m_userLow, 16).toUpper());
    st.WriteInteger(kSection, QStringLiteral("FrameScheme"), m_scheme);
    st.WriteInteger(kSection, QStringLiteral("FrameLoPC"), m_frameLoPC);
    st.WriteString(kSection, QStringLiteral("PhotoOrder"), m_sources.PhotoOrder());
    st.WriteBool(kSection, QStringLiteral("PhotoWithLabel"), m_withLabel);
    st.WriteBool(kSection, QStringLiteral("AutoMove"), m_autoMove);
    st.WriteBool(kSection, QStringLiteral("ImageOnly"), m_imageOnly);
    st.WriteInteger(kSection, QStringLiteral("AnchorLoc"), static_cast<int>(m_anchor));
    // The same 3 for bottom and 0 for top that GetPreferences reads.
    st.WriteInteger(kSection, QStringLiteral("TBlocation"), m_tbBottom ? 3 : 0);
    st.WriteBool(kSection, QStringLiteral("TBflat"), m_tbFlat);
    if (m_toolFloat) {
        // A floating bar saves where it is now, a docked one where it last floated.
        const QPoint at = ToolBarFloating() ? m_toolFloat->pos() : m_tbarPos;
        st.WriteInteger(kSection, QStringLiteral("TBarX"), at.x());
        st.WriteInteger(kSection, QStringLiteral("TBarY"), at.y());
    } else { // a tool bar not floated in this run keeps its place
        st.KeepValue(kSection, QStringLiteral("TBarX"));
        st.KeepValue(kSection, QStringLiteral("TBarY"));
    }
    st.WriteInteger(kSection, QStringLiteral("PhotoX"), x());
    st.WriteInteger(kSection, QStringLiteral("PhotoY"), y());
    st.WriteInteger(kSection, QStringLiteral("PhotoW"), width());
    st.WriteInteger(kSection, QStringLiteral("PhotoH"), height());
}

void TPhotoForm::RestoreDefaults()
{
    // Size settings return to the struct's own defaults; user frame colours, print scale and
    // position and the window's place keep their values.
    m_size = tPhotoSizeSettings{};
    m_cycleRate = 3;
    m_autoCycle = false;
    m_cycleFocused = true;
    m_localLog = true;
    m_scheme = 4;
    m_frameLoPC = 50;
    m_alwaysShow = false;
    m_sources.SetPhotoOrder(kDefaultPhotoOrder);
    m_sources.RestoreBasePhotos(bpNoOther);
    // Setters are used where a window flag or the layout must change as well.
    SetStayOnTopStatus(true);
    m_withLabel = false;
    m_autoMove = false;
    m_anchor = tPhotoAnchor::TopLeft;
    m_tbBottom = false;
    placeToolBar();
    SetFlatMode(false);
    SetImageOnly(false);
    applySizeCaptions();
}
