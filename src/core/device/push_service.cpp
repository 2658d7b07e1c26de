/*
 * Answers each push call with a task that completes at once; handlers given to bindHandlers are
 * dropped, and both state flags keep their initial false.
 */
#include "core/device/push_service.h"

#include "core/state/provider_scope.h"

namespace oravela {

namespace {

QCoro::Task<> done() { co_return; }

} // namespace

QCoro::Task<> PushService::registerDevice() { return done(); }

QCoro::Task<> PushService::bindHandlers(MessageHandler, MessageHandler) { return done(); }

QCoro::Task<> PushService::unregister() { return done(); }

const Provider<PushService> pushServiceProvider { "pushServiceProvider",
    [](ProviderScope&) { return std::make_unique<PushService>(); } };

} // namespace oravela
