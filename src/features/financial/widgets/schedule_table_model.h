#pragma once

#include "features/financial/models/schedule_row_view.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace oravela {

// What the rows' height depends on, when it was read with the entries: the rows that carry an appointment
// and whether any carries a plan to link.
struct ScheduleRowsShape
{
    std::vector<int> appointmentRows;
    bool anyLinkablePlan = false;
};

// The rows the schedule table shows (already filtered and sorted), with the batch selection and the
// highlighted entry. Both layouts of the table read it: the wide table by column, the compact list by row.
// A row's view is worked out when it is first read, so thousands of entries cost the first frame only the
// rows it draws.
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
    ~ScheduleTableModel() override;

    // The rows are `entries` at `order`, in its order; without `shape` every row is looked at for it.
    void setRows(QList<QJsonObject> entries, std::vector<qsizetype> order, const ScheduleRowContext& context,
        const std::optional<ScheduleRowsShape>& shape = std::nullopt);
    const QJsonObject& entry(int row) const { return m_entries.at(m_order.at(std::size_t(row))); }
    const ScheduleRowView& row(int index) const;
    // Whether any row shows an appointment line or the plan link (the rows' height makes room for them).
    bool anyAppointment() const { return m_anyAppointment; }
    bool anyLinkPlan() const { return m_anyLinkPlan; }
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
    // Every entry of the batch, shared with the table, and the rows' places in it: a list of the rows' own would
    // touch each entry's data, thousands of memory fetches before the first frame.
    QList<QJsonObject> m_entries;
    std::vector<qsizetype> m_order;
    ScheduleRowContext m_context;
    // The clinic's clock the context named, dropped should it go before a row is read.
    QPointer<const ClinicClock> m_clock;
    // A slot per row, filled when the row is first read: thousands of empty views in place would cost the
    // first frame their memory.
    mutable std::vector<std::unique_ptr<ScheduleRowView>> m_views;
    bool m_anyAppointment = false;
    bool m_anyLinkPlan = false;
    QSet<QString> m_selected;
    std::optional<QString> m_highlighted;
};

} // namespace oravela
