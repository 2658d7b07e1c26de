// What the patient's plans tab and the plan summary decide from records and the signed-in user: rights,
// the buttons and menu of a card, search and order, the export variants, the status questions and the
// dashboard's labels.

#include "core/widgets/data/app_surface_card.h"
#include "features/treatment_plans/models/plan_dashboard_rules.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/models/plan_panel_rules.h"
#include "features/treatment_plans/utils/plan_schedule.h"
#include "features/treatment_plans/widgets/patient_plan_card.h"

#include "screen_fixture.h"

#include <QJsonArray>
#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Signed in: the clinic's clock (three hours behind UTC) reads the instants.
class PlanCardLinesTest : public DemoClinicTest
{
protected:
    // The base fixture has to be set up before session() is called on it. GoogleTest builds a new
    // fixture object for each TEST_F, so both steps run again before each test of the card.
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        session();
    }
};

// The "permissions" key is written even when the array is empty. That sets userWith({}) apart from
// a user map with no list at all, and the rights table needs both.
QJsonObject userWith(const QJsonArray& permissions, const char* role = "staff")
{
    return { { "role", role }, { "permissions", permissions } };
}

// Keeps the text of the entries in the order given, so a comparison with the result checks the
// order of the menu as well as what it offers.
QStringList menuLabels(const QJsonObject& plan, const PlanRights& rights)
{
    QStringList labels;
    for (const auto& entry : planCardMenuEntries(plan, rights))
        labels.append(entry.second);
    return labels;
}

// The smallest protocol that counts as a schedule: an object whose "entries" is a list holding one
// object. The table in WhatAPlanHasToScheduleAndToBook covers shapes that do not count.
QJsonObject protocolWithOneEntry()
{
    return { { "entries", QJsonArray { QJsonObject { { "week", 1 }, { "item_id", 1 } } } } };
}

} // namespace

// No list allows everything; ".write" gives every action but deleting; money needs "values.revenue" once listed.
TEST(PlanPanelRulesTest, RightsFollowThePlansPermissionRule)
{
    // A list holding just "treatment_plans.write" gives create, update and approve, but not
    // remove. Money is refused there too, because the list is not empty and lacks
    // "values.revenue". The empty list refuses the four actions and still leaves money visible.
    const struct
    {
        const char* name;
        UserMap user;
        // The rows fill these five flags by position, so a new flag has to go at the same place in
        // each row.
        bool create, update, approve, remove, money;
    } cases[] = {
        { "owner without a list", QJsonObject { { "role", "owner" } }, true, true, true, true, true },
        { "staff without a list", QJsonObject { { "role", "staff" } }, true, true, true, true, true },
        { "write only", userWith({ "treatment_plans.write" }), true, true, true, false, false },
        { "write and revenue", userWith({ "treatment_plans.write", "values.revenue" }), true, true, true, false, true },
        { "approve by name", userWith({ "treatment_plans.approve", "treatment_plans.delete" }), false, false, true,
            true, false },
        { "empty list", userWith({}), false, false, false, false, true },
    };
    for (const auto& c : cases) {
        const PlanRights rights = planRightsOf(c.user);
        EXPECT_EQ(rights.create, c.create) << c.name;
        EXPECT_EQ(rights.update, c.update) << c.name;
        // Approval can be granted by its own name: the "approve by name" row gets it while create
        // and update stay false.
        EXPECT_EQ(rights.approve, c.approve) << c.name;
        EXPECT_EQ(rights.remove, c.remove) << c.name;
        EXPECT_EQ(rights.seesMoney, c.money) << c.name;
    }
}

