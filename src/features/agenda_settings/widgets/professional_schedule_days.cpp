/*
 * Shows the weekly working intervals of one professional and sends additions and removals to the
 * agenda service. load keeps the records unfiltered in m_intervals, and redraw discards the day
 * blocks and builds new ones from them, so no widget has to be updated in place. add and remove
 * pass their request to runChange, which sets m_busy, waits for the answer, loads again if the
 * stored week may have changed, and redraws. When the page is chosen, m_loading goes before
 * m_error, and m_error before the days.
 */
#include "features/agenda_settings/widgets/professional_schedule_days.h"

#include "core/api/agenda/agenda_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/notices/app_notice.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace oravela {

namespace {

// Takes the texts by value so that they live in the coroutine while the request runs, and gives
// runChange a task without a result.
QCoro::Task<> createInterval(const AgendaApi* api, QString userId, int day, QString start, QString end)
{
    auto create = api->createProfessionalWorkInterval(userId, day, start, end);
    co_await std::move(create);
}

// Monday first, Sunday last, as a clinic's week reads.
constexpr int shownDays[] = { 1, 2, 3, 4, 5, 6, 0 };

// Indexed from 0 for Sunday, without a range check: callers must pass 0 to 6, as shownDays does.
QString dayName(int day)
{
    static const QString names[] = { QStringLiteral("Domingo"), QStringLiteral("Segunda-feira"),
        QStringLiteral("Terça-feira"), QStringLiteral("Quarta-feira"), QStringLiteral("Quinta-feira"),
        QStringLiteral("Sexta-feira"), QStringLiteral("Sábado") };
    return names[day];
}

// Both 3 and "3" give 3, while 7 or -1 gives no day. An empty result equals no day number, so
// intervalsOfDay drops such a record from the whole week.
std::optional<int> dayOf(const QJsonObject& interval)
{
    // A number or a digit text; a day outside the week belongs to none.
    const std::optional<qint64> day = jsonIdAsInt(interval.value(u"day_of_week"));
    if (!day || *day < 0 || *day > 6)
        return std::nullopt;
    return int(*day);
}

// Selects the working intervals of one day for both the chips and labelsOf. Only an explicit false
// in is_available leaves a record out; one without that key counts as working time.
JsonList intervalsOfDay(const JsonList& all, int day)
{
    JsonList found;
    for (const QJsonObject& interval : all) {
        // Blocked stretches share the records but are not working hours.
        if (dayOf(interval) == day && interval.value(u"is_available") != QJsonValue(false))
            found.append(interval);
    }
    // Starts are compared as text, which follows the clock while hours are zero-padded: "08:00"
    // comes before "13:00". Intervals with equal starts keep the order they were received in.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"start_time") < readText(b, u"start_time");
    });
    return found;
}

QString chipLabel(const QJsonObject& interval)
{
    return readText(interval, u"start_time") + QChar(0x2013) + readText(interval, u"end_time");
}

} // namespace

