// The treatment-plan panel of the appointment detail as reception meets it: which of the patient's plans it
// lists, each item's counts in the narrow blocks and the wide table, the empty placeholder with its link to
// the record, and one failed dashboard failing the whole panel until the retry.

#include "core/widgets/data/app_badge.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "features/appointment_detail/widgets/appointment_plans_summary.h"

#include "fake_service.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// approvedAt is a QJsonValue so that a test can pass either a date string or QJsonValue::Null for
// a plan nobody approved. The two dates differ in form on purpose: the start is a bare date and
// the end a full timestamp, so a listed plan exercises both.
QJsonObject plan(const char* id, QJsonValue approvedAt, const char* status)
{
    return { { "id", id }, { "title", QJsonValue(QStringLiteral("Plano ") + QString::fromLatin1(id)) },
        { "approved_at", approvedAt }, { "status", status }, { "started_at", "2027-01-04" },
        { "expected_end_at", "2027-06-30T00:00:00Z" } };
}

QJsonObject dashboard(QJsonArray groups) { return { { "groups", groups } }; }

class AppointmentPlansSummaryTest : public ScreenTest
{
protected:
    void answerPlans(QJsonArray plans)
    {
        service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "plans", plans } }));
    }
    void answerDashboards(QHash<QString, QJsonObject> byPlan, QString failing = {})
    {
        // One handler serves every plan and picks its answer by the id in the path. It captures
        // its arguments by value because it runs after this function has returned. A plan missing
        // from byPlan gets an empty object with a success status, not an error. A second call
        // swaps the handler, which the retry test relies on.
        service().replace(
            "GET", "/v1/treatment-plans/{id}/dashboard", [byPlan, failing](const RecordedRequest& request) {
                const QString id = request.params.value(QStringLiteral("id"));
                if (id == failing)
                    return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500);
                return FakeAnswer::json(byPlan.value(id));
            });
    }
    // Answers are set before this is called, since the panel is created and shown here. The width
    // decides the layout under test: 420 for the narrow blocks, 760 for the table.
    AppointmentPlansSummary* open(int width)
    {
        auto* panel = show(new AppointmentPlansSummary(QStringLiteral("p7")));
        panel->resize(width, 600);
        return panel;
    }
    // The labels, badges and buttons on show.
    static QStringList texts(QWidget* panel)
    {
        QStringList all = shownTexts(panel);
        // isVisible() is also false when an ancestor is hidden, so a badge or button inside a
        // hidden section does not count as shown.
        for (const AppBadge* badge : panel->findChildren<AppBadge*>())
            if (badge->isVisible())
                all.append(badge->label());
        for (const QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->isVisible())
                all.append(button->text());
        return all;
    }
    // The match is on a whole text, not a part of one: "2" is not found in "2.5".
    static bool showsText(QWidget* panel, const QString& text) { return texts(panel).contains(text); }
};

TEST_F(AppointmentPlansSummaryTest, OnlyApprovedActivePlansAreListedWithWhatIsLeftToBook)
{
    // Plan 4 has no start date and a forecast that is not a date, to reach the fallback wording.
    QJsonObject unstarted = plan("4", "2027-01-02", "active");
    unstarted.remove(u"started_at");
    unstarted.insert(u"expected_end_at", "logo");
    unstarted.insert(u"late", true);
    // Plans 1 and 4 qualify. Plan 2 fails on approval alone and plan 3 on status alone, so each
    // condition is tested separately.
    answerPlans({ plan("1", "2027-01-02", "active"), plan("2", QJsonValue::Null, "active"),
        plan("3", "2027-01-02", "finished"), unstarted });
    // The counts do not add up on purpose: 1 sold less 0 executed and 2 scheduled would give -1,
    // yet "1 disponível" is expected below, so the figure must be the unscheduled count as sent.
    answerDashboards({ { "1",
                           dashboard({ QJsonObject { { "label", "Sessão de fisioterapia" }, { "sold", 1 },
                               { "executed", 0 }, { "scheduled", 2 }, { "unscheduled", 1 } } }) },
        { "4", QJsonObject {} } });
    AppointmentPlansSummary* panel = open(420);
    ASSERT_TRUE(waitUntil([&] { return showsText(panel, QStringLiteral("Plano 1")); }));
    grabToPng(panel, "appointment_plans_summary_narrow");

    const auto asked = service().requestsTo("GET", "/v1/treatment-plans");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue(QStringLiteral("patient_id")), u"p7");
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans/1/dashboard").size(), 1u);
    EXPECT_TRUE(service().requestsTo("GET", "/v1/treatment-plans/2/dashboard").empty()) << "not approved";
    EXPECT_TRUE(service().requestsTo("GET", "/v1/treatment-plans/3/dashboard").empty()) << "finished";

    const QStringList shown = texts(panel);
    // The forecast keeps the day as written. Converting midnight UTC to a zone behind it would
    // show 29/06/2027.
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Início 04/01/2027 · Previsão de término 30/06/2027")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("1 vendida · 0 feitas · 2 agendadas")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("1 disponível")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Plano 2")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Plano 3")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Início: aguardando a primeira sessão"))) << "the forecast left out";
    EXPECT_TRUE(shown.contains(QStringLiteral("Atrasado")));
    {
        // The badge follows the muted line on its row rather than standing on a line of its own.
        const QWidget* late = panel->findChild<QWidget*>(QStringLiteral("appointmentPlanLate"));
        ASSERT_NE(late, nullptr);
        const QWidget* card = late->parentWidget();
        // The search starts from the badge's own card because plan 1 has a card too, and its line
        // would be the wrong one to compare.
        const QWidget* facts = card->findChild<QWidget*>(QStringLiteral("appointmentPlanFacts"));
        ASSERT_NE(facts, nullptr);
        // geometry() is relative to the parent, so these comparisons hold only while both widgets
        // sit directly in the card. The vertical checks ask for overlap, not equal tops, which
        // leaves room for different heights.
        EXPECT_GT(late->geometry().left(), facts->geometry().right());
        EXPECT_LT(late->geometry().top(), facts->geometry().bottom());
        EXPECT_GT(late->geometry().bottom(), facts->geometry().top());
    }
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Plano sem itens na composição.")));

    // The spy records only what is emitted after it is built, so it comes before the click.
    QSignalSpy asks(panel, &AppointmentPlansSummary::recordRequested);
    ASSERT_TRUE(click(panel, QString::fromUtf8("Ver todos os planos no prontuário")));
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(asks.front().front().toString(), u"/pacientes/p7/prontuario?tab=tratamento");
}

