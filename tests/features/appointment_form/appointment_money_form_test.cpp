// The appointment form's further activities, supplies and financial tab, driven as a user would against
// the development service.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/money/widgets/composition_dialog.h"
#include "features/appointment_form/money/widgets/financial_tab.h"
#include "features/patients/patient_picker_field.h"
#include "features/payments/register_payment_dialog.h"
#include "features/revenue/widgets/revenue_wizard_shell.h"
#include "features/stock/models/stock_picker_row_model.h"
#include "features/stock/widgets/stock_picker_dialog.h"

#include "appointment_form_driver.h"
#include "keyboard_focus.h"
#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stock_picker_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds the common starting data: two professionals, two procedures, two rooms. It returns a
// fresh value, so a test can change its own copy before open(). Later checks rest on these
// numbers: "Consulta de avaliação" lasts 30 minutes and has no companion minutes, "Restauração em
// resina" lasts 60 with 40 companion minutes.
AppointmentFormInputs moneyFormInputs()
{
    AppointmentFormInputs inputs;
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } },
        QJsonObject { { "id", 2 }, { "name", "Dr. Bruno Lima" } } };
    inputs.procedures
        = { QJsonObject { { "id", 101 }, { "name", "Consulta de avaliação" }, { "duration_minutes", 30 } },
              QJsonObject { { "id", 103 }, { "name", "Restauração em resina" }, { "duration_minutes", 60 },
                  { "companion_duration_minutes", 40 } } };
    // The rooms go in twice, as objects with ids and as plain names. Keep the names equal in both
    // lists, since the tests choose and check rooms by name.
    inputs.roomObjects = { QJsonObject { { "id", 1 }, { "name", "Consultório 1" } },
        QJsonObject { { "id", 2 }, { "name", "Consultório 2" } } };
    inputs.rooms = { QStringLiteral("Consultório 1"), QStringLiteral("Consultório 2") };
    // A fixed day and time, separate from the clinic clock that the schedule tests read for their
    // due dates.
    inputs.initialDate = QDate(2030, 3, 4);
    inputs.initialTime = QStringLiteral("14:00");
    return inputs;
}

// Finds the nth visible icon button with this tooltip, counting from 0 in the order of the object
// tree. Hidden buttons are not counted.
QAbstractButton* moneyIconButton(QWidget* root, const QString& tooltip, int nth = 0)
{
    for (AppIconButton* candidate : root->findChildren<AppIconButton*>()) {
        // The order of the conditions matters: short-circuiting lowers nth only for a visible
        // match. With nth = 1 the first match compares 1 with 0, fails and leaves 0, so the second
        // match is returned.
        if (candidate->toolTip() == tooltip && candidate->isVisible() && nth-- == 0)
            return candidate;
    }
    // Fewer than nth + 1 visible matches end here, so callers check for null where the button may
    // be missing.
    return nullptr;
}

} // namespace

