#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace oravela {

class ScrollMoreHint;

// The collapsed sidebar: one icon per entry, no section headers, and the pin button that expands it again.
class NavigationRail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int railWidth = 60;

    NavigationRail(std::function<void(const QString&)> go, std::function<void()> pin, QWidget* parent = nullptr);

    // Answers whether the entries were made again (not only another one chosen).
    bool setItems(const QList<AppNavItem>& items, const QString& currentPath);

Q_SIGNALS:
    // The pointer came onto the rail (the shell then floats the full panel over the page).
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    std::function<void(const QString&)> m_go;
    QWidget* m_list;
    ScrollMoreHint* m_hint = nullptr;
    QAbstractButton* m_pin;
    QList<AppNavItem> m_items;
    QList<QAbstractButton*> m_buttons;
};

} // namespace oravela
