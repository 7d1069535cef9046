/*
 * Shows one tip at a time from the tips file, or in list mode every tip title with a search,
 * switching between the paging button row and the search row through setListMode. showTip rebuilds
 * the title and text views from a fresh ReadTip on every move, always starting from the default
 * fonts, and then calls presentWindow; ShowTipList fills the text view from ListLines, and
 * pickFromList turns the caret's line back into a tip number. Each show starts a fade in driven by
 * a 50 ms timer. A first close request is refused and becomes a fade out, which ends in a real
 * close. The tip number, tip count, small-font flag, list mode and fade state are kept in fields
 * that these methods share.
 */
#include "gui/help/TipsForm.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The low byte becomes red, the next byte green and the third byte blue. For example, clNavy
// 0x800000 gives red 0, green 0 and blue 128.
QColor fromBGR(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

constexpr std::uint32_t clNavy = 0x800000;

} // namespace

// The child widgets are created without a parent and are taken over by this window when they are
// added to the layouts below. The tip count is read once, here.
TTipsForm::TTipsForm(const QString &fileName, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_file(fileName)
{
    setObjectName(QStringLiteral("TipsForm"));
    setWindowTitle(QStringLiteral("Plantora Tips"));
    setProperty("helpContext", kHelpContext);
    setMinimumSize(420, 370);
    setMaximumSize(600, 500);
    resize(m_designWidth, m_designHeight);

    m_title = new QTextEdit;
    m_title->setObjectName(QStringLiteral("TipTitle"));
    m_title->setReadOnly(true);
    m_title->setFixedHeight(34);
    m_title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_title->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_title->setFocusPolicy(Qt::NoFocus);

    m_text = new QTextEdit;
    m_text->setObjectName(QStringLiteral("TipText"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Qt::white);
    m_text->setPalette(pal);
    // Filters the viewport rather than the editor so that a left-button release on a list line can
    // pick that tip in eventFilter.
    m_text->viewport()->installEventFilter(this);

    m_buttonPanel = new QWidget;
    m_buttonPanel->setObjectName(QStringLiteral("TipButtons"));
    auto *buttons = new QHBoxLayout(m_buttonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_showOnStartup = new QCheckBox(QStringLiteral("Show on Startup"));
    m_showOnStartup->setObjectName(QStringLiteral("ShowOnStartup"));
    m_prev = new QPushButton(QStringLiteral("Prev Tip"));
    m_prev->setObjectName(QStringLiteral("PrevTip"));
    m_next = new QPushButton(QStringLiteral("Next Tip"));
    m_next->setObjectName(QStringLiteral("NextTip"));
    m_pick = new QPushButton(QStringLiteral("Pick"));
    m_pick->setObjectName(QStringLiteral("PickTip"));
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("CloseTips"));
    for (QPushButton *b : {m_prev, m_next})
        b->setToolTip(QStringLiteral("Right Click for a Random Tip"));
    buttons->addWidget(m_showOnStartup);
    buttons->addStretch();
    for (QPushButton *b : {m_prev, m_next, m_pick, m_close})
        buttons->addWidget(b);

    m_searchPanel = new QWidget;
    m_searchPanel->setObjectName(QStringLiteral("TipSearch"));
    m_searchPanel->setToolTip(QStringLiteral("Right Click to Toggle Fonts +/-2pt"));
    // A right-click now emits customContextMenuRequested instead of showing a menu; the connection
    // further down turns that signal into the small-font toggle.
    m_searchPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *search = new QHBoxLayout(m_searchPanel);
    search->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("TipSearchBox"));
    m_search->setPlaceholderText(QStringLiteral("Search For... (not case sensitive)"));
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("TipSearchClear"));
    m_clear->setText(QStringLiteral("X"));
    m_clear->setToolTip(QStringLiteral("Clear the Search"));
    m_findNext = new QPushButton(QStringLiteral("Find Next"));
    m_findNext->setObjectName(QStringLiteral("TipFindNext"));
    m_yes = new QPushButton(QStringLiteral("YES! Show the Tip!"));
    m_yes->setObjectName(QStringLiteral("TipYes"));
    // Stays disabled until findNext selects a match, so YES always has a line to pick.
    m_yes->setEnabled(false);
    search->addWidget(m_search, 1);
    search->addWidget(m_clear);
    search->addWidget(m_findNext);
    search->addWidget(m_yes);
    m_searchPanel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_buttonPanel);
    layout->addWidget(m_searchPanel);

    connect(m_next, &QPushButton::clicked, this, &TTipsForm::ShowNextTip);
    connect(m_prev, &QPushButton::clicked, this, &TTipsForm::ShowPreviousTip);
    connect(m_pick, &QPushButton::clicked, this, &TTipsForm::ShowTipList);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // The state is kept in m_startupCheck because showTip sets the box again from this flag every
    // time a tip is shown.
    connect(m_showOnStartup, &QCheckBox::clicked, this, [this](bool on) {
        m_startupCheck = on;
        Q_EMIT showOnStartupClicked(on);
    });
    for (QPushButton *b : {m_prev, m_next})
        b->installEventFilter(this);
    connect(m_findNext, &QPushButton::clicked, this, &TTipsForm::findNext);
    // Return does nothing in an empty box, but the Find Next button calls findNext whatever the
    // box holds.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            findNext();
    });
    // Typing drops the current selection and disables YES, so YES can never pick a line matched by
    // earlier text. The search position is reset only by the X button.
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        m_yes->setEnabled(false);
        QTextCursor c = m_text->textCursor();
        c.clearSelection();
        m_text->setTextCursor(c);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        m_searchState.Reset();
        m_yes->setEnabled(false);
    });
    // pickFromList uses the caret's line, so YES acts only while a match is selected.
    connect(m_yes, &QPushButton::clicked, this, [this] {
        if (m_text->textCursor().hasSelection())
            pickFromList();
    });
    connect(m_searchPanel, &QWidget::customContextMenuRequested, this, [this] { SetSmallFonts(!m_small); });

    m_fadeTimer = new QTimer(this);
    // At 50 ms a tick, the fade in takes 12 ticks and the fade out 22 ticks (see fadeTick).
    m_fadeTimer->setInterval(50);
    connect(m_fadeTimer, &QTimer::timeout, this, &TTipsForm::fadeTick);

    m_design.title = {QStringLiteral("Arial"), clNavy, 12};
    m_design.text = {QStringLiteral("Arial"), 0, 10};
    m_count = m_file.CountTips();
    // The file's default fonts are asked for only when it holds tips. With no tips, the design
    // fonts are used as the defaults.
    m_defaults = m_count > 0 ? m_file.DefaultFonts(m_design) : m_design;
    // Starts fully transparent, so the first show fades in rather than appearing at once.
    setWindowOpacity(0.0);
}

