// The settings tabs and dialogs that write a record, in the round-trip table (see form_round_trip.h): each is
// filled through its widgets, saved, opened again, saved again untouched and opened on unusual values.

#include "core/api/access_member/access_member_api.h"
#include "core/api/document/document_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/api/team_chat/team_chat_api.h"
#include "core/api/unit/unit_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda_settings/agenda_settings_dialog.h"
#include "features/agenda_settings/widgets/agenda_config_dialog.h"
#include "features/agenda_settings/widgets/telemedicine_settings_tab.h"
#include "features/agenda_settings/widgets/temporary_assignment_form.h"
#include "features/ai_settings/widgets/prescription_assistant_dialog.h"
#include "features/api_settings/widgets/new_api_key_dialog.h"
#include "features/api_settings/widgets/webhook_form_dialog.h"
#include "features/concierge/concierge_settings_tab.h"
#include "features/concierge/review_link_dialog.h"
#include "features/device_connectors/widgets/new_connector_dialog.h"
#include "features/marketing/social/social_post_form_dialog.h"
#include "features/marketing/social/social_tag_manager_dialog.h"
#include "features/marketing/widgets/form_builder_dialog.h"
#include "features/marketing/widgets/landing_page_create_dialog.h"
#include "features/marketing/widgets/landing_page_settings_dialog.h"
#include "features/marketing/widgets/nps_survey_dialog.h"
#include "features/print_templates/widgets/record_tag_dialog.h"
#include "features/reminders/widgets/reminder_rule_form_dialog.h"
#include "features/settings/notification_preferences.h"
#include "features/settings/widgets/clinic_branding_section.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/personalization_settings_tab.h"
#include "features/settings/widgets/room_config_dialog.h"
#include "features/settings/widgets/wristband_template_dialog.h"
#include "features/terms_settings/signature_settings_tab.h"
#include "features/terms_settings/term_template_editor_dialog.h"
#include "features/whatsapp/models/whatsapp_instance_rules.h"
#include "features/whatsapp/widgets/whatsapp_instance_form_dialog.h"
#include "features/whatsapp/widgets/whatsapp_team_dialog.h"
#include "features/whatsapp/widgets/whatsapp_template_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