// The pages are added in the order redraw selects them by: 0 is the spinner, 1 the error text, 2
// the days. m_days has no parent until the scroll area takes it over.
ProfessionalScheduleDays::ProfessionalScheduleDays(QString userId, QWidget* parent)
    : QWidget(parent)
    , m_userId(std::move(userId))
    , m_pages(new QStackedWidget(this))
    , m_message(new QLabel(m_pages))
    , m_days(new QWidget)
    , m_daysColumn(new QVBoxLayout(m_days))
{
    m_message->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("professionalScheduleDays"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    loading->setFixedHeight(120);
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(24, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_message->setObjectName(QStringLiteral("professionalScheduleError"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pages->addWidget(m_message);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_daysColumn->setContentsMargins(0, 0, 0, 0);
    m_daysColumn->setSpacing(8);
    scroll->setWidget(m_days);
    m_pages->addWidget(scroll);
    load();
}

QStringList ProfessionalScheduleDays::labelsOf(int day) const
{
    QStringList labels;
    for (const QJsonObject& interval : intervalsOfDay(m_intervals, day))
        labels.append(chipLabel(interval));
    return labels;
}

// Replaces m_intervals only once the new records have arrived. If the request fails the old ones
// stay in memory, but the error page covers them until a later load clears m_error. When runChange
// calls this, m_busy is still set, so the days drawn here keep their buttons disabled.
QCoro::Task<> ProfessionalScheduleDays::load()
{
    QPointer<ProfessionalScheduleDays> self(this);
    m_error.clear();
    // A reload over a shown week keeps it in sight.
    m_loading = m_intervals.isEmpty();
    redraw();
    try {
        auto task = readProvider(agendaApiProvider).getProfessionalWorkIntervals(m_userId);
        JsonList records = co_await std::move(task);
        if (!self)
            co_return;
        m_intervals = std::move(records);
    } catch (...) {
        if (!self)
            co_return;
        m_error = errorNotice(QStringLiteral("Erro ao carregar horários"), std::current_exception());
    }
    m_loading = false;
    redraw();
}

// Asks for the start and then the end; cancelling either picker ends the call with nothing sent.
// The widget may be gone once a picker closes, so self is checked after both.
QCoro::Task<> ProfessionalScheduleDays::add(int day)
{
    if (m_busy)
        co_return;
    QPointer<ProfessionalScheduleDays> self(this);
    auto askStart = showAppTimePicker(this, QTime(8, 0), QStringLiteral("Início do expediente"));
    const std::optional<QTime> start = co_await std::move(askStart);
    if (!start || !self)
        co_return;
    auto askEnd = showAppTimePicker(this, QTime(12, 0), QStringLiteral("Fim do expediente"));
    const std::optional<QTime> end = co_await std::move(askEnd);
    if (!end || !self)
        co_return;
    const QString startText = start->toString(QStringLiteral("HH:mm"));
    const QString endText = end->toString(QStringLiteral("HH:mm"));
    // Zero-padded texts compare like times: 08:00 to 12:00 passes, 09:00 to 09:00 is refused as
    // empty, and 22:00 to 02:00 is refused because an interval cannot run past midnight.
    if (endText <= startText) {
        AppNotice::info(this, QStringLiteral("O fim deve ser depois do início."));
        co_return;
    }
    auto change = runChange(createInterval(&readProvider(agendaApiProvider), m_userId, day, startText, endText),
        QStringLiteral("Erro ao adicionar horário"));
    co_await std::move(change);
}

QCoro::Task<> ProfessionalScheduleDays::remove(QString id)
{
    if (m_busy)
        co_return;
    auto change = runChange(
        readProvider(agendaApiProvider).deleteProfessionalWorkInterval(id), QStringLiteral("Erro ao remover horário"));
    co_await std::move(change);
}

// Carries out one write for add or remove and owns m_busy meanwhile. Success or an unknown outcome
// leads to a reload; a definite failure leaves the shown week as it is, since nothing was stored.
// The request is awaited to its end even if the widget is closed, and only the steps that touch
// the widget are skipped.
QCoro::Task<> ProfessionalScheduleDays::runChange(QCoro::Task<> write, QString failureContext)
{
    QPointer<ProfessionalScheduleDays> self(this);
    m_busy = true;
    redraw();
    // After a lost answer the change may be made: the days read again show whether it was.
    bool readAgain = true;
    try {
        co_await std::move(write);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        readAgain = isOutcomeUnknown(error);
        if (self)
            AppNotice::info(this, errorNotice(failureContext, error));
    }
    if (self && readAgain) {
        auto reload = load();
        co_await std::move(reload);
    }
    if (!self)
        co_return;
    m_busy = false;
    redraw();
}

// Builds one day from the current m_intervals and m_busy. The buttons get their enabled state only
// here, so a change of m_busy shows after the next redraw.
QWidget* ProfessionalScheduleDays::dayBlock(int day)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("professionalScheduleDay%1").arg(day));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* name = new QLabel(dayName(day), block);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(name, 1);
    auto* addButton = new AppIconButton(AppIconKind::add, QStringLiteral("Adicionar horário"), block);
    addButton->setObjectName(QStringLiteral("professionalScheduleAdd%1").arg(day));
    addButton->setEnabled(!m_busy);
    connect(addButton, &AppIconButton::clicked, this, [this, day] { add(day); });
    header->addWidget(addButton);
    column->addLayout(header);
    const JsonList intervals = intervalsOfDay(m_intervals, day);
    if (intervals.isEmpty()) {
        auto* off = new QLabel(QStringLiteral("Não atende"), block);
        off->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(off);
    } else {
        auto* chips = new QWidget(block);
        auto* flow = new FlowLayout(chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QJsonObject& interval : intervals) {
            auto* chip = new IntervalChip(chipLabel(interval), std::nullopt, true, chips);
            // Only the delete mark acts: a time is changed by removing it and adding the new one.
            chip->pill()->setFocusPolicy(Qt::NoFocus);
            chip->removeButton()->setEnabled(!m_busy);
            // Copied into the handler, because the local list of intervals is gone by the time the
            // mark is clicked.
            const QString id = jsonIdAsString(interval.value(u"id")).value_or(QString());
            connect(chip, &IntervalChip::removeRequested, this, [this, id] { remove(id); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    column->addWidget(new DividerLine(block));
    return block;
}

// Picks the page and, when the days are to show, rebuilds all of them. The spinner and error pages
// return early and leave the old blocks in place behind them.
void ProfessionalScheduleDays::redraw()
{
    if (m_loading) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_error.isEmpty()) {
        m_message->setText(m_error);
        m_pages->setCurrentIndex(1);
        return;
    }
    // Later, not now: the chip or button that asked for this change may still be on the stack.
    while (QLayoutItem* item = m_daysColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting it does not delete its widget.
        // The stretch at the end is an item without a widget.
        delete item;
    }
    for (const int day : shownDays)
        m_daysColumn->addWidget(dayBlock(day));
    m_daysColumn->addStretch(1);
    m_pages->setCurrentIndex(2);
}

} // namespace oravela

#include "moc_professional_schedule_days.cpp"
