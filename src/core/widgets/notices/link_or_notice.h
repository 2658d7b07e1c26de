#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace oravela {

// Hands an address to the browser as `openServiceLink` does; when it could not, says `failure` over `context`,
// so a link button never stays silent. Answers whether it was handed over.
bool openLinkOrNotice(QWidget* context, const QString& address,
    const QString& failure = QStringLiteral("Não foi possível abrir o link."));
// The same for an address already checked (a "tel:" or a classified link), handed to the desktop as it is.
bool openUrlOrNotice(
    QWidget* context, const QUrl& url, const QString& failure = QStringLiteral("Não foi possível abrir o link."));

} // namespace oravela
