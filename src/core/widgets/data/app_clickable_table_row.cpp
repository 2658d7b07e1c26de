#include "core/widgets/data/app_clickable_table_row.h"

#include "core/theme/app_colors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

AppClickableTableRow::AppClickableTableRow(QWidget* child, QWidget* parent)
    : PressableWidget(parent)
{
    setObjectName(QStringLiteral("appClickableTableRow"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
}

void AppClickableTableRow::paintEvent(QPaintEvent*)
{
    if (!isPressed())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), appColors().sage50);
}

} // namespace oravela

#include "moc_app_clickable_table_row.cpp"
