/*
 * Serves the insurers' side of TISS from the demo store: the insurers with their price tables, the
 * lookups of terms and operators, and the patients' insurance cards. registerTissRoutes is the way
 * in; it loads the `tiss` area and then registers these three groups and the billing routes. The
 * handlers share nothing but the store, where records point to one another by ids compared as
 * text. Several answers are copies with fields worked out on the spot, such as `prices_count`,
 * `insurer_name` and `is_expired`.
 */
#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"
#include "tiss_records.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela::dev {

namespace {

QString tissIdParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer tissWrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// How many services the insurer's table prices.
QJsonObject insurerWithCount(const DemoStore& store, QJsonObject insurer)
{
    // The insurer came in by value, so the count goes on the copy that is answered and not on the
    // stored record. It replaces a `prices_count` the record might carry.
    const QString id = DemoStore::idText(insurer.value(u"id"));
    int count = 0;
    for (const QJsonValue& price : store.all("health_insurer_prices")) {
        if (DemoStore::idText(price.toObject().value(u"insurer_id")) == id)
            ++count;
    }
    insurer.insert("prices_count", count);
    return insurer;
}

// Patients' cards alone make an insurer in use; its prices do not, since they are deleted along
// with it.
bool insurerInUse(const DemoStore& store, const QString& insurerId)
{
    const QJsonArray cards = store.all("insurance_cards");
    return std::any_of(cards.begin(), cards.end(), [&insurerId](const QJsonValue& card) {
        return DemoStore::idText(card.toObject().value(u"health_insurer_id")) == insurerId;
    });
}

// One row per service of the clinic, priced by this insurer or not.
QJsonArray insurerPriceRows(const DemoStore& store, const QString& insurerId)
{
    QJsonArray rows;
    for (const QJsonValue& value : store.all("procedures")) {
        const QJsonObject procedure = value.toObject();
        // Looked up for each service, so one the insurer has not priced still gets a row, with
        // `price` null.
        const std::optional<QJsonObject> entry = tissPriceEntry(store, insurerId, procedure.value(u"id"));
        rows.append(QJsonObject { { "procedure_id", DemoStore::idText(procedure.value(u"id")) },
            { "procedure_label", procedure.value(u"name") },
            { "procedure_active", procedure.value(u"active").toBool(true) },
            { "private_price_cents", procedure.value(u"total_price_cents") },
            { "price", entry ? QJsonValue(tissPublicPrice(*entry)) : QJsonValue(QJsonValue::Null) } });
    }
    return rows;
}

// A card as this user may see it: the number the profile may not see stays out.
QJsonObject publicCard(const DemoStore& store, QJsonObject card)
{
    // Works on a copy, so hiding the number here does not touch the stored one.
    const std::optional<QJsonObject> insurer = tissInsurer(store, card.value(u"health_insurer_id"));
    card.insert("insurer_name", insurer ? insurer->value(u"name") : QJsonValue(QJsonValue::Null));
    const QString validUntil = card.value(u"valid_until").toString();
    // Compared as text and strictly earlier: a card valid until today has not expired yet, and one
    // without a date does not expire.
    card.insert("is_expired", !validUntil.isEmpty() && validUntil < store.clock().todayText());
    // take() removes the stored flag from the answer, which tells the same under
    // `card_number_hidden`.
    const bool hidden = card.take("number_hidden").toBool();
    card.insert("card_number_hidden", hidden);
    if (hidden) {
        const QString number = card.value(u"card_number").toString();
        // Keeps the last four characters behind the dots: "123456789" is answered as "•••• 6789".
        card.insert("card_number", QString(QStringLiteral("•••• ") + number.right(4)));
    }
    return card;
}

// Registers the insurers, their price tables and the list of active insurers that other screens
// choose from.
void registerInsurerSettings(DevContext& context)
{
    DemoStore& store = context.store();
    const QString insurers = QStringLiteral("/v1/settings/health-insurers");
    context.onAuthed("GET", insurers, [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray list;
        for (const QJsonValue& insurer : store.all("health_insurers"))
            list.append(insurerWithCount(store, insurer.toObject()));
        return tissWrapped("insurers", list);
    });
    context.onAuthed("POST", insurers, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject insurer = r.json().toObject();
        // An id in the body is dropped, so a new insurer cannot be given one by the caller.
        insurer.remove("id");
        if (insurer.value(u"name").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome do convênio."));
        return FakeAnswer::json(
            QJsonObject { { "insurer", insurerWithCount(store, store.create("health_insurers", insurer)) } }, 201);
    });
    context.onAuthed("PUT", insurers + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject changes = r.json().toObject();
        // The route says which insurer is changed, so an id in the body is ignored. `prices_count`
        // is worked out for each answer and has no place in the record.
        changes.remove("id");
        changes.remove("prices_count");
        const auto saved = store.update("health_insurers", tissIdParam(r), changes);
        return saved ? tissWrapped("insurer", insurerWithCount(store, *saved)) : DevContext::notFound();
    });
    // Patients' cards keep their insurer: one in use is deactivated, not deleted.
    context.onAuthed("DELETE", insurers + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString id = tissIdParam(r);
        if (!store.find("health_insurers", id))
            return DevContext::notFound();
        // Checked before anything is removed, so a refused insurer keeps its price table.
        if (insurerInUse(store, id))
            return DevContext::unprocessable(
                QStringLiteral("Este convênio tem carteirinhas de pacientes. Desative-o em vez de excluir."));
        // The prices go with the insurer; left behind, they would point to one that no longer
        // exists.
        for (const QJsonValue& price : store.all("health_insurer_prices")) {
            if (DemoStore::idText(price.toObject().value(u"insurer_id")) == id)
                store.remove("health_insurer_prices", DemoStore::idText(price.toObject().value(u"id")));
        }
        store.remove("health_insurers", id);
        return FakeAnswer::empty(204);
    });
    context.onAuthed("GET", insurers + "/{id}/prices", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Without this test an unknown insurer would get the full list of services with null
        // prices instead of a not found.
        if (!store.find("health_insurers", tissIdParam(r)))
            return DevContext::notFound();
        return tissWrapped("prices", insurerPriceRows(store, tissIdParam(r)));
    });
    // A save carries only what changed; the same call makes the entry of a service not in the table yet.
    context.onAuthed(
        "PUT", insurers + "/{id}/prices/{procedure}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString insurerId = tissIdParam(r);
            const QString procedureId = r.params.value("procedure");
            if (!store.find("health_insurers", insurerId) || !store.find("procedures", procedureId))
                return DevContext::notFound();
            // One entry per insurer and service, with an id made of both: insurer 3 and service 12
            // share "3-12". The DELETE below builds the id the same way, so the two have to change
            // together.
            const QString id = insurerId + u'-' + procedureId;
            QJsonObject changes = r.json().toObject();
            // A null in the body means that the field is to be cleared. With a 5 and b null, a is
            // updated and b is taken off the entry; fields not sent stay as they are.
            QStringList cleared;
            for (auto it = changes.begin(); it != changes.end();) {
                if (it->isNull()) {
                    cleared.append(it.key());
                    // erase() returns the entry after the one removed, so the step forward belongs
                    // to the other branch alone; taking it here too would skip a key.
                    it = changes.erase(it);
                } else {
                    ++it;
                }
            }
            // A new entry starts with its ids alone, so the update and the clearing below work the
            // same for new and old ones.
            if (!store.find("health_insurer_prices", id))
                store.create("health_insurer_prices",
                    QJsonObject { { "id", id }, { "insurer_id", insurerId }, { "procedure_id", procedureId } });
            store.update("health_insurer_prices", id, changes);
            // Runs last, so the entry it returns holds both the new values and the cleared fields,
            // and that is what is answered.
            const auto saved = store.removeKeys("health_insurer_prices", id, cleared);
            return tissWrapped("price", tissPublicPrice(*saved));
        });
    context.onAuthed(
        "DELETE", insurers + "/{id}/prices/{procedure}", [&store](const RecordedRequest& r, const QJsonObject&) {
            // Deleting a price that was not set is answered as not found.
            return store.remove("health_insurer_prices", tissIdParam(r) + u'-' + r.params.value("procedure"))
                ? FakeAnswer::empty(204)
                : DevContext::notFound();
        });
    // The insurers a card or an appointment may take now.
    context.onAuthed("GET", "/v1/health-insurers", [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray active;
        for (const QJsonValue& insurer : store.all("health_insurers")) {
            // Just an explicit false leaves an insurer out; one without an `is_active` key is
            // listed.
            if (insurer.toObject().value(u"is_active") != QJsonValue(false))
                active.append(insurer);
        }
        return tissWrapped("insurers", active);
    });
}

