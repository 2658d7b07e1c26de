#pragma once

#include "core/widgets/files/file_picker.h"

namespace oravela::tests {

// A file dialog that "chooses" whatever path the test holds at the moment it opens.
class ChosenFilePicker : public FilePicker
{
public:
    explicit ChosenFilePicker(const QString& path)
        : m_path(path)
    {
    }

    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override;

private:
    const QString& m_path;
};

} // namespace oravela::tests
