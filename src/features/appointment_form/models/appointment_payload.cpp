/*
 * Builds the JSON map the form closes with, plus the messages for missing fields and bad
 * durations. The fields shared by new and edited appointments are written first, then the plan,
 * money and payment keys; a new appointment also gets its service lists and repetition. The
 * service lists read the professional's minutes back from the map, so that key must be inserted
 * before them. Some unset values are written as null while others leave their key out, and the two
 * are not interchangeable.
 */
#include "features/appointment_form/models/appointment_payload.h"

#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "domain/appointments/slot_question.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// The whole trimmed text must be an integer: "45" gives 45, while "", "45 min" or a number too
// large for int give none. Callers can therefore tell a typed 0 from unreadable text.
std::optional<int> payloadWholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QJsonValue payloadTextOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue payloadDateOrNull(const std::optional<QDate>& date)
{
    // An unset date and an invalid one both become null.
    return date && date->isValid() ? QJsonValue(date->toString(u"yyyy-MM-dd")) : QJsonValue(QJsonValue::Null);
}

QString payloadInstant(const ClinicClock& clock, const QDateTime& wallClock)
{
    return clock.toUtc(wallClock).toString(Qt::ISODateWithMs);
}

QJsonValue professionalMinutes(const AppointmentFormValues& values)
{
    const std::optional<int> minutes = payloadWholeNumber(values.professionalDurationText);
    // Zero, negative and unreadable minutes are all sent as null, unlike the room duration, which
    // falls back to a default.
    return minutes && *minutes >= 1 ? QJsonValue(*minutes) : QJsonValue(QJsonValue::Null);
}

void insertMoney(QJsonObject& payload, const AppointmentFormValues& values)
{
    // A plan session is sent with zero amounts, whatever the value and discount fields hold.
    if (values.planId) {
        payload.insert("original_value_cents", 0);
        payload.insert("discount_cents", 0);
        payload.insert("value_cents", 0);
        return;
    }
    const qint64 value = appointmentMoneyCents(values.valueText);
    // Without a positive value no money key is written at all, not even a zero.
    if (value <= 0)
        return;
    // The discount stays between 0 and the value, so the final amount is never negative: 10000
    // cents with 12000 of discount gives a discount of 10000 and a value of 0.
    const qint64 discount
        = values.fullDiscount ? value : std::clamp<qint64>(appointmentMoneyCents(values.discountText), 0, value);
    payload.insert("original_value_cents", value);
    payload.insert("discount_cents", discount);
    payload.insert("value_cents", value - discount);
}

void insertPayment(QJsonObject& payload, const AppointmentFormValues& values)
{
    // An unset method leaves the key out instead of sending null.
    if (values.paymentMethod && !values.paymentMethod->isEmpty())
        payload.insert("payment_method", *values.paymentMethod);
    // Hidden prices: the advance could not be read, and a null would erase the stored one.
    if (!values.pricesHidden) {
        const qint64 advance = appointmentMoneyCents(values.advanceText);
        // An advance below one cent is sent as null, and its method goes null with it even if one
        // is still chosen.
        payload.insert("advance_payment_cents", advance >= 1 ? QJsonValue(advance) : QJsonValue(QJsonValue::Null));
        payload.insert("advance_payment_method",
            advance >= 1 ? payloadTextOrNull(values.advancePaymentMethod) : QJsonValue(QJsonValue::Null));
    }
    payload.insert("balance_due_date", payloadDateOrNull(values.balanceDueDate));
    payload.insert("promised_payment_date", payloadDateOrNull(values.promisedPaymentDate));
}

void insertPlan(QJsonObject& payload, const AppointmentFormValues& values)
{
    payload.insert("treatment_plan_id", payloadTextOrNull(values.planId));
    // Both keys are written without a plan too, as null and false; the item and the financial
    // status appear only with one.
    payload.insert("is_plan_session", values.planId.has_value());
    if (!values.planId)
        return;
    payload.insert("treatment_plan_item_id", payloadTextOrNull(values.planItemId));
    payload.insert("financial_status", "incluso_plano");
}

QJsonValue mainPlanItem(const AppointmentFormValues& values)
{
    if (!values.planId)
        return QJsonValue::Null;
    QJsonObject link { { "plan_id", *values.planId } };
    // The item is optional: a link may name the plan alone.
    if (values.planItemId)
        link.insert("item_id", *values.planItemId);
    return link;
}

void insertServiceLists(QJsonObject& payload, const AppointmentFormValues& values)
{
    const QString service = values.service.trimmed();
    // Wraps a value in a one-entry list, or gives an empty list when there is no service. Passing
    // every list through it keeps them the same length, so index 0 is the main activity in each.
    const auto one
        = [&service](const QJsonValue& value) { return service.isEmpty() ? QJsonArray() : QJsonArray { value }; };
    payload.insert("services", one(service));
    payload.insert("service_durations", one(appointmentEffectiveDuration(values)));
    // Reads what buildAppointmentPayload has already inserted; called earlier, this would find no
    // value.
    payload.insert("service_professional_durations", one(payload.value("professional_duration_minutes")));
    payload.insert("service_plan_items", one(mainPlanItem(values)));
    // A null entry, not an empty list, holds the main activity's position.
    payload.insert("service_assignments", one(QJsonValue::Null));
    payload.insert("service_pending_categories", one(payloadTextOrNull(values.pendingCategoryId)));
    payload.insert("service_supplies", one(QJsonValue::Null));
}

