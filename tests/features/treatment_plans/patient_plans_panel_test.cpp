// The patient's plans tab as reception uses it: treatments and quotes, approving a quote that still needs
// its payments, changing a status, deleting into the trash and restoring, the create flow, the focus asked
// by an address, and a late answer that must not land in the trash.

#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/patients/patient_picker_field.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"
#include "features/treatment_plans/models/plan_panel_rules.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"
#include "features/treatment_plans/widgets/patient_plan_actions.h"
#include "features/treatment_plans/widgets/plan_action_dialogs.h"
#include "features/treatment_plans/widgets/plan_create_dialog.h"
#include "features/treatment_plans/widgets/plan_link_attendance_dialog.h"
#include "features/treatment_plans/widgets/plan_reason_dialog.h"
#include "features/treatment_plans/widgets/plan_schedule_pdf.h"
#include "features/treatment_plans/widgets/treatment_plan_payments_dialog.h"

#include "answered.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVariantMap>

#include <algorithm>
#include <chrono>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Most tests open the panel over the fake service and act through its buttons or through
// panel->actions(). Outcomes are read from the recorded requests, the notices and the panel's
// state. Answers to dialogs are queued before the press that leads to them, so the flow finds them
// when it asks.
class PatientPlansPanelTest : public ScreenTest
{
protected:
    // The session is set up before the panel is built, and the panel is returned once its first
    // list is ready. A load that does not finish is reported by EXPECT_TRUE, and the panel is
    // returned all the same.
    PatientTreatmentPlansPanel* openPanel(const QString& patientId, PatientTreatmentPlansPanelOptions options = {})
    {
        session();
        resizeWindow(1366, 768);
        auto* panel = show(new PatientTreatmentPlansPanel(patientId, std::move(options)));
        EXPECT_TRUE(waitUntil([panel] { return panel->state().status() == LoadStatus::ready; }));
        // Lets work already queued in the event loop run, so that cards and layouts are in place
        // before a test looks for them.
        QCoreApplication::processEvents();
        return panel;
    }

    // Reads the plans of the view in use, treatments or quotes, in the order shown. An empty list
    // therefore means that the current view has none, not that the patient has none.
    static QStringList titles(const PatientTreatmentPlansPanel* panel)
    {
        QStringList shown;
        for (const QJsonObject& plan : panel->shownPlans())
            shown.append(plan.value(u"title").toString());
        return shown;
    }

    // Cards are told apart by their "planId" property. The pointer is good until the panel redraws
    // its cards, so tests call this again after a reload or a toggle instead of keeping it.
    static AppSurfaceCard* card(PatientTreatmentPlansPanel* panel, const QString& planId)
    {
        for (AppSurfaceCard* card : panel->findChildren<AppSurfaceCard*>(QStringLiteral("patientPlanCard"))) {
            // findChildren also returns hidden widgets, so a card counts only while it is visible.
            if (card->isVisible() && card->property("planId").toString() == planId)
                return card;
        }
        return nullptr;
    }

    // Finds a button the user could see, or nothing. Tests use the null result to check that an
    // action is not offered, so a button that exists but is hidden counts as absent.
    static QAbstractButton* named(QWidget* root, const QString& name)
    {
        for (QAbstractButton* found : root->findChildren<QAbstractButton*>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    // A missing label reads as an empty text, so an expectation about its content fails with a
    // message. Unlike named, this does not ask whether the label is visible.
    static QString lineOf(QWidget* root, const char* name)
    {
        auto* line = root->findChild<ElidedLabel*>(QString::fromLatin1(name));
        return line ? line->text() : QString();
    }

    // The header has to exist already; the lookup is not checked.
    static QString headerTitle(PatientTreatmentPlansPanel* panel)
    {
        return panel->findChild<PageHeader*>(QStringLiteral("patientPlansHeader"))->title();
    }

    // Pending events and layouts are settled first, so that the picture shows the final positions
    // and not a state in between.
    void snap(QWidget* target, const char* name)
    {
        QCoreApplication::processEvents();
        settleLayouts();
        grabToPng(target, name);
    }

    // Looks at the latest list request alone; an earlier one with the right value does not count,
    // and with no request the result is false. Lists of templates go to the same route, so after
    // the create flow the latest request may be one of those.
    bool lastGetAsked(const char* key, const char* value)
    {
        const auto lists = service().requestsTo("GET", "/v1/treatment-plans");
        return !lists.empty() && lists.back().queryValue(QString::fromLatin1(key)) == QString::fromLatin1(value);
    }
};

} // namespace

TEST_F(PatientPlansPanelTest, ShowsTreatmentsThenQuotesWithTheButtonsTheirStateAllows)
{
    // Patient 1 has one treatment, plan 1, and one quote, plan 8; both arrive with this first
    // load.
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    EXPECT_TRUE(lastGetAsked("patient_id", "1"));
    // An absent parameter reads as an empty text: the live list is asked for without mentioning
    // the trash.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").back().queryValue("trashed"), QString());
    EXPECT_EQ(headerTitle(panel), QStringLiteral("Planos de tratamento"));
    EXPECT_EQ(titles(panel), QStringList { QStringLiteral("Reabilitação e clareamento") });
    AppSurfaceCard* treatment = card(panel, QStringLiteral("1"));
    ASSERT_TRUE(treatment);
    EXPECT_TRUE(lineOf(treatment, "planCardSubtitle").endsWith(QStringLiteral(" · Venda: Dra. Ana Souza")));
    EXPECT_TRUE(lineOf(treatment, "planCardTimeline").startsWith(QStringLiteral("Início ")));
    EXPECT_TRUE(lineOf(treatment, "planCardTimeline").contains(QStringLiteral(" · Previsão de término ")));
    EXPECT_EQ(lineOf(treatment, "planCardBudgetName"), QStringLiteral("Orçamento reabilitação"));
    EXPECT_TRUE(named(treatment, QStringLiteral("planCardScheduleWhole"))) << "active, approved, with a protocol";
    EXPECT_FALSE(named(treatment, QStringLiteral("planCardApprove")));
    EXPECT_TRUE(treatment->findChild<AppBadge*>(QStringLiteral("planCardPrescriptionsSoon"))) << "it holds a product";
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("patientPlansFilters"))->isVisible())
        << "three plans or fewer need no filter bar";
    snap(&window(), "patient_plans_treatments");
    // Beside the record's side panel the card's one row is short: its title and line show whole before any
    // space goes between them.
    for (const int width : { 1366, 900 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 768);
        settleLayouts();
        for (const char* name : { "planCardTitle", "planCardSubtitle" }) {
            // The size hint is the width of the whole text, so a narrower label would be cut
            // short. One pixel of difference is tolerated.
            auto* line = treatment->findChild<ElidedLabel*>(QString::fromLatin1(name));
            ASSERT_NE(line, nullptr);
            EXPECT_GE(line->width() + 1, line->sizeHint().width()) << name;
        }
    }
    // Back to the wide window, because the switch's wording checked next is the one for that
    // width; a narrow window shortens it.
    resizeWindow(1366, 768);

    QAbstractButton* toggle = named(panel, QStringLiteral("plans-toggle-quotes"));
    ASSERT_TRUE(toggle);
    // The number in brackets counts the plans of the other view, the one the button leads to.
    EXPECT_EQ(toggle->text(), QStringLiteral("Ver orçamentos (1)"));
    toggle->click();
    EXPECT_EQ(headerTitle(panel), QStringLiteral("Orçamentos"));
    EXPECT_EQ(titles(panel), QStringList { QStringLiteral("Harmonização facial") });
    AppSurfaceCard* quote = card(panel, QStringLiteral("8"));
    ASSERT_TRUE(quote);
    QAbstractButton* approve = named(quote, QStringLiteral("planCardApprove"));
    ASSERT_TRUE(approve);
    // An icon cannot be compared by name once it is set, so both are drawn at the same size and
    // compared as images. The surface colour is part of the match.
    EXPECT_EQ(approve->icon().pixmap(18, 18).toImage(),
        themedIcon(u"verified", appColors().surface).pixmap(18, 18).toImage());
    const QList<AppBadge*> badges = quote->findChildren<AppBadge*>();
    EXPECT_TRUE(
        std::any_of(badges.begin(), badges.end(), [](AppBadge* b) { return b->label() == u"Aguardando aprovação"; }));
    EXPECT_EQ(named(panel, QStringLiteral("plans-toggle-quotes"))->text(), QStringLiteral("Ver tratamentos (1)"));
    // Both views are cut from one answer, so switching must work without a second request.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").size(), 1u) << "switching views asks nothing";
    resizeWindow(1024, 700);
    snap(&window(), "patient_plans_quotes_small");
}

