/*
 * Builds the texts and badge of a patient's invoice rows and keeps the set of invoices chosen for
 * a resend. The selection holds ids only, so the calls that depend on status take the current
 * invoice list and work out the issued ids afresh. After the list is reloaded, keepIssued must run
 * to drop ids that are no longer issued.
 */
#include "features/patient_record/models/patient_invoice_rows.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"

#include <QDateTime>

namespace oravela {

namespace {

QString patientInvoiceId(const QJsonObject& invoice)
{
    return jsonIdAsString(invoice.value(u"id")).value_or(QString());
}

QStringList patientIssuedInvoiceIds(const JsonList& invoices)
{
    QStringList ids;
    for (const QJsonObject& invoice : invoices) {
        if (patientInvoiceIssued(invoice))
            ids.append(patientInvoiceId(invoice));
    }
    return ids;
}

} // namespace

PatientInvoiceBadge patientInvoiceBadge(const QString& status)
{
    if (status == u"issued")
        return { QStringLiteral("Emitida"), BadgeTone::success };
    if (status == u"pending")
        return { QStringLiteral("Pendente"), BadgeTone::gold };
    if (status == u"pending_cancel")
        return { QStringLiteral("Cancelando"), BadgeTone::gold };
    if (status == u"cancelled")
        return { QStringLiteral("Cancelada"), BadgeTone::neutral };
    if (status == u"error")
        return { QStringLiteral("Erro"), BadgeTone::danger };
    // An unknown status shows its raw text in a neutral tone rather than being hidden.
    return { status, BadgeTone::neutral };
}

QString patientInvoiceTitle(const QJsonObject& invoice)
{
    const QString number = invoice.value(u"nfse_number").toString();
    if (!number.isEmpty())
        return QStringLiteral("NFS-e ") + number;
    const QString description = invoice.value(u"service_description").toString();
    return description.isEmpty() ? QStringLiteral("Nota fiscal") : description;
}

QString patientInvoiceSubtitle(const QJsonObject& invoice)
{
    // A missing or unreadable amount is shown as zero cents.
    const QString amount = formatCents(jsonWholePart(invoice.value(u"amount_cents")).value_or(0));
    QJsonValue date = invoice.value(u"issued_at");
    // Null, missing and empty all read as empty text here, so an invoice not issued yet shows its
    // creation date.
    if (date.toString().isEmpty())
        date = invoice.value(u"created_at");
    const std::optional<QDate> day = serviceClinicDay(date);
    return day ? amount + QStringLiteral(" · ") + day->toString(QStringLiteral("dd/MM/yyyy")) : amount;
}

bool patientInvoiceIssued(const QJsonObject& invoice) { return invoice.value(u"status").toString() == u"issued"; }

void PatientInvoiceSelection::toggle(const QString& id)
{
    // removeOne reports whether the id was there, so one call both tests and removes. An id chosen
    // again goes to the end of the order. The invoice's status isn't looked at here, so the caller
    // must pass only issued ones.
    if (!m_ids.removeOne(id))
        m_ids.append(id);
}

void PatientInvoiceSelection::selectIssued(const JsonList& invoices) { m_ids = patientIssuedInvoiceIds(invoices); }

bool PatientInvoiceSelection::holdsEveryIssued(const JsonList& invoices) const
{
    const QStringList issued = patientIssuedInvoiceIds(invoices);
    // all_of is true for an empty list, so without the first test a list with no issued invoice
    // would count as fully chosen.
    return !issued.isEmpty()
        && std::all_of(issued.begin(), issued.end(), [this](const QString& id) { return m_ids.contains(id); });
}

void PatientInvoiceSelection::keepIssued(const JsonList& invoices)
{
    const QStringList issued = patientIssuedInvoiceIds(invoices);
    // Removes in place, so the remaining ids keep the order in which they were chosen.
    m_ids.removeIf([&issued](const QString& id) { return !issued.contains(id); });
}

} // namespace oravela
