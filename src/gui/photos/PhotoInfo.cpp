/*
 * Shows the details of one photo in a small stay-on-top tool window: InfoDialog parses the info
 * string into fields and fills three stacked panels (plant names, up to six web or email rows,
 * file facts) plus a timeout bar, then sizes the window to the widest text. Once shown, a 55 ms
 * timer fills the bar and, when it reaches kPhotoInfoSteps, starts a 50 ms fade that lowers the
 * opacity and finally hides the window. Escape, the close button, CloseInfoDialog and the timeout
 * all go through startFade. Clicks on the bar and on the row values arrive through eventFilter:
 * the bar pauses or resumes the countdown, and a row hands its link to WebCall or MailCall.
 */
#include "gui/photos/PhotoInfo.h"
#include "core/help/HelpContexts.h"

#include "core/photos/PhotoNames.h"
#include "core/web/Mail.h"
#include "gui/photos/PhotoLoader.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// Minimum window width; each panel is this wide unless the text needs more.
constexpr int kDesignWidth = 388;
// The name panel is kNameHeight tall plus 16 per extra line, so two extra lines give 169 + 16 + 32
// = 217. Web rows start at 16 and take 24 each.
constexpr int kNameHeight = 185, kWebRowTop = 16, kWebRowStep = 24, kInfoHeight = 158, kBarHeight = 18;
const QColor kLinkBlue(0, 0, 255);
const QColor kVisitedPurple(0xC0, 0x00, 0xC0);

