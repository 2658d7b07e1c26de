// The rules of the payment settings without a window: when the readiness of accounts under review is read
// again, the fee percentage, the accepted methods, the refund amount, the splits' tones and the body that
// opens an account, and how the readiness of an account under review reads.

#include "core/widgets/data/status_badge.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/asaas_readiness_indicator.h"
#include "features/payment_settings/widgets/patient_payments_statement_card.h"
#include "features/payment_settings/widgets/refund_dialog.h"

#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Small tables of inputs are run through the rule functions, and each result is compared with a
// value written out beside it. Nothing is shared between the tests, so they can run in any order.
// pendingAccount builds the accounts for the polling cases, using one text as both id and label.
// The readiness test differs from the rest: it constructs the indicator widget without showing it,
// then reads the badge, button and step widgets found among its children.
QJsonObject pendingAccount(const QString& label, const QJsonValue& retryAfter)
{
    QJsonObject readiness { { "state", "pending" }, { "label", label } };
    // An Undefined argument leaves the key out, which is how the "absent counts as 30" case gets
    // an account without a delay.
    if (!retryAfter.isUndefined())
        readiness.insert("retry_after_seconds", retryAfter);
    return { { "id", label }, { "readiness", readiness } };
}

TEST(PaymentSettingsRules, TheNextReadinessLookWaitsForTheShortestClampedDelay)
{
    struct Case
    {
        const char* name;
        JsonList accounts;
        // No value means that no further look is due, which is different from a delay of zero.
        std::optional<int> delay;
        // The ids of the pending accounts in list order, joined by "|"; empty when none is
        // pending.
        QString signature;
    };
    // This account has an id but is not pending, so the id must stay out of the signature.
    const QJsonObject approved { { "id", "a" }, { "readiness", QJsonObject { { "state", "approved" } } } };
    // Each delay is clamped to 5..60 before the shortest is taken: 3 becomes 5 and 90 becomes 60,
    // so the first case gives 5. In the third, the missing delay counts as 30 and beats 45. The
    // last case also holds an account with no readiness at all.
    const Case cases[] = {
        { "3 and 90: 3 raised to 5 wins", { pendingAccount("A", 3), pendingAccount("B", 90) }, 5, "A|B" },
        { "90 lowered to 60", { pendingAccount("A", 90) }, 60, "A" },
        { "absent counts as 30", { pendingAccount("A", QJsonValue::Undefined), pendingAccount("B", 45) }, 30, "A|B" },
        { "a fraction is cut", { pendingAccount("A", 12.9) }, 12, "A" },
        { "nothing pending: no look", { approved, QJsonObject { { "id", "x" } } }, std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadinessPoll poll = readinessPollOf(c.accounts);
        EXPECT_EQ(poll.delaySeconds, c.delay);
        EXPECT_EQ(poll.signature, c.signature);
    }
}

TEST(PaymentSettingsRules, FeePercentagesDropTrailingZerosAndUseAComma)
{
    // Two decimals at most, and zeros go only after the comma: 2.50 reads "2,5" while 20 keeps its
    // zero. 0.125 is exact in binary, so it is a true tie and shows that a half rounds up, to
    // "0,13".
    const std::pair<double, const char*> cases[]
        = { { 2.5, "2,5" }, { 3, "3" }, { 1.99, "1,99" }, { 20, "20" }, { 1.5, "1,5" }, { 0.125, "0,13" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatFeePercent(value), QString::fromUtf8(text)) << value;
}

TEST(PaymentSettingsRules, AcceptedMethodsKeepOneAtLeast)
{
    // Settings without the key mean that all three methods are accepted.
    const QStringList all = acceptedPaymentMethods({});
    EXPECT_EQ(all, QStringList({ "pix", "boleto", "credit_card" }));
    // The number 3 is not a method name and is skipped; the names around it keep their order.
    EXPECT_EQ(acceptedPaymentMethods({ { "accepted_methods", QJsonArray { "pix", 3, "boleto" } } }),
        QStringList({ "pix", "boleto" }));
    EXPECT_EQ(toggledPaymentMethods(all, "pix", false), QStringList({ "boleto", "credit_card" }));
    // A method switched on goes to the end of the list, not back to its place in the default
    // order.
    EXPECT_EQ(toggledPaymentMethods({ "boleto" }, "pix", true), QStringList({ "boleto", "pix" }));
    // Switching on a method that is already on must not list it twice.
    EXPECT_EQ(toggledPaymentMethods({ "pix" }, "pix", true), QStringList({ "pix" }));
    // Switching off the last method gives no list at all, so a caller can tell the refusal from a
    // change.
    EXPECT_FALSE(toggledPaymentMethods({ "pix" }, "pix", false));
}

TEST(PaymentSettingsRules, RefundAmountsAreReadAsExactCents)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> cents;
    };
    // The comma marks the cents and the point groups thousands, so "1.000" is a thousand reais,
    // 100000 cents, while "12.50" is refused because its group has two digits. One decimal counts
    // as tens of cents: "0,5" is 50. A third decimal is refused rather than rounded.
    const Case cases[] = { { "12,50", 1250 }, { "1.234,56", 123456 }, { " 100 ", 10000 }, { "0,5", 50 },
        { "12.50", std::nullopt }, { "12,505", std::nullopt }, { "abc", std::nullopt }, { "", std::nullopt },
        { "-5", std::nullopt }, { "1.000", 100000 }, { "R$\u00A01.234,56", 123456 } };
    for (const Case& c : cases)
        EXPECT_EQ(parseRefundCents(QString::fromUtf8(c.text)), c.cents) << c.text;
    // The second argument is the ceiling in cents, and an amount equal to it is allowed.
    EXPECT_EQ(refundAmountError("12,50", 1250), std::nullopt);
    EXPECT_EQ(refundAmountError("12,51", 1250), QStringLiteral("O valor não pode passar do que foi recebido."));
    EXPECT_EQ(refundAmountError("0,00", 1250), QStringLiteral("Informe o valor a estornar."));
    // The ceiling is far above 12,50, so the notice can only come from the text being unreadable.
    // Zero and unreadable text share this notice.
    EXPECT_EQ(refundAmountError("12.50", 200000), QStringLiteral("Informe o valor a estornar."));
}

