#pragma once

#include "features/settings/models/room_icons.h"

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The rooms list laid out as a section of another screen (the agenda's settings), not as a page.
QWidget* createEmbeddedRoomsSettings(QWidget* parent);
// The rooms list as a page, for another form's manage dialog ("Gerenciar salas").
QWidget* createRoomsManageContent();

// "Escolha o ícone" over the rooms' icons (agenda professionals carry them too): the chosen key, or none
// when the picker was closed without a choice. The tiles are drawn in `color`.
QCoro::Task<std::optional<QString>> showRoomIconPicker(QWidget* context, QString currentKey, QColor color);

} // namespace oravela
