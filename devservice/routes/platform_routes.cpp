/*
 * Answers the requests that the app's shell makes on any screen: notifications and their
 * preferences, heartbeat and surveys, search, stored files and editor drafts. The last function
 * loads the area and lets each group register its handlers, which later run per request and share
 * the context's store. Survey marks go to context.kept() instead. Handlers added through onAuthed
 * receive the user's record; the demo notification and storage routes sit directly on the server
 * and receive none. A presigned upload runs in order: ask for the address, PUT the bytes, then
 * complete, which refuses a file without bytes.
 */
#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

namespace {

QString platformIdParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer noContent() { return FakeAnswer::empty(204); }

// The text form of the id, used as record id for preferences and as key in the survey marks.
QString userIdText(const QJsonObject& user) { return DemoStore::idText(user.value(u"id")); }

// A notification without "user_id" is for everybody in the clinic.
bool notificationIsFor(const QJsonObject& notification, const QJsonObject& user)
{
    const QJsonValue target = notification.value(u"user_id");
    // Only a missing key means everybody. A `user_id` of null is not undefined: it reads as 0 and
    // so matches no user with another id.
    return target.isUndefined() || target.toInteger() == user.value(u"id").toInteger();
}

void registerNotifications(DevContext& context)
{
    DemoStore& store = context.store();

    context.onAuthed(
        "GET", QStringLiteral("/v1/notifications"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonArray all = store.all(QStringLiteral("notifications"));
            // A missing or non-numeric limit becomes 0, which means no limit.
            const int limit = request.queryValue(QStringLiteral("limit")).toInt();
            QJsonArray newestFirst;
            int unread = 0;
            // The store's list is walked from its end, so the records added last come first in the
            // answer.
            for (qsizetype i = all.size() - 1; i >= 0; --i) {
                const QJsonObject notification = all.at(i).toObject();
                if (!notificationIsFor(notification, user))
                    continue;
                // Counted before the limit applies: with 12 unread and a limit of 5, the answer
                // lists 5 and says 12. Only an explicit null is unread; a record without `read_at`
                // counts as read, which is why new notifications are created with null.
                if (notification.value(u"read_at").isNull())
                    ++unread;
                // The loop goes on after the list is full, because the unread count needs the
                // remaining records.
                if (limit <= 0 || newestFirst.size() < limit)
                    newestFirst.append(notification);
            }
            return FakeAnswer::json(QJsonObject { { "notifications", newestFirst }, { "unread_count", unread } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/notifications/read-all"), [&store](const RecordedRequest&, const QJsonObject&) {
            for (const QJsonValue& notification : store.all(QStringLiteral("notifications"))) {
                // Skipping those already read keeps the time at which they were first read.
                if (notification.toObject().value(u"read_at").isNull()) {
                    store.update(QStringLiteral("notifications"),
                        QString::number(notification.toObject().value(u"id").toInteger()),
                        QJsonObject { { "read_at", store.clock().nowText() } });
                }
            }
            return noContent();
        });
    context.onAuthed("POST", QStringLiteral("/v1/notifications/attention"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            // The id must be a JSON number, since notificationIsFor compares integers: the text
            // "7" would read as 0 and the notification would miss its target.
            if (!body.value(u"user_id").isDouble())
                return DevContext::unprocessable(QStringLiteral("Informe o destinatário."));
            // Created for the target alone; the store's change reaches every open socket.
            QJsonObject notification { { "type", "attention" }, { "user_id", body.value(u"user_id") },
                { "title", QString(user.value(u"name").toString() + QStringLiteral(" chamou sua atenção")) },
                { "read_at", QJsonValue::Null } };
            const QString message = body.value(u"message").toString().trimmed();
            // A message of blanks only is dropped, so the notification has no `body` key instead
            // of an empty one.
            if (!message.isEmpty())
                notification.insert(QStringLiteral("body"), message);
            store.create(QStringLiteral("notifications"), notification);
            return noContent();
        });
    context.onAuthed("POST", QStringLiteral("/v1/notifications/{id}/read"),
        [&store](const RecordedRequest& request, const QJsonObject&) {
            // The update also serves as the existence check. Marking a notification that is
            // already read replaces its time with the present one.
            const auto updated = store.update(QStringLiteral("notifications"), platformIdParam(request),
                QJsonObject { { "read_at", store.clock().nowText() } });
            return updated ? noContent() : DevContext::notFound();
        });
    // Outside the API, for whoever runs the demo: a new unread notification, as the service would create
    // one (the body may give "title", "body", "type", "link").
    context.server().on("POST", QStringLiteral("/dev/notifications"), [&store](const RecordedRequest& request) {
        const QJsonObject given = request.json().toObject();
        // Defaults stand in for fields that are missing or not text; an empty text is kept as
        // given. No `user_id` is set, so everybody sees the notification.
        QJsonObject notification { { "type", given.value(u"type").toString(QStringLiteral("demo")) },
            { "title", given.value(u"title").toString(QStringLiteral("Nova notificação de demonstração")) },
            { "body", given.value(u"body").toString() }, { "read_at", QJsonValue::Null } };
        if (given.value(u"link").isString())
            notification.insert(QStringLiteral("link"), given.value(u"link"));
        return FakeAnswer::json(store.create(QStringLiteral("notifications"), notification), 201);
    });
}

// Each user's own categories (a user without a record receives them all) and the clinic's, which owners and
// administrators manage.
void registerNotificationPreferences(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/notification-preferences"),
        [&store](const RecordedRequest&, const QJsonObject& user) {
            // No record gives an empty map in `mine`, which stands for every category being on.
            const auto own = store.find(QStringLiteral("notification_preferences"), userIdText(user));
            const QJsonObject organization
                = store.find(QStringLiteral("organization"), QStringLiteral("1")).value_or(QJsonObject());
            const QString role = user.value(u"role").toString();
            return FakeAnswer::json(QJsonObject { { "mine", own ? own->value(u"prefs") : QJsonValue(QJsonObject()) },
                { "tenant", organization.value(u"settings").toObject().value(u"notifications") },
                { "can_manage_tenant", role == u"owner" || role == u"admin" } });
        });
    context.onAuthed("PUT", QStringLiteral("/v1/notification-preferences"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonValue prefs = request.json().toObject().value(u"prefs");
            const QJsonObject map = prefs.toObject();
            // True for an empty map as well, so {} is a valid choice. Something that is not an
            // object also turns into an empty map, which is why isObject is tested separately
            // below.
            const bool booleans = std::all_of(map.begin(), map.end(), [](const QJsonValue& on) { return on.isBool(); });
            if (!prefs.isObject() || !booleans)
                return DevContext::unprocessable(QStringLiteral("Preferências inválidas."));
            // Removing and creating replaces the whole map, so a category left out of the new one
            // does not linger; the first save takes the same path.
            store.remove(QStringLiteral("notification_preferences"), userIdText(user));
            store.create(QStringLiteral("notification_preferences"),
                QJsonObject { { "id", user.value(u"id") }, { "prefs", prefs } });
            return FakeAnswer::json(QJsonObject { { "prefs", prefs } });
        });
}

// What each user did with each survey, kept beyond a restart of the service:
// {user id: {survey id: {"answered_at": instant} or {"snoozed_until": instant}}}.
const QString surveyMarksKey = QStringLiteral("in_app_surveys");
// A survey put off comes back a week later.
constexpr int surveySnoozeDays = 7;

bool surveyPendingFor(const QJsonObject& mark, const QDateTime& now)
{
    // An answer is final and outranks any date in the mark.
    if (mark.contains(u"answered_at"))
        return false;
    // A survey without a mark gives an empty text and so an invalid date, which counts as pending.
    // One that was put off is due again at the very instant stored, not just after it.
    const QDateTime until = QDateTime::fromString(mark.value(u"snoozed_until").toString(), Qt::ISODate);
    return !until.isValid() || until <= now;
}

// Offers one survey at a time: the first in the store's order that this user has neither answered
// nor put off. When none is left, `data` is null and the status is still a success.
FakeAnswer pendingSurvey(DevContext& context, const QJsonObject& user)
{
    const QJsonObject marks = context.kept().object(surveyMarksKey).value(userIdText(user)).toObject();
    const QDateTime now = context.clock().now();
    for (const QJsonValue& value : context.store().all(QStringLiteral("in_app_surveys"))) {
        const QJsonObject survey = value.toObject();
        if (surveyPendingFor(marks.value(DemoStore::idText(survey.value(u"id"))).toObject(), now))
            return FakeAnswer::json(QJsonObject { { "data", survey } });
    }
    return FakeAnswer::json(QJsonObject { { "data", QJsonValue::Null } });
}

// Answered or put off by this user only: the others are still asked.
FakeAnswer markSurvey(DevContext& context, const RecordedRequest& request, const QJsonObject& user, bool answered)
{
    const QString id = platformIdParam(request);
    // Checked against the store first, so marks are not kept for surveys that do not exist.
    if (!context.store().find(QStringLiteral("in_app_surveys"), id))
        return DevContext::notFound();
    const QDateTime now = context.clock().now();
    // Put off on 1 March at 10:00, the survey is asked again from 8 March at 10:00.
    const QJsonObject mark = answered
        ? QJsonObject { { "answered_at", now.toString(Qt::ISODate) } }
        : QJsonObject { { "snoozed_until", now.addDays(surveySnoozeDays).toString(Qt::ISODate) } };
    // The marks of all users are one object: it is read, this user's part is changed, and the
    // whole is written back. Writing only `mine` would lose what the others did.
    QJsonObject all = context.kept().object(surveyMarksKey);
    QJsonObject mine = all.value(userIdText(user)).toObject();
    // A late snooze or a second answer leaves the first answer in place, while a snooze may be
    // replaced by either. The client gets the same 204 in each case.
    if (!mine.value(id).toObject().contains(u"answered_at"))
        mine.insert(id, mark);
    all.insert(userIdText(user), mine);
    context.kept().setObject(surveyMarksKey, all);
    return noContent();
}

void registerShellSignals(DevContext& context)
{
    context.onAuthed(
        "POST", QStringLiteral("/v1/presence/heartbeat"), [](const RecordedRequest& request, const QJsonObject&) {
            // The heartbeat is only checked for a `form_factor` and acknowledged; nothing is
            // stored.
            const QString formFactor = request.json().toObject().value(u"form_factor").toString();
            return formFactor.isEmpty() ? DevContext::unprocessable(QStringLiteral("form_factor é obrigatório."))
                                        : noContent();
        });
    context.onAuthed("GET", QStringLiteral("/v1/in-app-survey"),
        [&context](const RecordedRequest&, const QJsonObject& user) { return pendingSurvey(context, user); });
    // Registers the snooze and the answer route with one handler. `answered` is captured by value
    // because the loop variable is gone when a request comes in.
    for (const bool answered : { false, true }) {
        context.onAuthed("POST",
            QStringLiteral("/v1/in-app-survey/{id}/")
                + (answered ? QStringLiteral("answer") : QStringLiteral("snooze")),
            [&context, answered](const RecordedRequest& request, const QJsonObject& user) {
                return markSurvey(context, request, user, answered);
            });
    }
    context.onAuthed("GET", QStringLiteral("/v1/app-review/signals"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "patient_confirmations", 3 } });
    });
}

