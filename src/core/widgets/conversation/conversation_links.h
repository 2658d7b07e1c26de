#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// An address a conversation shows or opens (a picture, a stored file, a link written in a message): what the
// one check of openable addresses lets through against the signed-in service's origin; none for the rest.
std::optional<QUrl> conversationOpenableAddress(const QString& address);
// Hands such an address to the browser; false when it was refused or the desktop did not take it.
bool openConversationAddress(const QString& address);

} // namespace oravela
