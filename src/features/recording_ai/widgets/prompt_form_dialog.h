#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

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

// "Novo prompt" or "Editar prompt": the name and the instruction; none when cancelled. Saving is the caller's.
QCoro::Task<std::optional<PromptFormAnswer>> askPromptForm(QWidget* context, std::optional<QJsonObject> prompt);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::PromptFormAnswer)
