// Time blocks from the agenda page, against the demo week: editing and removing a block tapped on the
// grid (one day of a series or the whole block), blocking several professionals and rooms at once, the
// question when blocks would cover appointments or the check fails, and blocks that are edited elsewhere.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/block_series.h"
#include "features/agenda/models/agenda_view.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/appointment_detail/block_time_dialog.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives time blocks through the agenda page against the demo store and the fake service. A test
// opens a day with openOn(), reaches a BlockTimeDialog by tapping a block or through the menu for
// new ones, and then reads the recorded requests, the notices and the page's own list of blocks.
// Saving and removing make the page read the day again, so settled() comes before a look at that
// list. Route handlers, requests and notices pile up within a test, so looping cases close their
// windows each turn and count from a mark taken just before the step they check. A few tests build
// the dialog alone and look at its payloads without sending anything.
class AgendaBlocksTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Installed before a page exists, so that weekDay() and the page take their today from the
        // same clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 860);
    }

    AgendaScreen* openOn(const QDate& day)
    {
        session();
        auto* screen = show(new AgendaScreen({ .date = day.toString(Qt::ISODate) }));
        EXPECT_TRUE(settled(screen));
        return screen;
    }

    bool settled(AgendaScreen* screen)
    {
        // Waits until the page is neither loading for the first time nor fetching again. Gives
        // false when the wait runs out, so callers assert on it.
        return waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); });
    }

    // Clicks the grid row of the block whose reason is `reason` (a blocked slot, or a note beside others'
    // appointments).
    bool tapBlock(AgendaScreen* screen, const QString& reason)
    {
        AgendaDayGridView* grid = agendaDayGrid(screen);
        for (int i = 0; i < grid->rows().size(); ++i) {
            const DayGridRow& row = grid->rows()[i];
            const bool blockRow = row.kind == DayGridRowKind::blocked || row.kind == DayGridRowKind::note;
            if (blockRow && row.record.value("reason").toString() == reason) {
                // The row is scrolled into view before its rectangle is asked for, because the
                // click needs the place the row has after scrolling.
                grid->scrollToRow(i);
                // The click goes to the viewport, the widget that receives the mouse in a scroll
                // area.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->rowRect(i).center());
                return true;
            }
        }
        // When the block is not found, the failure lists each row's kind, label and reason, which
        // tells a missing block from one drawn as another kind of row.
        QStringList seen;
        for (const DayGridRow& row : grid->rows())
            seen.append(QString::number(int(row.kind)) + ":" + row.label + ":" + row.record.value("reason").toString());
        ADD_FAILURE() << "no blocked row " << reason.toStdString() << " in " << seen.join(" | ").toStdString();
        return false;
    }

    static AppTimeField* blockStart(BlockTimeDialog* dialog)
    {
        return agendaPart<AppTimeField>(dialog, "agendaBlockStart");
    }
    static AppTimeField* blockEnd(BlockTimeDialog* dialog)
    {
        return agendaPart<AppTimeField>(dialog, "agendaBlockEnd");
    }
    static QPlainTextEdit* blockReason(BlockTimeDialog* dialog)
    {
        return agendaPart<QPlainTextEdit>(dialog, "agendaBlockReason");
    }
    // Replaces the reason as a user would: everything selected and deleted, then the new text typed.
    static void retypeReason(BlockTimeDialog* dialog, const QString& text)
    {
        QPlainTextEdit* reason = blockReason(dialog);
        reason->setFocus();
        reason->selectAll();
        QTest::keyClick(reason, Qt::Key_Delete);
        type(reason, text);
    }
    // The professionals, then the rooms, of the several-at-once dialog.
    static QList<QCheckBox*> blockChoices(BlockTimeDialog* dialog)
    {
        return dialog->findChildren<QCheckBox*>(QStringLiteral("agendaBlockChoice"));
    }
    // Monday first.
    static QList<ConversationFilterChip*> blockWeekdays(BlockTimeDialog* dialog)
    {
        QList<ConversationFilterChip*> days;
        // Days run from 1 for Monday to 7 for Sunday, so a day's place in the list is its number
        // minus one: at(2) is Wednesday. A chip that is not found leaves a null in its place.
        for (int day = 1; day <= 7; ++day)
            days.append(dialog->findChild<ConversationFilterChip*>(QStringLiteral("agendaBlockWeekday%1").arg(day)));
        return days;
    }
    // The frequency chips, in the order shown.
    static QList<ConversationFilterChip*> blockFrequencies(BlockTimeDialog* dialog)
    {
        // Searches inside the frequency row alone, because the weekday chips of the same dialog
        // have the same type.
        return dialog->findChild<QWidget*>(QStringLiteral("agendaBlockFrequency"))
            ->findChildren<ConversationFilterChip*>();
    }
    static void chooseFrequency(BlockTimeDialog* dialog, const QString& label)
    {
        // A label that matches no chip clicks nothing and reports nothing, so the caller has to
        // check which chip ended up selected.
        for (ConversationFilterChip* chip : blockFrequencies(dialog)) {
            if (chip->text() == label)
                chip->click();
        }
    }

    BlockTimeDialog* blockDialog()
    {
        BlockTimeDialog* dialog = nullptr;
        // Takes the dialog in the same step as the check, and leaves null behind when none shows
        // before the wait runs out.
        waitUntil([&] { return (dialog = visibleDialog<BlockTimeDialog>()) != nullptr; });
        return dialog;
    }

    AppDialog* removalDialog()
    {
        AppDialog* found = nullptr;
        waitUntil([&] {
            // Found by object name among the top-level windows, since another AppDialog may be
            // visible at the same moment.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "agendaBlockRemovalDialog" && widget->isVisible())
                    found = qobject_cast<AppDialog*>(widget);
            }
            return found != nullptr;
        });
        return found;
    }

    // Taps the block whose reason is `reason` and asks to remove it from its dialog: the removal question.
    AppDialog* askRemoval(AgendaScreen* screen, const QString& reason)
    {
        // Each step that fails gives null, whether the row, the dialog or its button is missing,
        // so the one assertion in the caller covers the whole path.
        if (!tapBlock(screen, reason))
            return nullptr;
        BlockTimeDialog* dialog = blockDialog();
        if (!dialog || !click(dialog, "Excluir"))
            return nullptr;
        return removalDialog();
    }

    std::vector<RecordedRequest> blockPosts()
    {
        std::vector<RecordedRequest> creations;
        for (const RecordedRequest& request : service().requestsTo("POST", "/v1/agenda/time-blocks")) {
            // The check for conflicts posts to the same path with dry_run set. Those requests are
            // left out, so what remains are real creations.
            if (!request.json().toObject().value("dry_run").toBool())
                creations.push_back(request);
        }
        return creations;
    }

    bool hasBlock(AgendaScreen* screen, const QString& reason)
    {
        // Looks at the blocks the page holds in its state and not at the drawn rows, so a block
        // outside the visible part of the grid counts too.
        const JsonList& blocks = screen->state().timeBlocks();
        return std::any_of(blocks.begin(), blocks.end(),
            [&reason](const QJsonObject& block) { return block.value("reason").toString() == reason; });
    }

    QDate weekDay(int fromSunday)
    {
        // 0 is Sunday, 1 Monday and 6 Saturday, counted in the week of the clinic's today.
        return agendaWeekStart(readProvider(clinicClockProvider).today()).addDays(fromSunday);
    }

    ManualClock clock;
};

} // namespace

