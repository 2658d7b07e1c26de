#pragma once

#include "core/json/json_read.h"
#include "features/budgets/revenue_payment.h"
#include "features/revenue/models/revenue_discount.h"
#include "features/revenue/models/revenue_wizard_step.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

namespace oravela {

// What the standalone revenue wizard holds: one service of the catalogue, its quantity, prices and discount,
// the payment and the notes, as typed. The dialog shows it and hands every edit back here.
struct StandaloneRevenueForm
{
    static constexpr int stepCount = 5;

    QString name;
    QString quantityText = QStringLiteral("1");
    QString integralText;
    RevenueDiscount discount;
    QString finalText;
    QString notes;
    RevenuePaymentData payment;
    JsonList procedures;
    JsonList members;
    JsonList bankAccounts;
    std::optional<qint64> soldBy;
    std::optional<QString> procedureId;
    // Set by the first edit of a price: from then on the prices are never filled in by themselves.
    bool pricingTouched = false;
    int step = 0;

    std::optional<QJsonObject> procedure() const;
    QString procedureLabel() const;
    // The typed quantity; 1 when it does not read or is not positive.
    int quantity() const;
    qint64 integralCents() const;
    qint64 finalCents() const;
    bool pricingComplete() const;
    bool paymentComplete() const;
    // Something worth keeping was entered: a service, a seller, a name or notes.
    bool isDirty() const;
    QList<RevenueWizardStep> steps() const;

    // A chosen service or a new quantity fills the prices until one was edited by hand.
    void prefillPricing();
    void onIntegralChanged();
    void onDiscountChanged();
    void onFinalChanged();
    void recomputeFinalFromDiscount();
    // Restates the same discount in the other unit; the prices stay.
    void toggleDiscountMode(const QString& mode);

    // The name the revenue is stored under: the typed name, else the service's, else "Serviço".
    QString revenueName() const;
    QJsonObject budgetPayload(bool draft, QDate today) const;
};

} // namespace oravela
