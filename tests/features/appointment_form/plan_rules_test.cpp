// The plan rules of the appointment form as tables: what the match banner says for a booking, the
// status of a plan session, the sessions left, the link moves, and the bodies of a scheduled week.

#include "core/time/clinic_clock.h"
#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_link.h"
#include "features/appointment_form/plan/plan_match_banner_model.h"
#include "features/appointment_form/plan/plan_session_rules.h"
#include "features/appointment_form/plan/schedule_plan_rules.h"
#include "features/appointment_form/plan/schedule_plan_visit.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Feeds JSON literals and hand-built links to the plan rules and checks the values they return,
// with no widget or service involved. Coverage text goes through the coverage reader into the
// banner rule, while single items go to the status, progress and link rules as plain JSON objects.
// The tests that judge a date pin the clock to one instant, so expected texts hold on whatever day
// they run. The link test passes one link through a chain of calls, so there each step depends on
// the one before it.
QJsonObject planRulesJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Pins the two things a clinic date depends on, the offset from UTC and the current instant. 15:00
// UTC with an offset of -180 minutes is noon on 4 March 2030 in the clinic, the same day the tests
// pass as the booking's day.
struct PlanRulesClock
{
    PlanRulesClock()
    {
        clock.setOffsetMinutes(-180);
        clock.setInstantSource([] { return QDateTime(QDate(2030, 3, 4), QTime(15, 0), Qt::UTC); });
    }
    ClinicClock clock;
};

} // namespace

// Each row runs a coverage answer through readPlanCoverage and planMatchBanner, so a failure may
// come from the reading or from the rule. An ASSERT that fails ends the whole table, whereas a
// failed EXPECT lets the remaining rows run.
TEST(PlanRules, MatchBannerForEachBooking)
{
    struct Case
    {
        const char* name;
        const char* coverage;
        PlanLink link;
        bool editing;
        // An empty title means no banner is expected at all, which differs from a banner with an
        // empty title.
        std::optional<QString> title;
        BadgeTone accent;
        QStringList extras;
        QStringList ending;
    };
    // Seven sessions used and one booked make a new booking number 7 + 1 + 1 = 9 of 10. When the
    // booked one is the appointment being edited it is left out of the count, so the same data
    // gives 7 + 1 = 8.
    const char* tenSessions = R"({"plans": [{"id": 1, "title": "Plano Pele", "pending_items": [
        {"id": 7, "label": "Consulta", "sessions_quantity": 10, "consumed_sessions": 7, "booked_count": 1, "remaining": 2}]}]})";
    // Nine used sessions and no booked_count put the next one at 10 of 10. The remaining figure
    // stays at 3, so the row expects the last-session badge without the plan being listed as
    // ending.
    const char* lastOfTen = R"({"plans": [{"id": 1, "title": "Plano Pele", "pending_items": [
        {"id": 7, "label": "Consulta", "sessions_quantity": 10, "consumed_sessions": 9, "remaining": 3}]}]})";
    // Neither item gives a sessions_quantity, and the expected title still reads 1/1 for both.
    // With one session remaining in each, the plan ends only when the link holds items 7 and 8
    // together.
    const char* twoItems = R"({"plans": [{"id": 1, "title": "Plano Pele", "pending_items": [
        {"id": 7, "label": "Consulta", "remaining": 1}, {"id": 8, "label": "Gel", "item_mode": "stock", "remaining": 1}]}]})";
    const char* onlyMatch
        = R"({"matches": [{"treatment_plan_id": 1, "title": "Plano Pele", "next_item_label": "Retorno"}]})";
    // The protocol expects this session on 20 March and the day under test is the 4th, sixteen
    // days ahead of it. The row expects the early badge and the gold accent although the position
    // is 1/1.
    const char* early = R"({"plans": [{"id": 1, "title": "P", "pending_items": [{"id": 7, "label": "Consulta",
        "sessions_quantity": 1, "remaining": 2, "protocol_next": {"status": "planned", "expected_at": "2030-03-20T12:00:00Z"}}]}]})";
    const PlanLink item7 { .planId = "1", .planItemId = "7" };
    const std::vector<Case> cases {
        { "no coverage gives no banner", "{}", {}, false, std::nullopt, BadgeTone::success, {}, {} },
        { "position 9 of 10 is the final stretch", tenSessions, item7, false, "Consulta 9/10", BadgeTone::gold,
            { "Reta final" }, {} },
        { "editing the linked session does not count it twice", tenSessions, item7, true, "Consulta 8/10",
            BadgeTone::gold, { "Reta final" }, {} },
        { "the tenth of ten is the last session", lastOfTen, item7, false, "Consulta 10/10", BadgeTone::danger,
            { "Última sessão" }, {} },
        { "marking every pending session ends the plan", twoItems,
            PlanLink {
                .planId = "1", .planItemId = "7", .extraItems = { PlanItemLink { .planId = "1", .itemId = "8" } } },
            false, "Consulta 1/1 · Gel 1/1", BadgeTone::danger, { "Fim do plano" }, { "Plano Pele" } },
        { "a match alone, not linked, charges apart", onlyMatch, {}, false,
            "Retorno coberto pelo plano Plano Pele · cobrando avulso", BadgeTone::success, {}, {} },
        { "a match alone, linked", onlyMatch, PlanLink { .planId = "1" }, false,
            "Retorno coberto pelo plano Plano Pele", BadgeTone::success, {}, {} },
        { "a session before the protocol's date is early", early, item7, false, "Consulta 1/1", BadgeTone::gold,
            { "Antes do previsto" }, {} },
    };
    PlanRulesClock clock;
    const PlanDayContext day { clock.clock, QDate(2030, 3, 4) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanCoverage coverage = readPlanCoverage(planRulesJson(c.coverage), "1", "1|-");
        const std::optional<PlanMatchBannerModel> model = planMatchBanner(coverage, c.link, c.editing, day);
        // Presence is compared first because the lines below dereference both optionals. After
        // this check, one test of the model is enough to skip the rows that expect no banner.
        ASSERT_EQ(model.has_value(), c.title.has_value());
        if (!model)
            continue;
        EXPECT_EQ(model->title, *c.title);
        EXPECT_EQ(model->accent, c.accent);
        QStringList extras;
        // Labels are gathered in the order the model holds them, so the comparison covers order
        // and number as well as wording. The tones of these extra badges are not compared.
        for (const PlanBadge& extra : model->extras)
            extras.append(extra.label);
        EXPECT_EQ(extras, c.extras);
        EXPECT_EQ(model->endingPlans, c.ending);
    }
}