TEST(PlanPanelRulesTest, TheCardMenuAndButtonsFollowThePlansState)
{
    // All five rights are given, so what the menu holds for the draft depends on the plan and not
    // on the user.
    const PlanRights all { .create = true, .update = true, .approve = true, .remove = true, .seesMoney = true };
    const QJsonObject draft { { "status", "draft" }, { "protocol", protocolWithOneEntry() } };
    // The menu says "informe" for this draft while planExportVariant, checked below, titles the
    // same plan's PDF "Orçamento". The two do not agree for a draft, so neither text can be
    // derived from the other.
    EXPECT_EQ(menuLabels(draft, all),
        (QStringList { "Editar plano", "Exportar informe (PDF)", "Imprimir controle interno (medicações e lotes)",
            "Baixar cronograma semana a semana (PDF)", "Alterar status", "Salvar como modelo", "Excluir plano" }));
    EXPECT_FALSE(planAwaitingApproval(draft)) << "a draft never waits for approval";
    EXPECT_EQ(planExportVariant(draft, false, true).title, QStringLiteral("Orçamento — plano"))
        << "its PDF is a quote all the same";
    // Active but without "approved_at": this plan still waits for approval, and its export entry
    // reads "orçamento" where the draft's read "informe".
    const QJsonObject awaiting { { "status", "active" }, { "title", "Botox" } };
    // With PlanRights {} the entries that edit, change the status, save as a template or delete
    // are gone. The two that export or print stay, so they need none of the rights.
    EXPECT_EQ(menuLabels(awaiting, PlanRights {}),
        (QStringList { "Exportar orçamento (PDF)", "Imprimir controle interno (medicações e lotes)" }));

    // A service item with sessions left is what makes a plan bookable. Without it the refusals
    // below would hold for the wrong reason.
    const QJsonObject pending { { "status", "pending" }, { "item_mode", "service" }, { "remaining_sessions", 3 } };
    // Approved, with a protocol entry and with a bookable item, so the plan has something for both
    // ways of booking.
    const QJsonObject approvedWithProtocol { { "status", "active" }, { "approved_at", "2026-12-01T12:00:00Z" },
        { "protocol", protocolWithOneEntry() }, { "items", QJsonArray { pending } } };
    EXPECT_TRUE(planCanScheduleWhole(approvedWithProtocol));
    // The two ways exclude each other: a plan that can be scheduled whole does not offer session
    // by session booking. Taking the protocol away turns both answers round.
    EXPECT_FALSE(planCanBookSessions(approvedWithProtocol, std::nullopt));
    // QJsonObject copies on write, so removing the key here leaves approvedWithProtocol as it was.
    QJsonObject approvedWithoutProtocol = approvedWithProtocol;
    approvedWithoutProtocol.remove(QStringLiteral("protocol"));
    EXPECT_FALSE(planCanScheduleWhole(approvedWithoutProtocol));
    // The second argument has three outcomes. Without a map (std::nullopt) booking is allowed;
    // with a map whose "modules" has "agenda" set to true it is allowed; with "agenda" false or
    // left out it is refused.
    EXPECT_TRUE(planCanBookSessions(approvedWithoutProtocol, std::nullopt));
    EXPECT_FALSE(planCanBookSessions(
        approvedWithoutProtocol, QJsonObject { { "modules", QJsonObject { { "agenda", false } } } }))
        << "the agenda is off";
    EXPECT_FALSE(planCanBookSessions(approvedWithoutProtocol, QJsonObject { { "modules", QJsonObject {} } }))
        << "a module list without the agenda";
    EXPECT_TRUE(planCanBookSessions(
        approvedWithoutProtocol, QJsonObject { { "modules", QJsonObject { { "agenda", true } } } }));
    // Differs from the bookable plan by the missing "approved_at" alone, so the refusal can come
    // from nothing else.
    QJsonObject unapproved = approvedWithoutProtocol;
    unapproved.remove(QStringLiteral("approved_at"));
    EXPECT_FALSE(planCanBookSessions(unapproved, std::nullopt));
    // Neither item names an "item_mode": the stock item's id decides by itself, and a key that is
    // present with a JSON null counts as no id.
    EXPECT_TRUE(
        planHoldsStockItems(QJsonObject { { "items", QJsonArray { QJsonObject { { "stock_item_id", "si1" } } } } }));
    EXPECT_FALSE(planHoldsStockItems(
        QJsonObject { { "items", QJsonArray { QJsonObject { { "stock_item_id", QJsonValue() } } } } }));
}

