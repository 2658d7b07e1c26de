#pragma once

#include "core/api/api_request.h"
#include "features/patients/models/public_registration_rules.h"

#include <QHash>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace oravela {

class BusySpinner;
class PatientCustomFieldsSection;
class PatientFormSection;
class PatientTextField;
class WhatsappSameAsPhoneAddon;

// The patient's own registration form, built from the service's reply: the standard fields the clinic
// asks for, its questions, the consent box, the captcha's place and the send button.
class PublicRegistrationForm : public QWidget
{
    Q_OBJECT

public:
    // `brandColor` paints the send button; the captcha's place is shown only when `showCaptcha`.
    PublicRegistrationForm(
        const QJsonObject& reply, const std::optional<QColor>& brandColor, bool showCaptcha, QWidget* parent);

    void setWide(bool wide);
    void setSending(bool sending);
    bool consented() const;
    QJsonObject payload(const std::optional<QString>& captchaToken) const;
    QList<QPair<QString, PickedFile>> files() const;
    PatientTextField* field(const QString& key) const { return m_inputs.value(key); }

Q_SIGNALS:
    void sendRequested();
    void postcodeFailed(const QString& message);

private:
    void buildSections();
    QWidget* buildStandard(const PublicRegistrationField& field);
    QWidget* buildGender(const QString& label);
    PatientTextField* buildText(const PublicRegistrationField& field, const QString& label);
    void formatInput(const QString& key, PatientTextField* field);
    QWidget* buildPhone(PatientTextField* phone);
    void setWhatsappSameAsPhone(bool on);
    void buildPostcode();
    void buildFooter(const std::optional<QColor>& brandColor, bool showCaptcha);
    QString labelOf(const PublicRegistrationField& field) const;

    PublicRegistrationAsked m_asked;
    QJsonObject m_prefill;
    std::optional<QString> m_gender;
    QHash<QString, PatientTextField*> m_inputs;
    QList<PatientFormSection*> m_sections;
    PatientCustomFieldsSection* m_custom = nullptr;
    QButtonGroup* m_genderGroup = nullptr;
    WhatsappSameAsPhoneAddon* m_sameWhatsapp = nullptr;
    QCheckBox* m_consent = nullptr;
    QPushButton* m_send = nullptr;
    BusySpinner* m_sendSpinner = nullptr;
    BusySpinner* m_cepSpinner = nullptr;
};

} // namespace oravela
