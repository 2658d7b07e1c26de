/*
 * Carries the origin of a new invoice from the record it starts at to the JSON body that asks for
 * its issue. The factories reduce an appointment, a financial entry or a patient to a prefill, and
 * the body is later built from the form that holds that prefill. The source decides which keys are
 * sent: typed description and amount for a manual invoice, record ids for the others.
 */
#include "features/fiscal/models/nfse_emit_prefill.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"
#include "features/fiscal/models/emissor_choice.h"

namespace oravela {

QList<NfseSource> nfseSources() { return { NfseSource::manual, NfseSource::financialEntry, NfseSource::appointment }; }

QString nfseSourceLabel(NfseSource source)
{
    switch (source) {
    case NfseSource::financialEntry:
        return QStringLiteral("Lançamento financeiro");
    case NfseSource::appointment:
        return QStringLiteral("Atendimento");
    case NfseSource::manual:
        break;
    }
    // Manual leaves the switch to end here, and so would a value outside the enumeration.
    return QStringLiteral("Avulsa (manual)");
}

QString nfseSourceApiText(NfseSource source)
{
    switch (source) {
    case NfseSource::financialEntry:
        return QStringLiteral("financial_entry");
    case NfseSource::appointment:
        return QStringLiteral("appointment");
    case NfseSource::manual:
        break;
    }
    return QStringLiteral("manual");
}

std::optional<NfseEmitPrefill> NfseEmitPrefill::forAppointment(const QJsonObject& appointment)
{
    const std::optional<QString> id = jsonIdAsString(appointment.value(u"id"));
    if (!id || id->isEmpty())
        return std::nullopt;
    NfseEmitPrefill prefill;
    prefill.source = NfseSource::appointment;
    prefill.appointmentId = id;
    // Unlike the appointment's own id, a missing patient does not reject the prefill.
    prefill.patientId = jsonIdAsString(appointment.value(u"patient_id"));
    return prefill;
}

std::optional<NfseEmitPrefill> NfseEmitPrefill::forFinancialEntry(const QJsonObject& entry)
{
    const std::optional<QString> id = jsonIdAsString(entry.value(u"id"));
    if (!id || id->isEmpty())
        return std::nullopt;
    NfseEmitPrefill prefill;
    prefill.source = NfseSource::financialEntry;
    prefill.financialEntryId = id;
    prefill.description = readOptionalText(entry, u"description");
    const QJsonValue cents = entry.value(u"amount_cents");
    // An amount held as text, such as "1500", is not a JSON number and leaves the field unset
    // rather than zero.
    if (cents.isDouble())
        prefill.amountCents = roundedCents(cents.toDouble());
    return prefill;
}

NfseEmitPrefill NfseEmitPrefill::manualFor(const QString& patientId)
{
    NfseEmitPrefill prefill;
    prefill.patientId = patientId;
    return prefill;
}

// The form's source, not the prefill's, chooses the branch: a form switched to manual sends no
// entry or appointment id even if its prefill still holds one. Optional keys are left out when
// blank instead of being sent empty.
QJsonObject nfseEmitBody(const NfseEmitForm& form)
{
    QJsonObject body { { "source_type", nfseSourceApiText(form.source) } };
    if (form.source == NfseSource::manual) {
        body.insert(QStringLiteral("description"), form.description.trimmed());
        // The key is present in every manual body; an unset amount goes out as 0.
        body.insert(QStringLiteral("amount_cents"), form.amountCents.value_or(0));
    } else if (form.prefill) {
        if (form.prefill->financialEntryId)
            body.insert(QStringLiteral("financial_entry_id"), *form.prefill->financialEntryId);
        if (form.prefill->appointmentId)
            body.insert(QStringLiteral("appointment_id"), *form.prefill->appointmentId);
    }
    if (form.patientId && !form.patientId->isEmpty())
        body.insert(QStringLiteral("patient_id"), jsonIdValue(*form.patientId));
    if (!form.serviceCode.trimmed().isEmpty())
        body.insert(QStringLiteral("service_code"), form.serviceCode.trimmed());
    if (form.fiscalProfileId)
        body.insert(QStringLiteral("fiscal_profile_id"), *form.fiscalProfileId);
    // Notes typed before the emitter was changed may still be in the form, so the flag is tested
    // as well as the text.
    if (form.acceptsNotes && !form.notes.trimmed().isEmpty())
        body.insert(QStringLiteral("notes"), form.notes.trimmed());
    return body;
}

bool nfseAcceptsNotes(const QList<EmissorSummary>& emissores, const std::optional<QString>& fiscalProfileId)
{
    // With no matching emitter the answer is false, so the notes stay hidden until one is known.
    const std::optional<EmissorSummary> emissor = emissorWithId(emissores, fiscalProfileId);
    return emissor && emissor->provider == u"nacional";
}

} // namespace oravela
