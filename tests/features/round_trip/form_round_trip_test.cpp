// Every form that writes a record, in one table: each is filled through its widgets, saved, opened again,
// saved again untouched and opened on unusual values (see form_round_trip.h). A new form is a new entry.

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/screens/crm_custom_funnel_board.h"
#include "features/crm/screens/crm_funnel_hub.h"
#include "features/crm/widgets/crm_stage_edit_dialog.h"
#include "features/profile/screens/member_profile_screen.h"
#include "features/profile/screens/self_profile_screen.h"
#include "features/settings/address_fields.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/unit_form_dialog.h"
#include "features/stock/stock_item_form.h"
#include "features/tasks/models/task_board_data.h"
#include "features/tasks/models/task_board_state.h"
#include "features/tasks/widgets/task_flows.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Supplies a shared round-trip check with what it needs to drive the CRM, task, unit, clinic,
// member, stock and profile forms. Each table entry pairs an opener, which brings the form up on
// the host window, with a list of fields that says what to type, which JSON key receives it and
// how it reads back. Where a form can create, an empty id makes the opener start a new record, and
// an id makes it open that record for editing. The parameterised test at the end hands each entry
// to checkRoundTrip, so the saved record is not compared here. Ids and labels such as cs3 or
// "Proposta" have to agree with the demo data and the widgets.
const QString nbsp = QStringLiteral("\u00A0");
// Builds the text a money field shows, so "3.000,50" becomes R$, a no-break space and 3.000,50. An
// ordinary space looks the same on screen but would make the comparison fail. The amount comes
// already in Brazilian notation, with dots for thousands and a comma for cents.
QString roundTripMoney(const char* amount) { return QStringLiteral("R$") + nbsp + QString::fromUtf8(amount); }

// A name at the length people do type, with every kind of accent.
const QString longAccentedName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// Serves both lead entries of the table: crm_lead_new comes in with an empty id first,
// crm_lead_edit with l1. The two branches open different dialogs, which is why the lead fields
// carry an editName beside their name. The dialog's own answer is dropped by the empty callback.
void openCrmLead(const RoundTripHost& on, const QString& id)
{
    QWidget* host = on.window;
    if (id.isEmpty()) {
        // Stages and members are read before the dialog is made because it takes them as inputs.
        // The stage and responsible fields then pick "Proposta" and "Dr. Bruno Lima" by label.
        CrmNewLeadInputs inputs;
        inputs.stages = waitForTask(readProvider(crmFunnelApiProvider).getCrmStages());
        inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
        // Goes with the crmNewLeadValue entry of crmLeadFields, which types an amount in this
        // dialog.
        inputs.askValue = true;
        whileAlive(host, showCrmNewLeadDialog(host, inputs), [](bool) {});
        return;
    }
    // The lead is read through the API, not straight from the store as units and stock items are,
    // so the editor starts from what the service answers.
    const QJsonObject lead = waitForTask(readProvider(crmApiProvider).getCrmLead(id));
    whileAlive(host, showCrmEditLeadDialog(host, lead), [](bool) {});
}

