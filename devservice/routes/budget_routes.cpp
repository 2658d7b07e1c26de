// A patient's budgets beyond their list: creating, changing (with the edit history the service keeps),
// deleting, the acceptance link, the follow-up plan made from a budget, and the receivables approval creates.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// These strings name the store's collections. A live budget sits in this one and a deleted budget
// in the next, and the handlers choose between them by key, so the lookup used decides which
// budgets a route can reach.
const QString budgetsKey = QStringLiteral("patient_budgets");
// Deleted budgets wait here, with the moment they left, until restored or deleted for good.
const QString deletedBudgetsKey = QStringLiteral("deleted_patient_budgets");
// approve() writes here. Updating, deleting or restoring a budget does not touch the rows it
// already created.
const QString entriesKey = QStringLiteral("financial_entries");

// The follow-up plan of an approved budget: its items as plan lines, approved with the budget, its sessions
// done carried over.
QJsonObject budgetFollowUpPlan(const DemoStore& store, const QJsonObject& budget)
{
    // Reads the items as storedItems() leaves them: the description comes from "label", which that
    // function fills in. A quantity of zero, or none at all, still gives a line of one session.
    QJsonArray items;
    for (const QJsonValue& value : budget.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        QJsonObject line { { "item_mode", "service" }, { "description", item.value(u"label") },
            { "sessions_quantity", std::max<qint64>(item.value(u"quantity").toInteger(), 1) },
            { "frequency", "single" }, { "price_amount_cents", item.value(u"unit_value_cents") },
            { "completed_sessions", item.value(u"sessions_completed").toInteger() } };
        if (item.contains(u"procedure_id"))
            line.insert("procedure_id", item.value(u"procedure_id"));
        items.append(line);
    }
    // approved_at is the store clock's time at this call, not a date read from the budget. The
    // price is the budget's final value, not a sum of the lines, and the nested budget is a copy
    // of three fields that does not follow later edits.
    return QJsonObject { { "title", budget.value(u"budget_name") }, { "patient_id", budget.value(u"patient_id") },
        { "status", "active" }, { "is_template", false }, { "is_quote", false },
        { "approved_at", store.clock().nowText() }, { "items", items }, { "payments", QJsonArray() },
        { "pricing", QJsonObject { { "custom_final_value_cents", budget.value(u"final_value_cents") } } },
        { "budget",
            QJsonObject { { "id", budget.value(u"id") }, { "budget_name", budget.value(u"budget_name") },
                { "status", budget.value(u"status") } } } };
}

// Finds the live budget named in the path and requires it to belong to the patient in the same
// path. A budget of another patient gives the same empty result as an unknown id, and the callers
// answer both with not found.
std::optional<QJsonObject> budgetOf(const DemoStore& store, const RecordedRequest& request)
{
    const auto budget = store.find(budgetsKey, request.params.value(QStringLiteral("budget")));
    if (!budget || DemoStore::idText(budget->value(u"patient_id")) != request.params.value(QStringLiteral("id")))
        return std::nullopt;
    return budget;
}

// Items as stored: their line totals and a count of the sessions done so far.
QJsonArray storedItems(const QJsonArray& items, const QJsonArray& before)
{
    // Used for new and edited budgets alike. On creation the earlier items are empty, so nothing
    // is carried over.
    QJsonArray stored;
    for (const QJsonValue& value : items) {
        QJsonObject item = value.toObject();
        // Worked out here whatever total was sent: a quantity of 3 at 15000 cents is stored as
        // 45000.
        item.insert(
            "total_value_cents", item.value(u"quantity").toInteger() * item.value(u"unit_value_cents").toInteger());
        item.insert("label", item.value(u"item_name"));
        // Sessions and appointments already stored win over those sent with an edit, so saving a
        // form opened earlier does not reset progress. Ids are compared as text, and an item
        // dropped from the request is not kept.
        for (const QJsonValue& old : before) {
            if (DemoStore::idText(old.toObject().value(u"id")) == DemoStore::idText(item.value(u"id"))) {
                item.insert("sessions_completed", old.toObject().value(u"sessions_completed"));
                item.insert("appointments", old.toObject().value(u"appointments"));
            }
        }
        // Covers a new item sent without a count, and a matched one whose stored version had none,
        // since inserting an undefined value removes the key.
        if (!item.contains(u"sessions_completed"))
            item.insert("sessions_completed", 0);
        stored.append(item);
    }
    return stored;
}