TEST(PlanPanelRulesTest, SearchIsCaseButNotAccentBlindAndUndatedPlansComeLast)
{
    const JsonList plans { QJsonObject { { "id", 1 }, { "title", "Botox" }, { "status", "active" },
                               { "created_at", "2026-01-10T12:00:00Z" } },
        QJsonObject { { "id", 2 }, { "status", "completed" }, { "created_at", "2026-03-10T12:00:00Z" } },
        QJsonObject { { "id", 3 }, { "title", "Sem data" }, { "status", "active" } },
        QJsonObject { { "id", 4 }, { "title", "Orçamento" }, { "status", "active" }, { "is_quote", true } } };
    // Reads the ids in the order shown, so one comparison checks both which plans pass the filter
    // and how they are sorted.
    const auto ids = [](const JsonList& shown) {
        QList<qint64> list;
        for (const QJsonObject& plan : shown)
            list.append(readInt(plan, u"id"));
        return list;
    };
    // The flags after the list choose the quotes view and the trash. Here March (2) comes before
    // January (1), the undated plan 3 follows, and plan 4 is left out because it is a quote.
    EXPECT_EQ(ids(shownPatientPlans(plans, false, false, {})), (QList<qint64> { 2, 1, 3 }));
    EXPECT_EQ(ids(shownPatientPlans(plans, true, false, {})), (QList<qint64> { 4 }));
    // Plans 3 and 4 both lack a date and keep the order in which they were given.
    EXPECT_EQ(ids(shownPatientPlans(plans, false, true, {})), (QList<qint64> { 2, 1, 3, 4 }))
        << "the trash ignores the view";
    // Neither title contains "ativo", so plans 1 and 3 are found through the label of their
    // status. Plan 4 is active as well, but the view has already left it out as a quote.
    EXPECT_EQ(ids(shownPatientPlans(plans, false, false, QStringLiteral("ATIVO"))), (QList<qint64> { 1, 3 }));
    // The label is "Concluído" with an accent, and the search does not fold accents, so the plain
    // spelling finds nothing.
    EXPECT_EQ(ids(shownPatientPlans(plans, false, false, QStringLiteral("concluido"))), QList<qint64> {});
    EXPECT_EQ(ids(shownPatientPlans(plans, false, false, QStringLiteral("Concluído"))), (QList<qint64> { 2 }))
        << "a plan without a title is found by its status";
    // Counts over the whole list, whichever view is open.
    EXPECT_EQ(planQuoteCount(plans), 1);
}

TEST_F(PlanCardLinesTest, TheCardLinesAndTheBudgetStatus)
{
    // The clinic is three hours behind UTC: 01:00 UTC on the 5th is still the 4th there.
    const QJsonObject plan { { "approved_at", "2026-03-05T01:00:00Z" }, { "created_at", "2026-01-01T12:00:00Z" },
        { "sold_by", QJsonObject { { "name", "Dra. Ana" } } }, { "expected_end_at", "2026-06-30" } };
    // The approval instant is used ahead of "created_at", which would have given 01/01/2026.
    EXPECT_EQ(planCardSubtitle(plan), QStringLiteral("04/03/2026 · Venda: Dra. Ana"));
    // An approved plan with no "started_at" is said to wait for its first session. The expected
    // end is a plain date with no time, so the clinic's clock does not shift it.
    EXPECT_EQ(
        planTimeline(plan), QStringLiteral("Início: aguardando a primeira sessão · Previsão de término 30/06/2026"));
    // With no expected end the second part and its separator are both left out.
    EXPECT_EQ(planTimeline(QJsonObject { { "started_at", "2026-03-10" } }), QStringLiteral("Início 10/03/2026"));
    EXPECT_EQ(planTimeline(QJsonObject {}), QString()) << "unapproved without a start: no start part";
    // "deleted_at" is an instant like the approval, so the trash line also shows the clinic's day,
    // the 4th.
    EXPECT_EQ(planTrashLine(QJsonObject { { "deleted_at", "2026-03-05T01:00:00Z" }, { "deleted_by", "Ana" } }),
        QStringLiteral("Excluído em 04/03/2026 por Ana"));
    // The last two rows are the fallbacks: no status gives a dash, and a status outside the known
    // ones is shown as it is written. Both take the neutral tone, so an unfamiliar value never
    // looks like a success or an error.
    const struct
    {
        std::optional<QString> status;
        const char* label;
        BadgeTone tone;
    } budgets[] = {
        { QStringLiteral("pending"), "Pendente", BadgeTone::neutral },
        { QStringLiteral("approved"), "Aprovado", BadgeTone::sage },
        { QStringLiteral("in_progress"), "Em andamento", BadgeTone::info },
        { QStringLiteral("paid"), "Pago", BadgeTone::success },
        { QStringLiteral("cancelled"), "Cancelado", BadgeTone::danger },
        { std::nullopt, "—", BadgeTone::neutral },
        { QStringLiteral("archived"), "archived", BadgeTone::neutral },
    };
    for (const auto& c : budgets) {
        // The expected labels are narrow strings with a non-ASCII dash among them, so they are
        // decoded as UTF-8 before the comparison.
        EXPECT_EQ(planBudgetStatusLabel(c.status), QString::fromUtf8(c.label));
        EXPECT_EQ(planBudgetStatusTone(c.status), c.tone) << c.label;
    }
}

