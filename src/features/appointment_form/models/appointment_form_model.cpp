/*
 * Holds the values of one appointment form and keeps them in step with the chosen activity, the
 * usual rooms and the availability checks. Construction fills the values from a stored record or
 * from defaults, then starts the first check. After that the setters change m_values, emit signals
 * for the view and tell m_checks, which reads the current slot back through callbacks. The edited
 * and pinned flags record what defaults may no longer overwrite, so they have to be set before
 * defaults are applied.
 */
#include "features/appointment_form/models/appointment_form_model.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "domain/appointments/appointment_choices.h"
#include "domain/appointments/service_instants.h"
#include "features/appointment_form/models/appointment_form_defaults.h"
#include "features/appointment_form/models/appointment_occurrences.h"
#include "features/appointment_form/models/appointment_payload.h"
#include "features/appointment_form/models/unavailable_professionals.h"

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// Zero, negative and unreadable amounts give an empty text, so the field looks unfilled instead of
// showing a zero price.
QString formModelMoney(const QJsonValue& cents)
{
    const std::optional<qint64> amount = jsonIdAsInt(cents);
    return amount && *amount > 0 ? formatCents(*amount) : QString();
}

// Only a JSON number counts; minutes held as text, or missing, give an empty field.
QString formModelMinutes(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isDouble() ? QString::number(value.toInt()) : QString();
}

// A record without an id, or with a null one, is treated as a new booking and its contents are not
// read.
bool formModelEditing(const AppointmentFormInputs& inputs)
{
    return inputs.appointment && inputs.appointment->contains("id") && !inputs.appointment->value("id").isNull();
}

} // namespace