TEST_F(AgendaBlocksTest, EditsATappedBlockAndRefusesAnEndBeforeTheStart)
{
    // The demo block used here, 08:00 to 12:00, lies on the Saturday of the week.
    AgendaScreen* screen = openOn(weekDay(6));
    ASSERT_TRUE(tapBlock(screen, "Curso de atualização"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(blockStart(dialog)->text(), "08:00");
    EXPECT_EQ(blockEnd(dialog)->text(), "12:00");
    EXPECT_EQ(blockReason(dialog)->toPlainText(), "Curso de atualização");
    EXPECT_EQ(dialog->dialogTitle()->text(), "Editar Bloqueio");
    auto* remove = findNamed<QPushButton>(dialog, "agendaBlockDelete");
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->icon().isNull()) << "deleting carries its icon";
    // The period mode shows both dates, the first and the last day, so that both pickers can be
    // checked.
    dialog->setRepeatMode(BlockRepeatMode::dateRange);
    // The dates are plain pickers: always a date, the calendar at their end and no clear button.
    for (const char* name : { "agendaBlockDay", "agendaBlockLastDay" }) {
        SCOPED_TRACE(name);
        auto* field = findNamed<AppDateField>(dialog, name);
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->isVisibleTo(dialog));
        // Looks through the icon buttons inside the field: one may exist, but it must not show in
        // this dialog.
        for (const AppIconButton* button : field->findChildren<AppIconButton*>())
            EXPECT_FALSE(button->isVisibleTo(dialog)) << "no clear button";
        auto* calendar = qobject_cast<QLabel*>(field->box()->trailing());
        ASSERT_TRUE(calendar);
        EXPECT_FALSE(calendar->pixmap().isNull());
    }
    EXPECT_EQ(findNamed<AppDateField>(dialog, "agendaBlockDay")->frame()->label(), "De");
    settleLayouts();
    grabToPng(dialog, "agenda_block_dialog_edit");
    // The calendar offers a year back and two years ahead of the clinic's today.
    const QDate today = readProvider(clinicClockProvider).today();
    for (const char* name : { "agendaBlockDay", "agendaBlockLastDay" }) {
        SCOPED_TRACE(name);
        QTest::mouseClick(findNamed<AppDateField>(dialog, name)->box(), Qt::LeftButton);
        AppDialog* picker = nullptr;
        // The block dialog is passed as one to skip, so the picker opened on top of it is the one
        // found.
        ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
        auto* calendar = picker->findChild<QCalendarWidget*>(QStringLiteral("appDatePickerCalendar"));
        ASSERT_TRUE(calendar);
        // The range is counted in days, 365 back and 730 ahead, and not by calendar years, so a
        // leap year moves its ends by a day.
        EXPECT_EQ(calendar->minimumDate(), today.addDays(-365));
        EXPECT_EQ(calendar->maximumDate(), today.addDays(730));
        ASSERT_TRUE(click(picker, "Cancelar"));
        // The first picker has to be gone before the loop opens the next one, or the search could
        // find the old one again.
        ASSERT_TRUE(waitUntil([&] { return !picker->isVisible(); }));
    }
    // Back to a single day, so that the save below sends a plain block and no period.
    dialog->setRepeatMode(BlockRepeatMode::once);

    // 07:30 lies before the start at 08:00. The dialog must refuse this itself, with the error on
    // the end field and no request.
    blockEnd(dialog)->setText("07:30");
    ASSERT_TRUE(click(dialog, "Salvar"));
    EXPECT_EQ(blockEnd(dialog)->frame()->errorText(), "O horário final deve ser maior que o inicial");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/agenda/time-blocks/1").empty());

    blockEnd(dialog)->setText("11:00");
    retypeReason(dialog, "Congresso");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Bloqueio atualizado"); }));
    const auto puts = service().requestsTo("PUT", "/v1/agenda/time-blocks/1");
    // Exactly one request: the refused attempt sent nothing and the corrected one was sent once.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject().value("reason").toString(), "Congresso");
    // The professional was not touched in the dialog and still has to travel with the edit.
    EXPECT_EQ(puts.front().json().toObject().value("professional_name").toString(), "Dr. Bruno Lima");
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(hasBlock(screen, "Congresso"));
}

// Removing one day of a series posts an exception for that date and leaves the series stored,
// while a single block is deleted. The demo series is block 3 and the single block is block 1.
TEST_F(AgendaBlocksTest, RemovesOneDayOfASeriesOrAWholeBlock)
{
    struct Case
    {
        const char* name;
        int weekday;
        const char* reason;
        const char* question;
        const char* choice;
        const char* notice;
    };
    // For the series the question offers a choice between the day and the whole; for the single
    // block it shows the block's reason.
    const Case cases[] = {
        { "one day of the series", 2, "Reunião de equipe", "Remover só este dia ou toda a série?", "Só este dia",
            "Ocorrência removida" },
        { "a single block", 6, "Curso de atualização", "Curso de atualização", "Remover", "Bloqueio removido" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(c.weekday));
        AppDialog* removal = askRemoval(screen, QString::fromUtf8(c.reason));
        ASSERT_TRUE(removal);
        EXPECT_TRUE(shows(removal, QString::fromUtf8(c.question)));
        ASSERT_TRUE(click(removal, QString::fromUtf8(c.choice)));
        ASSERT_TRUE(waitUntil([&] { return notices().contains(QString::fromUtf8(c.notice)); }));
        ASSERT_TRUE(settled(screen));
        EXPECT_FALSE(hasBlock(screen, QString::fromUtf8(c.reason)));
        // Clears the dialogs of this turn, so that the next one does not find them.
        closeTopLevelsBut(&window());
    }
    const auto exceptions = service().requestsTo("POST", "/v1/agenda/time-blocks/3/exceptions");
    ASSERT_EQ(exceptions.size(), 1u);
    // The exception names the day that was tapped, the Tuesday on screen, not the first day of the
    // series.
    EXPECT_EQ(exceptions.front().json().toObject().value("date").toString(), weekDay(2).toString(Qt::ISODate));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/agenda/time-blocks/3").empty()) << "the series stays";
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/agenda/time-blocks/1").size(), 1u);
    // The series still blocks the other days.
    AgendaScreen* later = openOn(weekDay(4));
    // Thursday still shows the meeting, so the exception took out Tuesday alone.
    EXPECT_TRUE(hasBlock(later, QString::fromUtf8("Reunião de equipe")));
}

