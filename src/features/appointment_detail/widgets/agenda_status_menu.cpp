/*
 * Offers the appointment statuses as a menu with coloured dots and reports the picked code through
 * statusSelected. The constructor fills the entries and marks the current one; openBelow()
 * creates, places and returns the menu without waiting for a choice.
 */
#include "features/appointment_detail/widgets/agenda_status_menu.h"

#include "domain/appointments/appointment_status.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace oravela {

namespace {

constexpr int agendaStatusDotSize = 12;

// Drawn at the size the menu shows its icons: a larger picture would be scaled down, and the dot with it.
QIcon agendaStatusDot(QRgb color, int iconSize)
{
    const int side = std::max(iconSize, agendaStatusDotSize);
    QPixmap dot(side, side);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    // Centres the dot: a 16 px icon leaves 2 px on each side, a 24 px one leaves 6.
    const double inset = (side - agendaStatusDotSize) / 2.0;
    painter.drawEllipse(QRectF(inset, inset, agendaStatusDotSize, agendaStatusDotSize));
    return QIcon(dot);
}

} // namespace

AgendaStatusMenu::AgendaStatusMenu(const std::optional<QString>& status, QWidget* parent)
    : QMenu(parent)
{
    setToolTipsVisible(true);
    const auto& options = agendaStatusOptions();
    // The null test comes first because an option may itself have no code, and two empty optionals
    // compare equal. A missing or unknown status marks "scheduled" instead.
    const bool known = status && std::any_of(options.cbegin(), options.cend(), [&status](const AgendaStatusOption& o) {
        return o.code == status;
    });
    const QString current = known ? *status : QStringLiteral("scheduled");
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    for (const AgendaStatusOption& option : options) {
        // An option without a code has nothing to report, so it gets no entry.
        if (!option.code)
            continue;
        const QString code = *option.code;
        QAction* action = addAction(agendaStatusDot(option.color, iconSize), option.label);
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Placed at the current entry, the list would rise over its opener; it opens below with that entry marked.
    QAction* current = menu->activeAction();
    // popup() returns at once, unlike exec(), so the caller can still connect to the returned menu
    // before the user picks.
    menu->popup(opener->mapToGlobal(anchor.bottomLeft()));
    menu->setActiveAction(current);
    return menu;
}

} // namespace oravela

#include "moc_agenda_status_menu.cpp"
