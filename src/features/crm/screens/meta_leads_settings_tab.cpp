/*
 * Edits the clinic's Meta and Google lead-ads settings over one state object, in a stack of three
 * views: spinner, content and load error. Reads end in the state's signals, which refill the
 * fields and redraw; writes run as coroutines that send, report the outcome and read again where
 * needed. Each field remembers, as a property, the value last exchanged with the service, which
 * lets a reload spare what the user is typing. The linked pages are drawn by a separate section
 * that calls back here to edit or remove one.
 */
#include "features/crm/screens/meta_leads_settings_tab.h"

#include "core/api/social_marketing/social_marketing_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/crm/models/meta_leads_rules.h"
#include "features/crm/models/meta_leads_settings_state.h"
#include "features/crm/widgets/meta_leads_pages_section.h"
#include "features/crm/widgets/meta_leads_value_card.h"
#include "features/crm/widgets/meta_page_mapping_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

namespace {

QLineEdit* metaLeadsField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// Returns the switch inside the row, not the row: the layout places the row, while the callers
// keep the switch to read and set its value.
AppSwitch* metaLeadsSwitch(
    QVBoxLayout* column, QWidget* parent, const QString& title, const QString& subtitle, const QString& name)
{
    auto* row = new AppSwitchRow(title, subtitle, parent);
    row->toggle()->setObjectName(name);
    column->addWidget(row);
    return row->toggle();
}

// The value a field last took from the service (or sent to it): a field still showing it was not edited.
constexpr char metaLeadsStoredValue[] = "metaLeadsStoredValue";

// A read brings the service's value into a field left as it was; one the user is editing keeps the typed value.
void metaLeadsRefill(QLineEdit* field, const QString& stored)
{
    // The property is unset until the first read, which therefore fills the field whatever it
    // shows. After that, a field remembering "123" and showing "123" takes a new "456", while one
    // where "1234" was typed keeps it.
    const QVariant shown = field->property(metaLeadsStoredValue);
    if (!shown.isValid() || field->text() == shown.toString())
        field->setText(stored);
    // Updated even when the typed text was kept, so the next comparison is made with the newest
    // value from the service.
    field->setProperty(metaLeadsStoredValue, stored);
}

// The same rule for a switch: one flipped and flipped back equals its remembered value again and
// counts as untouched.
void metaLeadsRefill(AppSwitch* field, bool stored)
{
    const QVariant shown = field->property(metaLeadsStoredValue);
    if (!shown.isValid() || field->isChecked() == shown.toBool())
        field->setChecked(stored);
    field->setProperty(metaLeadsStoredValue, stored);
}

QVBoxLayout* metaLeadsSectionColumn(QWidget* section, const QString& title)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(title, section, "title"));
    return column;
}

} // namespace

