/*
 * Turns the service's answers about several new blocks into at most one question.
 * confirmBlockConflicts sends one payload at a time, gathers the appointments by id in the order
 * they are first met, and stops at the first failed check. With nothing found and no failure it
 * returns true without asking; otherwise the helpers build the rows and the message that go to
 * confirmAction.
 */
#include "features/appointment_detail/block_conflicts.h"

#include "core/api/agenda/agenda_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "domain/appointments/service_instants.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>

namespace oravela {

namespace {

// The patient, and under it when and with whom ("16/12 12:00 · Dr. Bruno", on the clinic clock).
ConfirmListRow blockConflictRow(const QJsonObject& appointment, const JsonList& members)
{
    QStringList parts;
    if (const auto start = clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at"))
        parts.append(start->toString(QStringLiteral("dd/MM HH:mm")));
    const QString professional = professionalDisplayName(members, readText(appointment, u"professional_name"));
    // The room stands in only when no professional is named; a start that cannot be read simply
    // leaves that part out.
    const QString who = professional.isEmpty() ? readText(appointment, u"room") : professional;
    if (!who.isEmpty())
        parts.append(who);
    return { readText(appointment, u"patient_name", QStringLiteral("Sem paciente")),
        parts.join(QString::fromUtf8(" · ")) };
}

QString blockConflictsQuestion(qsizetype count)
{
    if (count == 1)
        return QString::fromUtf8("Há 1 agendamento dentro do período que você quer bloquear. Bloquear mesmo assim?");
    return QString::fromUtf8("Há %1 agendamentos dentro do período que você quer bloquear. Bloquear mesmo assim?")
        .arg(count);
}

} // namespace

QCoro::Task<bool> confirmBlockConflicts(QWidget* context, QList<QJsonObject> payloads, JsonList members)
{
    QPointer<QWidget> alive(context);
    QStringList order;
    QHash<QString, QJsonObject> found;
    bool checkFailed = false;
    for (const QJsonObject& payload : payloads) {
        try {
            auto task = readProvider(agendaApiProvider).checkAgendaTimeBlockConflicts(payload);
            const QJsonObject answer = co_await std::move(task);
            for (const QJsonValue& item : answer.value(u"conflicts").toArray()) {
                const QJsonObject appointment = item.toObject();
                const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
                // An appointment under two blocks is listed once: answers of 7, 9 and then 9, 4
                // give the order 7, 9, 4, and the later copy of 9 replaces the earlier one.
                if (!found.contains(id))
                    order.append(id);
                found.insert(id, appointment);
            }
        } catch (...) {
            // The remaining checks would not tell the whole story either.
            checkFailed = true;
        }
        // The screen may have gone during the await, so this is tested before another check starts
        // or a question opens.
        if (!alive)
            co_return false;
        if (checkFailed)
            break;
    }
    // A failed first check leaves the list empty too, so the flag has to be tested along with it.
    if (order.isEmpty() && !checkFailed)
        co_return true;
    ConfirmOptions options;
    options.title = QStringLiteral("Agendamentos no intervalo");
    options.confirmLabel = QStringLiteral("Bloquear mesmo assim");
    options.rowIcon = QStringLiteral("event");
    for (const QString& id : std::as_const(order))
        options.rows.append(blockConflictRow(found.value(id), members));
    if (checkFailed)
        options.message = QString::fromUtf8("Não foi possível verificar se há agendamentos nesses horários. "
                                            "Bloquear mesmo assim?")
            + (order.isEmpty() ? QString() : QString::fromUtf8("\nJá encontrados:"));
    else
        options.message = blockConflictsQuestion(order.size());
    auto ask = confirmAction(context, options);
    const bool confirmed = co_await std::move(ask);
    // The context may also be destroyed while the question is open.
    co_return confirmed&& alive;
}

} // namespace oravela
