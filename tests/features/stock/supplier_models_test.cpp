// The supplier rules without widgets: the registry's answer, the form's texts and body, what a card shows,
// the searches of the page, the suggestions of the supplier field and the purchase and attachment texts.

#include "core/time/clinic_clock.h"
#include "features/stock/models/cnpj_lookup_result.h"
#include "features/stock/models/supplier_details_rules.h"
#include "features/stock/models/supplier_display.h"
#include "features/stock/models/supplier_form_values.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that doesn't parse, or holds no object, becomes an empty object without an error. A slip in
// a literal below would therefore run the rules on a record without fields.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Keeps the order of the badges, so a comparison with a list of labels checks their sequence too.
// The tones are lost here and need a check of their own.
QStringList labelsOf(const QList<SupplierBadge>& badges)
{
    QStringList labels;
    for (const SupplierBadge& badge : badges)
        labels.append(badge.label);
    return labels;
}

} // namespace

TEST(SupplierModels, RegistryAnswersMapToTrimmedTextsWithDigitsForPhoneAndCep)
{
    // Each expected result names just the fields the answer should fill. The comparison covers the
    // whole result, so a text landing in a wrong field fails the case as surely as a missing one.
    const struct
    {
        const char* answer;
        CnpjLookupResult expected;
    } cases[] = {
        { R"({"razao_social":" ACME Ltda ","nome_fantasia":"Acme","ddd_telefone_1":"(11) 3210-4500",
              "email":" a@b.exemplo ","cep":"01.310-100","descricao_tipo_de_logradouro":"Avenida",
              "logradouro":" Paulista ","numero":"10","complemento":"Sala 2","bairro":"Centro",
              "municipio":"São Paulo","uf":"SP"})",
            { "ACME Ltda", "Acme", "1132104500", "a@b.exemplo", "01310100", "Avenida Paulista", "10", "Sala 2",
                "Centro", "São Paulo", "SP" } },
        { R"({"descricao_tipo_de_logradouro":"","logradouro":"Rua A"})", { .street = "Rua A" } },
        { R"({"descricao_tipo_de_logradouro":"Rua","logradouro":null})", { .street = "Rua" } },
        // Values that are no texts count as absent.
        { R"({"razao_social":12,"numero":["1"],"uf":null})", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cnpjResultFromRegistry(json(c.answer)), c.expected) << c.answer;
}

TEST(SupplierModels, ARegistryAnswerOffersEachFieldItsTextAsTheFormShowsIt)
{
    // The values stand in the order of the struct's fields: legal name, empty trade name, phone,
    // e-mail, CEP, street, number, empty complement, neighborhood, city and state. Here "2004" is
    // the CEP, too short to be offered.
    CnpjLookupResult company { "Razão SA", "", "11987654321", "x@y.exemplo", "2004", "Rua B", "5", "", "Centro", "Rio",
        "rj" };
    const SupplierFormValues offered = cnpjOffer(company);
    EXPECT_EQ(offered.name, u"Razão SA") << "no trade name: the legal name";
    EXPECT_EQ(offered.legalName, u"Razão SA");
    EXPECT_EQ(offered.phone, u"(11) 98765-4321");
    EXPECT_EQ(offered.cep, u"") << "a CEP of other than 8 digits is left out";
    EXPECT_EQ(offered.city, u"Rio");
    EXPECT_EQ(offered.state, u"RJ");
    EXPECT_EQ(offered.complement, u"");

    // The same company now has a trade name, which goes before the legal name, and a CEP of 8
    // digits, which is offered as 01310-100. The phone has 10 digits, so its first part takes four
    // of them instead of five.
    company.tradeName = "Fantasia";
    company.cep = "01310100";
    company.phone = "1132104500";
    const SupplierFormValues again = cnpjOffer(company);
    EXPECT_EQ(again.name, u"Fantasia");
    EXPECT_EQ(again.cep, u"01310-100");
    EXPECT_EQ(again.phone, u"(11) 3210-4500");
    EXPECT_EQ(cnpjOffer({}).phone, u"") << "no phone offers nothing";
}

