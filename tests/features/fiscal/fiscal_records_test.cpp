// The fiscal records read from the service and written back: invoices, status and readiness, certificates,
// profiles, the card menus, the period filter and the invoice texts.

#include "core/time/clinic_clock.h"
#include "features/fiscal/models/fiscal_certificate_look.h"
#include "features/fiscal/models/fiscal_config_rules.h"
#include "features/fiscal/models/fiscal_json.h"
#include "features/fiscal/models/fiscal_settings.h"
#include "features/fiscal/models/fiscal_status.h"
#include "features/fiscal/models/nfse_card_actions.h"
#include "features/fiscal/models/nfse_emit_prefill.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/models/nfse_invoice_texts.h"
#include "features/fiscal/models/nfse_period.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The fixed present of the checks on status and certificates. They pass it in as a parameter, so
// their results do not move with the machine's clock. It is in UTC, like the instants built from
// it.
const QDateTime fiscalNow(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);

// The date is a QJsonValue so that a row can give a full instant, a day alone, an empty text or
// garbage. The expired flag is off unless asked for, which leaves the date to decide.
QJsonObject fiscalCertificate(const QJsonValue& validUntil, bool expired = false)
{
    return QJsonObject { { "cn", "CLINICA" }, { "valid_until", validUntil }, { "expired", expired } };
}

// For a UTC instant Qt writes the ending Z, as in 2026-12-16T14:30:00Z, so the text reads back as
// the same instant in whatever zone the test runs.
QString fiscalInstantText(const QDateTime& instant) { return instant.toString(Qt::ISODate); }

} // namespace

// One record holds values in mixed kinds, to show which ones are converted: the numeric id 42
// becomes the text "42", the text "1500" becomes the number 1500, and "2,5" with its comma becomes
// 2.5.
TEST(NfseInvoiceRecord, ReadsEachFieldByItsRule)
{
    const NfseInvoice invoice = NfseInvoice::fromJson(QJsonObject { { "id", 42 }, { "status", "pending_cancel" },
        { "patient_id", 7 }, { "nfse_number", 1234 }, { "amount_cents", "1500" }, { "net_amount_cents", 1425 },
        { "iss_rate", "2,5" }, { "pdf_url", "" }, { "pdf_download_url", "https://n/d.pdf" },
        { "xml_url", "https://n/x.xml" }, { "issued_at", "2026-03-05T17:30:00Z" }, { "created_at", "garbage" },
        { "patient", QJsonObject { { "full_name", "Ana" }, { "email", "a@x.br" }, { "whatsapp", 11999 } } },
        { "author", QJsonObject { { "label", "Dra. Helena" } } } });
    EXPECT_EQ(invoice.id, u"42");
    EXPECT_EQ(invoice.status, NfseStatus::pendingCancel);
    EXPECT_EQ(invoice.patientId, u"7");
    EXPECT_EQ(invoice.nfseNumber, u"1234");
    EXPECT_EQ(invoice.amountCents, 1500);
    EXPECT_EQ(invoice.netAmountCents, 1425);
    EXPECT_EQ(invoice.issRate, 2.5);
    // The view address is an empty text, which counts as no PDF even though a download address is
    // given. A screen that offers the PDF has to ask hasPdf() and not look at the download
    // address.
    EXPECT_FALSE(invoice.hasPdf()) << "the download address never says a PDF exists";
    EXPECT_EQ(invoice.pdfDownloadUrl, u"https://n/d.pdf");
    EXPECT_EQ(invoice.xmlDownloadUrl, u"https://n/x.xml") << "without its own, the download is the view";
    EXPECT_TRUE(invoice.hasXml());
    EXPECT_EQ(invoice.issuedAt, QDateTime(QDate(2026, 3, 5), QTime(17, 30), Qt::UTC));
    // A date that does not read leaves the field empty and the record is still accepted; it is not
    // one of the errors that make a list fail.
    EXPECT_FALSE(invoice.createdAt);
    EXPECT_EQ(invoice.patientEmail, u"a@x.br");
    EXPECT_EQ(invoice.patientWhatsapp, u"11999");
    // Both are optionals, so the test stops here if one is empty: reading through an empty
    // optional is undefined behaviour.
    ASSERT_TRUE(invoice.patient && invoice.author);
    EXPECT_EQ(invoice.patient->name, u"Ana");
    EXPECT_EQ(invoice.author->name, u"Dra. Helena");
}

