// What the patient's plans tab reads of one plan besides the plan itself: its dashboard, the deliveries of
// its products (out of stock, lot by lot), the past attendances an approval may absorb and its PDFs.

#include "counted_text.h"
#include "demo_files.h"
#include "routes/routes.h"
#include "treatment_plan_records.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Serves one plan by the id in the route, reading and writing the DemoStore that the handlers
// share. The only write is the deliveries route: deliverPlanItems checks the whole batch with
// deliveryProblem, lowers the stock through takeDeliveryFromStock, raises the delivered count of
// the plan's lines, and answers with a dashboard built from the saved plan. The dashboard and the
// two PDFs are computed from the stored plan on each request. An unknown plan id gets a not-found
// answer, except for linkable appointments, where the plan is not looked up and the list is simply
// empty when no row names it.
QString planDashboardId(const RecordedRequest& r) { return r.params.value(QStringLiteral("id")); }

// The lot the units leave from: the one chosen, else the item's default lot for deductions.
std::optional<QJsonObject> deliveryLot(const DemoStore& store, const QString& itemId, const QString& lotId)
{
    std::optional<QJsonObject> fallback;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_lots"))) {
        const QJsonObject lot = value.toObject();
        if (DemoStore::idText(lot.value(u"item_id")) != itemId)
            continue;
        // The item test above comes first, so a lot id that belongs to another product never
        // matches. A chosen lot that is not found gives no lot at all; the default is not put in
        // its place.
        if (!lotId.isEmpty() && DemoStore::idText(lot.value(u"id")) == lotId)
            return lot;
        // The loop goes on after a default is found, so if several lots of the item carry the flag
        // the last one is used.
        if (lotId.isEmpty() && lot.value(u"is_deduction_default").toBool())
            fallback = lot;
    }
    return fallback;
}

// Gives the message for the user, or nullopt when the delivery can go ahead. With 10 sold and 4
// done, 6 are left: a quantity of 6 passes, while 7 or 0 is refused. A quantity that is missing or
// not a whole number reads as 0 and is refused too.
std::optional<QString> deliveryProblem(const QJsonObject& plan, const QJsonObject& delivery)
{
    const QString itemId = DemoStore::idText(delivery.value(u"stock_item_id"));
    const qint64 quantity = delivery.value(u"quantity").toInteger();
    for (const QJsonValue& value : plan.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        if (DemoStore::idText(item.value(u"stock_item_id")) != itemId)
            continue;
        const qint64 left = demoPlanItemSold(item) - demoPlanItemDone(item);
        if (quantity < 1 || quantity > left)
            return QStringLiteral("O plano tem %1 deste produto por entregar.")
                .arg(countedText(left, QStringLiteral("unidade"), QStringLiteral("unidades")));
        return std::nullopt;
    }
    return QStringLiteral("Este produto não faz parte do plano.");
}

// Lowers two separate figures, the lot's quantity and the item's own current_quantity. Each stops
// at zero: delivering 5 from a lot that holds 3 leaves 0, not -2. An item without a usable lot
// still has its total lowered.
void takeDeliveryFromStock(DemoStore& store, const QJsonObject& delivery)
{
    const QString itemId = DemoStore::idText(delivery.value(u"stock_item_id"));
    const double quantity = double(delivery.value(u"quantity").toInteger());
    if (const auto lot = deliveryLot(store, itemId, DemoStore::idText(delivery.value(u"lot_id"))))
        store.update(QStringLiteral("stock_lots"), DemoStore::idText(lot->value(u"id")),
            { { "quantity", std::max(0.0, lot->value(u"quantity").toDouble() - quantity) } });
    if (const auto item = store.find(QStringLiteral("stock_items"), itemId))
        store.update(QStringLiteral("stock_items"), itemId,
            { { "current_quantity", std::max(0.0, item->value(u"current_quantity").toDouble() - quantity) } });
}

