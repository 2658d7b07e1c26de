/*
 * Serves a manifest entry's records over HTTP-style routes backed by the demo store. Registration
 * picks the routes the entry allows and binds each to a handler on one shared, constant object.
 * Reads fetch from the store, may be refused by a switch on the record, and are then filtered,
 * paged or wrapped; writes go to the store first and answer with what it returns. Handlers keep no
 * state between requests, so the store is the only thing they change.
 */
#include "collection_routes.h"

#include "dev_context.h"

#include <memory>
#include <tuple>

namespace oravela::dev {

namespace {

using Handler = tests::FakeAnswer (CollectionRoutes::*)(const tests::RecordedRequest&) const;

QString idParam(const tests::RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// A record with this switch on makes its reads fail, for trying the screens that must then offer no save.
const QString failReadsKey = QStringLiteral("demo_fail_reads");

bool failsReads(const QJsonObject& record) { return record.value(failReadsKey).toBool(); }

tests::FakeAnswer unreadable()
{
    return tests::FakeAnswer::json(
        QJsonObject { { "message", "Leitura indisponível no serviço de demonstração." } }, 503);
}

// The switch is the demo's, not part of the record the screens read.
QJsonArray withoutSwitch(const QJsonArray& records)
{
    QJsonArray shown;
    for (const QJsonValue& value : records) {
        QJsonObject record = value.toObject();
        record.remove(failReadsKey);
        shown.append(record);
    }
    return shown;
}

} // namespace

// The store is held by reference and must outlive every handler that shares this object.
CollectionRoutes::CollectionRoutes(DemoStore& store, CollectionSetup setup)
    : m_store(store)
    , m_setup(std::move(setup))
{
}

void CollectionRoutes::serve(DevContext& context, CollectionSetup setup)
{
    const QString base = QStringLiteral("/v1/") + setup.path;
    // Each registered handler holds a copy of this pointer, which keeps the object alive after
    // serve returns. The setup is copied, not moved, because it is still read below.
    const auto routes = std::make_shared<const CollectionRoutes>(context.store(), setup);
    // The outer lambda may capture by reference as it runs only within serve; the inner one runs
    // later and so captures by value.
    const auto on = [&context, &routes](const QByteArray& method, const QString& pattern, Handler handler) {
        context.onAuthed(method, pattern,
            [routes, handler](const tests::RecordedRequest& r, const QJsonObject&) { return (*routes.*handler)(r); });
    };
    if (setup.singleton) {
        if (setup.serves(QStringLiteral("get")))
            on("GET", base, &CollectionRoutes::getSingleton);
        if (setup.serves(QStringLiteral("update")))
            on("PUT", base, &CollectionRoutes::updateSingleton);
        // A singleton has no item routes, so "list", "create" or "delete" among its operations
        // registers nothing.
        return;
    }
    const QString item = base + QStringLiteral("/{id}");
    const std::tuple<const char*, const char*, QString, Handler> operations[] = {
        { "list", "GET", base, &CollectionRoutes::list },
        { "get", "GET", item, &CollectionRoutes::get },
        { "create", "POST", base, &CollectionRoutes::create },
        { "update", "PUT", item, &CollectionRoutes::update },
        { "delete", "DELETE", item, &CollectionRoutes::remove },
    };
    for (const auto& [operation, method, pattern, handler] : operations) {
        if (setup.serves(QLatin1String(operation)))
            on(method, pattern, handler);
    }
}

tests::FakeAnswer CollectionRoutes::list(const tests::RecordedRequest& request) const
{
    const QJsonArray all = m_store.all(m_setup.collection);
    bool switched = false;
    for (const QJsonValue& record : all) {
        // Checked before filtering: one switched-on record fails the whole list, even when the
        // request's filters would have left it out.
        if (failsReads(record.toObject()))
            return unreadable();
        // Looks for the key, not its value, because a switch set to false must be removed from the
        // answer too.
        switched = switched || record.toObject().contains(failReadsKey);
    }
    const QJsonArray filtered = m_setup.filter.kept(all, request);
    const QJsonArray kept = switched ? withoutSwitch(filtered) : filtered;
    // Paging comes after filtering, so it works on the kept records and not on the whole
    // collection.
    QJsonObject body = m_setup.paging.answer(m_setup.listKey, kept, request);
    // Inserted last, so an extra with the same name as a key already in the body replaces it.
    for (auto it = m_setup.listExtra.begin(); it != m_setup.listExtra.end(); ++it)
        body.insert(it.key(), it.value());
    return tests::FakeAnswer::json(body);
}

tests::FakeAnswer CollectionRoutes::get(const tests::RecordedRequest& request) const
{
    const auto record = m_store.find(m_setup.collection, idParam(request));
    if (record && failsReads(*record))
        return unreadable();
    return record ? item(*record) : DevContext::notFound();
}

tests::FakeAnswer CollectionRoutes::create(const tests::RecordedRequest& request) const
{
    return item(m_store.create(m_setup.collection, request.json().toObject()));
}

tests::FakeAnswer CollectionRoutes::update(const tests::RecordedRequest& request) const
{
    // Writes do not consult the switch, so a record whose reads fail can still be updated.
    const auto record = m_store.update(m_setup.collection, idParam(request), request.json().toObject());
    return record ? item(*record) : DevContext::notFound();
}

tests::FakeAnswer CollectionRoutes::remove(const tests::RecordedRequest& request) const
{
    return m_store.remove(m_setup.collection, idParam(request)) ? tests::FakeAnswer::empty(204)
                                                                : DevContext::notFound();
}

tests::FakeAnswer CollectionRoutes::getSingleton(const tests::RecordedRequest&) const
{
    // When no record is found the answer is an empty object, not a 404, unlike get.
    const QJsonObject record = m_store.find(m_setup.collection, singletonId()).value_or(QJsonObject {});
    return failsReads(record) ? unreadable() : item(record);
}

tests::FakeAnswer CollectionRoutes::updateSingleton(const tests::RecordedRequest& request) const
{
    return item(m_store.update(m_setup.collection, singletonId(), request.json().toObject()).value_or(QJsonObject {}));
}

tests::FakeAnswer CollectionRoutes::item(const QJsonObject& stored) const
{
    QJsonObject record = stored;
    record.remove(failReadsKey);
    // Without an item key the record is the whole body; with the key "room" it becomes {"room":
    // {...}}.
    if (m_setup.itemKey.isEmpty())
        return tests::FakeAnswer::json(record);
    return tests::FakeAnswer::json(QJsonObject { { m_setup.itemKey, record } });
}

QString CollectionRoutes::singletonId() const
{
    // The first record stands for the singleton, so the collection's order matters; an empty
    // collection gives an empty id.
    const QJsonArray records = m_store.all(m_setup.collection);
    return records.isEmpty() ? QString() : DemoStore::idText(records.first().toObject().value(u"id"));
}

} // namespace oravela::dev
