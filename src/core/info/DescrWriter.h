// DescrWriter: the plant description block.
//
// DisplayVGDESCR_Record turns one plant into the block the user reads on the
// Selected Plant page, in the notebook, on cards and in printouts: a header
// (leader line, plant name, synonyms, common names, family, name history,
// name status) and, when the plant has a readable description record, the
// labelled sections in which every codes field is turned into words.
// CreateFullData writes the blocks of a range of Summary List lines into
// another page, honouring the shared run state.
#pragma once

#include "core/db/PlantTable.h"
#include "core/info/DescrLayout.h"
#include "core/support/RichPage.h"

#include <QString>
#include <QStringList>

#include <functional>

class TPlantDatabase;
class TRunControl;
class TSearchHost;
class TSummaryList;

// What the block depends on besides the plant.
struct tDescrOptions {
    bool Emphasize = true;   // "Emphasize Plant Names": otherwise every line is style 5
    bool StatusLine = false; // "Show Status Line" (preference "STSline")
    bool WebAccess = false;  // web access enabled on the Selected Plant page: the ACRA line
    QString Rainfall;        // the rainfall range of the search criteria (RainfallRangeText)
};

// The size of a result page beyond which filling it stops (SummaryTextLimit).
constexpr int kLargeTextLimit = 1073741823;

class TDescriptionWriter {
public:
    // Puts the description tab stops (points) on a page; the window's pages
    // set them on their document, pages in memory need none.
    using tTabsSetter = std::function<void(RichPage &page, const tDescrTabs &tabs)>;

    // Leader lines and their reading come from the Summary List, which knows
    // the sales and marker options.
    TDescriptionWriter(TPlantDatabase &db, const TSummaryList &summary, const TTextMeasure &measure);

    void SetOptions(const tDescrOptions &options) { m_options = options; }
    const tDescrOptions &Options() const { return m_options; }
    tDescrOptions &Options() { return m_options; }
    void SetTabsSetter(tTabsSetter setter) { m_tabs = std::move(setter); }
    void SetMeasure(const TTextMeasure &measure) { m_measure = &measure; }
    const TTextMeasure &Measure() const { return *m_measure; }

    // The run state, status bar and text limit CreateFullData works with.
    void SetRunControl(TRunControl *run) { m_run = run; }
    void SetHost(TSearchHost *host) { m_host = host; }
    // Receives the body's values as the page writes them (the Form line
    // included), for callers that want the sections as data.
    void SetItemSink(TSectionWriter::tItemSink sink) { m_sink = std::move(sink); }
    // Only the sections whose headings ("Flowers:") are listed are composed,
    // and the size line is left out: a record that wants a few sections as
    // data pays for those alone. Empty, as it starts, writes the whole body.
    void SetSections(const QStringList &headings) { m_sections = headings; }
    void SetTextLimit(int limit) { m_textLimit = limit; }

    // Appends the block of the plant to the page; nothing for plant 0.
    void DisplayVGDESCR_Record(RichPage &which, const tPlantInfo &thePlant);

    // The blocks of every plant named by a leader line among lines
    // first..last (0-based) of inPage, appended to outPage. Pauses with the
    // run state; stops when told to or when outPage grows past the text
    // limit, and then ends with "Plant Information Generation Aborted".
    // Returns the number of blocks written.
    int CreateFullData(const RichPage &inPage, RichPage &outPage, int first, int last);

    // The style a line of kind lineId is written in (5 with emphasis off).
    int Style(int lineId) const { return m_options.Emphasize ? lineId : lsPlain; }
    // SetDescrTabs: the tab stops of the page in its font.
    void SetDescrTabs(RichPage &page) const;

    // The common names of the header: the plant's own, then its new plant's
    // when not empty and not already contained (without regard to case).
    QString GetCommonNames(int plant) const;

private:
    void writeBody(TSectionWriter &out, RichPage &which, int descrNo);
    QString field(const char *name);
    QString words(std::uint8_t box, const QString &codes);
    bool wants(const QString &heading) const { return m_sections.isEmpty() || m_sections.contains(heading); }

    TPlantDatabase &m_db;
    const TSummaryList &m_summary;
    const TTextMeasure *m_measure;
    tDescrOptions m_options;
    tTabsSetter m_tabs;
    TSectionWriter::tItemSink m_sink;
    QStringList m_sections;
    TRunControl *m_run = nullptr;
    TSearchHost *m_host = nullptr;
    int m_textLimit = kLargeTextLimit;
    int m_descrNo = 0; // the record the body reads
};
