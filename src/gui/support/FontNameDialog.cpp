/*
 * A dialog that lists font families for choosing one by name, with a sample check box that shows
 * the current family in the large or small sample size. Execute loads the families, from a set
 * source or the installed ones, and fills the list through FillList using the pop-up menu's type
 * and TrueType filters. It then runs the dialog and leaves the chosen name in m_fontName.
 * ChooseFont wraps Execute with a visible size box and an optional Apply button that tries a font
 * before OK. Size and sample-text questions go through the TPrompts the dialog was given.
 */
#include "gui/support/FontNameDialog.h"

#include "core/base/Prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TFontNameDialog::TFontNameDialog(TPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FontNameDialog"));
    setProperty("helpContext", kHelpContext);
    resize(420, 420);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("FontList"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    m_sample = new QCheckBox;
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setChecked(true);
    m_size = new QLineEdit;
    m_size->setObjectName(QStringLiteral("FontSampleSize"));
    m_size->setReadOnly(true);
    m_size->setFixedWidth(48);
    m_size->setAlignment(Qt::AlignCenter);

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("FontOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("FontCancel"));
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_apply->setObjectName(QStringLiteral("FontApply"));
    // Apply stays hidden until SetApplyCallback is given a callable.
    m_apply->setVisible(false);

    m_fontSizeRow = new QWidget;
    auto *sizeRow = new QHBoxLayout(m_fontSizeRow);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    auto *sizeLabel = new QLabel(QStringLiteral("Font &Size:"));
    m_fontSize = new QSpinBox;
    m_fontSize->setObjectName(QStringLiteral("FontSizeBox"));
    m_fontSize->setRange(kMinFontSize, kMaxFontSize);
    m_fontSize->setSuffix(QStringLiteral("pt"));
    sizeLabel->setBuddy(m_fontSize);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_fontSize);
    sizeRow->addStretch();
    // The size row shows only while ChooseFont runs, and the sample then uses its value, so
    // changing it redraws the sample.
    m_fontSizeRow->setVisible(false);
    connect(m_fontSize, &QSpinBox::valueChanged, this, &TFontNameDialog::showSample);

    auto *sampleRow = new QHBoxLayout;
    sampleRow->addWidget(m_sample, 1);
    sampleRow->addWidget(m_size);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_fontSizeRow);
    layout->addLayout(sampleRow);
    layout->addLayout(buttons);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("FontListMenu"));
    QAction *copy = m_menu->addAction(QStringLiteral("Copy All Font Names"));
    copy->setObjectName(QStringLiteral("CopyFontNames"));
    QMenu *types = m_menu->addMenu(QStringLiteral("Font Types"));
    m_types = new QActionGroup(this);
    const struct {
        const char *caption, *name;
        tFontTypes type;
    } typeItems[] = {{"Fixed-Pitch Only", "FixedPitchOnly", tFontTypes::Fixed},
                     {"Proportional Only", "ProportionalOnly", tFontTypes::Prop},
                     {"Both Types", "BothTypes", tFontTypes::Both}};
    // Each font-type action carries its tFontTypes value as data. Execute compares that value to
    // check one action, and FillList reads it back. The exclusive action group keeps one checked
    // at a time.
    for (const auto &t : typeItems) {
        QAction *a = types->addAction(QLatin1String(t.caption));
        a->setObjectName(QLatin1String(t.name));
        a->setCheckable(true);
        a->setData(int(t.type));
        m_types->addAction(a);
        connect(a, &QAction::triggered, this, &TFontNameDialog::FillList);
    }
    m_trueTypeOnly = m_menu->addAction(QStringLiteral("TrueType families Only"));
    m_trueTypeOnly->setObjectName(QStringLiteral("TrueTypeOnly"));
    m_trueTypeOnly->setCheckable(true);
    connect(m_trueTypeOnly, &QAction::triggered, this, &TFontNameDialog::FillList);
    m_smallSize = m_menu->addAction(SmallSizeCaption(m_small));
    m_smallSize->setObjectName(QStringLiteral("SmallFontSize"));
    m_largeSize = m_menu->addAction(LargeSizeCaption(m_large));
    m_largeSize->setObjectName(QStringLiteral("LargeFontSize"));
    connect(m_smallSize, &QAction::triggered, this, [this] { askSize(false); });
    connect(m_largeSize, &QAction::triggered, this, [this] { askSize(true); });
    QMenu *samples = m_menu->addMenu(QStringLiteral("Sample Text Options"));
    m_samples = new QActionGroup(this);
    const struct {
        const char *caption, *name;
        tSampleText which;
    } sampleItems[] = {{"Font Name", "SampleFontName", tSampleText::FontName},
                       {"Alphabet+digits", "SampleAlphabet", tSampleText::Alphabet},
                       {"Jackdaws pangram", "SamplePangram", tSampleText::Pangram},
                       {"Enter Sample Text...", "SampleOwn", tSampleText::Own}};
    for (const auto &s : sampleItems) {
        QAction *a = samples->addAction(QLatin1String(s.caption));
        a->setObjectName(QLatin1String(s.name));
        a->setCheckable(true);
        m_samples->addAction(a);
        const tSampleText which = s.which;
        connect(a, &QAction::triggered, this, [this, which] { chooseSampleText(which); });
    }
    m_samples->actions().first()->setChecked(true);

    // Copies the names as now listed, after filtering, one per line.
    connect(copy, &QAction::triggered, this, [this] {
        QStringList names;
        for (int i = 0; i < m_list->count(); ++i)
            names << m_list->item(i)->text();
        QApplication::clipboard()->setText(names.join(QLatin1Char('\n')));
    });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
    connect(m_list, &QListWidget::currentRowChanged, this, &TFontNameDialog::showSample);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_sample, &QCheckBox::clicked, this, &TFontNameDialog::showSample);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply takes the current item's text even when the item is not selected, calls the callback,
    // and returns focus to the list.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        QListWidgetItem *item = m_list->currentItem();
        m_fontName = item ? item->text() : QString();
        if (m_applyCallback)
            m_applyCallback();
        m_list->setFocus();
    });
}

