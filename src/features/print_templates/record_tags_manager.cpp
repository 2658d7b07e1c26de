/*
 * Wraps the tag and document type tabs for use outside the settings, either in a manage dialog
 * whose task ends after the dialog's does, or as a section placed directly in a page.
 */
#include "features/print_templates/record_tags_manager.h"

#include "core/widgets/select/app_manage_dialog.h"
#include "features/print_templates/widgets/document_types_tab.h"
#include "features/print_templates/widgets/record_tags_tab.h"

namespace oravela {

QCoro::Task<> showRecordTagsManager(QWidget* context, std::optional<QString> recordType)
{
    co_await showAppManageDialog(context, new RecordTagsTab(std::move(recordType)));
}

QWidget* createRecordTagsSection(RecordTagsSection section, QWidget* parent)
{
    return new RecordTagsTab(std::move(section), parent);
}

QCoro::Task<> showDocumentTypesManager(QWidget* context)
{
    co_await showAppManageDialog(context, new DocumentTypesTab);
}

} // namespace oravela
