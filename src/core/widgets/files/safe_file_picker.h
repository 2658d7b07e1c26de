#pragma once

#include "core/state/provider.h"
#include "core/widgets/files/file_picker.h"

#include <QList>

#include <memory>

namespace oravela {

// The file picker every screen uses: it reads the chosen files, and when one cannot be read (typically
// locked by another program) it says so ("Não deu para abrir o arquivo. …") and answers as if the user
// had cancelled, instead of failing the screen's action.
class SafeFilePicker
{
public:
    explicit SafeFilePicker(std::unique_ptr<FilePicker> picker);

    // The chosen files with their contents; nullopt when cancelled or unreadable.
    QCoro::Task<std::optional<QList<ChosenFile>>> pickFiles(QWidget* context, FilePickOptions options);
    // The chosen paths alone, for a screen that checks a file (its size) before reading it.
    QCoro::Task<std::optional<QStringList>> pickPaths(QWidget* context, FilePickOptions options);

    static inline const QString unreadableMessage = QStringLiteral(
        "Não deu para abrir o arquivo. Se ele estiver aberto em outro programa (Word, Excel, leitor de PDF), "
        "feche-o e tente de novo.");

private:
    std::unique_ptr<FilePicker> m_picker;
};

// Tests override it with a SafeFilePicker around a fake FilePicker.
extern const Provider<SafeFilePicker> filePickerProvider;

} // namespace oravela
