#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// "Novo grupo": a name, the avatar and the members; answers the new group's id, none when closed without
// creating. The conversations controller opens the new group's window by itself.
QCoro::Task<std::optional<QString>> showCreateGroupDialog(QPointer<QWidget> context);

// "Gerenciar grupo" of one group: avatar and name, removing and adding members, leaving. Closes by itself
// when the group leaves the list.
QCoro::Task<void> showManageGroupDialog(QPointer<QWidget> context, QString conversationId);

} // namespace oravela
