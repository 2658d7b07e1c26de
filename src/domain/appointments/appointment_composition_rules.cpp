/*
 * Turns an appointment and the reply on its supplies into what the materials editor shows. The
 * supplies are copied first, because the registered list is derived from that copy, and the edit
 * right is settled before the note that depends on it. Inputs are only read.
 */
#include "domain/appointments/appointment_composition_rules.h"

#include "domain/appointments/appointment_status.h"

#include <QJsonArray>

namespace oravela {

namespace {

bool appointmentCompositionEditable(const QJsonObject& appointment, bool mayUpdateAgenda)
{
    // An absent status reads as empty text and so does not block editing.
    const QString status = appointment.value(u"status").toString();
    return mayUpdateAgenda && appointment.value(u"has_execution").toBool() != true && status != u"completed"
        && status != u"cancelled";
}

} // namespace

AppointmentCompositionView appointmentCompositionView(
    const QJsonObject& appointment, const QJsonObject& reply, bool mayUpdateAgenda)
{
    AppointmentCompositionView view;
    for (const QJsonValue& value : reply.value(u"supplies").toArray()) {
        if (value.isObject())
            view.current.append(value.toObject());
    }
    for (const QJsonObject& supply : view.current) {
        // A supply added for this appointment alone has no registered quantity to go back to.
        if (supply.value(u"change").toString() == u"added")
            continue;
        QJsonObject registered = supply;
        // Zero is a valid default and is taken; only null or absent keeps the present quantity.
        // With quantity 3 and default 2, registered gets 2 while current keeps 3.
        const QJsonValue fallback = supply.value(u"default_quantity");
        if (!fallback.isNull() && !fallback.isUndefined())
            registered.insert(QStringLiteral("quantity"), fallback);
        view.registered.append(registered);
    }
    view.editable = appointmentCompositionEditable(appointment, mayUpdateAgenda);
    QStringList sentences;
    if (reply.value(u"composition_edited_in_plan").toBool())
        sentences << QString::fromUtf8("Esta sessão segue a composição editada no plano de acompanhamento.");
    sentences << (view.editable ? QString::fromUtf8("O ajuste feito aqui vale só para este agendamento.")
                                : QString::fromUtf8("Agendamento já executado ou fechado: só consulta."));
    view.note = sentences.join(u' ');
    view.title = QString::fromUtf8("Composição — ") + appointmentServiceLabel(appointment, QStringLiteral("Atividade"));
    return view;
}

} // namespace oravela
