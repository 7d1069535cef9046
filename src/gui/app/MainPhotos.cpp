// The main window's side of the photographs: the viewer made and bound to
// the Selected Plant page, the photo entries of the menus, the daily count of
// digital photos (walked off the window's thread) and the thumbnail program.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/photos/PhotoCounts.h"
#include "core/photos/PhotoNames.h"
#include "core/shell/FloatSettings.h"
#include "core/shell/LogWriter.h"
#include "core/shell/PrefsStore.h"
#include "core/web/Mail.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/LabelForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/photos/PhotoLoader.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/MsgPanel.h"
#include "gui/web/WebUnit.h"
#include "paint/PrintOutUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace {

// Day numbers as stored in "PhotoDate": days since 30 December 1899.
int dayNumber(const QDate &d) { return static_cast<int>(QDate(1899, 12, 30).daysTo(d)); }

// The count's walks run on a thread of their own while the window keeps
// handling events and the message panel shows how far it got.
class TWindowCountHost : public TPhotoCountHost {
public:
    explicit TWindowCountHost(TQRYMainForm &form) : m_form(form) {}
    void Advisory(const QString &text) override { m_form.ShowAdvisoryMessage(text); }
    // Undoes RunTally's manual bar mode: the bar is hidden and automatic mode comes back.
    void ProgressDone() override
    {
        m_form.MsgForm()->SetBarVisible(false);
        m_form.MsgForm()->SetAutoBarMode(true);
    }
    // Runs the job on a worker thread while this thread spins a local event loop until the worker
    // finishes. A 50 ms timer polls the atomic file count for the progress bar.
    tPhotoTally RunTally(const std::function<tPhotoTally(const tFindOptions &)> &job) override
    {
        std::atomic<int> files{0};
        std::atomic<bool> done{false};
        tFindOptions o;
        // Called on the worker thread, hence the atomic store. It always returns true.
        o.OnFolder = [&files](int, int found) {
            files.store(found, std::memory_order_relaxed);
            return true;
        };
        tPhotoTally result;
        QEventLoop loop;
        // The lambda captures this frame's locals by reference. That holds only because this
        // function waits for the worker before returning.
        QThread *worker = QThread::create([&] {
            result = job(o);
            done.store(true);
        });
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer tick;
        int shown = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const int n = files.load(std::memory_order_relaxed);
            // The bar moves only once the count has grown by at least 200 since last shown. Its
            // maximum is at least 20000. Example: shown=200, n=450 gives SetProgress(450, 20000);
            // n=25000 gives a maximum of 25000.
            if (n - shown >= 200) {
                shown = n;
                m_form.MsgForm()->SetAutoBarMode(false);
                m_form.MsgForm()->SetProgress(n, std::max(20000, n));
            }
        });
        tick.start(50);
        worker->start();
        // When the job has already finished, the loop is not entered at all.
        if (!done.load())
            loop.exec();
        // The thread has fully ended before it is deleted and before the captured locals go out of
        // scope.
        worker->wait();
        delete worker;
        return result;
    }

private:
    TQRYMainForm &m_form;
};

// The viewer follows the main window ("AutoMove Photograph Page"): every
// move or resize of the main window is passed on as the change of its left,
// top, width and height. While the Selected Plant page floats its window is
// the one followed instead (`active` says which is).
class TPhotoFollower : public QObject {
public:
    // Parented to the watched window, so the follower is deleted with it. The starting geometry is
    // the base for the first change.
    TPhotoFollower(QWidget *main, TPhotoForm *form, std::function<void(const QString &)> log,
                   std::function<bool()> active = {})
        : QObject(main), m_main(main), m_form(form), m_log(std::move(log)), m_active(std::move(active)),
          m_last(main->geometry())
    {
        main->installEventFilter(this);
    }
    // On a move or resize, the viewer is shifted by the change from the last geometry; for
    // example, the window moving from x=100 to x=130 gives dx=30. m_last is updated even when the
    // viewer is not moved, so a later change never includes a jump from a time when it was not
    // following.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_main && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            const QRect now = m_main->geometry();
            if ((!m_active || m_active()) && m_main->isVisible() && m_form->isVisible() &&
                m_form->MovePhotoForm(now.x() - m_last.x(), now.y() - m_last.y(), now.width() - m_last.width(),
                                      now.height() - m_last.height()) &&
                m_log)
                m_log(QString::asprintf("* PhotoForm; Move Pos=%d:%d Size=%d:%d", m_form->x(), m_form->y(),
                                        m_form->width(), m_form->height()));
            m_last = now;
        }
        // Returning false lets the window handle its own move and resize.
        return false;
    }

