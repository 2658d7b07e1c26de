// The allowed punch places at "/ponto/configuracoes" as a manager uses them: a place added by tapping the
// map, one edited by typing its coordinates (a refused save keeps the dialog and every value), one removed
// after the question, and the limit of fifty places.

#include "core/diagnostics/error_message.h"
#include "core/geo/geo_facility.h"
#include "core/state/notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/page/empty_state.h"
#include "features/time_clock/screens/time_clock_settings_screen.h"
#include "features/time_clock/widgets/map_canvas.h"
#include "features/time_clock/widgets/map_tile_loader.h"
#include "features/time_clock/widgets/time_clock_location_dialog.h"
#include "features/time_clock/widgets/time_clock_location_map.h"
#include "features/time_clock/widgets/time_clock_location_settings.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A device that gives its position only when the test lets it.
class HeldGeo final : public GeoFacility
{
public:
    // Wakes a request already waiting in currentPosition(). The signal is not remembered, so a
    // call made before the request waits is lost; the test therefore waits for `asked` to rise
    // first.
    void give() { m_hold->release(); }
    GeoPermission checkPermission() override { return GeoPermission::whileInUse; }
    QCoro::Task<GeoPermission> requestPermission() override { co_return checkPermission(); }
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy, std::chrono::milliseconds) override
    {
        // Counted before the wait. The coroutine runs on to its suspension without going back to
        // the event loop, so whoever polls the count from that loop and sees it rise knows the
        // request is already waiting for give().
        ++asked;
        const QPointer<Hold> hold(m_hold.get());
        co_await qCoro(hold.data(), &Notifier::changed);
        // Each request gets the same position. Shown with six decimals it reads -23.561200 and
        // -46.656600, the texts the test compares with.
        co_return GeoPosition { -23.5612, -46.6566 };
    }
    // With no earlier position on offer, this device cannot fill the fields before give() is
    // called.
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }

    int asked = 0;

private:
    class Hold : public Notifier
    {
    public:
        void release() { notifyChanged(); }
    };
    std::unique_ptr<Hold> m_hold = std::make_unique<Hold>();
};

class LocationSettingsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
    }

    // Shows the page and returns once its list has either loaded or failed, so the failed load can
    // use it too. A wait that runs out is only an EXPECT: the test is marked failed but still gets
    // the section and goes on.
    TimeClockLocationSettings* open()
    {
        auto* screen = show(new TimeClockSettingsScreen);
        TimeClockLocationSettings* section = screen->locations();
        EXPECT_TRUE(
            waitUntil([section] { return section->state().hasValue() || !section->state().error().isEmpty(); }));
        return section;
    }

    // A place without a name gives an empty string instead of being skipped, so an index in the
    // result is the index of the place.
    static QStringList names(const JsonList& places)
    {
        QStringList shown;
        for (const QJsonObject& place : places)
            shown.append(place.value("name").toString());
        return shown;
    }

    // Returns null when no dialog shows up in time, because the result of the wait is not checked
    // here. Callers assert on the pointer before using it.
    static TimeClockLocationDialog* openDialog()
    {
        TimeClockLocationDialog* dialog = nullptr;
        waitUntil([&dialog] { return (dialog = visibleDialog<TimeClockLocationDialog>()) != nullptr; });
        return dialog;
    }

    // Reads the record anew at each call: the sent saves in order, refused and dropped ones
    // included. front() is thus the test's first save and back() its latest.
    std::vector<RecordedRequest> saves() { return service().requestsTo("PUT", "/v1/time-clock/locations"); }
};

} // namespace

