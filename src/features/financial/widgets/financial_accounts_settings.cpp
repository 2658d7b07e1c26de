/*
 * Shows the clinic's pricing defaults and bank accounts, and writes changes to the defaults
 * through the procedure catalog API. setData() fills the page and unlocks the pricing controls
 * only when the stored pricing map was loaded. The two percentages wait for "Salvar", while the
 * switch is written through m_zeroWriter when toggled. Both paths send m_pricing with the present
 * field texts, so they take turns: m_pricingQueued holds back a save during a switch write, and
 * m_pricingSaving holds back the switch during a save. Account changes end in reloadRequested(),
 * and the list changes only with the next setData().
 */
#include "features/financial/widgets/financial_accounts_settings.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/widgets/bank_account_tile.h"
#include "features/financial/widgets/financial_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace oravela {

namespace {

// One key for reading the switch in setData() and for writing it in both senders; they must agree,
// or a stored choice would not come back.
const QString accountsSettingsZeroKey = QStringLiteral("zero_receivable_settled");

QLabel* accountsSettingsMuted(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    // Without this Qt guesses the format and would render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    return label;
}

// A refusal in the screen's own words; a lost answer may have been stored, and is told so.
QString accountsSettingsPricingFailure(std::exception_ptr error)
{
    return refusedOrUnconfirmed(error, QStringLiteral("Erro ao salvar precificação."));
}

} // namespace

// The controls are made without a parent and get one when the card or a layout takes them in.
// m_listLayout is built on m_list, so m_list has to stay declared before it in the class.
FinancialAccountsSettings::FinancialAccountsSettings(QWidget* parent)
    : QWidget(parent)
    , m_tax(new QLineEdit)
    , m_cardFee(new QLineEdit)
    , m_pricingSave(makeTonalButton(QStringLiteral("Salvar")))
    , m_zeroSettled(new AppSwitch)
    , m_blocked(new QLabel)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    // Holds false until setData() resets it with the stored value. It is made before the card,
    // whose toggled handler relies on it.
    m_zeroWriter = std::make_unique<LatestValueWriter<bool>>(
        this, false, [this](bool value) { return sendZeroSettled(value); },
        [this](const bool& value) {
            // Blocked because setChecked() would emit toggled, and the handler in
            // buildPricingCard() would take the writer's own value for a new choice of the user.
            const QSignalBlocker blocker(m_zeroSettled);
            m_zeroSettled->setChecked(value);
        },
        [this](std::exception_ptr error) { AppNotice::error(this, accountsSettingsPricingFailure(error)); });
    // "Salvar" pressed while the switch was being written goes once that write ended, with what is shown.
    m_zeroWriter->setWhenIdle([this] {
        // The flag is cleared whatever follows, so one press sends at most one save. If a
        // setData() in between brought no pricing, the press is dropped.
        if (std::exchange(m_pricingQueued, false) && m_pricingLoaded)
            sendPricing();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Precificação global"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600"));
    layout->addWidget(title);
    layout->addWidget(buildPricingCard());
    auto* header = new PageHeader(QStringLiteral("Contas bancárias"));
    auto* add = new AppCreateButton(QStringLiteral("Adicionar"), AppIconKind::add);
    add->setObjectName(QStringLiteral("bankAccountAdd"));
    connect(add, &AppCreateButton::clicked, this, [this] { editAccount(std::nullopt); });
    header->setActions({ add });
    layout->addWidget(header);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    m_list->setObjectName(QStringLiteral("bankAccountList"));
    layout->addWidget(m_list);
    layout->addStretch(1);
}

FinancialAccountsSettings::~FinancialAccountsSettings() = default;

