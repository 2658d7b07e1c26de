#include "features/document_templates/widgets/template_list_model.h"

#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_list_rows.h"

namespace oravela {

namespace {

QList<DocumentLibraryRow> templateListRows(const TemplateListView& view)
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
    return rows;
}

} // namespace

// The lists are compared first by their shared data, so an unchanged listing costs nothing to recognise.
bool TemplateListModel::showsRowsOf(const TemplateListView& view) const
{
    return m_built && view.templates == m_templates && view.searching == m_searching
        && (!view.searching || view.folders == m_folders);
}

void TemplateListModel::setView(const TemplateListView& view)
{
    DocumentLibraryRowMarks marks { view.picking && view.canManage, view.picked, view.openId };
    if (showsRowsOf(view)) {
        if (marks.picking == m_marks.picking && marks.picked == m_marks.picked
            && marks.selectedId == m_marks.selectedId)
            return;
    } else {
        m_rows = templateListRows(view);
        m_templates = view.templates;
        m_folders = view.folders;
        m_searching = view.searching;
        m_built = true;
    }
    m_marks = marks;
    setRows(m_rows, std::move(marks));
}

} // namespace oravela

#include "moc_template_list_model.cpp"
