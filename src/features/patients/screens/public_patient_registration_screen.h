#pragma once

#include "core/api/write_action.h"
#include "features/public_forms/clinic_public_page.h"

#include <QJsonObject>
#include <QPointer>

#include <exception>
#include <optional>

namespace oravela {

class PublicRegistrationForm;

// The page a patient opens from a self-registration link, without signing in: loads what the link asks
// for, lets the patient fill it in and send it, and thanks them. A link already used gets its own view.
class PublicPatientRegistrationScreen : public ClinicPublicPage
{
    Q_OBJECT

public:
    PublicPatientRegistrationScreen(QString token, QWidget* parent = nullptr);
    ~PublicPatientRegistrationScreen() override;

    PublicRegistrationForm* form() const;

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void take(const QJsonObject& reply);
    void takeFailure(std::exception_ptr error);
    void render();
    QWidget* buildView();
    QWidget* buildUnusableLink();
    QWidget* buildSuccess();
    void submit();
    void finishSending(bool sent, std::exception_ptr error);
    QString clinicOr(const QString& fallback) const;

    QString m_token;
    bool m_loading = true;
    QString m_error;
    bool m_linkUsed = false;
    QString m_generalToken;
    bool m_submitted = false;
    bool m_sending = false;
    bool m_captchaEnabled = false;
    QString m_captchaSiteKey;
    std::optional<QString> m_captchaToken;
    QJsonObject m_reply;
    QPointer<PublicRegistrationForm> m_form;
    // Kept while the answer of a send is unknown: sent again, the registration is stored once.
    WriteAction m_writes;
};

} // namespace oravela
