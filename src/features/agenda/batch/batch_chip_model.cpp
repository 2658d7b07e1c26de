/*
 * Holds a copy of the batch and answers the chip view's questions about it. Each change arrives
 * through setItems as a whole new list and current id, and data then derives the text, tooltip,
 * status and current flag from that copy on request.
 */
#include "features/agenda/batch/batch_chip_model.h"

namespace oravela {

QString batchStatusTooltip(const BatchItem& item)
{
    switch (item.status) {
    case BatchItemStatus::success:
        return QStringLiteral("Concluído com sucesso");
    case BatchItemStatus::error:
        // A missing or empty error text falls back to the general word, so a failed chip does not
        // get a blank tooltip.
        return item.error && !item.error->isEmpty() ? *item.error : QStringLiteral("Falhou");
    case BatchItemStatus::running:
        return QString::fromUtf8("Em execução");
    case BatchItemStatus::pending:
        break;
    }
    return QString::fromUtf8("Aguardando execução");
}

void BatchChipModel::setItems(QList<BatchItem> items, std::optional<QString> currentId)
{
    // A full reset makes the view ask for sizes again, which matters because the current chip's
    // bold label changes its width.
    beginResetModel();
    m_items = std::move(items);
    m_currentId = std::move(currentId);
    endResetModel();
}

int BatchChipModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant BatchChipModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const BatchItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.label;
    case Qt::ToolTipRole:
        return batchStatusTooltip(item);
    case statusRole:
        return int(item.status);
    case currentRole:
        // Without a current id no chip is marked.
        return m_currentId && *m_currentId == item.id;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_batch_chip_model.cpp"
