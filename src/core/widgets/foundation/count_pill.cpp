/*
 * Measures and paints a count pill that widens with its text. Measuring starts from the
 * application's font and painting from the painter's, both then set to the same size and weight,
 * so the two widths agree when those fonts do.
 */
#include "core/widgets/foundation/count_pill.h"

#include "core/theme/app_colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

QFont countPillFont(QFont font)
{
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

int countPillWidth(const QString& text)
{
    return std::max(countPillHeight, QFontMetrics(countPillFont(QGuiApplication::font())).horizontalAdvance(text) + 8);
}

void paintCountPill(QPainter& painter, const QPointF& topLeft, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = countPillFont(painter.font());
    painter.setFont(font);
    // Text 6 px wide gives max(16, 14) = 16, a circle; 20 px gives a 28 px pill.
    const int width = std::max(countPillHeight, QFontMetrics(font).horizontalAdvance(text) + 8);
    const QRectF pill(topLeft, QSizeF(width, countPillHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().danger);
    painter.drawRoundedRect(pill, countPillHeight / 2.0, countPillHeight / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace oravela