// The rows cover the reasons a status can have: linked, booked elsewhere, the protocol's date, the
// sold frequency's date, and nothing at all. A date is turned into clinic time before it is
// printed, so it can name the day before the one in the JSON.
TEST(PlanRules, SessionStatusReadsDatesInClinicTime)
{
    // In the row planned for later, 2030-03-10T02:00Z is 23:00 on the 9th in the clinic, hence
    // 09/03. Month 3, week 2 is shown as week 10: two full months of four weeks, plus 2.
    struct Case
    {
        const char* name;
        const char* item;
        bool linked;
        QString label;
        BadgeTone tone;
        QString icon;
        bool scheduled = false;
    };
    // 02:00 UTC on the 10th is still the 9th in the clinic (UTC−3).
    const std::vector<Case> cases {
        { "linked has no label", R"({"frequency": "weekly"})", true, {}, BadgeTone::success, "check_circle" },
        { "booked elsewhere has no label", R"({"frequency": "weekly"})", false, {}, BadgeTone::neutral, "event_busy",
            true },
        { "late protocol week, near midnight",
            R"({"protocol_next": {"status": "late", "expected_at": "2030-03-03T02:00:00Z"}})", false,
            "Atrasado desde 02/03", BadgeTone::danger, "event_busy" },
        { "held back by the sold frequency", R"({"frequency": "monthly", "available_at": "2030-03-14T12:00:00Z"})",
            false, "Disponível a partir de 14/03", BadgeTone::gold, "schedule" },
        { "planned later in the protocol",
            R"({"protocol_next": {"status": "planned", "expected_at": "2030-03-10T02:00:00Z", "month": 3, "week": 2}})",
            false, "Disponível a partir de 09/03 · semana 10", BadgeTone::info, "calendar_month" },
        { "frequency date already past", R"({"frequency": "weekly", "available_at": "2030-02-20T12:00:00Z"})", false,
            "Atrasado desde 20/02", BadgeTone::danger, "event_busy" },
        { "nothing holds it back", R"({"label": "Consulta"})", false, "Disponível", BadgeTone::success,
            "event_available" },
    };
    PlanRulesClock clock;
    const PlanDayContext day { clock.clock, QDate(2030, 3, 4) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionStatus status = planSessionStatus(planRulesJson(c.item), day, c.linked, c.scheduled);
        // A missing label is folded into an empty string, so rows that expect no label leave the
        // field empty. The table therefore cannot tell a missing label from an empty one.
        EXPECT_EQ(status.label.value_or(QString()), c.label);
        EXPECT_EQ(status.tone, c.tone);
        EXPECT_EQ(status.icon, c.icon);
    }
    // 02:00 UTC on the 20th is 23:00 on the 19th in the clinic, and the message must name the
    // 19th. The date lies after the day under test, which is what makes booking now early.
    const QJsonObject lateProtocol
        = planRulesJson(R"({"protocol_next": {"status": "planned", "expected_at": "2030-03-20T02:00:00Z"}})");
    EXPECT_EQ(earlyScheduleMessage(lateProtocol, day),
        QStringLiteral(
            "Antes do previsto: o cronograma do plano prevê esta sessão para 19/03. Dá para agendar assim mesmo."));
}