// The receivable rows of an approved budget: one per payment line the program sent, each with its own method,
// account, amount and day; a budget sent without lines is split into its instalment count.
QJsonArray budgetPaymentLines(const DemoStore& store, const QJsonObject& budget)
{
    // Lines that were sent are returned untouched, so their sum is not compared with the final
    // value. The split below runs only when there are none.
    QJsonArray lines = budget.value(u"payment_splits").toArray();
    if (!lines.isEmpty())
        return lines;
    const qint64 total = budget.value(u"final_value_cents").toInteger();
    // A missing count means one instalment, and anything outside 1 to 60 is pulled to the nearest
    // limit, which also keeps the divisions below away from zero.
    const int count = int(std::clamp<qint64>(budget.value(u"installments_count").toInteger(1), 1, 60));
    // Each the total over the count rounded to the cent and the rest on the last, as the program forecasts them;
    // cut to whole cents where rounding would leave the last one below a cent.
    qint64 each = (2 * total + count) / (2 * count);
    // With 10000 cents over 3, each is 3333 and the last 3334, so this branch is skipped. With 6
    // cents over 4, rounding gives 2 each and leaves 0 for the last; cutting to 1 leaves it 3.
    if (count > 1 && total - each * (count - 1) < 1)
        each = total / count;
    // A first due date that is missing or not an ISO date falls back to the store clock's today.
    QDate due = QDate::fromString(budget.value(u"first_due_date").toString(), Qt::ISODate);
    if (!due.isValid())
        due = store.clock().today();
    // Months are counted from the first due date, not from the previous line, so a short month
    // does not shift the later ones: 31 January is followed by 28 February (29 in a leap year) and
    // then 31 March. These lines carry no method or account.
    for (int index = 1; index <= count; ++index) {
        lines.append(QJsonObject { { "amount_cents", index == count ? total - each * (count - 1) : each },
            { "due_date", due.addMonths(index - 1).toString(Qt::ISODate) } });
    }
    return lines;
}

// Approving creates one receivable per payment line, and the financial entries "Receber" takes, each
// keeping the method and account the line was sent with.
QJsonObject approve(DemoStore& store, const QJsonObject& budget)
{
    // Writes the financial entries itself but not the budget: it returns the receivable fields for
    // updateBudget() to merge into its own update. Calling it twice for one budget would create
    // the entries twice, which the caller prevents by checking for existing receivables.
    const QJsonArray lines = budgetPaymentLines(store, budget);
    // Needed only for the name on the entries; when the patient is not found, the entries are
    // created without it.
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(budget.value(u"patient_id")));
    QJsonArray receivables;
    qint64 total = 0;
    for (int index = 1; index <= lines.size(); ++index) {
        const QJsonObject line = lines.at(index - 1).toObject();
        const qint64 amount = line.value(u"amount_cents").toInteger();
        // The same day goes to the receivable and its entry, and a line with no date as text is
        // due today.
        const QJsonValue day
            = line.value(u"due_date").isString() ? line.value(u"due_date") : QJsonValue(store.clock().todayText());
        total += amount;
        receivables.append(QJsonObject { { "installment_number", index }, { "amount_cents", amount },
            { "paid_cents", 0 }, { "due_date", day }, { "status", "pending" } });
        // Mirrors the receivable row just added. budget_id together with installment_number ties
        // the entry back to it, so both must use the same 1-based index.
        QJsonObject entry { { "description",
                                QStringLiteral("Orçamento %1 — parcela %2/%3")
                                    .arg(budget.value(u"budget_name").toString())
                                    .arg(index)
                                    .arg(lines.size()) },
            { "category_id", "fc1" }, { "status", "pending" }, { "amount_cents", amount }, { "paid_amount_cents", 0 },
            { "discount_cents", 0 }, { "due_date", day }, { "patient_id", budget.value(u"patient_id") },
            { "budget_id", budget.value(u"id") }, { "installment_number", index },
            { "created_at", store.clock().nowText() } };
        if (patient)
            entry.insert("patient_name", patient->value(u"full_name"));
        // Copies what the line was sent with, renaming "method" to "payment_method". Missing and
        // null values are skipped, so the entry has no such key instead of a null one.
        for (const char* key : { "method", "bank_account_id", "card_machine_id", "installments" }) {
            const QString name = QString::fromLatin1(key);
            const QJsonValue sent = line.value(name);
            if (!sent.isUndefined() && !sent.isNull())
                entry.insert(name == u"method" ? QStringLiteral("payment_method") : name, sent);
        }
        store.create(entriesKey, entry);
    }
    // The total is the sum of the lines, which can differ from the budget's final value when the
    // lines were sent by the client.
    return { { "receivables", receivables }, { "receivable_total_cents", total }, { "receivable_paid_cents", 0 } };
}

