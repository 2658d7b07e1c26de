#pragma once

#include "core/navigation/nav_icon.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

namespace oravela {

struct SidebarFooterAction
{
    NavIcon icon = NavIcon::none;
    QString label {};
    QString tooltip {};
    std::function<void()> action {};
};

// One cell of the sidebar's footer: icon over a small label.
class SidebarFooterCell : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarFooterCell(const SidebarFooterAction& action, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavIcon m_icon;
};

// The row of equal-width footer actions of the sidebar panel.
class SidebarFooterActions : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarFooterActions(const QList<SidebarFooterAction>& actions, QWidget* parent = nullptr);
};

} // namespace oravela
