#pragma once

#include "core/widgets/files/file_picker.h"

#include <QStringList>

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

// A file dialog that "chooses" every path of the list the test holds at the moment it opens.
class ListedFilesPicker : public FilePicker
{
public:
    explicit ListedFilesPicker(const QStringList& paths)
        : m_paths(paths)
    {
    }

    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override;

private:
    const QStringList& m_paths;
};

} // namespace oravela::tests
