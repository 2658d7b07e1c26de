#pragma once

#include <QObject>

namespace oravela::tests {

// How many connections a sender's signal has now, given as SIGNAL(name(args)): QObject::receivers is
// protected, and reached here through a class of our own.
class SignalReceivers final : public QObject
{
public:
    static int of(const QObject* sender, const char* signal)
    {
        return (sender->*(&SignalReceivers::receivers))(signal);
    }
};

} // namespace oravela::tests