// Runs before showTip and ShowTipList check the count, so even with no tips both views get their
// fonts. In small mode only the text shrinks, to 8 pt, and the title keeps its size.
void TTipsForm::restoreDefaults()
{
    tTipFonts f = m_defaults;
    if (m_small)
        f.text.size = 8;
    applyFont(m_title, f.title);
    applyFont(m_text, f.text);
}

// Sets the widget font, the colour for text inserted next, and the document's default font. The
// default font also covers text set later with setPlainText after a clear.
void TTipsForm::applyFont(QTextEdit *edit, const tTipFont &font)
{
    QFont qf(font.name);
    qf.setPointSize(font.size);
    edit->setFont(qf);
    edit->setTextColor(fromBGR(font.colour));
    edit->document()->setDefaultFont(qf);
}

void TTipsForm::ShowNextTip()
{
    m_current = NextTipNumber(m_current, m_count);
    showTip();
}

void TTipsForm::ShowPreviousTip()
{
    m_current = PreviousTipNumber(m_current, m_count);
    showTip();
}

void TTipsForm::ShowRandomTip()
{
    if (m_count <= 0)
        return;
    // bounded excludes its upper bound, so this draws from 1 to m_count inclusive; a count of 40
    // gives 1..40. With no tips the guard returns first and m_current is left unchanged.
    m_current = QRandomGenerator::global()->bounded(1, m_count + 1);
    showTip();
}