// The cascade is built from m_inputs because the parameter has already been moved from; this needs
// m_inputs to be declared before m_cascade in the class.
AppointmentFormModel::AppointmentFormModel(AppointmentFormInputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_cascade(m_inputs.procedureCategories, m_inputs.procedures)
{
    // Gathered before the defaults run, since those must not preselect an unavailable
    // professional.
    for (const QJsonObject& unavailable : m_inputs.unavailableProfessionals)
        m_unavailableNames.append(readText(unavailable, u"name").trimmed());
    m_values.activityDurationMinutes = m_inputs.defaultDurationMinutes;
    m_values.patient = m_inputs.initialPatient;
    m_values.date = m_inputs.initialDate.value_or(readProvider(clinicClockProvider).today());
    // A missing or unreadable start text falls back to 09:00.
    m_values.time = appointmentFormInitialTime(m_inputs.initialTime.value_or(QString())).value_or(QTime(9, 0));
    m_values.planId = m_inputs.initialPlanId;
    m_values.planItemId = m_inputs.initialPlanItemId;
    if (formModelEditing(m_inputs)) {
        readAppointment(*m_inputs.appointment);
    } else {
        applyNewAppointmentDefaults();
    }
    // Created once the values are filled, so the first check sees a complete slot. The callbacks
    // read the model's live values through this, and the model is the parent, so the checks do not
    // outlive it as a QObject.
    m_checks = new AppointmentSlotChecks(
        AppointmentSlotSources {
            .query = [this] { return currentQuery(); },
            .occurrences = [this] { return m_values.recurrence == u"none" ? QList<QDateTime>() : occurrences(); },
            .durationMinutes = [this] { return effectiveDuration(); },
        },
        this);
    m_checks->checkNow();
}

// Fills the values from a stored record. The stored durations and their edited flags come before
// the final applyProcedureDefaults call, so the catalogue's current lengths do not replace what
// was booked.
void AppointmentFormModel::readAppointment(const QJsonObject& record)
{
    m_values.editing = record;
    if (jsonIdAsString(record.value(u"patient_id")))
        m_values.patient = QJsonObject { { "id", record.value("patient_id") },
            { "full_name", readText(record, u"patient_name", QStringLiteral("Paciente")) } };
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, record, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, record, u"ends_at");
    // Seconds are dropped, so a start of 10:15:42 becomes 10:15.
    if (start) {
        m_values.date = start->date();
        m_values.time = QTime(start->time().hour(), start->time().minute());
    }
    // An end before the start is ignored and leaves the duration open to the catalogue's default.
    // Equal times are accepted and give "0".
    if (start && end && *end >= *start) {
        m_values.durationText = QString::number(wholeMinutesBetween(*start, *end));
        m_durationEdited = true;
    }
    if (const std::optional<qint64> minutes = jsonIdAsInt(record.value("professional_duration_minutes"));
        minutes && *minutes > 0)
        m_values.professionalDurationText = QString::number(*minutes);
    // Set even when the record holds no such minutes: an empty field then stays empty instead of
    // taking the procedure's.
    m_professionalDurationEdited = true;
    m_values.status = readText(record, u"status", QStringLiteral("scheduled"));
    m_values.professionalName = readText(record, u"professional_name");
    m_values.professionalUserId = jsonIdAsString(record.value(u"professional_user_id"));
    m_values.room = jsonIdAsString(record.value(u"room"));
    // The stored room is the appointment's own: another professional's usual room never replaces it.
    m_roomPinned = m_values.room.has_value();
    m_values.color = jsonIdAsString(record.value(u"color"));
    m_values.paymentMethod = jsonIdAsString(record.value(u"payment_method"));
    m_values.advancePaymentMethod = jsonIdAsString(record.value(u"advance_payment_method"));
    m_values.balanceDueDate = parseServiceDate(record.value(u"balance_due_date"));
    m_values.promisedPaymentDate = parseServiceDate(record.value(u"promised_payment_date"));
    m_values.notes = readText(record, u"notes");
    // The service's video room marks a telemedicine visit; a record holding the form's own flag is one too.
    const QJsonValue room = record.value(u"telemedicine");
    m_values.telemedicine
        = (!room.isNull() && !room.isUndefined()) || record.value("is_telemedicine") == QJsonValue(true);
    m_values.healthInsurerId = jsonIdAsString(record.value(u"health_insurer_id"));
    m_values.patientInsuranceCardId = jsonIdAsString(record.value(u"patient_insurance_card_id"));
    m_values.planId = jsonIdAsString(record.value(u"treatment_plan_id"));
    m_values.planItemId = jsonIdAsString(record.value(u"treatment_plan_item_id"));
    m_values.pricesHidden = record.value("prices_hidden").toBool();
    // The choice goes by the presence of the key, so an original value that is present but null is
    // used and shows as empty.
    const QJsonValue value
        = record.contains("original_value_cents") ? record.value("original_value_cents") : record.value("value_cents");
    // With hidden prices the three money fields hold this mask, not an amount; code that reads
    // them must look at pricesHidden first.
    const QString hidden = QStringLiteral("****");
    m_values.valueText = m_values.pricesHidden ? hidden : formModelMoney(value);
    m_values.discountText = m_values.pricesHidden ? hidden : formModelMoney(record.value("discount_cents"));
    m_values.advanceText = m_values.pricesHidden ? hidden : formModelMoney(record.value("advance_payment_cents"));
    // A value of 15000 with a discount of 15000 or more is a full discount; a value of 0 never is,
    // whatever the discount. This uses the raw cents, so it also works when the texts are masked.
    const qint64 valueCents = jsonIdAsInt(value).value_or(0);
    m_values.fullDiscount = valueCents >= 1 && jsonIdAsInt(record.value("discount_cents")).value_or(0) >= valueCents;
    // The first service of a visit is stored with an empty "primary_appointment_id": only a filled one marks
    // a further service.
    m_values.allowsZeroDuration = record.value("is_additional").toBool()
        || jsonIdAsString(record.value(u"primary_appointment_id")).has_value()
        || (!record.contains("is_additional") && readText(record, u"starts_at") == readText(record, u"ends_at"));
    m_choice = m_cascade.resolveService(
        readText(record, u"service"), jsonIdAsString(record.value(u"procedure_category_id")));
    if (const std::optional<QString> pending = jsonIdAsString(record.value(u"pending_category_id"))) {
        m_choice.pendingCategoryId = pending;
        // A category no longer in the catalogue leaves the levels the service resolved.
        if (const std::optional<QJsonObject> category = m_cascade.categoryById(pending)) {
            // A category under a parent fills both levels: 12 under 3 gives type 3 and via 12. One
            // without a parent is itself the type, and via is cleared.
            const std::optional<QString> parent = jsonIdAsString(category->value("parent_id"));
            m_choice.typeId = parent ? parent : pending;
            m_choice.viaId = parent ? pending : std::nullopt;
        }
    }
    // Passing true keeps catalogue prices and the online flag from altering a stored record.
    applyProcedureDefaults(true);
}