// Named apart: the test programs compile their files together, and the other round-trip tables have helpers
// of their own.
namespace settings_round_trip {

namespace {

// A text at the length people do type, with every kind of accent.
const QString longAccentedText = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// Stands for a key the record does not hold, which differs from a key held with null: QJsonValue()
// would give null, so Undefined has to be named. A QJsonObject drops a key that is set to an
// undefined value, so writing this one takes the key out. Rows that mean null say QJsonValue::Null
// themselves, as the brand colour and the reconnect policy do. It has to stay above the field
// functions' table, since the table is filled when the program loads, in order of definition, and
// copies this value.
const QJsonValue absent = QJsonValue(QJsonValue::Undefined);

// Each tab is made again for each opening (in place of the last one), as the settings page makes it.
void openPage(const RoundTripHost& on, QWidget* page) { on.show(page); }

// Both fields live under settings in the organization record, so a save of one has to leave its
// neighbours there alone. The keys are paths: settings.branding.welcome_message is two objects
// deep, settings.timezone one.
QList<RoundTripField> personalizationFields()
{
    // The select is worked by its label and stores another text: "Manaus (UTC-04:00)" goes in,
    // "America/Manaus" is kept. When a label changes, typed changes with it while stored stays.
    // The ampersand in the welcome text has to come back as it went in.
    return {
        { .name = "personalizationWelcome",
            .input = RoundTripInput::textArea,
            .typed = "Olá! Que bom ter você na Clínica Sorriso & Cia.",
            .key = "settings.branding.welcome_message",
            .stored = "Olá! Que bom ter você na Clínica Sorriso & Cia.",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        // A clinic that never chose its zone is shown Brasília's, and keeps none until one is chosen.
        { .name = "personalizationTimezone",
            .input = RoundTripInput::select,
            .typed = "Manaus (UTC-04:00)",
            .key = "settings.timezone",
            .stored = "America/Manaus",
            .unusual = absent,
            .unusualShown = "Horário de Brasília (UTC-03:00)" },
    };
}

// These fields sit in the record's own address object, not under settings like the other rows on
// the organization. Three of them change what is typed or kept on its way to the screen or the
// record; the rest go through as they are.
QList<RoundTripField> clinicAddressFields()
{
    // The postal code is kept as typed and dressed for the screen: 04538133 is stored, 04538-133
    // is shown. One already stored with its hyphen shows with that one hyphen and not a second.
    // The state is typed as "sp" but both stored and shown as "SP", so there the change reaches
    // the record too. A missing complement shows as an empty field.
    return {
        { .name = "addressCep",
            .typed = "04538133",
            .key = "address.cep",
            .stored = "04538133",
            .shown = "04538-133",
            .unusual = "01310-100",
            .unusualShown = "01310-100" },
        { .name = "addressStreet",
            .typed = "Avenida Brigadeiro Faria Lima",
            .key = "address.street",
            .stored = "Avenida Brigadeiro Faria Lima",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "addressNumber", .typed = "3477", .key = "address.number", .stored = "3477" },
        { .name = "addressComplement",
            .typed = "Torre Sul, 12º andar",
            .key = "address.complement",
            .stored = "Torre Sul, 12º andar",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "addressNeighborhood",
            .typed = "Itaim Bibi",
            .key = "address.neighborhood",
            .stored = "Itaim Bibi",
            .unusual = "Jardim São Luís — Gleba Ñ",
            .unusualShown = "Jardim São Luís — Gleba Ñ" },
        { .name = "addressCity", .typed = "São Paulo", .key = "address.city", .stored = "São Paulo" },
        { .name = "addressState", .typed = "sp", .key = "address.state", .stored = "SP", .shown = "SP" },
    };
}

// The brand colour saves as it is picked; a colour typed in the hex field is kept in lower case.
QList<RoundTripField> brandColorFields()
{
    // The unusual value is null and not a missing key, so the record holds brand_color with
    // nothing in it. The picker then says "Sem cor da marca" in place of a colour. The row has no
    // save button: it is marked savesAsPicked.
    return { { .name = "brandColorPicker",
        .input = RoundTripInput::swatch,
        .typed = "#7c3aed",
        .key = "settings.brand_color",
        .stored = "#7c3aed",
        .unusual = QJsonValue(QJsonValue::Null),
        .unusualShown = "Sem cor da marca" } };
}

QList<RoundTripField> brandHexFields()
{
    // The field leaves out the hash that the record keeps: 0F3B50 typed becomes #0f3b50 stored and
    // 0f3b50 shown. A colour already stored in capitals shows as ABCDEF, so lowering the case
    // belongs to typing and not to opening.
    return { { .name = "brandHexField",
        .typed = "0F3B50",
        .key = "settings.brand_color",
        .stored = "#0f3b50",
        .shown = "0f3b50",
        .unusual = "#ABCDEF",
        .unusualShown = "ABCDEF" } };
}

// Serves both notification pages, which differ just in the prefix of the switch names and the path
// to the record. With "ownNotification_" and "prefs", the category team_chat gives the switch
// ownNotification_team_chat and the key prefs.team_chat; with "clinicNotification_" and
// "settings.notifications" the same category gives settings.notifications.team_chat.
QList<RoundTripField> notificationFields(const char* prefix, const char* record)
{
    // Filled in the order of the array below, which matters because one entry is later reached by
    // its index.
    QList<RoundTripField> fields;
    // The path may have a dot of its own, as settings.notifications has; the category is joined on
    // as one more step.
    const QString key = QLatin1String(record);
    // Every switch moved away from what the demo holds, so each write shows.
    const std::pair<const char*, bool> chosen[] = { { "appointment", false }, { "team_chat", false },
        { "whatsapp", true }, { "financial", false }, { "stock", true }, { "task", false }, { "attention", false } };
    // The name builds both the switch and the key, so a category spelled otherwise here would miss
    // both. The bool is the state the switch is to end in, not a sign that it has to be clicked.
    for (const auto& [category, on] : chosen) {
        // A check is given as "sim" or "não" while the record holds a real bool, so the stored
        // value is taken from on and not from the text. QLatin1String will do for the names, which
        // are plain ASCII.
        fields.append({ .name = QLatin1String(prefix) + QLatin1String(category),
            .input = RoundTripInput::check,
            .typed = on ? "sim" : "não",
            .key = key + u'.' + QLatin1String(category),
            .stored = on });
    }
    // A category the record never held is on, as the service sends it, and stays absent until moved.
    fields[4].unusual = absent;
    // Index 4 is "stock", counting from appointment at 0, team_chat 1, whatsapp 2 and financial 3.
    // Moving the pairs around in the array would hand the missing-key case to another category.
    // Its switch must read "sim" although no value is stored, which tells a missing key from a
    // stored false.
    fields[4].unusualShown = "sim";
    return fields;
}

// Opens the room dialog for both room rows. An empty id leaves existing unset and the dialog
// starts a new room; otherwise the record comes straight from the store, so it holds what the last
// save wrote.
void openRoom(const RoundTripHost& on, const QString& id)
{
    RoomConfigInputs inputs;
    inputs.currentUnitId = QStringLiteral("10");
    if (!id.isEmpty())
        inputs.existing = on.store.find(QStringLiteral("rooms"), id);
    // Members and units are read to the end before the dialog is built, because it takes them
    // ready made in its inputs. The responsible person is picked from these members by name, so
    // the list has to be there when the fields are filled.
    inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    inputs.units = waitForTask(readProvider(unitApiProvider).getUnits());
    // The result is dropped: the round trip looks at the stored record and not at what the dialog
    // answers. The call comes back with the dialog still open, which is how the widgets can be
    // filled afterwards.
    whileAlive(on.window, showRoomConfigDialog(on.window, std::move(inputs)), [](std::optional<bool>) {});
}

// The two room rows share these fields but for the active switch, which is added for an existing
// room alone. Texts typed into number fields are stored as numbers, and a person picked by name is
// stored as an id.
QList<RoundTripField> roomFields(bool editing)
{
    // The capacity typed as "12" must be stored as the number 12; a text "12" would not be equal
    // to it. The Saturday hours become a list holding one object with start and end, and the
    // screen joins the two with an en dash where the typed form has a hyphen. They sit on another
    // tab of roomTabs, which onTab names. The braces in the message are stored as typed, not
    // filled in.
    QList<RoundTripField> fields {
        { .name = "roomName",
            .typed = "Sala de Aplicação Ênio",
            .key = "name",
            .stored = "Sala de Aplicação Ênio",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "roomColor",
            .input = RoundTripInput::swatch,
            .typed = "#EC4899",
            .key = "color",
            .stored = "#EC4899",
            // A colour of no swatch (an older palette's) is kept, none shown chosen.
            .unusual = "#0f766e",
            .unusualShown = "" },
        { .name = "roomResponsible",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "responsible_user_id",
            .stored = 2 },
        { .name = "roomCapacity", .typed = "12", .key = "capacity", .stored = 12, .unusual = 50, .unusualShown = "50" },
        { .name = "roomMessage",
            .input = RoundTripInput::textArea,
            .typed = "Olá {primeiro_nome}, a aplicação é {data} às {hora}.",
            .key = "reminder_message",
            .stored = "Olá {primeiro_nome}, a aplicação é {data} às {hora}.",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "roomScheduleTab",
            .input = RoundTripInput::weekdayHours,
            .typed = "saturday 09:00-13:00",
            .key = "schedule.saturday",
            .stored = QJsonArray { QJsonObject { { "start", "09:00" }, { "end", "13:00" } } },
            .shown = QStringLiteral("09:00–13:00"),
            .onTab = "roomTabs:1" },
    };
    // A room with no active key shows as active, so the switch reads "sim" where a plain reading
    // of a missing bool would give false. The typed "não" then has to be stored as a real false
    // and not as a missing key.
    if (editing)
        fields.append({ .name = "roomActive",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "active",
            .stored = false,
            .unusual = absent,
            .unusualShown = "sim" });
    return fields;
}

// "Configurações da Agenda" opened on one of its tabs ("Geral" 0, "Agendamento online" 4, "Guia" 5).
void openAgendaSettings(const RoundTripHost& on, int tab)
{
    // The tab number goes straight to the dialog, so the rows depend on the order of its tabs:
    // putting one in ahead would send them to the wrong page. The answer is ignored, as the record
    // tells whether the save worked.
    whileAlive(on.window, showAgendaSettingsDialog(on.window, std::nullopt, tab), [](const AgendaSettingsAnswer&) {});
}

// The screen speaks in clock times while the record holds minutes from midnight. These three are
// the only keys of settings.agenda that the row fills.
QList<RoundTripField> agendaHoursFields()
{
    // The time 07:30 is stored as 7 × 60 + 30 = 450, and 21:15 as 21 × 60 + 15 = 1275. Four digits
    // are typed without a colon and the field shows it by itself. For the interval, a stored 20
    // shows as "30 min", so a save made from what the select shows would turn 20 into 30; the
    // untouched save is there to catch that.
    return {
        { .name = "agendaGeneralStart",
            .typed = "0730",
            .key = "settings.agenda.start_minute",
            .stored = 450,
            .shown = "07:30" },
        { .name = "agendaGeneralEnd",
            .typed = "2115",
            .key = "settings.agenda.end_minute",
            .stored = 1275,
            .shown = "21:15" },
        // A length the select does not offer shows as 30 and is kept until another is picked.
        { .name = "agendaGeneralInterval",
            .input = RoundTripInput::select,
            .typed = "45 min",
            .key = "settings.agenda.interval_minutes",
            .stored = 45,
            .unusual = 20,
            .unusualShown = "30 min" },
    };
}

// This page writes a record of its own, "clinic" in online_booking_settings, so the keys have no
// path before them. The dialog stays open after the save, which the row marks with staysOpen.
QList<RoundTripField> onlineBookingFields()
{
    // The two limits are typed as text and stored as numbers. The professionals are stored as a
    // list of names, where the room's responsible person is stored as an id, so the text picked
    // and the text kept are the same here. The longest notice tried, 168 hours, shows in hours and
    // is not turned into days.
    return {
        { .name = "onlineBookingMinNotice",
            .typed = "12",
            .key = "min_notice_hours",
            .stored = 12,
            .unusual = 168,
            .unusualShown = "168" },
        { .name = "onlineBookingHorizon", .typed = "90", .key = "horizon_days", .stored = 90 },
        { .name = "onlineBookingIntro",
            .input = RoundTripInput::textArea,
            .typed = "Marque a sua avaliação com a Dra. Ênio — é rapidinho.",
            .key = "intro",
            .stored = "Marque a sua avaliação com a Dra. Ênio — é rapidinho.",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "onlineBookingProfessionals",
            .input = RoundTripInput::chips,
            .typed = "Dr. Bruno Lima",
            .key = "professionals",
            .stored = QJsonArray { "Dr. Bruno Lima" } },
    };
}

// The settings of this page live in the config object of the "termos" flow, a record the concierge
// settings write to as well. The row's opener waits for the flow to be read before anything is
// typed.
QList<RoundTripField> procedureGuideFields()
{
    // The wait is one number of hours shown through two widgets, a unit and an amount, so both
    // rows name the same key and expect the same 6. The unit comes ahead of the amount: with days
    // chosen, a 6 would mean 144 hours. On opening, a stored 48 is split the other way, as 48 / 24
    // = 2, and shows as "2" with "Dias". The {link} and {primeiro_nome} marks are stored as they
    // are typed.
    return {
        { .name = "guideSendOnExecution",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "config.execution_enabled",
            .stored = false },
        { .name = "guideMessage",
            .input = RoundTripInput::textArea,
            .typed = "Olá {primeiro_nome}, a guia do seu atendimento está pronta: {link}",
            .key = "config.execution_message",
            .stored = "Olá {primeiro_nome}, a guia do seu atendimento está pronta: {link}" },
        { .name = "guide-initial-wait-unit",
            .input = RoundTripInput::select,
            .typed = "Horas",
            .key = "config.execution_followup_initial_wait_hours",
            .stored = 6,
            .unusual = 48,
            .unusualShown = "Dias" },
        { .name = "guide-initial-wait",
            .typed = "6",
            .key = "config.execution_followup_initial_wait_hours",
            .stored = 6,
            .unusual = 48,
            .unusualShown = "2" },
        { .name = "guideCreateTask",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "config.execution_followup_create_task",
            .stored = true },
    };
}

// The page reads its own record when it is made, so its opener ignores the id. The three fields
// each try a different kind of unusual value: a long text, a missing key and a text with spaces at
// its ends.
QList<RoundTripField> telemedicineFields()
{
    // The link message is opened with two spaces before and after its text, and has to show them.
    // Trimming on load would change the record at the next save although nobody touched the field.
    // The acceptance switch reads "sim" with no key stored, so turning it off has to write an
    // explicit false.
    return {
        { .name = "tele-consent-text",
            .input = RoundTripInput::textArea,
            .typed = "Eu, {paciente}, autorizo a teleconsulta com {profissional}.",
            .key = "consent_text",
            .stored = "Eu, {paciente}, autorizo a teleconsulta com {profissional}.",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        // Never set, the acceptance is asked (as the service does) and stays unset until switched.
        { .name = "tele-consent-required",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "consent_required",
            .stored = false,
            .unusual = absent,
            .unusualShown = "sim" },
        { .name = "tele-link-message",
            .input = RoundTripInput::textArea,
            .typed = "Olá, {primeiro_nome}! Entre pela sala: {link_reuniao}",
            .key = "link_message",
            .stored = "Olá, {primeiro_nome}! Entre pela sala: {link_reuniao}",
            .unusual = "  Olá {primeiro_nome}  ",
            .unusualShown = "  Olá {primeiro_nome}  " },
    };
}

// Opens the dialog for a professional of the agenda, new or existing, as told by the id. The name
// is handed over twice for an existing one: within the record and by itself in professionalName.
void openAgendaProfessional(const RoundTripHost& on, const QString& id)
{
    AgendaConfigInputs inputs;
    // The rooms are read first, since the default room is picked from them by name. The list has
    // to hold "Consultório 2" for the select to find it.
    inputs.rooms = waitForTask(readProvider(roomApiProvider).getRooms(true));
    // Set for new and existing professionals alike, so both rows open the dialog in the same mode
    // and can share one list of fields.
    inputs.manageProfessional = true;
    if (!id.isEmpty()) {
        inputs.agendaProfessional = on.store.find(QStringLiteral("agenda_professionals"), id);
        // The record is used at once, so an id given here must be one that the store holds. A
        // record with no name gives an empty text.
        inputs.professionalName = inputs.agendaProfessional->value(u"name").toString();
    }
    whileAlive(on.window, showAgendaConfigDialog(on.window, std::move(inputs)), [](std::optional<bool>) {});
}

// New and edit rows use the same list, the active switch included, unlike the room dialog's, which
// has that switch for an existing room alone.
QList<RoundTripField> agendaProfessionalFields()
{
    // The colour shows in capitals: a stored #0f766e reads #0F766E on the screen. The record must
    // still keep the lower case after an untouched save. The room is picked by its name and stored
    // as the text "202", not the number 202. A missing active key reads as active.
    return {
        { .name = "agendaConfigName",
            .typed = "Dra. Ênio Gonçalves",
            .key = "name",
            .stored = "Dra. Ênio Gonçalves",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "agendaConfigSpecialty",
            .typed = "Harmonização orofacial",
            .key = "specialty",
            .stored = "Harmonização orofacial",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "agendaConfigColor",
            .input = RoundTripInput::color,
            .typed = "#DB2777",
            .key = "color",
            .stored = "#DB2777",
            .unusual = "#0f766e",
            .unusualShown = "#0F766E" },
        { .name = "agendaConfigRoom",
            .input = RoundTripInput::select,
            .typed = "Consultório 2",
            .key = "default_room_id",
            .stored = "202" },
        { .name = "agendaConfigActive",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "active",
            .stored = false,
            .unusual = absent,
            .unusualShown = "sim" },
    };
}

// A substitution is created and not edited here, so the id goes unused and the row is marked
// createsOnly.
void openSubstitution(const RoundTripHost& on, const QString&)
{
    // Both the person replaced and the substitute are picked from this one list, which is why it
    // is read before the form opens and then moved into it.
    JsonList members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    whileAlive(on.window, showTemporaryAssignmentForm(on.window, std::move(members)), [](FormDialogEnd) {});
}

// No field has an unusual value, since the row creates records and does not open stored ones.
QList<RoundTripField> substitutionFields()
{
    // Dates are typed day first and stored year first: 05/01/2027 becomes 2027-01-05, the fifth of
    // January. Both days are below 13, so a swap of day and month would still give a valid date,
    // but not the stored one expected here. The people are stored by their number ids, 2 and 3,
    // and must be two different ones.
    return {
        { .name = "assignmentOriginal",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "original_user_id",
            .stored = 2 },
        { .name = "assignmentSubstitute",
            .input = RoundTripInput::select,
            .typed = "Dra. Carla Mendes",
            .key = "substitute_user_id",
            .stored = 3 },
        { .name = "assignmentStart",
            .input = RoundTripInput::date,
            .typed = "05/01/2027",
            .key = "start_date",
            .stored = "2027-01-05" },
        { .name = "assignmentEnd",
            .input = RoundTripInput::date,
            .typed = "09/01/2027",
            .key = "end_date",
            .stored = "2027-01-09" },
        { .name = "assignmentReason",
            .typed = "Congresso em Ribeirão Preto",
            .key = "reason",
            .stored = "Congresso em Ribeirão Preto" },
    };
}

// Opens the rule's form and waits until its list of numbers has come. Returning sooner would let
// the fields be filled while the select holds too few entries to find "Comercial".
void openReminderRule(const RoundTripHost& on, const QString& id)
{
    // Left empty for a new rule; the form takes an optional and tells the two cases apart by it.
    std::optional<QJsonObject> rule;
    if (!id.isEmpty())
        rule = on.store.find(QStringLiteral("reminder_rules"), id);
    // The call does not hand back the form itself, which is why the form is looked for among the
    // visible dialogs below.
    whileAlive(on.window, showReminderRuleForm(on.window, std::move(rule)), [](FormDialogEnd) {});
    // The numbers arrive after the form shows, as the user waits for them before picking one.
    ReminderRuleFormDialog* form = nullptr;
    // The pointer is set inside the condition, so the last try that succeeds also leaves the form
    // found. ASSERT_TRUE returns from this function alone when it fails, which works because the
    // function returns void; the test is marked failed either way.
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<ReminderRuleFormDialog>()) != nullptr; }));
    auto* numbers = findNamed<AppSelectField>(form, QStringLiteral("reminder-instance"));
    // Stops here when the select is not found, since the wait below reads its options through the
    // pointer.
    ASSERT_NE(numbers, nullptr);
    // One entry is not enough: the select has "Padrão (conectada)" for a rule with no number
    // chosen, and a loaded number makes it more than one. Nothing after this line uses the result,
    // so EXPECT_TRUE is enough to record a wait that ran out.
    EXPECT_TRUE(waitUntil([numbers] { return numbers->options().size() > 1; }));
}