private:
    QWidget *m_main;
    TPhotoForm *m_form;
    std::function<void(const QString &)> m_log;
    std::function<bool()> m_active;
    QRect m_last;
};

} // namespace

void TQRYMainForm::followWithPhotoForm(QWidget *window, std::function<bool()> active)
{
    new TPhotoFollower(window, m_photoForm, [this](const QString &line) { LogMessage(line); }, std::move(active));
}

void TQRYMainForm::InitPhotos()
{
    m_photoForm = new TPhotoForm(*m_prompts, this);
    TPhotoForm *form = m_photoForm;
    // Returns a reference into the database on each call rather than a held table.
    form->Plants = [this]() -> const TPlantTable & { return m_database->Plants(); };
    form->PlantName = [this](int p) { return m_database->Plants().GetPlantName(p); };
    form->Log = [this](const QString &line) { LocalLog(ltPhoto, line); };
    form->Advisory = [this](const QString &text) { ShowAdvisoryMessage(text); };
    form->OpenExternally = [](const QString &file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    // Web entries go through the web form, which keeps the "Enable Web URLs" rule.
    form->Info()->WebCall = [this](const QString &url) {
        if (m_web)
            m_web->WebCall(url);
    };
    // Mail too, so that "Enable Emails" and the address check apply.
    form->Info()->MailCall = [this](const QString &to, const QString &subject) { GenericEmail(to, subject, {}); };
    form->Sources().SetPhotoPaths(m_folders.photoPath, m_folders.userPath);
    m_logSettings.Register(ltPhoto, {[form] { return form->GetPhotoLogMode(); },
                                     [form](bool on) { form->SetPhotoLogMode(on); }});

    // The Selected Plant page drives the viewer and shows its thumbnails.
    TInfoForm *info = m_search->Info();
    // Opened for the first time, the viewer stands over the right of the
    // page's text, below its tool bar: the page's buttons stay in reach.
    form->FirstPlace = [info](const QSize &frame) {
        const QWidget *text = info->InfoEdit();
        const QPoint topLeft = text->mapToGlobal(QPoint(0, 0));
        const int right = topLeft.x() + text->width();
        return QPoint(std::max(topLeft.x(), right - frame.width()), topLeft.y());
    };
    form->NewPhotoLoaded = [info](int, const QString &file) { info->NewPhotoLoaded(file); };
    tInfoHooks hooks = info->Hooks();
    hooks.LoadPhotos = [this, form](const tPlantInfo &plant, bool alwaysShow) {
        form->Sources().SetPhotoPaths(m_folders.photoPath, m_folders.userPath);
        form->SetAlwaysShowStatus(alwaysShow);
        form->ShowPlantPhotos(plant.PlantNumber, false);
        QList<tInfoPhoto> out;
        const tPlantPhotos &p = form->Photos();
        // Entries past the main list are flagged. Example: with 3 main photos and 2 others,
        // indexes 3 and 4 get true.
        for (int i = 0; i < p.Count(); ++i)
            out.append({p.At(i), form->CourtesyHint(p.At(i)), i >= p.main.size()});
        return out;
    };
    // The viewer shows the page's plant: when something else left other
    // photos in it, the page's are found again first.
    const auto followPage = [form, info] {
        const int plant = info->InfoPlant().PlantNumber;
        // A page without a plant (number 0 or less) leaves the viewer as it is.
        if (plant > 0 && form->PlantNumber() != plant)
            form->ShowPlantPhotos(plant, false);
    };
    hooks.ShowPhoto = [form, followPage](bool show) {
        if (show) {
            followPage();
            form->ShowCurrentPhoto();
        } else {
            form->HidePhotoForm();
        }
    };
    hooks.SelectPhoto = [form, followPage](int index) {
        followPage();
        form->SetCurrentPhoto(index);
        form->ShowCurrentPhoto();
    };
    hooks.Thumbnail = [form](const QString &file, int pixels) {
        return form->Loader()->LoadNow(file, QSize(pixels, pixels)).image;
    };
    // The viewer holds its frame colours as BGR integers; they are converted into the page's
    // QColors.
    hooks.PhotoFrameColours = [form](QColor &high, QColor &low) {
        std::uint32_t h = 0, l = 0;
        form->GetPhotoFramecolours(h, l);
        high = ColourFromBGR(h);
        low = ColourFromBGR(l);
    };
    // The page's prints take the photo on show in the viewer.
    const auto withViewerPhoto = [this](auto print) {
        return [this, print](RichPage &page, bool withPhoto) {
            if (withPhoto)
                HandPhotoToPrint();
            return print(page, withPhoto);
        };
    };
    // Only hooks that are set get wrapped.
    if (hooks.PrintPage)
        hooks.PrintPage = withViewerPhoto(hooks.PrintPage);
    if (hooks.PreviewPage)
        hooks.PreviewPage = withViewerPhoto(hooks.PreviewPage);
    if (hooks.ExportPdfPage)
        hooks.ExportPdfPage = withViewerPhoto(hooks.ExportPdfPage);
    info->SetHooks(hooks);
    form->PhotoListChanged = [info] { info->RefreshPhotos(); };
    form->OtherFocus = [this, info] {
        const QWidget *focus = QApplication::focusWidget();
        // True only when the Selected Plant window is active and the focused widget lies inside
        // it.
        return info->isActiveWindow() && focus && info->isAncestorOf(focus);
    };
    form->PrintPhoto = [this](const tPhotoPrint &p) { PrintPhotograph(p); };
    // The main window is followed only while the Selected Plant page is docked.
    followWithPhotoForm(this, [this] { return !IsFloating(ffInfo); });

    struct TPhotoPrefs : TPrefsClient {
        explicit TPhotoPrefs(TPhotoForm *form) : form(form) {}
        void GetPreferences(const TPrefsStore &store) override { form->GetPreferences(store); }
        void SavePreferences(TPrefsStore &store) override { form->SavePreferences(store); }
        void RestoreDefaults() override { form->RestoreDefaults(); }
        TPhotoForm *form;
    };
    m_photoPrefs = std::make_unique<TPhotoPrefs>(form);
    SetPrefsClient(pcPhoto, m_photoPrefs.get());

    // Menu entries: a "Photographs" menu of the settings.
    QMenu *settings = Menu(QStringLiteral("SettingsMenu"));
    // Without a Settings menu, none of the photo menu entries are made, and the thumbnail action
    // is not wired either.
    if (!settings)
        return;
    QMenu *menu = settings->addMenu(QStringLiteral("Photographs"));
    menu->setObjectName(QStringLiteral("PhotographsMenu"));
    auto add = [this, menu](const QString &caption, const QString &name) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        menu->addAction(a);
        return a;
    };
    connect(add(QStringLiteral("Main Photo Source..."), QStringLiteral("MainPhotoSource1")), &QAction::triggered, this,
            [this] {
                QString folder;
                if (!m_prompts->SelectFolder(QStringLiteral("Select Root Path to MAIN Photographs"), QString(), folder))
                    return;
                // A cancelled choice, or the same folder differing only in case, changes nothing.
                if (folder.compare(m_folders.photoPath, Qt::CaseInsensitive) == 0)
                    return;
                // The settings and the folders both take the new root. It is written to the stored
                // preferences only when the user answers Yes.
                m_settings.PhotoPath = m_folders.photoPath = folder;
                if (m_prompts->Confirm(QStringLiteral("The Path to the Photographs has changed.\rDo you want to "
                                                      "update the registry?"),
                                       Btn(mbYes) | Btn(mbNo) | Btn(mbHelp)) == mbYes)
                    SavePreferences();
                m_photoForm->Sources().SetPhotoPaths(folder, QString());
                // The count is run as requested, with the new root in place.
                SetDigitalPhotoCounts(true);
            });
    connect(add(QStringLiteral("Personal Photo Source..."), QStringLiteral("UserPhotoSource1")), &QAction::triggered,
            this, [this] {
                QString folder;
                if (!m_prompts->SelectFolder(QStringLiteral("Select Root Path to PERSONAL Photographs"), QString(),
                                             folder))
                    return;
                if (folder.compare(m_folders.userPath, Qt::CaseInsensitive) == 0)
                    return;
                m_settings.UserPath = m_folders.userPath = folder;
                if (m_prompts->Confirm(QStringLiteral("The Path to the Photographs has changed.\rDo you want to "
                                                      "update the registry?"),
                                       Btn(mbYes) | Btn(mbNo) | Btn(mbHelp)) == mbYes)
                    SavePreferences();
                m_photoForm->Sources().SetPhotoPaths(QString(), folder);
                SetDigitalPhotoCounts(true);
            });
    menu->addSeparator();
    auto *modes = new QActionGroup(this);
    // The three source modes form one radio group, with pmRelated checked at start. Choosing
    // pmSpecified also refreshes the page's photos.
    for (TpmPhotoMode mode : {pmSpecified, pmLinked, pmRelated}) {
        QAction *a = add(PhotoModeCaption(mode), QStringLiteral("PhotoMode%1").arg(mode));
        a->setCheckable(true);
        a->setActionGroup(modes);
        a->setChecked(mode == pmRelated);
        connect(a, &QAction::triggered, this, [this, mode] {
            m_photoForm->Sources().SetPhotoMode(mode);
            if (mode == pmSpecified)
                m_search->Info()->RefreshPhotos();
        });
    }
    menu->addSeparator();
    auto *bases = new QActionGroup(this);
    for (tBasePhotos mode : {bpNever, bpAlways, bpNoOther}) {
        QAction *a = add(BasePhotosCaption(mode).trimmed(), QStringLiteral("BasePhotos%1").arg(mode));
        a->setCheckable(true);
        a->setActionGroup(bases);
        // The mode is kept in the action's data so aboutToShow can match the radio items to the
        // mode in force.
        a->setData(static_cast<int>(mode));
        a->setChecked(mode == bpNoOther);
        connect(a, &QAction::triggered, this, [this, mode] {
            // The notice is shown only when SetBasePhotos returns true.
            if (m_photoForm->Sources().SetBasePhotos(mode))
                m_prompts->Information(BasePhotosNotice());
        });
    }
    // The radio items show the mode in force, whatever set it (preferences,
    // defaults).
    connect(menu, &QMenu::aboutToShow, this, [this, bases] {
        const int mode = m_photoForm->Sources().GetBasePhotosMode();
        for (QAction *a : bases->actions())
            a->setChecked(a->data().toInt() == mode);
    });
    menu->addSeparator();
    connect(add(QStringLiteral("PhotoCounts Test (1..100)"), QStringLiteral("PhotoCountsTest1")), &QAction::triggered,
            this, &TQRYMainForm::PhotoCountsTest);
    if (QAction *thumbs = Action(QStringLiteral("ThumbnailProcessor1"))) {
        thumbs->setEnabled(true);
        connect(thumbs, &QAction::triggered, this, &TQRYMainForm::ThumbnailProcessorClick);
    }
}

