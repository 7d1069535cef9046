/*
 * Links the core's TGrowerList to the window. The constructor installs callbacks into the Growers
 * number-search kind, the Summary List and the Selected Plant form's hooks; all of them go through
 * m_list. A grower search comes back to listGrower, which streams the listing into sinks that turn
 * tGrowerLine styles into the formats of the Log/Errors page and the Summary List heading.
 * ShowGrowers opens a modal TSuppliersDialog, which runs a timer countdown and accepts itself when
 * the count ends. DatabaseLoaded must run after each database load, since the counts and supplier
 * controls read the titles it loads.
 */
#include "gui/search/GrowersView.h"

#include "core/base/StatusHost.h"
#include "core/db/PlantDatabase.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/NumberListSearch.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/LinePageView.h"
#include "gui/search/NumberListPages.h"
#include "gui/shell/LogPage.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every format starts with the given colour and Normal weight, and each style only adds to that.
// Plain and Bold keep the given colour; RedBoldUnderline, for example, becomes red, bold and
// underlined.
QTextCharFormat formatOf(tGrowerStyle style, const QColor &plain)
{
    QTextCharFormat f;
    f.setForeground(plain);
    f.setFontWeight(QFont::Normal);
    switch (style) {
    case tGrowerStyle::Plain:
        break;
    case tGrowerStyle::Bold:
        f.setFontWeight(QFont::Bold);
        break;
    case tGrowerStyle::RedBold:
        f.setForeground(Qt::red);
        f.setFontWeight(QFont::Bold);
        break;
    case tGrowerStyle::RedBoldUnderline:
        f.setForeground(Qt::red);
        f.setFontWeight(QFont::Bold);
        f.setFontUnderline(true);
        break;
    case tGrowerStyle::BlueBold:
        f.setForeground(Qt::blue);
        f.setFontWeight(QFont::Bold);
        break;
    case tGrowerStyle::BlueBoldUnderline:
        f.setForeground(Qt::blue);
        f.setFontWeight(QFont::Bold);
        f.setFontUnderline(true);
        break;
    case tGrowerStyle::GreenBoldItalic:
        f.setForeground(QColor(0, 128, 0));
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        break;
    }
    return f;
}

// Each line gets its own format and is followed by a new block, so the document ends with an empty
// paragraph after the last line.
void appendStyled(QTextEdit *edit, const tGrowerLine &line, const QColor &plain = Qt::black)
{
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::End);
    c.insertText(line.Text, formatOf(line.Style, plain));
    c.insertBlock();
}

// The Log/Errors page as a grower sink.
class TLogSink : public TGrowerSink {
public:
    // m_mark is optional; an empty function makes MarkTab do nothing.
    TLogSink(TStatusHost &host, TLogPage *page, std::function<void()> mark)
        : m_host(host), m_page(page), m_mark(std::move(mark))
    {
    }
    // Clearing goes through the status host rather than the page, so a null page still gets
    // cleared by the host.
    void Clear() override { m_host.ClearLogPage(); }
    bool HasText() const override { return m_page && m_page->LineCount() > 0; }
    void Append(const tGrowerLine &line) override
    {
        // With no Log page, lines are dropped.
        if (m_page)
            m_page->LineAdd(line.Text, formatOf(line.Style, Qt::black));
    }
    void MarkTab() override
    {
        if (m_mark)
            m_mark();
    }

private:
    TStatusHost &m_host;
    TLogPage *m_page;
    std::function<void()> m_mark;
};

// The Summary List's "Grower #" heading, drawn in the heading's own look.
class TSummaryHeadingSink : public TGrowerSink {
public:
    // The sink holds a reference to the page, so it must not outlive the page it was given.
    explicit TSummaryHeadingSink(RichPage &page) : m_page(page) {}
    void Clear() override {}
    bool HasText() const override { return !m_page.IsEmpty(); }
    void Append(const tGrowerLine &line) override
    {
        // The plain colour is passed as an empty QColor, so Plain and Bold lines bring no colour
        // of their own into the look.
        const QTextCharFormat f = formatOf(line.Style, QColor());
        if (auto *page = dynamic_cast<TLinePage *>(&m_page)) {
            tLineLook look;
            look.colour = f.foreground().color();
            // Any weight from DemiBold up counts as bold. The look is registered with AddLook,
            // which returns the existing number for an equal look, so repeated headings share one
            // table entry.
            look.bold = f.fontWeight() >= QFont::DemiBold;
            look.italic = f.fontItalic();
            look.underline = f.fontUnderline();
            page->AppendLineInLook(line.Text, page->AddLook(look));
        } else {
            // Pages other than TLinePage get the text in the plain style, without the grower
            // styling.
            m_page.AppendLine(line.Text, lsPlain);
        }
    }

private:
    RichPage &m_page;
};

} // namespace

