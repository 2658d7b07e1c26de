// The rooms settings page and the room dialog, driven as a user would against the development service:
// list, search, switch a room on and off, delete, create and edit, and what a user without the write
// permission can do.

#include "core/api/error_texts.h"
#include "core/auth/auth_notifier.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/settings/models/room_icons.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/settings_screens.h"
#include "features/settings/widgets/room_config_dialog.h"
#include "features/settings/widgets/room_icon_picker_dialog.h"
#include "features/settings/widgets/rooms_settings_tab.h"

#include "card_list_driver.h"
#include "fake_service.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace oravela;
using namespace oravela::tests;
using Part = RecordCardDelegate::Part;

namespace {

// These tests act on the rooms list and the room dialog through clicks, keys and typed text, then
// compare the cards shown, the requests recorded by the fake service and, in some cases, its
// store. The page changes a status at once and corrects itself when the answer comes, so many
// tests check the moment right after a click and again after a wait. A refused change is rolled
// back or leaves the dialog open; a lost answer may hide a stored change, so the list is read
// again or the save is repeated under the same key. Dialogs that a test builds itself skip the
// list, and the test deletes them.
class RoomsTest : public ScreenTest
{
protected:
    // Settles on success or failure alike. Fake answers for the first load must be set before this
    // call.
    RoomsSettingsTab* openTab()
    {
        session();
        auto* tab = show(new RoomsSettingsTab(false));
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() != LoadStatus::loading; }));
        return tab;
    }

    // Reads the card model, so the names come in shown order and after the search filter.
    static QStringList shownNames(RoomsSettingsTab* tab)
    {
        QStringList names;
        const JsonRecordModel* model = tab->findChild<DataCardList*>(QStringLiteral("roomsCards"))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->record(row).value(u"name").toString());
        return names;
    }

    // Looks in the tab's loaded state, not in the cards, so it finds a room that the search hides.
    // An unknown name gives an empty object, whose "active" then reads as false.
    static QJsonObject room(RoomsSettingsTab* tab, const QString& name)
    {
        for (const QJsonObject& room : tab->state().value()->rooms) {
            if (room.value(u"name").toString() == name)
                return room;
        }
        return {};
    }

    // The last request with this method and path.
    std::optional<RecordedRequest> sent(const QByteArray& method, const QString& path) const
    {
        std::optional<RecordedRequest> last;
        // This helper is const, so the cast is what lets it call service(). It does nothing but
        // read the recorded requests.
        for (const RecordedRequest& request : const_cast<RoomsTest*>(this)->service().requests()) {
            if (request.method == method && request.path == path)
                last = request;
        }
        // Empty when no such request was made, which is how the tests state that nothing was sent.
        return last;
    }

    // A user of the demo clinic whose permission list lacks "settings.write".
    void becomeReadOnly() { changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } }); }
};

} // namespace

TEST_F(RoomsTest, ListsEveryRoomAndSearchesNamesAndUnits)
{
    RoomsSettingsTab* tab = openTab();
    EXPECT_EQ(tab->findChild<PageScaffold*>(QStringLiteral("roomsScaffold"))->status(), PageStatus::data);
    EXPECT_EQ(shownNames(tab),
        (QStringList { "Consultório 1", "Consultório 2", "Sala de estética", "Sala de medicação", "Teleconsulta" }));
    const std::optional<RecordedRequest> rooms = sent("GET", "/v1/settings/rooms");
    ASSERT_TRUE(rooms);
    EXPECT_FALSE(rooms->query.hasQueryItem("active")) << "inactive rooms come too";
    grabToPng(&window(), "rooms_tab");

    // "jardins" appears in no room name and matches by unit. "SALA" shows that case is ignored,
    // and "consultorio" without its accent finds nothing, so accents count.
    const struct
    {
        const char* query;
        QStringList names;
    } searches[] = {
        { "jardins", { "Sala de estética", "Teleconsulta" } },
        { "SALA", { "Sala de estética", "Sala de medicação" } },
        { "consultorio", {} },
        { "", { "Consultório 1", "Consultório 2", "Sala de estética", "Sala de medicação", "Teleconsulta" } },
    };
    for (const auto& search : searches) {
        retype(tab->findChild<QLineEdit*>(QStringLiteral("roomsSearch")), QString::fromLatin1(search.query));
        EXPECT_EQ(shownNames(tab), search.names) << search.query;
        // The message must go away again too: the last search is empty and brings all five rooms
        // back.
        EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("roomsNoMatch"))->isVisible(), search.names.isEmpty())
            << search.query;
    }
    // The badge counts every room, whatever the search shows.
    retype(tab->findChild<QLineEdit*>(QStringLiteral("roomsSearch")), QStringLiteral("consultorio"));
    const auto* badge = tab->findChild<CountBadge*>();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label(), u"5 salas");
}

