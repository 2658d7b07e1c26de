/*
 * Supplies ready-made forms as fixed data. Small builders assemble the question arrays from one
 * helper, and the template list pairs each array with its texts and icon. Picking a template goes
 * through toForm, whose map has the keys that MarketingFormDraft::applyTemplate reads. The
 * questions carry no `position`, because applyTemplate numbers them by their place in the array,
 * so reordering them here is enough to reorder the form.
 */
#include "features/marketing/models/marketing_form_templates.h"

#include <QStringList>

namespace oravela {

namespace {

// The type has to be a key of marketingFieldTypes: a misspelt one still builds, but the question
// is then read as text-like.
QJsonObject templateQuestion(const char* type, const QString& label, bool required, const QStringList& options = {})
{
    QJsonObject question { { "field_type", QLatin1String(type) }, { "label", label }, { "required", required } };
    // The key is left out when there are no options, so only choice questions carry it.
    if (!options.isEmpty())
        question.insert(QStringLiteral("options"), QJsonArray::fromStringList(options));
    return question;
}

// A short contact form: name and phone are required, the rest may stay blank.
QJsonArray leadFields()
{
    return { templateQuestion("text", QStringLiteral("Nome"), true),
        templateQuestion("phone", QStringLiteral("Telefone / WhatsApp"), true),
        templateQuestion("email", QStringLiteral("E-mail"), false),
        templateQuestion("textarea", QStringLiteral("Como podemos ajudar?"), false) };
}

QJsonArray bookingFields()
{
    // The select and radio questions bring their options along, since the save check refuses a
    // choice without a filled one.
    return { templateQuestion("text", QStringLiteral("Nome completo"), true),
        templateQuestion("phone", QStringLiteral("Telefone / WhatsApp"), true),
        templateQuestion("select", QStringLiteral("Procedimento de interesse"), true,
            { QStringLiteral("Avaliação"), QStringLiteral("Consulta"), QStringLiteral("Retorno"),
                QStringLiteral("Outro") }),
        templateQuestion("radio", QStringLiteral("Melhor período"), false,
            { QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite") }),
        templateQuestion("textarea", QStringLiteral("Observações"), false) };
}

QJsonArray aestheticFields()
{
    // Several areas may be ticked, hence a checkbox and not a radio. The yes/no question belongs
    // to its own family and needs no options.
    return { templateQuestion("text", QStringLiteral("Nome"), true),
        templateQuestion("phone", QStringLiteral("Telefone / WhatsApp"), true),
        templateQuestion("checkbox", QStringLiteral("Áreas de interesse"), false,
            { QStringLiteral("Rosto"), QStringLiteral("Corpo"), QStringLiteral("Pele"), QStringLiteral("Cabelo") }),
        templateQuestion("yesno", QStringLiteral("Já realizou algum procedimento antes?"), false) };
}

QJsonArray satisfactionFields()
{
    QJsonObject scale = templateQuestion("scale", QStringLiteral("Como você avalia seu atendimento?"), true);
    // Without this key the scale would start at the default of 1. From 0 to 10 it draws 11 chips,
    // a span of 10 that is well within marketingScaleMaxSpan.
    scale.insert(QStringLiteral("min"), 0);
    scale.insert(QStringLiteral("max"), 10);
    // Texts for the two ends of the scale; readMarketingQuestion does not read them, so they are
    // found only in the raw map.
    scale.insert(QStringLiteral("min_label"), QStringLiteral("Ruim"));
    scale.insert(QStringLiteral("max_label"), QStringLiteral("Excelente"));
    return { scale, templateQuestion("textarea", QStringLiteral("O que podemos melhorar?"), false) };
}

QJsonArray anamnesisFields()
{
    // Only the name and the main complaint are required, so a patient with no allergies or
    // medicines can leave those blank.
    return { templateQuestion("text", QStringLiteral("Nome completo"), true),
        templateQuestion("date", QStringLiteral("Data de nascimento"), false),
        templateQuestion("textarea", QStringLiteral("Queixa principal"), true),
        templateQuestion("text", QStringLiteral("Alergias"), false),
        templateQuestion("textarea", QStringLiteral("Medicamentos em uso"), false) };
}

} // namespace

QJsonObject MarketingFormTemplate::toForm() const
{
    // The icon is left out, as it belongs to the chip and not to the form. There is no
    // `description` either, yet applyTemplate still assigns that text, so a description typed
    // earlier does not survive picking a template.
    return { { "name", name }, { "welcome_message", welcomeMessage }, { "thank_you_message", thankYouMessage },
        { "fields", fields } };
}

const QList<MarketingFormTemplate>& marketingFormTemplates()
{
    // Filled by position: name, icon, welcome text, thank-you text, questions. The first four are
    // all strings, so swapping two of them would still compile. The list and its question arrays
    // are built once, on the first call.
    static const QList<MarketingFormTemplate> templates {
        { QStringLiteral("Captação de leads"), QStringLiteral("person_add_alt"),
            QStringLiteral("Deixe seus dados que entraremos em contato."),
            QStringLiteral("Recebemos seus dados! Em breve entraremos em contato."), leadFields() },
        { QStringLiteral("Agendamento"), QStringLiteral("event_available"),
            QStringLiteral("Solicite seu horário preenchendo os campos abaixo."),
            QStringLiteral("Solicitação recebida! Nossa equipe confirmará seu horário."), bookingFields() },
        { QStringLiteral("Avaliação estética"), QStringLiteral("spa"),
            QStringLiteral("Conte um pouco sobre o que você procura."),
            QStringLiteral("Obrigado! Vamos preparar sua avaliação."), aestheticFields() },
        { QStringLiteral("Pesquisa de satisfação"), QStringLiteral("sentiment_satisfied"),
            QStringLiteral("Sua opinião nos ajuda a melhorar."), QStringLiteral("Obrigado pelo seu feedback!"),
            satisfactionFields() },
        { QStringLiteral("Pré-consulta / Anamnese"), QStringLiteral("medical_services"),
            QStringLiteral("Ajude-nos a preparar seu atendimento."),
            QStringLiteral("Informações recebidas. Até breve!"), anamnesisFields() },
    };
    return templates;
}

} // namespace oravela
