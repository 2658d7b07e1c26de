#pragma once

#include "features/documents/models/cid10_catalog.h"

#include <QAbstractListModel>

namespace oravela {

// The entries a search found, one row each: the description as the display text, the code in CodeRole.
class Cid10ResultModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        CodeRole = Qt::UserRole + 1,
    };

    explicit Cid10ResultModel(QObject* parent = nullptr);

    void setEntries(Cid10Entries entries);
    const Cid10Entries& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Cid10Entries m_entries;
};

} // namespace oravela
