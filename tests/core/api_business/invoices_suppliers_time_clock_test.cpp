// Service invoices, suppliers and the time clock: what each call sends, and what it makes of the answers
// that matter.

#include "core/api/fiscal/fiscal_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/api/time_clock/time_clock_api.h"

#include "endpoint_cases.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using OfficeEndpointsTest = ApiTest;

// A body for calls that pass it on unchanged. It serves suppliers, a purchase and the settings of
// the time clock, so only its arrival in the request matters, not its fields.
const QJsonObject officeMap { { "name", "Dental Sul" }, { "is_active", true } };

} // namespace

TEST_F(OfficeEndpointsTest, ServiceInvoices)
{
    // An empty search or status leaves the query out altogether, so a cleared search box lists
    // every invoice. The filter of the financial entries does the opposite and sends "status=" for
    // an empty text.
    expectCases({
        { "empty search and status send nothing",
            [](Api a) { return result(a.fiscal().getFiscalInvoices({ .status = QString(), .q = QString() })); }, "GET",
            "/v1/fiscal/invoices" },
        { "only the patient",
            [](Api a) {
                // Built field by field so that the others stay unset, which leaves patient_id as
                // the single pair.
                FiscalInvoiceFilter filter;
                filter.patientId = "7";
                return result(a.fiscal().getFiscalInvoices(filter));
            },
            "GET", "/v1/fiscal/invoices", "patient_id=7" },
        { "every filter",
            [](Api a) {
                // By position: status, search text, first date and patient. They are sent as
                // status, q, date_from and patient_id, in that order.
                return result(a.fiscal().getFiscalInvoices({ "issued", "Ana", "2026-03-01", "7" }));
            },
            "GET", "/v1/fiscal/invoices", "status=issued&q=Ana&date_from=2026-03-01&patient_id=7" },
        { "new company", [](Api a) { return result(a.fiscal().createFiscalEmissor("Clínica Sul")); }, "POST",
            "/v1/fiscal/emissores", "", R"({"name":"Clínica Sul"})" },
        { "default company", [](Api a) { return result(a.fiscal().setDefaultFiscalEmissor("m1")); }, "PATCH",
            "/v1/fiscal/emissores/m1/default" },
        { "register a company at the provider",
            [](Api a) { return result(a.fiscal().createFiscalEmpresaForEmissor("m1")); }, "POST",
            "/v1/fiscal/emissores/m1/empresa" },
        { "certificate",
            [](Api a) {
                // The first value goes out unchanged as pfx_base64, so the caller has to encode
                // the file beforehand. The call names no company and uses the path under /empresa.
                return result(a.fiscal().uploadFiscalCertificate({ "TUlJ", "s3nha" }));
            },
            "POST", "/v1/fiscal/empresa/certificate", "", R"({"pfx_base64":"TUlJ","password":"s3nha"})" },
        { "certificate of a company",
            [](Api a) {
                // The body is the same as in the row above. The company is named in the path
                // alone.
                return result(a.fiscal().uploadFiscalCertificateForEmissor("m1", { "TUlJ", "s3nha" }));
            },
            "POST", "/v1/fiscal/emissores/m1/certificate", "", R"({"pfx_base64":"TUlJ","password":"s3nha"})" },
        { "sync pending", [](Api a) { return result(a.fiscal().syncPendingFiscalInvoices()); }, "POST",
            "/v1/fiscal/invoices/sync-pending" },
        { "send by whatsapp",
            [](Api a) { return result(a.fiscal().sendFiscalInvoice("n1", "whatsapp", "5511999990000")); }, "POST",
            "/v1/fiscal/invoices/n1/send", "", R"({"channel":"whatsapp","to":"5511999990000"})" },
        { "discard a draft", [](Api a) { return result(a.fiscal().discardFiscalInvoice("n1")); }, "DELETE",
            "/v1/fiscal/invoices/n1" },
        { "approve nothing still sends the list", [](Api a) { return result(a.fiscal().approveFiscalInvoices({})); },
            "POST", "/v1/fiscal/invoices/approve", "", R"({"invoice_ids":[]})" },
        { "cancel", [](Api a) { return result(a.fiscal().cancelFiscalInvoice("n1", "Valor errado")); }, "POST",
            "/v1/fiscal/invoices/n1/cancel", "", R"({"reason":"Valor errado"})" },
        { "resend",
            [](Api a) {
                // The ids keep their order under invoice_ids. Approving uses the same key and
                // sends it as [] even when the list is empty.
                return result(a.fiscal().resendFiscalInvoicesEmail({ "n1", "n2" }));
            },
            "POST", "/v1/fiscal/invoices/resend-email", "", R"({"invoice_ids":["n1","n2"]})" },
    });
    // One call for both rows below, which differ in the answer only.
    const EndpointCall discard = [](Api a) { return result(a.fiscal().discardFiscalInvoice("n1")); };
    // A discard hands back the object it receives, so a 204 with no content fails on its shape,
    // although the status itself is a success. Deleting a financial entry accepts that same
    // answer.
    expectCases({
        { .name = "a discard answers its body",
            .call = discard,
            .answer = FakeAnswer::json(QJsonObject { { "deleted", true } }),
            .gives = returns(QJsonObject { { "deleted", true } }) },
        { .name = "a discard without an object fails",
            .call = discard,
            .answer = FakeAnswer::empty(204),
            .gives = failsWithShapeError() },
    });
}

