#include "core/widgets/data/patient_photo_dialog.h"

#include "core/widgets/foundation/network_image_cache.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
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
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(*image));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    scroll->setWidget(label);
    column->addWidget(scroll);
    m_photo = label;
    if (QWidget* window = dialogParentFor(context))
        resize(image->size().boundedTo(window->size() * 0.9));
}

bool PatientPhotoDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_photo && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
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