// A booking plan's buttons and the summary toggle show their own icons; compact, the view switch is a text
// button so the create button stands out.
TEST_F(PatientPlansPanelTest, TheCardsIconsAndTheCompactViewSwitchLookTheirPart)
{
    session();
    // A service item with three sessions left and no protocol: what makes the card offer booking
    // its sessions.
    const QJsonObject pending { { "status", "pending" }, { "item_mode", "service" }, { "remaining_sessions", 3 } };
    const QJsonObject booking { { "id", 601 }, { "title", "Fisioterapia" }, { "status", "active" }, { "patient_id", 1 },
        { "approved_at", "2026-12-01T12:00:00Z" }, { "items", QJsonArray { pending } } };
    // The route is replaced before the panel opens, since the panel reads its list on opening and
    // would otherwise show the usual plans.
    service().replace("GET", "/v1/treatment-plans", [booking](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "plans", QJsonArray { booking } } });
    });
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    AppSurfaceCard* plan = card(panel, QStringLiteral("601"));
    ASSERT_TRUE(plan);
    QAbstractButton* book = named(plan, QStringLiteral("planCardBookSessions"));
    ASSERT_TRUE(book);
    const QImage shown = book->icon().pixmap(18, 18).toImage();
    EXPECT_EQ(shown, themedIcon(u"event_available", appColors().ink).pixmap(18, 18).toImage());
    // Shows that the two similar icons really differ at this size; otherwise the comparison before
    // it would pass with either.
    EXPECT_NE(shown, themedIcon(u"event", appColors().ink).pixmap(18, 18).toImage());
    auto* summary = qobject_cast<AppIconButton*>(named(plan, QStringLiteral("planCardSummary")));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->iconName(), QStringLiteral("unfold_more"));
    // Opening the summary may redraw the card, so the card and its button are looked up again
    // below before the icon is read.
    summary->click();
    QCoreApplication::processEvents();
    summary
        = qobject_cast<AppIconButton*>(named(card(panel, QStringLiteral("601")), QStringLiteral("planCardSummary")));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->iconName(), QStringLiteral("unfold_less"));
    EXPECT_EQ(summary->toolTip(), QStringLiteral("Fechar resumo"));

    auto* toggle = qobject_cast<QPushButton*>(named(panel, QStringLiteral("plans-toggle-quotes")));
    ASSERT_TRUE(toggle);
    // isTextButton tells the two looks of the switch apart: outlined with an icon when wide, plain
    // text without one when compact.
    EXPECT_FALSE(isTextButton(toggle)) << "wide, an outlined button with its icon";
    EXPECT_FALSE(toggle->icon().isNull());
    resizeWindow(560, 700);
    settleLayouts();
    // The button is looked up again after the resize. Its compact text is shorter and still
    // carries the count, zero here because the replaced list has no quotes.
    toggle = qobject_cast<QPushButton*>(named(panel, QStringLiteral("plans-toggle-quotes")));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("Orçamentos (0)"));
    EXPECT_TRUE(isTextButton(toggle));
    EXPECT_TRUE(toggle->icon().isNull());
    snap(&window(), "patient_plans_compact");
    resizeWindow(1366, 768);
    settleLayouts();
    EXPECT_FALSE(isTextButton(toggle)) << "wide again, outlined again";
}

// The service did the work but its answer was lost, so the panel cannot know the outcome. It must
// say so and send the next attempt under the same idempotency key.
TEST_F(PatientPlansPanelTest, AnApprovalWhoseAnswerIsLostIsToldAsUnconfirmedAndRetriedUnderItsKey)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    // With its payments the quote is approved at the first request, which books its instalments.
    waitForTask(
        readProvider(treatmentPlanApiProvider)
            .syncTreatmentPlanPayments(QStringLiteral("2"),
                { QJsonObject { { "method", "pix" }, { "amount_cents", 466000 }, { "due_date", "2026-12-21" } } }));
    // The plans read again after the lost answer redraw the cards: the button is found on the card shown then.
    const auto approve = [&] {
        QAbstractButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            AppSurfaceCard* shown = card(panel, QStringLiteral("2"));
            button = shown ? named(shown, QStringLiteral("planCardApprove")) : nullptr;
            return button && button->isVisible() && button->isEnabled();
        }));
        // An approval asks two things in turn, the confirmation and the attendances to link. Both
        // answers are queued for each press, since a press uses them up.
        answers().answerNext(confirmDialogKey, true);
        answers().answerNext(planLinkAttendanceDialogKey, QStringList {});
        button->click();
    };
    // dropAfterWork lets the service store the approval and then loses the answer, unlike a
    // request that did not arrive.
    service().injectFault("POST", "/v1/treatment-plans/{id}/approve", { FakeFault::Kind::dropAfterWork });
    // The plans read again after the lost answer would show the plan approved: held, the user presses before.
    service().injectFault("GET", "/v1/treatment-plans", { FakeFault::Kind::late, std::chrono::milliseconds(6000) });
    approve();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // An unconfirmed save must not be reported as a failure: the quote may well be approved.
    EXPECT_TRUE(notices().filter(QStringLiteral("Não consegui aprovar o plano")).isEmpty());

    // Approved again, it goes under its first key: the service answers the first approval instead of booking
    // the instalments a second time.
    ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId(); }));
    // While the plan is busy its button is disabled, so the second press waits until the first
    // attempt has let go of it.
    approve();
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Orçamento aprovado: agora ele está em Tratamento."));
    })) << notices().join(" | ").toStdString();
    // The recorded requests are compared by key: one for each press, with a key that is not empty
    // and is the same in both.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/treatment-plans/2/approve"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.at(1), keys.front()) << "the retry drew a new key";
}

// Once the question is answered the card is busy: a second press while the attendances to link are read (a
// slow answer, held a few seconds here) does not start a second approval.
TEST_F(PatientPlansPanelTest, ASecondApprovalWhileTheAttendancesAreReadIsIgnored)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    // The quote is kept as it was at the start, so the action can be called with it directly later
    // on, without going through a card.
    const QJsonObject quote = panel->shownPlans().front();
    waitForTask(
        readProvider(treatmentPlanApiProvider)
            .syncTreatmentPlanPayments(QStringLiteral("2"),
                { QJsonObject { { "method", "pix" }, { "amount_cents", 466000 }, { "due_date", "2026-12-21" } } }));
    // Holding this read for four seconds leaves the approval half way, long enough to examine the
    // busy card.
    service().injectFault(
        "GET", "/v1/treatment-plans/{id}/linkable-appointments", { FakeFault::Kind::late, std::chrono::seconds(4) });
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(planLinkAttendanceDialogKey, QStringList {});
    named(card(panel, QStringLiteral("2")), QStringLiteral("planCardApprove"))->click();
    // The recorded request shows that the confirmation was answered and that the flow now waits
    // for the attendances.
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("GET", "/v1/treatment-plans/2/linkable-appointments").empty(); }));
    EXPECT_EQ(panel->busyPlanId(), std::optional<QString>(QStringLiteral("2")));
    QAbstractButton* again = named(card(panel, QStringLiteral("2")), QStringLiteral("planCardApprove"));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isEnabled());
    // Even a press that gets through asks nothing and sends nothing.
    answers().answerNext(confirmDialogKey, true);
    panel->actions()->approve(quote);
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Orçamento aprovado: agora ele está em Tratamento."));
    })) << notices().join(" | ").toStdString();
    // Counted after the success notice, so a second approval sent meanwhile would show up here.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/2/approve").size(), 1u);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked again";
    EXPECT_FALSE(panel->busyPlanId().has_value());
}

