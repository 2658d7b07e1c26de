#include "core/api/cached_secure_storage.h"

namespace oravela {

// Until the keychain store lands the program keeps its keys in memory for the run.
std::unique_ptr<SecureStore> createPlatformSecureStore()
{
    return std::make_unique<MemorySecureStore>();
}

} // namespace oravela
