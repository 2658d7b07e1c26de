/*
 * Builds easing curves of one Bézier segment: the spline starts at (0, 0) by itself, so the helper
 * adds two control points and the end (1, 1).
 */
#include "core/widgets/foundation/app_curves.h"

#include <QPointF>

namespace oravela {

namespace {

QEasingCurve cubicBezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

} // namespace

QEasingCurve easeInCurve() { return cubicBezier(QPointF(0.42, 0), QPointF(1, 1)); }

QEasingCurve easeOutCurve() { return cubicBezier(QPointF(0, 0), QPointF(0.58, 1)); }

} // namespace oravela
