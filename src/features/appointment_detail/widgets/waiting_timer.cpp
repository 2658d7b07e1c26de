#include "features/appointment_detail/widgets/waiting_timer.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/waiting_time.h"

namespace oravela {

using namespace std::chrono_literals;

WaitingTimer::WaitingTimer(const QDateTime& since, QWidget* parent)
    : QLabel(parent)
    , m_since(since)
{
    setObjectName(QStringLiteral("appointmentDetailWaitingTimer"));
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("Tempo aguardando atendimento"));
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
    // Room for the hours from the start, so the text never outgrows the place it was laid out in.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4);
    refresh();
    m_tick = readProvider(appClockProvider).start(1s, TimerRepeat::periodic, [this] { refresh(); });
}

WaitingTimer::~WaitingTimer() = default;

void WaitingTimer::refresh()
{
    const qint64 seconds = m_since.secsTo(readProvider(clinicClockProvider).currentInstant());
    setText(waitingElapsedText(seconds));
    setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QColor::fromRgba(waitingElapsedColor(seconds)).name()));
}

} // namespace oravela

#include "moc_waiting_timer.cpp"
