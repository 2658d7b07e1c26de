// The round trip of the forms of a patient's record: certificates, prescriptions and exam requests (see
// form_round_trip.h). A new form is a new entry.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/documents/models/prescription_composer_mode.h"
#include "features/patient_documents/widgets/certificate_form_dialog.h"
#include "features/patient_documents_panel/patient_documents_panel.h"
#include "features/patient_documents_panel/widgets/document_signing.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"
#include "features/post_visit/widgets/prescription_edit_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

// Named apart: the test programs compile their files together, and the other round-trip tables have helpers
// of their own.
namespace record_round_trip {

namespace {

// Accents and letters past plain ASCII, so a step that narrows the text would change it. It is
// both the certificate's spaced reason and the name of the first unusual medication.
const QString recordLongText = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

const QJsonValue absent = QJsonValue(QJsonValue::Undefined);

// The first demo patient's certificate, or a new one for her; the day is the clinic's (the tests' own).
void openCertificate(const RoundTripHost& on, const QString& id)
{
    // Stays empty when no id is given, which is how the dialog is asked for a new certificate. An
    // id the store does not find leaves it empty too, so an entry's recordId has to exist in the
    // demo data.
    std::optional<QJsonObject> certificate;
    if (!id.isEmpty())
        certificate = on.store.find(QStringLiteral("patient_certificates"), id);
    const QDate today = readProvider(clinicClockProvider).today();
    // The patient is fixed to "1", the same value certificate_new expects under patient_id; change
    // both together.
    auto* dialog = new CertificateFormDialog(on.window, QStringLiteral("1"), std::move(certificate), today);
    // The dialog's answer is dropped, since these entries describe what ends up in the collection
    // and not what the dialog returns.
    whileAlive(on.window, runAppDialog(dialog, CertificateFormDialog::dialogKey), [](std::optional<QVariant>) {});
}

QList<RoundTripField> certificateFields()
{
    // Two spaces on both sides, expected back in the field exactly as stored: a form that trimmed
    // the reason while loading it would show something else.
    const QString spacedReason = QStringLiteral("  ") + recordLongText + QStringLiteral("  ");
    // What is typed and what is stored differ by field. The label "Laudo" becomes the code
    // "laudo"; 10/12/2026 is read day first and becomes "2026-12-10", the 10th of December; the
    // text "15" becomes the number 15. On the unusual side, a kind or a date the form cannot show
    // leaves the field blank, while a validity of 0 shows as "1", so the value shown is not the
    // value in the record. The new and the edited certificate share this list.
    return {
        { .name = "certificateKind",
            .input = RoundTripInput::select,
            .typed = "Laudo",
            .key = "certificate_type",
            .stored = "laudo",
            // A kind of an older version, which the form cannot offer, stays.
            .unusual = "licenca_maternidade",
            .unusualShown = "" },
        { .name = "certificateDate",
            .input = RoundTripInput::date,
            .typed = "10/12/2026",
            .key = "issue_date",
            .stored = "2026-12-10",
            .unusual = "dezembro de 2026",
            .unusualShown = "" },
        { .name = "certificateValidity",
            .typed = "15",
            .key = "validity_days",
            .stored = 15,
            .unusual = 0,
            .unusualShown = "1" },
        { .name = "certificateReason",
            .input = RoundTripInput::textArea,
            .typed = "Afastamento por 15 dias — pós-operatório de cirurgia ortognática. CID Z48.8",
            .key = "reason",
            .stored = "Afastamento por 15 dias — pós-operatório de cirurgia ortognática. CID Z48.8",
            .unusual = spacedReason,
            .unusualShown = spacedReason },
    };
}

// The patient's documents of one kind, written in the composer and generated without a signature (asked as the
// user answers it, "Não assinar"); the preview that follows is closed.
void openDocuments(const RoundTripHost& on, const QString& kind)
{
    // The same patient twice: patientId as text, and the id inside the patient's own data as a
    // number. The text form is the one storedFromOpening expects ("3") for documents and exam
    // requests.
    PatientDocumentsPanelInputs inputs;
    inputs.patientId = QStringLiteral("3");
    inputs.patient = { { "id", 3 }, { "full_name", "Ana Beatriz Souza" }, { "email", "ana.souza3@exemplo.com.br" },
        { "whatsapp", "(11) 98211-1633" } };
    inputs.canCreate = true;
    inputs.kind = kind;
    // The cast gives access to isLoading(), which the wait below needs.
    auto* panel = qobject_cast<PatientDocumentsPanel*>(createPatientDocumentsPanel(std::move(inputs), nullptr));
    on.show(panel);
    // Its tags and lists come together; a user picks once they show.
    EXPECT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
    // Queued before anything is generated, because the question comes up later, when the
    // composer's button is pressed. The choice travels as an int inside the QVariant, so SignPath
    // is converted by hand.
    readProvider(modalAnswersProvider).answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignPath::none)));
}

