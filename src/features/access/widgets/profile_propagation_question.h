#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the question; the answer is a bool (true: take the change to everyone).
inline const QString profilePropagationKey = QStringLiteral("profile_propagation");

// Asks whether the members named, who keep permissions of their own, get the profile's change too: true for
// "Levar a mudança", false for "Só o perfil", none when the question was closed without an answer.
QCoro::Task<std::optional<bool>> askProfilePropagation(QWidget* context, QStringList names);

} // namespace oravela
