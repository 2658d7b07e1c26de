#include "features/whatsapp/whatsapp_template_formatter.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "features/whatsapp/quick_reply_variables.h"

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

bool whatsAppAppointmentCancelled(const QJsonObject& appointment)
{
    const QString status = appointment.value(u"status").toString();
    return status == u"cancelled" || status == u"canceled";
}

} // namespace

QString whatsAppTemplatePrice(const QJsonValue& price)
{
    double amount = 0;
    if (price.isDouble()) {
        amount = price.toDouble();
    } else if (price.isString()) {
        bool number = false;
        amount = price.toString().trimmed().toDouble(&number);
        if (!number)
            return price.toString();
    } else {
        return QString();
    }
    const std::optional<qint64> rounded = roundedCents(amount * 100);
    if (!rounded)
        return QString();
    const qint64 cents = *rounded < 0 ? -*rounded : *rounded;
    const QString whole = groupThousands(QString::number(cents / 100));
    const QString text = whole + u',' + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return *rounded < 0 ? u'-' + text : text;
}

QString formatTenantAddress(const QJsonObject& address)
{
    QStringList parts;
    for (const char* key : { "street", "city", "state", "zip" }) {
        const QJsonValue value = address.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            parts.append(value.toString().trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

QString resolveConversationPatientName(const QJsonObject& conversation)
{
    const QJsonValue fullName = conversation.value(u"patient").toObject().value(u"full_name");
    if (fullName.isString())
        return fullName.toString();
    const QJsonValue subject = conversation.value(u"subject");
    return subject.isString() ? subject.toString() : QString();
}

std::optional<QJsonObject> pickNextAppointment(const JsonList& appointments, const ClinicClock& clock)
{
    const QDateTime from = clock.currentInstant().addSecs(-3600);
    std::optional<QJsonObject> next;
    std::optional<QDateTime> nextStart;
    for (const QJsonObject& appointment : appointments) {
        if (whatsAppAppointmentCancelled(appointment))
            continue;
        const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
        if (!start || *start <= from)
            continue;
        if (!nextStart || *start < *nextStart) {
            next = appointment;
            nextStart = start;
        }
    }
    return next;
}

QString formatWhatsAppTemplate(const QString& body, const std::optional<QString>& clinicName,
    const QString& patientName, const WhatsAppTemplateExtras& extras, const ClinicClock& clock)
{
    const QJsonObject appointment = extras.appointment.value_or(QJsonObject());
    const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
    const QString date = start ? start->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QString time = start ? start->toString(QStringLiteral("HH:mm")) : QString();
    const std::pair<const char*, QString> values[] = { { "nome_paciente", patientName }, { "data_consulta", date },
        { "hora_consulta", time }, { "profissional", appointment.value(u"professional_name").toString() },
        { "procedimento", appointment.value(u"service").toString() },
        { "valor", whatsAppTemplatePrice(appointment.value(u"price")) }, { "data_retorno", date },
        { "data_vencimento", QString() }, { "nome_clinica", clinicName.value_or(QString()) },
        { "endereco_clinica", extras.clinicAddress.value_or(QString()) },
        { "telefone_clinica", extras.clinicPhone.value_or(QString()) } };
    QString filled = body;
    for (const auto& [key, value] : values)
        filled.replace(QStringLiteral("{{") + QLatin1String(key) + QStringLiteral("}}"), value);
    return applyQuickReplyVariables(filled, clinicName, patientName, clock.now());
}

} // namespace oravela
