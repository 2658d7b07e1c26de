/*
 * Keeps the picked patient and the history line under the picker in step. A choice by the user, a
 * patient set by the owner and a newly registered one all pass through patientShown, which redraws
 * the line and then reads the appointments. The picker holds the current patient and
 * m_historyPatientId names the one the appointments belong to; the line shows only while the two
 * agree. Both reads are coroutines that check, after waiting, that the widget lives and their
 * patient still matters.
 */
#include "features/appointment_form/widgets/appointment_patient_section.h"

#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/fields/app_field_with_add_button.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/appointment_form/models/patient_history_line.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/patient_picker_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

AppointmentPatientSection::AppointmentPatientSection(
    const std::optional<QString>& editedAppointmentId, bool autofocus, QWidget* parent)
    : QWidget(parent)
    , m_editedId(editedAppointmentId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_picker = new PatientPickerField(QStringLiteral("Paciente"), autofocus);
    m_picker->setObjectName(QStringLiteral("appointmentPatient"));
    m_field = new AppFieldWithAddButton(m_picker, QStringLiteral("Cadastrar paciente"), AppIconKind::personAdd, this);
    layout->addWidget(m_field);
    m_field->addButton()->setObjectName(QStringLiteral("appointmentNewPatient"));
    m_historyRow = new QWidget(this);
    auto* historyRow = new QHBoxLayout(m_historyRow);
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(6);
    m_historyIcon = new QLabel(m_historyRow);
    m_historyIcon->setObjectName(QStringLiteral("patientHistoryIcon"));
    historyRow->addWidget(m_historyIcon, 0, Qt::AlignTop);
    m_history = new QLabel(m_historyRow);
    m_history->setObjectName(QStringLiteral("patientHistoryLine"));
    m_history->setWordWrap(true);
    historyRow->addWidget(m_history, 1);
    m_historyRow->hide();
    layout->addWidget(m_historyRow);
    connect(m_picker, &PatientPickerField::patientChanged, this, &AppointmentPatientSection::choose);
    connect(m_field, &AppFieldWithAddButton::addRequested, this, [this] { createPatient(); });
}

void AppointmentPatientSection::setPatient(const std::optional<QJsonObject>& patient)
{
    // The picker comes first because showHistory reads the patient from it, not from the argument.
    m_picker->setPatient(patient);
    patientShown(patient);
}

void AppointmentPatientSection::patientShown(const std::optional<QJsonObject>& patient)
{
    // Redraws before any read: another patient's line disappears at once, and a patient whose
    // appointments are still held gets the line back without a new request.
    showHistory();
    if (const std::optional<QString> id = patient ? jsonIdAsString(patient->value("id")) : std::nullopt)
        loadHistory(*id);
}

void AppointmentPatientSection::choose(const std::optional<QJsonObject>& patient)
{
    // The picker already shows its own choice; setting it again would rebuild it inside its signal.
    patientShown(patient);
    Q_EMIT patientChanged(patient);
}

// Registers a patient in the dialog, reads the saved record for its name and then chooses it as if
// picked by hand, signal included. A cancelled dialog yields no id and changes nothing.
QCoro::Task<> AppointmentPatientSection::createPatient()
{
    QPointer<AppointmentPatientSection> self(this);
    PatientFormInputs inputs;
    inputs.skipScheduleOffer = true;
    inputs.dialogMode = true;
    const std::optional<QString> id = co_await showPatientFormDialog(this, inputs);
    if (!self || !id)
        co_return;
    QJsonObject patient { { "id", *id }, { "full_name", QStringLiteral("Paciente") } };
    // Taken after the dialog closes and before the read, so the comparison below notices only
    // changes made during the read.
    const std::optional<QJsonObject> shownBefore = m_picker->patient();
    try {
        const QString patientId = *id;
        const QJsonObject saved = co_await readProvider(patientApiProvider).getPatient(patientId);
        const QString name = readText(saved, u"full_name", readText(saved, u"name"));
        if (!name.isEmpty())
            patient.insert(QStringLiteral("full_name"), name);
    } catch (...) {
        // The patient exists; without its record it is still chosen under a plain name.
    }
    // A patient picked while the record was read is the newer choice.
    if (!self || m_picker->patient() != shownBefore)
        co_return;
    // Set without relying on the picker's signal; choose then loads the history and tells the
    // owner.
    m_picker->setPatient(patient);
    choose(patient);
}

QCoro::Task<> AppointmentPatientSection::loadHistory(QString patientId)
{
    // Covers both a finished read and one still under way, so choosing the same patient twice
    // sends one request.
    if (m_historyPatientId == patientId)
        co_return;
    QPointer<AppointmentPatientSection> self(this);
    // Also serves as the request's mark: if A is chosen and then B, A's late answer finds B here
    // and is dropped.
    m_historyPatientId = patientId;
    m_appointments.reset();
    showHistory();
    try {
        JsonList appointments = co_await readProvider(patientRecordApiProvider).getPatientAppointments(patientId);
        if (!self || m_historyPatientId != patientId)
            co_return;
        m_appointments = std::move(appointments);
        showHistory();
    } catch (...) {
        // No line and no notice; the next choice of this patient asks again.
        if (self && m_historyPatientId == patientId)
            m_historyPatientId.reset();
    }
}

// Rebuilds the line from the held appointments; without them, or when they belong to another
// patient, the row is hidden. A null line from patientHistoryLine hides it too.
void AppointmentPatientSection::showHistory()
{
    const std::optional<QJsonObject>& patient = m_picker->patient();
    const std::optional<QString> id = patient ? jsonIdAsString(patient->value("id")) : std::nullopt;
    std::optional<QString> line;
    if (m_appointments && id && id == m_historyPatientId) {
        const ClinicClock& clock = readProvider(clinicClockProvider);
        line = patientHistoryLine(*m_appointments, clock, m_editedId);
        // Two or more recent no-shows turn both the icon and the text to the danger colour; one
        // leaves them muted.
        const QColor ink
            = patientRecentNoShows(*m_appointments, clock) >= 2 ? appColors().danger : appColors().inkMuted;
        m_history->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ink.name()));
        m_historyIcon->setPixmap(appIconPixmap(AppIconKind::history, ink, 14));
    }
    m_history->setText(line.value_or(QString()));
    m_historyRow->setVisible(line.has_value());
}

} // namespace oravela

#include "moc_appointment_patient_section.cpp"
