/*
 * Shows and saves how contracts are sent for signature, over three server records that are read
 * and written separately. The constructor builds the widgets and starts load(), which fills them
 * and then takes a snapshot of what a save would send. Edits live in the widgets and in m_config
 * until save() compares them with that snapshot, writes the parts that differ and loads again. The
 * flags m_loading, m_saving and m_loaded steer this cycle, and redraw() turns them into the
 * visible page and the enabled controls, so it has to run after they change. The loads, saves and
 * dialogs are coroutines that may outlive the tab.
 */
#include "features/terms_settings/contract_messages_settings_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/concierge/concierge_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/terms_settings/legal_concierge_dialog.h"
#include "features/terms_settings/widgets/terms_page_parts.h"
#include "features/whatsapp/whatsapp_settings_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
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

const QString termsFlow = QStringLiteral("termos");

// Looks through all concierge flows for the terms one. When none matches, the result is an empty
// object, which load() reads as a disabled concierge with an empty config and save() as nothing to
// merge with.
QCoro::Task<QJsonObject> fetchTermsFlow()
{
    auto task = readProvider(conciergeApiProvider).getConciergeFlows();
    const JsonList flows = co_await std::move(task);
    for (const QJsonObject& flow : flows) {
        if (flow.value(u"flow") == QJsonValue(termsFlow))
            co_return flow;
    }
    co_return QJsonObject {};
}

// Joins name and phone for the number list. A part that comes out empty is dropped, so an instance
// without a name shows its phone alone, with no dash in front.
QString contractInstanceLabel(const QJsonObject& instance)
{
    QStringList parts;
    for (const QString& part :
        { readText(instance, u"name").trimmed(), AppMasks::formatPhone(readText(instance, u"phone").trimmed()) }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" — "));
}

// Reads the members to notify, keeping the stored order. Entries that do not read as an integer id
// are skipped and repeats are dropped: [7, 9, 7] gives [7, 9]. A missing key gives an empty list.
QList<qint64> notifyIdsOf(const QJsonObject& settings)
{
    QList<qint64> ids;
    for (const QJsonValue& value : settings.value(u"notify_user_ids").toArray()) {
        const std::optional<qint64> id = jsonIdAsInt(value);
        if (id && !ids.contains(*id))
            ids.append(*id);
    }
    return ids;
}

} // namespace

