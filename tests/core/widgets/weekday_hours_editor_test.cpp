// The weekday hours editor as its owner meets it: the owner keeps the week and redraws the editor after
// every callback; dialogs are opened for real (to read their titles and times) or answered in advance.

#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/weekday_copy_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/notices/app_notice_host.h"

#include "keyboard_focus.h"
#include "kit_test.h"
#include "wait_for.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::visibleDialog;
using oravela::tests::waitUntil;

namespace {

// The times are plain ASCII, but the reason is a QString because it may hold accents, as "Almoço"
// does. Without a reason the chip shows the times alone.
WeekdayInterval interval(const char* start, const char* end, std::optional<QString> reason = std::nullopt)
{
    return { QString::fromLatin1(start), QString::fromLatin1(end), std::move(reason) };
}

// Plays the owner: it holds the week, records what each callback hands over and, where the week
// changes, passes it back through setDays. A redraw makes new rows, so controls fetched before a
// callback must be fetched again after it.
class WeekdayHoursTest : public KitTest
{
protected:
    WeekdayHoursTest()
    {
        // One day for each state: open with hours and a break, open but empty, and closed with its
        // hours kept. The spaces around "Almoço" are there to show that labels and saved titles
        // come out trimmed.
        m_week = {
            { "mon", "Segunda", true, { interval("08:00", "18:00") }, { interval("12:00", "13:00", "  Almoço ") } },
            { "tue", "Terça", true, {}, {} },
            { "wed", "Quarta", false, { interval("08:00", "12:00") }, {} },
        };
        WeekdayHoursCallbacks callbacks;
        // Only the flag changes. The closed day's hours stay in the week, which is why Wednesday
        // shows 08:00–12:00 as soon as it is opened.
        callbacks.onToggleDay = [this](const QString& key, bool on) {
            day(key).active = on;
            m_editor->setDays(m_week);
        };
        callbacks.onSaveBreak
            = [this](const QString& key, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited) {
                  // Recorded before the redraw, with the break as it was before editing, or none
                  // for a new one. Breaks are appended without any check, so overlapping ones are
                  // accepted.
                  m_saved.append({ key, range, edited });
                  day(key).breaks.append({ range.start, range.end, range.title });
                  m_editor->setDays(m_week);
              };
        callbacks.onSetWork = [this](const QString& key, const TimeRangeResult& range) {
            // The new range replaces all working hours of the day by a single interval; a title in
            // the range is not used.
            day(key).work = { { range.start, range.end } };
            m_editor->setDays(m_week);
        };
        // Removals and copies are only recorded: the week stays as it is and the editor is not
        // redrawn.
        callbacks.onRemove = [this](const QString& key, const WeekdayInterval& removed) {
            m_removed.append(key + u' ' + removed.chipLabel());
        };
        callbacks.onDuplicate = [this](const QString& key, const QSet<QString>& targets) {
            m_copies.append({ key, targets });
        };
        // The callbacks reach the editor through m_editor, which is null until this assignment, so
        // none may run earlier. The noun given here returns in the dialog texts, as in "Novo
        // bloqueio" and "Início do bloqueio".
        m_editor = place(new WeekdayHoursEditor(callbacks, { QStringLiteral("bloqueio"), true }));
        m_editor->setDays(m_week);
    }

    // The key must be one of the week's, as the search result is dereferenced directly. The
    // reference points into m_week, so a change made through it shows only after the next setDays.
    WeekdayHoursDay& day(const QString& key)
    {
        return *std::find_if(m_week.begin(), m_week.end(), [&](const WeekdayHoursDay& d) { return d.key == key; });
    }

    // Asks the editor for its controls on every call, so it stays right after a redraw. The work
    // hours come before the breaks.
    QStringList chipLabels(const QString& key) const
    {
        QStringList labels;
        for (IntervalChip* chip : m_editor->controlsOf(key).chips)
            labels.append(chip->label());
        return labels;
    }

    // May return null: a gtest ASSERT cannot be used in a function that returns a value, so a
    // timeout is only recorded here and the callers assert the pointer before using it.
    template <typename T> T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    struct Saved
    {
        QString key;
        TimeRangeResult range;
        std::optional<WeekdayInterval> edited;
    };

