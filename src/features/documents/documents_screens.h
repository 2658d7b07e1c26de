#pragma once

namespace oravela {

class ScreenRegistry;

// "DocumentFormScreen": "/documentos/novo" ("pasta", "tipo") and "/documentos/:id".
void registerDocumentsScreens(ScreenRegistry& registry);

} // namespace oravela
