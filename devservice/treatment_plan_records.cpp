/*
 * Turns a stored treatment plan into the two forms that are answered: the plan with its progress
 * and totals, and a dashboard of sessions, money, costs and installments. Session rows are derived
 * at each read from the sold and done counts of an item and the patient's bookings. Both forms use
 * the same helpers for sold, done, plan total and charges, so their figures agree. The store is
 * only read here, and the results are changed copies.
 */
#include "treatment_plan_records.h"

#include "financial_entries.h"

#include <cmath>

namespace oravela::dev {

namespace {

// The mere presence of stock_item_id is enough, so a line without item_mode is still recognised.
// The answer decides which done count applies and whether the line counts as sessions.
bool isDemoStockLine(const QJsonObject& item)
{
    return item.value(u"item_mode").toString() == u"stock" || item.contains(u"stock_item_id");
}

// The plan's live appointments of that procedure (booked, not yet done), earliest first.
QJsonArray demoPlanBookings(const DemoStore& store, const QJsonObject& plan, const QJsonObject& item)
{
    QJsonArray booked;
    const QString patient = DemoStore::idText(plan.value(u"patient_id"));
    const QString procedure = DemoStore::idText(item.value(u"procedure_id"));
    for (const QJsonValue& value : store.all(QStringLiteral("appointments"))) {
        const QJsonObject appointment = value.toObject();
        const QString status = appointment.value(u"status").toString();
        // Bookings are matched by patient and procedure, not by a plan id. Completed and cancelled
        // appointments stay out, because done sessions come from the item's own count.
        if (DemoStore::idText(appointment.value(u"patient_id")) == patient
            && DemoStore::idText(appointment.value(u"procedure_id")) == procedure
            && (status == u"scheduled" || status == u"confirmed"))
            booked.append(appointment);
    }
    return booked;
}

// An instant that cannot be parsed gives an empty text rather than an invented date.
QString demoShifted(const QString& instant, qint64 days)
{
    const QDateTime start = QDateTime::fromString(instant, Qt::ISODate);
    return start.isValid() ? start.addDays(days).toUTC().toString(Qt::ISODate) : QString();
}

// Numbers the sold sessions from 1 and fills them in order: done ones first, then one per booking,
// then the unscheduled rest. With 4 sold, 1 done and 2 booked, session 1 is executed, 2 and 3 are
// scheduled and 4 is unscheduled. Bookings beyond the sold count get no row.
QJsonArray demoPlanSessions(const DemoStore& store, const QJsonObject& plan, const QJsonObject& item)
{
    const qint64 sold = demoPlanItemSold(item);
    const qint64 done = demoPlanItemDone(item);
    const QJsonArray booked = isDemoStockLine(item) ? QJsonArray() : demoPlanBookings(store, plan, item);
    // Falls back to the approval time when the plan has no start.
    const QString started = plan.value(u"started_at").toString(plan.value(u"approved_at").toString());
    QJsonArray sessions;
    for (qint64 number = 1; number <= sold; ++number) {
        // Row ids are derived from the item id, so they stay the same between reads: item 7 gives
        // 701, 702 and so on. The item id has to be a number for this.
        QJsonObject session { { "id", item.value(u"id").toInteger() * 100 + number }, { "number", number } };
        // Position in the booking list, counted from the first session not yet done: with 1 done,
        // session 2 takes booking 0. It is used only past the done check, where it cannot be
        // negative.
        const qint64 bookedIndex = number - done - 1;
        if (number <= done) {
            session.insert("status", "executed");
            // Sessions hold no execution date of their own, so they are spaced 14 days apart from
            // the start: session 3 falls 28 days after it.
            session.insert("executed_at", demoShifted(started, (number - 1) * 14));
            session.insert("performed", plan.value(u"sold_by").toObject().value(u"name"));
        } else if (bookedIndex < booked.size()) {
            session.insert("status", "scheduled");
            session.insert("scheduled_for", booked.at(bookedIndex).toObject().value(u"starts_at"));
        } else {
            session.insert("status", "unscheduled");
        }
        sessions.append(session);
    }
    return sessions;
}

// The item price is per session or unit, so it is multiplied by the sold count: 3 sessions at
// 15000 add 45000.
qint64 demoPlanGrossCents(const QJsonObject& plan)
{
    qint64 gross = 0;
    for (const QJsonValue& value : plan.value(u"items").toArray())
        gross += value.toObject().value(u"price_amount_cents").toInteger() * demoPlanItemSold(value.toObject());
    return gross;
}

// Supply cost of one session, 0 when the procedure is unknown. Callers multiply it by the sold or
// done count.
qint64 demoPlanSupplyCents(const DemoStore& store, const QJsonObject& item)
{
    const auto procedure = store.find(QStringLiteral("procedures"), DemoStore::idText(item.value(u"procedure_id")));
    return procedure ? procedure->value(u"supplies_cost_cents").toVariant().toLongLong() : 0;
}

} // namespace

// A missing quantity counts as 1, and 0 or less is raised to 1, so an item on a plan has at least
// one session.
qint64 demoPlanItemSold(const QJsonObject& item)
{
    return std::max<qint64>(item.value(u"sessions_quantity").toInteger(1), 1);
}

// May be larger than the sold count; callers that subtract it or sum it up limit the result
// themselves.
qint64 demoPlanItemDone(const QJsonObject& item)
{
    return isDemoStockLine(item) ? item.value(u"delivered_quantity").toInteger()
                                 : item.value(u"completed_sessions").toInteger();
}

// An agreed final value replaces the whole calculation, discount included. Otherwise the discount
// comes off the gross sum, never below 0, and an unknown discount type leaves the gross as it is.
qint64 demoPlanTotalCents(const QJsonObject& plan)
{
    const QJsonObject pricing = plan.value(u"pricing").toObject();
    // Testing for a number lets an agreed value of 0 stand, while null or a missing key falls
    // through to the discount.
    if (pricing.value(u"custom_final_value_cents").isDouble())
        return pricing.value(u"custom_final_value_cents").toInteger();
    const qint64 gross = demoPlanGrossCents(plan);
    const QString discount = pricing.value(u"discount_type").toString();
    if (discount == u"value")
        return std::max<qint64>(0, gross - pricing.value(u"discount_value_cents").toInteger());
    // The discount is rounded to whole cents before it is taken off: 10% of 9999 is 999.9, rounded
    // to 1000, which leaves 8999.
    if (discount == u"percentage")
        return std::max<qint64>(0,
            gross - std::llround(double(gross) * pricing.value(u"discount_percentage").toVariant().toDouble() / 100.0));
    return gross;
}

// Entries of the financial module win; the plan's own payments are read only when there are none.
// Mixing both could count the same charge twice.
QJsonArray demoPlanEntries(const DemoStore& store, const QJsonObject& plan)
{
    QJsonArray entries;
    const QString id = DemoStore::idText(plan.value(u"id"));
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        if (demoIdOrEmpty(value.toObject().value(u"treatment_plan_id")) == id)
            entries.append(value);
    }
    if (!entries.isEmpty())
        return entries;
    // Demo plans seeded with their charges already issued carry them as payments with a status.
    for (const QJsonValue& value : plan.value(u"payments").toArray()) {
        const QJsonObject payment = value.toObject();
        // A payment without a status is not an issued charge and is left out.
        if (!payment.contains(u"status"))
            continue;
        // Only a fully paid status counts here: the paid amount is then the whole amount,
        // otherwise 0 with a null date.
        const bool paid = payment.value(u"status").toString() == u"paid";
        // No entry id: nothing to receive through the financial module.
        entries.append(QJsonObject { { "due_date", payment.value(u"due_date") },
            { "amount_cents", payment.value(u"amount_cents") }, { "payment_method", payment.value(u"method") },
            { "status", payment.value(u"status") },
            { "paid_amount_cents", paid ? payment.value(u"amount_cents") : QJsonValue(0) },
            { "paid_at", paid ? payment.value(u"paid_at") : QJsonValue() },
            { "installment_number", payment.value(u"installment_number") } });
    }
    return entries;
}

