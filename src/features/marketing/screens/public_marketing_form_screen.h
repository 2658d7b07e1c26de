#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "features/public_forms/clinic_public_page.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <exception>
#include <optional>

class QPushButton;

namespace oravela {

class BusySpinner;
class MarketingQuestionView;

// The page at "/f/:slug" where a visitor or a patient answers a clinic's published form, signed in or not:
// the clinic's bar, the welcome and introduction, one input per question and "Enviar", then the thank-you.
// A personal link's `p` goes back with the answers as it came. When the service asks for a captcha, which
// the desktop cannot draw, the page says the form is answered in the browser and opens it there.
class PublicMarketingFormScreen : public ClinicPublicPage
{
    Q_OBJECT

public:
    PublicMarketingFormScreen(QString slug, std::optional<QString> patientToken, QWidget* parent = nullptr);
    ~PublicMarketingFormScreen() override;

    bool isLoading() const { return m_loading; }
    bool isSent() const { return m_sent; }
    const QString& errorText() const { return m_error; }
    bool captchaOn() const { return m_captchaOn; }
    // The address the browser opens when the captcha keeps the form from being answered here.
    QString browserLink() const;

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void load();
    void takeForm(const QJsonObject& form);
    void takeFailure(std::exception_ptr error);
    void loadCaptcha();
    void finishLoading();
    void render();
    QWidget* buildView();
    QWidget* buildForm();
    QWidget* buildSent();
    void submit();
    void finishSending(std::optional<QJsonObject> reply, std::exception_ptr error);
    void setSending(bool sending);

    QString m_slug;
    std::optional<QString> m_patientToken;
    bool m_loading = true;
    bool m_sending = false;
    UnansweredSends m_sends;
    bool m_sent = false;
    QString m_error;
    QJsonObject m_form;
    JsonList m_fields;
    bool m_captchaOn = false;
    QString m_siteKey;
    // Nothing here ever yields one: the desktop draws no challenge.
    std::optional<QString> m_captchaToken;
    QString m_thankYou;
    QPointer<QWidget> m_questionsBox;
    QList<QPointer<MarketingQuestionView>> m_questions;
    QPointer<QPushButton> m_send;
    QPointer<BusySpinner> m_sendSpinner;
};

} // namespace oravela