// Fixture for driving the form from opening to its payload. open() shows the form and arranges for
// its result to land in closedWith; submitted() and TearDown() both wait on that member. The
// helpers between them fill the booking that the further activities and the composition build on.
class AppointmentMoneyFormTest : public ScreenTest
{
protected:
    // A part of the appointment form, by its object name.
    template <class T> static T* part(QWidget* form, const char* name)
    {
        // Hidden widgets are found too, since findChild does not look at visibility. The form must
        // not be null; a missing part comes back as null.
        return form->findChild<T*>(QLatin1String(name));
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        // An offset of -180 minutes is three hours. It is set before a test reads today(), because
        // the due dates in the schedule tests are counted from this same clock.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        // Availability is answered with no conflicts and no warnings, which lets the form reach
        // the "Sala disponível neste horário." headline that submitted() waits for.
        service().replace("POST", "/v1/appointments/validate-availability",
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    }

    // Closes what a test left open, from the top dialog down, before the base fixture is torn
    // down.
    void TearDown() override
    {
        // The composition dialog is opened from the form, so it goes first. The step sets the
        // pointer to null, so the loop body runs at most once.
        for (auto* composition = visibleDialog<CompositionDialog>(); composition; composition = nullptr)
            composition->reject();
        // A form that was already submitted is no longer visible and skips this branch. Otherwise
        // the wait lets the closing callback write closedWith while the fixture still exists.
        if (auto* dialog = visibleDialog<AppointmentFormDialog>()) {
            dialog->forceReject();
            EXPECT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        }
        ScreenTest::TearDown();
    }

    // Shows the form and returns it once visible. The result arrives later through the callback,
    // so closedWith stays empty while the form is open. On a timeout the failed expectation is
    // recorded and null is returned.
    AppointmentFormDialog* open(AppointmentFormInputs inputs = moneyFormInputs())
    {
        // The callback writes to a fixture member, and whileAlive ties it to the window.
        whileAlive(&window(), AppointmentFormDialog::show(&window(), std::move(inputs)),
            [this](const std::optional<QJsonObject>& payload) { closedWith = payload; });
        AppointmentFormDialog* dialog = nullptr;
        // The predicate stores the dialog it finds as well as testing it, so the pointer is ready
        // as soon as the wait ends.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
        return dialog;
    }

    // Chooses the patient whose id is 1 in the requests checked later. A fatal assertion leaves
    // only this helper; the calling test goes on after it.
    void pickMaria(AppointmentFormDialog* dialog)
    {
        ASSERT_TRUE(choosePatientInPicker(
            part<PatientPickerField>(dialog, "appointmentPatient"), QStringLiteral("Maria Aparecida")));
    }

    // Fills the patient, professional, room and main activity. Dra. Ana Souza (id 1) and
    // "Consultório 1" are fixed here, and further activities that choose no one else take this
    // professional into the payload.
    void fillBooking(AppointmentFormDialog* dialog, const QString& activity)
    {
        pickMaria(dialog);
        ASSERT_TRUE(
            chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), QStringLiteral("Dra. Ana Souza")));
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentRoom"), QStringLiteral("Consultório 1")));
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentActivity"), activity));
    }

    // Adds one further activity under the booking and hands back its professional field (none when it
    // never came).
    AppSelectField* addFurtherActivity(AppointmentFormDialog* dialog)
    {
        // The row's fields are looked up inside this section, and the index 0 in the name means
        // that this helper is for the first further activity of a form.
        AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
        AppSelectField* professional = nullptr;
        // The wait's own result is dropped on purpose: if the section, the button or the field is
        // missing, the pointer is still null and the caller asserts on that.
        if (section && click(section, "Adicionar outra atividade"))
            waitUntil([&] { return (professional = part<AppSelectField>(section, "addsvc_prof_0")) != nullptr; });
        return professional;
    }

    // Books `activity` and opens "Materiais / composição" from its tile; none when it never came.
    CompositionDialog* openComposition(AppointmentFormDialog* dialog, const QString& activity)
    {
        // The activity has to be chosen before the tile is pressed, because the supplies are
        // requested by its id, for example /procedures/103/supplies for "Restauração em resina".
        fillBooking(dialog, activity);
        part<QPushButton>(dialog, "compositionTile")->click();
        CompositionDialog* composition = nullptr;
        // The supplies may still be loading when the dialog is returned, so callers wait for a
        // supply, a button or an error before they act on it.
        waitUntil([&] { return (composition = visibleDialog<CompositionDialog>()) != nullptr; });
        return composition;
    }

    // Presses "Agendar" and returns the payload the form closed with. The form must be complete,
    // and dialogs opened over it must be closed first.
    QJsonObject submitted(AppointmentFormDialog* dialog)
    {
        // The availability check is asynchronous. Pressing "Agendar" before its answer would make
        // the outcome depend on timing.
        EXPECT_TRUE(waitUntil(
            [&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
        EXPECT_TRUE(click(dialog, QStringLiteral("Agendar")));
        EXPECT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        // Two optionals are unwrapped here: the outer one says that the form closed, the inner one
        // that it closed with a payload. If either is empty an empty object comes back, so the
        // caller's comparisons fail without dereferencing nothing.
        return closedWith && *closedWith ? **closedWith : QJsonObject();
    }

    // Empty while the form is open; holds an empty inner optional when the form closed without a
    // booking, and the payload when it was submitted.
    std::optional<std::optional<QJsonObject>> closedWith;
};

// Follows the financial tab from no patient to a loaded schedule, counting requests along the way
// to show when the entries are read.
TEST_F(AppointmentMoneyFormTest, FinancialTabListsTheScheduleWithTotalsToTheCent)
{
    const QDate today = readProvider(clinicClockProvider).today();
    // Due dates are offsets from the clinic's today, so "overdue" and "open" hold on whatever day
    // the test runs: -1 is yesterday, 30 is still ahead.
    const auto day = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
    // The instalments are given out of order (3, 1, 2), with an expense and an entry that has
    // nothing but an id and an amount, so that sorting, filtering and missing fields are covered
    // in one load.
    const QJsonArray entries {
        QJsonObject { { "id", "i3" }, { "description", "Parcela 3/3" }, { "amount_cents", 33334 },
            { "status", "pending" }, { "due_date", day(30) } },
        QJsonObject { { "id", "i1" }, { "description", "Parcela 1/3" }, { "amount_cents", 33333 }, { "status", "paid" },
            { "due_date", day(-30) }, { "paid_at", day(-29) }, { "payment_method", "pix" } },
        QJsonObject { { "id", "i2" }, { "description", "Parcela 2/3" }, { "amount_cents", 33333 },
            { "status", "pending" }, { "due_date", day(-1) } },
        QJsonObject { { "id", "x" }, { "description", "Compra de luvas" }, { "amount_cents", 999 },
            { "category", QJsonObject { { "type", "expense" } } } },
        QJsonObject { { "id", "odd" }, { "amount_cents", 1 } },
    };
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    AppointmentFormDialog* dialog = open();
    // Index 2 is the financial tab and index 0 the tab with the booking fields.
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    // Without a patient the tab offers the charge shortcuts only.
    EXPECT_TRUE(part<QWidget>(dialog, "chargeShortcutBudget")->isVisible());
    EXPECT_FALSE(shows(part<FinancialTab>(dialog, "appointmentFinancialTab"), "Cronograma do paciente"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    // The tab wears its money mark, and the alert's dot over its top right only while the patient owes.
    const auto dotShown = [dialog] {
        // Samples one pixel where the dot should be: 4 in from the right edge and 4 down, so (12,
        // 4) on an icon 16 pixels wide. The null test comes first because an empty image has no
        // pixel to read.
        const QImage icon = part<AppTabBar>(dialog, "appointmentTabs")->tabBar()->tabIcon(2).pixmap(16, 16).toImage();
        return !icon.isNull() && icon.pixelColor(icon.width() - 4, 4) == appColors().danger;
    };
    EXPECT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->tabIconKind(2), AppIconKind::payments);
    // No patient is chosen yet, so there is no debt to mark. This is the base state for the same
    // check after the patient is picked.
    EXPECT_FALSE(dotShown());
    pickMaria(dialog);

    // The demo patient owes an overdue charge: the title's badge and the tab's dot say so.
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<StatusBadge*>("financialMiniSummary") != nullptr; }));
    EXPECT_TRUE(dialog->findChild<StatusBadge*>("financialMiniSummary")->label().startsWith("Parcelas vencidas: R$"));
    EXPECT_TRUE(dotShown());
    // The badge and the dot appear without the entries being read. The earlier visit to the tab
    // without a patient asked for nothing either, so the next request counted belongs to the visit
    // below.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/financial/entries").empty());

    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    ASSERT_TRUE(waitUntil([&] { return shows(tab, "Parcela 1/3"); }));
    const auto asked = service().requestsTo("GET", "/v1/financial/entries");
    // Exactly one read: opening the tab with a patient loads the schedule once.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("patient_id"), "1");
    for (const char* text : { "Cobrança", "pix", "R$\u00a0333,34", "R$\u00a00,01" })
        EXPECT_TRUE(shows(tab, QString::fromUtf8(text))) << text;
    QStringList statuses;
    // Hidden badges are skipped so that only what the user sees is compared.
    for (const StatusBadge* badge : tab->findChildren<StatusBadge*>()) {
        if (badge->isVisible())
            statuses.append(badge->label());
    }
    // The order proves the sorting by due date: the paid one 30 days ago, the one due yesterday,
    // the one due in 30 days, then the entry without a date. That last entry has no status and
    // reads "Pendente".
    EXPECT_EQ(statuses, (QStringList { "Pago", "Vencido", "Em aberto", "Pendente" }));
    // Its category type is "expense", which keeps it out of the rows and, as the totals below
    // show, out of the sums.
    EXPECT_FALSE(shows(tab, "Compra de luvas"));
    // The shortcuts come first; the schedule follows below them.
    EXPECT_LT(part<QWidget>(dialog, "chargeShortcuts")->mapTo(tab, QPoint()).y(),
        part<QWidget>(tab, "patientScheduleSection")->mapTo(tab, QPoint()).y());
    // In cents: 33334 + 33333 + 33333 + 1 = 100001 in total, 33333 paid, and 66668 open. The open
    // sum includes the overdue 33333, which is also told apart at the end. The expense of 999 is
    // in none of them.
    EXPECT_EQ(tab->findChild<QLabel*>("patientScheduleTotals")->text(),
        QStringLiteral("Total: R$\u00a01.000,01 · Pago: R$\u00a0333,33 · Em aberto: R$\u00a0666,68 · Vencido: "
                       "R$\u00a0333,33"));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_financial"));

    // Coming back to the tab asks nothing again; the refresh button does.
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), 1u);
    part<QAbstractButton>(tab, "financialRefresh")->click();
    // The second request is the refresh; the tab changes above had left the count at 1.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 2u; }));
}

