#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What a ready message may take besides the patient and clinic names.
struct WhatsAppTemplateExtras
{
    std::optional<QString> clinicPhone;
    std::optional<QString> clinicAddress;
    std::optional<QJsonObject> appointment;
};

// A ready message's body with its placeholders filled: first the appointment and clinic ones ("{{data_consulta}}",
// "{{hora_consulta}}", "{{profissional}}", "{{procedimento}}", "{{valor}}", "{{data_retorno}}",
// "{{data_vencimento}}", "{{nome_clinica}}", "{{endereco_clinica}}", "{{telefone_clinica}}" and
// "{{nome_paciente}}"), then the quick-reply ones. Dates and times on the clinic's clock; missing data gives
// empty text, unknown placeholders stay.
QString formatWhatsAppTemplate(const QString& body, const std::optional<QString>& clinicName,
    const QString& patientName, const WhatsAppTemplateExtras& extras, const ClinicClock& clock);

// Street, city, state and zip that are non-empty texts, joined by ", ".
QString formatTenantAddress(const QJsonObject& address);

// The linked patient's `full_name`, else the conversation's `subject`, else empty.
QString resolveConversationPatientName(const QJsonObject& conversation);

// The earliest appointment not cancelled that started less than an hour ago or later; none when none is left.
std::optional<QJsonObject> pickNextAppointment(const JsonList& appointments, const ClinicClock& clock);

// An appointment's price as pt_BR money without the symbol ("150,50"); a text that is no number stays as it is.
QString whatsAppTemplatePrice(const QJsonValue& price);

} // namespace oravela
