/*
 * Wraps a FilePicker that only chooses paths and adds the reading of the files. pickFiles awaits
 * the choice, reads the files in order and either returns them all or shows one notice and returns
 * nullopt; pickPaths stops at the paths. The provider builds it around the dialog-based picker.
 */
#include "core/widgets/files/safe_file_picker.h"

#include "core/widgets/files/dialog_file_picker.h"
#include "core/widgets/notices/app_notice.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace oravela {

const Provider<SafeFilePicker> filePickerProvider { "filePickerProvider",
    [](ProviderScope&) { return std::make_unique<SafeFilePicker>(std::make_unique<DialogFilePicker>()); } };

namespace {

std::optional<ChosenFile> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so without this check a half-read file
    // would pass as complete.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ChosenFile { QFileInfo(path).fileName(), path, bytes };
}

// Every file, or nullopt when one of them cannot be read.
std::optional<QList<ChosenFile>> readFiles(const QStringList& paths)
{
    QList<ChosenFile> files;
    for (const QString& path : paths) {
        std::optional<ChosenFile> file = readFile(path);
        if (!file)
            return std::nullopt;
        files.append(std::move(*file));
    }
    return files;
}

} // namespace

SafeFilePicker::SafeFilePicker(std::unique_ptr<FilePicker> picker)
    : m_picker(std::move(picker))
{
}

QCoro::Task<std::optional<QList<ChosenFile>>> SafeFilePicker::pickFiles(QWidget* context, FilePickOptions options)
{
    // The widget can be destroyed while the choice is awaited; the guard then turns null instead
    // of dangling when the notice needs it.
    QPointer<QWidget> guard(context);
    const std::optional<QStringList> paths = co_await m_picker->choosePaths(context, options);
    // A cancelled choice returns without a notice.
    if (!paths)
        co_return std::nullopt;
    std::optional<QList<ChosenFile>> files = readFiles(*paths);
    if (!files)
        AppNotice::errorOrOnMainWindow(guard, unreadableMessage);
    co_return files;
}

QCoro::Task<std::optional<QStringList>> SafeFilePicker::pickPaths(QWidget* context, FilePickOptions options)
{
    return m_picker->choosePaths(context, std::move(options));
}

} // namespace oravela