TEST_F(RoomsTest, FallbackColourFollowsThePositionInTheShownList)
{
    RoomsSettingsTab* tab = openTab();
    // "Sala de medicação" has no colour of its own: fourth shown, then first after a search.
    const RecordCardContent content = tab->cardContent();
    const QJsonObject medication = room(tab, QStringLiteral("Sala de medicação"));
    // Positions count from 0, so the fourth card is position 3.
    EXPECT_EQ(content.circleColor(medication, 3).rgba(), 0xFFEC4899);
    EXPECT_EQ(content.circleColor(medication, 0).rgba(), 0xFF6366F1);
    // Position 0 would give 0xFF6366F1, but this room has a colour of its own and keeps it.
    EXPECT_EQ(content.circleColor(room(tab, QStringLiteral("Consultório 1")), 0).rgba(), 0xFF0F766E);
}

TEST_F(RoomsTest, TheStatusPillSwitchesAtOnceAndComesBackWhenTheServiceRefuses)
{
    RoomsSettingsTab* tab = openTab();
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::pill));
    // No event loop has run since the click, so this value can only come from the tab itself.
    EXPECT_FALSE(room(tab, QStringLiteral("Consultório 1")).value(u"active").toBool()) << "changed before the answer";
    ASSERT_TRUE(waitUntil([&] { return sent("PUT", "/v1/settings/rooms/201").has_value(); }));
    // A switch sends the one field it changes, so it cannot overwrite what someone else edited in
    // the room.
    EXPECT_EQ(sent("PUT", "/v1/settings/rooms/201")->json().toObject(), (QJsonObject { { "active", false } }));

    service().replace("PUT", "/v1/settings/rooms/202", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 1, Part::pill));
    EXPECT_FALSE(room(tab, QStringLiteral("Consultório 2")).value(u"active").toBool());
    // The value was seen as false on the line above, so becoming true again here is the rollback
    // and not the starting state.
    ASSERT_TRUE(waitUntil([&] { return room(tab, QStringLiteral("Consultório 2")).value(u"active").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao atualizar status: ")) << notices().last().toStdString();
}

TEST_F(RoomsTest, DeletingAsksFirstThenReloadsAndSaysSo)
{
    RoomsSettingsTab* tab = openTab();
    // Queues a "no" for the next confirmation, so the dialog is answered by the test and not by a
    // click.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(clickCardPart(
        *tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 4, Part::button, 0)); // from the right: delete
    // The condition never holds, so this simply lets 50 ms pass, enough for a deletion sent by
    // mistake to show up.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(sent("DELETE", "/v1/settings/rooms/205"));

    // No answer is queued this time, so the real question opens and its text can be checked.
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 4, Part::button, 0));
    auto* question = visibleDialog<AppDialog>();
    ASSERT_TRUE(question);
    const auto* message = question->findChild<QLabel*>(QStringLiteral("confirmMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(),
        u"Deseja excluir \"Teleconsulta\"?\n\nAgendamentos existentes com esta sala não serão alterados.");
    click(question, QStringLiteral("Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Sala excluída")); }));
    EXPECT_TRUE(sent("DELETE", "/v1/settings/rooms/205"));
    // The notice may come before the list has been read again, so the shorter list gets a wait of
    // its own.
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 4; }));
}

// A deletion whose answer was lost is said as unconfirmed, and the list read again shows the room gone.
TEST_F(RoomsTest, ADeletionWhoseAnswerIsLostShowsWhatTheServiceHolds)
{
    RoomsSettingsTab* tab = openTab();
    // With the realtime hub silent, as when it is not connected: the tab must read the list itself.
    devService().store().setChangeListener([](const QString&) {});
    // The service carries out the deletion and then drops the connection, so the client cannot
    // tell whether it happened.
    service().injectFault("DELETE", "/v1/settings/rooms/205", FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 4, Part::button, 0));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The room disappears because of the second read; the lost answer itself proves nothing either
    // way.
    EXPECT_TRUE(waitUntil([&] { return !shownNames(tab).contains(QStringLiteral("Teleconsulta")); }));
}

TEST_F(RoomsTest, WithoutTheWritePermissionNothingCanBeChanged)
{
    RoomsSettingsTab* tab = openTab();
    // The permission is taken away while the list is open, so the controls must react to the
    // change and not just to how the tab was built.
    becomeReadOnly();
    EXPECT_FALSE(tab->findChild<AppCreateButton*>(QStringLiteral("roomsCreateButton")));
    // An empty point means the part cannot be clicked. The pill may still be painted, which the
    // compact-window test checks by its colour.
    EXPECT_FALSE(cardPartPoint(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::pill))
        << "the pill is only a label";
    EXPECT_FALSE(cardPartPoint(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::button));
    EXPECT_FALSE(cardPartPoint(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::card));
    // Goes round the missing button and card click: opening the dialog must check the permission
    // itself.
    tab->openConfig(std::nullopt);
    EXPECT_FALSE(visibleDialog<RoomConfigDialog>());
    grabToPng(&window(), "rooms_tab_read_only");
}

