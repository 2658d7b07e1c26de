#pragma once

#include "core/navigation/app_nav_item.h"

#include <QAbstractButton>

namespace oravela {

// One entry of the sidebar panel: icon and label, filled with the accent colour when it is the chosen one.
class NavTile : public QAbstractButton
{
    Q_OBJECT

public:
    NavTile(const AppNavItem& item, bool selected, QWidget* parent = nullptr);

    const AppNavItem& item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppNavItem m_item;
    bool m_selected;
};

} // namespace oravela
