#include "gui/photos/PhotoForm.h"

#include "core/base/Prompts.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoInfoText.h"
#include "core/photos/PhotoNames.h"
#include "core/shell/PrefsStore.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/photos/PhotoLoader.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("PhotoSettings");
constexpr int kBevel = 2; // each of the two bevels

struct tScheme {
    int tag;
    const char *caption;
    std::uint32_t high, low;
};
const tScheme kSchemes[] = {
    {0, "None", 0, 0},           {1, "Metal", 0xF0F0F0, 0xB0B0B0},  {2, "Pine", 0xD0F0F0, 0x80D0E0},
    {3, "Walnut", 0x206090, 0x003366}, {4, "Blue", 0xD85300, 0x783300}, {5, "Aqua", 0xE0E000, 0x909000},
    {6, "Green", 0x00A000, 0x006000}, {7, "Yellow", 0x00F0F0, 0x00A0A0}, {8, "Red", 0x0000B0, 0x000070},
    {9, "Fuchsia", 0xD000D0, 0x800080}, {10, "Light Grey", 0xA8A8A8, 0x777777}, {11, "Dark Grey", 0x606060, 0x303030},
    {12, "Dark", 0x1A1A1A, 0x000000}, {13, "Title Bar", 0, 0}, {19, "User", 0, 0},
};

// $BBGGRR to a colour.
QColor bgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t scaled(std::uint32_t c, int percent)
{
    if (percent < 0)
        return c;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ch = std::min(255, static_cast<int>(((c >> shift) & 0xFF) * percent / 100));
        out |= static_cast<std::uint32_t>(ch) << shift;
    }
    return out;
}

} // namespace

// --- TPhotoDialog -----------------------------------------------------------------

