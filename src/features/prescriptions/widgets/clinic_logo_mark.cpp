/*
 * Shows a clinic's logo when the shared image cache holds it, and a brand mark otherwise. The
 * constructor requests the image and listens for its arrival; refresh then hides or shows the mark
 * child and schedules a repaint. The image is not stored in the widget: both refresh and
 * paintEvent look it up again through currentImage, so a null image means "show the mark" in both.
 */
#include "features/prescriptions/widgets/clinic_logo_mark.h"

#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/auth/auth_brand.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

ClinicLogoMark::ClinicLogoMark(const QString& address, int size, QWidget* parent)
    : QWidget(parent)
    , m_url(address.trimmed().isEmpty() ? QUrl() : viewableImageUrl(QUrl(address.trimmed())).value_or(QUrl()))
{
    setObjectName(QStringLiteral("clinicLogoMark"));
    setFixedSize(size, size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mark = makeBrandMark(size, this);
    layout->addWidget(m_mark);
    NetworkImageCache* cache = currentImageCache();
    if (!m_url.isEmpty() && cache) {
        // Connected before the request below, so an answer given at once is not missed. The signal
        // carries a URL, and images other than this widget's are ignored.
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
            if (ready == m_url)
                refresh();
        });
        cache->request(m_url);
    }
    refresh();
}

QImage ClinicLogoMark::currentImage() const
{
    const NetworkImageCache* cache = currentImageCache();
    if (m_url.isEmpty() || !cache)
        return {};
    return cache->imageFor(m_url).value_or(QImage());
}

bool ClinicLogoMark::showsLogo() const { return !currentImage().isNull(); }

void ClinicLogoMark::refresh()
{
    m_mark->setVisible(!showsLogo());
    update();
}

void ClinicLogoMark::paintEvent(QPaintEvent*)
{
    const QImage image = currentImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(shape);
    // The logo keeps its proportions and is centred: a 200x100 image in a 40-pixel square becomes
    // 40x20, drawn at (0, 10).
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, image);
}

} // namespace oravela

#include "moc_clinic_logo_mark.cpp"
