/*
 * Checks the payloads one after another and gathers the appointments found under them into a
 * single question. With no conflict and no failed check it answers true without asking. The
 * context widget may be destroyed during a wait, so it is tracked and tested after each one.
 */
#include "features/agenda/widgets/agenda_block_conflicts.h"

#include "core/api/agenda/agenda_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "domain/appointments/service_instants.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>

namespace oravela {

namespace {

QString blockConflictLine(const QJsonObject& appointment)
{
    // A start that can't be read shows as a dash, so the conflict still gets its line.
    const auto start = clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at");
    const QString when = start ? start->toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("—");
    const QString who = readText(appointment, u"professional_name");
    return who.isEmpty() ? when : when + QStringLiteral(" · ") + who;
}

} // namespace

QCoro::Task<bool> confirmAgendaBlockConflicts(QWidget* context, QList<QJsonObject> payloads)
{
    QPointer<QWidget> alive(context);
    QStringList lines;
    bool checkFailed = false;
    for (const QJsonObject& payload : payloads) {
        // Catching inside the loop lets the remaining payloads be checked after one fails.
        try {
            auto task = readProvider(agendaApiProvider).checkAgendaTimeBlockConflicts(payload);
            const QJsonObject answer = co_await std::move(task);
            for (const QJsonValue& item : answer.value(u"conflicts").toArray())
                lines.append(blockConflictLine(item.toObject()));
        } catch (...) {
            checkFailed = true;
        }
        if (!alive)
            co_return false;
    }
    if (lines.isEmpty() && !checkFailed)
        co_return true;
    ConfirmOptions options;
    options.title = QStringLiteral("Bloquear mesmo assim?");
    options.confirmLabel = QStringLiteral("Bloquear mesmo assim");
    // The failed-check text appears only when no line was gathered; otherwise the conflicts found
    // are listed.
    options.message = lines.isEmpty()
        ? QString::fromUtf8("Não foi possível verificar se há agendamentos nesses horários.")
        : QString::fromUtf8("Há agendamentos nesses horários:\n") + lines.join(u'\n');
    auto ask = confirmAction(context, options);
    const bool confirmed = co_await std::move(ask);
    // A yes counts only while the context still exists, since the caller goes on to use it.
    co_return confirmed&& alive;
}

} // namespace oravela
