// The "Horários" dialog the appointment form opens for a professional: the week from Monday to Sunday, a
// split day built interval by interval, times refused before anything is sent, and nothing else startable
// while a change runs.

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/agenda_settings/professional_schedule_dialog.h"
#include "features/agenda_settings/widgets/professional_schedule_days.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QJsonArray>
#include <QTime>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the real schedule dialog for one professional and works it as a user would, with the time
// pickers answered from a queue. A change runs in steps: the two answers are queued, the day's add
// button is pressed, a request goes out and the days are read again. Redraws replace the widgets,
// so the helpers look them up afresh and skip hidden ones, and a pointer from before a change
// should not be used after it. Tests let one change settle before starting the next, because the
// buttons are disabled meanwhile.
class ProfessionalScheduleDialogTest : public ScreenTest
{
protected:
    // The dialogs belong to the window, so they are closed while it still exists and before the
    // base class takes its part down.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Looks for the dialog and its days again on each poll, as neither has to exist right after
    // the call. The result is null if they never appear, so callers must assert it before use.
    ProfessionalScheduleDays* open()
    {
        session();
        resizeWindow(1024, 700);
        showProfessionalScheduleDialog(&window(), QStringLiteral("Dra. Ana Souza"), QStringLiteral("1"));
        ProfessionalScheduleDays* days = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QDialog* dialog = visibleDialog<QDialog>();
            days = dialog ? dialog->findChild<ProfessionalScheduleDays*>() : nullptr;
            return days && !days->isLoading();
        }));
        return days;
    }

    // The current one: a redraw hides the former widgets until they are deleted.
    template <typename T> static T* shownNamed(QWidget* root, const QString& name)
    {
        for (T* found : root->findChildren<T*>(name)) {
            // Asked relative to the root, so the answer does not depend on whether the root itself
            // is on screen.
            if (found->isVisibleTo(root))
                return found;
        }
        return nullptr;
    }

    // Waits for it: the rows of a redraw are shown once the events ran.
    static AppIconButton* addButton(ProfessionalScheduleDays* days, int day)
    {
        AppIconButton* found = nullptr;
        // The outcome of the wait is not checked here: if no button turns up in time the result is
        // null.
        waitUntil([&] {
            return (found = shownNamed<AppIconButton>(days, QStringLiteral("professionalScheduleAdd%1").arg(day)));
        });
        return found;
    }

    // Answers the two pickers and presses the day's add button.
    void addInterval(ProfessionalScheduleDays* days, int day, QTime start, QTime end)
    {
        // Both pickers ask under the same key, so only the order of the queue tells start from
        // end. The answers must be queued before the click that opens the first picker.
        answers().answerNext(timePickerKey, QVariant(start));
        answers().answerNext(timePickerKey, QVariant(end));
        addButton(days, day)->click();
    }

    // Checks both flags, since a change being sent and the days being read are separate states.
    static bool settled(ProfessionalScheduleDays* days)
    {
        return waitUntil([days] { return !days->isBusy() && !days->isLoading(); });
    }

    std::vector<RecordedRequest> posts() { return service().requestsTo("POST", "/v1/professionals/1/work-intervals"); }
};

} // namespace

