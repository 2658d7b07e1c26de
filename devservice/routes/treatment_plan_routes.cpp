// Treatment plans and plan templates: the list (templates apart, the trash apart), reading, writing with a
// reason once approved, deleting into the trash and restoring, copies and templates made from a plan, the
// approval that sends the payment split to the financial entries, and the payment split itself.

#include "financial_entries.h"
#include "routes/routes.h"
#include "treatment_plan_records.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Turns requests on plans into reads and writes of one DemoStore, each handler checking its input
// before it writes. Creating and updating both go through planOfBody, which lays the body over the
// plan, moves the money under `pricing` and matches the sent lines with the earlier ones so that
// progress is kept. A plan usually starts as a draft or quote, gets its split from
// syncPlanPayments, and is then approved by approvePlan, which refuses a plan without payments and
// books one entry for each. From then on updatePlan asks for a reason. Deleting only marks the
// record, so restoring just clears the marks.
QString planRouteId(const RecordedRequest& r) { return r.params.value(QStringLiteral("id")); }

FakeAnswer planAnswer(const DemoStore& store, const QJsonObject& plan, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { "plan", presentedDemoPlan(store, plan) } }, status);
}

// Restoring writes null instead of removing the key, so the test is for text: null and a missing
// key both mean the plan is not in the trash.
bool isDeletedPlan(const QJsonObject& plan) { return plan.value(u"deleted_at").isString(); }

// A plan never approved has no `approved_at` key at all, which reads as undefined and not as null,
// so both have to be ruled out.
bool isApprovedPlan(const QJsonObject& plan)
{
    return !plan.value(u"approved_at").isNull() && !plan.value(u"approved_at").isUndefined();
}

// A plan must pass every test to be listed. An empty or missing patient, status or waiting
// parameter does not filter, but the template and trash tests apply to each request.
bool planListKeeps(const DemoStore& store, const RecordedRequest& r, const QJsonObject& plan)
{
    // Templates come only when asked for, and then alone.
    if (plan.value(u"is_template").toBool() != (r.queryValue("templates_only") == u"1"))
        return false;
    // Both sides have to agree: trashed=only lists deleted plans alone, and any other value, or
    // none, lists only those not deleted.
    if (isDeletedPlan(plan) != (r.queryValue("trashed") == u"only"))
        return false;
    const QString patientId = r.queryValue("patient_id");
    if (!patientId.isEmpty() && DemoStore::idText(plan.value(u"patient_id")) != patientId)
        return false;
    const QString status = r.queryValue("status");
    if (!status.isEmpty() && plan.value(u"status").toString() != status)
        return false;
    // Quotes the patient has not answered for at least that many days.
    const QString waiting = r.queryValue("awaiting_approval_days");
    if (!waiting.isEmpty()) {
        // With 7 days asked on the 20th at 10:00, quotes created up to the 13th at 10:00 are kept.
        // Drafts are left out because createPlan saves them with `is_quote` false. Text that is
        // not a number counts as 0 days.
        const QDateTime since = store.clock().now().addDays(-waiting.toInt());
        return plan.value(u"is_quote").toBool() && !isApprovedPlan(plan)
            && QDateTime::fromString(plan.value(u"created_at").toString(), Qt::ISODate) <= since;
    }
    return true;
}

// The money of a save travels flat; the plan keeps it under `pricing`.
void storePlanPricing(QJsonObject& plan, const QJsonObject& body)
{
    // Starts from the stored pricing, so an amount the body does not mention keeps its value.
    QJsonObject pricing = plan.value(u"pricing").toObject();
    for (const char* key : { "fee_total_cents", "discount_type", "discount_value_cents", "discount_percentage",
             "custom_final_value_cents" }) {
        if (body.contains(QLatin1String(key)))
            pricing.insert(QLatin1String(key), body.value(QLatin1String(key)));
        // planOfBody has already copied the flat keys into the plan; without this removal the same
        // amount would stand both there and under `pricing`, and the two could drift apart.
        plan.remove(QLatin1String(key));
    }
    // A body with a title is taken as a save of the whole form, where no discount type means that
    // the discount was taken off. A body without a title, such as a mere status change, leaves the
    // stored discount alone.
    if (!body.contains(u"discount_type") && (body.contains(u"title"))) {
        pricing.remove(QStringLiteral("discount_type"));
        pricing.remove(QStringLiteral("discount_value_cents"));
        pricing.remove(QStringLiteral("discount_percentage"));
    }
    plan.insert("pricing", pricing);
}

