#pragma once

#include "core/json/json_read.h"
#include "features/stock/models/composition_rules.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

struct CompositionEditorOptions
{
    bool readOnly = false;
    // Stores the edited composition; the editor stays open, with what was edited, until it succeeds, and a
    // failure (an exception) is shown in the editor. Without it the editor answers the list unsaved.
    std::function<QCoro::Task<>(JsonList)> save {};
    // The notice a failed save shows.
    QString saveFailure = QStringLiteral("Não salvei a composição agora. Tente de novo.");
};

// The rules (normalizeComposition, compositionDiffers, formatCompositionQty, ...) come with this header.

// ModalAnswers key of the editor; the answer is a QVariantList of row maps.
inline const QString compositionEditorDialogKey = QStringLiteral("composition_editor");

// The materials of one use of an activity against its registered composition: quantities, materials taken
// out or brought back, materials added from stock. Answers the edited list (every registered material,
// removed ones at 0, then the added ones) once saved, or nothing when closed otherwise.
QCoro::Task<std::optional<JsonList>> showCompositionEditorDialog(QWidget* context, JsonList registered,
    JsonList composition, QString note, QString title, CompositionEditorOptions options = {});

} // namespace oravela
