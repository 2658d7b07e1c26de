/*
 * Shows a running wait in a pill. refresh turns the seconds since m_since into text and colour,
 * and paintEvent draws the pill and hourglass in that colour before QLabel draws the text over
 * them. The constructor sets a first value and joins the shared ticker; the destructor leaves it,
 * so addListener and removeListener stay paired.
 */
#include "features/appointment_detail/widgets/waiting_timer.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/waiting_ticker.h"
#include "domain/appointments/waiting_time.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int iconSize = 15;
// Left inset, icon and gap: 8 + 15 + 4 = 27 px. The 8 is also the x where paintEvent draws the
// icon.
constexpr int iconRoom = 8 + iconSize + 4;

QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

WaitingTimer::WaitingTimer(const QDateTime& since, QWidget* parent)
    : QLabel(parent)
    , m_since(since)
    , m_ticker(readProvider(waitingTickerProvider))
{
    setObjectName(QStringLiteral("appointmentDetailWaitingTimer"));
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("Tempo aguardando atendimento"));
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
    // Room for the hours from the start, so the text never outgrows the place it was laid out in.
    setContentsMargins(iconRoom, 2, 8, 2);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + iconRoom + 12);
    refresh();
    connect(&m_ticker, &WaitingTicker::changed, this, &WaitingTimer::refresh);
    m_ticker.addListener();
}

WaitingTimer::~WaitingTimer() { m_ticker.removeListener(); }

void WaitingTimer::refresh()
{
    const qint64 seconds = m_since.secsTo(readProvider(clinicClockProvider).currentInstant());
    setText(waitingElapsedText(seconds));
    m_color = QColor::fromRgba(waitingElapsedColor(seconds));
    setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(m_color.name()));
}

void WaitingTimer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(faded(m_color, 0.5), 1));
    painter.setBrush(faded(m_color, 0.12));
    // The half pixel inset keeps the whole 1 px outline inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.drawPixmap(8, (height() - iconSize) / 2, iconPixmap(u"hourglass", m_color, iconSize));
    // Ended before the base class opens its own painter on the same widget.
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace oravela

#include "moc_waiting_timer.cpp"
