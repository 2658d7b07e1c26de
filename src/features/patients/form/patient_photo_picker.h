#pragma once

#include "core/api/api_request.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// A round patient photo with a button to choose another picture from the computer or remove it. It only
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
    void pick();
    void remove();
    void redraw();

    int m_size;
    QLabel* m_circle;
    QPushButton* m_change;
    QPushButton* m_remove;
    QString m_photoUrl;
    std::optional<PickedFile> m_picked;
    QImage m_pickedImage;
};

} // namespace oravela