// The removal question follows what the block says of itself; one day is offered only with a day to name.
TEST_F(AgendaBlocksTest, TheRemovalQuestionOffersOneDayOnlyForASeriesOccurrenceWithADate)
{
    struct Case
    {
        const char* name;
        QJsonObject change;
        const char* reason;
        const char* question;
        QStringList buttons;
    };
    const Case cases[] = {
        { "a series without its day", QJsonObject { { "is_recurring", true } }, "Curso de atualização",
            "Curso de atualização\n\nRemover só este dia ou toda a série?", { "Cancelar", "Toda a série" } },
        { "a series whose day cannot be read",
            QJsonObject { { "is_recurring", true }, { "occurrence_date", "sem data" } }, "Curso de atualização",
            "Curso de atualização\n\nRemover só este dia ou toda a série?", { "Cancelar", "Toda a série" } },
        { "a series without a reason", QJsonObject { { "is_recurring", true }, { "reason", "" } }, "",
            "Bloqueio recorrente\n\nRemover só este dia ou toda a série?", { "Cancelar", "Toda a série" } },
        { "a single block without a reason", QJsonObject { { "reason", "" } }, "", "Deseja remover este bloqueio?",
            { "Cancelar", "Remover" } },
    };
    // Kept as the base for each turn, so one case's change does not carry over to the next.
    const std::optional<QJsonObject> stored = devService().store().find("time_blocks", "1");
    ASSERT_TRUE(stored);
    // The block stays stored, so that each case changes it afresh.
    service().replace("DELETE", "/v1/agenda/time-blocks/1", FakeAnswer::empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the demo block, changed as the case says.
        QJsonObject block = *stored;
        for (auto it = c.change.begin(); it != c.change.end(); ++it)
            block.insert(it.key(), it.value());
        devService().store().update("time_blocks", "1", block);
        // Keys that this case's block does not have are removed from the stored one. Without this
        // the unreadable date of the second case could still be there in the third.
        for (const char* key : { "is_recurring", "occurrence_date" }) {
            if (!block.contains(key))
                devService().store().removeKeys("time_blocks", "1", { key });
        }
        AgendaScreen* screen = openOn(weekDay(6));
        // The store's change message reads the day again: the case goes on once the page shows the change.
        ASSERT_TRUE(waitUntil([&] {
            // Compares all the values a case can change. A key missing on both sides compares as
            // equal, so the cases without an occurrence date match as well.
            const JsonList& shown = screen->state().timeBlocks();
            return std::any_of(shown.begin(), shown.end(), [&block](const QJsonObject& item) {
                return item.value("id") == block.value("id") && item.value("reason") == block.value("reason")
                    && item.value("is_recurring") == block.value("is_recurring")
                    && item.value("occurrence_date") == block.value("occurrence_date");
            });
        })) << "the page shows the changed block";
        ASSERT_TRUE(settled(screen));
        AppDialog* removal = askRemoval(screen, QString::fromUtf8(c.reason));
        ASSERT_TRUE(removal);
        EXPECT_TRUE(shows(removal, QString::fromUtf8(c.question)));
        QStringList offered;
        // Only visible buttons that carry a text count as offered. Their order is part of the
        // check, as the removing choice is expected last.
        for (const QAbstractButton* choice : removal->findChildren<QAbstractButton*>()) {
            if (choice->isVisibleTo(removal) && !choice->text().isEmpty())
                offered.append(choice->text());
        }
        EXPECT_EQ(offered, c.buttons);
        // Requests pile up over the turns, so the deletion is checked as one more than before.
        const size_t deletes = service().requestsTo("DELETE", "/v1/agenda/time-blocks/1").size();
        // Each turn ends with the same notice. Without this mark the wait would be met by the
        // notice of an earlier turn.
        const int since = newestNotice();
        ASSERT_TRUE(click(removal, c.buttons.last()));
        ASSERT_TRUE(waitUntil([&] { return noticesSince(since).contains("Bloqueio removido"); }));
        EXPECT_EQ(service().requestsTo("DELETE", "/v1/agenda/time-blocks/1").size(), deletes + 1);
        // Without a readable date no occurrence can be named, so the whole block goes and no
        // exception is sent.
        EXPECT_TRUE(service().requestsTo("POST", "/v1/agenda/time-blocks/1/exceptions").empty());
        ASSERT_TRUE(settled(screen));
        closeTopLevelsBut(&window());
    }
}

// Each ticked name becomes a block of its own: one professional and one room give two requests,
// the professional's first, and a single notice that counts both.
TEST_F(AgendaBlocksTest, BlocksSeveralProfessionalsAndRoomsOneAfterTheOther)
{
    AgendaScreen* screen = openOn(weekDay(2));
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    const auto whole = dialog->payloads();
    // payloads() gives either the list of request bodies or another kind of answer for input it
    // refuses, so the type is checked before the list is taken out.
    ASSERT_TRUE(std::holds_alternative<QList<QJsonObject>>(whole));
    ASSERT_EQ(std::get<QList<QJsonObject>>(whole).size(), 1) << "nothing ticked blocks the whole agenda";
    // A null professional together with a null room means a block over the whole agenda.
    EXPECT_TRUE(std::get<QList<QJsonObject>>(whole).front().value("professional_name").isNull());
    EXPECT_TRUE(std::get<QList<QJsonObject>>(whole).front().value("room").isNull());
    for (QCheckBox* choice : blockChoices(dialog)) {
        if (choice->text() == "Dr. Bruno Lima" || choice->text() == QString::fromUtf8("Consultório 2"))
            choice->click();
    }
    retypeReason(dialog, "Feriado municipal");
    ASSERT_TRUE(click(dialog, "Bloquear"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("2 bloqueios criados"); }));
    const auto posts = blockPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].json().toObject().value("professional_name").toString(), "Dr. Bruno Lima");
    EXPECT_TRUE(posts[0].json().toObject().value("room").isNull());
    EXPECT_EQ(posts[1].json().toObject().value("room").toString(), QString::fromUtf8("Consultório 2"));
    // The creations carry ignore_conflicts because the question of conflicts is settled beforehand
    // by the dry run.
    for (const RecordedRequest& post : posts)
        EXPECT_TRUE(post.json().toObject().value("ignore_conflicts").toBool());
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(hasBlock(screen, "Feriado municipal"));
}

TEST_F(AgendaBlocksTest, SeveralAtOnceFindsNamesBySearchAndBlocksThemInTickingOrder)
{
    AgendaScreen* screen = openOn(weekDay(2));
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    QList<QCheckBox*> professionals;
    QList<QCheckBox*> rooms;
    // The boxes of both lists share one object name; the blockKind property tells a room from a
    // professional.
    for (QCheckBox* choice : blockChoices(dialog))
        (choice->property("blockKind").toString() == "room" ? rooms : professionals).append(choice);
    // The clicks below use the first two of each list, so fewer would make at() fail.
    ASSERT_GE(professionals.size(), 2);
    ASSERT_GE(rooms.size(), 2);
    // Ticked from the end: the payloads follow the ticks, professionals first, then rooms.
    rooms.at(1)->click();
    professionals.at(1)->click();
    rooms.at(0)->click();
    professionals.at(0)->click();
    const auto chosen = dialog->payloads();
    ASSERT_TRUE(std::holds_alternative<QList<QJsonObject>>(chosen));
    QStringList order;
    // Writes each body as professional/room. One side is null and becomes empty, so "Ana/" would
    // be a professional's block and "/Sala" a room's.
    for (const QJsonObject& payload : std::get<QList<QJsonObject>>(chosen))
        order.append(payload.value("professional_name").toString() + "/" + payload.value("room").toString());
    const auto name = [](const QCheckBox* check) { return check->property("blockName").toString(); };
    // The ticks were room 1, professional 1, room 0, professional 0. The payloads keep that order
    // within each kind but put the professionals first: 1, 0, then rooms 1, 0.
    EXPECT_EQ(order,
        QStringList({ name(professionals.at(1)) + "/", name(professionals.at(0)) + "/", "/" + name(rooms.at(1)),
            "/" + name(rooms.at(0)) }));

    QList<QLineEdit*> searches = dialog->findChildren<QLineEdit*>("agendaBlockChoiceSearch");
    ASSERT_EQ(searches.size(), 2);
    EXPECT_EQ(searches.at(1)->placeholderText(), "Buscar sala");
    for (const QLineEdit* search : searches)
        EXPECT_NE(search->findChild<QAction*>("agendaBlockChoiceSearchIcon"), nullptr) << "the lens leads each search";
    // Typed in capitals and without the accent; the rooms called "Consultório" still have to be
    // found.
    type(searches.at(1), QString::fromUtf8("CONSULTORIO"));
    for (const QCheckBox* room : rooms)
        EXPECT_EQ(room->isVisible(), room->text().startsWith(QString::fromUtf8("Consultório")))
            << room->text().toStdString() << ": accents and case do not matter";
    EXPECT_FALSE(shows(dialog, "Nenhum resultado."));
    type(searches.at(1), "zzz");
    EXPECT_TRUE(shows(dialog, "Nenhum resultado."));
    // Filtering hides boxes without unticking them, so the four names chosen earlier are still
    // blocked when the search matches none.
    EXPECT_EQ(std::get<QList<QJsonObject>>(dialog->payloads()).size(), 4) << "hidden names stay ticked";
    grabDialogToPng(dialog, "agenda_block_dialog_several");
    dialog->reject();
}