void TTipsForm::showTip()
{
    restoreDefaults();
    if (m_count <= 0)
        return;
    // Small mode is applied to the fonts handed to ReadTip, and the drawing below uses tip.fonts.
    tTipFonts fonts = m_defaults;
    if (m_small)
        fonts.text.size = 8;
    tTip tip;
    // If the read fails, the fonts are restored but the previous tip's text and number remain.
    if (!m_file.ReadTip(m_current, fonts, tip))
        return;
    // The window title and the signal use the number the file reports, not the number that was
    // requested.
    m_current = tip.number;
    Q_EMIT currentTipChanged(m_current);

    m_title->clear();
    m_text->clear();
    // The tip view never scrolls; ShowTipList turns the vertical bar back on for the list.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QFont titleFont(tip.fonts.title.name);
    titleFont.setPointSize(tip.fonts.title.size);
    titleFont.setBold(true);
    QTextCharFormat tf;
    tf.setFont(titleFont);
    tf.setForeground(fromBGR(tip.fonts.title.colour));
    QTextCursor tc(m_title->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    tc.setBlockFormat(centred);
    tc.insertText(tip.title, tf);
    // For example, tip 3 of 40 gives "Plantora Tips: #3 of 40".
    setWindowTitle(QString::asprintf("Plantora Tips: #%d of %d", m_current, m_count));

    QFont textFont(tip.fonts.text.name);
    textFont.setPointSize(tip.fonts.text.size);
    // Six tab stops a line, at multiples of the width of "Simplex ".
    m_text->setTabStopDistance(QFontMetricsF(textFont).horizontalAdvance(QStringLiteral("Simplex ")));
    QTextCursor c(m_text->document());
    for (int i = 0; i < tip.lines.size(); ++i) {
        const tTipLine &line = tip.lines.at(i);
        QTextCharFormat f;
        f.setFont(textFont);
        f.setForeground(fromBGR(tip.fonts.text.colour));
        f.setFontUnderline(line.underlined);
        // A block is opened before every line except the first, so n lines make n blocks with no
        // empty block at the end.
        if (i > 0)
            c.insertBlock();
        c.insertText(line.text, f);
    }
    m_text->moveCursor(QTextCursor::Start);

    m_showOnStartup->setChecked(m_startupCheck);
    setListMode(false);
    // Only the first tip shown in small mode resizes, asking for nine tenths of the design height;
    // later size changes come from SetSmallFonts.
    if (m_firstDisplay) {
        m_firstDisplay = false;
        if (m_small)
            resize(width(), m_designHeight * 9 / 10);
    }
    presentWindow();
}

void TTipsForm::ShowTipList()
{
    restoreDefaults();
    if (m_count <= 0)
        return;
    // The lines are kept so that findNext searches exactly the text shown, where list line i is
    // block i.
    m_listLines = m_file.ListLines();
    m_title->clear();
    QTextCursor tc(m_title->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    tc.setBlockFormat(centred);
    tc.insertText(QStringLiteral("Search and Click to Select Required Tip"));
    setWindowTitle(QStringLiteral("Plantora Tips Contents (") + QString::number(m_count) + QStringLiteral(" tips)"));
    m_text->clear();
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setPlainText(m_listLines.join(QLatin1Char('\n')));
    m_text->moveCursor(QTextCursor::Start);
    m_yes->setEnabled(false);
    // Next is disabled while the list shows; setListMode(false) enables it again.
    m_next->setEnabled(false);
    m_searchState.Reset();
    setListMode(true);
    presentWindow();
    m_search->setFocus();
}

void TTipsForm::setListMode(bool on)
{
    m_listMode = on;
    m_buttonPanel->setVisible(!on);
    m_searchPanel->setVisible(on);
    if (!on)
        m_next->setEnabled(true);
}

void TTipsForm::pickFromList()
{
    if (!m_listMode)
        return;
    // Block 0 is tip 1. qMin keeps the result within the count, so a list with more lines than
    // tips still yields a valid number.
    m_current = qMin(m_text->textCursor().blockNumber() + 1, m_count);
    setListMode(false);
    showTip();
}

void TTipsForm::findNext()
{
    const QString text = m_search->text();
    // A negative result means no line matched; the selection is then dropped and YES is disabled.
    const int line = m_searchState.FindNext(m_listLines, text);
    QTextCursor c = m_text->textCursor();
    if (line < 0) {
        c.clearSelection();
        m_text->setTextCursor(c);
        m_yes->setEnabled(false);
        return;
    }
    const QTextBlock block = m_text->document()->findBlockByNumber(line);
    // The match is searched for again inside the block, ignoring case, to find its column. If it
    // is not found there, qMax selects from the block start instead. For example, "fern" at column
    // 5 of a block that starts at position 120 selects 125..129.
    const int at = int(block.text().indexOf(text, 0, Qt::CaseInsensitive));
    c.setPosition(block.position() + qMax(0, at));
    c.setPosition(block.position() + qMax(0, at) + int(text.size()), QTextCursor::KeepAnchor);
    m_text->setTextCursor(c);
    // The floor of 1 keeps the division below from dividing by zero. For example, a 300 px
    // viewport with 15 px lines gives 20 visible lines.
    const qreal lineHeight = qMax<qreal>(1, QFontMetricsF(m_text->font()).lineSpacing());
    const int visible = int(m_text->viewport()->height() / lineHeight);
    const int top = TipListTopLine(line, visible);
    const QTextBlock topBlock = m_text->document()->findBlockByNumber(top);
    // Scrolls so that the top line TipListTopLine chose is the first line visible, using that
    // block's top edge in document coordinates.
    m_text->verticalScrollBar()->setValue(int(m_text->document()->documentLayout()->blockBoundingRect(topBlock).top()));
    m_yes->setEnabled(true);
}

void TTipsForm::SetSmallFonts(bool small)
{
    const bool changed = small != m_small;
    m_small = small;
    // Resizes on every call, but the signal and the redraw happen only when the value changes. A
    // visible tip is redrawn; otherwise only the fonts are reset.
    resize(width(), small ? m_designHeight * 9 / 10 : m_designHeight);
    if (changed) {
        Q_EMIT smallFontsChanged(small);
        if (isVisible() && !m_listMode)
            showTip();
        else
            restoreDefaults();
    }
}

void TTipsForm::SetFlatMode(bool flat)
{
    for (QPushButton *b : {m_prev, m_next, m_pick, m_close, m_findNext, m_yes})
        b->setFlat(flat);
    m_clear->setAutoRaise(flat);
}

void TTipsForm::SetShowOnStartup(bool on)
{
    m_startupCheck = on;
    m_showOnStartup->setChecked(on);
}

void TTipsForm::HideTipsForm()
{
    // hide() does not send a close event, so the fade out is skipped; stopping the timer keeps a
    // fade in from ticking on a hidden window.
    m_fadeTimer->stop();
    hide();
}

void TTipsForm::presentWindow()
{
    // An already visible window is neither moved nor raised, and no new fade starts.
    if (isVisible())
        return;
    // The first time over the middle of the window it belongs to.
    if (m_firstPlacement && parentWidget()) {
        m_firstPlacement = false;
        // The window is centred on the frame of its parent's top-level window, once only; later
        // shows reuse the last position.
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void TTipsForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show resets the fade to start from transparent, and clears m_closing so that the next
    // close fades again.
    m_closing = false;
    m_fade = 0;
    m_opacity = 0;
    setWindowOpacity(0.0);
    m_fadeTimer->start();
}

void TTipsForm::fadeTick()
{
    if (m_fade == 0) {
        // Fading in goes up 20 a tick: 20, 40, … 240. Passing 234 snaps the value to 255 and stops
        // the timer.
        m_opacity += 20;
        if (m_opacity > 234) {
            m_opacity = 255;
            m_fade = 1;
            m_fadeTimer->stop();
        }
    } else if (m_fade == 2) {
        // Fading out goes down 12 a tick from 255, reaching 3 after 21 ticks. The next tick clamps
        // to 0, and m_closing then lets close() through closeEvent.
        m_opacity = m_opacity < 13 ? 0 : m_opacity - 12;
        if (m_opacity == 0) {
            m_fadeTimer->stop();
            m_closing = true;
            close();
            return;
        }
    }
    setWindowOpacity(m_opacity / 255.0);
}

void TTipsForm::closeEvent(QCloseEvent *event)
{
    // The first close request fades the window out; the close at the end of
    // the fade (or another request meanwhile) goes through.
    if (!m_closing && m_fade != 2) {
        event->ignore();
        m_fade = 2;
        m_opacity = 255;
        setWindowOpacity(1.0);
        m_fadeTimer->start();
        return;
    }
    // Stops a fade in that may still be running before the window closes.
    m_fadeTimer->stop();
    event->accept();
}

bool TTipsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if ((watched == m_next || watched == m_prev) && me->button() == Qt::RightButton) {
            ShowRandomTip();
            // The release is consumed, so the button never sees the right click.
            return true;
        }
        if (watched == m_text->viewport() && m_listMode && me->button() == Qt::LeftButton) {
            // The caret has moved to the line under the mouse on the press.
            QTimer::singleShot(0, this, &TTipsForm::pickFromList);
        }
    }
    // Every other event goes on to the default handling.
    return QWidget::eventFilter(watched, event);
}