// A day rule from its own number that asks for a reply and charges who does not answer.
QList<RoundTripField> reminderRuleFields()
{
    // Typed keys carry no emoji: one arrives stored.
    const QString withEmoji = longAccentedText + QStringLiteral(" 😊");
    // The order of the fields carries the choices. Picking "dias antes" comes before the send
    // time, and the reply switch before the follow-up fields, as those are marked revealed and
    // depend on what was chosen above them. A trigger value of 0 must show as "0" and not as an
    // empty field. The first wait is typed as 6 hours, while a stored 168 shows as 168 / 24 = 7,
    // in days. The emoji takes two UTF-16 units in a QString, so a cut between them would spoil
    // the text.
    return {
        { .name = "reminder-name",
            .input = RoundTripInput::textArea,
            .typed = "Confirmação na véspera — Ênio",
            .key = "name",
            .stored = "Confirmação na véspera — Ênio",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "reminder-trigger-unit",
            .input = RoundTripInput::select,
            .typed = "dias antes",
            .key = "trigger_unit",
            .stored = "days" },
        { .name = "reminder-trigger-value",
            .typed = "2",
            .key = "trigger_value",
            .stored = 2,
            .unusual = 0,
            .unusualShown = "0" },
        { .name = "reminder-send-time",
            .typed = "07:30",
            .key = "send_at_time",
            .stored = "07:30",
            .unusual = absent,
            .unusualShown = "",
            .revealed = true },
        { .name = "reminder-instance",
            .input = RoundTripInput::select,
            .typed = "Comercial",
            .key = "whatsapp_instance_id",
            .stored = "w3",
            .unusual = absent,
            .unusualShown = "Padrão (conectada)" },
        { .name = "reminder-recipient-mode",
            .input = RoundTripInput::select,
            .typed = "WhatsApp do paciente",
            .key = "recipient_mode",
            .stored = "individual" },
        { .name = "reminder-confirmation-link",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "include_confirmation_link",
            .stored = false,
            .unusual = absent,
            .unusualShown = "não" },
        { .name = "reminder-message",
            .input = RoundTripInput::textArea,
            .typed = "Olá {nome}! Confirma {servico} em {data} às {hora}? Responda SIM ou NÃO",
            .key = "message",
            .stored = "Olá {nome}! Confirma {servico} em {data} às {hora}? Responda SIM ou NÃO",
            .unusual = withEmoji,
            .unusualShown = withEmoji },
        { .name = "reminder-smart-response",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "requires_response",
            .stored = true },
        { .name = "reminder-changes-status",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "changes_status",
            .stored = true },
        { .name = "reminder-one-per-day",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "one_per_day",
            .stored = true,
            .unusual = absent,
            .unusualShown = "não" },
        { .name = "reminder-followup-initial-wait",
            .typed = "6",
            .key = "initial_wait_hours",
            .stored = 6,
            .unusual = 168,
            .unusualShown = "7",
            .revealed = true },
        { .name = "reminder-followup-interval",
            .typed = "12",
            .key = "attempt_interval_hours",
            .stored = 12,
            .revealed = true },
        { .name = "reminder-followup-attempt-count",
            .typed = "1",
            .key = "max_attempts",
            .stored = 1,
            .revealed = true },
    };
}

// Opens the settings of an existing page; the one row that uses it gives the id "lp2". The dialog
// takes a plain object and not an optional, so there is no empty case for a new page.
void openLandingPageSettings(const RoundTripHost& on, const QString& id)
{
    // The object is a copy taken at this opening. What the dialog changes reaches the store
    // through its save, and the next opening reads the store again.
    const QJsonObject page = on.store.find(QStringLiteral("landing_pages"), id).value_or(QJsonObject());
    whileAlive(on.window, showLandingPageSettingsDialog(on.window, page), [](std::optional<bool>) {});
}

