#pragma once

#include "core/json/json_read.h"
#include "features/budgets/revenue_payment.h"
#include "features/revenue/models/plan_catalogue.h"
#include "features/revenue/models/revenue_discount.h"
#include "features/revenue/models/revenue_wizard_step.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

namespace oravela {

// Something that still blocks creating the plan revenue, and the step that fixes it.
struct PlanPendency
{
    QString message;
    int step = 0;

    friend bool operator==(const PlanPendency&, const PlanPendency&) = default;
};

// One chip of the pricing step: the items of one name merged.
struct PlanCompositionChip
{
    QString label;
    int quantity = 0;
    qint64 cents = 0;
};

// What the plan revenue wizard holds: the title and origin, the composition, the pricing (fees, discount,
// final value), the payment and the notes. Every figure is integer cents.
struct PlanRevenueForm
{
    static constexpr int stepCount = 6;

    QString title;
    QString feesText;
    RevenueDiscount discount;
    QString finalText;
    QString notes;
    RevenuePaymentData payment;
    PlanCatalogue catalogue;
    JsonList members;
    JsonList bankAccounts;
    JsonList templates;
    QJsonObject pricing;
    std::optional<qint64> soldBy;
    QString origin = QStringLiteral("create");
    std::optional<QString> templateId;
    QList<PlanItem> items;
    // Set when the user typed a final value higher than what the items add up to; it then stands in for
    // their sum.
    std::optional<qint64> integralOverride;
    int step = 0;

    QString itemLabel(int index) const { return catalogue.itemLabel(items.at(index)); }
    int sessionCount() const;
    qint64 compositionCents() const;
    qint64 integralCents() const;
    qint64 finalCents() const;
    qint64 structureCents() const;
    qint64 feesCents() const;
    Percent taxPercent() const;
    qint64 taxCents() const;
    qint64 profitCents() const;
    // The margin in tenths of a percent (518 is 51,8 %), 0 without a final value.
    qint64 marginTenths() const;
    // The margin reaches `percent` exactly (no rounding).
    bool marginReaches(int percent) const;
    QList<PlanCompositionChip> compositionChips() const;

    bool compositionComplete() const;
    bool pricingComplete() const;
    bool paymentComplete() const;
    bool canSave() const;
    bool isDirty() const;
    QList<RevenueWizardStep> steps() const;
    QList<PlanPendency> pendencies() const;

    void setOrigin(const QString& newOrigin);
    void recomputeFinalFromDiscount();
    void recomputeFromComposition();
    void onDiscountChanged();
    void onFinalChanged(const QString& text);
    void toggleDiscountMode(const QString& mode);
    // "usar bruto": the composition value again, without a discount.
    void useGrossValue();

    QJsonObject budgetPayload(bool draft, QDate today) const;
};

// The tax percentage as the pricing step writes it: no decimals when whole, else two after a point ("6", "6.50").
QString planTaxText(Percent tax);
// A margin in tenths of a percent with one decimal after a point ("51.8%").
QString planMarginText(qint64 tenths);

} // namespace oravela
