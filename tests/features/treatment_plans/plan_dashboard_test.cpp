// A plan's summary under its card: figures, instalments received from it, the sessions, and handing the
// plan's products over from a lot.

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payments/register_payment_dialog.h"
#include "features/treatment_plans/widgets/plan_delivery_dialog.h"
#include "features/treatment_plans/widgets/treatment_plan_dashboard.h"

#include "dev_context.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the plan summary and its delivery dialog through their widgets against a fake service,
// checking both what is shown and which requests went out. Tests that need a loaded summary go
// through openDashboard; those that replace an answer or add a stored lot call session() first and
// do so before the widget or dialog that reads it appears. Answers arrive through the event loop,
// so the checks wait for a visible sign or a recorded request before they look further. The last
// test opens the dialog on a plain widget, which lets it choose the owed items itself.
class PlanDashboardTest : public ScreenTest
{
protected:
    // Returns once the first load has reached ready, so callers can look for widgets at once. A
    // test that already called session() to replace answers has it called again here and relies on
    // its replacements staying in force.
    TreatmentPlanDashboard* openDashboard(const QString& planId)
    {
        session();
        resizeWindow(1366, 768);
        auto* dashboard = show(new TreatmentPlanDashboard(planId));
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. After a timeout the failure is recorded and the pointer is still
        // returned.
        EXPECT_TRUE(waitUntil([dashboard] { return dashboard->state().status() == LoadStatus::ready; }));
        QCoreApplication::processEvents();
        return dashboard;
    }

    // The delivery dialog of plan 1's product, once it said the item has no lots; null when it did not open.
    AppFormDialog* openLotlessDelivery(TreatmentPlanDashboard* dashboard)
    {
        // Opens the dialog by calling the summary directly, so these tests don't depend on the
        // button. Waiting for the no-lot text as well as the dialog means the lots answer has been
        // handled before a test types or confirms.
        dashboard->openDelivery();
        AppFormDialog* dialog = nullptr;
        if (!waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }))
            return nullptr;
        return waitUntil([&] { return shows(dialog, QStringLiteral("Item sem lote: sai do saldo")); }) ? dialog
                                                                                                       : nullptr;
    }

    // Reads a card by its title, skipping hidden ones. The marker returned for a missing card
    // can't be mistaken for an empty value, so comparing against it also serves as a check that
    // the card exists.
    static QString figure(QWidget* root, const QString& title)
    {
        for (KpiCard* card : root->findChildren<KpiCard*>()) {
            if (card->isVisible() && card->label() == title)
                return card->value();
        }
        return QStringLiteral("<none>");
    }

    // Pending events and layouts are worked off first, so the picture shows the widget in its
    // final arrangement.
    void snap(QWidget* target, const char* name)
    {
        QCoreApplication::processEvents();
        settleLayouts();
        grabToPng(target, name);
    }
};

} // namespace

// Receiving is followed from the button to the second read of the summary, with the payment dialog
// answered by the test instead of being filled in.
TEST_F(PlanDashboardTest, ShowsTheFiguresAndReceivesAnInstalmentFromTheSummary)
{
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    EXPECT_EQ(figure(dashboard, QStringLiteral("Sessões realizadas")), QStringLiteral("1/4"));
    EXPECT_NE(figure(dashboard, QStringLiteral("Total do plano")), QStringLiteral("<none>"));
    EXPECT_TRUE(shows(dashboard, QStringLiteral("Parcelas")));
    EXPECT_TRUE(shows(dashboard, QStringLiteral("Execução")));
    snap(&window(), "plan_dashboard");
    auto* receive = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardReceive"));
    ASSERT_TRUE(receive) << "an open instalment can be received";
    // The answer has to be queued before the click, because the click is what leads to the dialog
    // asking for it.
    answers().answerNext(RegisterPaymentDialog::dialogKey, true);
    // A double click opens one payment.
    const auto entryReads = [this] {
        // Counts by path prefix, so the test needn't know which entry the instalment belongs to.
        // One read of an entry stands for one payment being opened.
        int reads = 0;
        for (const RecordedRequest& request : service().requests())
            reads += request.method == "GET" && request.path.startsWith(u"/v1/financial/entries/") ? 1 : 0;
        return reads;
    };
    // No events are processed between the two clicks by the test, so the second one lands while
    // the first is still under way.
    receive->click();
    receive->click();
    // Two reads are the first load plus one reload after the payment. The entry count below is
    // taken only after this, when the effects of both clicks have had time to show.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/treatment-plans/1/dashboard").size() == 2; }))
        << "received: the summary reads the plan again";
    EXPECT_EQ(entryReads(), 1);
}

