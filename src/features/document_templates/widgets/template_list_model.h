#pragma once

#include "core/json/json_read.h"
#include "features/document_folders/document_library_row_model.h"

namespace oravela {

struct TemplateListView;

// The live templates of the explorer, one row each: the icon, the title, the subtitle and the menu button, the
// mark while picking, the open template selected.
class TemplateListModel : public DocumentLibraryRowModel
{
    Q_OBJECT

public:
    using DocumentLibraryRowModel::DocumentLibraryRowModel;

    void setView(const TemplateListView& view);

private:
    bool showsRowsOf(const TemplateListView& view) const;

    // What the shown rows are made of: a page redrawn with the same listing keeps its rows (thousands of them)
    // and changes only the marks, if those changed.
    JsonList m_templates;
    JsonList m_folders;
    bool m_searching = false;
    bool m_built = false;
};

} // namespace oravela
