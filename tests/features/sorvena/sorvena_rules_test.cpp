// The partner network's rules without widgets: the fee to the cent, what the dialog's summary says, the
// create body, and what a request card offers and says by status and direction.

#include "features/sorvena/models/sorvena_fees.h"
#include "features/sorvena/models/sorvena_request_draft.h"
#include "features/sorvena/models/sorvena_request_view.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that is not valid JSON, or whose root is not an object, comes back as an empty object
// without an error. A typo in a literal therefore shows up as a wrong expectation, not as a parse
// failure.
QJsonObject sorvenaJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Keeps the keys in the order the card offers them, so comparing the list pins the order of the
// buttons as well as which ones there are.
QStringList sorvenaActionKeys(const QJsonObject& request)
{
    QStringList keys;
    for (const SorvenaCardAction& action : sorvenaCardActions(request))
        keys.append(action.action);
    return keys;
}

} // namespace

TEST(SorvenaFeeRules, TheFeeIsExactToTheCent)
{
    const struct
    {
        const char* name;
        const char* catalogue;
        // Chooses which catalogue fields count: a referral uses the fee mode with its percentage
        // and minimum, a material request just material_fee_cents. That is why the 10 percent in
        // the material case changes nothing.
        bool referral;
        qint64 payout;
        qint64 fee;
    } cases[] = {
        { "fixed fee", R"({"fee_mode":"fixed","fee_cents":1500})", true, 10000, 1500 },
        { "fixed fee with a fraction is cut", R"({"fee_cents":1500.9})", true, 10000, 1500 },
        { "percent share of the whole", R"({"fee_mode":"percent","fee_percent":10,"fee_min_cents":500})", true, 10000,
            1111 },
        { "percent below the minimum", R"({"fee_mode":"percent","fee_percent":10,"fee_min_cents":1500})", true, 10000,
            1500 },
        { "a tie goes up: 598.5 is 599", R"({"fee_mode":"percent","fee_percent":5.6})", true, 10089, 599 },
        { "95 % is held at 90", R"({"fee_mode":"percent","fee_percent":95})", true, 1000, 9000 },
        { "negative percent gives the minimum", R"({"fee_mode":"percent","fee_percent":-3,"fee_min_cents":250})", true,
            10000, 250 },
        { "missing percent gives the minimum", R"({"fee_mode":"percent","fee_min_cents":250})", true, 10000, 250 },
        { "a huge percent is still 90", R"({"fee_mode":"percent","fee_percent":1e300})", true, 100, 900 },
        { "material fee", R"({"fee_mode":"percent","fee_percent":10,"material_fee_cents":300})", false, 10000, 300 },
        { "material without a fee", R"({})", false, 10000, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorvenaFeeCents(sorvenaJson(c.catalogue), c.referral, c.payout), c.fee);
    }
}

TEST(SorvenaFeeRules, TheSummarySaysWhatIsPaidAndWhenItIsCharged)
{
    // R$ and the amount are joined by a no-break space (U+00A0). An ordinary space in the expected
    // text would look the same and fail.
    EXPECT_EQ(
        sorvenaSummaryLine(10000, 0, false), QString::fromUtf8("Você paga R$\u00a0100,00 para a clínica que ajudar."));
    // The total is payout plus fee, 10089 + 599 = 10688 cents. The sentence about the next invoice
    // follows for a referral even when the fee is zero, as the next check shows.
    EXPECT_EQ(sorvenaSummaryLine(10089, 599, true),
        QString::fromUtf8("Você paga R$\u00a0106,88: R$\u00a0100,89 para a clínica que atender + R$\u00a05,99 de taxa. "
                          "Entra na sua próxima fatura do Oravela quando o atendimento for feito."));
    EXPECT_TRUE(sorvenaSummaryLine(500, 0, true).endsWith(u"quando o atendimento for feito."));
    EXPECT_EQ(sorvenaTablePayout(sorvenaJson(R"({"payout_cents":25000.7})")), 25000);
    // A missing payout is nullopt and not zero, because that is what tells the draft to read the
    // typed amount instead.
    EXPECT_EQ(sorvenaTablePayout(sorvenaJson(R"({"key":"x"})")), std::nullopt);
    EXPECT_EQ(sorvenaDraftPayout(std::nullopt, QStringLiteral("R$ 100,89")), 10089);
    EXPECT_EQ(sorvenaDraftPayout(std::nullopt, QString()), 0);
    // The catalogue's payout wins over whatever was typed: 25000 stays although the text says
    // 1,00. An empty text without a catalogue payout counts as 0.
    EXPECT_EQ(sorvenaDraftPayout(25000, QStringLiteral("R$ 1,00")), 25000);
}