// A name read from the service keeps its "&" on its box, is found by what the user types and is blocked as stored.
TEST_F(AgendaBlocksTest, ANameWithAnAmpersandShowsAsWrittenAndIsFoundBySearch)
{
    // Built directly with its own names instead of through the page, since the test needs a room
    // whose name contains an ampersand.
    auto* dialog = new BlockTimeDialog(&window(),
        BlockTimeInputs { .day = weekDay(1),
            .professionalNames = { "Dra. Ana" },
            .roomNames = { "Sala Azul & Verde", "Consultório 2" },
            .several = true });
    QList<QCheckBox*> rooms;
    for (QCheckBox* choice : blockChoices(dialog)) {
        if (choice->property("blockKind").toString() == "room")
            rooms.append(choice);
    }
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms.at(0)->text(), "Sala Azul && Verde") << "a box shows a doubled & as one";
    const QList<QLineEdit*> searches = dialog->findChildren<QLineEdit*>("agendaBlockChoiceSearch");
    ASSERT_EQ(searches.size(), 2);
    // The search has a single ampersand while the box's text has two, so the match has to be made
    // on the name and not on the text of the box.
    searches.at(1)->setText("azul & v");
    // isHidden() is used because the dialog is not shown here: isVisible() would be false for both
    // boxes whatever the filter did.
    EXPECT_FALSE(rooms.at(0)->isHidden());
    EXPECT_TRUE(rooms.at(1)->isHidden());
    rooms.at(0)->click();
    const auto chosen = dialog->payloads();
    ASSERT_TRUE(std::holds_alternative<QList<QJsonObject>>(chosen));
    ASSERT_EQ(std::get<QList<QJsonObject>>(chosen).size(), 1);
    EXPECT_EQ(std::get<QList<QJsonObject>>(chosen).front().value("room").toString(), "Sala Azul & Verde");
    // The dialog was not run, so the test deletes it instead of leaving it to its parent window.
    delete dialog;
}

// Blocks are sent one after the other and sending stops at the first failure. The test follows
// that through a second attempt, which has to continue after the blocks already created instead of
// starting again.
TEST_F(AgendaBlocksTest, ASecondCreationThatFailsKeepsTheFirstShowsItAndSaysHowMany)
{
    AgendaScreen* screen = openOn(weekDay(2));
    int creations = 0;
    service().replace("POST", "/v1/agenda/time-blocks", [&creations](const RecordedRequest& r) {
        const QJsonObject body = r.json().toObject();
        if (body.value("dry_run").toBool())
            return FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray {} } });
        // The second real creation fails and the later ones succeed, so the same handler serves
        // both the failure and the second attempt. Dry runs are answered earlier and do not count.
        if (++creations == 2)
            return FakeAnswer::json(QJsonObject { { "message", "Sem conexão com a agenda" } }, 500);
        return FakeAnswer::json(QJsonObject { { "time_block", body } }, 201);
    });
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    // Ticks all the names, so that there is more than one block and a second creation can fail.
    for (QCheckBox* choice : blockChoices(dialog))
        choice->click();
    // Reloads of the shown day, not the neighbours fetched in the background.
    const auto dayLoads = [this] {
        size_t count = 0;
        for (const RecordedRequest& r : service().requestsTo("GET", "/v1/appointments"))
            count += r.queryValue("date") == weekDay(2).toString(Qt::ISODate) ? 1 : 0;
        return count;
    };
    const size_t loadsBefore = dayLoads();
    const qsizetype chosen = blockChoices(dialog).size();
    ASSERT_TRUE(click(dialog, "Bloquear"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    // With, say, 5 names ticked the notice opens with "1 de 5": one was created before the
    // failure.
    const QString expected = QStringLiteral("1 de %1 bloqueios criados; erro ao bloquear o seguinte: ").arg(chosen);
    EXPECT_TRUE(notices().last().startsWith(expected)) << notices().last().toStdString();
    EXPECT_EQ(creations, 2) << "nothing is sent after the failure";
    // The block created before the failure is real: the day is reloaded to show it.
    EXPECT_TRUE(waitUntil([&] { return dayLoads() > loadsBefore && !screen->state().isFetching(); }));

    // The dialog stays open with every choice; trying again sends only what is missing.
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible() && button(dialog, "Bloquear") != nullptr; }));
    // The dialog may be deleted once it closes. The guarded pointer turns null then, so the check
    // further down does not touch freed memory.
    const QPointer<BlockTimeDialog> closing = dialog;
    ASSERT_TRUE(click(dialog, "Bloquear"));
    // The final notice counts all the chosen names, including the one created in the first
    // attempt.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("%1 bloqueios criados").arg(chosen)); }));
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    QStringList created;
    for (const RecordedRequest& post : blockPosts()) {
        const QJsonObject body = post.json().toObject();
        created.append(body.value("professional_name").toString() + "|" + body.value("room").toString());
    }
    // With 5 names the first attempt sends 2, one created and one refused, and the second sends
    // the 4 missing ones: 6 requests, one more than the names.
    ASSERT_EQ(created.size(), chosen + 1) << "one send failed and was sent again";
    // Dropping the repeated name has to leave each choice once, which shows that the refused block
    // was the one sent twice.
    created.removeDuplicates();
    EXPECT_EQ(created.size(), chosen) << "no block is created twice";
}

