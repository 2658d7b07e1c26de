#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class ClockTimer;

// The clinic's Instagram accounts: lists them, starts a login with a user name and password, passes on the
// confirmation code Instagram may ask for, follows the login every 3 s on the app clock until it ends, and
// disconnects. The password lives only in its field: it goes out in one request and the field is emptied
// when that request succeeds and when the dialog closes. Only the newest list and status answers count,
// and a status read is never asked while another is on its way.
class InstagramConnectDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit InstagramConnectDialog(QWidget* parent);
    ~InstagramConnectDialog() override;

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    bool isTracking() const { return m_statusTimer != nullptr; }
    bool isReadingStatus() const { return m_statusReading; }
    const std::optional<QJsonObject>& pending() const { return m_pending; }
    QLineEdit* usernameField() const { return m_username; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* codeField() const { return m_code; }
    QPushButton* connectButton() const { return m_connect; }
    QPushButton* sendCodeButton() const { return m_sendCode; }
    QWidget* accountsList() const { return m_accountRows; }

    void done(int result) override;

private:
    QWidget* buildLoginPage();
    QWidget* buildCodePage();
    QWidget* buildRunningPage();
    QCoro::Task<> load();
    QCoro::Task<> connectAccount();
    void track(const QJsonObject& account);
    QCoro::Task<> readStatus();
    QCoro::Task<> sendCode();
    QCoro::Task<> remove(QJsonObject account);
    void stopTracking();
    void redraw();
    void redrawAccounts();
    QString pendingStatus() const;

    QProgressBar* m_loadingBar;
    QWidget* m_accountRows;
    QVBoxLayout* m_accountColumn;
    QStackedWidget* m_form;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_code = nullptr;
    QWidget* m_loginPage = nullptr;
    QPushButton* m_connect;
    QPushButton* m_sendCode;
    QList<QJsonObject> m_accounts;
    // The accounts the rows were made for.
    QList<QJsonObject> m_accountsShown;
    bool m_available = true;
    bool m_loading = true;
    bool m_busy = false;
    // A login or a code on its way: a second press would send it again.
    bool m_connecting = false;
    bool m_sendingCode = false;
    // Accounts whose disconnection is on its way.
    QSet<QString> m_removing;
    // A login (by its user name) or a code (with its account) asked again after its answer was lost is its
    // retry: it goes under the first keys, so the service starts one login and takes the code once.
    RetriedWrite<QString> m_loginWrites;
    RetriedWrite<std::pair<QString, QString>> m_codeWrites;
    std::optional<QJsonObject> m_pending;
    std::unique_ptr<ClockTimer> m_statusTimer;
    QString m_trackedId;
    int m_loadTicket = 0;
    // Bumped by every new login followed and every code sent: a status answer asked before counts no more.
    int m_statusTicket = 0;
    bool m_statusReading = false;
};

// Opens the dialog over the inbox and waits until it closes.
QCoro::Task<> showInstagramConnectDialog(QWidget* context);

} // namespace oravela
