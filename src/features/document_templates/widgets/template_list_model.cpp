#include "features/document_templates/widgets/template_list_model.h"

#include "core/theme/app_colors.h"
#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_list_rows.h"

namespace oravela {

void TemplateListModel::setView(const TemplateListView& view)
{
    QStringList subtitles;
    subtitles.reserve(view.templates.size());
    for (const QJsonObject& record : view.templates)
        subtitles.append(template_rows::subtitleOf(record, view.folders, view.searching));
    const bool sameRows = view.templates == m_records && subtitles == m_subtitles;
    if (!sameRows) {
        beginResetModel();
        m_records = view.templates;
        m_subtitles = std::move(subtitles);
        m_ids.clear();
        m_titles.clear();
        for (const QJsonObject& record : std::as_const(m_records)) {
            m_ids.append(template_rows::idOf(record));
            m_titles.append(template_rows::titleOf(record));
        }
    }
    m_picking = view.picking && view.canManage;
    m_picked = view.picked;
    m_openId = view.openId;
    if (!sameRows)
        endResetModel();
    else if (!m_records.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_records.size()) - 1));
}

std::optional<int> TemplateListModel::rowOfId(const QString& id) const
{
    const qsizetype row = m_ids.indexOf(id);
    return row < 0 ? std::nullopt : std::optional<int>(int(row));
}

int TemplateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant TemplateListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const int row = index.row();
    const QString& id = m_ids.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_titles.at(row);
    case Qt::CheckStateRole:
        return m_picking ? QVariant(m_picked.contains(id) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case DocumentLibraryRowDelegate::IconRole:
        return template_rows::hasStoredFile(m_records.at(row)) ? QStringLiteral("attach_file")
                                                               : QStringLiteral("description");
    case DocumentLibraryRowDelegate::IconColorRole:
        return appColors().inkSoft;
    case DocumentLibraryRowDelegate::SubtitleRole:
        return m_subtitles.at(row);
    case DocumentLibraryRowDelegate::SelectedRole:
        return m_picking ? m_picked.contains(id) : m_openId == id;
    case DocumentLibraryRowDelegate::MenuRole:
        return true;
    case RecordRole:
        return m_records.at(row);
    case IdRole:
        return id;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_template_list_model.cpp"
