#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

enum class AgendaBlockRemoval { oneDay, whole };

// ModalAnswers key of the removal question; the answer is "one_day" or "whole".
inline const QString agendaBlockRemovalDialogKey = QStringLiteral("agenda_block_removal");

// Asks how much of a block goes: "Só este dia" is offered only for a series occurrence with a date.
// nullopt when the user cancels.
QCoro::Task<std::optional<AgendaBlockRemoval>> askAgendaBlockRemoval(QWidget* context, QJsonObject block);

} // namespace oravela
