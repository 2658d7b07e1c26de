/*
 * Draws a title above a row of chips and passes the path of a tapped chip to the callback given at
 * construction. Selection is worked out from the location once, while the chips are built, so
 * another location needs a new widget. Items and location are kept to answer later which labels
 * are selected.
 */
#include "features/home/module_sub_nav.h"

#include "core/navigation/module_sub_nav_rules.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "features/home/nav_icon_painter.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

ModuleSubNav::ModuleSubNav(const QString& title, const QString& location, const QList<AppNavItem>& items,
    bool hideTitleWhenCompact, std::function<void(const QString&)> go, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_items(items)
    , m_location(location)
    , m_hideTitleWhenCompact(hideTitleWhenCompact)
{
    setObjectName(QStringLiteral("moduleSubNav"));
    QFont headline = m_title->font();
    headline.setPixelSize(24);
    headline.setWeight(QFont::DemiBold);
    m_title->setFont(headline);

    QList<AppTabChipItem> chips;
    for (const AppNavItem& item : items) {
        // The tap handler copies the callback and the path, because it runs long after the loop's
        // item reference is gone.
        chips.append(AppTabChipItem { .label = item.label,
            .selected = isSubNavItemSelected(item, location),
            .onTap = [go, path = item.path] { go(path); },
            .icon = std::nullopt,
            .iconName = navIconName(item.icon) });
    }
    m_bar = new AppTabChipBar(chips, this);
    m_bar->setObjectName(QStringLiteral("moduleSubNavChips"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 12);
    column->setSpacing(10);
    column->addWidget(m_title);
    column->addWidget(m_bar);
    new WindowResizeWatcher(this, [this] { placeTitle(); });
}

// Applies the same rule as the chips did, to the same items and location, so both agree.
QStringList ModuleSubNav::selectedLabels() const
{
    QStringList labels;
    for (const AppNavItem& item : m_items) {
        if (isSubNavItemSelected(item, m_location))
            labels.append(item.label);
    }
    return labels;
}

// The title is hidden only when the caller asked for it and the width is compact; otherwise it is
// shown again as the window grows.
void ModuleSubNav::placeTitle() { m_title->setVisible(!(m_hideTitleWhenCompact && AppBreakpoints::isCompact(this))); }

void ModuleSubNav::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), appColors().surface);
    // A one-pixel line along the bottom edge, painted after the surface so that it stays on top;
    // the layout's bottom margin of 12 keeps the chips clear of it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), appColors().borderSoft);
}

} // namespace oravela

#include "moc_module_sub_nav.cpp"
