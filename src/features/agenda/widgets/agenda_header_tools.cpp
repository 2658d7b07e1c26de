#include "features/agenda/widgets/agenda_header_tools.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace oravela {

AgendaHeaderTools::AgendaHeaderTools(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    connect(
        addTool(QStringLiteral("agenda-report"), QStringLiteral("bar_chart"), QString::fromUtf8("Relatório da agenda")),
        &QToolButton::clicked, this, &AgendaHeaderTools::reportRequested);
    connect(addTool(QStringLiteral("agenda-export"), QStringLiteral("print"),
                QStringLiteral("Exportar a agenda (PDF ou imprimir)")),
        &QToolButton::clicked, this, &AgendaHeaderTools::exportRequested);
    connect(addTool(QStringLiteral("agenda-call-panel"), QStringLiteral("campaign"), QStringLiteral("Painel da TV")),
        &QToolButton::clicked, this, &AgendaHeaderTools::callPanelRequested);
    connect(addTool(QStringLiteral("agenda-checkin-kiosk"), QStringLiteral("face"), QStringLiteral("Totem de chegada")),
        &QToolButton::clicked, this, &AgendaHeaderTools::kioskRequested);
    connect(
        addTool(QStringLiteral("agenda-settings"), QStringLiteral("settings"), QStringLiteral("Configurar a agenda")),
        &QToolButton::clicked, this, &AgendaHeaderTools::settingsRequested);
}

QToolButton* AgendaHeaderTools::addTool(const QString& key, const QString& icon, const QString& tooltip)
{
    auto* tool = new QToolButton(this);
    tool->setObjectName(key);
    tool->setAutoRaise(true);
    tool->setToolTip(tooltip);
    tool->setAccessibleName(tooltip);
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
}

QToolButton* AgendaHeaderTools::button(const QString& key) const
{
    return findChild<QToolButton*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace oravela

#include "moc_agenda_header_tools.cpp"
