/*
 * An overlay covering its parent, whose sheet of controls is created by the first call that needs
 * it: panel, setItems or open. Opening remembers the focused widget and takes the focus. Esc, a
 * press beside the sheet, navigation and logout all go through close, which hands the focus back
 * if the drawer held it.
 */
#include "features/home/shell_drawer.h"

#include "core/widgets/foundation/move_tab_within.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/auth/unit_switcher.h"
#include "features/home/shell_palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

ShellDrawer::ShellDrawer(NavigationPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("shellDrawer"));
    m_actions.beforeNavigate = [this] { close(); };
    // Copied out before the member is replaced: a lambda reading m_actions.logout would find
    // itself there and call itself without end.
    const auto logout = m_actions.logout;
    m_actions.logout = [this, logout] {
        close();
        if (logout)
            logout();
    };
    m_actions.toggle.reset();
    // Holds the focus while open, so that Esc reaches it, without being a Tab stop of its own.
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

NavigationPanel* ShellDrawer::panel()
{
    buildSheet();
    return m_panel;
}

void ShellDrawer::setItems(const QList<AppNavItem>& items, const QString& currentPath)
{
    panel()->setItems(items, currentPath);
    // Built after the rest of the window, the sheet would otherwise come last in its Tab order.
    QList<QWidget*> order { this, m_units };
    order.append(m_panel->tabStops());
    chainTabOrder(order);
}

void ShellDrawer::buildSheet()
{
    if (m_sheet)
        return;
    m_sheet = new QWidget(this);
    m_units = new UnitSwitcher(UnitSwitcher::Variant::drawer, m_sheet);
    m_panel = new NavigationPanel(m_actions, m_sheet);
    // The column's side margins of 8 each leave 288 of the 304 pixels.
    m_panel->setFixedWidth(drawerWidth - 16);

    m_sheet->setAutoFillBackground(true);
    QPalette sheetPalette = m_sheet->palette();
    sheetPalette.setColor(QPalette::Window, ShellPalette::current().panel);
    m_sheet->setPalette(sheetPalette);
    m_units->setOnNavigate([this] { close(); });

    auto* column = new QVBoxLayout(m_sheet);
    column->setContentsMargins(8, 12, 8, 0);
    column->setSpacing(8);
    column->addWidget(m_units);
    column->addWidget(m_panel, 1);
    // Resizes before this point found no sheet, so its first size is set here. A drawer 280 wide
    // gives a sheet of 280, one of 1000 gives 304.
    m_sheet->setGeometry(0, 0, qMin(drawerWidth, width()), height());
}

void ShellDrawer::open()
{
    buildSheet();
    setGeometry(parentWidget()->rect());
    raise();
    // Opening a drawer that is already shown must not record one of its own controls as the place
    // to return to.
    if (isHidden())
        m_focusBefore = QApplication::focusWidget();
    show();
    setFocus(Qt::PopupFocusReason);
}

void ShellDrawer::close()
{
    if (isHidden())
        return;
    // Read before hide, which takes the focus away from the drawer. isAncestorOf does not count
    // the drawer itself, hence hasFocus as well.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    // The earlier widget may have been deleted, which empties the pointer, or hidden meanwhile;
    // focus that had already moved outside the drawer is left there.
    if (hadFocus && m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::PopupFocusReason);
}

void ShellDrawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool ShellDrawer::focusNextPrevChild(bool next)
{
    // The base class gets its turn only when moveTabWithin returns false.
    return moveTabWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void ShellDrawer::resizeEvent(QResizeEvent*)
{
    if (m_sheet)
        m_sheet->setGeometry(0, 0, qMin(drawerWidth, width()), height());
}

void ShellDrawer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An alpha of 82 out of 255 darkens the page by about a third.
    painter.fillRect(rect(), QColor(0, 0, 0, 82));
}

void ShellDrawer::mousePressEvent(QMouseEvent* event)
{
    // Presses that the sheet's widgets ignore travel up to the drawer too, so only those outside
    // the sheet's rectangle close it.
    if (!m_sheet || !m_sheet->geometry().contains(event->position().toPoint()))
        close();
}

} // namespace oravela

#include "moc_shell_drawer.cpp"