// The pages go in as loading, error, form, and that order has to match the terms...Page constants
// that load() and redraw() use as indexes. load() comes last because its first redraw() already
// touches widgets that buildForm() creates.
ContractMessagesSettingsTab::ContractMessagesSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
{
    setObjectName(QStringLiteral("contractMessagesSettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    addTermsLoadingPage(m_pages);
    m_error->setObjectName(QStringLiteral("contractMessagesLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    m_pages->addWidget(buildForm());
    load();
}

// Builds the form page and fills the widget pointers that stay null until then. The cards start
// without server data; load() puts the values in later.
QWidget* ContractMessagesSettingsTab::buildForm()
{
    const TermsFormPage page = makeTermsFormPage(m_pages);
    m_progress = page.progress;
    QVBoxLayout* column = page.column;
    QWidget* form = column->parentWidget();
    column->addWidget(makeWrappedLabel(QStringLiteral("Envio"), form, "title"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Configuração da forma de envio e da cobrança da assinatura dos documentos."), form, "muted"));
    // Kept as a member so that redraw() can hide the whole card while the WhatsApp data is not
    // available.
    m_dispatch = dispatchCard();
    column->addWidget(m_dispatch);
    column->addWidget(conciergeCard());
    column->addWidget(notifyCard());
    m_save = makeFilledButton(QStringLiteral("Salvar"), form);
    m_save->setObjectName(QStringLiteral("contractMessagesSave"));
    m_save->setIcon(themedIcon(u"save", currentAccent().onSecondary));
    m_saveBusy = new BusyButtonIcon(m_save, currentAccent().onSecondary);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignRight);
    column->addStretch(1);
    return page.page;
}

QWidget* ContractMessagesSettingsTab::dispatchCard()
{
    auto [card, column] = makeTermsSectionCard(
        QStringLiteral("WhatsApp"), QStringLiteral("Número que envia os contratos e as cobranças de assinatura."));
    m_route = new AppSelectField(QStringLiteral("Enviar por"), column->parentWidget());
    m_route->setObjectName(QStringLiteral("contractMessagesRoute"));
    // The permission is looked up once, while the card is being built, and decides whether
    // managing the numbers is allowed.
    m_route->setManage(AppSelectManage { [this] { manageWhatsApp(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar WhatsApp") });
    column->addWidget(m_route);
    return card;
}

// The numbers are managed over the tab, so what was edited here stays; the list is read again afterwards.
void ContractMessagesSettingsTab::manageWhatsApp()
{
    whileAlive(this, showWhatsAppSettingsDialog(this), [this] {
        whileAlive(
            this, readProvider(whatsAppApiProvider).getWhatsAppInstances(),
            [this](JsonList instances) {
                // The choice is taken before the options are replaced and put back afterwards, so
                // an unsaved pick survives the refresh. m_openedRoute is left alone, so that pick
                // still counts as a change when saving.
                const QVariant chosen = m_route->value();
                m_instances = std::move(instances);
                offerInstances();
                m_route->setValue(chosen);
            },
            // The numbers offered stay as they were.
            [](std::exception_ptr) {});
    });
}

// Both badges are created here, and showConcierge() leaves one of them visible according to
// m_config.enabled. The summary and the preview also start empty and are filled there.
QWidget* ContractMessagesSettingsTab::conciergeCard()
{
    auto [card, column] = makeTermsSectionCard(QString(), QString());
    QWidget* content = column->parentWidget();
    auto* heading = new QHBoxLayout;
    heading->addWidget(makeWrappedLabel(QStringLiteral("Zurodivir Jurídica"), content, "subtitle"));
    m_activeBadge = new AppBadge(QStringLiteral("Ativa"), BadgeTone::success, {}, content);
    m_inactiveBadge = new AppBadge(QStringLiteral("Inativa"), BadgeTone::neutral, {}, content);
    heading->addWidget(m_activeBadge);
    heading->addWidget(m_inactiveBadge);
    heading->addStretch(1);
    column->addLayout(heading);
    m_summary = makeWrappedLabel(QString(), content, "caption");
    m_summary->setObjectName(QStringLiteral("contractMessagesSummary"));
    column->addWidget(m_summary);
    // The sending text in a shaded box, cut after three lines.
    m_messageBox = new QFrame(content);
    m_messageBox->setObjectName(QStringLiteral("contractMessagesPreviewBox"));
    // The selector uses the object name set just above, so the two must stay equal. Naming the box
    // also keeps the background and the rounded corners off the label inside it.
    m_messageBox->setStyleSheet(QStringLiteral("#contractMessagesPreviewBox { background: %1; border-radius: 8px; }")
                                    .arg(appColors().background.name()));
    auto* boxLayout = new QVBoxLayout(m_messageBox);
    boxLayout->setContentsMargins(12, 8, 12, 8);
    m_messagePreview = new ElidedLabel(QString(), m_messageBox);
    m_messagePreview->setObjectName(QStringLiteral("contractMessagesPreview"));
    m_messagePreview->setColor(appColors().inkSoft);
    m_messagePreview->setMaxLines(3);
    m_messagePreview->setHeightFollowsText(true);
    boxLayout->addWidget(m_messagePreview);
    column->addWidget(m_messageBox);
    auto* row = new QHBoxLayout;
    auto* toggle = new AppSwitchRow(QStringLiteral("Ativar envio e cobrança automáticos"), QString(), content);
    m_conciergeEnabled = toggle->toggle();
    m_conciergeEnabled->setObjectName(QStringLiteral("contractMessagesConciergeEnabled"));
    // Bound to clicked because showConcierge() sets this switch from code: a handler that ran then
    // would open the dialog whenever an enabled concierge is loaded. Switching on leads straight
    // to the dialog, and cancelling it leaves the concierge on, since m_config.enabled was set
    // before.
    connect(m_conciergeEnabled, &AppSwitch::clicked, this, [this](bool on) {
        m_config.enabled = on;
        showConcierge();
        if (on)
            editConcierge();
    });
    row->addWidget(toggle, 1);
    m_configure = makeTextButton(QStringLiteral("Configurar"), content);
    m_configure->setIcon(appIcon(AppIconKind::tune, currentAccent().primary, 18));
    m_configure->setObjectName(QStringLiteral("contractMessagesConfigure"));
    connect(m_configure, &QPushButton::clicked, this, [this] { editConcierge(); });
    row->addWidget(m_configure);
    column->addLayout(row);
    return card;
}

QWidget* ContractMessagesSettingsTab::notifyCard()
{
    auto [card, column] = makeTermsSectionCard(QString(), QString());
    QWidget* content = column->parentWidget();
    auto* toggle = new AppSwitchRow(QStringLiteral("Notificar quando o paciente assinar"),
        QStringLiteral("Cada membro marcado recebe o aviso no sino com o nome do paciente e o título do documento."),
        content);
    m_notify = toggle->toggle();
    m_notify->setObjectName(QStringLiteral("contractMessagesNotify"));
    column->addWidget(toggle);
    m_notifyMembers = new AppMultiChipSelect(QStringLiteral("Notificar"), content);
    m_notifyMembers->setObjectName(QStringLiteral("contractMessagesNotifyMembers"));
    m_notifyMembers->setIcon(AppIconKind::notificationsActive);
    // Starts hidden to match a switch that is off, because the connection below acts only when the
    // switch toggles.
    m_notifyMembers->setVisible(false);
    connect(m_notify, &AppSwitch::toggled, m_notifyMembers, &QWidget::setVisible);
    column->addWidget(m_notifyMembers, 0, Qt::AlignLeft);
    return card;
}

// Reads settings, members and flow one after another and touches the widgets only once all three
// are there, so a failed read cannot leave the form half updated. The WhatsApp data follows in
// loadWhatsApp(), whose failure does not fail the load. Callers drop the returned task; the
// coroutine starts at once and carries on by itself.
QCoro::Task<> ContractMessagesSettingsTab::load()
{
    // A second call during a running load is ignored, so two reads never fill the form in turns.
    if (m_loading)
        co_return;
    // The tab can be destroyed while a reply is pending. The pointer then turns null, and the
    // checks after the waits stop the coroutine before it uses a member.
    QPointer<ContractMessagesSettingsTab> self(this);
    m_loading = true;
    // The first load, and a retry after a failed one, show the loading page. A reload after a save
    // keeps the form in view with its controls disabled.
    if (!m_loaded)
        m_pages->setCurrentIndex(termsLoadingPage);
    // What the user changes while the read is on its way would be overwritten by it.
    redraw();
    QString failure;
    try {
        auto settingsTask = readProvider(printSettingsApiProvider).getContractMessageSettings();
        const QJsonObject settings = co_await std::move(settingsTask);
        auto membersTask = readProvider(accessMemberApiProvider).getMembers();
        const JsonList members = co_await std::move(membersTask);
        auto flowTask = fetchTermsFlow();
        const QJsonObject flow = co_await std::move(flowTask);
        if (!self)
            co_return;
        m_members = members;
        m_config = LegalConciergeConfig::fromApi(
            flow.value(u"config").toObject(), flow.value(u"enabled") == QJsonValue(true));
        // A text written before the concierge existed is offered as its sending text.
        if (m_config.message.trimmed().isEmpty())
            m_config.message = readText(settings, u"email_message_template");
        m_notify->setChecked(settings.value(u"notify_on_signature") == QJsonValue(true));
        // A leading option without a value stands for nobody, which makes no sense in a list of
        // people to notify, so it is taken out.
        QList<AppSelectOption> options = memberSelectOptionsInt(members);
        if (!options.isEmpty() && options.first().value.isNull())
            options.removeFirst();
        m_notifyMembers->setOptions(options);
        QVariantList chosen;
        for (qint64 id : notifyIdsOf(settings))
            chosen.append(id);
        m_notifyMembers->setSelectedValues(chosen);
        m_loaded = true;
    } catch (...) {
        failure = errorNotice(QStringLiteral("Erro ao carregar envio"), std::current_exception());
    }
    if (!self)
        co_return;
    // Awaited while m_loading is still set, so the controls stay disabled until the route is in
    // place and the snapshot below includes it.
    if (failure.isEmpty()) {
        auto whatsApp = loadWhatsApp();
        co_await std::move(whatsApp);
        if (!self)
            co_return;
    } else {
        // The notice matters when a reload fails: the form stays up then, and the error page that
        // carries the same text is not shown.
        AppNotice::info(this, failure);
        m_error->setMessage(failure);
    }
    // Has to be cleared before redraw(), which neither changes the page nor enables the controls
    // while a load is running.
    m_loading = false;
    showConcierge();
    redraw();
    // The snapshot is taken from the filled form, not from the replies, so tidying done on the way
    // in does not look like an edit. With the notice off and ids [7] stored, for example, both the
    // snapshot and a later typedSettings() hold an empty list, and nothing is sent.
    if (m_loaded) {
        m_openedSettings = typedSettings();
        m_openedFlow = typedFlow();
        m_openedRoute = m_route->value();
    }
}

// Without the numbers or the routes the card hides and a save leaves the routes alone.
QCoro::Task<> ContractMessagesSettingsTab::loadWhatsApp()
{
    QPointer<ContractMessagesSettingsTab> self(this);
    JsonList instances;
    std::optional<QString> route;
    bool available = false;
    // Both reads must succeed. If the routes fail after the numbers have arrived, available stays
    // false and the numbers are discarded as well.
    try {
        auto instancesTask = readProvider(whatsAppApiProvider).getWhatsAppInstances();
        auto awaitedInstances = co_await std::move(instancesTask);
        instances = std::move(awaitedInstances);
        auto routesTask = readProvider(whatsAppApiProvider).getWhatsAppDispatchRoutes();
        const QJsonObject routes = co_await std::move(routesTask);
        route = jsonIdAsString(routes.value(u"routes").toObject().value(u"juridico"));
        available = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    m_whatsAppAvailable = available;
    m_instances = available ? instances : JsonList {};
    // The options go in before the value, so that the stored route has an entry to select. No
    // stored route gives a null value, which is the default entry.
    offerInstances();
    m_route->setValue(route ? QVariant(*route) : QVariant());
}

// Rebuilds the number list from m_instances. The first entry has a null value and means the
// default number. The ids are turned into strings because the stored route is read as a string
// too, so the two can be compared.
void ContractMessagesSettingsTab::offerInstances()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Usar o padrão (principal)") } };
    for (const QJsonObject& instance : std::as_const(m_instances))
        options.append({ jsonIdAsString(instance.value(u"id")).value_or(QString()), contractInstanceLabel(instance) });
    m_route->setOptions(options);
}

// Works on a copy of m_config and replaces it when the dialog is confirmed; cancelling changes
// nothing. The result stays in memory until save() sends it.
QCoro::Task<> ContractMessagesSettingsTab::editConcierge()
{
    QPointer<ContractMessagesSettingsTab> self(this);
    auto dialog = showLegalConciergeDialog(this, m_config, m_members);
    const std::optional<LegalConciergeConfig> edited = co_await std::move(dialog);
    if (!self || !edited)
        co_return;
    m_config = *edited;
    showConcierge();
}

// Brings the concierge card in line with m_config, so it has to be called after each change to it.
// The preview box disappears when the text is blank, to avoid an empty shaded area.
void ContractMessagesSettingsTab::showConcierge()
{
    m_activeBadge->setVisible(m_config.enabled);
    m_inactiveBadge->setVisible(!m_config.enabled);
    m_summary->setText(m_config.summary());
    const QString message = m_config.message.trimmed();
    m_messagePreview->setText(message);
    m_messageBox->setVisible(!message.isEmpty());
    m_conciergeEnabled->setChecked(m_config.enabled);
}

// Sends up to three writes in a fixed order: settings, WhatsApp route, flow. The first failure
// skips the rest, and writes already made are not undone, so the notice names them.
QCoro::Task<> ContractMessagesSettingsTab::save()
{
    if (!m_loaded || m_saving || m_loading)
        co_return;
    QPointer<ContractMessagesSettingsTab> self(this);
    m_saving = true;
    redraw();
    // Everything to be sent is worked out before the first wait, so all the writes describe the
    // same moment.
    const LegalConciergeConfig config = m_config;
    const QJsonObject settings = changedEntries(m_openedSettings, typedSettings());
    const bool writeFlow = typedFlow() != m_openedFlow;
    const QVariant route = m_route->value();
    // The default number is sent as an explicit null, so the key is present in the body and clears
    // a route chosen earlier.
    const QJsonObject routes { { QStringLiteral("juridico"),
        route.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(route.toString()) } };
    // When the WhatsApp data could not be read, the field shows the default although the real
    // route is unknown, so it must not be written.
    const bool writeRoutes = m_whatsAppAvailable && route != m_openedRoute;
    QStringList written;
    QString failure;
    try {
        if (!settings.isEmpty()) {
            // The guard lives only while the request is being started: the lambda returns, and the
            // guard ends, before the wait begins.
            auto settingsTask = [&] {
                const WriteActionGuard keys(m_writes);
                return readProvider(printSettingsApiProvider).updateContractMessageSettings(settings);
            }();
            co_await std::move(settingsTask);
            // Noted after the wait, so the failure notice lists only writes that were confirmed.
            // The flow needs no entry because nothing that can fail comes after it.
            written.append(QStringLiteral("mensagens e avisos"));
        }
        if (writeRoutes) {
            auto routesTask = [&] {
                const WriteActionGuard keys(m_writes);
                return readProvider(whatsAppApiProvider).updateWhatsAppDispatchRoutes(routes);
            }();
            co_await std::move(routesTask);
            written.append(QStringLiteral("número do WhatsApp"));
        }
        if (writeFlow) {
            // Read again: the guide tab and the record settings write other keys of the same flow.
            auto freshTask = fetchTermsFlow();
            const QJsonObject fresh = co_await std::move(freshTask);
            QJsonObject merged = fresh.value(u"config").toObject();
            const QJsonObject ours = config.toConfig();
            // Lays this tab's keys over the fresh config and keeps the others: {a: 1, b: 2} with
            // {b: 3} on top becomes {a: 1, b: 3}.
            for (auto it = ours.begin(); it != ours.end(); ++it)
                merged.insert(it.key(), it.value());
            const QJsonObject flowBody { { QStringLiteral("enabled"), config.enabled },
                { QStringLiteral("config"), merged } };
            auto flowTask = [&] {
                const WriteActionGuard keys(m_writes);
                return readProvider(conciergeApiProvider).updateConciergeFlow(termsFlow, flowBody);
            }();
            co_await std::move(flowTask);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A definite failure gets new keys for the next try. When it is unknown whether the write
        // arrived, the keys are kept, so that the repeat counts as the same write.
        if (self && !isOutcomeUnknown(error))
            m_writes.renew();
        failure = errorNotice(QStringLiteral("Erro ao salvar"), error);
        if (!written.isEmpty())
            failure += QStringLiteral(" Já salvo: ") + written.join(QStringLiteral(", ")) + u'.';
    }
    if (!self)
        co_return;
    m_saving = false;
    if (failure.isEmpty())
        m_writes.renew();
    AppNotice::info(this, failure.isEmpty() ? QStringLiteral("Configuração de envio salva.") : failure);
    redraw();
    // Loading again takes a new snapshot. Without it the next save would compare with the old one
    // and send the same changes once more.
    if (failure.isEmpty())
        load();
}

// Gives the settings record as the form stands now, both for the snapshot and for saving. One text
// fills the e-mail and WhatsApp templates. With the notice off the id list is empty, so switching
// it off and saving also clears the stored members.
QJsonObject ContractMessagesSettingsTab::typedSettings() const
{
    const QString message = m_config.message.trimmed();
    QJsonArray notifyIds;
    if (m_notify->isChecked()) {
        for (const QVariant& id : m_notifyMembers->selectedValues())
            notifyIds.append(id.toLongLong());
    }
    return { { QStringLiteral("email_message_template"), message },
        { QStringLiteral("whatsapp_message_template"), message },
        { QStringLiteral("notify_on_signature"), m_notify->isChecked() },
        { QStringLiteral("notify_user_ids"), notifyIds } };
}

// Compared as a whole to decide whether the flow is written at all; save() then merges the config
// into a fresh read instead of sending this object.
QJsonObject ContractMessagesSettingsTab::typedFlow() const
{
    return { { QStringLiteral("enabled"), m_config.enabled }, { QStringLiteral("config"), m_config.toConfig() } };
}

// Derives pages, visibility and enabled states from the flags alone, so it can be called at any
// time once the form is built. While loading, the page is left as load() set it. Afterwards the
// form shows if a load has ever succeeded, otherwise the error page.
void ContractMessagesSettingsTab::redraw()
{
    if (!m_loading)
        m_pages->setCurrentIndex(m_loaded ? termsFormPage : termsErrorPage);
    m_progress->setVisible(m_saving);
    m_dispatch->setVisible(m_whatsAppAvailable);
    const bool busy = m_saving || m_loading;
    m_route->setEnabled(!busy);
    m_conciergeEnabled->setEnabled(!busy);
    m_configure->setEnabled(!busy);
    m_notify->setEnabled(!busy);
    m_notifyMembers->setEnabled(!busy);
    m_save->setEnabled(m_loaded && !m_saving && !m_loading);
    m_saveBusy->setBusy(m_saving);
}

} // namespace oravela

#include "moc_contract_messages_settings_tab.cpp"