std::optional<QString> AppointmentFormModel::editedId() const
{
    return m_values.editing ? jsonIdAsString(m_values.editing->value("id")) : std::nullopt;
}

// The current professional goes first when the list lacks them, so a stored booking can still show
// its own name. Reactivated names are added by hand because m_unavailableNames is not updated
// after construction.
QStringList AppointmentFormModel::professionalChoices() const
{
    QStringList names
        = agendaProfessionalChoices(m_inputs.members, m_inputs.extraProfessionalNames, {}, m_unavailableNames);
    if (!m_values.professionalName.isEmpty() && !names.contains(m_values.professionalName))
        names.prepend(m_values.professionalName);
    for (const QString& name : m_reactivatedNames)
        if (!names.contains(name))
            names.append(name);
    return names;
}

// Built on professionalChoices(), so a name marked as reactivated is passed along as a choice here
// too.
JsonList AppointmentFormModel::unavailableChoices() const
{
    return unavailableProfessionalInfos(m_inputs.members, m_inputs.unavailableProfessionals, professionalChoices());
}

void AppointmentFormModel::markReactivated(const QString& name)
{
    if (!m_reactivatedNames.contains(name))
        m_reactivatedNames.append(name);
}

QList<QDateTime> AppointmentFormModel::occurrences() const { return appointmentOccurrences(m_values); }

int AppointmentFormModel::effectiveDuration() const { return appointmentEffectiveDuration(m_values); }

// The form holds rooms by name while the query wants an id. The name must match exactly, the first
// match wins, and an unknown or unset room gives none.
std::optional<QString> AppointmentFormModel::roomIdByName(const std::optional<QString>& room) const
{
    for (const QJsonObject& record : m_inputs.roomObjects)
        if (room && readText(record, u"name") == *room)
            return jsonIdAsString(record.value("id"));
    return std::nullopt;
}

// Builds the question from the values as they are now, with times in UTC: 09:00 with 45 minutes
// asks about 09:00 to 09:45 clinic time. An id that is not a number is left out instead of sent as
// 0. When editing, the record's own id is passed as the one to ignore.
AvailabilityQuery AppointmentFormModel::currentQuery() const
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDateTime start = appointmentStart(m_values);
    bool numeric = false;
    const qint64 professionalId = m_values.professionalUserId.value_or(QString()).toLongLong(&numeric);
    return AvailabilityQuery { .start = clock.toUtc(start),
        .end = clock.toUtc(start.addSecs(qint64(effectiveDuration()) * 60)),
        .professionalUserId = numeric ? std::optional<qint64>(professionalId) : std::nullopt,
        .roomId = roomIdByName(m_values.room),
        .ignoreAppointmentId = editedId(),
        .patientId = m_values.patient ? jsonIdAsString(m_values.patient->value("id")).value_or(QString()) : QString(),
        .members = m_inputs.members };
}

// Rooms to offer in exchange, given only when a conflict names the chosen room. If the
// professional alone is busy, another room would not help and the list is empty.
QStringList AppointmentFormModel::swapRooms() const
{
    const std::optional<AvailabilityVerdict>& verdict = availability().verdict;
    if (!verdict || !m_values.room || m_values.room->isEmpty())
        return {};
    const bool roomTaken = std::any_of(verdict->conflicts.cbegin(), verdict->conflicts.cend(),
        [this](const QJsonObject& conflict) { return readText(conflict, u"room") == *m_values.room; });
    if (!roomTaken)
        return {};
    QStringList rooms = m_inputs.rooms;
    rooms.removeAll(*m_values.room);
    rooms.removeAll(QString());
    return rooms;
}

// The stored verdict counts only if it answers the query as it would be asked now. Comparing the
// whole query also catches values altered through changeValues, which announces nothing. A check
// still running, or one for another slot, gives an unchecked verdict instead.
std::optional<AvailabilityVerdict> AppointmentFormModel::verdictToConfirm() const
{
    const AvailabilityState& state = availability();
    if (state.query != currentQuery() || state.checking)
        return uncheckedVerdict(AvailabilityTransport::bookingValidation, UncheckedReason::incompleteSlot,
            QStringLiteral("a verificação ainda não terminou"));
    return state.verdict;
}

