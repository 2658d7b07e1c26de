#pragma once

#include <QObject>

namespace oravela {

// Base of every service that holds state screens render from: the current value is read through the
// subclass's getters, and `changed` tells that it moved. Watching a notifier is connecting to it.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();

protected:
    void notifyChanged() { Q_EMIT changed(); }
};

} // namespace oravela
