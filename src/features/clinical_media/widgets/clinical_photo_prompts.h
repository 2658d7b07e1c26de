#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the folder picker: a folder id, or an empty text for "Soltas".
inline const QString clinicalPhotoFolderPickerKey = QStringLiteral("clinical_photo_folder_picker");

// What the folder name prompt asks and does with the name.
struct ClinicalPhotoNamePrompt
{
    QString title;
    QString hint;
    QString initial;
    // "<failureContext>: <reason>" when the save fails.
    QString failureContext;
    std::function<QCoro::Task<>(QString name)> save;
};

// One line of text with "Cancelar" and "Salvar" (Enter saves). A name with more than blanks is saved
// trimmed while the prompt stays open: a failure keeps the typed name for another try. True once saved.
QCoro::Task<bool> promptClinicalPhotoFolderName(QWidget* context, ClinicalPhotoNamePrompt prompt);

// "Mover foto para…": "Soltas" or one of the folders, the current one chosen at first. The outer optional
// is empty when dismissed; the inner one is empty for "Soltas".
QCoro::Task<std::optional<std::optional<QString>>> pickClinicalPhotoFolder(
    QWidget* context, JsonList folders, std::optional<QString> currentFolderId);

} // namespace oravela
