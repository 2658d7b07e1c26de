/*
 * Connects the weekday hours editor to the room's weekly schedule. Each edit arrives as a
 * callback, is turned into a change on m_schedule and ends in redraw(), which hands the whole week
 * back to the editor, so the screen follows the schedule. The schedule is held by reference and
 * must outlive the tab.
 */
#include "features/settings/widgets/room_schedule_tab.h"

#include "core/utils/plural_text.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/models/room_weekly_schedule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An interval's source carries its position in the schedule; an invalid source means it has none.
std::optional<int> positionOf(const WeekdayInterval& interval)
{
    return interval.source.isValid() ? std::optional(interval.source.toInt()) : std::nullopt;
}

// Text that doesn't fit the format gives an invalid QTime rather than an error: "08:30" is read,
// "24:00" is not.
QTime timeOf(const QString& text) { return QTime::fromString(text, QStringLiteral("HH:mm")); }

} // namespace

RoomScheduleTab::RoomScheduleTab(RoomWeeklySchedule& schedule, QWidget* parent)
    : QWidget(parent)
    , m_schedule(schedule)
    , m_editor(nullptr)
{
    setObjectName(QStringLiteral("roomScheduleTab"));
    // The callbacks are filled in before the editor exists because they are moved into it. They
    // reach m_editor only through redraw(), so none may run before it is assigned.
    WeekdayHoursCallbacks callbacks;
    callbacks.onToggleDay = [this](const QString& day, bool on) {
        m_schedule.setOpen(day, on);
        redraw();
    };
    callbacks.onSetWork = [this](const QString& day, const TimeRangeResult& range) {
        m_schedule.apply(m_schedule.week().setWork(day, timeOf(range.start), timeOf(range.end)));
        redraw();
    };
    callbacks.onSaveBreak
        = [this](const QString& day, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited) {
              // A missing title is saved as empty text. The position tells saveBlock() which block
              // is being edited; it is nullopt when no block was passed or the block has no
              // position.
              m_schedule.apply(m_schedule.week().saveBlock(day, timeOf(range.start), timeOf(range.end),
                  range.title.value_or(QString()), edited ? positionOf(*edited) : std::nullopt));
              redraw();
          };
    callbacks.onRemove = [this](const QString&, const WeekdayInterval& interval) {
        // Only an interval with a position can be removed; for one without, the week is just drawn
        // again.
        if (const auto position = positionOf(interval))
            m_schedule.apply({ {}, { *position } });
        redraw();
    };
    callbacks.onDuplicate = [this](const QString& source, const QSet<QString>& targets) {
        // A QSet has no order, so the targets are picked by walking the weekday keys. That gives
        // the same order each time and drops a key that is not a weekday.
        QStringList ordered;
        for (const QString& day : RoomWeeklySchedule::weekdayKeys()) {
            if (targets.contains(day))
                ordered.append(day);
        }
        m_schedule.apply(m_schedule.week().duplicate(source, ordered));
        // Each target is also switched on, so a day that was closed opens with the copied hours.
        for (const QString& day : std::as_const(ordered))
            m_schedule.setOpen(day, true);
        redraw();
        AppNotice::info(this,
            QStringLiteral("Horário duplicado para ")
                + countedText(ordered.size(), QStringLiteral("dia"), QStringLiteral("dias")) + u'.');
    };
    WeekdayHoursTexts texts;
    texts.breakNoun = QStringLiteral("bloqueio");
    texts.askBreakTitle = true;
    texts.offText = QStringLiteral("Não atende");
    // Created without a parent; adding it to the column below makes it a child of the tab.
    m_editor = new WeekdayHoursEditor(std::move(callbacks), texts);
    // The dialog scrolls its pages: the tab has no scroll area of its own.
    QWidget* page = this;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(QStringLiteral("Ligue os dias em que a sala atende e defina o horário de cada um. Use o "
                                            "relógio para o expediente, o duplicar para repetir o dia e o bloqueio "
                                            "para almoço, pausa ou fechamento."),
        page);
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(intro);
    column->addWidget(m_editor);
    column->addStretch(1);
    redraw();
}

void RoomScheduleTab::redraw() { m_editor->setDays(m_schedule.week().editorDays()); }

} // namespace oravela

#include "moc_room_schedule_tab.cpp"