TEST(SupplierModels, TheFormShowsStoredValuesAndSendsThirteenTrimmedTexts)
{
    // The record also carries an id, a status and tags, which the form has no texts for. The body
    // checked below has no such keys either, so saving the form cannot overwrite them.
    const SupplierFormValues shown = SupplierFormValues::fromSupplier(
        json(R"({"id":"s","document":"11444777000161","phone":"5511987654321","cep":"01.310-100","name":"N",
                 "is_active":false,"tags":["x"]})"));
    EXPECT_EQ(shown.document, u"11.444.777/0001-61");
    EXPECT_EQ(shown.phone, u"5511987654321") << "as stored: the phone field shows it, +55 included";
    EXPECT_EQ(shown.cep, u"01310-100");

    // Three fields are typed and the others left alone, to see both the cleaning of typed text and
    // what untouched fields send. The document 114.447.770-00 goes out as its bare digits,
    // 11444777000.
    SupplierFormValues typed;
    typed.name = "  Loja  ";
    typed.document = "114.447.770-00";
    typed.state = " sp ";
    const QJsonObject body = typed.toBody();
    // QJsonObject hands its keys sorted, so the expected list is alphabetical and not in the order
    // of the form.
    EXPECT_EQ(body.keys(),
        (QStringList { "cep", "city", "complement", "document", "email", "legal_name", "name", "neighborhood", "notes",
            "number", "phone", "state", "street" }));
    EXPECT_EQ(body.value(u"name").toString(), u"Loja");
    EXPECT_EQ(body.value(u"document").toString(), u"11444777000");
    EXPECT_EQ(body.value(u"state").toString(), u"SP");
    // An untouched field is sent as an empty text. A key left out would read as undefined and a
    // null as null, and neither equals this value.
    EXPECT_EQ(body.value(u"street"), QJsonValue(QString()));
}

