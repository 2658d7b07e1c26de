// The appointment form's "Plano" tab driven as a user would against the development service: the
// patient's plan and its sessions, ticking sessions, what the banner and the payload say, and a late
// answer for the previous patient that must never be shown or linked.

#include "core/api/appointment/appointment_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/appointment_form_hooks.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/appointment_form/money/services/appointment_composition_loader.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/money/widgets/composition_dialog.h"
#include "features/appointment_form/plan/plan_coverage_banner.h"
#include "features/appointment_form/plan/plan_schedule_panel.h"
#include "features/appointment_form/plan/plan_tab.h"
#include "features/appointment_form/plan/schedule_plan_dialog.h"
#include "features/patients/patient_picker_field.h"

#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Opens the real appointment form over a fake service, clicks through its plan tab, and checks the
// tab's link, the banner, the other tabs and the JSON the form would send. Most tests first
// replace the answers they care about, then open the form for Maria Aparecida and wait for her
// plan before touching anything. Ticking a session can change the activity, ask for the coverage
// again and read supplies, so the tests wait on visible state or recorded requests, not on fixed
// pauses. The fixture keeps how the dialog closed, which tells a saved booking from a refused one.
// Tests about late answers delay one reply and use a slower one after it to mark the end of the
// wait.
AppointmentFormInputs planTabTestInputs()
{
    AppointmentFormInputs inputs;
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } };
    // Both activities belong to category c1, which is what leaves a session sold by that category
    // without a definite activity. Procedure 109 is deliberately absent from this list, so a plan
    // session that needs it makes the form fetch the catalogue.
    inputs.procedures = { QJsonObject { { "id", 103 }, { "name", "Restauração em resina" }, { "duration_minutes", 60 },
                              { "category_id", "c1" } },
        QJsonObject {
            { "id", 106 }, { "name", "Clareamento dental" }, { "duration_minutes", 60 }, { "category_id", "c1" } } };
    inputs.procedureCategories = { QJsonObject { { "id", "c1" }, { "name", "Odontologia" } } };
    inputs.roomObjects = { QJsonObject { { "id", 1 }, { "name", "Consultório 1" } } };
    inputs.rooms = { QStringLiteral("Consultório 1") };
    inputs.initialDate = QDate(2026, 12, 17); // the day after the test clock's
    inputs.initialTime = QStringLiteral("10:00");
    return inputs;
}

// Finds a session's tick box by its accessible name and gives null when there is none. Waiting on
// a non-null result is how several tests learn that the plan has been drawn. Look the box up again
// after a reload instead of trusting an older pointer.
QCheckBox* planTabSessionBox(QWidget* root, const QString& name)
{
    for (QCheckBox* box : root->findChildren<QCheckBox*>()) {
        // isVisibleTo asks whether the box would show if the root did, so a box on a tab page that
        // is not in front still counts, while one hidden inside the root does not.
        if (box->accessibleName() == name && box->isVisibleTo(root))
            return box;
    }
    return nullptr;
}

// Collects the labels of the badges shown under the root, skipping hidden ones, so tests can ask
// whether a wording is on screen without knowing which widget holds it.
QStringList planTabBadges(QWidget* root)
{
    QStringList labels;
    for (AppBadge* badge : root->findChildren<AppBadge*>()) {
        if (badge->isVisibleTo(root))
            labels.append(badge->label());
    }
    return labels;
}

// The registry name of the icon of the shown badge with this label; none when no such badge shows.
std::optional<QString> planTabBadgeIcon(QWidget* root, const QString& label)
{
    for (AppBadge* badge : root->findChildren<AppBadge*>()) {
        // The icon is read from the badge's dynamic property. A badge that has no such property
        // gives an empty string, which stays distinct from the empty optional returned when no
        // badge matches.
        if (badge->isVisibleTo(root) && badge->label() == label)
            return badge->property("icon").toString();
    }
    return std::nullopt;
}

// Presses the tab's refresh icon button (named by its tooltip), as a user would.
bool planTabRefresh(QWidget* tab)
{
    for (AppIconButton* candidate : tab->findChildren<AppIconButton*>()) {
        // Tooltip, visibility and an empty text are all required, so a button that shows words
        // under the same tooltip is not taken for the icon button.
        if (candidate->toolTip() == u"Atualizar" && candidate->isVisible() && candidate->text().isEmpty()) {
            QTest::mouseClick(candidate, Qt::LeftButton);
            return true;
        }
    }
    // Records the failure with its reason and goes on, so the caller must still check the returned
    // false to stop its test.
    ADD_FAILURE() << "no refresh icon button";
    return false;
}

} // namespace

// Gives each test a signed-in window, the clinic's offset and an availability answer without
// conflicts, and closes a form that is still open afterwards. The open helpers build on one
// another: the form, then Maria on the plan tab, then her plan listed, then one session ticked.
class PlanTabTest : public ScreenTest
{
protected:
    // A part of the appointment form, by its object name.
    template <class T> static T* part(QWidget* form, const char* name)
    {
        // Gives null when the name or the type does not match. Most callers use the result
        // straight away, so renaming an object in the form ends in a crash here more often than in
        // a tidy failure.
        return form->findChild<T*>(QLatin1String(name));
    }

    // The base fixture is set up first because the session, the providers and the fake service are
    // reached through it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        // Choosing a professional and a room makes the form ask about availability. Empty
        // conflicts and warnings let the bookings in these tests go through without a question to
        // the user.
        service().replace("POST", "/v1/appointments/validate-availability",
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    }

    // The closing callback writes into this fixture, so the form is closed and its callback
    // awaited before the base fixture is taken down. Tests whose form has already closed skip this
    // part.
    void TearDown() override
    {
        if (auto* dialog = visibleDialog<AppointmentFormDialog>()) {
            dialog->forceReject();
            EXPECT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        }
        ScreenTest::TearDown();
    }

    // Shows the form with a save function that posts through the appointment API, so a saved
    // booking appears among the fake service's requests. The result is awaited in the background
    // and lands in closedWith. Should the dialog not appear, the failure is recorded and null is
    // returned.
    AppointmentFormDialog* open(AppointmentFormInputs inputs = planTabTestInputs())
    {
        AppointmentSave save = [](QJsonObject payload) -> QCoro::Task<> {
            co_await readProvider(appointmentApiProvider).createAppointment(payload);
        };
        whileAlive(&window(), AppointmentFormDialog::show(&window(), std::move(inputs), std::move(save)),
            [this](const std::optional<QJsonObject>& payload) { closedWith = payload; });
        AppointmentFormDialog* dialog = nullptr;
        // The dialog is looked for until it shows, as the call that opens it hands back a task and
        // not the dialog.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
        return dialog;
    }

    // The ASSERT leaves this helper and not the calling test, so after a failed pick the caller
    // carries on without a patient and usually fails at its next wait.
    void pickPatient(AppointmentFormDialog* dialog, const QString& name)
    {
        ASSERT_TRUE(choosePatientInPicker(part<PatientPickerField>(dialog, "appointmentPatient"), name));
    }

    // The form opened for Maria Aparecida on its plan tab, whatever it lists yet.
    bool openOnMariasPlanTab(AppointmentFormDialog*& dialog, PlanTab*& tab)
    {
        dialog = open();
        if (!dialog)
            return false;
        // The patient is picked before the switch to index 1, because without one the plan tab
        // shows its own patient field instead of a plan.
        pickPatient(dialog, QStringLiteral("Maria Aparecida"));
        part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
        tab = part<PlanTab>(dialog, "appointmentPlanTab");
        return tab != nullptr;
    }

    // The form opened for Maria Aparecida on its plan tab, once her plan is listed (and, with `resinTicked`,
    // its second resin session ticked and covered); no tab when that did not happen.
    std::pair<AppointmentFormDialog*, PlanTab*> openMariasPlan(bool resinTicked = false)
    {
        AppointmentFormDialog* dialog = nullptr;
        PlanTab* tab = nullptr;
        if (!openOnMariasPlanTab(dialog, tab))
            return { dialog, nullptr };
        // The plan's title on the tab is the sign that the first coverage answer has been drawn.
        // Ticking earlier would look for a box that does not exist yet.
        if (!waitUntil([&] { return shows(tab, QStringLiteral("Reabilitação e clareamento")); }))
            return { dialog, nullptr };
        if (!resinTicked)
            return { dialog, tab };
        planTabSessionBox(tab, QStringLiteral("Sessão 2 · Restauração em resina"))->click();
        // The tick sets the activity, which asks for the coverage again. Handing out the tab
        // before that settles would let later steps race with the reload.
        const bool covered = waitUntil([&] { return !tab->isLoading() && !tab->coverage().key.isEmpty(); });
        return { dialog, covered ? tab : nullptr };
    }