// Statuses are matched letter by letter, so PENDING and canceled fall to unknown. An amount has to
// be whole cents: "15.00" and 1500.5 are dropped and not rounded. A full_name that is present but
// empty still wins over name, so that record has no patient, while name is used when full_name is
// absent.
TEST(NfseInvoiceRecord, EdgeCasesOfItsValues)
{
    const struct
    {
        const char* name;
        QJsonObject record;
        std::function<bool(const NfseInvoice&)> holds;
    } cases[] = {
        { "upper-case status", { { "status", "PENDING" } },
            [](const NfseInvoice& i) { return i.status == NfseStatus::unknown; } },
        { "canceled with one l", { { "status", "canceled" } },
            [](const NfseInvoice& i) { return nfseStatusLabel(i.status) == u"Desconhecido"; } },
        { "no id", {}, [](const NfseInvoice& i) { return i.id.isEmpty() && i.status == NfseStatus::unknown; } },
        { "an amount with a point", { { "amount_cents", "15.00" } },
            [](const NfseInvoice& i) { return !i.amountCents; } },
        { "an amount with a fraction", { { "amount_cents", 1500.5 } },
            [](const NfseInvoice& i) { return !i.amountCents; } },
        { "a whole ISS rate", { { "iss_rate", 2 } }, [](const NfseInvoice& i) { return i.issRate == 2.0; } },
        { "no download address", { { "pdf_url", "https://n/p.pdf" } },
            [](const NfseInvoice& i) { return i.hasPdf() && i.pdfDownloadUrl == i.pdfUrl; } },
        { "an empty full name", { { "patient", QJsonObject { { "full_name", "" }, { "name", "Ana" } } } },
            [](const NfseInvoice& i) { return !i.patient; } },
        { "a name alone", { { "patient", QJsonObject { { "name", "Ana" } } } },
            [](const NfseInvoice& i) { return i.patient && i.patient->name == u"Ana"; } },
        { "a patient that is not a map", { { "patient", "Ana" } },
            [](const NfseInvoice& i) { return !i.patient && !i.patientEmail; } },
        { "an empty issue instant", { { "issued_at", "" } }, [](const NfseInvoice& i) { return !i.issuedAt; } },
        { "an error", { { "error_message", "E0312" } }, [](const NfseInvoice& i) { return i.hasError(); } },
    };
    // The cases are independent, so EXPECT lets the rest run after a failure and the name printed
    // tells which one broke.
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(NfseInvoice::fromJson(c.record))) << c.name;
}

// Shows where tolerance ends. Text where a number may be written is read, but a number as
// verification code, a boolean status, or a rate that is a word throws FiscalRecordError, and one
// such record fails the whole list.
TEST(NfseInvoiceRecord, ValuesOfTheWrongKindFailTheList)
{
    for (const QJsonObject& record : { QJsonObject { { "verification_code", 12 } }, QJsonObject { { "status", true } },
             QJsonObject { { "iss_rate", "dois" } }, QJsonObject { { "author", QJsonObject { { "full_name", 3 } } } } })
        EXPECT_THROW(NfseInvoice::listFrom(QJsonArray { record }), FiscalRecordError)
            << record.keys().join(u',').toStdString();
    // An answer that is not a list, be it an object, nothing or a text, gives an empty list
    // without an error.
    EXPECT_TRUE(NfseInvoice::listFrom(QJsonObject { { "id", "a" } }).isEmpty());
    EXPECT_TRUE(NfseInvoice::listFrom(QJsonValue()).isEmpty());
    EXPECT_TRUE(NfseInvoice::listFrom(QJsonValue("x")).isEmpty());
    // An item that is not an object, here the 3, is passed over, so two invoices come out of three
    // items. This differs from an object with a wrong value in it, which throws.
    EXPECT_EQ(
        NfseInvoice::listFrom(QJsonArray { QJsonObject { { "id", "a" } }, 3, QJsonObject { { "id", "b" } } }).size(),
        2);
}

TEST(NfseInvoiceRecord, ALongListIsReadWholeInItsOrderAndABadRecordAnywhereFailsIt)
{
    QJsonArray records;
    QStringList ids;
    for (int i = 0; i < 2503; ++i) {
        // Puts a plain number in place of a record at 7, 507, 1007, 1507 and 2007. Those five are
        // skipped when read, so 2498 of the 2503 items should come back, in the order kept in ids.
        if (i % 500 == 7) {
            records.append(i);
            continue;
        }
        records.append(QJsonObject { { "id", i }, { "status", i % 2 ? "draft" : "issued" } });
        ids.append(QString::number(i));
    }
    const QList<NfseInvoice> invoices = NfseInvoice::listFrom(records);
    QStringList read;
    for (const NfseInvoice& invoice : invoices)
        read.append(invoice.id);
    EXPECT_EQ(read, ids);
    ASSERT_EQ(invoices.size(), ids.size());
    // Index 1 is record 1, which is odd and so a draft; the last is record 2502, even and so
    // issued. No item was skipped at either place.
    EXPECT_EQ(invoices.at(1).status, NfseStatus::draft);
    EXPECT_EQ(invoices.last().status, NfseStatus::issued);
    // The first, a middle and the last position: a bad record has to be noticed wherever it
    // stands, including at the edges of the list. None of the three is one of the skipped numbers.
    for (const int bad : { 0, 1250, 2502 }) {
        // A fresh copy for each round, so a single record is bad at a time and the failure can be
        // put down to its position.
        QJsonArray broken = records;
        broken.replace(bad, QJsonObject { { "id", bad }, { "error_message", 5 } });
        EXPECT_THROW(NfseInvoice::listFrom(broken), FiscalRecordError) << bad;
    }
}