QJsonObject AppointmentFormModel::basePayload() const
{
    return buildAppointmentPayload(m_values, readProvider(clinicClockProvider));
}

// For any change to the professional, room, patient, time or length; listeners hear of it before
// the checks do.
void AppointmentFormModel::notifySlot()
{
    emit slotChanged();
    m_checks->slotChanged();
}

// Emits no signal and starts no check, so a change to the slot itself belongs in the setters that
// call notifySlot.
void AppointmentFormModel::changeValues(const std::function<void(AppointmentFormValues&)>& change) { change(m_values); }

// Occurrences moved or removed by hand belong to the old rule, so they are dropped before
// listeners and checks recompute the series.
void AppointmentFormModel::changeRecurrence(const std::function<void(AppointmentFormValues&)>& change)
{
    change(m_values);
    m_values.customOccurrences.reset();
    emit recurrenceChanged();
    m_checks->occurrencesChanged();
}

// The patient's id is part of the availability query, so a new patient calls for a new check.
void AppointmentFormModel::setPatient(const std::optional<QJsonObject>& patient)
{
    m_values.patient = patient;
    notifySlot();
}

void AppointmentFormModel::applyNewAppointmentDefaults()
{
    // What the caller gave always stands; the user's own agenda and a room only fill what is missing.
    if (const QString given = m_inputs.initialProfessionalName.value_or(QString()).trimmed(); !given.isEmpty()) {
        m_values.professionalName = given;
        // A given name that matches no member is kept, just without a user id.
        for (const QJsonObject& member : m_inputs.members) {
            if (readText(member, u"name") == given) {
                m_values.professionalUserId = jsonIdAsString(member.value("id"));
                break;
            }
        }
    } else if (const std::optional<QJsonObject> own
        = appointmentFormMemberForUser(m_inputs.members, readProvider(authProvider).user())) {
        // If the user's own name is among the unavailable ones, no professional is preselected.
        const QString name = readText(*own, u"name").trimmed();
        if (!name.isEmpty() && !m_unavailableNames.contains(name)) {
            m_values.professionalName = name;
            m_values.professionalUserId = jsonIdAsString(own->value("id"));
        }
    }
    // A room from the caller stands even when it is not registered, and pinning it keeps a later
    // change of professional from replacing it in a new booking.
    if (m_inputs.initialRoom) {
        m_values.room = m_inputs.initialRoom;
        m_roomPinned = true;
        return;
    }
    // This room is only a default and is not pinned here, so assignProfessional may still replace
    // it.
    m_values.room = appointmentFormRoomFor(m_inputs.defaultRoomByProfessional, m_inputs.roomObjects,
        m_values.professionalName, m_values.professionalUserId);
    if (!m_values.room)
        m_values.room = appointmentFormFirstRegisteredRoom(m_inputs.rooms, m_inputs.roomObjects);
}

// Changes values only; callers emit the signals and start the checks, which lets takeSlotActor
// change the room as well before anyone is told.
void AppointmentFormModel::assignProfessional(const QString& name)
{
    m_values.professionalName = name.trimmed();
    // Cleared first so that an unknown or empty name does not keep the previous professional's id.
    m_values.professionalUserId = std::nullopt;
    for (const QJsonObject& member : m_inputs.members) {
        if (!m_values.professionalName.isEmpty() && readText(member, u"name").trimmed() == m_values.professionalName) {
            m_values.professionalUserId = jsonIdAsString(member.value("id"));
            break;
        }
    }
    const std::optional<QString> room = appointmentFormRoomFor(m_inputs.defaultRoomByProfessional, m_inputs.roomObjects,
        m_values.professionalName, m_values.professionalUserId);
    // A dismissal holds only until the next assignment, which may bring another suggestion.
    m_suggestedRoom = room;
    m_roomSuggestionDismissed = false;
    // Until the user pins a room, a booking moves along with its professional; an edit never moves on
    // its own and only gets the line offering the usual room.
    if (room && !isEditing() && (!m_values.room || !m_roomPinned))
        m_values.room = room;
}

// Nothing is offered when the suggested room is already the chosen one.
std::optional<QString> AppointmentFormModel::shownRoomSuggestion() const
{
    if (!m_suggestedRoom || m_suggestedRoom == m_values.room || m_roomSuggestionDismissed)
        return std::nullopt;
    return m_suggestedRoom;
}

