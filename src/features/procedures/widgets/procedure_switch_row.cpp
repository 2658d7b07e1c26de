#include "features/procedures/widgets/procedure_switch_row.h"

#include "core/widgets/fields/app_switch.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

QWidget* procedureSwitchRow(AppSwitch*& toggle, const QString& title, const QString& subtitle, bool enabled)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(subtitle.isEmpty() ? title : title + u'\n' + subtitle, row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    toggle = new AppSwitch(row);
    toggle->setAccessibleName(title);
    toggle->setEnabled(enabled);
    layout->addWidget(toggle);
    return row;
}

} // namespace oravela
