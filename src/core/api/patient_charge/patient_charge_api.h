#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// How a financial entry is charged to its patient.
struct EntryCharge
{
    QString billingType = {}; // "pix", "boleto", "credit_card", …
    std::optional<QString> accountId = std::nullopt; // sent when not empty
    std::optional<QString> paymentMethodId = std::nullopt; // a saved card, sent when not empty
    std::optional<qint64> installments = std::nullopt; // sent only above 1
    // A saved card's amount only reserved, captured later; sent only when true.
    bool authorizeOnly = false;

    bool operator==(const EntryCharge&) const = default;
};

// Patient charges made from an entry: saved cards, the charge and its fee preview, reminders of an unpaid
// charge, capture, held money and refunds. Amounts are integer cents.
class PatientChargeApi final
{
public:
    explicit PatientChargeApi(HttpClient& http);

    // The saved cards usable for the entry's patient.
    QCoro::Task<JsonList> getFinancialEntryCards(const QString& entryId) const;
    QCoro::Task<JsonList> getFinancialEntryCharges(const QString& entryId) const;
    QCoro::Task<QJsonObject> chargeFinancialEntry(const QString& entryId, const EntryCharge& charge) const;
    QCoro::Task<QJsonObject> simulatePatientPayment(qint64 amountCents, const QString& billingType, qint64 installments,
        const std::optional<QString>& accountId = std::nullopt) const;

    // The caller's card map (the card form's map plus the patient) is sent unchanged; answers the stored
    // "card", which holds no full number or security code.
    QCoro::Task<QJsonObject> storePatientSavedCard(const QJsonObject& card) const;
    // Records the patient's authorisation to charge the card.
    QCoro::Task<QJsonObject> updatePatientSavedCard(const QString& cardId) const;
    QCoro::Task<void> deletePatientSavedCard(const QString& cardId) const;

    QCoro::Task<QJsonObject> getPatientChargeDetails(const QString& chargeId) const;
    // The same path pauses and resumes.
    QCoro::Task<QJsonObject> setChargeDunningPaused(const QString& chargeId, bool paused) const;
    QCoro::Task<QJsonObject> advanceChargeDunning(const QString& chargeId) const;
    QCoro::Task<QJsonObject> captureAuthorizedCharge(const QString& chargeId) const;
    QCoro::Task<QJsonObject> getChargeEscrow(const QString& chargeId) const;
    QCoro::Task<QJsonObject> releaseChargeEscrow(const QString& chargeId) const;
    // No amount refunds the whole charge.
    QCoro::Task<QJsonObject> refundPatientCharge(const QString& chargeId,
        const std::optional<qint64>& amountCents = std::nullopt,
        const std::optional<QString>& description = std::nullopt) const;

private:
    ApiCaller m_api;
};

extern const Provider<PatientChargeApi> patientChargeApiProvider;

} // namespace oravela
