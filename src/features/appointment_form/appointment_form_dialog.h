#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "domain/appointments/appointment_form_inputs.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class AppTabBar;
class AppointmentChipRow;
class AppointmentFormModel;
class AppointmentMoneyPanel;
class AppointmentPatientSection;
class AvailabilityBanner;
class ConfirmationLine;
class RoomSuggestionLine;
class FormFieldGrid;
class PlanCoverageBanner;
class PlanTab;
class RecurrencePreview;
class SaveAction;
struct AvailabilityVerdict;
struct OccurrenceSlotChoice;

// Sends the payload; the form closes with it only once this succeeded, and keeps every field otherwise.
using AppointmentSave = std::function<QCoro::Task<>(QJsonObject payload)>;

// Creates or edits one appointment: patient, professional, room, day and time, activity, durations,
// repetition, with the slot checked as the user fills it in. Renders an AppointmentFormModel, which holds
// the form's state and rules. Its parts carry object names ("appointmentTime", "appointmentRoom", ...).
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

    const AppointmentFormModel& model() const { return *m_model; }
    // What the save sends: the whole booking, or for an edit only what changed since the form opened.
    QJsonObject payload() const;

private:
    QJsonObject fullPayload() const;
    void buildFrame();
    QWidget* buildGeneralTab();
    QWidget* buildPlanTab(PlanCoverageBanner* banner);
    void addPeopleFields(FormFieldGrid* grid);
    // A patient chosen on either tab.
    void choosePatient(const std::optional<QJsonObject>& patient);
    // The "Plano" tab's own patient field, shown there while no patient is chosen.
    QWidget* buildPlanPatientPicker();
    // The professionals offered, then the unavailable ones, who are switched on again when chosen.
    void refreshProfessionals();
    QCoro::Task<> reactivateProfessional(QJsonObject info);
    // The room options (with their colours) and the hint under them when there are none.
    void refreshRooms();
    void manageRooms();
    void addWhenFields(FormFieldGrid* grid);
    void addActivityFields(FormFieldGrid* grid);
    // The video mark and the notes.
    void addClosingFields(FormFieldGrid* grid);
    // Shows `content` to manage the catalogue, then reads the catalogue again.
    void manageCatalogue(QWidget* content);
    void addRecurrenceFields(FormFieldGrid* grid);
    void addPayerField(FormFieldGrid* grid);
    QWidget* buildWeekdayChips();
    // The field with its up and down 5 minutes arrows.
    QWidget* durationStepper(QWidget* frame, QLineEdit* edit, const QString& name, bool room);
    QWidget* buildPendingPlanHint();
    // The open plan's schedule beside the form on wide windows.
    void buildSchedulePanel();
    void connectModel();
    void switchTab(int index);
    void refreshPendingPlanHint();
    void refreshCascade();
    void refreshValues();
    void refreshRecurrence();
    // The block line and the chips of the activities that repeat, after the block changed.
    void refreshBlock();
    void showAvailability();
    void showOccurrences();
    void readWhen();
    QCoro::Task<> editOccurrence(int index);
    QCoro::Task<> resolveOccurrence(int index);
    QCoro::Task<> resolveMainSlot();
    QCoro::Task<std::optional<OccurrenceSlotChoice>> pickSlot(QDateTime start);
    void takeSlotActor(const OccurrenceSlotChoice& choice);
    void submit();
    QCoro::Task<> confirmAndFinish(AvailabilityVerdict verdict);
    void finish(const QJsonObject& payload);
    void makeMoneyPanel();

    AppointmentFormModel* m_model = nullptr;
    // Tells the payer field, when there is one, which patient's cards to offer.
    std::function<void(std::optional<QString>)> m_setPayerPatient;
    AppointmentSave m_save;
    // An edit's payload as it opened, to send only what the user changed.
    QJsonObject m_openedPayload;

    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    AvailabilityBanner* m_banner = nullptr;
    PlanTab* m_planTab = nullptr;
    AppointmentPatientSection* m_patientSection = nullptr;
    QPointer<AppointmentPatientSection> m_planPatientSection;
    AppSelectField* m_professional = nullptr;
    AppSelectField* m_room = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_subcategory = nullptr;
    AppSelectField* m_activity = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_professionalDuration = nullptr;
    QCheckBox* m_telemedicine = nullptr;
    QCheckBox* m_repeat = nullptr;
    AppointmentChipRow* m_recurrenceKind = nullptr;
    AppointmentChipRow* m_repeatingServices = nullptr;
    QList<QPushButton*> m_weekdays;
    QLabel* m_blockLine = nullptr;
    QWidget* m_pendingPlanHint = nullptr;
    QWidget* m_roomsHint = nullptr;
    RoomSuggestionLine* m_roomSuggestion = nullptr;
    QLabel* m_offCatalogue = nullptr;
    ConfirmationLine* m_confirmationLine = nullptr;
    // Names being switched on: a second choice while the first call runs starts nothing.
    QSet<QString> m_reactivating;
    QLineEdit* m_recurrenceCount = nullptr;
    QWidget* m_customRow = nullptr;
    RecurrencePreview* m_preview = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
    AppointmentMoneyPanel* m_money = nullptr;
};

} // namespace oravela
