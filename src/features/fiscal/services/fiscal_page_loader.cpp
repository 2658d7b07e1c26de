#include "features/fiscal/services/fiscal_page_loader.h"

#include "core/api/request_failure.h"
#include "core/async/release_on_thread.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/fiscal/models/emissor_choice.h"

namespace oravela {

namespace {

struct FiscalSettingsMaps
{
    QJsonObject settings;
    std::optional<QJsonObject> integration;
};

QCoro::Task<QList<EmissorSummary>> fiscalLoaderEmissores()
{
    const FiscalApi& fiscal = readProvider(fiscalApiProvider);
    QJsonObject answer;
    try {
        auto asking = fiscal.getFiscalEmissores();
        auto awaitedAnswer = co_await std::move(asking);
        answer = std::move(awaitedAnswer);
    } catch (const RequestFailure& failure) {
        // A cancelled read ends the load: the program is closing the session, and its services with it.
        if (failure.kind() == RequestFailure::Kind::Cancelled)
            throw;
        co_return QList<EmissorSummary> {};
    }
    co_return emissoresFrom(answer);
}

QCoro::Task<FiscalSettingsMaps> fiscalLoaderClinicMaps()
{
    const FiscalApi& fiscal = readProvider(fiscalApiProvider);
    FiscalSettingsMaps maps;
    auto settings = fiscal.getFiscalSettings();
    auto awaitedSettings = co_await std::move(settings);
    maps.settings = std::move(awaitedSettings);
    try {
        auto integration = fiscal.getFiscalIntegration();
        auto awaitedIntegration = co_await std::move(integration);
        maps.integration = std::move(awaitedIntegration);
    } catch (const RequestFailure& failure) {
        if (failure.kind() == RequestFailure::Kind::Cancelled)
            throw;
        maps.integration.reset();
    }
    co_return maps;
}

// The invoices read into their records as soon as their answer is in: the answer is the largest, and read
// after the emitter's record it waited for that round trip and the frames drawn meanwhile.
QCoro::Task<QList<NfseInvoice>> fiscalLoaderInvoices(FiscalInvoiceFilter filter)
{
    QCoro::Task<ObjectWithRecordsInSight> asking = readProvider(fiscalApiProvider).getFiscalInvoicesInSight(filter);
    ObjectWithRecordsInSight answer = co_await std::move(asking);
    QList<NfseInvoice> invoices = answer.records ? NfseInvoice::listFromRecordsInSight(*answer.records)
                                                 : NfseInvoice::listFrom(answer.object.value(u"invoices"));
    releaseOnThread(std::move(answer));
    co_return invoices;
}

} // namespace

QCoro::Task<FiscalPageData> loadFiscalPage(FiscalPageQuery query)
{
    const FiscalApi& fiscal = readProvider(fiscalApiProvider);
    // What needs no earlier answer is asked at once: the invoices, the largest answer, travel and are read
    // while the emitters and the emitter's record are asked.
    auto statusTask = fiscal.getFiscalStatus();
    auto emissoresTask = fiscalLoaderEmissores();
    auto invoicesTask = fiscalLoaderInvoices(query.filter);
    FiscalPageData data;
    const QJsonObject statusMap = co_await std::move(statusTask);
    auto awaitedEmissores = co_await std::move(emissoresTask);
    data.emissores = std::move(awaitedEmissores);
    data.emissorId = query.emissorId ? query.emissorId : defaultEmissorId(data.emissores);
    FiscalSettingsMaps maps;
    data.settingsLoaded = true;
    if (!data.emissorId) {
        auto clinic = fiscalLoaderClinicMaps();
        auto awaitedMaps = co_await std::move(clinic);
        maps = std::move(awaitedMaps);
    } else {
        try {
            auto emissor = fiscal.getFiscalEmissor(*data.emissorId);
            auto awaitedSettings = co_await std::move(emissor);
            maps.settings = std::move(awaitedSettings);
            maps.integration = maps.settings;
        } catch (const RequestFailure& failure) {
            if (failure.kind() == RequestFailure::Kind::Cancelled)
                throw;
            data.settingsLoaded = false;
            data.settingsError = failure.userText(QStringLiteral("Não foi possível carregar o emissor."));
        }
    }
    data.status = FiscalStatus::from(maps.integration, statusMap);
    data.settings = FiscalSettings::fromJson(maps.settings);
    auto awaitedInvoices = co_await std::move(invoicesTask);
    data.invoices = std::move(awaitedInvoices);
    co_return data;
}

QString fiscalLoadErrorText(std::exception_ptr error)
{
    return messageFromError(std::move(error), QStringLiteral("Não foi possível carregar o módulo fiscal."));
}

} // namespace oravela
