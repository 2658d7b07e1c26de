// The round trip of the forms of a patient's record: certificates, prescriptions and exam requests (see
// form_round_trip.h). A new form is a new entry.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/patient_documents/widgets/certificate_form_dialog.h"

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

const QString recordLongText = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

const QJsonValue absent = QJsonValue(QJsonValue::Undefined);

// The first demo patient's certificate, or a new one for her; the day is the clinic's (the tests' own).
void openCertificate(const RoundTripHost& on, const QString& id)
{
    std::optional<QJsonObject> certificate;
    if (!id.isEmpty())
        certificate = on.store.find(QStringLiteral("patient_certificates"), id);
    const QDate today = readProvider(clinicClockProvider).today();
    auto* dialog = new CertificateFormDialog(on.window, QStringLiteral("1"), std::move(certificate), today);
    whileAlive(on.window, runAppDialog(dialog, CertificateFormDialog::dialogKey), [](std::optional<QVariant>) {});
}

QList<RoundTripField> certificateFields()
{
    const QString spacedReason = QStringLiteral("  ") + recordLongText + QStringLiteral("  ");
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

const RoundTripForm roundTripRecordForms[] = {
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

class RecordRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

TEST_P(RecordRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Record, RecordRoundTrips, ::testing::ValuesIn(roundTripRecordForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace record_round_trip

} // namespace oravela::tests
