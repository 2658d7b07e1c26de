#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// Loads the clinic's ready messages and shows them to pick one from over `context`; ends when the sheet
// closes. `onPicked` gets the item picked (`title`, `body`, `category`, `stored_file_id`,
// `media_caption`) while `context` lives. A list that could not be read is told with a notice and shows
// nothing; without ready messages the sheet offers to create one at "/crm/mensagens".
QCoro::Task<> showReadyMessagePicker(QWidget* context, std::function<void(const QJsonObject&)> onPicked);

} // namespace oravela
