// A room's weekly hours and dated blocks in the room dialog, as a manager sets them: days switched,
// windows and closed intervals, a day copied, what the save sends, and blocks created and listed.

#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/time_range_dialog.h"
#include "core/widgets/dialogs/weekday_copy_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/appointment_detail/block_time_dialog.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/settings/widgets/room_config_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the room dialog on a given room, works its hours and blocks tabs through the same buttons
// a user has, and checks the requests that reach the fake service. Hours stay in the form until
// the dialog's save sends them as one schedule keyed by weekday name, while a block is posted on
// its own from the list, first as a dry run and then for real. Dialog answers are queued before
// the click that asks for them, and reads and posts are waited for. The last test needs no dialog
// and checks only the text line of a block.
class RoomHoursTest : public ScreenTest
{
protected:
    // Without a room the dialog opens for a new one. Shown with show(), which returns at once, so
    // the test can go on to operate it.
    RoomConfigDialog* open(std::optional<QJsonObject> room)
    {
        session();
        resizeWindow(1366, 768);
        RoomConfigInputs inputs;
        inputs.existing = std::move(room);
        inputs.currentUnitId = QStringLiteral("10");
        auto* dialog = new RoomConfigDialog(&window(), inputs);
        // The dialog deletes itself once closed, so a test must not use its pointer after close().
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }

    // The hours are on the second tab, index 1. The result is null when the dialog has no such
    // editor.
    static WeekdayHoursEditor* hours(RoomConfigDialog* dialog)
    {
        dialog->findChild<AppTabBar*>(QStringLiteral("roomTabs"))->setCurrentIndex(1);
        return dialog->findChild<WeekdayHoursEditor*>();
    }

    static QStringList chips(WeekdayHoursEditor* editor, const QString& day)
    {
        QStringList labels;
        for (IntervalChip* chip : editor->controlsOf(day).chips)
            labels.append(chip->label());
        return labels;
    }

    // Fits only a dialog opened on storedRoom(), as it waits for a PUT to room 201. It reads the
    // latest such request, and a body without a schedule comes back as an empty object.
    QJsonObject savedSchedule(RoomConfigDialog* dialog)
    {
        dialog->findChild<QPushButton*>(QStringLiteral("roomSave"))->click();
        EXPECT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/settings/rooms/201").empty(); }));
        return service()
            .requestsTo("PUT", "/v1/settings/rooms/201")
            .back()
            .json()
            .toObject()
            .value(u"schedule")
            .toObject();
    }

    // Monday's start has one digit and seconds, to be normalised; Tuesday holds a block but no
    // working window; the other days are absent, which means closed.
    static QJsonObject storedRoom()
    {
        return QJsonObject { { "id", 201 }, { "name", "Consultório 1" },
            { "schedule",
                QJsonObject { { "monday", QJsonArray { QJsonObject { { "start", "8:00:00" }, { "end", "17:00" } } } },
                    { "tuesday",
                        QJsonArray { QJsonObject { { "start", "12:00" }, { "end", "13:00" }, { "block", true },
                            { "reason", "Almoço" } } } } } } };
    }
};

} // namespace

TEST_F(RoomHoursTest, AManagerSetsTheWeekAndTheSaveSendsItInTimeOrder)
{
    RoomConfigDialog* dialog = open(storedRoom());
    WeekdayHoursEditor* editor = hours(dialog);
    ASSERT_TRUE(editor);
    EXPECT_EQ(chips(editor, "monday"), (QStringList { "08:00–17:00" })) << "a stored 8:00:00 reads as 08:00";
    // Tuesday is stored with its lunch block alone, and the editor puts the default 08:00–18:00
    // window around it.
    EXPECT_EQ(chips(editor, "tuesday"), (QStringList { "08:00–18:00", "Almoço (12:00–13:00)" }));
    EXPECT_FALSE(editor->controlsOf("saturday").toggle->isChecked());
    settleLayouts();
    grabToPng(dialog, "room_hours_1366");

    // A blank title is no reason.
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "12:00", "12:30", "  " });
    editor->controlsOf("monday").addBreak->click();
    // The answer reaches the editor after the click, so the second chip is waited for.
    ASSERT_TRUE(waitUntil([&] { return chips(editor, "monday").size() == 2; }));
    // Saturday on gets the default window; Sunday on then off again is closed.
    editor->controlsOf("saturday").toggle->click();
    // Two clicks return Sunday to closed, so it must be absent from the saved schedule although it
    // was touched.
    editor->controlsOf("sunday").toggle->click();
    editor->controlsOf("sunday").toggle->click();
    EXPECT_EQ(chips(editor, "saturday"), (QStringList { "08:00–18:00" }));
    // Wednesday's only window removed: the day stays on without hours and is left out.
    editor->controlsOf("wednesday").toggle->click();
    // Wednesday was closed, so its first chip is the default window that the switch has just
    // added.
    editor->controlsOf("wednesday").chips.first()->removeButton()->click();
    EXPECT_EQ(editor->controlsOf("wednesday").hint, u"Sem horário definido");

    const QJsonObject sent = savedSchedule(dialog);
    // QJsonObject gives its keys in alphabetical order, not in that of the week. Sunday, closed
    // again, and Wednesday, on but without hours, are both missing.
    EXPECT_EQ(sent.keys(), (QStringList { "monday", "saturday", "tuesday" }));
    // Whole objects are compared, so a "reason" key sent for the blank title would fail. The
    // stored "8:00:00" goes back as "08:00", and the window at 08:00 precedes the block at 12:00.
    EXPECT_EQ(sent.value(u"monday").toArray(),
        (QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "17:00" } },
            QJsonObject { { "start", "12:00" }, { "end", "12:30" }, { "block", true } } }));
}

