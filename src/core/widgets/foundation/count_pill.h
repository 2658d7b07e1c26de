#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace oravela {

// The red pill with a count that buttons wear over their icon (unread notices, overdue entries).
inline constexpr int countPillHeight = 16;

// The pill's width for `text`: as wide as it is tall at least.
int countPillWidth(const QString& text);

// Draws the pill with `text` in white, its top-left corner at `topLeft`.
void paintCountPill(QPainter& painter, const QPointF& topLeft, const QString& text);

} // namespace oravela