// The whole path of an approval: confirm, choose attendances, be refused for missing payments,
// enter them, store them and approve again, with the user pressing once.
TEST_F(PatientPlansPanelTest, ApprovingAQuoteLinksAttendancesAsksForItsPaymentsAndMovesItToTreatments)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    ASSERT_EQ(titles(panel), QStringList { QStringLiteral("Tratamento ortodôntico") });
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(planLinkAttendanceDialogKey, QStringList { QStringLiteral("4701") });
    const QJsonArray payments { QJsonObject {
        { "method", "pix" }, { "amount_cents", 466000 }, { "due_date", "2026-12-21" } } };
    // The answer for the payments dialog is queued with the others, though the dialog opens only
    // after the service has refused the first approval. 466000 cents is 4,660.00.
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, payments);
    named(card(panel, QStringLiteral("2")), QStringLiteral("planCardApprove"))->click();
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Orçamento aprovado: agora ele está em Tratamento."));
    })) << notices().join(" | ").toStdString();
    const auto approvals = service().requestsTo("POST", "/v1/treatment-plans/2/approve");
    ASSERT_EQ(approvals.size(), 2u) << "refused for want of payments, then approved";
    // The attendance chosen at the start must also be in the second request; otherwise approving
    // after the payments would drop the link.
    EXPECT_EQ(approvals.back().json().toObject().value(u"link_appointment_ids").toArray(), QJsonArray { "4701" });
    EXPECT_EQ(service()
                  .requestsTo("PUT", "/v1/treatment-plans/2/payments")
                  .back()
                  .json()
                  .toObject()
                  .value(u"payments")
                  .toArray(),
        payments);
    // Approval does not switch the view. The plan was the patient's one quote, so the quotes view
    // ends up empty.
    EXPECT_TRUE(panel->showsQuotes()) << "the view stays; the approved plan left it";
    EXPECT_TRUE(titles(panel).isEmpty());
    EXPECT_FALSE(panel->busyPlanId().has_value());
}

TEST_F(PatientPlansPanelTest, AFailedApprovalIsToldAndGivingUpThePaymentsApprovesNothing)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(planLinkAttendanceDialogKey, QStringList());
    // No value stands for a payments dialog that was closed without an answer.
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, std::nullopt);
    panel->actions()->approve(panel->shownPlans().front());
    // The first approval does go out, since its refusal is what opens the payments dialog. After
    // giving up there must be no second one, so the count stays at one.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/treatment-plans/2/approve").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId().has_value(); }));
    // Giving up is the user's choice and not a failure, so nothing is told.
    EXPECT_TRUE(notices().isEmpty()) << notices().join(" | ").toStdString();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/2/payments").empty());

    // A refusal for another reason has no payments_missing code. It ends the flow, and its message
    // is shown in the service's own words.
    service().replace("POST", "/v1/treatment-plans/{id}/approve",
        FakeAnswer::json(QJsonObject { { "message", "Plano bloqueado pela auditoria." } }, 409));
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(planLinkAttendanceDialogKey, QStringList());
    panel->actions()->approve(panel->shownPlans().front());
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Plano bloqueado pela auditoria.")); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(panel->showsQuotes());
    EXPECT_EQ(titles(panel), QStringList { QStringLiteral("Tratamento ortodôntico") });
}

// The payments are stored and asked for once: a second refusal is told, with no third attempt.
TEST_F(PatientPlansPanelTest, ASecondRefusalAfterThePaymentsAreStoredIsTold)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    // This answer stays the same even after the payments are stored, which would keep a flow
    // without a limit asking and approving in circles.
    service().replace("POST", "/v1/treatment-plans/{id}/approve",
        FakeAnswer::json(QJsonObject { { "code", "payments_missing" }, { "message", "Ainda sem pagamento." },
                             { "sold_cents", 120000 } },
            422));
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(planLinkAttendanceDialogKey, QStringList());
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey,
        QJsonArray { QJsonObject { { "method", "pix" }, { "amount_cents", 120000 }, { "due_date", "2026-12-21" } } });
    panel->actions()->approve(panel->shownPlans().front());
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Ainda sem pagamento.")); }))
        << notices().join(" | ").toStdString();
    // The flow must have let go of the plan before the requests are counted, or a third attempt
    // could still be under way.
    ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId().has_value(); }));
    // Two approvals around one storing of payments is the upper limit of one press.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/2/approve").size(), 2u);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/treatment-plans/2/payments").size(), 1u);
    // With no attendance chosen the key is left out of the body, not sent as an empty list.
    EXPECT_FALSE(service()
                     .requestsTo("POST", "/v1/treatment-plans/2/approve")
                     .front()
                     .json()
                     .toObject()
                     .contains(u"link_appointment_ids"));
}

// The approval whose payments were asked on the way: when the answer of the approval after them is lost, the
// user's retry stores the payments and approves under the keys they had, and the plan is approved once.
TEST_F(PatientPlansPanelTest, AnApprovalRetriedAfterItsPaymentsKeepsTheKeysOfEachWrite)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    const QJsonObject quote = panel->shownPlans().front();
    // The handlers below hold references to these two, so both stay in the test's own scope, where
    // they last as long as the requests do.
    bool paid = false;
    int approvals = 0;
    // The fault is set while the payments are being stored, so it strikes the approval that
    // follows and not the refusal before. Set at the start, it would be used up by the first
    // approval.
    service().replace("PUT", "/v1/treatment-plans/{id}/payments", [this, &paid](const RecordedRequest&) {
        paid = true;
        // The approval after the payments does its work, then its answer is lost.
        service().injectFault("POST", "/v1/treatment-plans/{id}/approve", { FakeFault::Kind::dropAfterWork });
        return FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 2 } } } });
    });
    // Refuses until the payments are stored and counts just the approvals it carries out, so the
    // counter tells real approvals from requests.
    service().replace("POST", "/v1/treatment-plans/{id}/approve", [&paid, &approvals](const RecordedRequest&) {
        if (!paid)
            return FakeAnswer::json(QJsonObject { { "code", "payments_missing" }, { "message", "Sem pagamento." },
                                        { "sold_cents", 466000 } },
                422);
        ++approvals;
        return FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 2 }, { "status", "active" } } } });
    });
    const QJsonArray payments { QJsonObject {
        { "method", "pix" }, { "amount_cents", 466000 }, { "due_date", "2026-12-21" } } };
    // Works like the panel's own button but passes the quote as read at the start, so it does not
    // depend on what the list shows after the reload. The payments answer is queued in case the
    // dialog opens again.
    const auto approve = [&] {
        answers().answerNext(confirmDialogKey, true);
        answers().answerNext(planLinkAttendanceDialogKey, QStringList {});
        answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, payments);
        panel->actions()->approve(quote);
    };
    approve();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId(); }));
    // The approval took place even though the user was told it was unconfirmed.
    ASSERT_EQ(approvals, 1);

    // Pressed again on the card the reload still shows: the service meets the approval it did.
    approve();
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Orçamento aprovado: agora ele está em Tratamento."));
    })) << notices().join(" | ").toStdString();
    // The handler would add one on another run. A count still at one means the repeated request
    // was answered from its key, without a second approval.
    EXPECT_EQ(approvals, 1) << "approved twice";
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/treatment-plans/2/approve"));
    // The first key belongs to the refused approval and the second to the one after the payments,
    // whose answer was lost. The last one, from the retry, must match the second.
    ASSERT_GE(keys.size(), 3);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.last(), keys.at(1)) << "the retry drew a new key";
    // The payments were stored by the first press and are not sent again by the retry.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/treatment-plans/2/payments").size(), 1u);
}

