/*
 * Shows one person's weekly hours in a three-page stack and turns what the user does in the hours
 * editor into requests to the agenda service. The callbacks set in connectEditor() ask m_week for
 * a change, intervals to add and positions to remove, and hand it to run(), which sends the
 * requests one after another and then has load() rebuild m_week from the stored records. redraw()
 * derives the view from the name, m_loading, m_error and m_busy, so it is called after these
 * change. A position has meaning only for the m_week it came from.
 */
#include "features/agenda_settings/professional_week_editor.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/time_of_day.h"
#include "core/utils/plural_text.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "features/agenda_settings/models/work_intervals.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Text that is no time of day becomes a null QTime, which is invalid, rather than an error.
QTime timeOf(const QString& text) { return parseTimeOfDay(text).value_or(QTime()); }

// The editor carries an interval's index in m_week.intervals() as its source. An interval without
// one, or none at all as for a new block, gives nullopt.
std::optional<int> positionOf(const std::optional<WeekdayInterval>& interval)
{
    if (!interval || !interval->source.isValid())
        return std::nullopt;
    return interval->source.toInt();
}

// Not a coroutine itself: the owner is read during the call and the service's task is handed on,
// so the reference is not kept by this function.
QCoro::Task<JsonList> ownerIntervals(const WorkIntervalsOwner& owner)
{
    const AgendaApi& agenda = readProvider(agendaApiProvider);
    if (owner.userId)
        return agenda.getProfessionalWorkIntervals(*owner.userId);
    return agenda.getProfessionalWorkIntervalsByName(owner.name);
}

} // namespace

