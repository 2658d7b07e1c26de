#include "chosen_file_picker.h"

namespace oravela::tests {

QCoro::Task<std::optional<QStringList>> ChosenFilePicker::choosePaths(QWidget*, FilePickOptions)
{
    co_return QStringList { m_path };
}

QCoro::Task<std::optional<QStringList>> ListedFilesPicker::choosePaths(QWidget*, FilePickOptions) { co_return m_paths; }

} // namespace oravela::tests
