#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the money dialogs read of the service's answers. Amounts are whole cents (0 when absent); a flag
// counts only as the boolean true (or, for `can_be_paid`, only the boolean false blocks). Whether a balance
// covers a payment is the service's word, never worked out here (the withdrawal aside, whose quote gives no
// such word).

struct AnticipationSimulation
{
    qint64 totalCents = 0;
    qint64 feeCents = 0;
    qint64 netCents = 0;
    qint64 days = 0;
    bool documentationRequired = false;
    bool blockedByContract = false;

    static AnticipationSimulation of(const QJsonObject& answer);
    bool allowsRequest() const { return !documentationRequired && !blockedByContract; }
};

struct PixPaymentRead
{
    std::optional<QString> receiverName;
    std::optional<QString> receiverDocument;
    std::optional<QString> receiverBank;
    qint64 valueCents = 0;
    qint64 balanceCents = 0;
    bool sufficient = false;
    bool canPay = true;
    std::optional<QString> cannotPayReason;

    static PixPaymentRead of(const QJsonObject& decoded);
    bool payable() const { return sufficient && canPay; }
};

struct BillSlip
{
    // `company_name`, else `beneficiary_name`.
    std::optional<QString> beneficiary;
    std::optional<QString> beneficiaryDocument;
    qint64 valueCents = 0;
    qint64 additionalCents = 0;
    qint64 discountCents = 0;
    qint64 feeCents = 0;
    qint64 balanceCents = 0;
    bool sufficient = false;
    bool overdue = false;
    std::optional<QDate> dueDate;
    std::optional<QDate> minimumScheduleDate;

    static BillSlip of(const QJsonObject& simulation);
    // Interest and discount are shown for information: only the value and the fee are debited.
    qint64 totalCents() const { return valueCents + feeCents; }
};

// The days a boleto may be scheduled for: from the provider's first day (else the clinic's tomorrow) to the
// due day (else a year after the first day); none when the due day comes first.
struct BillScheduleWindow
{
    QDate first;
    QDate last;
};
std::optional<BillScheduleWindow> billScheduleWindow(const BillSlip& slip, QDate clinicToday);

// The withdrawal as typed against the quote (none before the quote came: balance 0).
struct WithdrawSums
{
    qint64 amountCents = 0;
    qint64 feeCents = 0;
    qint64 balanceCents = 0;
    qint64 freeTransfers = 0;

    static WithdrawSums of(const std::optional<QJsonObject>& quote, const QString& typedAmount);
    qint64 totalCents() const { return amountCents + feeCents; }
    bool sufficient() const { return amountCents > 0 && balanceCents >= totalCents(); }
    // "Sacar R$ 100,00", or "Sacar" without an amount.
    QString buttonLabel() const;
    // The summary's last line when the balance covers the withdrawal (or nothing is typed yet).
    QString coveredNote() const;
};

} // namespace oravela
