#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QUrl>

namespace oravela {

// A patient's photo at its own size in a scrolling viewer; a click on the photo closes it.
class PatientPhotoDialog : public AppDialog
{
    Q_OBJECT

public:
    PatientPhotoDialog(QWidget* context, const QUrl& photo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_photo = nullptr;
};

// Opens the viewer without waiting; it deletes itself when closed.
void showPatientPhotoDialog(QWidget* context, const QUrl& photo);

} // namespace oravela
