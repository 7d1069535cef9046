/*
 * Widgets over a TNamesSearchPages model. TNamesCheckListView shows one genus or family check
 * list. TNamesPage sets two of those beside the Species and Synonym history combos.
 * TGenusSpeciesPage is the quick search by genus and species fragment. Each writes user changes
 * straight into the model, and each Refresh pulls the model's state back into the widgets;
 * m_refreshing flags stop the signals that Refresh fires from being written back.
 * TGenusSpeciesPage builds its found-species list later, in the event loop, through a builder and
 * an allowed test set by the owner. It emits startSearch and soundsLikeRequested for the owner to
 * act on.
 */
#include "gui/search/NamesPage.h"

#include "core/search/NamesCriteria.h"

#include "gui/search/CheckListDelegate.h"
#include "gui/search/NamesHistoryCombo.h"
#include "core/search/NamesSearchPages.h"
#include "gui/search/NumberListPages.h"
#include "core/base/Prompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// --- TNamesCheckListView ---------------------------------------------------------

TNamesCheckListView::TNamesCheckListView(TNamesCheckList &model, const QString &prefix, const QString &title,
                                         QWidget *parent)
    : QWidget(parent), m_model(model), m_title(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(title, this);
    m_group = group;
    group->setObjectName(prefix + QStringLiteral("Group"));
    auto *g = new QVBoxLayout(group);
    m_list = new QListWidget(group);
    m_list->setObjectName(prefix + QStringLiteral("Box"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setProperty("checkListBox", true);
    // Checked items show the exclusion picture while Exclude is on.
    m_list->setItemDelegate(new TCheckListDelegate(
        [this](int row) {
            // Rows outside the model's range count as unchecked. A checked row shows cpDisabledSet
            // while the list is disabled, otherwise the model's CheckedPicture; an unchecked row
            // always shows cpUnchecked.
            const bool set = row >= 0 && row < m_model.Count() && m_model.Checked(row);
            if (!m_list->isEnabled())
                return set ? int(cpDisabledSet) : int(cpUnchecked);
            return set ? m_model.CheckedPicture() : int(cpUnchecked);
        },
        m_list));
    g->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    m_inc = new QRadioButton(QStringLiteral("Include"), group);
    m_inc->setObjectName(prefix + QStringLiteral("Inc"));
    m_exc = new QRadioButton(QStringLiteral("Exclude"), group);
    m_exc->setObjectName(prefix + QStringLiteral("Exc"));
    auto *buttons = new QButtonGroup(group);
    buttons->addButton(m_inc);
    buttons->addButton(m_exc);
    m_enable = new QCheckBox(QStringLiteral("Enable"), group);
    // The Enable box is named after the title's first word, so "Genera" gives "EnableGenera".
    m_enable->setObjectName(QStringLiteral("Enable") + title.section(u' ', 0, 0));
    auto *reset = new QToolButton(group);
    reset->setObjectName(prefix + QStringLiteral("ResetBtn"));
    reset->setText(QStringLiteral("Clear"));
    m_count = new QLabel(group);
    // Any prefix other than "Genus" gets the family count label's name.
    m_count->setObjectName(prefix == QLatin1String("Genus") ? QStringLiteral("GenCountLabel")
                                                            : QStringLiteral("FamCountLabel"));
    row->addWidget(m_inc);
    row->addWidget(m_exc);
    row->addWidget(m_enable);
    row->addStretch(1);
    g->addLayout(row);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(reset);
    countRow->addWidget(m_count, 1);
    g->addLayout(countRow);
    layout->addWidget(group);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ListBoxPopupMenu"));
    m_menu->addAction(QStringLiteral("Clear All"), this, [this] {
        m_model.ClearAll();
        Refresh();
    });
    m_menu->addAction(QStringLiteral("Set All"), this, [this] {
        m_model.SetAll();
        Refresh();
    });
    m_menu->addAction(QStringLiteral("Complement All"), this, [this] {
        m_model.ComplementAll();
        Refresh();
    });
    connect(m_list, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // setCheckState in Refresh fires itemChanged for every row; the flag keeps those calls
        // from going back into the model.
        if (m_refreshing)
            return;
        // A tick by the user goes straight to the model, and only the count and the pictures are
        // updated, not the whole list.
        m_model.SetChecked(m_list->row(item), item->checkState() == Qt::Checked);
        recount();
        redraw();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { BoxDblClick(m_list->row(item)); });
    connect(reset, &QToolButton::clicked, this, &TNamesCheckListView::ResetBtnClick);
    // Only Exclude is connected. The two buttons share an exclusive group, so choosing Include
    // turns Exclude off and reports false here.
    connect(m_exc, &QRadioButton::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        m_model.Exclude = on;
        redraw();
    });
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        // Refresh's setChecked would otherwise write the model's own value back into it.
        if (!m_refreshing)
            m_model.Enabled = on;
    });
    Refresh();
}

