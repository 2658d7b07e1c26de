/*
 * Keeps the list of further activities and writes them, with the adjusted supplies, into the
 * form's payload. The rows are first turned into seven parallel JSON lists. For a new appointment
 * these are appended to the lists the payload already holds; for an edited one they go into a
 * second payload that starts when the edited visit ends. The main fields must be in the payload
 * beforehand, since a row that overrides only the professional or the room copies the other from
 * it.
 */
#include "features/appointment_form/money/models/appointment_money_state.h"

#include "core/json/json_read.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// The same index in each list describes the same activity, so a key added here also needs its
// append in additionalServiceLists; without it the lists differ in length.
const QStringList moneyServiceListKeys { QStringLiteral("services"), QStringLiteral("service_durations"),
    QStringLiteral("service_professional_durations"), QStringLiteral("service_plan_items"),
    QStringLiteral("service_assignments"), QStringLiteral("service_pending_categories"),
    QStringLiteral("service_supplies") };

QJsonValue moneyTextOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The row keeps the id as text, but it is sent as a number; a missing or non-numeric id becomes
// null.
QJsonValue moneyUserId(const std::optional<QString>& id)
{
    bool ok = false;
    const qint64 value = id ? id->trimmed().toLongLong(&ok) : 0;
    return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue rowPlanItem(const AdditionalService& row)
{
    if (!row.planId)
        return QJsonValue::Null;
    // A row with a plan but no plan item sends the link without "item_id", not with a null one.
    QJsonObject link { { "plan_id", *row.planId } };
    if (row.planItemId)
        link.insert("item_id", *row.planItemId);
    return link;
}

QJsonValue rowAssignment(const AdditionalService& row, const QJsonObject& payload)
{
    // Once either the professional or the room is overridden, both are written out. With only the
    // room changed, the main professional's name and id are copied from the payload.
    if (!row.professionalOverridden && !row.roomOverridden)
        return QJsonValue::Null;
    QJsonObject assignment;
    assignment.insert("professional_name",
        row.professionalOverridden ? row.professionalName.trimmed()
                                   : payload.value("professional_name").toString().trimmed());
    assignment.insert("professional_user_id",
        row.professionalOverridden ? moneyUserId(row.professionalUserId) : payload.value("professional_user_id"));
    // Inserting an undefined value leaves the key out of the object, so a payload without a user
    // id would lose it here; it is put back as an explicit null.
    if (assignment.value("professional_user_id").isUndefined())
        assignment.insert("professional_user_id", QJsonValue::Null);
    assignment.insert("room", row.roomOverridden ? moneyTextOrNull(row.room) : payload.value("room"));
    return assignment;
}

QJsonValue rowSupplies(const AdditionalService& row)
{
    // Null tells supplies the user left alone from a list the user emptied, which is sent as rows
    // with zero.
    if (!row.composition || !row.composition->touched)
        return QJsonValue::Null;
    return appointmentSuppliesPayload(row.composition->current, row.composition->base);
}

// The further activities' entries of the seven service lists, in row order.
QMap<QString, QJsonArray> additionalServiceLists(const AppointmentMoneyState& state, const QJsonObject& payload)
{
    QMap<QString, QJsonArray> lists;
    for (const AdditionalService& row : state.additional) {
        const QString label = row.label.trimmed();
        // Skipped before anything is appended, so a row without a label leaves no gap and the
        // lists keep equal lengths.
        if (label.isEmpty())
            continue;
        const std::optional<int> professional = additionalProfessionalMinutes(row);
        lists["services"].append(label);
        lists["service_durations"].append(additionalRoomMinutes(row));
        lists["service_professional_durations"].append(
            professional ? QJsonValue(*professional) : QJsonValue(QJsonValue::Null));
        lists["service_plan_items"].append(rowPlanItem(row));
        lists["service_assignments"].append(rowAssignment(row, payload));
        lists["service_pending_categories"].append(moneyTextOrNull(row.pendingCategoryId));
        lists["service_supplies"].append(rowSupplies(row));
    }
    return lists;
}

// Starts as a copy of the main payload, so fields not changed here carry over to the second
// booking. It is called only when at least one service is listed, so there is a first professional
// duration to take.
QJsonObject additionalAppointmentsPayload(
    const QJsonObject& payload, const QMap<QString, QJsonArray>& lists, const QJsonObject& editing)
{
    QJsonObject second = payload;
    // The main activity's adjusted supplies may already be in the payload by now and must not be
    // repeated here; the further activities carry theirs in "service_supplies".
    for (const char* key : { "supplies", "apply_composition_to_recurrence", "confirmed_warnings", "ignore_conflicts",
             "additional_plan_item_ids" })
        second.remove(QLatin1String(key));
    for (const QString& key : moneyServiceListKeys)
        second.insert(key, lists.value(key));
    second.insert("starts_at", payload.value("ends_at"));
    const QJsonValue primary = editing.value("primary_appointment_id");
    // The new booking joins the primary that the edited one already points to: editing 8 with
    // primary 5 gives 5, and editing 8 without a primary gives 8.
    second.insert("primary_appointment_id", primary.isNull() || primary.isUndefined() ? editing.value("id") : primary);
    second.insert("professional_duration_minutes", lists.value("service_professional_durations").first());
    // The second booking is a single one, whatever repetition the copied payload asks for.
    second.insert("recurrence", "none");
    second.insert("recurrence_count", 1);
    return second;
}

} // namespace