// Registers the two searches. Both fold the query and the stored text in the same way before
// comparing them.
void registerTissLookups(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/tiss/terms", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString table = r.queryValue(QStringLiteral("table"));
        // An empty search is contained in every text, so without `q` the answer is the first terms
        // of the table.
        const QString search = foldedText(r.queryValue(QStringLiteral("q")).trimmed());
        // 20 when no limit is sent. Text that is not a number reads as 0, and 0 gives an empty
        // list.
        const int limit
            = r.queryValue(QStringLiteral("limit")).isEmpty() ? 20 : r.queryValue(QStringLiteral("limit")).toInt();
        QJsonArray terms;
        for (const QJsonValue& value : store.all("tiss_terms")) {
            const QJsonObject term = value.toObject();
            // Code and term are joined, so one search box finds a term by either.
            const QString text = foldedText(term.value(u"code").toString() + u' ' + term.value(u"term").toString());
            if (term.value(u"table").toString() != table || !text.contains(search))
                continue;
            // Tested after the filter, so the limit counts matches and not the terms looked at.
            if (terms.size() >= limit)
                break;
            terms.append(QJsonObject { { "code", term.value(u"code") }, { "term", term.value(u"term") } });
        }
        return tissWrapped("terms", terms);
    });
    context.onAuthed("GET", "/v1/tiss/operators", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString search = foldedText(r.queryValue(QStringLiteral("q")).trimmed());
        // Keeps the digits of the search, so a registry number typed with dots or dashes is still
        // found: "12.345-6" looks for "123456".
        QString digits = search;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        QJsonArray found;
        for (const QJsonValue& value : store.all("ans_operators")) {
            QJsonObject ansOperator = value.toObject();
            const QString names = foldedText(
                ansOperator.value(u"trade_name").toString() + u' ' + ansOperator.value(u"legal_name").toString());
            // A search without digits has to skip this test: an empty string is contained in every
            // number, and a search by name would bring back all the operators.
            const bool byNumber = !digits.isEmpty()
                && (ansOperator.value(u"ans_registry").toString().contains(digits)
                    || ansOperator.value(u"cnpj").toString().contains(digits));
            if (!names.contains(search) && !byNumber)
                continue;
            // The id belongs to the store's record and is not part of the answer.
            ansOperator.remove("id");
            found.append(ansOperator);
        }
        return tissWrapped("operators", found);
    });
}

