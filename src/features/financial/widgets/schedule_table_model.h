#pragma once

#include "features/financial/models/schedule_row_view.h"

#include <QAbstractTableModel>
#include <QSet>

#include <optional>

namespace oravela {

// The rows the schedule table shows (already filtered and sorted), with the batch selection and the
// highlighted entry. Both layouts of the table read it: the wide table by column, the compact list by row.
class ScheduleTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        selectColumn,
        dueColumn,
        personColumn,
        categoryColumn,
        descriptionColumn,
        methodColumn,
        amountColumn,
        statusColumn,
        actionsColumn,
        columnCount_
    };

    explicit ScheduleTableModel(QObject* parent = nullptr);

    void setRows(QList<ScheduleRowView> rows);
    const QList<ScheduleRowView>& rows() const { return m_rows; }
    const ScheduleRowView& row(int index) const { return m_rows.at(index); }
    void setSelection(const QSet<QString>& selected);
    bool isSelected(int row) const;
    void setHighlighted(const std::optional<QString>& id);
    bool isHighlighted(int row) const;
    // The row of an entry id, when shown.
    std::optional<int> rowOfId(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ScheduleRowView> m_rows;
    QSet<QString> m_selected;
    std::optional<QString> m_highlighted;
};

} // namespace oravela