TEST_F(LocationSettingsTest, APlaceIsAddedByTappingTheMap)
{
    TimeClockLocationSettings* section = open();
    EXPECT_EQ(names(section->locations()), (QStringList { "Unidade Centro", "Unidade Jardins" }));
    EXPECT_TRUE(shows(section, "Raio permitido: 150 m"));
    section->createButton()->click();
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->map()->camera().zoom, 3) << "no pin yet: Brazil";
    EXPECT_EQ(dialog->map()->camera().centre, TimeClockLocationMap::brazilCentre);
    EXPECT_EQ(dialog->radiusField()->text(), u"100");

    // Saving the untouched form marks the name and the coordinates in one go and is stopped in the
    // dialog, before any request.
    click(dialog, "Salvar local");
    EXPECT_EQ(fieldFrameOf(dialog->nameField())->errorText(), u"Informe o nome do local.");
    EXPECT_EQ(fieldFrameOf(dialog->latitudeField())->errorText(), u"Escolha no mapa ou informe latitude de -90 a 90.");
    EXPECT_TRUE(saves().empty());

    type(dialog->nameField(), "Clínica Moema");
    type(dialog->addressField(), "   ");
    // The canvas must have its final size before its middle is taken, or the click and the
    // expected coordinates would rest on an old size.
    settleLayouts();
    MapCanvas* canvas = dialog->map()->canvas();
    const QPoint middle = canvas->rect().center();
    // Read before the click: the click moves the camera from zoom 3 to 16, and which place lies
    // under a pixel depends on the camera.
    const TimeClockPoint tapped = canvas->pointAt(middle);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
    EXPECT_EQ(dialog->latitudeField()->text(), QString::number(tapped.latitude, 'f', 6));
    EXPECT_EQ(dialog->map()->camera().zoom, 16) << "the first tap brings the camera to the pin";
    // Five metres may be typed but not saved. Meanwhile the map draws ten: the circle's pixels
    // times the metres per pixel at this latitude and zoom must come back to 10, within a
    // centimetre.
    retype(dialog->radiusField(), "5");
    EXPECT_NEAR(
        dialog->map()->canvas()->radiusPixels() * mapMetresPerPixel(tapped.latitude, dialog->map()->camera().zoom), 10,
        0.01)
        << "a radius under ten draws the smallest circle";
    click(dialog, "Salvar local");
    EXPECT_EQ(fieldFrameOf(dialog->radiusField())->errorText(), u"Informe de 10 a 5.000 metros.");
    retype(dialog->radiusField(), "250");
    grabToPng(dialog, "time_clock_location_dialog");
    click(dialog, "Salvar local");
    // The old pointer is only compared, never followed, since the dialog may already be gone once
    // it has closed.
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<TimeClockLocationDialog>() != dialog; }));

    // Exactly one request: the two attempts stopped by the field checks sent nothing.
    ASSERT_EQ(saves().size(), 1u);
    const QJsonArray sent = saves().front().json().toObject().value("locations").toArray();
    // A save carries the whole list, so the two places already there travel with the new one,
    // which comes last.
    ASSERT_EQ(sent.size(), 3);
    const QJsonObject added = sent.last().toObject();
    // QJsonObject gives its keys sorted, so the expected list is alphabetical and not in the order
    // of the form.
    EXPECT_EQ(added.keys(), (QStringList { "address", "id", "latitude", "longitude", "name", "radius_meters" }));
    EXPECT_TRUE(added.value("address").isNull()) << "a blank address is no address";
    EXPECT_EQ(added.value("radius_meters"), 250);
    EXPECT_EQ(added.value("id").toString().size(), 36) << "a new id made on this computer";
    ASSERT_TRUE(waitUntil([section] { return section->locations().size() == 3; }));
    EXPECT_TRUE(waitUntil([this] { return noticesOn(window()).contains("Local de ponto salvo."); }));
}

