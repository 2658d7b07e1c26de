/*
 * Carries a view's current row across a change of records. The constructor reads the view, so it
 * must run before the change, and restore() after it. With no current row the id stays unset and
 * restore() does nothing.
 */
#include "core/widgets/data/current_record_keeper.h"

#include "core/json/json_read.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace oravela {

CurrentRecordKeeper::CurrentRecordKeeper(const QAbstractItemView& view)
{
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return;
    m_id = jsonIdAsString(current.data(JsonRecordModel::RecordRole).toJsonObject().value(u"id"));
    m_column = current.column();
    m_selected = view.selectionModel() && view.selectionModel()->isSelected(current);
}

void CurrentRecordKeeper::restore(
    QAbstractItemView& view, const JsonRecordModel& model, const JsonRecordFilterProxy& proxy) const
{
    const std::optional<int> row = m_id ? model.rowOfId(*m_id) : std::nullopt;
    if (!row || !view.selectionModel())
        return;
    const QModelIndex again = proxy.mapFromSource(model.index(*row, m_column));
    // A row that was current but not selected becomes current again without being selected:
    // NoUpdate leaves the selection as it is.
    const QItemSelectionModel::SelectionFlags flags = m_selected
        ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
        : QItemSelectionModel::SelectionFlags(QItemSelectionModel::NoUpdate);
    view.selectionModel()->setCurrentIndex(again, flags);
}

} // namespace oravela