TEST_F(PatientPlansPanelTest, DeletesWithAReasonOfTenCharactersAndRestoresFromTheTrash)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    ASSERT_TRUE(chooseMenuEntry(
        named(card(panel, QStringLiteral("1")), QStringLiteral("planCardMenu")), QStringLiteral("Excluir plano")));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    snap(dialog, "patient_plans_delete");
    auto* reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("planReasonField"));
    // Eleven characters are typed, but the outer spaces do not count, which leaves nine.
    type(reason, QStringLiteral(" abcdefghi "));
    EXPECT_FALSE(button(dialog, QStringLiteral("Excluir"))->isEnabled()) << "nine characters are not enough";
    reason->clear();
    // The space inside does count: "abc defghi" has exactly ten characters and is accepted, and it
    // is sent unchanged as the justification.
    type(reason, QStringLiteral("abc defghi"));
    ASSERT_TRUE(button(dialog, QStringLiteral("Excluir"))->isEnabled());
    click(dialog, QStringLiteral("Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Plano movido para os excluídos.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/treatment-plans/1").back().json().toObject(),
        (QJsonObject { { "justification", "abc defghi" } }));
    // Plan 1 was the patient's one treatment, so the view is empty once the list has been read
    // again.
    ASSERT_TRUE(waitUntil([&] { return titles(panel).isEmpty(); }));

    named(panel, QStringLiteral("patientPlansTrash"))->click();
    // Entering the trash changes the mode first and loads its list after, so both conditions are
    // needed before looking at rows.
    ASSERT_TRUE(waitUntil([&] { return panel->inTrash() && panel->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(lastGetAsked("trashed", "only"));
    EXPECT_EQ(headerTitle(panel), QStringLiteral("Planos excluídos"));
    auto* trashToggle = qobject_cast<AppIconButton*>(named(panel, QStringLiteral("patientPlansTrash")));
    EXPECT_EQ(trashToggle->iconName(), QStringLiteral("restore_from_trash_filled")) << "filled while selected";
    EXPECT_EQ(trashToggle->toolTip(), QStringLiteral("Voltar aos planos ativos"));
    // Two rows: the plan just deleted and one that was in the trash before. After the restore
    // below, one is left.
    EXPECT_EQ(panel->findChild<AppBadge*>(QStringLiteral("patientPlansTrashCount"))->label(), QStringLiteral("2 de 2"));
    // The trash offers neither the switch between views nor the create button.
    EXPECT_FALSE(named(panel, QStringLiteral("plans-toggle-quotes")));
    EXPECT_FALSE(named(panel, QStringLiteral("patientPlansCreate")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Motivo: abc defghi")));
    snap(&window(), "patient_plans_trash");
    const auto rows = panel->findChildren<QWidget*>(QStringLiteral("patientPlansTrashRow"));
    // The row is picked by the reason just typed, since the other row has a restore button too.
    QWidget* deleted = *std::find_if(
        rows.begin(), rows.end(), [](QWidget* row) { return shows(row, QStringLiteral("abc defghi")); });
    click(deleted, QStringLiteral("Restaurar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Plano restaurado.")); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/1/restore").size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return panel->state().status() == LoadStatus::ready && panel->plans().size() == 1; }));
    EXPECT_TRUE(panel->inTrash()) << "the tab stays in the trash";

    // Back outside the trash the restored plan is listed again, read from the service.
    named(panel, QStringLiteral("patientPlansTrash"))->click();
    ASSERT_TRUE(waitUntil([&] { return !panel->inTrash() && titles(panel).size() == 1; }));
}

// The deletion's question is a form dialog of 760: 88 % of a wide window up to 1100, the small width otherwise.
TEST_F(PatientPlansPanelTest, TheDeletionQuestionGrowsWithAWideWindow)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    // 88 % of 1366 is 1202, cut to the limit of 1100; 88 % of 1000 is 880. At 800 the share would
    // be 704, but the small width of 420 applies.
    const struct
    {
        int window;
        int dialog;
    } cases[] = { { 1366, 1100 }, { 1000, 880 }, { 800, 420 } };
    for (const auto& c : cases) {
        resizeWindow(c.window, 768);
        ASSERT_TRUE(chooseMenuEntry(
            named(card(panel, QStringLiteral("1")), QStringLiteral("planCardMenu")), QStringLiteral("Excluir plano")));
        AppFormDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
        EXPECT_EQ(dialog->width(), c.dialog) << c.window;
        // Closing by Cancel leaves no dialog behind for the next width, where visibleDialog could
        // otherwise find the old one. It also lets the check at the end show that nothing was
        // deleted.
        click(dialog, QStringLiteral("Cancelar"));
        ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppFormDialog>() == nullptr; }));
    }
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/treatment-plans/1").empty());
}

// A plan being restored cannot be restored a second time: a double click would send it twice and tell the
// second refusal after "Plano restaurado.".
TEST_F(PatientPlansPanelTest, ARestoreOnItsWayLocksItsButtonUntilTheTrashIsReadAgain)
{
    using namespace std::chrono_literals;
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    named(panel, QStringLiteral("patientPlansTrash"))->click();
    ASSERT_TRUE(waitUntil([&] { return panel->inTrash() && panel->state().status() == LoadStatus::ready; }));
    ASSERT_FALSE(panel->shownPlans().isEmpty());
    // The id may be a number or a text in the JSON; going through QVariant gives the same text for
    // both.
    const QString planId = panel->shownPlans().first().value("id").toVariant().toString();
    const QString restorePath = QStringLiteral("/v1/treatment-plans/") + planId + QStringLiteral("/restore");
    // Three seconds in which the restore is under way, so the state of the button can be checked
    // before the answer arrives.
    service().injectFault("POST", "/v1/treatment-plans/{id}/restore", { FakeFault::Kind::late, 3000ms });
    QTest::mouseClick(named(panel, QStringLiteral("patientPlansRestore")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", restorePath).size() == 1; }));
    // Looked up again, since the row may have been redrawn when the plan became busy.
    QAbstractButton* again = named(panel, QStringLiteral("patientPlansRestore"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isEnabled());
    // A mouse event sent to a disabled button is ignored. Should the lock be missing, this click
    // would send the second restore that is counted at the end.
    QTest::mouseClick(again, Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Plano restaurado.")); }));
    ASSERT_TRUE(waitUntil([&] { return panel->state().status() == LoadStatus::ready; }));
    // Counted after the trash has been read again, when a second request would have been recorded.
    EXPECT_EQ(service().requestsTo("POST", restorePath).size(), 1u);
}

// The trash is entered while the live list is still on its way: that list must not fill the trash, where
// its plans would offer "Restaurar".
TEST_F(PatientPlansPanelTest, ALiveListArrivingAfterTheTrashWasEnteredIsDropped)
{
    session();
    const QJsonObject live { { "id", 501 }, { "title", "Plano ativo" }, { "status", "active" }, { "patient_id", 1 } };
    const QJsonObject gone { { "id", 502 }, { "title", "Plano excluído" }, { "status", "cancelled" },
        { "deleted_at", "2026-12-01T12:00:00Z" }, { "deleted_by", "Ana" } };
    // One route serves both lists, told apart by the "trashed" parameter. The live one is held for
    // 400 ms, so it arrives after the list of the trash.
    service().replace("GET", "/v1/treatment-plans", [live, gone](const RecordedRequest& r) {
        if (r.queryValue(QStringLiteral("trashed")) == u"only")
            return FakeAnswer::json(QJsonObject { { "plans", QJsonArray { gone } } });
        FakeAnswer slow = FakeAnswer::json(QJsonObject { { "plans", QJsonArray { live } } });
        return slow.after(std::chrono::milliseconds(400));
    });
    // openPanel is not used here: it waits for the first list, and this test needs that list to be
    // still on its way when the trash is entered.
    auto* panel = show(new PatientTreatmentPlansPanel(QStringLiteral("1")));
    panel->toggleTrashMode();
    ASSERT_TRUE(waitUntil([&] { return panel->state().status() == LoadStatus::ready; }));
    const QString plans = QStringLiteral("/v1/treatment-plans");
    // Without this wait the test could end before the late answer arrives and pass even if that
    // answer were to fill the trash.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", plans)) << "the live list's late answer came";
    EXPECT_EQ(titles(panel), QStringList { QStringLiteral("Plano excluído") });
    EXPECT_FALSE(shows(panel, QStringLiteral("Plano ativo")));
}

TEST_F(PatientPlansPanelTest, ChangingTheStatusOfAnApprovedPlanNeedsAReasonAndMayCancelItsCharges)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    const QJsonObject plan = panel->shownPlans().front();
    answers().answerNext(planStatusDialogKey,
        QVariantMap { { QStringLiteral("status"), QStringLiteral("cancelled") },
            { QStringLiteral("open_receivables"), QStringLiteral("cancel") } });
    // No value stands for a reason dialog that was closed. The status was already chosen by then,
    // so this checks that the change is given up as a whole.
    answers().answerNext(planJustificationDialogKey, std::nullopt);
    panel->actions()->editStatus(plan);
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(planJustificationDialogKey); }))
        << "the reason was asked";
    // A save despite the missing reason would leave now.
    QTest::qWait(50);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/1").empty()) << "no reason, nothing sent";

    answers().answerNext(planStatusDialogKey,
        QVariantMap { { QStringLiteral("status"), QStringLiteral("cancelled") },
            { QStringLiteral("open_receivables"), QStringLiteral("cancel") } });
    answers().answerNext(planJustificationDialogKey, QStringLiteral("Paciente desistiu"));
    panel->actions()->editStatus(plan);
    // The start of the text is compared, because the notice may go on to tell what happened to the
    // charges.
    ASSERT_TRUE(waitUntil([&] { return notices().join(" ").startsWith(QStringLiteral("Status atualizado.")); }))
        << notices().join(" | ").toStdString();
    // The whole body is compared, so a further field sent along would fail here as well.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/treatment-plans/1").back().json().toObject(),
        (QJsonObject {
            { "status", "cancelled" }, { "justification", "Paciente desistiu" }, { "open_receivables", "cancel" } }));
}

