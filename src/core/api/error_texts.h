#pragma once

#include <QJsonValue>
#include <QString>

#include <exception>

namespace oravela {

class RequestFailure;

// The user text of a failed request.
QString friendlyRequestMessage(const RequestFailure& failure);
// The user text of any failure caught by a screen.
QString messageFromError(std::exception_ptr error);
// Screen context + ": " + reason.
QString errorNotice(const QString& context, std::exception_ptr error);

} // namespace oravela