// The name and the texts for search engines are kept at the top of the page's record, so the keys
// have no path.
QList<RoundTripField> landingPageSettingsFields()
{
    // Two missing keys show differently by kind: the status falls to "Rascunho", and the switch
    // for the CRM reads "não". The select's "Publicado" is stored as "published". The description
    // is opened with spaces around its text and has to show and keep them.
    return {
        { .name = "landingPageSettingsName",
            .typed = "Implantes sem dor — avaliação grátis",
            .key = "name",
            .stored = "Implantes sem dor — avaliação grátis",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        // A page that never had a status is a draft, and keeps none until one is picked.
        { .name = "landingPageSettingsStatus",
            .input = RoundTripInput::select,
            .typed = "Publicado",
            .key = "status",
            .stored = "published",
            .unusual = absent,
            .unusualShown = "Rascunho" },
        { .name = "landingPageSeoTitle",
            .typed = "Implantes com sedação em São Paulo",
            .key = "seo_title",
            .stored = "Implantes com sedação em São Paulo",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "landingPageSeoDescription",
            .input = RoundTripInput::textArea,
            .typed = "Avaliação sem custo, parcelamento em até 12×.",
            .key = "seo_description",
            .stored = "Avaliação sem custo, parcelamento em até 12×.",
            .unusual = "  Descrição com espaços  ",
            .unusualShown = "  Descrição com espaços  " },
        { .name = "landingPageSettingsCrm",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "integrate_crm",
            .stored = false,
            .unusual = absent,
            .unusualShown = "não" },
    };
}

// Serves the new and the edit row. The survey goes in as an optional, empty for a new one, and is
// moved because nothing here needs it afterwards.
void openNpsSurvey(const RoundTripHost& on, const QString& id)
{
    std::optional<QJsonObject> survey;
    if (!id.isEmpty())
        survey = on.store.find(QStringLiteral("nps_surveys"), id);
    whileAlive(on.window, showNpsSurveyDialog(on.window, std::move(survey)), [](std::optional<bool>) {});
}

// The same list fits both rows, so the fields have to be present whether or not the survey exists
// yet.
QList<RoundTripField> npsSurveyFields()
{
    // The seconds are typed as "3" and stored as the number 3, and a stored 120 must show in full.
    // "Arquivada" is stored as "archived", while a survey with no status shows "Rascunho". The
    // question has both an ampersand and a comma, which must reach the record as typed.
    return {
        { .name = "npsSurveyName",
            .typed = "Satisfação da harmonização — Ênio",
            .key = "name",
            .stored = "Satisfação da harmonização — Ênio",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "npsSurveyStatus",
            .input = RoundTripInput::select,
            .typed = "Arquivada",
            .key = "status",
            .stored = "archived",
            .unusual = absent,
            .unusualShown = "Rascunho" },
        { .name = "npsSurveyQuestion",
            .input = RoundTripInput::textArea,
            .typed = "De 0 a 10, você indicaria a Clínica Sorriso & Cia. a alguém?",
            .key = "nps_question",
            .stored = "De 0 a 10, você indicaria a Clínica Sorriso & Cia. a alguém?" },
        { .name = "npsSurveyThankYou",
            .typed = "Muito obrigado, até a próxima!",
            .key = "thank_you_message",
            .stored = "Muito obrigado, até a próxima!",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "npsSurveyKiosk",
            .typed = "3",
            .key = "kiosk_reset_seconds",
            .stored = 3,
            .unusual = 120,
            .unusualShown = "120" },
    };
}

// The form without the scheduler connected, as a clinic that never linked one sees it.
void openSocialPost(const RoundTripHost& on, const QString& id)
{
    // Of the inputs just the post is set, and that for an existing one; the rest keep their
    // defaults, which stand for a clinic without a scheduler.
    SocialPostFormInput input;
    if (!id.isEmpty())
        input.post = on.store.find(QStringLiteral("social_posts"), id);
    // How the form ended is not looked at. The post is checked in the store, where the save has
    // put it.
    whileAlive(on.window, showSocialPostForm(on.window, std::move(input)), [](FormDialogEnd) {});
}

// The text, the hashtags and the status are the fields filled. Whatever else the post holds, such
// as its channels, is left alone and has to come through a save as it was.
QList<RoundTripField> socialPostFields()
{
    // The hashtags are typed as one line and stored as a list, split at the spaces. The third word
    // has no hash and is stored without one, so the split must not add it. A post with no hashtags
    // key shows an empty field, and one with no status shows "Rascunho".
    return {
        { .name = "socialPostContent",
            .input = RoundTripInput::textArea,
            .typed = "Verão chegou: clareamento em duas sessões, avaliação grátis até sábado!",
            .key = "content",
            .stored = "Verão chegou: clareamento em duas sessões, avaliação grátis até sábado!",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "socialPostHashtags",
            .typed = "#clareamento #verão sorriso",
            .key = "hashtags",
            .stored = QJsonArray { "#clareamento", "#verão", "sorriso" },
            .unusual = absent,
            .unusualShown = "" },
        { .name = "socialPostStatus",
            .input = RoundTripInput::select,
            .typed = "Publicado",
            .key = "status",
            .stored = "published",
            .unusual = absent,
            .unusualShown = "Rascunho" },
    };
}

// The automations page hands the dialog the link it read with the flows.
void openReviewLink(const RoundTripHost& on, const QString& id)
{
    // Looked up by the id of the row, "avaliacao", so that a second opening shows the link that
    // the first save wrote.
    const QJsonObject flow = on.store.find(QStringLiteral("concierge_flows"), id).value_or(QJsonObject());
    // A missing flow, config or link ends in an empty text: toObject gives an empty object and
    // toString an empty string when the value is of another kind.
    const QString link = flow.value(u"config").toObject().value(u"google_review_link").toString();
    // The dialog gets the link alone and not the flow, so what it saves cannot depend on anything
    // else read here.
    whileAlive(on.window, showReviewLinkDialog(on.window, link), [](const ReviewLinkEnd&) {});
}

QList<RoundTripField> reviewLinkFields()
{
    // The typed link has its scheme, as a new link must pass the check. The unusual one has none
    // and carries accents as well, so it would be changed by any step that adds a scheme or
    // encodes the address on loading.
    return { { .name = "review-link-field",
        .typed = "https://g.page/r/clinica-sorriso-e-cia/review",
        .key = "config.google_review_link",
        .stored = "https://g.page/r/clinica-sorriso-e-cia/review",
        // A link kept from before the check (no scheme) is shown and kept as it is.
        .unusual = "g.page/r/clínica-são-joão/review",
        .unusualShown = "g.page/r/clínica-são-joão/review" } };
}

// The hours are read from the first flow that holds them and go to every flow; the record checked is that one.
QList<RoundTripField> conciergeSettingsFields()
{
    // The whole list expected after both boxes are handled, written once as they share a key. For
    // a flow that starts on days 1 to 5, ticking 7 and unticking 1 leaves 2, 3, 4, 5 and 7. The
    // values are numbers in rising order, and an array compares equal just when the order matches
    // too.
    const QJsonArray days { 2, 3, 4, 5, 7 };
    // Times are kept here as texts, "07:30", where the agenda keeps minutes. The unusual ones are
    // the two ends of the day: midnight must show as 00:00 and not pass for an empty value, and
    // 23:59 must not be rounded. With the list holding just 6, the box of day 7 has to be off.
    return {
        { .name = "conciergeStart",
            .typed = "0730",
            .key = "horario_inicio",
            .stored = "07:30",
            .shown = "07:30",
            .unusual = "00:00",
            .unusualShown = "00:00" },
        { .name = "conciergeEnd",
            .typed = "2115",
            .key = "horario_fim",
            .stored = "21:15",
            .shown = "21:15",
            .unusual = "23:59",
            .unusualShown = "23:59" },
        { .name = "conciergeDay-7",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "dias_semana",
            .stored = days,
            .unusual = QJsonArray { 6 },
            .unusualShown = "não" },
        { .name = "conciergeDay-1",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "dias_semana",
            .stored = days },
    };
}

// A flow that never chose what to do on reconnecting is shown the default, and keeps none until one is picked.
QList<RoundTripField> conciergeReconnectFields()
{
    // The unusual value is a null, so the key is there with no choice in it. The select shows the
    // default's label all the same, and an untouched save must not turn that label into a stored
    // policy. The name ends in "termos", the id of the flow checked.
    return {
        { .name = "reconnect-termos",
            .input = RoundTripInput::select,
            .typed = "Enviar o que atrasou",
            .key = "reconnect_policy",
            .stored = "send",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "Descartar o que atrasou (padrão)" },
    };
}

// Makes a new wristband layout; the id is unused, and the row is marked createsOnly to match. The
// new record lands in print_templates, the collection that also holds the other print layouts.
void openWristbandTemplate(const RoundTripHost& on, const QString&)
{
    whileAlive(on.window, showWristbandTemplateDialog(on.window, false, false), [](std::optional<QJsonObject>) {});
}

// The record-tags tab of the whole record, where the kind of record is picked in the dialog.
void openRecordTag(const RoundTripHost& on, const QString& id)
{
    // Empty for a new tag. For an existing one the record is read from the store at this opening,
    // so a second look shows what was saved.
    std::optional<QJsonObject> tag;
    if (!id.isEmpty())
        tag = on.store.find(QStringLiteral("medical_record_tags"), id);
    // The document types are read before the dialog opens, because the tag may name one of them
    // and the select offers them by name.
    JsonList types = waitForTask(readProvider(documentApiProvider).getDocumentTypes());
    // The nullopt stands where a fixed kind of record would go. Giving one would take away the
    // choice that the tagRecordType field is there to try.
    whileAlive(on.window, showRecordTagDialog(on.window, std::move(tag), std::nullopt, std::move(types)),
        [](FormDialogEnd) {});
}

// The type of document hangs on the kind of record, so the kind must be picked first. Turned
// around, the second select would be looked for before it shows.
QList<RoundTripField> recordTagFields()
{
    // Both selects store something other than their label: "Documento" becomes "document", and
    // "Laudo de procedimento" becomes the id "dt-4513". The second is marked revealed, as it
    // belongs to a tag for documents.
    return {
        { .name = "tagName",
            .typed = "Atestado de comparecimento — Ênio",
            .key = "name",
            .stored = "Atestado de comparecimento — Ênio",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "tagRecordType",
            .input = RoundTripInput::select,
            .typed = "Documento",
            .key = "record_type",
            .stored = "document" },
        { .name = "tagDocumentType",
            .input = RoundTripInput::select,
            .typed = "Laudo de procedimento",
            .key = "document_type_id",
            .stored = "dt-4513",
            .revealed = true },
    };
}

// Creating and editing go through two different calls, yet both rows look for the same form name,
// webhookFormDialog, and the same save button. The id decides which call is made.
void openWebhook(const RoundTripHost& on, const QString& id)
{
    // The list of events is needed by both dialogs, since the boxes to tick are named after its
    // entries.
    JsonList events = waitForTask(readProvider(integrationApiProvider).getWebhookEvents());
    if (id.isEmpty()) {
        // The events are moved here and again further down, which is fine as the return keeps the
        // two from both running. The two dialogs also end with different types, so they cannot
        // share one callback.
        whileAlive(on.window, showWebhookFormDialog(on.window, std::move(events)), [](const WebhookFormEnd&) {});
        return;
    }
    // Taken as a plain object, since the editing dialog works on a webhook that exists. It is
    // moved on and not used here again.
    QJsonObject webhook = on.store.find(QStringLiteral("webhooks"), id).value_or(QJsonObject());
    whileAlive(
        on.window, showWebhookEditDialog(on.window, std::move(events), std::move(webhook)), [](FormDialogEnd) {});
}

// The events go out in the order they were ticked: from none, or from the demo's first webhook, the same.
QList<RoundTripField> webhookFields(bool editing)
{
    // Four boxes write to this one list, so each of their rows expects the whole of it. Ticks are
    // appended, so appointment.canceled, handled first, comes first. Swapping those two rows would
    // reverse the stored list, and the comparison would fail although the same events were chosen.
    const QJsonArray events { "appointment.canceled", "patient.created" };
    // The boxes meant to be off are listed as well as those meant to be on, since an existing
    // webhook may start with them ticked. The address has a query with an ampersand, which must be
    // stored unescaped. An address with plain http and a port is shown as it was kept.
    QList<RoundTripField> fields {
        { .name = "webhookName",
            .typed = "Sistema de laudos — São José",
            .key = "name",
            .stored = "Sistema de laudos — São José",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "webhookUrl",
            .typed = "https://laudos.sao-jose.example/avisos?origem=clinica&v=2",
            .key = "url",
            .stored = "https://laudos.sao-jose.example/avisos?origem=clinica&v=2",
            .unusual = "http://192.168.0.10:8080/hook",
            .unusualShown = "http://192.168.0.10:8080/hook" },
        { .name = "webhookEvent-appointment.created",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "events",
            .stored = events,
            // An event the catalogue no longer lists has no box, and goes back as it was.
            .unusual = QJsonArray { "appointment.rescheduled" },
            .unusualShown = "não" },
        { .name = "webhookEvent-appointment.canceled",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "events",
            .stored = events },
        { .name = "webhookEvent-patient.created",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "events",
            .stored = events },
        { .name = "webhookEvent-payment.received",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "events",
            .stored = events },
    };
    // The switch is added for an existing webhook alone; a new one is created without it. Nothing
    // unusual is tried on it, so just the stored false is expected.
    if (editing)
        fields.append({ .name = "webhookActive",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "is_active",
            .stored = false });
    return fields;
}

// Opens an existing form for editing. The table has no row that creates one through here, so there
// is no branch for an empty id as in the other openers.
void openMarketingForm(const RoundTripHost& on, const QString& id)
{
    // The optional from the store goes to the dialog as it is, questions included, which is what
    // lets an untouched save be compared with the whole form.
    std::optional<QJsonObject> form = on.store.find(QStringLiteral("marketing_forms"), id);
    whileAlive(on.window, showFormBuilderDialog(on.window, std::move(form)), [](FormDialogEnd) {});
}

// A form already answered, its questions kept as they are.
QList<RoundTripField> marketingFormFields()
{
    // The label "Pausado (o link não abre)" is stored as "draft", so the screen's word and the
    // record's differ in meaning as well as in language. The description is opened with spaces
    // around it and must keep them. A missing thank-you message shows as an empty field. The
    // questions are not among the fields, and a save has to carry them through.
    return {
        { .name = "formBuilderName",
            .typed = "Anamnese — harmonização facial",
            .key = "name",
            .stored = "Anamnese — harmonização facial",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "formBuilderDescription",
            .input = RoundTripInput::textArea,
            .typed = "Responda com calma: são 5 perguntas sobre saúde e alergias.",
            .key = "description",
            .stored = "Responda com calma: são 5 perguntas sobre saúde e alergias.",
            .unusual = "  Antes da consulta, por favor.  ",
            .unusualShown = "  Antes da consulta, por favor.  " },
        { .name = "formBuilderStatus",
            .input = RoundTripInput::select,
            .typed = "Pausado (o link não abre)",
            .key = "status",
            .stored = "draft" },
        { .name = "formBuilderWelcome",
            .typed = "Olá! São só dois minutinhos.",
            .key = "welcome_message",
            .stored = "Olá! São só dois minutinhos.",
            .unusual = "Bem-vindo(a) à Clínica São João & Filhos — Unidade Jardim Ângela",
            .unusualShown = "Bem-vindo(a) à Clínica São João & Filhos — Unidade Jardim Ângela" },
        { .name = "formBuilderThankYou",
            .typed = "Obrigado, até a consulta!",
            .key = "thank_you_message",
            .stored = "Obrigado, até a consulta!",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "formBuilderCrm",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "integrate_crm",
            .stored = true },
    };
}

// A setting the record never held is shown at its default, and stays absent until moved.
QList<RoundTripField> signatureSettingsFields()
{
    // Shared by the two channel boxes, because both write to one list. With e-mail off and
    // WhatsApp on, whatever the record held for the two before, the list ends with this one entry.
    const QJsonArray channels { "whatsapp" };
    // E-mail is turned off as well as WhatsApp on: leaving it out would let a channel ticked
    // beforehand stay in the list and fail the comparison.
    QList<RoundTripField> fields {
        { .name = "signatureChannelEmail",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "signature_channels",
            .stored = channels },
        { .name = "signatureChannelWhatsApp",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "signature_channels",
            .stored = channels },
    };
    // Each entry gives the switch, its key, the state to leave it in and the text shown when the
    // key is missing. The selfie is the one that shows "sim" without a key, so it needs its
    // default kept apart from the others. The last item is not the opposite of the third: for the
    // CPF the state is off and the default is off too.
    const std::tuple<const char*, const char*, bool, const char*> switches[] = {
        { "signatureSelfie", "capture_selfie", false, "sim" },
        { "signatureLocation", "capture_location", true, "não" },
        { "signatureCpf", "require_signer_cpf", false, "não" },
        { "signatureAddress", "require_signer_address", true, "não" },
        { "signatureBundle", "bundle_documents", true, "não" },
    };
    // One bool gives both the text for the switch and the stored value, so the two cannot drift
    // apart.
    for (const auto& [name, key, on, absentShown] : switches) {
        // The shown text goes through fromUtf8 because "não" has an accent: read as Latin-1 its
        // two bytes for ã would become two characters, and the comparison would fail. The names
        // and keys are plain ASCII, so QLatin1String serves them.
        fields.append({ .name = QLatin1String(name),
            .input = RoundTripInput::check,
            .typed = on ? "sim" : "não",
            .key = QLatin1String(key),
            .stored = on,
            .unusual = absent,
            .unusualShown = QString::fromUtf8(absentShown) });
    }
    // Holds seven fields by now: the two channel boxes, then the five switches in the order of the
    // array.
    return fields;
}

// The lists the terms tab hands the editor: the clinic's print layouts (wristbands aside), members and activities.
void openTermTemplate(const RoundTripHost& on, const QString& id)
{
    // Stays empty for a new template. The lists below are read in either case, since the editor
    // needs them for both.
    std::optional<QJsonObject> record;
    if (!id.isEmpty())
        record = on.store.find(QStringLiteral("term_contract_templates"), id);
    TermTemplateChoices choices;
    // Each kind of list is asked for and waited for in turn, so the editor opens with its choices
    // complete and the selects can be worked at once.
    for (const QJsonObject& layout : waitForTask(readProvider(printSettingsApiProvider).getPrintTemplates())) {
        // A layout with no template_type gives an empty text here, which is not "wristband", so it
        // stays on offer. Just the layouts marked as wristbands are left out.
        if (layout.value(u"template_type").toString() != u"wristband")
            choices.printTemplates.append(layout);
    }
    // The person to whom the task goes is picked from these members by name and stored by id.
    choices.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    choices.procedures = waitForTask(readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, false));
    // The record and the choices are both moved, as they are built anew at each opening. Whether
    // the editor saved is not asked; the stored template answers that.
    whileAlive(on.window, showTermTemplateEditor(on.window, std::move(record), std::move(choices)), [](bool) {});
}