    // Lists the coverage requests so far, oldest first. Tests compare the count before and after a
    // step to prove a new request was made, or read the last one to see what it asked for.
    std::vector<RecordedRequest> coverageAsked() { return service().requestsTo("GET", "/v1/treatment-plans/coverage"); }

    // The outer optional is empty while the form is open. Once it closes, the inner one holds the
    // payload, or nothing when the form was left without a booking. Checking the outer has_value
    // therefore answers whether it closed, not whether it saved.
    std::optional<std::optional<QJsonObject>> closedWith;
};

// Follows one booking from the first coverage request to the posted body. A service session
// becomes the main link, a supply becomes an extra item, and the same two ids must arrive in the
// request at the end.
TEST_F(PlanTabTest, TickingPlanSessionsSetsTheActivityTheBannerAndThePayload)
{
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan();
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);
    // Guards the back() calls below, which may not be used on an empty list.
    ASSERT_FALSE(coverageAsked().empty());
    EXPECT_EQ(coverageAsked().back().queryValue("patient_id"), QStringLiteral("1"));
    // No activity is chosen yet, so the first request names the patient alone. The procedure id
    // joins in after the tick, which is checked further down.
    EXPECT_TRUE(coverageAsked().back().queryValue("procedure_id").isEmpty());
    EXPECT_EQ(part<QPushButton>(dialog, "appointmentSubmit")->text(), QStringLiteral("Concluído"));
    QAbstractButton* whole = button(tab, QStringLiteral("Agendar o plano todo"));
    ASSERT_NE(whole, nullptr);
    // Icons have no name to compare here, so both are rendered at 16 pixels and compared as
    // images. The expected one must use the same ink colour, or the images would differ by colour
    // alone.
    EXPECT_EQ(whole->icon().pixmap(16).toImage(), themedIcon(u"event_repeat", appColors().ink).pixmap(16).toImage())
        << "the repeat-event mark";
    EXPECT_EQ(planTabBadgeIcon(tab, QStringLiteral("Última sessão")), QStringLiteral("priority_high"));

    // The service session becomes the form's activity and the main link.
    QCheckBox* resin = planTabSessionBox(tab, QStringLiteral("Sessão 2 · Restauração em resina"));
    ASSERT_NE(resin, nullptr);
    resin->click();
    // The activity field follows the click at once, without a wait, because procedure 103 is
    // already among the form's own activities.
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("103"));
    // Both parts matter: loading must be over and a coverage must be held. The next line then
    // reads the request that this tick caused.
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading() && !tab->coverage().key.isEmpty(); }));
    EXPECT_EQ(coverageAsked().back().queryValue("procedure_id"), QStringLiteral("103"));
    EXPECT_EQ(tab->link().planItemId, QStringLiteral("1"));

    // A supply of the same plan rides along as an extra item.
    QCheckBox* gel = planTabSessionBox(tab, QStringLiteral("Sessão 1 · Gel clareador"));
    ASSERT_NE(gel, nullptr);
    gel->click();
    EXPECT_TRUE(notices().contains(u"Insumo adicionado a este agendamento."));
    auto* banner = dialog->findChild<PlanCoverageBanner*>();
    ASSERT_NE(banner, nullptr);
    // The title lists the main link first and the extra item after it, each with its position. The
    // resin session is the second of two, hence 2/2, and the gel is the only one of its kind, 1/1.
    EXPECT_EQ(banner->title(), QStringLiteral("Restauração em resina 2/2 · Gel clareador 1/1"));
    EXPECT_TRUE(planTabBadges(banner).contains(u"Última sessão"));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_plan_tab"));

    // The box is found again by name after the coverage has been reloaded, and must still be
    // ticked. This shows that the drawn state comes from the link and survives a redraw.
    QCheckBox* resinAgain = planTabSessionBox(tab, QStringLiteral("Sessão 2 · Restauração em resina"));
    ASSERT_NE(resinAgain, nullptr);
    EXPECT_TRUE(resinAgain->isChecked());

    // From the plan tab this button leads back to the general tab and does not save. The same
    // button is pressed a second time below, once professional and room are filled in, and that
    // press books.
    part<QPushButton>(dialog, "appointmentSubmit")->click();
    ASSERT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->currentIndex(), 0);
    const auto* tabs = part<AppTabBar>(dialog, "appointmentTabs");
    EXPECT_EQ(tabs->tabIconName(0), QStringLiteral("event_note"));
    EXPECT_EQ(tabs->tabBar()->iconSize(), QSize(16, 16));
    EXPECT_EQ(tabs->tabIconKind(1), AppIconKind::assignment);
    EXPECT_EQ(tabs->tabIconKind(2), AppIconKind::payments);
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), QStringLiteral("Dra. Ana Souza")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentRoom"), QStringLiteral("Consultório 1")));
    // Saving is tried only after the availability check has finished, so the press is not met by a
    // check still in progress.
    ASSERT_TRUE(waitUntil([&] { return dialog->model().availability().status() != AvailabilityStatus::checking; }));
    part<QPushButton>(dialog, "appointmentSubmit")->click();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    const auto posted = service().requestsTo("POST", "/v1/appointments");
    // Exactly one request is expected. This catches a booking posted twice as well as one not
    // posted at all.
    ASSERT_EQ(posted.size(), 1u);
    const QJsonObject body = posted[0].json().toObject();
    EXPECT_EQ(body["treatment_plan_id"].toString(), QStringLiteral("1"));
    EXPECT_EQ(body["treatment_plan_item_id"].toString(), QStringLiteral("1"));
    // The main session stays out of this list. Only the gel, item 5, is here, since item 1 already
    // has its own field.
    EXPECT_EQ(body["additional_plan_item_ids"].toArray(), (QJsonArray { "5" }));
    EXPECT_EQ(body["financial_status"].toString(), QStringLiteral("incluso_plano"));
    // The default of -1 makes a missing or non-numeric value fail. With the usual default of 0 an
    // absent field would pass as free of charge.
    EXPECT_EQ(body["value_cents"].toInt(-1), 0);
}