// An answer can be lost before the service did the work or after it, and the dialog cannot tell
// which. In both cases a second attempt must leave each chosen block stored exactly once.
TEST_F(AgendaBlocksTest, ACreationWhoseAnswerIsLostIsStoredOnceWhenTriedAgain)
{
    struct Case
    {
        const char* name;
        int choices;
        bool overAppointments;
        bool afterWork;
    };
    const Case cases[] = {
        { "the second of two, lost before the work", 2, false, false },
        { "the second of three, lost after the work", 3, false, true },
        { "one over appointments, lost after the work", 1, true, true },
    };
    const QJsonObject under { { "id", 77 }, { "professional_name", "Dr. Bruno Lima" },
        { "starts_at", QDateTime(weekDay(2), QTime(12, 0), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(2));
        // The counters are shared with the handler, which stays installed after this turn and
        // would outlive plain local variables.
        const auto stored = std::make_shared<QHash<QString, int>>();
        const auto runs = std::make_shared<int>(0);
        // The answer lost is that of the second creation, or of the first when one name is chosen:
        // min(2, 3) is 2 and min(2, 1) is 1.
        const int lost = std::min(2, c.choices);
        FakeService* fake = &service();
        const QJsonArray conflicts = c.overAppointments ? QJsonArray { under } : QJsonArray {};
        service().replace("POST", "/v1/agenda/time-blocks", [=](const RecordedRequest& r) {
            const QJsonObject body = r.json().toObject();
            if (body.value("dry_run").toBool())
                return FakeAnswer::json(QJsonObject { { "conflicts", conflicts } });
            if (++*runs == lost) {
                // Lost before the work: it returns without counting the block as stored, so the
                // second attempt has to create it.
                if (!c.afterWork)
                    return FakeAnswer::dropped();
                // Lost after the work: the fault is set while this creation is being handled, so
                // the block is counted below but its answer does not arrive.
                fake->injectFault("POST", "/v1/agenda/time-blocks", { FakeFault::Kind::dropAfterWork });
            }
            // Counts the creations per professional and room. A block handled again on the second
            // attempt would reach 2 and fail the check at the end.
            ++(*stored)[body.value("professional_name").toString() + "|" + body.value("room").toString()];
            return FakeAnswer::json(QJsonObject { { "time_block", body } }, 201);
        });
        ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
        BlockTimeDialog* dialog = blockDialog();
        ASSERT_TRUE(dialog);
        const QList<QCheckBox*> choices = blockChoices(dialog);
        ASSERT_GE(choices.size(), c.choices);
        for (int i = 0; i < c.choices; ++i)
            choices.at(i)->click();
        // Presses the button and, where appointments lie underneath, also confirms the question.
        // Both attempts go through it, as the question is expected again the second time.
        const auto press = [&] {
            if (!click(dialog, "Bloquear"))
                return false;
            if (!c.overAppointments)
                return true;
            QWidget* question = nullptr;
            const bool asked = waitUntil([&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->objectName() == "confirmDialog" && widget->isVisible())
                        question = widget;
                }
                return question != nullptr;
            });
            return asked && click(question, "Bloquear mesmo assim");
        };
        const int since = newestNotice();
        ASSERT_TRUE(press());
        // Waits for a notice that speaks of a lost answer, which is told in other words than a
        // refusal by the service.
        ASSERT_TRUE(waitUntil([&] {
            const QStringList shown = noticesSince(since);
            return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
        })) << notices().join(" | ").toStdString();
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible() && button(dialog, "Bloquear") != nullptr; }));
        ASSERT_TRUE(press());
        // A single block has a notice of its own, without a number.
        const QString done = c.choices == 1 ? QStringLiteral("Bloqueio criado")
                                            : QStringLiteral("%1 bloqueios criados").arg(c.choices);
        ASSERT_TRUE(waitUntil([&] { return notices().contains(done); })) << notices().join(" | ").toStdString();
        // Two checks together: the number of keys shows that no block is missing, and the count of
        // each shows that none was stored twice.
        EXPECT_EQ(stored->size(), c.choices) << "every chosen block is stored";
        for (auto it = stored->cbegin(); it != stored->cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " is stored once";
        closeTopLevelsBut(&window());
    }
}

// A refused save must not cost the user what was typed. The service is down for the first press
// and up for the second, and between them the dialog has to remain open with its text.
TEST_F(AgendaBlocksTest, AFailedSaveKeepsTheBlockDialogOpenWithWhatWasTyped)
{
    struct Case
    {
        const char* name;
        const char* method;
        const char* path;
        const char* button;
        const char* failure;
        const char* done;
    };
    const Case cases[] = {
        { "an edited block", "PUT", "/v1/agenda/time-blocks/1", "Salvar",
            "Erro ao atualizar bloqueio: ", "Bloqueio atualizado" },
        { "a new block", "POST", "/v1/agenda/time-blocks", "Bloquear", "Erro ao bloquear: ", "Bloqueio criado" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(6));
        // The handler stays installed after this case, so it owns its state.
        const auto down = std::make_shared<bool>(true);
        // One handler serves both cases. While the flag is set it answers 503; the check for
        // conflicts is answered in any case, so the failure comes from the save itself.
        service().replace(c.method, c.path, [down](const RecordedRequest& r) {
            const QJsonObject body = r.json().toObject();
            if (body.value("dry_run").toBool())
                return FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray {} } });
            if (*down)
                return FakeAnswer::json(QJsonObject { { "message", "Agenda fora do ar" } }, 503);
            return FakeAnswer::json(QJsonObject { { "time_block", body } }, 201);
        });
        // An edit starts from a tap on the demo block, a new block from the menu.
        if (QString(c.method) == "PUT")
            ASSERT_TRUE(tapBlock(screen, QString::fromUtf8("Curso de atualização")));
        else
            ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
        BlockTimeDialog* dialog = blockDialog();
        ASSERT_TRUE(dialog);
        // One name is ticked, so one block is sent and the notice is the singular one.
        if (QString(c.method) == "POST")
            blockChoices(dialog).first()->click();
        retypeReason(dialog, "Congresso");
        ASSERT_TRUE(click(dialog, c.button));
        ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().last().startsWith(c.failure); }))
            << notices().join(" | ").toStdString();
        ASSERT_TRUE(waitUntil([&] { return button(dialog, c.button) != nullptr; }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(blockReason(dialog)->toPlainText(), "Congresso");

        *down = false;
        // Guards against the dialog being deleted as it closes after the successful save.
        const QPointer<BlockTimeDialog> closing = dialog;
        ASSERT_TRUE(click(dialog, c.button));
        ASSERT_TRUE(waitUntil([&] { return notices().contains(c.done); }));
        EXPECT_TRUE(closing.isNull() || !closing->isVisible());
        closeTopLevelsBut(&window());
    }
}