FakeAnswer deliverPlanItems(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const auto plan = store.find(treatmentPlansKey, planDashboardId(r));
    if (!plan)
        return DevContext::notFound();
    const QJsonArray deliveries = r.json().toObject().value(u"deliveries").toArray();
    if (deliveries.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Marque pelo menos um produto para entregar."));
    // The whole batch is checked before the first write. If the second of two deliveries is
    // refused, the first has not yet left the stock.
    for (const QJsonValue& value : deliveries) {
        if (const std::optional<QString> problem = deliveryProblem(*plan, value.toObject()))
            return DevContext::unprocessable(*problem);
    }
    QJsonArray items = plan->value(u"items").toArray();
    for (const QJsonValue& value : deliveries) {
        const QJsonObject delivery = value.toObject();
        takeDeliveryFromStock(store, delivery);
        // toObject() gives a copy, so the changed line has to be assigned back through the
        // reference or the array would keep the old count.
        for (QJsonValueRef itemRef : items) {
            QJsonObject item = itemRef.toObject();
            if (DemoStore::idText(item.value(u"stock_item_id"))
                == DemoStore::idText(delivery.value(u"stock_item_id"))) {
                item.insert("delivered_quantity", demoPlanItemDone(item) + delivery.value(u"quantity").toInteger());
                itemRef = item;
            }
        }
    }
    // The plan is saved once, after all deliveries are counted, and the dashboard is built from
    // the record that update returns so that it shows the new counts.
    const auto delivered = store.update(treatmentPlansKey, planDashboardId(r), { { "items", items } });
    return FakeAnswer::json(QJsonObject { { "dashboard", demoPlanDashboard(store, *delivered, user) } });
}

} // namespace

void registerTreatmentPlanDashboardRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/treatment-plans/{id}/dashboard", [&store](const RecordedRequest& r, const QJsonObject& user) {
            const auto plan = store.find(treatmentPlansKey, planDashboardId(r));
            return plan ? FakeAnswer::json(demoPlanDashboard(store, *plan, user)) : DevContext::notFound();
        });
    context.onAuthed("POST", "/v1/treatment-plans/{id}/deliveries",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return deliverPlanItems(store, r, user); });
    // Unpaid attendances of the patient that the plan also covers (`plan_linkable_appointments.json`).
    context.onAuthed("GET", "/v1/treatment-plans/{id}/linkable-appointments",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonArray rows;
            for (const QJsonValue& value : store.all(QStringLiteral("plan_linkable_appointments"))) {
                if (DemoStore::idText(value.toObject().value(u"treatment_plan_id")) == planDashboardId(r))
                    rows.append(value);
            }
            return FakeAnswer::json(QJsonObject { { "data", rows } });
        });
    context.onAuthed(
        "GET", "/v1/treatment-plans/{id}/schedule-pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto plan = store.find(treatmentPlansKey, planDashboardId(r));
            if (!plan)
                return DevContext::notFound();
            // A plan without a protocol reads as an empty object with no entries, so it gets this
            // same refusal.
            if (plan->value(u"protocol").toObject().value(u"entries").toArray().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Este plano não tem cronograma montado."));
            return pdfAnswer(QStringLiteral("Cronograma - ") + plan->value(u"title").toString());
        });
    context.onAuthed(
        "GET", "/v1/treatment-plans/{id}/export-pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto plan = store.find(treatmentPlansKey, planDashboardId(r));
            if (!plan)
                return DevContext::notFound();
            const QString layout = r.queryValue("layout");
            // The internal layout wins whatever the state of the plan; otherwise an approved plan
            // gives "Informe" and one not yet approved "Orcamento".
            const QString kind = layout == u"internal"   ? QStringLiteral("Controle interno")
                : plan->value(u"approved_at").isString() ? QStringLiteral("Informe")
                                                         : QStringLiteral("Orcamento");
            // The prices choice only adds to the title: without it a quote called "Plano A" gives
            // "Orcamento - Plano A", and with it " - valores: " and the value sent follow.
            const QString prices = r.queryValue("prices");
            return pdfAnswer(kind + QStringLiteral(" - ") + plan->value(u"title").toString()
                + (prices.isEmpty() ? QString() : QStringLiteral(" - valores: ") + prices));
        });
}

} // namespace oravela::dev
