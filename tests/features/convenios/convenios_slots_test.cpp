// Where insurance billing shows in the screens of other modules, through the slots the program fills: the
// appointment form's "Quem paga", the appointment detail's insurance block, the financial page's "Convênios"
// and the patient page's cards.

#include "app/app_screens.h"
#include "core/async/while_alive.h"
#include "core/time/app_clock.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/convenios/appointment_insurance_section.h"
#include "features/convenios/appointment_payer_field.h"
#include "features/convenios/health_insurers_settings.h"
#include "features/convenios/insurance_billing.h"
#include "features/convenios/widgets/insurance_billing_tab.h"
#include "features/convenios/widgets/patient_insurance_cards_section.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/patient_record/screens/patient_detail_screen.h"
#include "features/patient_record/widgets/patient_details_tab.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Each test builds a real dialog or page in the fixture's window and looks inside it for the
// widget that insurance billing puts there. SetUp installs the insurance hooks and opens the
// session first, because the two dialogs are shown without being told about insurance, while the
// financial and patient pages get their factory through the constructor. Content loads
// asynchronously, so a test first waits for the widget, then for its data, and only then checks
// it. The screenshots are taken along the way and decide no result.
class ConveniosSlotsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The manual clock goes in before the session starts and before any widget exists, so
        // nothing built by a test can have picked up another clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
        installInsuranceHooks(scope());
    }

    void TearDown() override
    {
        // Dialogs left open by a test, or by an assertion that stopped it early, are closed while
        // the window they belong to still exists.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The id must be in the development store, as the result of the lookup is dereferenced
    // directly.
    QJsonObject appointment(const QString& id) { return *devService().store().find("appointments", id); }

    ManualClock clock;
};

} // namespace

TEST_F(ConveniosSlotsTest, TheFormsPayerStartsFromTheAppointmentAndReportsIntoIt)
{
    AppointmentFormInputs inputs;
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } };
    inputs.appointment = appointment(QStringLiteral("1"));
    whileAlive(&window(), AppointmentFormDialog::show(&window(), std::move(inputs)), [](std::optional<QJsonObject>) {});
    AppointmentFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
    auto* payer = form->findChild<AppointmentPayerField*>();
    ASSERT_TRUE(payer);
    // The field needs both lists before its values mean anything: the insurers to show 401 and the
    // patient's cards to show cc6.
    ASSERT_TRUE(waitUntil([payer] { return payer->insurers() && payer->cards(); }));
    EXPECT_EQ(payer->payerSelect()->value().toString(), u"401");
    EXPECT_EQ(payer->cardSelect()->value().toString(), u"cc6");
    // The result is ignored on purpose: the height matters to the picture only, so a form that
    // stays low costs two seconds and fails nothing.
    waitUntil([form] { return form->height() > 300; }, 2s);
    form->scrollArea()->ensureWidgetVisible(payer, 0, 120);
    grabDialogToPng(form, "appointment_form_payer");
    // Choosing "Particular" must clear the insurer and the card together. That also makes the next
    // choice a real test, since cc6 can then only come back by being picked for the insurer.
    ASSERT_TRUE(chooseOption(payer->payerSelect(), QStringLiteral("Particular")));
    EXPECT_FALSE(form->model().values().healthInsurerId);
    EXPECT_FALSE(form->model().values().patientInsuranceCardId);
    ASSERT_TRUE(chooseOption(payer->payerSelect(), QStringLiteral("Odonto Vida")));
    EXPECT_EQ(form->model().values().patientInsuranceCardId, u"cc6") << "the patient's first active card of it";
}

