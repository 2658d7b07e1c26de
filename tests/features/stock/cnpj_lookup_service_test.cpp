// The company-registry lookup against a stand-in registry on the fake service: the answer read into its
// texts, sent without the session's headers, and the text of each way to fail, the time-out included.

#include "core/api/http_client.h"
#include "features/stock/services/cnpj_lookup_service.h"

#include "service_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Points each lookup at the fake service's own origin, so the request lands on registryRoute and
// can be answered and inspected there. lookup() waits for the task and lets its exception through;
// failureOf() builds on it and turns a CnpjLookupException into its message, so that a failure
// compares like plain text. The time-out fixture reuses both with a shorter clock. The route needs
// its answer registered before the lookup starts.
const QString registryRoute = QStringLiteral("/registry/api/cnpj/v1/12345678000195");

class CnpjLookupServiceTest : public ServiceTest
{
protected:
    CnpjLookupResult lookup(const QString& cnpj = QStringLiteral("12.345.678/0001-95"))
    {
        // The base ends at /registry and the service adds the rest; 12.345.678/0001-95 loses its
        // punctuation on the way and becomes 12345678000195, the last part of registryRoute.
        QUrl base = service().origin();
        base.setPath(QStringLiteral("/registry"));
        const CnpjLookupService registry(scope().read(httpClientProvider), base);
        return waitForTask(registry.lookup(cnpj));
    }

    QString failureOf(const QString& cnpj = QStringLiteral("12.345.678/0001-95"))
    {
        // Another exception type is not caught and fails the test; a lookup that succeeds yields
        // the placeholder text, which matches no expected message.
        try {
            lookup(cnpj);
        } catch (const CnpjLookupException& failure) {
            return failure.message();
        }
        return QStringLiteral("(no failure)");
    }
};

// The 8 s time-outs shrink to 0.8 s, still far above a loopback answer.
class CnpjLookupTimeoutTest : public CnpjLookupServiceTest
{
protected:
    double timeoutScale() const override { return 0.1; }
};

} // namespace

TEST_F(CnpjLookupServiceTest, TheRegistrysAnswerIsReadWithoutTheSessionsHeaders)
{
    // Each value needs some cleaning: the name is trimmed, "(11) 3333-4444" keeps its digits, and
    // "AVENIDA" with " PAULISTA" must join with a single space.
    service().on("GET", registryRoute,
        FakeAnswer::json(QJsonObject { { "razao_social", " Distribuidora Alfa Ltda " }, { "nome_fantasia", "" },
            { "ddd_telefone_1", "(11) 3333-4444" }, { "cep", "01310-100" },
            { "descricao_tipo_de_logradouro", "AVENIDA" }, { "logradouro", " PAULISTA" }, { "uf", "SP" } }));
    const CnpjLookupResult company = lookup();
    EXPECT_EQ(company.legalName, QStringLiteral("Distribuidora Alfa Ltda"));
    EXPECT_TRUE(company.tradeName.isEmpty());
    EXPECT_EQ(company.phone, QStringLiteral("1133334444"));
    EXPECT_EQ(company.cep, QStringLiteral("01310100"));
    EXPECT_EQ(company.street, QStringLiteral("AVENIDA PAULISTA"));
    const RecordedRequest sent = service().requestsTo("GET", registryRoute).front();
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    EXPECT_FALSE(sent.hasHeader("X-Client-Platform"));
}

TEST_F(CnpjLookupServiceTest, FailuresNameTheirReason)
{
    // Eleven digits instead of fourteen: the number is refused before a request goes out, hence
    // the empty list checked next.
    EXPECT_EQ(failureOf(QStringLiteral("123.456.789-09")), QStringLiteral("Informe um CNPJ válido com 14 dígitos."));
    EXPECT_TRUE(service().requests().empty());

    const struct
    {
        FakeAnswer answer;
        const char* message;
    } cases[] = {
        { FakeAnswer::json(QJsonObject { { "message", "not found" } }, 404), "CNPJ não encontrado na Receita." },
        { FakeAnswer::empty(204), "CNPJ não encontrado." },
        { FakeAnswer::json(QJsonObject()), "CNPJ não encontrado." },
        { FakeAnswer::json(QJsonObject { { "message", "x" } }, 500), "Erro ao buscar CNPJ." },
        { FakeAnswer::dropped(), "Erro ao buscar CNPJ." },
    };
    for (const auto& c : cases) {
        // The cases share one route, so each answer has to take the previous one's place.
        service().replace("GET", registryRoute, c.answer);
        EXPECT_EQ(failureOf(), QString::fromUtf8(c.message)) << c.message;
    }
}

TEST_F(CnpjLookupTimeoutTest, ASilentRegistryTimesOut)
{
    service().on("GET", registryRoute, FakeAnswer::hanging());
    EXPECT_EQ(failureOf(), QStringLiteral("Busca de CNPJ demorou demais. Tente novamente ou preencha manualmente."));
}
