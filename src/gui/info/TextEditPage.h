// TTextEditPage: a RichPage on a QTextEdit's document, so the document stays
// the one store of the page. Each line is one text block; the block after the
// last line is always empty, so positions count exactly as the core's model
// does (every line break one character). A line's style is kept in its
// block's user state and drawn with the fonts of LineStyleFont.
//
// Lines written to the end of the page between BeginUpdate and EndUpdate (a
// search run, a long log) wait in a list and go into the document together,
// in one edit block: a document that takes lines one by one spends nearly
// all of a long run laying itself out again. The waiting lines count as
// lines of the page for every question asked of it; anything else that
// changes the document, and EndUpdate, puts them in first, and so does the
// event loop a moment after they were written. Lines for an empty page wait
// until EndUpdate and then become a new document, filled before the view
// lays it out. A page cleared within an update keeps its old lines in the
// document, no longer counted, until the new ones replace them in one edit.
#pragma once

#include "core/info/DescrLayout.h"
#include "core/info/LineStyles.h"
#include "core/support/RichPage.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>

#include <array>
#include <vector>

class QTextCursor;
class QTimer;

class TTextEditPage : public RichPage {
public:
    explicit TTextEditPage(QTextEdit *edit);
    ~TTextEditPage() override;

    QTextEdit *Edit() const { return m_edit; }

    // The page font and the emphasis settings the six styles are drawn with.
    void SetFonts(const tFontSpec &pageFont, const tEmphasisSettings &emphasis);
    const tFontSpec &PageFont() const { return m_pageFont; }
    const tEmphasisSettings &Emphasis() const { return m_emphasis; }
    // Every line drawn again in its style (after a font or emphasis change).
    void RefreshStyles();
    // Tab stops in points for every line of the page.
    void SetTabStops(const tDescrTabs &points);

    int LineCount() const override;
    QString LineText(int line) const override;
    int LineStyle(int line) const override;
    void AppendLine(const QString &text, int style) override;
    void InsertLine(int before, const QString &text, int style) override;
    void InsertLines(int before, const QStringList &lines, const std::vector<int> &styles) override;
    void DeleteLines(int first, int count) override;
    void SetLineStyle(int line, int style) override;
    void Clear() override;
    int SelectionStart() const override;
    int SelectionEnd() const override;
    void SetSelection(int start, int end) override;
    int TextLength() const override;
    void ScrollToCaret() override;
    void BeginUpdate() override;
    void EndUpdate() override;

    QTextCharFormat StyleFormat(int style) const;
    // The waiting lines put into the document now.
    void Flush();

private:
    struct tPendingLine {
        QString text;
        int style;
    };
    int documentLines() const;
    void insertIntoDocument(int before, const std::vector<tPendingLine> &lines);
    void replaceDocument(const std::vector<tPendingLine> &lines);
    void clearDocument();
    void scheduleFlush();
    void fillDocument(QTextDocument *doc, const std::vector<tPendingLine> &lines);
    void writeLines(QTextCursor &c, const std::vector<tPendingLine> &lines, int stateAfter);
    void makeFormats();

    QPointer<QTextEdit> m_edit;
    std::vector<tPendingLine> m_pending;
    int m_pendingLength = 0; // characters of the waiting lines, breaks included
    bool m_replacePending = false; // cleared in an update: the document's lines are gone
    QPointer<QTimer> m_flushTimer;
    std::array<QTextCharFormat, 6> m_formats;
    bool m_formatsValid = false;
    tFontSpec m_pageFont{QStringLiteral("Courier New"), 9, false, false, 0};
    tEmphasisSettings m_emphasis;
    tDescrTabs m_tabs{};
    int m_updateDepth = 0;
};

// The page font in the window's font metrics: the core's measure of texts.
class TFontMeasure : public TTextMeasure {
public:
    TFontMeasure(const QFont &font, double pixelsPerInch) : m_font(font), m_ppi(pixelsPerInch) {}
    double TextWidth(const QString &text) const override;
    double PixelsPerInch() const override { return m_ppi; }
    void SetFont(const QFont &font, double pixelsPerInch)
    {
        if (font != m_font)
            m_widths.clear();
        m_font = font;
        m_ppi = pixelsPerInch;
    }

private:
    QFont m_font;
    double m_ppi;
    // Widths measured before: the page's tab stops are measured from the
    // same few captions for every plant shown, each a text layout of its own.
    mutable QHash<QString, double> m_widths;
};

