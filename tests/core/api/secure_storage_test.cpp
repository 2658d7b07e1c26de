// The secure storage's cache, its read failures, the device key and the keychain store.

#include "core/api/cached_secure_storage.h"
#include "core/api/keychain_secure_store.h"
#include "core/api/memory_fallback_secure_store.h"
#include "core/diagnostics/crash_reporter.h"

#include "api_test_helpers.h"
#include "held_secure_store.h"
#include "wait_for.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The fixture hands its store to the cache but keeps a raw pointer to it, so a test can seed
// values, switch failures on and count platform calls behind the cache it is exercising.
class SecureStorageTest : public ::testing::Test
{
protected:
    SecureStorageTest()
    {
        auto store = std::make_unique<MemorySecureStore>();
        // Taken before the move, which leaves the local pointer empty. The cache owns the store
        // from then on, so this pointer is valid only as long as storage lives.
        memory = store.get();
        storage = std::make_unique<CachedSecureStorage>(std::move(store), &reporter);
    }

    // Declared before storage, and so destroyed after it, because storage is given its address.
    CrashReporter reporter;
    MemorySecureStore* memory = nullptr;
    std::unique_ptr<CachedSecureStorage> storage;
};

} // namespace

TEST_F(SecureStorageTest, ReadsTouchThePlatformOncePerKey)
{
    // Goes straight into the platform's map, so the cache has not seen the value and the first
    // read has to ask for it.
    memory->values.insert(SecureKeys::tenantId, "7");
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::tenantId)), QStringLiteral("7"));
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::tenantId)), QStringLiteral("7"));
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::unitId)), std::nullopt);
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::unitId)), std::nullopt);
    // Four reads of two keys cost two platform reads. The absent key counts once too, so absence
    // is remembered just like a value.
    EXPECT_EQ(memory->reads, 2);
}

TEST_F(SecureStorageTest, WritingTheCachedValueDoesNotTouchThePlatform)
{
    waitForTask(storage->write(SecureKeys::authToken, "tok"));
    waitForTask(storage->write(SecureKeys::authToken, "tok"));
    EXPECT_EQ(memory->writes, 1);
    waitForTask(storage->remove(SecureKeys::authToken));
    // Counted after the removal, so that the check covers the read alone, whatever the write and
    // the removal asked of the platform. A removed key is then known to be absent without asking.
    const int reads = memory->reads;
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::authToken)), std::nullopt);
    EXPECT_EQ(memory->reads, reads);
}

TEST_F(SecureStorageTest, FailedReadIsReportedAndStaysAbsentUntilWritten)
{
    memory->values.insert(SecureKeys::authToken, "tok");
    memory->failReads = true;
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::authToken)), std::nullopt);
    // The platform now works and holds "tok", yet the next read still gives nothing and the count
    // stays at 1: a failed read is cached as an absent key.
    memory->failReads = false;
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::authToken)), std::nullopt);
    EXPECT_EQ(memory->reads, 1);
    ASSERT_EQ(reporter.events().size(), 1);
    EXPECT_EQ(reporter.events().first().level, QStringLiteral("warning"));
    // The fingerprint ends with the key's name, so failures on different keys have different
    // fingerprints.
    EXPECT_EQ(reporter.events().first().fingerprint,
        (QStringList { QStringLiteral("secure-storage-read-failure"), SecureKeys::authToken }));
    // A write is what ends the remembered absence; the value it stored is served from here on.
    waitForTask(storage->write(SecureKeys::authToken, "novo"));
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::authToken)), QStringLiteral("novo"));
}

TEST_F(SecureStorageTest, FailedWriteReachesTheCallerAndKeepsTheCache)
{
    memory->values.insert(SecureKeys::unitId, "10");
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::unitId)), QStringLiteral("10"));
    memory->failWrites = true;
    // The platform still holds "10" after the refused write, so the cache must go on answering
    // "10" and not the "all" that was never stored.
    EXPECT_THROW(waitForTask(storage->write(SecureKeys::unitId, "all")), SecureStoreError);
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::unitId)), QStringLiteral("10"));
}

