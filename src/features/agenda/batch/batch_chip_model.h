#pragma once

#include "features/agenda/batch/batch_item.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

namespace oravela {

// The items of a batch as the bar's chip row shows them: the label, the status as a tooltip, and under
// statusRole and currentRole what the chip's look follows.
class BatchChipModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // BatchItemStatus, as an int.
        statusRole = Qt::UserRole + 1,
        // Whether the walk is at this item now.
        currentRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<BatchItem> items, std::optional<QString> currentId);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<BatchItem> m_items;
    std::optional<QString> m_currentId;
};

// What a chip says of its item when hovered.
QString batchStatusTooltip(const BatchItem& item);

} // namespace oravela
