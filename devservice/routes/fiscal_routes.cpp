// Service invoices: the list with its filters, issuing and the invoice actions. A company's certificate is
// checked and only its expiry kept: the demo never stores the file or its password.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString invoicesKey = QStringLiteral("fiscal_invoices");

QString fiscalRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

bool invoiceMatches(const QJsonObject& invoice, const RecordedRequest& request)
{
    const QString status = request.queryValue(QStringLiteral("status"));
    const QString patient = request.queryValue(QStringLiteral("patient_id"));
    const QString search = request.queryValue(QStringLiteral("q"));
    const QString from = request.queryValue(QStringLiteral("date_from"));
    return (status.isEmpty() || invoice.value(u"status").toString() == status)
        && (patient.isEmpty() || DemoStore::idText(invoice.value(u"patient_id")) == patient)
        && (search.isEmpty() || invoice.value(u"patient_name").toString().contains(search, Qt::CaseInsensitive)
            || invoice.value(u"description").toString().contains(search, Qt::CaseInsensitive))
        && (from.isEmpty() || invoice.value(u"issued_at").toString().left(10) >= from);
}

FakeAnswer invoiceAnswer(const std::optional<QJsonObject>& invoice)
{
    return invoice ? FakeAnswer::json(QJsonObject { { "invoice", *invoice } }) : DevContext::notFound();
}

FakeAnswer acceptCertificate(DemoStore& store, const RecordedRequest& request, const QString& emissorId)
{
    const QJsonObject body = request.json().toObject();
    if (body.value(u"pfx_base64").toString().isEmpty() || body.value(u"password").toString().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Envie o certificado e a senha."));
    const QJsonObject certificate { { "uploaded", true },
        { "expires_at", store.clock().today().addYears(1).toString(Qt::ISODate) } };
    if (!store.update(QStringLiteral("fiscal_emissores"), emissorId, { { "certificate", certificate } }))
        return DevContext::notFound();
    return FakeAnswer::json(QJsonObject { { "certificate", certificate } });
}

void registerInvoiceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/fiscal/invoices");
    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray kept;
        for (const QJsonValue& invoice : store.all(invoicesKey)) {
            if (invoiceMatches(invoice.toObject(), r))
                kept.append(invoice);
        }
        return FakeAnswer::json(QJsonObject { { "invoices", kept }, { "total", kept.size() } });
    });
    context.onAuthed("POST", QStringLiteral("/v1/fiscal/nfse"), [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject invoice = r.json().toObject();
        invoice.insert("status", QStringLiteral("processing"));
        invoice.insert("created_at", store.clock().nowText());
        return FakeAnswer::json(QJsonObject { { "invoice", store.create(invoicesKey, invoice) } });
    });
    context.onAuthed("POST", base + "/{id}/sync", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto invoice = store.find(invoicesKey, fiscalRouteId(r));
        if (invoice && invoice->value(u"status").toString() == u"processing")
            return invoiceAnswer(store.update(invoicesKey, fiscalRouteId(r),
                { { "status", QStringLiteral("issued") }, { "issued_at", store.clock().nowText() } }));
        return invoiceAnswer(invoice);
    });
    context.onAuthed("POST", base + "/sync-pending", [&store](const RecordedRequest&, const QJsonObject&) {
        int synced = 0;
        for (const QJsonValue& invoice : store.all(invoicesKey)) {
            if (invoice.toObject().value(u"status").toString() != u"processing")
                continue;
            store.update(invoicesKey, DemoStore::idText(invoice.toObject().value(u"id")),
                { { "status", QStringLiteral("issued") }, { "issued_at", store.clock().nowText() } });
            ++synced;
        }
        return FakeAnswer::json(QJsonObject { { "synced", synced } });
    });
    context.onAuthed("POST", base + "/{id}/send", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.find(invoicesKey, fiscalRouteId(r))
            ? FakeAnswer::json(QJsonObject { { "sent", true }, { "channel", r.json().toObject().value(u"channel") } })
            : DevContext::notFound();
    });
    context.onAuthed("DELETE", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto invoice = store.find(invoicesKey, fiscalRouteId(r));
        if (!invoice)
            return DevContext::notFound();
        if (invoice->value(u"status").toString() != u"draft")
            return DevContext::unprocessable(QStringLiteral("Só rascunhos podem ser descartados."));
        store.remove(invoicesKey, fiscalRouteId(r));
        return FakeAnswer::json(QJsonObject { { "deleted", true } });
    });
    context.onAuthed("POST", base + "/approve", [&store](const RecordedRequest& r, const QJsonObject&) {
        int approved = 0;
        for (const QJsonValue& id : r.json().toObject().value(u"invoice_ids").toArray())
            approved += store.update(invoicesKey, DemoStore::idText(id), { { "status", QStringLiteral("processing") } })
                ? 1
                : 0;
        return FakeAnswer::json(QJsonObject { { "approved", approved } });
    });
    context.onAuthed("POST", base + "/{id}/cancel", [&store](const RecordedRequest& r, const QJsonObject&) {
        return invoiceAnswer(store.update(invoicesKey, fiscalRouteId(r),
            { { "status", QStringLiteral("cancelled") }, { "cancel_reason", r.json().toObject().value(u"reason") } }));
    });
    context.onAuthed("POST", base + "/resend-email", [](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "sent", r.json().toObject().value(u"invoice_ids").toArray().size() } });
    });
}

void registerCompanyRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/fiscal/emissores/{id}");
    context.onAuthed("PATCH", base + "/default", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (!store.find(QStringLiteral("fiscal_emissores"), fiscalRouteId(r)))
            return DevContext::notFound();
        for (const QJsonValue& emissor : store.all(QStringLiteral("fiscal_emissores"))) {
            const QString id = DemoStore::idText(emissor.toObject().value(u"id"));
            store.update(QStringLiteral("fiscal_emissores"), id, { { "is_default", id == fiscalRouteId(r) } });
        }
        return FakeAnswer::json(QJsonObject { { "emissores", store.all(QStringLiteral("fiscal_emissores")) } });
    });
    context.onAuthed("POST", base + "/empresa", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto emissor
            = store.update(QStringLiteral("fiscal_emissores"), fiscalRouteId(r), { { "empresa_registered", true } });
        return emissor ? FakeAnswer::json(QJsonObject { { "emissor", *emissor } }) : DevContext::notFound();
    });
    context.onAuthed("POST", QStringLiteral("/v1/fiscal/empresa"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "empresa_id", QStringLiteral("emp-demo-1") } });
    });
    context.onAuthed("POST", base + "/certificate", [&store](const RecordedRequest& r, const QJsonObject&) {
        return acceptCertificate(store, r, fiscalRouteId(r));
    });
    context.onAuthed("POST", QStringLiteral("/v1/fiscal/empresa/certificate"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return acceptCertificate(store, r, "em1"); });
}

} // namespace

void registerFiscalRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("fiscal"));
    registerInvoiceRoutes(context);
    registerCompanyRoutes(context);
}

} // namespace oravela::dev