// Hands the core count the stored day, today's day number and both roots; the core count decides
// whether a walk runs. PhotoDate becomes today whether or not a walk ran.
bool TQRYMainForm::SetDigitalPhotoCounts(bool requested)
{
    const int today = dayNumber(QDate::currentDate());
    tPhotoCountRequest r;
    r.requested = requested;
    r.storedDay = m_settings.PhotoDate;
    r.today = today;
    r.mainRoot = m_folders.photoPath;
    r.userRoot = m_folders.userPath;
    TWindowCountHost host(*this);
    const bool ran = ::SetDigitalPhotoCounts(r, m_database->Plants(), *this, host);
    m_settings.PhotoDate = today;
    return ran;
}

// Searches plants 1 to 100, logs each plant's main and personal counts, then shows the time taken.
// Example: 83500 ms shows as "00:01:23.500".
void TQRYMainForm::PhotoCountsTest()
{
    QElapsedTimer clock;
    clock.start();
    for (int p = 1; p <= 100; ++p) {
        // Lists of its own: the viewer keeps the plant it shows.
        const tPlantPhotos found = m_photoForm->Sources().SearchPhotoFolders(m_database->Plants(), p);
        LogPageLine(PhotoCountsTestLine(p, int(found.main.size()), int(found.user.size())));
    }
    m_prompts->Information(QTime(0, 0).addMSecs(static_cast<int>(clock.elapsed())).toString(QStringLiteral("HH:mm:ss.zzz")));
}

