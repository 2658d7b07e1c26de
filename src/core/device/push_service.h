#pragma once

#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// Push messages of the phone builds. The desktop has no push facility: the service reports push as
// unavailable, and registering, binding handlers and unregistering complete at once without effect and
// without calling the service. The shell and the logout still call it, so the interface stays.
class PushService
{
public:
    using MessageHandler = std::function<void(const QJsonObject& data)>;

    bool isAvailable() const { return false; }
    bool isInitialized() const { return m_initialized; }
    bool areHandlersBound() const { return m_handlersBound; }

    // `register` is a reserved word in C++.
    QCoro::Task<> registerDevice();
    QCoro::Task<> bindHandlers(MessageHandler onMessage, MessageHandler onOpened);
    QCoro::Task<> unregister();

private:
    bool m_initialized = false;
    bool m_handlersBound = false;
};

extern const Provider<PushService> pushServiceProvider;

} // namespace oravela
