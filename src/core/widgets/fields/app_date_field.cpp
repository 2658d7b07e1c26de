/*
 * Shows a date in a clickable box and lets the user pick another from a calendar or clear it. The
 * setters store their setting and, where it affects the look, call refresh, which rebuilds the
 * box's text and trailing icons from the current state. Picks and clears by the user both go
 * through choose, the one place that emits valueChanged.
 */
#include "core/widgets/fields/app_date_field.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

AppDateField::AppDateField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_box(new AppFieldBox)
{
    setObjectName(QStringLiteral("appDateField"));
    m_frame = new AppFieldFrame(label, m_box, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_box, &AppFieldBox::clicked, this, &AppDateField::open);
    refresh();
}

// Sets the date without emitting valueChanged, so a form can load a record without it looking like
// a user's choice.
void AppDateField::setValue(QDate value)
{
    m_value = value;
    refresh();
}

// This text shows only while there is no valid date, and choose drops it once the user picks or
// clears.
void AppDateField::setUnreadText(const QString& text)
{
    m_unread = text.trimmed();
    refresh();
}

void AppDateField::setHint(const QString& hint) { m_box->setPlaceholder(hint); }

// An invalid date leaves that side open to the default range set in open.
void AppDateField::setLimits(QDate firstDate, QDate lastDate)
{
    m_first = firstDate;
    m_last = lastDate;
}

void AppDateField::setInitialDate(QDate day) { m_initial = day; }

void AppDateField::setOpeningDay(std::function<QDate()> day) { m_openingDay = std::move(day); }

void AppDateField::setClearTip(const QString& tip)
{
    m_clearTip = tip;
    refresh();
}

void AppDateField::setClearable(bool clearable)
{
    m_clearable = clearable;
    refresh();
}

void AppDateField::setCalendarKeptBesideClear(bool kept)
{
    m_calendarBesideClear = kept;
    refresh();
}

void AppDateField::refresh()
{
    // 5 March 2024 reads "05/03/2024"; without a valid date the unread text takes its place, and
    // that may be empty.
    m_box->setValueText(m_value.isValid() ? m_value.toString(QStringLiteral("dd/MM/yyyy")) : m_unread);
    m_box->setEnabled(isEnabled());
    if (m_value.isValid() && isEnabled() && m_clearable) {
        // A label "Nascimento" gives the tip "remover nascimento"; a tip set by the caller is used
        // as it is, without lowercasing.
        const QString tip = m_clearTip.isEmpty() ? (QStringLiteral("Remover ") + m_label).toLower() : m_clearTip;
        auto* clear = new AppIconButton(AppIconKind::close, tip, nullptr, 18, 32);
        connect(clear, &AppIconButton::clicked, this, [this] { choose(QDate()); });
        if (!m_calendarBesideClear) {
            m_box->setTrailing(clear);
            return;
        }
        auto* both = new QWidget;
        auto* row = new QHBoxLayout(both);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(clear);
        row->addWidget(calendarMark());
        m_box->setTrailing(both);
        return;
    }
    m_box->setTrailing(calendarMark());
}

QLabel* AppDateField::calendarMark()
{
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("appDateFieldCalendar"));
    icon->setPixmap(appIconPixmap(AppIconKind::calendar, appColors().inkMuted, 18));
    // Lets clicks pass through the icon to what lies under it, so the mark does not swallow a
    // click meant to open the calendar.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

void AppDateField::open()
{
    if (!isEnabled())
        return;
    const QDate first = m_first.isValid() ? m_first : QDate(2020, 1, 1);
    const QDate last = m_last.isValid() ? m_last : QDate(2100, 1, 1);
    // Without a value, the clinic's today rather than the computer's, whose zone may differ.
    const QDate today = ProviderScope::hasCurrent() ? readProvider(clinicClockProvider).today() : QDate::currentDate();
    // The first valid one wins: the current value, then the initial date, then today.
    QDate initial = m_value.isValid() ? m_value : (m_initial.isValid() ? m_initial : today);
    // When given, this callback decides the opening day even over a value already chosen. It is
    // called on each opening, so its answer may change between them.
    if (m_openingDay)
        initial = m_openingDay();
    whileAlive(this, showAppDatePicker(this, first, initial, last), [this](std::optional<QDate> date) {
        // Closing the calendar without a pick leaves the value and any unread text as they were.
        if (date)
            choose(*date);
    });
}

// An invalid date means cleared, and listeners get it through the same signal. The state is
// refreshed before the signal goes out, so they see the field already up to date.
void AppDateField::choose(QDate value)
{
    m_value = value;
    m_unread.clear();
    refresh();
    Q_EMIT valueChanged(value);
}

void AppDateField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt also sends this when a parent is enabled or disabled, so the clear button comes and goes
    // with the whole form.
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

} // namespace oravela

#include "moc_app_date_field.cpp"
