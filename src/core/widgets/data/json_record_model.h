#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/data_column.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>

namespace oravela {

// The records of a list as a table: one row per record, one column per DataColumn. Changes signal only
// what changed (one row replaced, rows appended), so a view keeps its scroll position and selection.
class JsonRecordModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // A comparable value: numbers, QDateTime, folded text; invalid when the cell is empty.
        SortRole = Qt::UserRole + 1,
        // The whole record (QJsonObject).
        RecordRole,
        // The badge of a badge cell (DataBadge).
        BadgeRole,
        // The badges after it (QList<DataBadge>).
        MoreBadgesRole,
        // Whether the cell shows the pencil of an editable value (bool).
        PencilRole,
        // How opaque the row is drawn (qreal, 1 when no row opacity is set).
        OpacityRole,
        // The photo address of the person the cell names (QString, maybe empty); invalid without a picture.
        AvatarRole,
        // The icon drawn in that picture without a photo (QString, a registry name); invalid for initials.
        AvatarIconRole,
        // Whether the cell ends in the arrow of a value picked from a menu (bool).
        DropDownRole,
        // The most lines a text cell wraps over (int, 1 for one line).
        LinesRole,
        // The muted line under a badge cell's pills (QString, maybe empty).
        CaptionRole,
    };

    explicit JsonRecordModel(QObject* parent = nullptr);
    ~JsonRecordModel() override;

    void setColumns(QList<DataColumn> columns);
    // A background for whole rows (a record to notice); none where the colour is invalid.
    void setRowTint(std::function<QColor(const QJsonObject&)> tint);
    // Rows drawn faded (a record that cannot be acted on now), from 0 to 1.
    void setRowOpacity(std::function<qreal(const QJsonObject&)> opacity);
    const QList<DataColumn>& columns() const { return m_columns; }
    const DataColumn& column(int index) const { return m_columns.at(index); }

    void setRecords(JsonList records);
    // The next server page, after the rows already shown.
    void appendRecords(const JsonList& records);
    // Swaps the record with the same id; false when no row has it.
    bool replaceRecord(const QJsonObject& record);
    bool removeRecord(const QString& id);
    std::optional<int> rowOfId(const QString& id) const;
    const QJsonObject& record(int row) const { return m_records.at(row); }
    const JsonList& records() const { return m_records; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    JsonList m_records;
    QList<DataColumn> m_columns;
    std::function<QColor(const QJsonObject&)> m_rowTint;
    std::function<qreal(const QJsonObject&)> m_rowOpacity;
};

} // namespace oravela
