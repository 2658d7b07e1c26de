#pragma once

#include "core/api/api_request.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace oravela {

// A round patient photo: the circle and the button under it open the source menu (a photo from the camera
// while there is one, a picture from the computer, or removing the photo), a red badge removes it at once. It only
// picks: the chosen image goes to the owner, which stores it.
class PatientPhotoPicker : public QWidget
{
    Q_OBJECT

public:
    PatientPhotoPicker(int size, const QString& accessibleLabel, QWidget* parent);

    void setPhotoUrl(const QString& url);
    bool hasPhoto() const { return m_picked.has_value() || !m_photoUrl.isEmpty(); }
    // Scales a chosen picture down to at most 1200 × 1200 and stores it as JPEG (quality 85).
    static std::optional<PickedFile> preparedPhoto(const QByteArray& bytes, const QString& fileName);

Q_SIGNALS:
    // The chosen picture, or none when the photo was removed.
    void photoChanged(const std::optional<PickedFile>& photo);

private:
    void showSourceMenu();
    void takePhoto();
    void pick();
    void choose(const PickedFile& photo);
    void remove();
    void redraw();

    int m_size;
    QToolButton* m_circle;
    QPushButton* m_change;
    QPushButton* m_remove;
    QLabel* m_camera;
    QString m_photoUrl;
    std::optional<PickedFile> m_picked;
    QImage m_pickedImage;
};

} // namespace oravela
