/*
 * Shows a list of options through a table of row numbers: m_rows holds, for each visible row, the
 * index of its option in m_options. New options or a new query rebuild that table in refilter
 * under a model reset. A new selection changes no rows and is announced as a data change of
 * SelectedRole alone.
 */
#include "core/utils/app_select_option_model.h"

#include <numeric>

namespace oravela {

AppSelectOptionModel::AppSelectOptionModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void AppSelectOptionModel::setOptions(QList<AppSelectOption> options, SelectOptionFilter::Fields fields)
{
    m_options = std::move(options);
    m_fields = fields;
    // The old filter was made from the previous options, and its indices could point past the new
    // list. The query stays, so refilter applies it to the new options.
    m_filter.reset();
    refilter();
}

void AppSelectOptionModel::setSelectedValue(const QVariant& value)
{
    m_selected = value;
    // Without rows there is no valid index to report.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
}

void AppSelectOptionModel::setQuery(const QString& query)
{
    // An unchanged query must not reset the model, since a reset makes views drop their current
    // item and selection.
    if (query == m_query)
        return;
    m_query = query;
    refilter();
}

void AppSelectOptionModel::refilter()
{
    beginResetModel();
    // A blank query lists every option in order and needs no filter.
    if (m_query.trimmed().isEmpty()) {
        m_rows.resize(m_options.size());
        std::iota(m_rows.begin(), m_rows.end(), 0);
    } else {
        if (!m_filter)
            m_filter.emplace(m_options, m_fields);
        m_rows = m_filter->matching(m_query);
    }
    endResetModel();
}

// The row must lie within rowCount; it is a row on screen, not an index into the list passed to
// setOptions.
const AppSelectOption& AppSelectOptionModel::optionAt(int row) const { return m_options.at(m_rows.at(row)); }

int AppSelectOptionModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppSelectOptionModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppSelectOption& option = optionAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return option.label;
    case SubtitleRole:
        return option.subtitle;
    case AvatarUrlRole:
        return option.avatarUrl;
    case ShowAvatarRole:
        return option.showAvatar;
    case ColorRole:
        // An invalid colour goes out as a null variant, so a view can tell that there is none.
        return option.color.isValid() ? QVariant(option.color) : QVariant();
    case ValueRole:
        return option.value;
    case SelectedRole:
        return sameOptionValue(option.value, m_selected);
    default:
        return {};
    }
}

QHash<int, QByteArray> AppSelectOptionModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(SubtitleRole, "subtitle");
    names.insert(AvatarUrlRole, "avatarUrl");
    names.insert(ShowAvatarRole, "showAvatar");
    names.insert(ColorRole, "color");
    names.insert(ValueRole, "value");
    names.insert(SelectedRole, "selected");
    return names;
}

} // namespace oravela

#include "moc_app_select_option_model.cpp"
