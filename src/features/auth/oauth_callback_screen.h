#pragma once

#include "core/auth/oauth_callback.h"

#include <QPixmap>
#include <QWidget>

namespace oravela {

// The page an outside service sends the user back to after an authorization in the browser. The answer
// counts only when its state is the one this program issued; the page tells which way it went.
class OAuthCallbackScreen : public QWidget
{
    Q_OBJECT

public:
    OAuthCallbackScreen(OAuthProvider provider, const QUrl& address, QWidget* parent = nullptr);

    const OAuthCallbackResult& result() const { return m_result; }
    // The large mark over the outcome: a ticked circle, or the error sign in the error colour.
    static QPixmap outcomeMark(bool success);

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    OAuthCallbackResult m_result;
};

} // namespace oravela