// The device's position fills the coordinates, unless the user put the pin somewhere while it was asked.
TEST_F(LocationSettingsTest, TheDevicePositionNeverReplacesAPinSetMeanwhile)
{
    // Stays null until the scope builds the facility, hence the null checks below.
    HeldGeo* geo = nullptr;
    scope().overrideWith(geoFacilityProvider, [&geo](ProviderScope&) {
        auto held = std::make_unique<HeldGeo>();
        // The plain pointer is taken before ownership moves to the scope. Moving the unique_ptr
        // leaves the object where it is, so the pointer stays good for as long as the scope keeps
        // the facility.
        geo = held.get();
        return std::unique_ptr<GeoFacility>(std::move(held));
    });
    TimeClockLocationSettings* section = open();
    // Both rounds use the same page and the same device but a new dialog each time, so nothing
    // typed in one round reaches the next.
    for (const bool pinned : { false, true }) {
        SCOPED_TRACE(pinned ? "pin set meanwhile" : "untouched");
        section->createButton()->click();
        TimeClockLocationDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        // The device's count runs on across the rounds. Comparing with the value before the click
        // keeps the second round from taking the first round's request for its own.
        const int before = geo ? geo->asked : 0;
        ASSERT_TRUE(click(dialog, "Usar minha localização"));
        ASSERT_TRUE(waitUntil([&] { return geo && geo->asked > before; }));
        // Found by object name, because its label changes while the position is being asked and is
        // what the test watches.
        auto* locate = findNamed<QPushButton>(dialog, QStringLiteral("timeClockLocationLocate"));
        ASSERT_TRUE(locate);
        EXPECT_EQ(locate->text(), u"Buscando localização...");
        if (pinned)
            retype(dialog->latitudeField(), "-22.906847");
        // Given only after the latitude was typed, so the position arrives at a form the user has
        // already changed.
        geo->give();
        // The label comes back when the request is over; reading the fields earlier could pass
        // merely because the answer had not arrived.
        ASSERT_TRUE(waitUntil([&] { return locate->text() == u"Usar minha localização"; }));
        // One typed coordinate is enough to hold the position back. With only the latitude typed,
        // the longitude must stay empty: filling in -46.656600 would join halves of two different
        // places.
        EXPECT_EQ(dialog->latitudeField()->text(), pinned ? u"-22.906847" : u"-23.561200");
        EXPECT_EQ(dialog->longitudeField()->text(), pinned ? u"" : u"-46.656600");
        ASSERT_TRUE(click(dialog, "Cancelar"));
        // The dialog must be gone before the next round, or openDialog() could return this one
        // again.
        ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<TimeClockLocationDialog>() != dialog; }));
    }
}

TEST_F(LocationSettingsTest, ARefusedSaveKeepsTheDialogAndEverythingTyped)
{
    // A place the service gave with keys of its own goes back as it came.
    devService().store().update("time_clock_locations", "loc-jardins", { { "created_by", 1 } });
    TimeClockLocationSettings* section = open();
    // Every listed place has a button with this label; the click reaches the first one, as the
    // name checked below shows.
    click(section, "Editar local");
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->map()->camera().centre.latitude > -23.6, true);
    EXPECT_EQ(dialog->nameField()->text(), u"Unidade Centro");
    // The name of the other place, which makes the service refuse the save.
    retype(dialog->nameField(), "Unidade Jardins");
    // A decimal comma is accepted: the field keeps "-23,5600" as typed, while the request carries
    // the number -23.56.
    retype(dialog->latitudeField(), "-23,5600");
    click(dialog, "Salvar local");
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->saveError().isEmpty(); }));
    EXPECT_EQ(dialog->saveError(), u"Já existe um local chamado “Unidade Jardins”.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->latitudeField()->text(), u"-23,5600");
    const QJsonArray first = saves().front().json().toObject().value("locations").toArray();
    EXPECT_EQ(first.at(0).toObject().value("latitude").toDouble(), -23.56);
    EXPECT_EQ(first.at(1).toObject().value("created_by"), 1) << "the other place travels back whole";
    // The key belongs to the other place alone and must not spread to the edited one.
    EXPECT_FALSE(first.at(0).toObject().contains("created_by"));

    // The same dialog is corrected and sent again, so the record now holds two saves, and the
    // place keeps its id under the new name.
    retype(dialog->nameField(), "Unidade Paulista");
    click(dialog, "Salvar local");
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<TimeClockLocationDialog>() != dialog; }));
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(saves().back().json().toObject().value("locations").toArray().at(0).toObject().value("id"), "loc-centro");
    ASSERT_TRUE(
        waitUntil([section] { return section->locations().first().value("name").toString() == u"Unidade Paulista"; }));
}

