/*
 * Turns the raw JSON of the concierge flows into what a settings page shows, and turns edits back
 * into what is saved. Reading falls back to defaults where a flow says nothing, so callers get
 * usable hours and names. The functions keep no state besides two constant lists, and
 * conciergeFlowName looks its labels up in the second of them.
 */
#include "features/concierge/models/concierge_settings_rules.h"

#include "core/time/service_instant.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

const QList<ConciergeChoice>& conciergeReconnectPolicies()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<ConciergeChoice> policies {
        { QStringLiteral("discard"), QStringLiteral("Descartar o que atrasou (padrão)") },
        { QStringLiteral("send"), QStringLiteral("Enviar o que atrasou") },
        { QStringLiteral("pause"), QStringLiteral("Ficar desligado até eu religar") },
    };
    return policies;
}

const QList<ConciergeChoice>& conciergeReconnectFlows()
{
    static const QList<ConciergeChoice> flows {
        { QStringLiteral("reaquecimento"), QStringLiteral("Reaquecimento de leads") },
        { QStringLiteral("acompanhamento"), QStringLiteral("Acompanhamento pós-atendimento") },
        { QStringLiteral("termos"), QStringLiteral("Termos e assinaturas") },
        { QStringLiteral("orcamentos"), QStringLiteral("Orçamentos") },
    };
    return flows;
}

QString conciergeFlowName(const QJsonObject& flow)
{
    const QString key = flow.value(u"flow").toString();
    for (const ConciergeChoice& choice : conciergeReconnectFlows()) {
        if (choice.key == key)
            return choice.label;
    }
    // A blank name counts as none: "  " trims to empty and the key is shown instead.
    const QString name = flow.value(u"name").toString().trimmed();
    return name.isEmpty() ? key : name;
}

ConciergeHours conciergeHoursOf(const JsonList& flows)
{
    // Stays empty when no flow qualifies; the reads below then give empty values and the defaults
    // apply.
    QJsonObject reference;
    for (const QJsonObject& flow : flows) {
        const QJsonValue start = flow.value(u"horario_inicio");
        const QJsonValue days = flow.value(u"dias_semana");
        // A start time or a non-empty day list is enough to be chosen. An end time alone is not,
        // and the gaps of the chosen flow are filled by defaults, not by later flows.
        if ((start.isString() && !start.toString().isEmpty()) || (days.isArray() && !days.toArray().isEmpty())) {
            reference = flow;
            break;
        }
    }
    ConciergeHours hours;
    const QString start = reference.value(u"horario_inicio").toString();
    const QString end = reference.value(u"horario_fim").toString();
    hours.start = start.isEmpty() ? QStringLiteral("08:00") : start;
    hours.end = end.isEmpty() ? QStringLiteral("20:00") : end;
    for (const QJsonValue& day : reference.value(u"dias_semana").toArray()) {
        const std::optional<qint64> number = jsonWholePart(day);
        // Days outside 1 to 7 are dropped: [0, 3, 9] leaves just 3.
        if (number && *number >= 1 && *number <= 7)
            hours.days.insert(int(*number));
    }
    if (hours.days.isEmpty())
        hours.days = { 1, 2, 3, 4, 5, 6 };
    return hours;
}

QJsonObject conciergeHoursBody(const QString& start, const QString& end, const QSet<int>& days)
{
    // A QSet has no dependable order, so the days are sorted before they are written.
    QList<int> sorted(days.cbegin(), days.cend());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray weekdays;
    for (int day : sorted)
        weekdays.append(day);
    return { { "horario_inicio", start.trimmed() }, { "horario_fim", end.trimmed() }, { "dias_semana", weekdays } };
}

JsonList conciergeFlowsToSave(const JsonList& flows)
{
    JsonList saved;
    for (const QJsonObject& flow : flows) {
        const QJsonValue updated = flow.value(u"updated_at");
        if (flow.value(u"flow").toString() == u"agent" && (updated.isNull() || updated.isUndefined()))
            continue;
        saved.append(flow);
    }
    return saved;
}

std::optional<QDateTime> conciergePausedAt(const QJsonObject& flow, const ClinicClock& clock)
{
    // A missing or non-boolean "enabled" counts as off, so the pause time is still read.
    if (flow.value(u"enabled").toBool(false))
        return std::nullopt;
    return serviceClinicTime(flow.value(u"paused_by_reconnect_at"), clock);
}

} // namespace oravela
