// A professional's week editor, for one with a login: what loads, each change sent at once (new hours
// created before the old ones go), a failure that reloads what the service holds.

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/time_range_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "features/agenda_settings/models/work_intervals.h"
#include "features/agenda_settings/professional_week_editor.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the week editor against the fake service and compares what the screen shows with what the
// service was asked. A test opens the editor through open(), which waits for the first read,
// queues a dialog's answer before the click that needs it, then waits for the outcome, because
// writes and the reread end later than the click. The chips and the recorded requests are read
// afresh at every call, so neither helper holds state between steps.
class ProfessionalWeekTest : public ScreenTest
{
protected:
    // window() comes from the base fixture, so dialogs over it are closed first and the base
    // teardown runs last.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The owner carries both a name and the id "1", which is why these tests meet requests under
    // /v1/professionals/1. The wait is an EXPECT, not an ASSERT: a load that never ends is
    // reported, and the editor is still returned.
    ProfessionalWeekEditor* open(const QString& name = QStringLiteral("Dra. Ana Souza"))
    {
        session();
        resizeWindow(1024, 700);
        auto* editor = show(new ProfessionalWeekEditor(WorkIntervalsOwner { name, QStringLiteral("1") }));
        EXPECT_TRUE(waitUntil([editor] { return !editor->isLoading(); }));
        return editor;
    }

    // Waits until a change was written and the week read again.
    static bool settledAfterChange(ProfessionalWeekEditor* editor)
    {
        // Also true when no change has started yet, as both flags are then down. Callers therefore
        // follow it with a check of the outcome, such as the day's chips.
        return waitUntil([editor] { return !editor->isBusy() && !editor->isLoading(); });
    }

    // Days are weekday numbers as text, from "0" for Sunday to "6" for Saturday. The controls are
    // asked for again at each call, so no chip pointer is kept across a reread; a day without
    // intervals gives an empty list.
    static QStringList chips(ProfessionalWeekEditor* editor, const char* day)
    {
        QStringList labels;
        for (IntervalChip* chip : editor->editor()->controlsOf(QString::fromLatin1(day)).chips)
            labels.append(chip->label());
        return labels;
    }

    // Matches on a part of the path so that both routes count: the one by id and
    // /v1/agenda/professional-work-intervals. Entries keep the order of the requests, as "DELETE
    // /v1/professionals/work-intervals/2", so comparing lists also checks the order.
    QStringList writes()
    {
        QStringList seen;
        for (const RecordedRequest& r : service().requests()) {
            if (r.method != "GET" && r.path.contains(u"work-intervals"))
                seen.append(QString::fromLatin1(r.method) + u' ' + r.path);
        }
        return seen;
    }
};

} // namespace

TEST_F(ProfessionalWeekTest, ReadsTheServiceRecordsAsTimesOfTheirOwnDay)
{
    // Each record bends one rule: "a" has a one-digit hour and seconds, "b" no weekday, "c" is not
    // available and has a reason, "d" ends in a word that is no time.
    const JsonList records { QJsonObject { { "id", "a" }, { "day_of_week", 1 }, { "start_time", "8:00:00" },
                                 { "end_time", "17:30:00" } },
        QJsonObject { { "id", "b" }, { "start_time", "09:00" }, { "end_time", "10:00" } },
        QJsonObject { { "id", "c" }, { "day_of_week", 1 }, { "start_time", "7:00" }, { "end_time", "7:30" },
            { "is_available", false }, { "reason", "Café" } },
        QJsonObject { { "id", "d" }, { "day_of_week", 0 }, { "start_time", "17:00" }, { "end_time", "oito" } } };
    const QList<WeekInterval> week = work_intervals::fromRecords(records);
    ASSERT_EQ(week.size(), 3) << "no time: left out";
    // Without is_available the interval counts as working time, hence the false; only "c", which
    // says false there, becomes a block.
    EXPECT_EQ(week[0], (WeekInterval { "1", QTime(8, 0), QTime(17, 30), false, std::nullopt, "a" }));
    EXPECT_EQ(week[1], (WeekInterval { "0", QTime(9, 0), QTime(10, 0), false, std::nullopt, "b" }))
        << "no weekday: Sunday's";
    EXPECT_EQ(week[2], (WeekInterval { "1", QTime(7, 0), QTime(7, 30), true, QStringLiteral("Café"), "c" }));
    const WeekdayIntervals intervals(work_intervals::days(), week);
    // The editor's week runs from Monday to Sunday although the service numbers Sunday as 0.
    EXPECT_EQ(intervals.editorDays().first().label, u"Segunda-feira");
    EXPECT_EQ(intervals.editorDays().last().label, u"Domingo");
    // Positions are indexes into week, ordered by start time: index 2 starts at 7:00 and index 0
    // at 8:00.
    EXPECT_EQ(intervals.positionsOf("1"), (QList<int> { 2, 0 })) << "7:00 comes before 8:00";
    EXPECT_EQ(intervals.positionsOf("0"), (QList<int> { 1 }));
}

