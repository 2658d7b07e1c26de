#include "features/whatsapp/whatsapp_status_refresher.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/whatsapp/whatsapp_instances.h"

#include <QPointer>

namespace oravela {

WhatsAppStatusRefresher::WhatsAppStatusRefresher(Source source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

WhatsAppStatusRefresher::~WhatsAppStatusRefresher() = default;

void WhatsAppStatusRefresher::startPolling(std::chrono::milliseconds interval)
{
    m_timer = readProvider(appClockProvider).start(interval, TimerRepeat::periodic, [this] {
        if (!isRefreshing())
            refresh();
    });
}

void WhatsAppStatusRefresher::stopPolling() { m_timer.reset(); }

void WhatsAppStatusRefresher::setRunning(int delta)
{
    const bool was = isRefreshing();
    m_running += delta;
    if (was != isRefreshing())
        Q_EMIT refreshingChanged(isRefreshing());
}

QCoro::Task<bool> WhatsAppStatusRefresher::refresh()
{
    if (m_source.enabled && !m_source.enabled())
        co_return false;
    const JsonList instances = m_source.instances();
    JsonList paired;
    for (const QJsonObject& instance : instances) {
        if (isEvolutionInstance(instance))
            paired.append(instance);
    }
    if (paired.isEmpty())
        co_return false;
    QPointer<WhatsAppStatusRefresher> self(this);
    const quint64 generation = m_generation;
    setRunning(1);
    QHash<QString, QJsonObject> fresh;
    bool complete = true;
    for (const QJsonObject& instance : paired) {
        const QString id = whatsAppInstanceId(instance);
        std::optional<QCoro::Task<QJsonObject>> status;
        {
            const RequestOwnerGuard owner(this);
            status.emplace(readProvider(whatsAppApiProvider).getWhatsAppConnectionStatus(id));
        }
        QJsonObject answer;
        try {
            auto awaitedAnswer = co_await std::move(*status);
            answer = std::move(awaitedAnswer);
        } catch (...) {
            // A silent pass: the next one asks again.
            complete = false;
        }
        if (!self)
            co_return false;
        if (!complete || !answer.value(u"instance").isObject()) {
            complete = false;
            break;
        }
        fresh.insert(id, answer.value(u"instance").toObject());
    }
    setRunning(-1);
    if (!complete || generation != m_generation)
        co_return false;
    m_source.apply(mergeInstanceStatuses(m_source.instances(), fresh));
    co_return true;
}

} // namespace oravela

#include "moc_whatsapp_status_refresher.cpp"
