#pragma once

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace oravela {

// The platform's secure key storage. Reads answer nullopt for a missing key; every operation throws
// SecureStoreError when the platform fails.
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
    // False when the keys last only as long as the program runs (a machine without a keychain).
    virtual bool keepsKeysBetweenRuns() const { return true; }
};

class SecureStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An in-memory store for tests; it counts platform calls and can be told to fail.
class MemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool keepsKeysBetweenRuns() const override { return !withoutKeychain; }

    QHash<QString, QString> values;
    int reads = 0;
    int writes = 0;
    int removals = 0;
    bool failReads = false;
    bool failWrites = false;
    // Plays a machine without a keychain: the keys are kept for this run only.
    bool withoutKeychain = false;
};

} // namespace oravela