TEST_F(PatientPlansPanelTest, TheStatusDialogAsksAboutOpenChargesOnlyWhenThePlanStops)
{
    session();
    resizeWindow(1366, 768);
    // The dialog is asked over an empty widget: its rules depend on the plan passed in and not on
    // the panel.
    auto* host = show(new QWidget);
    QJsonObject plan { { "id", 9 }, { "status", "active" }, { "open_receivables_count", 2 },
        { "open_receivables_cents", 15000 } };
    // The task runs on while the test works the dialog, and its result is collected after Salvar
    // is pressed.
    auto asking = askPlanStatus(host, plan);
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    QWidget* charges = dialog->findChild<QWidget*>(QStringLiteral("planStatusOpenCharges"));
    ASSERT_TRUE(charges);
    EXPECT_FALSE(charges->isVisible());
    auto* status = dialog->findChild<AppSelectField*>(QStringLiteral("planStatusField"));
    // Completing a plan is no reason to ask about its charges; cancelling it is. The question
    // therefore appears with the second choice and not with the first.
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Concluído")));
    EXPECT_FALSE(charges->isVisible());
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Cancelado")));
    EXPECT_TRUE(charges->isVisible());
    // The amount goes through the same formatter the application uses, so the check covers the
    // wording and the count but not the money format.
    EXPECT_TRUE(shows(charges,
        QStringLiteral("Este plano tem 2 cobranças em aberto no financeiro (%1). O que fazer com elas?")
            .arg(formatCents(15000))));
    snap(dialog, "plan_status_dialog");
    click(dialog, QStringLiteral("Salvar"));
    const std::optional<PlanStatusAnswer> answer = waitForTask(std::move(asking));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, QStringLiteral("cancelled"));
    // Nothing was ticked, so the charges are kept: cancelling them takes a deliberate choice.
    EXPECT_EQ(answer->openReceivables, QStringLiteral("keep"));
}

// A status the dialog does not offer (expired) is kept when nothing is chosen; a plan already stopped is not
// asked about its charges again, and still sends "keep" with a stopping status, even when "cancel" was ticked
// under another status on the way there.
TEST_F(PatientPlansPanelTest, TheStatusDialogKeepsTheCurrentStatusAndAsksNothingOfAPlanAlreadyStopped)
{
    session();
    resizeWindow(1366, 768);
    auto* host = show(new QWidget);
    // A null "choose" saves the dialog untouched. "detour" is a status picked on the way before
    // the final one; it has a default so that rows without one can leave it out.
    const struct
    {
        const char* current;
        const char* choose;
        const char* sent;
        const char* detour = nullptr;
    } cases[] = { { "expired", nullptr, "expired" }, { "interrupted", "Interrompido", "interrupted" },
        { "interrupted", "Interrompido", "interrupted", "Cancelado" } };
    for (const auto& c : cases) {
        const QJsonObject plan { { "id", 9 }, { "status", c.current }, { "open_receivables_count", 2 } };
        auto asking = askPlanStatus(host, plan);
        AppFormDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; })) << c.current;
        auto* status = dialog->findChild<AppSelectField*>(QStringLiteral("planStatusField"));
        // From interrupted to cancelled the status changes, so the charges are asked about and
        // "cancel" can be ticked. Going back to interrupted hides the question again, and the tick
        // made under it must not be sent.
        if (c.detour) {
            ASSERT_TRUE(chooseOption(status, QString::fromUtf8(c.detour))) << c.detour;
            auto* cancelCharges = dialog->findChild<QRadioButton*>(QStringLiteral("planStatusCancelCharges"));
            ASSERT_TRUE(cancelCharges && cancelCharges->isVisible()) << c.detour;
            // The click lands near the left edge, where the round mark is, since the widget may be
            // wider than its text.
            QTest::mouseClick(cancelCharges, Qt::LeftButton, {}, QPoint(6, cancelCharges->height() / 2));
            ASSERT_TRUE(cancelCharges->isChecked()) << c.detour;
        }
        if (c.choose)
            ASSERT_TRUE(chooseOption(status, QString::fromUtf8(c.choose))) << c.current;
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("planStatusOpenCharges"))->isVisible()) << c.current;
        click(dialog, QStringLiteral("Salvar"));
        const std::optional<PlanStatusAnswer> answer = waitForTask(std::move(asking));
        ASSERT_TRUE(answer) << c.current;
        EXPECT_EQ(answer->status, QString::fromUtf8(c.sent));
        // Expected in all three cases, the one after the detour included, where "cancel" was
        // ticked for a moment.
        EXPECT_EQ(answer->openReceivables, QStringLiteral("keep"));
    }
}

TEST_F(PatientPlansPanelTest, AStatusChangeOfAPlanNeverApprovedSendsNoReasonAndAStopKeepsTheCharges)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("2"), { .startWithQuotes = true });
    const QJsonObject plan = panel->shownPlans().front();
    // The rule differs for approved plans, so the test first makes sure that the plan it works on
    // is not one.
    ASSERT_FALSE(planIsApproved(plan));
    // No reason is queued. Were one asked for, its dialog would wait and the notice below would
    // not come.
    answers().answerNext(
        planStatusDialogKey, QVariantMap { { QStringLiteral("status"), QStringLiteral("interrupted") } });
    panel->actions()->editStatus(plan);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Status atualizado.")); }))
        << notices().join(" | ").toStdString();
    const QString path = QStringLiteral("/v1/treatment-plans/") + plan.value(u"id").toVariant().toString();
    // The body has no justification, and it says "keep" although the queued answer did not mention
    // charges.
    EXPECT_EQ(service().requestsTo("PUT", path).back().json().toObject(),
        (QJsonObject { { "status", "interrupted" }, { "open_receivables", "keep" } }));
}

TEST_F(PatientPlansPanelTest, SavesAPlanAsATemplateAndTellsEveryFailure)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    const QJsonObject plan = panel->shownPlans().front();
    // The spaces around the name are dropped before it is sent, as both the notice and the body
    // show.
    answers().answerNext(planTemplateNameDialogKey, QStringLiteral("  Reabilitação padrão "));
    panel->actions()->saveAsTemplate(plan);
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(
            QStringLiteral("Modelo \"Reabilitação padrão\" salvo. Já aparece ao criar plano em qualquer paciente."));
    }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/1/duplicate").back().json().toObject(),
        (QJsonObject { { "title", "Reabilitação padrão" } }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").size(), 1u) << "the tab is not reloaded";

    // The answer arrives but cannot be read as JSON: the failure comes from parsing and not from a
    // status code, and it has to reach the user as well.
    service().injectFault("POST", "/v1/treatment-plans/1/duplicate", { FakeFault::Kind::truncatedJson });
    answers().answerNext(planTemplateNameDialogKey, QStringLiteral("Outro"));
    // Marks the newest notice before the action. The earlier success may still be on screen, so
    // the test waits for a newer one instead of looking for a text.
    const int told = newestNotice();
    panel->actions()->saveAsTemplate(plan);
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
    EXPECT_FALSE(notices().back().startsWith(QStringLiteral("Modelo"))) << notices().back().toStdString();
    // The plan has to be released after a failure too, or its card would stay locked.
    ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId().has_value(); }));
}

