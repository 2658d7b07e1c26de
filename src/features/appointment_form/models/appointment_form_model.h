#pragma once

#include "domain/appointments/appointment_form_inputs.h"
#include "domain/appointments/availability.h"
#include "features/appointment_form/models/activity_cascade.h"
#include "features/appointment_form/models/appointment_form_values.h"
#include "features/appointment_form/models/appointment_slot_checks.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace oravela {

// The appointment form without its widgets: what is chosen, what follows from each choice (durations,
// the professional's room, the activities offered), the checks of the slot and the payload. The dialog
// renders it and turns the user's input into its calls.
class AppointmentFormModel final : public QObject
{
    Q_OBJECT

public:
    AppointmentFormModel(AppointmentFormInputs inputs, QObject* parent);

    const AppointmentFormInputs& inputs() const { return m_inputs; }
    const AppointmentFormValues& values() const { return m_values; }
    const ActivityCascade& cascade() const { return m_cascade; }
    const ActivityChoice& choice() const { return m_choice; }
    const AppointmentSlotChecks& checks() const { return *m_checks; }
    const AvailabilityState& availability() const { return m_checks->availability(); }
    bool isEditing() const { return m_values.editing.has_value(); }
    std::optional<QString> editedId() const;

    // Members with an agenda and the agenda professionals, the chosen one always among them, then those
    // reactivated from this form.
    QStringList professionalChoices() const;
    // The professionals listed after those, who cannot be chosen until they are switched on again.
    JsonList unavailableChoices() const;
    // Clinic wall-clock starts of every appointment the booking creates.
    QList<QDateTime> occurrences() const;
    int effectiveDuration() const;
    AvailabilityQuery currentQuery() const;
    // The other rooms offered when the conflict is in the chosen room.
    QStringList swapRooms() const;
    // The professional's usual room when the form offers it instead of the chosen one ("Sala sugerida").
    std::optional<QString> shownRoomSuggestion() const;
    // What a submit must put to the user about the slot: none when there was nothing to check; a check
    // still running, or one for another slot, is unchecked.
    std::optional<AvailabilityVerdict> verdictToConfirm() const;
    // The form's own keys; the plan and money parts add theirs.
    QJsonObject basePayload() const;

    // Values that change nothing else (status, notes, teleconsultation).
    void changeValues(const std::function<void(AppointmentFormValues&)>& change);
    // The repetition settings: the list of occurrences follows them again and is checked anew.
    void changeRecurrence(const std::function<void(AppointmentFormValues&)>& change);
    void setPatient(const std::optional<QJsonObject>& patient);
    void setProfessional(const QString& name);
    void setRoom(const std::optional<QString>& room);
    // "Usar" takes the suggested room without pinning it; the close button hides the line.
    void useSuggestedRoom();
    void dismissRoomSuggestion();
    // The rooms read again after the user managed them (active ones, in the service's order).
    void replaceRooms(const JsonList& roomObjects);
    // False when the day and time are those already held.
    bool setWhen(const QDate& date, const QTime& time);
    void setDurationText(const QString& text);
    void setProfessionalDurationText(const QString& text);
    // Five minutes more or less on a duration field; answers the new text.
    QString bumpDuration(bool room, int step);
    void pickActivity(const CascadePick& pick);
    void replaceProcedures(const JsonList& procedures);
    // The catalogue read again after the user managed it; the choice made stays.
    void replaceCatalogue(const JsonList& categories, const JsonList& procedures);
    // A professional switched on again from the form: an ordinary choice from now on.
    void markReactivated(const QString& name);
    void setPlanLink(const std::optional<QString>& planId, const std::optional<QString>& planItemId);

    bool removeOccurrence(int index);
    // One occurrence moved by the user, asked about at once.
    void moveOccurrence(int index, const QDateTime& start);
    // Takes the professional and room of a slot picked in the day agenda; true when either changed.
    bool takeSlotActor(const std::optional<QString>& professional, const std::optional<QString>& room);
    // Checks the slot again as it is (the professional's hours changed elsewhere).
    void recheckSlot() { notifySlot(); }

Q_SIGNALS:
    // Values the form set by itself (durations, room, teleconsultation) changed.
    void valuesChanged();
    // The activity choice or the catalogue changed.
    void cascadeChanged();
    // The patient, people, day, time or duration changed.
    void slotChanged();
    void recurrenceChanged();
    // The rooms offered changed (managed from the form).
    void roomsChanged();

private:
    void readAppointment(const QJsonObject& record);
    // `stored`: reading an edited record, whose own price and telemedicine mark stand.
    void applyProcedureDefaults(bool stored = false);
    void applyNewAppointmentDefaults();
    void assignProfessional(const QString& name);
    std::optional<QString> roomIdByName(const std::optional<QString>& room) const;
    void notifySlot();

    AppointmentFormInputs m_inputs;
    QStringList m_unavailableNames;
    QStringList m_reactivatedNames;
    ActivityCascade m_cascade;
    ActivityChoice m_choice;
    AppointmentFormValues m_values;
    bool m_durationEdited = false;
    bool m_professionalDurationEdited = false;
    bool m_roomPinned = false;
    std::optional<QString> m_suggestedRoom;
    bool m_roomSuggestionDismissed = false;
    AppointmentSlotChecks* m_checks = nullptr;
};

} // namespace oravela