TEST_F(LocationSettingsTest, APlaceSavedAfterThePageClosedKeepsTheOtherPlaces)
{
    // open() is not used here, because the test needs the screen itself in order to delete it.
    auto* screen = show(new TimeClockSettingsScreen);
    TimeClockLocationSettings* section = screen->locations();
    ASSERT_TRUE(waitUntil([section] { return section->locations().size() == 2; }));
    click(section, "Editar local");
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // From here on `section` must not be touched. The dialog outlives the page, and its save has
    // to work without the list the page was showing.
    delete screen;
    retype(dialog->nameField(), "Unidade Paulista");
    click(dialog, "Salvar local");
    ASSERT_TRUE(waitUntil([this] { return saves().size() == 1; }));
    const QJsonArray sent = saves().front().json().toObject().value("locations").toArray();
    ASSERT_EQ(sent.size(), 2) << "the whole set is replaced: the other place must go with it";
    EXPECT_EQ(sent.at(0).toObject().value("name"), "Unidade Paulista");
    EXPECT_EQ(sent.at(1).toObject().value("id"), "loc-jardins");
}

// A place whose save answer was lost may be stored: said as unknown in the dialog, and once the dialog is
// left the list is read again, without telling it saved.
TEST_F(LocationSettingsTest, APlaceLeftAfterALostAnswerIsReadAgain)
{
    TimeClockLocationSettings* section = open();
    click(section, "Editar local");
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    retype(dialog->nameField(), "Unidade Paulista");
    // The service stores the change and then drops the answer, so the dialog cannot tell whether
    // the save took place.
    service().injectFault("PUT", "/v1/time-clock/locations", { FakeFault::Kind::dropAfterWork });
    // Taken before the save, so that the read made after leaving the dialog can be told from the
    // one that filled the page.
    const std::size_t loads = service().requestsTo("GET", "/v1/time-clock/locations").size();
    click(dialog, "Salvar local");
    ASSERT_TRUE(waitUntil([dialog] { return dialog->saveError() == ErrorTexts::unconfirmedSave; }))
        << dialog->saveError().toStdString();
    EXPECT_EQ(names(section->locations()).first(), u"Unidade Centro") << "nothing told stored yet";
    EXPECT_EQ(dialog->nameField()->text(), u"Unidade Paulista");
    // The button is looked up at each poll and must be enabled again, since it is disabled while a
    // save is running.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }));
    click(dialog, "Cancelar");
    // Both conditions are needed: a new read was sent, and its result is on the page. value(0)
    // gives an empty string for an empty list, where first() must not be called.
    ASSERT_TRUE(waitUntil([section, this, loads] {
        return service().requestsTo("GET", "/v1/time-clock/locations").size() > loads
            && names(section->locations()).value(0) == u"Unidade Paulista";
    })) << "the place the service stored is listed";
    EXPECT_FALSE(noticesOn(window()).contains("Local de ponto salvo."));
}

TEST_F(LocationSettingsTest, WhileSavingTheButtonSaysSoAndNothingCanBeChanged)
{
    // An answer that never comes keeps the dialog in its saving state for as long as the test
    // looks at it.
    FakeAnswer held;
    held.hang = true;
    service().replace("PUT", QStringLiteral("/v1/time-clock/locations"), held);
    TimeClockLocationSettings* section = open();
    click(section, "Editar local");
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "Salvar local");
    // Once the request has reached the service, the save is surely under way and the widgets can
    // be checked.
    ASSERT_TRUE(waitUntil([this] { return saves().size() == 1; }));
    QAbstractButton* saving = button(dialog, "Salvando...");
    ASSERT_TRUE(saving) << "the save button says it is saving";
    EXPECT_FALSE(saving->isEnabled());
    for (QWidget* field :
        { static_cast<QWidget*>(dialog->nameField()), static_cast<QWidget*>(dialog->latitudeField()) })
        EXPECT_FALSE(field->isEnabled());
    // Leaving is blocked too, so the dialog cannot be cancelled while the outcome of the save is
    // still open.
    QAbstractButton* cancel = button(dialog, "Cancelar");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->isEnabled());
    grabToPng(dialog, "time_clock_location_saving");
}