// A long reference is cut with "…" in the table (at most 320 px) and in the narrow blocks; the three shortcut cards
// stand side by side from 560 px and one under the other below.
TEST_F(AppointmentMoneyFormTest, LongReferencesAreCutAndShortcutsStackOnNarrowTabs)
{
    // Repeating gives 343 characters, far more than a column holds. The trailing space is trimmed
    // so that the label's text can be compared with this string exactly.
    const QString longText = QStringLiteral("Parcela do tratamento ortodôntico completo ").repeated(8).trimmed();
    const QString longMethod = QStringLiteral("cartão de crédito em parcelas ").repeated(6).trimmed();
    const QJsonArray entries { QJsonObject { { "id", "i1" }, { "description", longText }, { "amount_cents", 1000 },
        { "status", "pending" }, { "payment_method", longMethod } } };
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    // The tab stands alone in the window here, without the form, so its width is the window's and
    // the test hands it the patient itself.
    FinancialTab* tab = show(new FinancialTab);
    tab->setPatient(QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } });
    // The patient is set first, because the entries are asked for by patient.
    tab->loadEntries();
    // Looks the label up anew at each call. Resizing swaps the table for blocks and back, so a
    // pointer kept from one width may not outlive the next.
    const auto reference = [&]() -> ElidedLabel* {
        for (ElidedLabel* label : tab->findChildren<ElidedLabel*>()) {
            if (label->text() == longText && label->isVisible())
                return label;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return reference() != nullptr; }));
    // Two limits are crossed separately. The shortcut cards change between 560 and 559, while the
    // schedule's table is checked from 600 up and its blocks below that, so at 560 the cards are
    // side by side above a schedule in blocks.
    const struct
    {
        int width;
        bool sideBySide;
    } cases[] = { { 900, true }, { 600, true }, { 560, true }, { 559, false }, { 420, false } };
    for (const auto& c : cases) {
        resizeWindow(c.width, 900);
        settleLayouts();
        // The cases speak of the tab's width, so the test first makes sure that the window passed
        // its width on unchanged.
        ASSERT_EQ(tab->width(), c.width);
        QWidget* budget = part<QWidget>(tab, "chargeShortcutBudget");
        QWidget* plan = part<QWidget>(tab, "chargeShortcutPlan");
        QWidget* standalone = part<QWidget>(tab, "chargeShortcutStandalone");
        // Equal tops for all three cards mean one row; if one card has wrapped, the expression is
        // false.
        EXPECT_EQ(budget->y() == plan->y() && plan->y() == standalone->y(), c.sideBySide) << c.width;
        // Equal heights are asked for only when the cards share a row; stacked, each may have its
        // own.
        if (c.sideBySide) {
            EXPECT_EQ(budget->height(), standalone->height()) << c.width;
        }
        // The schedule may have been redrawn for the new width, so the label is waited for before
        // it is measured.
        ASSERT_TRUE(waitUntil([&] { return reference() != nullptr; })) << c.width;
        if (c.width >= 600) {
            EXPECT_LE(reference()->width(), 320) << c.width << " the table's reference column";
            // The last column, the pay action, is never pushed out of the tab.
            auto* pay = findNamed<QWidget>(tab, "financialPayEntry");
            ASSERT_TRUE(pay) << c.width;
            // The button's rectangle is mapped into the tab and must lie wholly inside it; a long
            // reference that pushed the columns wider would move the button past the right edge.
            EXPECT_TRUE(tab->rect().contains(QRect(pay->mapTo(tab, QPoint(0, 0)), pay->size()))) << c.width;
        }
        EXPECT_EQ(reference()->toolTip(), longText) << c.width << " the cut text is whole in the tooltip";
        if (c.width < 600) {
            // The block's muted line keeps to two lines, its whole text in the tooltip.
            const QString line = QStringLiteral("Venc. — · ") + longMethod;
            const QList<ElidedLabel*> labels = tab->findChildren<ElidedLabel*>();
            // ElidedLabel::text() gives the whole text even when less is painted, so the line is
            // found by its full content.
            const auto shown = std::ranges::find_if(
                labels, [&](const ElidedLabel* label) { return label->text() == line && label->isVisible(); });
            ASSERT_NE(shown, labels.end()) << c.width;
            EXPECT_EQ((*shown)->toolTip(), line) << c.width;
            // Two line spacings plus 4 pixels of slack: a third line would go over this limit.
            EXPECT_LE((*shown)->height(), 2 * (*shown)->fontMetrics().lineSpacing() + 4) << c.width;
        }
    }
    grabToPng(tab, QStringLiteral("appointment_form_financial_stacked"));
}

// "Orçamento" under "Criar cobrança" opens the patient's budgets already writing a new one; closing them
// reads the schedule again.
TEST_F(AppointmentMoneyFormTest, TheBudgetShortcutWritesABudgetForThePatient)
{
    AppointmentFormDialog* dialog = open();
    pickMaria(dialog);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    // The first read must be over before the shortcut is pressed; the count of 2 at the end then
    // belongs to closing the budgets.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 1u; }));
    ASSERT_TRUE(shows(tab, "Criar cobrança"));
    part<QAbstractButton>(tab, "chargeShortcutBudget")->click();
    // Finds a visible top-level dialog by object name, which needs neither dialog's class. It
    // returns null once the dialog is closed, so the same helper serves to wait for both opening
    // and closing.
    const auto shownDialog = [](const char* name) -> QDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == QLatin1String(name))
                return qobject_cast<QDialog*>(widget);
        }
        return nullptr;
    };
    // One press has to bring both dialogs: the list of budgets and the new budget over it.
    ASSERT_TRUE(waitUntil([&] { return shownDialog("chargeBudgetsDialog") && shownDialog("budgetCreateDialog"); }));
    settleLayouts();
    grabToPng(shownDialog("chargeBudgetsDialog"), QStringLiteral("appointment_form_budget_shortcut"));
    // The new budget lies on top, so it is closed first and waited for before the list under it is
    // rejected.
    shownDialog("budgetCreateDialog")->reject();
    ASSERT_TRUE(waitUntil([&] { return !shownDialog("budgetCreateDialog"); }));
    shownDialog("chargeBudgetsDialog")->reject();
    // Closing the list triggers the second read, even though no budget was written.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 2u; }));
}

// "Plano de Acompanhamento" and "Serviço Avulso" open the revenue wizards for the form's patient; leaving
// one with nothing typed stores nothing and reads nothing again.
TEST_F(AppointmentMoneyFormTest, TheSaleShortcutsOpenTheRevenueWizardsForThePatient)
{
    AppointmentFormDialog* dialog = open();
    pickMaria(dialog);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    // Settles the starting count at one read, which the end of the test compares with.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 1u; }));
    settleLayouts();
    QTest::qWait(30);
    grabToPng(dialog, QStringLiteral("appointment_form_sale_shortcuts"));
    EXPECT_EQ(part<AppChoiceCard>(tab, "chargeShortcutBudget")->icon(), AppIconKind::requestQuote);
    EXPECT_EQ(part<AppChoiceCard>(tab, "chargeShortcutPlan")->icon(), AppIconKind::assignment);
    EXPECT_EQ(part<AppChoiceCard>(tab, "chargeShortcutStandalone")->icon(), AppIconKind::shoppingBag);
    // Both wizards share one shell class, so one loop covers them; the trace names the card when a
    // check inside it fails.
    for (const char* card : { "chargeShortcutStandalone", "chargeShortcutPlan" }) {
        SCOPED_TRACE(card);
        part<QAbstractButton>(tab, card)->click();
        // Reset for each card, so the wait cannot succeed on the wizard of the round before.
        RevenueWizardShell* wizard = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (wizard = visibleDialog<RevenueWizardShell>()) != nullptr; }));
        auto* patient = wizard->findChild<QLineEdit*>("revenuePatient");
        ASSERT_TRUE(patient);
        // The wizard shows the patient's full name, while the picker was searched with "Maria
        // Aparecida" alone.
        EXPECT_EQ(patient->text(), QStringLiteral("Maria Aparecida da Silva"));
        wizard->reject();
        // The closed wizard must be gone before the next round, or visibleDialog could hand it
        // back as the new one.
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<RevenueWizardShell>(); }));
    }
    // A read again would follow the wizard's end at once; nothing shows that it was left out.
    QTest::qWait(50);
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), 1u) << "nothing was stored";
}

