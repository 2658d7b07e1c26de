/*
 * Signs up a new clinic, by form or through Google in the browser. The fields change with the
 * holder type, company ("pj") or person ("pf"), and a complete CNPJ or CEP starts a lookup that
 * fills blank fields. Session state and errors live in the shared AuthNotifier; its change signal
 * runs render, which also reads this page's own Google and lookup state. The form is built first,
 * and the Google section is added only when the configuration, fetched after the first frame,
 * allows it. A finished sign-up is signalled as a navigation request.
 */
#include "features/auth/signup_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/api/public/public_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/desktop_browser_login.h"
#include "core/auth/google_auth_config.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/browser_sign_in.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/google_sign_in_login_button.h"
#include "features/auth/widgets/spinner_view.h"
#include "features/patients/postcode_lookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The page width in pixels from which the holder type segments carry icons; exactly 420 still
// counts as wide.
constexpr int signupNarrowWidth = 420;

QString signupRequired(const QString& text, const QString& message)
{
    return text.trimmed().isEmpty() ? message : QString();
}

// Tells an empty field from an incomplete one, counting what is left once the mask is stripped.
// For a CPF, count is 11: "123.456.789-0" leaves 10 and gives the wrong-length message, while an
// empty field gives the missing one. Only the length is judged, not the check digits.
QString signupDigitsError(const QString& text, qsizetype count, const QString& missing, const QString& wrong)
{
    const qsizetype digits = AppMasks::strip(text).size();
    if (digits == 0)
        return missing;
    return digits == count ? QString() : wrong;
}

// A string is taken as it is; another kind of value goes through jsonIdAsString, and one that
// cannot be turned into text gives an empty string.
QString signupLookedUpText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : jsonIdAsString(value).value_or(QString());
}

// The narrow field keeps 100 px and the wide one takes the rest: in a row of 400 px it gets 288,
// after the 12 px gap.
QWidget* signupPair(AuthTextField* wide, AuthTextField* narrow)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(wide, 1);
    narrow->setFixedWidth(100);
    layout->addWidget(narrow);
    return row;
}

} // namespace

