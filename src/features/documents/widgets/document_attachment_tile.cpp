/*
 * Shows one stored file as a tile with a picture or type icon and its name, and opens it on a
 * click. setStoredFile puts the type icon up first, then loadThumbnail asks for a download address
 * and showPicture takes the image from the shared cache, or waits for it. open asks for an address
 * of its own and hands it to the desktop. m_picture holds the address still waited for and is
 * empty otherwise; m_opening holds off a second open while one is under way.
 */
#include "features/documents/widgets/document_attachment_tile.h"

#include "core/api/api_config.h"
#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/openable_link.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace oravela {

namespace {

// Any other type, an empty one included, gets the general file icon.
QString attachmentIconName(const QString& mimeType)
{
    if (mimeType.startsWith(u"image/"))
        return QStringLiteral("image");
    if (mimeType == u"application/pdf")
        return QStringLiteral("picture_as_pdf");
    return QStringLiteral("insert_drive_file");
}

} // namespace

DocumentAttachmentTile::DocumentAttachmentTile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentAttachmentTile"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    m_thumbnail = new QLabel(this);
    m_thumbnail->setFixedSize(44, 44);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_thumbnail);
    m_pictureRing = new BusySpinner(16, currentAccent().primary, m_thumbnail);
    m_pictureRing->setObjectName(QStringLiteral("documentAttachmentPictureRing"));
    // The ring lies over the thumbnail without a layout, so it is centred by hand: one 16 wide
    // goes to (44 - 16) / 2 = 14.
    m_pictureRing->move((44 - m_pictureRing->width()) / 2, (44 - m_pictureRing->height()) / 2);
    m_pictureRing->hide();
    // The cache is shared, so the signal also comes for pictures of other widgets; only the
    // address this tile waits for counts.
    connect(&readProvider(networkImageCacheProvider), &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
        if (!m_picture.isEmpty() && ready == m_picture)
            showPicture(m_picture);
    });
    // One line, cut with "…" where the tile ends.
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("documentAttachmentName"));
    layout->addWidget(m_name, 1);
    m_action = new QLabel(this);
    m_action->setPixmap(iconPixmap(QStringLiteral("open_in_new"), appColors().inkMuted, 18));
    layout->addWidget(m_action);
    m_openingRing = new BusySpinner(16, currentAccent().primary, this);
    m_openingRing->hide();
    layout->addWidget(m_openingRing);
}

// While the file's address is asked for, a small ring stands where the open mark is.
void DocumentAttachmentTile::setOpening(bool opening)
{
    m_opening = opening;
    m_action->setVisible(!opening);
    m_openingRing->setVisible(opening);
}

void DocumentAttachmentTile::setStoredFile(const QJsonObject& storedFile)
{
    m_file = storedFile;
    const QString name = readText(storedFile, u"original_name");
    m_name->setText(name);
    const QString icon = attachmentIconName(readText(storedFile, u"mime_type"));
    m_thumbnail->setProperty("iconName", icon);
    // Set before the thumbnail is asked for, so the icon stands during the wait and stays if no
    // picture comes.
    m_thumbnail->setPixmap(iconPixmap(icon, appColors().inkMuted, 28));
    loadThumbnail();
}

void DocumentAttachmentTile::loadThumbnail()
{
    // Forgetting the address makes the tile ignore an imageReady that still comes for the previous
    // file's picture.
    m_picture.clear();
    m_pictureRing->hide();
    const std::optional<QString> id = jsonIdAsString(m_file.value(u"id"));
    // Only a file that has an id, is ready and is an image has a preview to fetch; the others keep
    // their icon.
    if (!id || readText(m_file, u"status") != u"ready" || !readText(m_file, u"mime_type").startsWith(u"image/"))
        return;
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(*id),
        [this](const QJsonObject& answer) {
            // The picture comes through the image cache, which fetches only from the configured service or https.
            if (const std::optional<QUrl> url
                = openableLink(readText(answer, u"download_url"), readProvider(apiConfigProvider).origin))
                showPicture(*url);
        },
        [](std::exception_ptr) {
            // Without a preview the type icon stays; nothing to tell.
        });
}

void DocumentAttachmentTile::showPicture(const QUrl& address)
{
    NetworkImageCache& images = readProvider(networkImageCacheProvider);
    // No value means the cache has nothing for this address yet; a value that is a null image ends
    // the wait without a picture.
    const std::optional<QImage> image = images.imageFor(address);
    // The address may be a reference to m_picture itself, so the lookup has to come before this
    // assignment. Once there is an image the member is emptied, and later signals are ignored.
    m_picture = image ? QUrl() : address;
    m_pictureRing->setVisible(!image);
    if (!image) {
        // The cache answers every request it takes with imageReady, a failure too.
        images.request(address);
        return;
    }
    // The picture fills the square and the label cuts off what sticks out: 880 by 440 becomes 88
    // by 44, of which the middle 44 show.
    if (!image->isNull())
        m_thumbnail->setPixmap(
            QPixmap::fromImage(image->scaled(44, 44, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
}

void DocumentAttachmentTile::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Sliding off the tile before letting go of the button cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

void DocumentAttachmentTile::open()
{
    const std::optional<QString> id = jsonIdAsString(m_file.value(u"id"));
    // A second click during the request does nothing, so one file isn't opened twice.
    if (!id || m_opening)
        return;
    setOpening(true);
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(*id),
        [this](const QJsonObject& answer) {
            // Both callbacks end the opening state first; if one didn't, the ring would stay and
            // the check of m_opening would turn away later clicks.
            setOpening(false);
            const QString address = readText(answer, u"download_url");
            // Only the service's own addresses or https go to the desktop.
            if (!openableLink(address)) {
                AppNotice::show(this, QStringLiteral("Anexo indisponível para abrir."));
                return;
            }
            if (!openServiceLink(address))
                AppNotice::show(this, QStringLiteral("Não foi possível abrir o anexo."));
        },
        [this](std::exception_ptr error) {
            setOpening(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir anexo"), error));
        });
}

} // namespace oravela

#include "moc_document_attachment_tile.cpp"