// m_message takes m_pages as its parent, so m_pages must stay declared before it in the class.
ProfessionalWeekEditor::ProfessionalWeekEditor(WorkIntervalsOwner owner, QWidget* parent)
    : QWidget(parent)
    , m_owner(std::move(owner))
    , m_week(work_intervals::days(), {})
    , m_pages(new QStackedWidget(this))
    , m_message(new QLabel(m_pages))
{
    setObjectName(QStringLiteral("professionalWeekEditor"));
    // Trimmed first, so a name of spaces alone counts as empty in the check below and in redraw().
    m_owner.name = m_owner.name.trimmed();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    m_message->setObjectName(QStringLiteral("professionalWeekMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // The order of insertion fixes the indexes redraw() uses: 0 the message, 1 the spinner, 2 the
    // editor.
    m_pages->addWidget(m_message);
    auto* loading = new QWidget(m_pages);
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(24, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    connectEditor();
    m_pages->addWidget(m_editor);
    // Without a name nothing is requested, and redraw() keeps this text on screen because it tests
    // the name first.
    if (m_owner.name.isEmpty()) {
        m_loading = false;
        m_message->setText(QStringLiteral("Informe o nome do profissional para configurar horários."));
        redraw();
        return;
    }
    load();
}

void ProfessionalWeekEditor::connectEditor()
{
    WeekdayHoursCallbacks callbacks;
    callbacks.onToggleDay = [this](const QString& day, bool on) {
        // Switching a day on is a mark in m_week alone; nothing is sent until hours or a block are
        // saved for it.
        if (on) {
            m_week.setOn(day, true);
            redraw();
            return;
        }
        const WeekIntervalsChange change = m_week.switchOff(day);
        m_week.setOn(day, false);
        // A day with nothing to remove needs no request, so drawing it as off is enough.
        if (change.removed.isEmpty())
            redraw();
        else
            run(change);
    };
    callbacks.onSetWork = [this](const QString& day, const TimeRangeResult& range) {
        run(m_week.setWork(day, timeOf(range.start), timeOf(range.end)));
    };
    callbacks.onSaveBreak
        = [this](const QString& day, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited) {
              // For a new block positionOf() gives nullopt, so there is no former interval to
              // replace. A missing title is passed as empty text.
              run(m_week.saveBlock(
                  day, timeOf(range.start), timeOf(range.end), range.title.value_or(QString()), positionOf(edited)));
          };
    callbacks.onRemove = [this](const QString&, const WeekdayInterval& interval) {
        if (const auto position = positionOf(interval))
            run({ {}, { *position } });
    };
    callbacks.onDuplicate = [this](const QString& source, const QSet<QString>& targets) {
        // The targets come as a set, which has no order; walking the days of the week puts them in
        // week order. Two targets give a notice ending in "2 dias."
        QStringList ordered;
        for (const WeekdayIntervals::Day& day : work_intervals::days()) {
            if (targets.contains(day.key))
                ordered.append(day.key);
        }
        run(m_week.duplicate(source, ordered),
            QStringLiteral("Horário duplicado para ")
                + countedText(ordered.size(), QStringLiteral("dia"), QStringLiteral("dias")) + u'.');
    };
    WeekdayHoursTexts texts;
    texts.breakNoun = QStringLiteral("bloqueio");
    texts.askBreakTitle = true;
    texts.offText = QStringLiteral("Não atende");
    m_editor = new WeekdayHoursEditor(std::move(callbacks), texts, m_pages);
}

QCoro::Task<> ProfessionalWeekEditor::load()
{
    QPointer<ProfessionalWeekEditor> self(this);
    // The spinner appears only while no interval is held. A reading after a change leaves the
    // known week in view, read-only through m_busy.
    m_loading = m_week.intervals().isEmpty();
    m_error.clear();
    redraw();
    try {
        auto task = ownerIntervals(m_owner);
        const JsonList records = co_await std::move(task);
        // The widget may be destroyed while the answer is awaited, so no member is touched before
        // this test.
        if (!self)
            co_return;
        // Replaced only on success: after a failure m_week keeps its former content, though
        // redraw() shows the error in its place.
        m_week = WeekdayIntervals(work_intervals::days(), work_intervals::fromRecords(records));
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        m_error = failureStatus(failure) == 403 ? QStringLiteral("Você não tem permissão para ver a agenda.")
                                                : errorNotice(QStringLiteral("Erro ao carregar"), failure);
    }
    m_loading = false;
    redraw();
}

QCoro::Task<> ProfessionalWeekEditor::create(const WeekInterval& interval) const
{
    const AgendaApi& agenda = readProvider(agendaApiProvider);
    const QString start = formatTimeOfDay(interval.start);
    const QString end = formatTimeOfDay(interval.end);
    // Working hours of someone with a user id end here; blocked intervals, and hours without an
    // id, go on to the request by name.
    if (m_owner.userId && !interval.blocked) {
        auto task = agenda.createProfessionalWorkInterval(*m_owner.userId, interval.day.toInt(), start, end);
        co_await std::move(task);
        co_return;
    }
    // The last value tells working hours (true) from a block (false). Only a block carries a
    // reason.
    WorkIntervalByName body { m_owner.name, interval.day.toInt(), start, end, !interval.blocked };
    if (interval.blocked)
        body.reason = interval.reason;
    auto task = agenda.createProfessionalWorkIntervalByName(body);
    co_await std::move(task);
}

QCoro::Task<> ProfessionalWeekEditor::run(WeekIntervalsChange change, QString doneNotice)
{
    QPointer<ProfessionalWeekEditor> self(this);
    // Positions become ids before anything is awaited, since load() replaces the week they index.
    QStringList ids;
    for (const int position : std::as_const(change.removed))
        ids.append(m_week.intervals().value(position).id);
    m_busy = true;
    redraw();
    try {
        // Created first: a failure halfway then leaves the former hours, not a day without any.
        for (const WeekInterval& interval : std::as_const(change.added)) {
            auto task = create(interval);
            co_await std::move(task);
        }
        // Reached only when every creation succeeded. The deletions run in turn, so one that fails
        // leaves the ones after it undone.
        for (const QString& id : std::as_const(ids)) {
            auto task = readProvider(agendaApiProvider).deleteProfessionalWorkInterval(id);
            co_await std::move(task);
        }
        if (self && !doneNotice.isEmpty())
            AppNotice::info(this, doneNotice);
    } catch (...) {
        if (self)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar"), std::current_exception()));
    }
    if (!self)
        co_return;
    // Read again after a failure too: part of the change may have been stored. The controls stay off until
    // then, since a next change is made of the ids the week holds.
    auto reading = load();
    co_await std::move(reading);
    if (!self)
        co_return;
    // load() turns a failed reading into m_error instead of throwing, so the controls are released
    // in that case too.
    m_busy = false;
    redraw();
}

// The tests go by precedence: a missing name, then loading, then an error, and only then the week.
// The editor is filled from m_week each time, so it shows the held week rather than its own last
// input.
void ProfessionalWeekEditor::redraw()
{
    if (m_owner.name.isEmpty()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (m_loading) {
        m_pages->setCurrentIndex(1);
        return;
    }
    if (!m_error.isEmpty()) {
        m_message->setText(m_error);
        m_pages->setCurrentIndex(0);
        return;
    }
    m_editor->setDays(m_week.editorDays());
    m_editor->setReadOnly(m_busy);
    m_pages->setCurrentIndex(2);
}

} // namespace oravela

#include "moc_professional_week_editor.cpp"
