// Mentorship links: the clinic's links in every status, the sharing terms, requests by code, invitations
// accepted or refused, links broken, and the deliverables a mentor published. Only the account owner forms or
// breaks links, and every agreement names the face photo it was signed with.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString mentorLinks = QStringLiteral("mentor_links");

// UTC time as ISO text to the second, ending in "Z", used for every date these routes put on a
// link.
QString mentorNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

QString mentorLinkParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// The match is exact, and a user map without "role" does not count as an owner.
bool mentorOwner(const QJsonObject& user) { return user.value(u"role") == QJsonValue(QStringLiteral("owner")); }

// The writing routes answer this before they look at the body or the link, so a user who is not
// the owner gets 403 even for an id that does not exist.
FakeAnswer mentorOwnerOnly()
{
    return FakeAnswer::json(QJsonObject { { "message",
                                QStringLiteral("Somente o proprietário da conta pode formar ou romper vínculos.") } },
        403);
}

// The terms are the single record "1". Its store id is dropped because the list route sends the
// rest to the client as "consent".
QJsonObject mentorTerms(const DemoStore& store)
{
    QJsonObject terms = store.find(QStringLiteral("mentor_link_terms"), QStringLiteral("1")).value_or(QJsonObject());
    terms.remove(QStringLiteral("id"));
    return terms;
}

// An agreement: accepted, on the current terms, signed with an uploaded photo of the face.
std::optional<FakeAnswer> refusedAgreement(const DemoStore& store, const QJsonObject& body)
{
    // Only the JSON boolean true counts as acceptance; the text "true" or the number 1 is refused.
    if (body.value(u"accepted") != QJsonValue(true))
        return DevContext::unprocessable(QStringLiteral("É preciso aceitar o termo do vínculo."));
    // The client sends back the version it showed. If it signed "1" and the stored terms are now
    // "2", it has to show the new text and sign again.
    if (body.value(u"terms_version").toString() != mentorTerms(store).value(u"terms_version").toString())
        return DevContext::unprocessable(QStringLiteral("O termo mudou. Revise e assine de novo."));
    const auto face = store.find(QStringLiteral("stored_files"), DemoStore::idText(body.value(u"face_stored_file_id")));
    if (!face || face->value(u"status") != QJsonValue(QStringLiteral("ready")))
        return DevContext::unprocessable(QStringLiteral("A captura de face não foi recebida."));
    return std::nullopt;
}

FakeAnswer requestMentorLink(DemoStore& store, const QJsonObject& body)
{
    // The agreement is checked before the code, so a request wrong in both gets the agreement's
    // message first.
    if (const auto refused = refusedAgreement(store, body))
        return *refused;
    // Codes are looked up by record id in upper case, so " ab12 " finds "AB12". The cleaned form
    // is also the one saved on the link.
    const QString typed = body.value(u"code").toString().trimmed().toUpper();
    const auto code = store.find(QStringLiteral("mentor_link_codes"), typed);
    if (!code)
        return DevContext::unprocessable(QStringLiteral("Código não encontrado. Confira com a mentoria."));
    // A request starts as "pending_mentor", while accept and reject take only "pending_tenant".
    // The clinic therefore cannot approve its own request, only withdraw it through DELETE.
    const QJsonObject link = store.create(mentorLinks,
        QJsonObject { { "status", "pending_mentor" }, { "status_label", QStringLiteral("Aguardando a mentoria") },
            { "mentor", code->value(u"mentor") },
            { "code", QJsonObject { { "name", code->value(u"name") }, { "code", typed } } },
            { "requested_at", mentorNow() }, { "scopes", body.value(u"scopes") } });
    return FakeAnswer::json(
        QJsonObject {
            { "message", QStringLiteral("Solicitação enviada. O vínculo fica ativo quando a mentoria aprovar.") },
            { "link", link } },
        201);
}

