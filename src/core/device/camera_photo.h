#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

class QImage;

namespace oravela {

enum class CameraSide { front, rear };

// How one photo is asked of the camera: which camera is preferred and how the picture is stored.
struct CameraShot
{
    CameraSide side = CameraSide::front;
    // The longest side the picture may have, in pixels; 0 keeps it as the camera gives it.
    int maxSide = 1200;
    // JPEG quality, 0 to 100.
    int quality = 85;
};

// One photo asked of the device's camera: the JPEG bytes when it was taken, otherwise why there is none,
// so a screen can tell "no camera here" and "the camera failed" from "the user gave up".
struct CameraPhoto
{
    enum class Outcome { taken, cancelled, noCamera, failed };

    Outcome outcome = Outcome::noCamera;
    QByteArray jpeg;
    // What went wrong, for a screen that shows the reason after its own words ("Erro ao selecionar foto: ").
    QString failure;

    static CameraPhoto taken(QByteArray jpeg) { return { Outcome::taken, std::move(jpeg), {} }; }
    static CameraPhoto cancelled() { return { Outcome::cancelled, {}, {} }; }
    static CameraPhoto noCamera()
    {
        return { Outcome::noCamera, {}, QStringLiteral("nenhuma câmera encontrada neste computador.") };
    }
    static CameraPhoto failed(QString reason) { return { Outcome::failed, {}, std::move(reason) }; }
    bool hasPhoto() const { return outcome == Outcome::taken && !jpeg.isEmpty(); }
};

// The picture as the shot stores it: scaled down to fit its longest side, then JPEG at its quality. Empty
// when the picture is empty or cannot be encoded.
QByteArray cameraPhotoJpeg(const QImage& picture, const CameraShot& shot);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::CameraPhoto)