// Below the table's width each entry is a block with one line of dates and method. Two amounts
// that add up to a round sum check the cents: 5001 + 4999 = 10000.
TEST_F(AppointmentMoneyFormTest, ANarrowScheduleIsAListOfBlocks)
{
    const QDate today = readProvider(clinicClockProvider).today();
    const QJsonArray entries { QJsonObject { { "id", "p" }, { "description", "Parcela 1/2" }, { "amount_cents", 5001 },
                                   { "status", "paid" }, { "due_date", today.toString(Qt::ISODate) },
                                   { "paid_at", today.toString(Qt::ISODate) }, { "payment_method", "pix" } },
        QJsonObject { { "id", "u" }, { "amount_cents", 4999 } } };
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    // The width is set before the tab is made, so the schedule is drawn narrow from the start.
    resizeWindow(520, 760);
    FinancialTab* tab = show(new FinancialTab);
    tab->setPatient(QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } });
    tab->loadEntries();
    const QString day = today.toString(u"dd/MM/yyyy");
    // arg() fills both %1 places with the same date, as the entry was due and paid on the same
    // day.
    ASSERT_TRUE(waitUntil([&] { return shows(tab, QStringLiteral("Venc. %1 · Pago %1 · pix").arg(day)); }));
    // The second entry has neither a due date nor a method, which leaves only the dash.
    EXPECT_TRUE(shows(tab, "Venc. —"));
    // The table must not exist at all in the narrow layout; being hidden would not satisfy this.
    EXPECT_EQ(tab->findChild<QWidget*>("patientScheduleTable"), nullptr);
    // 100,00 in total, 50,01 paid and 49,99 open. Neither entry is past due: one is paid and the
    // other has no date.
    EXPECT_TRUE(shows(tab, QStringLiteral("Total: R$\u00a0100,00 · Pago: R$\u00a050,01 · Em aberto: R$\u00a049,99")));
    settleLayouts();
    grabToPng(tab, QStringLiteral("appointment_form_financial_compact"));

    resizeWindow(900, 760);
    // Widening the same tab builds the table from the entries it already holds.
    EXPECT_TRUE(waitUntil([&] { return tab->findChild<QWidget*>("patientScheduleTable") != nullptr; }));
}

// An error and an empty list must look different: the first offers "Tentar novamente", the second
// says that nothing is scheduled.
TEST_F(AppointmentMoneyFormTest, AFailedEntriesLoadShowsAnErrorNeverAnEmptySchedule)
{
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "detail", "falhou" } }, 500));
    AppointmentFormDialog* dialog = open();
    pickMaria(dialog);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    ASSERT_TRUE(waitUntil([&] { return button(tab, "Tentar novamente") != nullptr; }));
    // Telling the user that nothing is scheduled after a failed read would hide charges that may
    // exist.
    EXPECT_FALSE(shows(tab, "Nenhum pagamento agendado para este paciente."));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_financial_failed"));

    // The new answer has to be in place before the retry is pressed, since the press sends the
    // request.
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", QJsonArray() } }));
    ASSERT_TRUE(click(tab, "Tentar novamente"));
    EXPECT_TRUE(waitUntil([&] { return shows(tab, "Nenhum pagamento agendado para este paciente."); }));
}

// A double click on a supply's "Remover" removes that supply only; the one below keeps its place in the list.
TEST_F(AppointmentMoneyFormTest, ADoubleClickOnASupplysRemoverRemovesThatSupplyOnly)
{
    // The order matters: the resin stands first and is the one removed, and the glove below moves
    // up into its place.
    const QJsonArray supplies { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                    { "quantity", 2 } },
        QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "quantity", 2 } } };
    service().replace(
        "GET", "/v1/settings/procedures/{id}/supplies", FakeAnswer::json(QJsonObject { { "supplies", supplies } }));
    AppointmentFormDialog* dialog = open();
    CompositionDialog* composition = openComposition(dialog, QStringLiteral("Restauração em resina"));
    ASSERT_NE(composition, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "Luva nitrílica M"); }));
    // The rows must have their final positions before the button's place is taken for the two
    // presses.
    settleLayouts();
    QAbstractButton* first = moneyIconButton(composition, "Remover", 0);
    ASSERT_NE(first, nullptr);
    // Both presses go to the place where the button stood. After the first one the glove's own
    // "Remover" may be there, and the second press must not remove the glove as well.
    ASSERT_TRUE(doubleClickWhereItStands(first));
    EXPECT_FALSE(shows(composition, "Resina composta A2"));
    EXPECT_TRUE(shows(composition, "Luva nitrílica M"));
}

// The supplies, drawn after the dialog opened, come before its "Concluir" for Tab, as they stand above it.
TEST_F(AppointmentMoneyFormTest, TabWalksTheSuppliesBeforeConcluir)
{
    // A single supply, so each tooltip names exactly one button in the dialog.
    const QJsonArray supplies { QJsonObject {
        { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" }, { "quantity", 2 } } };
    service().replace(
        "GET", "/v1/settings/procedures/{id}/supplies", FakeAnswer::json(QJsonObject { { "supplies", supplies } }));
    AppointmentFormDialog* dialog = open();
    CompositionDialog* composition = openComposition(dialog, QStringLiteral("Restauração em resina"));
    ASSERT_NE(composition, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "Resina composta A2"); }));
    const QList<QWidget*> stops = tabChain(composition);
    // indexOf gives -1 for a button that Tab does not reach, so the position is checked before
    // others are compared with it.
    const qsizetype done = stops.indexOf(button(composition, "Concluir"));
    ASSERT_GE(done, 0);
    for (const char* tip : { "Diminuir quantidade", "Aumentar quantidade", "Remover" })
        EXPECT_LT(stops.indexOf(moneyIconButton(composition, tip)), done) << tip;
    EXPECT_LT(stops.indexOf(button(composition, "Adicionar materiais")), done);
}

