#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSwitch;
class ClinicalPhotoZoomView;

// Two photos of a patient, before and after: side by side, with their zoom kept in step while the switch
// is on, or laid over each other with a reveal line to drag. Each position keeps its own zoom, so swapping
// the photos or the mode leaves the zoom where it was.
class ClinicalPhotoCompareDialog : public AppDialog
{
    Q_OBJECT

public:
    enum class Mode { sideBySide, overlay };

    ClinicalPhotoCompareDialog(QWidget* context, QJsonObject before, QJsonObject after);

    Mode mode() const { return m_mode; }
    ClinicalPhotoZoomView* leftView() const { return m_left; }
    ClinicalPhotoZoomView* rightView() const { return m_right; }
    ClinicalPhotoZoomView* overlayView() const { return m_overlay; }

private:
    QWidget* buildHeader();
    QWidget* buildSideBySide();
    QWidget* buildOverlay();
    void setMode(Mode mode);
    void invert();
    void showPhotos();
    void mirror(ClinicalPhotoZoomView* from, ClinicalPhotoZoomView* to);

    QJsonObject m_leftPhoto;
    QJsonObject m_rightPhoto;
    Mode m_mode = Mode::sideBySide;
    bool m_mirroring = false;
    QPushButton* m_sideButton = nullptr;
    QPushButton* m_overlayButton = nullptr;
    QWidget* m_syncRow = nullptr;
    AppSwitch* m_sync = nullptr;
    QStackedWidget* m_stack = nullptr;
    ClinicalPhotoZoomView* m_left = nullptr;
    ClinicalPhotoZoomView* m_right = nullptr;
    ClinicalPhotoZoomView* m_overlay = nullptr;
    QList<QLabel*> m_leftCaptions;
    QList<QLabel*> m_rightCaptions;
};

// Opens the comparison without waiting; it deletes itself when closed.
ClinicalPhotoCompareDialog* showClinicalPhotoCompareDialog(QWidget* context, QJsonObject before, QJsonObject after);

} // namespace oravela
