/*
 * Changes a widget's visibility only when its own state differs, even under hidden ancestors.
 */
#include "features/whatsapp/widgets/whatsapp_show_when.h"

#include <QWidget>

namespace oravela {

void whatsAppShowWhen(QWidget* widget, bool shown)
{
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

} // namespace oravela
