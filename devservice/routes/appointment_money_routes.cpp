// What the appointment form and the patient's financial summary read about money: the patient's summary
// (worked out from the entries so the form's signs agree with the schedule it lists) and the finished
// appointments not charged yet.

#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

namespace oravela::dev {

namespace {

bool isCharged(const DemoStore& store, const QString& appointmentId)
{
    for (const QJsonValue& value : store.all(QStringLiteral("financial_entries"))) {
        if (DemoStore::idText(value.toObject().value(u"appointment_id")) == appointmentId)
            return true;
    }
    return false;
}

// Finished appointments of the patient that no entry charges yet; some without a value.
QJsonObject unchargedAppointments(const DemoStore& store, const QString& patientId)
{
    QJsonArray items;
    qint64 total = 0;
    int withoutValue = 0;
    for (const QJsonValue& value : store.all(QStringLiteral("uncharged_appointments"))) {
        const QJsonObject item = value.toObject();
        if (DemoStore::idText(item.value(u"patient_id")) != patientId
            || isCharged(store, DemoStore::idText(item.value(u"id"))))
            continue;
        items.append(item);
        if (item.value(u"value_cents").isDouble())
            total += item.value(u"value_cents").toInteger();
        else
            ++withoutValue;
    }
    return QJsonObject { { "count", items.size() }, { "total_cents", total }, { "without_value_count", withoutValue },
        { "items", items } };
}

QJsonObject patientFinancialSummary(const DemoStore& store, const QString& patientId)
{
    qint64 open = 0;
    for (const QJsonValue& value : store.all(QStringLiteral("financial_entries"))) {
        const QJsonObject entry = value.toObject();
        const QString status = entry.value(u"status").toString();
        if (DemoStore::idText(entry.value(u"patient_id")) != patientId || demoEntryType(store, entry) != u"income"
            || status == u"paid" || status == u"cancelled")
            continue;
        open += entry.value(u"amount_cents").toInteger() - demoEntryPaidCents(entry);
    }
    const qint64 overdue = demoPatientOverdueCents(store, patientId);
    return QJsonObject { { "patient_id", patientId }, { "overdue_installments_cents", overdue },
        { "has_overdue_installments", overdue > 0 }, { "balance_due_cents", open - overdue },
        { "plan_remaining_sessions", 0 }, { "prices_hidden", false },
        { "uncharged_appointments", unchargedAppointments(store, patientId) } };
}

} // namespace

void registerAppointmentMoneyRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/financial-summary"),
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            QJsonObject summary = patientFinancialSummary(store, r.params.value(QStringLiteral("id")));
            // A user with a permission list lacking "values.revenue" gets the amounts withheld.
            const QJsonArray permissions = user.value(u"permissions").toArray();
            if (!permissions.isEmpty() && !permissions.contains(QJsonValue(QStringLiteral("values.revenue")))) {
                summary.insert(QStringLiteral("prices_hidden"), true);
                summary.insert(QStringLiteral("balance_due_cents"), QJsonValue::Null);
                summary.insert(QStringLiteral("overdue_installments_cents"), QJsonValue::Null);
            }
            return FakeAnswer::json(summary);
        });
}

} // namespace oravela::dev
