/*
 * Serves a list of JSON records as a Qt table, where each record is a row and the DataColumn
 * callbacks turn it into what a cell shows. data() keeps no cell cache: it runs the column's
 * callbacks at every request, so a change shows as soon as a view asks again. The mutators
 * therefore pair a change of the stored state with the reset, insert, remove or dataChanged signal
 * that makes views ask. Replacing and removing both find their row through rowOfId(), which
 * compares ids in string form.
 */
#include "core/widgets/data/json_record_model.h"

#include "core/async/release_on_thread.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QFont>

namespace oravela {

namespace {

// Gives no value when jsonIdAsString() finds no id, and an empty optional never equals a string,
// so such a record cannot be found by rowOfId().
std::optional<QString> idOf(const QJsonObject& record) { return jsonIdAsString(record.value(QStringLiteral("id"))); }

} // namespace

JsonRecordModel::JsonRecordModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// A list page's thousands of records take the UI thread milliseconds to free as the page closes, and the model
// is mostly their last holder.
JsonRecordModel::~JsonRecordModel() { releaseOnThread(std::move(m_records)); }

void JsonRecordModel::setColumns(QList<DataColumn> columns)
{
    // New columns can change the column count and the meaning of every cell, so this is a full
    // reset; views drop their selection and persistent indexes.
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void JsonRecordModel::setRowTint(std::function<QColor(const QJsonObject&)> tint)
{
    m_rowTint = std::move(tint);
    // An empty table has no cell to name in the signal. Naming only the background role tells
    // views that texts and sizes are unchanged.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole });
}

void JsonRecordModel::setRowOpacity(std::function<qreal(const QJsonObject&)> opacity)
{
    m_rowOpacity = std::move(opacity);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { OpacityRole });
}

void JsonRecordModel::setRecords(JsonList records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void JsonRecordModel::appendRecords(const JsonList& records)
{
    // An empty page must stop here: the last row given to beginInsertRows() would fall before the
    // first. With 50 rows and 20 new ones the range is 50 to 69.
    if (records.isEmpty())
        return;
    beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
    m_records.append(records);
    endInsertRows();
}

bool JsonRecordModel::replaceRecord(const QJsonObject& record)
{
    const auto id = idOf(record);
    const auto row = id ? rowOfId(*id) : std::nullopt;
    if (!row)
        return false;
    m_records[*row] = record;
    // No role list is given, since a new record may change any role of any cell in its row.
    // Without columns there is no cell to signal, but the record is still swapped.
    if (!m_columns.isEmpty())
        Q_EMIT dataChanged(index(*row, 0), index(*row, int(m_columns.size()) - 1));
    return true;
}

bool JsonRecordModel::removeRecord(const QString& id)
{
    const auto row = rowOfId(id);
    if (!row)
        return false;
    // The begin call comes before the list changes, so that views and proxies can still read the
    // row that is about to go.
    beginRemoveRows({}, *row, *row);
    m_records.removeAt(*row);
    endRemoveRows();
    return true;
}

// A linear search in which the first row wins if an id occurs twice. The row number holds only
// until rows are next removed or reset.
std::optional<int> JsonRecordModel::rowOfId(const QString& id) const
{
    for (int row = 0; row < m_records.size(); ++row) {
        if (idOf(m_records.at(row)) == id)
            return row;
    }
    return std::nullopt;
}

// Only the invisible root has rows; a count under a valid cell would make the table look like a
// tree.
int JsonRecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_records.size()); }

int JsonRecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant JsonRecordModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes, those of another model and those out of range, which keeps both
    // at() calls below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QJsonObject& row = m_records.at(index.row());
    const DataColumn& cell = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cell.displayText(row);
    case Qt::TextAlignmentRole:
        return cell.alignment.toInt();
    case Qt::ToolTipRole:
        return cell.tooltip ? QVariant(cell.tooltip(row)) : QVariant();
    case SortRole:
        return cell.sortValue(row);
    case RecordRole:
        return row;
    case BadgeRole:
        return cell.kind == DataCellKind::badge && cell.badge ? QVariant::fromValue(cell.badge(row)) : QVariant();
    case MoreBadgesRole:
        return cell.kind == DataCellKind::badge && cell.moreBadges ? QVariant::fromValue(cell.moreBadges(row))
                                                                   : QVariant();
    case PencilRole:
        return cell.pencil && cell.pencil(row);
    case DropDownRole:
        return cell.dropDown && cell.dropDown(row);
    case LinesRole:
        return cell.lines;
    case CaptionRole:
        return cell.caption ? cell.caption(row) : QString();
    // A valid but empty string still asks for a picture, drawn from the icon; an invalid value
    // means the cell has no picture at all.
    case AvatarRole: {
        const std::optional<QString> photo = cell.avatar ? cell.avatar(row) : std::nullopt;
        if (photo)
            return *photo;
        return cell.avatarIcon ? QVariant(QString()) : QVariant();
    }
    case AvatarIconRole:
        return cell.avatarIcon ? QVariant(cell.avatarIcon(row)) : QVariant();
    case OpacityRole:
        return m_rowOpacity ? m_rowOpacity(row) : 1.0;
    case Qt::ForegroundRole:
        // A column's own colour function wins over the link accent, even when it returns an
        // invalid colour; the delegate then falls back to its own text colour.
        if (cell.textColor)
            return cell.textColor(row);
        return cell.link && cell.link(row) ? QVariant(currentAccent().primary) : QVariant();
    case Qt::FontRole: {
        if (!cell.link || !cell.link(row))
            return {};
        QFont underlined;
        underlined.setUnderline(true);
        return underlined;
    }
    case Qt::BackgroundRole:
        return m_rowTint ? QVariant(m_rowTint(row)) : QVariant();
    case Qt::DecorationRole:
        return cell.dot ? QVariant(cell.dot(row)) : QVariant();
    case Qt::CheckStateRole:
        // An invalid value means no check box here. A column without a checkable function offers
        // one on every row.
        if (cell.kind != DataCellKind::check || !cell.checked || (cell.checkable && !cell.checkable(row)))
            return {};
        return cell.checked(row) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant JsonRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return m_columns.at(section).alignment.toInt();
    if (role == Qt::ToolTipRole && !m_columns.at(section).headerTooltip.isEmpty())
        return m_columns.at(section).headerTooltip;
    if (role == Qt::CheckStateRole && m_columns.at(section).headerChecked)
        return m_columns.at(section).headerChecked();
    return {};
}

} // namespace oravela

#include "moc_json_record_model.cpp"