// Records, for each installed family, whether the font database reports it as smoothly scalable
// and as fixed-pitch.
QList<tFontFamily> TFontNameDialog::InstalledFamilies()
{
    QList<tFontFamily> out;
    for (const QString &family : QFontDatabase::families())
        out << tFontFamily{family, QFontDatabase::isSmoothlyScalable(family), QFontDatabase::isFixedPitch(family)};
    return out;
}

void TFontNameDialog::SetApplyCallback(std::function<void()> apply)
{
    m_applyCallback = std::move(apply);
    m_apply->setVisible(bool(m_applyCallback));
}

QAction *TFontNameDialog::MenuAction(const QString &objectName) const
{
    return m_menu->findChild<QAction *>(objectName);
}

// The sample sizes pass through LimitSampleSizes before their menu captions are set. On accept,
// the name is the current item only if that item is also selected. Otherwise it is empty, so OK
// with nothing picked still returns true with an empty m_fontName.
bool TFontNameDialog::Execute(const QString &fontName, bool trueTypeOnly, int large, int small, tFontTypes types)
{
    m_small = small;
    m_large = large;
    LimitSampleSizes(m_small, m_large);
    m_smallSize->setText(SmallSizeCaption(m_small));
    m_largeSize->setText(LargeSizeCaption(m_large));
    m_trueTypeOnly->setChecked(trueTypeOnly);
    for (QAction *a : m_types->actions())
        a->setChecked(a->data().toInt() == int(types));
    m_families = m_source ? m_source() : InstalledFamilies();
    m_fontName = fontName;
    FillList();
    const int result = exec();
    QListWidgetItem *item = m_list->currentItem();
    if (result != QDialog::Accepted)
        return false;
    m_fontName = item && item->isSelected() ? item->text() : QString();
    return true;
}

// The apply lambda captures font, apply and applied by reference and is cleared once Execute
// returns. Apply with a blank name does nothing; otherwise it tries font with its name and size
// replaced. Cancel, or OK with no name, leaves font unchanged and returns false. If Apply was
// used, the original font is applied again so the trial is undone. TrueType filtering is off for
// this question.
bool TFontNameDialog::ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply)
{
    SetTitle(title);
    m_fontSize->setValue(std::clamp(font.size, kMinFontSize, kMaxFontSize));
    m_withSize = true;
    m_fontSizeRow->setVisible(true);
    bool applied = false;
    if (apply)
        SetApplyCallback([this, &font, &apply, &applied] {
            if (m_fontName.trimmed().isEmpty())
                return;
            tFontSpec tried = font;
            tried.name = m_fontName;
            tried.size = m_fontSize->value();
            apply(tried);
            applied = true;
        });
    const bool ok = Execute(font.name, false, m_large, m_small, fixedPitchOnly ? tFontTypes::Fixed : tFontTypes::Both);
    if (apply)
        ClearApplyCallback();
    m_withSize = false;
    m_fontSizeRow->setVisible(false);
    if (!ok || m_fontName.trimmed().isEmpty()) {
        // As with the criteria font: a font tried and then given up goes.
        if (applied)
            apply(font);
        return false;
    }
    font.name = m_fontName;
    font.size = m_fontSize->value();
    return true;
}