SignupScreen::SignupScreen(std::optional<QString> ref, QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_ref(std::move(ref))
    , m_fill(new LookupFill(this))
{
    setObjectName(QStringLiteral("signupScreen"));
    // This comes before the loop over findChildren below, which sees a field only once the form is
    // part of this page.
    setAuthPage(this, buildForm(), 160, 420);
    connect(&m_auth, &AuthNotifier::changed, this, &SignupScreen::render);
    // What the user changes makes the next "Criar conta" a new sign-up; pressed again unchanged after a lost
    // answer it resends the first key, so the service answers the account it made rather than a second one.
    for (AuthTextField* field : findChildren<AuthTextField*>())
        connect(field, &AuthTextField::textEdited, this, [this] { m_writes.renew(); });
    // The holder bar is created with no segments and with both document fields in place; this
    // first call fills the bar and hides the fields of the other type.
    renderHolderType();
    render();
    // The page is shown without Google sign-up first, so a slow or failed configuration does not
    // hold up the form.
    afterNextFrame(this, [this] { loadGoogleConfig(); });
}

SignupScreen::~SignupScreen() = default;

QWidget* SignupScreen::buildForm()
{
    auto* form = new QWidget;
    m_column = authColumn(form);
    m_column->addWidget(authTitle(QStringLiteral("Crie sua clínica")));
    m_column->addSpacing(4);
    m_column->addWidget(authLine(QStringLiteral("Cadastre-se para começar a usar o Oravela")));
    m_banner = new AuthErrorBanner;
    m_column->addSpacing(16);
    m_column->addWidget(m_banner);
    m_column->addSpacing(8);
    addIdentityFields(m_column);
    addDocumentFields(m_column);
    addAddressFields(m_column);

    m_submit = new GoldGradientButton(QStringLiteral("Criar conta"));
    connect(m_submit, &QAbstractButton::clicked, this, &SignupScreen::submit);
    m_column->addSpacing(24);
    m_column->addWidget(m_submit);
    m_login = new AuthTextLink(QStringLiteral("Entrar"), AuthTextLink::Tone::primary);
    connect(m_login, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    m_column->addSpacing(8);
    m_column->addWidget(authQuestionRow(QStringLiteral("Já tem conta?"), m_login));
    return form;
}

void SignupScreen::addIdentityFields(QVBoxLayout* column)
{
    m_clinicName = new AuthTextField(QStringLiteral("Nome da clínica"), AuthIconKind::hospital);
    m_clinicName->setValidator(
        [](const QString& text) { return signupRequired(text, QStringLiteral("Informe o nome da clínica")); });
    column->addWidget(m_clinicName);
    m_name = new AuthTextField(QStringLiteral("Seu nome"), AuthIconKind::person);
    m_name->setValidator([](const QString& text) { return signupRequired(text, QStringLiteral("Informe seu nome")); });
    column->addWidget(m_name);
    m_email = new AuthTextField(QStringLiteral("E-mail"), AuthIconKind::email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // A light check: the text must hold an "@" somewhere, so "a@b" passes and "a.b" does not.
    m_email->setValidator([](const QString& text) {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Informe o e-mail");
        return text.contains(u'@') ? QString() : QStringLiteral("Informe um e-mail válido");
    });
    // The field is handed to the hint widget, and it is the hint that goes into the column; adding
    // m_email there as well would move it out of the hint.
    column->addWidget(new EmailTypoHint(m_email->edit(), m_email));
    m_password = new AuthTextField(QStringLiteral("Senha"), AuthIconKind::lock);
    m_password->makePasswordField();
    m_password->setValidator(newPasswordError);
    column->addWidget(m_password);
    // The banner's error belongs to the notifier, not to this page, so editing an identity field
    // clears it there.
    for (AuthTextField* field : { m_clinicName, m_name, m_email, m_password })
        connect(field, &AuthTextField::textEdited, &m_auth, &AuthNotifier::clearError);
}

void SignupScreen::addDocumentFields(QVBoxLayout* column)
{
    m_holder = new AppSegmentedBar({});
    column->addSpacing(8);
    column->addWidget(m_holder);

    m_cnpj = new AuthTextField(QStringLiteral("CNPJ"), AuthIconKind::badge);
    installInputFormatter(m_cnpj->edit(), AppMasks::cnpj());
    m_cnpj->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cnpj->setValidator([](const QString& text) {
        return signupDigitsError(text, 14, QStringLiteral("Informe o CNPJ"), QStringLiteral("O CNPJ tem 14 dígitos"));
    });
    m_cpf = new AuthTextField(QStringLiteral("CPF"), AuthIconKind::badge);
    installInputFormatter(m_cpf->edit(), AppMasks::newCpf());
    m_cpf->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cpf->setValidator([](const QString& text) {
        return signupDigitsError(text, 11, QStringLiteral("Informe o CPF"), QStringLiteral("O CPF tem 11 dígitos"));
    });
    auto* documentRow = new QWidget;
    auto* documentLayout = new QHBoxLayout(documentRow);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    // Both document fields share one row with equal stretch. A hidden widget takes no room in a Qt
    // layout, so the one left visible gets the full width.
    documentLayout->addWidget(m_cnpj, 1);
    documentLayout->addWidget(m_cpf, 1);
    column->addWidget(documentRow);
    // At the end of the CNPJ field, where the text leaves it room.
    m_lookupSpinner = new SpinnerView(18, m_cnpj->edit());
    m_cnpj->edit()->setTextMargins(0, 0, 28, 0);
    // The filter goes on after the spinner exists, because eventFilter moves the spinner on a
    // resize without a null check.
    m_cnpj->edit()->installEventFilter(this);
    m_cnpjHelper = authNote(QStringLiteral("Preenchemos o resto pelo CNPJ"));
    column->addWidget(m_cnpjHelper);
    // textChanged also fires when the text is set by code, unlike textEdited, so a CNPJ put in by
    // the program is looked up too.
    connect(m_cnpj->edit(), &QLineEdit::textChanged, this, &SignupScreen::fillFromCnpj);

    m_phone = new AuthTextField(QStringLiteral("Telefone"), AuthIconKind::phone);
    installInputFormatter(m_phone->edit(), AppMasks::phone());
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setValidator(
        [](const QString& text) { return signupRequired(text, QStringLiteral("Informe o telefone")); });
    column->addWidget(m_phone);
}

void SignupScreen::addAddressFields(QVBoxLayout* column)
{
    m_cep = new AuthTextField(QStringLiteral("CEP"));
    installInputFormatter(m_cep->edit(), AppMasks::newCep());
    m_cep->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_cep->edit(), &QLineEdit::textChanged, this, &SignupScreen::fillFromCep);
    column->addWidget(m_cep);
    m_street = new AuthTextField(QStringLiteral("Endereço"));
    m_number = new AuthTextField(QStringLiteral("Número"));
    column->addWidget(signupPair(m_street, m_number));
    m_city = new AuthTextField(QStringLiteral("Cidade"));
    m_state = new AuthTextField(QStringLiteral("UF"));
    m_state->edit()->setMaxLength(2);
    m_state->edit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The uppercase hint only guides on-screen keyboards, so letters from a physical one are
    // raised here: "sp" becomes "SP". setText does not emit textEdited, so this handler does not
    // call itself.
    connect(m_state->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            m_state->edit()->setText(text.toUpper());
    });
    column->addWidget(signupPair(m_city, m_state));
    m_signerCpf = new AuthTextField(QStringLiteral("CPF de quem assina"), AuthIconKind::person);
    installInputFormatter(m_signerCpf->edit(), AppMasks::newCpf());
    m_signerCpf->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // This validator asks for a CPF even while the field is hidden for a person; submit leaves the
    // field out of its list in that case, or the form could not be sent.
    m_signerCpf->setValidator([](const QString& text) {
        return signupDigitsError(
            text, 11, QStringLiteral("Informe o CPF do representante"), QStringLiteral("O CPF tem 11 dígitos"));
    });
    column->addWidget(m_signerCpf);
}

// Called from render, at most once, when Google sign-up turns out to be enabled. Until then
// m_google is not created, so code that uses it must check the pointer.
QWidget* SignupScreen::buildGoogleSection()
{
    auto* section = new QWidget;
    QVBoxLayout* column = authColumn(section);
    column->addSpacing(12);
    m_google = new GoogleSignInLoginButton;
    connect(m_google, &QAbstractButton::clicked, this, &SignupScreen::signUpWithGoogle);
    column->addWidget(m_google);
    column->addSpacing(12);
    auto* divider = new QWidget;
    auto* row = new QHBoxLayout(divider);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(authDivider(), 1);
    auto* words = new QLabel(QStringLiteral("ou cadastre com e-mail"));
    words->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(words);
    row->addWidget(authDivider(), 1);
    column->addWidget(divider);
    return section;
}

// The document field in use: the CNPJ for a company, the CPF otherwise. Validation and sending
// both go through here, so they agree on the field.
AuthTextField* SignupScreen::documentField() const { return m_holderType == u"pj" ? m_cnpj : m_cpf; }

// Choosing the type already set returns early and keeps the typed document. A real change clears
// both documents and renews the write action itself, since these changes do not come from typing
// in a field.
void SignupScreen::setHolderType(const QString& type)
{
    if (type == m_holderType)
        return;
    m_holderType = type;
    m_writes.renew();
    m_cnpj->setText({});
    m_cpf->setText({});
    // Not from inside the segment's own click: the bar's segments are made again.
    QTimer::singleShot(0, this, &SignupScreen::renderHolderType);
}

// Rebuilds the segments and shows the fields of the current type: CNPJ, its note and the signer's
// CPF for a company, only the CPF for a person. Needed after a change of m_holderType or
// m_segmentIcons, as the bar holds copies of both.
void SignupScreen::renderHolderType()
{
    const bool company = m_holderType == u"pj";
    const bool icons = m_segmentIcons;
    m_holder->setItems({
        { QStringLiteral("Empresa"), company, [this] { setHolderType(QStringLiteral("pj")); },
            icons ? std::optional(AppIconKind::building) : std::nullopt },
        { QStringLiteral("Pessoa física"), !company, [this] { setHolderType(QStringLiteral("pf")); },
            icons ? std::optional(AppIconKind::person) : std::nullopt },
    });
    m_cnpj->setVisible(company);
    m_cnpjHelper->setVisible(company);
    m_cpf->setVisible(!company);
    m_signerCpf->setVisible(company);
}

void SignupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool icons = width() >= signupNarrowWidth;
    // The segments are remade only when the width crosses the limit: from 500 to 430 nothing
    // happens, from 430 to 419 the icons go.
    if (icons == m_segmentIcons)
        return;
    m_segmentIcons = icons;
    renderHolderType();
}