// A summary that could not be read says so with the way to read it again, and shows it once it comes.
TEST_F(PlanDashboardTest, AFailedLoadSaysSoAndReadsAgainOnRetry)
{
    session();
    // The handler holds this flag by reference, so one replacement gives the 503 first and the
    // good answer once the flag is turned.
    bool failing = true;
    service().replace("GET", QStringLiteral("/v1/treatment-plans/1/dashboard"), [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 503);
        const QJsonObject sessions { { "executed", 2 }, { "total", 5 } };
        // Only the session counts are sent. The summary must therefore cope with missing money,
        // instalments and groups, and the text for no instalments is checked at the end.
        return FakeAnswer::json(QJsonObject { { "sessions", sessions } });
    });
    // Shown directly, because openDashboard waits for ready and this first load is meant to fail.
    auto* dashboard = show(new TreatmentPlanDashboard(QStringLiteral("1")));
    ErrorState* error = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (error = findNamed<ErrorState>(dashboard, "planDashboardLoadError")) != nullptr; }));
    EXPECT_EQ(error->message(), u"Não foi possível carregar o resumo do plano. Tente de novo.");
    // Turned before the retry click, or the second read would fail like the first.
    failing = false;
    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return figure(dashboard, QStringLiteral("Sessões realizadas")) == u"2/5"; }));
    EXPECT_TRUE(shows(dashboard, QStringLiteral("Sem parcelas lançadas neste plano.")));
}