// A new id for a plan line (the store numbers the records of a bookkeeping collection).
QJsonValue newPlanItemId(DemoStore& store)
{
    return store.create(QStringLiteral("treatment_plan_item_ids"), {}).value(u"id");
}

// New lines get ids; a line kept from before keeps what was done of it.
QJsonArray storedPlanItems(DemoStore& store, const QJsonArray& sent, const QJsonArray& before)
{
    QJsonArray items;
    for (const QJsonValue& value : sent) {
        QJsonObject item = value.toObject();
        item.remove(QStringLiteral("session_number"));
        // The mode comes from which key is present, not from its value, and replaces any mode the
        // client sent. Stock is tested first, so a line with both a stock item and a category
        // becomes "stock"; a line with neither is a "service". It has to be set before the
        // comparison below, which includes it.
        if (item.contains(u"stock_item_id"))
            item.insert("item_mode", "stock");
        else if (item.contains(u"procedure_category_id"))
            item.insert("item_mode", "type");
        else
            item.insert("item_mode", "service");
        for (const QJsonValue& old : before) {
            const QJsonObject previous = old.toObject();
            // Ids are compared as text, so 12 and "12" count as the same. The key fields, not the
            // line's id, decide whether a line is an earlier one.
            const bool same = item.value(u"item_mode") == previous.value(u"item_mode")
                && DemoStore::idText(item.value(u"procedure_id")) == DemoStore::idText(previous.value(u"procedure_id"))
                && DemoStore::idText(item.value(u"stock_item_id"))
                    == DemoStore::idText(previous.value(u"stock_item_id"));
            if (same && !previous.value(u"kept").toBool()) {
                // The progress comes from the stored line and overwrites whatever the client sent,
                // so a save cannot change the sessions done on a matched line. Inserting an
                // undefined value into a QJsonObject removes the key, so a count the earlier line
                // lacked is absent here too.
                item.insert("id", previous.value(u"id"));
                item.insert("completed_sessions", previous.value(u"completed_sessions"));
                item.insert("delivered_quantity", previous.value(u"delivered_quantity"));
                break;
            }
        }
        // Reached without an id when no earlier line matched and the client sent none; an id that
        // came with an unmatched line is kept.
        if (!item.contains(u"id"))
            item.insert("id", newPlanItemId(store));
        items.append(item);
    }
    return items;
}

// Lines the user removed but that were already given some session stay in the plan.
int keepLockedPlanItems(QJsonArray& items, const QJsonArray& before)
{
    // Needs the array from storedPlanItems, since a line counts as still there when its id is
    // found. Say the plan had lines A with 2 sessions done and B with none, and the save sends
    // neither: A is put back, B goes, and the result is 1.
    int locked = 0;
    for (const QJsonValue& old : before) {
        const QJsonObject previous = old.toObject();
        const bool kept = std::any_of(items.begin(), items.end(),
            [&](const QJsonValue& item) { return item.toObject().value(u"id") == previous.value(u"id"); });
        if (!kept && demoPlanItemDone(previous) > 0) {
            items.append(previous);
            ++locked;
        }
    }
    return locked;
}

// Gives the name of the first member with that user id, compared as text, or an empty name when
// there is none.
QString planSellerName(const DemoStore& store, const QJsonValue& userId)
{
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        if (DemoStore::idText(value.toObject().value(u"user_id")) == DemoStore::idText(userId))
            return value.toObject().value(u"name").toString();
    }
    return {};
}

