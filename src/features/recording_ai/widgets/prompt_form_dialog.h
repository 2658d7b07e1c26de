#pragma once

#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// A saved AI prompt as typed, both texts trimmed.
struct PromptFormAnswer
{
    QString name;
    QString prompt;
};

inline const QString promptFormDialogKey = QStringLiteral("recordingPromptForm");

// Stores what was typed; the form closes only once it succeeded.
using PromptSave = std::function<QCoro::Task<>(PromptFormAnswer)>;

// "Novo prompt" or "Editar prompt": the name and the instruction, stored by `save` before the form closes;
// saved once stored, unconfirmed when left after a lost answer (it may be stored), else left.
QCoro::Task<FormDialogEnd> askPromptForm(QWidget* context, std::optional<QJsonObject> prompt, PromptSave save);

} // namespace oravela
