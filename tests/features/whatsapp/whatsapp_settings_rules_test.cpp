// The WhatsApp settings' rules without widgets: the number form's validation order and what it sends, the
// provider labels, the QR payload decoding, which number to reconnect, the units offered, the merge of a
// status pass, the pending hint, the dispatch labels and options, and the ready messages' categories and
// variables.

#include "features/whatsapp/models/whatsapp_dispatch_rules.h"
#include "features/whatsapp/models/whatsapp_instance_form.h"
#include "features/whatsapp/models/whatsapp_qr_code.h"
#include "features/whatsapp/models/whatsapp_sub_tabs.h"
#include "features/whatsapp/models/whatsapp_template_rules.h"
#include "features/whatsapp/whatsapp_instances.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds a form that passes for evolution, meta and suri alike, because the fields of all three
// are filled at once. A case can then change only the fields it is about, and whatever error comes
// back is due to that change.
WhatsAppInstanceFormState validForm(const QString& provider)
{
    WhatsAppInstanceFormState form;
    form.name = QStringLiteral("Recepção");
    form.provider = provider;
    form.evolutionConsent = true;
    form.unitIds = { QStringLiteral("10") };
    form.metaPhoneNumberId = QStringLiteral("1098");
    form.metaToken = QStringLiteral("token-meta");
    form.suriApiUrl = QStringLiteral("https://bot.example/api");
    form.suriChatbotId = QStringLiteral("bot");
    form.suriChannelId = QStringLiteral("canal");
    form.suriToken = QStringLiteral("token-suri");
    return form;
}

// An empty `status` still puts the key in the record, so a case using "" tests a status that is
// present but blank, not one that is absent.
QJsonObject waInstance(const char* id, const char* provider, const char* status)
{
    return QJsonObject { { "id", id }, { "provider", provider }, { "status", status } };
}

} // namespace

