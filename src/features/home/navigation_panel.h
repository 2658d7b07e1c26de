#pragma once

#include "core/navigation/app_nav_item.h"
#include "features/home/sidebar_footer_actions.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

class NavTile;
class ScrollMoreHint;

// What the sidebar panel does besides listing entries.
struct NavigationPanelActions
{
    // Goes to a path (the router).
    std::function<void(const QString&)> go {};
    // Runs before every navigation (closes the drawer or the floating panel); optional.
    std::function<void()> beforeNavigate {};
    std::function<void()> logout {};
    // "Ajustar": the menu customiser.
    std::function<void()> customize {};
    // The third footer action (reduce or pin); absent in the drawer.
    std::optional<SidebarFooterAction> toggle {};
};

// The sidebar panel: the entries grouped under their section headers, then "Sair" and the toggle action
// in the footer.
class NavigationPanel : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    static constexpr int panelWidth = 224;

    NavigationPanel(NavigationPanelActions actions, QWidget* parent = nullptr);

    // Answers whether the entries were made again (not only another one chosen).
    bool setItems(const QList<AppNavItem>& items, const QString& currentPath);
    QStringList sectionHeaders() const;
    // What Tab stops at, top to bottom: the entries, the hint, the footer's actions.
    QList<QWidget*> tabStops() const;
    // A part under the footer (ownership taken), such as the partner banner.
    void setBottom(QWidget* bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void go(const QString& path);

    NavigationPanelActions m_actions;
    QWidget* m_list;
    ScrollMoreHint* m_hint;
    SidebarFooterActions* m_footer = nullptr;
    QList<NavTile*> m_tiles;
    QList<AppNavItem> m_items;
};

} // namespace oravela
