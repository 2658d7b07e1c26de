#pragma once

#include "features/fiscal/models/fiscal_settings.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// What an invoice is issued from, in the order the "Origem" field offers.
enum class NfseSource { manual, financialEntry, appointment };

QList<NfseSource> nfseSources();
QString nfseSourceLabel(NfseSource source);
// The `source_type` sent.
QString nfseSourceApiText(NfseSource source);

// What a caller of the emit dialog issues the invoice from.
struct NfseEmitPrefill
{
    NfseSource source = NfseSource::manual;
    std::optional<QString> financialEntryId = std::nullopt;
    std::optional<QString> appointmentId = std::nullopt;
    std::optional<QString> patientId = std::nullopt;
    std::optional<QString> description = std::nullopt;
    std::optional<qint64> amountCents = std::nullopt;

    // The appointment's id and patient; none for a record without an id.
    static std::optional<NfseEmitPrefill> forAppointment(const QJsonObject& appointment);
    // The entry's id, description and amount (cents rounded half away from zero); none without an id.
    static std::optional<NfseEmitPrefill> forFinancialEntry(const QJsonObject& entry);
    // A free invoice of one patient.
    static NfseEmitPrefill manualFor(const QString& patientId);
};

// What the emit dialog holds when "Emitir" is pressed.
struct NfseEmitForm
{
    NfseSource source = NfseSource::manual;
    std::optional<NfseEmitPrefill> prefill;
    // Only read in manual mode.
    QString description;
    std::optional<qint64> amountCents;
    std::optional<QString> patientId;
    QString serviceCode;
    std::optional<QString> fiscalProfileId;
    // Whether the complementary information is shown (the chosen emitter issues through the national issuer).
    bool acceptsNotes = false;
    QString notes;
};

QJsonObject nfseEmitBody(const NfseEmitForm& form);
// The complementary information goes only to an emitter of the national issuer.
bool nfseAcceptsNotes(const QList<EmissorSummary>& emissores, const std::optional<QString>& fiscalProfileId);

} // namespace oravela
