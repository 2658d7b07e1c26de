#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One part of a payment: how much went by which method, and where the money went or came from. Absent
// parts are left out of the request; `cardRateLabel` is sent as it is when defined (null included).
struct PaymentSplitBody
{
    qint64 amountCents = 0;
    std::optional<QString> paymentMethod = std::nullopt;
    std::optional<QString> bankAccountId = std::nullopt;
    std::optional<QString> cardMachineId = std::nullopt;
    std::optional<QString> cardBrand = std::nullopt;
    QJsonValue cardRateLabel = QJsonValue::Undefined;
    std::optional<int> installments = std::nullopt;
    std::optional<QString> feePayer = std::nullopt;

    QJsonObject toJson() const;
};

// A discount granted with the payment: a percentage of the open amount, or a fixed amount.
struct PaymentDiscountBody
{
    bool isPercentage = false;
    double percentage = 0;
    qint64 valueCents = 0;

    QJsonObject toJson() const;
};

// One instalment of what stays open after a partial payment.
struct BalanceInstallmentBody
{
    qint64 amountCents = 0;
    std::optional<QDate> dueDate = std::nullopt;
    QString paymentMethod;
    std::optional<QString> bankAccountId = std::nullopt;
};

// The balance of a partial payment, moved to new instalments with its interest.
struct PaymentRemainderBody
{
    qint64 interestCents = 0;
    QList<BalanceInstallmentBody> installments;

    QJsonObject toJson() const;
};

// The body of a payment registered on a financial entry (POST …/register-payment). Every dialog that
// registers a payment builds it here, so the service always receives one shape. A missing `paidAt` or
// `splits` leaves the key out (attaching a receipt to a settled entry sends neither); the notes are sent
// trimmed, and only when not blank; receipts, discount and remainder only when given.
struct RegisterPaymentBody
{
    std::optional<QDate> paidAt = std::nullopt;
    // The value typed for an entry that came without one.
    std::optional<qint64> amountCents = std::nullopt;
    std::optional<QList<PaymentSplitBody>> splits = std::nullopt;
    std::optional<PaymentDiscountBody> discount = std::nullopt;
    QString notes;
    QStringList receiptStoredFileIds;
    std::optional<PaymentRemainderBody> remainder = std::nullopt;

    QJsonObject toJson() const;
};

} // namespace oravela