// Records already read apart give what the answer's list gives, in order, and fail alike.
TEST(NfseInvoiceRecord, RecordsReadApartGiveTheListTheAnswersListGives)
{
    QJsonArray listed;
    JsonList records;
    for (int i = 0; i < 2503; ++i) {
        // The amount is null for each third record, starting with 0, so an empty amount must also
        // land on the right invoice and not just the filled ones.
        const QJsonObject record { { "id", i }, { "status", i % 2 ? "draft" : "issued" },
            { "amount_cents", i % 3 ? QJsonValue(i) : QJsonValue() } };
        listed.append(record);
        records.append(record);
    }
    const QList<NfseInvoice> expected = NfseInvoice::listFrom(listed);
    const QList<NfseInvoice> apart = NfseInvoice::listFromRecords(records);
    // Equal sizes are required first, because the loop uses one index for both lists.
    ASSERT_EQ(apart.size(), expected.size());
    for (qsizetype i = 0; i < apart.size(); ++i) {
        EXPECT_EQ(apart.at(i).id, expected.at(i).id) << i;
        EXPECT_EQ(apart.at(i).status, expected.at(i).status) << i;
        EXPECT_EQ(apart.at(i).amountCents, expected.at(i).amountCents) << i;
    }
    EXPECT_TRUE(NfseInvoice::listFromRecords({}).isEmpty());
    for (const int bad : { 0, 1250, 2502 }) {
        JsonList broken = records;
        broken[bad] = QJsonObject { { "id", bad }, { "error_message", 5 } };
        EXPECT_THROW(NfseInvoice::listFromRecords(broken), FiscalRecordError) << bad;
    }
}

// Skipped items close up the list: each invoice keeps its own record's fields, never one its place held before.
TEST(NfseInvoiceRecord, ALongListWithSkippedItemsKeepsEachRecordsOwnFields)
{
    QJsonArray records;
    for (int i = 0; i < 1203; ++i) {
        // Three items are not records: two side by side near the start and one further on. They
        // take no place in the result, so 1203 items leave 1200 invoices.
        if (i == 1 || i == 2 || i == 700) {
            records.append(QJsonValue("x"));
            continue;
        }
        // Odd records carry just a description and even ones just an amount. A value left over
        // from a neighbour would then appear in a field that should be empty, which records of
        // equal shape would hide.
        QJsonObject record { { "id", i } };
        if (i % 2)
            record.insert("service_description", QStringLiteral("Serviço %1").arg(i));
        else
            record.insert("amount_cents", i);
        records.append(record);
    }
    const QList<NfseInvoice> invoices = NfseInvoice::listFrom(records);
    ASSERT_EQ(invoices.size(), 1200);
    for (const NfseInvoice& invoice : invoices) {
        // The id gives back the record's number, because after a skipped item the position in the
        // list no longer matches it.
        const int i = invoice.id.toInt();
        EXPECT_EQ(invoice.serviceDescription, i % 2 ? std::optional(QStringLiteral("Serviço %1").arg(i)) : std::nullopt)
            << i;
        EXPECT_EQ(invoice.amountCents, i % 2 ? std::nullopt : std::optional<qint64>(i)) << i;
    }
    // Records 1 and 2 were skipped, so the second invoice is number 3.
    EXPECT_EQ(invoices.at(1).id, u"3");
}

