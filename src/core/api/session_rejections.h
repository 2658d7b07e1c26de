#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <QObject>

namespace oravela {

// Told by the transport when the service refuses a request's session (401 on a call that carried a token).
// The session listens and ends itself when the refused token is still the current one.
class SessionRejections : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void report(const QByteArray& authorization) { Q_EMIT rejected(authorization); }

Q_SIGNALS:
    // `authorization`: the refused request's "Authorization" header ("Bearer " and the token).
    void rejected(const QByteArray& authorization);
};

extern const Provider<SessionRejections> sessionRejectionsProvider;

} // namespace oravela
