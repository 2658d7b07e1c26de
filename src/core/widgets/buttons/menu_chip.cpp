#include "core/widgets/buttons/menu_chip.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QMenu>

namespace oravela {

MenuChip::MenuChip(const QString& iconName, const QString& label, QWidget* parent)
    : QPushButton(label, parent)
    , m_menu(new QMenu(this))
{
    setIcon(themedIcon(iconName, appColors().ink));
    setIconSize(QSize(16, 16));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setProperty("menuChip", true);
    // The property outranks the application's button rules, which would make it a tall square button.
    setStyleSheet(QStringLiteral("QPushButton[menuChip=\"true\"] { border: 1px solid %1; border-radius: 15px; "
                                 "padding: 5px 12px; min-height: 18px; max-height: 18px; background: transparent; }"
                                 "QPushButton[menuChip=\"true\"]:hover { background: %2; }")
                      .arg(appColors().border.name(), appColors().sage100.name()));
    // Opened without a nested event loop, like every menu of the program.
    connect(this, &QPushButton::clicked, m_menu, [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
}

} // namespace oravela