// Adds a second service session and a supply to a booking that already has a main session, then
// takes both out again. The main link must stay the same through all of it.
TEST_F(PlanTabTest, FurtherPlanSessionsJoinTheVisitAndPlanSuppliesItsComposition)
{
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan(true);
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);
    // Remembered before the next tick, so the wait can demand a request beyond these. Looking at
    // isLoading alone could be satisfied by the state before the reload starts.
    const auto asked = coverageAsked().size();

    // A second service session follows the main one in the same visit; the main link stays.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Clareamento dental"))->click();
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading() && coverageAsked().size() > asked; }));
    // The second service joins the visit as a further activity and does not replace the first,
    // which remains the activity of the form.
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("103"));
    EXPECT_EQ(tab->link().planItemId, QStringLiteral("1"));
    EXPECT_TRUE(planTabSessionBox(tab, QStringLiteral("Sessão 1 · Clareamento dental"))->isChecked());
    // The whitening session is the first of two, so it reads 1/2 beside the main session's 2/2.
    EXPECT_EQ(dialog->findChild<PlanCoverageBanner*>()->title(),
        QStringLiteral("Restauração em resina 2/2 · Clareamento dental 1/2"));
    auto* section = dialog->findChild<AdditionalServicesSection*>();
    ASSERT_NE(section, nullptr);
    // The further services are listed on the general tab, so that tab is brought to the front
    // before its texts and the screenshot are taken.
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    EXPECT_TRUE(shows(section, QStringLiteral("Clareamento dental")));
    EXPECT_TRUE(shows(section, QStringLiteral("60 min em sala · sessão do plano")));
    settleLayouts();
    grabToPng(section, QStringLiteral("appointment_form_plan_further_session"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);

    // A plan supply goes into the appointment's own supplies, after the activity's (read once it is ticked).
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Gel clareador"))->click();
    // The supplies field appears in the payload only after the activity's own supplies have been
    // read, so it is waited for and not read straight after the click.
    ASSERT_TRUE(waitUntil([&] { return dialog->payload().contains("supplies"); }));
    QJsonObject payload = dialog->payload();
    EXPECT_EQ(payload["services"].toArray().size(), 2);
    // This list gives each booked service its plan and item. The last entry belongs to the
    // whitening just added and points to item 2 of plan 1.
    EXPECT_EQ(payload["service_plan_items"].toArray().last().toObject(),
        (QJsonObject { { "plan_id", "1" }, { "item_id", "2" } }));
    // The whitening session is a service and is tied through service_plan_items, so the list of
    // additional items holds the gel alone.
    EXPECT_EQ(payload["additional_plan_item_ids"].toArray(), (QJsonArray { "5" }));
    const QJsonArray supplies = payload["supplies"].toArray();
    // Four supplies come from the activity and one from the plan. The activity's come first,
    // starting with si3, and the gel is appended at index 4.
    ASSERT_EQ(supplies.size(), 5);
    EXPECT_EQ(supplies[0].toObject()["stock_item_id"].toString(), QStringLiteral("si3"));
    EXPECT_EQ(supplies[4].toObject()["stock_item_id"].toString(), QStringLiteral("11"));
    EXPECT_EQ(supplies[4].toObject()["item_name"].toString(), QStringLiteral("Gel clareador"));
    EXPECT_EQ(supplies[4].toObject()["quantity"].toDouble(), 1.0);

    // Unticking takes the session and the supply back out.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Clareamento dental"))->click();
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Gel clareador"))->click();
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    EXPECT_FALSE(shows(section, QStringLiteral("Clareamento dental")));
    payload = dialog->payload();
    EXPECT_EQ(payload["services"].toArray().size(), 1);
    // A copy with the last entry removed is the exact list expected after unticking. It proves
    // that the activity's four supplies return unchanged and in the same order, not merely that
    // the gel is gone.
    QJsonArray withoutGel = supplies;
    withoutGel.removeLast();
    EXPECT_EQ(payload["supplies"].toArray(), withoutGel);
    EXPECT_TRUE(payload["additional_plan_item_ids"].toArray().isEmpty());
    EXPECT_EQ(tab->link().planItemId, QStringLiteral("1"));
}

// Editing, a ticked plan supply joins the appointment's own supplies once they are read: while they cannot
// be, the form keeps them out of its payload and is not saved, and "Tentar novamente" reads them again.
TEST_F(PlanTabTest, APlanSupplyTickedWhileEditingJoinsTheAppointmentsOwnSupplies)
{
    // The failing answer is put in place before the form opens, so the first reading of the stored
    // supplies already meets it.
    service().replace("GET", "/v1/appointments/{id}/execution-composition",
        FakeAnswer::json(QJsonObject { { "message", "Composição fora do ar" } }, 500));
    AppointmentFormInputs inputs = planTabTestInputs();
    inputs.initialPatient = QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } };
    // The appointment starts at 13:00 UTC, which is 10:00 in the clinic. Passing a record with an
    // id opens the form for editing, so supplies come from the appointment's execution composition
    // and not from the activity's defaults.
    inputs.appointment = QJsonObject { { "id", 77 }, { "patient_id", 1 },
        { "patient_name", "Maria Aparecida da Silva" }, { "starts_at", "2026-12-17T13:00:00Z" },
        { "ends_at", "2026-12-17T14:00:00Z" }, { "professional_name", "Dra. Ana Souza" }, { "room", "Consultório 1" },
        { "service", "Restauração em resina" }, { "status", "confirmed" } };
    AppointmentFormDialog* dialog = open(inputs);
    ASSERT_NE(dialog, nullptr);
    // The loader belongs to the form, so this reference may be used only while the dialog is open.
    const AppointmentCompositionLoader& loader
        = part<AppointmentMoneyPanel>(dialog, "appointmentMoney")->compositionLoader();
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    PlanTab* tab = part<PlanTab>(dialog, "appointmentPlanTab");
    const QString gel = QStringLiteral("Sessão 1 · Gel clareador");
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, gel) != nullptr; }));
    planTabSessionBox(tab, gel)->click();
    // The gel is ticked but the stored supplies are unknown. Leaving the field out avoids sending
    // a list with the gel alone, which would pass for the appointment's complete supplies.
    EXPECT_FALSE(dialog->payload().contains("supplies"));
    // The failed state is awaited and the payload checked again, so both stages are covered: not
    // read yet, and read in vain.
    ASSERT_TRUE(waitUntil([&] { return loader.mainStatus() == CompositionLoad::failed; }));
    EXPECT_FALSE(dialog->payload().contains("supplies"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    part<QPushButton>(dialog, "appointmentSubmit")->click();
    // The notice joins the form's own sentence with the message from the service's answer, so the
    // test also proves that the server's reason reaches the user.
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(u"Não foi possível carregar os insumos deste agendamento. Composição fora do ar");
    }));
    // The form must still be open after the press, as saving now would lose track of what the
    // appointment already uses.
    EXPECT_FALSE(closedWith.has_value());

    const QJsonArray stored { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                  { "unit", "g" }, { "quantity", 2 } },
        QJsonObject {
            { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "unit", "par" }, { "quantity", 1 } } };
    // The answer is replaced before the retry is pressed, because the retry asks the same address
    // again at once.
    service().replace(
        "GET", "/v1/appointments/{id}/execution-composition", FakeAnswer::json(QJsonObject { { "supplies", stored } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return dialog->payload().contains("supplies"); }));
    const QJsonArray sent = dialog->payload().value("supplies").toArray();
    // Two stored supplies and the gel make three. The first two are compared as whole objects, so
    // their name, unit and quantity must come through untouched.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], stored[0]);
    EXPECT_EQ(sent[1], stored[1]);
    EXPECT_EQ(sent[2].toObject().value("stock_item_id"), QStringLiteral("11"));
    EXPECT_EQ(sent[2].toObject().value("quantity").toDouble(), 1.0);
}