// Takes the suggestion without touching m_roomPinned, so whether the room follows the next
// professional stays as it was.
void AppointmentFormModel::useSuggestedRoom()
{
    if (!m_suggestedRoom)
        return;
    m_values.room = m_suggestedRoom;
    m_roomSuggestionDismissed = false;
    emit valuesChanged();
    notifySlot();
}

void AppointmentFormModel::dismissRoomSuggestion()
{
    m_roomSuggestionDismissed = true;
    emit valuesChanged();
}

// Replaces the records and the offered names together, because swapRooms offers the names and
// roomIdByName looks them up in the records. The chosen room is left as it is and no check is
// started.
void AppointmentFormModel::replaceRooms(const JsonList& roomObjects)
{
    m_inputs.roomObjects = roomObjects;
    m_inputs.rooms.clear();
    for (const QJsonObject& room : roomObjects) {
        const QString name = readText(room, u"name").trimmed();
        if (!name.isEmpty())
            m_inputs.rooms.append(name);
    }
    emit roomsChanged();
}

void AppointmentFormModel::setProfessional(const QString& name)
{
    assignProfessional(name);
    emit valuesChanged();
    emit cascadeChanged();
    notifySlot();
}

// Choosing no room also unpins it, so the next professional assigned to a new booking can bring
// their usual room.
void AppointmentFormModel::setRoom(const std::optional<QString>& room)
{
    m_values.room = room;
    m_roomPinned = room.has_value();
    notifySlot();
}

bool AppointmentFormModel::setWhen(const QDate& date, const QTime& time)
{
    // Setting the same moment again must stop here, or it would discard occurrences the user moved
    // or removed.
    if (date == m_values.date && time == m_values.time)
        return false;
    m_values.date = date;
    m_values.time = time;
    // A new first date or time recomputes every occurrence.
    m_values.customOccurrences.reset();
    notifySlot();
    return true;
}

// Clearing the text counts as an edit too: later activity picks no longer fill it in.
void AppointmentFormModel::setDurationText(const QString& text)
{
    m_values.durationText = text;
    m_durationEdited = true;
    notifySlot();
}

void AppointmentFormModel::setProfessionalDurationText(const QString& text)
{
    m_values.professionalDurationText = text;
    m_professionalDurationEdited = true;
}

// Steps from the typed number or, when the text is empty or unreadable, from the length in force.
// The result is clamped: a room length of 5 with a step of -10 gives 1, or 0 where zero is
// allowed, and 1435 plus 15 stops at 1440. Only the room length starts a new slot check.
QString AppointmentFormModel::bumpDuration(bool room, int step)
{
    bool ok = false;
    const QString current = room ? m_values.durationText : m_values.professionalDurationText;
    const int typed = current.trimmed().toInt(&ok);
    const int base = ok ? typed : room ? m_values.activityDurationMinutes : effectiveDuration();
    // The minutes with the professional may reach 0 (sent as none); the room keeps 1 unless the record may last 0.
    const int lowest = !room || m_values.allowsZeroDuration ? 0 : 1;
    const QString text = QString::number(std::clamp(base + step, lowest, 1440));
    if (room)
        setDurationText(text);
    else
        setProfessionalDurationText(text);
    return text;
}

void AppointmentFormModel::pickActivity(const CascadePick& pick)
{
    // Leaving a booking by category for no category at all clears what the payload would book.
    const bool wasPending = m_choice.pendingCategoryId.has_value();
    m_choice = m_cascade.apply(m_choice, pick);
    // A pick that only narrows the levels updates m_choice but leaves the service and its defaults
    // in m_values as they were.
    if (pick.pendingCategory || pick.procedureId || wasPending)
        applyProcedureDefaults();
    emit valuesChanged();
    emit cascadeChanged();
    notifySlot();
}

// Only the catalogue is swapped; m_choice and the values taken from it stay.
void AppointmentFormModel::replaceProcedures(const JsonList& procedures)
{
    m_cascade = ActivityCascade(m_cascade.categories(), procedures);
    emit cascadeChanged();
}

void AppointmentFormModel::replaceCatalogue(const JsonList& categories, const JsonList& procedures)
{
    m_cascade = ActivityCascade(categories, procedures);
    emit cascadeChanged();
}