// A template whose answer was lost may be stored: told as unconfirmed, and the same save again sends the
// same key (the service answers it without a second copy); another name is another template.
TEST_F(PatientPlansPanelTest, ATemplateSaveWhoseAnswerIsLostIsRetriedUnderItsKey)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    const QJsonObject plan = panel->shownPlans().front();
    const QString route = QStringLiteral("/v1/treatment-plans/1/duplicate");
    // Gives back a shared counter of the templates really stored, apart from the number of
    // requests. The count also makes the ids: 9001 for the first, 9002 for the second.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int count) {
              return QJsonObject { { "plan", QJsonObject { { "id", 9000 + count } } } };
          });
    // Each save is told; the notice of the one before may have gone by then.
    const auto save = [&](const QString& name) {
        const int told = newestNotice();
        answers().answerNext(planTemplateNameDialogKey, name);
        panel->actions()->saveAsTemplate(plan);
        return waitUntil([&] { return newestNotice() > told && !panel->busyPlanId().has_value(); });
    };
    ASSERT_TRUE(save(QStringLiteral("Reabilitação")));
    EXPECT_EQ(notices().back(), ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(save(QStringLiteral("Reabilitação")));
    EXPECT_TRUE(notices().back().startsWith(QStringLiteral("Modelo \"Reabilitação\" salvo")))
        << notices().back().toStdString();
    EXPECT_EQ(*stored, 1) << "the retry stored no second template";
    // The second save got its answer, which ends the life of the first key. The same name now
    // means a wish for another copy and must not be answered with the old one.
    ASSERT_TRUE(save(QStringLiteral("Reabilitação")));
    EXPECT_EQ(*stored, 2) << "after a definite answer the same name again is a new template";
    // Three saves, two keys: the first two share one, and the third has its own.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", route));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.at(1), keys.front());
    EXPECT_NE(keys.at(2), keys.front());
}

// A status change, a deletion and a restore whose answers were lost are told as unconfirmed; asked again,
// each is sent under its first key, so the service answers the first result instead of doing it twice.
TEST_F(PatientPlansPanelTest, AStatusChangeADeletionAndARestoreWhoseAnswersAreLostAreRetriedUnderTheirKeys)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    // The record is read once and passed to every action below, so the same request can be
    // repeated whatever the list shows after a reload.
    const QJsonObject plan = panel->shownPlans().front();
    // Queues the status and the reason anew for each attempt and returns when a newer notice shows
    // up. What the notice says is left for the caller to check.
    const auto changeStatus = [&] {
        const int before = newestNotice();
        answers().answerNext(
            planStatusDialogKey, QVariantMap { { QStringLiteral("status"), QStringLiteral("completed") } });
        answers().answerNext(planJustificationDialogKey, QStringLiteral("Alta do paciente"));
        panel->actions()->editStatus(plan);
        return waitUntil([&] { return newestNotice() > before; });
    };
    service().injectFault("PUT", "/v1/treatment-plans/{id}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(changeStatus());
    EXPECT_EQ(notices().back(), ErrorTexts::unconfirmedSave);
    // The change may be stored: the tab reads the plans again and shows what the service holds.
    EXPECT_TRUE(waitUntil([&] {
        const JsonList shown = panel->shownPlans();
        // The id is compared as text, because the JSON may carry it as a number.
        return std::any_of(shown.begin(), shown.end(), [](const QJsonObject& p) {
            return jsonIdAsString(p.value(u"id")) == QStringLiteral("1")
                && p.value(u"status").toString() == u"completed";
        });
    }));
    ASSERT_TRUE(changeStatus());
    ASSERT_TRUE(waitUntil([&] { return notices().back().startsWith(QStringLiteral("Status atualizado.")); }))
        << notices().back().toStdString();

    // One helper for both actions. It also waits until the plan is free, since the next step acts
    // on the same plan. The restore is called on the action directly, so the panel need not show
    // the trash.
    const auto removeOrRestore = [&](bool removing) {
        const int before = newestNotice();
        if (removing) {
            answers().answerNext(planDeletionDialogKey, QStringLiteral("Lançado em duplicidade"));
            panel->actions()->remove(plan);
        } else {
            panel->actions()->restore(plan);
        }
        return waitUntil([&] { return newestNotice() > before && !panel->busyPlanId(); });
    };
    // Set just before the attempt it is meant for, so the retry that follows gets its answer.
    service().injectFault("DELETE", "/v1/treatment-plans/{id}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(removeOrRestore(true));
    EXPECT_EQ(notices().back(), ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(removeOrRestore(true));
    EXPECT_TRUE(notices().contains(QStringLiteral("Plano movido para os excluídos.")));
    service().injectFault("POST", "/v1/treatment-plans/{id}/restore", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(removeOrRestore(false));
    EXPECT_EQ(notices().back(), ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(removeOrRestore(false));
    EXPECT_TRUE(notices().contains(QStringLiteral("Plano restaurado.")));

    // Both halves of each pair must use the same key, and the keys are checked per method and
    // route. The first pair spells out its type so that the others can be written as plain braces.
    for (const auto& [method, path] : { std::pair<const char*, const char*> { "PUT", "/v1/treatment-plans/1" },
             { "DELETE", "/v1/treatment-plans/1" }, { "POST", "/v1/treatment-plans/1/restore" } }) {
        const QList<QByteArray> keys = idempotencyKeys(service().requestsTo(method, path));
        ASSERT_EQ(keys.size(), 2) << method << ' ' << path;
        EXPECT_FALSE(keys.front().isEmpty());
        EXPECT_EQ(keys.at(1), keys.front()) << method << ' ' << path << ": the retry drew a new key";
    }
}

// A plan's deletion goes from its reason dialog: a refusal keeps the dialog open with the reason typed, and the
// next press sends it; the plan goes to the trash once the service took it.
TEST_F(PatientPlansPanelTest, ARefusedDeletionKeepsItsDialogAndTheReasonTyped)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    const QJsonObject plan = panel->shownPlans().front();
    const QString path = u"/v1/treatment-plans/" + jsonIdAsString(plan.value(u"id")).value_or(QString());
    service().replace("DELETE", path, FakeAnswer::json(QJsonObject { { "message", "Plano com sessões pagas" } }, 422));
    panel->actions()->remove(plan);
    // A QPointer becomes null when the dialog is destroyed, so the checks after closing can ask
    // for it without touching a deleted widget.
    QPointer<AppFormDialog> dialog;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("planReasonField"));
    ASSERT_NE(reason, nullptr);
    type(reason, QStringLiteral("Lançado em duplicidade"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir")));
    // The notice is looked for on the dialog itself: that is where the user is at this moment, and
    // it shows that the dialog was still there when the refusal came.
    ASSERT_TRUE(waitUntil([&] { return dialog && noticesOn(*dialog).join(u'|').contains("Plano com sessões pagas"); }));
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(reason->toPlainText(), QStringLiteral("Lançado em duplicidade"));
    // From now on the same route accepts the deletion, so the second press meets another answer
    // without the dialog being reopened.
    service().replace("DELETE", path, FakeAnswer::empty());
    // The button is locked while the request is under way; pressing earlier would do nothing.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Excluir"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Plano movido para os excluídos.")); }));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    const auto deletes = service().requestsTo("DELETE", path);
    // Two requests, the refused and the accepted one. The second carries the reason typed once at
    // the beginning.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes.back().json().toObject(), (QJsonObject { { "justification", "Lançado em duplicidade" } }));
}

// The template's name and an approved plan's change reason are sent from their dialogs too: a refusal keeps the
// dialog open with what was typed, and the next press sends it.
TEST_F(PatientPlansPanelTest, ARefusedTemplateSaveOrStatusChangeKeepsItsDialogAndTheTextTyped)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    const QJsonObject plan = panel->shownPlans().front();
    ASSERT_TRUE(planIsApproved(plan));
    // Two flows with the same promise, described by how they start, which field they ask for, what
    // is typed and what must be sent. A further dialog that sends its own request can be added as
    // a row.
    const struct
    {
        const char* name;
        std::function<void()> start;
        const char* field;
        QString typed;
        const char* confirm;
        QByteArray method;
        QString route;
        QString told;
        QJsonObject body;
        QJsonObject reply;
    } cases[] = {
        { "template", [&] { panel->actions()->saveAsTemplate(plan); }, "planTemplateNameField",
            QStringLiteral("Reabilitação padrão"), "Salvar modelo", "POST", "/v1/treatment-plans/1/duplicate",
            QStringLiteral("Modelo \"Reabilitação padrão\" salvo. Já aparece ao criar plano em qualquer paciente."),
            QJsonObject { { "title", "Reabilitação padrão" } },
            QJsonObject { { "plan", QJsonObject { { "id", 9001 } } } } },
        { "status",
            [&] {
                // The first dialog, which picks the status, is answered from the queue; the reason
                // dialog after it is left to open for real. Completing a plan does not stop it, so
                // the expected body has no word on its charges.
                answers().answerNext(
                    planStatusDialogKey, QVariantMap { { QStringLiteral("status"), QStringLiteral("completed") } });
                panel->actions()->editStatus(plan);
            },
            "planReasonField", QStringLiteral("Alta do paciente"), "Continuar", "PUT", "/v1/treatment-plans/1",
            QStringLiteral("Status atualizado."),
            QJsonObject { { "status", "completed" }, { "justification", "Alta do paciente" } }, QJsonObject {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal its own words: the notice of the case before may still show.
        const QString refusal = QStringLiteral("Recusado: ") + QString::fromLatin1(c.name);
        service().replace(c.method, c.route, FakeAnswer::json(QJsonObject { { "message", refusal } }, 422));
        // The refusal is in place before the flow starts, so the first press is certain to meet
        // it.
        c.start();
        QPointer<AppFormDialog> dialog;
        QWidget* field = nullptr;
        // The dialog and its field are looked up together until the field is visible. For the
        // status row, an earlier dialog without that field does not satisfy the wait.
        ASSERT_TRUE(waitUntil([&] {
            dialog = visibleDialog<AppFormDialog>();
            field = dialog ? dialog->findChild<QWidget*>(QString::fromLatin1(c.field)) : nullptr;
            return field && field->isVisible();
        }));
        // The template's name is a single line and the reason a larger text field, so they are
        // filled and read back in different ways.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            retype(line, c.typed);
        else
            type(field, c.typed);
        ASSERT_TRUE(click(dialog, QString::fromUtf8(c.confirm)));
        ASSERT_TRUE(waitUntil([&] { return dialog && noticesOn(*dialog).join(u'|').contains(refusal); }));
        ASSERT_TRUE(dialog && dialog->isVisible());
        const auto shown = [field] {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                return line->text();
            return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
        };
        // The text must still be there after the refusal, so the user does not have to type it
        // again.
        EXPECT_EQ(shown(), c.typed);
        service().replace(c.method, c.route, FakeAnswer::json(c.reply));
        ASSERT_TRUE(waitUntil([&] {
            QAbstractButton* confirm = dialog ? button(dialog, QString::fromUtf8(c.confirm)) : nullptr;
            return confirm && confirm->isEnabled();
        }));
        ASSERT_TRUE(click(dialog, QString::fromUtf8(c.confirm)));
        ASSERT_TRUE(waitUntil([&] { return notices().contains(c.told); })) << notices().join(" | ").toStdString();
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        const auto sent = service().requestsTo(c.method, c.route);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent.back().json().toObject(), c.body);
        // The next row acts on the same plan, so it has to be free and the dialog gone before
        // going on.
        ASSERT_TRUE(waitUntil([&] { return !panel->busyPlanId().has_value() && !visibleDialog<AppFormDialog>(); }));
    }
}

TEST_F(PatientPlansPanelTest, TheCreateFlowOpensTheEditorWithTheChoicesAndSwitchesToQuotesWhenOneWasAdded)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    // The dialog's answer as the flow receives it: a plan from template 6601, sold by member 2.
    // These reappear in the editor's address as from_template and sold_by.
    answers().answerNext(planCreateDialogKey,
        QVariantMap { { QStringLiteral("kind"), QStringLiteral("plan") },
            { QStringLiteral("template"), QStringLiteral("6601") }, { QStringLiteral("seller"), 2 } });
    AppRouter& router = readProvider(appRouterProvider);
    panel->openCreateFlow();
    ASSERT_TRUE(waitUntil([&] { return router.current().location().startsWith(u"/planos/novo"); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/planos/novo?patient_id=1&from_template=6601&sold_by=2"));
    // The templates offered in the dialog come from the plans route with this parameter, so the
    // latest request there is not one of the patient's lists.
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/treatment-plans").back().queryValue("templates_only"), QStringLiteral("1"));
    // The editor stores a quote meanwhile; coming back reloads the tab.
    waitForTask(api().treatmentPlans().createTreatmentPlan(QJsonObject {
        { "title", "Novo orçamento" }, { "patient_id", 1 }, { "is_quote", true }, { "status", "active" } }));
    // Leaving the editor is what makes the panel read its plans again. It finds a quote that was
    // not there before and switches to the view that shows it.
    router.pop();
    ASSERT_TRUE(waitUntil([&] { return panel->showsQuotes(); }));
    EXPECT_TRUE(notices().contains(QStringLiteral(
        "Salvo como orçamento. Ao aprovar, ele passa para Tratamento e as parcelas vão para o financeiro.")));

    // A one-off service is no plan: instead of the editor the agenda opens, with the patient
    // already chosen.
    answers().answerNext(planCreateDialogKey, QVariantMap { { QStringLiteral("kind"), QStringLiteral("single") } });
    panel->openCreateFlow();
    ASSERT_TRUE(waitUntil([&] { return router.current().location() == u"/agenda?patient=1"; }));
}

// A double click on the create button reads the lists once and opens one dialog.
TEST_F(PatientPlansPanelTest, ADoubleClickOnCreateOpensOneDialog)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    QAbstractButton* create = named(panel, QStringLiteral("patientPlansCreate"));
    ASSERT_NE(create, nullptr);
    // A single answer is queued for two presses. A second dialog would find none, stay open and be
    // seen at the end.
    answers().answerNext(planCreateDialogKey, std::nullopt);
    create->click();
    create->click();
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(planCreateDialogKey); }));
    QCoreApplication::processEvents();
    // The members are read before the dialog opens, so one request shows that the second press was
    // ignored before loading and not just before opening.
    EXPECT_EQ(service().requestsTo("GET", "/v1/access/members").size(), 1U);
    EXPECT_EQ(visibleDialog<AppDialog>(), nullptr) << "no second dialog waits for an answer";
}

TEST_F(PatientPlansPanelTest, AHostsRequestOpensTheCreateFlowOnceAndHidesTheOwnButton)
{
    ValueNotifier<bool> request(false);
    PatientTreatmentPlansPanel* panel
        = openPanel(QStringLiteral("1"), { .startWithQuotes = true, .createRequest = &request });
    // When the host supplies a request to listen to, it has its own button, and the panel shows
    // none.
    EXPECT_FALSE(named(panel, QStringLiteral("patientPlansCreate")));
    answers().answerNext(planCreateDialogKey, std::nullopt);
    request.setValue(true);
    // The panel takes the request back within setValue, before the event loop runs. This is what
    // lets the host ask again later: setting true over true would not count as a change.
    EXPECT_EQ(request.value(), std::optional(false));
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(planCreateDialogKey); }));
}