// The hand-over buttons wear the outbox mark; the session view's switch the unfold marks.
TEST_F(PlanDashboardTest, HandOverAndSessionViewButtonsWearTheirMarks)
{
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    // Compares rendered pixels at 18 by 18, so both the mark and its ink colour must match. A
    // missing button gives false and so fails the expectation instead of crashing.
    const auto wears = [](QPushButton* button, QStringView icon) {
        return button
            && button->icon().pixmap(18, 18).toImage() == themedIcon(icon, appColors().ink).pixmap(18, 18).toImage();
    };
    EXPECT_TRUE(wears(findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardDeliver")), u"outbox"));
    EXPECT_EQ(findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardDeliver"))->property("variant").toString(),
        QStringLiteral("tonal"));
    auto* view = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardSessionView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), QStringLiteral("Ver sessão a sessão"));
    EXPECT_TRUE(wears(view, u"unfold_more"));
    view->click();
    QCoreApplication::processEvents();
    // Looked up again after the switch, so the test holds whether the summary keeps the old button
    // or builds a new one.
    view = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardSessionView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), QStringLiteral("Recolher sessão a sessão"));
    EXPECT_TRUE(wears(view, u"unfold_less"));
    EXPECT_TRUE(wears(findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardGroupDeliver")), u"outbox"));
    auto* group = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardGroupToggle"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->property("variant").toString(), QStringLiteral("text")) << "the tile's head, no boxed button";
    EXPECT_TRUE(wears(group, u"expand_less")) << "an open group";
    snap(&window(), "plan_dashboard_session_view");
}

// Due dates are days, even sent as midnights; sessions are instants, read on the clinic's clock (UTC−3).
TEST_F(PlanDashboardTest, DueDatesAreNeverShiftedAndSessionDatesAreTheClinics)
{
    session();
    // One instalment due at midnight UTC and one session executed at 01:00 UTC: moved back three
    // hours, both would fall on the day before. That is wrong for the due date and right for the
    // session. The second session has no status or date, to get the unscheduled text.
    const QJsonObject record { { "sessions", QJsonObject { { "executed", 1 }, { "total", 2 }, { "unscheduled", 1 } } },
        { "money", QJsonObject { { "plan_total_cents", 20000 }, { "paid_cents", 0 }, { "open_cents", 20000 } } },
        { "installments",
            QJsonArray { QJsonObject { { "id", 7 }, { "due_date", "2026-03-01T00:00:00Z" }, { "amount_cents", 20000 },
                { "method", "pix" }, { "status", "pending" } } } },
        { "groups",
            QJsonArray { QJsonObject { { "label", "Limpeza" }, { "executed", 1 }, { "sold", 2 },
                { "sessions",
                    QJsonArray { QJsonObject { { "id", 1 }, { "number", 1 }, { "status", "executed" },
                                     { "executed_at", "2026-03-05T01:00:00Z" } },
                        QJsonObject { { "id", 2 }, { "number", 2 } } } } } } } };
    // Replaced before the summary is opened, since the load starts from there. The path pattern
    // takes any plan id, so 77 needs no stored plan.
    service().replace("GET", "/v1/treatment-plans/{id}/dashboard", FakeAnswer::json(record));
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("77"));
    EXPECT_TRUE(shows(dashboard, QStringLiteral("01/03/2026")));
    // 2026-03-01T00:00Z is 21:00 on 28/02 at UTC−3, so this date would appear if the due date were
    // converted like an instant.
    EXPECT_FALSE(shows(dashboard, QStringLiteral("28/02/2026")));
    dashboard->setSessionView(true);
    QCoreApplication::processEvents();
    QPushButton* group = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardGroupToggle"));
    ASSERT_TRUE(group);
    // 2026-03-05T01:00Z is 22:00 on 04/03 at UTC−3, so the day shown is one earlier than the day
    // in the sent text.
    EXPECT_TRUE(shows(dashboard, QStringLiteral("Sessão 1 Realizada em 04/03/2026")));
    EXPECT_TRUE(shows(dashboard, QStringLiteral("Sessão 2 Sem agendamento")));
    EXPECT_EQ(figure(dashboard, QStringLiteral("Sessões realizadas")), QStringLiteral("1/2"));
}