// Goes from a failed load through a retry to changed and removed supplies, then checks how those
// edits travel in the form's payload.
TEST_F(AppointmentMoneyFormTest, AFailedCompositionLoadOffersARetryAndEditsGoInThePayload)
{
    // Answers are replaced by route pattern, with {id} in it, while requestsTo() below is asked
    // with the concrete path for procedure 103.
    service().replace("GET", "/v1/settings/procedures/{id}/supplies",
        FakeAnswer::json(QJsonObject { { "detail", "indisponível" } }, 503));
    AppointmentFormDialog* dialog = open();
    CompositionDialog* composition = openComposition(dialog, QStringLiteral("Restauração em resina"));
    ASSERT_NE(composition, nullptr);
    ASSERT_TRUE(waitUntil([&] { return button(composition, "Tentar novamente") != nullptr; }));
    // A failed load must not pass for an activity that uses no supplies.
    EXPECT_FALSE(shows(composition, "Sem insumos na composição desta atividade."));
    EXPECT_EQ(service().requestsTo("GET", "/v1/settings/procedures/103/supplies").size(), 1u);

    const QJsonArray supplies { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                    { "unit", "g" }, { "quantity", 2.5 } },
        QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "quantity", 2 } } };
    service().replace(
        "GET", "/v1/settings/procedures/{id}/supplies", FakeAnswer::json(QJsonObject { { "supplies", supplies } }));
    ASSERT_TRUE(click(composition, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "Resina composta A2"); }));
    // The composition writes quantities with two decimals, so 2.5 reads "2,50"; one press of the
    // plus adds 1 and gives "3,50".
    EXPECT_TRUE(shows(composition, "2,50"));
    ASSERT_NE(moneyIconButton(composition, "Aumentar quantidade"), nullptr);
    // The steppers are the circled minus and plus; the tile that opened the dialog leads with the flask.
    EXPECT_EQ(static_cast<AppIconButton*>(moneyIconButton(composition, "Aumentar quantidade"))->iconName(),
        QStringLiteral("add_circle"));
    EXPECT_EQ(static_cast<AppIconButton*>(moneyIconButton(composition, "Diminuir quantidade"))->iconName(),
        QStringLiteral("remove_circle"));
    const auto* flask = dialog->findChild<QLabel*>("compositionTileIcon");
    ASSERT_NE(flask, nullptr);
    // The icon is compared pixel by pixel with one drawn here, so name, colour and size all have
    // to agree.
    EXPECT_EQ(flask->pixmap().toImage(), iconPixmap(u"science", appColors().inkMuted, 20).toImage());
    moneyIconButton(composition, "Aumentar quantidade")->click();
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "3,50"); }));
    // Index 1 is the second supply, the glove. The wait covers a redraw of the rows after the
    // quantity changed.
    ASSERT_TRUE(waitUntil([&] { return moneyIconButton(composition, "Remover", 1) != nullptr; }));
    moneyIconButton(composition, "Remover", 1)->click();
    ASSERT_TRUE(waitUntil([&] { return !shows(composition, "Luva nitrílica M"); }));
    settleLayouts();
    grabToPng(composition, QStringLiteral("appointment_form_composition"));
    // Closing with "Concluir" hands the edits to the form, whose tile then says that the
    // composition was adjusted for this booking.
    ASSERT_TRUE(click(composition, "Concluir"));
    EXPECT_TRUE(shows(dialog, "Composição ajustada para este agendamento"));

    const QJsonObject sent = submitted(dialog);
    // A removed supply is still sent, with quantity 0, which tells it apart from one left
    // unchanged. The glove came without a unit, and that becomes an empty string.
    const QJsonArray expected {
        QJsonObject {
            { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" }, { "unit", "g" }, { "quantity", 3.5 } },
        QJsonObject {
            { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "unit", "" }, { "quantity", 0 } },
    };
    EXPECT_EQ(sent.value("supplies"), expected);
    // The change stays with this booking unless the user asks for it on the whole recurrence.
    EXPECT_EQ(sent.value("apply_composition_to_recurrence"), false);
    EXPECT_EQ(sent.value("service_supplies"), (QJsonArray { expected }));
}

// Takes several further activities through adding, stepping, retyping, removing and confirming,
// then reads the lists of the payload, in which the main activity has index 0.
TEST_F(AppointmentMoneyFormTest, FurtherActivitiesAddedAndRemovedShapeTheServiceLists)
{
    AppointmentFormInputs inputs = moneyFormInputs();
    // "Clareamento" has no duration of its own, so choosing it must fall back on the default of 45
    // minutes set below.
    inputs.procedures.append(QJsonObject { { "id", 105 }, { "name", "Clareamento" } });
    inputs.defaultDurationMinutes = 45;
    AppointmentFormDialog* dialog = open(inputs);
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    // Headings count from 1 and object names from 0, so the third row is headed "Atividade
    // adicional 3" while the first row's fields end in _0.
    for (int added = 0; added < 3; ++added)
        ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    EXPECT_TRUE(waitUntil([&] { return shows(section, "Atividade adicional 3"); }));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Restauração em resina")));
    // Stepping starts from the activity's minutes; the companion minutes came with it.
    ASSERT_TRUE(waitUntil([&] { return section->findChild<QLineEdit*>("addsvc_minutes_0") != nullptr; }));
    // The companion minutes of procedure 103 fill the professional's field; the 60 minutes in the
    // room go to the other one.
    EXPECT_EQ(section->findChild<QLineEdit*>("addsvc_prof_minutes_0")->text(), "40");
    for (AppIconButton* arrow : section->findChildren<AppIconButton*>()) {
        if (arrow->accessibleName() == u"Aumentar 5 minutos na duração em sala desta atividade" && arrow->isVisible()) {
            // Inside the end of the row's own duration field, as on the main activity.
            EXPECT_EQ(arrow->parentWidget()->parentWidget(), section->findChild<QLineEdit*>("addsvc_minutes_0"));
            arrow->click();
            // Every row has such an arrow. Stopping after the first keeps the step to the first
            // row, which goes from 60 to 65.
            break;
        }
    }
    EXPECT_EQ(section->findChild<QLineEdit*>("addsvc_minutes_0")->text(), "65");
    ASSERT_TRUE(chooseOption(part<AppSelectField>(section, "addsvc_activity_1"), QStringLiteral("Clareamento")));
    ASSERT_TRUE(waitUntil([&] {
        // The field is looked up at each poll, because choosing an activity may redraw the row and
        // replace it.
        const auto* shown = section->findChild<QLineEdit*>("addsvc_minutes_1");
        return shown && shown->text() == u"45";
    })) << "an activity without minutes of its own takes the agenda's slot";
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_1"), QStringLiteral("Restauração em resina")));
    ASSERT_TRUE(waitUntil([&] {
        const auto* shown = section->findChild<QLineEdit*>("addsvc_minutes_1");
        return shown && shown->text() == u"60";
    }));
    // Another activity brings its own minutes while the user typed none.
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_1"), QStringLiteral("Consulta de avaliação")));
    // An explicit choice of no room. It must arrive in the payload as null and must not fall back
    // on the booking's room.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(section, "addsvc_room_1"), QStringLiteral("Sem sala")));
    auto* minutes = section->findChild<QLineEdit*>("addsvc_minutes_1");
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->text(), "30");
    // Zero is a valid duration and must be kept as typed, unlike the negative one tried further
    // down.
    retype(minutes, QStringLiteral("0"));

    // The first row goes; the others renumber and keep what was typed.
    ASSERT_NE(moneyIconButton(section, "Remover", 0), nullptr);
    // The removed row is the restoration with 65 minutes; neither its name nor its minutes may
    // show up in the payload.
    moneyIconButton(section, "Remover", 0)->click();
    ASSERT_TRUE(waitUntil([&] { return !shows(section, "Atividade adicional 3"); }));
    EXPECT_EQ(section->findChild<QLineEdit*>("addsvc_minutes_1")->text(), "0");
    ASSERT_TRUE(waitUntil([&] { return button(section, "Confirmar atividade") != nullptr; }));
    EXPECT_EQ(button(section, "Confirmar atividade")->property("variant").toString(), u"tonal");
    ASSERT_TRUE(click(section, "Confirmar atividade"));
    EXPECT_TRUE(waitUntil([&] { return shows(section, "0 min em sala · sem sala"); }));
    settleLayouts();
    // The section grows after the confirmed row folds, so the picture waits until its height fits
    // its contents.
    EXPECT_TRUE(waitUntil([&] { return section->height() >= section->minimumSizeHint().height(); }));
    grabToPng(section, QStringLiteral("appointment_form_additional_services"));

    // A negative duration in a further activity keeps the form open with the field's message.
    ASSERT_TRUE(waitUntil([&] { return button(section, "Adicionar outra atividade") != nullptr; }));
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    QLineEdit* extra = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (extra = section->findChild<QLineEdit*>("addsvc_minutes_3")) != nullptr; }));
    retype(extra, QStringLiteral("-5"));
    // With the room known to be available, a form that stays open can only be held back by the
    // duration.
    ASSERT_TRUE(
        waitUntil([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    ASSERT_TRUE(click(dialog, "Agendar"));
    EXPECT_EQ(fieldFrameOf(extra)->errorText(), "Informe a duração em minutos.");
    // Still empty, so the form did not close, and submitted() can wait on the same member later.
    EXPECT_FALSE(closedWith.has_value());
    ASSERT_NE(moneyIconButton(section, "Remover", 2), nullptr);
    // Three further rows stand at this point, so index 2 is the one just added with -5 minutes.
    moneyIconButton(section, "Remover", 2)->click();
    ASSERT_TRUE(waitUntil([&] { return section->findChild<QLineEdit*>("addsvc_minutes_3") == nullptr; }));

    const QJsonObject sent = submitted(dialog);
    // The row that never got an activity is left out: two further rows remain in the form, but
    // only one joins the main activity here.
    EXPECT_EQ(sent.value("services"), (QJsonArray { "Consulta de avaliação", "Consulta de avaliação" }));
    // 30 minutes are the main activity's own, and 0 is what was typed for the further one.
    EXPECT_EQ(sent.value("service_durations"), (QJsonArray { 30, 0 }));
    // No professional was chosen in the row, so it carries the booking's, while "Sem sala" is sent
    // as null.
    EXPECT_EQ(sent.value("service_assignments").toArray().at(1),
        (QJsonObject {
            { "professional_name", "Dra. Ana Souza" }, { "professional_user_id", 1 }, { "room", QJsonValue::Null } }));
    // One place per activity, null where its composition was not touched. For the same reason the
    // payload has no "supplies" key.
    EXPECT_EQ(sent.value("service_supplies"), (QJsonArray { QJsonValue::Null, QJsonValue::Null }));
    EXPECT_FALSE(sent.contains("supplies"));
}

// A double click on "Remover" removes that activity only, though the next one moves up under the pointer
// before the second press.
TEST_F(AppointmentMoneyFormTest, ADoubleClickOnRemoverRemovesOneFurtherActivity)
{
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    for (int added = 0; added < 2; ++added)
        ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    ASSERT_TRUE(waitUntil([&] { return shows(section, "Atividade adicional 2"); }));
    settleLayouts();
    QAbstractButton* first = moneyIconButton(section, "Remover", 0);
    ASSERT_NE(first, nullptr);
    // Brings the button into view with 200 pixels of margin above and below, so that the row
    // moving up under the pointer is on screen too.
    dialog->scrollArea()->ensureWidgetVisible(first, 0, 200);
    // Scrolling moves the button, so the layout settles again before its position is used.
    settleLayouts();
    ASSERT_TRUE(doubleClickWhereItStands(first));
    // The heading shows the renumbering: the second activity has become the first.
    EXPECT_TRUE(shows(section, "Atividade adicional 1"));
    EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("addsvc_activity_0")).size(), 1)
        << "the second activity is still there";
}

