#include "features/document_templates/widgets/template_list_model.h"

#include "core/async/runs_on_threads.h"
#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_list_rows.h"

namespace oravela {

namespace {

// The list is sized from every row's height before it is first drawn: whether each template has a subtitle is
// read at once, thousands of them on a few threads.
QList<bool> templatesSubtitled(const JsonList& templates, const JsonList& folders, bool searching)
{
    QList<bool> subtitled(templates.size());
    bool* places = subtitled.data();
    runOnThreads(
        templates.size(),
        [&templates, &folders, searching, places](qsizetype from, qsizetype to) {
            for (qsizetype row = from; row < to; ++row)
                places[row] = template_rows::hasSubtitle(templates.at(row), folders, searching);
        },
        500, 8);
    return subtitled;
}

// Each row's texts are worked out when the list first shows it; its height needs only whether it has a subtitle.
DocumentLibraryRowSource templateListRows(const TemplateListView& view)
{
    const JsonList templates = view.templates;
    const JsonList folders = view.folders;
    const bool searching = view.searching;
    const QStringList buttons { DocumentLibraryRowDelegate::menuKey };
    DocumentLibraryRowSource source;
    source.count = templates.size();
    source.make = [templates, folders, searching, buttons](qsizetype row) {
        const QJsonObject& record = templates.at(row);
        const bool file = template_rows::hasStoredFile(record);
        return DocumentLibraryRow { .id = template_rows::idOf(record),
            .title = template_rows::titleOf(record),
            .subtitle = template_rows::subtitleOf(record, folders, searching),
            .icon = file ? QStringLiteral("attach_file") : QStringLiteral("description"),
            .buttons = buttons,
            .record = record };
    };
    source.id = [templates](qsizetype row) { return template_rows::idOf(templates.at(row)); };
    source.subtitled
        = [subtitled = templatesSubtitled(templates, folders, searching)](qsizetype row) { return subtitled.at(row); };
    source.buttons = [buttons](qsizetype) { return buttons; };
    return source;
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
        setMarks(std::move(marks));
        return;
    }
    m_templates = view.templates;
    m_folders = view.folders;
    m_searching = view.searching;
    m_built = true;
    setRows(templateListRows(view), std::move(marks));
}

} // namespace oravela

#include "moc_template_list_model.cpp"