// FiscalStatus::from merges two maps. For most values the integration's key wins as soon as it is
// present, even when it says false, and the status map is the fallback; the message goes the other
// way round. For the missing requirements an empty list is an answer, while a null falls back.
// Flags count only as a real true, so "true" and 1 are false.
TEST(FiscalStatusRecord, ReadsBothMaps)
{
    const struct
    {
        const char* name;
        std::optional<QJsonObject> integration;
        QJsonObject status;
        std::function<bool(const FiscalStatus&)> holds;
    } cases[] = {
        { "both empty", QJsonObject {}, {},
            [](const FiscalStatus& s) {
                // Two empty maps are not an error: they give the national provider with nothing
                // configured, nothing missing and no readiness.
                return s.provider == u"nacional" && !s.providerConfigured && !s.readyToEmit(fiscalNow)
                    && !s.inTestEnvironment() && s.missingRequirements.isEmpty();
            } },
        { "no integration map", std::nullopt, { { "configured", true }, { "profile_configured", true } },
            [](const FiscalStatus& s) {
                // The two flags come through from the status map, but they are not enough for
                // readiness: adhesion and certificate are absent here.
                return s.providerConfigured && s.profileConfigured && !s.readyToEmit(fiscalNow);
            } },
        { "the service says ready", QJsonObject { { "ready_to_emit", true } }, {},
            [](const FiscalStatus& s) { return s.readyToEmit(fiscalNow) && !s.certificate; } },
        { "the integration's key wins by presence", QJsonObject { { "provider_configured", false } },
            { { "configured", true } }, [](const FiscalStatus& s) { return !s.providerConfigured; } },
        { "the status's flag without the key", QJsonObject {}, { { "configured", true } },
            [](const FiscalStatus& s) { return s.providerConfigured; } },
        { "only true counts", QJsonObject { { "nacional_adhered", "true" }, { "empresa_provisioned", 1 } }, {},
            [](const FiscalStatus& s) { return !s.nacionalAdhered && !s.empresaProvisioned; } },
        { "the status's message wins", QJsonObject { { "message", "de cá" } }, { { "message", "de lá" } },
            [](const FiscalStatus& s) { return s.message == u"de lá"; } },
        { "an empty list is the answer", QJsonObject { { "missing_requirements", QJsonArray {} } },
            { { "missing_requirements", QJsonArray { "CEP" } } },
            [](const FiscalStatus& s) { return s.missingRequirements.isEmpty(); } },
        { "items become texts", QJsonObject { { "missing_requirements", QJsonArray { "CEP", 3 } } }, {},
            [](const FiscalStatus& s) {
                // The number 3 is turned into the text "3" and not skipped, unlike a stray number
                // in a list of invoices.
                return s.missingRequirements == QStringList { "CEP", "3" };
            } },
        { "a map is no list", QJsonObject { { "missing_requirements", QJsonObject { { "a", 1 } } } }, {},
            [](const FiscalStatus& s) { return s.missingRequirements.isEmpty(); } },
        { "a null list falls back", QJsonObject { { "missing_requirements", QJsonValue() } },
            { { "missing_requirements", QJsonArray { "CEP" } } },
            [](const FiscalStatus& s) { return s.missingRequirements == QStringList { "CEP" }; } },
        { "national test environment", QJsonObject { { "ambiente", "producao_restrita" } }, {},
            [](const FiscalStatus& s) { return s.inTestEnvironment(); } },
        { "national production", QJsonObject { { "ambiente", "producao" } }, {},
            [](const FiscalStatus& s) { return !s.inTestEnvironment(); } },
        { "eNotas never tests", QJsonObject { { "provider", "enotas" }, { "ambiente", "homologacao" } }, {},
            [](const FiscalStatus& s) { return !s.inTestEnvironment(); } },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(FiscalStatus::from(c.integration, c.status))) << c.name;
    // A provider that is not a text throws, since falling back to the national default would hide
    // a wrong answer.
    EXPECT_THROW(FiscalStatus::from(QJsonObject { { "provider", 1 } }, {}), FiscalRecordError);
    // The text in the middle is skipped, so two capabilities remain. The second has no available
    // key, and that reads as not available.
    const QList<FiscalCapability> capabilities = FiscalCapability::listFrom(QJsonArray {
        QJsonObject { { "key", "cancel" }, { "available", true } }, "x", QJsonObject { { "key", "drafts" } } });
    ASSERT_EQ(capabilities.size(), 2);
    EXPECT_EQ(capabilities.front().label, u"cancel") << "without a label the key stands for it";
    EXPECT_TRUE(capabilities.front().available);
    EXPECT_FALSE(capabilities.back().available);
}

// Starts from a status that is ready on the national route and changes one thing at a time in a
// copy, so each refusal has a single cause. No map carries ready_to_emit, so the answer is worked
// out from the parts.
TEST(FiscalStatusRecord, ReadinessByProvider)
{
    const QJsonObject certificate = fiscalCertificate(fiscalInstantText(fiscalNow.addDays(90)));
    const QJsonObject nacional { { "provider", "nacional" }, { "provider_configured", true },
        { "profile_configured", true }, { "nacional_adhered", true }, { "certificate", certificate } };
    EXPECT_TRUE(FiscalStatus::from(nacional, {}).readyToEmit(fiscalNow))
        << "the company and the mandatory data do not count on the national route";
    QJsonObject notAdhered = nacional;
    notAdhered.insert("nacional_adhered", false);
    EXPECT_FALSE(FiscalStatus::from(notAdhered, {}).readyToEmit(fiscalNow));
    QJsonObject expired = nacional;
    // The certificate ended a day before fiscalNow and its expired flag is false, so the date
    // alone is enough to refuse.
    expired.insert("certificate", fiscalCertificate(fiscalInstantText(fiscalNow.addDays(-1))));
    EXPECT_FALSE(FiscalStatus::from(expired, {}).readyToEmit(fiscalNow));
    QJsonObject enotas = nacional;
    // The same record under eNotas is not ready: adhesion does not help there, and the company and
    // the mandatory data are still missing. Adding both makes it ready.
    enotas.insert("provider", "enotas");
    EXPECT_FALSE(FiscalStatus::from(enotas, {}).readyToEmit(fiscalNow));
    enotas.insert("empresa_provisioned", true);
    enotas.insert("dados_obrigatorios_ok", true);
    EXPECT_TRUE(FiscalStatus::from(enotas, {}).readyToEmit(fiscalNow));
}