AdditionalService& AppointmentMoneyState::addRow()
{
    // A removed row's key is not handed out again, so a key held elsewhere does not come to mean
    // another row. The returned reference points into the list and must not be kept once rows are
    // added or removed.
    additional.append(AdditionalService { .key = nextKey++ });
    return additional.last();
}

void AppointmentMoneyState::removeRow(int key)
{
    additional.removeIf([key](const AdditionalService& row) { return row.key == key; });
}

AdditionalService* AppointmentMoneyState::row(int key)
{
    // Rows are found by key because their positions shift on removal. The result is null for an
    // unknown key, and it points into the list like the reference from addRow.
    const auto found = std::find_if(
        additional.begin(), additional.end(), [key](const AdditionalService& row) { return row.key == key; });
    return found == additional.end() ? nullptr : &*found;
}

void insertAppointmentMoneyKeys(
    QJsonObject& payload, const AppointmentMoneyState& state, const std::optional<QJsonObject>& editing)
{
    const QMap<QString, QJsonArray> lists = additionalServiceLists(state, payload);
    if (!editing) {
        for (const QString& key : moneyServiceListKeys) {
            // Entries already present stay in front, so a main activity keeps index 0; with two
            // further rows each list then has three entries.
            QJsonArray list = payload.value(key).toArray();
            for (const QJsonValue& value : lists.value(key))
                list.append(value);
            payload.insert(key, list);
        }
    }
    if (state.main.touched) {
        const QJsonArray supplies = appointmentSuppliesPayload(state.main.current, state.main.base);
        payload.insert("supplies", supplies);
        payload.insert("apply_composition_to_recurrence", state.applyCompositionToRecurrence);
        // The main activity, when named, is the first entry of the service lists.
        QJsonArray serviceSupplies = payload.value("service_supplies").toArray();
        // This relies on the merge above having filled the list. If the main activity has no name,
        // index 0 belongs to a further activity, and replacing it would overwrite that row's
        // supplies.
        if (!editing && !payload.value("service").toString().trimmed().isEmpty() && !serviceSupplies.isEmpty()) {
            serviceSupplies.replace(0, supplies);
            payload.insert("service_supplies", serviceSupplies);
        }
    }
    // An edit whose rows all lack a label adds no second payload.
    if (editing && !lists.value("services").isEmpty())
        payload.insert("additional_appointments", additionalAppointmentsPayload(payload, lists, *editing));
}

} // namespace oravela
