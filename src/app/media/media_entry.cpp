// data/media.so: what is built on QtMultimedia and QtPdf, loaded by app.so the first time it is needed
// (core/desktop/media_library.h).

#include "app/media/qt_audio_capture.h"
#include "app/media/qt_camera_devices.h"
#include "core/desktop/media_library.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QSoundEffect>
#include <QUrl>

namespace oravela {

namespace {

QObject* mediaAudioCapture() { return new QtAudioCapture(); }

QObject* mediaSoundEffect(const QUrl& source, QObject* parent)
{
    auto* effect = new QSoundEffect(parent);
    effect->setSource(source);
    return effect;
}

QWidget* mediaPdfPages(const QString& path, QWidget* parent)
{
    // A sibling made before the view, as the view must not outlive it: a document deleted as the view's own
    // child is gone while the view still reads it.
    auto* document = new QPdfDocument(parent);
    if (document->load(path) != QPdfDocument::Error::None || document->pageCount() == 0) {
        delete document;
        return nullptr;
    }
    auto* view = new QPdfView(parent);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setDocument(document);
    view->setProperty("pageCount", document->pageCount());
    return view;
}

QObject* mediaCameraDevices() { return new QtCameraDevices(); }

const MediaFunctions mediaEntryFunctions { mediaAudioCapture, mediaSoundEffect, mediaPdfPages, mediaCameraDevices };

} // namespace

} // namespace oravela

extern "C" Q_DECL_EXPORT const oravela::MediaFunctions* oravelaMediaFunctions()
{
    return &oravela::mediaEntryFunctions;
}
