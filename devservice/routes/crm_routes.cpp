// The CRM leads: the list with its filters and sorts, a lead with its stage and responsible filled in, status,
// tags, bulk actions and the bulk WhatsApp sending, the interactions of leads and patients, and the concierge's
// reply suggestions (the dashboard and the export are in crm_dashboard_routes.cpp). The records of
// crm_demo_switches make reads fail or writes be refused, to try what the screens do then.

#include "counted_text.h"
#include "dev_context.h"
#include "routes/crm_lead_records.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

// Lives at namespace scope, so the handlers below use it without capturing it.
const QString crmLeads = QStringLiteral("crm_leads");

} // namespace

// An id as text; none (empty) for a missing or null one.
QString crmIdText(const QJsonValue& id) { return id.isUndefined() || id.isNull() ? QString() : DemoStore::idText(id); }

// An id without a record gives nullopt, and the callers take that as the switch being off.
std::optional<QJsonObject> crmSwitch(const DemoStore& store, const QString& id)
{
    return store.find(QStringLiteral("crm_demo_switches"), id);
}

// Needs both the record and a boolean true in it: toBool() gives false for a missing field or for
// a text such as "true", so reads go on working then.
bool crmReadFails(const DemoStore& store, const QString& id)
{
    const auto found = crmSwitch(store, id);
    return found && found->value(u"fail_reads").toBool();
}

// Shared by the reads that crmReadFails can turn off, so the screens get the same body and status
// from each of them.
FakeAnswer crmUnavailable() { return FakeAnswer::json(QJsonObject { { "message", "Indisponível no momento." } }, 503); }

