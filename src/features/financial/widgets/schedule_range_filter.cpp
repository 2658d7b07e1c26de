/*
 * Lets the user choose the time range of a schedule and tells the owner through rangeChanged.
 * m_range is the single state, and refresh derives all the controls from it, the current month and
 * the floor. User choices reach apply, which stores, refreshes and then emits; setState stores and
 * refreshes only, so an owner may call it from its rangeChanged handler without starting a loop.
 */
#include "features/financial/widgets/schedule_range_filter.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_chip_select.h"
#include "domain/financial/financial_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

// The arrows and the label take m_stepper as their parent, so it must stay declared before them in
// the class.
ScheduleRangeFilter::ScheduleRangeFilter(QString pickerTitle, QWidget* parent)
    : QWidget(parent)
    , m_pickerTitle(std::move(pickerTitle))
    , m_stepper(new QWidget(this))
    , m_back(new AppIconButton(AppIconKind::chevronLeft, QString(), m_stepper))
    , m_label(new QLabel(m_stepper))
    , m_forward(new AppIconButton(AppIconKind::chevronRight, QString(), m_stepper))
    , m_datesChip(new AppActionChip(QString(), AppIconKind::dateRange, {}, this))
    , m_kind(new AppChipSelect(QString(), this))
    , m_floorText(new QLabel(this))
{
    auto* stepper = new QHBoxLayout(m_stepper);
    stepper->setSpacing(0);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(QStringLiteral("scheduleRangeLabel"));
    m_stepper->setObjectName(QStringLiteral("scheduleRangeStepper"));
    stepper->setContentsMargins(4, 0, 4, 0);
    // The stepper is a plain QWidget, so its pill is painted from this object's eventFilter.
    m_stepper->installEventFilter(this);
    stepper->addWidget(m_back);
    stepper->addWidget(m_label);
    stepper->addWidget(m_forward);
    m_kind->setIcon(AppIconKind::calendar);
    m_floorText->setProperty("textRole", QStringLiteral("muted"));
    auto* flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(m_stepper);
    flow->addWidget(m_datesChip);
    flow->addWidget(m_kind);
    flow->addWidget(m_floorText);
    connect(m_back, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { step(1); });
    connect(m_datesChip, &QAbstractButton::clicked, this, &ScheduleRangeFilter::pickDates);
    connect(m_kind, &AppChipSelect::valueChanged, this, &ScheduleRangeFilter::chooseKind);
}

void ScheduleRangeFilter::setState(const ScheduleRange& range, QDate currentMonth, std::optional<QDate> floor)
{
    m_range = range;
    m_currentMonth = currentMonth;
    m_floor = floor;
    refresh();
}

// Month and year show the stepper, custom shows the dates chip, and the whole range shows neither.
// Only stepping back can be disabled here.
void ScheduleRangeFilter::refresh()
{
    const bool stepped = m_range.kind == ScheduleRangeKind::month || m_range.kind == ScheduleRangeKind::year;
    const bool year = m_range.kind == ScheduleRangeKind::year;
    m_stepper->setVisible(stepped);
    m_back->setToolTip(year ? QStringLiteral("Ano anterior") : QStringLiteral("Mês anterior"));
    m_forward->setToolTip(year ? QStringLiteral("Ano seguinte") : QStringLiteral("Mês seguinte"));
    m_back->setEnabled(canStepScheduleBack(m_range, m_floor));
    // A fixed width keeps the forward arrow in place while the text changes from one month to the
    // next.
    m_label->setFixedWidth(year ? 70 : 150);
    m_label->setText(scheduleRangeLabel(m_range));
    m_datesChip->setVisible(m_range.kind == ScheduleRangeKind::custom);
    m_datesChip->setText(scheduleRangeLabel(m_range));
    QList<std::pair<QVariant, QString>> kinds;
    for (const ScheduleRangeKind kind :
        { ScheduleRangeKind::month, ScheduleRangeKind::year, ScheduleRangeKind::custom, ScheduleRangeKind::all }) {
        // With a floor the user cannot see everything, so the unlimited range is not offered.
        if (kind != ScheduleRangeKind::all || !m_floor)
            kinds.append({ static_cast<int>(kind), scheduleRangeKindLabel(kind) });
    }
    // Filling the list must not pass for a user's choice: valueChanged would lead to chooseKind
    // and from there to apply and rangeChanged.
    const QSignalBlocker blocker(m_kind);
    m_kind->setOptions(labeledValueOptions(kinds));
    m_kind->setValue(static_cast<int>(m_range.kind));
    m_floorText->setVisible(m_floor.has_value());
    if (m_floor)
        m_floorText->setText(QStringLiteral("Seu acesso mostra a partir de ") + financialDateText(*m_floor));
}

bool ScheduleRangeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stepper && event->type() == QEvent::Paint) {
        QPainter painter(m_stepper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors().border, 1));
        painter.setBrush(appColors().surface);
        // Half a pixel in on each side, the 1 px outline falls on whole pixels and stays inside
        // the widget. A stepper of 200 by 40 gives a pill of 199 by 39 with a radius of 19.5.
        const QRectF pill = QRectF(m_stepper->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    // The paint event is passed on, so the stepper's own painting still follows, and the arrows
    // and label come on top of the pill.
    return QWidget::eventFilter(watched, event);
}

void ScheduleRangeFilter::step(int delta) { apply(shiftedScheduleRange(m_range, delta)); }

void ScheduleRangeFilter::chooseKind(const QVariant& value)
{
    if (value.isNull())
        return;
    const auto kind = static_cast<ScheduleRangeKind>(value.toInt());
    if (kind == ScheduleRangeKind::custom) {
        refresh(); // the choice shows only once dates are picked
        pickDates();
        return;
    }
    // Starts from a copy, so dates picked earlier stay in `custom` and open the dialog next time.
    // The anchor goes back to the current month, wherever the arrows had led.
    ScheduleRange chosen = m_range;
    chosen.kind = kind;
    chosen.anchor = m_currentMonth;
    apply(chosen);
}

// Dates picked before are offered again even when another kind is showing. The handler reads
// m_range and m_floor when the answer comes, not when the dialog opens, and a cancelled dialog
// changes nothing.
void ScheduleRangeFilter::pickDates()
{
    std::optional<DateRange> initial;
    if (m_range.custom)
        initial = DateRange { m_range.custom->first, m_range.custom->second };
    DateRangeDialogSettings settings;
    settings.title = m_pickerTitle;
    settings.firstDate = m_floor.value_or(QDate());
    whileAlive(this, showCompactDateRangeDialog(this, initial, settings), [this](std::optional<DateRange> picked) {
        if (!picked)
            return;
        ScheduleRange chosen = m_range;
        chosen.kind = ScheduleRangeKind::custom;
        // The window's floor holds for chosen dates too.
        const QDate start = m_floor && picked->start < *m_floor ? *m_floor : picked->start;
        // Raising the start may carry it past the end, so the end follows. With a floor of 10
        // March, 1 to 20 March becomes 10 to 20, and 1 to 5 March becomes the 10th alone.
        chosen.custom = std::pair { start, std::max(start, picked->end) };
        apply(chosen);
    });
}

// The controls are brought up to date before the signal, so a listener finds them matching the
// range it is told.
void ScheduleRangeFilter::apply(const ScheduleRange& range)
{
    m_range = range;
    refresh();
    emit rangeChanged(m_range);
}

} // namespace oravela

#include "moc_schedule_range_filter.cpp"
