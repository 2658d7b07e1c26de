#pragma once

#include <QMenu>

namespace oravela {

// A menu of tickable entries that stays open while they are ticked, so several can be chosen in one
// visit; an entry that cannot be ticked closes it as usual.
class StayOpenMenu : public QMenu
{
    Q_OBJECT

public:
    explicit StayOpenMenu(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Ticks `action` in place; false when it is not an entry that ticks.
    bool tickInPlace(QAction* action);
};

} // namespace oravela