TEST_F(ConveniosSlotsTest, TheDetailShowsTheInsuranceBlockInsteadOfTheBareInsurer)
{
    whileAlive(&window(), AppointmentDetailDialog::show(&window(), appointment(QStringLiteral("13"))),
        [](std::optional<AppointmentDetailChoice>) {});
    AppointmentDetailDialog* detail = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (detail = visibleDialog<AppointmentDetailDialog>()) != nullptr; }));
    auto* section = detail->findChild<AppointmentInsuranceSection*>();
    ASSERT_TRUE(section);
    ASSERT_TRUE(waitUntil([section] { return section->guide().has_value(); }));
    EXPECT_TRUE(section->isVisible());
    EXPECT_FALSE(detail->findChild<QLabel*>(QStringLiteral("appointmentDetailInsurer")));
    grabDialogToPng(detail, "appointment_detail_insurance");
}

TEST_F(ConveniosSlotsTest, TheFinancialPageHasItsSeventhTabForWhoReadsTheFinancial)
{
    const FinancialInsuranceHooks insurance { .mayShow = canSeeInsuranceBilling,
        .createTab = createInsuranceBillingTab };
    auto* page = show(new FinancialScreen({}, {}, nullptr, insurance));
    ASSERT_TRUE(page->tabs()->setCurrentKey(QStringLiteral("convenios")));
    ASSERT_TRUE(waitUntil([page] { return page->findChild<InsuranceBillingTab*>() != nullptr; }));
    // A condition that never holds turns the wait into a plain 300 ms pause before the picture.
    waitUntil([] { return false; }, 300ms);
    grabToPng(&window(), "financial_insurance_tab");
    resizeWindow(1024, 700);
    grabToPng(&window(), "financial_insurance_tab_1024");

    // The user is changed before a second page is built. The same hooks are passed, so the missing
    // tab comes from the permissions, and setCurrentKey answers false for a key the page lacks.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    auto* other = show(new FinancialScreen({}, {}, nullptr, insurance));
    EXPECT_FALSE(other->tabs()->setCurrentKey(QStringLiteral("convenios")));
}

// The cards sit inside the sheet, after "Convênio e origem" and before the date of registration, and a
// redraw of the sheet (a wider window) keeps them.
TEST_F(ConveniosSlotsTest, ThePatientPageListsTheCardsInsideItsSheet)
{
    resizeWindow(900, 800);
    auto* page = show(new PatientDetailScreen(QStringLiteral("1"), std::nullopt, std::nullopt, nullptr,
        { .insuranceCards = createPatientInsuranceCardsSection }));
    PatientInsuranceCardsSection* cards = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cards = page->findChild<PatientInsuranceCardsSection*>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([cards] { return cards->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(cards->state().value()->size(), 5);
    // Looks the sheet up again on each call, because the wait runs it while the page may still be
    // redrawing.
    const auto placedInSheet = [page, cards] {
        const QWidget* sheet = page->findChild<QWidget*>(QStringLiteral("patientSheet"));
        if (!sheet || cards->parentWidget() != sheet || !cards->isVisible())
            return false;
        // Gives a label's top within the sheet, or -1 when no label has that text. A missing
        // "Cadastrado em" therefore fails the check too, as a card section at 0 or lower down is
        // not above -1.
        const auto top = [sheet](const QString& text) {
            for (const QLabel* label : sheet->findChildren<QLabel*>()) {
                if (label->text() == text)
                    return label->mapTo(sheet, QPoint()).y();
            }
            return -1;
        };
        const int at = cards->mapTo(sheet, QPoint()).y();
        return top(QStringLiteral("Convênio e origem")) >= 0 && top(QStringLiteral("Convênio e origem")) < at
            && at < top(QStringLiteral("Cadastrado em"));
    };
    ASSERT_TRUE(waitUntil(placedInSheet));
    resizeWindow(1280, 800);
    ASSERT_TRUE(waitUntil([page] { return page->findChild<PatientDetailsTab*>()->columns() == 3; }));
    // The same pointer means the section was moved into the redrawn sheet, not built again, so its
    // loaded cards are still there.
    EXPECT_EQ(page->findChild<PatientInsuranceCardsSection*>(), cards);
    EXPECT_TRUE(waitUntil(placedInSheet));
    grabToPng(&window(), "patient_record_insurance_cards");
}