// Below 600 px a manager's cards keep the switching pill, under the name, and lose their buttons; a reader's
// show no pill.
TEST_F(RoomsTest, OnACompactWindowTheButtonsLeaveAndAReaderSeesNoPill)
{
    RoomsSettingsTab* tab = openTab();
    resizeWindow(560, 700);
    settleLayouts();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("roomsCards"));
    const std::optional<QPoint> pill = cardPartPoint(*cards, 0, Part::pill);
    ASSERT_TRUE(pill);
    // In a wide card the pill stands beside the name; a point in the lower half shows that it has
    // moved to the second line.
    EXPECT_GT(pill->y(), RecordCardDelegate::cardHeight / 2) << "under the name, not beside it";
    EXPECT_FALSE(cardPartPoint(*cards, 0, Part::button));
    grabToPng(&window(), "rooms_tab_560");

    const QColor activeGreen(0xFF43A047);
    // Pills are painted by the delegate and are not widgets, so they are found by counting pixels
    // close to their green.
    EXPECT_GT(pixelsNear(cards->view()->viewport()->grab(), activeGreen), 20) << "the pills";

    becomeReadOnly();
    settleLayouts();
    // The card is still listed, so the missing green below means a missing pill and not an empty
    // list.
    EXPECT_TRUE(shownNames(tab).contains(QStringLiteral("Consultório 1")));
    EXPECT_LT(pixelsNear(cards->view()->viewport()->grab(), activeGreen), 5) << "no pill";
    // Width alone brings the pill back, while the user still lacks the write permission.
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_GT(pixelsNear(cards->view()->viewport()->grab(), activeGreen), 20) << "the pill is back as a label";
    grabToPng(&window(), "rooms_tab_read_only_560");
}

TEST_F(RoomsTest, AFirstLoadThatFailsShowsTheErrorAndRetries)
{
    session();
    bool failing = true;
    // The handler looks at the flag on each request, so clearing the flag later turns the same
    // address from failing to working.
    service().replace("GET", "/v1/settings/rooms", [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 503);
        return FakeAnswer::json(
            QJsonObject { { "rooms", QJsonArray { QJsonObject { { "id", 1 }, { "name", "Sala A" } } } } });
    });
    auto* tab = show(new RoomsSettingsTab(false));
    ASSERT_TRUE(waitUntil([tab] {
        return tab->findChild<PageScaffold*>(QStringLiteral("roomsScaffold"))->status() == PageStatus::error;
    }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar salas: "));
    grabToPng(&window(), "rooms_tab_error");

    failing = false;
    // Emits the scaffold's own signal, the path a press on its retry button is expected to take.
    Q_EMIT tab->findChild<PageScaffold*>(QStringLiteral("roomsScaffold"))->retryRequested();
    ASSERT_TRUE(waitUntil([tab] {
        return tab->findChild<PageScaffold*>(QStringLiteral("roomsScaffold"))->status() == PageStatus::data;
    }));
    // The list holds exactly what the second answer carried, so the retry really read again.
    EXPECT_EQ(shownNames(tab), QStringList { "Sala A" });
}

TEST_F(RoomsTest, EditingWaitsForTheMembersWhenTheyFailedToLoad)
{
    session();
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject {}, 500));
    auto* tab = show(new RoomsSettingsTab(false));
    // The rooms are shown although the members failed: a missing members list blocks editing, not
    // the page.
    ASSERT_TRUE(waitUntil([tab] {
        return tab->findChild<PageScaffold*>(QStringLiteral("roomsScaffold"))->status() == PageStatus::data;
    }));
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::card));
    // Checked right after the click, with the card itself still reacting: the refusal comes as a
    // notice instead of a dialog with an incomplete choice of people.
    EXPECT_FALSE(visibleDialog<RoomConfigDialog>());
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_TRUE(notices().last().startsWith(u"Não foi possível carregar os profissionais: "));
}

