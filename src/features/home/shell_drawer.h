#pragma once

#include "features/home/navigation_panel.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

class UnitSwitcher;

// The drawer of narrow windows: over a dimmed page, the clinic and unit switcher above the sidebar panel.
// A click on the dimmed part or Esc closes it; the keyboard focus moves into it while it is open.
class ShellDrawer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int drawerWidth = 304;

    ShellDrawer(NavigationPanelActions actions, QWidget* parent);

    NavigationPanel* panel() const { return m_panel; }
    void open();
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_sheet;
    UnitSwitcher* m_units;
    NavigationPanel* m_panel;
    QPointer<QWidget> m_focusBefore;
};

} // namespace oravela