// One result group of the palette: records whose "full_name", "name" or "title" holds the query, accents
// and case aside.
QJsonObject searchGroup(
    const DemoStore& store, const QString& collection, const QString& type, const QString& label, const QString& query)
{
    QJsonArray items;
    for (const QJsonValue& value : store.all(collection)) {
        const QJsonObject record = value.toObject();
        // Each toString falls back on the next field when its own is not text: `full_name`, then
        // `name`, then `title`. A record with none of them has an empty title and matches no
        // query.
        const QString title
            = record.value(u"full_name").toString(record.value(u"name").toString(record.value(u"title").toString()));
        if (!foldedText(title).contains(foldedText(query)))
            continue;
        // The subtitle is the phone, or the e-mail when the phone is not text. A record counts as
        // active unless `is_active`, or `active` where that is missing, says false.
        items.append(QJsonObject { { "id", record.value(u"id") }, { "title", title },
            { "subtitle", record.value(u"phone").toString(record.value(u"email").toString()) },
            { "active", record.value(u"is_active").toBool(record.value(u"active").toBool(true)) } });
        // The first five matches in the store's order; they are not ranked.
        if (items.size() == 5)
            break;
    }
    return QJsonObject { { "type", type }, { "label", label }, { "items", items } };
}

void registerSearch(DevContext& context)
{
    const DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/search"), [&store](const RecordedRequest& request, const QJsonObject&) {
        const QString query = request.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray groups;
        // Counted after trimming, so " a " is one character and gives an empty list of groups and
        // not an error.
        if (query.size() >= 2) {
            for (const QJsonObject& group : { searchGroup(store, "patients", "patient", "Pacientes", query),
                     searchGroup(store, "procedures", "procedure", "Procedimentos", query),
                     searchGroup(store, "users", "staff", "Equipe", query) }) {
                // A group without matches is left out, so the palette shows no empty heading.
                if (!group.value(u"items").toArray().isEmpty())
                    groups.append(group);
            }
        }
        return FakeAnswer::json(QJsonObject { { "groups", groups } });
    });
}