TEST_F(RoomsTest, SavingANewRoomSendsEveryKeyAndReloads)
{
    RoomsSettingsTab* tab = openTab();
    QTest::mouseClick(
        static_cast<QAbstractButton*>(tab->findChild<AppCreateButton*>(QStringLiteral("roomsCreateButton"))),
        Qt::LeftButton);
    RoomConfigDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RoomConfigDialog>()) != nullptr; }));
    EXPECT_FALSE(dialog->findChild<AppSelectField*>(QStringLiteral("roomUnit"))) << "outside the all-units scope";
    // A first save with no name must be stopped by the form, before any request.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    AppFieldFrame* nameFrame = fieldFrameOf(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")));
    ASSERT_TRUE(nameFrame);
    EXPECT_EQ(nameFrame->errorText(), u"Informe o nome da sala.");
    EXPECT_FALSE(sent("POST", "/v1/settings/rooms"));

    retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), QStringLiteral("Sala 9"));
    // Swatches are found in the order they were made, so index 2 is the third, expected below as
    // "#F97316".
    QTest::mouseClick(
        dialog->findChildren<ColorSwatchButton*>(QStringLiteral("roomColorSwatch")).at(2), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<RoomConfigDialog>(); }));
    const std::optional<RecordedRequest> created = sent("POST", "/v1/settings/rooms");
    ASSERT_TRUE(created);
    const QJsonObject body = created->json().toObject();
    // QJsonObject returns its keys sorted, so this list checks which keys are sent and says
    // nothing about their order in the form.
    EXPECT_EQ(body.keys(),
        (QStringList { "active", "capacity", "color", "icon", "name", "reminder_message", "responsible_user_id",
            "schedule", "unit_id" }));
    EXPECT_EQ(body.value("name"), "Sala 9");
    EXPECT_EQ(body.value("color"), "#F97316");
    EXPECT_EQ(body.value("icon"), "meeting_room");
    // No unit was asked for, so the body carries the user's current unit, as text.
    EXPECT_EQ(body.value("unit_id"), "10");
    // A missing key would read as undefined, for which isNull() is false. These two checks
    // therefore need an explicit null in the body.
    EXPECT_TRUE(body.value("responsible_user_id").isNull());
    EXPECT_TRUE(body.value("reminder_message").isNull());
    EXPECT_EQ(body.value("capacity"), 1);
    // The hours were not touched, so the five weekdays are the default of a new room.
    EXPECT_EQ(body.value("schedule").toObject().keys().size(), 5);
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).contains(QStringLiteral("Sala 9")); }));
}

// A new room whose answer was lost keeps the dialog open with the notice; left then, the list is read again and
// shows the room the service stored.
TEST_F(RoomsTest, ANewRoomWhoseAnswerIsLostIsListedOnceTheDialogIsLeft)
{
    RoomsSettingsTab* tab = openTab();
    // With the realtime hub silent, as when it is not connected: the tab must read the list itself.
    devService().store().setChangeListener([](const QString&) {});
    // The room is stored before the connection drops, so it exists even though the dialog has to
    // treat the save as unconfirmed.
    service().injectFault("POST", "/v1/settings/rooms", FakeFault { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(
        static_cast<QAbstractButton*>(tab->findChild<AppCreateButton*>(QStringLiteral("roomsCreateButton"))),
        Qt::LeftButton);
    RoomConfigDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RoomConfigDialog>()) != nullptr; }));
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), QStringLiteral("Sala 9"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // Closing here would take away what was typed and the chance to try again.
    ASSERT_TRUE(dialog->isVisible()) << "the dialog stays";
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<RoomConfigDialog>(); }));
    // Leaving by "Cancelar" normally means that nothing changed. After an unconfirmed save it must
    // still cause a fresh read, or the stored room would stay out of sight.
    EXPECT_TRUE(waitUntil([&] { return shownNames(tab).contains(QStringLiteral("Sala 9")); }));
}

TEST_F(RoomsTest, EditingKeepsWhatTheListsDoNotKnowAndNormalisesTheRest)
{
    session();
    RoomConfigInputs inputs;
    // Four values test the lists: the icon "dental" is not in the catalogue, the colour is in
    // lower case, and neither unit 99 nor member 42 is among the inputs below.
    inputs.existing = QJsonObject { { "id", 201 }, { "name", "Consultório 1" }, { "icon", "dental" },
        { "color", "#14b8a6" }, { "unit_id", "99" }, { "responsible_user_id", 42 }, { "capacity", 3 },
        { "reminder_message", "Olá" }, { "active", false } };
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Ana Souza" } } };
    inputs.units = { QJsonObject { { "id", 10 }, { "name", "Unidade Centro" } } };
    inputs.currentUnitId = QStringLiteral("10");
    // Built without the tab, so the inputs are exactly the ones above and nothing from the service
    // fills the gaps.
    auto* dialog = new RoomConfigDialog(&window(), inputs);
    dialog->show();
    QCoreApplication::processEvents();
    grabToPng(dialog, "room_dialog_edit");

    EXPECT_EQ(dialog->iconKey(), u"meeting_room");
    // "#14b8a6" still selects its swatch, so the stored colour is compared as a colour and not
    // letter by letter.
    EXPECT_TRUE(dialog->findChildren<ColorSwatchButton*>(QStringLiteral("roomColorSwatch")).last()->isChosen());
    EXPECT_FALSE(dialog->findChild<AppSwitch*>(QStringLiteral("roomActive"))->isChecked());
    // An emptied message must go out as null, not as an empty text.
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("roomMessage"))->clear();
    const QJsonObject payload = dialog->payload();
    EXPECT_EQ(payload.value("color"), "#14B8A6");
    EXPECT_EQ(payload.value("icon"), "meeting_room");
    // Swapping an unlisted unit for the first one listed would move the room on an unrelated edit.
    EXPECT_EQ(payload.value("unit_id"), "99") << "a unit the list misses is kept, not swapped";
    // The id keeps its number type, as the record had it.
    EXPECT_EQ(payload.value("responsible_user_id"), 42) << "a member the list misses is kept";
    EXPECT_EQ(payload.value("capacity"), 3);
    EXPECT_TRUE(payload.value("reminder_message").isNull());
    EXPECT_EQ(payload.value("active"), false);
    delete dialog;
}