// Two answers to the dry run lead to the same confirmation: appointments in the way, or a check
// that failed and so cannot rule them out. Declining has to send no creation and return to the
// block dialog.
TEST_F(AgendaBlocksTest, AsksBeforeBlockingOverAppointmentsOrWhenTheCheckFails)
{
    struct Case
    {
        const char* name;
        FakeAnswer dryRun;
        const char* question;
    };
    const QJsonObject under { { "id", 77 }, { "professional_name", "Dr. Bruno Lima" },
        { "starts_at", QDateTime(weekDay(2), QTime(12, 0), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) } };
    const Case cases[] = {
        { "appointments underneath", FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray { under } } }),
            "Dr. Bruno Lima" },
        { "check failed", FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503),
            "Não foi possível verificar" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(2));
        const FakeAnswer dryRun = c.dryRun;
        // The dry run gets the case's answer while a real creation would succeed, so the absence
        // of a creation below is due to the user's refusal and not to the service.
        service().replace("POST", "/v1/agenda/time-blocks", [dryRun](const RecordedRequest& r) {
            return r.json().toObject().value("dry_run").toBool()
                ? dryRun
                : FakeAnswer::json(QJsonObject { { "time_block", r.json() } }, 201);
        });
        // Drops the requests of the turn before, so that the check for no creations speaks of this
        // turn alone.
        service().clearRequests();
        ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
        BlockTimeDialog* dialog = blockDialog();
        ASSERT_TRUE(dialog);
        blockChoices(dialog).first()->click();
        ASSERT_TRUE(click(dialog, "Bloquear"));
        QWidget* question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "confirmDialog" && widget->isVisible())
                    question = widget;
            }
            return question != nullptr;
        }));
        EXPECT_TRUE(shownTexts(question).join('\n').contains(QString::fromUtf8(c.question)));
        // The list of appointments exists only when the check found some; a failed check has none
        // to show.
        if (QString::fromUtf8(c.name) == u"appointments underneath") {
            // The appointments stand in a list of their own under the question, each with its event mark.
            EXPECT_EQ(question->findChildren<QWidget*>(QStringLiteral("confirmListRow")).size(), 1);
            // The conflicting appointment carries no patient name, so its row says that there is
            // none.
            EXPECT_TRUE(shows(question, "Sem paciente"));
            grabToPng(question, "agenda_block_conflicts");
        }
        ASSERT_TRUE(click(question, "Cancelar"));
        ASSERT_TRUE(waitUntil([&] { return !question->isVisible(); }));
        EXPECT_TRUE(blockPosts().empty()) << "nothing is blocked over what the user declined";
        // Refusing the question is not leaving the dialog: its button has to be there again for
        // another try.
        EXPECT_TRUE(waitUntil([&] { return dialog->isVisible() && button(dialog, "Bloquear") != nullptr; }))
            << "the block dialog stays open with what was chosen";
        closeTopLevelsBut(&window());
        (void)screen;
    }
}

TEST_F(AgendaBlocksTest, BlocksEditedElsewhereOnlySayWhere)
{
    struct Case
    {
        QJsonObject block;
        const char* notice;
    };
    // Without a professional the Google notice speaks of whoever connected the calendar, with one
    // it gives the name. A block from a room's schedule names the room and where its hours are
    // set.
    const Case cases[] = {
        { { { "id", "g1" }, { "source", "google_calendar" } },
            "Compromisso da agenda do Google de quem conectou. Para mudar, é no próprio Google." },
        { { { "id", "g2" }, { "source", "google_calendar" }, { "professional_name", "Dra. Ana Souza" } },
            "Compromisso da agenda do Google de Dra. Ana Souza. Para mudar, é no próprio Google." },
        { { { "id", "r1" }, { "source", "room_schedule" }, { "room", "Sala de estética" } },
            "Bloqueio do horário da sala \"Sala de estética\". Edite em Configurações > Equipe > Salas." },
    };
    AgendaScreen* screen = openOn(weekDay(2));
    for (const Case& c : cases) {
        // The signal is emitted directly, so these blocks need not exist in the demo store or on
        // the grid.
        emit screen->blockOpened(c.block);
        ASSERT_TRUE(waitUntil([&] { return notices().contains(QString::fromUtf8(c.notice)); }));
        EXPECT_EQ(visibleDialog<BlockTimeDialog>(), nullptr);
    }
    // A block without an id and without a source has nothing that could be edited, so no dialog
    // may open.
    emit screen->blockOpened(QJsonObject { { "reason", "sem id" } });
    EXPECT_EQ(visibleDialog<BlockTimeDialog>(), nullptr);
}

