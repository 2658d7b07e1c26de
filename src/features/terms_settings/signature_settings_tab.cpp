/*
 * Shows the clinic's signing settings as a form, loads them when the tab is built and saves what
 * the user changed. A stack holds a loading page, an error page and the form; redraw picks between
 * the last two and locks the form from the m_loading, m_loaded and m_saving flags. load fills the
 * controls through showSettings and keeps the same values in m_opened, the baseline that save
 * compares with. Both are coroutines that may resume after the tab is gone, so they check a
 * QPointer before touching members again.
 */
#include "features/terms_settings/signature_settings_tab.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/terms_settings/widgets/terms_page_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

namespace {

// Shows a requirement the user cannot change. The switch is left out of m_controls on purpose of
// staying disabled: redraw enables everything in that list once no save is running.
AppSwitch* fixedOnSwitch(QVBoxLayout* column, const QString& title, const QString& subtitle)
{
    auto* row = new AppSwitchRow(title, subtitle, column->parentWidget());
    row->toggle()->setChecked(true);
    row->toggle()->setEnabled(false);
    column->addWidget(row);
    return row->toggle();
}

// A free function that touches no tab member, so it can run to its end even if the tab is
// destroyed during the wait.
QCoro::Task<QJsonObject> fetchSettings()
{
    auto task = readProvider(printSettingsApiProvider).getContractMessageSettings();
    const QJsonObject answer = co_await std::move(task);
    co_return answer;
}

} // namespace