TEST_F(LocationSettingsTest, APlaceIsRemovedOnlyWhenConfirmed)
{
    TimeClockLocationSettings* section = open();
    // The answer is set before the click, so that it is ready when the question is asked.
    answers().answerNext(confirmDialogKey, false);
    click(section, "Remover local");
    // With no request to wait for, the test lets pending work settle before it checks that nothing
    // was sent.
    settleLayouts();
    EXPECT_TRUE(saves().empty()) << "a dismissed question sends nothing";

    answers().answerNext(confirmDialogKey, true);
    click(section, "Remover local");
    ASSERT_TRUE(waitUntil([section] { return section->locations().size() == 1; }));
    EXPECT_EQ(names(section->locations()), (QStringList { "Unidade Jardins" }));
    EXPECT_TRUE(noticesOn(window()).contains("Local de ponto removido."));

    // The service's own message must reach the user word for word, and the place stays listed
    // because it leaves the page only after a successful save.
    service().replace("PUT", "/v1/time-clock/locations",
        FakeAnswer::json(QJsonObject { { "message", "Locais bloqueados pela matriz." } }, 403));
    answers().answerNext(confirmDialogKey, true);
    click(section, "Remover local");
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains("Locais bloqueados pela matriz."); }));
    EXPECT_EQ(names(section->locations()), (QStringList { "Unidade Jardins" })) << "nothing removed on screen";

    // Lost before the service did anything, the removal asked again goes under the lost send's key.
    auto calls = std::make_shared<int>(0);
    service().replace("PUT", "/v1/time-clock/locations", [calls](const RecordedRequest& request) {
        // The first request is lost; the second is answered with the very list it sent, which is
        // empty because the last place was removed.
        return ++*calls == 1
            ? FakeAnswer::dropped()
            : FakeAnswer::json(QJsonObject { { "locations", request.json().toObject()["locations"] } });
    });
    for (int press = 1; press <= 2; ++press) {
        // The next press must wait until the lost send has ended and the place is still listed,
        // otherwise there would be no usable button to click.
        ASSERT_TRUE(waitUntil([section] { return !section->isSaving() && section->locations().size() == 1; }));
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(click(section, "Remover local"));
        ASSERT_TRUE(waitUntil([&] { return *calls == press; }));
    }
    ASSERT_TRUE(waitUntil([section] { return section->locations().isEmpty(); }));
    // Four saves were sent: the confirmed removal, the refused one, the lost one and its repeat.
    // Counted from the end, size - 3 is the refused one, size - 2 the lost one and last() the
    // repeat.
    const QList<QByteArray> keys = idempotencyKeys(saves());
    EXPECT_NE(keys[keys.size() - 3], keys[keys.size() - 2]) << "the refused removal had its own";
    EXPECT_EQ(keys[keys.size() - 2], keys.last());
}

TEST_F(LocationSettingsTest, FiftyPlacesAreTheMost)
{
    QJsonArray places;
    // Runs from 0 to 48, which makes 49 places: one below the limit, so one more may still be
    // added.
    for (int i = 0; i < 49; ++i)
        places.append(QJsonObject { { "id", QString::number(i) }, { "name", QStringLiteral("Local %1").arg(i) },
            { "latitude", -23.5 }, { "longitude", -46.6 }, { "radius_meters", 100 } });
    devService().store().replaceAll("time_clock_locations", places);
    TimeClockLocationSettings* section = open();
    EXPECT_TRUE(section->createButton()->isEnabled());
    places.append(QJsonObject { { "id", "50" }, { "name", "Local 50" }, { "latitude", -23.5 }, { "longitude", -46.6 },
        { "radius_meters", 100 } });
    // Hands the section its fiftieth place directly, without a save, to show that the button
    // follows the list at once.
    section->storeList(toJsonList(places));
    EXPECT_FALSE(section->createButton()->isEnabled());
}