TEST_F(RoomHoursTest, CopyingADayReplacesTheTargetsAndSaysHowMany)
{
    RoomConfigDialog* dialog = open(storedRoom());
    WeekdayHoursEditor* editor = hours(dialog);
    // The two targets differ on purpose: Monday has its own 08:00–17:00, which must vanish, and
    // Friday is closed and must open.
    answers().answerNext(WeekdayCopyDialog::dialogKey, QStringList { "monday", "friday" });
    editor->controlsOf("tuesday").duplicate->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Horário duplicado para 2 dias.")); }));
    // Tuesday is checked as well, since the source of the copy has to stay as it was.
    for (const char* day : { "monday", "friday", "tuesday" })
        EXPECT_EQ(chips(editor, QString::fromLatin1(day)), (QStringList { "08:00–18:00", "Almoço (12:00–13:00)" }))
            << day;
    const QJsonObject sent = savedSchedule(dialog);
    // Friday was not in the stored room and is now sent; the keys are again alphabetical.
    EXPECT_EQ(sent.keys(), (QStringList { "friday", "monday", "tuesday" }));
}

TEST_F(RoomHoursTest, BlocksWaitForTheFirstSaveAndAreCreatedForTheStoredName)
{
    RoomConfigDialog* creating = open(std::nullopt);
    EXPECT_TRUE(findNamed<QLabel>(creating, QStringLiteral("roomBlocksFirstSave")));
    // Blocks are tied to a room's stored name, which a new room lacks, so a hint stands in place
    // of the list.
    EXPECT_FALSE(creating->findChild<TimeBlocksList*>());
    creating->close();

    // The blanks around the stored name are there to be trimmed: the query and the created block
    // both carry "Sala de estética".
    RoomConfigDialog* dialog = open(QJsonObject { { "id", 203 }, { "name", " Sala de estética " } });
    dialog->findChild<AppTabBar*>(QStringLiteral("roomTabs"))->setCurrentIndex(2);
    auto* blocks = dialog->findChild<TimeBlocksList*>();
    ASSERT_TRUE(blocks);
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
    const auto asked = service().requestsTo("GET", "/v1/agenda/time-blocks");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("room"), u"Sala de estética");
    ASSERT_FALSE(blocks->blocks().isEmpty());
    settleLayouts();
    grabToPng(dialog, "room_blocks_1366");

    // The typed name is not the room's yet: the block keeps the stored one.
    retype(findNamed<QLineEdit>(dialog, QStringLiteral("roomName")), QStringLiteral("Sala nova"));
    // The payload names another room, "Outra", which the list must replace with its own before
    // posting.
    const QJsonObject payload { { "starts_at", "2030-03-04T13:00:00.000Z" }, { "ends_at", "2030-03-04T14:00:00.000Z" },
        { "reason", "Manutenção" }, { "room", "Outra" } };
    answers().answerNext(BlockTimeDialog::dialogKey, QJsonArray { payload });
    // Counted before the click: the save and the list's reload may both finish inside one wait below.
    const qsizetype before = blocks->blocks().size();
    blocks->createButton()->click();
    // The dry run is a POST to the same path, so a bare count would end the wait too early; this
    // one looks for a body where dry_run is false or absent.
    ASSERT_TRUE(waitUntil([this] {
        for (const RecordedRequest& r : service().requestsTo("POST", "/v1/agenda/time-blocks")) {
            if (!r.json().toObject().value(u"dry_run").toBool())
                return true;
        }
        return false;
    }));
    // Not loading is also true before the reload begins, so the wait asks for a longer list too.
    ASSERT_TRUE(waitUntil([blocks, before] { return !blocks->isLoading() && blocks->blocks().size() > before; }))
        << "the list is read again";
    // Requests are kept in order: the front one is the dry run and the back one the real creation.
    const auto posts = service().requestsTo("POST", "/v1/agenda/time-blocks");
    EXPECT_TRUE(posts.front().json().toObject().value(u"dry_run").toBool())
        << "the appointments underneath are asked for first";
    const QJsonObject created = posts.back().json().toObject();
    EXPECT_EQ(created.value(u"room").toString(), u"Sala de estética");
    // The dry run has already asked about the appointments underneath, so the real request tells
    // the service to go ahead over them.
    EXPECT_TRUE(created.value(u"ignore_conflicts").toBool());
}