TEST_F(PatientPlansPanelTest, AFocusedPlanOpensInItsViewOutlinedWithItsSummaryAgainAfterTheTrash)
{
    // The counter is noted before the panel exists, so a signal raised by its first load would be
    // seen.
    const qint64 changesBefore = readProvider(treatmentPlansChangedProvider).value();
    // Plan 8 is a quote. The view follows from the focused plan, without startWithQuotes being
    // set.
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"), { .focusPlanId = QStringLiteral("8") });
    EXPECT_TRUE(panel->showsQuotes());
    EXPECT_TRUE(panel->summaryOpen(QStringLiteral("8")));
    AppSurfaceCard* focused = card(panel, QStringLiteral("8"));
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->currentBorderColor(), appColors().sage600);
    EXPECT_EQ(readProvider(treatmentPlansChangedProvider).value(), changesBefore) << "the first load raises nothing";
    snap(&window(), "patient_plans_focused");

    // Undoes what the focus did, closing the summary and leaving the quotes, and then goes through
    // the trash. Coming back must apply the focus anew.
    panel->toggleSummary(QStringLiteral("8"));
    panel->setShowQuotes(false);
    panel->toggleTrashMode();
    ASSERT_TRUE(waitUntil([&] { return panel->inTrash() && panel->state().status() == LoadStatus::ready; }));
    panel->toggleTrashMode();
    ASSERT_TRUE(waitUntil([&] { return !panel->inTrash() && panel->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(panel->showsQuotes());
    EXPECT_TRUE(panel->summaryOpen(QStringLiteral("8")));
    // The count rises by two over the way into the trash and back, while the first load raised
    // nothing.
    EXPECT_EQ(readProvider(treatmentPlansChangedProvider).value(), changesBefore + 2);
}

// The card's bell opens a task about the plan, titled by it, whose origin leads back to the patient's plans.
TEST_F(PatientPlansPanelTest, TheCardsBellCreatesATaskAboutThePlan)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    QAbstractButton* bell = named(card(panel, QStringLiteral("1")), QStringLiteral("planCardNotify"));
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->toolTip(), QStringLiteral("Notificar: cria uma tarefa sobre este plano"));
    // The button's own click is used, so the connection from the card to the task dialog is
    // covered as well.
    bell->click();
    QuickTaskFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->form().titleField()->text(), QStringLiteral("Plano: Reabilitação e clareamento"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/tasks").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    // The route leads to the plans tab of this patient's record, so whoever gets the task can go
    // straight there.
    EXPECT_EQ(body.value(u"origin").toObject(),
        (QJsonObject {
            { "route", "/pacientes/1/prontuario?tab=tratamento" }, { "label", "Ver plano de acompanhamento" } }));
    // The dialog closes after the task is stored; waiting for it keeps it from outliving the test.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QuickTaskFormDialog>(); }));
}

TEST_F(PatientPlansPanelTest, TheCardsScheduleIconOpensThePlansSchedulePdf)
{
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"));
    named(card(panel, QStringLiteral("1")), QStringLiteral("planCardSchedulePdf"))->click();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/treatment-plans/1/schedule-pdf").empty(); }));
    auto* preview = visibleDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(shows(preview, QStringLiteral("Cronograma — Reabilitação e clareamento")));
    // The first preview has to be gone before the next is opened, or visibleDialog could return
    // the old one and the title would be checked on it.
    preview->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<DocumentPrintPreviewDialog>(); }));
    // A title made of spaces counts as missing, and the preview is named with the plain word for a
    // plan instead.
    showPlanSchedulePdf(panel, QStringLiteral("1"), QStringLiteral("   "));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() != nullptr; }));
    EXPECT_TRUE(shows(visibleDialog<DocumentPrintPreviewDialog>(), QStringLiteral("Cronograma — plano")));
    visibleDialog<DocumentPrintPreviewDialog>()->reject();
}