// The task's title and assignee are marked revealed and come after the switch that creates the
// task, which must be on before they can be filled.
QList<RoundTripField> termTemplateFields()
{
    // The ids differ in kind: the print layout is stored as the text "504", the assignee as the
    // number 2, and a comparison tells the two kinds apart. The sheet's text is kept one level
    // down, in content.body, without markup around it for a plain sentence. A template with no
    // create_task key shows the switch off. The {paciente} mark stays in the title as typed.
    return {
        { .name = "termTemplateName",
            .typed = "Termo de consentimento — harmonização",
            .key = "name",
            .stored = "Termo de consentimento — harmonização",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "termTemplatePrint",
            .input = RoundTripInput::select,
            .typed = "Papel timbrado",
            .key = "print_template_id",
            .stored = "504" },
        { .name = "termTemplateSheetEditor",
            .input = RoundTripInput::textArea,
            .typed = "Declaro que fui informado(a) sobre a harmonização facial.",
            .key = "content.body",
            .stored = "Declaro que fui informado(a) sobre a harmonização facial." },
        { .name = "termTemplateCreateTask",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "create_task",
            .stored = true,
            .unusual = absent,
            .unusualShown = "não" },
        { .name = "termTemplateTaskTitle",
            .typed = "Contrato assinado: {paciente}",
            .key = "task_title",
            .stored = "Contrato assinado: {paciente}",
            .revealed = true },
        { .name = "termTemplateAssignee",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "task_assignee_user_id",
            .stored = 2,
            .revealed = true },
    };
}

