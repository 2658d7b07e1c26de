// The clinic's own funnels of leads or patients: the list of a kind with each funnel's card count (the
// "funnel_grid" switch adds the demo funnels that make the page a grid), a funnel's board of stages and
// cards, stages created, renamed, reordered and deleted (their cards go to the first stage left), cards
// added (at a stage of the funnel when one is named), moved, edited and taken out, and the memberships of a
// lead or patient (every funnel with its stages and that contact's card, when it has one). Switches of
// crm_demo_switches: "funnel_card_move" refuses moves, "funnel_stage_reorder" fails the second of two position writes,
// "funnel_board" fails the board reads, "funnel_card_edit" refuses card edits.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

// A stage and a card point to their funnel by "funnel_id", a card also to its stage by "stage_id".
// These links are plain fields, so the code that deletes a funnel or a stage has to take care of
// the dependent records itself.
const QString funnels = QStringLiteral("crm_funnels");
const QString funnelStages = QStringLiteral("crm_funnel_stages");
const QString funnelCards = QStringLiteral("crm_funnel_cards");
const QString switches = QStringLiteral("crm_demo_switches");

// Absent and null ids both become an empty text, which the callers test with isEmpty() to mean "no
// id given". Ids are compared through this text form on both sides.
QString funnelIdOf(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QString() : DemoStore::idText(value);
}

// A switch without a record, or without the key, reads as off, so the routes behave normally until
// a demo record turns something on.
bool switchOn(const DemoStore& store, const QString& id, QStringView key)
{
    const auto record = store.find(switches, id);
    return record && record->value(key).toBool();
}

// Filters the records to one funnel before sorting, so it serves both stages and cards. The list
// holds copies: callers can remove or update records in the store while looping over it.
QList<QJsonObject> inPositionOrder(const QJsonArray& records, const QString& funnelId)
{
    QList<QJsonObject> sorted;
    for (const QJsonValue& record : records) {
        if (funnelIdOf(record.toObject().value(u"funnel_id")) == funnelId)
            sorted.append(record.toObject());
    }
    // A record without a numeric position counts as 1e9 and lands after the placed ones. The sort
    // is stable, so records of equal position keep their stored order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"position").toDouble(1e9) < b.value(u"position").toDouble(1e9);
    });
    return sorted;
}

// A card as the board shows it: its lead (leads' funnels) or its patient's name, phone and tags.
QJsonObject boardCard(const DemoStore& store, QJsonObject card)
{
    // The lead is tried first and the patient only when no lead is found. A card that matches
    // neither goes back as it was stored. The card comes in by value, so the fields added here
    // reach the answer and not the store.
    if (const auto lead = store.find(QStringLiteral("crm_leads"), funnelIdOf(card.value(u"lead_id")))) {
        card.insert("lead", *lead);
        card.insert("name", lead->value(u"name"));
        card.insert("phone", lead->value(u"phone"));
    } else if (const auto patient = store.find(QStringLiteral("patients"), funnelIdOf(card.value(u"patient_id")))) {
        // Replaces the stored id with its text form, so the answer carries the patient's id as a
        // text whatever type the record held.
        card.insert("patient_id", funnelIdOf(card.value(u"patient_id")));
        card.insert("name", patient->value(u"full_name"));
        card.insert("phone", patient->value(u"phone"));
        card.insert("patient_tags", patient->value(u"tags"));
    }
    return card;
}

// Sorts the funnel's cards once and then deals them out by stage. Each stage's list therefore
// keeps the position order, although positions are numbered across the whole funnel.
QJsonArray funnelBoard(const DemoStore& store, const QString& funnelId)
{
    const QList<QJsonObject> cards = inPositionOrder(store.all(funnelCards), funnelId);
    QJsonArray stages;
    for (QJsonObject stage : inPositionOrder(store.all(funnelStages), funnelId)) {
        QJsonArray held;
        for (const QJsonObject& card : cards) {
            // A card whose stage_id matches none of the funnel's stages appears nowhere on the
            // board, which is why deleteStage has to give its cards another stage.
            if (funnelIdOf(card.value(u"stage_id")) == funnelIdOf(stage.value(u"id")))
                held.append(boardCard(store, card));
        }
        stage.insert("cards", held);
        stages.append(stage);
    }
    return stages;
}

