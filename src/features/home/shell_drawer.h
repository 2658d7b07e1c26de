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

    // Built on first use: most runs never open the drawer.
    NavigationPanel* panel();
    // Fills the panel; Tab then reads the drawer's controls right after the drawer itself.
    void setItems(const QList<AppNavItem>& items, const QString& currentPath);
    void open();
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Open over the whole shell: Tab goes round the drawer's own controls.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSheet();

    NavigationPanelActions m_actions;
    QWidget* m_sheet = nullptr;
    UnitSwitcher* m_units = nullptr;
    NavigationPanel* m_panel = nullptr;
    QPointer<QWidget> m_focusBefore;
};

} // namespace oravela
