/*
 * Builds a clickable row from one notification record and paints its background and dot under the
 * text labels. The texts and the title's weight are fixed in the constructor, while paintEvent
 * works out the dot, the hover state and the colours it uses each time. The record is never
 * replaced, so a changed notification needs a new row.
 */
#include "features/home/notification_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int notificationDotSize = 8;
// The dot starts at 16 and is 8 wide, so it ends at 24; text starting at 36 leaves a gap of 12
// between them.
constexpr int notificationTextLeft = 36;

} // namespace

NotificationRow::NotificationRow(const QJsonObject& record, QWidget* parent)
    : QAbstractButton(parent)
    , m_record(record)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    const QString title = record.value(u"title").toString();
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(notificationTextLeft, 10, 16, 10);
    column->setSpacing(2);
    QLabel* titleLabel = makeRowTextLabel(title, this, appColors().ink, 14);
    titleLabel->setObjectName(QStringLiteral("notificationTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setWeight(isUnread() ? QFont::DemiBold : QFont::Normal);
    titleLabel->setFont(titleFont);
    column->addWidget(titleLabel);
    const QString body = record.value(u"body").toString();
    // Without a body no label is added, so the time moves up directly under the title with no
    // blank line.
    if (!body.isEmpty())
        column->addWidget(makeRowTextLabel(body, this, appColors().inkSoft, 13));
    column->addWidget(
        makeRowTextLabel(formatWhen(record.value(u"created_at").toString()), this, appColors().inkMuted, 12));
}

// Only an explicit JSON null counts as unread. A record without the key yields an undefined value,
// for which isNull is false, so it shows as read.
bool NotificationRow::isUnread() const { return m_record.value(u"read_at").isNull(); }

QString NotificationRow::formatWhen(const QString& createdAt)
{
    const std::optional<QDateTime> when = serviceClinicTime(createdAt);
    // A time of 5 March at 14:07 gives "05/03 14:07"; the year is not shown.
    return when ? when->toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

QSize NotificationRow::sizeHint() const { return layout()->sizeHint(); }

void NotificationRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus uses the same background as hover, and it is the only focus mark this row
    // paints.
    if (underMouse() || hasFocus())
        painter.fillRect(rect(), appColors().background);
    const QRectF dot(16, 16, notificationDotSize, notificationDotSize);
    if (isUnread()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(currentAccent().primary);
    } else {
        painter.setPen(QPen(appColors().border, 1.5));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(dot);
}

} // namespace oravela

#include "moc_notification_row.cpp"
