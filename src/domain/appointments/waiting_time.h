#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// When the patient's wait began: the service's elapsed seconds win over its start text.
std::optional<QDateTime> waitingSinceFrom(const QJsonObject& appointment, const QDateTime& nowInstant);
QString waitingElapsedText(qint64 seconds);
QRgb waitingElapsedColor(qint64 seconds);

} // namespace oravela