bool SignupScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps the spinner 12 px from the field's right edge and centred in its height: for an 18 px
    // spinner in a field of 300 by 40 that is x 270 and y 11. The event is only observed; the base
    // class still decides what is returned.
    if (watched == m_cnpj->edit() && event->type() == QEvent::Resize) {
        const QLineEdit* field = m_cnpj->edit();
        m_lookupSpinner->move(
            field->width() - m_lookupSpinner->width() - 12, (field->height() - m_lookupSpinner->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

// Joins the notifier's loading state with the page's own Google flag. Both ways to sign up check
// it, so neither starts while the other is running.
bool SignupScreen::isBusy() const { return m_auth.isLoading() || m_googleBusy; }

// Can run at any time and any number of times, since it sets each widget from the present state.
// Only the action that is running shows as busy, but both sign-up buttons and the login link are
// off while either one is.
void SignupScreen::render()
{
    const bool busy = isBusy();
    m_banner->setMessage(m_auth.error());
    m_banner->setVisible(!m_auth.error().isEmpty());
    m_submit->setBusy(m_auth.isLoading());
    m_submit->setAvailable(!busy);
    m_login->setEnabled(!busy);
    m_lookupSpinner->setVisible(m_companyLookups > 0);
    // The section pointer makes this a one-time step; without that check each later render would
    // insert another section. It goes right below the clinic name, found by index and not by a
    // fixed position.
    if (m_googleEnabled && !m_googleSection) {
        m_googleSection = buildGoogleSection();
        m_column->insertWidget(m_column->indexOf(m_clinicName) + 1, m_googleSection);
        // Made after the rest of the form, it would be the last Tab stop; it is walked where it stands.
        chainTabOrder({ m_clinicName->edit(), m_google });
    }
    if (m_google) {
        m_google->setBusy(m_googleBusy);
        m_google->setAvailable(!busy);
    }
}

void SignupScreen::loadGoogleConfig()
{
    // The fetch captures the notifier and not the page, so it does not depend on the page still
    // being there when it runs.
    AuthNotifier* auth = &m_auth;
    whileAlive(
        this, GoogleAuthConfig::load([auth] { return auth->fetchGoogleConfig(); }),
        [this](GoogleAuthConfig config) {
            // The switch alone is not enough: without a client id the Google section stays out.
            m_googleEnabled = config.enabled && !config.clientId.isEmpty();
            render();
        },
        [](std::exception_ptr) {
            // An unreadable configuration only leaves Google sign-up out.
        });
}

// Several lookups may run as the user types; an answer is used only while the field still holds the
// digits it was asked for, and then only for fields still blank.
void SignupScreen::fillFromCnpj()
{
    const QString digits = AppMasks::strip(m_cnpj->text());
    // A lookup starts only at the full 14 digits, so a half-typed number sends nothing, nor does a
    // change while a person is signing up.
    if (m_holderType != u"pj" || digits.size() != 14)
        return;
    // A count and not a flag, as lookups can overlap: with two running, the first answer brings it
    // to 1 and the spinner stays until the second.
    ++m_companyLookups;
    render();
    whileAlive(this, readProvider(publicApiProvider).lookupCompany(m_cnpj->text()),
        [this, digits](std::optional<QJsonObject> company) {
            // Counted down before the checks below, so an answer that arrives too late to be used
            // still releases the spinner.
            --m_companyLookups;
            render();
            // The holder type is checked again because it may have changed while the lookup was
            // under way.
            if (!company || m_holderType != u"pj" || AppMasks::strip(m_cnpj->text()) != digits)
                return;
            const QJsonObject address = readMap(*company, u"address");
            const QJsonValue name
                = company->contains(u"trade_name") ? company->value(u"trade_name") : company->value(u"name");
            const QList<std::pair<AuthTextField*, QJsonValue>> fields { { m_clinicName, name },
                { m_phone, company->value(u"phone") }, { m_cep, address.value(u"cep") },
                { m_street, address.value(u"street") }, { m_number, address.value(u"number") },
                { m_city, address.value(u"city") }, { m_state, address.value(u"state") } };
            for (const auto& [field, value] : fields)
                m_fill->put(field->edit(), signupLookedUpText(value));
        });
}

void SignupScreen::fillFromCep()
{
    // The digits are kept with the request and compared with the field when the answer comes. If
    // "01310-100" was changed to another postcode meanwhile, its late answer is dropped.
    const QString digits = AppMasks::strip(m_cep->text());
    if (digits.size() != 8)
        return;
    whileAlive(
        this, lookupCep(digits),
        [this, digits](const CepLookupResult& address) {
            if (AppMasks::strip(m_cep->text()) != digits)
                return;
            m_fill->put(m_street->edit(), address.street);
            m_fill->put(m_city->edit(), address.city);
            m_fill->put(m_state->edit(), address.state);
        },
        [](std::exception_ptr error) {
            // An exception_ptr can only be told apart by type after throwing it again, so it is
            // rethrown to separate the expected lookup failure from everything else, which is
            // reported.
            try {
                std::rethrow_exception(error);
            } catch (const CepLookupException&) {
                // A postcode that cannot be looked up only leaves the address to be typed.
            } catch (...) {
                reportUnexpectedError(std::current_exception());
            }
        });
}

void SignupScreen::submit()
{
    if (isBusy())
        return;
    // The list follows the form from top to bottom, since focus goes to the first field in error.
    // Only fields on screen are listed; the address fields have no validator and are left out, so
    // the address is optional.
    QList<AuthTextField*> shown { m_clinicName, m_name, m_email, m_password, documentField(), m_phone };
    if (m_holderType == u"pj")
        shown.append(m_signerCpf);
    if (!validateAndFocusFirstError(shown))
        return;
    SignupFields fields;
    fields.name = m_name->text().trimmed();
    fields.clinicName = m_clinicName->text().trimmed();
    fields.email = m_email->text().trimmed();
    fields.password = m_password->text();
    // The form has a single password field, so the confirmation the request carries is the same
    // text. Unlike the other fields, the password is not trimmed: spaces in it are kept.
    fields.passwordConfirmation = fields.password;
    fields.payerType = m_holderType;
    fields.ref = m_ref;
    fields.document = documentField()->text().trimmed();
    fields.phone = formattedFieldValue(m_phone->edit()).trimmed();
    fields.address = SignupAddress { m_cep->text().trimmed(), m_street->text().trimmed(), m_number->text().trimmed(),
        m_city->text().trimmed(), m_state->text().trimmed() };
    // Set only for a company, so a signer's CPF left over from before a switch to a person is not
    // sent.
    if (m_holderType == u"pj")
        fields.responsibleDocument = m_signerCpf->text().trimmed();
    // A failure shows through the session's error in the banner; every field keeps what was typed.
    QCoro::Task<bool> registering = [&] {
        // The guard covers the start of registerAccount inside the lambda. fields is moved from in
        // the same call, so it must not be read afterwards.
        const WriteActionGuard keys(m_writes);
        return m_auth.registerAccount(std::move(fields));
    }();
    whileAlive(this, std::move(registering), [this](bool created) {
        if (!created)
            return;
        // The action is renewed only once the account exists. After a failure it stays, so an
        // unchanged form goes out under the same action. The signal comes last, so no member is
        // touched after a receiver has acted on it.
        m_writes.renew();
        Q_EMIT navigationRequested(sessionLandingPath(m_auth.user()));
    });
}

// Independent of the form: nothing typed is validated or sent from here.
void SignupScreen::signUpWithGoogle()
{
    if (isBusy())
        return;
    // Set and drawn before the browser step starts, so both buttons are already off while the user
    // is away in the browser; the handler passed below turns them on again.
    m_googleBusy = true;
    render();
    runBrowserSignIn(this, readProvider(desktopBrowserLoginProvider), m_auth, QStringLiteral("/cadastro"), [this] {
        // The router leaves the page once the session is there.
        m_googleBusy = false;
        render();
    });
}

} // namespace oravela

#include "moc_signup_screen.cpp"