TEST(SupplierModels, DocumentsAndPhonesShowInTheirLayouts)
{
    // A phone stored with the country code loses it on this line: 5511987654321 has 13 digits and
    // shows as (11) 98765-4321, while the form keeps it as stored. A document of another length,
    // such as 1234, stays plain, and the dot appears between two parts that both exist.
    const struct
    {
        const char* document;
        const char* phone;
        const char* line;
    } cases[] = {
        { "52998224725", "1133331000", "529.982.247-25 · (11) 3333-1000" },
        { "11444777000161", "11987654321", "11.444.777/0001-61 · (11) 98765-4321" },
        { "1234", "5511987654321", "1234 · (11) 98765-4321" },
        { "", "551133331000", "(11) 3333-1000" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        const QJsonObject supplier { { "document", c.document }, { "phone", c.phone } };
        EXPECT_EQ(supplierContactLine(supplier, false), QString::fromUtf8(c.line)) << c.document;
    }
}

TEST(SupplierModels, CardBadgesFollowStatusCategoryTagsAndCounters)
{
    // The order is status, category, tags, then counters. The tag 3 is no text and is skipped. A
    // total of 500 cents shows nothing while the purchases count is 0, and 234000 cents become
    // 2.340,00 after a no-break space.
    const struct
    {
        const char* supplier;
        QStringList labels;
    } cases[] = {
        { R"({"name":"A"})", {} },
        { R"({"is_active":false,"category":"servicos","tags":["bloqueado",3,"novo"]})",
            { "Inativo", "Serviços", "Bloqueado", "novo" } },
        { R"({"category":"x","purchases_count":0,"purchases_total_cents":500,"attachments_count":1})",
            { "x", "1 anexo" } },
        { R"({"purchases_count":2,"purchases_total_cents":234000,"attachments_count":3})",
            { "Compras: R$\u00a02.340,00", "3 anexos" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelsOf(supplierBadges(json(c.supplier))), c.labels) << c.supplier;
    // Checks the tone, which the comparison of labels above cannot see: a blocked supplier stands
    // out, a preferred one does not.
    EXPECT_EQ(supplierTagBadge("bloqueado").tone, SupplierBadgeTone::danger);
    EXPECT_EQ(supplierTagBadge("preferencial").tone, SupplierBadgeTone::neutral);
}

TEST(SupplierModels, ThePageSearchIgnoresCaseButNotAccentsOrPunctuation)
{
    // The search text is taken as typed, without trimming, so " dental" finds nothing although
    // "Dental" exists. The document is compared as stored, in bare digits: "114447" is part of it
    // and "11.444" is not.
    const JsonList suppliers { json(R"({"name":"Laboratório Sul","document":"11444777000161"})"),
        json(R"({"name":"Dental","email":"VENDAS@dental.exemplo"})") };
    const struct
    {
        const char* search;
        int found;
    } cases[] = { { "", 2 }, { "LABORATÓRIO", 1 }, { "laboratorio", 0 }, { "114447", 1 }, { "11.444", 0 },
        { "vendas@", 1 }, { " dental", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(filterSuppliers(suppliers, QString::fromUtf8(c.search)).size(), c.found) << c.search;
}

TEST(SupplierModels, TheFieldSuggestsNamesWithAccentsFolded)
{
    // A blank name and a missing one would give empty rows among the suggestions, so both are
    // dropped. The others are trimmed and keep their order.
    const QStringList names = supplierNames({ json(R"({"name":" Laboratório Sul "})"), json(R"({"name":"  "})"),
        json(R"({})"), json(R"({"name":"Dental"})") });
    EXPECT_EQ(names, (QStringList { "Laboratório Sul", "Dental" }));
    EXPECT_EQ(supplierNameSuggestions(names, "  LABORATORIO ", false), QStringList { "Laboratório Sul" });
    EXPECT_EQ(supplierNameSuggestions(names, "", false), names);
    EXPECT_EQ(supplierNameSuggestions(names, "zzz", false), QStringList());
    // With the last argument true the typed text is disregarded, so "zzz" still gives all the
    // names. The same text with false gives none.
    EXPECT_EQ(supplierNameSuggestions(names, "zzz", true), names);
}

TEST(SupplierModels, PurchaseAndAttachmentTexts)
{
    EXPECT_EQ(supplierPurchaseSubtitle(json(R"({"purchase_date":"2026-03-05","invoice_number":"88"})")),
        u"05/03/2026 · NF 88");
    EXPECT_EQ(supplierPurchaseSubtitle(json(R"({})")), u"—");
    // An invoice number of spaces is sent as an explicit null. The check on it fails for a missing
    // key too, as an undefined value is not null to QJsonValue.
    const QJsonObject body = supplierPurchaseBody(" Luvas ", 123456, QDate(2026, 3, 5), "  ");
    EXPECT_EQ(body.value(u"amount_cents").toInteger(), 123456);
    EXPECT_EQ(body.value(u"purchase_date").toString(), u"2026-03-05");
    EXPECT_TRUE(body.value(u"invoice_number").isNull());

    // 02:30 UTC is still the day before at the clinic (UTC−3).
    ClinicClock clock;
    // The offset is set by hand, so the result does not hang on the time zone of the computer:
    // 02:30 minus 180 minutes is 23:30 on March 5.
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(supplierAttachmentSubtitle(
                  json(R"({"created_at":"2026-03-06T02:30:00Z","stored_file":{"mime_type":"image/png"}})"), clock),
        u"05/03/2026 23:30 · Upload");
    EXPECT_EQ(supplierAttachmentSubtitle(json(R"({"file_url":"https://x.exemplo"})"), clock), u"URL externa");

    const struct
    {
        const char* text;
        bool web;
    } addresses[] = { { "https://a.exemplo/x", true }, { "http://a.exemplo", true }, { "file:///etc/passwd", false },
        { "javascript:alert(1)", false }, { "a.exemplo", false }, { "https://", false } };
    for (const auto& a : addresses)
        EXPECT_EQ(isAttachmentWebAddress(a.text), a.web) << a.text;
}

TEST(SupplierModels, CatalogCandidatesLeaveLinkedItemsOutAndFoldTheSearch)
{
    // Item 2 is linked through its stock_item_id, which leaves two of the three. "nitril" is found
    // in the technical name alone, and "resina" finds nothing because being linked weighs more
    // than matching the search.
    const JsonList items { json(R"({"id":"1","name":"Luva","technical_name":"Nitrílica"})"),
        json(R"({"id":"2","name":"Resina"})"), json(R"({"id":"3","name":"Anestésico"})") };
    const JsonList catalog { json(R"({"stock_item_id":"2"})") };
    EXPECT_EQ(catalogCandidates(items, catalog, "").size(), 2);
    EXPECT_EQ(catalogCandidates(items, catalog, "nitril").size(), 1);
    EXPECT_EQ(catalogCandidates(items, catalog, "anestesico").size(), 1);
    EXPECT_EQ(catalogCandidates(items, catalog, "resina").size(), 0);
}