void insertRecurrence(QJsonObject& payload, const AppointmentFormValues& values, const ClinicClock& clock)
{
    const bool repeats = values.recurrence != u"none";
    payload.insert("recurrence", values.recurrence);
    // A single appointment is sent with a count of 1, even if the form still holds another number.
    payload.insert("recurrence_count", repeats ? values.recurrenceCount : 1);
    payload.insert("recurrence_interval_days", values.recurrenceIntervalDays);
    payload.insert("recurrence_target_weekday",
        values.recurrenceTargetWeekday ? QJsonValue(*values.recurrenceTargetWeekday) : QJsonValue(QJsonValue::Null));
    if (!repeats)
        return;
    QJsonArray occurrences;
    // Taken from the shared list, so occurrences the user moved or deleted are sent as edited,
    // each converted to UTC.
    for (const QDateTime& start : appointmentOccurrences(values))
        occurrences.append(payloadInstant(clock, start));
    payload.insert("occurrences", occurrences);
}

} // namespace

std::optional<QString> appointmentMissingFieldsMessage(const QString& professionalName, const QString& service)
{
    QStringList missing;
    if (professionalName.trimmed().isEmpty())
        missing.append(QStringLiteral("o profissional"));
    if (service.trimmed().isEmpty())
        missing.append(QStringLiteral("a atividade"));
    if (missing.isEmpty())
        return std::nullopt;
    // With both missing this reads "Escolha o profissional e a atividade do agendamento".
    return QStringLiteral("Escolha ") + missing.join(QStringLiteral(" e ")) + QStringLiteral(" do agendamento");
}

int appointmentEffectiveDuration(const AppointmentFormValues& values)
{
    const std::optional<int> typed = payloadWholeNumber(values.durationText);
    // "50" gives 50, and "0" gives 0 only when the activity allows it. Blank, unreadable or
    // negative text takes the activity's duration, or 30 when that is below 1.
    if (typed && *typed > 0)
        return *typed;
    if (typed && *typed == 0 && values.allowsZeroDuration)
        return 0;
    return values.activityDurationMinutes >= 1 ? values.activityDurationMinutes : 30;
}

std::optional<QString> appointmentDurationError(const AppointmentFormValues& values)
{
    // Blank is acceptable because appointmentEffectiveDuration then supplies the minutes.
    if (values.durationText.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> typed = payloadWholeNumber(values.durationText);
    // Unreadable or negative text is reported here, although the effective duration would quietly
    // fall back for it.
    if (!typed || *typed < 0)
        return QStringLiteral("Informe a duração em minutos.");
    if (*typed == 0 && !values.allowsZeroDuration)
        return QStringLiteral("Use ao menos 1 minuto na atividade principal.");
    return std::nullopt;
}

QDateTime appointmentStart(const AppointmentFormValues& values)
{
    // Seconds are dropped, as in the occurrence list, so both count from the same minute.
    return QDateTime(values.date, QTime(values.time.hour(), values.time.minute()));
}

qint64 appointmentMoneyCents(const QString& text)
{
    // Read straight as cents: no floating point between the typed amount and the payload.
    return AppMasks::parseCurrencyCents(text).value_or(0);
}

QJsonObject buildAppointmentPayload(
    const AppointmentFormValues& values, const ClinicClock& clock, const QStringList& confirmedWarnings)
{
    const QDateTime start = appointmentStart(values);
    // The end follows the room duration, not the professional's: 14:00 with 45 minutes ends at
    // 14:45. Widening to 64 bits before multiplying keeps a very large typed number from
    // overflowing.
    const QDateTime end = start.addSecs(qint64(appointmentEffectiveDuration(values)) * 60);
    const QString notes = values.notes.trimmed();
    QJsonObject payload;
    payload.insert("patient_id", values.patient ? values.patient->value("id") : QJsonValue(QJsonValue::Null));
    payload.insert("professional_name", values.professionalName.trimmed());
    payload.insert("service", values.service.trimmed());
    payload.insert("pending_category_id", payloadTextOrNull(values.pendingCategoryId));
    // A pending category takes the place of the regular one, so the two keys never both carry an
    // id.
    payload.insert("procedure_category_id",
        values.pendingCategoryId ? QJsonValue(QJsonValue::Null) : payloadTextOrNull(values.viaId));
    payload.insert("room", payloadTextOrNull(values.room));
    payload.insert("notes", notes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notes));
    payload.insert("color", payloadTextOrNull(values.color));
    payload.insert("starts_at", payloadInstant(clock, start));
    payload.insert("ends_at", payloadInstant(clock, end));
    payload.insert("professional_duration_minutes", professionalMinutes(values));
    if (values.professionalUserId) {
        // The id is held as text but sent as a number; text that is not a whole number leaves the
        // key out.
        if (const std::optional<int> id = payloadWholeNumber(*values.professionalUserId))
            payload.insert("professional_user_id", *id);
    }
    payload.insert("is_telemedicine", values.telemedicine);
    payload.insert("health_insurer_id", payloadTextOrNull(values.healthInsurerId));
    payload.insert("patient_insurance_card_id", payloadTextOrNull(values.patientInsuranceCardId));
    insertPlan(payload, values);
    insertMoney(payload, values);
    insertPayment(payload, values);
    payload.insert("status", values.status);
    // An edited record is sent without service lists or repetition keys, so a caller cannot change
    // its series through this map.
    if (!values.editing) {
        insertServiceLists(payload, values);
        insertRecurrence(payload, values, clock);
    }
    // Applied last, to the complete map, and only when the user confirmed something.
    return confirmedWarnings.isEmpty() ? payload : withConfirmedConflicts(payload, confirmedWarnings);
}

} // namespace oravela
