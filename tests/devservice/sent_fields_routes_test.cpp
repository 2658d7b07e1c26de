// The development service keeps what the program sent: an approved budget's receivables take the method,
// account and day of each payment line (a budget without lines is split as the program forecasts it), a patient changed
// in one field keeps the rest of its name, and a new lead keeps the status and tags it came with.

#include "core/api/crm/crm_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/patient_budget_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each test sends a record through the client's API and checks what the service gives back. The
// budget tests take three steps in a fixed order: create the budget, approve it by its new id,
// then read the patient's financial entries, which are expected to come from the approval. The
// patient and lead tests check the answer to the change itself. Patient 141 serves the budget and
// name tests, and the exact entry counts rely on that patient having no other entries.
class SentFieldsRoutesTest : public DemoClinicTest
{
};

} // namespace

TEST_F(SentFieldsRoutesTest, AnApprovedBudgetsEntriesKeepEachPaymentLinesMethodAccountAndDay)
{
    // The two lines add up to the final value: 20000 + 30000 = 50000 cents. Only the first names a
    // bank account, so the second shows what an entry looks like without one.
    const QJsonObject budget { { "budget_name", "Clareamento" }, { "total_value_cents", 50000 },
        { "final_value_cents", 50000 }, { "payment_type", "mixed" },
        { "items",
            QJsonArray { QJsonObject { { "item_name", "Clareamento" }, { "item_type", "other" }, { "quantity", 1 },
                { "unit_value_cents", 50000 } } } },
        { "payment_splits",
            QJsonArray { QJsonObject { { "method", "dinheiro" }, { "bank_account_id", "ba1" },
                             { "amount_cents", 20000 }, { "due_date", "2026-12-16" } },
                QJsonObject { { "method", "credit_card" }, { "amount_cents", 30000 }, { "due_date", "2027-01-16" },
                    { "installments", 3 } } } } };
    const QJsonObject created = waitForTask(api().patientBudgets().createPatientBudget("141", budget));
    const QString id = created.value(u"budget").toObject().value(u"id").toString();
    ASSERT_FALSE(id.isEmpty());
    waitForTask(api().patientBudgets().updatePatientBudget("141", id, QJsonObject { { "status", "approved" } }));

    const JsonList entries = waitForTask(api().financial().getFinancialEntries({ .patientId = QStringLiteral("141") }));
    // Stops the test on any other count, since the loop below reads both positions.
    ASSERT_EQ(entries.size(), 2);
    const struct
    {
        QString method;
        QJsonValue account;
        qint64 cents;
        QString day;
    } expected[] = { { "dinheiro", "ba1", 20000, "2026-12-16" }, { "credit_card", QJsonValue(), 30000, "2027-01-16" } };
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const QJsonObject entry = entries.at(index);
        EXPECT_EQ(entry.value(u"payment_method").toString(), expected[index].method);
        // An absent account reads as undefined, which is not equal to null, so it is turned into
        // null before the comparison; the service may leave the field out or send null.
        EXPECT_EQ(entry.value(u"bank_account_id").isUndefined() ? QJsonValue() : entry.value(u"bank_account_id"),
            expected[index].account);
        EXPECT_EQ(entry.value(u"amount_cents").toInteger(), expected[index].cents);
        EXPECT_EQ(entry.value(u"due_date").toString(), expected[index].day);
        EXPECT_EQ(entry.value(u"patient_name").toString(), u"Caio Dias Correia");
    }
    // Three instalments on a card line stay one entry of 30000 cents with the number noted on it,
    // not three entries of 10000.
    EXPECT_EQ(entries.at(1).value(u"installments").toInt(), 3);
}

TEST_F(SentFieldsRoutesTest, AnApprovedBudgetWithoutLinesIsSplitAsItsForecastRoundedWithTheRestLast)
{
    // With no payment_splits, the entries have to be worked out from the final value, the number
    // of instalments and the first due date.
    const QJsonObject budget { { "budget_name", "Alinhadores" }, { "total_value_cents", 20000 },
        { "final_value_cents", 20000 }, { "payment_type", "boleto" }, { "installments_count", 3 },
        { "first_due_date", "2027-01-31" },
        { "items",
            QJsonArray { QJsonObject { { "item_name", "Alinhadores" }, { "item_type", "other" }, { "quantity", 1 },
                { "unit_value_cents", 20000 } } } } };
    const QJsonObject created = waitForTask(api().patientBudgets().createPatientBudget("141", budget));
    const QString id = created.value(u"budget").toObject().value(u"id").toString();
    ASSERT_FALSE(id.isEmpty());
    waitForTask(api().patientBudgets().updatePatientBudget("141", id, QJsonObject { { "status", "approved" } }));

    const JsonList entries = waitForTask(api().financial().getFinancialEntries({ .patientId = QStringLiteral("141") }));
    // Amount and day are joined into one text per entry, so a single comparison covers the values,
    // the count and the order.
    QStringList shown;
    for (const QJsonObject& entry : entries)
        shown.append(
            QString::number(entry.value(u"amount_cents").toInteger()) + u' ' + entry.value(u"due_date").toString());
    // 20000 / 3 is 6666.67, rounded to 6667; two of those make 13334 and the last entry takes the
    // remaining 6666, keeping the sum exact. The days are counted from the first due date: 31
    // January falls back to 28 February, yet March is the 31st again, not the 28th.
    EXPECT_EQ(shown, (QStringList { "6667 2027-01-31", "6667 2027-02-28", "6666 2027-03-31" }));
}

TEST_F(SentFieldsRoutesTest, APatientChangedInOneFieldKeepsTheRestOfItsName)
{
    // Only last_name is sent, so the full name in the answer has to be put together from the new
    // last name and the stored first name.
    const QJsonObject saved
        = waitForTask(api().patients().updatePatient("141", QJsonObject { { "last_name", "Dias Correia Neto" } }));
    EXPECT_EQ(saved.value(u"patient").toObject().value(u"full_name").toString(), u"Caio Dias Correia Neto");
    EXPECT_EQ(saved.value(u"patient").toObject().value(u"first_name").toString(), u"Caio");
}

TEST_F(SentFieldsRoutesTest, ANewLeadKeepsTheStatusAndTagsItCameWith)
{
    const QJsonObject answer = waitForTask(api().crm().createCrmLead(
        QJsonObject { { "name", "Rita Campos" }, { "status", "won" }, { "tags", QJsonArray { "indicação" } } }));
    const QJsonObject lead = answer.value(u"lead").toObject();
    EXPECT_EQ(lead.value(u"status").toString(), u"won");
    EXPECT_EQ(lead.value(u"tags").toArray(), QJsonArray { "indicação" });
    // A lead sent without a status starts as open, which shows that the "won" above came from the
    // request and is not a default.
    const QJsonObject plain = waitForTask(api().crm().createCrmLead(QJsonObject { { "name", "Rui Prado" } }));
    EXPECT_EQ(plain.value(u"lead").toObject().value(u"status").toString(), u"open");
}
