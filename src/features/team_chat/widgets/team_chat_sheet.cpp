/*
 * Fills a widget through its palette and installs an empty layout for the caller to add to; the
 * widget must not have a layout yet.
 */
#include "features/team_chat/widgets/team_chat_sheet.h"

#include "core/theme/app_colors.h"

#include <QVBoxLayout>
#include <QWidget>

namespace oravela {

QVBoxLayout* teamChatSheetColumn(QWidget* sheet)
{
    sheet->setAutoFillBackground(true);
    QPalette ground = sheet->palette();
    ground.setColor(QPalette::Window, appColors().surface);
    sheet->setPalette(ground);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace oravela