// --- the dialog ---------------------------------------------------------------------

TSuppliersDialog::TSuppliersDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SuppliersDialog"));
    setWindowTitle(QStringLiteral("Supplier(s) of this Plant"));
    auto *layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("SuppliersText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    // The columns are made of blanks: the whole document, every line styled
    // or not, is in a fixed-pitch font (a styled line takes the document's
    // font for everything its format leaves open).
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // When the named font does not resolve to a fixed-pitch face, the system's fixed font is used
    // so the blank-padded columns still line up.
    if (!QFontInfo(fixed).fixedPitch())
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_text->document()->setDefaultFont(fixed);
    layout->addWidget(m_text, 1);
    auto *row = new QHBoxLayout;
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("SuppliersCountdown"));
    m_bar->setRange(0, kSteps);
    m_bar->setTextVisible(false);
    // The filter takes the bar's clicks for pausing, see eventFilter.
    m_bar->installEventFilter(this);
    row->addWidget(m_bar, 1);
    m_allActive = new QPushButton(QStringLiteral("All Growers"), this);
    m_allActive->setObjectName(QStringLiteral("AllActiveButton"));
    m_allActive->setToolTip(QStringLiteral("All/Active"));
    row->addWidget(m_allActive);
    layout->addLayout(row);
    resize(520, 320);

    // The timer is only set up here; Start is what runs it.
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &TSuppliersDialog::tick);
    connect(m_allActive, &QPushButton::clicked, this, &TSuppliersDialog::AllActiveClick);
}

void TSuppliersDialog::SetContents(const std::vector<tGrowerLine> &suppliers, const QStringList &allGrowers)
{
    // Only stores the two views; nothing is shown until Start or the All/Active button.
    m_suppliers = suppliers;
    m_all = allGrowers;
}

void TSuppliersDialog::Start()
{
    // Start always opens on the suppliers view, with the count reset to 0 and unpaused.
    showSuppliers();
    m_paused = false;
    m_bar->setValue(0);
    m_timer->start();
}

int TSuppliersDialog::Position() const { return m_bar->value(); }

void TSuppliersDialog::showSuppliers()
{
    // Title, button caption and text change together, and m_showingAll tells AllActiveClick which
    // view to switch to.
    m_showingAll = false;
    setWindowTitle(QStringLiteral("Supplier(s) of this Plant"));
    m_allActive->setText(QStringLiteral("All Growers"));
    m_text->clear();
    for (const tGrowerLine &line : m_suppliers)
        appendStyled(m_text, line);
    // Moves the caret back to the start so the view opens scrolled to the top rather than at the
    // last inserted line.
    m_text->moveCursor(QTextCursor::Start);
}

void TSuppliersDialog::showAll()
{
    m_showingAll = true;
    setWindowTitle(QStringLiteral("Registered VGS-SA Growers by Number"));
    m_allActive->setText(QStringLiteral("Current"));
    m_text->clear();
    // Every grower title line is drawn plain.
    for (const QString &line : m_all)
        appendStyled(m_text, {line, tGrowerStyle::Plain});
    m_text->moveCursor(QTextCursor::Start);
}

void TSuppliersDialog::AllActiveClick()
{
    if (m_showingAll)
        showSuppliers();
    else
        showAll();
}

void TSuppliersDialog::tick()
{
    // Pausing leaves the timer running; ticks are skipped until the count is resumed.
    if (m_paused)
        return;
    const int next = m_bar->value() + 1;
    // The bar never goes past kSteps. Starting from 0, the 133rd tick reaches kSteps, which stops
    // the timer and accepts the dialog, so exec returns in ShowGrowers.
    m_bar->setValue(std::min(next, kSteps));
    if (next >= kSteps) {
        m_timer->stop();
        accept();
    }
}