// Copies the chosen activity into the values and fills in its lengths, price and online flag, each
// only where nothing stands in the way. With stored set, as when reading a record, price and
// online flag are left alone.
void AppointmentFormModel::applyProcedureDefaults(bool stored)
{
    m_values.service = m_choice.service;
    m_values.viaId = m_choice.viaId;
    m_values.pendingCategoryId = m_choice.pendingCategoryId;
    const std::optional<QJsonObject> procedure = m_cascade.procedureById(m_choice.procedureId);
    std::optional<int> declared;
    if (m_choice.pendingCategoryId) {
        declared = m_cascade.categoryDurationFor(m_choice.pendingCategoryId);
        // A category brings no minutes with the professional, so those of an earlier procedure
        // must not linger.
        if (!m_professionalDurationEdited)
            m_values.professionalDurationText.clear();
        // The price fills an empty field only; an amount typed or filled earlier stays when the
        // category changes.
        const std::optional<qint64> price = m_cascade.categoryPriceFor(m_choice.pendingCategoryId);
        if (price && !stored && m_values.valueText.trimmed().isEmpty())
            m_values.valueText = formatCents(*price);
    } else if (procedure) {
        if (procedure->value("duration_minutes").isDouble())
            declared = procedure->value("duration_minutes").toInt();
        // An untouched length follows each pick, and a procedure without minutes empties it.
        if (!m_durationEdited)
            m_values.durationText = formModelMinutes(*procedure, "duration_minutes");
        if (!m_professionalDurationEdited)
            m_values.professionalDurationText = formModelMinutes(*procedure, "companion_duration_minutes");
        // This only switches telemedicine on; a later procedure that is not online leaves it on.
        if (!stored && procedure->value("is_online").toBool())
            m_values.telemedicine = true;
    }
    if (declared && m_choice.pendingCategoryId && !m_durationEdited)
        m_values.durationText = QString::number(*declared);
    // Uses the declared length even when the user typed another, as bumpDuration starts from it
    // once the text is unreadable. A declared 0 or none gives the form's default, such as 30.
    m_values.activityDurationMinutes = declared && *declared >= 1 ? *declared : m_inputs.defaultDurationMinutes;
}

void AppointmentFormModel::setPlanLink(const std::optional<QString>& planId, const std::optional<QString>& planItemId)
{
    m_values.planId = planId;
    m_values.planItemId = planItemId;
}

bool AppointmentFormModel::removeOccurrence(int index)
{
    // No list back means the removal was refused, and then nothing changes and no signal goes out.
    const std::optional<QList<QDateTime>> remaining = appointmentOccurrencesWithout(m_values, index);
    if (!remaining)
        return false;
    m_values.customOccurrences = remaining;
    emit recurrenceChanged();
    m_checks->occurrencesChanged();
    return true;
}

// Moving one start freezes the whole series as custom occurrences, so the others keep their
// present times. Only the moved one is checked again; an index past the end is ignored.
void AppointmentFormModel::moveOccurrence(int index, const QDateTime& start)
{
    QList<QDateTime> starts = occurrences();
    if (index >= starts.size())
        return;
    starts[index] = start;
    m_values.customOccurrences = starts;
    emit recurrenceChanged();
    m_checks->checkOccurrence(index, start);
}

// Takes over a professional and room picked along with a slot. An empty professional means no
// change, whereas no room clears the room. Returns false, with no signal and no check, when both
// already match.
bool AppointmentFormModel::takeSlotActor(const std::optional<QString>& professional, const std::optional<QString>& room)
{
    const QString name = professional.value_or(QString()).trimmed();
    const bool professionalChanged = !name.isEmpty() && name != m_values.professionalName;
    const bool roomChanged = room != m_values.room;
    if (professionalChanged)
        assignProfessional(name);
    // Set after assignProfessional, which may have put in the professional's usual room; a newly
    // picked room has to win over it.
    if (roomChanged) {
        m_values.room = room;
        m_roomPinned = room.has_value();
    }
    if (!professionalChanged && !roomChanged)
        return false;
    emit valuesChanged();
    emit cascadeChanged();
    emit slotChanged();
    // Another professional or room: the slot and every occurrence are asked about again.
    m_checks->checkNow();
    m_checks->occurrencesChanged();
    return true;
}

} // namespace oravela

#include "moc_appointment_form_model.cpp"
