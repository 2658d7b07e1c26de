#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace oravela {

// The bottom bar of narrow windows: Dashboard, Pacientes, Agenda and Estoque (those the user sees), then
// "Menu", which opens the drawer.
class MobileBottomNav : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    MobileBottomNav(std::function<void(const QString&)> go, std::function<void()> openMenu, QWidget* parent = nullptr);

    void setItems(const QList<AppNavItem>& items, const QString& currentPath);
    QStringList labels() const;
    // The position of the chosen destination ("Menu" is the last).
    int selectedIndex() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(const QString&)> m_go;
    std::function<void()> m_openMenu;
    QList<AppNavItem> m_chosen;
    QList<QAbstractButton*> m_destinations;
    int m_selected = 0;
};

} // namespace oravela