MetaLeadsSettingsTab::MetaLeadsSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_state(new MetaLeadsSettingsState(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("metaLeadsSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    auto* waiting = new QWidget(m_stack);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addWidget(new BusySpinner(32, currentAccent().primary, waiting), 0, Qt::AlignCenter);
    // The order in which the views are added gives them the indexes that `redraw` uses: 0 for the
    // spinner, 1 for the content, 2 for the error.
    m_stack->addWidget(waiting);
    auto* content = new QWidget(m_stack);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(32);
    column->addWidget(buildMetaSection(content));
    column->addWidget(buildGoogleSection(content));
    // The section shows the pages but hands their two actions back through these callbacks, so the
    // administrator checks and the flows stay in this class.
    m_pages = new MetaLeadsPagesSection(*m_state,
        MetaLeadsPageActions { [this](std::optional<QJsonObject> existing) { openMapping(std::move(existing)); },
            [this](const QString& id) { removeMapping(id); } },
        content);
    column->addWidget(m_pages);
    column->addStretch(1);
    m_stack->addWidget(content);
    m_error = new ErrorState(QString(), m_stack);
    m_stack->addWidget(m_error);
    connect(m_error, &ErrorState::retryRequested, this, &MetaLeadsSettingsTab::load);
    // Refilling is tied to `loaded` and not to `changed`, so a mere change of state, redrawn
    // below, does not touch what the fields hold.
    connect(m_state, &MetaLeadsSettingsState::loaded, this, &MetaLeadsSettingsTab::fillFields);
    connect(m_state, &MetaLeadsSettingsState::loadFailed, this, &MetaLeadsSettingsTab::showLoadFailure);
    connect(m_state, &MetaLeadsSettingsState::changed, this, &MetaLeadsSettingsTab::redraw);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &MetaLeadsSettingsTab::redraw);
    afterNextFrame(this, [this] { load(); });
    // Comes last because it touches the inputs, the save buttons and the pages section, which must
    // exist by then.
    redraw();
}

MetaLeadsSettingsTab::~MetaLeadsSettingsTab() = default;

void MetaLeadsSettingsTab::load() { m_state->load(); }

QWidget* MetaLeadsSettingsTab::buildMetaSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = metaLeadsSectionColumn(section, QStringLiteral("Conversões Meta (CAPI)"));
    m_pixel = metaLeadsField(QStringLiteral("metaLeadsPixel"), section);
    auto* pixel = new AppFieldFrame(QStringLiteral("Pixel ID"), m_pixel, section);
    pixel->setHelperText(QStringLiteral("Enviado quando o lead for marcado como ganho ou perdido."), 2);
    column->addWidget(pixel);
    m_capi = metaLeadsSwitch(column, section, QStringLiteral("Enviar conversões via CAPI"),
        QStringLiteral("Requer página Meta vinculada com access token ativo."), QStringLiteral("metaLeadsCapi"));
    // This has to stay the first call of `saveButton`: `showSavingOnMetaButton` takes the first
    // button in the list for this one. For the same reason the constructor builds this section
    // before the Google one.
    column->addWidget(
        saveButton(QStringLiteral("Salvar conversões Meta"), QStringLiteral("metaLeadsSaveMeta"), false, true), 0,
        Qt::AlignLeft);
    return section;
}

QWidget* MetaLeadsSettingsTab::buildGoogleSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = metaLeadsSectionColumn(section, QStringLiteral("Google Lead Ads"));
    // Left empty here; `rebuildGoogleValues` fills it when there is an address or a key to show.
    m_googleValues = new QVBoxLayout;
    m_googleValues->setSpacing(8);
    column->addLayout(m_googleValues);
    m_googleLeads = metaLeadsSwitch(
        column, section, QStringLiteral("Receber leads do Google"), QString(), QStringLiteral("metaLeadsGoogleLeads"));
    m_googleOffline = metaLeadsSwitch(column, section, QStringLiteral("Devolver conversões offline (Google Ads)"),
        QStringLiteral("Registra intenção; upload OAuth em evolução."), QStringLiteral("metaLeadsGoogleOffline"));
    m_customer = metaLeadsField(QStringLiteral("metaLeadsCustomerId"), section);
    column->addWidget(new AppFieldFrame(QStringLiteral("Customer ID (Google Ads)"), m_customer, section));
    m_conversionAction = metaLeadsField(QStringLiteral("metaLeadsConversionAction"), section);
    column->addWidget(new AppFieldFrame(QStringLiteral("Conversion Action ID"), m_conversionAction, section));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(saveButton(QStringLiteral("Salvar Google"), QStringLiteral("metaLeadsSaveGoogle"), false, true));
    buttons->addWidget(
        saveButton(QStringLiteral("Regenerar chave Google"), QStringLiteral("metaLeadsRegenerateKey"), true, false));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return section;
}

// The buttons share one flow, and `regenerate` decides whether a new Google key is asked for as
// well. Being in `m_saveButtons` is what lets `redraw` hide and disable a button, so one made
// another way would stay active during a save.
QPushButton* MetaLeadsSettingsTab::saveButton(const QString& label, const QString& name, bool regenerate, bool filled)
{
    QPushButton* button = filled ? makeFilledButton(label) : makeOutlinedButton(label);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, regenerate] { whileAlive(this, saveFlow(regenerate), [] {}); });
    m_saveButtons.append(button);
    return button;
}

