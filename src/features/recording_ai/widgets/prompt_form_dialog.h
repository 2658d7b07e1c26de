#pragma once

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
// none when cancelled, or when either text was left blank (nothing is stored then).
QCoro::Task<std::optional<PromptFormAnswer>> askPromptForm(
    QWidget* context, std::optional<QJsonObject> prompt, PromptSave save);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::PromptFormAnswer)
