/*
 * Wraps one child in a column without margins and paints the row's pressed tint and focus ring.
 * The press and focus states come from the base class, and the child is painted on top of what is
 * drawn here.
 */
#include "core/widgets/data/app_clickable_table_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

AppClickableTableRow::AppClickableTableRow(QWidget* child, QWidget* parent)
    : PressableWidget(parent)
{
    setObjectName(QStringLiteral("appClickableTableRow"));
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab like any button; Enter or Space open it as a click does.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
}

void AppClickableTableRow::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted, so whatever lies behind the row shows through.
    if (!isPressed() && !hasFocus())
        return;
    QPainter painter(this);
    if (isPressed())
        painter.fillRect(rect(), appColors().sage50);
    paintFocusRing(painter, *this, QRectF(rect()), 4, currentAccent().focus);
}

} // namespace oravela

#include "moc_app_clickable_table_row.cpp"