TEST_F(AgendaBlocksTest, RepeatsABlockInEachMode)
{
    AgendaScreen* screen = openOn(weekDay(1));
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    for (QCheckBox* choice : blockChoices(dialog)) {
        if (choice->text() == "Dr. Bruno Lima")
            choice->click();
    }
    retypeReason(dialog, "Curso de especialização");
    const QDate monday = weekDay(1);
    // A turn of the shared dialog with the pattern it must produce. weekdaysTicked lists the chips
    // to click in this turn; since the dialog is not rebuilt, ticks made earlier remain for the
    // turns after.
    struct Case
    {
        const char* name;
        BlockRepeatMode mode;
        const char* frequency; // the chip's label
        const char* ends;
        QStringList weekdaysTicked;
        bool sameMoment;
        QJsonObject pattern;
    };
    const QString first = monday.toString(Qt::ISODate);
    // The test sets no last day, so the end of the period is the one the dialog fills in itself, a
    // week after the first day.
    const QString week = monday.addDays(7).toString(Qt::ISODate);
    // Four times every other week on Monday and Thursday, counted from the first Monday: days 0,
    // 3, 14 and 17, so the series ends 17 days later. A series that never ends still carries an
    // end date, three years on.
    const Case cases[] = {
        { "one day", BlockRepeatMode::once, "Semanal", "date", {}, false, {} },
        { "a period", BlockRepeatMode::dateRange, "Semanal", "date", {}, false,
            { { "type", "date_range" }, { "start_date", first }, { "end_date", week } } },
        // Monday comes ticked as the blocked day; Thursday is added to it.
        { "weekly until a date", BlockRepeatMode::weekdays, "Semanal", "date", { "Qui" }, false,
            { { "type", "weekdays_in_range" }, { "start_date", first }, { "end_date", week },
                { "weekdays", QJsonArray { "monday", "thursday" } }, { "frequency", "weekly" }, { "ends", "date" } } },
        { "fortnightly four times", BlockRepeatMode::weekdays, "Quinzenal", "count", {}, false,
            { { "type", "weekdays_in_range" }, { "start_date", first },
                { "end_date", monday.addDays(17).toString(Qt::ISODate) },
                { "weekdays", QJsonArray { "monday", "thursday" } }, { "frequency", "biweekly" }, { "ends", "count" },
                { "count", 4 } } },
        { "monthly on the same moment, never ending", BlockRepeatMode::weekdays, "Mensal", "never", {}, true,
            { { "type", "weekdays_in_range" }, { "start_date", first },
                { "end_date", monday.addYears(3).toString(Qt::ISODate) },
                { "weekdays", QJsonArray { "monday", "thursday" } }, { "frequency", "monthly" },
                { "monthly_mode", "weekday_of_month" }, { "ends", "never" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->setRepeatMode(c.mode);
        chooseFrequency(dialog, QString::fromLatin1(c.frequency));
        // Checks all the chips, so that choosing a frequency also has to release the one chosen
        // before.
        for (const ConversationFilterChip* chip : blockFrequencies(dialog))
            EXPECT_EQ(chip->isSelected(), chip->text() == QLatin1String(c.frequency)) << chip->text().toStdString();
        dialog->findChild<AppSelectField*>("agendaBlockEnds")->setValue(QString::fromLatin1(c.ends));
        dialog->findChild<QCheckBox*>("agendaBlockSameMoment")->setChecked(c.sameMoment);
        // A click toggles a day, so each is listed only in the turn that adds it: Thursday is
        // clicked for the weekly case and is still ticked in the two after it.
        for (ConversationFilterChip* day : blockWeekdays(dialog)) {
            if (c.weekdaysTicked.contains(day->text()))
                day->click();
        }
        const auto answer = dialog->payloads();
        ASSERT_TRUE(std::holds_alternative<QList<QJsonObject>>(answer));
        const QJsonObject payload = std::get<QList<QJsonObject>>(answer).front();
        // A single day has an empty pattern and must not be marked as recurring; the other modes
        // have both.
        EXPECT_EQ(payload.value("is_recurring").toBool(), !c.pattern.isEmpty());
        EXPECT_EQ(payload.value("recurrence_pattern").toObject(), c.pattern);
    }
    // The monthly rule's example waits in the tooltip of the information mark beside the tick box.
    auto* example = dialog->findChild<QLabel*>("agendaBlockMonthlyExample");
    ASSERT_TRUE(example);
    EXPECT_TRUE(example->isVisibleTo(dialog));
    EXPECT_EQ(example->property("iconName").toString(), "info_outline");
    EXPECT_EQ(example->toolTip(), blockMonthlyExample(monday, true));
    // The label shows an icon with no text of its own, so the example is found in the tooltip
    // alone.
    EXPECT_TRUE(example->text().isEmpty());
    // Under the choice, the rule as it stands, following the tick.
    auto* rule = dialog->findChild<QLabel*>("agendaBlockMonthlyRule");
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->isVisibleTo(dialog));
    auto* sameMoment = dialog->findChild<QCheckBox*>("agendaBlockSameMoment");
    // Goes through both states, so the text has to change with the tick and not merely be right
    // once.
    for (const bool same : { true, false }) {
        sameMoment->setChecked(same);
        EXPECT_EQ(rule->text(), blockMonthlyExample(monday, same));
    }
    settleLayouts();
    grabToPng(dialog, "agenda_block_dialog_monthly");
    EXPECT_FALSE(blockWeekdays(dialog).at(0)->isVisibleTo(dialog)) << "monthly rules take no weekdays";
    // Puts the dialog back to a weekly series with an end date, which the refusal and the creation
    // below start from.
    chooseFrequency(dialog, QStringLiteral("Semanal"));
    dialog->findChild<AppSelectField*>("agendaBlockEnds")->setValue(QStringLiteral("date"));
    dialog->findChild<QCheckBox*>("agendaBlockSameMoment")->setChecked(false);
    EXPECT_TRUE(blockWeekdays(dialog).at(1)->isVisibleTo(dialog)) << "the weekday row shows for a weekly series";
    settleLayouts();
    if (auto* scroller = dialog->findChild<QScrollArea*>())
        scroller->ensureWidgetVisible(blockWeekdays(dialog).front());
    settleLayouts();
    grabToPng(dialog, "agenda_block_dialog_weekly_light");
    // The dark theme is set for one picture and taken back at once, so the rest of the test runs
    // in the light one.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(dialog, "agenda_block_dialog_weekly_dark");
    readProvider(themeModeProvider).set(ThemeMode::light);

    // A weekly series with no weekday left is refused before anything is sent.
    for (ConversationFilterChip* day : blockWeekdays(dialog)) {
        // Clicks only the selected days; a click on the others would tick them.
        if (day->isSelected())
            day->click();
    }
    ASSERT_TRUE(click(dialog, "Bloquear"));
    // The missing weekday is told on the end time's field, the same place as the error about the
    // hours.
    EXPECT_EQ(blockEnd(dialog)->frame()->errorText(), "Selecione ao menos um dia da semana");
    EXPECT_TRUE(blockPosts().empty());

    // Index 2 is Wednesday, as the list starts with Monday. One day is enough for the series to be
    // accepted.
    blockWeekdays(dialog).at(2)->click();
    ASSERT_TRUE(click(dialog, "Bloquear"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Bloqueio criado"); }));
    const auto posts = blockPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json().toObject().value("recurrence_pattern").toObject().value("weekdays"),
        QJsonArray { "wednesday" });
    // Only Wednesdays are blocked: the Monday shown keeps its hours free.
    ASSERT_TRUE(settled(screen));
    // The page stands on Monday, so the stored series is expected to be absent there, although it
    // was created.
    EXPECT_FALSE(hasBlock(screen, QString::fromUtf8("Curso de especialização")));
}

// An edited series keeps what it was saved with: a count the field cannot hold goes back as read, and so
// does the end it gives, until the user sets a count of their own.
TEST_F(AgendaBlocksTest, AnEditedSeriesKeepsACountTheFieldCannotHold)
{
    const QDate monday = weekDay(1);
    // The stored end date is the first day itself, which does not fit 600 repeats. An end that
    // matches the count can therefore only have been worked out again.
    const QJsonObject block { { "id", 7 }, { "starts_at", "2026-12-14T11:00:00Z" },
        { "ends_at", "2026-12-14T12:00:00Z" }, { "reason", "Curso" }, { "is_recurring", true },
        { "recurrence_pattern",
            QJsonObject { { "type", "weekdays_in_range" }, { "start_date", monday.toString(Qt::ISODate) },
                { "end_date", monday.toString(Qt::ISODate) }, { "weekdays", QJsonArray { "monday" } },
                { "frequency", "weekly" }, { "ends", "count" }, { "count", 600 } } } };
    auto* dialog = new BlockTimeDialog(&window(), BlockTimeInputs { .day = monday, .existingBlock = block });
    // Builds the payload afresh on each call, so it follows changes made to the fields in between.
    // A refused input gives an empty object, and the comparisons then fail.
    const auto patternOf = [dialog] {
        const auto answer = dialog->payloads();
        return std::holds_alternative<QList<QJsonObject>>(answer)
            ? std::get<QList<QJsonObject>>(answer).front().value("recurrence_pattern").toObject()
            : QJsonObject {};
    };
    // The field was not touched, so the count comes back as read and not cut to the field's limit.
    EXPECT_EQ(patternOf().value("count").toInt(), 600);
    // The first Monday counts as the first of the 600, so the last lies 599 weeks later.
    EXPECT_EQ(patternOf().value("end_date").toString(), monday.addDays(7 * 599).toString(Qt::ISODate))
        << "the end follows the series' own count";
    auto* count = dialog->findChild<QSpinBox*>("agendaBlockCount");
    ASSERT_NE(count, nullptr);
    // From here the user's own number holds: 5 Mondays end 4 weeks, or 28 days, after the first.
    count->setValue(5);
    EXPECT_EQ(patternOf().value("count").toInt(), 5);
    EXPECT_EQ(patternOf().value("end_date").toString(), monday.addDays(7 * 4).toString(Qt::ISODate));
    delete dialog;
}

// The first reading of the team is refused, so the page opens without members and the dialog has
// to read them again before it can show. That gap is where a second click could open a second
// dialog.
TEST_F(AgendaBlocksTest, ADoubleClickWhileTheTeamIsReadOpensOneBlockDialog)
{
    const auto membersRefused = std::make_shared<bool>(true);
    service().replace("GET", "/v1/access/members", agendaMembersRefusedThenLate(membersRefused));
    AgendaScreen* screen = openOn(weekDay(2));
    // Without this the dialog could show at once and the second click would not fall into the
    // wait.
    ASSERT_TRUE(screen->state().reference().members.isEmpty());
    *membersRefused = false;
    // The dialog waits for the team: the second click of a double click lands before it shows.
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    // This second choice of the same entry comes before the first has shown its dialog.
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    BlockTimeDialog* dialog = blockDialog();
    ASSERT_TRUE(dialog);
    const auto another = [dialog] { return visibleDialog<BlockTimeDialog>({ dialog }) != nullptr; };
    // Watches for 600 ms for something that must not happen, skipping the dialog already found.
    EXPECT_FALSE(waitUntil(another, std::chrono::milliseconds(600))) << "one click, one dialog";
    // If a second dialog did open it is closed here, so the failure does not leave a window
    // behind.
    if (auto* second = visibleDialog<BlockTimeDialog>({ dialog }))
        second->reject();
    dialog->reject();
}

// The service does the removal but its answer is lost. The page cannot claim success or failure,
// so it says that the result is unknown and reads the day again to show what is stored.
TEST_F(AgendaBlocksTest, ARemovalWhoseAnswerIsLostIsToldAsUnknownAndTheDayReadAgain)
{
    struct Case
    {
        const char* name;
        int weekday;
        const char* reason;
        const char* choice;
        const char* method;
        const char* path;
    };
    const Case cases[] = {
        { "one day of the series", 2, "Reunião de equipe", "Só este dia", "POST",
            "/v1/agenda/time-blocks/3/exceptions" },
        { "a single block", 6, "Curso de atualização", "Remover", "DELETE", "/v1/agenda/time-blocks/1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(c.weekday));
        // No change message redraws the page: only the removal's own reading can.
        devService().store().setChangeListener([](const QString&) {});
        // Set after the page has loaded and only for this method and path, so the readings are not
        // disturbed.
        service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork });
        AppDialog* removal = askRemoval(screen, QString::fromUtf8(c.reason));
        ASSERT_TRUE(removal);
        // Counted with the question already open and before the choice, so the extra reading
        // awaited below belongs to the removal.
        const size_t loadsBefore = service().requestsTo("GET", "/v1/agenda/time-blocks").size();
        const int since = newestNotice();
        ASSERT_TRUE(click(removal, QString::fromUtf8(c.choice)));
        ASSERT_TRUE(waitUntil([&] { return !noticesSince(since).isEmpty(); }));
        // The list must hold this one text: neither a notice of success nor one of failure may
        // stand beside it.
        EXPECT_EQ(noticesSince(since), QStringList { ErrorTexts::unconfirmedSave }) << "told as unknown, no failure";
        // The work may be done: the day is read again and shows what the service holds.
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", "/v1/agenda/time-blocks").size() > loadsBefore; }));
        ASSERT_TRUE(settled(screen));
        // The work was done before the answer was lost, so the day read again no longer has the
        // block.
        EXPECT_FALSE(hasBlock(screen, QString::fromUtf8(c.reason)));
        // The removal is sent once; a lost answer does not make the page repeat it by itself.
        EXPECT_EQ(service().requestsTo(c.method, c.path).size(), 1u);
        closeTopLevelsBut(&window());
    }
}

// A block dialog left after its save's answer was lost may have stored the block: the day is read again.
TEST_F(AgendaBlocksTest, ABlockDialogLeftAfterALostAnswerReadsTheDayAgain)
{
    struct Case
    {
        const char* name;
        int weekday;
        bool edit;
    };
    const Case cases[] = {
        { "an edited block", 6, true },
        { "a new block", 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = openOn(weekDay(c.weekday));
        // No change message redraws the page: only the flow's own reading can.
        devService().store().setChangeListener([](const QString&) {});
        // Counts the creations handled for the new block. It is shared with the handler, which
        // stays installed after the turn.
        const auto stored = std::make_shared<int>(0);
        if (c.edit) {
            // The edit goes to the demo service itself, which stores it before the answer is
            // dropped, so the page can show the result later.
            service().injectFault("PUT", "/v1/agenda/time-blocks/1", { FakeFault::Kind::dropAfterWork });
            ASSERT_TRUE(tapBlock(screen, QString::fromUtf8("Curso de atualização")));
        } else {
            FakeService* fake = &service();
            service().replace("POST", "/v1/agenda/time-blocks", [fake, stored](const RecordedRequest& r) {
                const QJsonObject body = r.json().toObject();
                if (body.value("dry_run").toBool())
                    return FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray {} } });
                // Drops the answer of the first creation once it is handled. A dry run returns
                // earlier and does not set the fault off.
                if (++*stored == 1)
                    fake->injectFault("POST", "/v1/agenda/time-blocks", { FakeFault::Kind::dropAfterWork });
                return FakeAnswer::json(QJsonObject { { "time_block", body } }, 201);
            });
            ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
        }
        BlockTimeDialog* dialog = blockDialog();
        ASSERT_TRUE(dialog);
        if (!c.edit)
            blockChoices(dialog).first()->click();
        retypeReason(dialog, "Congresso");
        const int since = newestNotice();
        ASSERT_TRUE(click(dialog, c.edit ? "Salvar" : "Bloquear"));
        ASSERT_TRUE(waitUntil([&] {
            const QStringList shown = noticesSince(since);
            return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
        })) << notices().join(" | ").toStdString();
        // Leaving is possible only when the cancel button is enabled, so the test waits for that
        // and not just for the notice.
        ASSERT_TRUE(waitUntil([&] {
            QAbstractButton* cancel = button(dialog, "Cancelar");
            return cancel && cancel->isEnabled();
        }));
        // Counted after the lost answer was told and before leaving, so the new reading is the one
        // that leaving the dialog sets off.
        const size_t loadsBefore = service().requestsTo("GET", "/v1/agenda/time-blocks").size();
        ASSERT_TRUE(click(dialog, "Cancelar"));
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", "/v1/agenda/time-blocks").size() > loadsBefore; }));
        ASSERT_TRUE(settled(screen));
        // The edit is in the demo store and must show on the page. The new block went to the
        // handler above, which stores nothing, so there only the number of creations can be
        // checked.
        if (c.edit)
            EXPECT_TRUE(hasBlock(screen, "Congresso")) << "the stored edit shows";
        else
            EXPECT_EQ(*stored, 1);
        closeTopLevelsBut(&window());
    }
}