// Takes the plan by value, so the additions stay out of the caller's record. Without a matching
// patient the plan keeps whatever patient value it had.
QJsonObject presentedDemoPlan(const DemoStore& store, QJsonObject plan)
{
    if (const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(plan.value(u"patient_id"))))
        plan.insert("patient",
            QJsonObject { { "id", patient->value(u"id") }, { "full_name", patient->value(u"full_name") },
                { "photo_url", patient->value(u"photo_url") }, { "birth_date", patient->value(u"birth_date") } });
    QJsonArray items;
    qint64 total = 0;
    qint64 completed = 0;
    for (const QJsonValue& value : plan.value(u"items").toArray()) {
        QJsonObject item = value.toObject();
        // Held at 0 when more was done than sold, so the item shows as completed rather than with
        // a negative remainder.
        const qint64 left = std::max<qint64>(demoPlanItemSold(item) - demoPlanItemDone(item), 0);
        item.insert("remaining_sessions", left);
        item.insert("status", left > 0 ? "pending" : "completed");
        // Products are delivered, not attended, so they stay out of the session progress.
        if (!isDemoStockLine(item)) {
            total += demoPlanItemSold(item);
            // Limited per item, so extra sessions of one item cannot hide open ones of another or
            // push progress above 100.
            completed += std::min(demoPlanItemDone(item), demoPlanItemSold(item));
        }
        items.append(item);
    }
    plan.insert("items", items);
    plan.insert("total_sessions", total);
    plan.insert("completed_sessions", completed);
    // Whole-number division rounds down: 2 of 3 gives 66, and 100 appears only when all sessions
    // are done. A plan of stock lines alone has a total of 0, so the check avoids dividing by it.
    plan.insert("progress_percent", total > 0 ? completed * 100 / total : 0);
    plan.insert("total_cents", demoPlanTotalCents(plan));
    qint64 openCount = 0;
    qint64 openCents = 0;
    for (const QJsonValue& value : demoPlanEntries(store, plan)) {
        if (isOpenDemoEntry(value.toObject())) {
            ++openCount;
            openCents += demoEntryOpenCents(value.toObject());
        }
    }
    plan.insert("open_receivables_count", openCount);
    // The amount is written only together with a count above 0.
    if (openCount > 0)
        plan.insert("open_receivables_cents", openCents);
    return plan;
}

