/*
 * Creates agenda blocks one at a time and remembers which were stored, so a further try sends the
 * rest.
 */
#include "features/appointment_detail/time_block_creation.h"

#include "core/api/agenda/agenda_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"

#include <optional>
#include <utility>

namespace oravela {

QList<QJsonObject> TimeBlockCreation::missing(const QList<QJsonObject>& payloads) const
{
    QList<QJsonObject> left;
    for (const QJsonObject& payload : payloads) {
        if (!created.contains(payload))
            left.append(payload);
    }
    return left;
}

QCoro::Task<> createTimeBlock(std::shared_ptr<TimeBlockCreation> creation, QString name, QJsonObject payload)
{
    QJsonObject sent = payload;
    sent.insert(QStringLiteral("ignore_conflicts"), true);
    std::optional<QCoro::Task<QJsonObject>> create;
    {
        // QCoro tasks start when called, so the request is begun inside the guard's scope and
        // awaited after it.
        const WriteActionGuard keys(creation->actions[name]);
        create.emplace(readProvider(agendaApiProvider).createAgendaTimeBlock(sent));
    }
    try {
        co_await std::move(*create);
    } catch (...) {
        // A known failure gets new keys for the next try; an unknown outcome keeps the old ones.
        if (!isOutcomeUnknown(std::current_exception()))
            creation->actions[name].renew();
        throw;
    }
    creation->actions.remove(name);
    // Stored without `ignore_conflicts`, as the dialog gave it, so that missing() finds an equal
    // payload.
    creation->created.append(payload);
}

QString partialTimeBlocksMessage(qsizetype created, qsizetype asked, std::exception_ptr error)
{
    return errorNotice(
        QStringLiteral("%1 de %2 bloqueios criados; erro ao bloquear o seguinte").arg(created).arg(asked), error);
}

} // namespace oravela