// A plan supply ticked before the booking has an activity is joined by the activity's own supplies once one is
// chosen: the form is not saved while they cannot be read, and the supply stays after them.
TEST_F(PlanTabTest, APlanSupplyTickedBeforeTheActivityJoinsTheActivitysSupplies)
{
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan();
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);
    // With no activity chosen there is nothing further to read, so the payload holds the gel as
    // its single supply.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Gel clareador"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->payload().contains("supplies"); }));
    ASSERT_EQ(dialog->payload()["supplies"].toArray().size(), 1);

    const QString suppliesPath = QStringLiteral("/v1/settings/procedures/{id}/supplies");
    // Set before the activity is chosen, since that choice is what triggers the reading of its
    // supplies.
    service().replace("GET", suppliesPath, FakeAnswer::json(QJsonObject { { "message", "Insumos fora do ar" } }, 500));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentActivity"), "Restauração em resina"));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), QStringLiteral("Dra. Ana Souza")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentRoom"), QStringLiteral("Consultório 1")));
    // Availability is settled first, so the refusal below can be traced to the unread supplies and
    // to nothing else.
    ASSERT_TRUE(waitUntil([&] { return dialog->model().availability().status() != AvailabilityStatus::checking; }));
    part<QPushButton>(dialog, "appointmentSubmit")->click();
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(u"Não foi possível carregar os insumos deste agendamento. Insumos fora do ar");
    }));
    // An ASSERT, because a form that had closed here would leave nothing for the retry and the
    // later steps to work on.
    ASSERT_FALSE(closedWith.has_value());

    const QJsonArray resin { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                 { "unit", "g" }, { "quantity", 2 } },
        QJsonObject {
            { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "unit", "par" }, { "quantity", 1 } } };
    service().replace("GET", suppliesPath, FakeAnswer::json(QJsonObject { { "supplies", resin } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    // The wait is for three entries and not merely for the field: the payload held a list with the
    // gel before the activity was chosen, so its presence alone proves little.
    ASSERT_TRUE(waitUntil([&] { return dialog->payload()["supplies"].toArray().size() == 3; }));
    const QJsonArray supplies = dialog->payload()["supplies"].toArray();
    EXPECT_EQ(supplies[0], resin[0]);
    EXPECT_EQ(supplies[1], resin[1]);
    EXPECT_EQ(supplies[2].toObject()["stock_item_id"].toString(), QStringLiteral("11"));
    EXPECT_EQ(supplies[2].toObject()["quantity"].toDouble(), 1.0);
    part<QPushButton>(dialog, "appointmentSubmit")->click();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    const auto posted = service().requestsTo("POST", "/v1/appointments");
    ASSERT_EQ(posted.size(), 1u);
    // The posted list is compared with the one read from the form just before, so the request must
    // carry what the form showed, in the same order.
    EXPECT_EQ(posted[0].json().toObject()["supplies"].toArray(), supplies);
}

// A further activity added by hand starts outside the plan, even when the plan sells it. The
// banner offers its session, and accepting gives the same link as ticking it on the plan tab.
TEST_F(PlanTabTest, AFurtherActivitySoldInThePlanIsOfferedItsSession)
{
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan(true);
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);

    // Booked by hand on the general tab, outside the plan that sells it.
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    auto* section = dialog->findChild<AdditionalServicesSection*>();
    ASSERT_NE(section, nullptr);
    // The row comes from an outlined button across the whole tab.
    settleLayouts();
    auto* addRow = part<QPushButton>(section, "addAnotherActivity");
    // The property is unset when the button keeps its default look, so isValid is what must be
    // false. The text after it is printed on failure, to show which variant was set instead.
    EXPECT_FALSE(addRow->property("variant").isValid()) << addRow->property("variant").toString().toStdString();
    EXPECT_EQ(addRow->width(), section->width());
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Clareamento dental")));
    auto* banner = dialog->findChild<PlanCoverageBanner*>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->additionalBanner(), nullptr);
    EXPECT_EQ(banner->additionalBanner()->shownTitle(),
        QStringLiteral("A atividade adicional Clareamento dental também está no plano Reabilitação e clareamento"));
    // The list keeps a place for each service, and a service outside a plan holds null there.
    // Without that place the entries would no longer line up with the services.
    EXPECT_TRUE(dialog->payload()["service_plan_items"].toArray().last().isNull());
    // The detail line and the button to use the plan sit in the body of the banner, so it is
    // opened before they are looked for.
    banner->additionalBanner()->setExpanded(true);
    const QList<QLabel*> labels = banner->additionalBanner()->findChildren<QLabel*>();
    const auto sold = std::ranges::find_if(labels, [](const QLabel* label) {
        return label->text().startsWith(u"Clareamento dental está vendida no plano Reabilitação e clareamento — ");
    });
    // Compared with the end of the list that was searched, which is why the labels are kept in a
    // variable. A second findChildren call would give another list and another end.
    ASSERT_NE(sold, labels.end());
    EXPECT_EQ((*sold)->property("textRole").toString(), QStringLiteral("caption")) << "the detail line is small type";
    settleLayouts();
    // Every scroll area in the dialog is asked to show the banner, so it need not be known which
    // of them holds it. This serves the screenshot and no expectation below.
    for (QScrollArea* area : dialog->findChildren<QScrollArea*>())
        area->ensureWidgetVisible(banner);
    grabToPng(dialog, QStringLiteral("appointment_form_additional_coverage_banner"));

    ASSERT_TRUE(click(banner->additionalBanner(), "Usar o plano"));
    // The entry that was null now names plan 1 and item 2, and the offer disappears in the same
    // step, without a wait.
    EXPECT_EQ(dialog->payload()["service_plan_items"].toArray().last().toObject(),
        (QJsonObject { { "plan_id", "1" }, { "item_id", "2" } }));
    EXPECT_EQ(banner->additionalBanner(), nullptr);
    EXPECT_EQ(banner->title(), QStringLiteral("Restauração em resina 2/2 · Clareamento dental 1/2"));
}

// Starts with no session ticked, so the patient's plan still has sessions to book and a row added
// by hand gets a pointer to the plan tab. The pointer must go once the row is linked, or once
// nothing is left to book.
TEST_F(PlanTabTest, AFurtherActivityRowPointsToThePlanTabWhileSessionsWait)
{
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan();
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);
    auto* tabs = part<AppTabBar>(dialog, "appointmentTabs");
    tabs->setCurrentIndex(0);
    auto* section = dialog->findChild<AdditionalServicesSection*>();
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    auto* hint = part<QWidget>(section, "addsvc_plan_hint_0");
    ASSERT_NE(hint, nullptr);
    // The hint exists in the row before it is shown, so its visibility is waited for after the
    // widget has been found.
    ASSERT_TRUE(waitUntil([&] { return hint->isVisible(); }));
    EXPECT_TRUE(shows(hint, "Se é uma sessão do plano, marque ela na aba Plano: entra aqui já vinculada."));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_row_plan_hint"));
    ASSERT_TRUE(click(hint, "Abrir Plano"));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // A row that is a plan session already needs no pointer.
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Clareamento dental")));
    auto* banner = dialog->findChild<PlanCoverageBanner*>();
    ASSERT_NE(banner->additionalBanner(), nullptr);
    banner->additionalBanner()->setExpanded(true);
    ASSERT_TRUE(click(banner->additionalBanner(), "Usar o plano"));
    // The row's widgets are looked up again by name, since linking may redraw the row. The hint
    // should be present but hidden, so existence is waited for and visibility checked afterwards.
    ASSERT_TRUE(waitUntil([&] { return part<QWidget>(section, "addsvc_plan_hint_0") != nullptr; }));
    EXPECT_FALSE(part<QWidget>(section, "addsvc_plan_hint_0")->isVisible());

    // Once the patient's plans have nothing left to book, a row by hand gets no pointer either.
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    // The hint's name ends in the row's index, so the second row added is number 1. Its hint must
    // be visible first, or its vanishing later would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return part<QWidget>(section, "addsvc_plan_hint_1") != nullptr; }));
    EXPECT_TRUE(part<QWidget>(section, "addsvc_plan_hint_1")->isVisible());
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject {
                { "id", 1 }, { "title", "Reabilitação e clareamento" }, { "pending_items", QJsonArray() } } } } }));
    // Called directly on the tab, because the general tab is in front and the refresh button
    // cannot be seen there.
    tab->loadCoverage(true);
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading() && tab->coverage().matches.isEmpty(); }));
    // The same row 1 loses its pointer as soon as the plan has no pending items, although nothing
    // in the row itself has changed.
    EXPECT_TRUE(waitUntil([&] { return !part<QWidget>(section, "addsvc_plan_hint_1")->isVisible(); }));
}

