#pragma once

#include <QImage>
#include <QJsonObject>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;

namespace oravela {

// A patient's round picture: the stored photo, else the first letter of the name drawn here. Nothing about
// the patient (name, id, gender, age) is sent to any outside image service. With enlarging on, a click on
// a shown photo opens it in a viewer, and so do Enter and Space while the avatar holds the keyboard focus.
class PatientAvatar : public QWidget
{
    Q_OBJECT

public:
    enum class Source { photo, letter };

    PatientAvatar(const QString& name, const QString& photoUrl, int radius = 20, bool enlargeOnTap = false,
        QWidget* parent = nullptr);
    // "full_name" (else "name") and "photo_url" of a patient map.
    static PatientAvatar* fromMap(
        const QJsonObject& patient, int radius = 20, bool enlargeOnTap = false, QWidget* parent = nullptr);

    // A new photo address starts from the photo again; a new name alone keeps the source.
    void setPatient(const QString& name, const QString& photoUrl);
    Source source() const;
    // What the circle shows without a photo; "?" for a nameless patient.
    QString letter() const;
    bool offersEnlarge() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void imageReady(const QUrl& url);
    void updateAffordance();
    std::optional<QImage> loadedPhoto() const;
    void paintPhoto(QPainter& painter, const QImage& photo) const;

    QString m_name;
    QUrl m_photo;
    int m_radius;
    bool m_enlargeOnTap;
    bool m_photoFailed = false;
    // The photo shown before the address changed, drawn until the new one has loaded or failed.
    QImage m_previous;
};

} // namespace oravela
