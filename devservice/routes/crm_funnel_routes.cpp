// The lead funnel: the stages in their order, each with its leads (in their board order) and the sum of
// their values, a lead moved to a place of another stage, the default stages restored with the leads of
// stages that go away moved to a stage the user chose, a lead converted into a patient (a CPF of one
// repeated digit is refused; the patient with that CPF is linked instead of made twice) and a lead's
// WhatsApp conversation; and the patient funnel's board with its cards added, moved and resolved. The "lead_move"
// record of crm_demo_switches makes moves be refused.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace oravela::dev {

namespace {

// The dashboard reads these same two collections, so changes made by the routes below show in its
// figures.
const QString crmStages = QStringLiteral("crm_stages");
const QString crmFunnelLeads = QStringLiteral("crm_leads");

// The order counts as much as the names: it sets the positions on restore, the preview compares
// against it, and the first name receives orphan leads when no valid choice is sent.
QStringList crmDefaultStageNames()
{
    return { QStringLiteral("Novo"), QStringLiteral("Contato"), QStringLiteral("Proposta"), QStringLiteral("Fechado") };
}

QString crmFunnelIdText(const QJsonValue& id)
{
    return id.isUndefined() || id.isNull() ? QString() : DemoStore::idText(id);
}

// The lead's own stage_id wins over the stage object inside it. Moves write just stage_id, so the
// object may still name the former stage and serves leads that have no stage_id.
QString crmFunnelStageOf(const QJsonObject& lead)
{
    const QString own = crmFunnelIdText(lead.value(u"stage_id"));
    return own.isEmpty() ? crmFunnelIdText(lead.value(u"stage").toObject().value(u"id")) : own;
}

// Takes a number or a text with a decimal comma, so "1234,5" gives 1234.5. Missing or unreadable
// values give 0 and leave a stage's sum unchanged.
double crmFunnelAmount(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? number : 0.0;
}

// Records in their stored "position" (records without one after, in stored order).
QList<QJsonObject> crmInPositionOrder(const QJsonArray& records)
{
    QList<QJsonObject> sorted;
    for (const QJsonValue& record : records)
        sorted.append(record.toObject());
    // The stable sort keeps the stored order among equal positions, and 1e9 stands in for a
    // missing one.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"position").toDouble(1e9) < b.value(u"position").toDouble(1e9);
    });
    return sorted;
}

// Sorts all leads and then picks the stage's, so the result is in board order. The restore and the
// move both depend on this list to find a stage's leads.
QList<QJsonObject> crmLeadsOfStage(const DemoStore& store, const QString& stageId)
{
    QList<QJsonObject> leads;
    for (const QJsonObject& lead : crmInPositionOrder(store.all(crmFunnelLeads))) {
        if (crmFunnelStageOf(lead) == stageId)
            leads.append(lead);
    }
    return leads;
}

// A sum with cents is said with a decimal comma, as the service does for some stages.
QJsonValue crmStageSum(double sum)
{
    // Adding decimals leaves tiny remainders, so a sum within a thousandth of a whole number
    // counts as whole and goes out as a JSON number.
    if (std::abs(sum - std::round(sum)) < 0.001)
        return sum;
    // Two decimals are written and one final zero is cut: 1234.5 becomes "1234.50", then "1234,5",
    // while 10.25 becomes "10,25".
    return QString::number(sum, 'f', 2).remove(QRegularExpression(QStringLiteral("0$"))).replace(u'.', u',');
}

// Without leads, both the list and value_sum are left out, not sent empty. The stages and leads
// changed here are copies, so nothing reaches the store.
QJsonArray crmStagesAnswer(const DemoStore& store, bool withLeads)
{
    QJsonArray stages;
    for (QJsonObject stage : crmInPositionOrder(store.all(crmStages))) {
        if (withLeads) {
            QJsonArray leads;
            double sum = 0;
            for (QJsonObject lead : crmLeadsOfStage(store, DemoStore::idText(stage.value(u"id")))) {
                sum += crmFunnelAmount(lead.value(u"value"));
                // Writes the present stage over whatever stage object the lead carried, which may
                // be out of date after a move.
                lead.insert("stage", QJsonObject { { "id", stage.value(u"id") }, { "name", stage.value(u"name") } });
                // Refreshes the responsible person from the members. When the id finds nobody, the
                // lead keeps what it had stored.
                if (const auto member
                    = store.find(QStringLiteral("members"), crmFunnelIdText(lead.value(u"assigned_user_id"))))
                    lead.insert("assigned_user",
                        QJsonObject { { "id", member->value(u"id") }, { "name", member->value(u"name") } });
                leads.append(lead);
            }
            stage.insert("leads", leads);
            stage.insert("value_sum", crmStageSum(sum));
        }
        stages.append(stage);
    }
    return stages;
}

