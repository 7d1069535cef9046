/*
 * Builds the Sounds Like page: a history box for the name text, strict/relaxed mode buttons, an
 * optional check level, read-only code fields, genus, species and closest-name result lists, and
 * one pop-up menu that serves the genus and species lists. All state lives in m_model.SoundsLike.
 * Controls write to the model, SoundsLikeEnterButtonClick runs SoundsLikeSearch and stores the
 * result there, and showResult draws only from the model. Refresh copies the model back into the
 * controls, with m_refreshing keeping those programmatic changes from starting a search.
 * "Transfer" copies a genus and species pair quietly, then emits transferRequested.
 */
#include "gui/search/SoundsLikePage.h"

#include "gui/search/NamesHistoryCombo.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/SoundsLike.h"
#include "core/base/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A line counts only when the current item is also selected; otherwise the result is empty, which
// every caller treats as "nothing selected".
QString selectedLine(QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

TSoundsLikePage::TSoundsLikePage(TNamesSearchPages &model, TPlantDatabase &db, TAppServices &services,
                                 TPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_model(model), m_db(db), m_services(services), m_prompts(prompts)
{
    setObjectName(QStringLiteral("SoundsLikePageView"));
    auto *layout = new QVBoxLayout(this);

    auto *row = new QHBoxLayout;
    // The box edits the model's NameLike directly, so model changes made elsewhere need
    // m_box->Refresh() to show.
    m_box = new TNamesHistoryCombo(model.SoundsLike.NameLike, QStringLiteral("NameLikeBox"), this);
    m_box->setToolTip(QStringLiteral("Look for Genera/Species sounding like this"));
    row->addWidget(m_box, 1);
    auto *clear = new QToolButton(this);
    clear->setObjectName(QStringLiteral("SoundsLikeClear"));
    clear->setText(QStringLiteral("X"));
    clear->setToolTip(QStringLiteral("Erase Soundex Fragment"));
    row->addWidget(clear);
    auto *search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("SoundsLikeEnterButton"));
    row->addWidget(search);
    auto *transfer = new QPushButton(QStringLiteral("Transfer"), this);
    transfer->setObjectName(QStringLiteral("GandSTransferButton"));
    transfer->setToolTip(QStringLiteral("Transfer Selected Plant Genus & Species\nto Genus+Species Search Page"));
    row->addWidget(transfer);
    layout->addLayout(row);

    auto *controls = new QHBoxLayout;
    auto *mode = new QGroupBox(this);
    auto *modeLayout = new QVBoxLayout(mode);
    m_strict = new QRadioButton(QStringLiteral("  Strict Name Test (Match First Letter)"), mode);
    m_strict->setObjectName(QStringLiteral("SModeRadio1"));
    m_relaxed = new QRadioButton(QStringLiteral("  Relaxed Name Test (Any First Letter)"), mode);
    m_relaxed->setObjectName(QStringLiteral("SModeRadio0"));
    modeLayout->addWidget(m_strict);
    modeLayout->addWidget(m_relaxed);
    controls->addWidget(mode);

    auto *levelBox = new QGroupBox(this);
    auto *levelLayout = new QHBoxLayout(levelBox);
    m_sxCheck = new QCheckBox(levelBox);
    m_sxCheck->setObjectName(QStringLiteral("SXcheck"));
    m_sxCheck->setToolTip(QStringLiteral("Enable Soundex Check Level (Dflt 3)"));
    m_level = new QSpinBox(levelBox);
    m_level->setObjectName(QStringLiteral("CheckLevelEdit"));
    m_levelLabel = new QLabel(QStringLiteral("Soundex Check Level (2..5)"), levelBox);
    m_levelLabel->setObjectName(QStringLiteral("CheckLevelLabel"));
    levelLayout->addWidget(m_sxCheck);
    levelLayout->addWidget(m_level);
    levelLayout->addWidget(m_levelLabel);
    controls->addWidget(levelBox);

    auto *codes = new QGroupBox(QStringLiteral("SX-Code"), this);
    auto *codesLayout = new QGridLayout(codes);
    // Each code field gets its caption in row 0 and a read-only edit below it in row 1 of the
    // given column.
    auto addCode = [&](const QString &caption, const QString &name, int column) {
        codesLayout->addWidget(new QLabel(caption, codes), 0, column);
        auto *edit = new QLineEdit(codes);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setMaximumWidth(80);
        codesLayout->addWidget(edit, 1, column);
        return edit;
    };
    m_gCode = addCode(QStringLiteral("G-Code"), QStringLiteral("SoundexEdit1"), 0);
    m_sCode = addCode(QStringLiteral("S-Code"), QStringLiteral("SoundexEdit2"), 1);
    m_levelShown = addCode(QStringLiteral("Level"), QStringLiteral("SXlevelEdit"), 2);
    controls->addWidget(codes);
    controls->addStretch(1);
    layout->addLayout(controls);

    auto *lists = new QGridLayout;
    m_generaLabel = new QLabel(QStringLiteral("Genera Results"), this);
    m_generaLabel->setObjectName(QStringLiteral("LikeGeneraLabel"));
    m_speciesLabel = new QLabel(QStringLiteral("Species Results"), this);
    m_speciesLabel->setObjectName(QStringLiteral("LikeSpeciesLabel"));
    for (QLabel *l : {m_generaLabel, m_speciesLabel})
        l->setToolTip(QStringLiteral("* Indicates EXACT Match"));
    m_genera = new QListWidget(this);
    m_genera->setObjectName(QStringLiteral("GenusLikeListBox"));
    m_species = new QListWidget(this);
    m_species->setObjectName(QStringLiteral("SpeciesLikeListBox"));
    lists->addWidget(m_generaLabel, 0, 0);
    lists->addWidget(m_speciesLabel, 0, 1);
    lists->addWidget(m_genera, 1, 0);
    lists->addWidget(m_species, 1, 1);
    m_closestLabel = new QLabel(QStringLiteral("Closest Names (edit distance)"), this);
    m_closestLabel->setObjectName(QStringLiteral("LikeClosestLabel"));
    m_closestLabel->setToolTip(
        QStringLiteral("Genera, plant names and common names nearest to the text, closest first"));
    m_closest = new QListWidget(this);
    m_closest->setObjectName(QStringLiteral("LikeClosestListBox"));
    m_closest->setToolTip(QStringLiteral("Double-Click an Item to Transfer its Name to Sounds Like Box"));
    lists->addWidget(m_closestLabel, 2, 0, 1, 2);
    lists->addWidget(m_closest, 3, 0, 1, 2);
    // The bare name is read from the UserRole data, not from the line RankedNameLine formats. Only
    // the text box changes; no search runs.
    connect(m_closest, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_model.SoundsLike.NameLike.SetText(item->data(Qt::UserRole).toString());
        m_box->Refresh();
    });
    layout->addLayout(lists, 1);

    // The genus and species lists share this menu. m_menuList records which list opened it, so
    // "Copy Selected", "Copy All", "Clear Selection" and "Copy to Sounds Like Box" act on that
    // list. "Copy As Genus species" reads both lists regardless.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("SoundsLikePopupMenu"));
    m_menu->addAction(QStringLiteral("Copy Selected"), this, [this] { CopySelected(m_menuList); });
    m_menu->addAction(QStringLiteral("Copy All"), this, [this] { CopyAll(m_menuList); });
    m_menu->addAction(QStringLiteral("Copy As \"Genus species\""), this, [this] { CopyAsGenusSpecies(false); });
    m_menu->addAction(QStringLiteral("Clear Selection"), this, [this] { ClearSelection(m_menuList); });
    m_menu->addAction(QStringLiteral("Copy to Sounds Like Box"), this, [this] { CopyToSoundsLikeBox(m_menuList); });

    for (QListWidget *list : {m_genera, m_species}) {
        list->setToolTip(QStringLiteral("Double-Click an Item to Transfer to Sounds Like Box"));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The list must be recorded before the menu pops up, or the actions would act on the list
        // that last opened it.
        connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) {
            m_menuList = list;
            m_menu->popup(list->viewport()->mapToGlobal(pos));
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { LikeListBoxDblClick(list); });
    }
    // Gives the menu actions a list to act on before any pop-up has been requested.
    m_menuList = m_genera;

    connect(search, &QPushButton::clicked, this, &TSoundsLikePage::SoundsLikeEnterButtonClick);
    connect(transfer, &QPushButton::clicked, this, &TSoundsLikePage::GandSTransferButtonClick);
    connect(clear, &QToolButton::clicked, this, &TSoundsLikePage::SoundsLikeClearClick);
    connect(m_box, &TNamesHistoryCombo::entered, this, &TSoundsLikePage::SoundsLikeEnterButtonClick);
    connect(m_box, &TNamesHistoryCombo::keyPressed, this, &TSoundsLikePage::keyPressed);
    // Every change of mode or level searches again (SModeRadioClick,
    // SXcheckClick, CheckLevelUpDownClick).
    auto changed = [this] {
        if (m_refreshing)
            return;
        m_model.SoundsLike.Strict = m_strict->isChecked();
        m_model.SoundsLike.SXcheck = m_sxCheck->isChecked();
        m_model.SoundsLike.LevelText = QString::number(m_level->value());
        m_level->setEnabled(m_sxCheck->isChecked());
        m_levelLabel->setEnabled(m_sxCheck->isChecked());
        SoundsLikeEnterButtonClick();
    };
    // The two radio buttons share a parent, so switching mode toggles both; acting only on the one
    // turned on runs a single search instead of two.
    connect(m_strict, &QRadioButton::toggled, this, [changed](bool on) {
        if (on)
            changed();
    });
    connect(m_relaxed, &QRadioButton::toggled, this, [changed](bool on) {
        if (on)
            changed();
    });
    connect(m_sxCheck, &QCheckBox::toggled, this, changed);
    connect(m_level, qOverload<int>(&QSpinBox::valueChanged), this, changed);
    // Must come before Refresh so the spin box has its range and start value; m_refreshing keeps
    // this setup from triggering a search.
    SetLevelRange(2, 5);
    Refresh();
}

