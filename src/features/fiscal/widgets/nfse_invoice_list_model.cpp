/*
 * Holds the invoices and the ids of the ticked drafts as two separate lists, joined by id when a
 * row is asked about, so either can be replaced without the other.
 */
#include "features/fiscal/widgets/nfse_invoice_list_model.h"

#include "features/fiscal/models/nfse_invoice_texts.h"

namespace oravela {

void NfseInvoiceListModel::setInvoices(QList<NfseInvoice> invoices)
{
    beginResetModel();
    m_invoices = std::move(invoices);
    endResetModel();
}

void NfseInvoiceListModel::setSelectedDrafts(QStringList ids)
{
    // The comparison includes order, so the same ids in another order still cause a repaint.
    if (ids == m_selected)
        return;
    m_selected = std::move(ids);
    // With no rows the last index would be index(-1), which is invalid; with three, rows 0 to 2
    // are announced.
    if (!m_invoices.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_invoices.size()) - 1));
}

bool NfseInvoiceListModel::isSelected(int row) const
{
    const NfseInvoice& shown = m_invoices.at(row);
    // An id that stays in the selection after its invoice stops being a draft no longer counts as
    // ticked.
    return shown.status == NfseStatus::draft && m_selected.contains(shown.id);
}

int NfseInvoiceListModel::rowOf(const QString& id) const
{
    for (int row = 0; row < m_invoices.size(); ++row) {
        if (m_invoices.at(row).id == id)
            return row;
    }
    return -1;
}

int NfseInvoiceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_invoices.size());
}

QVariant NfseInvoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_invoices.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return nfseCardTitle(m_invoices.at(index.row()));
    return {};
}

} // namespace oravela

#include "moc_nfse_invoice_list_model.cpp"
