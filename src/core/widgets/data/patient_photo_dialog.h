#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QPoint>
#include <QUrl>

#include <optional>

namespace oravela {

class ZoomableImageView;

// A patient's photo at its own size in a viewer that pans and zooms; a click on the photo closes it.
class PatientPhotoDialog : public AppDialog
{
    Q_OBJECT

public:
    PatientPhotoDialog(QWidget* context, const QUrl& photo);

    // The viewer holding the photo; none when it could not be opened.
    ZoomableImageView* view() const { return m_view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZoomableImageView* m_view = nullptr;
    std::optional<QPoint> m_pressedAt;
};

// Opens the viewer without waiting; it deletes itself when closed.
void showPatientPhotoDialog(QWidget* context, const QUrl& photo);

} // namespace oravela