// A link in `from` moves to a new status; anything else is refused.
FakeAnswer moveMentorLink(
    DemoStore& store, const QString& id, const QStringList& from, const QJsonObject& changes, const QString& message)
{
    // The link is looked up first so that an unknown id is told apart from a link in the wrong
    // status.
    const auto link = store.find(mentorLinks, id);
    if (!link)
        return DevContext::notFound();
    // The list in `from` is what guards the order of statuses. Accepting the same invitation twice
    // fails the second time, since the link is already "active", and so its "since" date is not
    // overwritten.
    if (!from.contains(link->value(u"status").toString()))
        return DevContext::unprocessable(QStringLiteral("Este vínculo não pode mais ser alterado."));
    store.update(mentorLinks, id, changes);
    // An empty message means success without a body, which is how the reject route answers.
    return message.isEmpty() ? FakeAnswer::empty(204) : FakeAnswer::json(QJsonObject { { "message", message } });
}

void registerMentorLinkReads(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/mentor-links"), [&store](const RecordedRequest&, const QJsonObject& user) {
            // Any signed-in user may read the links; "is_owner" tells the client whether this user
            // may also change them.
            return FakeAnswer::json(QJsonObject { { "links", store.all(mentorLinks) },
                { "consent", mentorTerms(store) }, { "is_owner", mentorOwner(user) } });
        });
    context.onAuthed("GET", QStringLiteral("/v1/mentor-links/{id}/deliverables"),
        [&store](const RecordedRequest& request, const QJsonObject&) {
            if (!store.find(mentorLinks, mentorLinkParam(request)))
                return DevContext::notFound();
            // Deliverables are stored under the link's own id. A link that exists but has nothing
            // published gives an empty "folders" list, while an unknown link is not found.
            const auto published = store.find(QStringLiteral("mentor_deliverables"), mentorLinkParam(request));
            return FakeAnswer::json(
                QJsonObject { { "folders", published ? published->value(u"folders") : QJsonValue(QJsonArray()) } });
        });
}

} // namespace

void registerAccountMentorRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    registerMentorLinkReads(context);
    context.onAuthed(
        "POST", QStringLiteral("/v1/mentor-links"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            return mentorOwner(user) ? requestMentorLink(store, request.json().toObject()) : mentorOwnerOnly();
        });
    context.onAuthed("POST", QStringLiteral("/v1/mentor-links/{id}/accept"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            if (!mentorOwner(user))
                return mentorOwnerOnly();
            // Accepting needs the same signed agreement as requesting, and it is checked before
            // the link. A bad agreement on an unknown id is thus answered with the agreement's
            // refusal.
            if (const auto refused = refusedAgreement(store, request.json().toObject()))
                return *refused;
            return moveMentorLink(store, mentorLinkParam(request), { QStringLiteral("pending_tenant") },
                { { "status", "active" }, { "status_label", QStringLiteral("Ativo") }, { "since", mentorNow() } },
                QStringLiteral("Vínculo ativo. A mentoria já vê os números combinados."));
        });
    context.onAuthed("POST", QStringLiteral("/v1/mentor-links/{id}/reject"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            if (!mentorOwner(user))
                return mentorOwnerOnly();
            // Refusing an invitation needs no terms and no face photo, so the body is not read.
            return moveMentorLink(store, mentorLinkParam(request), { QStringLiteral("pending_tenant") },
                { { "status", "rejected" }, { "status_label", QStringLiteral("Recusado") },
                    { "ended_at", mentorNow() } },
                QString());
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/mentor-links/{id}"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            if (!mentorOwner(user))
                return mentorOwnerOnly();
            // A link can be broken while active or while the mentor has yet to answer. An
            // invitation waiting for the clinic goes through reject instead, and a link already
            // rejected or revoked matches neither status, so its "ended_at" stays as first
            // written.
            QJsonObject changes { { "status", "revoked" }, { "status_label", QStringLiteral("Rompido") },
                { "ended_at", mentorNow() }, { "ended_by", "tenant" } };
            const QJsonValue reason = request.json().toObject().value(u"reason");
            // The reason is optional: with no body, or with a value that is not text, the link is
            // broken without one.
            if (reason.isString())
                changes.insert(QStringLiteral("reason"), reason);
            return moveMentorLink(store, mentorLinkParam(request),
                { QStringLiteral("active"), QStringLiteral("pending_mentor") }, changes,
                QStringLiteral("Vínculo rompido. A mentoria foi avisada."));
        });
}

} // namespace oravela::dev