// The lead goes to `position` of the stage's leads (counted without it); the others keep their order.
void crmPlaceLead(DemoStore& store, const QString& leadId, const QString& stageId, qint64 position)
{
    QList<QJsonObject> leads = crmLeadsOfStage(store, stageId);
    // The lead is taken out first because a move within the same stage would otherwise list it
    // twice, and because the position asked for is counted without it.
    leads.erase(std::remove_if(leads.begin(), leads.end(),
                    [&leadId](const QJsonObject& lead) { return DemoStore::idText(lead.value(u"id")) == leadId; }),
        leads.end());
    QStringList order;
    for (const QJsonObject& lead : leads)
        order.append(DemoStore::idText(lead.value(u"id")));
    // The clamp keeps the insert within the list: with two other leads, position 9 becomes 2, the
    // end, and -1 becomes 0.
    order.insert(int(std::clamp<qint64>(position, 0, order.size())), leadId);
    // Renumbers the stage from 0 with no gaps. Placing a lead at 1 between A and B gives A 0, the
    // lead 1 and B 2. The stage it left is not renumbered; a gap there does not alter the order.
    for (int index = 0; index < order.size(); ++index)
        store.update(crmFunnelLeads, order.at(index), QJsonObject { { "position", index } });
    store.update(crmFunnelLeads, leadId, QJsonObject { { "stage_id", stageId } });
}

// Names in board order, so that the preview notices a swapped, repeated or missing stage and not
// just a renamed one.
QStringList crmStageNames(const DemoStore& store)
{
    QStringList names;
    for (const QJsonObject& stage : crmInPositionOrder(store.all(crmStages)))
        names.append(stage.value(u"name").toString());
    return names;
}

// Tells the user beforehand how many leads stand in stages whose name is not a default one, so a
// destination can be chosen for them.
int crmOrphanLeadCount(const DemoStore& store)
{
    int count = 0;
    for (const QJsonObject& stage : crmInPositionOrder(store.all(crmStages))) {
        if (!crmDefaultStageNames().contains(stage.value(u"name").toString()))
            count += int(crmLeadsOfStage(store, DemoStore::idText(stage.value(u"id"))).size());
    }
    return count;
}

// Works in three steps that must keep their order: sort stages into kept and going, make sure
// every default exists, then move the leads and remove the rest. The target stage has to exist
// before any lead is sent to it.
void crmRestoreDefaultStages(DemoStore& store, const QString& orphanStageName)
{
    QHash<QString, QString> idOfName;
    QStringList goneIds;
    for (const QJsonObject& stage : crmInPositionOrder(store.all(crmStages))) {
        const QString name = stage.value(u"name").toString();
        const QString id = DemoStore::idText(stage.value(u"id"));
        // The first stage with a default name is kept under its id, so its leads need no change. A
        // second stage of the same name goes away like any other.
        if (crmDefaultStageNames().contains(name) && !idOfName.contains(name))
            idOfName.insert(name, id);
        else
            goneIds.append(id);
    }
    const QStringList names = crmDefaultStageNames();
    for (int index = 0; index < names.size(); ++index) {
        // Creates just the missing defaults; the position is then written for kept and new stages
        // alike, which puts them in the default order.
        if (!idOfName.contains(names.at(index)))
            idOfName.insert(names.at(index),
                DemoStore::idText(store.create(crmStages, QJsonObject { { "name", names.at(index) } }).value(u"id")));
        store.update(crmStages, idOfName.value(names.at(index)), QJsonObject { { "position", index } });
    }
    // A name that is not a default, an empty one included, sends the leads to the first default
    // stage, "Novo".
    const QString orphanTarget = idOfName.value(names.contains(orphanStageName) ? orphanStageName : names.first());
    for (const QString& goneId : goneIds) {
        // Leads leave the stage before it is removed, so none is left pointing to a stage that is
        // gone. Their positions are kept and mix with those already in the target.
        for (const QJsonObject& lead : crmLeadsOfStage(store, goneId))
            store.update(
                crmFunnelLeads, DemoStore::idText(lead.value(u"id")), QJsonObject { { "stage_id", orphanTarget } });
        store.remove(crmStages, goneId);
    }
}

