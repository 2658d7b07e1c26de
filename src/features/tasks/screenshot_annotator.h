#pragma once

#include "features/tasks/models/annotation_stroke.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// What the annotator hands back: the image drawn on (the caller's, unchanged), the marks in canvas
// coordinates, the PNG of the canvas (image as shown plus marks, at the window's ratio kept within 1…2)
// and the canvas's size in logical pixels.
struct AnnotationResult
{
    QImage image;
    QList<Stroke> strokes;
    QByteArray pngBytes;
    QSizeF canvasSize;
};

// "Anotar captura": the whole window, the image with a pen, rectangles, arrows and texts in six colours.
// `initialStrokes` are an earlier result's marks, drawn again and editable (the caller's list is not
// touched). None when the user cancels.
QCoro::Task<std::optional<AnnotationResult>> showScreenshotAnnotator(
    QWidget* context, QImage image, std::optional<QList<Stroke>> initialStrokes = std::nullopt);

} // namespace oravela