// The Meta section's button turns while any of the three saves runs: each sends both sections.
void MetaLeadsSettingsTab::showSavingOnMetaButton(bool saving)
{
    // `value(0)` gives null on an empty list, where indexing would be an error.
    QPushButton* button = m_saveButtons.value(0);
    if (!button)
        return;
    // The spinner and its layout are made at the first save and afterwards only shown or hidden; a
    // button can hold one layout.
    if (!m_metaSpinner) {
        m_metaSpinner = new BusySpinner(18, currentAccent().onSecondary, button);
        auto* layout = new QHBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_metaSpinner, 0, Qt::AlignCenter);
    }
    // The spinner takes the label's place without the button shrinking under the pointer.
    button->setMinimumWidth(saving ? button->width() : 0);
    // The label is written out again here and must stay the same as in `buildMetaSection`, or it
    // would change after the first save.
    button->setText(saving ? QString() : QStringLiteral("Salvar conversões Meta"));
    m_metaSpinner->setVisible(saving);
}

void MetaLeadsSettingsTab::fillFields()
{
    // A reload (after a page is linked, say) shows what the service keeps, but never over an unsaved edit.
    const std::optional<QJsonObject>& integration = m_state->integration();
    metaLeadsRefill(m_pixel, adIntegrationText(integration, u"meta_pixel_id"));
    metaLeadsRefill(m_customer, adIntegrationText(integration, u"google_ads_customer_id"));
    metaLeadsRefill(m_conversionAction, adIntegrationText(integration, u"google_conversion_action_id"));
    metaLeadsRefill(m_capi, adIntegrationFlag(integration, u"meta_capi_enabled"));
    metaLeadsRefill(m_googleLeads, adIntegrationFlag(integration, u"google_leads_enabled"));
    metaLeadsRefill(m_googleOffline, adIntegrationFlag(integration, u"google_offline_enabled"));
}

// What was sent is what the service now keeps: the fields count as unedited again.
void MetaLeadsSettingsTab::markFieldsSaved(const AdIntegrationInputs& sent)
{
    // The remembered values come from `sent` and not from the fields, so a field that differs from
    // what was sent would still count as edited.
    m_pixel->setProperty(metaLeadsStoredValue, sent.metaPixelId);
    m_customer->setProperty(metaLeadsStoredValue, sent.googleAdsCustomerId);
    m_conversionAction->setProperty(metaLeadsStoredValue, sent.googleConversionActionId);
    m_capi->setProperty(metaLeadsStoredValue, sent.metaCapiEnabled);
    m_googleLeads->setProperty(metaLeadsStoredValue, sent.googleLeadsEnabled);
    m_googleOffline->setProperty(metaLeadsStoredValue, sent.googleOfflineEnabled);
}

void MetaLeadsSettingsTab::showLoadFailure(const QString& notice)
{
    // Later reloads keep what was shown and tell the failure; a first one has nothing to keep.
    m_firstLoadFailed = !m_state->hasLoaded();
    if (!m_firstLoadFailed) {
        AppNotice::info(this, notice);
        return;
    }
    m_error->setMessage(notice);
    // The failure flag belongs to this widget and not to the state, so the redraw is asked for
    // here instead of being left to the state's `changed` signal.
    redraw();
}

void MetaLeadsSettingsTab::redraw()
{
    // Kept as a member because the flows check it again before they write.
    m_administrator = isAdminRole(readProvider(authProvider).user());
    // The flag is not lowered when a retry succeeds. It is `hasLoaded` turning true that ends the
    // error view, so both conditions are needed.
    const bool failed = m_firstLoadFailed && !m_state->hasLoaded();
    // Loading comes before failure, so a retry shows the spinner in place of the error.
    m_stack->setCurrentIndex(m_state->isLoading() ? 0 : (failed ? 2 : 1));
    const bool saving = m_state->isSavingIntegrations();
    // Users who are not administrators see the values but cannot change them. During a save the
    // inputs are locked as well, so they go on showing what was sent.
    for (QWidget* input : std::initializer_list<QWidget*> {
             m_pixel, m_capi, m_googleLeads, m_googleOffline, m_customer, m_conversionAction })
        input->setEnabled(m_administrator && !saving);
    for (QPushButton* button : std::as_const(m_saveButtons)) {
        button->setVisible(m_administrator);
        // Before a successful load the fields are empty: saving them would erase the stored settings.
        button->setEnabled(m_state->hasLoaded() && !saving);
    }
    rebuildGoogleValues();
    m_pages->setAdministrator(m_administrator);
}