TEST_F(RoomsTest, CapacityTakesOneToFiftyAndTwoDigitsAtMost)
{
    session();
    auto* dialog = new RoomConfigDialog(&window(), RoomConfigInputs {});
    dialog->show();
    AppFieldFrame* frame = fieldFrameOf(dialog->findChild<QLineEdit*>(QStringLiteral("roomCapacity")));
    ASSERT_TRUE(frame);
    // Covers both sides of each limit: 0 and 1, 50 and 51, plus the empty field, which is refused
    // and not read as 1.
    const struct
    {
        const char* typed;
        bool valid;
    } cases[] = { { "", false }, { "0", false }, { "51", false }, { "1", true }, { "50", true } };
    for (const auto& c : cases) {
        retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomCapacity")), QString::fromLatin1(c.typed));
        EXPECT_EQ(frame->validate(), c.valid) << c.typed;
        if (!c.valid) {
            EXPECT_EQ(frame->errorText(), u"Informe um número entre 1 e 50.") << c.typed;
        }
    }
    // The third digit is never taken: typing "123" leaves "12", so the length limit acts while
    // typing and the range check afterwards.
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomCapacity")), QStringLiteral("123"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("roomCapacity"))->text(), u"12");
    delete dialog;
}

TEST_F(RoomsTest, AFailedSaveKeepsTheDialogOpenWithEverythingTyped)
{
    session();
    RoomConfigInputs inputs;
    inputs.existing = QJsonObject { { "id", 202 }, { "name", "Consultório 2" }, { "active", true } };
    // The 150 ms delay leaves time to look at the dialog while the save is still under way.
    service().replace("PUT", "/v1/settings/rooms/202",
        FakeAnswer::json(QJsonObject { { "message", "Nome já usado." } }, 422).after(std::chrono::milliseconds(150)));
    auto* dialog = new RoomConfigDialog(&window(), inputs);
    dialog->show();
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), QStringLiteral("Sala nova"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("roomSave"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("roomCancel"))->isEnabled());
    // reject() is also what Escape calls on a QDialog, so this covers leaving without the cancel
    // button.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "no leaving while saving";
    // The save button becomes active again when the answer has been handled, which marks the point
    // from which the final state can be read.
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<QPushButton*>(QStringLiteral("roomSave"))->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("roomName"))->text(), u"Sala nova");
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao salvar sala: ")) << notices().last().toStdString();
    delete dialog;
}

// The room goes out as it stood at "Salvar": what is typed or switched while it travels would be closed away
// unsent, so the form takes nothing until the service answered.
TEST_F(RoomsTest, TheRoomFormTakesNoEditsWhileItIsSaving)
{
    using namespace std::chrono_literals;
    session();
    RoomConfigInputs inputs;
    inputs.existing = QJsonObject { { "id", 202 }, { "name", "Consultório 2" }, { "active", true } };
    // Three seconds keep the save travelling while the test types into the form.
    service().injectFault("PUT", "/v1/settings/rooms/202", { FakeFault::Kind::late, 3000ms });
    auto* dialog = new RoomConfigDialog(&window(), inputs);
    dialog->show();
    // A change to send: an untouched room writes nothing.
    QTest::mouseClick(dialog->findChild<AppSwitch*>(QStringLiteral("roomActive")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    // Typing starts after the request has left, so the edits below could no longer be part of it.
    ASSERT_TRUE(waitUntil([&] { return sent("PUT", "/v1/settings/rooms/202").has_value(); }));

    // type() is used here and not retype(): accepted input would leave "Consultório 2 nova", or at
    // least change the text.
    type(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), QStringLiteral(" nova"));
    type(dialog->findChild<QPlainTextEdit*>(QStringLiteral("roomMessage")), QStringLiteral("Olá"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("roomName"))->text().toStdString(), "Consultório 2");
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("roomMessage"))->toPlainText().isEmpty());
    // Text fields are checked by typing into them; these other controls are checked by their
    // enabled state.
    for (const char* key : { "roomActive", "roomCapacity", "roomIconChip", "roomScheduleTab" }) {
        auto* control = dialog->findChild<QWidget*>(QString::fromLatin1(key));
        ASSERT_TRUE(control) << key;
        EXPECT_FALSE(control->isEnabled()) << key;
    }

    // The dialog may delete itself once it closes. The guarded pointer then becomes null, so the
    // wait can end on either outcome, and deleting a null pointer does nothing.
    QPointer<RoomConfigDialog> alive(dialog);
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
    delete alive.data();
}

