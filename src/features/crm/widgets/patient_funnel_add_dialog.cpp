/*
 * Lets the user pick one patient and a column, then adds the patient's card to that column.
 * choose() switches the form between showing the search and showing the chosen patient, and is the
 * only place that writes m_patient; setStages() keeps the column select and m_stages in step.
 * add() reads the form and hands send() to the SaveAction as the request to run.
 * showPatientFunnelAddDialog reports three separate facts, since a cancelled dialog may still have
 * changed the columns or left a stored card.
 */
#include "features/crm/widgets/patient_funnel_add_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/widgets/crm_subject_search.h"
#include "features/crm/widgets/patient_funnel_columns_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

// Gives two lines per search row, the name over the phone. A patient without a name gets a dash,
// and one without a phone an empty second line.
QString funnelPatientRow(const QJsonObject& patient)
{
    const QString name = readText(patient, u"full_name");
    return (name.isEmpty() ? QStringLiteral("—") : name) + u'\n' + readText(patient, u"phone");
}

} // namespace

PatientFunnelAddDialog::PatientFunnelAddDialog(QWidget* context, const JsonList& stages)
    : AppFormDialog(
        context, QStringLiteral("Adicionar paciente ao funil"), Sizing { .requestedWidth = 440, .heightFraction = 0.7 })
{
    setObjectName(QStringLiteral("patientFunnelAddDialog"));
    fields()->setTwoColumns(false);
    m_search = new CrmSubjectSearch({ .leads = false,
        .limit = 8,
        .listHeight = 220,
        .label = QStringLiteral("Buscar paciente"),
        .hint = QStringLiteral("Nome (mín. 2 letras)"),
        .rowText = funnelPatientRow });
    m_search->setObjectName(QStringLiteral("patientFunnelPatientSearch"));
    connect(m_search, &CrmSubjectSearch::chosen, this, [this](const QJsonObject& patient) { choose(patient); });
    fields()->addFullWidthField(m_search);
    m_chosenRow = buildChosenRow();
    fields()->addFullWidthField(m_chosenRow);
    m_stage = new AppSelectField(QStringLiteral("Coluna"));
    m_stage->setObjectName(QStringLiteral("patientFunnelStage"));
    setStages(stages);
    // manageColumns is a coroutine, so whileAlive ties it to this dialog. The empty function is
    // there because manageColumns applies the new columns itself.
    m_stage->setManage(AppSelectManage {
        [this] { whileAlive(this, manageColumns(), [] {}); }, true, QStringLiteral("Gerenciar colunas") });
    // The pick is applied here through setValue, which is what lets an empty one be dropped.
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
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &PatientFunnelAddDialog::add);
    setActions({ cancel, m_add });
    m_save = new SaveAction(this, m_add, QStringLiteral("Erro ao adicionar paciente"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    // m_search is not in the list: it is hidden while a patient is chosen, and add() sends nothing
    // without one. Locking m_chosenRow also covers its "Trocar paciente" button.
    m_save->lockWhileSaving({ cancel, m_chosenRow, m_stage, m_notes });
    // Puts the form in its starting state: search shown, chosen row hidden, "Adicionar" disabled.
    // It must come after m_add is made, since choose() uses it.
    choose(std::nullopt);
    m_search->setFocus();
}

QWidget* PatientFunnelAddDialog::buildChosenRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("patientFunnelChosen"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(appIconPixmap(AppIconKind::person, appColors().inkMuted, 20));
    line->addWidget(icon);
    m_chosenName = new QLabel(row);
    m_chosenName->setObjectName(QStringLiteral("patientFunnelChosenName"));
    // Keeps a name that contains markup characters from being drawn as rich text.
    m_chosenName->setTextFormat(Qt::PlainText);
    line->addWidget(m_chosenName, 1);
    auto* change = new AppIconButton(AppIconKind::close, QStringLiteral("Trocar paciente"), row, 18, 32);
    change->setObjectName(QStringLiteral("patientFunnelChangePatient"));
    connect(change, &QAbstractButton::clicked, this, [this] { choose(std::nullopt); });
    line->addWidget(change);
    return row;
}

// Clearing the choice shows the search again with what it held.
void PatientFunnelAddDialog::choose(const std::optional<QJsonObject>& patient)
{
    m_patient = patient;
    // On clearing, the old name stays in the label; the row is hidden just below, and the next
    // choice overwrites it.
    if (patient) {
        const QString name = readText(*patient, u"full_name");
        m_chosenName->setText(name.isEmpty() ? QStringLiteral("—") : name);
    }
    m_search->setVisible(!patient);
    m_chosenRow->setVisible(patient.has_value());
    m_add->setEnabled(patient.has_value());
    if (!patient)
        m_search->setFocus();
}

void PatientFunnelAddDialog::setStages(const JsonList& stages)
{
    // Read before setOptions replaces the list. With "7" chosen, new columns 3 and 9 select "3",
    // while new columns 3 and 7 leave "7" alone. At construction nothing is chosen yet, so the
    // first column is taken.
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
    // Kept because manageColumns opens the columns dialog with this list.
    m_stages = stages;
}

QCoro::Task<> PatientFunnelAddDialog::manageColumns()
{
    // This dialog may be deleted during the wait, so its members are touched afterwards only if
    // self is still set.
    QPointer<PatientFunnelAddDialog> self(this);
    // Set before the wait, so it holds even if the columns dialog ends without a change or this
    // one is closed first.
    m_managedColumns = true;
    QCoro::Task<JsonList> managing = showPatientFunnelColumnsDialog(this, m_stages);
    const JsonList stages = co_await std::move(managing);
    // An empty list leaves the columns offered as they were.
    if (self && !stages.isEmpty())
        setStages(stages);
}

void PatientFunnelAddDialog::add()
{
    if (!m_patient)
        return;
    const QString patientId = jsonIdAsString(m_patient->value(u"id")).value_or(QString());
    const QString stageId = m_stage->value().toString();
    const QString typed = m_notes->toPlainText().trimmed();
    // A note of only spaces or line breaks counts as none and is sent as nullopt, not as empty
    // text.
    const std::optional<QString> notes = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    // After a lost answer the same patient sent again keeps its key (one card whatever was retouched); another
    // patient is another card, which the first one's answer must not stand for.
    if (patientId != m_lastPatientId)
        m_save->startNewAction();
    // Patient 5 sent, then 5 again with another note or column, stays one action; patient 6 after
    // that starts a new one.
    m_lastPatientId = patientId;
    m_save->run(
        [this, notes, patientId, stageId] { return notingLostAnswer(send(notes, patientId, stageId), m_lost); });
}

// The arguments are taken by value so that they live in the coroutine while it waits. The returned
// card is dropped, and a failure reaches the SaveAction as an exception.
QCoro::Task<> PatientFunnelAddDialog::send(std::optional<QString> notes, QString patientId, QString stageId)
{
    QCoro::Task<QJsonObject> adding
        = readProvider(crmFunnelApiProvider).createPatientFunnelCard(notes, patientId, stageId);
    co_await std::move(adding);
}

QCoro::Task<PatientFunnelAddOutcome> showPatientFunnelAddDialog(QWidget* context, JsonList stages)
{
    auto* dialog = new PatientFunnelAddDialog(context, stages);
    // Told before the dialog is deleted: a dismissed dialog still says whether its columns were managed.
    auto managed = std::make_shared<bool>(false);
    auto lost = std::make_shared<bool>(false);
    // The dialog is also the connection's context, so the handler cannot run on a deleted one. The
    // shared flags outlive it and are read after the wait.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, managed, lost] {
        *managed = dialog->managedColumns();
        *lost = dialog->answerLost();
    });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, QStringLiteral("patientFunnelAdd"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Any answer counts as added, whatever it holds. Cancelling after a visit to "Gerenciar
    // colunas" gives added false and managedColumns true.
    co_return PatientFunnelAddOutcome { .added = answer.has_value(), .managedColumns = *managed, .answerLost = *lost };
}

} // namespace oravela

#include "moc_patient_funnel_add_dialog.cpp"