TEST(PlanRules, SessionsLeftBadgesAndHints)
{
    struct Case
    {
        qint64 consumed;
        qint64 quantity;
        QString badge;
        QString text;
    };
    // With 1 of 4 used, three are left and the badge takes the place of the text. With nothing
    // used there is no badge, even when the quantity is 1, and the text counts instead. Using 5 of
    // 4 reads as 0 left, not -1.
    const std::vector<Case> items {
        { 1, 4, "Últimas 3", "" },
        { 3, 4, "Última sessão", "" },
        { 0, 4, "", "restam 4 sessões" },
        { 0, 1, "", "resta 1 sessão" },
        { 5, 4, "", "restam 0 sessões" },
    };
    for (const Case& c : items) {
        const ItemProgress progress = planItemProgress(c.consumed, c.quantity);
        EXPECT_EQ(progress.badge ? progress.badge->label : QString(), c.badge) << c.consumed << "/" << c.quantity;
        EXPECT_EQ(progress.text, c.text);
    }
    // 5 of 4 would be 1.25, so the fraction is capped at a full bar.
    EXPECT_EQ(planItemProgress(5, 4).fraction, 1.0);
    // The arguments are what remains and the total. One or two left out of 10 earn a badge, but 1
    // of 1 and 2 of 2 do not, because nothing of those has been used yet.
    EXPECT_EQ(planRemainingBadge(1, 10)->label, QStringLiteral("Última!"));
    EXPECT_EQ(planRemainingBadge(2, 10)->label, QStringLiteral("Poucas"));
    EXPECT_FALSE(planRemainingBadge(1, 1));
    EXPECT_FALSE(planRemainingBadge(2, 2));
    EXPECT_EQ(quotePendingApprovalHint({ "A" }),
        QStringLiteral(
            "O plano A ainda é orçamento. Aprove na ficha do paciente, aba Tratamento, para agendar as sessões."));
    EXPECT_TRUE(quotePendingApprovalHint({ "A", "B" })->startsWith(u"Os planos A, B ainda são orçamentos."));
    // An item without a remaining field counts as one session, so the sum is 1 + 0 + 2 = 3.
    const JsonList plans { planRulesJson(
        R"({"pending_items": [{"id": 1}, {"id": 2, "remaining": 0}, {"id": 3, "remaining": 2}]})") };
    EXPECT_EQ(unscheduledPlanSessions(plans), 3);
    EXPECT_TRUE(pendingPlanHintText(1).startsWith(u"1 sessão do plano ainda sem horário."));
}

// The same link is changed step by step from empty to stock, to service with an extra, and back to
// stock. Moving or removing a step changes what the later expectations see.
TEST(PlanRules, LinkMovesBetweenStockAndServiceItems)
{
    const QJsonObject plan = planRulesJson(
        R"({"id": 1, "pending_items": [{"id": 8, "label": "Gel", "item_mode": "stock", "stock_item_id": 11}]})");
    // Taken out of the plan itself, so the item and the plan agree on id, label and mode.
    const QJsonObject gel = plan["pending_items"].toArray()[0].toObject();
    const QJsonObject otherGel = planRulesJson(R"({"id": 9, "item_mode": "stock"})");
    PlanLink link;
    // On an empty link a supply takes the main place, and stockLinkMode records that the main item
    // is a stock item.
    EXPECT_EQ(applyPlanItem(link, plan, gel).kind, PlanItemOutcome::Kind::linkedStock);
    EXPECT_TRUE(link.stockLinkMode);
    // A service then takes the main link and the supply steps down to the first extra item.
    EXPECT_FALSE(linkPlanService(link, { plan }, "1", "7"));
    EXPECT_EQ(link.planItemId, QStringLiteral("7"));
    ASSERT_EQ(link.extraItems.size(), 1);
    EXPECT_EQ(link.extraItems[0].label, QStringLiteral("Gel"));
    // The link already belongs to plan 1, so an item of plan 2 is refused. The full comparison
    // below also shows that the refusal left no trace of item 9.
    EXPECT_EQ(
        applyPlanItem(link, planRulesJson(R"({"id": 2})"), otherGel).kind, PlanItemOutcome::Kind::otherPlanRefused);
    // Unticking the service brings the supply back as the main link.
    EXPECT_EQ(applyPlanItem(link, plan, planRulesJson(R"({"id": 7})")).kind, PlanItemOutcome::Kind::unlinkedMain);
    // Comparing the whole struct also proves that the list of extra items is empty again, so the
    // supply is not held both as main link and as extra.
    EXPECT_EQ(link, (PlanLink { .planId = "1", .planItemId = "8", .stockLinkMode = true }));
    // A patient change drops everything; an activity change keeps a stock link.
    PlanLink kept = link;
    resetPlanLink(kept, true);
    EXPECT_EQ(kept, link);
    resetPlanLink(link, false);
    EXPECT_EQ(link, PlanLink {});
    // A procedure may name its category in category_id or in the category_ids list, and both
    // count. So c1 finds procedures 1 and 2, c3 finds one, and an unknown category gives an empty
    // list.
    const JsonList catalogue { planRulesJson(R"({"id": 1, "category_id": "c1"})"),
        planRulesJson(R"({"id": 2, "category_ids": ["c2", "c1"]})"),
        planRulesJson(R"({"id": 3, "category_id": "c3"})") };
    EXPECT_EQ(planCategoryCandidates(catalogue, "c1").size(), 2);
    EXPECT_EQ(planCategoryCandidates(catalogue, "c3").size(), 1);
    EXPECT_TRUE(planCategoryCandidates(catalogue, "c9").isEmpty());
    QJsonObject payload;
    insertPlanLinkPayload(
        payload, PlanLink { .planId = "1", .planItemId = "7", .extraItems = { { .planId = "1", .itemId = "8" } } });
    EXPECT_EQ(payload["additional_plan_item_ids"].toArray(), (QJsonArray { "8" }));
    EXPECT_EQ(payload["financial_status"].toString(), QStringLiteral("incluso_plano"));
}