// Registers a patient's cards. What is answered for a card goes through publicCard, which hides
// the number where the card is marked so.
void registerInsuranceCards(DevContext& context)
{
    DemoStore& store = context.store();
    const QString cards = QStringLiteral("/v1/patients/{id}/insurance-cards");
    context.onAuthed("GET", cards, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray list;
        for (const QJsonValue& card : store.all("insurance_cards")) {
            if (DemoStore::idText(card.toObject().value(u"patient_id")) == tissIdParam(r))
                list.append(publicCard(store, card.toObject()));
        }
        return tissWrapped("cards", list);
    });
    // Shared by creating and editing. An edit skips the tests on activity and number, so a card of
    // a deactivated insurer can still be changed. The insurer is looked up from the body in both
    // cases, so an edit has to send `health_insurer_id` as well.
    const auto problem = [&store](const QJsonObject& body, bool creating) -> std::optional<QString> {
        const std::optional<QJsonObject> insurer = tissInsurer(store, body.value(u"health_insurer_id"));
        if (!insurer)
            return QStringLiteral("Escolha o convênio da carteirinha.");
        if (creating && insurer->value(u"is_active") == QJsonValue(false))
            return QStringLiteral("Convênio inativo não recebe carteirinhas novas.");
        if (creating && body.value(u"card_number").toString().trimmed().isEmpty())
            return QStringLiteral("Informe o número da carteirinha.");
        return std::nullopt;
    };
    // `problem` is captured by copy because it is a local of this function and the handler runs
    // after the function has returned; the store belongs to the context and is held by reference.
    context.onAuthed("POST", cards, [&store, problem](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject card = r.json().toObject();
        if (const std::optional<QString> refused = problem(card, true))
            return DevContext::unprocessable(*refused);
        card.remove("id");
        // The patient comes from the route and replaces one sent in the body.
        card.insert("patient_id", tissIdParam(r).toLongLong());
        return FakeAnswer::json(
            QJsonObject { { "card", publicCard(store, store.create("insurance_cards", card)) } }, 201);
    });
    context.onAuthed("PUT", cards + "/{card}", [&store, problem](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject changes = r.json().toObject();
        const QString cardId = r.params.value("card");
        const auto card = store.find("insurance_cards", cardId);
        // A card of another patient is answered just like one that does not exist.
        if (!card || DemoStore::idText(card->value(u"patient_id")) != tissIdParam(r))
            return DevContext::notFound();
        if (const std::optional<QString> refused = problem(changes, false))
            return DevContext::unprocessable(*refused);
        changes.remove("id");
        // Dropped so that an edit cannot move the card to another patient.
        changes.remove("patient_id");
        // A number typed over a hidden one is the user's own now.
        if (changes.contains(u"card_number"))
            store.removeKeys("insurance_cards", cardId, { QStringLiteral("number_hidden") });
        // By now a newly typed number has lost its `number_hidden` mark, so publicCard answers it
        // in full; an edit without a number leaves the mark and the dots.
        const auto saved = store.update("insurance_cards", cardId, changes);
        return tissWrapped("card", publicCard(store, *saved));
    });
    context.onAuthed("DELETE", cards + "/{card}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto card = store.find("insurance_cards", r.params.value("card"));
        // The same ownership test as in the edit: the card has to be the one of the patient in the
        // path.
        if (!card || DemoStore::idText(card->value(u"patient_id")) != tissIdParam(r))
            return DevContext::notFound();
        store.remove("insurance_cards", r.params.value("card"));
        return FakeAnswer::empty(204);
    });
}

} // namespace

void registerTissRoutes(DevContext& context)
{
    // Has to come first: registerTissBillingRoutes goes through the stored batches while
    // registering, whereas the other three groups read the store when a request arrives.
    context.loadArea(QStringLiteral("tiss"));
    registerInsurerSettings(context);
    registerTissLookups(context);
    registerInsuranceCards(context);
    registerTissBillingRoutes(context);
}

} // namespace oravela::dev
