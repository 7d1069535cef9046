// DescrLayout: how the lines of a plant description are laid out on a page:
// the label column (tab stops measured in the page font), the "STS: " label
// padded to line up with "WAS: ", and the section writer that splits long
// word lists at 50 characters and writes each section label once.
#pragma once

#include "core/support/RichPage.h"

#include <QString>

#include <array>
#include <functional>

// Widths of texts in a page's font. The window measures with the real font;
// the command line and the tests use a fixed pitch.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    // Width of text in pixels.
    virtual double TextWidth(const QString &text) const = 0;
    virtual double PixelsPerInch() const = 0;
};

// Every character the same width, as in the default page font "Courier New".
class TFixedPitchMeasure : public TTextMeasure {
public:
    explicit TFixedPitchMeasure(double charWidth = 7, double pixelsPerInch = 96)
        : m_charWidth(charWidth), m_ppi(pixelsPerInch)
    {
    }
    double TextWidth(const QString &text) const override { return m_charWidth * static_cast<double>(text.size()); }
    double PixelsPerInch() const override { return m_ppi; }

private:
    double m_charWidth;
    double m_ppi;
};

// The four tab stops of a description page, in points: 1, 2, 3 and 4 times
// the width of "WATering: " (and one pixel, so that ten blanks stay short of
// the first stop).
using tDescrTabs = std::array<double, 4>;
tDescrTabs DescrTabStops(const TTextMeasure &measure);

// "STS: " with blanks added until it is at least as wide as "WAS: ".
QString StatusLabel(const TTextMeasure &measure);

// The separator that ends every plant block: 50 underscores.
QString DescrSeparatorLine();

// Writes the labelled lines of the description body. The heading memory
// makes each label appear once per section; it is emptied for every plant.
class TSectionWriter {
public:
    // The comma filter of the database (with its trace line); CommaFilter
    // itself when none is given.
    using tFilter = std::function<QString(const QString &)>;
    TSectionWriter(RichPage &page, int style, tFilter filter = {});

    // AddSectionLine: the value (through the comma filter) is written after
    // the label and a tab; while longer than 50 characters it is split after
    // the last ", " within its first 50 characters (a value without one stays
    // whole). The first line of a section carries the heading; later pieces
    // written while splitting carry ten blanks, the last piece no label.
    // Prefix is empty or "*" (notes). An empty value writes nothing.
    void AddSectionLine(const QString &heading, const QString &value, const QString &prefix = QString());

    // A line written as it is, outside the heading memory.
    void AddLine(const QString &text);

    // Receives every value AddSectionLine writes, whole and filtered, with
    // its heading, before it is split into lines; `note` is true for the
    // values written with the "*" prefix.
    using tItemSink = std::function<void(const QString &heading, const QString &value, bool note)>;
    void SetItemSink(tItemSink sink) { m_sink = std::move(sink); }

    void ResetHeading() { m_heading.clear(); }

private:
    QString label(const QString &heading);

    RichPage &m_page;
    int m_style;
    tFilter m_filter;
    tItemSink m_sink;
    QString m_heading;
};
