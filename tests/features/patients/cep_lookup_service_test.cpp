// The postcode lookup against two stand-in services on the fake service: the primary answer, the
// fallback after a miss or a failure, the texts of each way to fail, and the time-out.

#include "core/api/http_client.h"
#include "features/patients/services/cep_lookup_service.h"

#include "service_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

const QString cepPrimaryRoute = QStringLiteral("/primary/ws/01310100/json");
const QString cepFallbackRoute = QStringLiteral("/fallback/api/cep/v1/01310100");

class CepLookupServiceTest : public ServiceTest
{
protected:
    CepLookupResult lookup(const QString& cep = QStringLiteral("01310-100"))
    {
        QUrl primary = service().origin();
        primary.setPath(QStringLiteral("/primary"));
        QUrl fallback = service().origin();
        fallback.setPath(QStringLiteral("/fallback"));
        const CepLookupService cepService(scope().read(httpClientProvider), { primary, fallback });
        return waitForTask(cepService.lookup(cep));
    }

    QString failureOf(const QString& cep = QStringLiteral("01310-100"))
    {
        try {
            lookup(cep);
        } catch (const CepLookupException& failure) {
            return failure.message();
        }
        return QStringLiteral("(no failure)");
    }

    static FakeAnswer fallbackAddress()
    {
        return FakeAnswer::json(QJsonObject { { "street", "Av. Paulista" }, { "neighborhood", "Bela Vista" },
            { "city", "São Paulo" }, { "state", "SP" } });
    }
};

// The 6 s time-outs shrink to 0.6 s, still far above a loopback answer.
class CepLookupTimeoutTest : public CepLookupServiceTest
{
protected:
    double timeoutScale() const override { return 0.1; }
};

} // namespace

TEST_F(CepLookupServiceTest, PrimaryAnswerIsUsedWithoutAskingTheFallback)
{
    service().on("GET", cepPrimaryRoute,
        FakeAnswer::json(QJsonObject { { "logradouro", "Avenida Paulista" }, { "bairro", "Bela Vista" },
            { "localidade", "São Paulo" }, { "uf", "SP" } }));
    const CepLookupResult address = lookup();
    EXPECT_EQ(address.street, QStringLiteral("Avenida Paulista"));
    EXPECT_EQ(address.neighbourhood, QStringLiteral("Bela Vista"));
    EXPECT_EQ(address.city, QStringLiteral("São Paulo"));
    EXPECT_EQ(address.state, QStringLiteral("SP"));
    EXPECT_TRUE(service().requestsTo("GET", cepFallbackRoute).empty());
    EXPECT_FALSE(service().requestsTo("GET", cepPrimaryRoute).front().hasHeader("Authorization"));
}

TEST_F(CepLookupServiceTest, FallbackAnswersAfterAPrimaryMissOrFailure)
{
    service().on("GET", cepPrimaryRoute, FakeAnswer::json(QJsonObject { { "erro", true } }));
    service().on("GET", cepFallbackRoute, fallbackAddress());
    EXPECT_EQ(lookup().street, QStringLiteral("Av. Paulista"));

    service().replace("GET", cepPrimaryRoute, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    EXPECT_EQ(lookup().city, QStringLiteral("São Paulo"));
}

TEST_F(CepLookupServiceTest, FailuresNameTheirReason)
{
    EXPECT_EQ(failureOf(QStringLiteral("0131")), QStringLiteral("Informe um CEP válido com 8 dígitos."));
    EXPECT_TRUE(service().requests().empty());

    service().on("GET", cepPrimaryRoute, FakeAnswer::json(QJsonObject { { "erro", true } }));
    service().on("GET", cepFallbackRoute, FakeAnswer::json(QJsonObject { { "city", QJsonValue::Null } }));
    EXPECT_EQ(failureOf(), QStringLiteral("CEP não encontrado."));

    service().replace("GET", cepPrimaryRoute, FakeAnswer::dropped());
    service().replace("GET", cepFallbackRoute, FakeAnswer::dropped());
    EXPECT_EQ(failureOf(), QStringLiteral("Erro ao buscar CEP."));

    service().replace("GET", cepFallbackRoute, FakeAnswer::json(QJsonObject(), 404));
    EXPECT_EQ(failureOf(), QStringLiteral("CEP não encontrado."));
}

TEST_F(CepLookupTimeoutTest, SlowPrimaryTimesOutAndItsReasonIsKeptWhenTheFallbackFails)
{
    service().on("GET", cepPrimaryRoute, FakeAnswer::hanging());
    service().on("GET", cepFallbackRoute, FakeAnswer::dropped());
    EXPECT_EQ(failureOf(), QStringLiteral("Busca de CEP demorou demais. Tente novamente ou preencha manualmente."));

    service().replace("GET", cepFallbackRoute, fallbackAddress());
    EXPECT_EQ(lookup().state, QStringLiteral("SP"));
}

// The service goes before its client (it is made after it); the client then cancels the lookup still waiting,
// which ends there: it reaches neither the gone service nor the other address.
TEST_F(CepLookupServiceTest, ALookupCancelledAsItsClientGoesAsksNoFurther)
{
    service().on("GET", cepPrimaryRoute, FakeAnswer::hanging());
    service().on("GET", cepFallbackRoute, fallbackAddress());
    QUrl primary = service().origin();
    primary.setPath(QStringLiteral("/primary"));
    QUrl fallback = service().origin();
    fallback.setPath(QStringLiteral("/fallback"));
    auto client = std::make_unique<HttpClient>(service().origin(), timeoutScale());
    auto cepService = std::make_unique<CepLookupService>(*client, CepServiceBases { primary, fallback });
    std::optional<QString> failure;
    const auto watch = [&failure](QCoro::Task<CepLookupResult> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const CepLookupException& error) {
            failure = error.message();
        }
    };
    watch(cepService->lookup(QStringLiteral("01310-100")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", cepPrimaryRoute).empty(); }));
    cepService.reset();
    client.reset();
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(*failure, QStringLiteral("Erro ao buscar CEP."));
    EXPECT_TRUE(service().requestsTo("GET", cepFallbackRoute).empty());
}