// Follows one delivery all the way: lot list, chosen lot, changed quantity, request body, stored
// stock and closed dialog.
TEST_F(PlanDashboardTest, DeliversThePlansProductFromTheChosenLot)
{
    session();
    // Stored before the dialog opens, because the dialog reads the lots when it appears. The
    // batch, expiry date, quantity and default flag come back in the option text chosen below.
    devService().store().create(QStringLiteral("stock_lots"),
        QJsonObject { { "id", "lt90" }, { "item_id", "si11" }, { "batch_number", "FD01" }, { "quantity", 10 },
            { "expiry_date", "2027-06-30" }, { "status", "active" }, { "is_deduction_default", true } });
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    auto* deliver = findNamed<QPushButton>(dashboard, QStringLiteral("planDashboardDeliver"));
    ASSERT_TRUE(deliver);
    deliver->click();
    AppFormDialog* dialog = nullptr;
    // The object name is checked as well, so another form dialog that happened to be visible would
    // not be taken for the delivery one.
    ASSERT_TRUE(waitUntil([&] {
        dialog = visibleDialog<AppFormDialog>();
        return dialog && dialog->objectName() == u"planDeliveryDialog";
    }));
    auto* lot = dialog->findChild<AppSelectField*>(QStringLiteral("planDeliveryLot"));
    // The lot field becoming enabled is the sign that its answer came; choosing earlier would find
    // no options.
    ASSERT_TRUE(waitUntil([&] { return lot->isEnabled(); })) << "the lots arrived";
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si11/lots").back().queryValue("for_deduction"),
        QStringLiteral("1"));
    ASSERT_TRUE(chooseOption(lot, QStringLiteral("FD01 · val. 30/06/2027 · 10 disp. · padrão")));
    auto* quantity = dialog->findChild<QLineEdit*>(QStringLiteral("planDeliveryQuantity"));
    EXPECT_EQ(quantity->text(), QStringLiteral("3")) << "all the plan still owes";
    auto* unit = dialog->findChild<FieldAffix*>(QStringLiteral("planDeliveryUnit"));
    ASSERT_TRUE(unit) << "the unit stands inside the quantity field, at its end";
    EXPECT_EQ(unit->text(), QStringLiteral("un"));
    EXPECT_EQ(unit->side(), FieldAffix::Side::end);
    auto* confirm = qobject_cast<QPushButton*>(button(dialog, QStringLiteral("Confirmar entrega")));
    ASSERT_TRUE(confirm);
    // Here the mark is expected in the surface colour, unlike the ink used on the summary's own
    // button.
    EXPECT_EQ(
        confirm->icon().pixmap(18, 18).toImage(), themedIcon(u"outbox", appColors().surface).pixmap(18, 18).toImage());
    // Changed from the prefilled 3 to 2, so the body and the stock below prove that the typed
    // number is used.
    retype(quantity, QStringLiteral("2"));
    snap(dialog, "plan_delivery_dialog");
    click(dialog, QStringLiteral("Confirmar entrega"));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Entrega registrada: o estoque já baixou."));
    })) << notices().join(" | ").toStdString();
    // The whole body is compared, so an extra or missing key fails too. The quantity must go out
    // as a number, not as the text typed.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/1/deliveries").back().json().toObject(),
        (QJsonObject { { "deliveries",
            QJsonArray { QJsonObject { { "stock_item_id", "si11" }, { "quantity", 2 }, { "lot_id", "lt90" } } } } }));
    // The stored lot started at 10 and 2 units left it, so the service did record the delivery and
    // took it from the chosen lot.
    EXPECT_EQ(
        devService().store().find(QStringLiteral("stock_lots"), QStringLiteral("lt90"))->value(u"quantity").toInt(), 8);
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<AppFormDialog>(); }));
}

// The delivery's answer is lost: the stock may have gone out. Left without trying again, the summary reads
// itself again, so it no longer offers the units as still owed.
TEST_F(PlanDashboardTest, ADeliveryWhoseAnswerIsLostReadsTheSummaryAgainWhenItsDialogIsLeft)
{
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    const auto reads = [&] { return service().requestsTo("GET", "/v1/treatment-plans/1/dashboard").size(); };
    // Counted after the first load, so that a later read can be told apart from it.
    const std::size_t before = reads();
    service().injectFault("POST", "/v1/treatment-plans/{id}/deliveries", { FakeFault::Kind::dropAfterWork });
    AppFormDialog* dialog = openLotlessDelivery(dashboard);
    ASSERT_TRUE(dialog);
    click(dialog, QStringLiteral("Confirmar entrega"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another try";
    click(dialog, QStringLiteral("Cancelar"));
    // Both conditions are needed: ready alone was already true from the first load, and a new read
    // alone doesn't show that its answer was taken in.
    ASSERT_TRUE(waitUntil([&] { return reads() > before && dashboard->state().status() == LoadStatus::ready; }));
    // Leaving the dialog must not send the delivery a second time.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/1/deliveries").size(), 1u);
}

// After a lost answer the same delivery goes again under its key; other units are another delivery, which the
// service records instead of answering with the first one's result.
TEST_F(PlanDashboardTest, AnotherDeliveryAfterALostAnswerIsSentAsANewOne)
{
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    AppFormDialog* dialog = openLotlessDelivery(dashboard);
    ASSERT_TRUE(dialog);
    auto* quantity = dialog->findChild<QLineEdit*>(QStringLiteral("planDeliveryQuantity"));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("planDeliveryConfirm"));
    ASSERT_TRUE(confirm);
    const QString path = QStringLiteral("/v1/treatment-plans/1/deliveries");
    // The first two rounds send the same units and the third sends others, which gives one pair of
    // keys that must match and one that must differ.
    for (const QString& units : { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2") }) {
        retype(quantity, units);
        // Injected again for every round, so that each answer is lost and the dialog stays open
        // for the next one.
        service().injectFault("POST", "/v1/treatment-plans/{id}/deliveries", { FakeFault::Kind::dropAfterWork });
        const std::size_t before = service().requestsTo("POST", path).size();
        // A disabled button ignores click(), so the round waits until it can really send.
        ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
        confirm->click();
        // The higher count shows that this round's request left, and the button being enabled
        // again shows that the lost answer was handled. Without the first condition the wait could
        // end before anything was sent.
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("POST", path).size() > before && confirm->isEnabled(); }));
    }
    // Keys follow the order in which the requests were recorded, so positions 0, 1 and 2 are the
    // three rounds.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0), keys.at(1)) << "the same delivery sent again";
    EXPECT_NE(keys.at(1), keys.at(2)) << "other units are another delivery";
}

