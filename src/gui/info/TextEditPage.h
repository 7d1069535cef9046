// TTextEditPage: a RichPage on a QTextEdit's document, so the document stays
// the one store of the page. Each line is one text block; the block after the
// last line is always empty, so positions count exactly as the core's model
// does (every line break one character). A line's style is kept in its
// block's user state and drawn with the fonts of LineStyleFont.
#pragma once

#include "core/info/DescrLayout.h"
#include "core/info/LineStyles.h"
#include "core/support/RichPage.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>

class QTextCharFormat;

class TTextEditPage : public RichPage {
public:
    explicit TTextEditPage(QTextEdit *edit);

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

private:
    QPointer<QTextEdit> m_edit;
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
        m_font = font;
        m_ppi = pixelsPerInch;
    }

private:
    QFont m_font;
    double m_ppi;
};