TEST_F(ProfessionalScheduleDialogTest, ListsTheWeekFromMondayAndBuildsASplitDay)
{
    ProfessionalScheduleDays* days = open();
    ASSERT_TRUE(days);
    QDialog* dialog = visibleDialog<QDialog>();
    EXPECT_EQ(dialog->windowTitle(), u"Horários — Dra. Ana Souza");
    auto* title = dialog->findChild<AppDialogTitle*>();
    ASSERT_TRUE(title) << "the kit's title row, with its close button";
    EXPECT_EQ(title->text(), u"Horários — Dra. Ana Souza");
    // A snapshot of the texts in the order shown. It does not follow later redraws, which is why
    // the count of days off is taken anew further down.
    const QStringList texts = shownTexts(days);
    EXPECT_LT(texts.indexOf(QStringLiteral("Segunda-feira")), texts.indexOf(QStringLiteral("Sábado")));
    EXPECT_LT(texts.indexOf(QStringLiteral("Sábado")), texts.indexOf(QStringLiteral("Domingo")));
    // Days go by number from 0 to 6, with 6 for Saturday, although the list begins on Monday.
    EXPECT_EQ(days->labelsOf(3), QStringList { "08:00–18:00" }) << "the lunch block is not working time";
    EXPECT_EQ(texts.count(QStringLiteral("Não atende")), 2) << "Saturday and Sunday";
    // Lines left over from a redraw may still be children of the widget, so just the visible ones
    // are counted.
    int dividers = 0;
    for (const DividerLine* line : days->findChildren<DividerLine*>())
        dividers += line->isVisibleTo(days) ? 1 : 0;
    EXPECT_EQ(dividers, 7) << "the kit's divider under each day";

    // The afternoon first: the list still reads in the day's order.
    addInterval(days, 6, QTime(14, 0), QTime(18, 0));
    ASSERT_TRUE(waitUntil([&] { return days->labelsOf(6).size() == 1; }));
    // The label can be there while the change is still being finished. The add buttons stay
    // disabled until then, and a click on one would do nothing.
    ASSERT_TRUE(settled(days));
    addInterval(days, 6, QTime(8, 0), QTime(12, 0));
    ASSERT_TRUE(waitUntil([&] { return days->labelsOf(6).size() == 2; }));
    ASSERT_TRUE(settled(days));
    EXPECT_EQ(days->labelsOf(6), (QStringList { "08:00–12:00", "14:00–18:00" }));
    ASSERT_EQ(posts().size(), 2u);
    // Compares the whole object, so an extra key would fail as well. Times are sent as hours and
    // minutes, without seconds.
    EXPECT_EQ(posts().back().json().toObject(),
        (QJsonObject { { "day_of_week", 6 }, { "start_time", "08:00" }, { "end_time", "12:00" } }));
    // Rows rebuilt on screen are shown on the next turn of the event loop.
    EXPECT_TRUE(waitUntil([&] { return shownTexts(days).count(QStringLiteral("Não atende")) == 1; }));
    settleLayouts();
    grabToPng(dialog, "professional_schedule_split_day_1024");

    // Removing one of them leaves the other.
    const std::size_t before = service().requestsTo("GET", "/v1/professionals/1/work-intervals").size();
    QWidget* block = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (block = shownNamed<QWidget>(days, QStringLiteral("professionalScheduleDay6"))); }));
    QList<IntervalChip*> saturday = block->findChildren<IntervalChip*>();
    ASSERT_EQ(saturday.size(), 2);
    // The chips follow the day's order, so the first is 08:00–12:00 and the afternoon is what
    // remains.
    saturday.first()->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/professionals/1/work-intervals").size() > before && !days->isBusy();
    }));
    EXPECT_EQ(days->labelsOf(6), QStringList { "14:00–18:00" });
    int deletes = 0;
    // The path ends in the interval's id, which the test doesn't know, so requests are matched by
    // method and by the start of the path.
    for (const RecordedRequest& r : service().requests())
        deletes += r.method == "DELETE" && r.path.startsWith(u"/v1/professionals/work-intervals/") ? 1 : 0;
    EXPECT_EQ(deletes, 1) << "no confirmation, one request";

    title->closeButton()->click();
    EXPECT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
}