// Both ways of converting, linking and creating, end by writing converted_patient_id on the lead,
// which ties it to the patient.
FakeAnswer crmConvertLead(DemoStore& store, const QString& leadId, const QJsonObject& body)
{
    const auto lead = store.find(crmFunnelLeads, leadId);
    if (!lead)
        return DevContext::notFound();
    const QString cpf = body.value(u"cpf").toString();
    const QString digits = QString(cpf).remove(QRegularExpression(QStringLiteral("\\D")));
    // The CPF is optional, and the empty test comes first because front() needs at least one
    // character. "111.111.111-11" becomes eleven equal digits and is refused; so is any other
    // length than 11.
    if (!digits.isEmpty() && (digits.size() != 11 || digits == QString(11, digits.front())))
        return DevContext::unprocessable(QStringLiteral("CPF inválido."));
    const QString patients = QStringLiteral("patients");
    for (const QJsonValue& patient : store.all(patients)) {
        // The empty test matters: a patient without a document reads as an empty text and would
        // match a request without a CPF.
        if (!cpf.isEmpty() && patient.toObject().value(u"document").toString() == cpf) {
            store.update(
                crmFunnelLeads, leadId, QJsonObject { { "converted_patient_id", patient.toObject().value(u"id") } });
            return FakeAnswer::json(QJsonObject { { "patient", patient },
                { "message", QStringLiteral("Lead vinculado ao paciente já cadastrado com este CPF.") } });
        }
    }
    // The name is split at the first space: "Ana Maria Souza" gives "Ana" and "Maria Souza", while
    // a single word leaves the last name empty.
    const QString name = lead->value(u"name").toString();
    QJsonObject record { { "full_name", name }, { "first_name", name.section(u' ', 0, 0) },
        { "last_name", name.section(u' ', 1) }, { "phone", lead->value(u"phone") }, { "email", lead->value(u"email") },
        { "is_active", true }, { "status", QStringLiteral("Ativo") }, { "created_at", store.clock().nowText() } };
    // Stored only when given, so that a patient without a CPF has no document field at all.
    if (!cpf.isEmpty())
        record.insert("document", cpf);
    if (body.contains(u"birth_date"))
        record.insert("birth_date", body.value(u"birth_date"));
    // The patient is created before the lead is updated, since the link needs the new id.
    const QJsonObject patient = store.create(patients, record);
    store.update(crmFunnelLeads, leadId, QJsonObject { { "converted_patient_id", patient.value(u"id") } });
    return FakeAnswer::json(
        QJsonObject { { "patient", patient }, { "message", QStringLiteral("Paciente cadastrado a partir do lead.") } });
}

const QString patientFunnelCards = QStringLiteral("patient_funnel_cards");

// The patient funnel's stages in order with their open cards, each card named by its patient when the card
// does not say it.
QJsonArray patientFunnelBoard(const DemoStore& store)
{
    QJsonArray stages;
    // The cards are sorted once for all stages; dealing them out keeps that order in each column.
    const QList<QJsonObject> cards = crmInPositionOrder(store.all(patientFunnelCards));
    for (QJsonObject stage : crmInPositionOrder(store.all(QStringLiteral("patient_funnel_stages")))) {
        QJsonArray held;
        for (const QJsonObject& card : cards) {
            // A resolved card stays in the store and is merely left off the board.
            if (DemoStore::idText(card.value(u"stage_id")) == DemoStore::idText(stage.value(u"id"))
                && !card.value(u"resolved").toBool())
                held.append(card);
        }
        stage.insert("cards", held);
        stages.append(stage);
    }
    return stages;
}

void registerPatientFunnelRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/patient-funnel/board"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "stages", patientFunnelBoard(store) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/crm/patient-funnel/cards"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // The request body itself becomes the card, and the fields set below overwrite any of
            // the same name that were sent.
            QJsonObject card = r.json().toObject();
            const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(card.value(u"patient_id")));
            if (!patient)
                return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
            // Both the patient and the stage are checked before the create, so a refusal leaves no
            // card behind.
            if (!store.find(QStringLiteral("patient_funnel_stages"), DemoStore::idText(card.value(u"stage_id"))))
                return DevContext::unprocessable(QStringLiteral("Coluna não encontrada."));
            // The name and phone are copied onto the card, so the board can show them without
            // looking the patient up; a later change to the patient does not reach them here.
            card.insert("patient_name", patient->value(u"full_name"));
            card.insert("patient_phone", patient->value(u"phone"));
            // A position this high puts the card after those with ordinary positions, yet before
            // those without one, which sort as 1e9. Cards sharing it keep their stored order.
            card.insert("position", 1e6);
            return FakeAnswer::json(QJsonObject { { "card", store.create(patientFunnelCards, card) } }, 201);
        });
    context.onAuthed("PATCH", QStringLiteral("/v1/crm/patient-funnel/cards/{id}/move"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The stage is checked before the card, so a request with both unknown gets the
            // message about the stage. The moved card goes to the end of its column.
            const QString stageId = DemoStore::idText(r.json().toObject().value(u"stage_id"));
            if (!store.find(QStringLiteral("patient_funnel_stages"), stageId))
                return DevContext::unprocessable(QStringLiteral("Coluna não encontrada."));
            const auto card = store.update(patientFunnelCards, r.params.value(QStringLiteral("id")),
                QJsonObject { { "stage_id", stageId }, { "position", 1e6 } });
            return card ? FakeAnswer::json(QJsonObject { { "card", *card } }) : DevContext::notFound();
        });
    context.onAuthed("POST", QStringLiteral("/v1/crm/patient-funnel/cards/{id}/resolve"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Sets a flag instead of deleting the card; patientFunnelBoard then skips it.
            const auto card = store.update(
                patientFunnelCards, r.params.value(QStringLiteral("id")), QJsonObject { { "resolved", true } });
            return card ? FakeAnswer::empty() : DevContext::notFound();
        });
}

} // namespace

