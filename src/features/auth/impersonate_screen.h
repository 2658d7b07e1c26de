#pragma once

#include "core/api/write_action.h"

#include <QWidget>

class QLabel;

namespace oravela {

class AuthTextLink;

// The page "/impersonar/:token" of a support-session link: redeems the link and opens the support
// session, or shows why it could not with a retry.
class ImpersonateScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ImpersonateScreen(QString token, QWidget* parent = nullptr);
    ~ImpersonateScreen() override;
    Q_DISABLE_COPY_MOVE(ImpersonateScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void render();
    void redeem();

    QString m_token;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    bool m_loading = true;
    QString m_error;
    // A retry after a lost answer redeems under the first try's key: a link the service already redeemed
    // then answers its session instead of refusing a second use.
    WriteAction m_writes;
};

} // namespace oravela