TEST_F(OfficeEndpointsTest, Suppliers)
{
    // The supplier filter has three states: left out it sends no query, and false is sent as
    // is_active=false to list the inactive ones. Adding to the catalogue names the stock item in
    // the body, while removing it puts the same id at the end of the path.
    expectCases({
        { "any supplier", [](Api a) { return result(a.suppliers().getSuppliers()); }, "GET", "/v1/suppliers" },
        { "inactive as a word", [](Api a) { return result(a.suppliers().getSuppliers(false)); }, "GET", "/v1/suppliers",
            "is_active=false" },
        { "add to the catalogue", [](Api a) { return result(a.suppliers().addSupplierCatalogItem("s1", "i1")); },
            "POST", "/v1/suppliers/s1/catalog", "", R"({"stock_item_id":"i1"})" },
        { "remove from the catalogue",
            [](Api a) { return result(a.suppliers().removeSupplierCatalogItem("s1", "i1")); }, "DELETE",
            "/v1/suppliers/s1/catalog/i1" },
        { "delete an attachment", [](Api a) { return result(a.suppliers().deleteSupplierAttachment("s1", "a4")); },
            "DELETE", "/v1/suppliers/s1/attachments/a4" },
        { "update a purchase",
            [](Api a) { return result(a.suppliers().updateSupplierPurchase("s1", "p2", officeMap)); }, "PUT",
            "/v1/suppliers/s1/purchases/p2", "", officeMap },
    });
    // The same gap in an answer is read in two ways. A missing catalogue counts as an empty list,
    // while missing attachments are an error. Creating and updating also fail when the supplier
    // does not come back, so the caller never goes on with an empty record.
    expectCases({
        { .name = "no catalogue is an empty list",
            .call = [](Api a) { return result(a.suppliers().getSupplierCatalog("s1")); },
            .gives = returns(QJsonArray()) },
        { .name = "attachments missing fail",
            .call = [](Api a) { return result(a.suppliers().getSupplierAttachments("s1")); },
            .gives = failsWithShapeError() },
        { .name = "a created supplier must come back",
            .call = [](Api a) { return result(a.suppliers().createSupplier(officeMap)); },
            .gives = failsWithShapeError() },
        { .name = "an updated supplier must come back",
            .call = [](Api a) { return result(a.suppliers().updateSupplier("s1", officeMap)); },
            .gives = failsWithShapeError() },
    });
}