TEST_F(ProfessionalWeekTest, EachChangeIsSentAtOnceAndTheWeekReadAgain)
{
    ProfessionalWeekEditor* editor = open();
    EXPECT_EQ(chips(editor, "3"), (QStringList { "08:00–18:00", "Almoço (12:00–13:00)" }));
    EXPECT_FALSE(editor->editor()->controlsOf("6").toggle->isChecked());
    grabToPng(editor, "professional_week_1024");

    // New hours for Tuesday: created, then the old window deleted.
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "09:00", "17:00" });
    editor->editor()->controlsOf("2").editWork->click();
    ASSERT_TRUE(settledAfterChange(editor));
    // Waits for the chip itself, since only the week read again can prove that the new hours were
    // stored.
    ASSERT_TRUE(waitUntil([&] { return chips(editor, "2") == QStringList { "09:00–17:00" }; }));
    // The order matters: were the old window deleted first, a refused creation would leave Tuesday
    // without hours.
    EXPECT_EQ(writes(),
        (QStringList { "POST /v1/professionals/1/work-intervals", "DELETE /v1/professionals/work-intervals/2" }));

    // A blocked interval is written by name, with its title.
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "15:00", "16:00", " Reunião " });
    editor->editor()->controlsOf("4").addBreak->click();
    ASSERT_TRUE(waitUntil([&] { return chips(editor, "4").size() == 2; }));
    const auto blocked = service().requestsTo("POST", "/v1/agenda/professional-work-intervals");
    ASSERT_EQ(blocked.size(), 1u);
    const QJsonObject body = blocked.front().json().toObject();
    EXPECT_EQ(body.value(u"professional_name").toString(), u"Dra. Ana Souza");
    EXPECT_EQ(body.value(u"reason").toString(), u"Reunião");
    // The fallback is true, so a body without is_available fails here too; the field must be sent
    // as false.
    EXPECT_FALSE(body.value(u"is_available").toBool(true));

    // Wednesday off deletes its window and its block; Saturday on and off sends nothing.
    const qsizetype before = writes().size();
    editor->editor()->controlsOf("6").toggle->click();
    editor->editor()->controlsOf("6").toggle->click();
    // Looks right after the clicks, but a late request would not slip by: it would turn up in the
    // mid(before) list compared below.
    EXPECT_EQ(writes().size(), before);
    editor->editor()->controlsOf("3").toggle->click();
    // Two deletions follow from one click, so the wait asks for the empty day and for the editor
    // to be idle.
    ASSERT_TRUE(waitUntil([&] { return chips(editor, "3").isEmpty() && !editor->isBusy(); }));
    EXPECT_EQ(writes().mid(before),
        (QStringList { "DELETE /v1/professionals/work-intervals/3", "DELETE /v1/professionals/work-intervals/11" }));
    EXPECT_FALSE(editor->editor()->controlsOf("3").toggle->isChecked());
}

TEST_F(ProfessionalWeekTest, AFailedChangeSaysSoAndShowsWhatTheServiceHolds)
{
    ProfessionalWeekEditor* editor = open();
    // Only the creation is refused; reads still get their usual answer, so the reread can succeed.
    service().replace("POST", "/v1/professionals/1/work-intervals",
        FakeAnswer::json(QJsonObject { { "message", "Horário sobreposto" } }, 422));
    // Counted before the click, so that a larger number later can only come from a reread after
    // it.
    const size_t reads = service().requestsTo("GET", "/v1/professionals/1/work-intervals").size();
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "10:00", "11:00" });
    editor->editor()->controlsOf("1").editWork->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao salvar: ")) << notices().last().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/professionals/1/work-intervals").size() > reads;
    })) << "read again after the failure";
    ASSERT_TRUE(settledAfterChange(editor));
    // The refused creation ends the change before its deletion, and window 1 keeps its id and
    // hours.
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/professionals/work-intervals/1").empty())
        << "the old hours stay when the new ones could not be stored";
    EXPECT_EQ(chips(editor, "1"), (QStringList { "08:00–18:00" }));
}

TEST_F(ProfessionalWeekTest, WithoutANameNothingIsAsked)
{
    session();
    // A name of two blanks counts as no name, so the editor shows its prompt in place of a week.
    auto* editor = show(new ProfessionalWeekEditor(WorkIntervalsOwner { QStringLiteral("  ") }));
    EXPECT_EQ(findNamed<QLabel>(editor, QStringLiteral("professionalWeekMessage"))->text(),
        u"Informe o nome do profissional para configurar horários.");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/agenda/professional-work-intervals").empty());
}

// A next change is made of the ids of the week on screen: until the week was read again after a change,
// nothing else can be changed.
TEST_F(ProfessionalWeekTest, TheWeekIsReadAgainBeforeTheNextChange)
{
    ProfessionalWeekEditor* editor = open();
    const QString week = QStringLiteral("/v1/professionals/1/work-intervals");
    const size_t reads = service().requestsTo("GET", week).size();
    // The late answer holds the reread open long enough for the checks below to run in the middle
    // of it.
    service().injectFault("GET", week, { FakeFault::Kind::late, std::chrono::milliseconds(3500) }, 2);
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "09:00", "17:00" });
    editor->editor()->controlsOf("2").editWork->click();
    // Waits for the reread to be asked for, not answered; by then the creation and the deletion
    // are already among the writes.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", week).size() > reads; }));
    EXPECT_TRUE(editor->isBusy());
    AppSwitch* tuesday = editor->editor()->controlsOf("2").toggle;
    EXPECT_FALSE(tuesday->isEnabled()) << "off while the week is read again";
    const qsizetype written = writes().size();
    // A click on a disabled switch does nothing, so the count taken just before must still hold at
    // the end.
    tuesday->click();
    ASSERT_TRUE(waitUntil([&] { return chips(editor, "2") == QStringList { "09:00–17:00" }; }));
    ASSERT_TRUE(waitUntil([editor] { return !editor->isBusy(); }));
    EXPECT_EQ(writes().size(), written) << "nothing sent meanwhile";
    // The controls are fetched anew rather than through the pointer taken before the reread.
    EXPECT_TRUE(editor->editor()->controlsOf("2").toggle->isEnabled());
}
