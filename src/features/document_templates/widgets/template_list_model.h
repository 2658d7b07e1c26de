#pragma once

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
};

} // namespace oravela