TEST(SorvenaRequestBody, AMaterialRequestCarriesNothingOfAPatient)
{
    // The patient, service and attachment are filled in on purpose, as they would be after the
    // kind was switched. The whole body is compared, so one leftover key fails the test. Optional
    // texts left empty are sent as null, while an unset desired date has no key at all.
    SorvenaRequestDraft draft;
    draft.referral = false;
    draft.patientId = QStringLiteral("7");
    draft.serviceKey = QStringLiteral("infusao");
    draft.attachmentIds = { QStringLiteral("a") };
    draft.title = QStringLiteral("  Silástico ");
    draft.city = QStringLiteral(" Campinas ");
    draft.state = QStringLiteral("sp");
    draft.payoutCents = 0;
    EXPECT_EQ(sorvenaRequestBody(draft),
        sorvenaJson(R"({"kind":"material","title":"Silástico","quantity":null,"city":"Campinas","state":"SP",
            "neighborhood":null,"notes":null,"payout_cents":0,"target_tenant_id":null})"));

    // The same draft goes on with other values: the typed quantity becomes a JSON number, a
    // cleared state becomes null, and the date appears in ISO form once it is set.
    draft.quantity = QStringLiteral("3");
    draft.state.clear();
    draft.desiredDate = QDate(2027, 1, 5);
    const QJsonObject body = sorvenaRequestBody(draft);
    EXPECT_EQ(body.value("quantity").toInt(), 3);
    EXPECT_TRUE(body.value("state").isNull());
    EXPECT_EQ(body.value("desired_date").toString(), u"2027-01-05");
}

TEST(SorvenaRequestBody, AReferralSendsConsentAndWhatGoesAlongInChoiceOrder)
{
    // The draft is a referral unless told otherwise, since nothing here sets that flag. The
    // records are given as r2, r1 to show that they are sent in the order chosen and not sorted.
    // No quantity key goes out with a referral.
    SorvenaRequestDraft draft;
    draft.patientId = 1;
    draft.recordIds = { QStringLiteral("r2"), QStringLiteral("r1") };
    draft.city = QStringLiteral("São Paulo");
    draft.indication = QStringLiteral(" Neuropatia ");
    draft.payoutCents = 10089;
    draft.targetClinicId = QStringLiteral("clinic-campinas");
    EXPECT_EQ(sorvenaRequestBody(draft),
        sorvenaJson(R"({"kind":"patient","patient_id":1,"service_key":null,"consent":true,"indication":"Neuropatia",
            "prescription":null,"attachment_ids":[],"record_ids":["r2","r1"],"title":null,"city":"São Paulo",
            "state":null,"neighborhood":null,"notes":null,"payout_cents":10089,"target_tenant_id":"clinic-campinas"})"));
}

