/*
 * Lays out the notifications side panel and keeps it in step with the shared controller, which
 * owns the open state, the records and the unread count. Each change signal runs render, which
 * sets what is visible and calls renderRows only when the list on screen is out of date. A press
 * on a row goes to activate, which reports back to the controller and may thereby start another
 * render while the row's click is still being handled. Rows must therefore outlive that handler.
 */
#include "features/home/notifications_panel.h"

#include "core/notifications/notifications_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/home/notification_row.h"
#include "features/home/notification_tap.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace oravela {

NotificationsPanel::NotificationsPanel(QWidget* parent)
    : QWidget(parent)
    , m_controller(readProvider(notificationsProvider))
{
    setObjectName(QStringLiteral("notificationsPanel"));
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    // The left pixel stays free of child widgets, so the border line drawn in paintEvent is not
    // covered.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 8, 12);
    auto* bell = new QLabel(header);
    bell->setPixmap(iconPixmap(QStringLiteral("notifications_none"), currentAccent().primary, 20));
    auto* title = new QLabel(QStringLiteral("Notificações"), header);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    m_markAll = makeTextButton(QStringLiteral("Marcar todas como lidas"), header);
    m_markAll->setObjectName(QStringLiteral("notificationsMarkAll"));
    connect(m_markAll, &QPushButton::clicked, this, [this] { m_controller.markAllRead(); });
    auto* close = new QToolButton(header);
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fechar"));
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->setIcon(themedIcon(QStringLiteral("close"), appColors().inkSoft));
    connect(close, &QToolButton::clicked, this, [this] { m_controller.close(); });
    // Enter presses them as Space does, as everywhere else in the shell.
    new EnterKeyClick(m_markAll);
    new EnterKeyClick(close);
    headerRow->addWidget(bell);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(close);
    column->addWidget(header);
    // On a line of its own: beside the title it would not fit the column.
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 8);
    actions->addStretch();
    actions->addWidget(m_markAll);
    // Adding this row to the column also moves the button from the header, its first parent, to
    // the panel itself.
    column->addLayout(actions);
    column->addWidget(new DividerLine(this, 0, &AppColorsExt::border));

    m_empty = new QLabel(QStringLiteral("Nenhuma notificação por aqui."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    // The empty text and the scroll area both have stretch 1, but render shows just one of them,
    // and that one takes all the remaining height.
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(m_scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch keeps a short list at the top. renderRows inserts from index 0, so it stays
    // below the rows, and it survives each rebuild because it is not a widget.
    m_rows->addStretch();
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);

    connect(&m_controller, &Notifier::changed, this, &NotificationsPanel::render);
    // Sets the starting state, including whether the panel is visible, since the controller may
    // not signal until something changes.
    render();
}

void NotificationsPanel::render()
{
    setVisible(m_controller.isOpen());
    m_markAll->setVisible(m_controller.unreadCount() >= 1);
    const bool empty = m_controller.notifications().isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    // The rows are built when the panel opens: most sessions never open it.
    if (m_controller.isOpen() && (!m_rendered || m_shown != m_controller.notifications()))
        renderRows();
}

void NotificationsPanel::renderRows()
{
    m_rendered = true;
    // Stored before the loop, which walks this copy, and compared with the controller's list on
    // the next render.
    m_shown = m_controller.notifications();
    // A row that came or went must not throw the keyboard out of the list: the focused row keeps the focus.
    const auto* focused = qobject_cast<const NotificationRow*>(QApplication::focusWidget());
    // Read before the old rows are hidden, because hiding the focused widget takes its focus away.
    // The parent check leaves out a row that belongs to another list, and an empty id means there
    // is no focus to restore.
    const QString focusedId = focused && focused->parentWidget() == m_list
        ? jsonIdAsString(focused->record().value(u"id")).value_or(QString())
        : QString();
    // Takes the direct children only, the rows and dividers, as deleting these removes what is
    // inside them too. Deletion waits for the event loop because this can run inside the click of
    // one of these rows. Until then the old widgets remain in the layout after the new ones, and
    // being hidden they take no space.
    for (QWidget* old : m_list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    int at = 0;
    for (const QJsonObject& record : std::as_const(m_shown)) {
        // Each row but the first gets a divider before it, and both steps advance the index. Three
        // records fill places 0 to 4: row, divider, row, divider, row.
        if (at > 0)
            m_rows->insertWidget(at++, new DividerLine(m_list, 0, &AppColorsExt::border));
        auto* row = new NotificationRow(record, m_list);
        connect(row, &QAbstractButton::clicked, this, [this, row] { activate(row); });
        m_rows->insertWidget(at++, row);
        if (!focusedId.isEmpty() && jsonIdAsString(record.value(u"id")) == focusedId)
            row->setFocus(Qt::TabFocusReason);
    }
}

void NotificationsPanel::activate(const NotificationRow* row)
{
    // Copied: marking it read redraws the panel, which replaces the row.
    const QJsonObject record = row->record();
    const QString id = jsonIdAsString(record.value(u"id")).value_or(QString());
    // A record without a usable id can't be marked read, but its target is still opened and the
    // panel still closes.
    if (!id.isEmpty())
        m_controller.markRead(id);
    // Missing fields become an empty object or empty strings here, so an incomplete record still
    // reaches the tap handler.
    handleNotificationTap(
        record.value(u"data").toObject(), record.value(u"link").toString(), record.value(u"type").toString());
    m_controller.close();
}

void NotificationsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), appColors().surface);
    painter.fillRect(QRect(0, 0, 1, height()), appColors().border);
}

} // namespace oravela

#include "moc_notifications_panel.cpp"