// Service names in the adrift warning's tooltip read as written, never as markup.
TEST_F(PlanCardLinesTest, TheAdriftWarningNamesItsServicesAsPlainText)
{
    // One name carries tags and the other an ampersand, the characters that would come out changed
    // if the text were escaped or read as rich text.
    const QJsonObject plan { { "id", 7 }, { "status", "active" },
        { "adrift_services", QJsonArray { "Peeling <b>químico</b>", "Botox & cia" } } };
    // The unique_ptr owns the card. The label looked up below is a descendant of it, so that
    // pointer is good only while the card lives.
    std::unique_ptr<QWidget> card(buildPatientPlanCard(plan, {}, {}, nullptr));
    // The label is found by its object name, so renaming it in the card makes this lookup return
    // null.
    const auto* warning = card->findChild<QLabel*>(QStringLiteral("planCardAdrift"));
    // ASSERT and not EXPECT: the test has to stop here, since the next check dereferences the
    // pointer.
    ASSERT_NE(warning, nullptr);
    // Tooltips draw plain text: the tip is the text itself, never escaped markup.
    EXPECT_EQ(warning->toolTip(),
        QStringLiteral("Paciente à deriva: sobrou sessão e nada agendado em Peeling <b>químico</b>, Botox & cia"));
}

TEST(PlanPanelRulesTest, StatusChoicesOpenChargesAndTheirNotices)
{
    EXPECT_EQ(planStatusChoices(QStringLiteral("draft")).size(), 5);
    // The first member of a choice is the status value. For an active plan the plan's own status
    // leads the list.
    EXPECT_EQ(planStatusChoices(QStringLiteral("active")).front().first, QStringLiteral("active"));
    EXPECT_EQ(planStatusChoices(QStringLiteral("expired")).size(), 4) << "expired is never offered";
    // One charge takes the singular all through the sentence, down to "com ela".
    EXPECT_EQ(planOpenChargesQuestion(QJsonObject { { "open_receivables_count", 1 } }),
        QStringLiteral("Este plano tem 1 cobrança em aberto no financeiro. O que fazer com ela?"));
    // The count decides whether to ask. An amount of 100 cents with a count of 0 raises no
    // question.
    EXPECT_EQ(
        planOpenChargesQuestion(QJsonObject { { "open_receivables_count", 0 }, { "open_receivables_cents", 100 } }),
        std::nullopt);
    // Zero cancelled charges drop the second sentence altogether; one and three differ in the
    // ending of both the noun and the participle.
    EXPECT_EQ(planStatusUpdatedNotice(0), QStringLiteral("Status atualizado."));
    EXPECT_EQ(planStatusUpdatedNotice(1), QStringLiteral("Status atualizado. 1 cobrança cancelada no financeiro."));
    EXPECT_EQ(planStatusUpdatedNotice(3), QStringLiteral("Status atualizado. 3 cobranças canceladas no financeiro."));
}

