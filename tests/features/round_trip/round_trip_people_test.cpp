// The round trip of the forms about patients and what is kept for them: patients, appointments and their
// series, suppliers, stock kits, lots and movements, insurers and their guides (see form_round_trip.h). A new
// form is a new entry.

#include "core/api/http_client.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/convenios/widgets/health_insurer_form_dialog.h"
#include "features/convenios/widgets/insurance_card_form_dialog.h"
#include "features/convenios/widgets/tiss_guide_dialog.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/services/cep_lookup_service.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/supplier_form.h"
#include "features/stock/widgets/stock_kit_composition_section.h"
#include "features/stock/widgets/stock_lot_edit_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// An amount as a money field shows it.
QString roundTripPeopleMoney(const char* amount) { return QStringLiteral("R$\u00A0") + QString::fromUtf8(amount); }

// A name at the length people do type, with every kind of accent.
const QString peopleLongName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// The widget `name` of the shown top-level `form`, once it is there.
template <typename T> T* peopleShownPart(const QString& form, const QString& name)
{
    // Filled by reference from inside the wait below. It stays null when the wait ends without a
    // match, so callers have to test the result before they use it.
    T* part = nullptr;
    // The list of top-level widgets is walked afresh on each try, because the dialog may not exist
    // yet when this is called, and a part of it may be built later than the dialog itself.
    waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // A hidden window with the same object name is passed over, so a dialog left over from
            // an earlier step cannot supply the widget. The loop does not stop at a match: with
            // two visible windows of that name, the later one in the list decides.
            if (top->isVisible() && top->objectName() == form)
                part = findNamed<T>(top, name);
        }
        return part != nullptr;
    });
    // Null here means the time ran out. No test failure is recorded in this function, so each
    // caller turns a null into an expectation of its own.
    return part;
}

// Compares the whole label, accents and case included, so "Dr. Bruno" does not match "Dr. Bruno
// Lima". It reads the options as they are at the moment of the call; callers put it inside a wait
// to follow a list that is still loading. The select must not be null.
bool peopleSelectOffers(const AppSelectField* select, const QString& label)
{
    return std::any_of(select->options().cbegin(), select->options().cend(),
        [&label](const AppSelectOption& option) { return option.label == label; });
}

// The patient form opens on its record or empty; it is filled once the clinic's lists, members, partnerships
// and field settings have come (they replace the built-in choices as they come).
void openPatient(const RoundTripHost& on, const QString& id)
{
    // The inputs say which of the two cases this is: with an empty id, patientId stays unset and
    // the form starts a new patient; otherwise it names the record to edit.
    PatientFormInputs inputs;
    if (!id.isEmpty())
        inputs.patientId = id;
    inputs.skipScheduleOffer = true;
    // The dialog's task ends with the dialog, so its result is not awaited here. The code goes
    // straight on to look for the parts of the form that was just shown, and the patient id it may
    // end with is dropped.
    whileAlive(on.window, showPatientFormDialog(on.window, std::move(inputs)), [](std::optional<QString>) {});
    const QString dialog = QStringLiteral("patientFormDialog");
    // Two waits in a row: first for the select itself, then for its list to hold the label. The
    // null test comes first, so a select that never appears fails the expectation and is not
    // dereferenced. Labels are read as UTF-8 because they carry accents, while the object names
    // are plain ASCII.
    const auto offers = [&dialog](const char* select, const char* label) {
        auto* field = peopleShownPart<AppSelectField>(dialog, QLatin1String(select));
        EXPECT_TRUE(field && waitUntil([field, label] { return peopleSelectOffers(field, QString::fromUtf8(label)); }))
            << select << " never offered " << label;
    };
    // "Bradesco Saúde" and "Dr. Bruno Lima" are also the labels the field tables pick later, so
    // waiting for them here means the choice exists by then. "Farmácia Vida" is picked by no
    // table; it is waited for as the sign that the partnerships have arrived.
    offers("patientInsurer", "Bradesco Saúde");
    offers("patientResponsibleUser", "Dr. Bruno Lima");
    offers("patientReferralPartnership", "Farmácia Vida");
    // The custom field and the tag below have widgets of their own, which patientCustomFields and
    // patientOriginFields go on to use. No outer wait is needed for them, since peopleShownPart
    // already waits until the widget exists.
    EXPECT_NE(peopleShownPart<QWidget>(dialog, QStringLiteral("patient-custom-profissao")), nullptr);
    EXPECT_NE(peopleShownPart<QWidget>(dialog, QStringLiteral("patientTag-Retorno")), nullptr);
}

