// Every form that writes a record, in one table: each is filled through its widgets, saved, opened again,
// saved again untouched and opened on unusual values (see form_round_trip.h). A new form is a new entry.

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/api/task/task_api.h"
#include "features/crm/crm_dialogs.h"
#include "features/tasks/models/task_board_data.h"
#include "features/tasks/models/task_board_state.h"
#include "features/tasks/widgets/task_flows.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

const QString nbsp = QStringLiteral("\u00A0");
QString roundTripMoney(const char* amount) { return QStringLiteral("R$") + nbsp + QString::fromUtf8(amount); }

// A name at the length people do type, with every kind of accent.
const QString longAccentedName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

void openCrmLead(QWidget* host, const QString& id)
{
    if (id.isEmpty()) {
        CrmNewLeadInputs inputs;
        inputs.stages = waitForTask(readProvider(crmFunnelApiProvider).getCrmStages());
        inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
        inputs.askValue = true;
        whileAlive(host, showCrmNewLeadDialog(host, inputs), [](bool) {});
        return;
    }
    const QJsonObject lead = waitForTask(readProvider(crmApiProvider).getCrmLead(id));
    whileAlive(host, showCrmEditLeadDialog(host, lead), [](bool) {});
}

QList<RoundTripField> crmLeadFields(bool creating)
{
    QList<RoundTripField> fields {
        { .name = "crmNewLeadName", .typed = "Fernanda Alves Ribeiro", .key = "name", .stored = "Fernanda Alves Ribeiro",
            .unusual = longAccentedName, .unusualShown = longAccentedName, .editName = "crmEditorName" },
        { .name = "crmNewLeadEmail", .typed = "fernanda.ribeiro@exemplo.com.br", .key = "email",
            .stored = "fernanda.ribeiro@exemplo.com.br", .unusual = QJsonValue(QJsonValue::Null), .unusualShown = "",
            .editName = "crmEditorEmail" },
        { .name = "crmNewLeadPhone", .typed = "11987654321", .key = "phone", .stored = "11987654321",
            .shown = "(11) 98765-4321", .unusual = "5511912341234", .unusualShown = "+55 (11) 91234-1234",
            .editName = "crmEditorPhone" },
        { .name = "crmNewLeadSource", .typed = "Instagram", .key = "source", .stored = "Instagram",
            .unusual = "indicação do Dr. Ênio", .unusualShown = "indicação do Dr. Ênio", .editName = "crmEditorSource" },
        { .name = "crmNewLeadValue", .typed = "300050", .key = "value", .stored = 3000.5,
            .shown = roundTripMoney("3.000,50"), .unusual = 9999999.99, .unusualShown = roundTripMoney("9.999.999,99"),
            .editName = "crmEditorValue" },
        { .name = "crmNewLeadResponsible", .input = RoundTripInput::select, .typed = "Dr. Bruno Lima",
            .key = "assigned_user_id", .stored = 2, .editName = "crmEditorResponsible" },
    };
    if (creating) {
        fields.prepend({ .name = "crmNewLeadStage", .input = RoundTripInput::select, .typed = "Proposta",
            .key = "stage_id", .stored = "cs3", .editName = "crmEditorStage" });
        return fields;
    }
    fields.append({ .name = "crmEditorStage", .input = RoundTripInput::select, .typed = "Proposta", .key = "stage_id",
        .stored = "cs3" });
    fields.append({ .name = "crmEditorStatus", .input = RoundTripInput::select, .typed = "Ganho", .key = "status",
        .stored = "won" });
    fields.append({ .name = "crmEditorCloseDate", .input = RoundTripInput::date, .typed = "15/01/2027",
        .key = "expected_close_date", .stored = "2027-01-15" });
    fields.append({ .name = "crmEditorNotes", .input = RoundTripInput::textArea, .typed = "Retorno após as férias.",
        .key = "notes", .stored = "Retorno após as férias.", .unusual = QJsonValue(QJsonValue::Null),
        .unusualShown = "" });
    return fields;
}