// Stored files: a presigned upload to the service's own storage address, uploads through the service, and
// download addresses. The bytes live in memory, as base64.
void registerFiles(DevContext& context)
{
    DemoStore& store = context.store();
    FakeService& server = context.server();
    // The origin is asked for at each call and not at registration. The explicit return type makes
    // a real QString even where Qt's string builder is on; the builder would refer to temporaries
    // already gone.
    const auto storageUrl = [&server](const QString& key) -> QString {
        return server.origin().toString() + QStringLiteral("/dev-storage/") + key;
    };
    // Two separate random ids: `id` names the file in the API, `storage_key` only in its storage
    // address.
    const auto createFile = [&store](const QJsonObject& fields) {
        QJsonObject file = fields;
        file.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        file.insert(QStringLiteral("storage_key"), QUuid::createUuid().toString(QUuid::Id128));
        return store.create(QStringLiteral("stored_files"), file);
    };
    // Applied to each file record that is sent out. It works on a copy, so the stored record keeps
    // its bytes and key; without it, answers would carry the whole file as base64.
    const auto publicFile = [](QJsonObject file) {
        file.remove(QStringLiteral("bytes"));
        file.remove(QStringLiteral("storage_key"));
        return file;
    };

    // "enabled" of the "storage" record of files_demo_switches turns uploads off, for the screens that fall
    // back on addresses.
    context.onAuthed("GET", QStringLiteral("/v1/files/config"), [&store](const RecordedRequest&, const QJsonObject&) {
        const auto storage = store.find(QStringLiteral("files_demo_switches"), QStringLiteral("storage"));
        // Uploads are on unless the record says otherwise: a missing record or a missing `enabled`
        // both read as true.
        const bool enabled = !storage || storage->value(u"enabled").toBool(true);
        return FakeAnswer::json(QJsonObject { { "enabled", enabled }, { "max_size_bytes", 50 * 1024 * 1024 } });
    });
    context.onAuthed("POST", QStringLiteral("/v1/files/upload-url"),
        [&store, createFile, storageUrl, publicFile](const RecordedRequest& request, const QJsonObject&) {
            const QJsonObject body = request.json().toObject();
            if (refuseSupportCaptureUpload(store, body))
                return DevContext::unprocessable(QStringLiteral("O armazenamento recusou o print."));
            if (body.value(u"original_name").toString().isEmpty() || body.value(u"mime_type").toString().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Arquivo inválido."));
            // Only a description so far: the size is the one the client declared, and the record
            // has no `bytes` until the PUT arrives.
            const QJsonObject file = createFile(QJsonObject { { "original_name", body.value(u"original_name") },
                { "mime_type", body.value(u"mime_type") }, { "resource_type", body.value(u"resource_type") },
                { "resource_id", body.value(u"resource_id") }, { "size_bytes", body.value(u"size_bytes") },
                { "status", "pending" } });
            return FakeAnswer::json(QJsonObject { { "upload_url", storageUrl(file.value(u"storage_key").toString()) },
                { "headers",
                    QJsonObject { { QStringLiteral("x-dev-storage"), QJsonArray { QStringLiteral("demo") } } } },
                { "file", publicFile(file) } });
        });
    // Registered on the server itself, so no session is needed; the random key in the address is
    // what finds the file.
    server.on("PUT", QStringLiteral("/dev-storage/{key}"), [&store](const RecordedRequest& request) {
        for (const QJsonValue& value : store.all(QStringLiteral("stored_files"))) {
            const QJsonObject file = value.toObject();
            // The key is a plain field and not the record's id, so the files are searched one by
            // one.
            if (file.value(u"storage_key").toString() != request.params.value(QStringLiteral("key")))
                continue;
            // A repeated PUT replaces the bytes. The status stays as it was until the complete
            // route sets it.
            store.update(QStringLiteral("stored_files"), file.value(u"id").toString(),
                QJsonObject { { "bytes", QString::fromLatin1(request.body.toBase64()) } });
            return FakeAnswer::empty(200);
        }
        return FakeAnswer::text("NoSuchUpload", 404, "application/xml");
    });
    server.on("GET", QStringLiteral("/dev-storage/{key}"), [&store](const RecordedRequest& request) {
        for (const QJsonValue& value : store.all(QStringLiteral("stored_files"))) {
            const QJsonObject file = value.toObject();
            if (file.value(u"storage_key").toString() == request.params.value(QStringLiteral("key"))) {
                return FakeAnswer::text(QByteArray::fromBase64(file.value(u"bytes").toString().toLatin1()), 200,
                    file.value(u"mime_type").toString().toUtf8());
            }
        }
        return FakeAnswer::text("NoSuchKey", 404, "application/xml");
    });
    context.onAuthed("POST", QStringLiteral("/v1/files/{id}/complete"),
        [&store, publicFile](const RecordedRequest& request, const QJsonObject&) {
            const auto file = store.find(QStringLiteral("stored_files"), platformIdParam(request));
            if (!file)
                return DevContext::notFound();
            // Tests for the key and not for its length, so an uploaded file of zero bytes can be
            // completed.
            if (!file->contains(u"bytes"))
                return DevContext::unprocessable(QStringLiteral("O arquivo ainda não foi enviado."));
            // The result can be used directly because the file was found just above.
            const auto ready = store.update(
                QStringLiteral("stored_files"), platformIdParam(request), QJsonObject { { "status", "ready" } });
            return FakeAnswer::json(QJsonObject { { "file", publicFile(*ready) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/files/upload"),
        [createFile, publicFile](const RecordedRequest& request, const QJsonObject&) {
            // Ready from the start: bytes and description come in one request, so there is no
            // pending step to complete.
            QJsonObject fields { { "status", "ready" } };
            for (const tests::RecordedPart& part : request.parts) {
                // Type and size are taken from the part received, not from separate fields. With
                // several `file` parts the last one wins, as each insert replaces the one before.
                if (part.name == u"file") {
                    fields.insert(QStringLiteral("original_name"), part.fileName);
                    fields.insert(QStringLiteral("mime_type"), QString::fromUtf8(part.contentType));
                    fields.insert(QStringLiteral("size_bytes"), part.body.size());
                    fields.insert(QStringLiteral("bytes"), QString::fromLatin1(part.body.toBase64()));
                } else if (part.name == u"resource_type") {
                    fields.insert(QStringLiteral("resource_type"), QString::fromUtf8(part.body));
                }
            }
            // Refuses a request without a `file` part; an empty file still sets `bytes` and is
            // accepted.
            if (!fields.contains(u"bytes"))
                return DevContext::unprocessable(QStringLiteral("Envie um arquivo."));
            return FakeAnswer::json(QJsonObject { { "file", publicFile(createFile(fields)) } }, 201);
        });
    context.onAuthed("GET", QStringLiteral("/v1/files/{id}/download-url"),
        [&store, storageUrl](const RecordedRequest& request, const QJsonObject&) {
            const auto file = store.find(QStringLiteral("stored_files"), platformIdParam(request));
            if (!file)
                return DevContext::notFound();
            return FakeAnswer::json(
                QJsonObject { { "download_url", storageUrl(file->value(u"storage_key").toString()) },
                    { "is_light", QJsonValue(false) }, { "original_name", file->value(u"original_name") } });
        });
}

// Drafts are kept per user, clinic, context and scope (a draft is its writer's only); dismissing hides the notice
// but keeps the draft.
void registerEditorDrafts(DevContext& context)
{
    DemoStore& store = context.store();
    const auto findDraft = [&store](const QJsonObject& user, const QString& draftContext,
                               const QString& scope) -> std::optional<QJsonObject> {
        for (const QJsonValue& value : store.all(QStringLiteral("editor_drafts"))) {
            const QJsonObject draft = value.toObject();
            // All four must match, so the same user has separate drafts in two clinics. Changing
            // the current clinic changes which draft is found.
            if (draft.value(u"context").toString() == draftContext && draft.value(u"scope").toString() == scope
                && draft.value(u"user_id") == user.value(u"id")
                && draft.value(u"tenant_id") == user.value(u"current_tenant_id"))
                return draft;
        }
        return std::nullopt;
    };
    // Draft ids are stored as numbers, while the store's update and remove take text.
    const auto idOf = [](const QJsonObject& draft) { return QString::number(draft.value(u"id").toInteger()); };

    context.onAuthed("GET", QStringLiteral("/v1/editor-drafts"),
        [findDraft](const RecordedRequest& request, const QJsonObject& user) {
            const auto draft = findDraft(
                user, request.queryValue(QStringLiteral("context")), request.queryValue(QStringLiteral("scope")));
            // Having no draft is a normal answer with null and not a 404. A dismissed draft is
            // still returned, with its `dismissed_at` for the client to judge.
            return FakeAnswer::json(
                QJsonObject { { "draft", draft ? QJsonValue(*draft) : QJsonValue(QJsonValue::Null) } });
        });
    context.onAuthed("PUT", QStringLiteral("/v1/editor-drafts"),
        [&store, findDraft, idOf](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            const QString draftContext = body.value(u"context").toString();
            const QString scope = body.value(u"scope").toString();
            // Context and scope may not be empty, because they identify the draft; the payload may
            // be an empty object but must be an object.
            if (draftContext.isEmpty() || scope.isEmpty() || !body.value(u"payload").isObject())
                return DevContext::unprocessable(QStringLiteral("Rascunho inválido."));
            // Clearing `dismissed_at` means that saving a dismissed draft again brings its notice
            // back.
            const QJsonObject changes { { "payload", body.value(u"payload") }, { "dismissed_at", QJsonValue::Null } };
            // Updating the one found keeps a single draft for each user, clinic, context and
            // scope, however often the editor saves.
            if (const auto existing = findDraft(user, draftContext, scope))
                store.update(QStringLiteral("editor_drafts"), idOf(*existing), changes);
            else
                store.create(QStringLiteral("editor_drafts"),
                    QJsonObject { { "context", draftContext }, { "scope", scope }, { "user_id", user.value(u"id") },
                        { "tenant_id", user.value(u"current_tenant_id") }, { "payload", body.value(u"payload") } });
            return noContent();
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/editor-drafts"),
        [&store, findDraft, idOf](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            // Deleting a draft that is not there also answers 204, so the client may repeat the
            // call or send it without checking first.
            if (const auto existing
                = findDraft(user, body.value(u"context").toString(), body.value(u"scope").toString()))
                store.remove(QStringLiteral("editor_drafts"), idOf(*existing));
            return noContent();
        });
    context.onAuthed("POST", QStringLiteral("/v1/editor-drafts/dismiss"),
        [&store, findDraft, idOf](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            const auto existing = findDraft(user, body.value(u"context").toString(), body.value(u"scope").toString());
            // Unlike the deletion, dismissing needs a draft to mark, so a missing one is reported.
            if (!existing)
                return DevContext::notFound();
            store.update(QStringLiteral("editor_drafts"), idOf(*existing),
                QJsonObject { { "dismissed_at", store.clock().nowText() } });
            return noContent();
        });
}

} // namespace

void registerPlatformRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("platform"));
    registerNotifications(context);
    registerNotificationPreferences(context);
    registerShellSignals(context);
    registerSearch(context);
    registerFiles(context);
    registerEditorDrafts(context);
}

} // namespace oravela::dev