    QList<WeekdayHoursDay> m_week;
    WeekdayHoursEditor* m_editor = nullptr;
    QList<Saved> m_saved;
    QStringList m_removed;
    QList<QPair<QString, QSet<QString>>> m_copies;
};

TEST_F(WeekdayHoursTest, ShowsEachDayByItsState)
{
    EXPECT_EQ(chipLabels("mon"), (QStringList { "08:00\u201318:00", "Almoço (12:00\u201313:00)" }));
    // An open day without hours shows a hint instead of chips, yet its edit button stays enabled,
    // since that is the way to give it hours.
    EXPECT_EQ(m_editor->controlsOf("tue").hint, QStringLiteral("Sem horário definido"));
    EXPECT_TRUE(m_editor->controlsOf("tue").editWork->isEnabled());
    // A closed day hides its chips and locks its buttons, but its switch still opens it.
    const auto closed = m_editor->controlsOf("wed");
    EXPECT_EQ(closed.hint, QStringLiteral("Não trabalha"));
    EXPECT_TRUE(closed.chips.isEmpty());
    EXPECT_FALSE(closed.editWork->isEnabled() || closed.duplicate->isEnabled() || closed.addBreak->isEnabled());
    // The click redraws the editor, so the controls held in `closed` are not used after it;
    // chipLabels fetches the new ones.
    QTest::mouseClick(closed.toggle, Qt::LeftButton);
    EXPECT_EQ(chipLabels("wed"), QStringList { "08:00\u201312:00" });

    m_editor->setReadOnly(true);
    const auto locked = m_editor->controlsOf("mon");
    // Unlike a closed day, a read-only one still shows its chips, here the work hours and the
    // break. They cannot be pressed, and their remove button is absent, not just disabled.
    EXPECT_EQ(locked.chips.size(), 2);
    EXPECT_FALSE(
        locked.toggle->isEnabled() || locked.editWork->isEnabled() || locked.chips.first()->pill()->isEnabled());
    EXPECT_EQ(locked.chips.first()->removeButton(), nullptr);
}

TEST_F(WeekdayHoursTest, EmptyDayOpensTheDefaultWindowAndAddsIt)
{
    m_editor->controlsOf("tue").editWork->click();
    auto* dialog = waitForDialog<TimeRangeDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Horário — Terça"));
    EXPECT_EQ(dialog->startField()->text(), QStringLiteral("08:00"));
    EXPECT_EQ(dialog->endField()->text(), QStringLiteral("18:00"));
    // Only the start is changed, so the chip's 09:00–18:00 also proves that the untouched default
    // end is sent along.
    dialog->startField()->setText(QStringLiteral("09:00"));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return !chipLabels("tue").isEmpty(); }));
    EXPECT_EQ(chipLabels("tue"), QStringList { "09:00\u201318:00" });
}

TEST_F(WeekdayHoursTest, NewBreakUsesTheNounAndLeavesOverlapsToTheOwner)
{
    m_editor->controlsOf("mon").addBreak->click();
    auto* dialog = waitForDialog<TimeRangeDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Novo bloqueio"));
    EXPECT_EQ(dialog->startField()->frame()->label(), QStringLiteral("Início do bloqueio"));
    EXPECT_EQ(dialog->endField()->frame()->label(), QStringLiteral("Final do bloqueio"));
    // The suggested 12:00–13:00 is exactly where Monday's lunch break lies, and confirming it
    // unchanged still saves it.
    EXPECT_EQ(dialog->startField()->text(), QStringLiteral("12:00"));
    EXPECT_EQ(dialog->endField()->text(), QStringLiteral("13:00"));
    ASSERT_TRUE(dialog->titleEdit());
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return m_saved.size() == 1; }));
    // A title left blank arrives as an empty string, and a new break comes without an edited one.
    EXPECT_EQ(m_saved.first().range, (TimeRangeResult { "12:00", "13:00", QString() }));
    EXPECT_FALSE(m_saved.first().edited);

    // Whether a break may overlap another or leave the window is the owner's rule, not the editor's.
    const struct
    {
        const char* start;
        const char* end;
    } cases[] = {
        { "12:30", "14:00" }, // overlaps the lunch break
        { "07:00", "08:30" }, // starts before the working window
        { "13:00", "14:00" }, // touches the lunch break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Earlier saves stay in the list, the confirmed one above included, so each case waits for
        // one entry more than it started with: 2, then 3, then 4.
        const qsizetype before = m_saved.size();
        // Start, end and title, in that order. The answer must be in place before the click that
        // would open the dialog.
        answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { c.start, c.end, QString() });
        m_editor->controlsOf("mon").addBreak->click();
        ASSERT_TRUE(waitUntil([&] { return m_saved.size() == before + 1; }));
        EXPECT_EQ(m_saved.last().range.start, QString::fromLatin1(c.start));
        EXPECT_EQ(m_saved.last().range.end, QString::fromLatin1(c.end));
    }
}