void TNamesCheckListView::Refresh()
{
    m_refreshing = true;
    const QStringList &items = m_model.Items();
    // The list is rebuilt only when the count changes. With an equal count the loop below
    // overwrites each text and check, so a same-length list with other names still shows
    // correctly.
    if (m_list->count() != items.size()) {
        m_list->clear();
        for (const QString &name : items) {
            auto *item = new QListWidgetItem(name, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < m_list->count(); ++i) {
        m_list->item(i)->setText(items.at(i));
        m_list->item(i)->setCheckState(m_model.Checked(i) ? Qt::Checked : Qt::Unchecked);
    }
    (m_model.Exclude ? m_exc : m_inc)->setChecked(true);
    m_enable->setChecked(m_model.Enabled);
    m_refreshing = false;
    // recount and redraw run after the flag is cleared; they touch only the label and the
    // viewport, not the model.
    recount();
    redraw();
}

void TNamesCheckListView::SetTitle(const QString &title) { m_group->setTitle(title); }

void TNamesCheckListView::recount() { m_count->setText(m_model.CountLabel()); }

// The pictures follow Include/Exclude: the list is drawn again.
void TNamesCheckListView::redraw() { m_list->viewport()->update(); }

void TNamesCheckListView::ResetBtnClick()
{
    m_model.ClearAll();
    Refresh();
}

void TNamesCheckListView::BoxDblClick(int row)
{
    // A double click toggles the row in the model, and Refresh then brings the item's check in
    // line with it.
    m_model.Toggle(row);
    Refresh();
}

// --- TNamesPage -----------------------------------------------------------------------

TNamesPage::TNamesPage(TNamesSearchPages &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("NamesPageView"));
    auto *layout = new QHBoxLayout(this);
    m_genus = new TNamesCheckListView(model.Names.Genus, QStringLiteral("Genus"), QStringLiteral("Genera"), this);
    m_family = new TNamesCheckListView(model.Names.Family, QStringLiteral("Family"), QStringLiteral("Families"), this);
    layout->addWidget(m_genus, 1);
    layout->addWidget(m_family, 1);

    auto *right = new QVBoxLayout;
    // Builds one group with a history combo, an erase button and an Enable box. It hands the combo
    // and the check box back through the reference parameters, forwards the combo's keyPressed as
    // the page's own, and returns the erase button for the caller to connect.
    auto fragment = [this, right](const QString &title, TComboHistory &history, const QString &boxName,
                                  const QString &enableName, const QString &eraseName, TNamesHistoryCombo *&box,
                                  QCheckBox *&enable) {
        auto *group = new QGroupBox(title, this);
        auto *g = new QHBoxLayout(group);
        box = new TNamesHistoryCombo(history, boxName, group);
        enable = new QCheckBox(QStringLiteral("Enable"), group);
        enable->setObjectName(enableName);
        auto *erase = new QToolButton(group);
        erase->setObjectName(eraseName);
        erase->setText(QStringLiteral("X"));
        erase->setToolTip(QStringLiteral("Erase Current Line"));
        g->addWidget(box, 1);
        g->addWidget(erase);
        g->addWidget(enable);
        right->addWidget(group);
        connect(box, &TNamesHistoryCombo::keyPressed, this, &TNamesPage::keyPressed);
        return erase;
    };
    QToolButton *spErase = fragment(QStringLiteral("Species"), model.Names.Species, QStringLiteral("SpeciesBox"),
                                    QStringLiteral("EnableSpecies"), QStringLiteral("SpeciesEraseBtn"), m_species,
                                    m_enableSpecies);
    QToolButton *synErase = fragment(QStringLiteral("Synonym"), model.Names.Synonym, QStringLiteral("SynonymBox"),
                                     QStringLiteral("EnableSynonym"), QStringLiteral("SynEraseBtn"), m_synonym,
                                     m_enableSynonym);
    auto *all = new QGroupBox(QStringLiteral("All Boxes"), this);
    auto *a = new QVBoxLayout(all);
    auto *clearAll = new QPushButton(QStringLiteral("Clear All Lists"), all);
    clearAll->setObjectName(QStringLiteral("ClearAllButton1"));
    auto *enableAll = new QPushButton(QStringLiteral("Enable All"), all);
    enableAll->setObjectName(QStringLiteral("EnableAll3"));
    auto *disableAll = new QPushButton(QStringLiteral("Disable All"), all);
    disableAll->setObjectName(QStringLiteral("DisableAll3"));
    a->addWidget(clearAll);
    a->addWidget(enableAll);
    a->addWidget(disableAll);
    right->addWidget(all);
    right->addStretch(1);
    layout->addLayout(right, 1);

    connect(spErase, &QToolButton::clicked, this, &TNamesPage::SpeciesEraseBtnClick);
    connect(synErase, &QToolButton::clicked, this, &TNamesPage::SynEraseBtnClick);
    connect(clearAll, &QPushButton::clicked, this, &TNamesPage::ClearAllButton1Click);
    connect(enableAll, &QPushButton::clicked, this, &TNamesPage::EnableAll3Click);
    connect(disableAll, &QPushButton::clicked, this, &TNamesPage::DisableAll3Click);
    // Refresh's setChecked fires these too, but it only writes back the value the model already
    // holds.
    connect(m_enableSpecies, &QCheckBox::toggled, this, [this](bool on) { m_model.Names.EnableSpecies = on; });
    connect(m_enableSynonym, &QCheckBox::toggled, this, [this](bool on) { m_model.Names.EnableSynonym = on; });
    Refresh();
}

void TNamesPage::Refresh()
{
    // Each child view pulls its own part of the model; the page itself owns only the two Enable
    // boxes.
    m_genus->Refresh();
    m_family->Refresh();
    m_species->Refresh();
    m_synonym->Refresh();
    m_enableSpecies->setChecked(m_model.Names.EnableSpecies);
    m_enableSynonym->setChecked(m_model.Names.EnableSynonym);
}

void TNamesPage::ClearAllButton1Click()
{
    m_model.Names.ClearAllLists();
    Refresh();
}

void TNamesPage::EnableAll3Click()
{
    m_model.Names.SetAllEnabled(true);
    Refresh();
}

void TNamesPage::DisableAll3Click()
{
    m_model.Names.SetAllEnabled(false);
    Refresh();
}

void TNamesPage::SpeciesEraseBtnClick()
{
    // Only the current text is erased, not the saved items. Focus goes back to the box so typing
    // can start again at once.
    m_model.Names.Species.SetText(QString());
    m_species->Refresh();
    m_species->setFocus();
}

void TNamesPage::SynEraseBtnClick()
{
    m_model.Names.Synonym.SetText(QString());
    m_synonym->Refresh();
    m_synonym->setFocus();
}

// --- TGenusSpeciesPage ---------------------------------------------------------------

TGenusSpeciesPage::TGenusSpeciesPage(TNamesSearchPages &model, TPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_model(model), m_prompts(prompts)
{
    setObjectName(QStringLiteral("GenusSpeciesPageView"));
    auto *layout = new QVBoxLayout(this);

    auto *genusRow = new QHBoxLayout;
    m_generaCount = new QLabel(QStringLiteral("0 Genera"), this);
    m_generaCount->setObjectName(QStringLiteral("QuickGeneraLabel"));
    m_genus = new QComboBox(this);
    m_genus->setObjectName(QStringLiteral("QuickGenusBox"));
    m_ignore = new QCheckBox(QStringLiteral("Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("IgnoreQuickGenusBox"));
    m_clipboard = new QPushButton(QStringLiteral("<== Transfer Valid \"Genus species\" from Clipboard (if present)"), this);
    m_clipboard->setObjectName(QStringLiteral("ClipBoardNameButton"));
    genusRow->addWidget(m_generaCount);
    genusRow->addWidget(m_genus, 1);
    genusRow->addWidget(m_ignore);
    genusRow->addWidget(m_clipboard);
    layout->addLayout(genusRow);

    auto *speciesRow = new QHBoxLayout;
    m_modeLabel = new QLabel(QStringLiteral("AND"), this);
    m_modeLabel->setObjectName(QStringLiteral("SpeciesModeLabel"));
    auto *fragmentLabel = new QLabel(QStringLiteral("Species fragment"), this);
    fragmentLabel->setObjectName(QStringLiteral("QuickSpeciesLabel"));
    m_species = new TNamesHistoryCombo(model.QuickSpecies, QStringLiteral("QuickSpeciesBox"), this);
    auto *erase = new QToolButton(this);
    erase->setObjectName(QStringLiteral("QuickSpeciesEraseButton"));
    erase->setText(QStringLiteral("X"));
    erase->setToolTip(QStringLiteral("Erase Species Fragment"));
    m_startsWith = new QCheckBox(QStringLiteral("Starts with..."), this);
    m_startsWith->setObjectName(QStringLiteral("SpeciesStartsWithBox"));
    speciesRow->addWidget(m_modeLabel);
    speciesRow->addWidget(fragmentLabel);
    speciesRow->addWidget(m_species, 1);
    speciesRow->addWidget(erase);
    speciesRow->addWidget(m_startsWith);
    layout->addLayout(speciesRow);

    m_enter = new QPushButton(QStringLiteral("Press <ENTER> or Click Here to Save Species and Start"), this);
    m_enter->setObjectName(QStringLiteral("QuickSpeciesEnterButton"));
    layout->addWidget(m_enter);

    auto *listRow = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    auto *label = new TNumberListLabel(QStringLiteral("Species Search..."), this);
    m_listLabel = label;
    m_listLabel->setObjectName(QStringLiteral("QuickSpeciesListLabel"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("QuickSpeciesListBox"));
    m_list->setToolTip(QStringLiteral("List of Found Species"));
    listColumn->addWidget(m_listLabel);
    listColumn->addWidget(m_list, 1);
    listRow->addLayout(listColumn, 1);
    auto *buttons = new QVBoxLayout;
    m_xfer = new QToolButton(this);
    m_xfer->setObjectName(QStringLiteral("XferBtn"));
    m_xfer->setText(QStringLiteral("<=="));
    m_xfer->setToolTip(QStringLiteral("Transfer to Species Box"));
    auto *divert = new QPushButton(QStringLiteral("Try \"Sounds Like!\""), this);
    divert->setObjectName(QStringLiteral("SoundsLikeDivertBtn"));
    buttons->addWidget(m_xfer);
    buttons->addWidget(divert);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);

    // activated fires only on a choice by the user. The setCurrentIndex calls in SetGenera,
    // Refresh and the clipboard path do not run QuickGenusBoxChange through it; the clipboard path
    // calls it itself.
    connect(m_genus, qOverload<int>(&QComboBox::activated), this, &TGenusSpeciesPage::QuickGenusBoxChange);
    // Refresh sets this box from the model, and the guard keeps that from running the control
    // update twice.
    connect(m_ignore, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        m_model.IgnoreGenus = on;
        IgnoreQuickGenusBoxClick();
    });
    connect(m_startsWith, &QCheckBox::toggled, this, [this](bool on) { m_model.SpeciesStartsWith = on; });
    // The enabled and visible state of the controls depends on the species text, so each edit
    // works it out again.
    connect(m_species, &TNamesHistoryCombo::textEdited, this, &TGenusSpeciesPage::IgnoreQuickGenusBoxClick);
    connect(m_species, &TNamesHistoryCombo::keyPressed, this, &TGenusSpeciesPage::keyPressed);
    // The combo has already saved its text to the history by the time entered arrives.
    connect(m_species, &TNamesHistoryCombo::entered, this, [this] {
        IgnoreQuickGenusBoxClick();
        Q_EMIT startSearch();
    });
    connect(erase, &QToolButton::clicked, this, &TGenusSpeciesPage::QuickSpeciesEraseButtonClick);
    connect(m_enter, &QPushButton::clicked, this, &TGenusSpeciesPage::QuickSpeciesEnterButtonClick);
    connect(m_list, &QListWidget::itemClicked, this, &TGenusSpeciesPage::QuickSpeciesListBoxClick);
    connect(m_xfer, &QToolButton::clicked, this, &TGenusSpeciesPage::XferBtnClick);
    connect(m_clipboard, &QPushButton::clicked, this, &TGenusSpeciesPage::ClipBoardNameButtonClick);
    connect(divert, &QPushButton::clicked, this, &TGenusSpeciesPage::soundsLikeRequested);
    connect(label, &TNumberListLabel::doubleClicked, this, &TGenusSpeciesPage::QueueSpeciesList);
    Refresh();
}

void TGenusSpeciesPage::SetSpeciesListBuilder(tSpeciesListBuilder build, std::function<bool()> allowed)
{
    m_build = std::move(build);
    m_allowed = std::move(allowed);
}

void TGenusSpeciesPage::QueueSpeciesList()
{
    // Any number of requests before the timer fires lead to one rebuild.
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, &TGenusSpeciesPage::RebuildSpeciesList);
}

void TGenusSpeciesPage::RebuildSpeciesList()
{
    // The flag is cleared before the checks, so a skipped rebuild is not retried; only a later
    // request queues one again.
    m_queued = false;
    if (!m_build || (m_allowed && !m_allowed()))
        return;
    QStringList species;
    QString label;
    // The builder fills the list and the label for the model's genus, which may be empty.
    m_build(m_model.QuickGenus, species, label);
    m_list->clear();
    m_list->addItems(species);
    // The first row is made current so that Xfer has an item at once.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_list->scrollToItem(m_list->item(0));
    }
    m_listLabel->setText(label);
}

void TGenusSpeciesPage::SetGenera(const QStringList &genera)
{
    m_refreshing = true;
    m_genus->clear();
    m_genus->addItems(genera);
    m_generaCount->setText(QStringLiteral("%1 Genera").arg(genera.size()));
    // MatchFixedString compares whole texts without regard to case; when the model's genus is
    // missing, i is -1 and the box shows no choice.
    const int i = m_genus->findText(m_model.QuickGenus, Qt::MatchFixedString);
    m_genus->setCurrentIndex(i);
    m_refreshing = false;
    // The species found were those of the genera before.
    m_list->clear();
    m_listLabel->setText(QStringLiteral("Species Search..."));
    if (i < 0 && !m_model.QuickGenus.isEmpty()) {
        QuickGenusBoxChange(-1); // the genus is gone, and its species fragment with it
    } else {
        // The model takes the list's spelling: a model genus of "rosa" matched to the item "Rosa"
        // becomes "Rosa".
        if (i >= 0)
            m_model.QuickGenus = m_genus->itemText(i);
        // An empty model genus with no match also queues a build, and the builder gets the empty
        // genus.
        QueueSpeciesList();
    }
}

void TGenusSpeciesPage::Refresh()
{
    m_refreshing = true;
    const int i = m_genus->findText(m_model.QuickGenus, Qt::MatchFixedString);
    // The index is set only when it differs, so an unchanged choice is left as it is.
    if (i != m_genus->currentIndex())
        m_genus->setCurrentIndex(i);
    m_ignore->setChecked(m_model.IgnoreGenus);
    m_startsWith->setChecked(m_model.SpeciesStartsWith);
    m_species->Refresh();
    m_refreshing = false;
    // This runs after the flag is cleared, so the controls follow the model as Refresh left it.
    IgnoreQuickGenusBoxClick();
}

void TGenusSpeciesPage::QuickGenusBoxChange(int index)
{
    // An index of -1 gives an empty genus. The species fragment is cleared on every change because
    // it was typed for the genus before.
    m_model.QuickGenus = index >= 0 ? m_genus->itemText(index) : QString();
    m_model.QuickSpecies.SetText(QString());
    m_species->Refresh();
    IgnoreQuickGenusBoxClick();
    QueueSpeciesList();
}

void TGenusSpeciesPage::IgnoreQuickGenusBoxClick()
{
    // GenusSpeciesControls works out every flag from Ignore and the species text. The clipboard
    // button follows the genus box, since both serve to pick a genus.
    const tGenusSpeciesControls c = GenusSpeciesControls(m_model.IgnoreGenus, m_model.QuickSpecies.Text());
    m_enter->setEnabled(c.EnterEnabled);
    m_genus->setEnabled(c.GenusEnabled);
    m_clipboard->setEnabled(c.GenusEnabled);
    m_list->setVisible(c.ListVisible);
    m_listLabel->setVisible(c.ListVisible);
    m_xfer->setVisible(c.ListVisible);
    m_modeLabel->setEnabled(c.ModeLabelEnabled);
}

void TGenusSpeciesPage::QuickSpeciesEraseButtonClick()
{
    m_model.QuickSpecies.SetText(QString());
    m_species->Refresh();
    m_species->setFocus();
    IgnoreQuickGenusBoxClick();
}

// A single click makes the row current, so the transfer takes the clicked species.
void TGenusSpeciesPage::QuickSpeciesListBoxClick() { XferBtnClick(); }

void TGenusSpeciesPage::XferBtnClick()
{
    const QListWidgetItem *item = m_list->currentItem();
    // With an empty list or no current row nothing changes.
    if (!item)
        return;
    m_model.QuickSpecies.SetText(item->text());
    m_species->Refresh();
    IgnoreQuickGenusBoxClick();
}

void TGenusSpeciesPage::QuickSpeciesEnterButtonClick()
{
    // Enter saves the model's current text to the history, and Refresh shows the history after it.
    m_model.QuickSpecies.Enter();
    m_species->Refresh();
    IgnoreQuickGenusBoxClick();
    Q_EMIT startSearch();
}

void TGenusSpeciesPage::ClipBoardNameButtonClick()
{
    // With no clipboard data or no text in it, the parser gets an empty optional.
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    std::optional<QString> text;
    if (mime && mime->hasText())
        text = mime->text();
    QStringList genera;
    // The genera are read from the combo itself, so the GenusIndex returned matches its rows.
    for (int i = 0; i < m_genus->count(); ++i)
        genera << m_genus->itemText(i);
    const tClipboardName name = ParseClipboardName(text, genera, SubspFormat);
    if (name.Valid) {
        // The index is set first because QuickGenusBoxChange reads the item at that index. That
        // call also clears the species text, so the parsed species is set after it.
        m_genus->setCurrentIndex(name.GenusIndex);
        QuickGenusBoxChange(name.GenusIndex);
        m_model.QuickSpecies.SetText(name.Species);
        m_species->Refresh();
    } else {
        // An invalid name is reported through the prompts with the parser's message and its help
        // context; the controls are updated in either case.
        m_prompts.Information(name.Message, kOKHelp, ClipboardNameHelpContext);
    }
    IgnoreQuickGenusBoxClick();
}
