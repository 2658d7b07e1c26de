/*
 * Shows stored photos as thumbnails after asking the service for their addresses. The constructor
 * puts up a spinner and starts load(), which collects the addresses one by one and then lets
 * showPhotos() replace the spinner. Thumbnails and viewer both read the same address list, so an
 * index means the same photo in each.
 */
#include "features/clinical_history/widgets/record_photo_strip.h"

#include "core/api/file/file_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {
constexpr int kThumbSize = 96;
}

RecordPhotoStrip::RecordPhotoStrip(QStringList storedFileIds, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordPhotoStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new BusySpinner(24, appColors().sage600, this), 0, Qt::AlignLeft);
    // Started last because the coroutine runs at once up to its first wait. With no ids there is
    // no wait, and showPhotos() already needs the layout inside the constructor.
    load(QPointer<RecordPhotoStrip>(this), std::move(storedFileIds));
}

// Static, with a weak pointer, because the strip can be destroyed during any request. The check
// after each one then ends the loop, and the remaining ids are not asked.
QCoro::Task<> RecordPhotoStrip::load(QPointer<RecordPhotoStrip> self, QStringList storedFileIds)
{
    QList<QUrl> addresses;
    for (const QString& id : storedFileIds) {
        try {
            const QJsonObject reply = co_await readProvider(fileApiProvider).getStoredFileDownloadUrl(id);
            const QString address = readText(reply, u"download_url");
            // A reply without an address is skipped just like a failed request.
            if (!address.isEmpty())
                addresses.append(QUrl(address));
        } catch (...) {
            // One photo that cannot be reached leaves the others shown.
        }
        if (!self)
            co_return;
    }
    self->m_addresses = std::move(addresses);
    self->showPhotos();
}

void RecordPhotoStrip::showPhotos()
{
    m_loaded = true;
    QLayout* column = layout();
    // takeAt() hands over the item but does not delete its widget, so both are deleted here.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Reached when every photo failed and also when no ids were given.
    if (m_addresses.isEmpty()) {
        auto* message = new QLabel(QStringLiteral("Não foi possível carregar as fotos."), this);
        message->setObjectName(QStringLiteral("recordPhotoStripMessage"));
        message->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(message);
        return;
    }
    auto* wrap = new QWidget(this);
    auto* flow = new FlowLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < m_addresses.size(); ++index) {
        auto* thumb = new RemoteImageThumbnail(m_addresses.at(index), kThumbSize, wrap);
        thumb->setObjectName(QStringLiteral("recordPhoto"));
        // Numbers count the photos that loaded: if the second of three fails, the third is shown
        // as "Foto 2".
        thumb->setToolTip(QStringLiteral("Foto %1").arg(index + 1));
        connect(thumb, &QAbstractButton::clicked, this, [this, index] { openAt(index); });
        flow->addWidget(thumb);
    }
    column->addWidget(wrap);
}

void RecordPhotoStrip::openAt(int index)
{
    QList<ImageViewerItem> items;
    for (int at = 0; at < m_addresses.size(); ++at)
        items.append({ QStringLiteral("Foto %1").arg(at + 1), m_addresses.at(at), {} });
    showImageViewer(this, std::move(items), index);
}

} // namespace oravela

#include "moc_record_photo_strip.cpp"