// Moves one open schedule between two places, a panel beside the form and the plan's own card, as
// the window changes width. At each stage it must be in one place and not in both.
TEST_F(PlanTabTest, AnOpenScheduleStandsBesideTheFormOnWideWindowsAndInItsCardOtherwise)
{
    resizeWindow(1366, 768);
    const std::pair<AppointmentFormDialog*, PlanTab*> opened = openMariasPlan();
    AppointmentFormDialog* dialog = opened.first;
    PlanTab* tab = opened.second;
    ASSERT_NE(tab, nullptr);
    auto* panel = part<PlanSchedulePanel>(dialog, "planSchedulePanel");
    ASSERT_NE(panel, nullptr);
    // Searches below the tab and not the whole dialog, so the table inside the side panel is not
    // counted as the one in the card.
    const auto tableInCard = [tab] {
        return std::ranges::any_of(tab->findChildren<QWidget*>(QStringLiteral("planScheduleTable")),
            [](const QWidget* table) { return table->isVisible(); });
    };
    // The comma expression clicks the first visible opener and then returns true. When no opener
    // is visible the result is false and the calling ASSERT stops the test.
    const auto openCard = [tab] {
        for (QToolButton* opener : tab->findChildren<QToolButton*>())
            if (opener->accessibleName() == u"Cronograma" && opener->isVisible())
                return opener->click(), true;
        return false;
    };
    // The width without the panel is kept as the yardstick for the later check that closing the
    // panel gives the room back.
    const int formWidth = dialog->width();
    EXPECT_EQ(formWidth, 1040);
    EXPECT_FALSE(panel->isVisible());

    ASSERT_TRUE(openCard());
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    EXPECT_EQ(panel->shownTitle(), QStringLiteral("Reabilitação e clareamento"));
    EXPECT_TRUE(shows(panel, QStringLiteral("Cronograma do protocolo")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Clareamento dental + Gel clareador")));
    EXPECT_EQ(planTabBadgeIcon(panel, QStringLiteral("Editada")), QStringLiteral("edit_note"));
    settleLayouts();
    // In the narrow panel the activities give up their room: no badge is cut, no activity runs past two lines.
    for (const AppBadge* badge : panel->findChildren<AppBadge*>())
        EXPECT_GE(badge->width(), badge->sizeHint().width()) << badge->label().toStdString();
    const auto activities = panel->findChildren<ElidedLabel*>(QStringLiteral("planScheduleActivity"));
    ASSERT_FALSE(activities.isEmpty());
    for (const ElidedLabel* activity : activities)
        EXPECT_LE(activity->height(), 2 * activity->fontMetrics().height()) << activity->text().toStdString();
    EXPECT_TRUE(shows(tab, QStringLiteral("Cronograma aberto ao lado · toque para fechar")));
    EXPECT_FALSE(tableInCard());
    EXPECT_EQ(panel->width(), PlanSchedulePanel::panelWidth);
    // The panel widens the form by its own width, as far as the window less 64 allows.
    EXPECT_EQ(dialog->width(), 1366 - 64);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_schedule_panel_1366"));

    // The window narrows below the wide breakpoint: the schedule moves into its card, and back.
    resizeWindow(900, 700);
    // At 900 the window is below the breakpoint and at 1024 it is above it again. Both halves are
    // awaited together, because a moment with the schedule in both places or in neither must not
    // end the wait.
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible() && tableInCard(); }));
    // The form keeps 64 pixels clear of the window's width, so here it may be at most 836 wide,
    // and 960 after the window grows to 1024.
    EXPECT_LE(dialog->width(), 900 - 64);
    EXPECT_FALSE(shows(tab, QStringLiteral("Cronograma aberto ao lado · toque para fechar")));
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && !tableInCard(); }));
    EXPECT_LE(dialog->width(), 1024 - 64);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_schedule_panel_1024"));

    AppIconButton* close = nullptr;
    // The button is known by its tooltip alone. Should several carry it, the last one found is
    // used, and the check below covers the case of none.
    for (AppIconButton* candidate : panel->findChildren<AppIconButton*>())
        if (candidate->toolTip() == u"Fechar cronograma")
            close = candidate;
    ASSERT_NE(close, nullptr);
    close->click();
    // The panel may be deleted when it closes. The QPointer turns null in that case, so the wait
    // accepts a deleted panel as well as a hidden one without touching freed memory.
    ASSERT_TRUE(waitUntil([watched = QPointer<QWidget>(panel)] { return !watched || !watched->isVisible(); }));
    // Closing the panel must close the schedule altogether and not move it into the card, as
    // narrowing the window does.
    EXPECT_FALSE(tableInCard());
    EXPECT_TRUE(std::ranges::any_of(tab->findChildren<QLabel*>(), [](const QLabel* label) {
        return label->isVisible() && label->text().endsWith(u"toque para ver o cronograma");
    }));
    EXPECT_LT(dialog->width(), formWidth + PlanSchedulePanel::panelWidth);

    // A schedule left open goes with the plans once the patient is taken away.
    ASSERT_TRUE(openCard());
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    // Removing the patient is done on the general tab, so the panel has to go even though the plan
    // tab is not in front.
    ASSERT_TRUE(removePickedPatient(part<PatientPickerField>(dialog, "appointmentPatient")));
    EXPECT_TRUE(waitUntil([watched = QPointer<QWidget>(panel)] { return !watched || !watched->isVisible(); }));
}

// A session can carry its own list of supplies, which is laid over the activity's. The result is
// checked both in the composition dialog and in the state of the money panel.
TEST_F(PlanTabTest, TheLinkedSessionsOwnSuppliesOverrideTheActivitysOnes)
{
    // Laid over the activity's si3 x 2 and si1 x 1, this list raises si3 to 3, drops si1 because
    // its quantity is 0, and adds si9. Two supplies are left, si3 x 3 and si9 x 1.
    const QJsonArray next { QJsonObject { { "stock_item_id", "si3" }, { "quantity", 3 } },
        QJsonObject { { "stock_item_id", "si1" }, { "quantity", 0 } },
        QJsonObject { { "stock_item_id", "si9" }, { "item_name", "Gel clareador" }, { "quantity", 1 } } };
    const QJsonObject item { { "id", 41 }, { "label", "Resina" }, { "session_number", 1 }, { "procedure_id", 103 },
        { "next_composition", next } };
    const QJsonObject plan { { "id", 4 }, { "title", "Plano Sorriso" }, { "pending_items", QJsonArray { item } } };
    // Both answers are replaced before the form opens, so the standard plan is never listed and
    // the ids used below come from this test.
    service().replace(
        "GET", "/v1/treatment-plans/coverage", FakeAnswer::json(QJsonObject { { "plans", QJsonArray { plan } } }));
    const QJsonArray supplies { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                    { "quantity", 2 } },
        QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "quantity", 1 } } };
    service().replace(
        "GET", "/v1/settings/procedures/{id}/supplies", FakeAnswer::json(QJsonObject { { "supplies", supplies } }));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Sessão 1 · Resina")) != nullptr; }));
    EXPECT_EQ(planTabBadgeIcon(tab, QStringLiteral("Sessão 1/1 editada")), QStringLiteral("edit_note"));
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Resina"))->click();
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading() && tab->link().planItemId == u"41"; }));

    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    part<QPushButton>(dialog, "compositionTile")->click();
    CompositionDialog* composition = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (composition = visibleDialog<CompositionDialog>()) != nullptr; }));
    // The dialog can open before the supplies are in it, so the gel is waited for. The two checks
    // after it then read a finished list.
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "Gel clareador"); }));
    EXPECT_TRUE(shows(composition, "Resina composta A2"));
    EXPECT_FALSE(shows(composition, "Luva nitrílica M"));
    const SupplyComposition& main = part<AppointmentMoneyPanel>(dialog, "appointmentMoney")->state().main;
    // The current list has the resin at 3 and the gel, while the base still counts the activity's
    // two supplies. Keeping the base apart is what lets the form tell an edited composition from
    // the usual one.
    ASSERT_EQ(main.current.size(), 2);
    EXPECT_EQ(main.current[0].quantity, 3.0);
    EXPECT_EQ(main.base.size(), 2);
    // The inner dialog is closed here because the teardown looks for the appointment form and
    // closes that one alone.
    composition->reject();
}

