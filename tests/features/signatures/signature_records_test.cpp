// The rules of signature requests without widgets: statuses, links, order and the lines the lists show.

#include "core/config/build_config.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/signatures/models/incoming_signature_requests.h"
#include "features/signatures/models/signature_records.h"

#include "machine_time_zone.h"
#include "service_fixture.h"

#include <QJsonArray>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs without a fixture: the calls here take JSON values and plain text and need no service,
// scope or clock.
TEST(SignatureRecordRules, StatusesAndLinks)
{
    // The same status is read for two places. The list passes "Pendente" as its fallback label and
    // true to signatureTone, the panel passes "—" and false, so a row holds two labels and two
    // tones. They differ in the last row alone, where there is no status.
    struct StatusCase
    {
        QJsonValue status;
        const char* listLabel;
        const char* panelLabel;
        SignatureTone listTone;
        SignatureTone panelTone;
        bool deletable;
    };
    // A status the labels do not know, such as "expired", is shown as it came, with the neutral
    // tone and no deletion. A missing one counts as pending in the list and can be deleted.
    const StatusCase cases[] = {
        { "pending", "Pendente", "Pendente", SignatureTone::pending, SignatureTone::pending, true },
        { "signed", "Assinado", "Assinado", SignatureTone::signed_, SignatureTone::signed_, false },
        { "refused", "Recusado", "Recusado", SignatureTone::other, SignatureTone::other, false },
        { "expired", "expired", "expired", SignatureTone::other, SignatureTone::other, false },
        { QJsonValue(), "Pendente", "—", SignatureTone::pending, SignatureTone::other, true },
    };
    for (const StatusCase& row : cases) {
        SCOPED_TRACE(row.listLabel);
        EXPECT_EQ(signatureStatusLabel(row.status, "Pendente"), QString::fromUtf8(row.listLabel));
        EXPECT_EQ(signatureStatusLabel(row.status, "—"), QString::fromUtf8(row.panelLabel));
        EXPECT_EQ(signatureTone(row.status, true), row.listTone);
        EXPECT_EQ(signatureTone(row.status, false), row.panelTone);
        QJsonObject request;
        // A null status is left out of the object, so the last row tests a request with no status
        // key at all.
        if (!row.status.isUndefined() && !row.status.isNull())
            request.insert("status", row.status);
        EXPECT_EQ(signatureDeletable(request), row.deletable);
    }
    EXPECT_EQ(completeSignatureLink("/assinar?token=x", "https://app.oravela.dev"),
        "https://app.oravela.dev/assinar?token=x");
    EXPECT_EQ(completeSignatureLink("https://outro/assinar?token=x", "https://app.oravela.dev"),
        "https://outro/assinar?token=x");
    // An empty link stays empty; it does not become the bare origin, which would look like a link
    // that works.
    EXPECT_EQ(completeSignatureLink("", "https://app.oravela.dev"), "");

    // c is 18:30 UTC and so comes before b at 14:30 UTC. a has no date and d has one that does not
    // parse; both go last, in the order they were given.
    const JsonList sorted = signaturesNewestFirst(
        { QJsonObject { { "id", "a" } }, QJsonObject { { "id", "b" }, { "created_at", "2025-03-05T14:30:00Z" } },
            QJsonObject { { "id", "c" }, { "created_at", "2025-03-05T15:30:00-03:00" } },
            QJsonObject { { "id", "d" }, { "created_at", "não é data" } } });
    QStringList order;
    for (const QJsonObject& r : sorted)
        order.append(r.value("id").toString());
    EXPECT_EQ(order, (QStringList { "c", "b", "a", "d" })) << "by instant, zones included; undated last";

    EXPECT_TRUE(signatureSourceHasBody({ { "has_body", true } }));
    // A body of nothing but spaces counts as no body.
    EXPECT_FALSE(signatureSourceHasBody({ { "body", "   " } }));
    EXPECT_TRUE(signatureSourceHasPdf(
        { { "stored_file", QJsonObject { { "mime_type", "application/pdf" }, { "status", "ready" } } } }));
    // The file type alone is not enough: a PDF whose status is still "pending" cannot be used as a
    // source.
    EXPECT_FALSE(signatureSourceHasPdf(
        { { "stored_file", QJsonObject { { "mime_type", "application/pdf" }, { "status", "pending" } } } }));
    // Carries both the original f1 and the signed s1, to show that the signed file wins for
    // opening and for the preview.
    const QJsonObject both { { "stored_file_id", "f1" }, { "stored_file", QJsonObject { { "id", "f1" } } },
        { "signed_stored_file", QJsonObject { { "id", "s1" }, { "mime_type", "application/pdf" } } } };
    EXPECT_EQ(signatureStoredFileToOpen(both), "s1") << "a signed request opens its signed PDF";
    EXPECT_EQ(signaturePreviewFile(both).value("id").toString(), "s1");
    // A request with just an external link has no stored file, and that is told by nullopt, not by
    // an empty id.
    EXPECT_EQ(signatureStoredFileToOpen({ { "document_url", "https://x" } }), std::nullopt);
}

