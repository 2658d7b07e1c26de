#pragma once

#include "core/utils/money_rules.h"
#include "domain/financial/register_payment_body.h"
#include "features/payments/models/payment_split.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// What the dialog reads once from the entry and the signed-in user when it opens.
struct RegisterPaymentOpening
{
    qint64 amountCents = 0;
    qint64 paidCents = 0;
    qint64 remainingCents = 0;
    qint64 discountBasisCents = 0;
    qint64 discountUsedCents = 0;
    qint64 storedDiscountCents = 0;
    // Settled: nothing more can be paid, receipts can still be attached.
    bool alreadyPaid = false;
    // Came without value: the amount charged may be typed now.
    bool startedZeroed = false;
    bool isExpense = false;
    bool isPlanEntry = false;
    std::optional<QString> nfseMode = std::nullopt;
    Percent discountLimit;
    bool canDiscount = false;
    QString firstMethod = QStringLiteral("pix");
    qint64 firstSplitCents = 0;
};

// `user` is the session's user map (role, permissions, permissions_meta).
RegisterPaymentOpening registerPaymentOpening(const QJsonObject& entry, const QJsonObject& user);

// The discount as typed: a percentage of what is open, or an amount in the money mask.
struct DiscountInput
{
    bool isPercent = true;
    QString text;
};

// Interest on the balance of a partial payment: an amount, or a percentage of what was left.
struct InterestInput
{
    bool isPercent = false;
    QString text;
};

struct SplitDraft
{
    PaymentSplit split;
    qint64 cents = 0;
};

struct BalanceDraft
{
    QString method = QStringLiteral("pix");
    std::optional<QString> bankAccountId = std::nullopt;
    qint64 cents = 0;
    std::optional<QDate> dueDate = std::nullopt;
};

// Everything the register-payment dialog holds at one moment, and every figure derived from it. The
// dialog shows these figures and sends the body built here, so what is shown is what is sent.
struct RegisterPaymentDraft
{
    RegisterPaymentOpening opening;
    // Changes only for an entry that came without value, as its amount is typed.
    qint64 remainingCents = 0;
    QDate paidAt;
    DiscountInput discount;
    QList<SplitDraft> splits;
    bool reconcileBalance = false;
    InterestInput interest;
    QList<BalanceDraft> balance;
    QString notes;
    PaymentReferences references;
    // False while the lists load or after they failed: empty lists then say nothing about the clinic.
    bool referencesLoaded = true;

    qint64 totalCents() const;
    qint64 discountCents() const;
    qint64 payableCents() const;
    bool discountSettlesBalance() const;
    bool isCourtesyDiscount() const;
    bool isZeroOpen() const;
    bool isExcess() const;
    bool isPartial() const;
    qint64 leftCents() const;
    qint64 interestCents() const;
    qint64 balanceWithInterestCents() const;
    qint64 balanceAllocatedCents() const;
    // The splits that go to the service: those with an amount, none when the discount settles everything.
    QList<SplitDraft> splitsToSend() const;
};

// The discount field's message when the dialog is confirmed; none when it may go.
std::optional<QString> discountProblem(const RegisterPaymentDraft& draft);
// The warning that stops the confirmation (destination, receipts, amounts, balance); none when it may go.
std::optional<QString> registerPaymentProblem(const RegisterPaymentDraft& draft, int receiptCount);
RegisterPaymentBody registerPaymentBody(const RegisterPaymentDraft& draft, const QStringList& receiptIds);
// The notice after the payment was stored.
QString registerPaymentNotice(const RegisterPaymentDraft& draft, int receiptCount);

// "10", "12,5", "7,25": the limit as the help text shows it.
QString discountLimitLabel(Percent limit);
// The first and last day a payment may be dated: two years back, up to tomorrow (further ahead for a due
// date of a new instalment).
std::pair<QDate, QDate> paymentDateLimits(QDate today, bool future = false);

} // namespace oravela