// The tick box is not the only target: a press on a label inside the tile picks the session too. A
// tile whose session is booked in another appointment must ignore the same press.
TEST_F(PlanTabTest, ATileIsPickedWhereverItIsPressedUnlessItsSessionIsBookedElsewhere)
{
    const QJsonObject free { { "id", 41 }, { "label", "Resina" }, { "session_number", 1 }, { "procedure_id", 103 } };
    // The scheduled_appointment_id marks this session as taken by appointment 900. Apart from that
    // it is built like the free one, so the different behaviour comes from this field.
    const QJsonObject booked { { "id", 42 }, { "label", "Polimento" }, { "session_number", 2 }, { "procedure_id", 103 },
        { "scheduled_appointment_id", 900 } };
    const QJsonObject plan { { "id", 4 }, { "title", "Plano Sorriso" },
        { "pending_items", QJsonArray { free, booked } } };
    service().replace(
        "GET", "/v1/treatment-plans/coverage", FakeAnswer::json(QJsonObject { { "plans", QJsonArray { plan } } }));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Sessão 1 · Resina")) != nullptr; }));
    // The tile is taken to be the direct parent of the tick box, so another widget placed between
    // them would make these checks look at the wrong one.
    const auto tileOf = [tab](const QString& session) { return planTabSessionBox(tab, session)->parentWidget(); };
    const auto labelIn = [](QWidget* root, const QString& text) -> QWidget* {
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(root))
                return label;
        // The failure is recorded and the root returned, so the mouse click that uses the result
        // still has a widget to go to and does not crash.
        ADD_FAILURE() << "no label " << text.toStdString();
        return root;
    };

    QWidget* taken = tileOf(QStringLiteral("Sessão 2 · Polimento"));
    EXPECT_FALSE(taken->isEnabled()) << "booked elsewhere";
    EXPECT_EQ(
        taken->findChild<QLabel*>(QStringLiteral("planItemStatusIcon"))->property("icon").toString(), "event_busy");
    // Pressed on the label and not on the box, so that the whole tile is tried. The queued events
    // run next, so a link set with a short delay would be seen too.
    QTest::mouseClick(labelIn(taken, QStringLiteral("Polimento")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tab->link().planItemId.has_value());

    // The free tile gets the same kind of press on its label, which shows that the refusal above
    // was due to the booking and not to the way of pressing.
    QTest::mouseClick(labelIn(tileOf(QStringLiteral("Sessão 1 · Resina")), QStringLiteral("Resina")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading() && tab->link().planItemId == u"41"; }));
    EXPECT_TRUE(planTabSessionBox(tab, QStringLiteral("Sessão 1 · Resina"))->isChecked());

    // The card's title opens its schedule as its arrow does.
    auto* header = tab->findChild<QWidget*>(QStringLiteral("planCardHeader"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(labelIn(header, QStringLiteral("Plano Sorriso")), Qt::LeftButton);
    // This plan has no protocol, so the opened schedule shows a sentence in place of a table. The
    // wait looks at the whole dialog, as the schedule may stand in the side panel or in the card.
    EXPECT_TRUE(waitUntil([&] {
        return shows(dialog,
            QString::fromUtf8("Este plano não tem protocolo montado — as sessões seguem a frequência "
                              "vendida."));
    }));
}

TEST_F(PlanTabTest, AnActivityMissingFromTheFormIsLookedUpInTheActiveCatalogueBeforeTheNotice)
{
    // Procedure 109 is in the fake catalogue but not among the form's activities, and 999 is in
    // neither. The first can be booked after a fetch, the second leads to the notice.
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject { { "id", 4 }, { "title", "Plano Harmonia" },
                { "pending_items",
                    QJsonArray { QJsonObject { { "id", 41 }, { "label", "Toxina" }, { "session_number", 1 },
                                     { "procedure_id", 109 } },
                        QJsonObject { { "id", 42 }, { "label", "Descontinuado" }, { "session_number", 1 },
                            { "procedure_id", 999 } } } } } } } }));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Sessão 1 · Toxina")) != nullptr; }));
    // Returns the requests themselves, so the test can count them and also look at their query.
    const auto catalogueAsked = [&] { return service().requestsTo("GET", "/v1/settings/procedures"); };

    // Sold in the clinic's catalogue but not offered by the form: fetched again, then booked.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Toxina"))->click();
    ASSERT_TRUE(waitUntil([&] { return tab->link().planItemId == u"41"; }));
    ASSERT_EQ(catalogueAsked().size(), 1u);
    // The fetch asks for active procedures, so an activity the clinic has withdrawn is not brought
    // back through an old plan.
    EXPECT_EQ(catalogueAsked()[0].queryValue("active"), QStringLiteral("1"));
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("109"));
    EXPECT_EQ(dialog->payload()["service"].toString(), QStringLiteral("Toxina botulínica (terço superior)"));

    // Nowhere in the catalogue, or the fetch failed: the notice, and nothing linked.
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "fetch failed" : "not in the catalogue");
        if (fails)
            service().replace("GET", "/v1/settings/procedures",
                FakeAnswer::json(QJsonObject { { "message", "Falha interna" } }, 500));
        // Counted anew in each pass, since the previous pass has added its own request. The wait
        // below then requires exactly one more, so a repeated lookup would not go unnoticed.
        const auto asked = catalogueAsked().size();
        QCheckBox* missing = nullptr;
        // The box is fetched inside the wait, because each reload can replace it and an earlier
        // pointer might be stale by the time of the click.
        ASSERT_TRUE(waitUntil([&] {
            return !tab->isLoading()
                && (missing = planTabSessionBox(tab, QStringLiteral("Sessão 1 · Descontinuado"))) != nullptr;
        }));
        missing->click();
        ASSERT_TRUE(waitUntil([&] { return catalogueAsked().size() == asked + 1; }));
        ASSERT_TRUE(waitUntil([&] {
            return notices().contains(u"A atividade vendida neste plano não está no catálogo desta unidade. Confira "
                                      u"em Configurações › Serviços.");
        }));
        // The session that was linked first stays linked and the booking still has one service, so
        // a refused session changes nothing.
        EXPECT_EQ(tab->link().planItemId, QStringLiteral("41"));
        EXPECT_EQ(dialog->payload()["services"].toArray().size(), 1);
    }

    // Who may manage the catalogue goes there from the notice; the form reads the catalogue afterwards.
    std::function<void()> manage;
    // The notice's action is taken out and called directly, so the button itself does not have to
    // be found on screen. An empty function means that no notice offered it.
    for (const AppNoticeHost::Notice& notice : AppNoticeHost::of(*AppOverlay::rootOf(dialog)).notices())
        if (notice.message.startsWith(u"A atividade vendida") && notice.actionLabel == u"Gerenciar")
            manage = notice.onAction;
    ASSERT_TRUE(manage) << "the notice offers \"Gerenciar\"";
    service().replace(
        "GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "procedures", QJsonArray() } }));
    const auto before = catalogueAsked().size();
    // The answer is queued before the action runs, so the management dialog gets its result from
    // the test instead of waiting for a user.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    manage();
    ASSERT_TRUE(waitUntil([&] { return catalogueAsked().size() > before; })) << "the catalogue is read again";
}

// A second press while the first one's activity is still looked up in the catalogue neither asks again nor
// unticks the session once the catalogue answers.
TEST_F(PlanTabTest, ASecondPressWhileTheActivityIsLookedUpKeepsTheSessionTicked)
{
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject { { "id", 4 }, { "title", "Plano Harmonia" },
                { "pending_items",
                    QJsonArray { QJsonObject { { "id", 41 }, { "label", "Toxina" }, { "session_number", 1 },
                        { "procedure_id", 109 } } } } } } } }));
    const QJsonObject toxin { { "id", 109 }, { "name", "Toxina botulínica" }, { "active", true },
        { "duration_minutes", 30 } };
    // The delay leaves the lookup open long enough for the second press. An immediate answer would
    // finish the first press before the second one and test nothing.
    service().replace("GET", "/v1/settings/procedures",
        FakeAnswer::json(QJsonObject { { "procedures", QJsonArray { toxin } } }).after(3500ms));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    QCheckBox* box = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (box = planTabSessionBox(tab, QStringLiteral("Sessão 1 · Toxina"))) != nullptr; }));
    const auto catalogueAsked = [&] { return service().requestsTo("GET", "/v1/settings/procedures").size(); };
    box->click();
    // The request must have been sent before the second press, which places that press inside the
    // lookup.
    ASSERT_TRUE(waitUntil([&] { return catalogueAsked() == 1; }));
    box->click();
    ASSERT_TRUE(waitUntil([&] { return tab->link().planItemId == u"41"; }));
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading(); }));
    // The link was set by the first press. A second request, or a link undone after the answer,
    // would mean the other press had been handled as a click of its own.
    EXPECT_EQ(catalogueAsked(), 1u);
    EXPECT_EQ(tab->link().planItemId, QStringLiteral("41"));
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("109"));
}

