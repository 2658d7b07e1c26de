#pragma once

#include <QString>

namespace oravela {

// Where the outside AI assistants are connected to the service's help connector.
struct AiAssistantLinks
{
    // The clinic system's page in the assistant's directory of connectors.
    static QString directoryPage();
    // The help centre's page on AI assistants.
    static QString helpPage();
    // The service's connector that assistants call for help answers: the API origin and "/mcp".
    static QString connectorAddress();
    // Whether an address lies on the assistant's own site (its buttons show the assistant's mark).
    static bool isAssistantSite(const QString& address);
};

} // namespace oravela