TEST(PlanPanelRulesTest, ExportVariantsAndTheirFileNames)
{
    // The internal row's plan is not approved and its user sees money, just like the quote row's.
    // The internal flag therefore goes first, before the plan's approval is looked at.
    const struct
    {
        const char* name;
        QJsonObject plan;
        bool internal;
        bool money;
        const char* title;
        // The name for the download drops the dash and the cedilla of the title: "Orçamento —
        // plano" becomes "orcamento plano". A plan without a title is called "plano" in both.
        const char* download;
        // Among these rows only the internal print names a layout; an empty optional is expected
        // for the report and the quote.
        std::optional<QString> layout;
        // Prices are asked about for a quote when the user may see money. The internal and report
        // rows have money too and still expect false.
        bool askPrices;
    } cases[] = {
        { "internal", { { "title", "Botox" } }, true, true, "Controle interno — Botox", "controle interno Botox",
            QStringLiteral("internal"), false },
        { "report", { { "title", "Botox" }, { "approved_at", "2026-01-01T00:00:00Z" } }, false, true, "Informe — Botox",
            "informe Botox", std::nullopt, false },
        { "quote", {}, false, true, "Orçamento — plano", "orcamento plano", std::nullopt, true },
        { "quote without money", {}, false, false, "Orçamento — plano", "orcamento plano", std::nullopt, false },
    };
    for (const auto& c : cases) {
        const PlanExportVariant variant = planExportVariant(c.plan, c.internal, c.money);
        EXPECT_EQ(variant.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(variant.downloadTitle, QString::fromUtf8(c.download)) << c.name;
        EXPECT_EQ(variant.layout, c.layout) << c.name;
        EXPECT_EQ(variant.askPrices, c.askPrices) << c.name;
    }
}

TEST(PlanDashboardRulesTest, MethodsInstalmentsLotsAndSessionLines)
{
    const JsonList installments { QJsonObject { { "method", "pix" } }, QJsonObject { { "method", "credit_card" } },
        QJsonObject { { "method", "pix" } }, QJsonObject { { "method", "cash" }, { "status", "cancelled" } } };
    // Each method appears once, in the order first met, and the cancelled cash instalment adds
    // nothing. The expected text is built with planEntryMethodLabel, so a new wording of a label
    // does not break this check.
    EXPECT_EQ(planPaymentMethodsSummary(installments),
        planEntryMethodLabel(QStringLiteral("pix")) + " + " + planEntryMethodLabel(QStringLiteral("credit_card")));
    EXPECT_EQ(planEntryMethodLabel(std::nullopt), QStringLiteral("—"));
    // A method outside the known ones is shown as it is written, as with the budget status.
    EXPECT_EQ(planEntryMethodLabel(QStringLiteral("troca")), QStringLiteral("troca"));
    EXPECT_FALSE(planInstallmentReceivable(
        QJsonObject { { "id", "fe1" }, { "status", "paid" }, { "paid_at", "2026-03-01T12:00:00Z" } }));
    // Part of the amount has been paid, but the rest can still be received, so a partial
    // instalment stays open where a paid or cancelled one does not.
    EXPECT_TRUE(planInstallmentReceivable(
        QJsonObject { { "id", "fe1" }, { "status", "partial" }, { "paid_amount_cents", 5000 } }));
    EXPECT_FALSE(planInstallmentReceivable(QJsonObject { { "id", "fe1" }, { "status", "cancelled" } }));
    EXPECT_TRUE(planInstallmentReceivable(QJsonObject { { "id", "fe1" }, { "status", "pending" } }));
    EXPECT_FALSE(planInstallmentReceivable(QJsonObject { { "status", "pending" } })) << "no entry to receive";
    // A lot without a batch number still gets a readable name, and the parts for expiry and
    // quantity are left out when the lot has neither.
    EXPECT_EQ(planLotLabel(QJsonObject { { "is_default", true } }), QStringLiteral("Sem número · padrão"));
    EXPECT_EQ(
        planLotLabel(QJsonObject { { "batch_number", "L1" }, { "expiry_date", "2025-03-31" }, { "quantity", 12 } }),
        QStringLiteral("L1 · val. 31/03/2025 · 12 disp."));
    const QJsonObject product { { "item_mode", "stock" } };
    // A stock item's sessions are units to hand over, so "executed" reads as delivered, with the
    // day written after it.
    EXPECT_EQ(planSessionLine(
                  product, QJsonObject { { "number", 1 }, { "status", "executed" }, { "executed_at", "2025-03-05" } }),
        QStringLiteral("Unidade 1 Entregue em 05/03/2025"));
    // A unit without a status is one still to be delivered.
    EXPECT_EQ(planSessionLine(product, QJsonObject { { "number", 3 } }), QStringLiteral("Unidade 3 A entregar"));
    // Three fallbacks in one line: no item mode reads as a session, no number as a dash, and an
    // unknown status as not scheduled.
    EXPECT_EQ(planSessionLine(QJsonObject {}, QJsonObject { { "status", "strange" } }),
        QStringLiteral("Sessão — Sem agendamento"));
    const JsonList groups { QJsonObject { { "item_mode", "stock" }, { "stock_item_id", "si1" }, { "deliverable", 2 } },
        QJsonObject { { "item_mode", "stock" }, { "stock_item_id", "si2" }, { "deliverable", 0 } },
        QJsonObject { { "item_mode", "service" }, { "deliverable", 3 } } };
    // Just si1 is left: si2 has nothing deliverable, and the last group is a service, whose count
    // of 3 does not matter.
    EXPECT_EQ(planDeliverableGroups(groups).size(), 1);
    EXPECT_EQ(planDeliverableUnits(QJsonObject { { "deliverable", 2.5 } }), 2) << "whole units";
    // A number sent as text is read like a number, while a negative or missing one gives 0.
    EXPECT_EQ(planDeliverableUnits(QJsonObject { { "deliverable", "3" } }), 3);
    EXPECT_EQ(planDeliverableUnits(QJsonObject { { "deliverable", -1 } }), 0);
    EXPECT_EQ(planDeliverableUnits(QJsonObject {}), 0);
    // 1.5 holds one whole unit, which is enough for the group to be listed.
    EXPECT_EQ(planDeliverableGroups(
                  { QJsonObject { { "item_mode", "stock" }, { "stock_item_id", "si3" }, { "deliverable", 1.5 } } })
                  .size(),
        1);
}

TEST(PlanScheduleRulesTest, WhatAPlanHasToScheduleAndToBook)
{
    const struct
    {
        const char* name;
        // Held as a QJsonValue because some rows give a null or a number where an object belongs.
        QJsonValue protocol;
        bool schedule;
    } protocols[] = {
        { "absent", QJsonValue(), false },
        { "not a map", QJsonValue(3), false },
        { "entries not a list", QJsonObject { { "entries", "x" } }, false },
        { "no entries", QJsonObject { { "entries", QJsonArray {} } }, false },
        { "one entry", protocolWithOneEntry(), true },
    };
    for (const auto& c : protocols) {
        QJsonObject plan;
        // A null in the table stands for a key left out, so the "absent" row tests a plan without
        // "protocol" and not one holding a null.
        if (!c.protocol.isNull())
            plan.insert(QStringLiteral("protocol"), c.protocol);
        EXPECT_EQ(planHasSchedule(plan), c.schedule) << c.name;
    }
    // A missing remaining count is read as nothing left to book. A product is not booked however
    // many units remain, and a completed item is not booked even with 2 sessions left.
    const struct
    {
        const char* name;
        QJsonObject item;
        bool book;
    } items[] = {
        { "no remaining count", { { "status", "pending" }, { "item_mode", "service" } }, false },
        { "one to book", { { "status", "pending" }, { "item_mode", "service" }, { "remaining_sessions", 1 } }, true },
        { "a product", { { "status", "pending" }, { "item_mode", "stock" }, { "remaining_sessions", 4 } }, false },
        { "done", { { "status", "completed" }, { "remaining_sessions", 2 } }, false },
    };
    for (const auto& c : items)
        EXPECT_EQ(planHasSessionsToBook(QJsonObject { { "items", QJsonArray { c.item } } }), c.book) << c.name;
    // An "items" value that is not a list is taken as an empty plan.
    EXPECT_FALSE(planHasSessionsToBook(QJsonObject { { "items", "x" } }));
}

// Thousands of plans, given in a scrambled order, come newest first as a few would; undated ones last in the
// order given.
TEST(PlanListRulesTest, ALongListComesNewestFirstAsAShortOne)
{
    constexpr int count = 3001;
    JsonList plans;
    QList<qint64> undated;
    for (int i = 0; i < count; ++i) {
        // 7 and 3001 share no factor, so i * 7 % count gives each id from 0 to 3000 exactly once,
        // in a scrambled order: i = 428 gives 2996 and i = 429 gives 2.
        const int id = i * 7 % count;
        QJsonObject plan { { "id", id }, { "title", "Plano" } };
        // The ids 0, 500 and so on up to 3000, seven in all, get no date and are noted in the
        // order they enter the list. The others lie ten minutes apart, a higher id being newer, so
        // no two dates tie.
        if (id % 500 == 0)
            undated.append(id);
        else
            plan.insert("created_at",
                QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(id) * 600).toString(Qt::ISODate));
        plans.append(plan);
    }
    // Built by counting down and not by sorting, so the expected order does not lean on the
    // comparison under test.
    QList<qint64> expected;
    for (int id = count - 1; id >= 0; --id) {
        if (id % 500 != 0)
            expected.append(id);
    }
    expected += undated;
    QList<qint64> shown;
    for (const QJsonObject& plan : shownPlans(plans, {}))
        shown.append(readInt(plan, u"id"));
    // Comparing the whole list also shows that no plan was lost or doubled on the way.
    EXPECT_EQ(shown, expected);
}

