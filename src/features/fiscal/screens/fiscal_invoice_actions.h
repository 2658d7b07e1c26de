#pragma once

#include "features/fiscal/models/nfse_card_actions.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/screens/fiscal_screen_context.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

class FiscalActionWrites;

// What the fiscal page does with its invoices: the detail, sending, syncing, discarding and approving
// drafts, cancelling, and opening their documents. Each change ends with a reload of the page.
class FiscalInvoiceActions : public QObject
{
    Q_OBJECT

public:
    FiscalInvoiceActions(FiscalScreenContext context, QObject* parent);

    void run(const NfseInvoice& invoice, NfseCardAction action);
    QCoro::Task<> openDetail(NfseInvoice invoice);
    QCoro::Task<> sendInvoice(NfseInvoice invoice, QString channel);
    QCoro::Task<> syncInvoice(QString invoiceId);
    QCoro::Task<> syncPending();
    QCoro::Task<> discardDraft(NfseInvoice invoice);
    QCoro::Task<> approveDrafts(QStringList ids);
    QCoro::Task<> cancelInvoice(NfseInvoice invoice);
    bool isSyncingPending() const { return m_syncingPending; }

private:
    void openInvoiceFile(const QString& address) const;

    FiscalScreenContext m_context;
    // Kept per ask, so the retry after a lost answer goes under its first keys.
    std::shared_ptr<FiscalActionWrites> m_writes;
    bool m_syncingPending = false;
    // Drafts whose approval travels: a second click on them sends nothing more.
    QSet<QString> m_approving;
};

} // namespace oravela