// Serves the new and the edit row; the one difference is whether a record is handed over.
void openMessageTemplate(const RoundTripHost& on, const QString& id)
{
    std::optional<QJsonObject> record;
    if (!id.isEmpty())
        record = on.store.find(QStringLiteral("whatsapp_templates"), id);
    // The dialog's yes or no is dropped. A save that did not go through would show in the store,
    // where the record would lack the typed values.
    whileAlive(on.window, showWhatsAppTemplateDialog(on.window, std::move(record)), [](bool) {});
}

// A message kept with spaces around its text, or with no category (shown as a personal one), keeps them.
QList<RoundTripField> messageTemplateFields()
{
    // Has two spaces at each end and a blank line in the middle, so it shows both trimming and the
    // joining of lines. It is used as the stored value and as the shown one, which have to be the
    // same.
    const QString spaced = QStringLiteral("  Olá {{nome_paciente}}, tudo bem?\n\nAté {{data_consulta}}!  ");
    // The label "Pós-consulta" is stored as "pos_consulta", with no accent and an underscore. The
    // marks in double braces are plain text to the editor and must reach the record whole, not as
    // single braces.
    return {
        { .name = "templateName",
            .typed = "Retorno — pós-clareamento",
            .key = "name",
            .stored = "Retorno — pós-clareamento",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "templateCategory",
            .input = RoundTripInput::select,
            .typed = "Pós-consulta",
            .key = "category",
            .stored = "pos_consulta",
            .unusual = absent,
            .unusualShown = "Personalizado" },
        { .name = "templateMessage",
            .input = RoundTripInput::textArea,
            .typed = "Olá {{nome_paciente}}, como está o sorriso depois do clareamento?",
            .key = "body",
            .stored = "Olá {{nome_paciente}}, como está o sorriso depois do clareamento?",
            .unusual = spaced,
            .unusualShown = spaced },
    };
}

// The number as the numbers page read it (its units spelled out), saved as that page saves it.
void openWhatsAppInstance(const RoundTripHost& on, const QString& id)
{
    // The save callbacks below hold this by reference and are called after this function has
    // returned, so the object it refers to must live at least as long as the dialog.
    const WhatsAppApi& api = readProvider(whatsAppApiProvider);
    WhatsAppInstanceFormInputs inputs;
    // The boxes for the units are named by unit id, so the units 10 and 11 have to be among those
    // offered for the fields to be found.
    inputs.offeredUnits = activeUnits(waitForTask(readProvider(unitApiProvider).getUnits()));
    if (id.isEmpty()) {
        // A new number is saved by creating it. The dialog does not know which of the two calls it
        // makes; it just hands its payload to save.
        inputs.save = [&api](QJsonObject payload) { return api.createWhatsAppInstance(payload); };
    } else {
        // Read through the service and not from the store, unlike most openers here, because the
        // form needs the number in the shape the service gives it.
        for (const QJsonObject& instance : waitForTask(api.getWhatsAppInstances())) {
            // The ids are compared as text, since the row gives its id as text while a record may
            // keep its own in another kind. With no match the record stays unset.
            if (dev::DemoStore::idText(instance.value(u"id")) == id)
                inputs.record = instance;
        }
        // The id is copied into the callback, as the parameter is gone by the time the user saves.
        // Updating by id keeps an edit from making a second number.
        inputs.save = [&api, id](QJsonObject payload) { return api.updateWhatsAppInstance(id, payload); };
    }
    // The saved object that the form may give back is ignored. The comparison uses what the save
    // put in the store.
    whileAlive(on.window, showWhatsAppInstanceForm(on.window, std::move(inputs)), [](std::optional<QJsonObject>) {});
}

// The same fields fit a new number and an existing one. The consent box stands out, as it stores a
// text under provider and not a bool.
QList<RoundTripField> whatsAppInstanceFields()
{
    // A phone is typed and stored as bare digits and shown with its mask. One stored with its
    // country code already has marks of its own and must show just as it is, not be masked a
    // second time or cut. For the units, 10 is ticked and 11 unticked, which leaves a list with
    // the one text "10" whatever was ticked before. Both boxes therefore expect the same list.
    return {
        { .name = "instanceName",
            .typed = "Recepção — Unidade São João",
            .key = "name",
            .stored = "Recepção — Unidade São João",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "instancePhone",
            .typed = "11987654321",
            .key = "phone",
            .stored = "11987654321",
            .shown = "(11) 98765-4321",
            // A number kept with its country code.
            .unusual = "+55 (11) 98765-4321",
            .unusualShown = "+55 (11) 98765-4321" },
        { .name = "instanceEvolutionConsent",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "provider",
            .stored = "evolution" },
        { .name = "instanceUnit-10",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "unit_ids",
            .stored = QJsonArray { "10" } },
        { .name = "instanceUnit-11",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "unit_ids",
            .stored = QJsonArray { "10" } },
    };
}

// The team as the teams page read it (its members spelled out), with the people that page offers.
void openWhatsAppTeam(const RoundTripHost& on, const QString& id)
{
    // Unset means a new team. It is also what is left when no team read below has the id.
    std::optional<QJsonObject> team;
    const QJsonObject teams = waitForTask(readProvider(whatsAppApiProvider).getWhatsAppTeams());
    // The service answers with an object that holds the list under "teams". A missing list gives
    // an empty array, and the loop is passed over.
    for (const QJsonValue& read : teams.value(u"teams").toArray()) {
        // The test for an empty id comes first, so that a new team cannot match a record whose id
        // reads as an empty text. Ids are compared as text, as for the numbers above.
        if (!id.isEmpty() && dev::DemoStore::idText(read.toObject().value(u"id")) == id)
            team = read.toObject();
    }
    // These people come from the team chat and not from the access members that the room and
    // substitution forms use. The boxes for 2 and 3 have to be among them.
    JsonList members = waitForTask(readProvider(teamChatApiProvider).getTeamChatMembers());
    whileAlive(on.window, showWhatsAppTeamDialog(on.window, std::move(team), std::move(members)), [](bool) {});
}