// Registers the patient funnel and the clinic's custom funnels along with the lead funnel, so one
// call brings in all three.
void registerCrmFunnelRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    registerPatientFunnelRoutes(context);
    registerCrmCustomFunnelRoutes(context);
    context.onAuthed("GET", QStringLiteral("/v1/crm/stages"), [&store](const RecordedRequest& r, const QJsonObject&) {
        // Any non-empty without_leads leaves the leads out, whatever its value.
        const bool withLeads = r.queryValue(QStringLiteral("without_leads")).isEmpty();
        return FakeAnswer::json(QJsonObject { { "stages", crmStagesAnswer(store, withLeads) } });
    });
    context.onAuthed(
        "PATCH", QStringLiteral("/v1/crm/leads/{id}/move"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            if (!store.find(crmFunnelLeads, id))
                return DevContext::notFound();
            // The lead is looked up before the switch and the stage after it: an unknown lead
            // gives 404 even while moves are refused, and a refused move does not report a wrong
            // stage.
            const auto refusal = store.find(QStringLiteral("crm_demo_switches"), QStringLiteral("lead_move"));
            if (refusal && refusal->value(u"refuse").toBool())
                return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 409);
            const QJsonObject body = r.json().toObject();
            const QString stageId = crmFunnelIdText(body.value(u"stage_id"));
            if (!store.find(crmStages, stageId))
                return DevContext::unprocessable(QStringLiteral("Estágio não encontrado."));
            // A missing position reads as 0 and puts the lead at the top of the stage.
            crmPlaceLead(store, id, stageId, body.value(u"position").toInteger());
            // crmPlaceLead returns nothing and writes several records, so the lead is read again
            // to answer its new stage and position.
            return FakeAnswer::json(QJsonObject { { "lead", *store.find(crmFunnelLeads, id) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/crm/leads/{id}/convert"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return crmConvertLead(store, r.params.value(QStringLiteral("id")), r.json().toObject());
        });
    // The conversation of the lead's number when the inbox holds one, else a new one.
    context.onAuthed("POST", QStringLiteral("/v1/crm/leads/{id}/whatsapp-conversation"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto lead = store.find(crmFunnelLeads, r.params.value(QStringLiteral("id")));
            if (!lead)
                return DevContext::notFound();
            const QString conversations = QStringLiteral("conversations");
            // The WhatsApp field is preferred, and the phone stands in when that field is missing
            // or is not a text.
            const QString phone = lead->value(u"whatsapp").toString(lead->value(u"phone").toString());
            for (const QJsonValue& conversation : store.all(conversations)) {
                // An empty number may not match, or a lead without a phone would get the first
                // conversation stored without a contact.
                if (!phone.isEmpty() && conversation.toObject().value(u"contact").toString() == phone)
                    return FakeAnswer::json(QJsonObject { { "conversation", conversation } });
            }
            const QJsonObject created = store.create(conversations,
                QJsonObject { { "contact", phone }, { "contact_name", lead->value(u"name") }, { "channel", "whatsapp" },
                    { "status", "open" }, { "created_at", store.clock().nowText() } });
            return FakeAnswer::json(QJsonObject { { "conversation", created } });
        });
    context.onAuthed("GET", QStringLiteral("/v1/crm/stages/restore-default/preview"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            QJsonArray defaults;
            for (const QString& name : crmDefaultStageNames())
                defaults.append(QJsonObject { { "name", name } });
            // Nothing is written here. has_changes compares names in order, so the four default
            // stages in another order also count as a change.
            return FakeAnswer::json(QJsonObject { { "has_changes", crmStageNames(store) != crmDefaultStageNames() },
                { "orphan_lead_count", crmOrphanLeadCount(store) }, { "default_stages", defaults } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/crm/stages/restore-default"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The restored stages go back without their leads, so a page showing cards has to read
            // the stages again.
            crmRestoreDefaultStages(store, r.json().toObject().value(u"orphan_stage_name").toString());
            return FakeAnswer::json(QJsonObject { { "stages", crmStagesAnswer(store, false) } });
        });
}

} // namespace oravela::dev