// A value in reais as the leads hold it: a number, or a text with a decimal comma.
std::optional<double> crmAmount(const QJsonValue& value)
{
    // A JSON number is returned as it is; what follows handles text only.
    if (value.isDouble())
        return value.toDouble();
    // "150,50" becomes "150.50" and gives 150.5. Text that is still no number after the swap gives
    // nullopt, and so does a missing or null value, since toString() turns it into an empty text.
    // Callers can therefore tell "no value" from a value of 0.
    bool ok = false;
    const double number = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString crmStageIdOf(const QJsonObject& lead)
{
    // The lead's own "stage_id" wins; only when it is missing, null or empty does the id inside an
    // embedded "stage" record count. A lead stored with either shape can thus be filtered by
    // stage.
    const QString own = crmIdText(lead.value(u"stage_id"));
    return own.isEmpty() ? crmIdText(lead.value(u"stage").toObject().value(u"id")) : own;
}

// What the service adds to a lead it answers: its stage and its responsible as records.
QJsonObject crmLeadAnswer(const DemoStore& store, QJsonObject lead)
{
    // The lead is a copy taken by value, so the records filled in here reach the answer and not
    // the store. When no stage matches, a "stage" already held by the lead is left as it is.
    const QString stageId = crmIdText(lead.value(u"stage_id"));
    if (const auto stage = store.find(QStringLiteral("crm_stages"), stageId))
        lead.insert("stage", QJsonObject { { "id", stage->value(u"id") }, { "name", stage->value(u"name") } });
    // Unlike the stage, a responsible that finds no member has its "assigned_user" removed, so an
    // answer never carries the name of someone the lead's id no longer points to.
    const QString memberId = crmIdText(lead.value(u"assigned_user_id"));
    if (const auto member = store.find(QStringLiteral("members"), memberId))
        lead.insert("assigned_user",
            QJsonObject { { "id", member->value(u"id") }, { "name", member->value(u"name") },
                { "avatar_url", member->value(u"avatar_url") } });
    else
        lead.remove(QStringLiteral("assigned_user"));
    return lead;
}

bool crmLeadHasTag(const QJsonObject& lead, const QStringList& tagIds)
{
    // One shared tag is enough; the lead need not hold all of them. An empty tagIds matches no
    // lead, which is why crmLeadKept asks only when tags were given. A lead without a "tags" array
    // counts as having none.
    const QJsonArray tags = lead.value(u"tags").toArray();
    return std::any_of(tags.begin(), tags.end(),
        [&tagIds](const QJsonValue& tag) { return tagIds.contains(DemoStore::idText(tag.toObject().value(u"id"))); });
}

bool crmLeadKept(const QJsonObject& lead, const RecordedRequest& r)
{
    // Both sides go through foldedText, so they are compared in the same form. The four fields are
    // joined with spaces, which keeps the end of one from running into the start of the next:
    // phone "99" and source "10x" do not match "9910".
    const QString q = foldedText(r.queryValue(QStringLiteral("q")).trimmed());
    if (!q.isEmpty()) {
        const QString haystack = foldedText(QStringList { lead.value(u"name").toString(),
            lead.value(u"email").toString(), lead.value(u"phone").toString(), lead.value(u"source").toString() }
                                                .join(u' '));
        if (!haystack.contains(q))
            return false;
    }
    // An absent or empty parameter means no filter on that field; otherwise the whole value must
    // match exactly.
    const auto equal = [&r](const char* key, const QString& value) {
        const QString wanted = r.queryValue(QString::fromLatin1(key));
        return wanted.isEmpty() || wanted == value;
    };
    // The stage goes through crmStageIdOf because the filter sees the stored lead, before
    // crmLeadAnswer has filled in its stage.
    if (!equal("stage_id", crmStageIdOf(lead)) || !equal("status", lead.value(u"status").toString())
        || !equal("source", lead.value(u"source").toString()))
        return false;
    // Three cases: "none" keeps only leads without a responsible, an empty parameter keeps all,
    // and another value must equal the lead's id. With "7", a lead assigned to 7 stays, while one
    // assigned to 8 or to nobody goes.
    const QString responsible = r.queryValue(QStringLiteral("assigned_user_id"));
    const QString assigned = crmIdText(lead.value(u"assigned_user_id"));
    if (responsible == u"none" ? !assigned.isEmpty() : !responsible.isEmpty() && responsible != assigned)
        return false;
    // Several tags widen the result: a lead with any one of them passes.
    const QStringList tags = r.queryValues(QStringLiteral("tags[]"));
    if (!tags.isEmpty() && !crmLeadHasTag(lead, tags))
        return false;
    // A bound that is missing or does not parse is no bound. Both bounds are inclusive, and a lead
    // without a readable value fails as soon as one of them applies. With min 100 and max 150, a
    // lead of "150,50" passes the first test (150.5 is not below 100) and fails the second.
    const std::optional<double> value = crmAmount(lead.value(u"value"));
    const std::optional<double> min = crmAmount(QJsonValue(r.queryValue(QStringLiteral("min_value"))));
    const std::optional<double> max = crmAmount(QJsonValue(r.queryValue(QStringLiteral("max_value"))));
    if (min && (!value || *value < *min))
        return false;
    return !max || (value && *value <= *max);
}

void crmSortLeads(QList<QJsonObject>& leads, const QString& sort)
{
    // Dates are compared as text, which gives time order as long as they share one format. A lead
    // without "created_at" has an empty text, so it comes first in "oldest" and last in "recent".
    // Every sort here is stable, so ties keep the order they came in.
    const auto created = [](const QJsonObject& lead) { return lead.value(u"created_at").toString(); };
    if (sort == u"oldest")
        std::stable_sort(leads.begin(), leads.end(),
            [&created](const QJsonObject& a, const QJsonObject& b) { return created(a) < created(b); });
    else if (sort == u"name")
        std::stable_sort(leads.begin(), leads.end(), [](const QJsonObject& a, const QJsonObject& b) {
            // Names are compared in folded form, as the search does, and not by their raw
            // characters.
            return foldedText(a.value(u"name").toString()) < foldedText(b.value(u"name").toString());
        });
    else if (sort == u"value")
        std::stable_sort(leads.begin(), leads.end(), [](const QJsonObject& a, const QJsonObject& b) {
            // Highest first. A value that is missing or cannot be read counts as 0 here, although
            // the value filters treat it as absent.
            return crmAmount(a.value(u"value")).value_or(0) > crmAmount(b.value(u"value")).value_or(0);
        });
    else
        std::stable_sort(leads.begin(), leads.end(),
            [&created](const QJsonObject& a, const QJsonObject& b) { return created(a) > created(b); });
}

namespace {

// Reads the {id} part of the path, whatever the route means by it: the interaction and feedback
// routes below use it for patients and suggestions too.
QString crmLeadParam(const RecordedRequest& r) { return r.params.value(QStringLiteral("id")); }

void registerCrmLeadListRoutes(DevContext& context)
{
    // The handlers hold a reference to this store, not a copy, so it must outlive the registered
    // routes.
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/crm/leads"), [&store](const RecordedRequest& r, const QJsonObject&) {
        QList<QJsonObject> kept;
        // Filters and sorts on the stored records first; crmLeadAnswer then runs only for the
        // leads that are kept.
        for (const QJsonValue& lead : store.all(crmLeads)) {
            if (crmLeadKept(lead.toObject(), r))
                kept.append(lead.toObject());
        }
        crmSortLeads(kept, r.queryValue(QStringLiteral("sort")));
        QJsonArray leads;
        for (const QJsonObject& lead : kept)
            leads.append(crmLeadAnswer(store, lead));
        return FakeAnswer::json(QJsonObject { { "leads", leads } });
    });
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/leads/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // The optional tells an unknown id apart from a lead, so it has to be tested before
            // the lead is dereferenced.
            const auto lead = store.find(crmLeads, crmLeadParam(r));
            return lead ? FakeAnswer::json(QJsonObject { { "lead", crmLeadAnswer(store, *lead) } })
                        : DevContext::notFound();
        });
    context.onAuthed("POST", QStringLiteral("/v1/crm/leads"), [&store](const RecordedRequest& r, const QJsonObject&) {
        // A body that is not a JSON object becomes an empty object here, and the name check then
        // refuses it before anything is stored.
        QJsonObject lead = r.json().toObject();
        if (lead.value(u"name").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("O nome do lead é obrigatório."));
        // What the client did not say takes the service's defaults.
        if (!lead.value(u"status").isString())
            lead.insert("status", QStringLiteral("open"));
        // Checked by type, not just by presence: a "tags" that is null or a text is also replaced
        // by an empty list, so the stored lead has an array there.
        if (!lead.value(u"tags").isArray())
            lead.insert("tags", QJsonArray());
        // Overwrites a "created_at" sent by the client, so the date sorts rest on the store's
        // clock.
        lead.insert("created_at", store.clock().nowText());
        return FakeAnswer::json(QJsonObject { { "lead", crmLeadAnswer(store, store.create(crmLeads, lead)) } }, 201);
    });
    // The distinct origins in use.
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/leads/source-options"), [&store](const RecordedRequest&, const QJsonObject&) {
            // Sources are told apart by their exact text after trimming: " Site" and "Site" are
            // one entry, "Site" and "site" are two. Leads without a source add nothing.
            QStringList sources;
            for (const QJsonValue& lead : store.all(crmLeads)) {
                const QString source = lead.toObject().value(u"source").toString().trimmed();
                if (!source.isEmpty() && !sources.contains(source))
                    sources.append(source);
            }
            sources.sort();
            return FakeAnswer::json(QJsonObject { { "sources", QJsonArray::fromStringList(sources) } });
        });
}

void registerCrmLeadChangeRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "PATCH", QStringLiteral("/v1/crm/leads/{id}/status"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // An undefined value is not kept by QJsonObject, so a body without "status" leaves the
            // key out of the changes instead of setting it to null. "lost_reason" is likewise
            // passed on only when the body has it, and an explicit null does go through.
            const QJsonObject body = r.json().toObject();
            QJsonObject changes { { "status", body.value(u"status") } };
            if (body.contains(u"lost_reason"))
                changes.insert("lost_reason", body.value(u"lost_reason"));
            // The update itself reports an unknown lead through an empty optional, so no lookup is
            // needed beforehand.
            const auto lead = store.update(crmLeads, crmLeadParam(r), changes);
            return lead ? FakeAnswer::json(QJsonObject { { "lead", crmLeadAnswer(store, *lead) } })
                        : DevContext::notFound();
        });
    // Shared by the two routes below, which differ only in the flag. They capture this lambda by
    // value, since the local goes away when the function returns.
    const auto tagging = [&store](const RecordedRequest& r, bool attach) {
        // Both records must exist, for taking a tag off as well as for putting it on.
        const auto lead = store.find(crmLeads, crmLeadParam(r));
        const auto tag = store.find(QStringLiteral("crm_tags"), r.params.value(QStringLiteral("tag")));
        if (!lead || !tag)
            return DevContext::notFound();
        // Leaves the tag out first and then adds it only when attaching, so repeating a request
        // never doubles a tag. With tags [1, 2], attaching 1 gives [2, 1] and detaching 1 gives
        // [2]. Ids are compared as text, so 1 and "1" are the same tag.
        QJsonArray tags;
        for (const QJsonValue& held : lead->value(u"tags").toArray()) {
            if (DemoStore::idText(held.toObject().value(u"id")) != DemoStore::idText(tag->value(u"id")))
                tags.append(held);
        }
        // The whole record from crm_tags goes in, not just its id, so an attached tag replaces an
        // older copy the lead held.
        if (attach)
            tags.append(*tag);
        store.update(crmLeads, crmLeadParam(r), { { "tags", tags } });
        return FakeAnswer::empty();
    };
    context.onAuthed("POST", QStringLiteral("/v1/crm/leads/{id}/tags/{tag}"),
        [tagging](const RecordedRequest& r, const QJsonObject&) { return tagging(r, true); });
    context.onAuthed("DELETE", QStringLiteral("/v1/crm/leads/{id}/tags/{tag}"),
        [tagging](const RecordedRequest& r, const QJsonObject&) { return tagging(r, false); });
}

