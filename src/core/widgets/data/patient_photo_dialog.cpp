/*
 * Shows a photo already held by the image cache, or a short message when the cache has none;
 * nothing is requested here. The dialog filters the events of the viewer's viewport to tell a
 * click, which closes it, from a drag.
 */
#include "core/widgets/data/patient_photo_dialog.h"

#include "core/widgets/files/zoomable_image_view.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

PatientPhotoDialog::PatientPhotoDialog(QWidget* context, const QUrl& photo)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("patientPhotoDialog"));
    auto* column = new QVBoxLayout(this);
    const NetworkImageCache* cache = currentImageCache();
    const std::optional<QImage> image = cache ? cache->imageFor(photo) : std::nullopt;
    if (!image || image->isNull()) {
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(new QLabel(QStringLiteral("Não foi possível abrir a foto.")));
        return;
    }
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new ZoomableImageView;
    m_view->setImage(*image);
    m_view->showActualSize();
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view);
    // The photo's own size, capped at nine tenths of the window on each side: in a window of 1000
    // by 800, a photo of 3000 by 600 opens at 900 by 600.
    if (QWidget* window = dialogParentFor(context))
        resize(image->size().boundedTo(window->size() * 0.9));
}

bool PatientPhotoDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_view || watched != m_view->viewport())
        return AppDialog::eventFilter(watched, event);
    // A click closes; a drag pans the photo and keeps it open.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A release counts only after a press seen here. With a drag distance of 10, a move of 4 and 3
    // sums to 7 and closes; 6 and 5 make 11 and do not.
    if (event->type() == QEvent::MouseButtonRelease && m_pressedAt) {
        const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - *m_pressedAt;
        m_pressedAt.reset();
        if (moved.manhattanLength() < QApplication::startDragDistance())
            accept();
    }
    // WA_DeleteOnClose deletes through deleteLater, so the dialog still exists for this call after
    // accept.
    return AppDialog::eventFilter(watched, event);
}

void showPatientPhotoDialog(QWidget* context, const QUrl& photo)
{
    auto* dialog = new PatientPhotoDialog(context, photo);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace oravela

#include "moc_patient_photo_dialog.cpp"
