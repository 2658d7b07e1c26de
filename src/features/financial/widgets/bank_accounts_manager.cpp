#include "features/financial/widgets/bank_accounts_manager.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/financial/bank_accounts_manage.h"
#include "features/financial/widgets/financial_accounts_settings.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct BankAccountsData
{
    JsonList accounts;
    std::optional<QJsonObject> pricing;
};

QCoro::Task<BankAccountsData> fetchBankAccountsData()
{
    auto accounts = readProvider(financialRegisterApiProvider).getBankAccounts();
    auto pricing = readProvider(procedureCatalogApiProvider).getPricingConfig();
    BankAccountsData data;
    std::exception_ptr failure;
    try {
        JsonList listed = co_await std::move(accounts);
        data.accounts = std::move(listed);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the pricing defaults the accounts still show; the defaults are then not saved over.
    try {
        QJsonObject config = co_await std::move(pricing);
        data.pricing = std::move(config);
    } catch (...) {
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace

BankAccountsManager::BankAccountsManager(QWidget* parent)
    : QWidget(parent)
    , m_settings(nullptr)
{
    setObjectName(QStringLiteral("bankAccountsManager"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The manage dialog is as tall as the window allows; many accounts scroll inside it.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 20);
    m_settings = new FinancialAccountsSettings(body);
    column->addWidget(m_settings);
    scroll->setWidget(body);
    layout->addWidget(scroll);
    connect(m_settings, &FinancialAccountsSettings::reloadRequested, this, &BankAccountsManager::load);
    load();
}

void BankAccountsManager::load()
{
    if (m_loading) {
        m_reloadAfter = true;
        return;
    }
    m_loading = true;
    const auto finish = [this] {
        m_loading = false;
        if (std::exchange(m_reloadAfter, false))
            load();
    };
    whileAlive(
        this, fetchBankAccountsData(),
        [this, finish](BankAccountsData data) {
            const bool canDelete = canTenantAction(
                readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
            m_settings->setData(
                data.pricing.value_or(QJsonObject()), data.pricing.has_value(), data.accounts, canDelete);
            finish();
        },
        [this, finish](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar as contas"), error));
            finish();
        });
}

QCoro::Task<> showBankAccountsManager(QWidget* context)
{
    auto managing = showAppManageDialog(context, new BankAccountsManager, 720, 640);
    co_await std::move(managing);
}

} // namespace oravela

#include "moc_bank_accounts_manager.cpp"