// Takes the plan by value and returns the merged one; saving it is left to the caller. `locked` is
// written only when the body has items, so the caller must set it to 0 first.
QJsonObject planOfBody(DemoStore& store, QJsonObject plan, const QJsonObject& body, int& locked)
{
    // Has to be read before the loop below, which overwrites the plan's items with the ones sent.
    const QJsonArray before = plan.value(u"items").toArray();
    for (auto it = body.begin(); it != body.end(); ++it) {
        // These three keys steer the request and are not fields of the plan: the reason goes to
        // the history, the receivables choice is read by updatePlan, and the seller is stored
        // further down as `sold_by`.
        if (it.key() != u"justification" && it.key() != u"open_receivables" && it.key() != u"sold_by_user_id")
            plan.insert(it.key(), it.value());
    }
    // Must follow the loop, as it also takes out the flat money keys that the loop has just copied
    // in.
    storePlanPricing(plan, body);
    // A body without items leaves the plan's lines as they were; an empty list removes those that
    // have nothing done.
    if (body.contains(u"items")) {
        QJsonArray items = storedPlanItems(store, body.value(u"items").toArray(), before);
        locked = keepLockedPlanItems(items, before);
        plan.insert("items", items);
    }
    if (body.contains(u"sold_by_user_id"))
        plan.insert("sold_by",
            QJsonObject { { "id", body.value(u"sold_by_user_id") },
                { "name", planSellerName(store, body.value(u"sold_by_user_id")) } });
    plan.insert("updated_at", store.clock().nowText());
    return plan;
}

void notePlanHistory(QJsonObject& plan, const QString& what, const QString& reason, const QString& when)
{
    QJsonArray history = plan.value(u"history").toArray();
    history.append(QJsonObject { { "what", what }, { "justification", reason }, { "at", when } });
    plan.insert("history", history);
}

// Open charges of the plan cancelled when the plan stops and the user chose so.
int cancelPlanReceivables(DemoStore& store, const QJsonObject& plan)
{
    int cancelled = 0;
    for (const QJsonValue& value : demoPlanEntries(store, plan)) {
        const QJsonObject entry = value.toObject();
        // An entry with anything paid on it stays open. Of three open entries, one with 5000 cents
        // paid, two are cancelled and the result is 2.
        if (isOpenDemoEntry(entry) && demoEntryPaidCents(entry) == 0) {
            store.update(financialEntriesKey, DemoStore::idText(entry.value(u"id")), { { "status", "cancelled" } });
            ++cancelled;
        }
    }
    return cancelled;
}