TEST_F(AppointmentPlansSummaryTest, AWidePanelTabulatesTheCountsAsSent)
{
    answerPlans({ plan("1", "2027-01-02", "active") });
    // The first item lacks an unscheduled count and the second lacks a label, which makes its name
    // fall back to "Item".
    answerDashboards({ { "1",
        dashboard({ QJsonObject { { "label", "Drenagem" }, { "sold", 2.5 }, { "executed", 1 }, { "scheduled", 0 } },
            QJsonObject { { "sold", 10 }, { "executed", 3 }, { "scheduled", 4 }, { "unscheduled", 3 } } }) } });
    AppointmentPlansSummary* panel = open(760);
    ASSERT_TRUE(waitUntil([&] { return showsText(panel, QStringLiteral("Drenagem")); }));
    grabToPng(panel, "appointment_plans_summary_wide");
    const QStringList shown = texts(panel);
    for (const char* text : { "Item", "Vendidas", "Feitas", "Agendadas", "Disponíveis", "2.5", "10" })
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.join('|').toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("Item")), 2) << "the header and the group without a label";
    // No other count here is 2, so a cell reading "2" could only be 2.5 cut short.
    EXPECT_FALSE(shown.contains(QStringLiteral("2"))) << "a fraction is not cut in the table";
}

TEST_F(AppointmentPlansSummaryTest, NoApprovedPlanShowsTheEmptyPlaceholderWithTheLink)
{
    // One plan is active but not approved, the other approved but still a draft.
    answerPlans({ plan("2", QJsonValue::Null, "active"), plan("3", "2027-01-02", "draft") });
    AppointmentPlansSummary* panel = open(420);
    EmptyState* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (empty = panel->findChild<EmptyState*>()) != nullptr; }));
    EXPECT_EQ(empty->title(), u"Nenhum plano aprovado");
    EXPECT_EQ(empty->iconName(), u"assignment");
    EXPECT_TRUE(showsText(panel, QString::fromUtf8("Ver todos os planos no prontuário")));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/treatment-plans/3/dashboard").empty());
}

TEST_F(AppointmentPlansSummaryTest, OneFailedDashboardFailsThePanelUntilTheRetry)
{
    answerPlans({ plan("1", "2027-01-02", "active"), plan("5", "2027-01-03", "active") });
    // The failing id wins over the map, so plan 5 gets the 500 while plan 1 succeeds.
    answerDashboards({ { "1", dashboard({}) }, { "5", dashboard({}) } }, QStringLiteral("5"));
    AppointmentPlansSummary* panel = open(420);
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<ErrorState*>() != nullptr; }));
    EXPECT_TRUE(showsText(panel, QString::fromUtf8("Não foi possível carregar os planos. Tente de novo.")));
    EXPECT_FALSE(showsText(panel, QStringLiteral("Plano 1"))) << "no half list";

    // The good answers must be in place before the click, or the retry would meet the same 500.
    answerDashboards({ { "1", dashboard({}) }, { "5", dashboard({}) } });
    ASSERT_TRUE(click(panel, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return showsText(panel, QStringLiteral("Plano 5")); }));
    // One request from opening and one from the retry: the retry reloads the plan list too, not
    // just the dashboard that failed.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").size(), 2u);
}

} // namespace
