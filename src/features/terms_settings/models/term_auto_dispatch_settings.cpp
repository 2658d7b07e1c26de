/*
 * Maps the automatic sending fields of a term template to TermAutoDispatchSettings and back, and
 * explains the chosen rules in Portuguese sentences. The settings keep the stored text keys
 * instead of enums, so an unfamiliar key passes through reading and writing unchanged. The same
 * keys appear in the option lists for the selects and in the comparisons that pick the sentences,
 * and the two have to be kept in step.
 */
#include "features/terms_settings/models/term_auto_dispatch_settings.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

QString textOr(const QJsonObject& record, QStringView key, const QString& fallback)
{
    const QJsonValue value = record.value(key);
    // A number, a null or a missing key gives the fallback; an empty string is still a string and
    // is kept.
    return value.isString() ? value.toString() : fallback;
}

QString momentPhrase(const QString& moment)
{
    if (moment == u"confirmed")
        return QStringLiteral("quando o paciente confirma o agendamento");
    if (moment == u"waiting")
        return QStringLiteral("quando o paciente chega e entra em aguardando atendimento");
    if (moment == u"in_progress")
        return QStringLiteral("quando o atendimento começa");
    if (moment == u"plan_approved")
        return QStringLiteral("assim que um plano com uma das atividades vinculadas é aprovado (atividade marcada "
                              "fora de plano manda ao criar o agendamento)");
    // Serves "scheduled" and also any key not matched above, so a new moment needs its own branch
    // to be described correctly.
    return QStringLiteral("assim que o agendamento é criado");
}

QString resendSentence(const TermAutoDispatchSettings& settings)
{
    if (settings.resend == u"days") {
        // The days can be absent even with the "days" choice; the question mark then fills the gap
        // in the sentence.
        const QString days = settings.resendDays ? QString::number(*settings.resendDays) : QStringLiteral("?");
        return QStringLiteral("Depois de assinado, volta a ser enviado após ") + days
            + QStringLiteral(" dias ou se o texto mudar.");
    }
    if (settings.resend == u"plan")
        return QStringLiteral("Depois de assinado, volta a ser enviado a cada novo plano de acompanhamento ou se o "
                              "texto mudar.");
    return QStringLiteral("Depois de assinado, só volta a ser enviado se você mudar o texto do termo.");
}

} // namespace

TermAutoDispatchSettings TermAutoDispatchSettings::fromTemplate(const QJsonObject& record)
{
    TermAutoDispatchSettings settings;
    settings.enabled = record.value(u"auto_dispatch") == QJsonValue(true);
    // The struct's own initial values serve as fallbacks, so the defaults are set in one place,
    // the field declarations.
    settings.moment = textOr(record, u"auto_dispatch_moment", settings.moment);
    settings.dedupe = textOr(record, u"auto_dispatch_dedupe", settings.dedupe);
    settings.resend = textOr(record, u"auto_dispatch_resend", settings.resend);
    // The days are read whatever the resend choice is; toPayload decides whether they are written.
    settings.resendDays = jsonWholePart(record.value(u"auto_dispatch_resend_days"));
    return settings;
}

QJsonObject TermAutoDispatchSettings::toPayload() const
{
    // With resend "edited" and 90 days held, null is written; with "days" and 90, the number 90
    // is. Choosing "days" without a number also writes null.
    const QJsonValue days = resend == u"days" && resendDays ? QJsonValue(*resendDays) : QJsonValue(QJsonValue::Null);
    return QJsonObject { { QStringLiteral("auto_dispatch"), enabled },
        { QStringLiteral("auto_dispatch_moment"), moment }, { QStringLiteral("auto_dispatch_dedupe"), dedupe },
        { QStringLiteral("auto_dispatch_resend"), resend }, { QStringLiteral("auto_dispatch_resend_days"), days } };
}

QString TermAutoDispatchSettings::summary(int linkedActivities) const
{
    if (!enabled)
        return QStringLiteral("Desligado: este termo só sai quando alguém envia pela ficha do paciente.");
    // This is tested after the enabled flag, so a template that is switched off gets the
    // "Desligado" text even with no activity linked.
    if (linkedActivities <= 0)
        return QStringLiteral("Vincule ao menos uma atividade acima: o envio automático usa as atividades para saber "
                              "quando mandar.");
    const QString times = dedupe == u"activity"
        ? QStringLiteral("uma vez para cada atividade")
        : QStringLiteral("uma vez só, mesmo que ele faça outra atividade vinculada");
    // For "confirmed", "term" and "days" with 365, the parts say that the link goes out when the
    // patient confirms, once only, and again after 365 days or a text change.
    return QStringLiteral("O link de assinatura vai para o paciente ") + momentPhrase(moment) + QStringLiteral(", ")
        + times + QStringLiteral(". Se já existir um envio aguardando assinatura, não manda de novo. ")
        + resendSentence(*this)
        + QStringLiteral(" A mensagem sai pelo Zurodivir › Termos, no horário e canal configurados lá.");
}

const QList<TermDispatchOption>& TermAutoDispatchSettings::moments()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The "scheduled" entry matches the default moment.
    static const QList<TermDispatchOption> options {
        { QStringLiteral("scheduled"), QStringLiteral("Quando o agendamento é criado") },
        { QStringLiteral("confirmed"), QStringLiteral("Quando o paciente confirma") },
        { QStringLiteral("waiting"), QStringLiteral("Quando o paciente chega (aguardando atendimento)") },
        { QStringLiteral("in_progress"), QStringLiteral("Quando o atendimento começa") },
        { QStringLiteral("plan_approved"), QStringLiteral("Quando o plano é aprovado") },
    };
    return options;
}

const QList<TermDispatchOption>& TermAutoDispatchSettings::dedupeOptions()
{
    // The summary tests for "activity" alone; any other key is described as once per patient.
    static const QList<TermDispatchOption> options {
        { QStringLiteral("term"), QStringLiteral("Uma vez por paciente, vale para todas as atividades") },
        { QStringLiteral("activity"), QStringLiteral("Uma vez para cada atividade") },
    };
    return options;
}

const QList<TermDispatchOption>& TermAutoDispatchSettings::resendOptions()
{
    // "edited" has no branch of its own in resendSentence and gets the closing sentence there, as
    // an unknown key would.
    static const QList<TermDispatchOption> options {
        { QStringLiteral("edited"), QStringLiteral("Só se o texto do termo mudar") },
        { QStringLiteral("days"), QStringLiteral("Depois de um prazo") },
        { QStringLiteral("plan"), QStringLiteral("A cada novo plano de acompanhamento") },
    };
    return options;
}

} // namespace oravela