// Colours a label's text through its palette; used to mark links blue, visited links purple and
// non-links in the normal text colour.
void setColour(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

// Builds every child at a fixed place once; InfoDialog only fills, shows or hides them and moves
// the panels.
TPhotoInfo::TPhotoInfo(TPhotoLoader *loader, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_loader(loader)
{
    setObjectName(QStringLiteral("PhotoInfo"));
    // Its own page, not the viewer's that it sits in.
    setProperty("helpContext", int(HelpContext::PhotoInformation));
    setWindowTitle(QStringLiteral("Photograph Information"));
    m_namePanel = new QWidget(this);
    m_webPanel = new QWidget(this);
    m_infoPanel = new QWidget(this);

    m_thumb = new QLabel(m_namePanel);
    m_thumb->setObjectName(QStringLiteral("InfoThumb"));
    m_thumb->setGeometry(8, 8, 100, 100);
    const QString plantHint = QStringLiteral("Photograph Plant Name\r\n(* indicates related plant)");
    m_plNo = label(m_namePanel, QStringLiteral("PlNoLabel"), 120, 24, plantHint);
    m_plant = label(m_namePanel, QStringLiteral("PlantLabel"), 120, 48, plantHint);
    m_altPlant = label(m_namePanel, QStringLiteral("AltPlantLabel"), 120, 72, plantHint);
    QFont small = m_altPlant->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_altPlant->setFont(small);
    m_relatedNote = label(m_namePanel, QStringLiteral("RelatedNote"), 120, 94);
    m_relatedNote->setText(QStringLiteral("(* Photograph is from this Related Plant Name)"));
    m_relatedNote->setFont(small);
    auto *bevel = new QFrame(m_namePanel);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setGeometry(0, 116, kDesignWidth, 4);
    label(m_namePanel, QStringLiteral("FromTitle"), 16, 124)->setText(QStringLiteral("From:"));
    m_from = label(m_namePanel, QStringLiteral("FromLabel"), 72, 124, QStringLiteral("Photograph Supplier/Originator"));
    m_extra = label(m_namePanel, QStringLiteral("ExtraLabel"), 72, 146, QStringLiteral("Extra Information"));

    // Six web/email rows are made up front and stay hidden until InfoDialog fills them.
    for (int i = 0; i < 6; ++i) {
        m_rowTitles << label(m_webPanel, QStringLiteral("WebTitle%1").arg(i), 16, kWebRowTop + i * kWebRowStep);
        QLabel *v = label(m_webPanel, QStringLiteral("WebValue%1").arg(i), 72, kWebRowTop + i * kWebRowStep);
        v->setCursor(Qt::PointingHandCursor);
        // Lets a mouse release on a value reach eventFilter, which turns it into WebEmailClick.
        v->installEventFilter(this);
        m_rowValues << v;
        m_rowKinds << irWeb;
    }

    // Tops of the six info rows; the size and image values share the first two with their A/R
    // columns at x 212 and 249.
    const int tops[] = {16, 40, 63, 87, 111, 135};
    const char *titles[] = {"Photo:", "Image:", "Path:", "File:", "Date:", "Size:"};
    for (int i = 0; i < 6; ++i)
        label(m_infoPanel, QStringLiteral("InfoTitle%1").arg(i), 16, tops[i])->setText(QLatin1String(titles[i]));
    m_size = label(m_infoPanel, QStringLiteral("SizeLabel"), 72, tops[0], QStringLiteral("Original Photgraph Size"));
    m_image = label(m_infoPanel, QStringLiteral("ImageLabel"), 72, tops[1], QStringLiteral("Current Image Size"));
    m_sizeARTitle = label(m_infoPanel, QStringLiteral("SizeARTitle"), 212, tops[0]);
    m_imageARTitle = label(m_infoPanel, QStringLiteral("ImageARTitle"), 212, tops[1]);
    m_sizeARTitle->setText(QStringLiteral("A/R:"));
    m_imageARTitle->setText(QStringLiteral("A/R:"));
    m_sizeAR = label(m_infoPanel, QStringLiteral("SizeARLabel"), 249, tops[0], QStringLiteral("Original Photgraph Aspect Ratio"));
    m_imageAR = label(m_infoPanel, QStringLiteral("ImageARLabel"), 249, tops[1], QStringLiteral("Current Image Aspect Ratio"));
    m_path = label(m_infoPanel, QStringLiteral("PathLabel"), 72, tops[2], QStringLiteral("Folder for this Photograph"));
    m_file = label(m_infoPanel, QStringLiteral("FileLabel"), 72, tops[3], QStringLiteral("Photograph Filename"));
    m_date = label(m_infoPanel, QStringLiteral("DateLabel"), 72, tops[4], QStringLiteral("File Date and Time"));
    m_bytes = label(m_infoPanel, QStringLiteral("BytesLabel"), 72, tops[5], QStringLiteral("File Size"));

    // The bar counts timeout ticks from 0 to kPhotoInfoSteps; the filter turns a click on it into
    // PbarClick.
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("TimeoutBar"));
    m_bar->setToolTip(QStringLiteral("Click to Suspend/Resume Timeout"));
    m_bar->setRange(0, kPhotoInfoSteps);
    m_bar->setTextVisible(true);
    m_bar->installEventFilter(this);

    // The whole countdown lasts kPhotoInfoSteps × 55 ms.
    m_timeout.setInterval(55);
    connect(&m_timeout, &QTimer::timeout, this, &TPhotoInfo::timeoutTick);
    m_fade.setInterval(50);
    connect(&m_fade, &QTimer::timeout, this, &TPhotoInfo::fadeTick);
}

// Places a new label at (left, top) with its tooltip; its size is left for adjustSize once text is
// set.
QLabel *TPhotoInfo::label(QWidget *parent, const QString &name, int left, int top, const QString &hint)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->move(left, top);
    l->setToolTip(hint);
    return l;
}