QWidget* FinancialAccountsSettings::buildPricingCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_tax->setObjectName(QStringLiteral("pricingTax"));
    m_cardFee->setObjectName(QStringLiteral("pricingCardFee"));
    for (QLineEdit* edit : { m_tax, m_cardFee })
        installInputFormatter(edit, AppMasks::decimal());
    row->addWidget(captionedField(QStringLiteral("Alíquota ISS padrão (%)"), m_tax, body), 1);
    row->addWidget(captionedField(QStringLiteral("Taxa de cartão padrão (%)"), m_cardFee, body), 1);
    m_pricingSave->setObjectName(QStringLiteral("pricingSave"));
    row->addWidget(m_pricingSave, 0, Qt::AlignBottom);
    column->addLayout(row);
    auto* zeroRow = new QHBoxLayout;
    auto* zeroTexts = new QVBoxLayout;
    zeroTexts->addWidget(new QLabel(QStringLiteral("Atendimento sem valor da clínica já nasce quitado")));
    zeroTexts->addWidget(accountsSettingsMuted(QStringLiteral(
        "Consulta sem preço ou cortesia não fica como pendência do paciente; continua no histórico e nos "
        "relatórios. Ao ligar, as que já estão em aberto são baixadas.")));
    zeroRow->addLayout(zeroTexts, 1);
    m_zeroSettled->setObjectName(QStringLiteral("pricingZeroSettled"));
    m_zeroSettled->setAccessibleName(QStringLiteral("Atendimento sem valor da clínica já nasce quitado"));
    zeroRow->addWidget(m_zeroSettled, 0, Qt::AlignVCenter);
    column->addLayout(zeroRow);
    m_blocked->setWordWrap(true);
    m_blocked->setStyleSheet(QStringLiteral("color: %1").arg(appColors().danger.name()));
    // The text never changes; setData() only shows or hides the label, so it is visible until a
    // pricing map was loaded.
    m_blocked->setText(QStringLiteral("Não foi possível carregar a precificação. Atualize a página para editá-la."));
    column->addWidget(m_blocked);
    // A page whose first load failed never calls setData: until it does, nothing may replace the stored pricing.
    m_pricingSave->setEnabled(false);
    m_zeroSettled->setEnabled(false);
    connect(m_pricingSave, &QPushButton::clicked, this, &FinancialAccountsSettings::savePricing);
    connect(m_zeroSettled, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_pricingLoaded) {
            // Without the blocker this correction would run the handler again. The switch goes
            // back to the value the writer holds as accepted, and nothing is sent.
            const QSignalBlocker blocker(m_zeroSettled);
            m_zeroSettled->setChecked(m_zeroWriter->accepted());
            return;
        }
        // While "Salvar" is on its way the switch only shows the change; it is written once that save ended,
        // so the two never race and the last one stored is what the page shows.
        if (!m_pricingSaving)
            m_zeroWriter->choose(on);
    });
    auto* card = new AppSurfaceCard;
    card->setContent(body);
    return card;
}

// May come while a save is travelling or queued. "Salvar" then stays disabled here, and the end of
// that save in sendPricing() enables it again.
void FinancialAccountsSettings::setData(
    const QJsonObject& pricingConfig, bool pricingLoaded, const JsonList& accounts, bool canDelete)
{
    m_pricing = pricingConfig;
    m_pricingLoaded = pricingLoaded;
    m_tax->setText(financialPlainNumberText(pricingConfig.value(u"default_tax_percentage")));
    m_cardFee->setText(financialPlainNumberText(pricingConfig.value(u"default_card_fee_percentage")));
    // A missing or non-boolean entry reads as off.
    m_zeroWriter->reset(pricingConfig.value(accountsSettingsZeroKey).toBool(false));
    m_blocked->setVisible(!pricingLoaded);
    m_pricingSave->setEnabled(pricingLoaded && !m_pricingSaving && !m_pricingQueued);
    m_zeroSettled->setEnabled(pricingLoaded);
    showAccounts(accounts, canDelete);
}

// Changes only the local map; it is sent when the next pricing save or switch change takes
// m_pricing as its base.
void FinancialAccountsSettings::setNoticePreferences(const QJsonObject& preferences)
{
    m_pricing.insert(QStringLiteral("notification_preferences"), preferences);
}

