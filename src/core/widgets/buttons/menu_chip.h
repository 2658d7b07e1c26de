#pragma once

#include <QPushButton>

class QMenu;

namespace oravela {

// A small pill with a thin outline, an icon and a label that opens `menu()` below itself: the face of
// the insert-variable and attach menus of message editors.
class MenuChip : public QPushButton
{
    Q_OBJECT

public:
    MenuChip(const QString& iconName, const QString& label, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

private:
    QMenu* m_menu;
};

} // namespace oravela
