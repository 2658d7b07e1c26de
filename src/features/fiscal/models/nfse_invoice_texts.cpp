/*
 * Builds the texts that an invoice's card and detail show, from the invoice's optional fields.
 * Both titles share one numbered form and differ only in what replaces it. Dates pass through the
 * clinic's clock before they are formatted, so the day shown is the clinic's and not that of the
 * stored instant.
 */
#include "features/fiscal/models/nfse_invoice_texts.h"

#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "features/fiscal/models/fiscal_json.h"
#include "features/fiscal/models/nfse_invoice.h"

#include <QStringList>

namespace oravela {

namespace {

QString nfseNumberTitle(const NfseInvoice& invoice)
{
    if (invoice.nfseNumber && !invoice.nfseNumber->isEmpty())
        return QStringLiteral("NFS-e nº ") + *invoice.nfseNumber;
    // An empty text tells both callers to use their own fallback.
    return {};
}

} // namespace

QString nfseCardTitle(const NfseInvoice& invoice)
{
    const QString numbered = nfseNumberTitle(invoice);
    if (!numbered.isEmpty())
        return numbered;
    if (invoice.serviceDescription && !invoice.serviceDescription->isEmpty())
        return *invoice.serviceDescription;
    return QStringLiteral("NFS-e");
}

QString nfseDetailTitle(const NfseInvoice& invoice)
{
    const QString numbered = nfseNumberTitle(invoice);
    return numbered.isEmpty() ? QStringLiteral("NFS-e") : numbered;
}

QString nfseCardSubtitle(const NfseInvoice& invoice, const ClinicClock& clock)
{
    QStringList parts { moneyFromCents(invoice.amountCents) };
    if (invoice.patient)
        parts.append(invoice.patient->name);
    // The subtitle does not say which of the two dates it shows; nfseDetailDate labels them.
    const std::optional<QDateTime> when = invoice.issuedAt ? invoice.issuedAt : invoice.createdAt;
    if (when)
        parts.append(clock.at(*when).toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QStringLiteral(" · "));
}

QString nfseIssText(const NfseInvoice& invoice)
{
    // A net above the gross would give a negative tax, so it counts as unknown. Gross 10000 and
    // net 9800 give 200 cents; equal amounts give a real zero, not the dash.
    if (!invoice.amountCents || !invoice.netAmountCents || *invoice.netAmountCents < 0
        || *invoice.netAmountCents > *invoice.amountCents)
        return moneyFromCents(std::nullopt);
    return moneyFromCents(*invoice.amountCents - *invoice.netAmountCents);
}

QString nfseIssRateText(double rate) { return fiscalDecimalText(rate) + QStringLiteral(" %"); }

std::optional<NfseDetailDate> nfseDetailDate(const NfseInvoice& invoice, const ClinicClock& clock)
{
    // The quotes keep the word literal; without them its "s" would be read as the seconds.
    const QString format = QStringLiteral("dd/MM/yyyy 'às' HH:mm");
    if (invoice.issuedAt)
        return NfseDetailDate { QStringLiteral("Emitida em"), clock.at(*invoice.issuedAt).toString(format) };
    if (invoice.createdAt)
        return NfseDetailDate { QStringLiteral("Criada em"), clock.at(*invoice.createdAt).toString(format) };
    return std::nullopt;
}

} // namespace oravela
