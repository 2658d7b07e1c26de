/*
 * Shows the appointment in progress as one amber line with an optional finish button, which only
 * emits finishRequested. The owner carries out the finishing and reports its state back through
 * setAppointment().
 */
#include "features/medical_records/widgets/open_appointment_bar.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/medical_records/models/open_appointment.h"
#include "features/medical_records/widgets/record_tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

const QColor openAppointmentAmber = QColor::fromRgba(0xFFF59E0B);

} // namespace

OpenAppointmentBar::OpenAppointmentBar(bool offersFinish, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("openAppointmentBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new RecordTintedBox(openAppointmentAmber, this);
    layout->addWidget(box);
    // The text and the button share a line while both fit; else the button takes the line below.
    auto* flow = new FlowLayout(box, 10, 6, Qt::AlignJustify);
    flow->setContentsMargins(12, 8, 8, 8);
    auto* lead = new QWidget(box);
    auto* row = new QHBoxLayout(lead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new QLabel(lead);
    icon->setPixmap(iconPixmap(QStringLiteral("timer"), openAppointmentAmber, 20));
    row->addWidget(icon);
    // One line: a long activity name ends in "…" (whole in the tooltip) rather than growing the bar.
    m_text = new ElidedLabel(QString(), lead);
    m_text->setObjectName(QStringLiteral("openAppointmentText"));
    // The stretch gives the text all the width the icon leaves, so it is shortened only when the
    // line is really too narrow.
    row->addWidget(m_text, 1);
    flow->addWidget(lead);
    // Without the offer m_finish stays null, so code that uses the button has to check it first.
    if (offersFinish) {
        m_finish = makeTonalButton(QStringLiteral("Finalizar atendimento"), box);
        m_finish->setIcon(themedIcon(QStringLiteral("check_circle"), openAppointmentAmber));
        connect(m_finish, &QPushButton::clicked, this, &OpenAppointmentBar::finishRequested);
        flow->addWidget(m_finish);
    }
}

// The text changes only here. It is worked out with the clinic clock passed in, so the owner has
// to call again for the bar to follow the time.
void OpenAppointmentBar::setAppointment(const QJsonObject& appointment, bool finishing)
{
    m_text->setText(openAppointmentText(appointment, readProvider(clinicClockProvider)));
    // Disabled while a finish is under way, so a second click cannot ask for it again; a call with
    // finishing false enables it once more, for instance after a failed try.
    if (m_finish)
        m_finish->setEnabled(!finishing);
}

QString OpenAppointmentBar::text() const { return m_text->text(); }

} // namespace oravela

#include "moc_open_appointment_bar.cpp"
