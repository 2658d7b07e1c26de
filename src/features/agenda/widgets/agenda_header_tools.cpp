/*
 * Lays out five flat icon buttons, four of which pass their click straight on as a signal, while
 * the status one opens a menu built afresh at each press. Buttons are found again by object name,
 * so the keys given in the constructor must match the ones looked up later. The filter shown comes
 * from setStatusFilter: choosing in the menu emits statusChosen but leaves the stored status and
 * the icon as they were until the owner calls back.
 */
#include "features/agenda/widgets/agenda_header_tools.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "domain/appointments/appointment_status.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace oravela {

AgendaHeaderTools::AgendaHeaderTools(QWidget* parent)
    : QWidget(parent)
{
    // The layout has to exist before the first addTool, which appends to it through layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    connect(
        addTool(QStringLiteral("agenda-status-filter"), QStringLiteral("tune"), QStringLiteral("Filtrar por status")),
        &QToolButton::clicked, this, &AgendaHeaderTools::openStatusMenu);
    connect(addTool(QStringLiteral("agenda-report"), QStringLiteral("assessment"),
                QString::fromUtf8("Relatório da agenda")),
        &QToolButton::clicked, this, &AgendaHeaderTools::reportRequested);
    connect(addTool(QStringLiteral("agenda-export"), QStringLiteral("print"),
                QStringLiteral("Exportar a agenda (PDF ou imprimir)")),
        &QToolButton::clicked, this, &AgendaHeaderTools::exportRequested);
    connect(addTool(QStringLiteral("agenda-call-panel"), QStringLiteral("tv"), QStringLiteral("Painel da TV")),
        &QToolButton::clicked, this, &AgendaHeaderTools::callPanelRequested);
    connect(addTool(QStringLiteral("agenda-checkin-kiosk"), QStringLiteral("how_to_reg"),
                QStringLiteral("Totem de chegada")),
        &QToolButton::clicked, this, &AgendaHeaderTools::kioskRequested);
}

QToolButton* AgendaHeaderTools::addTool(const QString& key, const QString& icon, const QString& tooltip)
{
    auto* tool = new QToolButton(this);
    tool->setObjectName(key);
    tool->setAutoRaise(true);
    tool->setToolTip(tooltip);
    tool->setAccessibleName(tooltip);
    // Kept on the button so that changeEvent can draw the same icon again in the new theme's
    // colour.
    tool->setProperty("iconName", icon);
    tool->setIcon(themedIcon(icon, appColors().inkSoft));
    tool->setIconSize(QSize(20, 20));
    layout()->addWidget(tool);
    return tool;
}

void AgendaHeaderTools::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // The icons carry their colour: a theme switch draws them again.
    for (QToolButton* tool : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        tool->setIcon(themedIcon(tool->property("iconName").toString(), appColors().inkSoft));
    // Must follow the loop, which has just given the status button the plain icon too; this puts
    // the filtered mark back.
    paintStatusIcon();
}

void AgendaHeaderTools::setStatusFilter(const std::optional<QString>& status)
{
    // Stored before paintStatusIcon runs, since that reads the member to choose between the plain
    // and the marked icon.
    m_status = status;
    QToolButton* tool = button(QStringLiteral("agenda-status-filter"));
    const QString tip = status ? QStringLiteral("Filtrar por status: ") + agendaStatusLabel(status)
                               : QStringLiteral("Filtrar por status");
    tool->setToolTip(tip);
    tool->setAccessibleName(tip);
    paintStatusIcon();
}

void AgendaHeaderTools::paintStatusIcon()
{
    QToolButton* tool = button(QStringLiteral("agenda-status-filter"));
    if (!m_status) {
        tool->setIcon(themedIcon(QStringLiteral("tune"), appColors().inkSoft));
        return;
    }
    // Filtered: the icon in the primary colour with a dot, so the filter is seen from the header.
    const qreal ratio = devicePixelRatioF();
    // The pixmap carries the device ratio, so the painting below is in logical units: at ratio 2
    // it has 40 by 40 pixels, and the dot at x 14 to 20, y 0 to 6 fills the top right corner of
    // the 20 by 20 icon.
    QPixmap marked = themedIcon(QStringLiteral("tune"), currentAccent().primary).pixmap(QSize(20, 20), ratio);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentAccent().primary);
    painter.drawEllipse(QRectF(14, 0, 6, 6));
    painter.end();
    tool->setIcon(QIcon(marked));
}

void AgendaHeaderTools::openStatusMenu()
{
    QToolButton* tool = button(QStringLiteral("agenda-status-filter"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("agendaStatusMenu"));
    // Each press creates a new menu, so the closed one deletes itself, taking its action group and
    // actions along.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The group is exclusive by default, so one status at a time carries the check mark.
    auto* group = new QActionGroup(menu);
    for (const AgendaStatusOption& option : agendaStatusOptions()) {
        QAction* action = menu->addAction(option.label);
        action->setCheckable(true);
        // Two empty optionals compare equal, so an option without a code is the one checked when
        // no filter is set.
        action->setChecked(option.code == m_status);
        group->addAction(action);
        // Copied for the lambda, which runs long after the loop's reference is gone.
        const std::optional<QString> code = option.code;
        connect(action, &QAction::triggered, this, [this, code] { emit statusChosen(code); });
    }
    menu->popup(tool->mapToGlobal(QPoint(0, tool->height())));
}

QToolButton* AgendaHeaderTools::button(const QString& key) const
{
    // Returns null for a key that no direct child carries.
    return findChild<QToolButton*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace oravela

#include "moc_agenda_header_tools.cpp"
