#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// The weekly protocol of a plan: which weeks it spans, which entries are visible, how they are saved and
// checked. Entries beyond a shortened duration stay held, unseen and unsaved, until it grows again.

// Duration × 4 for months, the duration for weeks, 1 for days (0 without a duration).
int planProtocolWeeks(const PlanFormState& state);
bool planEntryVisible(const PlanFormState& state, const PlanProtocolEntry& entry);
// Visible entries of the line.
int planPlacedCount(const PlanFormState& state, int localId);
// Where the entries of one week row sit in state.entries, in the order they show.
QList<int> planEntriesAt(const PlanFormState& state, int month, int week);

// "Dia 1" or "Dias 1 a N".
QString planDaysLabel(const PlanFormState& state);
// The days label, "Semana n", or "mº mês · Semana w" by the duration's unit.
QString planWeekLabel(const PlanFormState& state, int absoluteWeek);

// The `entries` of the saved protocol: visible entries of lines with a reference, each naming its line by
// its position among the saved items.
QJsonArray buildPlanProtocolEntries(const PlanFormState& state);
// What would be saved of the protocol, as text: equal keys, equal protocols.
QString planProtocolKey(const PlanFormState& state);
// A line placed some times but not as many as its quantity, or more: the message; none when all are in order.
std::optional<QString> planProtocolValidationError(const PlanFormState& state, const PlanCatalogues& catalogues);

// Copies the entries into that week while their lines have room; answers how many did not fit.
int copyPlanEntriesInto(PlanFormState& state, const QList<PlanProtocolEntry>& sources, int month, int week);
// The notice after a duplication, and whether it is a warning (something did not fit).
std::pair<QString, bool> planDuplicateResult(int targets, int notFitting, const QString& sourceLabel);

// The weeks a recurrence would place the line in, every `interval` weeks after (month, week), skipping weeks
// the line already holds without shifting the rhythm, up to the end of the plan and the line's quantity.
QList<int> planRecurrenceSlots(const PlanFormState& state, int localId, int month, int week, int interval);
// "Repetir nas próximas semanas?" text.
QString planRecurrenceQuestion(const PlanFormState& state, const QString& label, const PlanCompositionItem& item,
    int interval, const QList<int>& freeWeeks);
// Smallest distance, in weeks, from (month, week) to another entry of the line, hidden ones included.
std::optional<int> planNearestGap(const PlanFormState& state, int localId, int month, int week);
QString planSpacingWarningText(const QString& label, const QString& frequency, int gap, int interval);
// At most one warning per line, in composition order.
QStringList planProtocolSpacingWarnings(const PlanFormState& state, const PlanCatalogues& catalogues);

} // namespace oravela
