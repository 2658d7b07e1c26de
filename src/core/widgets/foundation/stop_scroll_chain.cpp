#include "core/widgets/foundation/stop_scroll_chain.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace oravela {

namespace {

// Wheel events reach the area itself only after its viewport has had them, that is when the area could
// not use them; eating them there ends the chain.
class WheelStop : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void stopScrollChain(QAbstractScrollArea* area) { area->installEventFilter(new WheelStop(area)); }

} // namespace oravela