// Several cases break two rules at once, and the message expected back tells which is checked
// first. Together they fix the order: nickname, then the provider's own fields, then the units.
TEST(WhatsAppInstanceForm, ReportsTheFirstBrokenRuleInItsOrder)
{
    using Change = void (*)(WhatsAppInstanceFormState&);
    const struct
    {
        const char* name;
        const char* provider;
        // A captureless lambda converts to this plain function pointer, which lets the table hold
        // a different edit per row.
        Change change;
        // Holds the exact text shown to the user, or nullopt when the form must be accepted.
        std::optional<QString> error;
    } cases[] = {
        { "valid evolution", "evolution", [](WhatsAppInstanceFormState&) {}, std::nullopt },
        { "blank nickname before consent", "evolution",
            [](WhatsAppInstanceFormState& f) {
                // Two blanks rather than an empty string: the nickname has to be trimmed before it
                // is judged. The consent is missing too, yet the nickname is the one reported.
                f.name = "  ";
                f.evolutionConsent = false;
            },
            "Informe o apelido do número." },
        { "consent before units", "evolution",
            [](WhatsAppInstanceFormState& f) {
                // With consent and units both missing, the consent message must win, since the
                // units are checked after every provider field.
                f.evolutionConsent = false;
                f.unitIds.clear();
            },
            "Para usar a Evolution API, confirme que leu e concorda com os riscos." },
        { "meta needs its number id", "meta",
            [](WhatsAppInstanceFormState& f) {
                // The number id is only a blank and the token is gone as well; the id is reported
                // first.
                f.metaPhoneNumberId = " ";
                f.metaToken.clear();
            },
            "Informe o ID do número (phone number ID) da Meta." },
        { "meta needs a token", "meta", [](WhatsAppInstanceFormState& f) { f.metaToken = " "; },
            "Informe o token de acesso da Meta." },
        { "a stored meta token will do", "meta",
            [](WhatsAppInstanceFormState& f) {
                // The same empty token that fails without the flag passes with it, so an already
                // stored number can be edited without typing its token again.
                f.metaToken.clear();
                f.hasSavedMetaToken = true;
            },
            std::nullopt },
        { "meta ignores the evolution consent", "meta",
            [](WhatsAppInstanceFormState& f) { f.evolutionConsent = false; }, std::nullopt },
        { "suri needs its address", "suri", [](WhatsAppInstanceFormState& f) { f.suriApiUrl.clear(); },
            "Informe o endereço da API da Suri." },
        { "suri address over plain http", "suri",
            [](WhatsAppInstanceFormState& f) {
                // The address is filled but lacks https, and the chatbot is missing too. The
                // scheme must be judged before the chatbot, or the other message would come back.
                f.suriApiUrl = "http://bot.example/api";
                f.suriChatbotId.clear();
            },
            "O endereço da API da Suri precisa começar com https://." },
        { "suri address in capitals after blanks", "suri",
            [](WhatsAppInstanceFormState& f) { f.suriApiUrl = "  HTTPS://BOT.example/api"; }, std::nullopt },
        { "suri chatbot before channel", "suri",
            [](WhatsAppInstanceFormState& f) {
                // Chatbot and channel are both empty here, and the next case empties channel and
                // token; the pair pins chatbot, channel, token as the order.
                f.suriChatbotId.clear();
                f.suriChannelId.clear();
            },
            "Informe o ID do chatbot da Suri." },
        { "suri channel before token", "suri",
            [](WhatsAppInstanceFormState& f) {
                f.suriChannelId.clear();
                f.suriToken.clear();
            },
            "Informe o ID do canal de WhatsApp da Suri." },
        { "suri token", "suri", [](WhatsAppInstanceFormState& f) { f.suriToken.clear(); },
            "Informe o token de acesso da Suri." },
        { "units last", "suri", [](WhatsAppInstanceFormState& f) { f.unitIds.clear(); },
            "Selecione ao menos uma clínica." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each row, so one row's damage never reaches the next.
        WhatsAppInstanceFormState form = validForm(QString::fromLatin1(c.provider));
        c.change(form);
        EXPECT_EQ(whatsappInstanceFormError(form), c.error);
    }
}

TEST(WhatsAppInstanceForm, SendsTheChosenProviderAndKeepsAStoredTokenWhenTheFieldIsEmpty)
{
    // The units mix three shapes: an object with a text id, an object with a numeric id and a bare
    // string. Only "11" survives. The record has no template language either, which brings out the
    // default.
    const QJsonObject record { { "id", "w3" }, { "name", "Comercial" }, { "provider", "meta" },
        { "meta_has_token", true }, { "meta_phone_number_id", "1098" },
        { "units", QJsonArray { QJsonObject { { "id", "11" } }, QJsonObject { { "id", 12 } }, "solta" } } };
    WhatsAppInstanceFormState form = WhatsAppInstanceFormState::opening(record, {});
    EXPECT_TRUE(form.metaToken.isEmpty()) << "a token is never filled";
    EXPECT_EQ(form.metaTemplateLang, u"pt_BR");
    EXPECT_EQ(form.unitIds, QStringList { "11" }) << "only text ids of objects are chosen";
    EXPECT_FALSE(form.evolutionConsent);
    // Typed into a Suri field while the provider is still meta, so the payload below can show that
    // it is left out.
    form.suriApiUrl = QStringLiteral("https://typed.example/api");
    form.unitIds.append(QStringLiteral("10"));
    // The token field is empty, so this passes only because `opening` turned the record's
    // `meta_has_token` into the saved-token flag.
    EXPECT_EQ(whatsappInstanceFormError(form), std::nullopt);

    const QJsonObject sent = whatsappInstancePayload(form);
    // The key must be absent, not sent as an empty string; absence is what stands for an unchanged
    // token.
    EXPECT_FALSE(sent.contains(u"meta_access_token")) << "the stored token stays";
    EXPECT_FALSE(sent.contains(u"suri_api_url")) << "the other provider's fields stay home";
    // The order is that of the choice: "11" came from the record, "10" was appended afterwards.
    EXPECT_EQ(sent.value(u"unit_ids").toArray(), (QJsonArray { "11", "10" }));
    EXPECT_EQ(sent.value(u"meta_notification_template_lang"), "pt_BR");
    // The surrounding blanks are cut before sending, so "  novo-token " goes out as "novo-token".
    form.metaToken = QStringLiteral("  novo-token ");
    EXPECT_EQ(whatsappInstancePayload(form).value(u"meta_access_token"), "novo-token");

    // For a new number a single offered unit is chosen beforehand, and its numeric id 10 becomes
    // the text "10". This differs from a record's own units, where a numeric id is skipped.
    const JsonList oneUnit { QJsonObject { { "id", 10 }, { "name", "Unidade Centro" } } };
    EXPECT_EQ(WhatsAppInstanceFormState::opening(std::nullopt, oneUnit).unitIds, QStringList { "10" });
    // With two units on offer there is no obvious choice, so none is made and the user has to
    // pick.
    JsonList twoUnits = oneUnit;
    twoUnits.append(QJsonObject { { "id", 11 } });
    EXPECT_TRUE(WhatsAppInstanceFormState::opening(std::nullopt, twoUnits).unitIds.isEmpty());
    EXPECT_TRUE(WhatsAppInstanceFormState::opening(QJsonObject { { "name", "Sem provedor" } }, {}).evolutionConsent)
        << "a record without provider is an Evolution number";
}

TEST(WhatsAppInstances, ProviderLabelsAndTheHintWhileANumberWaits)
{
    // A key without a label of its own is shown as it is, so an unknown provider still reads as
    // something and an empty one stays empty.
    const std::pair<QString, QString> labels[] = { { "evolution", "Evolution API" }, { "meta", "Meta API Oficial" },
        { "suri", "Suri (oficial)" }, { "outro", "outro" }, { "", "" } };
    for (const auto& [provider, label] : labels)
        EXPECT_EQ(whatsappProviderLabel(provider), label) << provider.toStdString();

    // The second argument only matters when an Evolution number waits: with everything connected,
    // false still gives no hint.
    const JsonList allConnected { waInstance("w1", "evolution", "connected") };
    EXPECT_TRUE(pendingConnectionHint(allConnected, false).isEmpty());
    const JsonList officialPending { waInstance("w3", "meta", "disconnected"),
        waInstance("w1", "evolution", "connected") };
    EXPECT_TRUE(pendingConnectionHint(officialPending, false).startsWith(u"Toque em Validar"));
    // An Evolution and a meta number both wait, and the Evolution one decides the hint. The flag
    // then picks between asking to connect and saying that the API is not configured.
    const JsonList qrPending { waInstance("w2", "evolution", "connecting"), waInstance("w3", "meta", "disconnected") };
    EXPECT_TRUE(pendingConnectionHint(qrPending, true).startsWith(u"Toque em Conectar"));
    EXPECT_TRUE(pendingConnectionHint(qrPending, false).startsWith(u"Evolution API não está configurada"));

    // This number is disconnected and failing at once; the failure comes first and gives `repair`
    // instead of `connectQr`.
    QJsonObject failing = waInstance("w2", "evolution", "disconnected");
    failing.insert("delivery_failing", true);
    EXPECT_EQ(primaryConnectAction(failing), WhatsAppConnectAction::repair);
    // A blank status counts as not connected.
    EXPECT_EQ(primaryConnectAction(waInstance("w2", "evolution", "")), WhatsAppConnectAction::connectQr);
    EXPECT_EQ(primaryConnectAction(waInstance("w1", "evolution", "connected")), WhatsAppConnectAction::disconnect);

    // No `phone` key at all gives "Sem número", while the empty `phone` set below drops that part
    // and leaves the provider label alone.
    QJsonObject card = waInstance("w1", "evolution", "connected");
    EXPECT_EQ(instanceCardSubtitle(card), u"Sem número · Evolution API");
    card.insert("phone", "");
    EXPECT_EQ(instanceCardSubtitle(card), u"Evolution API");
    // The empty name and the bare 3 are both skipped. When `units` is not an array at all, as set
    // next, the list is empty.
    card.insert("units", QJsonArray { QJsonObject { { "name", "Centro" } }, QJsonObject { { "name", "" } }, 3 });
    EXPECT_EQ(instanceUnitNames(card), QStringList { "Centro" });
    card.insert("units", "Centro");
    EXPECT_TRUE(instanceUnitNames(card).isEmpty());
}

TEST(WhatsAppInstances, TheNumberToReconnectAndTheUnitsOffered)
{
    // The order matters: the disconnected meta number stands before w2, so taking the first
    // disconnected one without looking at the provider would give w3.
    const JsonList instances { waInstance("w1", "evolution", "connected"), waInstance("w3", "meta", "disconnected"),
        waInstance("w2", "evolution", "disconnected"), waInstance("w4", "evolution", "") };
    const struct
    {
        const char* name;
        // The id asked for, or nullopt when there is no preference. It is honoured only if that
        // number is an Evolution one still waiting; w1 is connected and w3 is meta, so both fall
        // back to w2.
        std::optional<QString> preferred;
        QString expected;
    } cases[] = {
        { "first disconnected QR number", std::nullopt, "w2" },
        { "the preferred one when it waits", "w4", "w4" },
        { "not a connected preferred one", "w1", "w2" },
        { "not an official preferred one", "w3", "w2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(whatsAppInstanceId(instanceToConnect(instances, c.preferred)), c.expected) << c.name;
    // When no Evolution number waits the answer is an empty object, so callers test `isEmpty()`
    // before using it.
    EXPECT_TRUE(instanceToConnect({ waInstance("w3", "meta", "disconnected") }).isEmpty());
    EXPECT_TRUE(instanceToConnect({}).isEmpty());

    // Only an explicit false removes a unit. Unit 2 has no `is_active` and is kept, so two remain,
    // in their original order.
    const JsonList units { QJsonObject { { "id", 1 }, { "is_active", true } }, QJsonObject { { "id", 2 } },
        QJsonObject { { "id", 3 }, { "is_active", false } } };
    EXPECT_EQ(activeUnits(units).size(), 2);
    EXPECT_EQ(activeUnits(units).last().value("id").toInt(), 2);
}

TEST(WhatsAppInstances, AStatusPassFillsOnlyTheNumbersStillListed)
{
    // `now` is the list as it stands when the answers arrive, and `fresh` holds the answers by id.
    // They differ on purpose: w1 was answered but is no longer listed, and w3 is listed but got no
    // answer.
    const JsonList now { waInstance("w2", "evolution", "disconnected"), waInstance("w3", "meta", "connected") };
    QHash<QString, QJsonObject> fresh;
    fresh.insert("w1", waInstance("w1", "evolution", "connected"));
    fresh.insert("w2", waInstance("w2", "evolution", "connected"));
    const JsonList merged = mergeInstanceStatuses(now, fresh);
    ASSERT_EQ(merged.size(), 2) << "a number deleted meanwhile does not come back";
    EXPECT_EQ(merged.at(0).value("status"), "connected");
    // Without an answer the record stays as it was, whole.
    EXPECT_EQ(merged.at(1), now.at(1));
}

TEST(WhatsAppQrCode, DecodesThePayloadAfterItsLastCommaStrictly)
{
    // The length is given so the array holds exactly these ten bytes, starting with one that is
    // not text. Their base64 has no comma, which is why cutting at the last comma can't harm the
    // payload.
    const QByteArray image("\x89PNG-bytes", 10);
    const QString plain = QString::fromLatin1(image.toBase64());
    const struct
    {
        const char* name;
        std::optional<QString> payload;
        // nullopt means there is no image to show; a payload that is absent, empty or undecodable
        // ends the same way.
        std::optional<QByteArray> bytes;
    } cases[] = {
        { "plain base64", plain, image },
        { "behind a data address", "data:image/png;base64," + plain, image },
        { "after the last comma", "a,b,c," + plain, image },
        { "none", std::nullopt, std::nullopt },
        { "empty", QString(), std::nullopt },
        { "only a prefix", "data:image/png;base64,", std::nullopt },
        { "not base64", "data:image/png;base64,@@não é base64@@", std::nullopt },
        { "base64 with a stray space", plain.left(4) + " " + plain.mid(4), std::nullopt },
    };
    // Qt's base64 decoding skips foreign characters by default, so the stray space row would yield
    // the image unless the decoder is told to stop at errors.
    for (const auto& c : cases)
        EXPECT_EQ(decodeWhatsAppQr(c.payload), c.bytes) << c.name;
}

TEST(WhatsAppDispatch, NumberLabelsAndTheChoicesOfEachSelect)
{
    const struct
    {
        // Name and phone are trimmed, then joined by a dash only when both have text. Keys that
        // are present but empty give an empty label, while a record with neither key falls back to
        // "Número".
        QJsonObject instance;
        QString label;
    } labels[] = {
        { QJsonObject { { "name", " Recepção " }, { "phone", " (11) 93333-2222 " } }, "Recepção — (11) 93333-2222" },
        { QJsonObject { { "name", "Recepção" } }, "Recepção" },
        { QJsonObject { { "name", " " }, { "phone", " 1199 " } }, "1199" },
        { QJsonObject { { "name", "" }, { "phone", "" } }, "" },
        { QJsonObject { { "id", "w9" } }, "Número" },
    };
    for (const auto& c : labels)
        EXPECT_EQ(dispatchInstanceLabel(c.instance), c.label);

    const JsonList instances { QJsonObject { { "id", "w1" }, { "name", "Recepção" }, { "status", "connected" } },
        QJsonObject { { "id", "w2" }, { "name", "Financeiro" }, { "status", "disconnected" } } };
    // True asks for the choices of the default route itself: one opening entry plus one per
    // number, hence three.
    const QList<AppSelectOption> forDefault = dispatchRouteOptions(instances, true, QStringLiteral("w1"));
    ASSERT_EQ(forDefault.size(), 3);
    EXPECT_EQ(forDefault.at(0).label, "Primeiro número conectado");
    // The opening entry carries no value, which tells it apart from any real number's id.
    EXPECT_FALSE(forDefault.at(0).hasValue());
    // A disconnected number stays on offer, with its state added to the label.
    EXPECT_EQ(forDefault.at(2).label, "Financeiro — desconectado");
    // False asks for the choices of a single route, whose opening entry names the current default:
    // w1 is looked up in the list and found as "Recepção".
    EXPECT_EQ(dispatchRouteOptions(instances, false, QStringLiteral("w1")).at(0).label, "Usar o padrão (Recepção)");
    EXPECT_EQ(dispatchRouteOptions(instances, false, QStringLiteral("w7")).at(0).label, "Usar o padrão")
        << "a default that left the list is not named";
    EXPECT_EQ(dispatchRouteOptions(instances, false, std::nullopt).at(0).label, "Usar o padrão");

    // Only text counts as a number's id; the null and the 3 both read back as nullopt.
    const WhatsAppDispatchRoutes routes
        = readWhatsAppDispatchRoutes(QJsonObject { { "default", "w1" }, { "agenda", QJsonValue::Null }, { "x", 3 } });
    EXPECT_EQ(routes.value("default"), QStringLiteral("w1"));
    EXPECT_EQ(routes.value("agenda"), std::nullopt);
    EXPECT_EQ(routes.value("x"), std::nullopt);
}

TEST(WhatsAppTemplates, CategoryLabelsColumnsAndTheStartingCategory)
{
    const struct
    {
        // Absent and empty categories share one label here, though `initialTemplateCategory` tells
        // them apart below. A category unknown to the labels is shown by its key.
        std::optional<QString> category;
        QString label;
    } cases[] = { { std::nullopt, "Personalizado" }, { QString(), "Personalizado" }, { "confirmacao", "Confirmação" },
        { "pos_consulta", "Pós-consulta" }, { "utility", "Utilidade" }, { "authentication", "Autenticação" },
        { "boas_vindas", "boas_vindas" } };
    for (const auto& c : cases)
        EXPECT_EQ(whatsAppTemplateCategoryLabel(c.category), c.label) << c.category.value_or("(none)").toStdString();
    EXPECT_EQ(whatsAppTemplateCategories().size(), 9);
    EXPECT_EQ(initialTemplateCategory(std::nullopt), "personalizado");
    EXPECT_EQ(initialTemplateCategory(QJsonObject { { "name", "x" } }), "personalizado");
    EXPECT_EQ(initialTemplateCategory(QJsonObject { { "category", "" } }), "") << "an empty category stays chosen";
    // Both bounds are inclusive: 1200 already has three columns and 720 already has two, with one
    // fewer a single unit below each.
    EXPECT_EQ(whatsAppTemplateColumns(1200), 3);
    EXPECT_EQ(whatsAppTemplateColumns(1199), 2);
    EXPECT_EQ(whatsAppTemplateColumns(720), 2);
    EXPECT_EQ(whatsAppTemplateColumns(719), 1);
    // Name and body lose their outer blanks and line breaks; the variable inside the body is left
    // untouched.
    EXPECT_EQ(whatsAppTemplateBody(" Oi \n", "\n Olá {{nome_paciente}} ", "lembrete"),
        (QJsonObject { { "name", "Oi" }, { "body", "Olá {{nome_paciente}}" }, { "category", "lembrete" } }));
}

TEST(WhatsAppTemplates, AVariableGoesAtTheCaretOverTheSelectionOrAtTheEnd)
{
    const QString token = QStringLiteral("{{nome_paciente}}");
    const struct
    {
        const char* name;
        QString text;
        // The two ends of the selection in either order, equal when it is a bare caret; nullopt
        // when the field has no caret to offer.
        std::optional<std::pair<int, int>> selection;
        QString result;
        // Where the caret lands, just after the variable. The token has 17 characters, so a
        // selection from 4 to 10 is replaced and the caret ends at 4 + 17 = 21. Without a caret
        // beforehand none is returned.
        std::optional<int> caret;
    } cases[] = {
        { "caret at the end", "Olá ", std::pair(4, 4), "Olá {{nome_paciente}}", 21 },
        { "caret in the middle", "Olá, tudo bem?", std::pair(3, 3), "Olá{{nome_paciente}}, tudo bem?", 20 },
        { "selection replaced", "Olá fulano!", std::pair(4, 10), "Olá {{nome_paciente}}!", 21 },
        { "backward selection", "Olá fulano!", std::pair(10, 4), "Olá {{nome_paciente}}!", 21 },
        { "no caret, text", "Olá", std::nullopt, "Olá {{nome_paciente}}", std::nullopt },
        { "no caret, empty", "", std::nullopt, "{{nome_paciente}}", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At a caret nothing is added around the variable, as in "Olá{{nome_paciente}}, tudo
        // bem?". Without one it goes to the end, after a separating space only if there is text
        // already.
        const WhatsAppTextInsertion inserted = insertTemplateVariable(c.text, c.selection, token);
        EXPECT_EQ(inserted.text, c.result);
        EXPECT_EQ(inserted.caret, c.caret);
    }
    EXPECT_EQ(whatsAppTemplateVariables().size(), 11);
    // The order of the variables is part of what is checked, not only their count.
    EXPECT_EQ(whatsAppTemplateVariables().at(1).value, "{{data_consulta}}");
}

TEST(WhatsAppSubTabs, AnUnknownKeyShowsTheConnection)
{
    EXPECT_EQ(normalizeWhatsAppSubTab(QStringLiteral("equipes")), "equipes");
    // An unknown key and no key at all land on the same tab, so an address with an unfamiliar tab
    // still opens something.
    EXPECT_EQ(normalizeWhatsAppSubTab(QStringLiteral("outra")), "instancias");
    EXPECT_EQ(normalizeWhatsAppSubTab(std::nullopt), "instancias");
    EXPECT_EQ(whatsAppSubTabIndex(QStringLiteral("disparos")), 2);
    // The index falls back to 0 for an unknown key instead of -1, so it can be used as a position
    // directly.
    EXPECT_EQ(whatsAppSubTabIndex(QStringLiteral("?")), 0);
    EXPECT_EQ(whatsAppSubTabPath(QStringLiteral("templates")), "/configuracoes?tab=whatsapp&whatsapp_tab=templates");
}