// An empty kind keeps the funnels of both kinds, which memberships relies on.
QJsonArray funnelsOfKind(const DemoStore& store, const QString& kind)
{
    const bool extra = switchOn(store, QStringLiteral("funnel_grid"), u"show_extra");
    QJsonArray list;
    for (const QJsonValue& value : store.all(funnels)) {
        QJsonObject funnel = value.toObject();
        // Funnels marked demo_extra need the grid switch as well as the right kind; the others
        // need just the kind.
        if ((!kind.isEmpty() && funnel.value(u"kind").toString() != kind)
            || (funnel.value(u"demo_extra").toBool() && !extra))
            continue;
        // The mark serves the demo data alone and is taken off the copy before it is answered.
        funnel.remove(QStringLiteral("demo_extra"));
        // Counts the cards by their funnel, whatever their stage, so the figure does not depend on
        // the board's grouping.
        funnel.insert("cards_count", inPositionOrder(store.all(funnelCards), funnelIdOf(funnel.value(u"id"))).size());
        list.append(funnel);
    }
    return list;
}

// Each funnel with its stages, and the card of the lead (lead funnels) or the patient (the others).
QJsonArray memberships(const DemoStore& store, const QString& leadId, const QString& patientId)
{
    QJsonArray list;
    for (const QJsonValue& value : funnelsOfKind(store, QString())) {
        QJsonObject funnel = value.toObject();
        const QString id = funnelIdOf(funnel.value(u"id"));
        // The funnel's kind decides both whose id is looked for and which card field is compared,
        // so a request can carry lead_id and patient_id together and each funnel uses its own.
        const bool leads = funnel.value(u"kind").toString() == u"lead";
        const QString holder = leads ? leadId : patientId;
        QJsonArray stages;
        for (const QJsonObject& stage : inPositionOrder(store.all(funnelStages), id))
            stages.append(stage);
        funnel.insert("stages", stages);
        for (const QJsonObject& card : inPositionOrder(store.all(funnelCards), id)) {
            // With no id for this kind of funnel the holder is empty and nothing may match, since
            // cards without that field also read as an empty id. The funnel then goes out without
            // a "card" key.
            if (!holder.isEmpty() && funnelIdOf(card.value(leads ? u"lead_id" : u"patient_id")) == holder)
                funnel.insert(
                    "card", QJsonObject { { "id", card.value(u"id") }, { "stage_id", card.value(u"stage_id") } });
        }
        list.append(funnel);
    }
    return list;
}

// Gives the highest position in the funnel, for callers that add 1 to put a record at the end.
// Positions 0, 1 and 4 give 4, so the next record gets 5; gaps are not filled.
qint64 lastPosition(const DemoStore& store, const QString& collection, const QString& funnelId)
{
    // Starting at -1 makes the first record of an empty funnel get position 0.
    qint64 last = -1;
    // A record without a whole-number position falls back to the highest so far and leaves the
    // result unchanged.
    for (const QJsonObject& record : inPositionOrder(store.all(collection), funnelId))
        last = std::max(last, record.value(u"position").toInteger(last));
    return last;
}

