// The settings tabs and dialogs that write a record, in the round-trip table (see form_round_trip.h): each is
// filled through its widgets, saved, opened again, saved again untouched and opened on unusual values.

#include "core/api/access_member/access_member_api.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/settings/notification_preferences.h"
#include "features/settings/widgets/clinic_branding_section.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/personalization_settings_tab.h"
#include "features/settings/widgets/room_config_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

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

const QJsonValue absent = QJsonValue(QJsonValue::Undefined);

// Each tab is made again for each opening (in place of the last one), as the settings page makes it.
void openPage(const RoundTripHost& on, QWidget* page) { on.show(page); }

QList<RoundTripField> personalizationFields()
{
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

QList<RoundTripField> clinicAddressFields()
{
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
    return { { .name = "brandHexField",
            .typed = "0F3B50",
            .key = "settings.brand_color",
            .stored = "#0f3b50",
            .shown = "0f3b50",
            .unusual = "#ABCDEF",
            .unusualShown = "ABCDEF" } };
}

QList<RoundTripField> notificationFields(const char* prefix, const char* record)
{
    QList<RoundTripField> fields;
    const QString key = QLatin1String(record);
    // Every switch moved away from what the demo holds, so each write shows.
    const std::pair<const char*, bool> chosen[] = { { "appointment", false }, { "team_chat", false },
        { "whatsapp", true }, { "financial", false }, { "stock", true }, { "task", false }, { "attention", false } };
    for (const auto& [category, on] : chosen) {
        fields.append({ .name = QLatin1String(prefix) + QLatin1String(category),
            .input = RoundTripInput::check,
            .typed = on ? "sim" : "não",
            .key = key + u'.' + QLatin1String(category),
            .stored = on });
    }
    // A category the record never held is on, as the service sends it, and stays absent until moved.
    fields[4].unusual = absent;
    fields[4].unusualShown = "sim";
    return fields;
}

void openRoom(const RoundTripHost& on, const QString& id)
{
    RoomConfigInputs inputs;
    inputs.currentUnitId = QStringLiteral("10");
    if (!id.isEmpty())
        inputs.existing = on.store.find(QStringLiteral("rooms"), id);
    inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    inputs.units = waitForTask(readProvider(unitApiProvider).getUnits());
    whileAlive(on.window, showRoomConfigDialog(on.window, std::move(inputs)), [](std::optional<bool>) {});
}

QList<RoundTripField> roomFields(bool editing)
{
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
};

class SettingsRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

TEST_P(SettingsRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Settings, SettingsRoundTrips, ::testing::ValuesIn(roundTripSettingsForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace settings_round_trip

} // namespace oravela::tests