void TSoundsLikePage::SetLevelRange(int lowest, int highest)
{
    // SoundexLevelRange supplies the bounds, start value, label and whether only one level is
    // possible; in that case the spin box is hidden and the model holds the minimum.
    const tSoundexLevels l = SoundexLevelRange(lowest, highest);
    m_refreshing = true;
    m_level->setRange(l.Min, l.Max);
    m_level->setValue(l.Start);
    m_levelLabel->setText(l.Label);
    m_level->setVisible(!l.Single);
    m_model.SoundsLike.LevelText = QString::number(l.Single ? l.Min : l.Start);
    m_refreshing = false;
}

int TSoundsLikePage::checkLevel() const
{
    // The level comes from the model's flag and text rather than from the spin box, so it also
    // works with values set by Refresh or SetLevelRange.
    return SoundsLikeCheckLevel(m_model.SoundsLike.SXcheck, m_model.SoundsLike.LevelText);
}

void TSoundsLikePage::SoundsLikeEnterButtonClick()
{
    tSoundsLikePage &s = m_model.SoundsLike;
    // Stored in the model so showResult can display the level actually used in the "Level" field.
    s.Level = checkLevel();
    s.Result = SoundsLikeSearch(m_db, m_services, s.NameLike.Text(), s.Level, s.Strict);
    showResult();
}

