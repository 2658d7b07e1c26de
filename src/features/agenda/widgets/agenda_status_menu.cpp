/*
 * Builds a menu of the appointment statuses, each with a coloured dot, and emits the code of the
 * one picked. The current status is made the active action, which openBelow() then uses to place
 * the menu.
 */
#include "features/agenda/widgets/agenda_status_menu.h"

#include "features/agenda/models/agenda_status.h"

#include <QPainter>
#include <QPixmap>

namespace oravela {

namespace {

QIcon agendaStatusDot(QRgb color)
{
    QPixmap dot(24, 24);
    // A new pixmap starts with undefined contents, so it is cleared before the dot, 12 wide with a
    // margin of 6, is drawn.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(QRectF(6, 6, 12, 12));
    return QIcon(dot);
}

} // namespace

AgendaStatusMenu::AgendaStatusMenu(const std::optional<QString>& status, QWidget* parent)
    : QMenu(parent)
{
    setToolTipsVisible(true);
    const auto& options = agendaStatusOptions();
    const bool known = status && std::any_of(options.cbegin(), options.cend(), [&status](const AgendaStatusOption& o) {
        return o.code == status;
    });
    // A missing status, or one not among the options, falls back to "scheduled" as the active
    // entry.
    const QString current = known ? *status : QStringLiteral("scheduled");
    for (const AgendaStatusOption& option : options) {
        // An option without a code has no status to emit, so it gets no entry.
        if (!option.code)
            continue;
        const QString code = *option.code;
        QAction* action = addAction(agendaStatusDot(option.color), option.label);
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code] { emit statusSelected(code); });
        if (code == current)
            setActiveAction(action);
    }
    setStyleSheet(QStringLiteral("QMenu::item { min-height: 36px; padding: 6px 16px 6px 8px; }"));
}

AgendaStatusMenu* AgendaStatusMenu::openBelow(
    QWidget* opener, const QRect& anchor, const std::optional<QString>& status)
{
    auto* menu = new AgendaStatusMenu(status, opener);
    // The menu deletes itself when closed, so callers must not keep the returned pointer beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once, which lets the caller connect to statusSelected after this call.
    menu->popup(opener->mapToGlobal(anchor.bottomLeft()), menu->activeAction());
    return menu;
}

} // namespace oravela

#include "moc_agenda_status_menu.cpp"