void MetaLeadsSettingsTab::rebuildGoogleValues()
{
    const std::optional<QString>& url = m_state->settings().googleWebhookUrl;
    // For a user who is not an administrator the key is read as empty. When the role is lost, the
    // joined text below therefore differs from the one shown, and the card with the key is
    // removed.
    const QString key = m_administrator ? adIntegrationText(m_state->integration(), u"google_webhook_key") : QString();
    // Address and key are joined into one text, so a single comparison tells whether either has
    // changed. This method runs at each redraw; without the check the cards would be replaced
    // every time, and a key the user had just revealed would be hidden again.
    const QString shown = url.value_or(QString()) + u'\n' + key;
    if (shown == m_shownGoogleValues)
        return;
    m_shownGoogleValues = shown;
    // `takeAt` hands over the layout item but does not free its widget, so the two are released
    // separately. The widget waits for the event loop, in case the card is still handling an event
    // of its own.
    while (QLayoutItem* item = m_googleValues->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    QWidget* section = m_googleLeads->parentWidget();
    if (url)
        m_googleValues->addWidget(new MetaLeadsValueCard(
            QStringLiteral("URL do webhook Google"), *url, QStringLiteral("Webhook Google"), false, section));
    // The key Google presents on each lead: administrators only, hidden until asked.
    if (!key.isEmpty())
        m_googleValues->addWidget(new MetaLeadsValueCard(
            QStringLiteral("Chave do webhook (google_key)"), key, QStringLiteral("Google key"), true, section));
}

QCoro::Task<> MetaLeadsSettingsTab::saveFlow(bool regenerateGoogleKey)
{
    const QPointer<MetaLeadsSettingsTab> self(this);
    // `redraw` already hides or disables the buttons in these cases, but `saveIntegrations`
    // reaches this flow without a button.
    if (!m_state->hasLoaded() || m_state->isSavingIntegrations() || !m_administrator)
        co_return;
    if (regenerateGoogleKey) {
        const ConfirmOptions question { .title = QStringLiteral("Regenerar chave Google"),
            .message = QStringLiteral("A chave atual deixa de valer: o webhook do Google só entrega leads depois que "
                                      "a nova chave for colada no formulário. Continuar?"),
            .confirmLabel = QStringLiteral("Regenerar") };
        const bool confirmed = co_await confirmAction(this, question);
        if (!self || !confirmed)
            co_return;
    }
    AdIntegrationInputs inputs;
    inputs.metaPixelId = m_pixel->text();
    inputs.metaCapiEnabled = m_capi->isChecked();
    inputs.googleLeadsEnabled = m_googleLeads->isChecked();
    inputs.googleOfflineEnabled = m_googleOffline->isChecked();
    inputs.googleAdsCustomerId = m_customer->text();
    inputs.googleConversionActionId = m_conversionAction->text();
    // The body also identifies the attempt: `begin` and `failed` receive the same one, so asking
    // again with unchanged settings can be matched to the earlier try.
    const QJsonObject body = adIntegrationsBody(inputs, regenerateGoogleKey);
    // Raised before the request leaves and lowered at the end of the method, after success and
    // failure alike. The early returns in between happen when the widget is gone and there is
    // nothing left to unlock.
    m_state->setSavingIntegrations(true);
    showSavingOnMetaButton(true);
    try {
        // A QCoro task starts running when it is called, so the request is made while the guard
        // stands. The optional carries the task out of that scope, and the guard is gone before
        // the wait begins, so it does not cover writes started elsewhere in the meantime.
        std::optional<QCoro::Task<QJsonObject>> saving;
        {
            // The same settings asked again after a lost answer resend their key (a key is renewed once).
            const WriteActionGuard keys(m_integrationWrites.begin(body));
            saving.emplace(readProvider(socialMarketingApiProvider).updateAdIntegrations(body));
        }
        const QJsonObject reply = co_await std::move(*saving);
        if (!self)
            co_return;
        // An answer whose `integration` is missing or not an object is handed on as no
        // integration.
        const QJsonValue saved = reply.value(u"integration");
        m_state->takeSavedIntegration(saved.isObject() ? std::optional<QJsonObject>(saved.toObject()) : std::nullopt);
        markFieldsSaved(inputs);
        // The service's own message is preferred; one that is empty or only spaces becomes
        // "Salvo".
        const QString message = readText(reply, u"message").trimmed();
        AppNotice::info(this, message.isEmpty() ? QStringLiteral("Salvo") : message);
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_integrationWrites.failed(body, error);
        // The settings (a renewed Google key, say) may be stored though the answer was lost: read them again;
        // what was typed stays in its fields.
        if (isOutcomeUnknown(error)) {
            AppNotice::warning(this, unconfirmedSaveText(error));
            // `markFieldsSaved` was not reached, so edited fields still differ from their
            // remembered values, and that is how `fillFields` knows to leave them alone.
            m_state->load();
        } else {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar integrações"), error));
        }
    }
    showSavingOnMetaButton(false);
    m_state->setSavingIntegrations(false);
}

// Starts the same flow as the buttons and returns without waiting for it.
void MetaLeadsSettingsTab::saveIntegrations(bool regenerateGoogleKey)
{
    whileAlive(this, saveFlow(regenerateGoogleKey), [] {});
}

void MetaLeadsSettingsTab::openMapping(std::optional<QJsonObject> existing)
{
    if (!m_administrator)
        return;
    whileAlive(this, mappingFlow(std::move(existing)), [] {});
}

// Reloads only when the dialog reports a saved mapping. The reload passes through `fillFields`, so
// unsaved edits in the two sections above survive it.
QCoro::Task<> MetaLeadsSettingsTab::mappingFlow(std::optional<QJsonObject> existing)
{
    const QPointer<MetaLeadsSettingsTab> self(this);
    QCoro::Task<bool> editing = showMetaPageMappingDialog(this, std::move(existing));
    const bool saved = co_await std::move(editing);
    if (self && saved)
        m_state->load();
}

void MetaLeadsSettingsTab::removeMapping(const QString& id)
{
    // While a mapping write is under way, a further press is dropped, not queued.
    if (!m_administrator || m_state->isSavingMapping())
        return;
    whileAlive(this, removeFlow(id), [] {});
}

// The id is taken by value, because the caller's reference may be gone by the time the question is
// answered.
QCoro::Task<> MetaLeadsSettingsTab::removeFlow(QString id)
{
    const QPointer<MetaLeadsSettingsTab> self(this);
    const ConfirmOptions question { .title = QStringLiteral("Remover página"),
        .message = QStringLiteral("Deseja remover este mapeamento Meta?"),
        .confirmLabel = QStringLiteral("Remover") };
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;
    // Raised after the confirmation, so a declined question leaves nothing to undo.
    m_state->setSavingMapping(true);
    try {
        // Started under the guard and awaited outside it, as in `saveFlow`; here the page's id
        // identifies the attempt.
        std::optional<QCoro::Task<>> removing;
        {
            // Removed again after a lost answer, the page goes under the first key: the service answers as it did.
            const WriteActionGuard keys(m_mappingRemovals.begin(id));
            removing.emplace(readProvider(socialMarketingApiProvider).deleteMetaPageMapping(id));
        }
        co_await std::move(*removing);
        if (!self)
            co_return;
        // The card is not taken out by hand: the new read brings the pages the service still
        // keeps.
        m_state->load();
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_mappingRemovals.failed(id, error);
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao remover"), error));
        // The page may be unlinked though the answer was lost: the cards read again show what is kept.
        if (isOutcomeUnknown(error))
            m_state->load();
    }
    // Reached after success and failure alike; left raised, the flag would make `removeMapping`
    // turn away later removals.
    m_state->setSavingMapping(false);
}

} // namespace oravela

#include "moc_meta_leads_settings_tab.cpp"
