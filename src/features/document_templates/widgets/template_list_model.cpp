#include "features/document_templates/widgets/template_list_model.h"

#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_list_rows.h"

namespace oravela {

void TemplateListModel::setView(const TemplateListView& view)
{
    QList<DocumentLibraryRow> rows;
    rows.reserve(view.templates.size());
    for (const QJsonObject& record : view.templates) {
        const bool file = template_rows::hasStoredFile(record);
        rows.append({ .id = template_rows::idOf(record),
            .title = template_rows::titleOf(record),
            .subtitle = template_rows::subtitleOf(record, view.folders, view.searching),
            .icon = file ? QStringLiteral("attach_file") : QStringLiteral("description"),
            .buttons = { DocumentLibraryRowDelegate::menuKey },
            .record = record });
    }
    setRows(std::move(rows), { view.picking && view.canManage, view.picked, view.openId });
}

} // namespace oravela

#include "moc_template_list_model.cpp"