// Six fields are common to both dialogs, and the flag decides how the stage is added and whether
// the editor's further fields follow. The name is the widget in the creation dialog and editName
// its counterpart in the editor. A field without editName, such as crmEditorStage, goes by its one
// name.
QList<RoundTripField> crmLeadFields(bool creating)
{
    // Shown is given where the form formats what it holds: the phone is typed and stored as
    // 11987654321 but reads (11) 98765-4321. Money is typed as digits that fill from the cents, so
    // 300050 is stored as 3000.5 and reads 3.000,50 after the currency sign. A null stored value
    // has to read as an empty field.
    QList<RoundTripField> fields {
        { .name = "crmNewLeadName",
            .typed = "Fernanda Alves Ribeiro",
            .key = "name",
            .stored = "Fernanda Alves Ribeiro",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName,
            .editName = "crmEditorName" },
        { .name = "crmNewLeadEmail",
            .typed = "fernanda.ribeiro@exemplo.com.br",
            .key = "email",
            .stored = "fernanda.ribeiro@exemplo.com.br",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "",
            .editName = "crmEditorEmail" },
        { .name = "crmNewLeadPhone",
            .typed = "11987654321",
            .key = "phone",
            .stored = "11987654321",
            .shown = "(11) 98765-4321",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234",
            .editName = "crmEditorPhone" },
        { .name = "crmNewLeadSource",
            .typed = "Instagram",
            .key = "source",
            .stored = "Instagram",
            .unusual = "indicação do Dr. Ênio",
            .unusualShown = "indicação do Dr. Ênio",
            .editName = "crmEditorSource" },
        { .name = "crmNewLeadValue",
            .typed = "300050",
            .key = "value",
            .stored = 3000.5,
            .shown = roundTripMoney("3.000,50"),
            .unusual = 9999999.99,
            .unusualShown = roundTripMoney("9.999.999,99"),
            .editName = "crmEditorValue" },
        { .name = "crmNewLeadResponsible",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "assigned_user_id",
            .stored = 2,
            .editName = "crmEditorResponsible" },
    };
    // In the creation dialog the stage comes first in the list, ahead of the name. It keeps an
    // editName because the lead just created is opened again in the editor.
    if (creating) {
        fields.prepend({ .name = "crmNewLeadStage",
            .input = RoundTripInput::select,
            .typed = "Proposta",
            .key = "stage_id",
            .stored = "cs3",
            .editName = "crmEditorStage" });
        // Leaves before status, close date and notes, whose names exist here for the editor alone.
        return fields;
    }
    // The select is driven by its label, while the record keeps the stage's id: "Proposta" becomes
    // cs3.
    fields.append({ .name = "crmEditorStage",
        .input = RoundTripInput::select,
        .typed = "Proposta",
        .key = "stage_id",
        .stored = "cs3" });
    // Another label that differs from what is stored: "Ganho" is kept as the code won, so a
    // renamed label breaks the typing step and a changed code breaks the stored value.
    fields.append({ .name = "crmEditorStatus",
        .input = RoundTripInput::select,
        .typed = "Ganho",
        .key = "status",
        .stored = "won" });
    // An old free-text date: shown as it is, never erased.
    fields.append({ .name = "crmEditorCloseDate",
        .input = RoundTripInput::date,
        .typed = "15/01/2027",
        .key = "expected_close_date",
        .stored = "2027-01-15",
        .unusual = "fim de janeiro",
        .unusualShown = "fim de janeiro" });
    // Null notes are a separate case from empty ones in the record, yet both have to read as an
    // empty text area.
    fields.append({ .name = "crmEditorNotes",
        .input = RoundTripInput::textArea,
        .typed = "Retorno após as férias.",
        .key = "notes",
        .stored = "Retorno após as férias.",
        .unusual = QJsonValue(QJsonValue::Null),
        .unusualShown = "" });
    return fields;
}

// The task flows of the board, over a board state of the host's own.
void openTask(const RoundTripHost& on, const QString& id)
{
    // The board state is looked up among the host's children first, so a second opening on the
    // same host reuses it and does not load another.
    QWidget* host = on.window;
    auto* state = host->findChild<TaskBoardState*>();
    if (!state) {
        // Parenting the state to the host is what lets findChild find it at the next opening, and
        // the host then deletes it.
        state = new TaskBoardState(host);
        state->load();
        // The state's data is null until the load is done, and the task flows work on this state.
        // The expectation does not stop the function, so after a timeout the flow is still opened
        // and the failure is reported beside whatever follows.
        EXPECT_TRUE(waitUntil([state] { return state->data() != nullptr; }));
    }
    const TaskPageContext page { host, state, {} };
    if (id.isEmpty()) {
        // A new task needs a column to go into, given by its id k1 together with its title.
        whileAlive(host, createTaskInColumn(page, QStringLiteral("k1"), QStringLiteral("A fazer")), [] {});
        return;
    }
    // The board is fetched anew, not taken from the state, which may have been loaded at an
    // earlier opening. The editor thus starts from the task as the service holds it now, including
    // one just created or altered between two openings.
    const TaskBoardData board = waitForTask(
        fetchTaskBoardData(&readProvider(taskApiProvider), &readProvider(accessMemberApiProvider), std::nullopt));
    // Tasks are nested in their columns, so each column is searched until the id matches. Both
    // sides are compared as text, through idText, as the id arrives as a string.
    for (const QJsonObject& column : board.columns) {
        for (const QJsonValue& task : column.value(u"tasks").toArray()) {
            if (dev::DemoStore::idText(task.toObject().value(u"id")) == id) {
                whileAlive(host, editBoardTask(page, task.toObject()), [] {});
                return;
            }
        }
    }
    // Reached when no column holds the id. It records a failure and returns normally with no
    // dialog open, so the caller goes on.
    ADD_FAILURE() << "no task " << id.toStdString() << " on the board";
}