TEST_F(PatientPlansPanelTest, TheCreateDialogNeedsATemplateWhenAskedToUseOneAndSendsAOneOffServiceToTheAgenda)
{
    session();
    resizeWindow(1024, 700);
    auto* host = show(new QWidget);
    // The second template has no title. It still has to be selectable, under the general name
    // "Modelo".
    const JsonList templates { QJsonObject { { "id", 6601 }, { "title", "Protocolo Botox" } },
        QJsonObject { { "id", 6602 } } };
    const JsonList members { QJsonObject { { "id", 2 }, { "name", "Dr. Bruno Lima" } } };
    auto asking = askPlanCreateChoice(host, { .members = members, .templates = templates, .mayManageTemplates = true });
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* confirm = findNamed<QPushButton>(dialog, QStringLiteral("planCreateConfirm"));
    EXPECT_TRUE(confirm->isEnabled()) << "a blank plan needs nothing more";
    click(dialog, QStringLiteral("Usar um modelo"));
    // Choosing to use a template makes the template required, so the button is locked until one is
    // picked.
    EXPECT_FALSE(confirm->isEnabled());
    auto* chosen = findNamed<AppSelectField>(dialog, QStringLiteral("planCreateTemplate"));
    ASSERT_TRUE(chooseOption(chosen, QStringLiteral("Modelo"))) << "a template without a title";
    EXPECT_TRUE(confirm->isEnabled());
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, QStringLiteral("planCreateSeller")), QStringLiteral("Dr. Bruno Lima")));
    snap(dialog, "plan_create_dialog");
    // A one-off service leads to the agenda and needs no template, so that field is hidden and the
    // button says where it goes.
    click(dialog, QStringLiteral("Serviço avulso"));
    EXPECT_EQ(confirm->text(), QStringLiteral("Abrir agenda"));
    EXPECT_FALSE(chosen->isVisible());
    // Returning to the plan must bring back what was chosen before: the template 6602 and the
    // seller are read from the answer although the kind was changed twice in between.
    click(dialog, QStringLiteral("Plano de tratamento"));
    confirm->click();
    const std::optional<PlanCreateChoice> choice = waitForTask(std::move(asking));
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->singleService);
    EXPECT_EQ(choice->templateId, QStringLiteral("6602"));
    EXPECT_EQ(choice->sellerId, 2);
}

// ".write" approves but does not delete, and without "values.revenue" no plan is created here.
TEST_F(PatientPlansPanelTest, AUserWhoMayOnlyWriteApprovesButNeitherDeletesNorCreates)
{
    session();
    // Replaces the user's role and permissions before the panel opens, since the buttons depend on
    // them from the first drawing on.
    changeUser(QJsonObject { { "role", "staff" }, { "permissions", QJsonArray { "treatment_plans.write" } } });
    PatientTreatmentPlansPanel* panel = openPanel(QStringLiteral("1"), { .startWithQuotes = true });
    EXPECT_FALSE(named(panel, QStringLiteral("patientPlansCreate")));
    AppSurfaceCard* quote = card(panel, QStringLiteral("8"));
    ASSERT_TRUE(quote);
    EXPECT_TRUE(named(quote, QStringLiteral("planCardApprove")));
    named(quote, QStringLiteral("planCardMenu"))->click();
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // The texts are copied before the menu is closed, so the checks below do not depend on it
    // still being there.
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    menu->close();
    EXPECT_TRUE(entries.contains(QStringLiteral("Alterar status")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Excluir plano")));
}

TEST_F(PatientPlansPanelTest, TheAttendanceLinkDialogShowsEachRowAndReturnsTheTickedOnesInTheirOrder)
{
    session();
    resizeWindow(1024, 700);
    // Three rows for three cases: a complete one, one with nothing but its id, and one with a
    // payment status the dialog does not know.
    const JsonList rows { QJsonObject { { "appointment_id", "a1" }, { "service", "Limpeza" },
                              { "date", "2026-12-10T15:00:00Z" }, { "amount_cents", 15000 },
                              { "payment_status", "open" } },
        QJsonObject { { "appointment_id", "a2" } },
        QJsonObject { { "appointment_id", "a3" }, { "service", "Retorno" }, { "payment_status", "estornado" } } };
    // Two levels of optional: the outer one tells whether the dialog has answered at all, the
    // inner one whether it was confirmed with a list or closed without one.
    std::optional<std::optional<QStringList>> answer;
    auto asking = showPlanLinkAttendanceDialog(&window(), rows);
    // The continuation stores the answer when it comes, so the test can work the dialog meanwhile.
    // The resulting task is kept until the end of the test.
    QCoro::Task<> following
        = std::move(asking).then([&answer](std::optional<QStringList> ids) { answer = std::move(ids); });
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    grabToPng(dialog, "plan_link_attendance");

    // A row without service, date or amount still reads as an attendance with nothing below it.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Atendimento")));
    // The instant is shown as a date without its time, followed by the amount.
    EXPECT_TRUE(shows(dialog, QStringLiteral("10/12/2026 · ") + formatFinancialCents(15000)));
    QStringList badges;
    for (const AppBadge* badge : dialog->findChildren<AppBadge*>())
        badges.append(badge->label() + u'/' + QString::number(int(badge->tone())));
    // Label and tone are joined so both are compared at once. A row without a payment status reads
    // as having no charge; an unknown status is shown as it came, in the same gold tone.
    EXPECT_EQ(badges,
        (QStringList { QStringLiteral("Em aberto/%1").arg(int(BadgeTone::info)),
            QStringLiteral("Sem cobrança/%1").arg(int(BadgeTone::gold)),
            QStringLiteral("estornado/%1").arg(int(BadgeTone::gold)) }));

    const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>(QStringLiteral("planLinkRow"));
    ASSERT_EQ(boxes.size(), 3);
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("planLinkConfirm"));
    // With nothing ticked the quote can still be approved; the wording says that no attendance is
    // deducted.
    EXPECT_EQ(confirm->text(), QStringLiteral("Aprovar sem abater"));
    // Ticking the third and the first row gives two. The third is then taken off, the second is
    // ticked and the third ticked again, which makes three. The number on the button follows what
    // is ticked at the moment, not how many clicks there were.
    boxes.at(2)->click();
    boxes.at(0)->click();
    EXPECT_EQ(confirm->text(), QStringLiteral("Aprovar e abater (2)"));
    boxes.at(2)->click();
    boxes.at(1)->click();
    boxes.at(2)->click();
    EXPECT_EQ(confirm->text(), QStringLiteral("Aprovar e abater (3)"));
    confirm->click();
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    // The ids come back in the order of the rows.
    EXPECT_EQ(*answer, (QStringList { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") }));
}