void TPhotoInfo::InfoDialog(const QString &infoString)
{
    // The base sizes are taken on the first call only; a zero width marks them as unset.
    if (m_baseWidth == 0) {
        m_baseWidth = kDesignWidth;
        m_baseInfo = kInfoHeight;
        m_baseName = kNameHeight - 16;
    }
    // Stops a fade still running and restores full opacity, so new information brings a fading
    // window back.
    m_fade.stop();
    setWindowOpacity(1.0);
    m_extra->clear();
    // Visited purple from an earlier photo is reset to link blue.
    for (QLabel *v : m_rowValues) {
        v->clear();
        setColour(v, kLinkBlue);
    }
    m_rowsUsed = m_extraLines = 0;
    int widest = 0;
    const tPhotoInfoFields f = ParsePhotoInfoText(infoString);
    // Sets the text, fits the label to it and keeps the widest width seen for the window width.
    auto put = [&widest](QLabel *l, const QString &text) {
        l->setText(text);
        l->adjustSize();
        widest = std::max(widest, l->width());
    };
    put(m_plNo, f.plantNo);
    put(m_plant, f.plant);
    put(m_altPlant, f.ShowsAltPlant() ? f.AltPlantShown() : f.altPlant);
    put(m_from, f.from);
    put(m_size, f.size);
    put(m_image, f.image);
    put(m_path, f.path);
    put(m_file, f.file);
    put(m_date, f.date);
    put(m_bytes, f.bytes);
    for (const tPhotoInfoRow &row : f.rows) {
        // Rows fill the slots in the order ParsePhotoInfoText gives them.
        const int i = m_rowsUsed++;
        m_rowKinds[i] = row.kind;
        m_rowTitles[i]->setText(row.kind == irWeb ? QStringLiteral("Web:") : QStringLiteral("Email:"));
        m_rowValues[i]->setToolTip(row.kind == irWeb ? QStringLiteral("Click to go to Web URL")
                                                     : QStringLiteral("Click to send Email"));
        put(m_rowValues[i], row.value);
        // A link that would open anything but a web page or one mail address is shown as text only.
        if (rowTarget(i).isEmpty()) {
            m_rowValues[i]->setToolTip(QString());
            m_rowValues[i]->setCursor(Qt::ArrowCursor);
            setColour(m_rowValues[i], palette().color(QPalette::WindowText));
        } else {
            m_rowValues[i]->setCursor(Qt::PointingHandCursor);
        }
    }
    // A slot is shown only when filled with non-empty text; stale slots from a longer earlier list
    // are hidden.
    for (int i = 0; i < 6; ++i) {
        const bool used = i < m_rowsUsed && !m_rowValues[i]->text().isEmpty();
        m_rowTitles[i]->setVisible(used);
        m_rowValues[i]->setVisible(used);
    }
    m_extraLines = static_cast<int>(f.extras.size());
    m_extra->setText(f.extras.join(QLatin1Char('\n')));
    m_extra->adjustSize();
    const bool alt = f.ShowsAltPlant();
    m_altPlant->setVisible(alt);
    m_relatedNote->setVisible(alt);

    const QString sizeAR = PhotoAspectText(f.size), imageAR = PhotoAspectText(f.image);
    m_sizeAR->setText(sizeAR);
    m_sizeAR->adjustSize();
    m_sizeAR->setVisible(!sizeAR.isEmpty());
    m_sizeARTitle->setVisible(!sizeAR.isEmpty());
    m_imageAR->setText(imageAR);
    m_imageAR->adjustSize();
    m_imageAR->setVisible(!imageAR.isEmpty());
    m_imageARTitle->setVisible(!imageAR.isEmpty());

    // Without web rows the web panel keeps 2 pixels; with three rows it is 16 + 72 = 88.
    const int nameH = m_baseName + 16 + 16 * m_extraLines;
    const int webH = m_rowsUsed > 0 ? kWebRowTop + kWebRowStep * m_rowsUsed : 2;
    // Wide enough for the value column at x 72 plus the widest value and a 20 margin: a 350-pixel
    // value gives 442 instead of 388.
    int width = std::max(m_baseWidth, 72 + widest + 20);
    width = std::max(width, m_plant->x() + m_plant->width() + 20);
    m_namePanel->setGeometry(0, 0, width, nameH);
    m_webPanel->setGeometry(0, nameH, width, webH);
    m_infoPanel->setGeometry(0, nameH + webH, width, m_baseInfo);
    m_bar->setGeometry(0, nameH + webH + m_baseInfo, width, kBarHeight);
    setFixedSize(width, nameH + webH + m_baseInfo + kBarHeight);

    // The thumbnail, else the photo itself, fitted into the box.
    const QString full = f.path + f.file;
    // Prefers the thumbnail file and falls back to the photo; if neither exists the box stays
    // empty.
    QString source = ThumbnailName(full);
    if (!QFileInfo::exists(source))
        source = full;
    m_thumb->clear();
    if (QFileInfo::exists(source) && m_loader) {
        const tPhotoImage img = m_loader->LoadNow(source, QSize(100, 100));
        if (img.ok()) {
            // Centred in the 100×100 box at (8, 8): a 200×100 image becomes 100×50 at (8, 33).
            const QSize s = img.image.size().scaled(100, 100, Qt::KeepAspectRatio);
            m_thumb->setGeometry(8 + (100 - s.width()) / 2, 8 + (100 - s.height()) / 2, s.width(), s.height());
            m_thumb->setPixmap(QPixmap::fromImage(img.image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        }
    }

    // Each call restarts the countdown from zero, even while the window is already showing.
    m_count = 0;
    m_bar->setValue(0);
    m_bar->setFormat(QString());
    m_timeout.start();
    // Centred on the primary screen only when it opens; if it is already visible it stays where it
    // is.
    if (!isVisible()) {
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        show();
    }
    raise();
}

void TPhotoInfo::CloseInfoDialog()
{
    if (isVisible())
        startFade();
}

void TPhotoInfo::startFade()
{
    // A second call during a fade is ignored rather than restarting from full opacity.
    if (m_fade.isActive())
        return;
    m_timeout.stop();
    m_level = 255;
    m_step = 35;
    m_fade.start();
}

void TPhotoInfo::fadeTick()
{
    // The step helper lowers the level from 255 by the step; the opacity follows level / 255.
    if (m_level > 0) {
        PhotoInfoFadeStep(m_level, m_step);
        setWindowOpacity(m_level / 255.0);
    }
    // At the end the window is hidden and opacity reset, so the next show starts opaque.
    if (m_level <= 0) {
        m_level = 0;
        m_fade.stop();
        hide();
        setWindowOpacity(1.0);
    }
}

void TPhotoInfo::timeoutTick()
{
    // The bar value stops at the maximum; its text shows the percentage and the seconds left.
    ++m_count;
    m_bar->setValue(std::min(m_count, kPhotoInfoSteps));
    m_bar->setFormat(QStringLiteral("%p%  ") + QString::number(PhotoInfoSecondsLeft(kPhotoInfoSteps, m_count)));
    if (m_count >= kPhotoInfoSteps) {
        m_timeout.stop();
        m_bar->setFormat(QString());
        startFade();
    }
}

// Ignored during a fade. Pausing keeps m_count, so resuming continues where the bar stopped.
void TPhotoInfo::PbarClick()
{
    if (m_fade.isActive())
        return;
    if (m_timeout.isActive())
        m_timeout.stop();
    else
        m_timeout.start();
}

// An empty target means the row is shown as plain text and is not clickable.
QString TPhotoInfo::rowTarget(int row) const
{
    const QString text = m_rowValues[row]->text();
    return m_rowKinds[row] == irWeb ? PhotoInfoWebTarget(text) : PhotoInfoMailTarget(text);
}

// Clicks on unused rows or on rows without a valid target do nothing. The row turns purple even
// when no callback is set.
void TPhotoInfo::WebEmailClick(int row)
{
    if (row < 0 || row >= m_rowsUsed)
        return;
    QLabel *l = m_rowValues[row];
    const QString target = rowTarget(row);
    if (target.isEmpty())
        return;
    if (m_rowKinds[row] == irWeb) {
        if (WebCall)
            WebCall(target);
    } else {
        if (MailCall)
            MailCall(target, MailProgramName() + QStringLiteral(" Photograph"));
    }
    setColour(l, kVisitedPurple);
}

// Ignoring the close keeps the window up for the fade, which hides it at the end.
void TPhotoInfo::closeEvent(QCloseEvent *event)
{
    // Closing always fades; the fade hides the window at its end.
    event->ignore();
    startFade();
}

void TPhotoInfo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        startFade();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Both clicks are consumed. indexOf only compares pointers, so a watched object that is not a row
// value gives -1.
bool TPhotoInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_bar) {
            PbarClick();
            return true;
        }
        const int row = m_rowValues.indexOf(static_cast<QLabel *>(watched));
        if (row >= 0) {
            WebEmailClick(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