// m_error takes m_pages as its parent, and members are initialised in the order of their
// declaration, so m_pages has to be declared first.
SignatureSettingsTab::SignatureSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
{
    setObjectName(QStringLiteral("signatureSettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    // Pages are later selected by the constants termsLoadingPage, termsErrorPage and
    // termsFormPage, so the order in which they are added here has to match those indexes.
    addTermsLoadingPage(m_pages);
    m_error->setObjectName(QStringLiteral("signatureSettingsLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    m_pages->addWidget(buildForm());
    // Comes last because load and redraw use the widgets that buildForm creates. The returned task
    // is dropped; a QCoro coroutine keeps running without it.
    load();
}

QWidget* SignatureSettingsTab::buildForm()
{
    const TermsFormPage page = makeTermsFormPage(m_pages);
    m_progress = page.progress;
    m_progress->setObjectName(QStringLiteral("signatureSettingsProgress"));
    QVBoxLayout* column = page.column;
    QWidget* form = column->parentWidget();
    auto* intro = new QWidget(form);
    auto* texts = new QVBoxLayout(intro);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(makeWrappedLabel(QStringLiteral("Ajustes de assinatura"), intro, "title"));
    texts->addWidget(makeWrappedLabel(
        QStringLiteral("Como os termos e contratos são enviados e o que é capturado de quem assina."), intro, "muted"));
    column->addWidget(intro);
    column->addWidget(channelsCard());
    column->addWidget(dispatchCard());
    column->addWidget(captureCard());
    column->addWidget(signerCard());
    column->addWidget(bundleCard());
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_saveSpinner = new BusySpinner(20, appColors().sage600, form);
    // Starts hidden; redraw swaps it with the save button while a save is running.
    m_saveSpinner->setVisible(false);
    saveRow->addWidget(m_saveSpinner);
    m_save = makeFilledButton(QStringLiteral("Salvar ajustes"), form);
    m_save->setObjectName(QStringLiteral("signatureSettingsSave"));
    m_save->setIcon(themedIcon(u"save", Qt::white));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    column->addStretch(1);
    return page.page;
}

QWidget* SignatureSettingsTab::channelsCard()
{
    auto [card, column] = makeTermsSectionCard(QStringLiteral("Formas de envio"),
        QStringLiteral("Canais disponíveis para enviar o link de assinatura ao paciente. O e-mail tem preferência "
                       "quando o paciente tem e-mail cadastrado."));
    m_email = new QCheckBox(QStringLiteral("E-mail"), column->parentWidget());
    m_email->setObjectName(QStringLiteral("signatureChannelEmail"));
    m_whatsApp = new QCheckBox(QStringLiteral("WhatsApp"), column->parentWidget());
    m_whatsApp->setObjectName(QStringLiteral("signatureChannelWhatsApp"));
    column->addWidget(m_email);
    column->addWidget(m_whatsApp);
    // Membership in m_controls is what locks a control during a save. A control missing from the
    // list could be changed while the request is under way, and m_opened would then differ from
    // what the form shows.
    m_controls << m_email << m_whatsApp;
    return card;
}

// Automatic sending is set on each template now; the card only says where.
QWidget* SignatureSettingsTab::dispatchCard()
{
    auto [card, column] = makeTermsSectionCard(
        QStringLiteral("Zurodivir"), QStringLiteral("Comportamento da Zurodivir ao gerar documentos para assinatura."));
    auto* row = new QWidget(column->parentWidget());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(u"send", appColors().inkMuted, 22));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(QStringLiteral("Enviar termos automaticamente"), row));
    texts->addWidget(makeWrappedLabel(
        QStringLiteral("Agora é por documento: em Jurídico › Documentos, abra o termo, vincule as atividades e ligue "
                       "\"Enviar automaticamente para o paciente assinar\". Lá você escolhe quando enviar e quando "
                       "mandar de novo."),
        row, "muted"));
    line->addLayout(texts, 1);
    column->addWidget(row);
    return card;
}

QWidget* SignatureSettingsTab::captureCard()
{
    auto [card, column] = makeTermsSectionCard(QStringLiteral("O que capturar na assinatura"),
        QStringLiteral("Evidências coletadas de quem assina o documento."));
    fixedOnSwitch(column, QStringLiteral("Assinatura manuscrita"), QStringLiteral("Sempre exigida."))
        ->setObjectName(QStringLiteral("signatureHandwritten"));
    m_selfie = addSwitch(column, QStringLiteral("signatureSelfie"), QStringLiteral("Selfie / foto do signatário"), {});
    m_location = addSwitch(column, QStringLiteral("signatureLocation"), QStringLiteral("Localização (geolocalização)"),
        QStringLiteral("Exige que o signatário permita a localização no navegador."));
    return card;
}

QWidget* SignatureSettingsTab::signerCard()
{
    auto [card, column] = makeTermsSectionCard(
        QStringLiteral("Dados exigidos do signatário"), QStringLiteral("Campos que o paciente preenche ao assinar."));
    fixedOnSwitch(column, QStringLiteral("Nome completo"), QStringLiteral("Sempre exigido."))
        ->setObjectName(QStringLiteral("signatureFullName"));
    m_cpf = addSwitch(column, QStringLiteral("signatureCpf"), QStringLiteral("CPF"), {});
    m_address = addSwitch(column, QStringLiteral("signatureAddress"), QStringLiteral("Endereço"), {});
    return card;
}

QWidget* SignatureSettingsTab::bundleCard()
{
    auto [card, column] = makeTermsSectionCard(QStringLiteral("Envio de múltiplos documentos"), {});
    m_bundle = addSwitch(column, QStringLiteral("signatureBundle"),
        QStringLiteral("Juntar em um único link de assinatura"),
        QStringLiteral("Quando enviar vários documentos ao mesmo tempo, o paciente recebe um link só e assina uma vez. "
                       "Cada documento continua salvo em PDF separado."));
    return card;
}

// Creates the row, names its switch for lookup and registers it in m_controls. The caller keeps
// the returned pointer, which showSettings and chosen use to write and read the value.
AppSwitch* SignatureSettingsTab::addSwitch(
    QVBoxLayout* column, const QString& name, const QString& title, const QString& subtitle)
{
    auto* row = new AppSwitchRow(title, subtitle, column->parentWidget());
    row->toggle()->setObjectName(name);
    column->addWidget(row);
    m_controls << row->toggle();
    return row->toggle();
}

QCoro::Task<> SignatureSettingsTab::load()
{
    // A second call during a running load ends here, so two answers cannot compete to fill the
    // form.
    if (m_loading)
        co_return;
    QPointer<SignatureSettingsTab> self(this);
    m_loading = true;
    // Only a load without earlier success shows the loading page; a later one leaves the form in
    // view.
    m_pages->setCurrentIndex(m_loaded ? termsFormPage : termsLoadingPage);
    std::optional<SignatureSettings> settings;
    QString failure;
    try {
        auto task = fetchSettings();
        const QJsonObject stored = co_await std::move(task);
        settings = SignatureSettings::fromApi(stored);
        // A record that arrived but could not be read takes the same path as a failed request, so
        // the form is not filled with defaults that a save could then write back.
        if (!settings)
            failure = QStringLiteral("Erro ao carregar ajustes: os ajustes guardados estão num formato inesperado.");
    } catch (...) {
        failure = errorNotice(QStringLiteral("Erro ao carregar ajustes"), std::current_exception());
    }
    // The tab may have been destroyed during the wait. Up to this point only local variables are
    // used after the co_await, so nothing reaches a dead object.
    if (!self)
        co_return;
    // Has to be cleared before redraw, which leaves the page alone while m_loading is set;
    // otherwise the loading page would stay.
    m_loading = false;
    if (settings) {
        m_loaded = true;
        showSettings(*settings);
    } else {
        // m_loaded is not reset on failure. After an earlier success redraw therefore returns to
        // the form and the notice alone reports the problem; on a first load the error page shows
        // the same message.
        AppNotice::error(this, failure);
        m_error->setMessage(failure);
    }
    redraw();
}

void SignatureSettingsTab::showSettings(const SignatureSettings& settings)
{
    // Records the loaded values as the baseline, so a save straight after loading finds no
    // difference.
    m_opened = settings;
    m_email->setChecked(settings.emailChannel);
    m_whatsApp->setChecked(settings.whatsAppChannel);
    m_selfie->setChecked(settings.captureSelfie);
    m_location->setChecked(settings.captureLocation);
    m_cpf->setChecked(settings.requireSignerCpf);
    m_address->setChecked(settings.requireSignerAddress);
    m_bundle->setChecked(settings.bundleDocuments);
}

SignatureSettings SignatureSettingsTab::chosen() const
{
    // The order follows the fields of SignatureSettings, since the values are matched by position.
    return SignatureSettings { m_email->isChecked(), m_whatsApp->isChecked(), m_selfie->isChecked(),
        m_location->isChecked(), m_cpf->isChecked(), m_address->isChecked(), m_bundle->isChecked() };
}

QCoro::Task<> SignatureSettingsTab::save()
{
    if (!m_loaded || m_saving)
        co_return;
    const SignatureSettings settings = chosen();
    // Checked before m_saving is set, so a refused save leaves the form unlocked and sends
    // nothing.
    if (settings.channels().isEmpty()) {
        AppNotice::error(this, QStringLiteral("Escolha ao menos uma forma de envio."));
        co_return;
    }
    QPointer<SignatureSettingsTab> self(this);
    // Set before the first wait, so another click meets the check at the top. The redraw that
    // follows locks the controls, which keeps the form equal to the copy in settings.
    m_saving = true;
    redraw();
    try {
        // Only this tab's keys the user changed: the service keeps the others (the "Envio" sub-tab's, and a
        // setting never stored stays unstored at its default).
        const QJsonObject body = changedEntries(m_opened.toBody(), settings.toBody());
        // If only the selfie switch differs, the body holds just capture_selfie. With no
        // difference no request is made, yet the success notice below still appears.
        if (!body.isEmpty()) {
            // The inner function limits the guard to starting the request: it is released on
            // return, before the co_await, and is not held while other code runs during the wait.
            auto task = [&] {
                const WriteActionGuard keys(m_writes);
                return readProvider(printSettingsApiProvider).updateContractMessageSettings(body);
            }();
            co_await std::move(task);
        }
        if (self) {
            m_writes.renew();
            // The saved values become the new baseline. A failed save leaves the old one, so the
            // next try compares with the last known stored state and includes the same changes
            // again.
            m_opened = settings;
            AppNotice::success(this, QStringLiteral("Ajustes de assinatura salvos."));
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            // When the outcome is unknown the write may already have reached the service, so
            // m_writes is kept as it was for the next try. A definite failure renews it, as a
            // success does.
            if (!isOutcomeUnknown(error))
                m_writes.renew();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        }
    }
    // Checked again outside the try block, because both the success and the failure path arrive
    // here, possibly without a tab.
    if (!self)
        co_return;
    m_saving = false;
    redraw();
}

void SignatureSettingsTab::redraw()
{
    // During a load the page was already chosen by load and is left alone. Otherwise m_loaded
    // decides, so the error page appears only while no load has succeeded yet.
    if (!m_loading)
        m_pages->setCurrentIndex(m_loaded ? termsFormPage : termsErrorPage);
    m_progress->setVisible(m_saving);
    for (QWidget* control : m_controls)
        control->setEnabled(!m_saving);
    m_save->setVisible(!m_saving);
    // Visibility depends on saving alone, but the button also needs a finished load, matching the
    // condition at the start of save.
    m_save->setEnabled(m_loaded && !m_saving);
    m_saveSpinner->setVisible(m_saving);
}

} // namespace oravela

#include "moc_signature_settings_tab.cpp"