// A further activity added to the booking is walked by Tab where it stands: after the activities above it,
// before "Adicionar outra atividade", not after the rest of the form.
TEST_F(AppointmentMoneyFormTest, TabWalksAnAddedActivityWhereItStands)
{
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AppSelectField* professional = addFurtherActivity(dialog);
    ASSERT_NE(professional, nullptr);
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    QWidget* add = button(section, "Adicionar outra atividade");
    ASSERT_NE(add, nullptr);
    QWidget* activity = part<QWidget>(section, "addsvc_activity_0");
    ASSERT_NE(activity, nullptr);
    // The chain is read after the row was added, as the row's place in it is what the test is
    // about.
    const QList<QWidget*> stops = tabChain(dialog);
    // Gives a field's position in the chain, or a negative number when Tab does not reach it;
    // hence the checks against 0 before the order is compared.
    const auto at = [&stops](const QWidget* target) { return tabIndexOf(stops, target); };
    ASSERT_GE(at(activity), 0) << "Tab reaches the added activity";
    ASSERT_GE(at(add), 0);
    EXPECT_LT(at(activity), at(add));
    EXPECT_LT(at(professional), at(add));
    // The button for adding still comes before the notes, so the new row did not move the section
    // behind the rest of the form.
    EXPECT_LT(at(add), at(part<QWidget>(dialog, "appointmentNotes")));
}

// An activity created in "Gerenciar atividades" is offered in the further activities too, not only in the main one.
TEST_F(AppointmentMoneyFormTest, AnActivityCreatedFromTheFormIsOfferedInFurtherActivities)
{
    changeUser({ { "role", "admin" } });
    service().replace(
        "GET", "/v1/settings/procedure-categories", FakeAnswer::json(QJsonObject { { "categories", QJsonArray() } }));
    // The form is opened with procedures 101 and 103 only. Finding 120 later proves that the list
    // was read again from the service.
    service().replace("GET", "/v1/settings/procedures",
        FakeAnswer::json(QJsonObject { { "procedures",
            QJsonArray { QJsonObject { { "id", 101 }, { "name", "Consulta de avaliação" }, { "duration_minutes", 30 } },
                QJsonObject { { "id", 120 }, { "name", "Clareamento a laser" }, { "duration_minutes", 45 } } } } }));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    ASSERT_NE(addFurtherActivity(dialog), nullptr);
    auto* activity = part<AppSelectField>(dialog, "appointmentActivity");
    activity->open();
    AppSelectSearchMenu* menu = nullptr;
    // The menu is a window of its own, so it is looked for among the visible dialogs and not
    // inside the field.
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(), QStringLiteral("Gerenciar atividades"));
    // The answer for the managing dialog is queued before the click that asks for it.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    entry->click();
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    // Option values are the ids as text, hence "120". The field is looked up at each call because
    // the row may be redrawn when the activities change, and the position is tested first, as
    // at(-1) would be out of range.
    const auto offers = [section](const QString& label) {
        const auto* further = section->findChild<AppSelectField*>(QStringLiteral("addsvc_activity_0"));
        return further && indexOfOptionValue(further->options(), QStringLiteral("120")) >= 0
            && further->options().at(indexOfOptionValue(further->options(), QStringLiteral("120"))).label == label;
    };
    ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Clareamento a laser")); }));
    EXPECT_GE(indexOfOptionValue(activity->options(), QStringLiteral("120")), 0) << "the main activity offers it too";
}