void TSoundsLikePage::showResult()
{
    const tSoundsLikePage &s = m_model.SoundsLike;
    // The lists are cleared and refilled, never appended to, so repeated searches leave no stale
    // lines.
    m_genera->clear();
    m_species->clear();
    m_genera->addItems(s.Result.GeneraLines);
    m_species->addItems(s.Result.SpeciesLines);
    m_closest->clear();
    for (const tRankedName &n : s.Result.Closest) {
        auto *item = new QListWidgetItem(RankedNameLine(n), m_closest);
        item->setData(Qt::UserRole, n.Name);
    }
    m_generaLabel->setText(s.Result.GeneraCaption);
    m_speciesLabel->setText(s.Result.SpeciesCaption);
    m_gCode->setText(s.Result.GCode);
    m_sCode->setText(s.Result.SCode);
    m_levelShown->setText(QString::number(s.Level));
}

void TSoundsLikePage::Refresh()
{
    // While this flag is set, the toggled and valueChanged signals raised by setChecked and
    // setEnabled calls do not run the change handler.
    m_refreshing = true;
    const tSoundsLikePage &s = m_model.SoundsLike;
    (s.Strict ? m_strict : m_relaxed)->setChecked(true);
    m_sxCheck->setChecked(s.SXcheck);
    m_level->setEnabled(s.SXcheck);
    m_levelLabel->setEnabled(s.SXcheck);
    m_box->Refresh();
    m_refreshing = false;
    // Shows the stored result without searching again.
    showResult();
}

void TSoundsLikePage::SoundsLikeClearClick()
{
    // Only the text is erased; the result lists keep the last search until the next one runs.
    m_model.SoundsLike.NameLike.SetText(QString());
    m_box->Refresh();
    m_box->setFocus();
}

void TSoundsLikePage::LikeListBoxDblClick(QListWidget *list) { CopyToSoundsLikeBox(list); }

void TSoundsLikePage::CopyToSoundsLikeBox(QListWidget *list)
{
    // LikeLineName takes the name out of a result line; with no selection or no name, the text box
    // is left unchanged.
    const QString name = LikeLineName(selectedLine(list));
    if (name.isEmpty())
        return;
    m_model.SoundsLike.NameLike.SetText(name);
    m_box->Refresh();
}

void TSoundsLikePage::CopySelected(QListWidget *list)
{
    const QString line = selectedLine(list);
    if (!line.isEmpty())
        QApplication::clipboard()->setText(line);
}

void TSoundsLikePage::CopyAll(QListWidget *list)
{
    // Every line, including the last, is followed by '\r'; for example, items "A" and "B" give
    // "A\rB\r". An empty list leaves the clipboard untouched.
    QString text;
    for (int i = 0; i < list->count(); ++i)
        text += list->item(i)->text() + u'\r';
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TSoundsLikePage::ClearSelection(QListWidget *list) { list->clearSelection(); }

bool TSoundsLikePage::CopyAsGenusSpecies(bool quiet)
{
    // Uses the selections in both the genus and the species list. If they do not form a valid
    // pair, the error is shown, the clipboard is left alone and false is returned.
    const tGenusSpeciesCopy c = LikeGenusSpecies(selectedLine(m_genera), selectedLine(m_species));
    if (!c.Valid) {
        m_prompts.Error(c.Message);
        return false;
    }
    QApplication::clipboard()->setText(c.Text);
    // quiet only suppresses the success message; errors are always reported.
    if (!quiet)
        m_prompts.Information(c.Message);
    return true;
}

void TSoundsLikePage::GandSTransferButtonClick()
{
    // The Genus+Species page is asked to take over only when a valid name reached the clipboard.
    if (CopyAsGenusSpecies(true))
        Q_EMIT transferRequested();
}