TEST_F(LocationSettingsTest, NewPlacesAreMarkedWithTheAddLocationIcon)
{
    devService().store().replaceAll("time_clock_locations", QJsonArray {});
    TimeClockLocationSettings* section = open();
    EXPECT_EQ(section->createButton()->leadingIcon(), AppIconKind::addLocation) << "\"Novo local\"";
    const auto* empty = section->findChild<EmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(shows(section, "Nenhum local cadastrado"));
    EXPECT_EQ(empty->iconName(), u"add_location");
    // Geometry is only meaningful after the layout has run.
    settleLayouts();
    const QWidget* header = section->createButton()->parentWidget();
    // A widget's geometry is given in its parent's coordinates, so both right edges can be
    // compared directly.
    EXPECT_EQ(section->createButton()->geometry().right(), header->rect().right()) << "at the header's end";
    grabToPng(section, "time_clock_locations_empty");
}

TEST_F(LocationSettingsTest, AFailedLoadOffersTheRetry)
{
    // The handler reads this flag at each request, so turning it off later changes the answer
    // without replacing the handler.
    bool failing = true;
    service().replace("GET", "/v1/time-clock/locations", [&failing](const RecordedRequest&) {
        // Well-formed JSON, but without "locations". It must count as a failure and not as an
        // empty list, which would invite the user to start over.
        return failing ? FakeAnswer::json(QJsonObject { { "sem", "lista" } })
                       : FakeAnswer::json(QJsonObject { { "locations", QJsonArray {} } });
    });
    TimeClockLocationSettings* section = open();
    EXPECT_TRUE(shows(section, "Não foi possível carregar os locais do ponto.")) << "an answer without the list fails";
    // A save replaces the whole set, so adding to a list that was never read would drop the places
    // already stored.
    EXPECT_FALSE(section->createButton()->isEnabled());
    failing = false;
    click(section, "Tentar novamente");
    ASSERT_TRUE(waitUntil([section] { return section->state().hasValue(); }));
    EXPECT_TRUE(shows(section, "Nenhum local cadastrado"));
    EXPECT_TRUE(section->createButton()->isEnabled());
}

TEST_F(LocationSettingsTest, TheMapTilesAndTheirFailure)
{
    TimeClockLocationSettings* section = open();
    click(section, "Editar local");
    TimeClockLocationDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    TimeClockLocationMap* map = dialog->map();
    // No pending tiles is also true before the first one is asked for, so the canvas must have
    // been drawn as well.
    ASSERT_TRUE(waitUntil([map] { return map->tiles()->pendingCount() == 0 && map->canvas()->hasBeenDrawn(); }));
    std::vector<RecordedRequest> tiles;
    for (const RecordedRequest& request : service().requests()) {
        if (request.path.startsWith("/tiles/"))
            tiles.push_back(request);
    }
    ASSERT_FALSE(tiles.empty());
    grabToPng(dialog, "time_clock_location_tiles");
    EXPECT_TRUE(tiles.front().header("User-Agent").contains("dev.oravela.app"));
    EXPECT_FALSE(map->showsTileFailure());

    devService().store().update("time_clock_demo_switches", "1", { { "fail_tiles", true } });
    // Another zoom level needs other tiles, so this step makes the map ask again while the service
    // is failing.
    findNamed<QAbstractButton>(map, "mapZoomOut")->click();
    ASSERT_TRUE(waitUntil([map] { return map->showsTileFailure(); }));
    // Turned off before the click, so that the retry meets a working service.
    devService().store().update("time_clock_demo_switches", "1", { { "fail_tiles", false } });
    click(map, "Mapa não carregou. Tentar novamente");
    // The message goes as soon as the retry is pressed. It is checked again once no tile is
    // pending, since a new failure would bring it back.
    EXPECT_FALSE(map->showsTileFailure());
    ASSERT_TRUE(waitUntil([map] { return map->tiles()->pendingCount() == 0; }));
    EXPECT_FALSE(map->showsTileFailure());

    const int zoom = map->camera().zoom;
    // Twenty-five steps each way are enough to reach the limit, and any steps left over must not
    // go past it.
    for (int i = 0; i < 25; ++i)
        map->canvas()->zoomBy(1);
    EXPECT_EQ(map->camera().zoom, mapMaxZoom);
    for (int i = 0; i < 25; ++i)
        map->canvas()->zoomBy(-1);
    EXPECT_EQ(map->camera().zoom, mapMinZoom);
    // The map did not start at the lowest zoom, so the steps down really moved it.
    EXPECT_NE(zoom, mapMinZoom);
}