// Nine is more than the 3 units plan 1 still owes for its product. The refusal comes from the
// dialog itself, which stays open so the number can be corrected.
TEST_F(PlanDashboardTest, TooManyUnitsAreRefusedBeforeSending)
{
    TreatmentPlanDashboard* dashboard = openDashboard(QStringLiteral("1"));
    AppFormDialog* dialog = openLotlessDelivery(dashboard);
    ASSERT_TRUE(dialog);
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("planDeliveryQuantity")), QStringLiteral("9"));
    click(dialog, QStringLiteral("Confirmar entrega"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().back().contains(QStringLiteral("por entregar"))) << notices().back().toStdString();
    // Looked at only after the notice has come, when the click has been dealt with; straight after
    // the click an empty list would prove little.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/treatment-plans/1/deliveries").empty());
    EXPECT_TRUE(dialog->isVisible());
}

// Two products owed, one of them in a part unit: each line is checked in order and the first bad one stops
// the delivery before anything is sent; both delivered give the plural text, and a reply without a summary
// answers an empty one (the summary then reads itself again).
TEST_F(PlanDashboardTest, TwoProductsAreCheckedLineByLineAndDeliveredTogether)
{
    session();
    resizeWindow(1366, 768);
    // A plain widget stands in for the summary, so the items can be written here and the dialog's
    // answer caught directly.
    QWidget* host = show(new QWidget);
    // Held back for 3.5 seconds so the loading text and the disabled lot fields can be seen before
    // the answer replaces them.
    service().replace("GET", QStringLiteral("/v1/stock/items/{id}/lots"),
        FakeAnswer::json(QJsonObject { { "lots", QJsonArray {} } }).after(std::chrono::milliseconds(3500)));
    service().replace("POST", QStringLiteral("/v1/treatment-plans/{id}/deliveries"), FakeAnswer::json(QJsonObject {}));
    // The two lines cover uneven input: 2.5 is cut down to 2 whole units, the text "1" is read as
    // a number, and the second line's missing label and unit become "Produto" and "un".
    const JsonList items {
        QJsonObject { { "stock_item_id", "si1" }, { "deliverable", 2.5 }, { "label", "Gaze" }, { "unit", "pct" } },
        QJsonObject { { "stock_item_id", "si2" }, { "deliverable", "1" } },
    };
    // The outer optional tells whether the dialog has answered at all, the inner one what it
    // answered. A single optional could not tell a dialog still open from one that closed without
    // a result.
    std::optional<std::optional<QJsonObject>> answered;
    whileAlive(host, showPlanDeliveryDialog(host, items, QStringLiteral("1")),
        [&answered](std::optional<QJsonObject> dashboard) { answered = std::move(dashboard); });
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Faltam 2 pct"))) << "whole units only";
    EXPECT_TRUE(shows(dialog, QStringLiteral("Faltam 1 un")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Produto")));
    const QList<QLineEdit*> quantities = dialog->findChildren<QLineEdit*>(QStringLiteral("planDeliveryQuantity"));
    const QList<QCheckBox*> ticks = dialog->findChildren<QCheckBox*>();
    const QList<AppSelectField*> lots = dialog->findChildren<AppSelectField*>(QStringLiteral("planDeliveryLot"));
    ASSERT_EQ(quantities.size(), 2);
    ASSERT_EQ(ticks.size(), 2);
    ASSERT_EQ(lots.size(), 2);
    EXPECT_EQ(quantities.at(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(quantities.at(1)->text(), QStringLiteral("1"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Carregando lotes…"))) << "the lots are held back";
    EXPECT_FALSE(lots.at(0)->isEnabled()) << "no lot can be chosen before they arrive";

    const QString deliveries = QStringLiteral("/v1/treatment-plans/1/deliveries");
    // The rows share one open dialog, so ticks and typed units carry over from row to row, and a
    // row types only into the lines it ticks. In the second row Gaze passes with 2 and the notice
    // must name the emptied line; in the last, 3 exceeds the 2 owed.
    const struct
    {
        const char* name;
        bool firstTicked;
        bool secondTicked;
        QString first;
        QString second;
        QString notice;
    } refusals[] = {
        { "nothing ticked", false, false, QStringLiteral("2"), QStringLiteral("1"),
            QStringLiteral("Marque pelo menos um produto para entregar.") },
        { "an emptied quantity after a good line", true, true, QStringLiteral("2"), QString(),
            QStringLiteral("Produto: informe quantas unidades saem.") },
        { "zero units", true, false, QStringLiteral("0"), QStringLiteral("1"),
            QStringLiteral("Gaze: informe quantas unidades saem.") },
        { "more than owed", true, true, QStringLiteral("3"), QStringLiteral("1"),
            QStringLiteral("Gaze: o plano tem 2 pct por entregar.") },
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // A click toggles the box, so it is made only where the current state differs from the
        // row's.
        if (ticks.at(0)->isChecked() != refusal.firstTicked)
            QTest::mouseClick(ticks.at(0), Qt::LeftButton);
        if (ticks.at(1)->isChecked() != refusal.secondTicked)
            QTest::mouseClick(ticks.at(1), Qt::LeftButton);
        EXPECT_EQ(quantities.at(1)->isEnabled(), refusal.secondTicked) << "only a ticked line's units are typed";
        if (refusal.firstTicked)
            retype(quantities.at(0), refusal.first);
        if (refusal.secondTicked)
            retype(quantities.at(1), refusal.second);
        // Taken before the click so that only newer notices are searched; an earlier row's text
        // can't satisfy this one.
        const int since = newestNoticeIdOn(*host);
        click(dialog, QStringLiteral("Confirmar entrega"));
        ASSERT_TRUE(waitUntil([&] { return noticesSinceOn(*host, since).contains(refusal.notice); }))
            << noticesSinceOn(*host, since).join(" | ").toStdString();
        EXPECT_TRUE(service().requestsTo("POST", deliveries).empty());
    }
    // The last refusal left 3 in the first line and both boxes ticked, so putting back 2 is enough
    // to make the delivery valid.
    retype(quantities.at(0), QStringLiteral("2"));
    retype(quantities.at(1), QStringLiteral("1"));
    click(dialog, QStringLiteral("Confirmar entrega"));
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    // An empty object is not the same as no value: the delivery succeeded, but its reply held no
    // summary to hand on.
    EXPECT_EQ(*answered, QJsonObject {}) << "no summary came back";
    EXPECT_TRUE(notices().contains(QStringLiteral("Entrega registrada: 2 produtos baixaram do estoque.")))
        << notices().join(" | ").toStdString();
    // Exactly one request, so none of the refused attempts went out late.
    ASSERT_EQ(service().requestsTo("POST", deliveries).size(), 1u);
    // Both products travel in one request, in the order of the items. No lot was chosen for
    // either, so the lines carry no lot_id at all instead of an empty one.
    EXPECT_EQ(service().requestsTo("POST", deliveries).back().json().toObject(),
        (QJsonObject { { "deliveries",
            QJsonArray { QJsonObject { { "stock_item_id", "si1" }, { "quantity", 2 } },
                QJsonObject { { "stock_item_id", "si2" }, { "quantity", 1 } } } } }));
}