// The name kept across refills is the selected item's text, or m_fontName when nothing is
// selected. Signals are blocked during the rebuild, so currentRowChanged does not redraw the
// sample for each change; showSample runs once at the end instead. The kept name is matched
// ignoring case, then made current, selected and centred. If it is no longer listed, no row is
// current. The title carries the count of listed families.
void TFontNameDialog::FillList()
{
    QListWidgetItem *current = m_list->currentItem();
    const QString keep = current && current->isSelected() ? current->text() : m_fontName;
    tFontTypes types = tFontTypes::Both;
    if (QAction *checked = m_types->checkedAction())
        types = tFontTypes(checked->data().toInt());
    const QStringList names = FilterFontFamilies(m_families, m_trueTypeOnly->isChecked(), types);
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(names);
        m_list->setCurrentRow(-1);
        const QList<QListWidgetItem *> found = m_list->findItems(keep, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            m_list->setCurrentItem(found.first());
            found.first()->setSelected(true);
            m_list->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
        }
    }
    setWindowTitle(FontDialogCaption(m_title, int(names.size())));
    showSample();
}

// Checked, the sample uses the large size, or the size box's value in ChooseFont; unchecked, it
// uses the small size. With no current item the sample shows m_fontName. The minimum height
// follows the font's height plus 5, so a large sample is not cut off.
void TFontNameDialog::showSample()
{
    QListWidgetItem *item = m_list->currentItem();
    const QString name = item ? item->text() : m_fontName;
    // With the size field, the large sample is the size being chosen.
    const int size = m_sample->isChecked() ? (m_withSize ? m_fontSize->value() : m_large) : m_small;
    QFont f(name);
    f.setPointSize(size);
    m_sample->setFont(f);
    m_sample->setText(SampleShown(m_sampleText, name));
    m_sample->setToolTip(SampleHint(name, size));
    m_size->setText(QString::asprintf("%dpt", size));
    m_size->setToolTip(name + QString::asprintf(" %dpt", size));
    m_sample->setMinimumHeight(QFontMetrics(f).height() + 5);
}

// Either size is asked for in 8 to 18 points, in steps of 1, with every size offered as a preset,
// and cancelling leaves both sizes unchanged. The answer goes through LimitSampleSizes with the
// other size before the captions are renewed and the sample redrawn.
void TFontNameDialog::askSize(bool large)
{
    tSliderRequest r;
    const QString which = large ? QStringLiteral("Large") : QStringLiteral("Small");
    r.caption = which + QStringLiteral(" Font Size");
    r.prompt = QStringLiteral("Enter New %1 Font Size (%2..%3)").arg(which).arg(8).arg(18);
    r.step = 1;
    r.minimum = 8;
    r.maximum = 18;
    r.unit = QStringLiteral("pts");
    for (int p = 8; p <= 18; ++p)
        r.presets << p;
    int value = large ? m_large : m_small;
    if (!m_prompts.SliderQuery(r, value))
        return;
    (large ? m_large : m_small) = value;
    LimitSampleSizes(m_small, m_large);
    m_smallSize->setText(SmallSizeCaption(m_small));
    m_largeSize->setText(LargeSizeCaption(m_large));
    showSample();
}

// For Own, the current sample text is offered for editing. On cancel the group has already moved
// the check to Own, so the action at index m_sampleWhich is checked again.
void TFontNameDialog::chooseSampleText(tSampleText which)
{
    QString own = m_sampleText;
    if (which == tSampleText::Own &&
        !m_prompts.InputQuery(QStringLiteral("Sample Text"), QStringLiteral("Enter Sample Text"), own)) {
        // Cancelled: the option in force stays the checked one.
        m_samples->actions().at(int(m_sampleWhich))->setChecked(true);
        return;
    }
    m_sampleWhich = which;
    m_sampleText = SampleTextOf(which, own);
    showSample();
}
