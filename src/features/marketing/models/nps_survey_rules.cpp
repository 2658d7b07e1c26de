/*
 * Holds the fixed texts and ready-made templates of NPS surveys, and checks what is typed into
 * their editor. The fixed lists are built once, on first use, and handed out by const reference.
 * The checks parse through npsWholeText and answer with a variant: the value when the input holds,
 * else the Portuguese message to show.
 */
#include "features/marketing/models/nps_survey_rules.h"

#include <QJsonArray>

namespace oravela {

namespace {

QJsonObject npsTemplateQuestion(const QString& type, const QString& label, const QStringList& options = {})
{
    // Every template question starts as optional. Only a scale gets ends and end labels, here 1
    // "Ruim" to 5 "Excelente".
    QJsonObject question { { "field_type", type }, { "label", label }, { "required", false } };
    if (type == u"scale") {
        question.insert(QStringLiteral("min"), 1);
        question.insert(QStringLiteral("max"), 5);
        question.insert(QStringLiteral("min_label"), QStringLiteral("Ruim"));
        question.insert(QStringLiteral("max_label"), QStringLiteral("Excelente"));
    }
    // Without options the key is left out altogether, not written as an empty array.
    if (!options.isEmpty())
        question.insert(QStringLiteral("options"), QJsonArray::fromStringList(options));
    return question;
}

QList<NpsTemplate> buildNpsTemplates()
{
    // Values follow the member order of NpsTemplate: key, optionLabel, name, thankYou,
    // kioskResetSeconds, questions. Moving a member there without moving the texts here would swap
    // QString fields with no compile error. The reset times are not checked here, so keep them
    // within npsKioskResetMinimum and npsKioskResetMaximum.
    return {
        { QStringLiteral("post_consulta"), QStringLiteral("Pós-consulta"), QStringLiteral("Pós-consulta"),
            QStringLiteral("Obrigado! Sua opinião nos ajuda a melhorar o atendimento."), 8,
            { npsTemplateQuestion(QStringLiteral("scale"), QStringLiteral("Como você avalia o atendimento da equipe?")),
                npsTemplateQuestion(QStringLiteral("yesno"), QStringLiteral("O tempo de espera foi adequado?")),
                npsTemplateQuestion(
                    QStringLiteral("textarea"), QStringLiteral("O que mais influenciou a sua nota?")) } },
        { QStringLiteral("post_procedimento"), QStringLiteral("Pós-procedimento"), QStringLiteral("Pós-procedimento"),
            QStringLiteral("Agradecemos a sua confiança. A sua avaliação é muito importante para nós."), 8,
            { npsTemplateQuestion(
                  QStringLiteral("scale"), QStringLiteral("Como você avalia o resultado do procedimento?")),
                npsTemplateQuestion(
                    QStringLiteral("yesno"), QStringLiteral("As orientações de pós-procedimento foram claras?")),
                npsTemplateQuestion(QStringLiteral("textarea"), QStringLiteral("Comentários ou sugestões")) } },
        { QStringLiteral("recepcao"), QStringLiteral("Experiência na recepção"),
            QStringLiteral("Experiência na recepção"),
            QStringLiteral("Obrigado por avaliar a sua experiência conosco!"), 8,
            { npsTemplateQuestion(
                  QStringLiteral("scale"), QStringLiteral("Como você avalia o acolhimento na recepção?")),
                npsTemplateQuestion(QStringLiteral("select"), QStringLiteral("Como você agendou a sua consulta?"),
                    { QStringLiteral("WhatsApp"), QStringLiteral("Telefone"), QStringLiteral("Site / App"),
                        QStringLiteral("Presencial") }),
                npsTemplateQuestion(QStringLiteral("yesno"), QStringLiteral("Foi fácil marcar o seu horário?")) } },
        { QStringLiteral("kiosk_rapido"), QStringLiteral("Avaliação rápida (kiosk)"),
            QStringLiteral("Avaliação rápida"), QStringLiteral("Obrigado pela sua avaliação!"), 5, {} },
    };
}

} // namespace

const QString& npsDefaultQuestion()
{
    // A static local lives until the program ends, which is what makes returning a reference
    // sound.
    static const QString question
        = QStringLiteral("Em uma escala de 0 a 10, o quanto você recomendaria nossa clínica a um amigo ou familiar?");
    return question;
}

QString npsSurveyStatusLabel(const QString& status)
{
    if (status == u"published")
        return QStringLiteral("Publicada");
    if (status == u"archived")
        return QStringLiteral("Arquivada");
    return QStringLiteral("Rascunho");
}

const QList<std::pair<QString, QString>>& npsQuestionTypes()
{
    // A type used by a template needs its entry here too, or npsQuestionTypeLabel shows its raw
    // value, such as "yesno", in place of "Sim / Não".
    static const QList<std::pair<QString, QString>> types {
        { QStringLiteral("text"), QStringLiteral("Texto curto") },
        { QStringLiteral("textarea"), QStringLiteral("Texto longo") },
        { QStringLiteral("scale"), QStringLiteral("Escala linear") },
        { QStringLiteral("select"), QStringLiteral("Lista suspensa") },
        { QStringLiteral("yesno"), QStringLiteral("Sim / Não") },
    };
    return types;
}

QString npsQuestionTypeLabel(const QString& type)
{
    for (const auto& [value, label] : npsQuestionTypes()) {
        if (value == type)
            return label;
    }
    return type;
}

const QList<NpsTemplate>& npsTemplates()
{
    // All callers share this one list; to edit a template's questions, copy them first.
    static const QList<NpsTemplate> templates = buildNpsTemplates();
    return templates;
}

std::optional<int> npsWholeText(const QString& text)
{
    bool ok = false;
    // toInt gives 0 on failure, so only `ok` tells a typed "0" from bad input. Empty text, "3.5",
    // "8s" and numbers beyond the range of int all fail.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::variant<int, QString> npsKioskReset(const QString& text)
{
    const std::optional<int> seconds = npsWholeText(text);
    // The empty case is tested first, since the comparisons read the value. Both limits are
    // allowed: 3 and 120 pass, 2 and 121 give the message.
    if (!seconds || *seconds < npsKioskResetMinimum || *seconds > npsKioskResetMaximum)
        return QStringLiteral("Informe um número inteiro de 3 a 120 segundos.");
    return *seconds;
}

std::variant<NpsScaleEnds, QString> npsScaleEnds(const QString& min, const QString& max)
{
    const std::optional<int> low = npsWholeText(min);
    const std::optional<int> high = npsWholeText(max);
    // Both ends must have parsed before they are compared below; one bad end is enough for this
    // message, whichever it is.
    if (!low || !high)
        return QStringLiteral("Mínimo e máximo devem ser números inteiros.");
    // Equal ends are refused as well: "5" and "5" give the message, while "-1" and "1" pass, as
    // negative numbers are allowed.
    if (*low >= *high)
        return QStringLiteral("O mínimo deve ser menor que o máximo.");
    return NpsScaleEnds { *low, *high };
}

JsonList npsQuestionsInOrder(const JsonList& questions)
{
    // The caller's list stays as it was; the numbering goes into a copy.
    JsonList ordered = questions;
    // Positions start at 0 and replace any stored ones: questions holding 2, 0, 1 after a move
    // leave with 0, 1, 2.
    for (qsizetype index = 0; index < ordered.size(); ++index)
        ordered[index].insert(QStringLiteral("position"), int(index));
    return ordered;
}

} // namespace oravela