TEST_F(ProfessionalScheduleDialogTest, AnEndNotAfterItsStartIsRefusedAndAFailureIsTold)
{
    ProfessionalScheduleDays* days = open();
    ASSERT_TRUE(days);
    // The limit itself and one case beyond it: an interval of no length is refused just as one
    // that ends before it starts.
    const struct
    {
        QTime start;
        QTime end;
    } refused[] = { { QTime(8, 0), QTime(8, 0) }, { QTime(14, 0), QTime(9, 30) } };
    for (const auto& c : refused) {
        addInterval(days, 0, c.start, c.end);
        ASSERT_TRUE(
            waitUntil([this] { return notices().contains(QStringLiteral("O fim deve ser depois do início.")); }));
    }
    // The refusal comes before any request, so the service has seen none.
    EXPECT_TRUE(posts().empty());

    // The reason in the service's answer is shown after the dialog's own words, so the user learns
    // why it was refused.
    service().replace("POST", "/v1/professionals/1/work-intervals",
        FakeAnswer::json(QJsonObject { { "message", "Horário sobreposto" } }, 422));
    addInterval(days, 1, QTime(7, 0), QTime(9, 0));
    ASSERT_TRUE(
        waitUntil([this] { return !notices().isEmpty() && notices().last().startsWith(u"Erro ao adicionar"); }));
    EXPECT_EQ(notices().last(), u"Erro ao adicionar horário: Horário sobreposto");
    ASSERT_TRUE(settled(days));
    // The failed interval must not stay on screen: Monday still has only its stored hours.
    EXPECT_EQ(days->labelsOf(1), QStringList { "08:00–18:00" });
    EXPECT_TRUE(addButton(days, 1)->isEnabled()) << "free again after the failure";
}

// A change whose answer was lost may be made: told as unknown, and the days read again show whether it was,
// so the interval is neither added twice nor removed again.
TEST_F(ProfessionalScheduleDialogTest, AChangeWhoseAnswerIsLostIsToldAsUnknownAndTheDaysReadAgain)
{
    ProfessionalScheduleDays* days = open();
    ASSERT_TRUE(days);
    service().injectFault("POST", "/v1/professionals/1/work-intervals", { FakeFault::Kind::dropAfterWork });
    // Marks the newest notice so that the wait looks only at those that come after it.
    int before = newestNotice();
    addInterval(days, 6, QTime(8, 0), QTime(12, 0));
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // The service did store the interval, so it appears once the days are read again, without a
    // second add.
    ASSERT_TRUE(waitUntil([days] { return days->labelsOf(6) == QStringList { "08:00–12:00" }; }));
    ASSERT_TRUE(settled(days));

    service().injectFault("DELETE", "/v1/professionals/work-intervals/{id}", { FakeFault::Kind::dropAfterWork });
    IntervalChip* added = nullptr;
    // The chip is searched for within the wait, because a redraw may not have shown it yet.
    // Visibility is checked too, as a former chip can bear the same label.
    ASSERT_TRUE(waitUntil([&] {
        for (IntervalChip* chip : days->findChildren<IntervalChip*>()) {
            if (chip->isVisibleTo(days) && chip->label() == u"08:00–12:00")
                added = chip;
        }
        return added != nullptr;
    }));
    // Marked again, since the lost add has already shown the very same text.
    before = newestNotice();
    added->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([days] { return days->labelsOf(6).isEmpty(); }));
    EXPECT_TRUE(settled(days));
}

TEST_F(ProfessionalScheduleDialogTest, NothingElseStartsWhileAChangeRuns)
{
    ProfessionalScheduleDays* days = open();
    ASSERT_TRUE(days);
    // The request is never answered, so the busy state lasts through all the checks below. It is
    // still open when TearDown closes the dialog.
    service().replace("POST", "/v1/professionals/1/work-intervals", FakeAnswer::hanging());
    addInterval(days, 6, QTime(8, 0), QTime(12, 0));
    // Waits for the request as well as the flag, so that the change is known to be under way.
    ASSERT_TRUE(waitUntil([&] { return days->isBusy() && !posts().empty(); }));
    settleLayouts();
    // Covers the whole week, not just the day being changed: a change to one day holds back the
    // others too.
    for (const int day : { 0, 1, 2, 3, 4, 5, 6 })
        EXPECT_FALSE(addButton(days, day)->isEnabled()) << day;
    for (IntervalChip* chip : days->findChildren<IntervalChip*>()) {
        if (chip->isVisibleTo(days)) {
            EXPECT_FALSE(chip->removeButton()->isEnabled()) << chip->label().toStdString();
        }
    }
}