TEST_F(RoomsTest, ClosingTheDialogMidSaveShowsNothingLater)
{
    session();
    RoomConfigInputs inputs;
    inputs.existing = QJsonObject { { "id", 202 }, { "name", "Consultório 2" } };
    // The refusal arrives after 100 ms, later than the deletion of the dialog below.
    service().replace("PUT", "/v1/settings/rooms/202",
        FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500).after(std::chrono::milliseconds(100)));
    auto* dialog = new RoomConfigDialog(&window(), inputs);
    dialog->show();
    // A change to send: an untouched room writes nothing.
    QTest::mouseClick(dialog->findChild<AppSwitch*>(QStringLiteral("roomActive")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent("PUT", "/v1/settings/rooms/202").has_value(); }));
    // Destroys the dialog with its request still open, so the code that handles the answer must
    // not touch the dialog any more.
    delete dialog;
    // 250 ms is well past the delayed answer, so a late notice would have appeared by the check
    // below.
    waitUntil([] { return false; }, std::chrono::milliseconds(250));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(RoomsTest, TheIconPickerMarksTheCurrentIconAndAnswersTheTileClicked)
{
    session();
    auto* dialog = new RoomConfigDialog(&window(), RoomConfigInputs {});
    dialog->show();
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("roomIconChip")), Qt::LeftButton);
    RoomIconPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<RoomIconPickerDialog>()) != nullptr; }));
    ASSERT_EQ(roomIconOptions().size(), 20);
    // Each tile carries its icon key as object name, which is also how the click below finds
    // "biotech".
    for (const RoomIconOption& option : roomIconOptions())
        EXPECT_TRUE(picker->findChild<QAbstractButton*>(option.key)) << option.key.toStdString();
    grabToPng(picker, "room_icon_picker");
    QTest::mouseClick(picker->findChild<QAbstractButton*>(QStringLiteral("biotech")), Qt::LeftButton);
    // The choice reaches the dialog after the picker has answered, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return dialog->iconKey() == u"biotech"; }));

    // An empty answer stands for a picker closed without a choice.
    answers().answerNext(RoomIconPickerDialog::dialogKey, std::nullopt);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("roomIconChip")), Qt::LeftButton);
    // Time for a wrong reset to happen. Checking at once could pass before the answer was handled.
    waitUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(dialog->iconKey(), u"biotech") << "closing the picker changes nothing";
    delete dialog;
}

TEST_F(RoomsTest, TheAllUnitsScopeAsksForTheUnit)
{
    session();
    // This scope covers several units, so the user's own unit no longer settles where the room
    // belongs.
    changeUser({ { "unit_scope", "all" } });
    RoomConfigInputs inputs;
    inputs.units = { QJsonObject { { "id", 10 }, { "name", "Unidade Centro" } } };
    auto* dialog = new RoomConfigDialog(&window(), inputs);
    dialog->show();
    ASSERT_TRUE(dialog->findChild<AppSelectField*>(QStringLiteral("roomUnit")));
    // The single unit in the list is not chosen for the user, so the choice stays a deliberate
    // one.
    EXPECT_EQ(dialog->findChild<AppSelectField*>(QStringLiteral("roomUnit"))->value().toString(), u"")
        << "no current unit: none chosen";
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), QStringLiteral("Sala X"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<AppSelectField*>(QStringLiteral("roomUnit"))->frame()->errorText(),
        u"Selecione a clínica da sala.");
    // The name is filled in, so the missing unit alone held the save back.
    EXPECT_FALSE(sent("POST", "/v1/settings/rooms"));

    ASSERT_TRUE(
        chooseOption(dialog->findChild<AppSelectField*>(QStringLiteral("roomUnit")), QStringLiteral("Unidade Centro")));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/settings/rooms").has_value(); }));
    // The list gives the id as the number 10, and the body sends it as the text "10".
    EXPECT_EQ(sent("POST", "/v1/settings/rooms")->json().toObject().value("unit_id"), "10");
    delete dialog;
}