// A removal takes time to be answered, and until then the block is still drawn and can be tapped.
// Such a tap must not open a dialog for a block that is about to go.
TEST_F(AgendaBlocksTest, ATapOnABlockWhoseRemovalTravelsOpensNothing)
{
    AgendaScreen* screen = openOn(weekDay(6));
    // The answer is held for 3.5 seconds, long enough to tap the block and watch for a dialog
    // while the removal is under way.
    service().replace("DELETE", "/v1/agenda/time-blocks/1", FakeAnswer::empty().after(std::chrono::milliseconds(3500)));
    AppDialog* removal = askRemoval(screen, QString::fromUtf8("Curso de atualização"));
    ASSERT_TRUE(removal);
    ASSERT_TRUE(click(removal, "Remover"));
    // The tap only means something once the request is out, so the test waits for the service to
    // have it.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", "/v1/agenda/time-blocks/1").size() == 1; }));
    // The dialog that led to the removal has to be gone first, or it would be taken for a second
    // one.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<BlockTimeDialog>() == nullptr; }));
    ASSERT_TRUE(tapBlock(screen, QString::fromUtf8("Curso de atualização")));
    // Watches for 300 ms, well within the time the answer is held, so the removal is still open
    // when this wait ends.
    EXPECT_FALSE(waitUntil([] { return visibleDialog<BlockTimeDialog>() != nullptr; }, std::chrono::milliseconds(300)))
        << "the block being removed opens no second dialog";
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Bloqueio removido"); }));
    // The tap in between must not have started another removal of the same block.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/agenda/time-blocks/1").size(), 1u);
    closeTopLevelsBut(&window());
}