// Each entry pairs a widget with a key of the record: what is typed, what the record must then
// hold, and how the form shows it when that differs. The unusual pair is a stored value the form
// could not have produced by plain typing, or a blank one, with the text it must appear as. For
// example "1990-10-02" is shown as "02/10/1990", while the free text "outubro de 1990" is shown
// unchanged, not emptied.
QList<RoundTripField> patientPersonalFields()
{
    // The stored form differs from field to field: the document keeps its punctuation
    // ("11144477735" becomes "111.444.777-35"), while a phone is stored as bare digits and
    // formatted for display. A select is typed by its label but stored by its value: "Feminino" is
    // kept as "female", and the responsible user as the number 2, not as text.
    return {
        { .name = "patient-field-first_name",
            .typed = "Conceição",
            .key = "first_name",
            .stored = "Conceição",
            .unusual = "Maria da Conceição Araújo Gonçalves",
            .unusualShown = "Maria da Conceição Araújo Gonçalves" },
        { .name = "patient-field-last_name",
            .typed = "Araújo Gonçalves",
            .key = "last_name",
            .stored = "Araújo Gonçalves",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "patient-field-document",
            .typed = "11144477735",
            .key = "document",
            .stored = "111.444.777-35",
            .shown = "111.444.777-35",
            .unusual = "111.444.777-35",
            .unusualShown = "111.444.777-35" },
        { .name = "patient-field-rg",
            .typed = "12.345.678-X",
            .key = "rg",
            .stored = "12.345.678-X",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "patient-field-birth_date",
            .typed = "02101990",
            .key = "birth_date",
            .stored = "1990-10-02",
            .shown = "02/10/1990",
            .unusual = "outubro de 1990",
            .unusualShown = "outubro de 1990" },
        { .name = "patientGender",
            .input = RoundTripInput::select,
            .typed = "Feminino",
            .key = "gender",
            .stored = "female",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "Não informado" },
        { .name = "patient-field-mother_name",
            .typed = "Benedita Araújo",
            .key = "mother_name",
            .stored = "Benedita Araújo",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "patient-field-phone",
            .typed = "11912341234",
            .key = "phone",
            .stored = "11912341234",
            .shown = "(11) 91234-1234",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234" },
        { .name = "patient-field-whatsapp",
            .typed = "21987654321",
            .key = "whatsapp",
            .stored = "21987654321",
            .shown = "(21) 98765-4321",
            .unusual = "+351 912 345 678",
            .unusualShown = "+351 912 345 678" },
        { .name = "patient-field-email",
            .typed = "conceicao.araujo@exemplo.com.br",
            .key = "email",
            .stored = "conceicao.araujo@exemplo.com.br",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "patientResponsibleUser",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "responsible_user_id",
            .stored = 2 },
    };
}

// The street, city and state follow the postcode in the list and are not the address of that
// postcode: 01310-100 lies in the city of São Paulo. A lookup answer left standing over the typed
// text would therefore differ from the stored values expected here.
QList<RoundTripField> patientAddressFields()
{
    // The postcode is stored with its dash here, so "01310100" becomes "01310-100". The unusual
    // value is the reverse case: a record that holds the bare digits is still shown with the dash.
    // The supplier table expects the opposite stored form, so the two cannot share one entry.
    return {
        { .name = "patient-field-cep",
            .typed = "01310100",
            .key = "cep",
            .stored = "01310-100",
            .shown = "01310-100",
            .unusual = "01310100",
            .unusualShown = "01310-100" },
        { .name = "patient-field-street",
            .typed = "Rua Ênio Müller",
            .key = "street",
            .stored = "Rua Ênio Müller",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "patient-field-number", .typed = "1500", .key = "number", .stored = "1500" },
        { .name = "patient-field-complement",
            .typed = "Bloco B, apto 42",
            .key = "complement",
            .stored = "Bloco B, apto 42",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "patient-field-neighborhood",
            .typed = "Jardim Ângela",
            .key = "neighborhood",
            .stored = "Jardim Ângela" },
        { .name = "patient-field-city", .typed = "Guarulhos", .key = "city", .stored = "Guarulhos" },
        { .name = "patient-field-state", .typed = "MG", .key = "state", .stored = "MG" },
    };
}

// The financial responsible with an address of their own.
QList<RoundTripField> patientResponsibleFields()
{
    // The order matters: the "sim" entry brings up the section whose entries are marked as
    // revealed, and "não" for the same address comes before the address entries that depend on it.
    // The yes/no choice has no key of its own here, so it is checked through the name it leads to.
    // A dotted key reaches into the nested object, and the 14 digits of the document take the
    // company format "11.222.333/0001-81".
    return {
        { .name = "patientResponsibleYes",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "financial_responsible.name",
            .stored = "Antônio Gonçalves" },
        { .name = "patientResponsibleName",
            .typed = "Antônio Gonçalves",
            .key = "financial_responsible.name",
            .stored = "Antônio Gonçalves",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName,
            .revealed = true },
        { .name = "patientResponsibleRelationship",
            .typed = "Pai",
            .key = "financial_responsible.relationship",
            .stored = "Pai",
            .revealed = true },
        { .name = "patientResponsibleDocument",
            .typed = "11222333000181",
            .key = "financial_responsible.document",
            .stored = "11.222.333/0001-81",
            .shown = "11.222.333/0001-81",
            .revealed = true },
        { .name = "patientResponsiblePhone",
            .typed = "1132104567",
            .key = "financial_responsible.phone",
            .stored = "1132104567",
            .shown = "(11) 3210-4567",
            .unusual = "5511912341234",
            .unusualShown = "+55 (11) 91234-1234",
            .revealed = true },
        { .name = "patientResponsibleEmail",
            .typed = "antonio@exemplo.com.br",
            .key = "financial_responsible.email",
            .stored = "antonio@exemplo.com.br",
            .revealed = true },
        { .name = "patientResponsibleSameAddress",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "financial_responsible.same_address",
            .stored = false,
            .revealed = true },
        { .name = "patientResponsible-cep",
            .typed = "20040002",
            .key = "financial_responsible.cep",
            .stored = "20040-002",
            .shown = "20040-002",
            .revealed = true },
        { .name = "patientResponsible-street",
            .typed = "Rua da Assembleia",
            .key = "financial_responsible.street",
            .stored = "Rua da Assembleia",
            .revealed = true },
        { .name = "patientResponsible-number",
            .typed = "10",
            .key = "financial_responsible.number",
            .stored = "10",
            .revealed = true },
        { .name = "patientResponsible-complement",
            .typed = "Sala 501",
            .key = "financial_responsible.complement",
            .stored = "Sala 501",
            .revealed = true },
        { .name = "patientResponsible-neighborhood",
            .typed = "Centro",
            .key = "financial_responsible.neighborhood",
            .stored = "Centro",
            .revealed = true },
        { .name = "patientResponsible-city",
            .typed = "Rio de Janeiro",
            .key = "financial_responsible.city",
            .stored = "Rio de Janeiro",
            .revealed = true },
        { .name = "patientResponsible-state",
            .typed = "RJ",
            .key = "financial_responsible.state",
            .stored = "RJ",
            .revealed = true },
    };
}

// Whether a patient is being edited changes one expectation only, that of the tags. Checking
// "Retorno" adds to what the record has: patient 1 of the edit entry already carries "VIP", so
// both are expected, in that order, while a new patient ends with "Retorno" alone.
QList<RoundTripField> patientOriginFields(bool editing)
{
    // The two unusual blanks are different cases. A null is a key that is present with no value,
    // while Undefined stands for a key that is absent, since a QJsonObject cannot hold an
    // undefined value. The insurance yes/no and the insurer select share one key, so both entries
    // expect the insurer's name. The notes are rich text: the typed line is stored inside a
    // paragraph element.
    return {
        { .name = "patientInsuranceYes",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "insurance_name",
            .stored = "Bradesco Saúde" },
        { .name = "patientInsurer",
            .input = RoundTripInput::select,
            .typed = "Bradesco Saúde",
            .key = "insurance_name",
            .stored = "Bradesco Saúde",
            .revealed = true },
        { .name = "patient-field-insurance_card_number",
            .typed = "0 123 456789 00-1",
            .key = "insurance_card_number",
            .stored = "0 123 456789 00-1",
            .revealed = true },
        { .name = "patientHowFound",
            .input = RoundTripInput::select,
            .typed = "Indicação",
            .key = "how_found",
            .stored = "Indicação" },
        // A patient who came by referral with no referral kind stored shows the first kind and stores none.
        { .name = "patientReferral-other",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "referral_type",
            .stored = "other",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "não",
            .revealed = true },
        { .name = "patientReferralNote",
            .typed = "Dra. Ângela, da UBS",
            .key = "referral_note",
            .stored = "Dra. Ângela, da UBS",
            .revealed = true },
        { .name = "patientStatus",
            .input = RoundTripInput::select,
            .typed = "Inativo",
            .key = "status",
            .stored = "Inativo" },
        { .name = "patientBloodType",
            .input = RoundTripInput::select,
            .typed = "AB-",
            .key = "blood_type",
            .stored = "AB-" },
        { .name = "patient-field-allergies",
            .typed = "Dipirona; látex",
            .key = "allergies",
            .stored = "Dipirona; látex",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "patient-field-medications_in_use",
            .typed = "Losartana 50 mg",
            .key = "medications_in_use",
            .stored = "Losartana 50 mg" },
        { .name = "patient-field-important_notes",
            .typed = "Prefere manhãs",
            .key = "important_notes",
            .stored = "Prefere manhãs" },
        // The consent an unanswered record shows off, and keeps unanswered when saved untouched.
        { .name = "patient-ai-assistants",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "ai_assistants_enabled",
            .stored = true,
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "não" },
        { .name = "patientTag-Retorno",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "tags",
            .stored = editing ? QJsonArray { "VIP", "Retorno" } : QJsonArray { "Retorno" } },
        { .name = "patient-notes",
            .input = RoundTripInput::textArea,
            .typed = "Chega sempre cedo.",
            .key = "notes",
            .stored = "<p>Chega sempre cedo.</p>" },
    };
}

// These keys live under custom_fields, and the last part of a key is also the end of its widget's
// name. The kind of field decides what is stored: a check keeps the boolean true, not "sim", and
// the date "30062026" becomes "2026-06-30". As with the birth date, stored text that is no date
// must be shown as it stands.
QList<RoundTripField> patientCustomFields()
{
    return {
        { .name = "patient-custom-profissao",
            .typed = "Arquiteta",
            .key = "custom_fields.profissao",
            .stored = "Arquiteta" },
        { .name = "patient-custom-contato_preferido",
            .input = RoundTripInput::select,
            .typed = "Ligação",
            .key = "custom_fields.contato_preferido",
            .stored = "Ligação" },
        { .name = "patient-custom-aceita_novidades",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "custom_fields.aceita_novidades",
            .stored = true },
        { .name = "patient-custom-ultima_revisao",
            .typed = "30062026",
            .key = "custom_fields.ultima_revisao",
            .stored = "2026-06-30",
            .shown = "30/06/2026",
            .unusual = "junho de 2026",
            .unusualShown = "junho de 2026" },
    };
}

// The patient form is one table made of five parts, joined in an order in which a choice stands
// before the fields it reveals. Both the new and the edit entry use it.
QList<RoundTripField> patientFields(bool editing)
{
    QList<RoundTripField> fields = patientPersonalFields();
    fields.append(patientAddressFields());
    fields.append(patientResponsibleFields());
    // The only part that depends on editing, because of the tags the edited patient already has.
    fields.append(patientOriginFields(editing));
    fields.append(patientCustomFields());
    return fields;
}

// The agenda page on `day`, once it has read its appointments.
AgendaScreen* peopleAgendaOn(const RoundTripHost& on, const QDate& day)
{
    // The clinic's clock is set to three hours behind UTC before the page is built. The times in
    // appointmentFields rest on this: 10:30 typed on 13 March is stored as 13:30Z. With another
    // offset, the stored starts and ends would no longer match the table.
    readProvider(clinicClockProvider).setOffsetMinutes(-180);
    // The route takes the day as ISO text, such as "2030-03-11". A null date becomes an empty
    // text.
    auto* screen = new AgendaScreen(AgendaRouteValues { .date = day.toString(Qt::ISODate) });
    on.show(screen);
    // Both flags have to be down before the page counts as read. This is an EXPECT and not an
    // ASSERT because GoogleTest's fatal assertions return without a value, which a function that
    // returns the screen does not allow. On a timeout the failure is recorded and the screen is
    // returned all the same.
    EXPECT_TRUE(waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
    return screen;
}

// The listed appointment `id`, when it holds every value of the stored record.
std::optional<QJsonObject> peopleListedAsStored(const JsonList& listed, const QString& id, const QJsonObject& stored)
{
    // The two records need not have the same keys, so this is not a plain equality test. The loop
    // looks for the id first and then compares values key by key.
    for (const QJsonObject& appointment : listed) {
        // Ids are compared as text, so a numeric 49 in the listing still matches the "49" the test
        // entry names.
        if (dev::DemoStore::idText(appointment.value(u"id")) != id)
            continue;
        // Only keys present on both sides are compared. A stored key that the listing leaves out
        // is no difference, and neither is an extra key the listing adds. The first differing
        // value means the page still holds an older state of the appointment, and the caller's
        // wait tries again.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (appointment.contains(it.key()) && appointment.value(it.key()) != it.value())
                return std::nullopt;
        }
        // The listed object is returned, not the stored one, so the edit dialog starts from what
        // the agenda itself would hand it.
        return appointment;
    }
    // An appointment that is not listed yet gives the same answer as one listed with old values:
    // keep waiting.
    return std::nullopt;
}

// A new appointment from the agenda's "Novo agendamento", on a Monday far from the demo week (every slot
// free); an appointment is edited from the agenda of its day, as its detail's "Editar" does.
void openAppointment(const RoundTripHost& on, const QString& id)
{
    // An empty id means a new appointment, and the agenda itself opens the form from its menu.
    // Nothing is returned: the form is found later by its object name.
    if (id.isEmpty()) {
        // The page opens on 11 March 2030, while the form's date field is later typed as 13 March.
        // The stored day therefore has to come from what was typed and not from the day the agenda
        // showed.
        AgendaScreen* screen = peopleAgendaOn(on, QDate(2030, 3, 11));
        EXPECT_TRUE(chooseMenuEntry(
            findNamed<QPushButton>(screen, QStringLiteral("agenda-new-menu")), QStringLiteral("Novo agendamento")));
        return;
    }
    // The stored record serves twice: it gives the day the agenda has to open on, and it is what
    // the listed copy is compared with until the two agree.
    const std::optional<QJsonObject> stored = on.store.find(QStringLiteral("appointments"), id);
    // A fatal assertion leaves this function only. The caller goes on with the failure recorded,
    // which is why nothing below may run without a record.
    ASSERT_TRUE(stored.has_value());
    AgendaScreen* screen = peopleAgendaOn(on, serviceClinicDay(stored->value(u"starts_at")).value_or(QDate()));
    // The page shows the day it remembers while it reads it again: the record is taken once it is fresh.
    std::optional<QJsonObject> listed;
    // The condition also does the fetching: every try keeps its result in the variable outside, so
    // once the wait succeeds the matching record is at hand without a second search.
    EXPECT_TRUE(waitUntil([&] {
        listed = peopleListedAsStored(screen->state().unfilteredAppointments(), id, *stored);
        return listed.has_value();
    })) << "the agenda never listed appointment "
        << id.toStdString() << " as stored";
    // The expectation above has already recorded the failure, but being non-fatal it does not stop
    // the function. Without this return the empty optional would be dereferenced below.
    if (!listed)
        return;
    auto* actions = screen->findChild<AgendaAppointmentActions*>(QStringLiteral("agendaAppointmentActions"));
    // The task is tied to the screen here and not to the window as for the other forms, because
    // the actions object that runs it is found inside that screen.
    whileAlive(screen, actions->openEditDialog(*listed), [] {});
}

// The slot check of what was typed has answered.
bool appointmentSettled(QWidget* form)
{
    // The cast is unchecked, so this function may only serve entries whose form is an
    // AppointmentFormDialog. The three appointment entries in the table below are the ones that
    // name it.
    const AppointmentFormModel& model = static_cast<AppointmentFormDialog*>(form)->model();
    const AvailabilityState& checked = model.availability();
    // All three conditions are needed. The query has to equal the form's current one, because
    // typing the date and then the time passes through a state with the new date and the old time,
    // and an answer to that state says nothing about the final slot. The check must also not be
    // running, and a verdict must be there at all.
    return checked.query == model.currentQuery() && !checked.checking && checked.verdict.has_value();
}

// The status is the one field that depends on the flag: it is absent from the table for a new
// appointment. The series builds on the same table with the flag set to true.
QList<RoundTripField> appointmentFields(bool creating)
{
    // Date and time are two widgets over one key, so both entries expect the same final starts_at.
    // The duration is not stored under a key of its own here but seen through ends_at: 13:30Z plus
    // 45 minutes is 14:15Z. Value types matter in the comparison as well: the patient is the
    // number 2, the category the text "2". The patient is searched by part of the name and shown
    // with the full one.
    QList<RoundTripField> fields {
        { .name = "appointmentPatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "patient_id",
            .stored = 2,
            .shown = "José Carlos Pereira" },
        { .name = "appointmentProfessional",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "professional_name",
            .stored = "Dr. Bruno Lima" },
        { .name = "appointmentRoom",
            .input = RoundTripInput::select,
            .typed = "Consultório 2",
            .key = "room",
            .stored = "Consultório 2" },
        { .name = "appointmentCategory",
            .input = RoundTripInput::select,
            .typed = "Ortodontia",
            .key = "procedure_category_id",
            .stored = "2" },
        { .name = "appointmentActivity",
            .input = RoundTripInput::select,
            .typed = "Manutenção de aparelho",
            .key = "service",
            .stored = "Manutenção de aparelho" },
        { .name = "appointmentDate",
            .typed = "13032030",
            .key = "starts_at",
            .stored = "2030-03-13T13:30:00.000Z",
            .shown = "13/03/2030" },
        { .name = "appointmentTime",
            .typed = "1030",
            .key = "starts_at",
            .stored = "2030-03-13T13:30:00.000Z",
            .shown = "10:30" },
        { .name = "appointmentDuration",
            .typed = "45",
            .key = "ends_at",
            .stored = "2030-03-13T14:15:00.000Z",
            .shown = "45" },
        { .name = "appointmentProfessionalDuration",
            .typed = "40",
            .key = "professional_duration_minutes",
            .stored = 40,
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "appointmentTelemedicine",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "is_telemedicine",
            .stored = true },
        { .name = "appointmentNotes",
            .input = RoundTripInput::textArea,
            .typed = "Trazer os exames de sangue.",
            .key = "notes",
            .stored = "Trazer os exames de sangue.",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
    };
    // Editing adds the status, picked by its label "Confirmado" and stored as "confirmed".
    if (!creating)
        fields.append({ .name = "appointmentStatus",
            .input = RoundTripInput::select,
            .typed = "Confirmado",
            .key = "status",
            .stored = "confirmed" });
    return fields;
}

// The supplier form opens on the record the suppliers' list read, or empty.
void openSupplier(const RoundTripHost& on, const QString& id)
{
    // Left empty for a new supplier. The form receives the same optional either way, so its
    // emptiness is what tells the two cases apart.
    std::optional<QJsonObject> supplier;
    if (!id.isEmpty())
        supplier = on.store.find(QStringLiteral("suppliers"), id);
    // The way the form ends is ignored. What counts is the record in the store, which the table's
    // entries are compared with.
    whileAlive(on.window, showSupplierFormDialog(on.window, supplier), [](const SupplierFormEnd&) {});
}

// A CPF, so that no company registry fills the form over what is typed.
QList<RoundTripField> supplierFields()
{
    // Document, phone and postcode are stored here as bare digits and formatted for display only,
    // unlike the patient's document and postcode. The state goes the other way: "mg" is changed
    // before it is stored and comes back as "MG". The notes are plain text, so the unusual value
    // checks that a blank line between two paragraphs survives being shown.
    return {
        { .name = "supplierDocument",
            .typed = "11144477735",
            .key = "document",
            .stored = "11144477735",
            .shown = "111.444.777-35",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "supplierName",
            .typed = "Dental Conceição",
            .key = "name",
            .stored = "Dental Conceição",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "supplierLegalName",
            .typed = "Dental Conceição Araújo Ltda",
            .key = "legal_name",
            .stored = "Dental Conceição Araújo Ltda",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "supplierPhone",
            .typed = "11987654321",
            .key = "phone",
            .stored = "11987654321",
            .shown = "(11) 98765-4321",
            .unusual = "5511987654321",
            .unusualShown = "+55 (11) 98765-4321" },
        { .name = "supplierEmail",
            .typed = "vendas@conceicao.exemplo.com.br",
            .key = "email",
            .stored = "vendas@conceicao.exemplo.com.br",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "supplierCep",
            .typed = "01310100",
            .key = "cep",
            .stored = "01310100",
            .shown = "01310-100",
            .unusual = "01310-100",
            .unusualShown = "01310-100" },
        { .name = "supplierStreet",
            .typed = "Rua Ênio Müller",
            .key = "street",
            .stored = "Rua Ênio Müller",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "supplierNumber", .typed = "1500", .key = "number", .stored = "1500" },
        { .name = "supplierComplement",
            .typed = "Galpão 3",
            .key = "complement",
            .stored = "Galpão 3",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        { .name = "supplierNeighbourhood", .typed = "Jardim Ângela", .key = "neighborhood", .stored = "Jardim Ângela" },
        { .name = "supplierCity", .typed = "Guarulhos", .key = "city", .stored = "Guarulhos" },
        { .name = "supplierState", .typed = "mg", .key = "state", .stored = "MG", .shown = "MG" },
        { .name = "supplierNotes",
            .input = RoundTripInput::textArea,
            .typed = "Entrega às terças, pedido mínimo R$ 300.",
            .key = "notes",
            .stored = "Entrega às terças, pedido mínimo R$ 300.",
            .unusual = "Entrega às terças.\n\nPedido mínimo: R$ 300,00 — à vista.",
            .unusualShown = "Entrega às terças.\n\nPedido mínimo: R$ 300,00 — à vista." },
    };
}

// The insurer form opens on the record the insurers' settings listed, or empty.
void openInsurer(const RoundTripHost& on, const QString& id)
{
    // As for suppliers, an optional left empty opens the form for a new record.
    std::optional<QJsonObject> insurer;
    if (!id.isEmpty())
        insurer = on.store.find(QStringLiteral("health_insurers"), id);
    whileAlive(on.window, showHealthInsurerFormDialog(on.window, insurer), [](FormDialogEnd) {});
}

// Days and terms at their limits in (d), a stored whole number written as a fraction among them.
QList<RoundTripField> insurerFields()
{
    // Builds the entry of a whole-number field. The expected stored value is derived from the
    // typed text, so "45" must be stored as the number 45 and not as text. The typed text has to
    // be plain digits, since toInt gives 0 for anything else.
    const auto number = [](const char* name, const char* typed, const char* key, QJsonValue unusual) {
        // Works out how the unusual value must look: null is a blank field, 0 is the text "0", and
        // 365.0 is "365" with no decimals. An undefined value does not count as null in Qt and
        // would come out as "0", so a missing key cannot be described with this helper.
        const QString shown = unusual.isNull() ? QString() : QString::number(unusual.toInteger());
        return RoundTripField { .name = QString::fromUtf8(name),
            .typed = QString::fromUtf8(typed),
            .key = QString::fromUtf8(key),
            .stored = QString::fromUtf8(typed).toInt(),
            .unusual = unusual,
            .unusualShown = shown };
    };
    // Codes such as the registry are text, so "000001" has to keep its zeros. The day fields are
    // given 1 and 31, the two ends of a month, and the payment term 0, which must not be mistaken
    // for a blank. A record with no is_active key is shown as active, hence "sim" for the
    // undefined value of the last entry.
    return {
        { .name = "insurerKind",
            .input = RoundTripInput::select,
            .typed = "Operadora da ANS",
            .key = "kind",
            .stored = "ans_operator" },
        { .name = "insurerName",
            .typed = "Saúde Conceição",
            .key = "name",
            .stored = "Saúde Conceição",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "insurerRegistry",
            .typed = "419761",
            .key = "ans_registry",
            .stored = "419761",
            .unusual = "000001",
            .unusualShown = "000001" },
        { .name = "insurerCnpj",
            .typed = "11.222.333/0001-81",
            .key = "cnpj",
            .stored = "11.222.333/0001-81",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "insurerProviderCode",
            .typed = "PRE-00731",
            .key = "provider_code",
            .stored = "PRE-00731",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        { .name = "insurerChannel",
            .input = RoundTripInput::select,
            .typed = "Webservice",
            .key = "billing_channel",
            .stored = "webservice" },
        { .name = "insurerVersion",
            .input = RoundTripInput::select,
            .typed = "4.02.00",
            .key = "tiss_version",
            .stored = "4.02.00" },
        number("insurerDayFrom", "5", "submission_day_from", 1),
        number("insurerDayTo", "20", "submission_day_to", 31),
        number("insurerPaymentTerm", "45", "payment_term_days", 0),
        number("insurerAuthorizationValidity", "90", "authorization_validity_days", 365.0),
        number("insurerReturnWindow", "15", "return_window_days", QJsonValue(QJsonValue::Null)),
        { .name = "insurerCardMask",
            .typed = "000 0000 0000",
            .key = "card_mask",
            .stored = "000 0000 0000",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "insurerPortal",
            .typed = "https://portal.saudeconceicao.example/prestador",
            .key = "portal_url",
            .stored = "https://portal.saudeconceicao.example/prestador",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "insurerNotes",
            .input = RoundTripInput::textArea,
            .typed = "Lote até o dia 20, guias em papel também.",
            .key = "notes",
            .stored = "Lote até o dia 20, guias em papel também.",
            .unusual = "Lote até o dia 20.\n\nRetorno: 15 dias — não cobrar.",
            .unusualShown = "Lote até o dia 20.\n\nRetorno: 15 dias — não cobrar." },
        { .name = "insurerActive",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "is_active",
            .stored = false,
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "sim" },
    };
}

// A lot is edited from its item's lots, on the lot as listed.
void openStockLot(const RoundTripHost& on, const QString& id)
{
    // The lot is needed before the dialog can open, since the dialog also takes the id of the item
    // the lot belongs to. That id is read from the lot itself, and as toString does not convert
    // numbers it has to be stored as text.
    const std::optional<QJsonObject> lot = on.store.find(QStringLiteral("stock_lots"), id);
    ASSERT_TRUE(lot.has_value());
    whileAlive(on.window, showStockLotEditDialog(on.window, lot->value(u"item_id").toString(), *lot), [](bool) {});
}

// Used directly for editing a lot, and as the base of stockEntryFields, which renames these
// entries for the movement form. A field added here therefore needs a matching name there too.
QList<RoundTripField> stockLotFields()
{
    // The cost is typed as cents: "4590" becomes 45.9 and is shown as R$ 45,90. A stored cost with
    // three decimals, 33.125, must be shown as "33,125" and not be rounded to cents. The barcode
    // is text, so the zero in front of the longer one has to stay.
    return {
        { .name = "stockLotNumber",
            .typed = "LT-2027/Ç01",
            .key = "batch_number",
            .stored = "LT-2027/Ç01",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "stockLotCost",
            .typed = "4590",
            .key = "unit_cost",
            .stored = 45.9,
            .shown = roundTripPeopleMoney("45,90"),
            .unusual = 33.125,
            .unusualShown = "33,125" },
        { .name = "supplierAutocompleteEdit",
            .typed = "Distribuidora Conceição",
            .key = "supplier",
            .stored = "Distribuidora Conceição",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "stockLotBrand",
            .typed = "Müller Ästhetik",
            .key = "brand",
            .stored = "Müller Ästhetik",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        { .name = "stockLotExpiry",
            .typed = "31122027",
            .key = "expiry_date",
            .stored = "2027-12-31",
            .shown = "31/12/2027",
            .unusual = "2099-12-31",
            .unusualShown = "31/12/2099" },
        { .name = "stockLotBarcode",
            .typed = "7891234567895",
            .key = "barcode",
            .stored = "7891234567895",
            .unusual = "07891234567895",
            .unusualShown = "07891234567895" },
    };
}

// A patient's card is edited as the patient's cards list it (the insurer's name beside it), or added to the
// patient's cards; the form is filled once the clinic's insurers have come.
void openInsuranceCard(const RoundTripHost& on, const QString& id)
{
    // A new card is added to patient 8. For an edit the patient comes from the card, so the id
    // must be that of a card in the store. The patient id is turned into text, as the calls below
    // take it in that form.
    const QString patientId = id.isEmpty()
        ? QStringLiteral("8")
        : dev::DemoStore::idText(on.store.find(QStringLiteral("insurance_cards"), id)->value(u"patient_id"));
    std::optional<QJsonObject> card;
    // An edit does not hand the stored card to the form. It reads the patient's cards through the
    // API and picks the one with the wanted id, because the listed card carries more than the
    // store's record.
    if (!id.isEmpty()) {
        QCoro::Task<JsonList> read = readProvider(patientRecordApiProvider).getPatientInsuranceCards(patientId);
        // Blocks until the read has finished, so the card is complete before the dialog is built.
        const JsonList cards = waitForTask(std::move(read));
        for (const QJsonObject& listed : cards) {
            if (dev::DemoStore::idText(listed.value(u"id")) == id)
                card = listed;
        }
        // Stops before the dialog is shown. With an empty card the form would open as if for a new
        // one, and the edit test would go on with the wrong form.
        ASSERT_TRUE(card.has_value()) << "no card " << id.toStdString();
    }
    whileAlive(on.window, showInsuranceCardFormDialog(on.window, patientId, card), [](FormDialogEnd) {});
    auto* insurer = peopleShownPart<AppSelectField>(
        QStringLiteral("insuranceCardFormDialog"), QStringLiteral("insuranceCardInsurer"));
    // The option waited for is the one insuranceCardFields selects next. A select that never
    // appeared makes the expectation fail through the null test and is not touched further.
    EXPECT_TRUE(insurer && waitUntil([insurer] {
        return peopleSelectOffers(insurer, QStringLiteral("Sorriso Pleno Saúde"));
    })) << "the insurers never came";
}

// The insurer is chosen by name and stored as the number 402. The card number is text with its
// spaces kept, and the long unusual one shows that leading zeros are not lost to a conversion into
// a number. The validity is entered through a date input, with its slashes, and not as bare
// digits.
QList<RoundTripField> insuranceCardFields(bool editing)
{
    QList<RoundTripField> fields {
        { .name = "insuranceCardInsurer",
            .input = RoundTripInput::select,
            .typed = "Sorriso Pleno Saúde",
            .key = "health_insurer_id",
            .stored = 402 },
        { .name = "insuranceCardNumber",
            .typed = "4343 5353 6363 7",
            .key = "card_number",
            .stored = "4343 5353 6363 7",
            .unusual = "0000000000000000000012345",
            .unusualShown = "0000000000000000000012345" },
        { .name = "insuranceCardPlan",
            .typed = "Essencial Ônix",
            .key = "plan_name",
            .stored = "Essencial Ônix",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "insuranceCardValidity",
            .input = RoundTripInput::date,
            .typed = "31/12/2027",
            .key = "valid_until",
            .stored = "2027-12-31",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
    };
    // The active flag belongs to the edit table only. A card without the key is shown as active,
    // so the undefined value pairs with "sim".
    if (editing)
        fields.append({ .name = "insuranceCardActive",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "is_active",
            .stored = false,
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "sim" });
    return fields;
}

// A guide is edited from its appointment, as the service answers it for the appointment.
void openTissGuide(const RoundTripHost& on, const QString& id)
{
    // The stored guide is used for one thing, the id of its appointment. The dialog receives the
    // guide that the API returns for that appointment.
    const std::optional<QJsonObject> stored = on.store.find(QStringLiteral("tiss_guides"), id);
    ASSERT_TRUE(stored.has_value());
    const QString appointmentId = dev::DemoStore::idText(stored->value(u"appointment_id"));
    QCoro::Task<std::optional<QJsonObject>> read = readProvider(tissApiProvider).getAppointmentTissGuide(appointmentId);
    const std::optional<QJsonObject> guide = waitForTask(std::move(read));
    // The API may answer with no guide, and the dialog is given the value itself rather than the
    // optional, so an empty answer has to end the function here.
    ASSERT_TRUE(guide.has_value());
    whileAlive(
        on.window, showTissGuideDialog(on.window, appointmentId, *guide, false), [](const TissGuideDialogEnd&) {});
}

QList<RoundTripField> tissGuideFields()
{
    // Builds the entry of a date field. The typed text is day first and the stored text is ISO, so
    // "05/01/2027" must be stored as "2027-01-05". That day and month could be swapped and still
    // form a valid date, which is what makes it a useful example. The unusual value and its shown
    // text are passed separately because they differ in the same way: "2099-12-31" is shown as
    // "31/12/2099".
    const auto date = [](const char* name, const char* typed, const char* key, const char* stored, QJsonValue unusual,
                          const char* unusualShown) {
        return RoundTripField { .name = name,
            .input = RoundTripInput::date,
            .typed = typed,
            .key = key,
            .stored = stored,
            .unusual = unusual,
            .unusualShown = unusualShown };
    };
    // Care type and care character are picked by their labels and stored as codes in text form,
    // "23" and "2", not as numbers. Password, token and card number are text as well: their long
    // or zero-led unusual values would be changed by any conversion into a number.
    return {
        { .name = "tissGuidePassword",
            .typed = "SENHA-Ç2027",
            .key = "authorization_password",
            .stored = "SENHA-Ç2027",
            .unusual = "12345678901234567890",
            .unusualShown = "12345678901234567890" },
        { .name = "tissGuideOperatorNumber",
            .typed = "OP-000123456",
            .key = "operator_guide_number",
            .stored = "OP-000123456",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        date("tissGuideAuthorizationDate", "05/01/2027", "authorization_date", "2027-01-05",
            QJsonValue(QJsonValue::Undefined), ""),
        date("tissGuidePasswordValidity", "04/02/2027", "authorization_valid_until", "2027-02-04", "2099-12-31",
            "31/12/2099"),
        { .name = "tissGuideToken",
            .typed = "987654",
            .key = "validation_code",
            .stored = "987654",
            .unusual = "0000000001",
            .unusualShown = "0000000001" },
        { .name = "tissGuideCardNumber",
            .typed = "2040 6080 1010 3030 9",
            .key = "card_number",
            .stored = "2040 6080 1010 3030 9",
            .unusual = "123456789012345678901234567890",
            .unusualShown = "123456789012345678901234567890" },
        date("tissGuideCardValidity", "31/12/2027", "card_valid_until", "2027-12-31", QJsonValue(QJsonValue::Null), ""),
        { .name = "tissGuideCareType",
            .input = RoundTripInput::select,
            .typed = "Exame",
            .key = "care_type",
            .stored = "23" },
        { .name = "tissGuideCareCharacter",
            .input = RoundTripInput::select,
            .typed = "Urgência ou emergência",
            .key = "care_character",
            .stored = "2" },
        { .name = "tissGuideIndication",
            .input = RoundTripInput::textArea,
            .typed = "Dor à mastigação — avaliar ATM.",
            .key = "clinical_indication",
            .stored = "Dor à mastigação — avaliar ATM.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
    };
}

// Does the saving for the movement dialog, which is handed this function and supplies the
// submission. The parameter is taken by value on purpose: a coroutine keeps its own copy of such a
// parameter across a suspension, whereas a reference could outlive what it points to.
QCoro::Task<> sendPeopleStockMovement(StockMovementSubmission submission)
{
    const QJsonObject payload = submission.payload;
    // Awaited so that the task ends after the service has answered. An error thrown by the call
    // passes on to whoever awaits this task.
    const QJsonObject answer = co_await readProvider(stockApiProvider).createStockMovement(payload);
    Q_UNUSED(answer);
}

// A purchase entered into an item makes a new lot, which is then edited as the item's lots list it.
void openStockEntry(const RoundTripHost& on, const QString& id)
{
    // With an id there is a lot to edit, and that is done in the lot's own dialog. This is why the
    // table entry names a second form and a second save button for editing.
    if (!id.isEmpty()) {
        openStockLot(on, id);
        return;
    }
    StockMovementInputs inputs;
    // The entry goes into item si1, which has to be in the store, as the result is dereferenced at
    // once.
    inputs.item = *on.store.find(QStringLiteral("stock_items"), QStringLiteral("si1"));
    // The store keeps the lots of all items together, so those of other items are filtered out
    // before the dialog gets them.
    for (const QJsonValue& lot : on.store.all(QStringLiteral("stock_lots"))) {
        if (lot.toObject().value(u"item_id").toString() == u"si1")
            inputs.lots.append(lot.toObject());
    }
    for (const QJsonValue& location : on.store.all(QStringLiteral("stock_locations")))
        inputs.locations.append(location.toObject());
    // The dialog starts as an incoming movement, the kind that can bring in a new lot with the
    // fields listed in stockEntryFields.
    inputs.initialType = QStringLiteral("in");
    // Takes the first location in the list. QList::value gives an empty object for an empty list,
    // where indexing would be out of range.
    inputs.initialLocationId = dev::DemoStore::idText(inputs.locations.value(0).value(u"id"));
    // The function that saves is passed in along with the inputs, so the save button of the dialog
    // leads to sendPeopleStockMovement and through it to the API.
    whileAlive(on.window, showStockMovementDialog(on.window, std::move(inputs), sendPeopleStockMovement),
        [](StockMovementOutcome) {});
    // The reason is the movement's, not the lot's: typed here, as every entry asks for one.
    auto* reason
        = peopleShownPart<QLineEdit>(QStringLiteral("stockMovementDialog"), QStringLiteral("stockMovementReason"));
    // Typing needs a real widget, so a dialog that did not open ends the function here with a
    // failure.
    ASSERT_NE(reason, nullptr);
    type(reason, QStringLiteral("Compra do mês"));
}

// The entry's fields are the lot's, named apart in the movement form, and the quantity it brings in.
QList<RoundTripField> stockEntryFields()
{
    // Maps the widget name in the lot dialog to the one in the movement dialog. It must cover
    // every entry of stockLotFields: a name missing here gives an empty text, and the field could
    // then not be found by name.
    static const QHash<QString, QString> entryNames { { "stockLotNumber", "stockMovementEntryLot" },
        { "stockLotCost", "stockMovementCost" }, { "supplierAutocompleteEdit", "stockMovementSupplier" },
        { "stockLotBrand", "stockMovementBrand" }, { "stockLotExpiry", "stockMovementExpiry" },
        { "stockLotBarcode", "stockMovementBarcode" } };
    QList<RoundTripField> fields;
    // Taken by value because each copy is changed before it goes into the new list.
    for (RoundTripField field : stockLotFields()) {
        // The original name is saved before it is overwritten on the next line, which then uses it
        // for the lookup. For the cost, editName is "stockLotCost" and name becomes
        // "stockMovementCost". In the other order the lookup would be made with an empty name.
        field.editName = field.name;
        field.name = entryNames.value(field.editName);
        fields.append(field);
    }
    // The quantity is part of the movement form and has no counterpart in the lot table, so it is
    // marked for creation only and gets no edit name.
    fields.append(
        { .name = "stockMovementQuantity", .typed = "12", .key = "quantity", .stored = 12, .creatingOnly = true });
    return fields;
}

// A weekly series: each occurrence is stored as one appointment, the first of them edited as any other.
QList<RoundTripField> appointmentSeriesFields()
{
    // Starts from the table of a new appointment, so the first occurrence is checked for the same
    // values as a single one. The status is left out for the same reason as there.
    QList<RoundTripField> fields = appointmentFields(true);
    // An occurrence keeps no pattern of its own: the series is checked apart, in appointmentSeriesStored.
    fields.append({ .name = "appointmentRepeat",
        .input = RoundTripInput::check,
        .typed = "sim",
        .key = "recurrence",
        .stored = QJsonValue(QJsonValue::Undefined),
        .creatingOnly = true });
    // Comes after the repeat check, which has to be on before this field is shown. The 4 typed
    // here is the number appointmentSeriesStored counts at its end, so the two have to change
    // together.
    fields.append({ .name = "appointmentRecurrenceCount",
        .typed = "4",
        .key = "recurrence_count",
        .stored = QJsonValue(QJsonValue::Undefined),
        .creatingOnly = true,
        .revealed = true });
    return fields;
}

// Four appointments a week apart, one series, each holding what the first holds.
void appointmentSeriesStored(const dev::DemoStore& store, const QString& id)
{
    // The id is that of the first occurrence, and everything else is found through the group it
    // names.
    const std::optional<QJsonObject> first = store.find(QStringLiteral("appointments"), id);
    ASSERT_TRUE(first.has_value());
    const QJsonValue group = first->value(u"recurrence_group_id");
    // Guards the loop below. If the first appointment had no group, its value would be undefined
    // and would equal the missing group of every ordinary appointment, so unrelated records would
    // be counted as the series.
    ASSERT_TRUE(group.isString() && !group.toString().isEmpty()) << "the first occurrence names no series";
    // The keys in which occurrences may differ. They are removed from both sides before the
    // comparison, so any other key, the group id included, has to be equal.
    const QStringList own { "id", "starts_at", "ends_at", "created_at", "updated_at" };
    const QDateTime start = QDateTime::fromString(first->value(u"starts_at").toString(), Qt::ISODate);
    // Serves as the total and as the position of the current occurrence, from which its expected
    // date is worked out.
    int count = 0;
    // The check relies on the store giving the occurrences in date order, starting with the first.
    // In another order the expected distance of seven days per position would not fit.
    for (const QJsonValue& value : store.all(QStringLiteral("appointments"))) {
        QJsonObject occurrence = value.toObject();
        if (occurrence.value(u"recurrence_group_id") != group)
            continue;
        const QDateTime at = QDateTime::fromString(occurrence.value(u"starts_at").toString(), Qt::ISODate);
        // For the four occurrences the expected distances from the first are 0, 7, 14 and 21 days.
        // They are all measured from the first, so one shifted occurrence does not move the
        // expectation for those after it. daysTo counts days between dates and leaves the time of
        // day out.
        EXPECT_EQ(start.daysTo(at), 7 * count) << "occurrence " << count << " is a week after the one before";
        // A fresh copy is made for each occurrence because keys are removed from it below. The
        // first occurrence is also compared with itself, which passes and keeps the count right.
        QJsonObject expected = *first;
        for (const QString& key : own) {
            occurrence.remove(key);
            expected.remove(key);
        }
        EXPECT_EQ(occurrence, expected) << "occurrence " << count << " holds what the first holds";
        ++count;
    }
    // Catches a series that is too short or too long, which the loop alone would not: with fewer
    // occurrences it would simply run fewer times.
    EXPECT_EQ(count, 4) << "the series holds as many appointments as typed";
}

// A kit is edited in the item form as a kit, with the clinic's stocks, places, categories and units.
void openStockKit(const RoundTripHost& on, const QString& id)
{
    const StockRegisterApi& registers = readProvider(stockRegisterApiProvider);
    StockItemFormInputs inputs;
    // Set for the same item form that plain stock items use; this flag is what makes it the form
    // of a kit.
    inputs.isKit = true;
    // The four lists are read one after another, each waited for in full, so that the form is
    // built with complete choices. This is why, unlike the patient form, nothing has to be waited
    // for after it is shown. The category picked in stockKitFields has to be among those read
    // here.
    inputs.categories = waitForTask(registers.getStockCategories());
    inputs.units = waitForTask(registers.getStockUnits());
    inputs.locations = waitForTask(registers.getStockLocations());
    inputs.physicalLocations = waitForTask(registers.getStockPhysicalLocations());
    // The kit itself is taken straight from the store, as an optional. The single table entry that
    // uses this function names a record, si12.
    inputs.item = on.store.find(QStringLiteral("stock_items"), id);
    whileAlive(on.window, showStockItemFormDialog(on.window, std::move(inputs)), [](bool) {});
}

// A kit saves once its composition has come, as a user sees its components listed first.
bool stockKitSettled(QWidget* form)
{
    // Found by its type and not by an object name. It is null while the form has no such section,
    // which counts as not settled below.
    const auto* section = form->findChild<StockKitCompositionSection*>();
    // Saving earlier would send a composition that has not been read yet. Since a save writes the
    // composition whole, the kit must have its components before the button is pressed.
    return section && section->status() == StockKitCompositionSection::Status::ready;
}

QList<RoundTripField> stockKitFields()
{
    // The price is typed as cents, so "89900" is 899.00. The two number fields show the difference
    // between nothing and zero: a null price is a blank field, while a minimum quantity of 0 is
    // shown as "0".
    return {
        { .name = "stockItemName",
            .typed = "Kit clareamento Ômega",
            .key = "name",
            .stored = "Kit clareamento Ômega",
            .unusual = peopleLongName,
            .unusualShown = peopleLongName },
        { .name = "stockItemSalePrice",
            .typed = "89900",
            .key = "sale_price",
            .stored = 899.0,
            .shown = roundTripPeopleMoney("899,00"),
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "stockItemMinQuantity",
            .typed = "3",
            .key = "min_quantity",
            .stored = 3,
            .unusual = 0,
            .unusualShown = "0" },
        { .name = "stockItemCategory",
            .input = RoundTripInput::select,
            .typed = "Anestésicos",
            .key = "category",
            .stored = "Anestésicos" },
        { .name = "stockItemNotes",
            .input = RoundTripInput::textArea,
            .typed = "Montar na véspera.",
            .key = "notes",
            .stored = "Montar na véspera.",
            .unusual = "Montar na véspera.\n\nConferir validade — gel e seringa.",
            .unusualShown = "Montar na véspera.\n\nConferir validade — gel e seringa." },
    };
}

// An entry without a recordId creates a record, and one with it edits that record, which has to be
// in the demo data under that id. The array is filled before main runs, in the order of definition
// within this source file, so it has to stay below peopleLongName, which its tables copy. For the
// same reason the table functions may build plain values only: no QApplication and no providers
// exist yet at that point.
const RoundTripForm peopleRoundTripForms[] = {
    { .name = "patient_new",
        .collection = "patients",
        .open = openPatient,
        .formName = "patientFormDialog",
        .saveButton = "patientFormSubmit",
        .fields = patientFields(false) },
    { .name = "patient_edit",
        .collection = "patients",
        .recordId = "1",
        .open = openPatient,
        .formName = "patientFormDialog",
        .saveButton = "patientFormSubmit",
        .fields = patientFields(true) },
    { .name = "appointment_new",
        .collection = "appointments",
        .open = openAppointment,
        .formName = "appointmentFormDialog",
        .saveButton = "appointmentSubmit",
        .fields = appointmentFields(true),
        .settled = appointmentSettled,
        .askPaths = { "/v1/appointments/validate-availability" } },
    { .name = "appointment_series_new",
        .collection = "appointments",
        .open = openAppointment,
        .formName = "appointmentFormDialog",
        .saveButton = "appointmentSubmit",
        .fields = appointmentSeriesFields(),
        .settled = appointmentSettled,
        .askPaths = { "/v1/appointments/validate-availability" },
        .storedBeside = appointmentSeriesStored },
    { .name = "appointment_edit",
        .collection = "appointments",
        .recordId = "49",
        .open = openAppointment,
        .formName = "appointmentFormDialog",
        .saveButton = "appointmentSubmit",
        .fields = appointmentFields(false),
        .settled = appointmentSettled,
        .askPaths = { "/v1/appointments/validate-availability" } },
    { .name = "supplier_new",
        .collection = "suppliers",
        .open = openSupplier,
        .formName = "supplierFormDialog",
        .saveButton = "supplierSave",
        .fields = supplierFields() },
    { .name = "supplier_edit",
        .collection = "suppliers",
        .recordId = "su1",
        .open = openSupplier,
        .formName = "supplierFormDialog",
        .saveButton = "supplierSave",
        .fields = supplierFields() },
    { .name = "insurer_new",
        .collection = "health_insurers",
        .open = openInsurer,
        .formName = "healthInsurerFormDialog",
        .saveButton = "healthInsurerSave",
        .fields = insurerFields() },
    { .name = "insurer_edit",
        .collection = "health_insurers",
        .recordId = "401",
        .open = openInsurer,
        .formName = "healthInsurerFormDialog",
        .saveButton = "healthInsurerSave",
        .fields = insurerFields() },
    { .name = "stock_lot_edit",
        .collection = "stock_lots",
        .recordId = "lt2",
        .open = openStockLot,
        .formName = "stockLotEditDialog",
        .saveButton = "stockLotSave",
        .fields = stockLotFields() },
    { .name = "stock_kit_edit",
        .collection = "stock_items",
        .recordId = "si12",
        .open = openStockKit,
        .formName = "stockItemFormDialog",
        .saveButton = "stockItemSave",
        .fields = stockKitFields(),
        .settled = stockKitSettled,
        // Every save writes the kit's composition whole, one upsert per component, by design: the kit's
        // own record is what is compared here.
        .askPaths = { "/v1/stock/items/si12/kit-components" } },
    { .name = "stock_entry_new_lot",
        .collection = "stock_lots",
        .open = openStockEntry,
        .formName = "stockMovementDialog",
        .editFormName = "stockLotEditDialog",
        .saveButton = "stockMovementSubmit",
        .editSaveButton = "stockLotSave",
        .fields = stockEntryFields() },
    { .name = "insurance_card_new",
        .collection = "insurance_cards",
        .open = openInsuranceCard,
        .formName = "insuranceCardFormDialog",
        .saveButton = "insuranceCardSave",
        .fields = insuranceCardFields(false) },
    { .name = "insurance_card_edit",
        .collection = "insurance_cards",
        .recordId = "cc6",
        .open = openInsuranceCard,
        .formName = "insuranceCardFormDialog",
        .saveButton = "insuranceCardSave",
        .fields = insuranceCardFields(true) },
    { .name = "tiss_guide_edit",
        .collection = "tiss_guides",
        .recordId = "tg4",
        .open = openTissGuide,
        .formName = "tissGuideDialog",
        .saveButton = "tissGuideSave",
        .fields = tissGuideFields() },
};

// The postcode lookups go to the development service's own postcode routes.
class PeopleRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
protected:
    void SetUp() override
    {
        // Has to come first, since the scope and the service used below belong to the base
        // fixture.
        FormRoundTripTest::SetUp();
        // The override is put in place before the test body runs, and so before a form can read
        // the provider. Forms with a postcode field then get their answers from the local service,
        // and the tests do not depend on a public postcode site or on a network.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            // A copy of the service's address, of which setPath replaces the path and leaves
            // scheme, host and port as they are. The fallback gets its own copy, so the two routes
            // stay apart.
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            // The lookup uses the HTTP client of the same scope, and so the one the test has set
            // up, instead of creating its own.
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
    }
};

} // namespace

// One body for all entries: what differs between the forms is in the table and in the functions it
// points to, so a new form needs no new test code.
TEST_P(PeopleRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The entry's name becomes the last part of the test's name, as in
// "People/PeopleRoundTrips.StoresWhatWasTypedAndKeepsItUntouched/patient_new", which allows a
// single form to be run by filter. GoogleTest requires these names to be unique and made of ASCII
// letters, digits and underscores, so an entry must not be named with a dash or a space.
INSTANTIATE_TEST_SUITE_P(People, PeopleRoundTrips, ::testing::ValuesIn(peopleRoundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
