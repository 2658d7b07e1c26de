/*
 * Keeps keys in a hash and finishes each call without suspending, counting it and failing on
 * demand through public fields that a test sets and reads.
 */
#include "core/api/secure_store.h"

namespace oravela {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    // Counted before the failure check, so a read that throws is counted too.
    ++reads;
    if (failReads)
        throw SecureStoreError("read failed");
    const auto it = values.constFind(key);
    co_return it == values.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value)
{
    ++writes;
    if (failWrites)
        throw SecureStoreError("write failed");
    values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key)
{
    ++removals;
    if (failWrites)
        throw SecureStoreError("delete failed");
    values.remove(key);
    co_return;
}

} // namespace oravela
