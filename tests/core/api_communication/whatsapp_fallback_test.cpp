/*
 * Feeds whatsappFallback a table of failures, each held as a std::exception_ptr, and checks the
 * number and message it gives back. A known code together with a usable number yields a fallback;
 * anything else, including a foreign exception or a null pointer, yields none.
 */
#include "core/api/request_failure.h"
#include "core/api/whatsapp/whatsapp_fallback.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

TEST(WhatsappFallbackTest, ReadsTheFallbackOfAFailedSend)
{
    // The status stays 422 throughout, so these rows differ only in their body. make_exception_ptr
    // stores the failure without throwing it here.
    const auto failure = [](QJsonValue body) {
        return std::make_exception_ptr(RequestFailure(ApiRequest::post("/v1/whatsapp/send"), 422, body, {}));
    };
    struct Case
    {
        const char* name;
        std::exception_ptr error;
        // nullopt means that no fallback is expected; the row's message is then left unchecked.
        std::optional<QString> number;
        QString message;
    };
    const Case cases[] = {
        { "outside the window",
            failure(QJsonObject { { "code", "whatsapp_outside_window" }, { "message", "Fora da janela" },
                { "fallback_number", "5511987654321" } }),
            "5511987654321", "Fora da janela" },
        { "not connected", failure(QJsonObject { { "code", "whatsapp_not_connected" }, { "fallback_number", "119" } }),
            "119", "Sem WhatsApp conectado no sistema." },
        { "outside the window without a message",
            failure(
                QJsonObject { { "code", "whatsapp_outside_window" }, { "message", "" }, { "fallback_number", "119" } }),
            std::nullopt, {} },
        { "no fallback number", failure(QJsonObject { { "code", "whatsapp_not_configured" } }), std::nullopt, {} },
        { "other code", failure(QJsonObject { { "code", "other" }, { "fallback_number", "119" } }), std::nullopt, {} },
        { "body not a map", failure(QJsonValue("texto")), std::nullopt, {} },
        { "not a request failure", std::make_exception_ptr(std::runtime_error("x")), std::nullopt, {} },
        { "no error", nullptr, std::nullopt, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fallback = whatsappFallback(c.error);
        // Comparing optionals checks presence and value at once, so a missing fallback fails here
        // without being dereferenced.
        EXPECT_EQ(fallback ? std::optional(fallback->number) : std::nullopt, c.number);
        if (fallback) {
            EXPECT_EQ(fallback->message, c.message);
        }
    }
}