// The limit of thirty days is inclusive: a certificate that ends on 15 January 2027 at 14:30 is
// exactly 30 days ahead and counts as expiring soon, and one more day does not. The expired flag
// beats a date ten years away. An empty, unreadable or absent date makes the certificate not
// valid, without an error.
TEST(FiscalCertificate, ValidityAndExpiryAroundThirtyDays)
{
    const struct
    {
        const char* name;
        QJsonObject certificate;
        bool valid;
        // In this table soon is true only where valid is true: an expired certificate is not also
        // announced as about to expire.
        bool soon;
    } cases[] = {
        { "29 days ahead", fiscalCertificate(fiscalInstantText(fiscalNow.addDays(29))), true, true },
        { "exactly 30 days ahead", fiscalCertificate(fiscalInstantText(fiscalNow.addDays(30))), true, true },
        { "31 days ahead", fiscalCertificate(fiscalInstantText(fiscalNow.addDays(31))), true, false },
        { "yesterday", fiscalCertificate(fiscalInstantText(fiscalNow.addDays(-1))), false, false },
        { "flagged expired ten years ahead", fiscalCertificate(fiscalInstantText(fiscalNow.addYears(10)), true), false,
            false },
        { "a day alone, 24 days ahead", fiscalCertificate("2027-01-10"), true, true },
        { "a day alone, behind", fiscalCertificate("2026-12-15"), false, false },
        { "an empty date", fiscalCertificate(""), false, false },
        { "a date that does not read", fiscalCertificate("garbage"), false, false },
        { "no date", QJsonObject { { "cn", "X" } }, false, false },
    };
    for (const auto& c : cases) {
        const FiscalCertificateInfo info = FiscalCertificateInfo::fromJson(c.certificate);
        EXPECT_EQ(info.isValid(fiscalNow), c.valid) << c.name;
        EXPECT_EQ(info.expiringSoon(fiscalNow), c.soon) << c.name;
    }
    // Something that is not a map gives no certificate at all, which the badges treat differently
    // from one that has expired.
    EXPECT_FALSE(FiscalCertificateInfo::maybeFrom(QJsonValue("x")));
}

TEST(FiscalCertificate, OneBadgeInTwoWordings)
{
    // The two lambdas differ in the wording alone and share certificate and time, so a difference
    // between their results comes from the wording.
    const auto card = [](const std::optional<FiscalCertificateInfo>& certificate) {
        return fiscalCertificateLook(certificate, fiscalNow, FiscalCertificateWording::statusCard);
    };
    const auto uploader = [](const std::optional<FiscalCertificateInfo>& certificate) {
        return fiscalCertificateLook(certificate, fiscalNow, FiscalCertificateWording::uploader);
    };
    const FiscalCertificateInfo soon
        = FiscalCertificateInfo::fromJson(fiscalCertificate(QStringLiteral("2027-01-10T12:00:00Z")));
    const FiscalCertificateInfo later
        = FiscalCertificateInfo::fromJson(fiscalCertificate(QStringLiteral("2027-06-10T12:00:00Z")));
    // The date is in 2030 and only the flag says expired, so the expired badge must not be derived
    // from the date alone.
    const FiscalCertificateInfo expired
        = FiscalCertificateInfo::fromJson(fiscalCertificate(QStringLiteral("2030-01-01T00:00:00Z"), true));
    EXPECT_EQ(card(std::nullopt)->text, u"Sem certificado");
    // The uploader shows no badge when there is no certificate, where the status card says so in
    // words. Callers have to allow for the empty result.
    EXPECT_FALSE(uploader(std::nullopt));
    EXPECT_EQ(card(soon)->text, u"Vence em 10/01/2027");
    EXPECT_EQ(card(FiscalCertificateInfo::fromJson(fiscalCertificate(QStringLiteral("2027-01-10"))))->text,
        u"Vence em 10/01/2027")
        << "a day without its time is that day";
    EXPECT_EQ(card(soon)->tone, BadgeTone::gold);
    EXPECT_EQ(uploader(later)->text, u"Válido até 10/06/2027");
    EXPECT_EQ(uploader(later)->tone, BadgeTone::success);
    EXPECT_EQ(card(expired)->text, u"Certificado expirado");
    EXPECT_EQ(uploader(expired)->text, u"Expirado");
    EXPECT_EQ(uploader(expired)->tone, BadgeTone::danger);
    // The icons part ways for an expired certificate: the card changes to the error mark, while
    // the uploader keeps its usual icon and shows the state through tone and text.
    EXPECT_EQ(card(std::nullopt)->icon, u"error_outline");
    EXPECT_EQ(card(expired)->icon, u"error_outline");
    EXPECT_EQ(card(soon)->icon, u"workspace_premium");
    EXPECT_EQ(uploader(later)->icon, u"workspace_premium");
    EXPECT_EQ(uploader(expired)->icon, u"workspace_premium");
}

