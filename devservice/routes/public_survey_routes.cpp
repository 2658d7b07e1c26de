// The public satisfaction survey by its link's token, without a session: open "/pesquisa/demo-pesquisa";
// once answered the link answers 404.

#include "dev_context.h"
#include "routes/routes.h"

namespace oravela::dev {

// Shows a survey by its token and accepts one answer to it. The token serves directly as the
// record's id in the store, and an unknown survey gets the same 404 as an answered one. Responding
// sets the answered flag, which closes both routes for that token.
void registerPublicSurveyRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("GET", "/v1/public/surveys/{token}", [&store](const RecordedRequest& r) {
        const auto survey = store.find(QStringLiteral("public_surveys"), r.params.value("token"));
        if (!survey || survey->value(u"answered").toBool())
            return DevContext::notFound();
        QJsonObject shown = *survey;
        shown.remove("answered");
        return FakeAnswer::json(shown);
    });
    context.server().on("POST", "/v1/public/surveys/{token}/respond", [&store](const RecordedRequest& r) {
        const auto survey = store.find(QStringLiteral("public_surveys"), r.params.value("token"));
        if (!survey || survey->value(u"answered").toBool())
            return DevContext::notFound();
        const QJsonObject body = r.json().toObject();
        // A score that is missing or not a whole number becomes -1 and is refused below, so it
        // cannot pass for 0, which is a valid score.
        const int score = body.value(u"score").toInt(-1);
        if (score < 0 || score > 10)
            return DevContext::unprocessable(QStringLiteral("A nota vai de 0 a 10."));
        // The whole body is kept as the response, not just the checked score.
        store.update(QStringLiteral("public_surveys"), r.params.value("token"),
            QJsonObject { { "answered", true }, { "response", body } });
        return FakeAnswer::json(QJsonObject { { "ok", true } });
    });
}

} // namespace oravela::dev
