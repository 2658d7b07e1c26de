/*
 * Makes a new KeychainSecureStore and hands its ownership to the caller.
 */
#include "core/api/cached_secure_storage.h"
#include "core/api/keychain_secure_store.h"

namespace oravela {

std::unique_ptr<SecureStore> createPlatformSecureStore() { return std::make_unique<KeychainSecureStore>(); }

} // namespace oravela
