#pragma once

class QObject;
class QString;
class QUrl;
class QWidget;

namespace oravela {

// What the on-demand library data/media.so offers: the parts built on QtMultimedia and QtPdf. It is loaded
// the first time one of them is needed, so neither those modules nor the codecs and sound-server libraries
// they pull in are loaded before the first frame. The library links app.so and may use all of it.
struct MediaFunctions
{
    // An AudioCapture (core/audio) on the microphone, without a parent.
    QObject* (*audioCapture)();
    // A sound effect of `source`, owned by `parent`; its play() slot plays it.
    QObject* (*soundEffect)(const QUrl& source, QObject* parent);
    // The pages of a PDF file, fitted to the width, or null when the file does not load or has no page; its
    // "pageCount" property tells how many.
    QWidget* (*pdfPages)(const QString& path, QWidget* parent);
    // The system's cameras, a CameraDevices (core/device) without a parent.
    QObject* (*cameraDevices)();
};

// The name of the library's one exported function, `const MediaFunctions* oravelaMediaFunctions()`.
inline constexpr char mediaFunctionsEntryName[] = "oravelaMediaFunctions";

// The library's functions, loaded on the first call from the folder of app.so; null when it cannot be
// loaded (reported once as a warning).
const MediaFunctions* mediaFunctions();

} // namespace oravela