TEST_F(OfficeEndpointsTest, TimeClock)
{
    // Several rows fix what is sent when little is known. A plain punch still posts {} and leaves
    // out the unset fields, but a location check sends both coordinates as null. Face enrolment
    // adds "consent": true although the caller passes only the file id.
    expectCases({
        { "plain work punch posts an empty object", [](Api a) { return result(a.timeClock().punchTimeClock()); },
            "POST", "/v1/time-clock/punch", "", "{}" },
        { "lunch punch with selfie and position",
            [](Api a) {
                // By position: selfie, latitude, longitude and kind. With all four given, each
                // gets its key in the body; the plain punch above has none of them.
                return result(a.timeClock().punchTimeClock({ "f1", -23.5, -46.6, "lunch" }));
            },
            "POST", "/v1/time-clock/punch", "",
            R"({"selfie_stored_file_id":"f1","geo_latitude":-23.5,"geo_longitude":-46.6,"kind":"lunch"})" },
        { "location unknown still sends both keys",
            [](Api a) { return result(a.timeClock().checkTimeClockLocation(std::nullopt, std::nullopt)); }, "POST",
            "/v1/time-clock/check-location", "", R"({"geo_latitude":null,"geo_longitude":null})" },
        { "face enrolment", [](Api a) { return result(a.timeClock().enrollTimeClockFace("f1")); }, "POST",
            "/v1/time-clock/face-enrollment", "", R"({"selfie_stored_file_id":"f1","consent":true})" },
        { "summary of a member",
            [](Api a) { return result(a.timeClock().getTimeClockSummary("2026-03-01", "2026-03-31", 42)); }, "GET",
            "/v1/time-clock/summary", "from=2026-03-01&to=2026-03-31&user_id=42" },
        { "manual punch",
            [](Api a) {
                // The member is a separate argument, yet it ends up beside the other fields in one
                // flat body as user_id. The time keeps its offset, -03:00, exactly as it was
                // passed. The rows that follow delete a punch and restore a day, and both send a
                // DELETE with a body, since a reason has to go along.
                return result(
                    a.timeClock().createTimeClockEntry(42, { "2026-03-02T08:00:00-03:00", "in", "Esqueceu" }));
            },
            "POST", "/v1/time-clock/entries", "",
            R"({"user_id":42,"punched_at":"2026-03-02T08:00:00-03:00","type":"in","note":"Esqueceu"})" },
        { "delete a punch carries its reason",
            [](Api a) { return result(a.timeClock().deleteTimeClockEntry("t9", "Duplicada")); }, "DELETE",
            "/v1/time-clock/entries/t9", "", R"({"reason":"Duplicada"})" },
        { "restore a day carries a body",
            [](Api a) { return result(a.timeClock().restoreTimeClockDay(42, "2026-03-02", "Engano")); }, "DELETE",
            "/v1/time-clock/day-excuses", "", R"({"user_id":42,"date":"2026-03-02","reason":"Engano"})" },
        { "settings of user 42", [](Api a) { return result(a.timeClock().updateTimeClockSetting(42, officeMap)); },
            "PUT", "/v1/time-clock/settings/42", "", officeMap },
        { "kiosk without a unit", [](Api a) { return result(a.timeClock().createTimeClockKiosk("Recepção")); }, "POST",
            "/v1/time-clock/kiosks", "", R"({"name":"Recepção"})" },
    });
    // The settings call fails when the list of members is missing. A new kiosk is taken out from
    // under "kiosk", so the caller reads its code directly. Here a unit is passed too, while the
    // request row above leaves it out and sends the name alone.
    expectCases({
        { .name = "members missing fail",
            .call = [](Api a) { return result(a.timeClock().getTimeClockSettings()); },
            .gives = failsWithShapeError() },
        { .name = "the kiosk under its key",
            .call = [](Api a) { return result(a.timeClock().createTimeClockKiosk("Recepção", QString("u1"))); },
            .answer = FakeAnswer::json(QJsonObject { { "kiosk", QJsonObject { { "code", "K1" } } } }),
            .gives = returns(QJsonObject { { "code", "K1" } }) },
    });
}