// Without a patient the plan tab holds its own patient field; the one chosen there is the form's patient.
TEST_F(PlanTabTest, ThePlanTabChoosesThePatientItself)
{
    // Opened without choosing a patient, which the other helpers do at once, so the tab has no
    // coverage to show and offers its own field.
    AppointmentFormDialog* dialog = open();
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    auto* section = part<QWidget>(dialog, "planPatientSection");
    ASSERT_TRUE(section && section->isVisible());
    EXPECT_TRUE(shows(part<QWidget>(dialog, "appointmentPlanTab"),
        QStringLiteral("Selecione o paciente para ver a cobertura de planos.")));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_plan_patient"));
    auto* search = section->findChild<QLineEdit*>(QStringLiteral("patientInlineSearchBox"));
    ASSERT_TRUE(search);
    QTest::mouseClick(search, Qt::LeftButton);
    // The focus is also set by hand with the mouse as its reason, so the search field has it even
    // where the simulated click does not move it.
    search->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(choosePatientInPicker(section->findChild<PatientPickerField*>(), QStringLiteral("Maria Aparecida")));
    ASSERT_TRUE(waitUntil([&] { return dialog->model().values().patient.has_value(); }));
    // The section may be deleted once a patient is known, so a QPointer watches it. Gone and
    // hidden both count as done.
    ASSERT_TRUE(waitUntil([watched = QPointer<QWidget>(section)] { return !watched || !watched->isVisible(); }));
    EXPECT_TRUE(readText(*dialog->model().values().patient, u"full_name").startsWith(u"Maria Aparecida"));
    // The other tab's field is read without touching it, which proves that both fields show one
    // shared patient and do not each keep their own.
    const auto* general = part<PatientPickerField>(dialog, "appointmentPatient");
    EXPECT_TRUE(general->patient().has_value()) << "the general tab shows the same patient";
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/treatment-plans/coverage").empty(); }));
}

// Sessions sold by category name no procedure. Category c1 is among the form's categories and c9
// is not, so one can be booked and the other is refused with a notice.
TEST_F(PlanTabTest, ACategorySessionIsBookedByItsCategoryOrRefusedWhenUnknown)
{
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject { { "id", 4 }, { "title", "Plano Sorriso" },
                { "pending_items",
                    QJsonArray { QJsonObject { { "id", 41 }, { "label", "Odontologia" }, { "session_number", 1 },
                                     { "item_mode", "type" }, { "procedure_category_id", "c1" } },
                        QJsonObject { { "id", 42 }, { "label", "Estética" }, { "session_number", 1 },
                            { "item_mode", "type" }, { "procedure_category_id", "c9" } } } } } } } }));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Sessão 1 · Estética")) != nullptr; }));

    // The unknown category is tried first, while the link is still empty, so the check that
    // nothing was linked has a clear meaning.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Estética"))->click();
    EXPECT_TRUE(notices().contains(u"A categoria vendida neste plano não está no catálogo desta unidade. Confira em "
                                   u"Configurações › Categorias."));
    EXPECT_FALSE(tab->link().planId.has_value());

    // Two activities sell category c1: the booking keeps the category and leaves the activity open.
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Odontologia"))->click();
    EXPECT_EQ(tab->link().planItemId, QStringLiteral("41"));
    const QJsonObject payload = dialog->payload();
    // Procedures 103 and 106 both belong to c1, so the form cannot pick one for the user. It sends
    // the category as pending and still ties the booking to item 41.
    EXPECT_EQ(payload["service_pending_categories"].toArray(), (QJsonArray { "c1" }));
    EXPECT_EQ(payload["treatment_plan_item_id"].toString(), QStringLiteral("41"));
}

// A coverage answer may hold matches without any list of plans. The card then stands for the whole
// plan, and the link can be made and undone from the card, the banner's button and the banner's
// switch.
TEST_F(PlanTabTest, AMatchCardLinksTheWholePlanAndQuotesExplainAnEmptyTab)
{
    // Nine of ten sessions are done and one remains, which is what gives the card its badge for
    // the last one.
    const QJsonObject match { { "treatment_plan_id", 5 }, { "title", "Plano Pele" }, { "next_item_id", 51 },
        { "next_item_label", "Retorno" }, { "remaining", 1 }, { "total", 10 }, { "done", 9 } };
    // Patient 1 gets the match, and anyone else gets a plan that is still a quote. The change of
    // patient at the end then needs no new answer.
    service().replace("GET", "/v1/treatment-plans/coverage", [match](const RecordedRequest& r) {
        if (r.queryValue("patient_id") == u"1")
            return FakeAnswer::json(QJsonObject { { "matches", QJsonArray { match } } });
        return FakeAnswer::json(
            QJsonObject { { "quotes", QJsonArray { QJsonObject { { "title", "Clareamento" } } } } });
    });
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Plano Pele")) != nullptr; }));
    auto* banner = dialog->findChild<PlanCoverageBanner*>();
    // Before the card is ticked the banner already names the covered session, and its ending says
    // that the booking is being charged apart.
    EXPECT_EQ(banner->title(), QStringLiteral("Retorno coberto pelo plano Plano Pele · cobrando avulso"));
    EXPECT_TRUE(planTabBadges(tab).contains(u"Última!"));

    planTabSessionBox(tab, QStringLiteral("Plano Pele"))->click();
    // The item comes from the match's next_item_id, so ticking the card links the plan and its
    // next session in one step.
    EXPECT_EQ(tab->link(), (PlanLink { .planId = "5", .planItemId = "51" }));
    EXPECT_EQ(banner->title(), QStringLiteral("Retorno coberto pelo plano Plano Pele"));
    // The badge over the tabs follows the link and its hover text names the plan.
    const auto miniSummary = [dialog] { return dialog->findChild<StatusBadge*>("financialMiniSummary"); };
    // The badge is looked up on each try, since it may be replaced when the summary changes, and
    // the null check covers the moment in between.
    ASSERT_TRUE(
        waitUntil([&] { return miniSummary() && miniSummary()->label() == u"Inclusa no plano, sem cobrança"; }));
    EXPECT_EQ(miniSummary()->toolTip(), QStringLiteral("Sessão inclusa no plano \"Plano Pele\""));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_plan_match"));
    // "Cobrar avulso" on the banner undoes the link.
    ASSERT_TRUE(click(banner, QStringLiteral("Cobrar avulso")));
    EXPECT_FALSE(tab->link().planId.has_value());
    ASSERT_TRUE(
        waitUntil([&] { return miniSummary() && miniSummary()->label() != u"Inclusa no plano, sem cobrança"; }));
    // The banner wears the award mark; opened, its switch "Cobrar avulso (fora do plano)" is on while unlinked
    // and turning it off links the plan again.
    CollapsibleBanner* box = nullptr;
    // The banner can also hold a box for further activities. That one is left out by its name, so
    // the icon and the switch are read from the main box.
    for (CollapsibleBanner* shown : banner->findChildren<CollapsibleBanner*>())
        if (shown->isVisible() && shown->objectName() != u"additionalCoverageBanner")
            box = shown;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("collapsibleBannerIcon"))->property("iconName").toString(),
        QStringLiteral("workspace_premium"));
    // The point lies near the left edge of the header, on its title side and away from any button
    // at the other end.
    QTest::mouseClick(box->header(), Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_TRUE(box->isExpanded());
    auto* separate = box->findChild<AppSwitch*>();
    ASSERT_NE(separate, nullptr);
    EXPECT_TRUE(separate->isVisible());
    EXPECT_TRUE(separate->isChecked());
    EXPECT_EQ(separate->accessibleName(), QStringLiteral("Cobrar avulso (fora do plano)"));
    // The switch means charging apart, so it is on while there is no link. Turning it off must
    // restore both plan and item, exactly as ticking the card did.
    separate->click();
    EXPECT_EQ(tab->link(), (PlanLink { .planId = "5", .planItemId = "51" }));

    ASSERT_TRUE(removePickedPatient(part<PatientPickerField>(dialog, "appointmentPatient")));
    pickPatient(dialog, QStringLiteral("José Carlos"));
    ASSERT_TRUE(waitUntil([&] {
        return shows(tab,
            QStringLiteral("O plano Clareamento ainda é orçamento. Aprove na ficha do paciente, aba "
                           "Tratamento, para agendar as sessões."));
    }));
}