bool TSuppliersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar) {
        // Qt sends a press before the double click, so a double click first toggles the pause in
        // the press branch and then toggles it back here. A running count therefore keeps running,
        // but from 1. Returning true keeps the bar from handling either event.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_bar->setValue(1);
            m_paused = !m_paused;
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_paused = !m_paused;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the view ---------------------------------------------------------------------------

TGrowersView::TGrowersView(TPlantDatabase &db, TStatusHost &host, TSummaryList &summary, TNamesSearchPages &names,
                           TNumberListPage *page, TInfoForm *info, tGrowersWindow window, QObject *parent)
    : QObject(parent), m_db(db), m_host(host), m_summary(summary), m_names(names), m_page(page), m_info(info),
      m_window(std::move(window)), m_list(std::make_unique<TGrowerList>(db, &host))
{
    // The lambdas capture this, so the Growers kind may only call them while this view exists.
    TGrowerNumberKindTest &kind = m_names.Growers();
    kind.GrowerCount = [this] { return m_list->GetGrowerCount(); };
    kind.ValidGrower = [this](int n) { return m_list->IsValidGrower(n); };
    kind.Listing = [this](int grower, bool preClear) { return listGrower(grower, preClear); };
    kind.Finished = [this](bool listed) { finished(listed); };
    // PreClear starts from the checkbox and then follows each toggle of it.
    if (m_page && m_page->ClearLogChk()) {
        kind.PreClear = m_page->ClearLogChk()->isChecked();
        connect(m_page->ClearLogChk(), &QCheckBox::toggled, this, [this](bool on) { m_names.Growers().PreClear = on; });
    }
    // The Summary List asks m_list for the grower numbers of each plant it lists.
    m_summary.SetGrowerNumbers([this](int plant) { return m_list->GetGrowersList(plant); });
    if (m_info) {
        // The hooks are copied, two entries are replaced and the set is written back, so the
        // form's other hooks are kept.
        tInfoHooks hooks = m_info->Hooks();
        // Mode 1 shows the dialog only and leaves the Selected Plant page alone.
        hooks.ShowSuppliers = [this](const tPlantInfo &plant) { ShowGrowers(plant, 1); };
        hooks.SupplierLines = [this](const tPlantInfo &plant) {
            return m_list->SupplierListing(plant.PlantNumber).PageLines;
        };
        m_info->SetHooks(hooks);
    }
}

TGrowersView::~TGrowersView() = default;

void TGrowersView::DatabaseLoaded()
{
    // The titles file is looked up in the loaded database's folder. It is read before the count
    // and the supplier check below, since both depend on it.
    m_list->LoadTitles(TGrowerList::TitlesFile(m_db.DatabaseFolder()));
    if (m_page)
        m_page->SetCount(m_list->GetGrowerCount());
    if (m_info)
        if (auto *button = m_info->findChild<QToolButton *>(QStringLiteral("SupplierMenuButton")))
            button->setVisible(m_list->IsSuppliersOK());
}

bool TGrowersView::listGrower(int grower, bool preClear)
{
    // Both sinks live on the stack for this one listing.
    TLogPage *log = m_window.LogEdit ? m_window.LogEdit() : nullptr;
    TLogSink sink(m_host, log, m_window.MarkLogTab);
    const bool copy = m_page && m_page->SummaryCopyChk() && m_page->SummaryCopyChk()->isChecked();
    // Without a BestRelated callback from the window, the best related description is used.
    const bool best = m_window.BestRelated ? m_window.BestRelated() : true;
    // An inactive grower is reported as not listed, and nothing is written for it.
    if (!m_list->IsActiveGrower(grower))
        return false;
    TSummaryHeadingSink heading(m_summary.Page());
    // The Summary List gets the listing only when its copy box is checked; otherwise nullptr is
    // passed. The heading sink is passed either way.
    m_list->ListGrowerPlants(grower, preClear, sink, copy ? &m_summary : nullptr, best, &heading);
    return true;
}

void TGrowersView::finished(bool listed)
{
    // When nothing was listed, the Log page is neither shown nor moved.
    if (!listed)
        return;
    if (m_window.ShowLog)
        m_window.ShowLog();
    const bool preClear = m_page && m_page->ClearLogChk() && m_page->ClearLogChk()->isChecked();
    // Only a cleared-then-filled log is taken back to its first line; otherwise the log keeps its
    // scroll position.
    if (!preClear)
        return;
    if (TLogPage *log = m_window.LogEdit ? m_window.LogEdit() : nullptr) {
        log->Page().SetCaret(0);
        log->Page().ScrollToCaret();
    }
    if (m_page && m_page->SummaryCopyChk() && m_page->SummaryCopyChk()->isChecked())
        m_summary.SummaryEditHead();
}

void TGrowersView::ShowGrowers(const tPlantInfo &plant, int showMode)
{
    // Without supplier data, every mode does nothing.
    if (!m_list->IsSuppliersOK())
        return;
    // Mode 0 attaches to the Selected Plant page and returns. Mode 1 shows only the dialog. Any
    // other value, such as 2, does both.
    if (showMode != 1 && m_info)
        m_info->AttachSuppliers();
    if (showMode == 0)
        return;
    const tSupplierListing listing = m_list->SupplierListing(plant.PlantNumber);
    TSuppliersDialog dialog(m_window.DialogParent ? m_window.DialogParent() : nullptr);
    dialog.SetContents(listing.Dialog, m_list->Titles());
    dialog.Start();
    // m_dialog points at the stack dialog only while exec runs, so Dialog() returns null once it
    // has closed.
    m_dialog = &dialog;
    dialog.exec();
    m_dialog = nullptr;
}
