/*
 * Turns an invoice into the ordered entries of its card menu and gives each entry its Portuguese
 * text. The status picks the branch, and the document entries also depend on which viewing
 * addresses the invoice holds. Nothing is kept between calls, so a reloaded invoice needs its list
 * built again.
 */
#include "features/fiscal/models/nfse_card_actions.h"

#include "features/fiscal/models/nfse_invoice.h"

namespace oravela {

QString nfseCardActionLabel(NfseCardAction action)
{
    switch (action) {
    case NfseCardAction::detail:
        return QStringLiteral("Ver detalhe");
    case NfseCardAction::openPdf:
        return QStringLiteral("Abrir PDF");
    case NfseCardAction::openXml:
        return QStringLiteral("Abrir XML");
    case NfseCardAction::cancel:
        return QStringLiteral("Cancelar");
    case NfseCardAction::sync:
        return QStringLiteral("Sincronizar");
    case NfseCardAction::approve:
        return QStringLiteral("Emitir");
    case NfseCardAction::discard:
        return QStringLiteral("Descartar");
    }
    return {};
}

QList<NfseCardAction> nfseCardActions(const NfseInvoice& invoice)
{
    QList<NfseCardAction> actions { NfseCardAction::detail };
    // Appends to the list above by reference, so the point where a branch calls it sets the menu
    // order: an issued invoice with only a PDF gives detail, openPdf, cancel.
    const auto documents = [&] {
        if (invoice.hasPdf())
            actions.append(NfseCardAction::openPdf);
        if (invoice.hasXml())
            actions.append(NfseCardAction::openXml);
    };
    switch (invoice.status) {
    case NfseStatus::draft:
        actions.append({ NfseCardAction::approve, NfseCardAction::discard });
        break;
    case NfseStatus::issued:
        documents();
        actions.append(NfseCardAction::cancel);
        break;
    case NfseStatus::cancelled:
        documents();
        break;
    case NfseStatus::pending:
    case NfseStatus::pendingCancel:
        actions.append(NfseCardAction::sync);
        break;
    // Only the detail is left here, even when the invoice has documents.
    case NfseStatus::error:
    case NfseStatus::unknown:
        break;
    }
    return actions;
}

} // namespace oravela
