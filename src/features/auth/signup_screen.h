#pragma once

#include "core/api/write_action.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class AuthErrorBanner;
class AuthNotifier;
class AuthTextField;
class AuthTextLink;
class GoldGradientButton;
class GoogleSignInLoginButton;
class LookupFill;
class SpinnerView;

// The page "/cadastro": a new clinic creates its account and its first user, or signs up through Google
// in the system browser. A complete CNPJ or postcode fills the fields still blank (or still holding an earlier
// answer).
class SignupScreen : public QWidget
{
    Q_OBJECT

public:
    // `ref`: the referral code of the address, passed on with the sign-up.
    explicit SignupScreen(std::optional<QString> ref = std::nullopt, QWidget* parent = nullptr);
    ~SignupScreen() override;
    Q_DISABLE_COPY_MOVE(SignupScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The CPF or CNPJ field, by the holder type.
    AuthTextField* documentField() const;
    QWidget* buildForm();
    void addIdentityFields(QVBoxLayout* column);
    void addDocumentFields(QVBoxLayout* column);
    void addAddressFields(QVBoxLayout* column);
    QWidget* buildGoogleSection();
    void setHolderType(const QString& type);
    void renderHolderType();
    void render();
    bool isBusy() const;
    void loadGoogleConfig();
    void fillFromCnpj();
    void fillFromCep();
    void submit();
    void signUpWithGoogle();

    AuthNotifier& m_auth;
    std::optional<QString> m_ref;
    QVBoxLayout* m_column = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    AuthTextField* m_clinicName = nullptr;
    AuthTextField* m_name = nullptr;
    AuthTextField* m_email = nullptr;
    AuthTextField* m_password = nullptr;
    AppSegmentedBar* m_holder = nullptr;
    AuthTextField* m_cnpj = nullptr;
    AuthTextField* m_cpf = nullptr;
    QLabel* m_cnpjHelper = nullptr;
    SpinnerView* m_lookupSpinner = nullptr;
    AuthTextField* m_phone = nullptr;
    AuthTextField* m_cep = nullptr;
    AuthTextField* m_street = nullptr;
    AuthTextField* m_number = nullptr;
    AuthTextField* m_city = nullptr;
    AuthTextField* m_state = nullptr;
    AuthTextField* m_signerCpf = nullptr;
    GoldGradientButton* m_submit = nullptr;
    AuthTextLink* m_login = nullptr;
    QWidget* m_googleSection = nullptr;
    GoogleSignInLoginButton* m_google = nullptr;

    QString m_holderType = QStringLiteral("pj");
    int m_companyLookups = 0;
    LookupFill* m_fill = nullptr;
    bool m_googleBusy = false;
    WriteAction m_writes;
    // Whether the holder segments show their icons: not on a window narrower than the form.
    bool m_segmentIcons = true;
    bool m_googleEnabled = false;
};

} // namespace oravela
