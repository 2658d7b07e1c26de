#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A money outflow from the account: a Pix withdrawal (`pixKey`) or a transfer to another wallet at the same
// institution (`operationType` "INTERNAL" with `walletId`).
struct PaymentAccountTransfer
{
    qint64 valueCents = 0;
    std::optional<QString> pixKey = std::nullopt;
    std::optional<QString> operationType = std::nullopt;
    std::optional<QString> walletId = std::nullopt;
};

// A static Pix QR code to receive with.
struct StaticPixQrCode
{
    QString addressKey = {};
    std::optional<QString> description = std::nullopt; // sent when not empty
    std::optional<qint64> valueCents = std::nullopt;
    bool allowsMultiplePayments = false;
};

// The clinic's account at its payment institution: status, balance and receipts, anticipation, chargebacks,
// Pix receiving, withdrawals, paying bills and Pix codes, and the outflow confirmation.
//
// Money leaving the account may be refused with `confirmation_required`; the screen then asks for the code
// and calls again with `confirmation` = {"confirmation_id", "confirmation_code"}, which is merged into the
// body (its place in the body is each method's own).
class PaymentAccountApi final
{
public:
    explicit PaymentAccountApi(HttpClient& http);

    QCoro::Task<QJsonObject> getAsaasAccountStatus() const;
    QCoro::Task<qint64> getPatientPaymentBalance() const;
    // A window of 20 transfers from `offset`, its "items" read apart.
    QCoro::Task<ObjectWithRecords> getPatientPaymentTransfers(qint64 offset = 0) const;
    QCoro::Task<QJsonObject> getPatientPaymentUpcoming() const;
    QCoro::Task<QJsonObject> getOpenPatientCharges() const;
    QCoro::Task<QJsonObject> getReceivedSplits() const;

    // The state the service reports, which may differ from the one asked for.
    QCoro::Task<bool> getAutomaticAnticipation() const;
    QCoro::Task<bool> setAutomaticAnticipation(bool enabled) const;
    QCoro::Task<QJsonObject> simulateAnticipation(const QString& chargeId) const;
    QCoro::Task<QJsonObject> requestAnticipation(const QString& chargeId) const;

    QCoro::Task<QJsonObject> listChargebacks() const;
    // One "files[]" part per evidence file, in order.
    QCoro::Task<QJsonObject> disputeChargeback(const QString& chargebackId, const QList<PickedFile>& evidence) const;

    QCoro::Task<QJsonObject> getPixReceiving() const;
    QCoro::Task<QJsonObject> createPixKey() const;
    QCoro::Task<QJsonObject> deletePixKey(const QString& keyId) const;
    QCoro::Task<QJsonObject> createStaticPixQrCode(const StaticPixQrCode& code) const;
    QCoro::Task<QJsonObject> deleteStaticPixQrCode(const QString& codeId) const;

    QCoro::Task<QJsonObject> quoteTransfer() const;
    QCoro::Task<QJsonObject> createTransfer(
        const PaymentAccountTransfer& transfer, const QJsonObject& confirmation = {}) const;

    // `identificationField` is the boleto's typed line.
    QCoro::Task<QJsonObject> simulateBillPayment(const QString& identificationField) const;
    QCoro::Task<QJsonObject> payBill(const QString& identificationField, const QJsonObject& confirmation = {},
        const std::optional<QString>& financialEntryId = std::nullopt,
        const std::optional<QString>& scheduleDate = std::nullopt) const;
    // `payload` is the Pix copy-and-paste code.
    QCoro::Task<QJsonObject> decodePixPayment(const QString& payload) const;
    QCoro::Task<QJsonObject> payPix(const QString& payload, const QJsonObject& confirmation = {}) const;

    QCoro::Task<QJsonObject> getOutflowConfirmation() const;
    QCoro::Task<QJsonObject> updateOutflowConfirmation(
        const QStringList& emails, const QStringList& phones, const QJsonObject& confirmation = {}) const;

private:
    ApiCaller m_api;
};

extern const Provider<PaymentAccountApi> paymentAccountApiProvider;

} // namespace oravela
