#pragma once

#include "features/tasks/models/annotation_stroke.h"

#include <QList>
#include <QSizeF>

class QPainter;

namespace oravela {

// Draws marks over a canvas of `canvas` logical pixels: pen paths, rectangle outlines, arrows with their
// head, and texts with a soft shadow. The annotator's canvas and the origin highlight both paint with it;
// it keeps no picture, every paint draws every stroke again.
class AnnoPainter
{
public:
    explicit AnnoPainter(QList<Stroke> strokes);

    void paint(QPainter& painter, QSizeF canvas) const;
    const QList<Stroke>& strokes() const { return m_strokes; }

private:
    static void paintText(QPainter& painter, const Stroke& stroke, QSizeF canvas);

    QList<Stroke> m_strokes;
};

} // namespace oravela