// A first read that fails says why, with a retry; once read, a failed reread keeps the cards and a notice tells.
TEST_F(RoomHoursTest, AFailedReadOfTheBlocksNeverPassesForAnEmptyList)
{
    int reads = 0;
    service().replace("GET", "/v1/agenda/time-blocks", [&reads](const RecordedRequest&) {
        ++reads;
        // Only the second read succeeds: the first fails on opening, the second answers the retry,
        // and the third, after a creation, fails again.
        if (reads != 2)
            return FakeAnswer::json(QJsonObject { { "message", "Agenda fora do ar" } }, 422);
        const QJsonObject block { { "id", 7 }, { "room", "Consultório 1" }, { "reason", "Manutenção" },
            { "starts_at", "2030-03-04T13:00:00Z" }, { "ends_at", "2030-03-04T14:00:00Z" } };
        return FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray { block } } });
    });
    RoomConfigDialog* dialog = open(storedRoom());
    dialog->findChild<AppTabBar*>(QStringLiteral("roomTabs"))->setCurrentIndex(2);
    auto* blocks = dialog->findChild<TimeBlocksList*>();
    ASSERT_TRUE(blocks);
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
    auto* message = findNamed<QLabel>(blocks, QStringLiteral("timeBlocksMessage"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->text().startsWith(u"Erro ao carregar bloqueios: ")) << message->text().toStdString();
    // The text for an empty list would claim that the room has no blocks, which a failed read
    // cannot know.
    EXPECT_FALSE(shows(blocks, QStringLiteral("Nenhum bloqueio cadastrado.")));

    auto* retry = findNamed<QPushButton>(blocks, QStringLiteral("timeBlocksRetry"));
    ASSERT_TRUE(retry);
    retry->click();
    // The list is idle before the retry gets going, so the single block is what proves that the
    // second read arrived.
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading() && blocks->blocks().size() == 1; }));
    EXPECT_TRUE(shows(blocks, QStringLiteral("Manutenção")));

    // A block created: the list is read again, that read fails, and the card read before stays.
    const QJsonObject payload { { "starts_at", "2030-03-05T13:00:00.000Z" }, { "ends_at", "2030-03-05T14:00:00.000Z" },
        { "reason", "Pintura" } };
    answers().answerNext(BlockTimeDialog::dialogKey, QJsonArray { payload });
    blocks->createButton()->click();
    // The count is needed beside isLoading(): until the third read is asked for, the list is idle
    // with its old card and the wait would end too soon.
    ASSERT_TRUE(waitUntil([&reads, blocks] { return reads == 3 && !blocks->isLoading(); }));
    EXPECT_TRUE(shows(blocks, QStringLiteral("Manutenção")));
    auto* gone = findNamed<QPushButton>(blocks, QStringLiteral("timeBlocksRetry"));
    // A button that was removed and one that is merely hidden both pass; what counts is that no
    // retry replaces the cards.
    EXPECT_TRUE(!gone || !gone->isVisible());
    bool told = false;
    // Every notice is searched, because the creation may add one of its own and the failure need
    // not be the last.
    for (const QString& notice : notices())
        told = told || notice.startsWith(u"Erro ao carregar bloqueios: ");
    EXPECT_TRUE(told);
}

TEST_F(RoomHoursTest, ABlockCardReadsItsTimesOnTheClinicClock)
{
    session();
    // The expected lines are three hours behind UTC: 13:00Z reads as 10:00, and 01:00Z on 5 March
    // as 22:00 on 4 March, so the date moves too. An unreadable start leaves only the separator. A
    // recurring block takes its dates from the pattern and its times from starts_at and ends_at.
    const struct
    {
        QJsonObject block;
        const char* line;
    } cases[] = {
        { QJsonObject { { "starts_at", "2030-03-04T13:00:00Z" }, { "ends_at", "2030-03-04T21:30:00Z" } },
            "04/03/2030 • 10:00 - 18:30" },
        { QJsonObject { { "starts_at", "2030-03-05T01:00:00Z" }, { "ends_at", "2030-03-05T02:00:00Z" } },
            "04/03/2030 • 22:00 - 23:00" },
        { QJsonObject { { "starts_at", "nada" } }, " • " },
        { QJsonObject { { "is_recurring", true }, { "starts_at", "2030-03-04T13:00:00Z" },
              { "ends_at", "2030-03-04T14:00:00Z" },
              { "recurrence_pattern",
                  QJsonObject {
                      { "type", "date_range" }, { "start_date", "2030-03-04" }, { "end_date", "2030-03-08" } } } },
            "04/03/2030 a 08/03/2030 • 10:00 - 11:00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeBlocksList::blockLine(c.block), QString::fromUtf8(c.line));
}
