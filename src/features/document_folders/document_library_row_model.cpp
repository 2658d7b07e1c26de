#include "features/document_folders/document_library_row_model.h"

#include "core/theme/app_colors.h"
#include "features/document_folders/document_library_row_delegate.h"

namespace oravela {

void DocumentLibraryRowModel::setRows(QList<DocumentLibraryRow> rows, DocumentLibraryRowMarks marks)
{
    if (rows != m_rows) {
        beginResetModel();
        m_rows = std::move(rows);
        m_marks = std::move(marks);
        endResetModel();
        return;
    }
    m_marks = std::move(marks);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

std::optional<int> DocumentLibraryRowModel::rowOfId(const QString& id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return std::nullopt;
}

int DocumentLibraryRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DocumentLibraryRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DocumentLibraryRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.title;
    case Qt::CheckStateRole:
        return m_marks.picking ? QVariant(m_marks.picked.contains(row.id) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case DocumentLibraryRowDelegate::IconRole:
        return row.icon;
    case DocumentLibraryRowDelegate::IconColorRole:
        return appColors().inkSoft;
    case DocumentLibraryRowDelegate::SubtitleRole:
        return row.subtitle;
    case DocumentLibraryRowDelegate::SelectedRole:
        return m_marks.picking ? m_marks.picked.contains(row.id) : m_marks.selectedId == row.id;
    case DocumentLibraryRowDelegate::ButtonsRole:
        return row.buttons;
    case RecordRole:
        return row.record;
    case IdRole:
        return row.id;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_document_library_row_model.cpp"