TEST(SignatureRecordRules, TheIncomingRequestsAreMergedByInstant)
{
    // The first list is tagged as prescriptions and the second as documents, through the "_kind"
    // each merged record gets. p2 has no date and goes last.
    const JsonList merged = mergedIncomingSignatureRequests(
        { QJsonObject { { "id", "p1" }, { "created_at", "2025-03-05T12:00:00Z" } }, QJsonObject { { "id", "p2" } } },
        { QJsonObject { { "id", "d1" }, { "created_at", "2025-03-05T10:00:00-03:00" } } });
    QStringList order;
    for (const QJsonObject& r : merged)
        order.append(r.value("id").toString() + u':' + r.value("_kind").toString());
    // 10:00 at UTC−3 is 13:00 UTC: later than 12:00 UTC though its text sorts first.
    EXPECT_EQ(order, (QStringList { "d1:document", "p1:prescription", "p2:prescription" }));
    EXPECT_EQ(incomingSignatureSentence({ { "document_label", "a receita" }, { "patient_name", "Ana" } }),
        "Pediu sua assinatura em a receita do paciente Ana.");
    EXPECT_EQ(incomingSignatureSentence({ { "patient_name", "" } }), "Pediu sua assinatura em o documento.");
    EXPECT_EQ(incomingSignatureQuestion({}),
        "Você vai assinar o documento do paciente  com o seu certificado. A assinatura é sua responsabilidade.");
    EXPECT_EQ(incomingSignatureRequester({}), "Colaborador");
    // A blank label or name counts as none.
    EXPECT_EQ(incomingSignatureSentence({ { "document_label", "  " } }), "Pediu sua assinatura em o documento.");
    EXPECT_EQ(incomingSignatureQuestion({ { "document_label", "" }, { "patient_name", "Ana" } }),
        "Você vai assinar o documento do paciente Ana com o seu certificado. A assinatura é sua responsabilidade.");
    EXPECT_EQ(incomingSignatureRequester({ { "requester", QJsonObject { { "name", "" } } } }), "Colaborador");
}

class SignatureLinesTest : public ServiceTest
{
};

TEST_F(SignatureLinesTest, DatesAreTheClinicsAndThePublicPageUsesTheViewersClock)
{
    ClinicClock& clock = readProvider(clinicClockProvider);
    // The offset is in minutes, so -180 is UTC−3. It has to be set before the lines below are
    // made, since their times follow from it.
    clock.setOffsetMinutes(-180);
    // 02:30 UTC on the 6th is still the 5th at 23:30 in the clinic.
    const QJsonObject pending { { "status", "pending" }, { "created_at", "2025-03-06T02:30:00Z" },
        { "patient", QJsonObject { { "full_name", "Ana Lima" } } } };
    EXPECT_EQ(signatureListSubtitle(pending, clock), "Ana Lima · Status: Pendente · 05/03/2025 23:30");
    EXPECT_EQ(patientSignatureHistoryLine(pending, clock), "Pendente · enviado em 05/03/2025 23:30");
    // Parts without a value are left out together with their separators: no name, no date and no
    // stray "·".
    EXPECT_EQ(signatureListSubtitle({ { "status", "refused" } }, clock), "Status: Recusado");
    // Once signed, the line gives the trimmed signer's name and signed_at, 12:00 UTC shown as
    // 09:00, and created_at is no longer used.
    const QJsonObject signedOne { { "status", "signed" }, { "signatory_name", "  Ana Lima " },
        { "signed_at", "2025-03-07T12:00:00Z" }, { "created_at", "2025-03-06T02:30:00Z" } };
    EXPECT_EQ(patientSignatureHistoryLine(signedOne, clock), "Assinado · por Ana Lima · em 07/03/2025 09:00");
    // Signed but without signer and signing date, the line falls back to the date of sending.
    EXPECT_EQ(patientSignatureHistoryLine({ { "status", "signed" }, { "created_at", "2025-03-06T02:30:00Z" } }, clock),
        "Assinado · enviado em 05/03/2025 23:30");
    EXPECT_EQ(patientSignatureHistoryLine({}, clock), "—");

    // The public page goes by the machine's zone. Lisbon is on UTC in early March, so 12:00 stays
    // 12:00, where the clinic's offset would give 09:00.
    const MachineTimeZone lisbon("Europe/Lisbon");
    EXPECT_EQ(publicSignedAtText("2025-03-07T12:00:00Z"), "7 de mar. de 2025 12:00");
    // Text that is not a date is shown as it came; null and blank give a dash.
    EXPECT_EQ(publicSignedAtText("ontem"), "ontem");
    EXPECT_EQ(publicSignedAtText(QJsonValue()), "—");
    EXPECT_EQ(publicSignedAtText(" "), "—");
}

} // namespace
