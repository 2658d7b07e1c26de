// The development service's treatment plans through the program's own calls: the trash and the templates
// apart, approval refused without payments and then booked, an update of an approved plan, copies.

#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Walks treatment plans through their life against the demo clinic: trash and restore, approval
// with payments, changes after approval, and duplication. Most steps act on the state left by the
// one before, so their order within a test matters. Expected refusals go through a helper that
// turns the client's exception back into a status and a body, while the successful calls are
// awaited directly and would fail the test by throwing.
class TreatmentPlanRoutesTest : public DemoClinicTest
{
protected:
    TreatmentPlanApi& plans() { return api().treatmentPlans(); }
    QStringList titles(const TreatmentPlanFilters& filters)
    {
        QStringList found;
        for (const QJsonObject& plan : waitForTask(plans().getTreatmentPlans(filters)))
            found.append(plan.value(u"title").toString());
        return found;
    }
    // Success is reported as 200 whatever the service answered, since the client hands back just
    // the JSON. On a RequestFailure the failure's own status is returned and its body copied out
    // if asked for; on success the body stays untouched. Other exceptions pass through and fail
    // the test.
    int statusOf(QCoro::Task<QJsonObject> task, QJsonObject* body = nullptr)
    {
        try {
            // A QCoro task can be moved but not copied, hence the move into the wait.
            waitForTask(std::move(task));
            return 200;
        } catch (const RequestFailure& failure) {
            if (body)
                *body = failure.body().toObject();
            return failure.status();
        }
    }
};

} // namespace

TEST_F(TreatmentPlanRoutesTest, DeletedPlansLeaveTheListForTheTrashAndComeBack)
{
    // The lists are compared in order. The trashed plan checked next belongs to the same patient
    // and must be absent here.
    EXPECT_EQ(titles({ .patientId = "1", .templatesOnly = false }),
        (QStringList { "Reabilitação e clareamento", "Harmonização facial" }));
    EXPECT_EQ(titles({ .patientId = "1", .trashedOnly = true }), QStringList { "Clareamento caseiro" });
    waitForTask(plans().deleteTreatmentPlan("8", QStringLiteral("Lançado por engano")));
    // One plan was in the trash already, so the deleted one makes two; restoring it brings the
    // ordinary list back to two.
    EXPECT_EQ(titles({ .patientId = "1", .trashedOnly = true }).size(), 2);
    waitForTask(plans().restoreTreatmentPlan("8"));
    EXPECT_EQ(titles({ .patientId = "1", .templatesOnly = false }).size(), 2);
    EXPECT_EQ(titles({ .templatesOnly = true }).size(), 3);
}

TEST_F(TreatmentPlanRoutesTest, ApprovalNeedsPaymentsAndThenBooksThem)
{
    QJsonObject refusal;
    // Approved with no payments yet, so the refusal must name its cause and carry the total that
    // has to be covered.
    EXPECT_EQ(statusOf(plans().approveTreatmentPlan("2", {}), &refusal), 422);
    EXPECT_EQ(refusal.value("code"), "payments_missing");
    EXPECT_EQ(refusal.value("sold_cents").toInteger(), 466000);
    // The two amounts add up to the sold total from the refusal: 166000 + 300000 = 466000 cents.
    // Each one becomes an open receivable on approval.
    const JsonList payments { QJsonObject {
                                  { "method", "pix" }, { "amount_cents", 166000 }, { "due_date", "2026-12-20" } },
        QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 300000 }, { "due_date", "2027-01-20" } } };
    waitForTask(plans().syncTreatmentPlanPayments("2", payments));
    // The second argument links attendance 4701 to the plan, which is why the linkable ones are
    // counted again below.
    const QJsonObject approved = waitForTask(plans().approveTreatmentPlan("2", { "4701" }));
    EXPECT_FALSE(approved.value("is_quote").toBool());
    EXPECT_TRUE(approved.value("approved_at").isString());
    EXPECT_EQ(approved.value("open_receivables_count").toInt(), 2);
    EXPECT_EQ(approved.value("open_receivables_cents").toInteger(), 466000);
    EXPECT_EQ(waitForTask(plans().getPlanLinkableAppointments("2")).size(), 1) << "the linked attendance left";
    const QJsonObject dashboard = waitForTask(plans().getTreatmentPlanDashboard("2"));
    EXPECT_EQ(dashboard.value("installments").toArray().size(), 2);
    // The payment went in as "cartao_credito" and is read back under another code, so the two
    // spellings must be kept mapped.
    EXPECT_EQ(dashboard.value("installments").toArray().at(1).toObject().value("method"), "credit_card");
}

TEST_F(TreatmentPlanRoutesTest, AnApprovedPlanChangesOnlyWithAReasonAndKeepsSessionsDone)
{
    // A title alone, with no justification, is refused with 422; the same kind of change passes
    // below once a reason is given.
    EXPECT_EQ(statusOf(plans().updateTreatmentPlan("1", QJsonObject { { "title", "Outro" } })), 422);
    const QJsonObject reply = waitForTask(plans().updateTreatmentPlan("1",
        QJsonObject { { "title", "Reabilitação" }, { "justification", "Sem o clareamento" },
            { "items", QJsonArray { QJsonObject { { "procedure_id", "106" }, { "sessions_quantity", 2 } } } } }));
    // The restoration with a session done and the product already handed over stay.
    EXPECT_EQ(reply.value("locked_items").toInt(), 2);
    // One item was sent and two are locked, so the plan ends with three: leaving a locked item out
    // of the request does not remove it.
    EXPECT_EQ(reply.value("plan").toObject().value("items").toArray().size(), 3);
    const QJsonObject stopped = waitForTask(plans().updateTreatmentPlan("1",
        QJsonObject { { "status", "cancelled" }, { "justification", "Desistiu" }, { "open_receivables", "cancel" } }));
    EXPECT_EQ(stopped.value("cancelled_receivables").toInt(), 1) << "the part-paid charge goes on";
}

TEST_F(TreatmentPlanRoutesTest, ANamedCopyIsATemplateAndAnUnnamedOneKeepsItsKind)
{
    // Plan 1 belongs to a patient; giving the copy a name cuts that tie, and the patient_id key is
    // absent rather than empty.
    const QJsonObject named = waitForTask(plans().duplicateTreatmentPlan("1", QStringLiteral("Modelo reabilitação")));
    EXPECT_TRUE(named.value("is_template").toBool());
    EXPECT_FALSE(named.contains("patient_id"));
    // Plan 6601 is itself a template, so its unnamed copy stays one and gets its title from the
    // source plus a suffix.
    const QJsonObject copy = waitForTask(plans().duplicateTreatmentPlan("6601"));
    EXPECT_EQ(copy.value("title"), "Protocolo Botox (cópia)");
    EXPECT_TRUE(copy.value("is_template").toBool());
}
