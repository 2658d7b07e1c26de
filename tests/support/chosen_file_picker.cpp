#include "chosen_file_picker.h"

namespace oravela::tests {

QCoro::Task<std::optional<QStringList>> ChosenFilePicker::choosePaths(QWidget*, FilePickOptions)
{
    co_return QStringList { m_path };
}

} // namespace oravela::tests
