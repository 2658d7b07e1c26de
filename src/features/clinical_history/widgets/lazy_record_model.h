#pragma once

#include "core/widgets/data/json_record_model.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>

namespace oravela {

// The rows of a long painted list whose records (what the delegate reads under
// JsonRecordModel::RecordRole) are built the first time each row is read, so the list lays out without
// building every row. Where rows differ in height, the layout reads only whether a row starts a group.
class LazyRecordModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Whether the row starts a group (bool); invalid when no groups were given.
    static constexpr int startsGroupRole = JsonRecordModel::RecordRole + 100;

    using Build = std::function<QJsonObject(int row)>;

    // `titleKey`: the record's key shown as the row's text (keyboard search).
    explicit LazyRecordModel(QString titleKey, QObject* parent = nullptr);

    // `startsGroup`: one flag per row, or empty.
    void setRows(int count, Build build, QList<bool> startsGroup = {});
    const QJsonObject& record(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString m_titleKey;
    Build m_build;
    QList<bool> m_startsGroup;
    // Filled as rows are read.
    mutable QList<std::optional<QJsonObject>> m_built;
};

} // namespace oravela