// Reads a stored record into a link and writes that link back to a payload, so the two directions
// are checked against each other.
TEST(PlanRules, AnEditedAppointmentKeepsItsSupplyLinks)
{
    // In the first row the empty string and the number 9 are dropped, leaving 8 and 10. In the
    // second the field is a string where a list is expected, which reads as no further items.
    const struct
    {
        const char* name;
        const char* record;
        bool stock;
        QStringList extras;
    } cases[] = {
        { "a supply item linked as such, with further ones",
            R"({"linked_plan_item_mode": "stock", "additional_plan_item_ids": ["8", "", 9, "10"]})", true,
            { "8", "10" } },
        { "a service item", R"({"linked_plan_item_mode": "service", "additional_plan_item_ids": "8"})", false, {} },
        { "nothing stored", "{}", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanLink link = planLinkOfAppointment(QStringLiteral("1"), QStringLiteral("7"), planRulesJson(c.record));
        EXPECT_EQ(link.planItemId, QStringLiteral("7"));
        EXPECT_EQ(link.stockLinkMode, c.stock);
        QStringList extras;
        for (const PlanItemLink& extra : link.extraItems) {
            // The record stores bare item ids, so each extra item takes its plan from the
            // appointment's own plan id.
            EXPECT_EQ(extra.planId, u"1");
            extras.append(extra.itemId);
        }
        EXPECT_EQ(extras, c.extras);
        // Saved unchanged, the further items go back as they were read.
        QJsonObject payload;
        insertPlanLinkPayload(payload, link);
        QJsonArray sent;
        for (const QString& id : c.extras)
            sent.append(id);
        EXPECT_EQ(payload["additional_plan_item_ids"].toArray(), sent);
    }
}

TEST(PlanRules, WeekTimesAndWeekdays)
{
    const QDate wednesday(2030, 3, 6);
    // A week's start reads its time text as the time field checks it.
    const auto weekStart = [](const QDate& day, const QString& text) {
        return SchedulePlanVisit { .chosenDate = day, .timeText = text }.start();
    };
    // The hour may have one digit but the minutes need two, so 7:05 is accepted and 07:5 is not.
    // Hours end at 23 and minutes at 59.
    for (const auto& [text, valid] : std::vector<std::pair<QString, bool>> { { "07:5", false }, { "23:59", true },
             { "24:00", false }, { "12:60", false }, { "12", false }, { "07:", false }, { "7:05", true } })
        EXPECT_EQ(weekStart(wednesday, text).has_value(), valid) << text.toStdString();
    EXPECT_EQ(weekStart(wednesday, "07:05"), QDateTime(wednesday, QTime(7, 5)));
    EXPECT_FALSE(weekStart(QDate(), "07:05")) << "no day, no start";
    // Weekdays count from Monday as 1, so 3 is Wednesday. A date already on that weekday stays
    // put, while Thursday the 7th moves forward to Wednesday the 13th, never back. With no weekday
    // given the date is returned as it is.
    EXPECT_EQ(schedulePlanWeekdayDate(wednesday, 3), wednesday);
    EXPECT_EQ(schedulePlanWeekdayDate(wednesday.addDays(1), 3), wednesday.addDays(7));
    EXPECT_EQ(schedulePlanWeekdayDate(wednesday, std::nullopt), wednesday);
    EXPECT_EQ(schedulePlanDateText(wednesday), QStringLiteral("qua, 06/03/2030"));
}
