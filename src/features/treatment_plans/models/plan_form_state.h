#pragma once

#include "core/json/json_read.h"
#include "features/treatment_plans/models/plan_composition_item.h"
#include "features/treatment_plans/models/plan_protocol_entry.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Everything the plan editor's five steps edit, without widgets: the texts of the fields, the composition,
// the protocol, the payment split and the invoice options, and what the loaded record said of itself.
struct PlanFormState
{
    QString title {};
    QString description {};
    // Digits.
    QString durationText {};
    // "months", "weeks" or "days".
    QString durationUnit = QStringLiteral("months");
    // Money texts.
    QString feeText {};
    QString finalValueText {};
    // A discount a loaded plan or draft carried ("value": money text; "percentage": a number such as 10,5).
    QString discountText {};
    std::optional<QString> discountType {};
    std::optional<qint64> customFinalValueCents {};

    // Reduced to id, full_name, photo_url, document, legacy_patient_id, birth_date.
    std::optional<QJsonObject> chosenPatient {};
    std::optional<QString> patientId {};

    QList<PlanCompositionItem> items {};
    QList<PlanProtocolEntry> entries {};
    int nextItemId = 1;

    JsonList payments {};
    std::optional<QString> nfseEmissionMode {};
    std::optional<QString> nfseFiscalProfileId {};
    bool nfseSplitByActivity = false;

    // Of the edited record: it was approved (saving asks for a reason); it is a draft plan.
    bool approved = false;
    bool completingDraft = false;
    // The loaded record's `updated_at`: a draft of an edited plan remembers the copy it started from.
    std::optional<QString> recordUpdatedAt {};

    // The duration text as a whole number above 0, else 0.
    int durationValue() const;
    int durationMonths() const { return durationUnit == u"months" ? durationValue() : 0; }
    bool durationInDays() const { return durationUnit == u"days"; }
    bool durationInWeeks() const { return durationUnit == u"weeks"; }
    // "dias", "semanas" or "meses".
    QString durationUnitLabel() const;

    int takeNextItemId() { return nextItemId++; }
    PlanCompositionItem* item(int localId);
    const PlanCompositionItem* item(int localId) const;
    int indexOfItem(int localId) const;
    // The lines that have a reference, in composition order: the saved items, in the saved order.
    QList<const PlanCompositionItem*> referencedItems() const;
};

// A new unit for the duration, with its value carried over: to days 7, from days 1, months to weeks × 4,
// weeks to months ÷ 4 rounded up.
void changePlanDurationUnit(PlanFormState& state, const QString& unit);

} // namespace oravela