// Compares the request with the budget as it stood and records only the fields whose value
// differs: a final value going from 10000 to 9000 becomes "antes" 10000 and "depois" 9000. Items
// are left out of the comparison, and the justification is stored beside the changes.
QJsonObject historyEntry(
    const QJsonObject& before, const QJsonObject& body, const QJsonObject& user, const QString& now)
{
    QJsonObject changes;
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == u"justification" || it.key() == u"items" || before.value(it.key()) == it.value())
            continue;
        changes.insert(it.key(), QJsonObject { { "antes", before.value(it.key()) }, { "depois", it.value() } });
    }
    return { { "performed_at", now }, { "user_name", user.value(u"name") }, { "changes", changes },
        { "justification", body.value(u"justification") } };
}

FakeAnswer createBudget(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    // An unknown patient is refused before the body is looked at.
    if (!store.find(QStringLiteral("patients"), request.params.value(QStringLiteral("id"))))
        return DevContext::notFound();
    QJsonObject budget = request.json().toObject();
    // A revenue wizard's draft keeps whatever was entered, items or not.
    const bool draft = budget.value(u"budget_name").toString().startsWith(QStringLiteral("(Rascunho) "));
    // A name is required even for a draft; the prefix only lifts the need for items.
    if (budget.value(u"budget_name").toString().trimmed().isEmpty()
        || (budget.value(u"items").toArray().isEmpty() && !draft))
        return DevContext::unprocessable(QStringLiteral("Informe o nome e os itens do orçamento."));
    // The server decides the fields from here on, replacing whatever the body held: the patient
    // comes from the path, and a budget sent as approved still starts as pending. Approval goes
    // through updateBudget(), which creates the receivables.
    budget.remove(QStringLiteral("id"));
    budget.insert("patient_id", request.params.value(QStringLiteral("id")).toLongLong());
    budget.insert("status", QStringLiteral("pending"));
    budget.insert("creator", QJsonObject { { "id", user.value(u"id") }, { "name", user.value(u"name") } });
    budget.insert("items", storedItems(budget.value(u"items").toArray(), {}));
    // Must start empty, because updateBudget() takes an empty list as the sign that approval has
    // not yet created anything.
    budget.insert("receivables", QJsonArray {});
    budget.insert("receivable_total_cents", 0);
    budget.insert("receivable_paid_cents", 0);
    budget.insert("edit_history", QJsonArray {});
    QJsonObject created = store.create(budgetsKey, budget);
    // The client reads the id as text.
    created.insert("id", DemoStore::idText(created.value(u"id")));
    return FakeAnswer::json(QJsonObject { { "budget", created } }, 201);
}

// Merges the sent fields into the stored budget. The body stays as sent for the history, while
// "changes" gathers what is written, including values worked out here.
FakeAnswer updateBudget(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const auto budget = budgetOf(store, request);
    if (!budget)
        return DevContext::notFound();
    QJsonObject body = request.json().toObject();
    // Without these removals a request could renumber the budget or move it to another patient.
    body.remove(QStringLiteral("id"));
    body.remove(QStringLiteral("patient_id"));
    QJsonObject changes = body;
    if (body.contains(u"items"))
        changes.insert("items", storedItems(body.value(u"items").toArray(), budget->value(u"items").toArray()));
    // Receivables are created only while the budget has none, so sending "approved" again with a
    // later edit does not duplicate them or their financial entries.
    if (body.value(u"status").toString() == u"approved" && budget->value(u"receivables").toArray().isEmpty()) {
        // Approval must see the values sent in this same request. If the stored final value is
        // 10000 and the body approves with 9000 and no payment lines exist, the receivables add up
        // to 9000.
        QJsonObject approving = *budget;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            approving.insert(it.key(), it.value());
        const QJsonObject created = approve(store, approving);
        for (auto it = created.begin(); it != created.end(); ++it)
            changes.insert(it.key(), it.value());
    }
    // Only an edit that sends a justification is logged. The new entry goes at the end, so the
    // history runs from oldest to newest.
    if (body.contains(u"justification")) {
        QJsonArray history = budget->value(u"edit_history").toArray();
        history.append(historyEntry(*budget, body, user, store.clock().nowText()));
        changes.insert("edit_history", history);
    }
    // The result is dereferenced unchecked because budgetOf() has just found this id in the same
    // collection.
    return FakeAnswer::json(
        QJsonObject { { "budget", *store.update(budgetsKey, DemoStore::idText(budget->value(u"id")), changes) } });
}

// The counterpart of budgetOf() for deleted budgets, with the same ownership check. Restoring and
// deleting for good go through it, so neither acts on a budget that is still live.
std::optional<QJsonObject> deletedBudgetOf(const DemoStore& store, const RecordedRequest& r)
{
    const auto budget = store.find(deletedBudgetsKey, r.params.value(QStringLiteral("budget")));
    if (!budget || DemoStore::idText(budget->value(u"patient_id")) != r.params.value(QStringLiteral("id")))
        return std::nullopt;
    return budget;
}

void registerDeletedBudgetRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/budgets-deleted"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonArray found;
            // A patient with no deleted budgets, or an unknown one, gets an empty list and not a
            // not-found answer.
            for (const QJsonValue& budget : store.all(deletedBudgetsKey)) {
                if (DemoStore::idText(budget.toObject().value(u"patient_id")) == r.params.value(QStringLiteral("id")))
                    found.append(budget);
            }
            return FakeAnswer::json(QJsonObject { { "budgets", found } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/budgets/{budget}/restore"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto budget = deletedBudgetOf(store, r);
            if (!budget)
                return DevContext::notFound();
            // Drops the deletion moment so the budget returns without it, and keeps the other
            // fields, receivables and history included.
            QJsonObject restored = *budget;
            restored.remove(QStringLiteral("deleted_at"));
            store.remove(deletedBudgetsKey, DemoStore::idText(budget->value(u"id")));
            return FakeAnswer::json(QJsonObject { { "budget", store.create(budgetsKey, restored) } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/patients/{id}/budgets/{budget}/force"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto budget = deletedBudgetOf(store, r);
            if (!budget)
                return DevContext::notFound();
            store.remove(deletedBudgetsKey, DemoStore::idText(budget->value(u"id")));
            return FakeAnswer::empty(204);
        });
}

} // namespace

void registerBudgetRoutes(DevContext& context)
{
    // The handlers capture the store by reference, so it must outlive the routes registered on the
    // context.
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/patients/{id}/budgets");
    const QString item = base + QStringLiteral("/{budget}");
    context.onAuthed("POST", base,
        [&store](const RecordedRequest& r, const QJsonObject& user) { return createBudget(store, r, user); });
    context.onAuthed("PUT", item,
        [&store](const RecordedRequest& r, const QJsonObject& user) { return updateBudget(store, r, user); });
    context.onAuthed("DELETE", item, [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto budget = budgetOf(store, r);
        if (!budget)
            return DevContext::notFound();
        // The whole budget is copied with its deletion time before it leaves the live list. From
        // then on budgetOf() no longer finds it, so editing, history and the acceptance link
        // answer not found until it is restored.
        QJsonObject deleted = *budget;
        deleted.insert("deleted_at", store.clock().nowText());
        store.remove(budgetsKey, DemoStore::idText(budget->value(u"id")));
        store.create(deletedBudgetsKey, deleted);
        return FakeAnswer::empty(204);
    });
    registerDeletedBudgetRoutes(context);
    context.onAuthed(
        "GET", item + QStringLiteral("/edit-history"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto budget = budgetOf(store, r);
            return budget ? FakeAnswer::json(QJsonObject { { "history", budget->value(u"edit_history") } })
                          : DevContext::notFound();
        });
    context.onAuthed(
        "POST", item + QStringLiteral("/acceptance-link"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto budget = budgetOf(store, r);
            if (!budget)
                return DevContext::notFound();
            const QString id = DemoStore::idText(budget->value(u"id"));
            // Asking again overwrites the sent time, while the link stays the same because it is
            // built from the id alone.
            store.update(budgetsKey, id, { { "acceptance_sent_at", store.clock().nowText() } });
            const QString url = QStringLiteral("https://app.example.com/orcamento/aceite/demo-") + id;
            return FakeAnswer::json(QJsonObject { { "url", url } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/treatment-plans/from-budget"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // This path names no patient, so the budget is looked up by the id in the body alone,
            // without the ownership check of budgetOf().
            const QString id = DemoStore::idText(r.json().toObject().value(u"budget_id"));
            const auto budget = store.find(budgetsKey, id);
            if (!budget)
                return DevContext::notFound();
            // Adds up the items for the summary kept on the budget: quantities of 3 and 2 with one
            // session done give 5 in total and 1 completed.
            qint64 sessions = 0;
            qint64 done = 0;
            for (const QJsonValue& value : budget->value(u"items").toArray()) {
                sessions += value.toObject().value(u"quantity").toInteger();
                done += value.toObject().value(u"sessions_completed").toInteger();
            }
            store.update(budgetsKey, id,
                { { "treatment_plan",
                    QJsonObject { { "total_sessions", sessions }, { "completed_sessions", done } } } });
            // The full plan is a separate record; the budget holds only the two counts. Each call
            // creates another plan, since nothing here looks for an earlier one.
            store.create(QStringLiteral("treatment_plans"), budgetFollowUpPlan(store, *budget));
            return FakeAnswer::json(QJsonObject { { "message", "Plano de acompanhamento gerado." } }, 201);
        });
}

} // namespace oravela::dev