QList<RoundTripField> documentFields()
{
    // The two picked fields are chosen by label and stored by id, in different shapes: "Dra. Carla
    // Mendes" gives the number 3, while the tag "Pós-procedimento" gives an array holding the text
    // "5522". Both ids come from the demo data, so renaming or renumbering there breaks this list.
    return {
        { .name = "documentTitleField",
            .typed = "Declaração de acompanhante — Ênio Müller",
            .key = "title",
            .stored = "Declaração de acompanhante — Ênio Müller" },
        { .name = "documentProfessionalField",
            .input = RoundTripInput::select,
            .typed = "Dra. Carla Mendes",
            .key = "professional_user_id",
            .stored = 3 },
        { .name = "documentBodyEditor",
            .input = RoundTripInput::textArea,
            .typed = "Declaro que Ana Beatriz Souza esteve acompanhada de Ênio Müller das 14h às 15h30.",
            .key = "body",
            .stored = "Declaro que Ana Beatriz Souza esteve acompanhada de Ênio Müller das 14h às 15h30." },
        { .name = "documentTagPicker",
            .input = RoundTripInput::chips,
            .typed = "Pós-procedimento",
            .key = "tag_ids",
            .stored = QJsonArray { "5522" } },
    };
}

// An exam request is written as a document of its own kind.
QList<RoundTripField> examRequestFields()
{
    return {
        { .name = "documentTitleField",
            .typed = "Hemograma completo e glicemia — jejum de 8h",
            .key = "title",
            .stored = "Hemograma completo e glicemia — jejum de 8h" },
        { .name = "documentBodyEditor",
            .input = RoundTripInput::textArea,
            .typed = "Solicito hemograma completo, glicemia em jejum e TSH. Indicação: check-up anual (CID Z00.0).",
            .key = "body",
            .stored = "Solicito hemograma completo, glicemia em jejum e TSH. Indicação: check-up anual (CID Z00.0)." },
    };
}

// A prescription with its medications, one line filled after the other, in the medication composer the user
// last chose; a simple prescription, not signed.
void openPrescriptions(const RoundTripHost& on, const QString&)
{
    (void)readProvider(preferencesProvider)
        .setValue(prescriptionComposerModeKey, prescriptionComposerModeName(PrescriptionComposerMode::assisted));
    // Both questions of this flow use the same dialog key, so the order of the calls matters: this
    // false answers the first one (a simple prescription), and openDocuments then queues
    // SignPath::none for the signature. Swapped, the answers would reach the wrong questions.
    readProvider(modalAnswersProvider).answerNext(AppChoiceDialog::dialogKey, QVariant(false));
    openDocuments(on, QStringLiteral("prescricao"));
}

// The fields of one medication, with the texts in the order name, dosage, quantity, frequency,
// route, notes. The widget names carry no index, so both lines use the same ones; the index
// appears in the stored key alone.
QList<RoundTripField> prescriptionLine(int index, const std::array<const char*, 6>& texts)
{
    // Read in parallel with keys and texts by position: a new field goes into all three at the
    // same place, and the 6 in the signature and in the loop grows with them.
    static const char* const names[] { "medicationName", "medicationDosage", "medicationQuantity",
        "medicationFrequency", "medicationRoute", "medicationNotes" };
    static const char* const keys[] { "name", "dosage", "quantity", "frequency", "route", "notes" };
    QList<RoundTripField> fields;
    for (int field = 0; field < 6; ++field) {
        // The texts hold accents ("21 cápsulas"), so they are decoded as UTF-8; the names and keys
        // are plain ASCII, for which Latin-1 is enough.
        const QString text = QString::fromUtf8(texts[field]);
        // For index 1 and field 1 this gives the widget medicationDosage, the key
        // "medications.1.dosage" and the text "1g", typed and stored alike.
        fields.append({ .name = QString::fromLatin1(names[field]),
            .typed = text,
            .key = QStringLiteral("medications.%1.%2").arg(index).arg(QLatin1String(keys[field])),
            .stored = text,
            .revealed = true });
    }
    return fields;
}

QList<RoundTripField> prescriptionFields()
{
    QList<RoundTripField> fields { { .name = "documentTitleField",
        .typed = "Pós-operatório — extração do 38",
        .key = "title",
        .stored = "Pós-operatório — extração do 38" } };
    fields += prescriptionLine(
        0, { "Amoxicilina", "500mg", "21 cápsulas", "1 cápsula de 8/8h por 7 dias", "via oral", "após as refeições" });
    // A press has nothing typed or stored; it moves the composer on to the next medication. It has
    // to stand between the two lines: without it the second line's texts would go into the widgets
    // that still hold the first.
    fields.append({ .name = "prescriptionFormNext", .input = RoundTripInput::press, .revealed = true });
    fields += prescriptionLine(1,
        { "Dipirona sódica", "1g", "10 comprimidos", "1 comprimido de 6/6h se dor", "via oral", "não exceder 4g/dia" });
    return fields;
}