TEST(PaymentSettingsRules, SplitStatusesHaveTheirTones)
{
    // A refund under way is still gold and turns to danger once it is done. An unknown or empty
    // status falls back to neutral instead of borrowing a meaning.
    const std::pair<const char*, BadgeTone> cases[]
        = { { "DONE", BadgeTone::success }, { "CANCELLED", BadgeTone::danger }, { "REFUNDED", BadgeTone::danger },
              { "BLOCKED_BY_VALUE_DIVERGENCE", BadgeTone::danger }, { "PENDING", BadgeTone::gold },
              { "PROCESSING", BadgeTone::gold }, { "PROCESSING_REFUND", BadgeTone::gold },
              { "AWAITING_CREDIT", BadgeTone::gold }, { "SOMETHING", BadgeTone::neutral }, { "", BadgeTone::neutral } };
    for (const auto& [status, tone] : cases)
        EXPECT_EQ(splitStatusTone(QString::fromLatin1(status)), tone) << status;
}

TEST(PaymentSettingsRules, TheOpeningBodySendsBirthDateForACpfAndCompanyTypeForACnpj)
{
    // The values are positional and must follow the order of the form's fields. The empty text is
    // the complement, and the last value is the company type, not chosen yet.
    AccountOpeningForm form { "  Clínica Sorriso ", "a@b.com", "529.982.247-25", "(27) 99999-0000", "15/03/1990",
        "R$ 50.000,00", "29055-620", "Rua A", "10", "", "Centro", std::nullopt };
    AccountOpeningBody person = accountOpeningBody(form);
    // The body is dereferenced below, so the test has to stop here if the form was refused.
    ASSERT_TRUE(person.body) << person.refusal.toStdString();
    EXPECT_EQ(person.body->value("name"), "Clínica Sorriso");
    // Punctuation is dropped, and the eleven digits left make this a person's account.
    EXPECT_EQ(person.body->value("document"), "52998224725");
    EXPECT_EQ(person.body->value("birth_date"), "1990-03-15");
    // The income is sent in reais, not in cents.
    EXPECT_EQ(person.body->value("income_value").toDouble(), 50000.0);
    EXPECT_EQ(person.body->value("postal_code"), "29055620");
    EXPECT_FALSE(person.body->contains("company_type"));
    // An empty complement is left out of the body rather than sent as an empty text.
    EXPECT_FALSE(person.body->contains("complement"));

    // Fourteen digits turn the same form into a company's, which is refused until a company type
    // is chosen.
    form.document = "11.222.333/0001-81";
    EXPECT_EQ(accountOpeningBody(form).refusal, QStringLiteral("Escolha o tipo de empresa."));
    form.companyType = "LIMITED";
    form.complement = " Sala 2 ";
    const AccountOpeningBody company = accountOpeningBody(form);
    ASSERT_TRUE(company.body);
    EXPECT_EQ(company.body->value("company_type"), "LIMITED");
    EXPECT_EQ(company.body->value("complement"), "Sala 2");
    // The form still carries a birth date, so it is the kind of document that keeps it out of the
    // body.
    EXPECT_FALSE(company.body->contains("birth_date"));

    struct Refusal
    {
        const char* name;
        std::function<void(AccountOpeningForm&)> change;
        const char* notice;
    };
    // A postcode of one space counts as blank, and 31/02/1990 has the right shape but is no day of
    // the calendar.
    const Refusal refusals[] = {
        { "blank postcode", [](AccountOpeningForm& f) { f.postalCode = " "; }, "Preencha \"CEP\"." },
        { "short document", [](AccountOpeningForm& f) { f.document = "123"; },
            "Informe um CPF (11 dígitos) ou CNPJ (14)." },
        { "zero income", [](AccountOpeningForm& f) { f.income = "R$ 0,00"; }, "Faturamento mensal inválido." },
        { "impossible birth date", [](AccountOpeningForm& f) { f.birthDate = "31/02/1990"; },
            "Data de nascimento inválida — use DD/MM/AAAA." },
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Each case changes its own copy, so one refusal cannot leak into the next. The CPF is put
        // back because the form holds a CNPJ by now, and the birth date belongs to a person's
        // account.
        AccountOpeningForm changed = form;
        changed.document = "529.982.247-25";
        refusal.change(changed);
        EXPECT_EQ(accountOpeningBody(changed).refusal, QString::fromUtf8(refusal.notice));
    }
    EXPECT_TRUE(saysDocumentHasAccount("Este CPF já possui conta"));
    EXPECT_TRUE(saysDocumentHasAccount("Documento CADASTRADO"));
    EXPECT_FALSE(saysDocumentHasAccount("Serviço indisponível"));
}