void TQRYMainForm::ThumbnailProcessorClick()
{
    // binDir is joined without a separator, so it is expected to end with one.
    const QString program = m_folders.binDir + QStringLiteral("plantora-thumbs");
    if (!QFileInfo::exists(program)) {
        m_prompts->Error(QStringLiteral("Sorry! \"plantora-thumbs\" not found.\rYou will need to find it and copy or "
                                        "move it to\r\"") +
                         m_folders.binDir + QStringLiteral("\""));
        return;
    }
    if (m_prompts->Confirm(QStringLiteral("The Thumbnails image processor has been found!\r\rDo you want to update "
                                          "your Thumbnail images now?"),
                           kYesNo) != mbYes)
        return;
    // Started with the photo roots there are, without waiting for it.
    QStringList roots;
    // Only roots that exist as folders are passed, so the program may get no arguments.
    for (const QString &root : {m_folders.photoPath, m_folders.userPath})
        if (QFileInfo(root).isDir())
            roots << root;
    // The process is detached: this call does not wait for it or read its result.
    QProcess::startDetached(program, roots);
}

bool TQRYMainForm::HandPhotoToPrint()
{
    // Returns true only when the viewer is visible with a current file and a loaded image, shows
    // the page's plant, and the print-out accepts the file.
    if (!m_printOut || !m_photoForm || !m_photoForm->isVisible() || m_photoForm->GetCurrentFile().isEmpty() ||
        m_photoForm->ShownImage().isNull())
        return false;
    // Only a photo of the plant on the page goes under its description.
    if (!m_search || m_photoForm->PlantNumber() != m_search->Info()->InfoPlant().PlantNumber) {
        m_printOut->LoadPhotoImage(QString());
        return false;
    }
    return m_printOut->LoadPhotoImage(m_photoForm->GetCurrentFile());
}

