#pragma once

#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;
struct NfseInvoice;

// The card's title: "NFS-e nº <number>", else the service description, else "NFS-e".
QString nfseCardTitle(const NfseInvoice& invoice);
// The detail's title: "NFS-e nº <number>", else "NFS-e".
QString nfseDetailTitle(const NfseInvoice& invoice);
// The amount ("—" without one), the patient and the day of issue (else of creation) on the clinic's clock.
QString nfseCardSubtitle(const NfseInvoice& invoice, const ClinicClock& clock);
// Gross minus net, when both are known and the difference is not negative; else "—".
QString nfseIssText(const NfseInvoice& invoice);
// "2,0 %", "2,5 %".
QString nfseIssRateText(double rate);

struct NfseDetailDate
{
    QString label;
    QString text;
};

// "Emitida em" with the issue instant, else "Criada em" with the creation one, as "dd/MM/yyyy às HH:mm" on
// the clinic's clock; none without either.
std::optional<NfseDetailDate> nfseDetailDate(const NfseInvoice& invoice, const ClinicClock& clock);

} // namespace oravela
