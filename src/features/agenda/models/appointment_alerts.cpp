/*
 * Reads an appointment's warning flags and lists them as titled items with a detail and an icon.
 * fromAppointment fills the struct, items turns it into the list, and tooltip takes its titles
 * from that same list, so their order and wording agree. The two plan warnings share a rule:
 * entries in finalStretch replace the plain last-session item. The pulse function stands apart and
 * only computes an opacity.
 */
#include "features/agenda/models/appointment_alerts.h"

#include "features/agenda/models/plan_final_stretch.h"

#include <QEasingCurve>
#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// Shared by items and tooltip, since tooltip recognises the adrift item by comparing titles.
const QString alertAdriftTitle = QStringLiteral("Paciente à deriva");

// Only a real true raises a flag; "true" or 1 do not.
bool alertFlag(const QJsonObject& record, QStringView key) { return record.value(key) == QJsonValue(true); }

QString alertFinalStretchDetail(const JsonList& entries)
{
    QStringList parts;
    for (const QJsonObject& entry : entries) {
        const QString activity = readText(entry, u"activity", QStringLiteral("Atividade"));
        // Going through a variant prints the values whether they arrive as numbers or as text; n 9
        // and total 10 give "9/10" after the activity name.
        parts.append(activity + u' ' + entry.value(u"n").toVariant().toString() + u'/'
            + entry.value(u"total").toVariant().toString() + QStringLiteral(": ")
            + PlanFinalStretch::status(entry).toLower());
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

AppointmentAlerts AppointmentAlerts::fromAppointment(const QJsonObject& appointment)
{
    AppointmentAlerts alerts;
    alerts.overdueInstalment = alertFlag(appointment, u"patient_has_overdue");
    alerts.pendingSignature = alertFlag(appointment, u"patient_has_pending_signature");
    alerts.lastPlanSession = alertFlag(appointment, u"is_last_plan_session");
    alerts.pendingForm = alertFlag(appointment, u"patient_has_pending_form");
    alerts.partialExam = alertFlag(appointment, u"patient_has_partial_exam");
    // A value that is not an array reads as an empty one, and blank or non-text entries are
    // skipped, so here adrift() becomes true only with a name to show.
    for (const QJsonValue& item : appointment.value(u"patient_adrift_services").toArray()) {
        if (item.isString() && !item.toString().trimmed().isEmpty())
            alerts.adriftServices.append(item.toString().trimmed());
    }
    for (const QJsonValue& item : appointment.value(u"plan_final_stretch").toArray()) {
        if (item.isObject())
            alerts.finalStretch.append(item.toObject());
    }
    return alerts;
}

bool AppointmentAlerts::isEmpty() const
{
    // Agrees with items(): a last-session flag hidden by finalStretch still leaves the
    // finalStretch item, so the list is empty exactly when this is true.
    return !overdueInstalment && !pendingSignature && !lastPlanSession && !pendingForm && !partialExam
        && adriftServices.isEmpty() && finalStretch.isEmpty();
}

QList<AppointmentAlertItem> AppointmentAlerts::items() const
{
    QList<AppointmentAlertItem> list;
    if (overdueInstalment)
        list.append({ QStringLiteral("Parcela vencida"),
            QStringLiteral("O paciente tem parcela em aberto e vencida. Veja a aba Financeiro do agendamento."),
            AppointmentAlertIcon::banknotes });
    if (adrift())
        list.append({ alertAdriftTitle,
            QStringLiteral("Tem sessão vendida sem nada marcado: ") + adriftServices.join(QStringLiteral(", ")) + u'.',
            AppointmentAlertIcon::boat });
    if (pendingSignature)
        list.append({ QStringLiteral("Assinatura pendente"),
            QStringLiteral("Há termo ou contrato enviado que o paciente ainda não assinou."),
            AppointmentAlertIcon::pen });
    if (pendingForm)
        list.append({ QStringLiteral("Formulário pendente"),
            QStringLiteral("Há formulário enviado que o paciente ainda não respondeu."),
            AppointmentAlertIcon::clipboard });
    if (partialExam)
        list.append({ QStringLiteral("Exame com resultado parcial"),
            QStringLiteral("Um resultado de exame juntado não traz tudo o que foi pedido. Veja na aba Exames do "
                           "prontuário o que falta."),
            AppointmentAlertIcon::microscope });
    if (!finalStretch.isEmpty()) {
        // One entry marked as last of its plan is enough to change the title for them all; the
        // detail still lists each entry.
        const bool last = std::any_of(finalStretch.cbegin(), finalStretch.cend(),
            [](const QJsonObject& entry) { return alertFlag(entry, u"last_of_plan"); });
        list.append({ last ? QStringLiteral("Última sessão do plano") : QStringLiteral("Reta final do plano"),
            alertFinalStretchDetail(finalStretch), AppointmentAlertIcon::flag });
    }
    // Only for records without final-stretch entries, else the end of the plan could be announced
    // twice.
    if (lastPlanSession && finalStretch.isEmpty())
        list.append({ QStringLiteral("Último agendamento do plano"),
            QStringLiteral("Esta é a última sessão por realizar deste item do plano. É a hora de falar de renovação."),
            AppointmentAlertIcon::calendarCheck });
    return list;
}

QString AppointmentAlerts::tooltip() const
{
    QStringList titles;
    for (const AppointmentAlertItem& item : items()) {
        titles.append(item.title == alertAdriftTitle
                ? item.title + QStringLiteral(" (") + adriftServices.join(QStringLiteral(", ")) + u')'
                : item.title);
    }
    return titles.join(QStringLiteral(" · "));
}

double alertPulseOpacity(double roundTrip)
{
    static const QEasingCurve way(QEasingCurve::InOutSine);
    const double t = std::clamp(roundTrip, 0.0, 1.0);
    // The first half runs the curve up, the second runs it down again. At 0.25 the curve gives 0.5
    // and the opacity is 0.675; at 0.5 it is 0.35; at 1 it is back to 1.
    const double faded = t < 0.5 ? way.valueForProgress(t * 2) : 1 - way.valueForProgress(t * 2 - 1);
    return 1 - 0.65 * faded;
}

} // namespace oravela