// People go in the order they were ticked: from none, or from the demo's second team, the same.
QList<RoundTripField> whatsAppTeamFields()
{
    // Holds number ids, where the units of a WhatsApp number are stored as texts. Both member
    // boxes write to this list and so expect the same result.
    const QJsonArray people { 2 };
    // Member 3 is turned off and then member 2 on, so a team that had 3 in it ends with 2 alone,
    // and so does a new one. Without the first step, 3 would stay in the list of a team that held
    // it.
    return {
        { .name = "teamName",
            .typed = "Pós-venda — implantes",
            .key = "name",
            .stored = "Pós-venda — implantes",
            .unusual = longAccentedText,
            .unusualShown = longAccentedText },
        { .name = "teamReceivesNew",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "is_default",
            .stored = true },
        { .name = "teamMember-3", .input = RoundTripInput::check, .typed = "não", .key = "user_ids", .stored = people },
        { .name = "teamMember-2", .input = RoundTripInput::check, .typed = "sim", .key = "user_ids", .stored = people },
    };
}

// The settings as the medicines tab read them (without their id).
void openPrescriptionAssistant(const RoundTripHost& on, const QString& id)
{
    // Read from the store by the row's id and copied, so taking a key out below does not touch the
    // stored record.
    QJsonObject settings = on.store.find(QStringLiteral("prescription_assistant"), id).value_or(QJsonObject());
    // The tab hands the dialog settings with no id in them, and a leftover one could travel back
    // with the save.
    settings.remove(QStringLiteral("id"));
    // The dialog is opened by its own static show and not by a free function as the others are.
    // How it ends is ignored here too.
    whileAlive(on.window, PrescriptionAssistantDialog::show(on.window, settings, true),
        [](const PrescriptionAssistantDialogEnd&) {});
}

// A source or scope the clinic never stored is shown at its default and stays unstored until moved.
QList<RoundTripField> prescriptionAssistantFields()
{
    // The two scopes are boxes that store a text: ticking the one named patient stores "patient".
    // With no key, that box reads "não" while the prescriber's "all" reads "sim", so the two
    // scopes have different kinds of default. The prompts are edited as text and stored as a list;
    // a single one becomes a list with one entry.
    QList<RoundTripField> fields {
        { .name = "assistantPatientScope-patient",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "patient_scope",
            .stored = "patient",
            .unusual = absent,
            .unusualShown = "não" },
        { .name = "assistantPrescriberScope-all",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "prescriber_scope",
            .stored = "all",
            .unusual = absent,
            .unusualShown = "sim" },
        { .name = "prescriptionAssistantPrompts",
            .input = RoundTripInput::textArea,
            .typed = "Fórmula para acne — adolescente",
            .key = "prompts",
            .stored = QJsonArray { "Fórmula para acne — adolescente" } },
    };
    // One source is left on, use_pubmed, and the other five are turned off, so a mix-up between
    // two keys is seen when it involves that one.
    const std::pair<const char*, bool> sources[] = { { "use_models", false }, { "use_files", false },
        { "use_history", false }, { "use_catalog", false }, { "use_pubmed", true }, { "general_knowledge", false } };
    // The key also ends the name of the box, as in assistantSource-use_files, so one text leads to
    // both.
    for (const auto& [key, on] : sources) {
        // Without a key a source shows as on, whichever it is. That makes the stored false for the
        // five others worth checking: a save that left a false out would bring the source back on
        // at the next opening.
        fields.append({ .name = QStringLiteral("assistantSource-") + QLatin1String(key),
            .input = RoundTripInput::check,
            .typed = on ? "sim" : "não",
            .key = QLatin1String(key),
            .stored = on,
            .unusual = absent,
            .unusualShown = "sim" });
    }
    // Gives nine fields: the three listed at the start and then the six sources.
    return fields;
}