// A professional chosen for a further activity brings the room they work in only when that room is
// registered: the agenda's usual room first, else the room they answer for; else the row keeps the main room.
TEST_F(AppointmentMoneyFormTest, AFurtherActivitysProfessionalBringsOnlyARegisteredUsualRoom)
{
    AppointmentFormInputs inputs = moneyFormInputs();
    // Makes Dr. Bruno Lima, whose id is 2, answer for "Consultório 2".
    inputs.roomObjects[1].insert("responsible_user_id", 2);
    // The agenda's usual room names a room that is not among the registered ones, so the row has
    // to pass over it to the room he answers for.
    inputs.defaultRoomByProfessional = { { QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Sala que não existe") } };
    AppointmentFormDialog* dialog = open(std::move(inputs));
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AppSelectField* professional = addFurtherActivity(dialog);
    ASSERT_NE(professional, nullptr);
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    ASSERT_TRUE(chooseOption(professional, QStringLiteral("Dr. Bruno Lima")));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Consulta de avaliação")));
    // The booking itself is in "Consultório 1". Seeing the other room shows that it came with the
    // professional and was not copied from the main activity.
    EXPECT_EQ(part<AppSelectField>(section, "addsvc_room_0")->value().toString(), QStringLiteral("Consultório 2"));
    const QJsonObject sent = submitted(dialog);
    EXPECT_EQ(sent.value("service_assignments").toArray().at(1).toObject().value("room"), "Consultório 2");
}

TEST_F(AppointmentMoneyFormTest, AFurtherActivityOffersTheTeamByDisplayNameAndRoomsInTheirColours)
{
    AppointmentFormInputs inputs = moneyFormInputs();
    // The stored name and the shown one sort differently: "Abel Prado" comes first, while "Dr.
    // Carlos Prado" would fall between the other two.
    inputs.members.append(QJsonObject { { "id", 3 }, { "name", "Dr. Carlos Prado" }, { "display_name", "Abel Prado" },
        { "avatar_url", "https://fotos.test/abel.png" } });
    // Only an explicit has_agenda of false leaves a member out; the others have no such key and
    // are offered.
    inputs.members.append(QJsonObject { { "id", 4 }, { "name", "Recepção" }, { "has_agenda", false } });
    inputs.roomObjects[1].insert("color", "#3366CC");
    AppointmentFormDialog* dialog = open(std::move(inputs));
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AppSelectField* professional = addFurtherActivity(dialog);
    ASSERT_NE(professional, nullptr);
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    auto* remove = qobject_cast<AppIconButton*>(moneyIconButton(section, "Remover"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->iconName(), "remove_circle");

    // Sorted by the name shown, not by the stored one; members without an agenda are not offered.
    QStringList labels;
    for (const AppSelectOption& option : professional->options())
        labels.append(option.label);
    EXPECT_EQ(labels, (QStringList { "Abel Prado", "Dr. Bruno Lima", "Dra. Ana Souza" }));
    EXPECT_EQ(professional->options().first().avatarUrl, "https://fotos.test/abel.png");
    EXPECT_TRUE(professional->options().first().showAvatar);

    const QList<AppSelectOption> rooms = part<AppSelectField>(section, "addsvc_room_0")->options();
    // Three options for two rooms: "Sem sala" comes first, which puts the registered rooms at 1
    // and 2.
    ASSERT_EQ(rooms.size(), 3);
    // "Consultório 1" was given no colour, so its option must have none, and only the second room
    // carries #3366CC.
    EXPECT_FALSE(rooms.at(1).color.isValid());
    EXPECT_EQ(rooms.at(2).color, QColor("#3366CC"));

    ASSERT_TRUE(chooseOption(professional, QStringLiteral("Abel Prado")));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Consulta de avaliação")));
    const QJsonObject sent = submitted(dialog);
    // The display name is for the screen; the payload carries the stored name.
    EXPECT_EQ(
        sent.value("service_assignments").toArray().at(1).toObject().value("professional_name"), "Dr. Carlos Prado");
}

// Follows materials from the stock picker through the composition into the payload, with fractions
// that binary numbers cannot hold exactly.
TEST_F(AppointmentMoneyFormTest, MaterialsArePickedFromTheStockWithExactQuantities)
{
    const QJsonArray supplies { QJsonObject { { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" },
                                    { "unit", "un" }, { "quantity", 2.5 } },
        QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "quantity", 1.3 } } };
    service().replace(
        "GET", "/v1/settings/procedures/{id}/supplies", FakeAnswer::json(QJsonObject { { "supplies", supplies } }));
    AppointmentFormDialog* dialog = open();
    CompositionDialog* composition = openComposition(dialog, QStringLiteral("Restauração em resina"));
    ASSERT_NE(composition, nullptr);
    ASSERT_TRUE(waitUntil([&] { return button(composition, "Adicionar materiais") != nullptr; }));
    ASSERT_TRUE(click(composition, "Adicionar materiais"));
    StockPickerDialog* picker = waitForStockPicker();
    ASSERT_NE(picker, nullptr);
    const auto asked = service().requestsTo("GET", "/v1/stock/items");
    ASSERT_FALSE(asked.empty());
    // The filter goes with the request, so items of hidden categories are left out by the
    // service's answer.
    EXPECT_EQ(asked.front().queryValue("exclude_hidden_categories"), "1");
    EXPECT_EQ(picker->windowTitle(), u"Materiais — Restauração em resina");
    EXPECT_EQ(picker->rows()->rowOfItem("si10"), -1) << "a hidden category is not offered";
    // The picker writes no needless decimals: "2,5" here, where the composition shows "2,50" for
    // the same quantity.
    ASSERT_TRUE(waitUntil([&] { return stockPickerLineQuantity(picker, "si3") == u"2,5"; }));

    // Found without its accent; ticked, then stepped twice; the glove goes down from 1,3 without noise.
    type(picker->searchField(), QStringLiteral("acido"));
    ASSERT_EQ(picker->rows()->rowCount(), 1);
    ASSERT_TRUE(clickStockPickerRow(picker, "si8"));
    ASSERT_TRUE(stepStockPickerLine(picker, "si8", 2));
    // Ticking starts a line at 1, and two steps up make it 3.
    ASSERT_TRUE(waitUntil([&] { return stockPickerLineQuantity(picker, "si8") == u"3"; }));
    // The search still narrows the rows to the acid, yet the glove can be stepped: the chosen
    // lines stand apart from the filtered list.
    ASSERT_TRUE(stepStockPickerLine(picker, "si1", -1));
    // In binary, 1.3 - 1 comes to 0.30000000000000004. The line must read "0,3", and the payload
    // below must hold exactly 0.3.
    ASSERT_TRUE(waitUntil([&] { return stockPickerLineQuantity(picker, "si1") == u"0,3"; }));
    // 2.5 goes down to 1.5, the resin's quantity in the payload.
    ASSERT_TRUE(stepStockPickerLine(picker, "si3", -1));
    settleLayouts();
    grabToPng(picker, QStringLiteral("stock_picker_materials"));
    // The button counts the chosen lines: the two supplies the composition already had and the
    // acid.
    ASSERT_TRUE(click(picker, QStringLiteral("Concluir (3)")));
    ASSERT_TRUE(waitUntil([&] { return shows(composition, "Ácido fosfórico 37%"); }));

    // Another pick uses the list already loaded.
    ASSERT_TRUE(waitUntil([&] { return button(composition, "Adicionar materiais") != nullptr; }));
    ASSERT_TRUE(click(composition, "Adicionar materiais"));
    picker = waitForStockPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items").size(), asked.size());
    // Cancelling the second pick must leave the composition as the first one made it, which the
    // payload confirms.
    click(picker, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockPickerDialog>() == nullptr; }));
    ASSERT_TRUE(click(composition, "Concluir"));

    const QJsonObject sent = submitted(dialog);
    // Supplies of the activity keep their places and the picked one is added at the end. The
    // acid's name and unit come from the stock item.
    const QJsonArray expected {
        QJsonObject {
            { "stock_item_id", "si3" }, { "item_name", "Resina composta A2" }, { "unit", "un" }, { "quantity", 1.5 } },
        QJsonObject {
            { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "unit", "" }, { "quantity", 0.3 } },
        QJsonObject {
            { "stock_item_id", "si8" }, { "item_name", "Ácido fosfórico 37%" }, { "unit", "un" }, { "quantity", 3 } },
    };
    EXPECT_EQ(sent.value("supplies"), expected);
}

// The stock list is kept for later picks once loaded; a failed load must not be kept, or the
// second press would find nothing.
TEST_F(AppointmentMoneyFormTest, AFailedStockLoadIsToldAndTheNextPressAsksAgain)
{
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(QJsonObject { { "detail", "fora do ar" } }, 503));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    part<QPushButton>(dialog, "compositionTile")->click();
    CompositionDialog* composition = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (composition = visibleDialog<CompositionDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return button(composition, "Adicionar materiais") != nullptr; }));
    ASSERT_TRUE(click(composition, "Adicionar materiais"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar o estoque: ")) << notices().last().toStdString();
    // A failed load opens no picker, so the user does not see an empty stock.
    EXPECT_EQ(visibleDialog<StockPickerDialog>(), nullptr);

    // One item on a single page; last_page of 1 says that there is no more to read.
    service().replace("GET", "/v1/stock/items",
        FakeAnswer::json(QJsonObject {
            { "items", QJsonArray { QJsonObject { { "id", "x1" }, { "name", "Gaze" } } } }, { "last_page", 1 } }));
    // The button is waited for again, as the failed load has to be over before it can take another
    // press.
    ASSERT_TRUE(waitUntil([&] { return button(composition, "Adicionar materiais") != nullptr; }));
    ASSERT_TRUE(click(composition, "Adicionar materiais"));
    StockPickerDialog* picker = waitForStockPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->rows()->rowCount(), 1);
    click(picker, QStringLiteral("Cancelar"));
}

// "Registrar pagamento" on a receivable of the schedule: the payment dialog closes only once the payment is
// stored, then the schedule and the title's summary are read again; a refused payment keeps the dialog open.
// The patient's schedule, drawn once its entries are read, comes where it stands for Tab: after the charge
// shortcuts, before the form's buttons.
TEST_F(AppointmentMoneyFormTest, TabWalksThePatientsScheduleBeforeTheFormsButtons)
{
    AppointmentFormDialog* dialog = open();
    pickMaria(dialog);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    QWidget* pay = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The buttons share one object name. The loop does not stop at the first visible one, so
        // the last of the schedule is taken, the nearest to the form's own buttons.
        for (QWidget* candidate : tab->findChildren<QWidget*>(QStringLiteral("financialPayEntry")))
            if (candidate->isVisibleTo(dialog))
                pay = candidate;
        return pay != nullptr;
    }));
    const QList<QWidget*> stops = tabChain(dialog);
    const qsizetype cancel = tabIndexOf(stops, button(dialog, QStringLiteral("Cancelar")));
    ASSERT_GE(tabIndexOf(stops, pay), 0);
    // Within the tab the refresh button comes first, then the entries it reloads.
    EXPECT_LT(tabIndexOf(stops, part<QWidget>(tab, "financialRefresh")), tabIndexOf(stops, pay));
    EXPECT_LT(tabIndexOf(stops, pay), cancel);
}