// Walks the items for groups, session counters and supply costs, then the charges for installments
// and paid and open sums, and puts money and costs together last.
QJsonObject demoPlanDashboard(const DemoStore& store, const QJsonObject& plan, const QJsonObject& user)
{
    const QJsonArray permissions = user.value(u"permissions").toArray();
    // A user without a permission list, or with an empty one, is not restricted. Only a list with
    // entries that lacks the matching permission sets the hidden flags.
    const bool listed = user.value(u"permissions").isArray() && !permissions.isEmpty();
    const bool pricesHidden = listed && !permissions.contains(QStringLiteral("values.revenue"));
    const bool costsHidden = listed && !permissions.contains(QStringLiteral("values.costs"));
    // Holds item descriptions, so a group is adrift when its label is in this list.
    const QStringList adrift = plan.value(u"adrift_services").toVariant().toStringList();
    QJsonObject sessions { { "executed", 0 }, { "total", 0 }, { "scheduled", 0 }, { "unscheduled", 0 },
        { "cancelled", 0 } };
    QJsonArray groups;
    qint64 supplyTotal = 0;
    qint64 supplyRealized = 0;
    for (const QJsonValue& value : plan.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        const bool stock = isDemoStockLine(item);
        const QJsonArray rows = demoPlanSessions(store, plan, item);
        qint64 scheduled = 0;
        // Counting rows instead of bookings keeps this within the sessions left, so unscheduled
        // cannot go below 0: 10 sold, 4 done and 2 scheduled leave 4.
        for (const QJsonValue& row : rows)
            scheduled += row.toObject().value(u"status").toString() == u"scheduled" ? 1 : 0;
        const qint64 sold = demoPlanItemSold(item);
        const qint64 done = std::min(demoPlanItemDone(item), sold);
        const QString label = item.value(u"description").toString(QStringLiteral("Item"));
        QJsonObject group { { "label", label }, { "item_mode", stock ? "stock" : "service" }, { "sold", sold },
            { "executed", done }, { "scheduled", scheduled }, { "unscheduled", sold - done - scheduled },
            { "adrift", adrift.contains(label) }, { "sessions", rows } };
        if (stock) {
            group.insert("stock_item_id", item.value(u"stock_item_id"));
            group.insert("deliverable", sold - done);
            group.insert("unit", item.value(u"unit"));
        } else {
            // QJsonValue has no adding in place, so each counter is read, raised and written back.
            sessions["executed"] = sessions.value(u"executed").toInteger() + done;
            sessions["total"] = sessions.value(u"total").toInteger() + sold;
            sessions["scheduled"] = sessions.value(u"scheduled").toInteger() + scheduled;
            sessions["unscheduled"] = sessions.value(u"unscheduled").toInteger() + sold - done - scheduled;
            // Planned supplies follow the sold sessions, realized ones the done sessions: at 2000
            // each with 10 sold and 4 done that is 20000 and 8000.
            supplyTotal += demoPlanSupplyCents(store, item) * sold;
            supplyRealized += demoPlanSupplyCents(store, item) * done;
        }
        groups.append(group);
    }
    const qint64 total = demoPlanTotalCents(plan);
    qint64 paid = 0;
    qint64 open = 0;
    QJsonArray installments;
    for (const QJsonValue& value : demoPlanEntries(store, plan)) {
        const QJsonObject entry = value.toObject();
        paid += demoEntryPaidCents(entry);
        open += demoEntryOpenCents(entry);
        const QJsonValue number = entry.value(u"installment_number");
        // An entry without a number takes its position in the list, so the third one becomes 3.
        installments.append(QJsonObject { { "id", entry.value(u"id") },
            { "installment_number", number.isDouble() ? number : QJsonValue(int(installments.size()) + 1) },
            { "due_date", entry.value(u"due_date") },
            { "amount_cents", pricesHidden ? QJsonValue() : entry.value(u"amount_cents") },
            { "method", entry.value(u"payment_method") }, { "status", entry.value(u"status") },
            { "paid_amount_cents", entry.value(u"paid_amount_cents") }, { "paid_at", entry.value(u"paid_at") } });
    }
    const auto pricing = store.all(QStringLiteral("pricing"));
    // The rate comes from the first pricing record; 6 percent applies when there is no record or
    // it holds no number.
    const double taxPercent
        = pricing.isEmpty() ? 6.0 : pricing.first().toObject().value(u"default_tax_percentage").toDouble(6.0);
    // Tax is taken on the full plan total, not on what was paid so far.
    const qint64 tax = std::llround(double(total) * taxPercent / 100.0);
    const qint64 fee = plan.value(u"pricing").toObject().value(u"fee_total_cents").toInteger();
    const qint64 costs = supplyTotal + fee;
    // Hidden values are sent as null next to their flag, so they cannot be mistaken for 0. Tax is
    // not part of the cost total but does lower the profit: a total of 100000 with 20000 supplies,
    // 3000 fee and 6 percent tax shows costs of 23000 and a net profit of 71000.
    return QJsonObject { { "sessions", sessions },
        { "money",
            QJsonObject { { "plan_total_cents", pricesHidden ? QJsonValue() : QJsonValue(total) },
                { "paid_cents", pricesHidden ? QJsonValue() : QJsonValue(paid) },
                { "open_cents", pricesHidden ? QJsonValue() : QJsonValue(open) }, { "prices_hidden", pricesHidden } } },
        { "costs",
            QJsonObject { { "total_cents", costsHidden ? QJsonValue() : QJsonValue(costs) },
                { "net_profit_cents", costsHidden ? QJsonValue() : QJsonValue(total - costs - tax) },
                { "supply_realized_cents", costsHidden ? QJsonValue() : QJsonValue(supplyRealized) },
                { "tax_cents", costsHidden ? QJsonValue() : QJsonValue(tax) }, { "costs_hidden", costsHidden } } },
        { "installments", installments }, { "groups", groups } };
}

} // namespace oravela::dev
