// The main window's side of the label window and the plant cards: both made
// here and driven by the Selected Plant page through its hooks; the cards'
// preferences ride with the page's.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/info/LineStyles.h"
#include "core/labels/LabelLines.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoInfoText.h"
#include "core/photos/PhotoNames.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/info/TextEditPage.h"
#include "gui/labels/CardSet.h"
#include "gui/labels/LabelForm.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/photos/PhotoLoader.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/GuiPrompts.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Copies the text of each line in order; an empty page gives an empty list.
QStringList pageLines(RichPage &page)
{
    QStringList lines;
    for (int i = 0; i < page.LineCount(); ++i)
        lines << page.LineText(i);
    return lines;
}

} // namespace

void TQRYMainForm::InitCards()
{
    // The Selected Plant page is used without a check from here on, so it must exist before this
    // runs.
    TInfoForm *info = m_search->Info();
    m_labelForm = new TLabelForm(this);
    // A negative LabelX means no saved place, and the label window stays where it was created.
    if (info->Settings().LabelX >= 0)
        m_labelForm->move(info->Settings().LabelX, info->Settings().LabelY);

    // Cards write their description blocks with a writer of their own, in the
    // page's options, so that a card never disturbs the page.
    m_cardMeasure = std::make_shared<TFontMeasure>(QFont(QStringLiteral("Times New Roman"), 9), 96);
    m_cardWriter = std::make_shared<TDescriptionWriter>(*m_database, m_search->Summary(), *m_cardMeasure);
    // Tab stops are set only on TTextEditPage pages; on other RichPage kinds the setter does
    // nothing.
    m_cardWriter->SetTabsSetter([](RichPage &page, const tDescrTabs &tabs) {
        if (auto *p = dynamic_cast<TTextEditPage *>(&page))
            p->SetTabStops(tabs);
    });

    tCardSetHooks hooks;
    hooks.card.WriteDescription = [this](RichPage &page, const tPlantInfo &plant) {
        // The options are built afresh for each card from the current emphasis setting and the
        // StatusLine1 check, so a card follows the page's present choices.
        tDescrOptions o;
        o.Emphasize = m_settings.Emphasize;
        if (QAction *a = Action(QStringLiteral("StatusLine1")))
            o.StatusLine = a->isChecked();
        m_cardWriter->SetOptions(o);
        if (auto *p = dynamic_cast<TTextEditPage *>(&page)) {
            p->SetFonts(tFontSpec{p->Edit()->font().family(), p->Edit()->font().pointSize(), false, false, 0},
                        tEmphasisSettings::FromMain(m_settings));
            // The measuring font is set from the card's own edit font, so the writer measures in
            // the font the card shows.
            m_cardMeasure->SetFont(p->Edit()->font(), 96);
        }
        m_cardWriter->DisplayVGDESCR_Record(page, plant);
        m_cardWriter->SetDescrTabs(page);
    };
    hooks.card.LoadImage = [this](const QString &file, const QSize &box) {
        // With a photo viewer, its loader fits the image to the box; without one, QImageReader
        // reads it at full size and box is not used.
        if (m_photoForm)
            return m_photoForm->Loader()->LoadNow(file, box).image;
        QImageReader reader(file);
        return reader.read();
    };
    hooks.card.Log = [this](const QString &line) { LocalLog(ltCard, line); };
    hooks.card.ShowInSelectedPlant = [this](RichPage &page) {
        m_search->Info()->CheckPlantRequest(page);
        m_modePages->setCurrentWidget(ModePage(tMainPage::SelectedPlant));
    };
    // Without a NoteBook this reports success; otherwise it fails only when AddTOCPage returns 0.
    hooks.card.AddToNoteBook = [this](int plant) { return !m_noteBook || m_noteBook->AddTOCPage(plant) != 0; };
    hooks.card.NoteBookFull = [this] { NoteBookFullMessage(); };
    hooks.card.PhotoInformation = [this](const QString &file, int plant) {
        // An empty file name or no photo viewer gets the "no photographs" message instead of the
        // information dialog.
        if (file.isEmpty() || !m_photoForm) {
            m_prompts->Information(QStringLiteral("SORRY: No photographs yet available for this species!"));
            return;
        }
        tPhotoInfoSource s;
        s.plantNo = plant;
        s.plantName = m_database->GetPlantName(plant);
        // The plant number comes from the file name; when it names another plant, that plant's
        // name is given too.
        s.filePlantNo = PhotoPlantNumber(PhotoFileOnly(file));
        if (s.filePlantNo > 0 && s.filePlantNo != plant)
            s.filePlantName = m_database->GetPlantName(s.filePlantNo);
        s.courtesy = GetCourtesy(file);
        const QSize size = QImageReader(file).size();
        s.width = size.width();
        s.height = size.height();
        // On a card, the shown size is the photo's own size.
        s.shownWidth = size.width();
        s.shownHeight = size.height();
        s.file = file;
        const QFileInfo fi(file);
        s.modified = fi.lastModified();
        s.bytes = fi.size();
        m_photoForm->Info()->InfoDialog(BuildPhotoInfoText(s));
    };
    hooks.card.Screens = [] {
        QList<QRect> out;
        for (QScreen *s : QGuiApplication::screens())
            out << s->availableGeometry();
        return out;
    };
    hooks.PageReady = [info] {
        RichPage &page = info->Page();
        // The page counts as ready when it has more than four lines and its first line holds a
        // '#'.
        return page.LineCount() > 4 && page.LineText(0).contains(QLatin1Char('#'));
    };
    hooks.PagePlant = [info] { return info->InfoPlant(); };
    hooks.CardLabel = [this, info](const tPlantInfo &plant) {
        return PlantLabel(*m_database, plant.PlantNumber, true, pageLines(info->Page()), QStringLiteral("#%1"));
    };
    // The viewer's photo goes on the card only while the viewer holds the
    // photos of the plant on the page.
    auto currentPhoto = [this, info]() -> QString {
        // Each of these cases gives an empty name, and the card then has no photo.
        if (!m_photoForm || m_photoForm->Photos().Count() == 0 || info->ThumbnailCount() == 0 ||
            m_photoForm->PlantNumber() != info->InfoPlant().PlantNumber)
            return {};
        const int i = m_photoForm->CurrentIndex();
        // An index outside the viewer's list falls back to its first photo.
        return m_photoForm->Photos().At(i >= 0 && i < m_photoForm->Photos().Count() ? i : 0);
    };
    hooks.PagePhoto = [this, currentPhoto] {
        const QString file = currentPhoto();
        return QPair<QString, QString>(file, file.isEmpty() ? QString() : m_photoForm->CourtesyHint(file));
    };
    hooks.PhotoCount = [this, info] {
        // The same test as currentPhoto: the viewer's count is used only while it holds this
        // plant's photos.
        return m_photoForm && info->ThumbnailCount() && m_photoForm->PlantNumber() == info->InfoPlant().PlantNumber
                   ? m_photoForm->Photos().Count()
                   : 0;
    };
    hooks.OriginMonitor = [this, info] {
        // The screen under the top-left of the Selected Plant page is used if the page is its own
        // window; otherwise the screen under the main window. Failing that, the widget's screen,
        // then the primary screen, then a fixed 1024 by 768 area.
        const QWidget *from = info->isWindow() ? static_cast<const QWidget *>(info) : this;
        QScreen *screen = QGuiApplication::screenAt(from->frameGeometry().topLeft());
        if (!screen)
            screen = from->screen() ? from->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    };
    hooks.PageLog = [this](const QString &line) { LocalLog(ltInfo, line); };
    hooks.EnableCreate = [info](bool on) {
        // Both the page's button and its menu entry for creating a card are switched together.
        for (const char *name : {"CardButton", "CreatePlantCard1"})
            if (QAction *a = info->Action(QString::fromLatin1(name)))
                a->setEnabled(on);
    };
    m_cards = new TCardSet(*m_prompts, hooks, this);
    m_cards->CreateCards(1, m_cards->Settings().CardPages);
    // The local log setting for cards is read from and written to the card set.
    m_logSettings.Register(
        ltCard, {[this] { return m_cards->Settings().LocalLog; }, [this](bool on) { m_cards->SetLogMode(on); }});
    // When a screen goes away, the cards are moved back onto the screens that remain.
    connect(qApp, &QGuiApplication::screenRemoved, m_cards, [this] { m_cards->KeepCardsOnScreen(); });

    // The page's hooks are copied, changed and set back, so hooks set elsewhere, such as
    // ShownDirectly in InitAdvice, are kept.
    tInfoHooks infoHooks = info->Hooks();
    infoHooks.CreatePlantCard = [this](const tPlantInfo &) { m_cards->CardBtnClick(); };
    infoHooks.PlantCardManagement = [this] { m_cards->PopupMenu(QCursor::pos()); };
    infoHooks.ShowLabel = [this, info](const tPlantInfo &plant, bool show) {
        // A plant number of zero or less empties the label and hides it.
        if (plant.PlantNumber <= 0) {
            m_labelForm->PrepareLabel({}, {});
            m_labelForm->HideLabelForm();
            return;
        }
        tLabelLook look;
        look.emphasisFace = m_settings.EmphasisFace;
        // The colour settings are stored in BGR order and are converted here.
        look.nameColour = ColourFromBGR(m_settings.ColorPlant);
        look.commonColour = ColourFromBGR(m_settings.ColorComm);
        // The page's lines as they are now; the label table is read when the
        // label is looked at.
        m_labelForm->PrepareLabelLater(
            [this, number = plant.PlantNumber, described = plant.Description > 0, lines = pageLines(info->Page())] {
                return PlantLabel(*m_database, number, described, lines);
            },
            look);
        if (show)
            m_labelForm->ShowLabelForm();
        else
            m_labelForm->HideLabelForm();
    };
    info->SetHooks(infoHooks);
    // Closing the label window is the user's "no label": it stays closed for
    // the next plant, as Show Label turned off keeps it.
    connect(m_labelForm, &TLabelForm::closedByUser, this, [info] {
        if (QAction *showLabel = info->Action(QStringLiteral("ShowLabel1")); showLabel && showLabel->isChecked())
            showLabel->setChecked(false);
    });

    // The user's clearing of the page closes its cards; a search that clears
    // the page on its way leaves them, so that plants stay side by side.
    connect(info->Action(QStringLiteral("ClearInfo1")), &QAction::triggered, m_cards, [this] {
        if (!m_search->RunActive())
            m_cards->CloseAllCards();
    });
    if (QAction *reset = Action(QStringLiteral("ResetInfoButton")))
        connect(reset, &QAction::triggered, m_cards, [this] {
            if (!m_search->RunActive() && currentModeTag() == tMainPage::SelectedPlant)
                m_cards->CloseAllCards();
        });

    // The cards' preferences are the Selected Plant page's: they join its client.
    struct TCardPrefs : TPrefsClient {
        TCardPrefs(TPrefsClient *page, TCardSet *cards, TLabelForm *label, TInfoForm *info)
            : page(page), cards(cards), label(label), info(info)
        {
        }
        void GetPreferences(const TPrefsStore &store) override
        {
            // The wrapped client may be null, and then only the cards and label are handled.
            if (page)
                page->GetPreferences(store);
            cards->GetPreferences(store);
            // The label is moved after the page has read its settings, because the saved position
            // is part of those settings.
            if (info->Settings().LabelX >= 0)
                label->move(info->Settings().LabelX, info->Settings().LabelY);
        }
        void SavePreferences(TPrefsStore &store) override
        {
            // The position is taken only while the label is visible, and before the page saves, so
            // that it goes out with the page's settings; a hidden label keeps its last saved
            // place.
            if (label->isVisible()) {
                info->Settings().LabelX = label->x();
                info->Settings().LabelY = label->y();
            }
            if (page)
                page->SavePreferences(store);
            cards->SavePreferences(store);
        }
        void RestoreDefaults() override
        {
            if (page)
                page->RestoreDefaults();
            cards->RestoreDefaults();
        }
        TPrefsClient *page;
        TCardSet *cards;
        TLabelForm *label;
        TInfoForm *info;
    };
    // The client already registered for pcInfo is wrapped and then replaced by the wrapper.
    m_cardPrefs = std::make_unique<TCardPrefs>(m_prefsClients[pcInfo], m_cards, m_labelForm, info);
    SetPrefsClient(pcInfo, m_cardPrefs.get());
}

void TQRYMainForm::HideCardWindows()
{
    // Each pointer is checked, since these windows exist only once InitCards has run.
    if (m_cards)
        m_cards->CloseAllCards();
    if (m_labelForm)
        m_labelForm->HideLabelForm();
}
