/*
 * Lets the user choose, photograph or remove one image and previews the outcome. A click or key
 * opens the actions panel, whose answer leads to the file picker, the camera or removal; a new
 * file ends in choose(), which redraws and then emits. The preview comes from the picked file,
 * then the caller's file, then the stored address, which is loaded through the shared image cache.
 * The flows are coroutines that may outlive the widget, so after each wait they check that it
 * still exists before touching members.
 */
#include "core/widgets/files/app_image_upload_picker.h"

#include "core/async/while_alive.h"
#include "core/device/camera_devices.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/files/image_upload_actions_panel.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/notices/app_notice.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace oravela {

namespace {

const QString imagePickErrorPrefix = QStringLiteral("Erro ao selecionar imagem: ");

QStringList imageUploadExtensions()
{
    return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
        QStringLiteral("gif"), QStringLiteral("bmp") };
}

} // namespace

AppImageUploadPicker::AppImageUploadPicker(ImageUploadSettings settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("appImageUploadPicker"));
    setFixedHeight(m_settings.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& url) {
            // The cache announces other addresses too; comparing with the current setting also
            // ignores an answer for an address replaced meanwhile.
            if (url == QUrl(m_settings.storedUrl))
                updateImage();
        });
    updateImage();
    updateAffordance();
}

void AppImageUploadPicker::setStoredUrl(const QString& url)
{
    m_settings.storedUrl = url;
    updateImage();
}

void AppImageUploadPicker::setCallerFile(const std::optional<PickedFile>& file)
{
    m_settings.callerFile = file;
    updateImage();
}

std::optional<PickedFile> AppImageUploadPicker::selectedFile() const
{
    // A file picked here wins over the caller's, so setCallerFile() does not change the preview
    // while m_picked is set.
    return m_picked ? m_picked : m_settings.callerFile;
}

bool AppImageUploadPicker::hasImage() const { return selectedFile() || !m_settings.storedUrl.trimmed().isEmpty(); }

bool AppImageUploadPicker::offersRemoval() const
{
    // When the stored image cannot be removed, having one is not enough: a selected file is needed
    // for the removal action to appear.
    return m_settings.storedRemovable ? hasImage() : selectedFile().has_value();
}

AppImageUploadPicker::Preview AppImageUploadPicker::preview() const
{
    if (selectedFile())
        return Preview::file;
    return m_settings.storedUrl.isEmpty() ? Preview::placeholder : Preview::stored;
}

std::optional<QString> AppImageUploadPicker::refusalFor(const QByteArray& bytes)
{
    // The size is checked first, so an oversized file is not examined further. Exactly 20 × 1024 ×
    // 1024 = 20971520 bytes still passes.
    if (bytes.size() > maxFileBytes)
        return QStringLiteral("a imagem passa de 20 MB. Escolha um arquivo menor.");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Judges the content by its format and declared size without decoding all the pixels, so the
    // file's extension plays no part.
    if (!reader.canRead() || reader.format().isEmpty() || !reader.size().isValid())
        return QStringLiteral("o arquivo escolhido não é uma imagem.");
    return std::nullopt;
}

PickedFile AppImageUploadPicker::fittedImage(const PickedFile& file)
{
    QImage image = QImage::fromData(file.bytes);
    // Bytes that cannot be decoded give a null image of width and height 0, so they also leave
    // here unchanged. A picture of exactly 2000 × 2000 is not encoded again.
    if (image.width() <= maxSide && image.height() <= maxSide)
        return file;
    // The longer side becomes 2000 and the other follows: 4000 × 3000 turns into 2000 × 1500.
    image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool keepsAlpha = image.hasAlphaChannel();
    PickedFile fitted;
    QBuffer buffer(&fitted.bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG cannot hold transparency, so an image with an alpha channel is written as PNG, where -1
    // means the default quality; others become JPEG at quality 90.
    image.save(&buffer, keepsAlpha ? "PNG" : "JPEG", keepsAlpha ? -1 : 90);
    // The extension must follow the new encoding: "logo.v2.webp" becomes "logo.v2.png" with alpha
    // and "logo.v2.jpg" without, as completeBaseName() cuts just the last suffix.
    fitted.fileName
        = QFileInfo(file.fileName).completeBaseName() + (keepsAlpha ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    return fitted;
}

void AppImageUploadPicker::updateImage()
{
    // Cleared first so the former picture does not stay on screen while a new address loads or
    // after it is emptied.
    m_image = {};
    if (const auto file = selectedFile()) {
        m_image = QImage::fromData(file->bytes);
    } else if (!m_settings.storedUrl.isEmpty()) {
        // A stored image that does not load leaves the box empty, without an error.
        if (NetworkImageCache* cache = currentImageCache()) {
            const QUrl url(m_settings.storedUrl);
            // An image that is not cached is requested, and the imageReady connection made in the
            // constructor calls this method again when it arrives.
            if (const auto loaded = cache->imageFor(url))
                m_image = *loaded;
            else
                cache->request(url);
        }
    }
    update();
}

void AppImageUploadPicker::updateAffordance()
{
    const bool enabled = isEnabled();
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A disabled box leaves the Tab order and loses its spoken name along with the hand cursor, so
    // these three must change together.
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(enabled ? m_settings.accessibleLabel : QString());
}

void AppImageUploadPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateAffordance();
}

void AppImageUploadPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release inside the box lets the user cancel a press by dragging out before letting
    // go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        whileAlive(this, openActions(), [] {});
}

void AppImageUploadPicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isEnabled() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        whileAlive(this, openActions(), [] {});
    else
        QWidget::keyPressEvent(event);
}

QCoro::Task<> AppImageUploadPicker::openActions()
{
    // m_busy is set while a file or photo is being chosen, so a second click meanwhile does not
    // start another flow.
    if (!isEnabled() || m_busy)
        co_return;
    QPointer<AppImageUploadPicker> self(this);
    // The camera is looked for at each opening, so one plugged in or removed since the last time
    // is taken into account.
    const bool camera = m_settings.camera && cameraPresent();
    QCoro::Task<std::optional<QVariant>> actions
        = runAppDialog(new ImageUploadActionsPanel(this, camera, offersRemoval()), ImageUploadActionsPanel::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(actions);
    // The widget may have been destroyed while the panel was open; self is tested before any
    // member is used.
    if (!self || !answer)
        co_return;
    if (answer->toString() == u"camera")
        co_await takePhoto();
    else if (answer->toString() == u"gallery")
        co_await pickImage();
    else if (answer->toString() == u"remove")
        removeImage();
}

QCoro::Task<> AppImageUploadPicker::pickImage()
{
    QPointer<AppImageUploadPicker> self(this);
    m_busy = true;
    FilePickOptions options;
    options.extensions = imageUploadExtensions();
    QCoro::Task<std::optional<QList<ChosenFile>>> pick = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(pick);
    if (!self)
        co_return;
    // Cleared before the returns below, so a cancelled or refused choice leaves the box usable. It
    // must stay after the self check, since m_busy belongs to the widget.
    m_busy = false;
    if (!files || files->isEmpty())
        co_return;
    const ChosenFile& chosen = files->first();
    if (const auto refusal = refusalFor(chosen.bytes)) {
        AppNotice::info(this, imagePickErrorPrefix + *refusal);
        co_return;
    }
    choose(fittedImage(PickedFile { chosen.bytes, chosen.name }));
}

QCoro::Task<> AppImageUploadPicker::takePhoto()
{
    QPointer<AppImageUploadPicker> self(this);
    m_busy = true;
    // The side limit is passed with the shot, and the photo goes to choose() without refusalFor()
    // or fittedImage().
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(this, CameraShot { CameraSide::front, maxSide, 90 });
    const CameraPhoto photo = co_await std::move(capture);
    if (!self)
        co_return;
    m_busy = false;
    if (photo.hasPhoto())
        choose(PickedFile { photo.jpeg, QStringLiteral("foto.jpg") });
    else if (photo.outcome != CameraPhoto::Outcome::cancelled)
        AppNotice::info(this, imagePickErrorPrefix + photo.failure);
}

void AppImageUploadPicker::choose(const PickedFile& file)
{
    m_picked = file;
    // The state and preview are updated before the signal, so a slot that asks for selectedFile()
    // or preview() gets the new file.
    updateImage();
    Q_EMIT imageSelected(m_picked);
}

void AppImageUploadPicker::removeImage()
{
    // Just the file picked here is dropped. m_settings stays as it was, so the preview falls back
    // to the caller's file or the stored image until the owner changes them through the setters.
    m_picked.reset();
    updateImage();
    Q_EMIT imageSelected(std::nullopt);
    Q_EMIT imageRemoved();
}

void AppImageUploadPicker::drawPlaceholder(QPainter& painter, const QRect& area) const
{
    const AppColorsExt& colors = appColors();
    QFont small = font();
    small.setPixelSize(12);
    const int textHeight = QFontMetrics(small).height();
    // Centres icon, gap and text as one block: a text height of 16 makes 40 + 8 + 16 = 64, so the
    // icon starts 32 above the centre and the text 48 below the icon's top.
    const int top = area.center().y() - (40 + 8 + textHeight) / 2;
    painter.drawPixmap(area.center().x() - 20, top, appIconPixmap(AppIconKind::image, colors.inkMuted, 40));
    painter.setFont(small);
    painter.setPen(colors.inkMuted);
    painter.drawText(QRect(area.left(), top + 48, area.width(), textHeight), Qt::AlignHCenter | Qt::AlignVCenter,
        m_settings.placeholder);
}

void AppImageUploadPicker::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.background);
    // The half-pixel inset puts the one-pixel border on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
    const QRect area = rect().adjusted(16, 16, -16, -16);
    if (preview() == Preview::placeholder) {
        drawPlaceholder(painter, area);
        return;
    }
    // Reached when a stored image is still loading or failed, or a file does not decode: the frame
    // stays empty, without the placeholder.
    if (m_image.isNull())
        return;
    // Small images are enlarged too. A 300 × 120 box leaves 268 × 88, where a 400 × 200 image is
    // drawn at 176 × 88.
    const QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
        fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

} // namespace oravela

#include "moc_app_image_upload_picker.cpp"
