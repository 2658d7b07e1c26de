/*
 * Decides which actions an appointment's row offers, and in which order, from the record's status,
 * execution flag, contact fields and patient id. The list is built afresh on each call and ends
 * with the wristband and delete actions, which need no condition. For example, a scheduled
 * appointment with a phone and a patient gets WhatsApp, confirmation, record, wristband and
 * delete.
 */
#include "features/agenda/models/appointment_row_actions.h"

#include "core/json/json_read.h"

namespace oravela {

bool appointmentHasPhone(const QJsonObject& appointment)
{
    for (const QStringView key : { u"patient_phone", u"patient_whatsapp", u"whatsapp" }) {
        const QJsonValue value = appointment.value(key);
        // Only a missing or null field passes the question to the next; the first field with a
        // value settles it.
        if (value.isUndefined() || value.isNull())
            continue;
        return value.isString() && !value.toString().isEmpty();
    }
    return false;
}

QList<AppointmentRowAction> appointmentRowActions(const QJsonObject& appointment, bool opensRecord)
{
    using Kind = AppointmentRowActionKind;
    const QString status = appointment.value(u"status").toString();
    QList<AppointmentRowAction> actions;
    // An executed visit is not executed again (the service refuses it); its record opens below.
    const bool executed = !opensRecord && appointment.value(u"has_execution").toBool();
    // With opensRecord the primary action opens the record, so an existing execution does not
    // remove it.
    if (!executed && (status == u"confirmed" || status == u"waiting" || status == u"in_progress")) {
        QString label = QStringLiteral("Executar");
        if (opensRecord)
            label = QString::fromUtf8("Iniciar consulta (abre o prontuário)");
        else if (status == u"in_progress")
            label = QStringLiteral("Continuar atendimento");
        actions.append(
            { Kind::primary, label, opensRecord ? 0xFF7E57C2 : 0xFFFF9800, QStringLiteral("play_arrow"), opensRecord });
    }
    if (appointmentHasPhone(appointment))
        actions.append({ Kind::whatsApp, QStringLiteral("Abrir WhatsApp"), 0xFF25D366, QStringLiteral("chat") });
    if (status == u"scheduled")
        actions.append({ Kind::sendConfirmation, QString::fromUtf8("Enviar confirmação pro paciente"), 0xFF2196F3,
            QStringLiteral("send") });
    // An id that reads as empty text counts as no patient.
    if (!jsonIdAsString(appointment.value(u"patient_id")).value_or(QString()).isEmpty())
        actions.append(
            { Kind::openRecord, QString::fromUtf8("Prontuário"), 0xFF009688, QStringLiteral("description"), true });
    actions.append({ Kind::printWristband, QStringLiteral("Imprimir pulseira"), 0xFF607D8B, QStringLiteral("badge") });
    actions.append({ Kind::remove, QStringLiteral("Excluir"), 0xFFF44336, QStringLiteral("delete") });
    return actions;
}

} // namespace oravela
