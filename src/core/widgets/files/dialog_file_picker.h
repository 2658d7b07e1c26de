#pragma once

#include "core/widgets/files/file_picker.h"

namespace oravela {

// The system's open-file dialog, shown without blocking.
class DialogFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget* context, FilePickOptions options) override;
};

} // namespace oravela
