#pragma once

#include "app/root_content_source.h"

namespace oravela {

class AuthNotifier;

// The root's content from the session: the waiting screen lasts while the session restores; the routed
// content is the router's view of the current page.
class SessionRootContent : public RootContentSource
{
    Q_OBJECT

public:
    explicit SessionRootContent(AuthNotifier& auth, QObject* parent = nullptr);

    bool isRestoring() const override;
    QWidget* createRoutedContent(QWidget* parent) override;

private:
    AuthNotifier& m_auth;
    bool m_ended = false;
};

} // namespace oravela