// Checks run in the order funnel, stages, duplicate, and the card is created after all of them, so
// a refusal leaves the store untouched.
FakeAnswer addCard(DemoStore& store, const QString& funnelId, const QJsonObject& body)
{
    const QList<QJsonObject> stages = inPositionOrder(store.all(funnelStages), funnelId);
    if (!store.find(funnels, funnelId))
        return DevContext::notFound();
    // Without a stage the card would have no place on the board, and stages.first() below needs a
    // non-empty list.
    if (stages.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Crie uma coluna antes de adicionar cards."));
    const QString leadId = funnelIdOf(body.value(u"lead_id"));
    const QString patientId = funnelIdOf(body.value(u"patient_id"));
    // A contact may have one card per funnel. The empty-id tests matter: a patient's card has no
    // lead_id, and without them two missing ids would count as the same lead.
    for (const QJsonObject& card : inPositionOrder(store.all(funnelCards), funnelId)) {
        if ((!leadId.isEmpty() && funnelIdOf(card.value(u"lead_id")) == leadId)
            || (!patientId.isEmpty() && funnelIdOf(card.value(u"patient_id")) == patientId))
            return DevContext::unprocessable(QStringLiteral("Já está neste funil."));
    }
    // The first stage in position order is the default. A stage_id that is not among this funnel's
    // stages leaves that default in place instead of causing a refusal.
    QJsonValue stageId = stages.first().value(u"id");
    for (const QJsonObject& stage : stages) {
        if (!funnelIdOf(body.value(u"stage_id")).isEmpty()
            && funnelIdOf(stage.value(u"id")) == funnelIdOf(body.value(u"stage_id")))
            stageId = stage.value(u"id");
    }
    // The position follows the highest of the whole funnel, not of the stage, so the card ends up
    // last in its column.
    QJsonObject card { { "funnel_id", funnelId }, { "stage_id", stageId },
        { "position", lastPosition(store, funnelCards, funnelId) + 1 } };
    if (!leadId.isEmpty())
        card.insert("lead_id", leadId);
    if (!patientId.isEmpty())
        card.insert("patient_id", patientId);
    // The stored card keeps just the ids; boardCard adds the name, phone and the rest to the
    // answer, in the form the board read uses.
    return FakeAnswer::json(QJsonObject { { "card", boardCard(store, store.create(funnelCards, card)) } }, 201);
}

// Moves a card to the end of another stage, or of its own, since the request's position is not
// read. An unknown card is answered before the refusal switch is looked at.
FakeAnswer moveCard(DemoStore& store, const QString& cardId, const QJsonObject& body)
{
    const auto card = store.find(funnelCards, cardId);
    if (!card)
        return DevContext::notFound();
    // switchOn is true only when the record exists, so the second find can be dereferenced to read
    // the message.
    if (switchOn(store, QStringLiteral("funnel_card_move"), u"refuse"))
        return FakeAnswer::json(
            QJsonObject { { "message", store.find(switches, QStringLiteral("funnel_card_move"))->value(u"message") } },
            409);
    // The stage must belong to the card's own funnel. A stage of another funnel gets the same
    // answer as one that does not exist, otherwise the card would point to a column its board does
    // not have.
    const auto stage = store.find(funnelStages, funnelIdOf(body.value(u"stage_id")));
    if (!stage || funnelIdOf(stage->value(u"funnel_id")) != funnelIdOf(card->value(u"funnel_id")))
        return DevContext::unprocessable(QStringLiteral("Coluna não encontrada."));
    const QString funnelId = funnelIdOf(card->value(u"funnel_id"));
    // With 4 as the funnel's highest position the card gets 5, even when it held the 4 itself, so
    // it comes after every card already in the target stage.
    const auto moved = store.update(funnelCards, cardId,
        QJsonObject {
            { "stage_id", stage->value(u"id") }, { "position", lastPosition(store, funnelCards, funnelId) + 1 } });
    return FakeAnswer::json(QJsonObject { { "card", boardCard(store, *moved) } });
}

// Writes of a stage; the second position write in a row fails while the reorder switch is on.
FakeAnswer updateStage(DemoStore& store, int& positionWrites, const QString& stageId, const QJsonObject& body)
{
    if (!store.find(funnelStages, stageId))
        return DevContext::notFound();
    // Gathers the changes first and writes them in a single update at the end. A refused name or a
    // failed position therefore leaves the whole stage as it was, even when the request carried
    // both fields.
    QJsonObject changes;
    if (body.contains(u"name")) {
        const QString name = body.value(u"name").toString().trimmed();
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome da coluna."));
        changes.insert("name", name);
    }
    if (body.contains(u"position")) {
        // Counts position writes over the life of the service, with the switch on or off. A
        // request refused for its name returns before this line and is not counted.
        ++positionWrites;
        // Even counts fail: with the count at 0, the first write is saved, the second answers 500
        // and the third is saved again. If the switch is turned on after an odd number of writes,
        // the very next one fails.
        if (positionWrites % 2 == 0 && switchOn(store, QStringLiteral("funnel_stage_reorder"), u"fail_second"))
            return FakeAnswer::json(QJsonObject { { "message", "Não foi possível salvar a posição." } }, 500);
        changes.insert("position", body.value(u"position"));
    }
    // The result can be dereferenced because the stage was found at the top of the function.
    return FakeAnswer::json(QJsonObject { { "stage", *store.update(funnelStages, stageId, changes) } });
}

// A deleted stage's cards go to the first stage left, or leave the funnel with the last stage.
void deleteStage(DemoStore& store, const QString& stageId, const QString& funnelId)
{
    // The stage goes first so that the list read next cannot offer it as the new home of its own
    // cards.
    store.remove(funnelStages, stageId);
    const QList<QJsonObject> left = inPositionOrder(store.all(funnelStages), funnelId);
    // Moved cards keep their position, so they mix with the cards already there: one at position 0
    // comes before a resident at 1.
    for (const QJsonObject& card : inPositionOrder(store.all(funnelCards), funnelId)) {
        if (funnelIdOf(card.value(u"stage_id")) != stageId)
            continue;
        if (left.isEmpty())
            store.remove(funnelCards, funnelIdOf(card.value(u"id")));
        else
            store.update(
                funnelCards, funnelIdOf(card.value(u"id")), QJsonObject { { "stage_id", left.first().value(u"id") } });
    }
}

// Routes addressed by the funnel: the lists, the board, deletion, and adding stages and cards.
// Parts addressed by their own id are in registerFunnelPartRoutes.
void registerFunnelRoutes(DevContext& context)
{
    // The handlers capture this reference and run after the function has returned, so the
    // context's store has to outlive them.
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/crm/funnels"), [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "funnels", funnelsOfKind(store, r.queryValue(QStringLiteral("kind"))) } });
    });
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/funnels/memberships"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "funnels",
                memberships(
                    store, r.queryValue(QStringLiteral("lead_id")), r.queryValue(QStringLiteral("patient_id"))) } });
        });
    // Deletes the funnel with its cards and stages. An unknown id is answered before any of those
    // are touched, and the loops run over copied lists, so removing inside them does not disturb
    // the iteration.
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/crm/funnels/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            if (!store.remove(funnels, id))
                return DevContext::notFound();
            for (const QJsonObject& card : inPositionOrder(store.all(funnelCards), id))
                store.remove(funnelCards, funnelIdOf(card.value(u"id")));
            for (const QJsonObject& stage : inPositionOrder(store.all(funnelStages), id))
                store.remove(funnelStages, funnelIdOf(stage.value(u"id")));
            return FakeAnswer::empty();
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/funnels/{id}/board"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            // The switch comes before the lookup, so while it is on even an unknown funnel answers
            // 503 and not 404.
            if (switchOn(store, QStringLiteral("funnel_board"), u"fail_reads"))
                return FakeAnswer::json(QJsonObject { { "message", "Funil indisponível." } }, 503);
            if (!store.find(funnels, id))
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "stages", funnelBoard(store, id) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/crm/funnels/{id}/stages"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            // The name is trimmed before the test, so one made of spaces counts as empty.
            const QString name = r.json().toObject().value(u"name").toString().trimmed();
            if (!store.find(funnels, id))
                return DevContext::notFound();
            if (name.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o nome da coluna."));
            // The new stage goes to the right end of the board: after positions 0, 1 and 2 it gets
            // 3. The colour is fixed here and not read from the request.
            const QJsonObject stage = store.create(funnelStages,
                QJsonObject { { "funnel_id", id }, { "name", name }, { "color", "#64748B" },
                    { "position", lastPosition(store, funnelStages, id) + 1 } });
            return FakeAnswer::json(QJsonObject { { "stage", stage } }, 201);
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/crm/funnels/{id}/cards"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return addCard(store, r.params.value(QStringLiteral("id")), r.json().toObject());
        });
}

void registerFunnelPartRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // The count is shared by all calls of the stage handler and must survive this function, so the
    // handler holds it through a shared pointer. A local integer would be gone by the first
    // request.
    auto positionWrites = std::make_shared<int>(0);
    context.onAuthed("PUT", QStringLiteral("/v1/crm/funnel-stages/{id}"),
        [&store, positionWrites](const RecordedRequest& r, const QJsonObject&) {
            return updateStage(store, *positionWrites, r.params.value(QStringLiteral("id")), r.json().toObject());
        });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/crm/funnel-stages/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            // The stage is read before deletion because its record is what tells the funnel, and
            // deleteStage needs that to find the remaining stages and the cards.
            const auto stage = store.find(funnelStages, id);
            if (!stage)
                return DevContext::notFound();
            deleteStage(store, id, funnelIdOf(stage->value(u"funnel_id")));
            return FakeAnswer::empty();
        });
    context.onAuthed("PATCH", QStringLiteral("/v1/crm/funnel-cards/{id}/move"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return moveCard(store, r.params.value(QStringLiteral("id")), r.json().toObject());
        });
    context.onAuthed(
        "PATCH", QStringLiteral("/v1/crm/funnel-cards/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Checked before the card is looked up, so every edit is refused while the switch is
            // on, with the message stored in the switch's record.
            if (switchOn(store, QStringLiteral("funnel_card_edit"), u"refuse"))
                return DevContext::unprocessable(
                    store.find(switches, QStringLiteral("funnel_card_edit"))->value(u"message").toString());
            const QJsonObject body = r.json().toObject();
            QJsonObject changes;
            // Just these two fields are taken from the body. A stage_id or position sent here is
            // ignored, so changing column goes through the move route and its checks. A field that
            // is sent is copied as it is, null included.
            for (const QString& key : { QStringLiteral("description"), QStringLiteral("due_date") }) {
                if (body.contains(key))
                    changes.insert(key, body.value(key));
            }
            // The update itself tells whether the card exists: an empty result becomes the 404.
            const auto card = store.update(funnelCards, r.params.value(QStringLiteral("id")), changes);
            return card ? FakeAnswer::json(QJsonObject { { "card", boardCard(store, *card) } })
                        : DevContext::notFound();
        });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/crm/funnel-cards/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.remove(funnelCards, r.params.value(QStringLiteral("id"))) ? FakeAnswer::empty()
                                                                                   : DevContext::notFound();
        });
}

} // namespace

// registerCrmFunnelRoutes calls this along with its own routes, so the custom funnels come with
// the lead funnel.
void registerCrmCustomFunnelRoutes(DevContext& context)
{
    registerFunnelRoutes(context);
    registerFunnelPartRoutes(context);
}

} // namespace oravela::dev
