/*
 * Registers the document form under its screen name, with a factory that turns the route's values
 * into the form's inputs.
 */
#include "features/documents/documents_screens.h"

#include "core/screens/screen_registry.h"
#include "features/documents/document_form_screen.h"

namespace oravela {

void registerDocumentsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("DocumentFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        DocumentFormInputs inputs;
        const QString id = r.state.param(QStringLiteral("id"));
        // Without an id, as in "/documentos/novo", documentId keeps its default instead of taking
        // an empty text.
        if (!id.isEmpty())
            inputs.documentId = id;
        inputs.folderId = r.state.query(QStringLiteral("pasta"));
        inputs.documentTypeId = r.state.query(QStringLiteral("tipo"));
        return new DocumentFormScreen(std::move(inputs), parent);
    });
}

} // namespace oravela
