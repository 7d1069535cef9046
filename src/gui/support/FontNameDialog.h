// FontNameDialog: the modal dialog that chooses a font family by name from
// the installed fonts, with a live sample in two sizes, filters for outline
// ("TrueType") families and for fixed-pitch or proportional ones, and an
// optional "Apply" that lets the caller try a font without closing. The
// filters, sizes and texts are the core's (core/help/FontNames.h); the
// dialog asks the font system about each family.
//
// The sample sizes and the "Enter Sample Text" question go through TPrompts,
// so the slider dialog and the input box are the program's own.
//
// ChooseFont makes it the program's one font chooser for the page fonts too:
// there it also shows a size field, and the chosen face and size replace
// those of the page's font while its style and colour stay.
#pragma once

#include "core/base/FontSpec.h"
#include "core/base/Prompts.h"
#include "core/help/FontNames.h"

#include <QDialog>

#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;
class TPrompts;

class TFontNameDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1057;

    explicit TFontNameDialog(TPrompts &prompts, QWidget *parent = nullptr);

    void SetTitle(const QString &title) { m_title = title; }
    // Shows the dialog with fontName selected; true for OK, with the chosen
    // name in FontName() (empty when no entry is selected).
    bool Execute(const QString &fontName, bool trueTypeOnly, int large, int small, tFontTypes types);
    QString FontName() const { return m_fontName; }

    // The smallest and largest size of a page font.
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 20;
    // A page font: the dialog titled `title` with the size field, starting
    // from `font`; fixed-pitch families only when asked. On OK with a face
    // selected, `font` takes that face and the size (8..20) and true is
    // returned; Cancel, or OK without a face, leaves `font` as it was.
    // With `apply`, "Apply" hands it the selected face and size while the
    // dialog stays open; a Cancel after that hands it `font` as it came, so
    // the page shows the font of before again.
    bool ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply = {});

    // "Apply" shows only while a callback is installed; the caller removes it
    // after Execute. It is called with FontName() set to the selected entry.
    void SetApplyCallback(std::function<void()> apply);
    void ClearApplyCallback() { SetApplyCallback({}); }

    // The list of the installed families; a test may give its own.
    void SetFamilySource(std::function<QList<tFontFamily>()> source) { m_source = std::move(source); }
    static QList<tFontFamily> InstalledFamilies();

    // The parts a test reaches.
    QListWidget *List() const { return m_list; }
    QCheckBox *SampleBox() const { return m_sample; }
    QLineEdit *SizeBox() const { return m_size; }
    // The size field of a page font (shown by ChooseFont only).
    QSpinBox *FontSizeBox() const { return m_fontSize; }
    QPushButton *ApplyButton() const { return m_apply; }
    QMenu *ListMenu() const { return m_menu; }
    QAction *MenuAction(const QString &objectName) const;
    // Refills the list after a filter changed, keeping the selected name.
    void FillList();

private:
    void showSample();
    void askSize(bool large);
    void chooseSampleText(tSampleText which);

    TPrompts &m_prompts;
    QString m_title;
    QString m_fontName;
    int m_small = 8;
    int m_large = 10;
    QString m_sampleText;
    tSampleText m_sampleWhich = tSampleText::FontName; // the checked sample text option
    std::function<void()> m_applyCallback;
    std::function<QList<tFontFamily>()> m_source;
    QList<tFontFamily> m_families; // read once per Execute

    QListWidget *m_list = nullptr;
    QCheckBox *m_sample = nullptr;
    QLineEdit *m_size = nullptr;
    QWidget *m_fontSizeRow = nullptr;
    QSpinBox *m_fontSize = nullptr;
    bool m_withSize = false;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_trueTypeOnly = nullptr;
    QAction *m_smallSize = nullptr;
    QAction *m_largeSize = nullptr;
    QActionGroup *m_types = nullptr;
    QActionGroup *m_samples = nullptr;
};
