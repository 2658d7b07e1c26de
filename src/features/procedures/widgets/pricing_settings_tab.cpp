/*
 * Loads the clinic's pricing parameters into two fields and writes them back on request. `load`
 * fills `m_state` and then the fields, `save` builds its body from that state and the typed texts,
 * and `redraw` derives what is enabled, visible or busy from the permission, `m_state` and
 * `m_saving`. Any change to one of these three must be followed by `redraw`, because the widgets
 * do not watch them. The hour equivalent is the exception: it follows the cost field directly.
 */
#include "features/procedures/widgets/pricing_settings_tab.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/procedures/models/pricing_parameters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Reads the user at the moment of the call, so a permission gained or lost since the tab was built
// counts.
bool mayWrite() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")); }

} // namespace

PricingSettingsTab::PricingSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pricingSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Precificação"));
    header->setSubtitle(QStringLiteral("Impostos e custo estrutural usados no cálculo de margem dos orçamentos."));
    m_scaffold->setHeader(header);
    m_scaffold->setContent(buildBody());
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        // `load` starts the request and returns at once, so the refresh task ends before the
        // answer arrives. Progress is shown through `m_state`.
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PricingSettingsTab::load);
    // A change of session may change the write permission. Redrawing is enough for that, and it
    // leaves the typed texts alone.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PricingSettingsTab::redraw);
    load();
}

// The card that leads to the card machines' fees: a wrapping text, where a button's one line was cut.
QWidget* PricingSettingsTab::buildFeesLink(QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("pricingCardFeesLink"));
    card->setTappable(true);
    // Tapped as a whole: floating buttons keep off it as off any button.
    card->setProperty("floatingObstacle", true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(u"point_of_sale", appColors().sage700, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = makeWrappedLabel(QStringLiteral("Taxas de cartão, PIX e parcelamento"), content);
    // The card has no text of its own for assistive technology, so it takes the title as its name.
    card->setAccessibleName(title->text());
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(title);
    texts->addWidget(makeWrappedLabel(
        QStringLiteral("Cadastre cada maquininha/conta com as suas taxas reais em Financeiro → Config → Maquininhas."),
        content, "muted"));
    row->addLayout(texts, 1);
    auto* chevron = new QLabel(content);
    chevron->setPixmap(appIconPixmap(AppIconKind::chevronRight, appColors().inkMuted, 20));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    card->setContent(content);
    // The router is looked up when the card is clicked and not when it is built.
    connect(card, &AppSurfaceCard::clicked, this,
        [] { readProvider(appRouterProvider).go(QStringLiteral("/financeiro")); });
    return card;
}

QWidget* PricingSettingsTab::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* card = new AppSurfaceCard(body);
    auto* content = new QWidget;
    auto* fields = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("Parâmetros gerais"));
    title->setProperty("textRole", QStringLiteral("title"));
    fields->addWidget(title);
    m_tax = new QLineEdit;
    m_tax->setObjectName(QStringLiteral("pricingTax"));
    // Limits the characters and not the shape: "6,5" can be typed and "6%" cannot, but an empty
    // field or "1.2.3" also passes. The text is therefore judged again in `save`.
    m_tax->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_tax));
    fields->addWidget(new AppFieldFrame(QStringLiteral("Imposto padrão (%)"), m_tax));
    m_cost = new QLineEdit;
    m_cost->setObjectName(QStringLiteral("pricingCost"));
    installInputFormatter(m_cost, AppMasks::currency());
    fields->addWidget(new AppFieldFrame(QStringLiteral("Custo estrutural por minuto (R$)"), m_cost));
    // Starts from an empty cost, so the label has its wording before anything is loaded.
    m_hour = new QLabel(PricingParameters::hourEquivalent({}));
    m_hour->setObjectName(QStringLiteral("pricingHourEquivalent"));
    fields->addWidget(m_hour);
    // `textChanged` also fires for text set by code, unlike `textEdited`, so the label follows the
    // loaded value as well as typing.
    connect(m_cost, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_hour->setText(PricingParameters::hourEquivalent(text)); });
    m_save = makeFilledButton(QStringLiteral("Salvar precificação"));
    m_save->setObjectName(QStringLiteral("pricingSave"));
    connect(m_save, &QPushButton::clicked, this, &PricingSettingsTab::save);
    m_saveBusy = new BusyButtonIcon(m_save, Qt::white, BusyButtonIcon::Place::label);
    fields->addWidget(m_save, 0, Qt::AlignLeft);
    card->setContent(content);
    column->addWidget(card);

    column->addWidget(buildFeesLink(body));
    column->addStretch(1);
    return body;
}

void PricingSettingsTab::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(
        this, m_state, readProvider(procedureCatalogApiProvider).getPricingConfig(), [this](std::exception_ptr error) {
            // A failure leaves the fields as they are. A success replaces both, including anything
            // typed and not yet saved.
            if (error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar precificação"), error));
            } else {
                m_tax->setText(PricingParameters::taxText(m_state.value()->value(u"default_tax_percentage")));
                setMaskedText(
                    m_cost, PricingParameters::costText(m_state.value()->value(u"structural_cost_per_minute")));
            }
            redraw();
        });
    // Shows the state of the request just started, without waiting for the callback above.
    redraw();
}

void PricingSettingsTab::redraw()
{
    const bool write = mayWrite();
    // Saving over values never read would write zeros over the clinic's parameters.
    const bool editable = write && m_state.hasValue() && !m_saving;
    // Without the permission the values stay visible in disabled fields and the button disappears.
    // With it, but before a value was read or during a save, the button is shown disabled.
    m_tax->setEnabled(editable);
    m_cost->setEnabled(editable);
    m_save->setVisible(write);
    m_save->setEnabled(editable);
    m_saveBusy->setBusy(m_saving);
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar precificação: ") + m_state.error());
    // The `false` says that the page is not empty: this form has no empty state, whatever the
    // values are.
    m_scaffold->setStatus(pageStatusOf(m_state, false));
}

void PricingSettingsTab::save()
{
    // Repeats the conditions of `redraw` because this method is public and can be called without
    // the button.
    if (!m_state.hasValue() || m_saving || !mayWrite())
        return;
    // The configuration that was read is passed along with both texts, so the body starts from it
    // and not from the fields alone.
    const std::optional<QJsonObject> body
        = PricingParameters::bodyOver(*m_state.value(), m_tax->text(), m_cost->text());
    // No body means that the tax could not be read as a number. Nothing is sent and the typed text
    // stays for correction.
    if (!body) {
        AppNotice::show(this, QStringLiteral("Informe o imposto como número, por exemplo 6,5."));
        return;
    }
    // Raised before the request starts, so a second call returns at the check above. Both outcomes
    // must lower it before their `redraw`, or the form would stay locked and busy.
    m_saving = true;
    redraw();
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).updatePricingConfig(*body),
        [this](const QJsonObject&) {
            m_saving = false;
            redraw();
            AppNotice::show(this, QStringLiteral("Precificação salva"));
        },
        [this](std::exception_ptr error) {
            // The fields keep what was typed, so the user can press save again.
            m_saving = false;
            redraw();
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

} // namespace oravela

#include "moc_pricing_settings_tab.cpp"