TEST_F(WeekdayHoursTest, EditingABreakHandsItBackAndMayKeepItsOwnPlace)
{
    // The first chip is the work interval, so the lunch break is the second.
    IntervalChip* lunch = m_editor->controlsOf("mon").chips.at(1);
    lunch->pill()->click();
    auto* dialog = waitForDialog<TimeRangeDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Editar bloqueio"));
    EXPECT_EQ(dialog->titleEdit()->text().trimmed(), QStringLiteral("Almoço"));
    dialog->endField()->setText(QStringLiteral("13:30"));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return !m_saved.isEmpty(); }));
    ASSERT_TRUE(m_saved.first().edited);
    EXPECT_EQ(m_saved.first().edited->start, QStringLiteral("12:00"));
    // The owner gets both versions: the old break, starting at 12:00, to find what was edited, and
    // the new 12:00–13:30 with its title trimmed. The new range overlaps the old one and is still
    // handed over.
    EXPECT_EQ(m_saved.first().range, (TimeRangeResult { "12:00", "13:30", QStringLiteral("Almoço") }));

    // Fetched anew because the save redrew the chips. The first chip is the work interval, so work
    // hours are removed through the same callback as breaks, and it runs within the click, without
    // a wait.
    m_editor->controlsOf("mon").chips.first()->removeButton()->click();
    EXPECT_EQ(m_removed, QStringList { "mon 08:00\u201318:00" });
}

TEST_F(WeekdayHoursTest, CopyOffersTheOtherDaysAndSendsOnlyTicked)
{
    m_editor->controlsOf("mon").duplicate->click();
    auto* dialog = waitForDialog<WeekdayCopyDialog>();
    ASSERT_TRUE(dialog);
    QStringList offered;
    for (QCheckBox* tick : dialog->ticks())
        offered.append(tick->text());
    // The day being copied is not offered, but a closed day is.
    EXPECT_EQ(offered, (QStringList { "Terça", "Quarta" }));
    // Copy to all the other days.
    for (QCheckBox* tick : dialog->ticks())
        tick->click();
    // The confirming button is taken to be the last push button in the dialog; one added after it
    // would be clicked instead.
    dialog->findChildren<QPushButton*>().last()->click();
    ASSERT_TRUE(waitUntil([&] { return !m_copies.isEmpty(); }));
    EXPECT_EQ(m_copies.first().first, QStringLiteral("mon"));
    EXPECT_EQ(m_copies.first().second, (QSet<QString> { "tue", "wed" }));

    // Nothing ticked, or cancelled: nothing copied.
    answers().answerNext(WeekdayCopyDialog::dialogKey, QStringList());
    m_editor->controlsOf("mon").duplicate->click();
    answers().answerNext(WeekdayCopyDialog::dialogKey, std::nullopt);
    m_editor->controlsOf("tue").duplicate->click();
    // Waits until the prepared answers are used up, then runs the events once more so that a late
    // copy would still be counted. The size stays 1, from the copy above.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(WeekdayCopyDialog::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_copies.size(), 1);
}

} // namespace

namespace {

// The owner redraws the week after every change: the new rows keep the editor's place in the Tab order
// (before the owner's "Salvar", made after it) and a switch moved from the keyboard keeps the focus.
TEST_F(WeekdayHoursTest, ARedrawnWeekKeepsItsTabOrderAndTheFocus)
{
    auto* save = place(new QPushButton(QStringLiteral("Salvar")));
    QCoreApplication::processEvents();
    // Keeps what Tab can stop at: enabled widgets that accept focus by Tab. The locked buttons of
    // a closed day fall out.
    const auto tabbable = [](const QList<QWidget*>& widgets) {
        QList<QWidget*> kept;
        for (QWidget* widget : widgets) {
            if (widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                kept.append(widget);
        }
        return kept;
    };
    // The cases build on each other: Wednesday, opened by the first, is still open when Monday is
    // closed, so its buttons and chip count among the stops after Monday.
    const struct
    {
        const char* key;
        QStringList following;
    } cases[] = {
        { "wed", {} }, // opened: its buttons and chip come alive
        { "mon", { "tue", "wed" } }, // closed: its chips go
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(c.key);
        const bool wasOpen = day(key).active;
        oravela::tests::pressFromKeyboard(m_editor->controlsOf(key).toggle);
        // Makes sure the key press reached the owner; without a change there would be no redraw,
        // and the checks below would prove nothing.
        ASSERT_NE(day(key).active, wasOpen);
        // Must be fetched after the key press, as the switch that was pressed belongs to the old
        // row. The new row's switch comes first among its stops and already has the focus, so it
        // is left out of the expected list.
        const WeekdayHoursEditor::DayControls redrawn = m_editor->controlsOf(key);
        EXPECT_EQ(QApplication::focusWidget(), redrawn.toggle);
        // From the switch Tab walks the rest of the week, then "Salvar".
        QList<QWidget*> expected = tabbable(redrawn.stops()).mid(1);
        for (const QString& later : c.following)
            expected += tabbable(m_editor->controlsOf(later).stops());
        expected.append(save);
        // Only the stretch up to "Salvar" is compared; whatever Tab reaches after it does not
        // matter here.
        EXPECT_EQ(oravela::tests::tabStops(save->window()).mid(0, expected.size()), expected);
    }
}

} // namespace
