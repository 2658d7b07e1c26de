/*
 * Holds the batch of entries, an order of positions into it and one lazily filled view slot per
 * row. A call to setRows replaces all three inside one model reset and works out the two flags the
 * rows' height depends on. Afterwards row() builds a view at its first read and keeps it, and
 * data() and the selection and highlight checks read through it. The selection and the highlight
 * are kept apart from the rows, so they outlive a setRows.
 */
#include "features/financial/widgets/schedule_table_model.h"

#include "core/async/release_on_thread.h"
#include "core/time/clinic_clock.h"
#include "domain/financial/financial_entry.h"

#include <algorithm>

namespace oravela {

ScheduleTableModel::ScheduleTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The page's last holder of its entries: thousands take the UI thread milliseconds to free as the page closes.
ScheduleTableModel::~ScheduleTableModel() { releaseOnThread(std::move(m_entries)); }

void ScheduleTableModel::setRows(QList<QJsonObject> entries, std::vector<qsizetype> order,
    const ScheduleRowContext& context, const std::optional<ScheduleRowsShape>& shape)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_order = std::move(order);
    m_context = context;
    m_clock = context.clock;
    // Clearing first drops the views of the previous rows; resize alone would leave them in the
    // slots of the new ones.
    m_views.clear();
    m_views.resize(m_order.size());
    m_anyAppointment = false;
    m_anyLinkPlan = false;
    // Only entries tied to an appointment may show its line: the others need no reading here.
    const auto showsAppointment = [this, &context](int row) {
        return context.clock && scheduleAppointmentLine(entry(row), *context.clock).has_value();
    };
    if (shape) {
        m_anyLinkPlan = context.linkPlanOffered && shape->anyLinkablePlan;
        m_anyAppointment
            = std::any_of(shape->appointmentRows.cbegin(), shape->appointmentRows.cend(), showsAppointment);
    } else {
        for (int row = 0; row < rowCount(); ++row) {
            const QJsonObject& read = entry(row);
            m_anyLinkPlan = m_anyLinkPlan || (context.linkPlanOffered && read.value(u"linkable_plan").isObject());
            m_anyAppointment = m_anyAppointment || (read.value(u"appointment").isObject() && showsAppointment(row));
        }
    }
    endResetModel();
}

const ScheduleRowView& ScheduleTableModel::row(int index) const
{
    // at() throws for a row out of range. The reference handed back holds until the next setRows
    // empties the slots.
    std::unique_ptr<ScheduleRowView>& view = m_views.at(std::size_t(index));
    if (!view) {
        ScheduleRowContext context = m_context;
        // The clock is taken from the guarded pointer, so one destroyed since setRows reaches the
        // view as null.
        context.clock = m_clock.data();
        view = std::make_unique<ScheduleRowView>(scheduleRowView(entry(index), context));
    }
    return *view;
}

void ScheduleTableModel::setSelection(const QSet<QString>& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Which rows changed is not worked out, so the whole range is announced. Without rows there is
    // no last index to name.
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

bool ScheduleTableModel::isSelected(int row) const
{
    // With nothing selected the answer needs no view, so none is built just to read its id.
    if (m_selected.isEmpty())
        return false;
    const std::optional<QString>& id = this->row(row).id;
    return id && m_selected.contains(*id);
}

void ScheduleTableModel::setHighlighted(const std::optional<QString>& id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

// The first check matters: two empty optionals compare equal, so without it a row with no id would
// count as highlighted when nothing is.
bool ScheduleTableModel::isHighlighted(int row) const { return m_highlighted && this->row(row).id == m_highlighted; }

std::optional<int> ScheduleTableModel::rowOfId(const QString& id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        // Reads the raw entry rather than row(), so a search down thousands of rows builds no
        // views. The first match wins.
        if (financialEntryId(entry(row)) == id)
            return row;
    }
    return std::nullopt;
}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_order.size()); }

int ScheduleTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const
{
    // Both roles give the same text. The select and actions columns have none and fall to the
    // default below.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const ScheduleRowView& row = this->row(index.row());
    switch (index.column()) {
    case dueColumn:
        return row.dueText;
    case personColumn:
        return row.personText;
    case categoryColumn:
        return row.categoryText;
    case descriptionColumn:
        return row.descriptionText;
    case methodColumn:
        return row.methodLabel.value_or(QStringLiteral("—"));
    case amountColumn:
        return row.amountText;
    case statusColumn:
        return row.badgeText;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_schedule_table_model.cpp"