TEST_F(RoomsTest, TheSettingsPageShowsTheRoomsTab)
{
    session();
    // The tabs come from the same registration function and not from a list made for the test, so
    // a rooms tab that is not registered fails here.
    auto tabs = std::make_shared<SettingsTabRegistry>();
    addOwnSettingsTabs(*tabs);
    SettingsRouteInputs inputs;
    // The tab is chosen by its name in the route.
    inputs.tab = QStringLiteral("salas");
    auto* screen = show(new SettingsScreen(inputs, tabs));
    EXPECT_TRUE(
        waitUntil([screen] { return screen->findChild<RoomsSettingsTab*>(QStringLiteral("roomsSettingsTab")); }));
}

TEST_F(RoomsTest, AChangeSignalOfTheClinicReloadsTheList)
{
    RoomsSettingsTab* tab = openTab();
    // The change below is announced over the web socket. Made before the connection stands, it
    // could go unheard and the list would never reload.
    ASSERT_TRUE(waitUntil([this] { return service().webSocketCount() == 1; }));
    const std::size_t loads = service().requestsTo("GET", "/v1/settings/rooms").size();
    // Written straight into the store, so no request or state of this tab can be what updates the
    // list.
    devService().store().create(
        "rooms", QJsonObject { { "name", "Sala criada em outro computador" }, { "active", true } });
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).contains("Sala criada em outro computador"); }));
    // One change costs one read: a second reload for the same signal would raise the count to two
    // more.
    EXPECT_EQ(service().requestsTo("GET", "/v1/settings/rooms").size(), loads + 1);
}

TEST_F(RoomsTest, TheCardChosenWithTheKeyboardStaysThroughChangeSignalsOfTheClinic)
{
    RoomsSettingsTab* tab = openTab();
    ASSERT_TRUE(waitUntil([this] { return service().webSocketCount() == 1; }));
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("roomsCards"));
    QListView* view = cards->view();
    // Goes through the view's current index, so it reports the card the keyboard is on and not
    // merely a row number.
    const auto currentName = [view] {
        const QJsonObject room = view->currentIndex().data(JsonRecordModel::RecordRole).toJsonObject();
        return room.value(u"name").toString().toStdString();
    };
    view->setFocus(Qt::TabFocusReason);
    // Home goes to row 0 and two steps down reach row 2, the third name in the list.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(currentName(), "Sala de estética");

    const struct
    {
        const char* name;
        std::function<void()> change;
        QString shown;
    } cases[] = {
        { "a change elsewhere in the clinic", [this] { service().sendFrame(QStringLiteral("mudou")); },
            QStringLiteral("Consultório 2") },
        { "another room renamed",
            [this] {
                // The new name still stands in second place, so row 1 changes its text while the
                // chosen card stays at row 2.
                devService().store().update("rooms", "202", { { "name", "Consultório azul" } });
            },
            QStringLiteral("Consultório azul") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t loads = service().requestsTo("GET", "/v1/settings/rooms").size();
        c.change();
        // The request count rises before its answer is in the list, so the state must be ready
        // again as well.
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("GET", "/v1/settings/rooms").size() > loads
                && tab->state().status() == LoadStatus::ready;
        }));
        EXPECT_EQ(shownNames(tab).at(1), c.shown);
        EXPECT_EQ(currentName(), "Sala de estética");
    }
    // The key must open the card that is marked, which shows that the view and the tab agree on
    // the room after both reloads.
    QTest::keyClick(view, Qt::Key_Return);
    RoomConfigDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RoomConfigDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("roomName"))->text(), u"Sala de estética");
}