TEST_F(SecureStorageTest, DeviceKeyKeepsLongStoredKeysAndReplacesShortOnes)
{
    struct Case
    {
        std::optional<QString> stored;
        bool kept;
    };
    // The boundary is 20 characters: a stored key of 20 is kept, one of 19 is replaced, and an
    // absent one is created.
    const Case cases[] = { { QString(20, u'k'), true }, { QString(19, u'k'), false }, { std::nullopt, false } };
    for (const Case& c : cases) {
        // The trace shows a length, not the key: 20, 19, and 6 for the word "absent".
        SCOPED_TRACE(c.stored.value_or("absent").size());
        auto store = std::make_unique<MemorySecureStore>();
        MemorySecureStore& platform = *store;
        if (c.stored)
            platform.values.insert(SecureKeys::deviceKey, *c.stored);
        // Each case needs its own storage, because a key cached in one case would answer the next
        // one.
        CachedSecureStorage fresh(std::move(store), &reporter);
        const QString key = waitForTask(deviceKey(fresh));
        if (c.kept) {
            EXPECT_EQ(key, *c.stored);
        } else {
            // 24 characters ending in "==" is the Base64 form of 16 bytes: 15 bytes fill five
            // groups of four characters, and the last byte gives two characters plus two of
            // padding.
            EXPECT_EQ(key.size(), 24);
            EXPECT_TRUE(key.endsWith(QStringLiteral("==")));
            EXPECT_EQ(platform.values.value(SecureKeys::deviceKey), key);
        }
        // A second call must not generate again, whether the key was found or just created.
        EXPECT_EQ(waitForTask(deviceKey(fresh)), key);
    }
    EXPECT_NE(newDeviceKey(), newDeviceKey());
}

TEST_F(SecureStorageTest, DeviceKeyWriteFailureKeepsTheNewKeyForTheRun)
{
    // Nothing is stored, so a key is generated and its write fails. The caller still gets the key,
    // the second call returns the same one, and both calls together leave a single report.
    memory->failWrites = true;
    const QString key = waitForTask(deviceKey(*storage));
    EXPECT_EQ(key.size(), 24);
    EXPECT_EQ(waitForTask(deviceKey(*storage)), key);
    EXPECT_EQ(reporter.events().size(), 1);
}

TEST_F(SecureStorageTest, APrefetchedKeyIsAskedOnceAndItsAnswerServesTheNextRead)
{
    auto store = std::make_unique<HeldSecureStore>();
    HeldSecureStore& held = *store;
    held.values.insert(SecureKeys::authToken, "tok");
    CachedSecureStorage prefetching(std::move(store), &reporter);
    prefetching.prefetch(SecureKeys::authToken);
    prefetching.prefetch(SecureKeys::authToken);
    // Checked before the answer is released: the platform is asked at once, and the second
    // prefetch joins the pending question instead of repeating it.
    EXPECT_EQ(held.asked, QStringList { SecureKeys::authToken });

    // The task starts running when it is created, so this read is already waiting on the prefetch
    // when the answer is released on the next line.
    QCoro::Task<std::optional<QString>> read = prefetching.readOrThrow(SecureKeys::authToken);
    held.release();
    EXPECT_EQ(waitForTask(std::move(read)), QStringLiteral("tok"));
    EXPECT_EQ(waitForTask(prefetching.read(SecureKeys::authToken)), QStringLiteral("tok"));
    prefetching.prefetch(SecureKeys::authToken); // answered from the cache
    EXPECT_EQ(held.asked, QStringList { SecureKeys::authToken });
}

TEST_F(SecureStorageTest, ARemovalOrAFailureIsNotAnsweredFromThePrefetch)
{
    memory->values.insert(SecureKeys::authToken, "tok");
    storage->prefetch(SecureKeys::authToken);
    // The prefetch may already hold "tok" at this point, so the removal has to discard that answer
    // as well as the stored value.
    waitForTask(storage->remove(SecureKeys::authToken));
    EXPECT_EQ(waitForTask(storage->read(SecureKeys::authToken)), std::nullopt);

    // A failed prefetch reaches the caller that must tell it from a missing key, and the next read asks again.
    memory->failReads = true;
    // Reads fail only while this prefetch is started. The platform works again and has a value
    // before the read below, so the exception can come only from the prefetch.
    storage->prefetch(SecureKeys::tenantId);
    memory->failReads = false;
    memory->values.insert(SecureKeys::tenantId, "7");
    EXPECT_THROW(waitForTask(storage->readOrThrow(SecureKeys::tenantId)), SecureStoreError);
    // The failure is handed out once and not cached as absence, unlike a failure met by read(), so
    // this call reaches the platform and finds "7".
    EXPECT_EQ(waitForTask(storage->readOrThrow(SecureKeys::tenantId)), QStringLiteral("7"));
}