TEST(FiscalProfileRecord, ReadsWithDefaultsAndWritesEveryKey)
{
    // Each value tests one reading rule: a numeric id and city code become texts, 5.9 is cut to 5,
    // and the text "true" does not switch on a flag that needs a real true. Keys left out take
    // defaults, such as the national provider and the simples regime.
    const FiscalProfile read = FiscalProfile::fromJson(QJsonObject { { "id", 9 }, { "default_iss_rate", "2,5" },
        { "nacional_reg_esp_trib", 5.9 }, { "nacional_tot_trib_fed_pct", "1.234,5" }, { "city_ibge_code", 3550308 },
        { "address_complement", "   " }, { "iss_retido", "true" }, { "send_email_to_patient", true } });
    EXPECT_EQ(read.id, u"9");
    EXPECT_EQ(read.provider, u"nacional");
    EXPECT_EQ(read.taxRegime, u"simples");
    EXPECT_EQ(read.legalName, u"");
    EXPECT_EQ(read.defaultIssRate, 2.5);
    EXPECT_EQ(read.nacionalRegEspTrib, 5);
    EXPECT_FALSE(read.nacionalTotTribFedPct) << "a thousands point with a decimal comma does not read";
    EXPECT_EQ(read.cityIbgeCode, u"3550308");
    EXPECT_FALSE(read.customization.issRetido);
    EXPECT_TRUE(read.customization.sendEmailToPatient);
    EXPECT_EQ(fiscalProfileInt(QJsonValue("6")), 6);
    // A text must be a whole number by itself, so "6.0" is refused although the JSON number 5.9
    // was accepted and cut.
    EXPECT_FALSE(fiscalProfileInt(QJsonValue("6.0")));
    EXPECT_FALSE(fiscalProfileInt(QJsonValue("")));

    // Works on a copy of the record just read, so the values not changed here also show how a read
    // profile is written back.
    FiscalProfile written = read;
    written.name = QStringLiteral("  ");
    written.legalName = QStringLiteral("  Clínica  ");
    written.defaultIssRate.reset();
    const QJsonObject map = written.toJson();
    // A blank name is left out of the map, whereas other blank values go as null. The id is not
    // written either, so neither key belongs in the list below.
    EXPECT_FALSE(map.contains(u"name"));
    EXPECT_FALSE(map.contains(u"id"));
    // Outer spaces are trimmed on writing; the same trimming makes the address complement of three
    // spaces empty, and it goes as null.
    EXPECT_EQ(map.value(u"legal_name").toString(), u"Clínica");
    EXPECT_EQ(map.value(u"address_complement"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(map.value(u"default_iss_rate"), QJsonValue(QJsonValue::Null))
        << "an emptied rate is sent as null, so the service clears it";
    // The full set of keys that toJson writes when the name is blank. A field added to the
    // profile's JSON makes the comparison fail until its key is added here.
    const QStringList keys { "provider", "legal_name", "cnpj", "municipal_registration", "tax_regime",
        "nacional_reg_esp_trib", "nacional_piscofins_cst", "nacional_ibscbs_cst", "nacional_ibscbs_class_trib",
        "nacional_cnbs", "nacional_ibscbs_ind_op", "nacional_tot_trib_fed_pct", "nacional_tot_trib_mun_pct",
        "nacional_reter_federais_pj", "default_iss_rate", "cnae", "city_name", "city_ibge_code", "address_cep",
        "address_street", "address_number", "address_neighborhood", "address_complement", "default_service_code",
        "default_service_description", "iss_retido", "send_email_to_patient", "send_whatsapp_to_patient",
        "auto_draft_on_payment", "hospital_equivalent", "patient_delivery_template", "rps_serie", "observacoes" };
    QStringList sorted = keys;
    // QJsonObject::keys() comes back sorted, so the list, written in the form's order, is sorted
    // before the comparison.
    sorted.sort();
    EXPECT_EQ(map.keys(), sorted);
    written.name = QStringLiteral(" Matriz ");
    EXPECT_EQ(written.toJson().value(u"name").toString(), u"Matriz");
}

TEST(FiscalProfileRecord, SettingsAndEmitters)
{
    // A profile that is not a map means there is none, but an empty map is a profile made of
    // defaults. A caller must not take an empty one for a missing one.
    EXPECT_FALSE(FiscalSettings::fromJson(QJsonObject { { "profile", "x" } }).profile);
    EXPECT_TRUE(FiscalSettings::fromJson(QJsonObject { { "profile", QJsonObject {} } }).profile);
    const EmissorSummary bare = EmissorSummary::fromJson(QJsonObject { { "id", "em9" } });
    EXPECT_EQ(bare.name, u"Emissor");
    EXPECT_EQ(bare.provider, u"nacional");
    EXPECT_FALSE(bare.isDefault);
    // The emitter's id must be a text and must be there; 9 as a number throws, although the
    // invoice and the profile turn a numeric id into text.
    EXPECT_THROW(EmissorSummary::fromJson(QJsonObject { { "id", 9 } }), FiscalRecordError);
    EXPECT_THROW(EmissorSummary::fromJson(QJsonObject {}), FiscalRecordError);
}

// The status decides the menu and the addresses only add to it where the status allows: an issued
// invoice with both offers PDF and XML, a cancelled one still opens its XML, and one in error
// stays with the detail even though it has a PDF. Both waiting states offer the sync, and an
// unknown status gets the detail alone.
TEST(NfseCardMenu, EntriesByStatus)
{
    using A = NfseCardAction;
    const struct
    {
        QJsonObject record;
        QList<A> entries;
    } cases[] = {
        { { { "status", "draft" } }, { A::detail, A::approve, A::discard } },
        { { { "status", "issued" } }, { A::detail, A::cancel } },
        { { { "status", "issued" }, { "pdf_url", "https://n/p" }, { "xml_url", "https://n/x" } },
            { A::detail, A::openPdf, A::openXml, A::cancel } },
        { { { "status", "pending" } }, { A::detail, A::sync } },
        { { { "status", "cancelled" }, { "xml_url", "https://n/x" } }, { A::detail, A::openXml } },
        { { { "status", "error" }, { "pdf_url", "https://n/p" } }, { A::detail } },
        { { { "status", "pending_cancel" } }, { A::detail, A::sync } },
        { { { "status", "other" } }, { A::detail } },
    };
    // The lists are compared in order, so moving an entry in the menu fails as well as adding or
    // dropping one.
    for (const auto& c : cases)
        EXPECT_EQ(nfseCardActions(NfseInvoice::fromJson(c.record)), c.entries)
            << c.record.value(u"status").toString().toStdString();
    // The action is called approve in the code, but the user reads it as issuing the invoice.
    EXPECT_EQ(nfseCardActionLabel(A::approve), u"Emitir");
}

// The start is today less 30 or 90 calendar days, counted through the real lengths of the months:
// from 1 March 2026, 30 days back is 30 January, while in 2028, with its 29 February, it is 31
// January. This month starts on its first day, which may be today itself.
TEST(NfsePeriodFilter, StartsOnTheClinicCalendar)
{
    const struct
    {
        NfsePeriod period;
        QDate today;
        // Empty means no lower limit, as for the period that covers all invoices.
        std::optional<QDate> from;
    } cases[] = {
        { NfsePeriod::all, QDate(2026, 3, 31), std::nullopt },
        { NfsePeriod::last30, QDate(2026, 3, 31), QDate(2026, 3, 1) },
        { NfsePeriod::last30, QDate(2026, 3, 1), QDate(2026, 1, 30) },
        { NfsePeriod::last30, QDate(2028, 3, 1), QDate(2028, 1, 31) },
        { NfsePeriod::thisMonth, QDate(2026, 3, 31), QDate(2026, 3, 1) },
        { NfsePeriod::thisMonth, QDate(2026, 1, 1), QDate(2026, 1, 1) },
        { NfsePeriod::last90, QDate(2026, 5, 31), QDate(2026, 3, 2) },
        // Summer time and the machine's zone cannot move a day counted on the calendar.
        { NfsePeriod::last30, QDate(2026, 11, 3), QDate(2026, 10, 4) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(nfsePeriodDateFrom(c.period, c.today), c.from)
            << nfsePeriodLabel(c.period).toStdString() << " on " << c.today.toString(Qt::ISODate).toStdString();
}

TEST(NfseInvoiceTexts, AmountsTaxesAndTitles)
{
    ClinicClock clock;
    // Three hours behind UTC, set by hand so that the days and times expected below do not depend
    // on the machine's zone.
    clock.setOffsetMinutes(-180);
    const auto invoice = [](QJsonObject record) { return NfseInvoice::fromJson(record); };
    EXPECT_EQ(nfseIssText(invoice({ { "amount_cents", 10000 }, { "net_amount_cents", 9500 } })), u"R$\u00a05,00");
    EXPECT_EQ(nfseIssText(invoice({ { "amount_cents", 10000 }, { "net_amount_cents", 10500 } })), u"—");
    EXPECT_EQ(nfseIssText(invoice({ { "amount_cents", 10000 } })), u"—");
    // At least one decimal is shown, so a rate of 2 reads 2,0 % like the values in the
    // configuration form.
    EXPECT_EQ(nfseIssRateText(2), u"2,0 %");
    EXPECT_EQ(nfseIssRateText(2.5), u"2,5 %");
    // The title goes by what is known: the invoice number first, then the service description, and
    // the plain NFS-e when neither is there.
    EXPECT_EQ(nfseCardTitle(invoice({ { "status", "draft" } })), u"NFS-e");
    EXPECT_EQ(nfseCardTitle(invoice({ { "service_description", "Consulta" } })), u"Consulta");
    EXPECT_EQ(
        nfseCardTitle(invoice({ { "nfse_number", "77" }, { "service_description", "Consulta" } })), u"NFS-e nº 77");
    EXPECT_EQ(nfseCardSubtitle(invoice({}), clock), u"—") << "no amount is not R$ 0,00";
    // 01:30 UTC on 5 March is 22:30 on 4 March at three hours behind, so taking the day from the
    // UTC text would show the wrong date.
    EXPECT_EQ(
        nfseCardSubtitle(invoice({ { "amount_cents", 12345 }, { "patient", QJsonObject { { "full_name", "Ana" } } },
                             { "created_at", "2026-03-05T01:30:00Z" } }),
            clock),
        u"R$\u00a0123,45 · Ana · 04/03/2026")
        << "the day on the clinic's clock";
    // With only the creation instant known, that is the date shown and the label says so; 17:30
    // UTC becomes 14:30 on the clinic's clock.
    const std::optional<NfseDetailDate> date
        = nfseDetailDate(invoice({ { "created_at", "2025-03-05T17:30:00Z" } }), clock);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->label, u"Criada em");
    EXPECT_EQ(date->text, u"05/03/2025 às 14:30");
}

// What is sent depends on the source. A manual invoice spells out description, amount and patient;
// one from a financial entry sends only the entry's id and the notes, leaving out the description
// and amount held in the prefill.
TEST(NfseEmitBody, BySourceAndEmitter)
{
    NfseEmitForm manual;
    manual.description = QStringLiteral("  Consulta  ");
    manual.amountCents = 15000;
    manual.patientId = QStringLiteral("3");
    // A service code of blanks is the same as none: its key is absent from the expected body and
    // is not sent as an empty text.
    manual.serviceCode = QStringLiteral("  ");
    manual.fiscalProfileId = QStringLiteral("em1");
    // The notes are filled in and must still stay out, because the flag says that the emitter does
    // not take them.
    manual.acceptsNotes = false;
    manual.notes = QStringLiteral("pago no cartão");
    // Whole bodies are compared, so a key too many fails. The patient id, held as the text "3",
    // goes as the number 3, and the description loses its outer spaces.
    EXPECT_EQ(nfseEmitBody(manual),
        (QJsonObject { { "source_type", "manual" }, { "description", "Consulta" }, { "amount_cents", 15000 },
            { "patient_id", 3 }, { "fiscal_profile_id", "em1" } }));
    NfseEmitForm entry;
    entry.source = NfseSource::financialEntry;
    entry.prefill = NfseEmitPrefill::forFinancialEntry(
        QJsonObject { { "id", 55 }, { "description", "Limpeza" }, { "amount_cents", 18000.5 } });
    ASSERT_TRUE(entry.prefill);
    EXPECT_EQ(entry.prefill->amountCents, 18001) << "half a cent goes away from zero";
    entry.acceptsNotes = true;
    entry.notes = QStringLiteral(" cartão ");
    // The entry's id goes the opposite way: it came as the number 55 and is sent as the text "55".
    EXPECT_EQ(nfseEmitBody(entry),
        (QJsonObject { { "source_type", "financial_entry" }, { "financial_entry_id", "55" }, { "notes", "cartão" } }));
    // An appointment record holding just a patient is not enough to start an invoice from, so
    // there is no prefill and callers have to check for it.
    EXPECT_FALSE(NfseEmitPrefill::forAppointment(QJsonObject { { "patient_id", 3 } }));
    // The summaries are filled by position, so the third value is the default flag and the fourth
    // the provider; reordering the struct's fields would change what these lines mean.
    const QList<EmissorSummary> emissores { EmissorSummary { "n", "N", true, "nacional" },
        EmissorSummary { "e", "E", false, "enotas" } };
    EXPECT_TRUE(nfseAcceptsNotes(emissores, QStringLiteral("n")));
    EXPECT_FALSE(nfseAcceptsNotes(emissores, QStringLiteral("e")));
    // With no emitter chosen the notes are refused, even though the default one in the list would
    // take them.
    EXPECT_FALSE(nfseAcceptsNotes(emissores, std::nullopt));
}

// The checks return a text when something is wrong and nothing when the value is fine, so
// EXPECT_FALSE means accepted. The provider comes first because the same value can be wrong for
// one and fine for the other: 04.01.01 is refused for the national issuer and passes for eNotas.
TEST(FiscalConfigRules, ChecksByTheChosenProvider)
{
    EXPECT_EQ(fiscalServiceCodeError(QStringLiteral("nacional"), QStringLiteral("04.01.01")),
        u"O código tem 6 dígitos, sem ponto (ex.: 040101)");
    EXPECT_EQ(fiscalServiceCodeError(QStringLiteral("nacional"), QStringLiteral(" ")),
        u"Informe o código de serviço para o Emissor Nacional");
    // Outer spaces are forgiven, but points between the digits are not, even when there are six
    // digits in all.
    EXPECT_FALSE(fiscalServiceCodeError(QStringLiteral("nacional"), QStringLiteral(" 040101 ")));
    EXPECT_FALSE(fiscalServiceCodeError(QStringLiteral("enotas"), QStringLiteral("04.01.01")));
    EXPECT_FALSE(fiscalRequiredForNacional(QStringLiteral("enotas"), QString(), QStringLiteral("o CEP")));
    EXPECT_FALSE(fiscalPercentError(QStringLiteral("2,5")));
    // A blank rate passes, which is what lets the user clear it in the form; a comma without
    // digits does not.
    EXPECT_FALSE(fiscalPercentError(QStringLiteral(" ")));
    EXPECT_TRUE(fiscalPercentError(QStringLiteral("2,,5")));
    EXPECT_TRUE(fiscalPercentError(QStringLiteral(",")));
    EXPECT_EQ(fiscalDecimalText(2), u"2,0");
    // Decimals beyond the first are kept as they are: 2.05 gives 2,05, while a whole 2 is padded
    // to 2,0.
    EXPECT_EQ(fiscalDecimalText(2.05), u"2,05");
    // Shown only when both conditions meet: the national provider and a tax regime it applies to,
    // so mei hides it and so does eNotas.
    EXPECT_TRUE(fiscalIbsCbsShown(QStringLiteral("nacional"), QStringLiteral("lucro_real")));
    EXPECT_FALSE(fiscalIbsCbsShown(QStringLiteral("nacional"), QStringLiteral("mei")));
    EXPECT_FALSE(fiscalIbsCbsShown(QStringLiteral("enotas"), QStringLiteral("lucro_real")));
    // The hyphen is dropped to give the eight digits sent to the lookup. 01310-10 has seven, so a
    // postcode still being typed starts no request.
    EXPECT_EQ(fiscalCepToLookUp(QStringLiteral("01310-100")), u"01310100");
    EXPECT_FALSE(fiscalCepToLookUp(QStringLiteral("01310-10")));
}