TEST(SorvenaRequestCardRules, TheActionsFollowStatusAndDirection)
{
    // A missing status counts as open, while an unknown one shows the same badge but offers no
    // action. The patient can be opened by the clinic that asked or the one that accepted: the
    // fourth case has a patient_id, yet a clinic that is neither gets just "accept". A rating
    // already given removes "rate".
    const struct
    {
        const char* request;
        QStringList actions;
        const char* status;
    } cases[] = {
        { R"({"kind":"material"})", { "accept" }, "Aguardando" },
        { R"({"kind":"material","is_mine":true})", { "cancel" }, "Aguardando" },
        { R"({"kind":"patient","status":"open","is_mine":true,"patient_id":3})", { "cancel", "open_patient" },
            "Aguardando" },
        { R"({"kind":"patient","status":"open","patient_id":3})", { "accept" }, "Aguardando" },
        { R"({"kind":"patient","status":"accepted","accepted_by_me":true,"patient_id":3})",
            { "complete", "open_patient" }, "Aceito" },
        { R"({"kind":"patient","status":"accepted","is_mine":true})", {}, "Aceito" },
        { R"({"status":"completed","is_mine":true,"patient_rating_url":"https://r.dev/1"})", { "rate", "rating_link" },
            "Feito" },
        { R"({"status":"completed","accepted_by_me":true,"my_rating":4})", {}, "Feito" },
        { R"({"status":"completed"})", {}, "Feito" },
        { R"({"status":"cancelled","is_mine":true,"shared_records":[{"title":"a"}]})", { "records" }, "Cancelado" },
        { R"({"status":"weird","is_mine":true})", {}, "Aguardando" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const QJsonObject request = sorvenaJson(c.request);
        EXPECT_EQ(sorvenaActionKeys(request), c.actions);
        EXPECT_EQ(sorvenaStatusBadge(request).label, QString::fromUtf8(c.status));
    }
    const QList<SorvenaCardAction> rating
        = sorvenaCardActions(sorvenaJson(R"({"status":"completed","accepted_by_me":true})"));
    ASSERT_EQ(rating.size(), 1);
    // The label depends on the side: the clinic that accepted rates the one that asked.
    EXPECT_EQ(rating.front().label, u"Avaliar quem pediu");
    EXPECT_TRUE(rating.front().offWhileBusy);
}

TEST(SorvenaRequestCardRules, TheCardSaysMoneyPlaceSharesAndRatings)
{
    // The values cover several branches at once: the empty neighbourhood leaves no stray comma,
    // the quantity is left out because the kind is patient, and 3 exams against 1 record tests
    // plural and singular wording.
    const QJsonObject mine = sorvenaJson(R"({"is_mine":true,"kind":"patient","payout_cents":10089,"fee_cents":599,
        "total_cents":10688,"patient":{"full_name":"Maria"},"neighborhood":"","city":"Campinas","state":"SP",
        "desired_date":"2027-01-05","requested_by":"Dra. Demo","target":{"name":"Vida"},"quantity":3,
        "shared_attachments_count":3,"shared_records_count":1,"settled_at":"x","my_rating":4.5,"patient_rating":5})");
    EXPECT_EQ(sorvenaMoneyLine(mine),
        QString::fromUtf8("Você paga R$\u00a0106,88 (R$\u00a0100,89 para a clínica + R$\u00a05,99 de taxa)"));
    EXPECT_EQ(sorvenaDetailLines(mine),
        QStringList({ "Paciente: Maria", "Onde: Campinas, SP", "Data desejada: 05/01/2027", "Pedido por: Dra. Demo",
            QString::fromUtf8("Só para: Vida") }));
    EXPECT_EQ(
        sorvenaSharedExamsLine(mine), QString::fromUtf8("3 exames do prontuário vão junto, abrem depois de aceitar"));
    EXPECT_EQ(sorvenaSharedRecordsLine(mine),
        QString::fromUtf8("1 registro do prontuário vai junto, abre depois de aceitar"));
    EXPECT_EQ(sorvenaSettlementLine(mine), QString::fromUtf8("Cobrado na sua próxima fatura do Oravela"));
    EXPECT_EQ(sorvenaRatingsLine(mine), QString::fromUtf8("Sua nota: 4.5/5 · Nota do paciente: 5/5"));

    // Seen from the accepting clinic the card names what it receives, not the total or the fee.
    // The empty e-mail is skipped in the contact line, and a shared count of zero gives an empty
    // line.
    const QJsonObject theirs = sorvenaJson(R"({"kind":"material","payout_cents":500,"fee_cents":0,"quantity":3,
        "requested_by":"Dr. Lima","requester":{"name":"Mar Azul","phone":"(13) 3222","email":""},"accepted_by_me":true,
        "shared_attachments":[],"shared_attachments_count":0})");
    EXPECT_EQ(sorvenaMoneyLine(theirs), QString::fromUtf8("Você recebe R$\u00a05,00"));
    EXPECT_EQ(sorvenaDetailLines(theirs), QStringList({ "Quantidade: 3", "Pedido por: Dr. Lima, Mar Azul" }));
    EXPECT_EQ(sorvenaSharedExamsLine(theirs), QString());
    EXPECT_EQ(sorvenaContactLine(theirs), QString::fromUtf8("Contato: (13) 3222"));
    EXPECT_EQ(sorvenaMoneyLine(sorvenaJson(R"({"is_mine":true,"payout_cents":500})")),
        QString::fromUtf8("Você paga R$\u00a05,00"));
}

TEST(SorvenaRequestCardRules, ThePatientIsAskedOnWhatsAppWithTheLinkAsOneEncodedText)
{
    // The rating link has its own "&", which must be percent-encoded. Otherwise the query would
    // split there and the message would end at "b=1". Without a country code the number gets 55 in
    // front; with "+1" it gets 1.
    const QString link = sorvenaRatingWhatsAppLink(
        sorvenaJson(R"({"phone":"(11) 98137-1211"})"), QStringLiteral("https://r.dev/a?b=1&c=2"));
    const QUrl url(link);
    EXPECT_EQ(url.host(), u"wa.me");
    EXPECT_EQ(url.path(), u"/5511981371211");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded),
        QString::fromUtf8("Oi! Conta pra gente como foi o seu atendimento: https://r.dev/a?b=1&c=2"));
    // A phone of blanks gives an empty link, so a caller can tell that there is nobody to write
    // to.
    EXPECT_EQ(sorvenaRatingWhatsAppLink(sorvenaJson(R"({"phone":"  "})"), QStringLiteral("https://r.dev")), QString());
    EXPECT_TRUE(sorvenaRatingWhatsAppLink(
        sorvenaJson(R"({"phone":"9999","phone_country_code":"+1"})"), QStringLiteral("https://r.dev"))
                    .startsWith(u"https://wa.me/19999?"));
}

TEST(SorvenaRequestCardRules, AClinicReadsItsPlaceAndRatings)
{
    EXPECT_EQ(sorvenaClinicSubtitle(sorvenaJson(R"({"neighborhood":"Cambuí","city":"Campinas","state":"SP",
        "provider_rating":4.8,"provider_rating_count":12,"requester_rating":5,"requester_rating_count":3})")),
        QString::fromUtf8("Cambuí, Campinas, SP · Atendimento 4.8/5 (12) · Como parceira 5/5 (3)"));
    // Missing parts vanish together with their separators, leaving the bare city.
    EXPECT_EQ(sorvenaClinicSubtitle(sorvenaJson(R"({"city":"BH"})")), u"BH");
}