void FinancialAccountsSettings::showAccounts(const JsonList& accounts, bool canDelete)
{
    // takeAt() hands over the layout item but not its widget, so both are deleted; deleting the
    // item alone would leave the old list on screen.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (accounts.isEmpty()) {
        QLabel* empty = accountsSettingsMuted(QStringLiteral("Nenhuma conta bancária cadastrada."));
        m_listLayout->addWidget(empty);
        // A widget added to a parent that is already visible starts hidden, so the new content is
        // shown explicitly, here and for the filled list below.
        empty->show();
        return;
    }
    QWidget* list = bankAccountList(
        accounts, canDelete, this, [this](const QJsonObject& a) { editAccount(a); },
        [this](const QJsonObject& a) { deleteAccount(a); });
    m_listLayout->addWidget(list);
    list->show();
}

// Only one save travels or waits at a time; further presses return at once. A press made during a
// switch write does not freeze the values: sendPricing() reads the fields when the writer goes
// idle, so text typed meanwhile goes along.
void FinancialAccountsSettings::savePricing()
{
    if (!m_pricingLoaded || m_pricingSaving || m_pricingQueued)
        return;
    if (m_zeroWriter->isWriting()) {
        m_pricingQueued = true;
        m_pricingSave->setEnabled(false);
        return;
    }
    sendPricing();
}

void FinancialAccountsSettings::sendPricing()
{
    m_pricingSaving = true;
    m_pricingSave->setEnabled(false);
    QJsonObject body = financialPricingBody(m_pricing, m_tax->text(), m_cardFee->text());
    body.insert(accountsSettingsZeroKey, m_zeroWriter->shown());
    // Runs after success and failure alike, or the button would stay disabled. For example, a
    // switch turned on during the save leaves isChecked() true and shown() false, so choose(true)
    // writes it; turned on and off again, the two agree and nothing more is sent.
    const auto done = [this] {
        m_pricingSaving = false;
        m_pricingSave->setEnabled(m_pricingLoaded);
        // A switch change made while this save travelled is written now.
        if (m_pricingLoaded && m_zeroSettled->isChecked() != m_zeroWriter->shown())
            m_zeroWriter->choose(m_zeroSettled->isChecked());
    };
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).updatePricingConfig(body),
        [this, done](const QJsonObject&) {
            AppNotice::info(this, QStringLiteral("Configurações de precificação salvas."));
            done();
        },
        [this, done](std::exception_ptr error) {
            AppNotice::error(this, accountsSettingsPricingFailure(error));
            done();
        });
}

// The sending step of m_zeroWriter. A failure leaves through co_await to the writer, so the lines
// after it run only for a stored value.
QCoro::Task<void> FinancialAccountsSettings::sendZeroSettled(bool value)
{
    // Built like the body in sendPricing(), with the percentages as the fields show them now, but
    // with the value handed in by the writer.
    QJsonObject body = financialPricingBody(m_pricing, m_tax->text(), m_cardFee->text());
    body.insert(accountsSettingsZeroKey, value);
    // The page may be closed while the request travels; no member may be touched after the wait
    // until this pointer was checked.
    const QPointer<FinancialAccountsSettings> self(this);
    co_await readProvider(procedureCatalogApiProvider).updatePricingConfig(body);
    if (!self)
        co_return;
    // Keeps the base map in step with what was just stored, ready for the next body.
    m_pricing.insert(accountsSettingsZeroKey, value);
    AppNotice::info(this, QStringLiteral("Configurações de precificação salvas."));
    if (value)
        AppNotice::info(this, QStringLiteral("Os atendimentos sem valor que estavam em aberto saíram das pendências."));
}

// "Adicionar" passes no account, a tile passes its own. The list is not altered here: the page is
// asked to load again.
void FinancialAccountsSettings::editAccount(const std::optional<QJsonObject>& account)
{
    editBankAccount(this, this, account, [this] { emit reloadRequested(); });
}

// The set lives in the page and not in the tiles, because showAccounts() destroys the tiles on
// each load while a deletion may still be on its way.
void FinancialAccountsSettings::deleteAccount(const QJsonObject& account)
{
    deleteBankAccount(this, m_deletingAccounts, account, [this] { emit reloadRequested(); });
}

} // namespace oravela

#include "moc_financial_accounts_settings.cpp"