// A list that already comes newest first (ties and undated plans at its end included) is shown as it came; one
// plan out of place, at the start, the middle or the end, still gets the whole list sorted.
TEST(PlanListRulesTest, AListAlreadyNewestFirstKeepsItsOrder)
{
    // A null pointer leaves the key out, while a text such as "nunca" is stored and has to be
    // treated as undated too.
    const auto plan = [](int id, const char* created) {
        QJsonObject fields { { "id", id } };
        if (created)
            fields.insert("created_at", created);
        return fields;
    };
    // Plans 1 and 2 tie. Plan 3's 09:00 at -03:00 is 12:00 UTC, an hour later than plan 4,
    // although its text sorts before "11:00". The order holds only if instants are compared and
    // not strings.
    const JsonList ordered { plan(1, "2026-05-01T12:00:00Z"), plan(2, "2026-05-01T12:00:00Z"),
        plan(3, "2026-03-01T09:00:00-03:00"), plan(4, "2026-03-01T11:00:00Z"), plan(5, nullptr), plan(6, "nunca") };
    const auto ids = [](const JsonList& plans) {
        QList<qint64> shown;
        for (const QJsonObject& fields : plans)
            shown.append(readInt(fields, u"id"));
        return shown;
    };
    const QList<qint64> expected { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(ids(shownPlans(ordered, {})), expected);
    // Moving index 2 to 0 gives 3, 1, 2, 4, 5, 6. None of the moves swaps plans 1 and 2 or plans 5
    // and 6, so a sort that keeps equal plans in place brings back the expected order.
    for (const auto& [from, to] : { std::pair(2, 0), std::pair(3, 1), std::pair(2, 5) }) {
        // A new copy each round, so the moves do not add up.
        JsonList scrambled = ordered;
        scrambled.move(from, to);
        EXPECT_EQ(ids(shownPlans(scrambled, {})), expected) << from << " to " << to;
    }
    const JsonList oldestFirst { ordered.at(3), ordered.at(2), ordered.at(0) };
    EXPECT_EQ(ids(shownPlans(oldestFirst, {})), (QList<qint64> { 1, 3, 4 }));
}

// The list page's patient picker: each patient once (the first map seen), by name with letter case aside,
// namesakes in the order first seen; plans without a patient or its id offer none.
TEST(PlanListRulesTest, PatientsOfThePlansOnceEachByName)
{
    // Takes any JSON value, because some plans below hold a null or a text where the patient's
    // object belongs.
    const auto plan = [](const QJsonValue& patient) { return QJsonObject { { "patient", patient } }; };
    const auto person = [](const QJsonValue& id, const char* name) {
        return QJsonObject { { "id", id }, { "full_name", name } };
    };
    // The ids 7 and "7" are the same patient, as are 1 and "1", and the later names are dropped.
    // The Brunos with ids 1 and 9 are two people and both stay.
    const JsonList plans { plan(person(3, "carla Dias")), plan(person(1, "Bruno")), plan(person(3, "Carla (outra)")),
        plan(person("7", "Ana")), plan(QJsonValue()), plan(person(QJsonValue(), "Sem id")), plan(person(9, "Bruno")),
        plan(QStringLiteral("texto")), plan(person("1", "Bruno outra vez")), plan(person(7, "Ana outra vez")) };
    QStringList shown;
    // Going through a QVariant writes a numeric and a textual id alike, where QJsonValue's
    // toString() would give an empty string for a number.
    for (const QJsonObject& patient : planPatientsOf(plans))
        shown.append(patient.value(u"id").toVariant().toString() + u'=' + patient.value(u"full_name").toString());
    EXPECT_EQ(shown, (QStringList { "7=Ana", "1=Bruno", "9=Bruno", "3=carla Dias" }));
}
