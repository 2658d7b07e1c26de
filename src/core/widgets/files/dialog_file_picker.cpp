/*
 * Shows a file dialog without blocking and answers the chosen paths, or nullopt when it is
 * cancelled, destroyed or left without a choice.
 */
#include "core/widgets/files/dialog_file_picker.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_result.h"

#include <QFileDialog>
#include <QPointer>

namespace oravela {

namespace {

QString nameFilter(const QStringList& extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // "png" and "jpg" give "Arquivos (*.png *.jpg)"; the dialog reads the space-separated patterns
    // inside the parentheses.
    return QStringLiteral("Arquivos (") + patterns.join(u' ') + u')';
}

} // namespace

QCoro::Task<std::optional<QStringList>> DialogFilePicker::choosePaths(QWidget* context, FilePickOptions options)
{
    QPointer<QFileDialog> dialog = new QFileDialog(dialogParentFor(context));
    dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!options.extensions.isEmpty())
        dialog->setNameFilter(nameFilter(options.extensions));
    const std::optional<int> result = co_await openDialog(dialog);
    // The dialog can be destroyed together with its parent during the wait, which the QPointer
    // reveals.
    if (!dialog)
        co_return std::nullopt;
    // The paths are copied out before the dialog is scheduled for deletion.
    const QStringList paths = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || paths.isEmpty())
        co_return std::nullopt;
    co_return paths;
}

} // namespace oravela
