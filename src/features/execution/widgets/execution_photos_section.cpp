#include "features/execution/widgets/execution_photos_section.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/execution/widgets/execution_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int photoSide = 64;

// A square thumbnail drawn from the shared image cache; the placeholder while it loads or when it fails.
void showPhotoImage(QLabel* image, const QUrl& url)
{
    NetworkImageCache& cache = readProvider(networkImageCacheProvider);
    const std::optional<QImage> loaded = url.isValid() ? cache.imageFor(url) : QImage();
    if (loaded && !loaded->isNull()) {
        image->setPixmap(QPixmap::fromImage(
            loaded->scaled(photoSide, photoSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation))
                             .copy(0, 0, photoSide, photoSide));
        return;
    }
    image->setPixmap(iconPixmap(u"image", image->palette().color(QPalette::PlaceholderText), 28));
    if (!loaded && url.isValid()) {
        QObject::connect(
            &cache, &NetworkImageCache::imageReady, image,
            [image, url](const QUrl& ready) {
                if (ready == url)
                    showPhotoImage(image, url);
            },
            Qt::SingleShotConnection);
        cache.request(url);
    }
}

} // namespace

ExecutionPhotosSection::ExecutionPhotosSection(ExecutionForm& form, QString moment, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_moment(std::move(moment))
    , m_add(makeTextButton(QStringLiteral("Adicionar foto"), this))
    , m_row(new QWidget(this))
    , m_thumbnails(new FlowLayout(m_row))
{
    setObjectName(QStringLiteral("executionPhotos-") + m_moment);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(
        executionLabel(m_moment == u"before" ? QStringLiteral("Fotos (antes)") : QStringLiteral("Fotos (depois)"),
            QStringLiteral("subtitle"), this));
    auto* info = new QLabel(this);
    info->setPixmap(iconPixmap(u"info", palette().color(QPalette::PlaceholderText), 16));
    info->setToolTip(QStringLiteral("As fotos ficam na pasta \"Fotos de procedimento\" da aba Fotos do paciente."));
    header->addWidget(info);
    header->addStretch(1);
    m_add->setIcon(themedIcon(u"image", currentAccent().primary));
    connect(m_add, &QPushButton::clicked, this, &ExecutionPhotosSection::addRequested);
    header->addWidget(m_add);
    layout->addLayout(header);
    layout->addWidget(m_row);
    showPhotos();
}

void ExecutionPhotosSection::setUploading(bool uploading)
{
    m_add->setEnabled(!uploading);
    m_add->setText(uploading ? QStringLiteral("Enviando foto...") : QStringLiteral("Adicionar foto"));
}

void ExecutionPhotosSection::showPhotos()
{
    // A thumbnail's own remove button may be the one asking: it goes once its click has returned.
    while (QLayoutItem* item = m_thumbnails->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    int shown = 0;
    for (int index = 0; index < m_form.photos.size(); ++index)
        if (readText(m_form.photos[index], u"moment") == m_moment) {
            m_thumbnails->addWidget(thumbnail(m_form.photos[index], index));
            ++shown;
        }
    m_row->setVisible(shown > 0);
}

QWidget* ExecutionPhotosSection::thumbnail(const QJsonObject& photo, int index)
{
    auto* frame = new QWidget(m_row);
    frame->setFixedSize(photoSide + 6, photoSide + 6);
    frame->setObjectName(QStringLiteral("executionPhoto-") + readText(photo, u"file_id"));
    auto* image = new QLabel(frame);
    image->setGeometry(0, 6, photoSide, photoSide);
    image->setAlignment(Qt::AlignCenter);
    image->setProperty("appCard", true);
    showPhotoImage(image, QUrl(readText(photo, u"url")));
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover foto"), frame, 14, 22);
    remove->move(photoSide + 6 - 22, 0);
    const QString fileId = readText(photo, u"file_id");
    connect(remove, &QAbstractButton::clicked, this, [this, index, fileId] {
        if (index < m_form.photos.size() && readText(m_form.photos[index], u"file_id") == fileId)
            m_form.photos.removeAt(index);
        emit removed();
    });
    return frame;
}

} // namespace oravela
