/*
 * Keeps the access profiles, which are named lists of permission keys held by members, and tells
 * each viewer which of them they may hand out. Creating and editing share one refusal check, which
 * compares the profile's keys with the viewer's own. An edit is carried to the members holding the
 * profile before the profile itself is saved. Holders are found by the profile id copied into each
 * member's record, and a profile that still has holders cannot be deleted. The helpers above the
 * unnamed namespace can be called from other route files, as the member routes do.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QSet>

namespace oravela::dev {

// A value that is not an array gives an empty list. Order and duplicates are kept, and the member
// routes use it for unit ids as well.
QStringList permissionKeyTexts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(DemoStore::idText(entry));
    return texts;
}

// The keys a stored list stands for, so a legacy ".write" reads as what it grants.
QSet<QString> expandedPermissionKeys(const QStringList& keys)
{
    QSet<QString> expanded;
    for (const QString& key : keys) {
        if (!key.endsWith(u".write")) {
            expanded.insert(key);
            continue;
        }
        // chopped(6) drops ".write", so "agenda.write" becomes "agenda.create", "agenda.update"
        // and "agenda.delete". The legacy key itself is not in the result.
        for (const char* action : { ".create", ".update", ".delete" })
            expanded.insert(key.chopped(6) + QLatin1String(action));
    }
    return expanded;
}

// The viewer's own list, when the viewer has one (owners and administrators hand out anything).
std::optional<QSet<QString>> grantablePermissionsOf(const QJsonObject& user)
{
    // None means no limit, while an empty set means nothing may be handed out. Callers must keep
    // the two apart.
    if (!user.value(u"permissions").isArray())
        return std::nullopt;
    const QStringList held = permissionKeyTexts(user.value(u"permissions"));
    return QSet<QString>(held.begin(), held.end());
}

namespace {

const QString profileCollection = QStringLiteral("access_profiles");
const QString profileMembers = QStringLiteral("members");

bool profileKeysGrantable(const QStringList& keys, const QJsonObject& user)
{
    const std::optional<QSet<QString>> grantable = grantablePermissionsOf(user);
    if (!grantable)
        return true;
    // A viewer holding "agenda.create" and "agenda.update" cannot hand out "agenda.write", because
    // it also stands for "agenda.delete". An empty list passes for any viewer.
    const QSet<QString> wanted = expandedPermissionKeys(keys);
    return std::all_of(
        wanted.begin(), wanted.end(), [&grantable](const QString& key) { return grantable->contains(key); });
}

// The mark depends on who is asking, so it is worked out for each answer on a copy and never
// stored.
QJsonObject profileForViewer(QJsonObject profile, const QJsonObject& user)
{
    profile.insert("assignable_by_me", profileKeysGrantable(permissionKeyTexts(profile.value(u"permissions")), user));
    return profile;
}

// A result is the answer to send back, and none means the request may go on. The name is checked
// first, so a blank one is reported even when the permissions would be refused too.
std::optional<FakeAnswer> refusedProfile(const QJsonObject& body, const QJsonObject& user)
{
    if (body.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do perfil."));
    if (!profileKeysGrantable(permissionKeyTexts(body.value(u"permissions")), user))
        return FakeAnswer::json(QJsonObject { { "message",
                                    QStringLiteral("Você não pode entregar permissões que o seu acesso não tem.") } },
            403);
    return std::nullopt;
}

// Only the fields named here reach the store. Those missing from the body become an empty list, an
// empty object or false, so an edit has to send the whole profile.
QJsonObject profileFields(const QJsonObject& body)
{
    QJsonObject fields { { "name", body.value(u"name").toString().trimmed() },
        { "permissions", body.value(u"permissions").toArray() },
        { "permissions_meta", body.value(u"permissions_meta").toObject() },
        { "all_units", body.value(u"all_units").toBool() } };
    // The layout is the exception: when it is not sent, an edit keeps the stored one.
    if (body.contains(u"dashboard_layout"))
        fields.insert("dashboard_layout", body.value(u"dashboard_layout"));
    return fields;
}

QJsonArray profileHolders(const DemoStore& store, const QString& profileId)
{
    QJsonArray holders;
    for (const QJsonValue& value : store.all(profileMembers)) {
        const QJsonObject member = value.toObject();
        // A member without a profile gives an empty object here and so never matches an existing
        // id.
        if (DemoStore::idText(member.value(u"access_profile").toObject().value(u"id")) == profileId)
            holders.append(member);
    }
    return holders;
}

// Members with permissions of their own keep them, unless the change is taken to them too: then what was
// added is added to theirs and what was removed is removed.
FakeAnswer updateProfile(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const std::optional<QJsonObject> stored = store.find(profileCollection, id);
    if (!stored)
        return DevContext::notFound();
    const QJsonObject body = request.json().toObject();
    if (const std::optional<FakeAnswer> refusal = refusedProfile(body, user))
        return *refusal;
    // Both lists are compared in expanded form, so replacing "agenda.write" by the three keys it
    // stands for counts as no change.
    const QSet<QString> before = expandedPermissionKeys(permissionKeyTexts(stored->value(u"permissions")));
    const QSet<QString> after = expandedPermissionKeys(permissionKeyTexts(body.value(u"permissions")));
    const bool everyone = body.value(u"apply_to_customized").toBool();
    QJsonArray applied;
    QJsonArray customized;
    for (const QJsonValue& value : profileHolders(store, id)) {
        QJsonObject member = value.toObject();
        const QString memberId = DemoStore::idText(member.value(u"id"));
        // Each holder is updated even when the permissions stay the same, because the member's
        // record carries a copy of the profile's name.
        QJsonObject changes { { "access_profile", QJsonObject { { "id", id }, { "name", body.value(u"name") } } } };
        const QStringList ownList = permissionKeyTexts(member.value(u"permissions"));
        // A member without permissions of their own has no list to adjust and is named in neither
        // answer list.
        if (!ownList.isEmpty() && before != after) {
            if (everyone) {
                QSet<QString> own(ownList.begin(), ownList.end());
                // If the profile goes from {a.view, a.create} to {a.view, a.delete}, a member with
                // {a.view, a.create, b.view} ends with {a.view, a.delete, b.view}. The key b.view
                // was never part of the change and stays.
                own.unite(after - before);
                own.subtract(before - after);
                changes.insert("permissions", QJsonArray::fromStringList(QStringList(own.begin(), own.end())));
                applied.append(member.value(u"name"));
            } else {
                // Nothing is changed in this member's permissions; the name only tells the client
                // who was left out.
                customized.append(member.value(u"name"));
            }
        }
        store.update(profileMembers, memberId, changes);
    }
    // The answer shows the profile as saved, with the viewer's mark worked out anew from the new
    // permissions.
    const QJsonObject profile = store.update(profileCollection, id, profileFields(body)).value_or(*stored);
    return FakeAnswer::json(QJsonObject { { "profile", profileForViewer(profile, user) },
        { "applied_members", applied }, { "customized_members", customized } });
}

} // namespace

void registerAccessProfileRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/access/profiles", [&store](const RecordedRequest&, const QJsonObject& user) {
        QJsonArray profiles;
        for (const QJsonValue& value : store.all(profileCollection))
            profiles.append(profileForViewer(value.toObject(), user));
        return FakeAnswer::json(QJsonObject { { "profiles", profiles } });
    });
    context.onAuthed("POST", "/v1/access/profiles", [&store](const RecordedRequest& request, const QJsonObject& user) {
        const QJsonObject body = request.json().toObject();
        if (const std::optional<FakeAnswer> refusal = refusedProfile(body, user))
            return *refusal;
        // The fields hold no id, so the profile in the answer is the one create() returns, not the
        // body that was sent.
        const QJsonObject profile = store.create(profileCollection, profileFields(body));
        return FakeAnswer::json(QJsonObject { { "profile", profileForViewer(profile, user) } });
    });
    context.onAuthed(
        "PUT", "/v1/access/profiles/{id}", [&store](const RecordedRequest& request, const QJsonObject& user) {
            return updateProfile(store, request, user);
        });
    context.onAuthed(
        "DELETE", "/v1/access/profiles/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
            const QString id = request.params.value(QStringLiteral("id"));
            if (!store.find(profileCollection, id))
                return DevContext::notFound();
            // Deleting a profile in use would leave its members pointing at an id that no longer
            // exists.
            if (!profileHolders(store, id).isEmpty())
                return DevContext::unprocessable(
                    QStringLiteral("Este perfil ainda tem membros. Reatribua-os a outro perfil antes de excluir."));
            store.remove(profileCollection, id);
            return FakeAnswer::empty(204);
        });
    context.onAuthed(
        "GET", "/v1/access/permissions-catalog", [&store](const RecordedRequest&, const QJsonObject& user) {
            const auto switches = store.find(QStringLiteral("demo_switches"), QStringLiteral("permissions_catalog"));
            // This switch makes the read fail with 503 on purpose, so that a client's error
            // handling can be tried.
            if (switches && switches->value(u"fail_reads").toBool())
                return FakeAnswer::json(QJsonObject { { "message", "Catálogo indisponível no momento." } }, 503);
            // Without a stored catalog the answer still goes out, holding only the grantable
            // permissions.
            QJsonObject catalog
                = store.find(QStringLiteral("permissions_catalog"), QStringLiteral("catalog")).value_or(QJsonObject());
            catalog.remove(QStringLiteral("id"));
            const std::optional<QSet<QString>> grantable = grantablePermissionsOf(user);
            QStringList keys = grantable ? QStringList(grantable->begin(), grantable->end()) : QStringList();
            // A QSet has no fixed order, so sorting makes the same permissions come out the same
            // way in each answer.
            keys.sort();
            catalog.insert("grantable_permissions", QJsonArray::fromStringList(keys));
            return FakeAnswer::json(catalog);
        });
}

} // namespace oravela::dev
