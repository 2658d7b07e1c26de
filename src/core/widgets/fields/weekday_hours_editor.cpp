/*
 * Shows a row for each day and reports what the user asks for through callbacks, without changing
 * m_days itself. setDays and setReadOnly both replace all the rows, so a new interval appears only
 * once the owner hands the days back. m_controls maps each day's key to its row's controls, and
 * rebuild uses it to carry the keyboard focus from the old rows to the new ones. The edit, break
 * and copy buttons open dialogs whose answers reach the callbacks later, identified by the day's
 * key.
 */
#include "core/widgets/fields/weekday_hours_editor.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/weekday_copy_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* hintLabel(const QString& text)
{
    auto* hint = new QLabel(text);
    hint->setProperty("textRole", QStringLiteral("caption"));
    hint->setWordWrap(true);
    return hint;
}

QLabel* dayTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    return title;
}

// The values the break dialog opens with: an edited break's, or the previous attempt's after a refusal.
struct BreakDraft
{
    QString start;
    QString end;
    QString title;
};

} // namespace

WeekdayHoursEditor::WeekdayHoursEditor(WeekdayHoursCallbacks callbacks, WeekdayHoursTexts texts, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_texts(std::move(texts))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("weekdayHoursEditor"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void WeekdayHoursEditor::setDays(const QList<WeekdayHoursDay>& days)
{
    m_days = days;
    rebuild();
}

void WeekdayHoursEditor::setReadOnly(bool readOnly)
{
    // Whether a control is enabled, and whether a chip has a delete button, is settled while the
    // rows are built, so a change of mode needs new ones.
    m_readOnly = readOnly;
    rebuild();
}

WeekdayHoursEditor::DayControls WeekdayHoursEditor::controlsOf(const QString& dayKey) const
{
    return m_controls.value(dayKey);
}

void WeekdayHoursEditor::rebuild()
{
    // Must come before m_controls is cleared and m_body replaced, since the focused widget is
    // looked up in both.
    const std::optional<FocusedStop> focused = focusedStop();
    QWidget* old = m_body;
    m_controls.clear();
    m_body = new QWidget(this);
    auto* rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_column->addWidget(m_body);
    for (const WeekdayHoursDay& day : std::as_const(m_days))
        addDayRow(day);
    // Rows made while the editor is already on screen are not shown by their parent.
    m_body->show();
    keepTabStopsInPlace(this);
    // Comes before the old rows are hidden: hiding a focused widget would first send the focus
    // elsewhere.
    if (focused)
        giveFocusBack(*focused);
    // The owner usually hands new days from inside a control's own signal: the old rows go later.
    if (old) {
        // Deletion waits for the event loop, so the old rows are hidden now or they would stand
        // above the new ones until then.
        old->hide();
        old->deleteLater();
    }
}

QList<QWidget*> WeekdayHoursEditor::DayControls::stops() const
{
    // The order is a contract: focus is restored by position, and the switch must stay first as
    // the fallback. On an editable day, index 4 is the first chip's pill, 5 its delete button and
    // 6 the next pill.
    QList<QWidget*> stops { toggle, editWork, duplicate, addBreak };
    for (IntervalChip* chip : chips) {
        stops.append(chip->pill());
        if (chip->removeButton())
            stops.append(chip->removeButton());
    }
    return stops;
}

std::optional<WeekdayHoursEditor::FocusedStop> WeekdayHoursEditor::focusedStop() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus outside the rows is left alone, so new days arriving while the user types elsewhere do
    // not pull it here.
    if (!m_body || !focus || !m_body->isAncestorOf(focus))
        return std::nullopt;
    for (auto day = m_controls.cbegin(); day != m_controls.cend(); ++day) {
        if (const qsizetype index = day->stops().indexOf(focus); index >= 0)
            return FocusedStop { day.key(), index };
    }
    return std::nullopt;
}

void WeekdayHoursEditor::giveFocusBack(const FocusedStop& focused)
{
    // The same control of the same day; the day's switch when that control is gone or now locked (a removed
    // chip, a day just closed).
    const QList<QWidget*> stops = m_controls.value(focused.dayKey).stops();
    if (stops.isEmpty())
        return;
    // value() gives null past the end. With two editable chips the last delete button is index 7;
    // once that chip is removed the list ends at 5, and the switch takes the focus.
    QWidget* target = stops.value(focused.index);
    if (!target || !target->isEnabled())
        target = stops.first();
    target->setFocus(Qt::OtherFocusReason);
}

void WeekdayHoursEditor::addDayRow(const WeekdayHoursDay& day)
{
    auto* block = new QWidget(m_body);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(dayTitle(day.label));
    DayControls controls;
    controls.toggle = new AppSwitch(block);
    // Set before toggled is connected, so building a row does not report a change to the owner.
    controls.toggle->setChecked(day.active);
    controls.toggle->setEnabled(!m_readOnly);
    connect(controls.toggle, &QAbstractButton::toggled, this, [this, key = day.key](bool on) {
        if (m_callbacks.onToggleDay)
            m_callbacks.onToggleDay(key, on);
    });
    header->addWidget(controls.toggle);
    header->addStretch(1);
    // A closed day keeps its three buttons in view but disabled; only its switch can still be
    // used.
    const bool editable = day.active && !m_readOnly;
    controls.editWork = new AppIconButton(AppIconKind::clock, QStringLiteral("Horário do dia"), block, 20, 36);
    controls.duplicate
        = new AppIconButton(AppIconKind::copy, QStringLiteral("Duplicar para outros dias"), block, 20, 36);
    controls.addBreak
        = new AppIconButton(AppIconKind::block, QStringLiteral("Adicionar ") + m_texts.breakNoun, block, 20, 36);
    if (editable)
        controls.addBreak->setIconColor(appColors().danger);
    for (AppIconButton* button : { controls.editWork, controls.duplicate, controls.addBreak }) {
        button->setEnabled(editable);
        header->addWidget(button);
    }
    // These handlers hold their own copy of the day as the row was built. It cannot go stale in a
    // visible row, because new days bring new rows.
    connect(controls.editWork, &QAbstractButton::clicked, this, [this, day] { editWork(day); });
    connect(controls.duplicate, &QAbstractButton::clicked, this, [this, day] { duplicate(day); });
    connect(controls.addBreak, &QAbstractButton::clicked, this, [this, day] { editBreak(day, std::nullopt); });
    // The title label was made without a parent; joining the block's layout gives it one.
    column->addLayout(header);

    // A closed day shows offText even when it has intervals. An open day with breaks but no
    // working hours still shows its chips.
    if (!day.active)
        controls.hint = m_texts.offText;
    else if (day.work.isEmpty() && day.breaks.isEmpty())
        controls.hint = m_texts.emptyText;
    if (controls.hint.isEmpty())
        column->addWidget(chipsOf(day, controls));
    else
        column->addWidget(hintLabel(controls.hint));
    m_body->layout()->addWidget(block);
    m_body->layout()->addWidget(new DividerLine(m_body));
    // Stored last, because the map takes a copy: chips that chipsOf appended after this would be
    // missing from it.
    m_controls.insert(day.key, controls);
}

QWidget* WeekdayHoursEditor::chipsOf(const WeekdayHoursDay& day, DayControls& controls)
{
    auto* area = new QWidget;
    auto* flow = new FlowLayout(area, 8, 6);
    const auto addChip = [&](const WeekdayInterval& interval, bool isBreak) {
        // A working window shows its range alone; a break has its own label and an icon to tell it
        // apart.
        auto* chip = new IntervalChip(isBreak ? interval.chipLabel() : interval.range(),
            isBreak ? std::optional(AppIconKind::block) : std::nullopt, !m_readOnly, area);
        flow->addWidget(chip);
        controls.chips.append(chip);
        connect(chip, &IntervalChip::editRequested, this, [this, day, interval, isBreak] {
            if (isBreak)
                editBreak(day, interval);
            else
                editWork(day);
        });
        // One signal serves windows and breaks alike, so the owner must tell from the interval
        // which one is to go.
        connect(chip, &IntervalChip::removeRequested, this, [this, key = day.key, interval] {
            if (m_callbacks.onRemove)
                m_callbacks.onRemove(key, interval);
        });
    };
    for (const WeekdayInterval& window : day.work)
        addChip(window, false);
    for (const WeekdayInterval& pause : day.breaks)
        addChip(pause, true);
    return area;
}

void WeekdayHoursEditor::editWork(const WeekdayHoursDay& day)
{
    // A day without working hours opens the dialog at 08:00 to 18:00.
    const WeekdayInterval window
        = day.work.isEmpty() ? WeekdayInterval { QStringLiteral("08:00"), QStringLiteral("18:00") } : day.work.first();
    whileAlive(this, showTimeRangeDialog(this, QStringLiteral("Horário — ") + day.label, window.start, window.end, {}),
        [this, key = day.key](const std::optional<TimeRangeResult>& range) {
            // An empty result calls nothing, and the rows stay as they are.
            if (range && m_callbacks.onSetWork)
                m_callbacks.onSetWork(key, *range);
        });
}

void WeekdayHoursEditor::editBreak(const WeekdayHoursDay& day, const std::optional<WeekdayInterval>& existing)
{
    // Lower case because the noun falls inside a phrase: "Pausa" would give "Início do pausa" and
    // "Novo pausa", while the add button's text keeps the capital.
    const QString noun = m_texts.breakNoun.toLower();
    const BreakDraft draft = existing
        ? BreakDraft { existing->start, existing->end, existing->reason.value_or(QString()) }
        : BreakDraft { QStringLiteral("12:00"), QStringLiteral("13:00"), {} };
    TimeRangeDialogSettings settings;
    settings.startLabel = QStringLiteral("Início do ") + noun;
    settings.endLabel = QStringLiteral("Final do ") + noun;
    settings.initialTitle = draft.title;
    settings.askTitle = m_texts.askBreakTitle;
    const QString title = (existing ? QStringLiteral("Editar ") : QStringLiteral("Novo ")) + noun;
    whileAlive(this, showTimeRangeDialog(this, title, draft.start, draft.end, settings),
        [this, key = day.key, existing](const std::optional<TimeRangeResult>& range) {
            // `existing` tells the owner which break to replace; when it is empty, the break is a
            // new one.
            if (range && m_callbacks.onSaveBreak)
                m_callbacks.onSaveBreak(key, *range, existing);
        });
}

void WeekdayHoursEditor::duplicate(const WeekdayHoursDay& day)
{
    WeekdayCopyDialog::Targets targets;
    // Closed days are offered as targets too; only the source day is left out.
    for (const WeekdayHoursDay& other : std::as_const(m_days)) {
        if (other.key != day.key)
            targets.append({ other.key, other.label });
    }
    whileAlive(this, showWeekdayCopyDialog(this, day.label, targets),
        [this, key = day.key](const std::optional<QStringList>& ticked) {
            // A dismissed dialog and one confirmed with no day ticked end the same way, so the
            // owner never gets an empty set.
            if (!ticked || ticked->isEmpty() || !m_callbacks.onDuplicate)
                return;
            m_callbacks.onDuplicate(key, QSet<QString>(ticked->cbegin(), ticked->cend()));
        });
}

} // namespace oravela

#include "moc_weekday_hours_editor.cpp"
