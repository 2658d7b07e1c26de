/*
 * Animates an area's vertical scroll bar to its maximum from a deferred callback.
 */
#include "core/widgets/foundation/glide_to_end.h"

#include "core/utils/after_next_frame.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace oravela {

void glideToEnd(QScrollArea* area)
{
    // The area may be destroyed before the callback runs.
    const QPointer<QScrollArea> target(area);
    afterNextFrame(area, [target] {
        if (!target)
            return;
        QScrollBar* bar = target->verticalScrollBar();
        auto* glide = new QVariantAnimation(target);
        glide->setDuration(250);
        glide->setEasingCurve(QEasingCurve::OutCubic);
        // Both ends are read here, not at the call, so that the maximum counts content laid out
        // meanwhile.
        glide->setStartValue(bar->value());
        glide->setEndValue(bar->maximum());
        QObject::connect(glide, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
        glide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

} // namespace oravela
