#pragma once

#include <QList>
#include <QString>

namespace oravela {

struct NfseInvoice;

// The entries of an invoice card's menu, in their order.
enum class NfseCardAction { detail, openPdf, openXml, cancel, sync, approve, discard };

QString nfseCardActionLabel(NfseCardAction action);
// What an invoice's menu offers by its status, always starting with the detail.
QList<NfseCardAction> nfseCardActions(const NfseInvoice& invoice);

} // namespace oravela
