#pragma once

#include <QImage>
#include <QObject>
#include <QString>

namespace oravela {

// One camera opened for a live picture. The program's sources are built on QtMultimedia in data/media.so;
// tests feed pictures of their own. Destroying the source releases the camera.
class CameraFrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the camera. The pictures follow through frameReady, a camera that cannot be opened or stops
    // working through failed.
    virtual void start() = 0;

Q_SIGNALS:
    void frameReady(const QImage& frame);
    // The reason in the user's words, to follow a screen's own ("Erro ao selecionar foto: ").
    void failed(const QString& reason);
};

} // namespace oravela
