#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One icon a room (or a professional's agenda) may carry: the key stored on the service, which is also
// the name of the icon drawn, and the name shown as the tooltip in the pickers.
struct RoomIconOption
{
    QString key;
    QString label;
};

inline const QString defaultRoomIconKey = QStringLiteral("meeting_room");

// The twenty icons in the order the pickers show them.
const QList<RoomIconOption>& roomIconOptions();

// The key itself when it is exactly a catalogue key, else the default: no trimming and no case folding.
QString normalizeRoomIconKey(const QString& key);
// The name of the icon drawn for a stored key (the default room icon for any other text).
QString roomIconFromKey(const QString& key);

} // namespace oravela
