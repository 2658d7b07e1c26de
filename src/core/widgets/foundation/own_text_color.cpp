/*
 * Writes the colour as a one-rule style sheet with integer channels, alpha included: opaque red
 * gives "color: rgba(255, 0, 0, 255);".
 */
#include "core/widgets/foundation/own_text_color.h"

#include <QColor>
#include <QWidget>

namespace oravela {

void setOwnTextColor(QWidget* widget, const QColor& color)
{
    widget->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(color.alpha()));
}

} // namespace oravela