TEST(PaymentSettingsRules, AWebhookAddressNeedsTheProvidersPath)
{
    const QJsonObject paths { { "asaas", "/v1/webhooks/asaas" } };
    // The slash ending the base and the one opening the path become a single slash.
    EXPECT_EQ(webhookAddress("https://api.exemplo/", paths, "asaas"),
        QStringLiteral("https://api.exemplo/v1/webhooks/asaas"));
    // A provider without a path gets no address, rather than the bare base.
    EXPECT_EQ(webhookAddress("https://api.exemplo", paths, "outro"), std::nullopt);
}

TEST(PaymentSettingsRules, TheReadinessShowsItsStateAndTheStepsStillToDo)
{
    const QJsonObject notSent { { "id", "g1" }, { "status", "not_sent" } };
    const QJsonObject sent { { "id", "g2" }, { "status", "pending" } };
    // The first step is done wherever steps are shown, the second once no group is "not_sent", and
    // the third in none of these cases. So a sent and an unsent group together give true, false,
    // false. A missing label changes the badge's text, but its tone still follows the state.
    const struct
    {
        const char* name;
        QJsonObject readiness;
        const char* badge;
        BadgeTone tone;
        // Expected exactly where the documents list has an entry, even one that is not a group.
        bool manage;
        // Empty: no steps; else whether each of the three is done.
        QList<bool> steps;
    } cases[] = {
        { "no state", {}, "Status indisponível", BadgeTone::neutral, false, {} },
        { "approved", { { "state", "approved" }, { "label", "Aprovada" }, { "documents", QJsonArray { sent } } },
            "Aprovada", BadgeTone::success, true, {} },
        { "a group still to send",
            { { "state", "pending" }, { "label", "Em análise" }, { "documents", QJsonArray { sent, notSent } } },
            "Em análise", BadgeTone::info, true, { true, false, false } },
        { "all sent", { { "state", "action_required" }, { "documents", QJsonArray { sent } } }, "Status indisponível",
            BadgeTone::gold, true, { true, true, false } },
        { "documents holding no group", { { "state", "rejected" }, { "documents", QJsonArray { "x" } } },
            "Status indisponível", BadgeTone::danger, true, { true, true, false } },
        { "an empty list", { { "state", "rejected" }, { "documents", QJsonArray {} } }, "Status indisponível",
            BadgeTone::danger, false, { true, true, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AsaasReadinessIndicator indicator(c.readiness);
        const auto* badge = indicator.findChild<StatusBadge*>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->label(), QString::fromUtf8(c.badge));
        EXPECT_EQ(badge->tone(), c.tone);
        bool manage = false;
        // The button is looked for by its text among the children, since the indicator is never
        // shown and visibility would tell nothing.
        for (const QPushButton* button : indicator.findChildren<QPushButton*>())
            manage = manage || button->text() == u"Gerenciar documentos";
        EXPECT_EQ(manage, c.manage);
        QList<bool> steps;
        // The lists are compared item by item, so the order of the steps counts as well as their
        // number.
        for (const QWidget* step : indicator.findChildren<QWidget*>(QStringLiteral("readinessStep")))
            steps.append(step->property("done").toBool());
        EXPECT_EQ(steps, c.steps);
    }
}

} // namespace
