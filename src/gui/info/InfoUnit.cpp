/*
 * Shows the selected plant's description in a read-only text edit, with a tool bar of command
 * buttons and pop-up menus above it, a column of photo thumbnails beside it and a two-panel status
 * bar below. The constructor builds the widgets, wraps the text edit in a page object and then
 * chains a font measurer, a description writer and a selected-plant object, each built on the one
 * before. Every option lives in m_settings: a checkable entry writes its field and calls
 * applySettings, which pushes the whole settings record back into check marks, captions, layout,
 * styles and enabled states. Work outside the widget goes through the optional hooks in m_hooks
 * and the host in m_host, and most commands are disabled and return early while their hook is
 * unset. Actions and menus are registered by object name so that later code can look them up with
 * Action and Menu.
 */
#include "gui/info/InfoUnit.h"

#include "core/base/AppServices.h"
#include "gui/shell/GuiPrompts.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/base/RunControl.h"
#include "core/search/SummaryList.h"
#include "core/base/Prompts.h"
#include "gui/photos/ImageFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The order of steps matters here. The page and measurer need m_edit from buildLayout, the writer
// needs the measurer, and the selected-plant object needs the writer. applySettings looks actions
// up by name and uses some of them without a null check, so it must run after buildToolBar and
// buildMenus.
TInfoForm::TInfoForm(TPlantDatabase &db, TAppServices &services, TPrompts &prompts, TSummaryList &summary,
                     TRunControl &run, QWidget *parent)
    : QWidget(parent), m_db(db), m_services(services), m_prompts(prompts), m_summary(summary), m_run(run)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Information: "));
    buildLayout();
    m_page = std::make_unique<TTextEditPage>(m_edit);
    m_measure = std::make_unique<TFontMeasure>(m_edit->font(), m_edit->logicalDpiX());
    m_writer = std::make_unique<TDescriptionWriter>(m_db, m_summary, *m_measure);
    m_writer->SetRunControl(&m_run);
    // The writer hands over a generic RichPage. Only a TTextEditPage receives the tab stops; for
    // any other page the dynamic_cast yields null and the call does nothing.
    m_writer->SetTabsSetter([](RichPage &page, const tDescrTabs &tabs) {
        if (auto *p = dynamic_cast<TTextEditPage *>(&page))
            p->SetTabStops(tabs);
    });
    m_selected = std::make_unique<TSelectedPlant>(m_db, m_summary, *m_writer);
    buildToolBar();
    buildMenus();
    applySettings();
    ClearPlantInfo();
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::SetHost(TInfoHost *host)
{
    // A null host is replaced by the member null host, so m_host stays non-null after this call.
    // Fonts are reapplied because the emphasis settings come from the host.
    m_host = host ? host : &m_nullHost;
    applyFonts();
}

void TInfoForm::SetHooks(const tInfoHooks &hooks)
{
    m_hooks = hooks;
    // Hooks decide which actions are enabled, so a new set of hooks re-runs applySettings.
    applySettings();
}

void TInfoForm::SetWarningsBox(const TCriteriaBox *box) { m_selected->SetWarningsBox(box); }

void TInfoForm::log(const QString &text)
{
    // Messages reach the host's local log only while the LocalLog option is on, each tagged with
    // an "i " prefix.
    if (m_settings.LocalLog)
        m_host->LocalLog(QStringLiteral("i ") + text);
}

// --- layout -------------------------------------------------------------------

