#pragma once

#include "collection_setup.h"
#include "fake_service.h"

namespace oravela::dev {

class DemoStore;
class DevContext;

// The generic routes of one manifest entry, each behind the session check:
//   list    GET    /v1/<path>       {list_key: the filtered, paged records} and list_extra
//   get     GET    /v1/<path>/{id}  {item_key: the record} or 404
//   create  POST   /v1/<path>       {item_key: the stored record}
//   update  PUT    /v1/<path>/{id}  {item_key: the changed record} or 404
//   delete  DELETE /v1/<path>/{id}  204 or 404
// A singleton entry answers get and update at the path itself, on the collection's first record.
class CollectionRoutes
{
public:
    CollectionRoutes(DemoStore& store, CollectionSetup setup);

    static void serve(DevContext& context, CollectionSetup setup);

    tests::FakeAnswer list(const tests::RecordedRequest& request) const;
    tests::FakeAnswer get(const tests::RecordedRequest& request) const;
    tests::FakeAnswer create(const tests::RecordedRequest& request) const;
    tests::FakeAnswer update(const tests::RecordedRequest& request) const;
    tests::FakeAnswer remove(const tests::RecordedRequest& request) const;
    tests::FakeAnswer getSingleton(const tests::RecordedRequest& request) const;
    tests::FakeAnswer updateSingleton(const tests::RecordedRequest& request) const;

private:
    tests::FakeAnswer item(const QJsonObject& record) const;
    QString singletonId() const;

    DemoStore& m_store;
    CollectionSetup m_setup;
};

} // namespace oravela::dev