// Used for creating and editing alike, since both task dialogs name their widgets the same and no
// editName is needed. An Undefined unusual value means the key is absent from the record, unlike
// Null, where the key is there with no value. The patient is found by typing part of the name:
// "José Carlos" picks patient 2, and the field then shows "José Carlos Pereira".
QList<RoundTripField> taskFields()
{
    return {
        { .name = "taskTitle",
            .typed = "Ligar para a Sra. Conceição",
            .key = "title",
            .stored = "Ligar para a Sra. Conceição",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "taskDescription",
            .input = RoundTripInput::textArea,
            .typed = "Confirmar o retorno às 9h.",
            .key = "description",
            .stored = "Confirmar o retorno às 9h.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        // A priority of an older version shows as the middle one and is kept unless changed.
        { .name = "taskPriority",
            .input = RoundTripInput::select,
            .typed = "Alta",
            .key = "priority",
            .stored = "high",
            .unusual = "urgent",
            .unusualShown = "Média" },
        { .name = "taskAssignee",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "assigned_user_id",
            .stored = 2 },
        { .name = "taskDueDate",
            .input = RoundTripInput::date,
            .typed = "20/12/2026",
            .key = "due_date",
            .stored = "2026-12-20",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        { .name = "taskPatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "patient_id",
            .stored = 2,
            .shown = "José Carlos Pereira" },
    };
}

// Opens the same dialog for both cases, and what makes it an edit is the existing record in the
// inputs. An id the store does not hold leaves that empty, so the form would open as for a new
// unit.
void openUnit(const RoundTripHost& on, const QString& id)
{
    UnitFormInputs inputs;
    if (!id.isEmpty())
        inputs.existing = on.store.find(QStringLiteral("units"), id);
    // The form is told of two active units whatever the store holds, also when unit_edit turns its
    // unit off.
    inputs.activeUnits = 2;
    whileAlive(on.window, showUnitFormDialog(on.window, inputs), [](const UnitFormEnd&) {});
}

// The document and the phone are kept differently: 12345678000195 is stored with its punctuation,
// as 12.345.678/0001-95, while the phone is stored as bare digits. A document with words after the
// number has to show whole, not cut to its fourteen digits.
QList<RoundTripField> unitFields(bool editing)
{
    QList<RoundTripField> fields {
        { .name = "unitName",
            .typed = "Unidade Moema",
            .key = "name",
            .stored = "Unidade Moema",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "unitDocument",
            .typed = "12345678000195",
            .key = "document",
            .stored = "12.345.678/0001-95",
            .shown = "12.345.678/0001-95",
            .unusual = "12.345.678/0001-95 (matriz)",
            .unusualShown = "12.345.678/0001-95 (matriz)" },
        { .name = "unitPhone",
            .typed = "1132104567",
            .key = "phone",
            .stored = "1132104567",
            .shown = "(11) 3210-4567",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234" },
    };
    // The active switch is listed for editing alone. "não" means unticked and is stored as false.
    if (editing)
        fields.append({ .name = "unitActiveSwitch",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "is_active",
            .stored = false });
    return fields;
}

// The page is made again for each opening (in place of the last one), as the settings page makes its tab.
void openPage(const RoundTripHost& on, QWidget* page) { on.show(page); }

// A dot in a key steps into a nested object, so address.number is the number inside the record's
// address. The document is tried in both notations: a record that holds bare digits still shows
// them punctuated.
QList<RoundTripField> clinicDataFields()
{
    return {
        { .name = "clinicName",
            .typed = "Clínica Sorriso & Cia",
            .key = "name",
            .stored = "Clínica Sorriso & Cia",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "clinicEmail",
            .typed = "contato@sorriso.com.br",
            .key = "email",
            .stored = "contato@sorriso.com.br" },
        { .name = "clinicPhone",
            .typed = "11912341234",
            .key = "phone",
            .stored = "11912341234",
            .shown = "(11) 91234-1234",
            .unusual = "5511912341234",
            // The clinic's own number shows without the country code, and goes back untouched as stored.
            .unusualShown = "(11) 91234-1234" },
        { .name = "clinicDocument",
            .typed = "12345678000195",
            .key = "document",
            .stored = "12.345.678/0001-95",
            .shown = "12.345.678/0001-95",
            .unusual = "12345678000195",
            .unusualShown = "12.345.678/0001-95" },
        { .name = "addressComplement", .typed = "Conjunto 42", .key = "address.complement", .stored = "Conjunto 42" },
        { .name = "addressNumber", .typed = "1500", .key = "address.number", .stored = "1500" },
    };
}

// The birth date is typed as plain digits into a text field, not through the date input: 02101990
// reads 02/10/1990 and is stored as 1990-10-02, day before month. Choosing a day above 12 would no
// longer tell a swapped day and month apart from an invalid date. CPF, birth date and council
// registration may be null and then show empty.
QList<RoundTripField> memberFields()
{
    return {
        { .name = "memberName",
            .typed = "Dra. Carla Mendes Araújo",
            .key = "name",
            .stored = "Dra. Carla Mendes Araújo",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "memberPhone",
            .typed = "21987654321",
            .key = "phone",
            .stored = "21987654321",
            .shown = "(21) 98765-4321",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234" },
        { .name = "memberCpf",
            .typed = "11144477735",
            .key = "cpf",
            .stored = "11144477735",
            .shown = "111.444.777-35",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "memberBirthDate",
            .typed = "02101990",
            .key = "birth_date",
            .stored = "1990-10-02",
            .shown = "02/10/1990",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "memberDisplayName", .typed = "Dra. Carla", .key = "display_name", .stored = "Dra. Carla" },
        { .name = "memberCouncil",
            .typed = "CRO 99999/SP",
            .key = "council_registration",
            .stored = "CRO 99999/SP",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "memberStatus",
            .input = RoundTripInput::select,
            .typed = "Férias",
            .key = "member_status",
            .stored = "ferias" },
    };
}

// Loads the four lists the form chooses from, one after another, before the dialog exists. With an
// id the item is added from the store, and without one it stays unset, which makes the form
// create.
void openStockItem(const RoundTripHost& on, const QString& id)
{
    const StockRegisterApi& registers = readProvider(stockRegisterApiProvider);
    StockItemFormInputs inputs;
    inputs.categories = waitForTask(registers.getStockCategories());
    inputs.units = waitForTask(registers.getStockUnits());
    inputs.locations = waitForTask(registers.getStockLocations());
    inputs.physicalLocations = waitForTask(registers.getStockPhysicalLocations());
    if (!id.isEmpty())
        inputs.item = on.store.find(QStringLiteral("stock_items"), id);
    // The inputs are moved into the dialog, so nothing may read them after this call.
    whileAlive(on.window, showStockItemFormDialog(on.window, std::move(inputs)), [](bool) {});
}

// One list covers both stock entries, with creatingOnly marking cost, location and brand. A sale
// price of 12.3456 has to show all four decimals, since rounding it to 12,35 would let an
// untouched save change the price. The name estoque-3 depends on the number of stock locations in
// the demo data, so adding one there means renaming it here.
QList<RoundTripField> stockItemFields()
{
    return {
        { .name = "stockItemName",
            .typed = "Luva nitrílica P",
            .key = "name",
            .stored = "Luva nitrílica P",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "stockItemCost",
            .typed = "21900",
            .key = "unit_cost",
            .stored = 219.0,
            .shown = roundTripMoney("219,00"),
            .creatingOnly = true },
        { .name = "stockItemSalePrice",
            .typed = "39490",
            .key = "sale_price",
            .stored = 394.9,
            .shown = roundTripMoney("394,90"),
            .unusual = 12.3456,
            .unusualShown = "12,3456" },
        { .name = "stockItemMinQuantity", .typed = "5", .key = "min_quantity", .stored = 5 },
        { .name = "stockItemCategory",
            .input = RoundTripInput::select,
            .typed = "Anestésicos",
            .key = "category",
            .stored = "Anestésicos" },
        // The stock select is named after how many stocks it offers.
        { .name = "estoque-3",
            .input = RoundTripInput::select,
            .typed = "Almoxarifado",
            .key = "location_id",
            .stored = "sl1",
            .creatingOnly = true },
        { .name = "stockItemBrand",
            .typed = "Descarpack Médica",
            .key = "brand",
            .stored = "Descarpack Médica",
            .creatingOnly = true },
        { .name = "stockItemNotes",
            .input = RoundTripInput::textArea,
            .typed = "Guardar longe da luz.",
            .key = "notes",
            .stored = "Guardar longe da luz.",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
    };
}

// Goes with an entry that sets savesEachField and names no save button, so each field is stored by
// itself and not with the others. The long council text checks that words beyond the usual number
// and state are shown whole.
QList<RoundTripField> ownProfileFields()
{
    return {
        { .name = "profileName",
            .typed = "Dra. Ana Souza Lima",
            .key = "name",
            .stored = "Dra. Ana Souza Lima",
            .unusual = longAccentedName,
            .unusualShown = longAccentedName },
        { .name = "profileDisplayName", .typed = "Dra. Ana", .key = "display_name", .stored = "Dra. Ana" },
        { .name = "profileCpf",
            .typed = "11144477735",
            .key = "cpf",
            .stored = "11144477735",
            .shown = "111.444.777-35" },
        { .name = "profilePhone",
            .typed = "11912341234",
            .key = "phone",
            .stored = "11912341234",
            .shown = "(11) 91234-1234",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234" },
        { .name = "profileCouncil",
            .typed = "CRO 12345/SP",
            .key = "council_registration",
            .stored = "CRO 12345/SP",
            .unusual = "CRO 12345/SP — inscrição secundária em MG",
            .unusualShown = "CRO 12345/SP — inscrição secundária em MG" },
    };
}

// The stage has no creation flow here, and its entry gives the record cs2. If the store lacks the
// id, the dialog opens on an empty object and the name check then fails, rather than an empty
// optional being read.
void openCrmStage(const RoundTripHost& on, const QString& id)
{
    const std::optional<QJsonObject> stage = on.store.find(QStringLiteral("crm_stages"), id);
    whileAlive(on.window, showCrmStageEditDialog(on.window, stage.value_or(QJsonObject())), [](bool) {});
}

// A funnel is named in the hub's "Novo funil" and renamed in its board's menu, each in the name prompt.
void openCrmFunnel(const RoundTripHost& on, const QString& id)
{
    // Creating starts from the hub, which needs a board factory; a bare widget is enough, as the
    // test goes no further than the new-funnel button.
    if (id.isEmpty()) {
        auto* hub = new CrmFunnelHub(QStringLiteral("lead"), [](QWidget* in) { return new QWidget(in); });
        on.show(hub);
        // Stays null if no button turns up in time, which the check after the wait relies on.
        QAbstractButton* add = nullptr;
        // The hub has two buttons for a new funnel, and either may be the visible one once it has
        // loaded. Both are looked up again at each try, as they may not exist at first. If both
        // are visible, the later name in the list wins.
        EXPECT_TRUE(waitUntil([&] {
            for (const char* name : { "crmFunnelHubNew", "crmFunnelHubGridNew" }) {
                auto* button = findNamed<QAbstractButton>(hub, QLatin1String(name));
                if (button && button->isVisible())
                    add = button;
            }
            return add != nullptr;
        }));
        // The expectation above does not end the function, so a button that never appeared must
        // not be clicked.
        if (add)
            QTest::mouseClick(add, Qt::LeftButton);
        return;
    }
    // Renaming starts from the funnel's own board, made from the stored record or from an empty
    // object if there is none.
    auto* board = new CrmCustomFunnelBoard(on.store.find(QStringLiteral("crm_funnels"), id).value_or(QJsonObject()));
    on.show(board);
    auto* menu = findNamed<QAbstractButton>(board, QStringLiteral("crmCustomFunnelMenu"));
    // The null test comes first so that the wait never touches a menu that was not found. The
    // button must be enabled as well as visible before its menu is used.
    EXPECT_TRUE(menu && waitUntil([menu] { return menu->isVisible() && menu->isEnabled(); }));
    // The entry is picked by its visible text, so a change of wording in the menu has to be made
    // here too.
    if (menu)
        chooseMenuEntry(menu, QStringLiteral("Renomear funil"));
}

// A list of one field, for forms that ask for a name and store it as typed. The typed text is read
// as UTF-8 because it may have accents, as in "Qualificação", while widget names are plain
// Latin-1.
QList<RoundTripField> crmNameFields(const char* name, const char* typed)
{
    return { { .name = QLatin1String(name),
        .typed = QString::fromUtf8(typed),
        .key = "name",
        .stored = QString::fromUtf8(typed),
        .unusual = longAccentedName,
        .unusualShown = longAccentedName } };
}

// An entry without recordId begins by creating, and one with it edits that demo record. The
// editFormName and editSaveButton are set where the editor is another dialog than the creator, as
// for leads and tasks; units use one dialog and leave them out. The table is built at start-up
// from the field functions, so it must stay below the constants they read, which are initialised
// in the order written.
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
    { .name = "crm_stage",
        .collection = "crm_stages",
        .recordId = "cs2",
        .open = openCrmStage,
        .formName = "crmStageEditDialog",
        .saveButton = "crmStageSave",
        .fields = crmNameFields("crmStageName", "Qualificação por telefone"),
        // A stage kept without a colour (the form offers one to pick).
        .unusualRemovedKeys = { "color" } },
    { .name = "crm_funnel",
        .collection = "crm_funnels",
        .open = openCrmFunnel,
        .formName = "documentNamePrompt",
        .saveButton = "documentNameSave",
        .fields = crmNameFields("documentNameField", "Lentes de contato dental") },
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
    { .name = "unit_new",
        .collection = "units",
        .open = openUnit,
        .formName = "unitFormDialog",
        .saveButton = "unitSave",
        .fields = unitFields(false) },
    { .name = "unit_edit",
        .collection = "units",
        .recordId = "11",
        .open = openUnit,
        .formName = "unitFormDialog",
        .saveButton = "unitSave",
        .fields = unitFields(true) },
    { .name = "clinic_data",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ClinicDataTab); },
        .formName = "clinicDataTab",
        .saveButton = "clinicDataSave",
        .fields = clinicDataFields() },
    { .name = "member",
        .collection = "members",
        .recordId = "3",
        .open
        = [](const RoundTripHost& on, const QString& id) { openPage(on, new MemberProfileScreen(id.toLongLong())); },
        .formName = "memberProfileScreen",
        .saveButton = "memberInfoSave",
        .fields = memberFields() },
    { .name = "stock_item_new",
        .collection = "stock_items",
        .open = openStockItem,
        .formName = "stockItemFormDialog",
        .saveButton = "stockItemSave",
        .fields = stockItemFields() },
    { .name = "stock_item_edit",
        .collection = "stock_items",
        .recordId = "si1",
        .open = openStockItem,
        .formName = "stockItemFormDialog",
        .saveButton = "stockItemSave",
        .fields = stockItemFields() },
    { .name = "own_profile",
        .collection = "users",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new SelfProfileScreen); },
        .formName = "selfProfileScreen",
        .savesEachField = true,
        .fields = ownProfileFields() },
};

// Joins the shared checks with the table entry as parameter, which is what TEST_P needs to run the
// same body for each form.
class FormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

// Each form is a test of its own, so a failure in one entry does not keep the others from running.
TEST_P(FormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The entry's name ends the test's name, so one form can be run by a filter such as *crm_stage. It
// has to be unique in the table and made of letters, digits and underscores, as GoogleTest asks of
// parameter names.
INSTANTIATE_TEST_SUITE_P(Forms, FormRoundTrips, ::testing::ValuesIn(roundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
