#pragma once

#include "core/api/api_caller.h"
#include "core/api/document/delivery_options.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A question to the prescription assistant. Each message is {role: "user" | "assistant", content}.
struct PrescriptionAssistantQuestion
{
    QString kind {};
    JsonList messages {};
    JsonList currentMedications {};
    std::optional<QString> currentText {};
};

// Prescription calls of a patient, the assistant, medication suggestions, dispensations and the
// outside prescribing service (Memed).
class PrescriptionApi final
{
public:
    explicit PrescriptionApi(HttpClient& http);

    QCoro::Task<JsonList> getPrescriptions(const QString& patientId) const;
    // The answer may carry `sncr_warning`, a text to show the user.
    QCoro::Task<QJsonObject> createPrescription(const QString& patientId, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updatePrescription(
        const QString& patientId, const QString& prescriptionId, const QJsonObject& record) const;
    QCoro::Task<void> deletePrescription(const QString& patientId, const QString& prescriptionId) const;
    QCoro::Task<QByteArray> getPrescriptionPdf(const QString& patientId, const QString& prescriptionId,
        const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<void> sendPrescription(const QString& patientId, const QString& prescriptionId,
        const QString& channel = QStringLiteral("whatsapp"), const std::optional<QString>& email = {},
        const DeliveryOptions& options = {}) const;
    // One hit per allergy of the patient that the text touches.
    QCoro::Task<JsonList> prescriptionAllergyCheck(const QString& patientId, const QString& text) const;
    QCoro::Task<QJsonObject> getPrescriptionAssistantTurns(const QString& patientId, const QString& kind) const;
    QCoro::Task<QJsonObject> askPrescriptionAssistant(
        const QString& patientId, const PrescriptionAssistantQuestion& question) const;
    QCoro::Task<JsonList> medicationSuggestions(const QString& search) const;
    QCoro::Task<JsonList> getPrescriptionDispensations(const QString& patientId, const QString& prescriptionId) const;
    QCoro::Task<QJsonObject> getPrescriptionDispenseLink(const QString& patientId, const QString& prescriptionId) const;

    // Memed: `url` of the prescribing page, for a new prescription or to reopen one.
    QCoro::Task<QJsonObject> createMemedSession(
        const QString& patientId, const std::optional<QString>& prescriptionId = {}) const;
    QCoro::Task<QJsonObject> getMemedPrescriptionLinks(const QString& patientId, const QString& prescriptionId) const;
    QCoro::Task<QStringList> getMemedSpecialties() const;

private:
    ApiCaller m_api;
};

extern const Provider<PrescriptionApi> prescriptionApiProvider;

} // namespace oravela