void TQRYMainForm::PrintPhotograph(const tPhotoPrint &photo)
{
    if (!m_printOut)
        return;
    tPrintChoice choice;
    // With no printer the user is told so and offered the PDF, as every
    // other print does, rather than the dialog's file under a name of its own.
    const bool noPrinter = !m_printOut->PrinterReady();
    // The print dialog is shown only for a printer print with a printer ready; cancelling it ends
    // the print.
    if (!photo.pdf && !noPrinter && !m_prompts->PrintDialog(QStringLiteral("Print Photograph"), false, choice))
        return;
    TPrintProcessor &p = m_printOut->Processor();
    ApplyPrintPreferences(p, m_settings, m_appVersion);
    // "Label with Photo" prints the label window's lines under the photo; a
    // label of another plant is never put under this one, whose name is
    // printed instead.
    QStringList label;
    // The label window's lines are used only when they belong to this plant; otherwise the label
    // is empty.
    if (photo.withLabel && m_labelForm && m_labelForm->PlantNumber() == photo.plantNo)
        label = m_labelForm->Lines();
    p.SetPhotoLabel(label);
    // A refused set of parameters ends the print with no message here.
    if (!m_printOut->SetParams(photo.plantNo, photo.name, photo.courtesy, photo.related))
        return;
    if (!m_printOut->LoadPhotoImage(photo.file)) {
        m_prompts->Error(QStringLiteral("PE001: Error detected trying to load photo:\r(Probably corrupt file shown "
                                        "here)\r") +
                         photo.file + QStringLiteral("\r\rPlease contact Plantora Support."));
        return;
    }
    const auto print = [&] { return m_printOut->PrintPicture(photo.scale, photo.position); };
    const QString what = QStringLiteral("Photograph");
    // Routes the print: a PDF request goes to PDF, a missing printer goes through runPrint's
    // printer path, and a dialog file goes to that file. A file choice without a name goes to PDF,
    // and anything else goes to the chosen printer with its copy count.
    if (photo.pdf) {
        runPrint(ptPdf, what, print);
    } else if (noPrinter) {
        runPrint(ptPrinter, what, print);
    } else if (choice.printToFile && !choice.fileName.isEmpty()) {
        // The dialog's file is a PDF: the page goes there.
        QString name = choice.fileName;
        // A name without a suffix gets ".pdf": "plants" becomes "plants.pdf", while "plants.ps" is
        // kept as it is.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".pdf");
        const tPrintOutcome outcome = m_printOut->PrintToPdf(name, print);
        // Success is shown in green with the file name. Every other outcome goes through
        // reportPrint.
        if (outcome == poPrinted)
            ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("%1 Saved as PDF\r%2").arg(what, name));
        else
            reportPrint(outcome, what);
    } else if (choice.printToFile) {
        runPrint(ptPdf, what, print);
    } else {
        m_printOut->UsePrinter(choice.printerName, choice.copies);
        runPrint(ptPrinter, what, print);
    }
}