// The task flows of the board, over a board state of the host's own.
void openTask(QWidget* host, const QString& id)
{
    auto* state = host->findChild<TaskBoardState*>();
    if (!state) {
        state = new TaskBoardState(host);
        state->load();
        EXPECT_TRUE(waitUntil([state] { return state->data() != nullptr; }));
    }
    const TaskPageContext page { host, state, {} };
    if (id.isEmpty()) {
        whileAlive(host, createTaskInColumn(page, QStringLiteral("k1"), QStringLiteral("A fazer")), [] {});
        return;
    }
    const TaskBoardData board = waitForTask(
        fetchTaskBoardData(&readProvider(taskApiProvider), &readProvider(accessMemberApiProvider), std::nullopt));
    for (const QJsonObject& column : board.columns) {
        for (const QJsonValue& task : column.value(u"tasks").toArray()) {
            if (dev::DemoStore::idText(task.toObject().value(u"id")) == id) {
                whileAlive(host, editBoardTask(page, task.toObject()), [] {});
                return;
            }
        }
    }
    ADD_FAILURE() << "no task " << id.toStdString() << " on the board";
}

QList<RoundTripField> taskFields()
{
    return {
        { .name = "taskTitle", .typed = "Ligar para a Sra. Conceição", .key = "title",
            .stored = "Ligar para a Sra. Conceição", .unusual = longAccentedName, .unusualShown = longAccentedName },
        { .name = "taskDescription", .input = RoundTripInput::textArea, .typed = "Confirmar o retorno às 9h.",
            .key = "description", .stored = "Confirmar o retorno às 9h.",
            .unusual = QJsonValue(QJsonValue::Undefined), .unusualShown = "" },
        { .name = "taskPriority", .input = RoundTripInput::select, .typed = "Alta", .key = "priority",
            .stored = "high" },
        { .name = "taskAssignee", .input = RoundTripInput::select, .typed = "Dr. Bruno Lima",
            .key = "assigned_user_id", .stored = 2 },
        { .name = "taskDueDate", .input = RoundTripInput::date, .typed = "20/12/2026", .key = "due_date",
            .stored = "2026-12-20", .unusual = QJsonValue(QJsonValue::Undefined), .unusualShown = "" },
        { .name = "taskPatient", .input = RoundTripInput::patient, .typed = "José Carlos", .key = "patient_id",
            .stored = 2, .shown = "José Carlos Pereira" },
    };
}

const RoundTripForm roundTripForms[] = {
    { .name = "crm_lead_edit",
        .collection = "crm_leads",
        .recordId = "l1",
        .open = openCrmLead,
        .formName = "crmLeadEditorDialog",
        .saveButton = "crmEditorSave",
        .fields = crmLeadFields(false) },
    { .name = "crm_lead_new",
        .collection = "crm_leads",
        .open = openCrmLead,
        .formName = "crmNewLeadDialog",
        .editFormName = "crmLeadEditorDialog",
        .saveButton = "crmNewLeadCreate",
        .editSaveButton = "crmEditorSave",
        .fields = crmLeadFields(true) },
    { .name = "task_new",
        .collection = "tasks",
        .open = openTask,
        .formName = "taskCreateDialog",
        .editFormName = "taskEditDialog",
        .saveButton = "taskCreateSubmit",
        .editSaveButton = "taskEditSave",
        .fields = taskFields(),
        .unusualRemovedKeys = { "description_delta" } },
    { .name = "task_edit",
        .collection = "tasks",
        .recordId = "t2",
        .open = openTask,
        .formName = "taskEditDialog",
        .saveButton = "taskEditSave",
        .fields = taskFields(),
        .unusualRemovedKeys = { "description_delta" } },
};

class FormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

TEST_P(FormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Forms, FormRoundTrips, ::testing::ValuesIn(roundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