// The plan's own scheduling dialog makes the bookings, so the form has none of its own to save and
// closes with a marker instead.
TEST_F(PlanTabTest, SchedulingTheWholePlanClosesTheFormWithoutABooking)
{
    AppointmentFormDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] {
        return button(part<PlanTab>(dialog, "appointmentPlanTab"), QStringLiteral("Agendar o plano todo")) != nullptr;
    }));
    // Queued before the button is pressed: the dialog takes this answer as if the user had
    // scheduled the plan, so its steps are not run here.
    answers().answerNext(SchedulePlanDialog::dialogKey, QVariant(true));
    ASSERT_TRUE(click(part<PlanTab>(dialog, "appointmentPlanTab"), QStringLiteral("Agendar o plano todo")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // The payload holds this one field, so whoever opened the form can tell this ending from a
    // booking and from a plain close.
    EXPECT_EQ(*closedWith, (QJsonObject { { "plan_scheduled", true } }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments").empty());
}

// The patient changes while the first one's plans are still on their way. The late answer must not
// reach the tab, the link or the payload.
TEST_F(PlanTabTest, ALateAnswerForThePreviousPatientIsNeverShownNorLinked)
{
    // Maria's plans come back late; José's at once.
    service().replace("GET", "/v1/treatment-plans/coverage", [](const RecordedRequest& r) {
        const bool maria = r.queryValue("patient_id") == u"1";
        const QJsonObject plan { { "id", maria ? 1 : 2 }, { "title", maria ? "Plano da Maria" : "Plano do José" },
            { "pending_items", QJsonArray { QJsonObject { { "id", maria ? 1 : 7 }, { "label", "Retorno" } } } } };
        FakeAnswer answer
            = FakeAnswer::json(QJsonObject { { "matches", QJsonArray() }, { "plans", QJsonArray { plan } } });
        // Three seconds is long enough to remove Maria, pick José and see his plan before her
        // answer comes.
        if (maria)
            answer.after(3s);
        return answer;
    });
    AppointmentFormDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    ASSERT_TRUE(removePickedPatient(part<PatientPickerField>(dialog, "appointmentPatient")));
    pickPatient(dialog, QStringLiteral("José Carlos"));
    PlanTab* tab = part<PlanTab>(dialog, "appointmentPlanTab");
    ASSERT_TRUE(waitUntil([&] { return shows(tab, QStringLiteral("Plano do José")); }));

    // A refresh answered after Maria's late answer bounds the wait; Maria's plan must never appear.
    service().replace("GET", "/v1/treatment-plans/coverage", [](const RecordedRequest&) {
        // This answer takes four seconds, longer than Maria's three, and is asked for later. When
        // it arrives hers must have come in already, so the end of the loading is a sound moment
        // to judge.
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "matches", QJsonArray() }, { "plans", QJsonArray() } });
        answer.after(4s);
        return answer;
    });
    ASSERT_TRUE(planTabRefresh(tab));
    // While the answer is awaited a spinner stands in for the results and the refresh cannot be pressed again.
    ASSERT_TRUE(tab->isLoading());
    // Visibility is taken relative to the tab, and any spinner with this name counts, so the check
    // does not depend on how many the tab keeps.
    const auto spinning = [tab] {
        const QList<BusySpinner*> spinners = tab->findChildren<BusySpinner*>(QStringLiteral("planTabLoading"));
        return std::ranges::any_of(spinners, [tab](const BusySpinner* spinner) { return spinner->isVisibleTo(tab); });
    };
    EXPECT_TRUE(spinning());
    // A button must be both shown and enabled to count. The same question is asked during and
    // after the loading, and the answers must differ.
    const auto refreshEnabled = [tab] {
        const QList<AppIconButton*> buttons = tab->findChildren<AppIconButton*>(QStringLiteral("planTabRefresh"));
        return std::ranges::any_of(
            buttons, [tab](const AppIconButton* b) { return b->isVisibleTo(tab) && b->isEnabled(); });
    };
    EXPECT_FALSE(refreshEnabled());
    bool sawMaria = false;
    // Looks for Maria's plan on each turn of the wait and remembers a sighting, so a plan that
    // shows for a while and is replaced again is also noticed.
    ASSERT_TRUE(waitUntil([&] {
        sawMaria = sawMaria || shows(tab, QStringLiteral("Plano da Maria"));
        return !tab->isLoading();
    }));
    EXPECT_FALSE(sawMaria);
    EXPECT_TRUE(refreshEnabled());
    EXPECT_FALSE(spinning());
    // The coverage held belongs to José, and neither the tab's link nor the payload names a plan.
    EXPECT_EQ(tab->coverage().patientId, QStringLiteral("2"));
    EXPECT_FALSE(tab->link().planId.has_value());
    EXPECT_TRUE(dialog->payload()["treatment_plan_id"].isNull());
}

// A session ticked for Maria whose activity is still being looked up in the catalogue is not linked once
// José is the patient: his booking never takes Maria's plan session.
TEST_F(PlanTabTest, ASessionTickedForThePreviousPatientIsNotLinkedWhenItsActivityArrivesLate)
{
    // Maria alone has a plan here. José's answer has an empty list, so a session linked at the end
    // could have come from her.
    service().replace("GET", "/v1/treatment-plans/coverage", [](const RecordedRequest& r) {
        QJsonArray plans;
        if (r.queryValue("patient_id") == u"1")
            plans.append(QJsonObject { { "id", 4 }, { "title", "Plano Harmonia" },
                { "pending_items",
                    QJsonArray { QJsonObject {
                        { "id", 41 }, { "label", "Toxina" }, { "session_number", 1 }, { "procedure_id", 109 } } } } });
        return FakeAnswer::json(QJsonObject { { "matches", QJsonArray() }, { "plans", plans } });
    });
    const QJsonObject toxin { { "id", 109 }, { "name", "Toxina botulínica" }, { "duration_minutes", 30 },
        { "category_id", "c1" } };
    // The catalogue answers after three seconds, which leaves the session ticked but not yet
    // linked while the patient is changed.
    service().replace("GET", "/v1/settings/procedures",
        FakeAnswer::json(QJsonObject { { "procedures", QJsonArray { toxin } } }).after(3s));
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return planTabSessionBox(tab, QStringLiteral("Sessão 1 · Toxina")) != nullptr; }));
    planTabSessionBox(tab, QStringLiteral("Sessão 1 · Toxina"))->click();
    // The lookup must be under way before Maria is removed. Otherwise the test would cover a tick
    // that had not yet asked for anything.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/settings/procedures").empty(); }));
    ASSERT_TRUE(removePickedPatient(part<PatientPickerField>(dialog, "appointmentPatient")));
    pickPatient(dialog, QStringLiteral("José Carlos"));
    // José's own coverage has to be in place first, so that the late activity arrives at a form
    // that is settled on another patient.
    ASSERT_TRUE(waitUntil([&] { return tab->coverage().patientId == u"2" && !tab->isLoading(); }));

    // A refresh answered after the catalogue bounds the wait.
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "matches", QJsonArray() }, { "plans", QJsonArray() } }).after(4s));
    // The refresh takes four seconds and starts after the three-second lookup, so when its loading
    // ends the late activity has already arrived and has had its chance to link.
    ASSERT_TRUE(planTabRefresh(tab));
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading(); }));
    EXPECT_FALSE(tab->link().planId.has_value());
    EXPECT_TRUE(dialog->payload()["treatment_plan_id"].isNull());
    // The activity field is checked as well as the link, since a late answer could set the
    // activity without linking the plan.
    EXPECT_NE(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("109"));
}

TEST_F(PlanTabTest, APatientWithoutPlansIsOfferedANewPlanAndTheCoverageIsAskedAgain)
{
    service().replace("GET", "/v1/treatment-plans/coverage", FakeAnswer::json(QJsonObject {}));
    QStringList opened;
    // The hook stands in for the screen that creates a plan. It notes the patient it was called
    // with and returns an id at once, as if the plan had been saved.
    scope().read(appointmentFormHooksProvider).createTreatmentPlan
        = [&opened](QWidget*, QString patientId) -> QCoro::Task<std::optional<QString>> {
        opened.append(patientId);
        co_return QStringLiteral("99");
    };
    AppointmentFormDialog* dialog = nullptr;
    PlanTab* tab = nullptr;
    ASSERT_TRUE(openOnMariasPlanTab(dialog, tab));
    ASSERT_TRUE(waitUntil([&] { return button(tab, QStringLiteral("Criar plano para este paciente")) != nullptr; }));
    // Taken just before the click, so the request awaited at the end must be a new one, made
    // because a plan now exists.
    const std::size_t asked = coverageAsked().size();
    ASSERT_TRUE(click(tab, QStringLiteral("Criar plano para este paciente")));
    EXPECT_EQ(opened, QStringList { "1" });
    ASSERT_TRUE(waitUntil([&] { return coverageAsked().size() > asked; }));
}
