#pragma once

#include <QString>

class QWidget;

namespace oravela {

// Hands an address to the browser as `openServiceLink` does; when it could not, says `failure` over `context`,
// so a link button never stays silent. Answers whether it was handed over.
bool openLinkOrNotice(QWidget* context, const QString& address,
    const QString& failure = QStringLiteral("Não foi possível abrir o link."));

} // namespace oravela