void TInfoForm::buildLayout()
{
    // The outer column holds the tool bar at index 0, the body at 1 and the status bar at 2.
    // SetToolBarLocation relies on these positions.
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("InfoToolBar"));
    m_outer->addWidget(m_toolBar);

    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_edit = new QTextEdit(m_body);
    m_edit->setObjectName(QStringLiteral("InfoEdit"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse events of a QTextEdit arrive at its viewport, so the filter for double clicks is
    // installed there rather than on the edit.
    m_edit->viewport()->installEventFilter(this);

    // The strip holds a vertical column of thumbnail frames. It never scrolls sideways, and
    // applyStripLayout fixes its width from the thumbnail size.
    m_strip = new QScrollArea(m_body);
    m_strip->setObjectName(QStringLiteral("PhotoStrip"));
    m_strip->setWidgetResizable(true);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripInner = new QWidget(m_strip);
    auto *frames = new QVBoxLayout(m_stripInner);
    frames->setContentsMargins(2, 2, 2, 2);
    frames->setSpacing(0);
    // The "No Photos" label comes first. The trailing stretch keeps the label and any frames
    // packed at the top.
    m_noPhotos = new QLabel(QStringLiteral("No Photos"), m_stripInner);
    m_noPhotos->setAlignment(Qt::AlignCenter);
    frames->addWidget(m_noPhotos);
    frames->addStretch(1);
    m_strip->setWidget(m_stripInner);

    // The edit takes all spare width. The strip starts right of it at index 1, and
    // applyStripLayout may move it to index 0.
    row->addWidget(m_edit, 1);
    row->addWidget(m_strip);
    m_outer->addWidget(m_body, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("InfoStatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    // Panel 0 keeps its natural width, and panel 1 gets stretch 1 so it fills the rest of the bar.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("InfoPanel%1").arg(i));
        m_statusBar->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_outer->addWidget(m_statusBar);
}

// Every action is stored under its object name in m_actions, and the menu may be null, as it is
// for tool bar buttons. An action with a shortcut is also added to the form itself, through the
// qualified QWidget::addAction that this member hides. Its WidgetWithChildrenShortcut context
// makes the key work only while focus is inside this form, even when the action sits only in a
// closed pop-up menu.
QAction *TInfoForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QWidget::addAction(a);
    }
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

// Binds a checkable action to one bool field of tInfoSettings through a pointer to member. The
// initial check mark comes from the current settings, and each toggle writes the field and
// reapplies all settings.
QAction *TInfoForm::addOption(QMenu *menu, const QString &caption, const QString &name, bool tInfoSettings::*field)
{
    QAction *a = addAction(menu, caption, name);
    a->setCheckable(true);
    a->setChecked(m_settings.*field);
    connect(a, &QAction::toggled, this, [this, field](bool on) {
        m_settings.*field = on;
        applySettings();
    });
    return a;
}

// Returns null for a name that was never registered.
QAction *TInfoForm::Action(const QString &objectName) const { return m_actions.value(objectName); }

QMenu *TInfoForm::Menu(const QString &objectName) const { return m_menus.value(objectName); }

void TInfoForm::buildToolBar()
{
    // Tool bar buttons are plain actions with no menu and a tool tip as hint.
    auto button = [this](const QString &caption, const QString &name, const QString &hint) {
        QAction *a = addAction(nullptr, caption, name);
        a->setToolTip(hint);
        m_toolBar->addAction(a);
        return a;
    };
    connect(button(QStringLiteral("NoteBook"), QStringLiteral("NoteBookButton"),
                   QStringLiteral("Append to Plant NoteBook (Ctrl+T)")),
            &QAction::triggered, this, &TInfoForm::AppendToNoteBook);
    connect(button(QStringLiteral("Print"), QStringLiteral("PrintButton"),
                   QStringLiteral("Print Full Information (no Photograph)")),
            &QAction::triggered, this, &TInfoForm::PrintInfo);
    connect(button(QStringLiteral("Hide Photo"), QStringLiteral("PhotoButton"), QStringLiteral("Show Photographs")),
            &QAction::triggered, this, &TInfoForm::ToggleShowPhotos);
    connect(button(QStringLiteral("Plant Card"), QStringLiteral("CardButton"),
                   QStringLiteral("Generate and Show a Plant Card")),
            &QAction::triggered, this, [this] {
                // Nothing happens without the card hook or without a plant, even if the button was
                // left enabled.
                if (m_hooks.CreatePlantCard && m_selected->HasPlant())
                    m_hooks.CreatePlantCard(InfoPlant());
            });
    m_toolBar->addSeparator();

    // Menu buttons open their pop-up just below themselves.
    for (const char *name : {"Cards", "Edit", "Web", "Options", "Supplier(s)"}) {
        auto *b = new QToolButton(m_toolBar);
        const QString caption = QString::fromLatin1(name);
        b->setText(caption);
        // The object name is the caption up to its first '(', so "Supplier(s)" gives
        // "SupplierMenuButton". For "Cards", indexOf returns -1 and left(-1) keeps the whole
        // caption, giving "CardsMenuButton". Dropping "Button" then names the menus "CardsMenu",
        // "SupplierMenu" and so on, and buildMenus looks them up under those names.
        b->setObjectName(caption.left(caption.indexOf(QLatin1Char('('))) + QStringLiteral("MenuButton"));
        b->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(caption, b);
        menu->setObjectName(b->objectName().replace(QStringLiteral("Button"), QString()));
        b->setMenu(menu);
        m_menus.insert(menu->objectName(), menu);
        m_menuButtons << b;
        // addWidget returns the action that carries the button. It is registered as "<name>Holder"
        // so the button's visibility can be driven by name.
        QAction *holder = m_toolBar->addWidget(b);
        holder->setObjectName(b->objectName() + QStringLiteral("Holder"));
        m_actions.insert(holder->objectName(), holder);
    }
    m_toolBar->addSeparator();

    // A widget on a tool bar is shown and hidden through its action.
    const auto badge = [this](const QString &name) {
        auto *label = new QLabel(m_toolBar);
        label->setObjectName(name);
        // Each label is mapped to the action that carries it, because BadgeShown and
        // setBadgeVisible work through that action.
        m_badgeActions.insert(label, m_toolBar->addWidget(label));
        return label;
    };
    m_photoCount = badge(QStringLiteral("PhotoCountLabel"));
    // A double click on the photo count is handled in eventFilter.
    m_photoCount->installEventFilter(this);
    m_drips = badge(QStringLiteral("DripsBadge"));
    m_warnings = badge(QStringLiteral("WarningsBadge"));
}

bool TInfoForm::BadgeShown(QLabel *badge) const
{
    const QAction *a = m_badgeActions.value(badge);
    // Gives false for a label that is not a badge, as well as for a hidden one.
    return a && a->isVisible();
}

void TInfoForm::setBadgeVisible(QLabel *badge, bool visible)
{
    if (QAction *a = m_badgeActions.value(badge))
        a->setVisible(visible);
}

// Must run after buildToolBar, which creates the Cards, Edit, Web, Options and Supplier menus
// looked up here. A missing menu would be null, and calls such as addSeparator on it would fail.
void TInfoForm::buildMenus()
{
    QMenu *cards = Menu(QStringLiteral("CardsMenu"));
    connect(addAction(cards, QStringLiteral("Create Plant Card"), QStringLiteral("CreatePlantCard1")), &QAction::triggered,
            this, [this] {
                if (m_hooks.CreatePlantCard && m_selected->HasPlant())
                    m_hooks.CreatePlantCard(InfoPlant());
            });
    connect(addAction(cards, QStringLiteral("Plant Card Management"), QStringLiteral("PlantCardManagement1")),
            &QAction::triggered, this, [this] {
                if (m_hooks.PlantCardManagement)
                    m_hooks.PlantCardManagement();
            });
    // "Show Label" shows or hides the label window at once, not only at the next plant.
    connect(addOption(cards, QStringLiteral("Show Label"), QStringLiteral("ShowLabel1"), &tInfoSettings::ShowLabel),
            &QAction::triggered, this, [this](bool on) {
                if (m_hooks.ShowLabel && m_selected->HasPlant())
                    m_hooks.ShowLabel(InfoPlant(), on);
            });

    QMenu *edit = Menu(QStringLiteral("EditMenu"));
    // These shortcuts act only while focus is inside this form (see addAction).
    connect(addAction(edit, QStringLiteral("Copy"), QStringLiteral("Copy1"), QStringLiteral("Ctrl+C")),
            &QAction::triggered, this, &TInfoForm::CopySelection);
    connect(addAction(edit, QStringLiteral("Copy All"), QStringLiteral("CopyAll1"), QStringLiteral("Ctrl+Alt+C")),
            &QAction::triggered, this, &TInfoForm::CopyAll);
    connect(addAction(edit, QStringLiteral("Select All"), QStringLiteral("SelectAll1"), QStringLiteral("Ctrl+A")),
            &QAction::triggered, this, &TInfoForm::SelectAll);
    edit->addSeparator();
    connect(addAction(edit, QStringLiteral("Append to Plant NoteBook"), QStringLiteral("AppendNoteBook1"),
                      QStringLiteral("Ctrl+T")),
            &QAction::triggered, this, &TInfoForm::AppendToNoteBook);
    connect(addAction(edit, QStringLiteral("&Print"), QStringLiteral("Print1")), &QAction::triggered, this,
            &TInfoForm::PrintInfo);
    connect(addAction(edit, QStringLiteral("Print Preview..."), QStringLiteral("PrintPreview1")), &QAction::triggered,
            this, [this] {
                if (m_hooks.PreviewPage && m_selected->HasPlant())
                    m_hooks.PreviewPage(*m_page, m_settings.InfoPhoto);
            });
    connect(addAction(edit, QStringLiteral("Export as PDF..."), QStringLiteral("ExportPdf1")), &QAction::triggered,
            this, [this] {
                if (m_hooks.ExportPdfPage && m_selected->HasPlant())
                    m_hooks.ExportPdfPage(*m_page, m_settings.InfoPhoto);
            });
    connect(addAction(edit, QStringLiteral("Save"), QStringLiteral("Save1"), QStringLiteral("Ctrl+S")),
            &QAction::triggered, this, &TInfoForm::SavePage);
    edit->addSeparator();
    QMenu *notes = edit->addMenu(QStringLiteral("Attach Notes"));
    notes->setObjectName(QStringLiteral("AttachNotesMenu"));
    m_menus.insert(notes->objectName(), notes);
    connect(addAction(notes, QStringLiteral("Attach Notes Now"), QStringLiteral("AttachNotesNow1")),
            &QAction::triggered, this, &TInfoForm::AttachNotes);
    edit->addSeparator();
    connect(addAction(edit, QStringLiteral("Clear Selected Plant Page"), QStringLiteral("ClearInfo1")),
            &QAction::triggered, this, &TInfoForm::ClearClick);
    connect(addAction(edit, QStringLiteral("Refresh"), QStringLiteral("Refresh1"), QStringLiteral("Shift+F12")),
            &QAction::triggered, this, &TInfoForm::PlantInfoRefresh);

    QMenu *web = Menu(QStringLiteral("WebMenu"));
    // Each row holds a caption and an object name. The caption is also what the WebLookup hook
    // receives, and its prefix decides below whether a plant is needed and what text is sent.
    const char *webEntries[][2] = {
        {"ANBG Web Portal", "ANBGPortal1"},
        {"ANBG Databases Portal", "ANBGDatabases1"},
        {"ACRA ACCnnnn Lookup", "ACRALookup1"},
        {"APNI Generic Lookup", "APNILookup1"},
        {"APNI Taxon_id Lookup", "APNITaxonLookup1"},
        {"APII Photo Lookup", "APIILookup1"},
        {"W.A. Florabase Lookup", "FloraBaseLookup1"},
        {"S.A. eFloraSA factsheet Lookup", "eFloraSAFactLookup1"},
        {"S.A. eFloraSA census Lookup", "eFloraSACensusLookup1"},
        {"N.S.W. PlantNET Lookup", "PlantNETLookup1"},
        {"Vic. Flora Lookup", "VicFloraLookup1"},
        {"Flikr Lookup", "FlikrLookup1"},
        {"Google Lookup", "GoogleLookup1"},
        {"Define Web URLs...", "DefineWebURLs1"},
    };
    for (const auto &e : webEntries) {
        const QString caption = QString::fromLatin1(e[0]);
        // The portals and the definitions need no plant.
        const bool needsPlant = !caption.startsWith(QLatin1String("ANBG")) && !caption.startsWith(QLatin1String("Define"));
        // "Define Web URLs..." is the last row, so it sits alone below a separator.
        if (caption.startsWith(QLatin1String("Define")))
            web->addSeparator();
        connect(addAction(web, caption, QString::fromLatin1(e[1])), &QAction::triggered, this, [this, caption, needsPlant] {
            if (!m_hooks.WebLookup || (needsPlant && !m_selected->HasPlant()))
                return;
            const int plant = InfoPlant().PlantNumber;
            // "ACRA ACCnnnn Lookup" sends the plant's ACRA taxon number and "APNI Taxon_id Lookup"
            // its APNI taxon number. "APNI Generic Lookup" does not match the longer "APNI
            // Taxon_id" prefix, so it sends the plant name like every other entry.
            const QString text = caption.startsWith(QLatin1String("ACRA"))           ? QString::number(m_db.GetACRAtaxon(plant))
                                 : caption.startsWith(QLatin1String("APNI Taxon_id")) ? QString::number(m_db.GetAPNItaxon(plant))
                                                                                      : InfoPlant().PlantName;
            log(QStringLiteral("InfoForm; Web: %1").arg(caption));
            m_hooks.WebLookup(caption, InfoPlant(), text);
        });
    }

    QMenu *options = Menu(QStringLiteral("OptionsMenu"));
    QMenu *location = options->addMenu(QStringLiteral("ToolBar Location"));
    location->setObjectName(QStringLiteral("ToolBarLocationMenu"));
    m_menus.insert(location->objectName(), location);
    auto *locationGroup = new QActionGroup(this);
    // The stored locations are 0 for Top and 3 for Bottom. The actions are named "TBTop" and
    // "TBBottom", which applySettings uses to check one of them, and the exclusive group unchecks
    // the other.
    for (const auto &[caption, value] : {std::pair{"Top", 0}, std::pair{"Bottom", 3}}) {
        QAction *a = addAction(location, QString::fromLatin1(caption), QStringLiteral("TB%1").arg(caption));
        a->setCheckable(true);
        a->setActionGroup(locationGroup);
        connect(a, &QAction::triggered, this, [this, value] { SetToolBarLocation(value); });
    }
    addOption(options, QStringLiteral("Flat ToolButtons"), QStringLiteral("FlatToolButtons1"), &tInfoSettings::TBflat);
    addOption(options, QStringLiteral("Flat Menu Buttons"), QStringLiteral("FlatMenuButtons1"),
              &tInfoSettings::FlatMenu);
    options->addSeparator();
    QAction *showPhotos = addOption(options, QStringLiteral("Show Photographs"), QStringLiteral("ShowPhotographs1"),
                                    &tInfoSettings::InfoShowPhotos);
    // The field itself is written by addOption's toggled handler. This connection only passes the
    // user's choice on to the photo hook, and only while a plant is shown.
    connect(showPhotos, &QAction::triggered, this, [this](bool on) {
        if (m_hooks.ShowPhoto && m_selected->HasPlant())
            m_hooks.ShowPhoto(on);
    });
    addOption(options, QStringLiteral("Print Visible Photo with Data"), QStringLiteral("PrintPhoto1"),
              &tInfoSettings::InfoPhoto);
    addOption(options, QStringLiteral("Photo Strip Left of Information"), QStringLiteral("StripLeft1"),
              &tInfoSettings::StripLeft);
    addOption(options, QStringLiteral("Show Photo Strip"), QStringLiteral("ShowStrip1"), &tInfoSettings::InfoStrip);
    addOption(options, QStringLiteral("Always Show Photo Strip"), QStringLiteral("AlwaysShowStrip1"),
              &tInfoSettings::AlwaysShowStrip);
    addOption(options, QStringLiteral("Always Show Photo"), QStringLiteral("AlwaysShowPhoto1"),
              &tInfoSettings::AlwaysShowPhotos);
    addOption(options, QStringLiteral("Show Watering Requirements Drips"), QStringLiteral("ShowDrips1"),
              &tInfoSettings::InfoDrips);
    QMenu *thumbs = options->addMenu(QStringLiteral("Thumbnail Size"));
    thumbs->setObjectName(QStringLiteral("ThumbnailSizeMenu"));
    m_menus.insert(thumbs->objectName(), thumbs);
    auto *thumbGroup = new QActionGroup(this);
    // The captions are left empty here. applySettings fills in each caption with its pixel size
    // and checks the chosen size.
    for (int size = tsSmall; size <= tsOther; ++size) {
        QAction *a = addAction(thumbs, QString(), QStringLiteral("ThumbSize%1").arg(size));
        a->setCheckable(true);
        a->setActionGroup(thumbGroup);
        connect(a, &QAction::triggered, this, [this, size] { ChooseThumbSize(size); });
    }
    options->addSeparator();
    connect(addAction(options, QStringLiteral("Float Selected Plant Page"), QStringLiteral("FloatInfo1")),
            &QAction::triggered, this, [this] {
                if (m_hooks.FloatPage)
                    m_hooks.FloatPage();
            });
    // Shown only while the page floats.
    QAction *onTop = addAction(options, QStringLiteral("Stay On Top"), QStringLiteral("StayOnTop1"));
    onTop->setCheckable(true);
    onTop->setVisible(false);
    connect(onTop, &QAction::triggered, this, [this](bool on) {
        if (m_hooks.FloatStayOnTop)
            m_hooks.FloatStayOnTop(on);
    });

    QMenu *suppliers = Menu(QStringLiteral("SupplierMenu"));
    connect(addAction(suppliers, QStringLiteral("Show Suppliers Dialog"), QStringLiteral("ShowSuppliers1")),
            &QAction::triggered, this, [this] {
                if (m_hooks.ShowSuppliers && m_selected->HasPlant())
                    m_hooks.ShowSuppliers(InfoPlant());
            });
    connect(addAction(suppliers, QStringLiteral("Attach Suppliers Now"), QStringLiteral("AttachSuppliers1")),
            &QAction::triggered, this, &TInfoForm::AttachSuppliers);
    addOption(suppliers, QStringLiteral("Always Attach Suppliers"), QStringLiteral("AlwaysSuppliers1"),
              &tInfoSettings::AlwaysSuppliers);
}

// Options, layout and what the hooks allow.
void TInfoForm::applySettings()
{
    // The signal blocker stops setChecked from emitting toggled. Otherwise addOption's handler
    // would write the field back and call applySettings again from inside itself.
    const auto check = [this](const char *name, bool on) {
        if (QAction *a = Action(QString::fromLatin1(name))) {
            const QSignalBlocker block(a);
            a->setChecked(on);
        }
    };
    check("ShowLabel1", m_settings.ShowLabel);
    check("FlatToolButtons1", m_settings.TBflat);
    check("FlatMenuButtons1", m_settings.FlatMenu);
    check("ShowPhotographs1", m_settings.InfoShowPhotos);
    check("PrintPhoto1", m_settings.InfoPhoto);
    check("StripLeft1", m_settings.StripLeft);
    check("ShowStrip1", m_settings.InfoStrip);
    check("AlwaysShowStrip1", m_settings.AlwaysShowStrip);
    check("AlwaysShowPhoto1", m_settings.AlwaysShowPhotos);
    check("ShowDrips1", m_settings.InfoDrips);
    check("AlwaysSuppliers1", m_settings.AlwaysSuppliers);
    // Any stored location other than 3 checks "TBTop", which matches how SetToolBarLocation
    // normalises it.
    check(m_settings.TBlocation == 3 ? "TBBottom" : "TBTop", true);

    // screen() can be null before the widget is placed on a screen, so a height of 1080 pixels is
    // assumed for sizing the thumbnails.
    const int screenHeight = screen() ? screen()->geometry().height() : 1080;
    const tThumbSize chosen = ThumbSizeChoice(m_settings.ThumbSize);
    for (int size = tsSmall; size <= tsOther; ++size) {
        QAction *a = Action(QStringLiteral("ThumbSize%1").arg(size));
        const auto ts = static_cast<tThumbSize>(size);
        a->setText(ThumbMenuCaption(ts, ThumbPixels(m_settings, ts, screenHeight)));
        // The "other" size appears only once OtherThumb holds a positive value.
        a->setVisible(size != tsOther || m_settings.OtherThumb > 0);
        const QSignalBlocker block(a);
        a->setChecked(chosen == ts);
    }

    SetToolBarLocation(m_settings.TBlocation);
    // Every plant shown comes here: a style sheet set again, even the same
    // one, makes every button of the bar polished and laid out anew.
    const QString sheet = m_settings.TBflat ? QString() : QStringLiteral("QToolButton { border: 1px solid palette(mid); }");
    if (m_toolBar->styleSheet() != sheet)
        m_toolBar->setStyleSheet(sheet);
    for (QToolButton *b : m_menuButtons)
        b->setAutoRaise(m_settings.FlatMenu);

    // The guard covers calls made before the selected-plant object exists. hasPlant gates most of
    // the commands below.
    const bool hasPlant = m_selected && m_selected->HasPlant();
    const auto enable = [this](const char *name, bool on) {
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    enable("NoteBookButton", hasPlant && bool(m_hooks.AddToNoteBook));
    enable("AppendNoteBook1", hasPlant && bool(m_hooks.AddToNoteBook));
    enable("CardButton", hasPlant && bool(m_hooks.CreatePlantCard));
    enable("CreatePlantCard1", hasPlant && bool(m_hooks.CreatePlantCard));
    enable("PlantCardManagement1", bool(m_hooks.PlantCardManagement));
    // Without a plant there is nothing to print: a print would be a blank sheet.
    enable("PrintButton", hasPlant && bool(m_hooks.PrintPage));
    enable("Print1", hasPlant && bool(m_hooks.PrintPage));
    enable("PrintPreview1", hasPlant && bool(m_hooks.PreviewPage));
    enable("ExportPdf1", hasPlant && bool(m_hooks.ExportPdfPage));
    enable("Save1", bool(m_hooks.SavePage));
    enable("PhotoButton", bool(m_hooks.ShowPhoto));
    enable("AttachNotesNow1", bool(m_hooks.NotesLines));
    enable("ShowSuppliers1", bool(m_hooks.ShowSuppliers));
    enable("AttachSuppliers1", bool(m_hooks.SupplierLines));
    enable("FloatInfo1", bool(m_hooks.FloatPage));
    // Entries of features still to come stay off until their hooks arrive.
    enable("ShowLabel1", bool(m_hooks.ShowLabel));
    enable("AlwaysShowPhoto1", bool(m_hooks.ShowPhoto));
    // The whole Thumbnail Size submenu is enabled or disabled through its menu action.
    if (QMenu *thumbs = Menu(QStringLiteral("ThumbnailSizeMenu")))
        thumbs->menuAction()->setEnabled(bool(m_hooks.Thumbnail));
    // These run after the check marks so they read the settings just applied. The strip layout
    // also depends on the current plant.
    updatePrintCaption();
    updatePhotoButton();
    applyStripLayout();
    if (m_page)
        setBadgeVisible(m_drips, m_selected->HasPlant() && m_settings.InfoDrips);
}

void TInfoForm::applyStripLayout()
{
    auto *row = static_cast<QHBoxLayout *>(m_body->layout());
    // Row index 0 puts the strip left of the text and index 1 puts it right. It is moved only when
    // it is not already in place.
    const int stripAt = m_settings.StripLeft ? 0 : 1;
    if (row->indexOf(m_strip) != stripAt) {
        row->removeWidget(m_strip);
        row->insertWidget(stripAt, m_strip);
    }
    const int screenHeight = screen() ? screen()->geometry().height() : 1080;
    const int px = ThumbPixels(m_settings, ThumbSizeChoice(m_settings.ThumbSize), screenHeight);
    const int frame = ThumbFrameSize(px, 2);
    m_strip->setFixedWidth(ThumbStripWidth(frame));
    for (TImageFrame *f : m_frames)
        f->SetSide(frame - 4 * TImageFrame::kBevel);
    // For example, with the strip option on, "Always Show Photo Strip" off and no photos loaded,
    // the strip is hidden. Turning "Always Show" on shows it empty.
    const bool visible = m_settings.InfoStrip && (m_settings.AlwaysShowStrip || !m_photos.isEmpty());
    m_strip->setVisible(visible);
    // "No Photos" only for a plant that has none: one whose photos are
    // known to the database but not loaded here gets no claim either way.
    bool known = false;
    if (m_selected && m_selected->HasPlant()) {
        const int plant = InfoPlant().PlantNumber;
        const TPlantTable &t = m_db.Plants();
        // InTable is checked first so that At is asked only for a plant number the table holds.
        known = t.InTable(plant) && (t.At(plant).PhotoFlag || t.At(plant).DigitalFlag);
    }
    // For example, a plant whose photo or digital flag is set but whose photos are not loaded
    // shows neither thumbnails nor the label.
    m_noPhotos->setVisible(m_thumbCount == 0 && m_photos.isEmpty() && !known);
}

// The tool bar button and the Edit menu entry change together. Only the menu's plain caption keeps
// the "&" mnemonic.
void TInfoForm::updatePrintCaption()
{
    const bool withPhoto = m_settings.InfoPhoto;
    QAction *button = Action(QStringLiteral("PrintButton"));
    button->setText(withPhoto ? QStringLiteral("Print+Photo") : QStringLiteral("Print"));
    button->setToolTip(withPhoto ? QStringLiteral("Print Full Information with Photograph")
                                 : QStringLiteral("Print Full Information (no Photograph)"));
    Action(QStringLiteral("Print1"))->setText(withPhoto ? QStringLiteral("Print+Photo") : QStringLiteral("&Print"));
}

void TInfoForm::updatePhotoButton()
{
    Action(QStringLiteral("PhotoButton"))
        ->setText(m_settings.InfoShowPhotos ? QStringLiteral("Hide Photo") : QStringLiteral("Show Photo"));
}

void TInfoForm::SetToolBarLocation(int location)
{
    // Any value other than 3 is stored as 0 (top).
    m_settings.TBlocation = location == 3 ? 3 : 0;
    // After the removal, index 2 follows the body and the status bar, so "bottom" places the tool
    // bar below the status bar. Returning early skips a relayout when the bar is already in place.
    const int at = m_settings.TBlocation == 3 ? 2 : 0;
    if (m_outer->indexOf(m_toolBar) == at)
        return;
    m_outer->removeWidget(m_toolBar);
    m_outer->insertWidget(at, m_toolBar);
}

void TInfoForm::SetFlatMode(bool flat)
{
    m_settings.TBflat = flat;
    applySettings();
}

void TInfoForm::applyFonts()
{
    // The font is rebuilt from the settings. The host supplies the emphasis record, with its
    // Emphasize flag taken from a separate host call.
    const tFontSpec font{m_settings.Font.name, m_settings.Font.size, m_settings.Font.italic, m_settings.Font.bold,
                         m_settings.Font.colour};
    tEmphasisSettings emphasis = m_host->Emphasis();
    emphasis.Emphasize = m_host->Emphasize();
    m_page->SetFonts(font, emphasis);
    // A DPI of 96 is used when the edit reports a non-positive logical DPI.
    m_measure->SetFont(FontFromSpec(font), m_edit->logicalDpiX() > 0 ? m_edit->logicalDpiX() : 96);
    // The writer's own Emphasize option is kept equal to the page's. Tabs are then recomputed
    // because they depend on the new font metrics.
    tDescrOptions o = m_writer->Options();
    o.Emphasize = emphasis.Emphasize;
    m_writer->SetOptions(o);
    m_writer->SetDescrTabs(*m_page);
}

// --- preferences --------------------------------------------------------------

void TInfoForm::GetPreferences(const TPrefsStore &store)
{
    // Applying settings and then fonts brings the widgets in line with what was read.
    ReadInfoSettings(store, m_settings);
    // The number of frames is fixed once the page is made.
    if (m_frames.isEmpty())
        m_maxThumbs = m_settings.MaxThumbs;
    applySettings();
    applyFonts();
}

// The live thumbnail count is written instead of the settings field. A MaxThumbs read while frames
// already existed is therefore replaced on save.
void TInfoForm::SavePreferences(TPrefsStore &store) const
{
    tInfoSettings s = m_settings;
    s.MaxThumbs = m_maxThumbs;
    WriteInfoSettings(store, s, true);
}

void TInfoForm::RestoreDefaults()
{
    m_settings.RestoreDefaults();
    applySettings();
    applyFonts();
}

void TInfoForm::SetPageFont(const tFontSpec &font)
{
    // tInfoFont orders its fields differently from tFontSpec, so the members are given as name,
    // size, colour, italic, bold.
    m_settings.Font = tInfoFont{font.name, font.size, font.colour, font.italic, font.bold};
    applyFonts();
    // The current plant is shown again so its text and header pick up the new font.
    if (m_selected->HasPlant()) {
        m_selected->ShowPlantNumber(*m_page, InfoPlant().PlantNumber);
        ShowPlantHeader();
    }
}

bool TInfoForm::ChoosePageFont()
{
    tFontSpec font{m_settings.Font.name, m_settings.Font.size, m_settings.Font.italic, m_settings.Font.bold,
                   m_settings.Font.colour};
    // Each font tried in the dialog is applied at once through SetPageFont. A cancelled dialog
    // returns false without applying the final choice again.
    if (!m_prompts.ChooseFont(QStringLiteral("Select Font Required for Selected Plant"), font, false,
                              [this](const tFontSpec &tried) { SetPageFont(tried); }))
        return false;
    SetPageFont(font);
    return true;
}

// --- clipboard and simple commands ----------------------------------------------

void TInfoForm::CopySelection() { m_edit->copy(); }

// Copies the plain text of the whole page, whatever the edit's current selection is.
void TInfoForm::CopyAll() { QApplication::clipboard()->setText(m_page->PlainText()); }

void TInfoForm::SelectAll() { m_edit->selectAll(); }

void TInfoForm::SavePage()
{
    // An empty page is never handed to the save hook.
    if (m_hooks.SavePage && !m_page->IsEmpty())
        m_hooks.SavePage(*m_page);
}

void TInfoForm::AppendToNoteBook()
{
    if (!m_hooks.AddToNoteBook || !m_selected->HasPlant())
        return;
    // A false result from the hook is treated as a full notebook, and only a success shows the
    // green confirmation.
    if (!m_hooks.AddToNoteBook(InfoPlant())) {
        if (m_hooks.NoteBookFull)
            m_hooks.NoteBookFull();
        return;
    }
    m_services.ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Selected Plant Added to NoteBook"));
}

void TInfoForm::PrintInfo()
{
    if (!m_hooks.PrintPage || !m_selected->HasPlant())
        return;
    // The print reports itself: printed, saved as PDF instead, or failed.
    m_hooks.PrintPage(*m_page, m_settings.InfoPhoto);
}

void TInfoForm::ToggleShowPhotos()
{
    // The flip is stored before applySettings, so the button caption follows the new state before
    // the hook is told.
    m_settings.InfoShowPhotos = !m_settings.InfoShowPhotos;
    applySettings();
    if (m_hooks.ShowPhoto && m_selected->HasPlant())
        m_hooks.ShowPhoto(m_settings.InfoShowPhotos);
}

void TInfoForm::ClearClick()
{
    // Clearing is ignored while the host reports an active run.
    if (m_host->RunActive())
        return;
    if (m_hooks.ShowPhoto)
        m_hooks.ShowPhoto(false);
    ClearPlantInfo();
}

void TInfoForm::AttachNotes()
{
    if (!m_hooks.NotesLines || !m_selected->HasPlant())
        return;
    // Each call appends every line the hook returns as plain text.
    for (const QString &line : m_hooks.NotesLines())
        m_page->AppendLine(line, lsPlain);
}

void TInfoForm::AttachSuppliers()
{
    // The flag turns a second call into a no-op for as long as it stays set.
    if (!m_hooks.SupplierLines || !m_selected->HasPlant() || m_suppliersAttached)
        return;
    for (const QString &line : m_hooks.SupplierLines(InfoPlant()))
        m_page->AppendLine(line, lsPlain);
    m_suppliersAttached = true;
}

void TInfoForm::ChooseThumbSize(int size)
{
    // The current plant is redrawn so that its thumbnails are rebuilt at the new size.
    m_settings.ThumbSize = size;
    applySettings();
    if (m_selected->HasPlant())
        ShowPlantInfo(0);
}

void TInfoForm::EnableWebAccess(bool enabled)
{
    m_webAccess = enabled;
    // The writer's WebAccess option follows the flag, and the web menu is refreshed to match.
    tDescrOptions o = m_writer->Options();
    o.WebAccess = enabled;
    m_writer->SetOptions(o);
    UpdateWebMenu();
}

void TInfoForm::InfoAllowEditing(bool allow) { m_edit->setReadOnly(!allow); }

// The double click on a line of the page (the system's double-click time
// decides what two presses are).
bool TInfoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (m_host->DoubleClick()) {
            // The page places its caret first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    CheckPlantRequest(*m_page);
                    QTextCursor c = m_edit->textCursor();
                    c.clearSelection();
                    m_edit->setTextCursor(c);
                },
                Qt::QueuedConnection);
        }
    } else if (watched == m_photoCount && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on the photo count asks for the next photo, and only when photos are
        // loaded. The event is consumed here either way.
        if (m_hooks.SelectPhoto && !m_photos.isEmpty())
            m_hooks.SelectPhoto(-1); // the next photo
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