// On a machine without a keychain service the store keeps keys in memory for the run and says so once;
// with one, the keys go to the keychain. Either way nothing is written to a plain file.
TEST(KeychainSecureStore, RoundTripsAndFallsBackToMemoryWithoutKeychain)
{
    // The random service name keeps the entries of one run apart from those of another.
    QStringList notices;
    MemoryFallbackSecureStore store(std::make_unique<KeychainSecureStore>(
                                        QStringLiteral("Oravela-test-") + QUuid::createUuid().toString(QUuid::Id128)),
        [&notices](const QString& reason) { notices.append(reason); });
    waitForTask(store.write(QStringLiteral("auth_token"), QStringLiteral("tok-xyz")));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("auth_token"))), QStringLiteral("tok-xyz"));
    waitForTask(store.remove(QStringLiteral("auth_token")));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("auth_token"))), std::nullopt);
    // The machine decides which branch runs, so the expected count follows the store's state: one
    // notice for all four operations in memory, none with a keychain.
    EXPECT_EQ(notices.size(), store.isInMemory() ? 1 : 0);
}

// Whether the session outlives the run is known only once the keychain has been asked something: the answer
// waits for that instead of guessing before it.
TEST(KeychainSecureStore, TellsWhetherKeysOutliveTheRunAfterAskingTheKeychain)
{
    auto store = std::make_unique<MemoryFallbackSecureStore>(std::make_unique<KeychainSecureStore>(
        QStringLiteral("Oravela-test-") + QUuid::createUuid().toString(QUuid::Id128)));
    const MemoryFallbackSecureStore* keychain = store.get();
    CachedSecureStorage storage(std::move(store));
    const bool kept = waitForTask(storage.keepsKeysBetweenRuns());
    // Compared after the wait, since isInMemory() can change while the keychain is being asked.
    EXPECT_EQ(kept, !keychain->isInMemory());
}

// A keychain that refuses or fails any operation (a cancelled prompt, a locked keyring) leaves the keys in
// memory for the run: the operation that met the refusal succeeds there, later ones follow, and the run is
// told once.
TEST(MemoryFallbackSecureStore, ARefusedOperationMovesTheRunToMemory)
{
    enum class Refused { Read, Write, Remove };
    for (const Refused refused : { Refused::Read, Refused::Write, Refused::Remove }) {
        SCOPED_TRACE(static_cast<int>(refused));
        auto keychain = std::make_unique<MemorySecureStore>();
        MemorySecureStore* system = keychain.get();
        // The refused read below gives nothing although the keychain holds "7": the memory that
        // takes over does not have the keychain's values.
        system->values.insert(SecureKeys::tenantId, "7");
        QStringList notices;
        MemoryFallbackSecureStore store(
            std::move(keychain), [&notices](const QString& reason) { notices.append(reason); });
        system->failReads = refused == Refused::Read;
        // This one flag makes both writes and removals fail, so it serves two of the three cases.
        system->failWrites = refused != Refused::Read;
        if (refused == Refused::Read)
            EXPECT_EQ(waitForTask(store.read(SecureKeys::tenantId)), std::nullopt);
        else if (refused == Refused::Write)
            waitForTask(store.write(SecureKeys::authToken, "tok"));
        else
            waitForTask(store.remove(SecureKeys::tenantId));
        EXPECT_TRUE(store.isInMemory());
        EXPECT_FALSE(store.keepsKeysBetweenRuns());
        waitForTask(store.write(SecureKeys::authToken, "tok-2"));
        EXPECT_EQ(waitForTask(store.read(SecureKeys::authToken)), QStringLiteral("tok-2"));
        // In the read case the keychain would still accept writes, so the absent token shows that
        // one refusal moves every kind of operation, not just the one that was refused.
        EXPECT_FALSE(system->values.contains(SecureKeys::authToken)) << "nothing reaches the refusing keychain";
        // Comparing the whole list checks both the text, which names the refused operation, and
        // that the later write and read add no second notice.
        EXPECT_EQ(notices,
            QStringList { refused == Refused::Read ? "read failed"
                    : refused == Refused::Write    ? "write failed"
                                                   : "delete failed" });
    }
}

TEST(MemoryFallbackSecureStore, AWorkingKeychainKeepsTheKeys)
{
    auto keychain = std::make_unique<MemorySecureStore>();
    MemorySecureStore* system = keychain.get();
    MemoryFallbackSecureStore store(std::move(keychain));
    waitForTask(store.write(SecureKeys::authToken, "tok"));
    // Looks in the keychain's own map, because reading through the store would also succeed if the
    // key were held in memory.
    EXPECT_EQ(system->values.value(SecureKeys::authToken), QStringLiteral("tok"));
    EXPECT_EQ(waitForTask(store.read(SecureKeys::authToken)), QStringLiteral("tok"));
    EXPECT_FALSE(store.isInMemory());
    EXPECT_TRUE(store.keepsKeysBetweenRuns());
}