TEST_F(AppointmentMoneyFormTest, AReceivableIsPaidFromTheFinancialTab)
{
    AppointmentFormDialog* dialog = open();
    pickMaria(dialog);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    FinancialTab* tab = part<FinancialTab>(dialog, "appointmentFinancialTab");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 1u; }));
    // The pay buttons share an object name and are told apart by their entryId property. Null
    // means that the entry takes no payment or is not drawn.
    const auto payButtonOf = [tab](const QString& id) -> AppIconButton* {
        for (AppIconButton* pay : tab->findChildren<AppIconButton*>(QStringLiteral("financialPayEntry"))) {
            if (pay->property("entryId").toString() == id && pay->isVisible())
                return pay;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return payButtonOf("fe25") != nullptr; }));
    EXPECT_EQ(payButtonOf("fe13"), nullptr) << "a paid receivable takes no payment";
    EXPECT_EQ(payButtonOf("fe25")->toolTip(), QStringLiteral("Registrar pagamento"));
    // How often the summary was read so far is not fixed, so the number is noted here and the test
    // later asks only for more.
    const size_t summaries = service().requestsTo("GET", "/v1/patients/1/financial-summary").size();
    const QString itau = QString::fromUtf8("Itaú — conta corrente - 341 - Itaú Unibanco");

    payButtonOf("fe25")->click();
    RegisterPaymentDialog* payment = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (payment = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    // The accounts are loaded after the dialog opens; until then the destination list has nothing
    // to choose.
    ASSERT_TRUE(waitUntil([&] { return !payment->draft().references.accounts.isEmpty(); }));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(payment, "splitDestination"), itau));
    ASSERT_TRUE(click(payment, QStringLiteral("Confirmar pagamento")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegisterPaymentDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries/fe25/register-payment").size(), 1u);
    // The first read came from opening the tab, the second follows the stored payment.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() == 2u; }));
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/financial-summary").size() > summaries; }));
    // Both halves are needed: the new schedule is drawn, and the entry just paid has lost its
    // button.
    ASSERT_TRUE(waitUntil([&] { return payButtonOf("fe70") != nullptr && payButtonOf("fe25") == nullptr; }));

    // Only the second receivable, fe70, is refused, with status 422 and a message for the user.
    service().replace("POST", "/v1/financial/entries/fe70/register-payment",
        FakeAnswer::json(QJsonObject { { "message", "Caixa fechado." } }, 422));
    payButtonOf("fe70")->click();
    ASSERT_TRUE(waitUntil([&] { return (payment = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !payment->draft().references.accounts.isEmpty(); }));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(payment, "splitDestination"), itau));
    ASSERT_TRUE(click(payment, QStringLiteral("Confirmar pagamento")));
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("POST", "/v1/financial/entries/fe70/register-payment").size() == 1u; }));
    // The reason may appear in the dialog or as a notice on the window; either one tells the user.
    ASSERT_TRUE(
        waitUntil([&] { return shows(payment, QStringLiteral("Caixa fechado.")) || !noticesOn(window()).isEmpty(); }));
    EXPECT_TRUE(payment->isVisible()) << "a refused payment keeps what was typed";
    // Still the two reads from before: a refused payment changed nothing, so the schedule is not
    // asked for again.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), 2u);
    payment->forceReject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegisterPaymentDialog>() == nullptr; }));
}

// A further activity is found by category and subcategory among those the professional may do.
TEST_F(AppointmentMoneyFormTest, AFurtherActivityIsNarrowedByCategoryAndTheProfessionalsActivities)
{
    AppointmentFormInputs inputs = moneyFormInputs();
    // The allowed ids are text while the procedures' ids are numbers, so the match has to hold
    // across the two types. 104 is not in the list.
    inputs.members[0] = QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" },
        { "allowed_procedure_ids", QJsonArray { "101", "103", "105" } } };
    // Two top categories, of which only "Odontologia" has a child. That child is what the
    // subcategory field will offer.
    inputs.procedureCategories
        = { QJsonObject { { "id", "c1" }, { "name", "Odontologia" },
                { "children", QJsonArray { QJsonObject { { "id", "c1a" }, { "name", "Dentística" } } } } },
              QJsonObject { { "id", "c2" }, { "name", "Estética" } } };
    // Each procedure tests one filter: 101 is in the category but no subcategory, 103 is in both,
    // 104 is like 103 but not allowed, and 105 belongs to the other category.
    inputs.procedures = { QJsonObject { { "id", 101 }, { "name", "Consulta de avaliação" }, { "category_id", "c1" } },
        QJsonObject { { "id", 103 }, { "name", "Restauração em resina" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "c1a" } } },
        QJsonObject { { "id", 104 }, { "name", "Clareamento" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "c1a" } } },
        QJsonObject { { "id", 105 }, { "name", "Peeling" }, { "category_id", "c2" } } };
    AppointmentFormDialog* dialog = open(inputs);
    fillBooking(dialog, QStringLiteral("Consulta de avaliação"));
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    // Reads the options anew at each call and gives an empty list while the field is missing, so
    // it can be polled during redraws.
    const auto labels = [section] {
        QStringList shown;
        if (auto* activity = section->findChild<AppSelectField*>("addsvc_activity_0"))
            for (const AppSelectOption& option : activity->options())
                shown.append(option.label);
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return section->findChild<AppSelectField*>("addsvc_category_0") != nullptr; }));
    // "Clareamento" is missing because she may not do it, and the remaining three are in
    // alphabetical order.
    EXPECT_EQ(labels(), (QStringList { "Consulta de avaliação", "Peeling", "Restauração em resina" }))
        << "only what she may do, and no open category for a row added by hand";
    // No subcategory field exists until a category with children is chosen.
    EXPECT_EQ(section->findChild<AppSelectField*>("addsvc_subcategory_0"), nullptr);
    ASSERT_TRUE(chooseOption(section->findChild<AppSelectField*>("addsvc_category_0"), QStringLiteral("Odontologia")));
    // "Peeling" drops out, as it belongs to "Estética".
    ASSERT_TRUE(waitUntil([&] {
        return labels() == QStringList { "Consulta de avaliação", "Restauração em resina" };
    })) << labels().join(", ").toStdString();
    AppSelectField* subcategory = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (subcategory = section->findChild<AppSelectField*>("addsvc_subcategory_0")) != nullptr; }));
    ASSERT_TRUE(chooseOption(subcategory, QStringLiteral("Dentística")));
    // The consultation has no subcategory and drops out. "Clareamento" is in "Dentística" too but
    // stays away, so the professional's limit still holds under both filters.
    ASSERT_TRUE(waitUntil([&] { return labels() == QStringList { "Restauração em resina" }; }))
        << labels().join(", ").toStdString();
    settleLayouts();
    grabToPng(section, QStringLiteral("appointment_form_further_activity_cascade"));
    ASSERT_TRUE(chooseOption(
        section->findChild<AppSelectField*>("addsvc_activity_0"), QStringLiteral("Restauração em resina")));
    ASSERT_TRUE(waitUntil([&] { return button(section, "Confirmar atividade") != nullptr; }));
    ASSERT_TRUE(click(section, "Confirmar atividade"));
    const QJsonObject sent = submitted(dialog);
    EXPECT_EQ(sent.value("services"), (QJsonArray { "Consulta de avaliação", "Restauração em resina" }));
}
