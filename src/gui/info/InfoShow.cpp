// TInfoForm: showing a plant, its header, the double click and clearing.
#include "gui/info/InfoUnit.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/base/RunControl.h"
#include "core/search/SummaryList.h"
#include "core/base/Prompts.h"
#include "gui/photos/ImageFrame.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Tooltips break lines on "\n", so each "\r" is turned into one; "A\rB" becomes "A\nB".
QString hintText(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void TInfoForm::InitialisePlantInfo(QWidget *sheet)
{
    if (sheet) {
        // The form places itself in the sheet's layout, and gives the sheet a zero-margin vertical
        // layout when it has none.
        setParent(sheet);
        QLayout *layout = sheet->layout();
        if (!layout) {
            layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(this);
    }
    // The frames of the strip are made once, their number fixed from here on.
    m_maxThumbs = ClampMaxThumbs(m_settings.MaxThumbs);
    auto *frames = static_cast<QVBoxLayout *>(m_stripInner->layout());
    // The loop starts at the number of frames already made, so a second call adds no duplicates.
    for (int i = static_cast<int>(m_frames.size()); i < m_maxThumbs; ++i) {
        auto *f = new TImageFrame(
            [this](const QString &file, int pixels) {
                // Without a Thumbnail hook the frame gets an empty image.
                return m_hooks.Thumbnail ? m_hooks.Thumbnail(file, pixels) : QImage();
            },
            100, m_stripInner);
        f->setObjectName(QStringLiteral("Thumb%1").arg(i));
        connect(f, &TImageFrame::clicked, this, [this, i] {
            if (m_hooks.SelectPhoto)
                m_hooks.SelectPhoto(i);
            HighlightThumbnail(i);
        });
        // Inserted before the layout's last item, so that item stays after every frame.
        frames->insertWidget(frames->count() - 1, f);
        m_frames << f;
    }
    applySettings();
    applyFonts();
    show();
    // The form starts out empty, with badges, panels and web menu reset.
    ClearPlantInfo();
}

void TInfoForm::ShowPlantInfo(int inRange)
{
    if (inRange < 0) {
        // A negative range clears the page but still brings the Info tab forward.
        ClearPlantInfo();
        m_host->ShowInfoTab();
        return;
    }
    log(QStringLiteral("InfoForm; ShowPlantInfo"));
    // The editor is not repainted until the whole page has been written, when updates are turned
    // back on further down.
    m_edit->setUpdatesEnabled(false);
    // Cleared before writing so that only warnings found for this plant, latched by
    // ShowPlantHeader, raise the red process message.
    m_critical = false;
    m_suppliersAttached = false;
    applyFonts();
    tDescrOptions o = m_writer->Options();
    // The status line and rainfall text are taken from the host fresh for each plant, before the
    // writer produces the page.
    o.StatusLine = m_host->StatusLine();
    o.Rainfall = m_host->RainfallText();
    m_writer->SetOptions(o);

    if (m_selected->ShowFromSummary(*m_page)) {
        m_host->ShowInfoTab();
        if (m_hooks.ShowPhoto)
            m_hooks.ShowPhoto(false);
        setBadgeVisible(m_drips, m_settings.InfoDrips);
        ShowPlantHeader(); // the NoteBook and Plant Card buttons follow the plant
    } else {
        // Turned off only here: an action turned off and on again lays out
        // the whole tool bar and repaints its buttons for every plant shown.
        Action(QStringLiteral("NoteBookButton"))->setEnabled(false);
        Action(QStringLiteral("CardButton"))->setEnabled(false);
    }
    if (m_selected->HasPlant())
        showNotes();
    m_edit->setUpdatesEnabled(true);
    if (m_critical)
        m_services.ShowProcessMessage(mkError, clMsgRed, QStringLiteral("Critical Plant Data Warning(s)!"));
    if (m_selected->HasPlant()) {
        if (m_settings.InfoShowPhotos && m_hooks.ShowPhoto)
            m_hooks.ShowPhoto(true);
        if (m_settings.AlwaysSuppliers)
            AttachSuppliers();
        // The text first, the thumbnails when the application is idle.
        if (m_demo)
            LoadPhotoStrip();
        else
            QTimer::singleShot(0, this, [this] { LoadPhotoStrip(); });
    }
    m_host->InfoTabContents(m_page->LineCount() > 1);
}

bool TInfoForm::ShowSummaryPlant(int plant)
{
    const QString position = m_selected->SummaryPosition(plant);
    // An empty position means the plant cannot be shown from the summary, so nothing changes.
    // Otherwise status panel 3 shows the position before the page is written.
    if (position.isEmpty())
        return false;
    m_host->MainStatusPanel(3, position);
    ShowPlantInfo(0);
    return true;
}

void TInfoForm::ShowPlantHeader()
{
    m_header = m_selected->Header(*m_page, m_webAccess);
    const tInfoHeader &h = m_header;

    // The badges are drawn, not loaded: each only when its level changes.
    if (std::exchange(m_dripsShown, h.dripsLevel) != h.dripsLevel)
        m_drips->setPixmap(DripsImage(h.dripsLevel));
    m_drips->setToolTip(h.dripsHint);
    if (std::exchange(m_warningsShown, h.warnings.level) != h.warnings.level)
        m_warnings->setPixmap(WarningsImage(h.warnings.level));
    m_warnings->setToolTip(hintText(h.warnings.text));
    // The warning badge is visible only when there is warning text, whatever its level.
    setBadgeVisible(m_warnings, !h.warnings.text.isEmpty());
    // Only ever set to true here; the callers reset the flag before each plant.
    if (h.critical)
        m_critical = true;

    m_panels[0]->setText(h.plantPanel);
    m_panels[1]->setText(h.namePanel);
    m_statusBar->setToolTip(hintText(h.statusHint));

    // The thumbnails of the previous plant go at once; LoadPhotoStrip fills the frames again
    // later.
    ClearThumbnails();
    m_host->SetAppTitle(h.appTitle);
    setWindowTitle(h.caption);

    if (m_hooks.ShowLabel)
        m_hooks.ShowLabel(InfoPlant(), m_settings.ShowLabel);
    applySettings(); // the NoteBook and Plant Card buttons follow the plant

    m_photos.clear();
    m_mainPhotos = m_userPhotos = 0;
    if (m_hooks.LoadPhotos) {
        // Each photo counts as either the user's or the main set; 3 main and 1 user photo give a
        // total of 4.
        m_photos = m_hooks.LoadPhotos(InfoPlant(), m_settings.InfoShowPhotos && m_settings.AlwaysShowPhotos);
        for (const tInfoPhoto &p : m_photos)
            ++(p.user ? m_userPhotos : m_mainPhotos);
    }
    ShowPhotoCount();
    UpdateWebMenu();
}

void TInfoForm::UpdateWebMenu()
{
    const tWebMenuState w = WebMenuState(*m_page, m_webAccess, m_selected->HasPlant(),
                                         m_selected->HasPlant() ? m_db.GetACRAtaxon(InfoPlant().PlantNumber) : 0);
    m_header.web = w;
    Action(QStringLiteral("WebMenuButtonHolder"))->setVisible(w.menuVisible);
    const bool hook = bool(m_hooks.WebLookup);
    const auto show = [this, hook](const char *name, bool on) {
        QAction *a = Action(QString::fromLatin1(name));
        a->setVisible(on);
        // Visibility follows the web state, but an item is enabled only when a WebLookup hook
        // exists, so without the hook the items show greyed out.
        a->setEnabled(hook);
    };
    // The plant-only items need both a plant and a visible menu.
    const bool plant = m_selected->HasPlant() && w.menuVisible;
    show("ACRALookup1", w.acra);
    show("APNILookup1", w.apni);
    show("APIILookup1", w.apii);
    show("FloraBaseLookup1", w.waFlorabase);
    show("eFloraSAFactLookup1", w.saFactsheet);
    show("eFloraSACensusLookup1", w.saCensus);
    show("PlantNETLookup1", w.nswPlantNet);
    show("VicFloraLookup1", w.vicFlora);
    show("FlikrLookup1", plant);
    show("GoogleLookup1", plant);
    show("ANBGPortal1", w.menuVisible);
    show("ANBGDatabases1", w.menuVisible);
    show("APNITaxonLookup1", plant && m_db.GetAPNItaxon(InfoPlant().PlantNumber) != 0);
    show("DefineWebURLs1", w.menuVisible);
}

void TInfoForm::ShowPhotoCount()
{
    const int total = m_mainPhotos + m_userPhotos;
    m_photoCount->setText(PhotoCountText(total));
    m_photoCount->setToolTip(PhotoCountHint(m_mainPhotos, m_userPhotos));
    // The count badge shows only when there are photos and the strip setting is on.
    setBadgeVisible(m_photoCount, total > 0 && m_settings.InfoStrip);
    applyStripLayout();
}

void TInfoForm::ClearThumbnails()
{
    for (TImageFrame *f : m_frames)
        f->ClearImage();
    m_thumbCount = 0;
    m_noPhotos->setVisible(true);
}

void TInfoForm::LoadPhotoStrip()
{
    ClearThumbnails();
    if (!m_selected->HasPlant())
        return;
    // Falls back to 1080 pixels when the form is on no screen.
    const int screenHeight = screen() ? screen()->geometry().height() : 1080;
    const int px = ThumbPixels(m_settings, ThumbSizeChoice(m_settings.ThumbSize), screenHeight);
    // Only as many thumbnails as there are frames are filled; 8 frames and 12 photos fill 8.
    const int n = std::min(static_cast<int>(m_frames.size()), static_cast<int>(m_photos.size()));
    for (int i = 0; i < n; ++i) {
        const tInfoPhoto &p = m_photos.at(i);
        TImageFrame *f = m_frames.at(i);
        f->SetSide(px);
        f->InsertImage(true, ThumbFileName(p.file, InfoPlant().PlantNumber), i);
        f->InsertImageHint(p.hint);
    }
    m_thumbCount = n;
    m_noPhotos->setVisible(n == 0);
    applyStripLayout();
    if (n > 0)
        HighlightThumbnail(0);
}

void TInfoForm::HighlightThumbnail(int index)
{
    QColor high, low;
    // Without the hook, both colours stay default-constructed.
    if (m_hooks.PhotoFrameColours)
        m_hooks.PhotoFrameColours(high, low);
    // Every frame is set, so an index outside the frames leaves none highlighted.
    for (int i = 0; i < m_frames.size(); ++i)
        m_frames.at(i)->SetHighlight(i == index, high, low);
    if (m_frames.isEmpty())
        return;
    const int frame = m_frames.first()->height();
    const int pos = ThumbScrollPosition(index, m_thumbCount, frame, m_edit->height());
    m_strip->verticalScrollBar()->setValue(pos);
}

void TInfoForm::NewPhotoLoaded(const QString &currentFile)
{
    // Only the filled frames are searched; when no name matches, the highlight stays where it was.
    for (int i = 0; i < m_thumbCount; ++i) {
        if (m_frames.at(i)->ImageName() == currentFile) {
            HighlightThumbnail(i);
            return;
        }
    }
}

// The photo counting repeats ShowPlantHeader's, without redrawing the header.
void TInfoForm::RefreshPhotos()
{
    if (!m_selected->HasPlant())
        return;
    m_photos.clear();
    m_mainPhotos = m_userPhotos = 0;
    if (m_hooks.LoadPhotos) {
        m_photos = m_hooks.LoadPhotos(InfoPlant(), m_settings.InfoShowPhotos && m_settings.AlwaysShowPhotos);
        for (const tInfoPhoto &p : m_photos)
            ++(p.user ? m_userPhotos : m_mainPhotos);
    }
    ShowPhotoCount();
    if (m_settings.InfoShowPhotos && m_hooks.ShowPhoto)
        m_hooks.ShowPhoto(true);
    LoadPhotoStrip();
}

void TInfoForm::PhotoFormClosing()
{
    // The setting is turned off when the photo window closes, so later pages do not open it again.
    m_settings.InfoShowPhotos = false;
    applySettings();
}

void TInfoForm::CheckPlantRequest(RichPage &edit)
{
    // The page counts as this form's own only when it is the very object m_page holds.
    doubleClicked(edit, &edit == m_page.get());
}

void TInfoForm::doubleClicked(RichPage &edit, bool thisPage)
{
    const int line = edit.CaretLine();
    const tPlantRequest r = ParsePlantRequest(edit.LineText(line), line, thisPage, m_webAccess);
    switch (r.kind) {
    case prShowPlant:
        log(QStringLiteral("InfoForm; CheckPlantRequest: #%1").arg(r.number));
        if (m_selected->ShowPlantNumber(*m_page, r.number))
            afterDirectShow();
        break;
    case prAcraId:
        if (m_hooks.WebLookup)
            m_hooks.WebLookup(QStringLiteral("ACRA ACCnnnn Lookup"), InfoPlant(), QString::number(r.number));
        break;
    case prFamily:
        if (!m_hooks.WebLookup)
            break;
        // The question is asked once per form. Cancel skips the lookup and asks again next time;
        // OK is remembered.
        if (!m_familyConfirmed) {
            if (m_prompts.Message(pkWarning, TPrompts::KindCaption(pkWarning), FamilyLookupQuestion(r.text),
                                  Btn(mbOK) | Btn(mbCancel)) != mbOK)
                break;
            m_familyConfirmed = true;
        }
        m_hooks.WebLookup(QStringLiteral("Family"), InfoPlant(), r.text);
        break;
    case prPlantName:
        if (!m_hooks.WebLookup)
            break;
        // An ACRA lookup by taxon number is preferred, then a generic APNI lookup by name; with
        // neither, nothing happens.
        if (m_header.web.acra)
            m_hooks.WebLookup(QStringLiteral("ACRA ACCnnnn Lookup"), InfoPlant(),
                              QString::number(m_db.GetACRAtaxon(InfoPlant().PlantNumber)));
        else if (m_header.web.apni)
            m_hooks.WebLookup(QStringLiteral("APNI Generic Lookup"), InfoPlant(), r.text);
        break;
    case prNone:
        break;
    }
}

// Every road onto the page ends here or in ShowPlantInfo: the notes page
// settles the note it holds and follows to the plant shown, so that nothing
// typed there lands on another plant.
void TInfoForm::showNotes()
{
    if (m_hooks.SetNotesDisplay)
        m_hooks.SetNotesDisplay(InfoPlant());
    // Notes are attached only when the hook exists and returns true.
    if (m_hooks.AlwaysAttachNotes && m_hooks.AlwaysAttachNotes())
        AttachNotes();
}

// The page written directly (a NOW or WAS line followed, a plant handed over
// by the notebook or a card): header, styles, notes, photo and strip as after
// ShowPlantInfo.
void TInfoForm::afterDirectShow()
{
    m_critical = false;
    m_suppliersAttached = false;
    ShowPlantHeader();
    showNotes();
    m_host->ShowInfoTab();
    if (m_hooks.ShownDirectly)
        m_hooks.ShownDirectly(InfoPlant());
    if (m_settings.InfoShowPhotos && m_hooks.ShowPhoto)
        m_hooks.ShowPhoto(true);
    if (m_demo)
        LoadPhotoStrip();
    else
        QTimer::singleShot(0, this, [this] { LoadPhotoStrip(); });
    m_host->InfoTabContents(m_page->LineCount() > 1);
}

void TInfoForm::PlantInfoRefresh()
{
    // An empty page has nothing to reformat.
    if (m_page->IsEmpty())
        return;
    applyFonts();
    const bool emphasis = m_host->Emphasize();
    // The text is reformatted first and the description tabs are set afterwards; the viewport
    // update then repaints the result.
    ReformatRichEdit(*m_page, emphasis);
    m_writer->SetDescrTabs(*m_page);
    m_edit->viewport()->update();
}

void TInfoForm::EmphasisChanged()
{
    // Rich text is accepted only while emphasis is on, and this is set before the page is
    // reformatted with it.
    m_edit->setAcceptRichText(m_host->Emphasize());
    PlantInfoRefresh();
}

void TInfoForm::ClearPlantInfo()
{
    ClearThumbnails();
    m_selected->Clear(*m_page);
    if (m_hooks.ShowPhoto)
        m_hooks.ShowPhoto(false);
    if (m_hooks.ShowLabel)
        m_hooks.ShowLabel(tPlantInfo{}, false);
    m_photos.clear();
    m_mainPhotos = m_userPhotos = 0;
    m_critical = false;
    m_suppliersAttached = false;
    // The header is reset before UpdateWebMenu, so the web state is worked out again with no
    // plant.
    m_header = tInfoHeader{};
    setBadgeVisible(m_drips, false);
    setBadgeVisible(m_warnings, false);
    setBadgeVisible(m_photoCount, false);
    UpdateWebMenu();
    m_host->SetAppTitle(QStringLiteral("Plantora"));
    setWindowTitle(QStringLiteral("Information: "));
    m_panels[0]->clear();
    m_panels[1]->clear();
    m_statusBar->setToolTip(QString());
    m_host->InfoTabContents(false);
    applySettings();
}
