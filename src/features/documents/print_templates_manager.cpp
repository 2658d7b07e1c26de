/*
 * Defines the provider that creates a PrintTemplatesManager, which starts with no content factory.
 */
#include "features/documents/print_templates_manager.h"

namespace oravela {

const Provider<PrintTemplatesManager> printTemplatesManagerProvider { "printTemplatesManagerProvider",
    [](ProviderScope&) { return std::make_unique<PrintTemplatesManager>(); } };

} // namespace oravela