FakeAnswer createPlan(DemoStore& store, const RecordedRequest& r)
{
    const QJsonObject body = r.json().toObject();
    if (body.value(u"title").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do plano."));
    const bool isTemplate = body.value(u"is_template").toBool();
    // toVariant() lets the patient id be a number or text; toString() on the JSON value alone
    // would read a number as empty and refuse it.
    if (!isTemplate && body.value(u"patient_id").toVariant().toString().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Selecione um paciente."));
    int locked = 0;
    // Comes after the checks because storing lines may take new ids from the store, which a
    // refused request should not use up.
    QJsonObject plan = planOfBody(store, QJsonObject { { "created_at", store.clock().nowText() } }, body, locked);
    if (!isTemplate) {
        // A new plan waits for the patient's approval as a quote, unless it is still a draft.
        const bool draft = body.value(u"status").toString() == u"draft";
        // Replaces the status that planOfBody copied from the body: "draft" stays, and anything
        // else, or nothing, becomes "active".
        plan.insert("status", draft ? QStringLiteral("draft") : QStringLiteral("active"));
        plan.insert("is_quote", !draft);
        plan.insert("commercial_stage", draft ? "open" : "negotiation");
    } else {
        plan.insert("status", "draft");
    }
    // Clears any payments sent with the new plan. The split is set through syncPlanPayments, which
    // checks the amounts, and approval is refused until that is done.
    plan.insert("payments", QJsonArray());
    return planAnswer(store, store.create(treatmentPlansKey, plan), 201);
}

FakeAnswer updatePlan(DemoStore& store, const RecordedRequest& r)
{
    const auto plan = store.find(treatmentPlansKey, planRouteId(r));
    if (!plan)
        return DevContext::notFound();
    const QJsonObject body = r.json().toObject();
    const QString reason = body.value(u"justification").toString().trimmed();
    // Looks at the stored plan and not at the body, so a request cannot avoid giving a reason by
    // sending its own `approved_at`.
    if (isApprovedPlan(*plan) && reason.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o motivo da alteração do plano aprovado."));
    int locked = 0;
    QJsonObject changed = planOfBody(store, *plan, body, locked);
    int cancelled = 0;
    const QString status = body.value(u"status").toString();
    // Both are needed: a stopping status and the choice to cancel. Stopping a plan without that
    // choice leaves its charges open, and the answer reports 0 cancelled.
    if ((status == u"cancelled" || status == u"interrupted") && body.value(u"open_receivables").toString() == u"cancel")
        cancelled = cancelPlanReceivables(store, changed);
    // A reason is recorded even when the plan is not approved and none was required. The history
    // is part of the plan, so it has to be added before the update below.
    if (!reason.isEmpty())
        notePlanHistory(changed, status.isEmpty() ? QStringLiteral("edit") : QStringLiteral("status"), reason,
            store.clock().nowText());
    store.update(treatmentPlansKey, planRouteId(r), changed);
    return FakeAnswer::json(QJsonObject { { "plan", presentedDemoPlan(store, changed) }, { "locked_items", locked },
        { "cancelled_receivables", cancelled } });
}

// What the approval sends to the financial entries: one entry per payment of the split.
void bookPlanPayments(DemoStore& store, const QJsonObject& plan)
{
    const QJsonArray payments = plan.value(u"payments").toArray();
    const QHash<QString, QString> methods { { "cartao_credito", "credit_card" }, { "cartao_debito", "debit_card" },
        { "transferencia", "bank_transfer" } };
    // The index starts at 0 while the numbers shown start at 1: with three payments the
    // descriptions end in "parcela 1/3", "parcela 2/3" and "parcela 3/3", and `installment_number`
    // runs from 1 to 3.
    for (qsizetype index = 0; index < payments.size(); ++index) {
        const QJsonObject payment = payments.at(index).toObject();
        const QString method = payment.value(u"method").toString();
        QJsonObject entry { { "description",
                                QStringLiteral("%1 — parcela %2/%3")
                                    .arg(plan.value(u"title").toString())
                                    .arg(index + 1)
                                    .arg(payments.size()) },
            { "category_id", "fc3" }, { "status", "pending" }, { "amount_cents", payment.value(u"amount_cents") },
            { "paid_amount_cents", 0 }, { "discount_cents", 0 }, { "patient_id", plan.value(u"patient_id") },
            { "treatment_plan_id", plan.value(u"id") }, { "installment_number", index + 1 },
            { "created_at", store.clock().nowText() } };
        // The plan's own method names become the entries' ones; a payment sent without one gets none.
        if (!method.isEmpty())
            entry.insert("payment_method", methods.value(method, method));
        // The due date and the bank account are copied only when the payment has them, so an entry
        // without one lacks the key instead of holding null.
        if (payment.contains(u"due_date"))
            entry.insert("due_date", payment.value(u"due_date"));
        if (payment.contains(u"bank_account_id"))
            entry.insert("bank_account_id", payment.value(u"bank_account_id"));
        store.create(financialEntriesKey, entry);
    }
}

FakeAnswer approvePlan(DemoStore& store, const RecordedRequest& r)
{
    const auto plan = store.find(treatmentPlansKey, planRouteId(r));
    if (!plan)
        return DevContext::notFound();
    // Refused before anything is written. Unlike the other refusals here, this one has a code the
    // caller can test for, along with the plan's total in cents that the split has to cover.
    if (plan->value(u"payments").toArray().isEmpty())
        return FakeAnswer::json(QJsonObject { { "code", "payments_missing" },
                                    { "message", "Defina como o paciente vai pagar antes de aprovar." },
                                    { "sold_cents", demoPlanTotalCents(*plan) } },
            422);
    const QJsonArray linked = r.json().toObject().value(u"link_appointment_ids").toArray();
    // Takes the appointments absorbed by this approval out of the collection, so the
    // linkable-appointments route stops offering them.
    for (const QJsonValue& row : store.all(QStringLiteral("plan_linkable_appointments"))) {
        if (linked.contains(row.toObject().value(u"appointment_id")))
            store.remove(QStringLiteral("plan_linkable_appointments"), DemoStore::idText(row.toObject().value(u"id")));
    }
    // `approved_at` is what makes later edits ask for a reason, and clearing `is_quote` takes the
    // plan out of the list of quotes awaiting an answer.
    const auto approved = store.update(treatmentPlansKey, planRouteId(r),
        { { "approved_at", store.clock().nowText() }, { "is_quote", false }, { "status", "active" },
            { "commercial_stage", "won" }, { "linked_appointment_ids", linked } });
    // Uses the record returned by the update. Dereferencing it relies on the plan having been
    // found at the top of the method.
    bookPlanPayments(store, *approved);
    return planAnswer(store, *approved);
}

// Finished appointments become done sessions of the plan; their loose charges now belong to it.
FakeAnswer linkAppointments(DemoStore& store, const RecordedRequest& r)
{
    const auto plan = store.find(treatmentPlansKey, planRouteId(r));
    if (!plan)
        return DevContext::notFound();
    const QJsonArray ids = r.json().toObject().value(u"appointment_ids").toArray();
    if (ids.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Escolha ao menos um atendimento."));
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        if (!ids.contains(QJsonValue(DemoStore::idText(entry.value(u"appointment_id")))))
            continue;
        // Setting `linkable_plan` to null ends the offer to link the charge, and the plan id ties
        // it to this plan. Entries of other appointments are skipped above.
        store.update(financialEntriesKey, DemoStore::idText(entry.value(u"id")),
            { { "linkable_plan", QJsonValue() }, { "treatment_plan_id", DemoStore::idText(plan->value(u"id")) } });
    }
    // Adds to the appointments linked earlier, at approval or by a previous call, instead of
    // replacing them.
    QJsonArray linked = plan->value(u"linked_appointment_ids").toArray();
    for (const QJsonValue& id : ids)
        linked.append(id);
    return planAnswer(
        store, *store.update(treatmentPlansKey, planRouteId(r), { { "linked_appointment_ids", linked } }));
}

FakeAnswer syncPlanPayments(DemoStore& store, const RecordedRequest& r)
{
    const auto plan = store.find(treatmentPlansKey, planRouteId(r));
    if (!plan)
        return DevContext::notFound();
    const QJsonArray payments = r.json().toObject().value(u"payments").toArray();
    // Each amount is checked before saving, so one bad payment leaves the old split whole. An
    // amount that is missing, sent as text or not a whole number reads as 0 and is refused. An
    // empty list passes and clears the split.
    for (const QJsonValue& value : payments) {
        if (value.toObject().value(u"amount_cents").toInteger() <= 0)
            return DevContext::unprocessable(QStringLiteral("Informe um valor válido em cada pagamento."));
    }
    return planAnswer(store,
        *store.update(treatmentPlansKey, planRouteId(r),
            { { "payments", payments }, { "updated_at", store.clock().nowText() } }));
}

FakeAnswer duplicatePlan(DemoStore& store, const RecordedRequest& r)
{
    auto plan = store.find(treatmentPlansKey, planRouteId(r));
    if (!plan)
        return DevContext::notFound();
    const QString title = r.json().toObject().value(u"title").toString().trimmed();
    // Drops the source's identity and its past so that the copy is stored as a new record. With
    // `approved_at` left in, the first edit of the copy would already ask for a reason.
    for (const char* key : { "id", "approved_at", "deleted_at", "deleted_by", "deletion_reason", "history",
             "started_at", "expected_end_at", "late", "linked_appointment_ids" })
        plan->remove(QLatin1String(key));
    // The title decides the kind of copy. Without one, "Plano A" becomes "Plano A (cópia)" and
    // stays with the same patient, payments included.
    if (title.isEmpty()) {
        plan->insert("title", QString(plan->value(u"title").toString() + QStringLiteral(" (cópia)")));
    } else {
        // A named copy of a plan is a template for any patient.
        plan->insert("title", title);
        plan->insert("is_template", true);
        plan->insert("status", "draft");
        // What ties the plan to one patient and one sale is removed, so the template starts
        // without them.
        for (const char* key : { "patient_id", "patient", "payments", "is_quote", "sold_by", "budget" })
            plan->remove(QLatin1String(key));
    }
    QJsonArray items;
    for (const QJsonValue& value : plan->value(u"items").toArray()) {
        QJsonObject item = value.toObject();
        // The counts go back to zero and each line gets its own id; otherwise the copy would begin
        // with the sessions and deliveries of the source.
        item.insert("completed_sessions", 0);
        item.insert("delivered_quantity", 0);
        item.insert("id", newPlanItemId(store));
        items.append(item);
    }
    plan->insert("items", items);
    plan->insert("created_at", store.clock().nowText());
    plan->insert("updated_at", store.clock().nowText());
    return planAnswer(store, store.create(treatmentPlansKey, *plan), 201);
}

} // namespace

// The handlers capture the store by reference, so it has to outlive the routes registered here.
void registerTreatmentPlanRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/treatment-plans", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray found;
        for (const QJsonValue& item : store.all(treatmentPlansKey)) {
            // The filter works on the stored record, and only the plans that pass are prepared for
            // the answer.
            if (planListKeeps(store, r, item.toObject()))
                found.append(presentedDemoPlan(store, item.toObject()));
        }
        return FakeAnswer::json(QJsonObject { { "plans", found } });
    });
    context.onAuthed("POST", "/v1/treatment-plans",
        [&store](const RecordedRequest& r, const QJsonObject&) { return createPlan(store, r); });
    context.onAuthed("GET", "/v1/treatment-plans/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto plan = store.find(treatmentPlansKey, planRouteId(r));
        return plan ? planAnswer(store, *plan) : DevContext::notFound();
    });
    context.onAuthed("PUT", "/v1/treatment-plans/{id}",
        [&store](const RecordedRequest& r, const QJsonObject&) { return updatePlan(store, r); });
    // Into the trash with its reason (ten characters or more); plans made from a template keep their content.
    context.onAuthed("DELETE", "/v1/treatment-plans/{id}", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const QString reason = r.json().toObject().value(u"justification").toString().trimmed();
        // The length is measured after trimming, so spaces do not help to reach ten. This check
        // precedes the lookup: a short reason is refused even when the plan does not exist.
        if (reason.size() < 10)
            return DevContext::unprocessable(QStringLiteral("Informe o motivo da exclusão."));
        const auto deleted = store.update(treatmentPlansKey, planRouteId(r),
            { { "deleted_at", store.clock().nowText() }, { "deleted_by", user.value(u"name") },
                { "deletion_reason", reason } });
        return deleted ? FakeAnswer::empty(204) : DevContext::notFound();
    });
    context.onAuthed(
        "POST", "/v1/treatment-plans/{id}/restore", [&store](const RecordedRequest& r, const QJsonObject&) {
            // Only the three trash marks are cleared. Deleting never touched the status, the
            // approval or the lines, so the plan returns as it was.
            const auto plan = store.update(treatmentPlansKey, planRouteId(r),
                { { "deleted_at", QJsonValue() }, { "deleted_by", QJsonValue() },
                    { "deletion_reason", QJsonValue() } });
            if (!plan)
                return DevContext::notFound();
            return planAnswer(store, *plan);
        });
    context.onAuthed("POST", "/v1/treatment-plans/{id}/duplicate",
        [&store](const RecordedRequest& r, const QJsonObject&) { return duplicatePlan(store, r); });
    context.onAuthed("POST", "/v1/treatment-plans/{id}/approve",
        [&store](const RecordedRequest& r, const QJsonObject&) { return approvePlan(store, r); });
    context.onAuthed("POST", "/v1/treatment-plans/{id}/link-appointments",
        [&store](const RecordedRequest& r, const QJsonObject&) { return linkAppointments(store, r); });
    context.onAuthed("PUT", "/v1/treatment-plans/{id}/payments",
        [&store](const RecordedRequest& r, const QJsonObject&) { return syncPlanPayments(store, r); });
    // The plan's dashboard, delivery and PDF routes are registered from here, on the same context
    // and store.
    registerTreatmentPlanDashboardRoutes(context);
}

} // namespace oravela::dev