TPhotoDialog::TPhotoDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PhotoDialog"));
    setWindowTitle(QStringLiteral("Select Photo Types"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PhotoTypesList"));
    for (QChar c : kAllPhotoTypes) {
        const QString meaning = PhotoTypeMeaning(c);
        auto *item = new QListWidgetItem(meaning.isEmpty() ? QString(c) : meaning, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto add = [this](const QString &caption, const std::function<void()> &f) {
        auto *a = new QAction(caption, m_list);
        connect(a, &QAction::triggered, this, f);
        m_list->addAction(a);
    };
    add(QStringLiteral("Select All"), [this] { SetChecked(kAllPhotoTypes); });
    add(QStringLiteral("Clear All"), [this] { SetChecked(QString()); });
    add(QStringLiteral("Complement All"), [this] {
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *it = m_list->item(i);
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    add(QStringLiteral("Select Valid Only"), [this] { SelectValidOnly(); });
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("Note: ALL CLEARED Disables Mask Test"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TPhotoDialog::SetChecked(const QString &letters)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(letters.contains(kAllPhotoTypes.at(i)) ? Qt::Checked : Qt::Unchecked);
}

QString TPhotoDialog::Checked() const
{
    QString out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out += kAllPhotoTypes.at(i);
    return out;
}

void TPhotoDialog::SelectValidOnly()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(m_list->item(i)->text().contains(QLatin1Char('=')) ? Qt::Checked
                                                                                           : Qt::Unchecked);
}

QString TPhotoDialog::Execute(const QString &input)
{
    SetChecked(CleanPhotoLetters(input));
    return exec() == QDialog::Accepted ? Checked() : input;
}

// --- TImageFrame ------------------------------------------------------------------

TImageFrame::TImageFrame(TPhotoLoader *loader, int side, QWidget *parent)
    : QFrame(parent), m_loader(loader), m_side(side)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setFixedSize(side + 8, side + 8);
    m_image = new QLabel(this);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setGeometry(4, 4, side, side);
    m_marker = new QLabel(QStringLiteral("*"), this);
    m_marker->setStyleSheet(QStringLiteral("background: yellow; color: black; font-weight: bold; padding: 0 2px;"));
    m_marker->move(5, 5);
    m_marker->hide();
    ClearImage();
}

void TImageFrame::InsertImage(bool findThumb, const QString &imageName, int number)
{
    m_number = number;
    m_name = imageName;
    m_base = m_name.endsWith(QLatin1Char('*'));
    if (m_base)
        m_name.chop(1);
    if (!QFileInfo::exists(m_name)) {
        m_image->clear();
        hide();
        return;
    }
    QString source = m_name;
    if (findThumb && QFileInfo::exists(ThumbnailName(m_name)))
        source = ThumbnailName(m_name);
    const tPhotoImage img = m_loader->LoadNow(source, QSize(m_side, m_side));
    m_image->setText(img.ok() ? QString() : QStringLiteral("?"));
    if (img.ok())
        m_image->setPixmap(QPixmap::fromImage(
            img.image.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_marker->setVisible(m_base);
    m_marker->raise();
    show();
}

void TImageFrame::InsertImageHint(const QString &text)
{
    if (!QFileInfo::exists(m_name)) {
        setToolTip(text);
        return;
    }
    setToolTip(QString::asprintf("[%d] PhotoName: ", m_number + 1) + PhotoFileOnly(m_name) +
               (m_base ? QStringLiteral("*") : QString()) + QLatin1Char('\n') + text);
}

void TImageFrame::ClearImage()
{
    m_image->clear();
    m_image->setText(QStringLiteral("No Photo"));
    m_marker->hide();
    m_name.clear();
    hide();
}

// --- TPhotoForm -------------------------------------------------------------------

TPhotoForm::TPhotoForm(TPrompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window), m_prompts(prompts)
{
    setObjectName(QStringLiteral("PhotoForm"));
    setWindowTitle(QStringLiteral("Photographs"));
    m_loader = new TPhotoLoader(this);
    connect(m_loader, &TPhotoLoader::Loaded, this, &TPhotoForm::loaded);
    m_info = new TPhotoInfo(m_loader, this);
    m_typesDialog = new TPhotoDialog(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PhotoToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("NamePanel"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setTextFormat(Qt::PlainText);
    layout->addWidget(m_name);
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("PhotoImage"));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->installEventFilter(this);
    m_photo->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(m_photo, 1);
    m_pause = new QLabel(QStringLiteral("||"), m_photo);
    m_pause->setObjectName(QStringLiteral("PauseMarker"));
    m_pause->setStyleSheet(QStringLiteral("background: rgba(0,0,0,140); color: white; padding: 1px 4px;"));
    m_pause->setToolTip(QStringLiteral("Click to pause or resume the cycle"));
    m_pause->installEventFilter(this);
    m_pause->hide();
    m_marker = new QLabel(QStringLiteral("*"), m_photo);
    m_marker->setObjectName(QStringLiteral("RelatedMarker"));
    m_marker->setStyleSheet(QStringLiteral("background: yellow; color: black; font-weight: bold; padding: 0 3px;"));
    m_marker->move(6, 6);
    m_marker->hide();
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_status);
        l->setObjectName(QStringLiteral("PhotoStatus%1").arg(i));
        m_status->addWidget(l, i == 3 ? 1 : 0);
        m_panels << l;
    }
    layout->addWidget(m_status);

    buildMenus();
    m_cycle.setInterval(m_cycleRate * 1000);
    connect(&m_cycle, &QTimer::timeout, this, &TPhotoForm::AutoCycleTick);
    SetStayOnTopStatus(m_onTop);
    applySizeCaptions();
    updateStepping();
}

TPhotoForm::~TPhotoForm() { m_loader->WaitForDone(); }

QAction *TPhotoForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

void TPhotoForm::buildMenus()
{
    QMenu *photos = m_menuBar->addMenu(QStringLiteral("&Photos"));
    connect(addAction(photos, QStringLiteral("Next Photo"), QStringLiteral("NextPhoto1")), &QAction::triggered, this,
            &TPhotoForm::ShowNextPhoto);
    connect(addAction(photos, QStringLiteral("Previous Photo"), QStringLiteral("PrevPhoto1")), &QAction::triggered,
            this, &TPhotoForm::ShowPreviousPhoto);
    QAction *cycle = addAction(photos, QStringLiteral("Auto Cycle Photos"), QStringLiteral("AutoCycle1"));
    cycle->setCheckable(true);
    connect(cycle, &QAction::triggered, this, &TPhotoForm::SetAutoCycleStatus);
    QAction *random = addAction(photos, QStringLiteral("Random Photo Order"), QStringLiteral("RandomOrder1"));
    random->setCheckable(true);
    connect(random, &QAction::toggled, this, &TPhotoForm::SetRandomOrder);
    QAction *focused =
        addAction(photos, QStringLiteral("Auto Cycle Only when Focused"), QStringLiteral("AutoCycleFocused1"));
    focused->setCheckable(true);
    focused->setChecked(m_cycleFocused);
    connect(focused, &QAction::toggled, this, [this](bool on) { m_cycleFocused = on; });
    connect(addAction(photos, QString(), QStringLiteral("AutoCycleRate1")), &QAction::triggered, this, [this] {
        tSliderRequest r;
        r.caption = QStringLiteral("Auto Cycle Rate");
        r.prompt = QStringLiteral("Enter Auto Cycle Rate (1..20) Seconds");
        r.minimum = 1;
        r.maximum = 20;
        r.unit = QStringLiteral("Seconds");
        r.presets = {2, 3, 5, 8, 10, 15, 20};
        int v = m_cycleRate;
        if (m_prompts.SliderQuery(r, v))
            SetAutoCycleRate(v);
    });
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Photo Information"), QStringLiteral("PhotoInformation1"), "Ctrl+I"),
            &QAction::triggered, this, &TPhotoForm::PhotoInformation);
    connect(addAction(photos, QStringLiteral("Copy Image to Clipboard"), QStringLiteral("CopyImage1")),
            &QAction::triggered, this, &TPhotoForm::CopyImageToClipboard);
    connect(addAction(photos, QStringLiteral("Copy Image Filename to Clipboard"), QStringLiteral("CopyFileName1")),
            &QAction::triggered, this, &TPhotoForm::CopyFileNameToClipboard);
    connect(addAction(photos, QStringLiteral("Print Photograph"), QStringLiteral("Printing1")), &QAction::triggered,
            this, &TPhotoForm::PrintPhotograph);
    connect(addAction(photos, QStringLiteral("Edit Image Direct"), QStringLiteral("EditImage1")), &QAction::triggered,
            this, [this] {
                if (m_currentFile.isEmpty())
                    return;
                if (m_prompts.Warning(QStringLiteral("Direct editing of an Plantora image is DANGEROUS!\rYou must take "
                                                     "full responsibility for your actions.\r\rDo you REALLY wish to "
                                                     "proceed?"),
                                      kYesNo) == mbYes &&
                    OpenExternally)
                    OpenExternally(m_currentFile);
            });
    connect(addAction(photos, QStringLiteral("Select Photo Types..."), QStringLiteral("PhotoTypes1")),
            &QAction::triggered, this, &TPhotoForm::SelectPhotoTypes);
    photos->addSeparator();
    connect(addAction(photos, QStringLiteral("Close"), QStringLiteral("ClosePhoto1")), &QAction::triggered, this,
            &TPhotoForm::HidePhotoForm);

    QMenu *sizes = m_menuBar->addMenu(QStringLiteral("&Sizes"));
    QAction *autoSize = addAction(sizes, QStringLiteral("AutoSize"), QStringLiteral("AutoSize1"));
    autoSize->setCheckable(true);
    connect(autoSize, &QAction::triggered, this, &TPhotoForm::SetAutoSize);
    const struct {
        const char *caption, *name;
        double factor;
    } steps[] = {{"Size +50%", "SizeUp50", 1.5},
                 {"Size +10%", "SizeUp10", 1.1},
                 {"Size -10%", "SizeDown10", 1 / 1.1},
                 {"Size -33%", "SizeDown33", 1 / 1.5}};
    for (const auto &s : steps) {
        const double f = s.factor;
        connect(addAction(sizes, QLatin1String(s.caption), QLatin1String(s.name)), &QAction::triggered, this,
                [this, f] { SizeStep(f); });
    }
    QAction *fill = addAction(sizes, QStringLiteral("Asymmetric Border Fill"), QStringLiteral("BorderFill1"));
    fill->setCheckable(true);
    connect(fill, &QAction::triggered, this, &TPhotoForm::SetBorderFillStatus);
    QAction *onTop = addAction(sizes, QStringLiteral("Stay On Top"), QStringLiteral("OnTop1"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, &TPhotoForm::SetStayOnTopStatus);

    QMenu *frames = m_menuBar->addMenu(QStringLiteral("&Frames"));
    auto *group = new QActionGroup(this);
    for (const tScheme &s : kSchemes) {
        QAction *a = addAction(frames, QLatin1String(s.caption), QStringLiteral("Frame%1").arg(s.tag));
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setVisible(s.tag != 19 || m_userHigh != 0 || m_userLow != 0);
        const int tag = s.tag;
        connect(a, &QAction::triggered, this, [this, tag] { SetPhotoFrameScheme(tag); });
    }

    // Tool bar and the picture's own menu.
    m_toolBar->addAction(Action(QStringLiteral("PrevPhoto1")));
    m_toolBar->addAction(Action(QStringLiteral("NextPhoto1")));
    m_toolBar->addAction(cycle);
    m_toolBar->addAction(autoSize);
    QAction *quick = addAction(nullptr, QStringLiteral("400px"), QStringLiteral("QuickSize1"));
    connect(quick, &QAction::triggered, this, [this] {
        if (m_size.autoSize)
            SetAutoRatio(50);
        else
            SetFixedSize(400);
    });
    m_toolBar->addAction(quick);
    m_toolBar->addAction(Action(QStringLiteral("PhotoInformation1")));
    for (const char *name : {"NextPhoto1", "PrevPhoto1", "PhotoInformation1", "CopyImage1", "CopyFileName1",
                             "Printing1", "SizeUp10", "SizeDown10"})
        m_photo->addAction(Action(QLatin1String(name)));
    Action(QStringLiteral("NextPhoto1"))->setText(QStringLiteral("Next Photo"));
}

void TPhotoForm::applySizeCaptions()
{
    Action(QStringLiteral("AutoSize1"))->setChecked(m_size.autoSize);
    Action(QStringLiteral("BorderFill1"))->setChecked(m_size.borderFill);
    Action(QStringLiteral("OnTop1"))->setChecked(m_onTop);
    Action(QStringLiteral("AutoCycle1"))->setChecked(m_autoCycle);
    Action(QStringLiteral("AutoCycleRate1"))->setText(QStringLiteral("Auto Cycle Rate (%1 secs)...").arg(m_cycleRate));
    QAction *quick = Action(QStringLiteral("QuickSize1"));
    quick->setText(m_size.autoSize ? QStringLiteral("50%") : QStringLiteral("400px"));
    quick->setToolTip(m_size.autoSize ? QStringLiteral("Restore to 50%\r(Right-click 100%)")
                                      : QStringLiteral("Restore to 400px\r(Right-click 800px)"));
    if (QAction *f = Action(QStringLiteral("Frame%1").arg(m_scheme)))
        f->setChecked(true);
}

void TPhotoForm::updateStepping()
{
    const bool many = m_list.Count() >= 2;
    for (const char *name : {"NextPhoto1", "PrevPhoto1", "AutoCycle1"})
        Action(QLatin1String(name))->setVisible(many);
    const bool shown = !m_currentFile.isEmpty() && !m_image.isNull();
    for (const char *name : {"Printing1", "CopyImage1", "CopyFileName1", "EditImage1"})
        Action(QLatin1String(name))->setEnabled(shown);
}

void TPhotoForm::ShowPlantPhotos(int plantNo, bool showNow)
{
    log(QString::asprintf("p ShowPlantPhotos; PlantNo %d", plantNo));
    m_info->CloseInfoDialog();
    hide();
    m_waiting = 0;
    m_plantNo = plantNo;
    m_list = {};
    m_currentFile.clear();
    m_image = QImage();
    m_index = 0;
    if (plantNo == 0) {
        updateStepping();
        return;
    }
    m_plantName = PlantName ? PlantName(plantNo) : QString();
    m_panels[1]->setText(QString::asprintf("Plant %d", plantNo));
    m_panels[3]->setText(QStringLiteral("No Photographs"));
    if (Plants)
        m_list = m_sources.SearchPhotoFolders(Plants(), plantNo);
    log(QString::asprintf("p ShowPlantPhotos; Main %d; User %d", static_cast<int>(m_list.main.size()),
                          static_cast<int>(m_list.user.size())));
    const int total = m_list.Count();
    if (m_random && total > 0)
        m_index = QRandomGenerator::global()->bounded(total);
    setWindowTitle(total > 0 ? QStringLiteral("%1 (%2 photo%3)").arg(m_plantName).arg(total).arg(total == 1 ? "" : "s")
                             : m_plantName);
    m_name->setText(m_plantName);
    updateStepping();
    if (showNow)
        ShowCurrentPhoto();
}

QString TPhotoForm::CourtesyHint(const QString &file) const
{
    const QStringList c = GetCourtesy(file);
    QString hint;
    if (!c.isEmpty() && c.first() != kNoCourtesy)
        hint = QStringLiteral("Photo courtesy of ") + c.join(QLatin1Char('\n'));
    return hint + QStringLiteral("\n\nRight-Click, select \"Photo Information\" for more details.");
}

void TPhotoForm::ShowCurrentPhoto()
{
    m_info->CloseInfoDialog();
    m_cycle.stop();
    const int total = m_list.Count();
    if (total == 0) {
        m_photo->clear();
        m_image = QImage();
        m_currentFile.clear();
        m_panels[0]->setText(QStringLiteral("---"));
        updateStepping();
        resize(200, 200 + m_menuBar->sizeHint().height() + m_toolBar->sizeHint().height() +
                        m_status->sizeHint().height());
        if (m_alwaysShow)
            ShowPhotoForm();
        return;
    }
    m_index = std::clamp(m_index, 0, total - 1);
    const QString file = m_list.At(m_index);
    const QSize box = m_size.autoSize ? QSize(kMaxPhotoSize, kMaxPhotoSize) : QSize(m_size.fixedSize, m_size.fixedSize);
    m_waitingIndex = m_index;
    m_waiting = 0; // a cached picture answers inside Request
    const quint64 ticket = m_loader->Request(file, box);
    if (m_waitingIndex >= 0) // not answered from the cache
        m_waiting = ticket;
}

void TPhotoForm::loaded(quint64 ticket, const QString &file, const tPhotoImage &img)
{
    // Only the newest request counts: a photo stepped past is not shown.
    if (m_waitingIndex < 0 || (m_waiting != 0 && ticket != m_waiting) || file != m_list.At(m_waitingIndex))
        return;
    m_waiting = 0;
    const int index = m_waitingIndex;
    m_waitingIndex = -1;
    // The cycle goes on as the menu says, whatever came of this photo.
    struct tRestore {
        TPhotoForm *form;
        ~tRestore()
        {
            if (form->m_autoCycle && form->isVisible())
                form->m_cycle.start();
        }
    } restore{this};
    if (!img.ok()) {
        log(QStringLiteral("p ShowCurrentPhoto; ") + img.error);
        m_prompts.Error(QStringLiteral("PE001: Error detected trying to load photo:\r(Probably corrupt file shown "
                                       "here)\r") +
                            file + QStringLiteral("\r\rPlease contact Plantora Support."),
                        Btn(mbOK));
        return;
    }
    m_index = index;
    m_currentFile = file;
    const QString number = QString::asprintf("%05d", m_plantNo);
    m_related = PhotoFileOnly(file).contains(number) ? QString() : QStringLiteral("*");
    m_courtesy = GetCourtesy(file);
    m_picture = img.original;
    const tPhotoLayout layout = PhotoLayout(m_picture, m_size);
    m_image = img.image.size() == layout.image
                  ? img.image
                  : img.image.scaled(layout.image, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The area with its border strips and the frame's two bevels.
    const int bevel = m_scheme == 0 ? 0 : 2 * kBevel;
    QImage canvas(layout.area + QSize(2 * bevel, 2 * bevel), QImage::Format_RGB32);
    std::uint32_t high = 0, low = 0;
    GetPhotoFramecolours(high, low);
    canvas.fill(bgr(low));
    {
        QPainter p(&canvas);
        if (bevel > 0) {
            p.fillRect(canvas.rect(), bgr(high));
            p.fillRect(canvas.rect().adjusted(kBevel, kBevel, -kBevel, -kBevel), bgr(low));
        }
        p.fillRect(QRect(QPoint(bevel, bevel), layout.area), palette().window());
        const QPoint at = layout.vertical ? QPoint(bevel, bevel + layout.before) : QPoint(bevel + layout.before, bevel);
        p.drawImage(at, m_image);
    }
    m_photo->setPixmap(QPixmap::fromImage(canvas));
    m_photo->setFixedSize(canvas.size());
    m_photo->setToolTip(CourtesyHint(file));

    const int total = m_list.Count();
    m_panels[2]->setText(QString::asprintf("%d/%d", m_index + 1, total));
    m_panels[3]->setText(PhotoFileOnly(file) + m_related);
    m_panels[1]->setText(QString::asprintf("Plant %d", m_plantNo));
    m_panels[0]->setText(m_size.autoSize ? QString::asprintf("%d%%", static_cast<int>(std::lround(
                                                                          100.0 * layout.image.width() / m_picture.width())))
                                         : QString::asprintf("%dpx", canvas.width()));
    QString name = m_plantName;
    m_name->setText(name.replace(QLatin1String("&"), QLatin1String("&&")) +
                    (m_related.isEmpty() ? QString() : QStringLiteral(" *")));
    m_name->setToolTip(file);
    m_marker->setVisible(!m_related.isEmpty());
    m_pause->setVisible(m_autoCycle);
    m_pause->move(canvas.width() - m_pause->sizeHint().width() - 6, 6);
    m_pause->raise();
    m_marker->raise();
    updateStepping();
    adjustSize();
    ShowPhotoForm();
    // Inside the desktop: left, top, right, bottom in that order.
    if (QScreen *s = screen()) {
        const QRect desk = s->availableGeometry();
        QRect r = frameGeometry();
        if (r.left() < desk.left())
            r.moveLeft(desk.left());
        if (r.top() < desk.top())
            r.moveTop(desk.top());
        if (r.right() > desk.right())
            r.moveRight(desk.right());
        if (r.bottom() > desk.bottom())
            r.moveBottom(desk.bottom());
        if (r.topLeft() != frameGeometry().topLeft())
            move(r.topLeft());
    }
    if (NewPhotoLoaded)
        NewPhotoLoaded(m_index, file);
    log(QString::asprintf("p ShowCurrentPhoto; Image #%d loaded in PhotoForm", m_index));
}

void TPhotoForm::SetCurrentPhoto(int which)
{
    if (which < 0 || which >= m_list.Count())
        return;
    m_index = which;
}

void TPhotoForm::ShowNextPhoto()
{
    if (m_list.Count() < 2)
        return;
    m_index = (m_index + 1) % m_list.Count();
    ShowCurrentPhoto();
}

void TPhotoForm::ShowPreviousPhoto()
{
    if (m_list.Count() < 2)
        return;
    m_index = (m_index + m_list.Count() - 1) % m_list.Count();
    ShowCurrentPhoto();
}

void TPhotoForm::GetPhotoCounts(int plantNo, int &main, int &total, int &user) const
{
    main = total = user = 0;
    if (plantNo != m_plantNo)
        return;
    main = static_cast<int>(m_list.main.size());
    user = static_cast<int>(m_list.user.size());
    total = main + user;
}

void TPhotoForm::ShowPhotoForm()
{
    if (!isVisible())
        show();
    raise();
}

void TPhotoForm::HidePhotoForm()
{
    hide();
    m_info->CloseInfoDialog();
}

void TPhotoForm::hideEvent(QHideEvent *event)
{
    m_cycle.stop();
    QWidget::hideEvent(event);
}

void TPhotoForm::SetFixedSize(int pixels)
{
    m_size.fixedSize = std::clamp(pixels, kMinPhotoSize, kMaxPhotoSize);
    m_size.autoSize = false;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoSize(bool on)
{
    m_size.autoSize = on;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoRatio(int percent)
{
    if (percent < 10 || percent > 300)
        return;
    m_size.ratio = percent;
    m_size.autoSize = true;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetMaxAutoSize(int pixels) { m_size.maxAuto = std::clamp(pixels, kMinPhotoSize, kMaxPhotoSize); }

void TPhotoForm::SizeStep(double factor)
{
    const int frame = frameGeometry().height() - geometry().height() + m_menuBar->height() + m_toolBar->height() +
                      m_name->height() + m_status->height();
    const int hmax = PhotoHmax(screen() ? screen()->availableGeometry().height() : 1080, frame);
    QString message;
    if (m_size.autoSize) {
        const int side = std::max(m_picture.width(), m_picture.height());
        m_size.ratio = StepAutoRatio(m_size.ratio, factor, side, hmax, message);
    } else {
        const int shown = std::max(m_image.width(), m_image.height());
        m_size.fixedSize = StepFixedSize(shown > 0 ? shown : m_size.fixedSize, factor, hmax, message);
    }
    if (!message.isEmpty() && Advisory)
        Advisory(message);
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetAutoCycleRate(int seconds)
{
    m_cycleRate = std::clamp(seconds, 1, 20);
    m_cycle.setInterval(m_cycleRate * 1000);
    applySizeCaptions();
}

void TPhotoForm::SetAutoCycleStatus(bool on)
{
    m_autoCycle = on;
    applySizeCaptions();
    m_pause->setVisible(on && !m_currentFile.isEmpty());
    if (on && isVisible())
        m_cycle.start();
    else
        m_cycle.stop();
}

void TPhotoForm::AutoCycleTick()
{
    if (!isVisible() || m_list.Count() < 2)
        return;
    if (m_cycleFocused && !isActiveWindow())
        return;
    if (m_random) {
        int next = m_index;
        while (next == m_index)
            next = QRandomGenerator::global()->bounded(m_list.Count());
        m_index = next;
        ShowCurrentPhoto();
    } else {
        ShowNextPhoto();
    }
}

void TPhotoForm::SetStayOnTopStatus(bool on)
{
    m_onTop = on;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
    if (QAction *a = Action(QStringLiteral("OnTop1")))
        a->setChecked(on);
}

void TPhotoForm::SetBorderFillStatus(bool on)
{
    m_size.borderFill = on;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::SetPhotoFrameScheme(int tag)
{
    m_scheme = tag;
    if (tag == 19 && m_userHigh == 0 && m_userLow == 0)
        m_scheme = 0;
    bool known = false;
    for (const tScheme &s : kSchemes)
        known = known || s.tag == m_scheme;
    if (!known)
        m_scheme = 0;
    applySizeCaptions();
    if (!m_currentFile.isEmpty())
        ShowCurrentPhoto();
}

void TPhotoForm::GetPhotoFramecolours(std::uint32_t &high, std::uint32_t &low) const
{
    high = 0x606060;
    low = 0;
    for (const tScheme &s : kSchemes)
        if (s.tag == m_scheme && m_scheme != 0) {
            high = s.high;
            low = s.low;
        }
    if (m_scheme == 13) {
        const QColor c = palette().highlight().color();
        high = static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
        low = scaled(high, m_frameLoPC);
    } else if (m_scheme == 19) {
        high = m_userHigh;
        low = m_userLow;
    }
}

QString TPhotoForm::PhotoInfoText() const
{
    if (m_currentFile.isEmpty() || m_image.isNull())
        return QString();
    tPhotoInfoSource s;
    s.plantNo = m_plantNo;
    s.plantName = m_plantName;
    s.filePlantNo = PhotoPlantNumber(m_currentFile);
    s.filePlantName = PlantName ? PlantName(s.filePlantNo) : QString();
    s.courtesy = m_courtesy;
    s.width = m_picture.width();
    s.height = m_picture.height();
    s.shownWidth = m_image.width();
    s.shownHeight = m_image.height();
    s.file = m_currentFile;
    const QFileInfo info(m_currentFile);
    s.modified = info.lastModified();
    s.bytes = info.size();
    return BuildPhotoInfoText(s);
}

void TPhotoForm::PhotoInformation()
{
    const QString text = PhotoInfoText();
    if (text.isEmpty()) {
        m_prompts.Information(QStringLiteral("SORRY: No photographs yet available for this species!\r\r") +
                              m_photo->toolTip());
        return;
    }
    m_info->InfoDialog(text);
}

void TPhotoForm::CopyImageToClipboard()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void TPhotoForm::CopyFileNameToClipboard()
{
    if (!m_currentFile.isEmpty())
        QGuiApplication::clipboard()->setText(m_currentFile);
}

void TPhotoForm::SelectPhotoTypes()
{
    if (Advisory)
        Advisory(QStringLiteral("Test Only: Not Fully Implemented!"));
    m_sources.SetTypeMask(m_typesDialog->Execute(m_sources.TypeMask()));
}

void TPhotoForm::PrintPhotograph()
{
    if (m_currentFile.isEmpty() || m_image.isNull() || !PrintPhoto)
        return;
    const QStringList c = m_courtesy;
    QString courtesy;
    if (!c.isEmpty() && c.first() != kNoCourtesy)
        courtesy = QStringLiteral("Photo courtesy of ") + c.join(QLatin1Char('\n'));
    PrintPhoto(m_currentFile, m_plantNo, m_plantName, m_related, courtesy);
}

void TPhotoForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right: ShowNextPhoto(); return;
    case Qt::Key_Left: ShowPreviousPhoto(); return;
    case Qt::Key_Up: SizeStep(1.05); return;
    case Qt::Key_Down: SizeStep(1 / 1.05); return;
    case Qt::Key_Escape: HidePhotoForm(); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool TPhotoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_photo && event->type() == QEvent::MouseButtonDblClick) {
        ShowNextPhoto();
        return true;
    }
    if (watched == m_pause && event->type() == QEvent::MouseButtonRelease) {
        if (m_cycle.isActive())
            m_cycle.stop();
        else if (m_autoCycle)
            m_cycle.start();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- preferences -----------------------------------------------------------------

void TPhotoForm::GetPreferences(const TPrefsStore &st)
{
    m_size.fixedSize = std::clamp(st.ReadInteger(kSection, QStringLiteral("PhotoSize"), 400), kMinPhotoSize, kMaxPhotoSize);
    const int ratio = st.ReadInteger(kSection, QStringLiteral("PhotoRatio"), 100);
    m_size.ratio = ratio >= 10 && ratio <= 300 ? ratio : 100;
    m_size.maxAuto = std::clamp(st.ReadInteger(kSection, QStringLiteral("MaxAutoSize"), 1000), kMinPhotoSize, kMaxPhotoSize);
    m_size.autoSize = st.ReadBool(kSection, QStringLiteral("PhotoAutoSize"), false);
    m_size.borderFill = st.ReadBool(kSection, QStringLiteral("BorderFill"), true);
    SetStayOnTopStatus(st.ReadBool(kSection, QStringLiteral("OnTop"), true));
    const int base = st.ReadInteger(kSection, QStringLiteral("BasePhotosMode"), 2);
    m_sources.SetBasePhotos(base >= 0 && base <= 2 ? static_cast<tBasePhotos>(base) : bpNoOther);
    SetAutoCycleRate(st.ReadInteger(kSection, QStringLiteral("AutoCycleRate"), 3));
    m_autoCycle = st.ReadBool(kSection, QStringLiteral("AutoCycle"), false);
    m_cycleFocused = st.ReadBool(kSection, QStringLiteral("AutoCycleFocused"), true);
    Action(QStringLiteral("AutoCycleFocused1"))->setChecked(m_cycleFocused);
    m_localLog = st.ReadBool(kSection, QStringLiteral("LocalLog"), true);
    bool ok = false;
    m_userHigh = st.ReadString(kSection, QStringLiteral("UserFrameHigh"), QStringLiteral("0")).toUInt(&ok, 16);
    m_userLow = st.ReadString(kSection, QStringLiteral("UserFrameLow"), QStringLiteral("0")).toUInt(&ok, 16);
    m_frameLoPC = st.ReadInteger(kSection, QStringLiteral("FrameLoPC"), 50);
    m_sources.SetPhotoOrder(st.ReadString(kSection, QStringLiteral("PhotoOrder"), kDefaultPhotoOrder));
    SetPhotoFrameScheme(st.ReadInteger(kSection, QStringLiteral("FrameScheme"), 4));
    if (QAction *user = Action(QStringLiteral("Frame19")))
        user->setVisible(m_userHigh != 0 || m_userLow != 0);
    applySizeCaptions();
}

void TPhotoForm::SavePreferences(TPrefsStore &st) const
{
    st.WriteInteger(kSection, QStringLiteral("PhotoSize"), m_size.fixedSize);
    st.WriteInteger(kSection, QStringLiteral("PhotoRatio"), m_size.ratio);
    st.WriteInteger(kSection, QStringLiteral("MaxAutoSize"), m_size.maxAuto);
    st.WriteBool(kSection, QStringLiteral("PhotoAutoSize"), m_size.autoSize);
    st.WriteBool(kSection, QStringLiteral("BorderFill"), m_size.borderFill);
    st.WriteBool(kSection, QStringLiteral("OnTop"), m_onTop);
    st.WriteInteger(kSection, QStringLiteral("BasePhotosMode"), m_sources.GetBasePhotosMode());
    st.WriteInteger(kSection, QStringLiteral("AutoCycleRate"), m_cycleRate);
    st.WriteBool(kSection, QStringLiteral("AutoCycle"), m_autoCycle);
    st.WriteBool(kSection, QStringLiteral("AutoCycleFocused"), m_cycleFocused);
    st.WriteBool(kSection, QStringLiteral("LocalLog"), m_localLog);
    st.WriteString(kSection, QStringLiteral("UserFrameHigh"), QString::number(m_userHigh, 16).toUpper());
    st.WriteString(kSection, QStringLiteral("UserFrameLow"), QString::number(m_userLow, 16).toUpper());
    st.WriteInteger(kSection, QStringLiteral("FrameScheme"), m_scheme);
    st.WriteInteger(kSection, QStringLiteral("FrameLoPC"), m_frameLoPC);
    st.WriteString(kSection, QStringLiteral("PhotoOrder"), m_sources.PhotoOrder());
    st.WriteInteger(kSection, QStringLiteral("PhotoX"), x());
    st.WriteInteger(kSection, QStringLiteral("PhotoY"), y());
    st.WriteInteger(kSection, QStringLiteral("PhotoW"), width());
    st.WriteInteger(kSection, QStringLiteral("PhotoH"), height());
}

void TPhotoForm::RestoreDefaults()
{
    m_size = tPhotoSizeSettings{};
    m_cycleRate = 3;
    m_autoCycle = false;
    m_cycleFocused = true;
    m_localLog = true;
    m_scheme = 4;
    m_frameLoPC = 50;
    m_alwaysShow = false;
    m_sources.SetPhotoOrder(kDefaultPhotoOrder);
    m_sources.SetBasePhotos(bpNoOther);
    SetStayOnTopStatus(true);
    applySizeCaptions();
}
