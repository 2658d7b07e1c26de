#include "features/crm/widgets/patient_funnel_add_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/widgets/patient_funnel_columns_dialog.h"
#include "features/patients/patient_picker_field.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

PatientFunnelAddDialog::PatientFunnelAddDialog(QWidget* context, const JsonList& stages)
    : AppFormDialog(
        context, QStringLiteral("Adicionar paciente ao funil"), Sizing { .requestedWidth = 440, .heightFraction = 0.7 })
{
    setObjectName(QStringLiteral("patientFunnelAddDialog"));
    fields()->setTwoColumns(false);
    m_patient = new PatientPickerField(QStringLiteral("Paciente"), true);
    m_patient->setObjectName(QStringLiteral("patientFunnelPatient"));
    fields()->addFullWidthField(m_patient);
    m_stage = new AppSelectField(QStringLiteral("Coluna"));
    m_stage->setObjectName(QStringLiteral("patientFunnelStage"));
    setStages(stages);
    m_stage->setManage(AppSelectManage {
        [this] { whileAlive(this, manageColumns(), [] {}); }, true, QStringLiteral("Gerenciar colunas") });
    connect(m_stage, &AppSelectField::valueChanged, m_stage, [this](const QVariant& value) {
        // An empty choice keeps the column chosen before.
        if (!value.toString().isEmpty())
            m_stage->setValue(value);
    });
    fields()->addFullWidthField(m_stage);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("patientFunnelNotes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(64);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_notes));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_add = makeFilledButton(QStringLiteral("Adicionar"));
    m_add->setObjectName(QStringLiteral("patientFunnelAddSubmit"));
    m_add->setEnabled(false);
    connect(m_patient, &PatientPickerField::patientChanged, m_add,
        [this](const std::optional<QJsonObject>& patient) { m_add->setEnabled(patient.has_value()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &PatientFunnelAddDialog::add);
    setActions({ cancel, m_add });
    m_save = new SaveAction(this, m_add, QStringLiteral("Erro ao adicionar paciente"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_patient, m_stage, m_notes });
}

void PatientFunnelAddDialog::setStages(const JsonList& stages)
{
    const QString chosen = m_stage->value().toString();
    QList<AppSelectOption> options;
    for (const QJsonObject& stage : stages)
        options.append(
            labeledValueOption(readText(stage, u"name"), jsonIdAsString(stage.value(u"id")).value_or(QString())));
    m_stage->setOptions(options);
    // A column that went away leaves the first one chosen.
    if (indexOfOptionValue(options, chosen) < 0 && !options.isEmpty())
        m_stage->setValue(options.first().value);
    else if (options.isEmpty())
        m_stage->setValue(QVariant());
    m_stages = stages;
}

QCoro::Task<> PatientFunnelAddDialog::manageColumns()
{
    QPointer<PatientFunnelAddDialog> self(this);
    QCoro::Task<JsonList> managing = showPatientFunnelColumnsDialog(this, m_stages);
    const JsonList stages = co_await std::move(managing);
    if (self)
        setStages(stages);
}

void PatientFunnelAddDialog::add()
{
    const std::optional<QJsonObject>& patient = m_patient->patient();
    if (!patient)
        return;
    const QString patientId = jsonIdAsString(patient->value(u"id")).value_or(QString());
    const QString stageId = m_stage->value().toString();
    const QString typed = m_notes->toPlainText().trimmed();
    const std::optional<QString> notes = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    m_save->run([this, notes, patientId, stageId] { return send(notes, patientId, stageId); });
}

QCoro::Task<> PatientFunnelAddDialog::send(std::optional<QString> notes, QString patientId, QString stageId)
{
    QCoro::Task<QJsonObject> adding
        = readProvider(crmFunnelApiProvider).createPatientFunnelCard(notes, patientId, stageId);
    co_await std::move(adding);
}

QCoro::Task<bool> showPatientFunnelAddDialog(QWidget* context, JsonList stages)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new PatientFunnelAddDialog(context, stages), QStringLiteral("patientFunnelAdd"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    co_return answer.has_value();
}

} // namespace oravela

#include "moc_patient_funnel_add_dialog.cpp"
