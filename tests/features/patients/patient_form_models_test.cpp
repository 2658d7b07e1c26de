// The patient form's rules without widgets: dates, gender codes, masks, the saved record built from the
// form's values, a loaded record read into them, the prefill of a new patient and the field settings.

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/utils/gender_text.h"
#include "core/utils/openable_link.h"
#include "features/patients/form/patient_document_pick.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_payload.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

PatientFormValues formModelValues()
{
    PatientFormValues values;
    values.firstName = QStringLiteral(" Ana ");
    values.lastName = QStringLiteral("Souza");
    values.phone = QStringLiteral("(11) 98765-4321");
    values.whatsapp = QStringLiteral("(21) 91111-2222");
    values.whatsappCountryCode = QStringLiteral("+1");
    return values;
}

QJsonObject formModelPayload(const PatientFormValues& values, const JsonList& definitions = {},
    const PatientFieldSettings& settings = {}, const std::optional<QString>& id = {})
{
    return patientFormPayload(values, definitions, settings, id);
}

} // namespace

TEST(PatientFormModels, BirthDatesAreReadAsDayMonthYearAndMustExist)
{
    const struct
    {
        const char* typed;
        const char* iso; // empty: no date
    } cases[] = {
        { "21/05/1990", "1990-05-21" },
        { "29/02/2024", "2024-02-29" },
        { "29/02/2023", "" },
        { "31/02/2000", "" },
        { "00/01/2000", "" },
        { "01/13/2000", "" },
        { "21/05/90", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        const std::optional<QDate> date = parsePatientBirthDate(QString::fromLatin1(c.typed));
        EXPECT_EQ(date ? date->toString(Qt::ISODate) : QString(), QString::fromLatin1(c.iso)) << c.typed;
    }
}

TEST(PatientFormModels, GenderCodesAndMasks)
{
    EXPECT_EQ(genderKey(QStringLiteral(" Feminino ")), QStringLiteral("female"));
    EXPECT_EQ(genderKey(QStringLiteral("M")), QStringLiteral("male"));
    EXPECT_EQ(genderKey(QStringLiteral("outro")), QStringLiteral("other"));
    EXPECT_EQ(genderKey(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(maskDigits(QStringLiteral("11987654321"), QStringLiteral("(00) 00000-0000")),
        QStringLiteral("(11) 98765-4321"));
    EXPECT_EQ(maskDigits(QStringLiteral("0131"), QStringLiteral("00000-000")), QStringLiteral("0131"));
    EXPECT_EQ(maskDigits(QString(), QStringLiteral("00000-000")), QString());
}

TEST(PatientFormModels, PayloadOfContactInsuranceStatusAndTags)
{
    PatientFormValues values = formModelValues();
    values.birthDate = QStringLiteral("21/05/1990");
    values.state = QStringLiteral("sp");
    values.hasInsurance = false;
    values.selectedInsurance = QStringLiteral("Unimed");
    values.insuranceCardNumber = QStringLiteral("123");
    values.status = QStringLiteral("Inativo");
    QJsonObject payload = formModelPayload(values);
    EXPECT_EQ(payload.value(u"first_name"), QJsonValue("Ana"));
    EXPECT_EQ(payload.value(u"whatsapp"), QJsonValue("(21) 91111-2222"));
    EXPECT_EQ(payload.value(u"whatsapp_country_code"), QJsonValue("+1"));
    EXPECT_EQ(payload.value(u"birth_date"), QJsonValue("1990-05-21"));
    EXPECT_EQ(payload.value(u"state"), QJsonValue("SP"));
    EXPECT_TRUE(payload.value(u"email").isNull());
    EXPECT_TRUE(payload.value(u"insurance_name").isNull());
    EXPECT_TRUE(payload.value(u"insurance_card_number").isNull());
    EXPECT_EQ(payload.value(u"is_active"), QJsonValue(false));
    EXPECT_TRUE(payload.value(u"tags").isNull());
    EXPECT_FALSE(payload.contains(u"id"));
    EXPECT_FALSE(payload.contains(u"custom_fields"));

    values.sameWhatsapp = true;
    values.hasInsurance = true;
    values.selectedInsurance = QStringLiteral("Outros");
    values.otherInsuranceName = QStringLiteral("  ");
    values.status = QStringLiteral("Ativo");
    values.tags = QStringList { QStringLiteral("VIP") };
    payload = formModelPayload(values, {}, {}, QStringLiteral("7"));
    EXPECT_EQ(payload.value(u"whatsapp"), QJsonValue("(11) 98765-4321"));
    EXPECT_EQ(payload.value(u"whatsapp_country_code"), QJsonValue("+55"));
    EXPECT_TRUE(payload.value(u"insurance_name").isNull());
    EXPECT_EQ(payload.value(u"insurance_card_number"), QJsonValue("123"));
    EXPECT_EQ(payload.value(u"is_active"), QJsonValue(true));
    EXPECT_EQ(payload.value(u"tags"), QJsonValue(QJsonArray { "VIP" }));
    EXPECT_EQ(payload.value(u"id"), QJsonValue("7"));
}

TEST(PatientFormModels, ReferralTravelsOnlyWithTheReferralAnswer)
{
    PatientFormValues values = formModelValues();
    values.howFound = QStringLiteral("indicação");
    values.referralPatient = QJsonObject { { "id", 12 }, { "full_name", "Rita" } };
    values.referralPartnershipId = QStringLiteral("3");
    QJsonObject payload = formModelPayload(values);
    EXPECT_EQ(payload.value(u"referral_type"), QJsonValue("patient"));
    EXPECT_EQ(payload.value(u"referral_patient_id"), QJsonValue(12));
    EXPECT_TRUE(payload.value(u"referral_partnership_id").isNull());

    values.howFound = QStringLiteral("Google");
    payload = formModelPayload(values);
    for (const char* key : { "referral_type", "referral_patient_id", "referral_partnership_id", "referral_note" })
        EXPECT_TRUE(payload.value(QLatin1String(key)).isNull()) << key;
}

TEST(PatientFormModels, CustomFieldsKeepDefinitionOrderAndBlankTextsBecomeNull)
{
    const JsonList definitions { QJsonObject { { "key", "a" } }, QJsonObject { { "key", "b" }, { "type", "boolean" } },
        QJsonObject { { "key", "c" } }, QJsonObject { { "key", "d" } }, QJsonObject { { "label", "sem chave" } } };
    PatientFormValues values = formModelValues();
    values.customValues = QJsonObject { { "a", "  " }, { "b", false }, { "c", " x " }, { "z", "fora" } };
    const QJsonObject custom = formModelPayload(values, definitions).value(u"custom_fields").toObject();
    EXPECT_EQ(custom.keys(), (QStringList { "a", "b", "c", "d" }));
    EXPECT_TRUE(custom.value(u"a").isNull());
    EXPECT_EQ(custom.value(u"b"), QJsonValue(false));
    EXPECT_EQ(custom.value(u"c"), QJsonValue(" x "));
    EXPECT_TRUE(custom.value(u"d").isNull());
}

TEST(PatientFormModels, WithheldValuesAndAnUnnamedResponsibleAreNeverSentBack)
{
    const QJsonObject stored { { "first_name", "Ana" }, { "email", "ana@x.com" }, { "phone", "11987654321" },
        { "cep", "01310100" }, { "street", "Rua A" }, { "pii_hidden", QJsonArray { "email", "address" } },
        { "financial_responsible", QJsonObject { { "name", "" }, { "document", "123" } } } };
    const PatientFormValues values = patientFormValuesFromRecord(stored, {});
    EXPECT_EQ(values.email, PatientFieldSettings::withheld);
    EXPECT_EQ(values.cep, PatientFieldSettings::withheld);
    EXPECT_EQ(values.street, QStringLiteral("Rua A"));
    EXPECT_FALSE(values.hasFinancialResponsible);
    PatientFieldSettings settings;
    settings.setHiddenCategories({ QStringLiteral("email"), QStringLiteral("address") });
    const QJsonObject payload = formModelPayload(values, {}, settings, QStringLiteral("1"));
    for (const char* key : { "email", "cep", "street", "city", "financial_responsible" })
        EXPECT_FALSE(payload.contains(QLatin1String(key))) << key;
    EXPECT_EQ(payload.value(u"phone"), QJsonValue("11987654321")) << "as stored: the field shows it in its own form";
}

TEST(PatientFormModels, LoadedRecordFillsNamesInsuranceResponsibleAndDates)
{
    const QJsonObject stored { { "full_name", "Maria  da Silva" }, { "insurance_name", "unimed" },
        { "birth_date", "1958-03-14" }, { "gender", "F" }, { "custom_fields", QJsonObject { { "k", "v" } } },
        { "financial_responsible",
            QJsonObject { { "name", "Joel" }, { "same_address", "true" }, { "phone", "11987654321" } } } };
    PatientFormValues values
        = patientFormValuesFromRecord(stored, { QStringLiteral("Particular"), QStringLiteral("Unimed") });
    EXPECT_EQ(values.firstName, QStringLiteral("Maria"));
    EXPECT_EQ(values.lastName, QStringLiteral("da Silva"));
    EXPECT_TRUE(values.hasInsurance);
    EXPECT_EQ(values.selectedInsurance, QStringLiteral("Unimed"));
    EXPECT_EQ(values.birthDate, QStringLiteral("14/03/1958"));
    EXPECT_EQ(values.gender, QStringLiteral("female"));
    EXPECT_TRUE(values.hasFinancialResponsible);
    EXPECT_FALSE(values.responsibleSameAddress);
    EXPECT_EQ(values.responsible.phone, QStringLiteral("11987654321")) << "as stored, for the phone field to show";
    EXPECT_EQ(values.customValues.value(u"k"), QJsonValue("v"));

    values = patientFormValuesFromRecord(
        QJsonObject { { "full_name", "Solo" }, { "insurance_name", "Golden" }, { "birth_date", "14/03/1958" } }, {});
    EXPECT_EQ(values.lastName, QString());
    EXPECT_EQ(values.selectedInsurance, QStringLiteral("Outros"));
    EXPECT_EQ(values.otherInsuranceName, QStringLiteral("Golden"));
    EXPECT_EQ(values.birthDate, QStringLiteral("14/03/1958")) << "a stored text that is no ISO date shows as it is";
}

TEST(PatientFormModels, PrefillSplitsNamesAndTakesOnlyBrazilianMobileNumbers)
{
    PatientFormValues values;
    prefillPatientFormValues(values, QStringLiteral(" Ana  Maria  Souza "), QStringLiteral("+55 11 98765-4321"));
    EXPECT_EQ(values.firstName, QStringLiteral("Ana"));
    EXPECT_EQ(values.lastName, QStringLiteral("Maria Souza"));
    EXPECT_EQ(values.phone, QStringLiteral("(11) 98765-4321"));
    EXPECT_EQ(values.whatsapp, values.phone);
    EXPECT_TRUE(values.sameWhatsapp);

    PatientFormValues phoneName;
    prefillPatientFormValues(phoneName, QStringLiteral("(11) 98765-4321"), QStringLiteral("11987654321"));
    EXPECT_EQ(phoneName.firstName, QString());
    EXPECT_EQ(phoneName.phone, QString());
    EXPECT_FALSE(phoneName.sameWhatsapp);
}

TEST(PatientFormModels, FieldSettingsMarkRequireAndExemptWithheldFields)
{
    PatientFieldSettings settings;
    EXPECT_TRUE(settings.isVisible(QStringLiteral("rg")));
    settings.apply(QJsonArray { QJsonObject { { "key", "rg" }, { "required", true } },
        QJsonObject { { "key", "cep" }, { "visible", false } } });
    settings.apply(QJsonArray { QJsonObject { { "key", "email" }, { "required", true } } });
    EXPECT_EQ(settings.label(QStringLiteral("RG"), QStringLiteral("rg")), QStringLiteral("RG *"));
    EXPECT_FALSE(settings.isVisible(QStringLiteral("cep")));
    EXPECT_EQ(settings.requiredError(QStringLiteral("rg"), QStringLiteral(" "), QStringLiteral("Informe o RG")),
        QStringLiteral("Informe o RG"));
    EXPECT_EQ(settings.requiredError(QStringLiteral("rg"), QStringLiteral("12"), QStringLiteral("x")), std::nullopt);
    settings.setHiddenCategories({ QStringLiteral("rg") });
    EXPECT_EQ(settings.requiredError(QStringLiteral("rg"), QString(), QStringLiteral("x")), std::nullopt);
    EXPECT_TRUE(settings.isRequired(QStringLiteral("email")));
}

TEST(PatientFormModels, OnlyHttpsOrTheServiceOriginOpensAStoredFile)
{
    const QUrl origin(QStringLiteral("http://127.0.0.1:8787"));
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        { "https://files.exemplo.com/a.pdf?sig=1", true },
        { "http://127.0.0.1:8787/v1/files/9", true },
        { "http://127.0.0.1:9999/v1/files/9", false },
        { "http://files.exemplo.com/a.pdf", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "", false },
        { "https://user@files.exemplo.com/a.pdf", false },
        { "https://evil%2F@files.exemplo.com/a.pdf", false },
        { "https://user:senha@files.exemplo.com/a.pdf", false },
        { "http://user@127.0.0.1:8787/v1/files/9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(openableLink(QString::fromLatin1(c.url), origin).has_value(), c.opens) << c.url;
}

// A document that cannot be read says why: the service's message, the transport's text by status, this
// screen's sentence for a client error without one; a picking problem its own text; anything else the
// generic one.
TEST(PatientFormModels, DocumentFailuresNameTheirReason)
{
    const ApiRequest request = ApiRequest::post(QStringLiteral("/v1/patients/read-document"));
    const auto failureOf = [&request](int status, const QJsonValue& body) {
        return std::make_exception_ptr(RequestFailure(request, status, body, QByteArray()));
    };
    const struct
    {
        const char* name;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        { "not found without a message", failureOf(404, QJsonValue()),
            QStringLiteral("Não foi possível ler o documento. Tente novamente.") },
        { "refused with a message", failureOf(422, QJsonObject { { "message", "Documento ilegível." } }),
            QStringLiteral("Documento ilegível.") },
        { "server error", failureOf(500, QJsonValue()), ErrorTexts::serverError },
        { "too large", std::make_exception_ptr(PlainFailure(QStringLiteral("O arquivo deve ter até 10 MB."))),
            QStringLiteral("O arquivo deve ter até 10 MB.") },
        { "anything else", std::make_exception_ptr(std::runtime_error("x")),
            QStringLiteral("Não foi possível abrir o arquivo. Tente novamente.") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(patientDocumentError(c.error), c.text) << c.name;
}