// A new room whose answer was lost: the dialog stays, says the result is unconfirmed and offers another try,
// which goes under the same key; the service holds one room, whether the try comes from the notice or the
// button.
TEST_F(RoomsTest, ASaveWhoseAnswerWasLostIsTriedAgainWithoutASecondRoom)
{
    // The words every dialog uses, without the "Erro ao salvar sala" of a failure.
    const QString unconfirmed = ErrorTexts::unconfirmedSave;
    struct Case
    {
        const char* name;
        FakeFault::Kind fault;
        bool fromNotice;
    };
    const Case cases[] = {
        { "connection closed, again from the notice", FakeFault::Kind::dropAfterWork, true },
        { "JSON cut, again from the button", FakeFault::Kind::truncatedJson, false },
    };
    RoomsSettingsTab* tab = openTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a room name of its own: "connection close" for the first, cut at 16
        // characters, and "JSON cut, again" for the second, whose final space is trimmed.
        const QString name = QString::fromUtf8(c.name).left(16).trimmed();
        QTest::mouseClick(
            static_cast<QAbstractButton*>(tab->findChild<AppCreateButton*>(QStringLiteral("roomsCreateButton"))),
            Qt::LeftButton);
        RoomConfigDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RoomConfigDialog>()) != nullptr; }));
        retype(dialog->findChild<QLineEdit*>(QStringLiteral("roomName")), name);
        // Requests from the earlier case stay on record, so this case counts from here.
        const size_t before = service().requestsTo("POST", "/v1/settings/rooms").size();
        service().injectFault("POST", "/v1/settings/rooms", { c.fault });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
        // The button is also enabled before the save, so the new request must be seen first.
        // Enabled after that means the lost answer has been handled.
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("POST", "/v1/settings/rooms").size() > before
                && dialog->findChild<QPushButton*>(QStringLiteral("roomSave"))->isEnabled();
        }));
        EXPECT_EQ(notices().last(), unconfirmed);
        // A warning and not an error, since the room may well have been saved.
        EXPECT_EQ(noticeTypeOf(window(), unconfirmed), AppNoticeType::warning);
        EXPECT_TRUE(dialog->isVisible());
        if (c.fromNotice) {
            AppOverlay* overlay = AppOverlay::rootOf(dialog);
            ASSERT_NE(overlay, nullptr);
            std::function<void()> action;
            // The same message may remain from an earlier moment, so the text and the action label
            // both have to match. The action is copied out and called after the loop.
            for (const AppNoticeHost::Notice& notice : AppNoticeHost::of(*overlay).notices()) {
                if (notice.message == unconfirmed && notice.actionLabel == u"Tentar de novo")
                    action = notice.onAction;
            }
            ASSERT_TRUE(action);
            action();
        } else {
            // The plain button must repeat the same attempt, not start a new one.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("roomSave")), Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return !visibleDialog<RoomConfigDialog>(); }));
        const std::vector<RecordedRequest> posts = service().requestsTo("POST", "/v1/settings/rooms");
        ASSERT_EQ(posts.size(), before + 2);
        // The equal key is what lets the service recognise the second request as the first one
        // repeated. With a new key it would have stored a second room.
        EXPECT_EQ(posts[before].header("Idempotency-Key"), posts[before + 1].header("Idempotency-Key"));
        // Counted in the store and not in the list, where a duplicate could be missed before a
        // reload.
        int stored = 0;
        for (const QJsonValue& room : devService().store().all("rooms"))
            stored += room.toObject().value(u"name").toString() == name ? 1 : 0;
        EXPECT_EQ(stored, 1);
    }
}

// A status switch whose answer was lost may be stored: the list asks the service again instead of rolling back.
TEST_F(RoomsTest, AStatusSwitchWhoseAnswerWasLostReloadsInsteadOfRollingBack)
{
    RoomsSettingsTab* tab = openTab();
    const size_t loads = service().requestsTo("GET", "/v1/settings/rooms").size();
    // The switch is carried out and then the answer is dropped, so the service already holds the
    // new value.
    service().injectFault("PUT", "/v1/settings/rooms/201", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickCardPart(*tab->findChild<DataCardList*>(QStringLiteral("roomsCards")), 0, Part::pill));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Não foi possível confirmar a alteração; a lista mostra de novo o que está salvo.");
    // The reload is the evidence that the tab asked again; keeping the shown value without asking
    // would pass the last check as well.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/settings/rooms").size() > loads; }));
    ASSERT_TRUE(waitUntil([&] { return tab->state().status() == LoadStatus::ready; }));
    // Rolling back would have shown the room as active while the service holds it as inactive.
    EXPECT_FALSE(devService().store().find("rooms", "201")->value(u"active").toBool());
    EXPECT_FALSE(room(tab, QStringLiteral("Consultório 1")).value(u"active").toBool());
}

TEST_F(RoomsTest, ASecondClickOnAPillWhileItsChangeTravelsSendsNothing)
{
    RoomsSettingsTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("roomsCards"));
    service().replace("PUT", "/v1/settings/rooms/201", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // A double click: the second press lands before the service answered the first.
    ASSERT_TRUE(clickCardPart(*cards, 0, Part::pill));
    // Had this press counted, the pill would be back at active and a second request on its way.
    ASSERT_TRUE(clickCardPart(*cards, 0, Part::pill));
    EXPECT_FALSE(room(tab, QStringLiteral("Consultório 1")).value(u"active").toBool());
    // The wait also marks the moment when the first change is over, which the count below relies
    // on.
    ASSERT_TRUE(waitUntil([&] { return room(tab, QStringLiteral("Consultório 1")).value(u"active").toBool(); }))
        << "the refusal puts the pill back";
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/rooms/201").size(), 1u);

    // Answered, the pill switches again.
    const int before = newestNotice();
    ASSERT_TRUE(clickCardPart(*cards, 0, Part::pill));
    EXPECT_FALSE(room(tab, QStringLiteral("Consultório 1")).value(u"active").toBool());
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
    // The block must end with the answer, even a refused one: one request before and one now make
    // two.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/rooms/201").size(), 2u);
}