// A prescription the post-visit reopens: its medications as the post-visit hands them over ("items").
void openPostVisitPrescription(const RoundTripHost& on, const QString& id)
{
    // A record that is not found becomes an empty object, and the dialog then opens without
    // medications.
    QJsonObject prescription = on.store.find(QStringLiteral("prescriptions"), id).value_or(QJsonObject());
    // Added to a local copy, beside "medications", so the stored record does not change by being
    // opened.
    prescription.insert(QStringLiteral("items"), prescription.value(u"medications"));
    const QString patient = dev::DemoStore::idText(prescription.value(u"patient_id"));
    whileAlive(on.window, editPostVisitPrescription(on.window, patient, prescription), [](FormDialogEnd) {});
}

// The first line edited; the second and what the dialog has no field for (the route, the duration) stay.
QList<RoundTripField> postVisitPrescriptionFields()
{
    // The keys all point at medications.0. No field has an unusual value of its own here, because
    // the entry replaces the whole list through unusualRecord.
    return {
        { .name = "prescription_name",
            .typed = "Amoxicilina + clavulanato",
            .key = "medications.0.name",
            .stored = "Amoxicilina + clavulanato" },
        { .name = "prescription_dosage",
            .typed = "875 mg comprimido",
            .key = "medications.0.dosage",
            .stored = "875 mg comprimido" },
        { .name = "prescription_frequency",
            .typed = "1 comprimido de 12/12h",
            .key = "medications.0.frequency",
            .stored = "1 comprimido de 12/12h" },
        { .name = "prescription_quantity",
            .typed = "14 comprimidos",
            .key = "medications.0.quantity",
            .stored = "14 comprimidos" },
        { .name = "prescription_notes",
            .typed = "Tomar após o café — não interromper",
            .key = "medications.0.notes",
            .stored = "Tomar após o café — não interromper" },
    };
}

// Lines as an older version or the assistant left them: spaces kept, keys missing, keys of their own.
QJsonArray unusualMedications()
{
    // The first line has no frequency, quantity, route or notes at all, while the second has an
    // empty frequency and no dosage. A missing key and an empty text are different in JSON, so a
    // form that wrote "" for what it did not find would alter the record. "controlled" is a
    // boolean, which must not come back as text.
    return {
        QJsonObject { { "name", recordLongText }, { "dosage", "  500 mg  " }, { "why", "Citado na consulta." },
            { "origin", "consulta" }, { "controlled", true } },
        QJsonObject { { "name", "Colírio" }, { "frequency", "" }, { "duration", "por 30 dias" } },
    };
}

// Built at program start, in the order the file defines things: recordLongText has to stay above
// it, since the field lists read it. An entry with a recordId opens that stored record; the others
// start from nothing. The composer entries ignore the id they are handed. storedFromOpening holds
// what no field types, such as the patient, or the type "common" that follows from the false
// queued in openPrescriptions.
const RoundTripForm roundTripRecordForms[] = {
    { .name = "exam_request_new",
        .collection = "documents",
        .open = [](const RoundTripHost& on, const QString&) { openDocuments(on, QStringLiteral("exames")); },
        .formName = "documentComposer",
        .saveButton = "composerGenerate",
        .createsOnly = true,
        .staysOpen = true,
        .storedFromOpening = { { "patient_id", "3" }, { "status", "draft" } },
        .fields = examRequestFields() },
    { .name = "prescription_new",
        .collection = "prescriptions",
        .open = openPrescriptions,
        .formName = "documentComposer",
        .saveButton = "composerGenerate",
        .createsOnly = true,
        .staysOpen = true,
        .storedFromOpening = { { "type", "common" } },
        .fields = prescriptionFields() },
    { .name = "document_new",
        .collection = "documents",
        .open = [](const RoundTripHost& on, const QString&) { openDocuments(on, QStringLiteral("outros")); },
        .formName = "documentComposer",
        .saveButton = "composerGenerate",
        .createsOnly = true,
        .staysOpen = true,
        .storedFromOpening = { { "patient_id", "3" }, { "status", "draft" } },
        .fields = documentFields() },
    { .name = "prescription_edit",
        .collection = "prescriptions",
        .recordId = "1",
        .open = openPostVisitPrescription,
        .formName = "postVisitPrescriptionEdit",
        .saveButton = "prescriptionSave",
        .fields = postVisitPrescriptionFields(),
        .unusualRecord = { { "medications", unusualMedications() } } },
    { .name = "certificate_new",
        .collection = "patient_certificates",
        .open = openCertificate,
        .formName = "certificateFormDialog",
        .saveButton = "certificateSave",
        .storedFromOpening = { { "patient_id", "1" } },
        .fields = certificateFields() },
    { .name = "certificate_edit",
        .collection = "patient_certificates",
        .recordId = "5451",
        .open = openCertificate,
        .formName = "certificateFormDialog",
        .saveButton = "certificateSave",
        .fields = certificateFields() },
};

// WithParamInterface adds the parameter to a fixture that already is a test; TestWithParam would
// bring in a second ::testing::Test base.
class RecordRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

TEST_P(RecordRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The entry's name ends the test's name, as in
// Record/RecordRoundTrips.StoresWhatWasTypedAndKeepsItUntouched/prescription_edit, and can be used
// in a filter. GoogleTest wants these names unique and made of ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Record, RecordRoundTrips, ::testing::ValuesIn(roundTripRecordForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace record_round_trip

} // namespace oravela::tests
