#pragma once

#include "features/fiscal/models/nfse_invoice.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace oravela {

// The invoices of the list, one row each; the display text is the card's title.
class NfseInvoiceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setInvoices(QList<NfseInvoice> invoices);
    void setSelectedDrafts(QStringList ids);
    const NfseInvoice& invoice(int row) const { return m_invoices.at(row); }
    bool isSelected(int row) const;
    // The row of the invoice with `id`, or -1.
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<NfseInvoice> m_invoices;
    QStringList m_selected;
};

} // namespace oravela