// One row for each form, with its opener, the widget names to look for and the record to compare.
// A row without a recordId starts from a new record. Rows marked savesAsPicked have no save
// button, and those marked createsOnly have openers that ignore the id. The field lists are built
// when the program loads, before there is an application, so the functions that give them must not
// touch widgets or providers; the openers may, as they run within a test. Members in a designated
// initialiser have to follow the order of their declaration.
const RoundTripForm roundTripSettingsForms[] = {
    { .name = "personalization",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new PersonalizationSettingsTab); },
        .formName = "personalizationSettingsTab",
        .saveButton = "personalizationSave",
        .fields = personalizationFields() },
    { .name = "clinic_address",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ClinicDataTab); },
        .formName = "clinicDataTab",
        .saveButton = "clinicDataSave",
        .fields = clinicAddressFields() },
    { .name = "brand_color",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ClinicBrandingSection); },
        .formName = "clinicBrandingSection",
        .savesAsPicked = true,
        .fields = brandColorFields() },
    { .name = "brand_color_hex",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ClinicBrandingSection); },
        .formName = "clinicBrandingSection",
        .savesAsPicked = true,
        .fields = brandHexFields() },
    { .name = "own_notifications",
        .collection = "notification_preferences",
        .recordId = "1",
        .open
        = [](const RoundTripHost& on, const QString&) { openPage(on, new NotificationSettingsTab(std::nullopt)); },
        .formName = "notificationSettingsTab",
        .savesAsPicked = true,
        .fields = notificationFields("ownNotification_", "prefs") },
    { .name = "clinic_notifications",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on,
                    const QString&) { openPage(on, new NotificationSettingsTab(NotificationScope::tenant)); },
        .formName = "notificationSettingsTab",
        .savesAsPicked = true,
        .fields = notificationFields("clinicNotification_", "settings.notifications") },
    { .name = "room_new",
        .collection = "rooms",
        .open = openRoom,
        .formName = "roomConfigDialog",
        .saveButton = "roomSave",
        .fields = roomFields(false) },
    { .name = "room_edit",
        .collection = "rooms",
        .recordId = "201",
        .open = openRoom,
        .formName = "roomConfigDialog",
        .saveButton = "roomSave",
        .fields = roomFields(true) },
    { .name = "agenda_hours",
        .collection = "organization",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openAgendaSettings(on, 0); },
        .formName = "agendaSettingsDialog",
        .saveButton = "agendaGeneralSave",
        .fields = agendaHoursFields() },
    { .name = "online_booking",
        .collection = "online_booking_settings",
        .recordId = "clinic",
        .open = [](const RoundTripHost& on, const QString&) { openAgendaSettings(on, 4); },
        .formName = "agendaSettingsDialog",
        .saveButton = "onlineBookingSave",
        .staysOpen = true,
        .fields = onlineBookingFields() },
    { .name = "procedure_guide",
        .collection = "concierge_flows",
        .recordId = "termos",
        .open =
            [](const RoundTripHost& on, const QString&) {
                // Starts the page's own read of the flow, which is still under way when this
                // returns.
                openAgendaSettings(on, 5);
                // Its fields show once the flow is read, which fills them: typed before, they would be read over.
                EXPECT_TRUE(waitUntil([] {
                    // The opener has no pointer to the dialog, so the button is looked for by name
                    // below every top-level window. It has to be both visible and enabled, as a
                    // button that merely exists may belong to a page still loading.
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        auto* save = top->findChild<QAbstractButton*>(QStringLiteral("guideSave"));
                        if (save && save->isVisible() && save->isEnabled())
                            return true;
                    }
                    // Tells waitUntil to try again. When the time runs out the failure is
                    // recorded, and the test goes on to the fields.
                    return false;
                }));
            },
        .formName = "agendaSettingsDialog",
        .saveButton = "guideSave",
        .staysOpen = true,
        .fields = procedureGuideFields() },
    { .name = "telemedicine",
        .collection = "telemedicine",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new TelemedicineSettingsTab); },
        .formName = "telemedicineSettingsTab",
        .saveButton = "tele-settings-save",
        .fields = telemedicineFields() },
    { .name = "agenda_professional_new",
        .collection = "agenda_professionals",
        .open = openAgendaProfessional,
        .formName = "agendaConfigDialog",
        .saveButton = "agendaConfigSave",
        .staysOpen = true,
        .fields = agendaProfessionalFields() },
    { .name = "agenda_professional_edit",
        .collection = "agenda_professionals",
        .recordId = "302",
        .open = openAgendaProfessional,
        .formName = "agendaConfigDialog",
        .saveButton = "agendaConfigSave",
        .staysOpen = true,
        .fields = agendaProfessionalFields() },
    { .name = "substitution_new",
        .collection = "temporary_assignments",
        .open = openSubstitution,
        .formName = "temporaryAssignmentForm",
        .saveButton = "assignmentSave",
        .createsOnly = true,
        .fields = substitutionFields() },
    { .name = "reminder_rule_new",
        .collection = "reminder_rules",
        .open = openReminderRule,
        .formName = "reminderRuleForm",
        .saveButton = "reminderRuleSave",
        .fields = reminderRuleFields() },
    { .name = "reminder_rule_edit",
        .collection = "reminder_rules",
        .recordId = "6302",
        .open = openReminderRule,
        .formName = "reminderRuleForm",
        .saveButton = "reminderRuleSave",
        .fields = reminderRuleFields() },
    { .name = "landing_page_settings",
        .collection = "landing_pages",
        .recordId = "lp2",
        .open = openLandingPageSettings,
        .formName = "landingPageSettingsDialog",
        .saveButton = "landingPageSettingsSave",
        .fields = landingPageSettingsFields() },
    { .name = "nps_survey_new",
        .collection = "nps_surveys",
        .open = openNpsSurvey,
        .formName = "npsSurveyDialog",
        .saveButton = "npsSurveySave",
        .fields = npsSurveyFields() },
    { .name = "nps_survey_edit",
        .collection = "nps_surveys",
        .recordId = "n1",
        .open = openNpsSurvey,
        .formName = "npsSurveyDialog",
        .saveButton = "npsSurveySave",
        .fields = npsSurveyFields() },
    { .name = "social_post_new",
        .collection = "social_posts",
        .open = openSocialPost,
        .formName = "socialPostFormDialog",
        .saveButton = "socialPostSave",
        .fields = socialPostFields() },
    // A post scheduled on the channels of a scheduler since disconnected.
    { .name = "social_post_edit",
        .collection = "social_posts",
        .recordId = "sp1",
        .open = openSocialPost,
        .formName = "socialPostFormDialog",
        .saveButton = "socialPostSave",
        .fields = socialPostFields() },
    { .name = "review_link",
        .collection = "concierge_flows",
        .recordId = "avaliacao",
        .open = openReviewLink,
        .formName = "reviewLinkDialog",
        .saveButton = "review-link-save",
        .fields = reviewLinkFields() },
    { .name = "concierge_settings",
        .collection = "concierge_flows",
        .recordId = "avaliacao",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ConciergeSettingsTab); },
        .formName = "conciergeSettingsTab",
        .saveButton = "conciergeSettingsSave",
        .fields = conciergeSettingsFields(),
        .writesOthers = true },
    { .name = "concierge_reconnect",
        .collection = "concierge_flows",
        .recordId = "termos",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new ConciergeSettingsTab); },
        .formName = "conciergeSettingsTab",
        .saveButton = "conciergeSettingsSave",
        .fields = conciergeReconnectFields(),
        .writesOthers = true },
    { .name = "wristband_template_new",
        .collection = "print_templates",
        .open = openWristbandTemplate,
        .formName = "wristbandTemplateDialog",
        .saveButton = "wristbandCreate",
        .createsOnly = true,
        .fields = { { .name = "wristbandName",
            .typed = "Pulseira infantil — Ênio",
            .key = "name",
            .stored = "Pulseira infantil — Ênio" } } },
    { .name = "record_tag_new",
        .collection = "medical_record_tags",
        .open = openRecordTag,
        .formName = "recordTagDialog",
        .saveButton = "tagSave",
        .fields = recordTagFields() },
    { .name = "record_tag_edit",
        .collection = "medical_record_tags",
        .recordId = "703",
        .open = openRecordTag,
        .formName = "recordTagDialog",
        .saveButton = "tagSave",
        .fields = recordTagFields() },
    { .name = "webhook_new",
        .collection = "webhooks",
        .open = openWebhook,
        .formName = "webhookFormDialog",
        .saveButton = "webhookSave",
        .fields = webhookFields(false) },
    { .name = "webhook_edit",
        .collection = "webhooks",
        .recordId = "911",
        .open = openWebhook,
        .formName = "webhookFormDialog",
        .saveButton = "webhookSave",
        .fields = webhookFields(true) },
    { .name = "api_key_new",
        .collection = "api_keys",
        .open = [](const RoundTripHost& on,
                    const QString&) { whileAlive(on.window, showNewApiKeyDialog(on.window), [](auto) {}); },
        .formName = "newApiKeyDialog",
        .saveButton = "newApiKeyGenerate",
        .createsOnly = true,
        .fields = { { .name = "newApiKeyName",
            .typed = "Agenda do Dr. João — integração",
            .key = "name",
            .stored = "Agenda do Dr. João — integração" } } },
    { .name = "marketing_form_edit",
        .collection = "marketing_forms",
        .recordId = "mf1",
        .open = openMarketingForm,
        .formName = "formBuilderDialog",
        .saveButton = "formBuilderSave",
        .fields = marketingFormFields() },
    { .name = "signature_settings",
        .collection = "contract_messages",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { openPage(on, new SignatureSettingsTab); },
        .formName = "signatureSettingsTab",
        .saveButton = "signatureSettingsSave",
        .fields = signatureSettingsFields() },
    { .name = "term_template_new",
        .collection = "term_contract_templates",
        .open = openTermTemplate,
        .formName = "termTemplateEditor",
        .saveButton = "termTemplateSave",
        .fields = termTemplateFields() },
    // Its activities stored as numbers and as texts, and no word on automatic sending.
    { .name = "term_template_edit",
        .collection = "term_contract_templates",
        .recordId = "602",
        .open = openTermTemplate,
        .formName = "termTemplateEditor",
        .saveButton = "termTemplateSave",
        .fields = termTemplateFields(),
        .unusualRecord = { { "procedure_ids", QJsonArray { 101, "102" } } } },
    { .name = "message_template_new",
        .collection = "whatsapp_templates",
        .open = openMessageTemplate,
        .formName = "whatsAppTemplateDialog",
        .saveButton = "templateSave",
        .fields = messageTemplateFields() },
    { .name = "message_template_edit",
        .collection = "whatsapp_templates",
        .recordId = "wt3",
        .open = openMessageTemplate,
        .formName = "whatsAppTemplateDialog",
        .saveButton = "templateSave",
        .fields = messageTemplateFields() },
    { .name = "landing_page_new",
        .collection = "landing_pages",
        .open = [](const RoundTripHost& on,
                    const QString&) { whileAlive(on.window, showLandingPageCreateDialog(on.window), [](auto) {}); },
        .formName = "landingPageCreateDialog",
        .saveButton = "landingPageCreate",
        .createsOnly = true,
        .fields = { { .name = "landingPageName",
            .typed = "Clareamento de verão — São Paulo",
            .key = "name",
            .stored = "Clareamento de verão — São Paulo" } } },
    { .name = "device_connector_new",
        .collection = "device_connectors",
        .open = [](const RoundTripHost& on,
                    const QString&) { whileAlive(on.window, showNewConnectorDialog(on.window), [](auto) {}); },
        .formName = "newConnectorDialog",
        .saveButton = "newConnectorCreate",
        .createsOnly = true,
        .fields = { { .name = "newConnectorName",
            .typed = "Sala de endoscopia — 2º andar",
            .key = "name",
            .stored = "Sala de endoscopia — 2º andar" } } },
    // Each tag is written as it is added; the dialog stays open for the next.
    { .name = "social_tag_new",
        .collection = "conversation_tags",
        .open = [](const RoundTripHost& on,
                    const QString&) { whileAlive(on.window, showSocialTagManager(on.window, {}), [] {}); },
        .formName = "socialTagManager",
        .saveButton = "socialTagAdd",
        .createsOnly = true,
        .staysOpen = true,
        .fields = { { .name = "socialNewTag",
                        .typed = "Orçamento pendente — São João",
                        .key = "name",
                        .stored = "Orçamento pendente — São João" },
            { .name = "swatch_gold",
                .input = RoundTripInput::check,
                .typed = "sim",
                .key = "color",
                .stored = "gold" } } },
    { .name = "whatsapp_number_new",
        .collection = "whatsapp_instances",
        .open = openWhatsAppInstance,
        .formName = "whatsAppInstanceFormDialog",
        .saveButton = "instanceSave",
        .fields = whatsAppInstanceFields() },
    { .name = "whatsapp_number_edit",
        .collection = "whatsapp_instances",
        .recordId = "w2",
        .open = openWhatsAppInstance,
        .formName = "whatsAppInstanceFormDialog",
        .saveButton = "instanceSave",
        .fields = whatsAppInstanceFields() },
    { .name = "whatsapp_team_new",
        .collection = "whatsapp_teams",
        .open = openWhatsAppTeam,
        .formName = "whatsAppTeamDialog",
        .saveButton = "teamSave",
        .fields = whatsAppTeamFields() },
    { .name = "whatsapp_team_edit",
        .collection = "whatsapp_teams",
        .recordId = "tm2",
        .open = openWhatsAppTeam,
        .formName = "whatsAppTeamDialog",
        .saveButton = "teamSave",
        .fields = whatsAppTeamFields() },
    { .name = "prescription_assistant",
        .collection = "prescription_assistant",
        .recordId = "1",
        .open = openPrescriptionAssistant,
        .formName = "prescriptionAssistantDialog",
        .saveButton = "prescriptionAssistantSave",
        .fields = prescriptionAssistantFields() },
};

// WithParamInterface is used in place of TestWithParam because the base already brings in
// ::testing::Test, and a fixture must have that just once. The fixture adds nothing:
// checkRoundTrip comes from the base and the row from GetParam.
class SettingsRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

// Runs once for each row of the table, with a fresh fixture each time, so a form that fails does
// not stop the others.
TEST_P(SettingsRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Settings, SettingsRoundTrips, ::testing::ValuesIn(roundTripSettingsForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace settings_round_trip

} // namespace oravela::tests
