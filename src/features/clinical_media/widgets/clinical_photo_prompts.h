#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers keys: the text prompt answers a QString; the folder picker a folder id, or an empty text for
// "Soltas".
inline const QString clinicalPhotoTextPromptKey = QStringLiteral("clinical_photo_text_prompt");
inline const QString clinicalPhotoFolderPickerKey = QStringLiteral("clinical_photo_folder_picker");

// One line of text with "Cancelar" and "Salvar" (Enter saves); the text as typed, or nothing when dismissed.
QCoro::Task<std::optional<QString>> promptClinicalPhotoText(
    QWidget* context, QString title, QString hint, QString initial);

// "Mover foto para…": "Soltas" or one of the folders, the current one chosen at first. The outer optional
// is empty when dismissed; the inner one is empty for "Soltas".
QCoro::Task<std::optional<std::optional<QString>>> pickClinicalPhotoFolder(
    QWidget* context, JsonList folders, std::optional<QString> currentFolderId);

} // namespace oravela
