#include "features/home/shell_drawer.h"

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
    , m_sheet(new QWidget(this))
    , m_units(new UnitSwitcher(UnitSwitcher::Variant::drawer, m_sheet))
{
    setObjectName(QStringLiteral("shellDrawer"));
    actions.beforeNavigate = [this] { close(); };
    const auto logout = actions.logout;
    actions.logout = [this, logout] {
        close();
        if (logout)
            logout();
    };
    actions.toggle.reset();
    m_panel = new NavigationPanel(std::move(actions), m_sheet);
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
    // Holds the focus while open, so that Esc reaches it, without being a Tab stop of its own.
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void ShellDrawer::open()
{
    setGeometry(parentWidget()->rect());
    raise();
    if (isHidden())
        m_focusBefore = QApplication::focusWidget();
    show();
    setFocus(Qt::PopupFocusReason);
}

void ShellDrawer::close()
{
    if (isHidden())
        return;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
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

void ShellDrawer::resizeEvent(QResizeEvent*) { m_sheet->setGeometry(0, 0, qMin(drawerWidth, width()), height()); }

void ShellDrawer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 82));
}

void ShellDrawer::mousePressEvent(QMouseEvent* event)
{
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        close();
}

} // namespace oravela

#include "moc_shell_drawer.cpp"