// One lead changed by a bulk action; false when the action is unknown.
bool crmApplyBulk(DemoStore& store, const QString& id, const QJsonObject& body)
{
    const QString action = body.value(u"action").toString();
    // Returns before the update at the end, since there is no record left to change. The result of
    // the removal is not looked at, so an id that is already gone does not stop the batch.
    if (action == u"delete") {
        store.remove(crmLeads, id);
        return true;
    }
    QJsonObject changes;
    if (action == u"set_status") {
        // Same rule as in the status route: fields the body does not have stay out of the changes.
        changes.insert("status", body.value(u"status"));
        if (body.contains(u"lost_reason"))
            changes.insert("lost_reason", body.value(u"lost_reason"));
    } else if (action == u"move_stage") {
        // The id is taken as sent; crmLeadAnswer resolves it to a stage record when the lead is
        // next answered.
        changes.insert("stage_id", body.value(u"stage_id"));
    } else if (action == u"assign") {
        // A null here leaves the lead without a responsible, since crmIdText reads null as an
        // empty id, and the "none" filter then finds it.
        changes.insert("assigned_user_id", body.value(u"assigned_user_id"));
    } else if (action == u"add_tag" || action == u"remove_tag") {
        // True means the action is known, not that something changed: with the lead or the tag
        // missing, this id is skipped and the batch goes on.
        const auto lead = store.find(crmLeads, id);
        const auto tag = store.find(QStringLiteral("crm_tags"), DemoStore::idText(body.value(u"tag_id")));
        if (!lead || !tag)
            return true;
        // Same rebuild as in the tag routes: drop the tag, then append it when adding, so a lead
        // that already had it still holds it once.
        QJsonArray tags;
        for (const QJsonValue& held : lead->value(u"tags").toArray()) {
            if (DemoStore::idText(held.toObject().value(u"id")) != DemoStore::idText(tag->value(u"id")))
                tags.append(held);
        }
        if (action == u"add_tag")
            tags.append(*tag);
        changes.insert("tags", tags);
    } else {
        // Leaves before the store is touched, so an unknown action changes nothing.
        return false;
    }
    store.update(crmLeads, id, changes);
    return true;
}

void registerCrmBulkRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/crm/leads/bulk"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Tested before the body is read, so a refused request changes no lead. The message
            // comes from the switch record itself.
            const auto refusal = crmSwitch(store, QStringLiteral("bulk"));
            if (refusal && refusal->value(u"refuse").toBool())
                return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 422);
            const QJsonObject body = r.json().toObject();
            const QJsonArray ids = body.value(u"lead_ids").toArray();
            // The action is the same for all ids, so an unknown one already fails at the first id,
            // before any lead has been written.
            for (const QJsonValue& id : ids) {
                if (!crmApplyBulk(store, DemoStore::idText(id), body))
                    return DevContext::unprocessable(QStringLiteral("Ação em lote desconhecida."));
            }
            // Counts the ids that were sent, not the records found: three ids give a count of 3
            // even if one has no lead.
            const QString done = body.value(u"action").toString() == u"delete"
                ? countedText(ids.size(), QStringLiteral("lead excluído"), QStringLiteral("leads excluídos"))
                : countedText(ids.size(), QStringLiteral("lead atualizado"), QStringLiteral("leads atualizados"));
            return FakeAnswer::json(QJsonObject { { "message", QString(done + u'.') } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/crm/leads/bulk-whatsapp-dispatch"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            if (body.value(u"message").toString().trimmed().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva a mensagem."));
            // A "tag_id" takes the place of the ids: with three "lead_ids" and a tag held by five
            // leads, the count is 5. Without it, the length of "lead_ids" is used, which is 0 when
            // the list is missing.
            qsizetype count = body.value(u"lead_ids").toArray().size();
            if (body.contains(u"tag_id")) {
                const QStringList tag { DemoStore::idText(body.value(u"tag_id")) };
                count = 0;
                for (const QJsonValue& lead : store.all(crmLeads))
                    count += crmLeadHasTag(lead.toObject(), tag) ? 1 : 0;
            }
            // Keeps the request body as it came; the count goes only into the message and is not
            // stored.
            store.create(QStringLiteral("crm_whatsapp_dispatches"), body);
            return FakeAnswer::json(QJsonObject { { "message",
                QStringLiteral("Disparo enfileirado para %1.")
                    .arg(countedText(count, QStringLiteral("contato"), QStringLiteral("contatos"))) } });
        });
}

// The interactions of a lead or a patient: newest first, a new one stamped with its author and time, and an
// attached stored file named as it was uploaded.
void registerCrmInteractionRoutes(
    DevContext& context, const QString& base, const QString& collection, const QString& key)
{
    DemoStore& store = context.store();
    // The strings are captured by value because the parameters are references to temporaries of
    // registerCrmRoutes, gone by the time a request arrives. The store is captured by reference
    // and must outlive the routes.
    context.onAuthed("GET", base, [&store, collection, key](const RecordedRequest& r, const QJsonObject&) {
        // One switch covers leads and patients alike, and it affects only this read: posting still
        // works while it is on.
        if (crmReadFails(store, QStringLiteral("interactions")))
            return crmUnavailable();
        QList<QJsonObject> kept;
        for (const QJsonValue& interaction : store.all(collection)) {
            // Compared as text, because the owner's id may be held as a number while the path, and
            // what the POST below writes, is text.
            if (DemoStore::idText(interaction.toObject().value(key)) == crmLeadParam(r))
                kept.append(interaction.toObject());
        }
        // ISO texts of one format sort in time order; interactions with equal times keep the
        // store's order.
        std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"created_at").toString() > b.value(u"created_at").toString();
        });
        QJsonArray interactions;
        for (const QJsonObject& interaction : kept)
            interactions.append(interaction);
        return FakeAnswer::json(QJsonObject { { "interactions", interactions } });
    });
    context.onAuthed("POST", base, [&store, collection, key](const RecordedRequest& r, const QJsonObject& user) {
        QJsonObject interaction = r.json().toObject();
        // These three inserts come after the body is read, so they replace an owner, author or
        // time sent by the client. Of the signed-in user only the name is kept.
        interaction.insert(key, crmLeadParam(r));
        interaction.insert("user", QJsonObject { { "name", user.value(u"name") } });
        interaction.insert("created_at", store.clock().nowText());
        // When the id finds no stored file, the interaction is still created, just without the
        // file's name and media type added here.
        const QString fileId = DemoStore::idText(interaction.value(u"stored_file_id"));
        if (const auto file = store.find(QStringLiteral("stored_files"), fileId)) {
            interaction.insert(
                "stored_file", QJsonObject { { "id", fileId }, { "original_name", file->value(u"original_name") } });
            const QString mime = file->value(u"mime_type").toString();
            // Keeps the part before the slash: "image/png" gives "image".
            interaction.insert("media_type", mime.section(u'/', 0, 0));
        }
        return FakeAnswer::json(QJsonObject { { "interaction", store.create(collection, interaction) } }, 201);
    });
}

void registerCrmTagRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/crm/tags"), [&store](const RecordedRequest&, const QJsonObject&) {
        // This switch has its own id, so the tags can fail while the interactions still answer,
        // and the other way round.
        if (crmReadFails(store, QStringLiteral("tags")))
            return crmUnavailable();
        return FakeAnswer::json(QJsonObject { { "tags", store.all(QStringLiteral("crm_tags")) } });
    });
}

// The concierge's reply suggestions: "status" of the "suggest_reply" switch answers 501 (not configured) or
// 429 (busy) instead; feedback is kept.
void registerConciergeSuggestionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/concierge/suggest-reply"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // No switch, or a "status" that is not a number, counts as 200. Only 501 and 429
            // change the answer; other numbers go on to a normal suggestion.
            const auto setting = crmSwitch(store, QStringLiteral("suggest_reply"));
            const int status = setting ? setting->value(u"status").toInt(200) : 200;
            if (status == 501)
                return FakeAnswer::json(QJsonObject { { "message", "Assistente não configurado." } }, 501);
            if (status == 429)
                return FakeAnswer::json(QJsonObject { { "message", "Muitas sugestões seguidas." } }, 429);
            const QString message = r.json().toObject().value(u"message").toString().trimmed();
            // The suggestion is stored before answering because the store's record supplies the id
            // that the feedback route takes in its path. The full message is kept, while the reply
            // quotes at most its first 80 characters.
            const QJsonObject suggestion = store.create(QStringLiteral("concierge_suggestions"),
                QJsonObject { { "message", message },
                    { "reply",
                        QStringLiteral("Olá! Obrigado pela mensagem. Sobre \"%1\": posso te passar os detalhes e já "
                                       "deixar um horário reservado. Qual período fica melhor para você?")
                            .arg(message.left(80)) } });
            return FakeAnswer::json(QJsonObject {
                { "id", DemoStore::idText(suggestion.value(u"id")) }, { "reply", suggestion.value(u"reply") } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/concierge/suggest-reply/{id}/feedback"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Each call adds a record of its own, so a second feedback on a suggestion does not
            // replace the first.
            store.create(QStringLiteral("concierge_suggestion_feedback"),
                QJsonObject {
                    { "suggestion_id", crmLeadParam(r) }, { "accepted", r.json().toObject().value(u"accepted") } });
            return FakeAnswer::empty();
        });
}

} // namespace

void registerCrmRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("crm"));
    registerCrmLeadListRoutes(context);
    registerCrmLeadChangeRoutes(context);
    registerCrmBulkRoutes(context);
    // Leads and patients share the same handlers; the path, the collection and the field naming
    // the owner must belong together, or interactions would be filed where the matching read does
    // not look.
    registerCrmInteractionRoutes(context, QStringLiteral("/v1/crm/leads/{id}/interactions"),
        QStringLiteral("crm_lead_interactions"), QStringLiteral("lead_id"));
    registerCrmInteractionRoutes(context, QStringLiteral("/v1/crm/patients/{id}/interactions"),
        QStringLiteral("crm_patient_interactions"), QStringLiteral("patient_id"));
    registerCrmTagRoutes(context);
    registerCrmDashboardRoutes(context);
    registerConciergeSuggestionRoutes(context);
}

} // namespace oravela::dev
