/*
 * Shows the date a note will be filed under and lets the user change it. A choice leaves as
 * datePicked or todayChosen; neither changes m_recordedAt, so the owner has to call showDate with
 * the new value. It also has to call showDate once after construction, because the constructor
 * leaves every part visible and the date text empty.
 */
#include "features/clinical_notes/widgets/evolution_date_line.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>

namespace oravela {

EvolutionDateLine::EvolutionDateLine(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_dateIcon = new QLabel(this);
    m_dateIcon->setObjectName(QStringLiteral("evolutionDateIcon"));
    m_dateIcon->setPixmap(iconPixmap(appIconName(AppIconKind::calendar), appColors().inkSoft, 18));
    row->addWidget(m_dateIcon);
    m_dateText = new QLabel(this);
    m_dateText->setObjectName(QStringLiteral("evolutionDateText"));
    m_dateText->setTextFormat(Qt::PlainText);
    row->addWidget(m_dateText);
    m_change = makeTextButton(QStringLiteral("Trocar data"), this);
    m_change->setObjectName(QStringLiteral("evolutionChangeDate"));
    connect(m_change, &QPushButton::clicked, this, [this] { pickDate(); });
    row->addWidget(m_change);
    m_useToday = makeTextButton(QStringLiteral("Usar a data de hoje"), this);
    m_useToday->setObjectName(QStringLiteral("evolutionUseToday"));
    connect(m_useToday, &QPushButton::clicked, this, &EvolutionDateLine::todayChosen);
    row->addWidget(m_useToday);
    row->addStretch(1);
}

void EvolutionDateLine::showDate(const std::optional<QDateTime>& recordedAt)
{
    m_recordedAt = recordedAt;
    if (recordedAt) {
        m_dateText->setText(
            u"Vai para o histórico como consulta de " + recordedAt->toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")));
    }
    // Undated, the button carries the calendar; dated, the calendar leads the date it names.
    m_change->setIcon(recordedAt ? QIcon() : themedIcon(appIconName(AppIconKind::calendar), currentAccent().primary));
    m_dateIcon->setVisible(recordedAt.has_value());
    m_dateText->setVisible(recordedAt.has_value());
    m_useToday->setVisible(recordedAt.has_value());
}

QCoro::Task<> EvolutionDateLine::pickDate()
{
    QPointer<EvolutionDateLine> self(this);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDateTime current = m_recordedAt.value_or(clock.now());
    const QDate today = clock.now().date();
    const QString dayTitle = QStringLiteral("Data da consulta");
    // The starting day is held to today, the last day the picker offers, in case the date shown
    // lies later.
    auto dayPicker = showAppDatePicker(this, QDate(2000, 1, 1), std::min(current.date(), today), today, dayTitle);
    const std::optional<QDate> day = co_await std::move(dayPicker);
    // The widget can be destroyed while a picker is open. self is null then, and no member may be
    // touched.
    if (!self || !day)
        co_return;
    // Seconds are dropped: 14:37:52 is offered as 14:37. The same value stands in when the time
    // picker returns none, so closing that picker does not undo the chosen day.
    const QTime shownTime(current.time().hour(), current.time().minute());
    const QString timeTitle = QStringLiteral("Horário da consulta");
    auto timePicker = showAppTimePicker(this, shownTime, timeTitle);
    const std::optional<QTime> time = co_await std::move(timePicker);
    if (!self)
        co_return;
    // The pickers may stay open past midnight, so the clock is read again. A day picked as today
    // at 23:58 and finished at 00:03 is yesterday by then, and goes out through datePicked.
    const QDateTime now = readProvider(clinicClockProvider).now();
    if (*day == now.date()) {
        // Today is passed on without a time, so the hour just chosen is dropped.
        emit todayChosen();
        co_return;
    }
    // Built in the clock's own time zone, so the day and hour mean the clinic's time.
    const QDateTime picked(*day, time.value_or(shownTime), now.timeZone());
    emit datePicked(std::min(picked, now));
}

} // namespace oravela

#include "moc_evolution_date_line.cpp"
