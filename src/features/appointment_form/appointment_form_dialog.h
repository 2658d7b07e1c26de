#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/appointment_form/models/activity_cascade.h"
#include "features/appointment_form/models/appointment_form_inputs.h"
#include "features/appointment_form/models/appointment_form_values.h"
#include "features/appointment_form/models/availability_check.h"
#include "features/appointment_form/widgets/appointment_chip_row.h"
#include "features/appointment_form/widgets/occurrence_slot_picker_dialog.h"
#include "features/appointment_form/widgets/recurrence_preview.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class AppTabBar;
class ClockTimer;
class AppointmentMoneyPanel;
class AppointmentPatientSection;
class AvailabilityBanner;
class PatientPickerField;
class PlanCoverageBanner;
class PlanTab;
class SaveAction;

// Sends the payload; the form closes with it only once this succeeded, and keeps every field otherwise.
using AppointmentSave = std::function<QCoro::Task<>(QJsonObject payload)>;

// Creates or edits one appointment: patient, professional, room, day and time, activity, durations,
// repetition, with the slot checked as the user fills it in.
class AppointmentFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the payload map.
    static inline const QString dialogKey = QStringLiteral("appointment_form");

    AppointmentFormDialog(QWidget* context, AppointmentFormInputs inputs, AppointmentSave save = {});
    ~AppointmentFormDialog() override;

    // Opens the form and answers the payload once it was sent, or nullopt when it was closed otherwise.
    static QCoro::Task<std::optional<QJsonObject>> show(
        QWidget* context, AppointmentFormInputs inputs, AppointmentSave save = {});
    using AppFormDialog::show;

    bool isEditing() const { return m_values.editing.has_value(); }
    const AppointmentFormValues& values() const { return m_values; }
    QJsonObject payload(const QStringList& confirmedWarnings = {}) const;
    const AvailabilityState& availability() const { return m_availability; }

    AppTabBar* tabBar() const { return m_tabs; }
    PatientPickerField* patientField() const { return m_patient; }
    AppointmentPatientSection* patientSection() const { return m_patientSection; }
    AppSelectField* professionalSelect() const { return m_professional; }
    AppSelectField* roomSelect() const { return m_room; }
    AppSelectField* statusSelect() const { return m_status; }
    AppSelectField* categorySelect() const { return m_category; }
    AppSelectField* subcategorySelect() const { return m_subcategory; }
    AppSelectField* activitySelect() const { return m_activity; }
    QLineEdit* dateEdit() const { return m_date; }
    QLineEdit* timeEdit() const { return m_time; }
    QLineEdit* durationEdit() const { return m_duration; }
    QLineEdit* professionalDurationEdit() const { return m_professionalDuration; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    QCheckBox* repeatBox() const { return m_repeat; }
    AppointmentChipRow* recurrenceKinds() const { return m_recurrenceKind; }
    AppointmentChipRow* repeatingServices() const { return m_repeatingServices; }
    QLabel* blockLine() const { return m_blockLine; }
    QWidget* pendingPlanHint() const { return m_pendingPlanHint; }
    QLineEdit* recurrenceCountEdit() const { return m_recurrenceCount; }
    QLineEdit* customIntervalEdit() const { return m_customAmount; }
    AppSelectField* customUnitSelect() const { return m_customUnit; }
    RecurrencePreview* recurrencePreview() const { return m_preview; }
    AvailabilityBanner* availabilityBanner() const { return m_banner; }
    PlanTab* planTab() const { return m_planTab; }
    QPushButton* submitButton() const { return m_submit; }
    AppointmentMoneyPanel* money() const { return m_money; }

private:
    void readInputs(const AppointmentFormInputs& inputs);
    void readAppointment(const QJsonObject& record);
    void buildFrame();
    QWidget* buildGeneralTab();
    QWidget* buildPlaceholderTab(const QString& text);
    QWidget* buildPlanTab(PlanCoverageBanner* banner);
    void addPeopleFields(FormFieldGrid* grid);
    void addWhenFields(FormFieldGrid* grid);
    void addActivityFields(FormFieldGrid* grid);
    void addRecurrenceFields(FormFieldGrid* grid);
    void refreshCascade();
    void pickCascade(const CascadePick& pick);
    void applyProcedureDefaults();
    void setProfessional(const QString& name);
    void readWhen();
    void slotChanged();
    AvailabilityQuery currentQuery() const;
    void checkAvailability();
    void showAvailability();
    void scheduleChecks();
    void refreshRecurrence();
    // The block line and the chips of the activities that repeat, after the block changed.
    void refreshBlock();
    QWidget* buildPendingPlanHint();
    void refreshPendingPlanHint();
    void resetOccurrences(bool dropMovedOnes);
    void showOccurrences();
    QCoro::Task<> checkOccurrenceRun(int generation);
    QCoro::Task<> checkOccurrence(int index, QDateTime start, int generation);
    void removeOccurrence(int index);
    QCoro::Task<> editOccurrence(int index);
    QCoro::Task<> resolveOccurrence(int index);
    void moveOccurrence(int index, const QDateTime& start);
    QCoro::Task<std::optional<OccurrenceSlotChoice>> pickSlot(QDateTime start);
    bool applySlotActor(const OccurrenceSlotChoice& choice);
    QCoro::Task<> resolveMainSlot();
    void bumpDuration(QLineEdit* edit, int step, bool room);
    QWidget* buildWeekdayChips();
    // The field with its minus and plus 5 minutes buttons.
    QWidget* durationStepper(QWidget* frame, QLineEdit* edit, const QString& name, bool room);
    void submit();
    QCoro::Task<> confirmAndFinish(QStringList messages);
    QCoro::Task<> confirmUncheckedAndFinish(QString reason);
    void finish(const QJsonObject& payload);
    std::optional<QString> memberIdByName(const QString& name) const;
    std::optional<QString> roomIdByName(const std::optional<QString>& room) const;
    void makeMoneyPanel(const AppointmentFormInputs& inputs);

    JsonList m_members;
    JsonList m_roomObjects;
    QStringList m_rooms;
    QStringList m_extraProfessionals;
    QHash<QString, QString> m_defaultRooms;
    QStringList m_unavailableNames;
    ActivityCascade m_cascade;
    ActivityChoice m_choice;
    AppointmentFormValues m_values;
    int m_defaultDuration = 30;
    bool m_durationEdited = false;
    bool m_professionalDurationEdited = false;
    bool m_roomPinned = false;
    AvailabilityState m_availability;
    QMap<int, OccurrenceCheck> m_occurrenceChecks;
    int m_occurrenceGeneration = 0;
    std::unique_ptr<ClockTimer> m_checkTimer;
    AppointmentSave m_save;

    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    AvailabilityBanner* m_banner = nullptr;
    PlanTab* m_planTab = nullptr;
    AppointmentPatientSection* m_patientSection = nullptr;
    PatientPickerField* m_patient = nullptr;
    AppSelectField* m_professional = nullptr;
    AppSelectField* m_room = nullptr;
    AppSelectField* m_status = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_subcategory = nullptr;
    AppSelectField* m_activity = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_professionalDuration = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_telemedicine = nullptr;
    QCheckBox* m_repeat = nullptr;
    AppointmentChipRow* m_recurrenceKind = nullptr;
    AppointmentChipRow* m_repeatingServices = nullptr;
    QLabel* m_blockLine = nullptr;
    QWidget* m_pendingPlanHint = nullptr;
    QLineEdit* m_recurrenceCount = nullptr;
    QLineEdit* m_customAmount = nullptr;
    AppSelectField* m_customUnit = nullptr;
    QWidget* m_customRow = nullptr;
    RecurrencePreview* m_preview = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
    AppointmentMoneyPanel* m_money = nullptr;
};

} // namespace oravela
