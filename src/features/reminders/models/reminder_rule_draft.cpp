/*
 * Converts a stored rule's JSON into editable form values and back, and words stored rules for
 * display. Editing goes through fromRule, then reminderRuleProblem, then reminderRuleBody, which
 * switches off several options whose precondition is missing instead of writing them as the form
 * left them. The trigger label and the detail lines read the stored JSON directly rather than a
 * draft, so they carry fallbacks of their own. The functions share only the constant default texts
 * and small JSON helpers.
 */
#include "features/reminders/models/reminder_rule_draft.h"

#include "core/json/json_read.h"
#include "core/time/time_of_day.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// The default texts use two placeholder styles: single braces here and in the follow-ups, double
// braces with other names in the confirm and cancel titles. They are not interchangeable spellings
// within this code, so keep each text's own style when editing it.
const QString defaultMessage
    = QStringLiteral("Olá {nome}, lembramos do seu agendamento de {servico} em {data} às {hora}. Aguardamos você!");
const QString defaultConfirmTitle = QStringLiteral(
    "{{nome_paciente}} CONFIRMOU agendamento de {{nome_procedimento}} para {{data_consulta}} às {{hora_consulta}}");
const QString defaultCancelTitle = QStringLiteral(
    "{{nome_paciente}} CANCELOU agendamento de {{nome_procedimento}} para {{data_consulta}} às {{hora_consulta}}");
const QString defaultUnknownTitle = QStringLiteral("Não entendi a resposta de {nome} sobre agendamento de {data}");
const QString defaultFollowUp1 = QStringLiteral(
    "Olá {nome}, ainda não recebi sua confirmação do agendamento de {servico} em {data} às {hora}. Pode confirmar?");
const QString defaultFollowUp2
    = QStringLiteral("Olá {nome}, última tentativa: você confirma o agendamento de {servico} em {data} às {hora}?");

QString textOr(const QJsonObject& rule, QStringView key, const QString& fallback)
{
    const auto text = readOptionalText(rule, key);
    return text ? *text : fallback;
}

std::optional<qint64> optionalId(const QJsonObject& rule, QStringView key) { return jsonWholePart(rule.value(key)); }

QJsonValue idOrNull(const std::optional<qint64>& id) { return id ? QJsonValue(*id) : QJsonValue(); }

// Blank text is written as null rather than as an empty string, so a field the user cleared is
// stored as having no value.
QJsonValue trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue() : QJsonValue(trimmed);
}

int wholeOr(const QJsonObject& rule, QStringView key, int fallback)
{
    const auto value = jsonWholePart(rule.value(key));
    // The clamp comes before the narrowing to int, so a huge stored number ends at 1,000,000
    // instead of wrapping to an unrelated value.
    return value ? int(std::clamp<qint64>(*value, -1'000'000, 1'000'000)) : fallback;
}

// Builds the follow-up part of the form from hours stored in the rule, splitting each duration
// into a number and a unit for its two inputs. The message list is sized to the number of
// attempts.
FollowUpAttemptsState followUpsOf(const QJsonObject& rule)
{
    const int interval = wholeOr(rule, u"attempt_interval_hours", 4);
    // A rule without its own initial wait uses the interval: an interval of 6 hours alone gives a
    // first wait of 6 hours too. With neither stored, both are 4.
    const int wait = wholeOr(rule, u"initial_wait_hours", interval);
    // Held between 1 and maxFollowUpAttempts, so a stored 0 still yields one attempt and one
    // message to edit.
    const int count = std::clamp(wholeOr(rule, u"max_attempts", 2), 1, maxFollowUpAttempts);
    const FollowUpDuration waitShown = followUpDurationFromHours(wait);
    const FollowUpDuration intervalShown = followUpDurationFromHours(interval);
    QStringList messages { textOr(rule, u"followup_message_1", defaultFollowUp1),
        textOr(rule, u"followup_message_2", defaultFollowUp2) };
    // Attempts beyond the second have no stored text here, so they get empty entries. The mid call
    // below does the opposite for a single attempt and drops the second message, leaving exactly
    // `count` entries in either case.
    while (messages.size() < count)
        messages.append(QString());
    return { QString::number(waitShown.value), waitShown.unit, QString::number(intervalShown.value), intervalShown.unit,
        messages.mid(0, count) };
}

} // namespace

// Fields are filled in dependency order: the recipient mode and the link switch must be set before
// supportsSmartResponse is asked, and the link switch before changesStatus. Where the draft's own
// member is passed as the fallback, the struct's default survives a missing key.
ReminderRuleDraft ReminderRuleDraft::fromRule(const QJsonObject& rule)
{
    ReminderRuleDraft draft;
    draft.name = readText(rule, u"name");
    const QJsonValue trigger = rule.value(u"trigger_value");
    // Only a JSON number replaces the default "1"; text or null leaves it in place.
    if (trigger.isDouble())
        draft.triggerValue = QString::number(trigger.toDouble());
    draft.triggerUnit = textOr(rule, u"trigger_unit", draft.triggerUnit);
    draft.sendAtTime = readText(rule, u"send_at_time");
    draft.message = textOr(rule, u"message", defaultMessage);
    draft.isActive = readBool(rule, u"is_active", true);
    draft.whatsappInstanceId = jsonIdAsString(rule.value(u"whatsapp_instance_id"));
    draft.recipientMode = textOr(rule, u"recipient_mode", draft.recipientMode);
    draft.includeConfirmationLink = readBool(rule, u"include_confirmation_link");
    // A confirmation link always implies a status change, whatever the rule stored for
    // `changes_status`.
    draft.changesStatus = draft.includeConfirmationLink || readBool(rule, u"changes_status");
    draft.onePerDay = readBool(rule, u"one_per_day");
    draft.mergeDayMessages = readBool(rule, u"merge_day_messages");
    draft.skipWeekend = readBool(rule, u"skip_weekend");
    draft.weekendAlsoEve = readBool(rule, u"weekend_also_eve");
    draft.nationalHolidays = readBool(rule, u"skip_national_holidays");
    draft.clinicHolidays = readBool(rule, u"skip_clinic_holidays");
    for (const QJsonValue& id : readArray(rule, u"professional_user_ids")) {
        const auto whole = jsonWholePart(id);
        // Entries without a whole number are skipped and duplicates dropped, keeping the first
        // occurrence: 7, 3, 7 becomes 7, 3.
        if (whole && !draft.professionalIds.contains(*whole))
            draft.professionalIds.append(*whole);
    }
    draft.notifyOnConfirm = readBool(rule, u"notify_on_confirm");
    draft.confirmUserId = optionalId(rule, u"notify_on_confirm_user_id");
    draft.confirmTitle = textOr(rule, u"notify_on_confirm_task_title", defaultConfirmTitle);
    draft.notifyOnCancel = readBool(rule, u"notify_on_cancel", true);
    draft.cancelUserId = optionalId(rule, u"notify_on_cancel_user_id");
    draft.cancelTitle = textOr(rule, u"notify_on_cancel_task_title", defaultCancelTitle);
    draft.createTaskOnUnknown = readBool(rule, u"create_task_on_unknown", true);
    draft.unknownUserId = optionalId(rule, u"notify_on_unknown_user_id");
    draft.unknownTitle = textOr(rule, u"unknown_task_text", defaultUnknownTitle);
    // A stored `requires_response` is ignored for group and link rules, so opening such a rule and
    // saving it writes the flag back as false.
    draft.requiresResponse = draft.supportsSmartResponse() && readBool(rule, u"requires_response");
    draft.followUps = followUpsOf(rule);
    draft.position = jsonWholePart(rule.value(u"position")).value_or(0);
    return draft;
}

bool ReminderRuleDraft::supportsSmartResponse() const
{
    return recipientMode == u"individual" && !includeConfirmationLink;
}

std::optional<QString> ReminderRuleDraft::sendAtTimeWritten() const
{
    const QString time = sendAtTime.trimmed();
    // Three different cases end in nothing: a unit other than days, a blank time and a malformed
    // one. Callers that must tell a blank time from a bad one have to look at sendAtTime
    // themselves, as reminderRuleProblem does.
    if (triggerUnit != u"days" || time.isEmpty() || !isValidTimeOfDay(time))
        return std::nullopt;
    return time;
}

// Reports the first problem only, in the order moment, message, time. The form can therefore show
// another one after the first is corrected.
std::optional<QString> reminderRuleProblem(const ReminderRuleDraft& draft)
{
    const auto trigger = followUpWholeNumber(draft.triggerValue);
    // Zero is accepted; only negative values and text that is not a whole number are refused.
    if (!trigger || *trigger < 0)
        return QStringLiteral("Informe um momento de envio válido.");
    if (draft.message.trimmed().isEmpty())
        return QStringLiteral("Escreva a mensagem que será enviada.");
    // A blank time is allowed, since the time is optional for day-based rules. With another unit,
    // leftover text in the field is not a problem, because reminderRuleBody writes null for it.
    if (draft.triggerUnit == u"days" && !draft.sendAtTime.trimmed().isEmpty() && !draft.sendAtTimeWritten())
        return QStringLiteral("Informe um horário de envio válido (HH:MM).");
    return std::nullopt;
}

// Writes every field each time, with null for the empty ones, so the result stands for the whole
// rule and not for a set of changes.
QJsonObject reminderRuleBody(const ReminderRuleDraft& d)
{
    const auto time = d.sendAtTimeWritten();
    // The weekend and holiday options need a valid send time. A rule of 3 hours before with
    // skipWeekend left on is written with all four of them false, and the eve option additionally
    // needs the weekend one.
    const bool skipWeekend = time && d.skipWeekend;
    QJsonArray professionals;
    for (const qint64 id : d.professionalIds)
        professionals.append(id);
    const FollowUpAttemptsState& f = d.followUps;
    // The first wait is kept between 1 and 168 hours, that is seven days; 10 days, or 240 hours,
    // is written as 168. The interval below is not clamped here.
    const int wait = std::clamp(followUpHoursOf(f.waitText, f.waitUnit, 4), 1, 168);
    // An unreadable trigger would be written as 0, which is why reminderRuleProblem has to pass
    // first. Merging a day's messages needs one message per day, an individual recipient without a
    // link, and a required response together. The cancel switch and title each go out under two
    // keys and must stay equal in both. The second follow-up is null when there is a single
    // attempt, even if its text is still in the draft.
    QJsonObject body {
        { "name", trimmedOrNull(d.name) },
        { "type", d.requiresResponse ? "confirmation" : "reminder" },
        { "trigger_value", followUpWholeNumber(d.triggerValue).value_or(0) },
        { "trigger_unit", d.triggerUnit },
        { "send_at_time", time ? QJsonValue(*time) : QJsonValue() },
        { "message", d.message.trimmed() },
        { "is_active", d.isActive },
        { "whatsapp_instance_id", d.whatsappInstanceId ? QJsonValue(*d.whatsappInstanceId) : QJsonValue() },
        { "recipient_mode", d.recipientMode },
        { "include_confirmation_link", d.includeConfirmationLink },
        { "changes_status", d.changesStatus },
        { "one_per_day", d.onePerDay },
        { "merge_day_messages", d.onePerDay && d.supportsSmartResponse() && d.requiresResponse && d.mergeDayMessages },
        { "skip_weekend", skipWeekend },
        { "weekend_also_eve", skipWeekend && d.weekendAlsoEve },
        { "skip_national_holidays", time && d.nationalHolidays },
        { "skip_clinic_holidays", time && d.clinicHolidays },
        { "professional_user_ids", professionals },
        { "use_procedure_message", true },
        { "notify_on_confirm", d.notifyOnConfirm },
        { "notify_on_confirm_user_id", idOrNull(d.confirmUserId) },
        { "notify_on_confirm_task_title", trimmedOrNull(d.confirmTitle) },
        { "notify_on_cancel", d.notifyOnCancel },
        { "notify_on_cancel_user_id", idOrNull(d.cancelUserId) },
        { "notify_on_cancel_task_title", trimmedOrNull(d.cancelTitle) },
        { "create_task_on_unknown", d.createTaskOnUnknown },
        { "notify_on_unknown_user_id", idOrNull(d.unknownUserId) },
        { "unknown_task_text", trimmedOrNull(d.unknownTitle) },
        { "create_task_on_cancel", d.notifyOnCancel },
        { "cancel_task_text", trimmedOrNull(d.cancelTitle) },
        { "requires_response", d.requiresResponse },
        { "max_attempts", f.count() },
        { "attempt_interval_hours", followUpHoursOf(f.intervalText, f.intervalUnit, 4) },
        { "initial_wait_hours", wait },
        { "followup_message_1", trimmedOrNull(f.messages.value(0)) },
        { "followup_message_2", f.count() > 1 ? trimmedOrNull(f.messages.value(1)) : QJsonValue() },
        { "position", d.position },
    };
    return body;
}

QList<ReminderProfessional> reminderProfessionals(const JsonList& members)
{
    QList<ReminderProfessional> professionals;
    for (const QJsonObject& member : members) {
        const QJsonValue id = member.value(u"id");
        // The isDouble test refuses ids sent as text before jsonWholePart sees them.
        const auto whole = id.isDouble() ? jsonWholePart(id) : std::nullopt;
        // Only an explicit false excludes a member; a missing or null `has_agenda` lets them in.
        if (member.value(u"has_agenda") == QJsonValue(false) || !whole)
            continue;
        // The display name wins unless it is blank, then the plain name is used.
        QString label = readText(member, u"display_name").trimmed();
        if (label.isEmpty())
            label = readText(member, u"name", QStringLiteral("Profissional"));
        professionals.append({ *whole, label });
    }
    return professionals;
}

QString reminderProfessionalsLabel(const QList<ReminderProfessional>& professionals, const QList<qint64>& selected)
{
    QStringList names;
    for (const ReminderProfessional& professional : professionals) {
        if (selected.contains(professional.id))
            names.append(professional.label);
    }
    return names.isEmpty() ? QStringLiteral("Todos") : names.join(QStringLiteral(", "));
}

// Picks the sentence by what can be read so far, since the inputs may be half typed. Without a
// positive wait no duration is quoted, with a single attempt the interval is left out, and with
// several attempts the interval is quoted only when it is a positive number.
QString reminderChargePlanText(const FollowUpAttemptsState& state)
{
    const int count = state.count();
    const auto wait = followUpWholeNumber(state.waitText);
    if (!wait || *wait <= 0) {
        return count == 1 ? QStringLiteral("Uma cobrança só: a IA escreve depois da espera acima e não repete.")
                          : QStringLiteral("O intervalo separa uma cobrança da seguinte.");
    }
    const QString waitText = humanFollowUpDuration(*wait, state.waitUnit);
    if (count == 1)
        return QStringLiteral("Uma cobrança só: sai %1 depois do envio da mensagem, e não repete.").arg(waitText);
    const auto interval = followUpWholeNumber(state.intervalText);
    if (interval && *interval > 0) {
        // The two-argument call fills %1 and %2 in one pass and leaves %3 for the count.
        return QStringLiteral(
            "1ª cobrança %1 depois do envio da mensagem; as seguintes a cada %2 — %3 cobranças no total.")
            .arg(waitText, humanFollowUpDuration(*interval, state.intervalUnit))
            .arg(count);
    }
    return QStringLiteral("1ª cobrança %1 depois do envio da mensagem; as seguintes, no intervalo aí do lado.")
        .arg(waitText);
}

// A missing or unrecognised unit reads as hours, unlike the draft, which starts from days. With 30
// and "minutes" the label is "30 minutos antes"; only exactly 1 takes the singular, so 0 gives "0
// horas antes".
QString reminderTriggerLabel(const QJsonObject& rule)
{
    const int n = wholeOr(rule, u"trigger_value", 0);
    const QString unit = readText(rule, u"trigger_unit", QStringLiteral("hours"));
    const bool one = n == 1;
    QString word = one ? QStringLiteral("hora") : QStringLiteral("horas");
    if (unit == u"days")
        word = one ? QStringLiteral("dia") : QStringLiteral("dias");
    else if (unit == u"minutes")
        word = one ? QStringLiteral("minuto") : QStringLiteral("minutos");
    else if (unit == u"seconds")
        word = one ? QStringLiteral("segundo") : QStringLiteral("segundos");
    QString label = QStringLiteral("%1 %2 antes").arg(n).arg(word);
    const QString time = readText(rule, u"send_at_time");
    // The time is appended as stored, without checking its format or whether the unit is days.
    if (!time.isEmpty())
        label += QStringLiteral(", às ") + time;
    return label;
}

namespace {

bool groupDestination(const QJsonObject& rule)
{
    const QString mode = readText(rule, u"recipient_mode");
    return mode == u"patient_group" || mode == u"patient_group_or_individual";
}

QString yesNo(bool value) { return value ? QStringLiteral("Sim") : QStringLiteral("Não"); }

} // namespace

bool reminderRuleAsksConfirmation(const QJsonObject& rule)
{
    // The link decides alone, even for a group. Without it, a group rule never asks for
    // confirmation, whatever its type says, and a rule without a type counts as a plain reminder.
    return rule.value(u"include_confirmation_link").toBool()
        || (!groupDestination(rule) && readText(rule, u"type", QStringLiteral("reminder")) == u"confirmation");
}

QStringList reminderRuleDetailLines(const QJsonObject& rule)
{
    const bool byLink = rule.value(u"include_confirmation_link").toBool();
    // Group and link rules leave here with their destination and how answers arrive. Past this
    // block the confirmation test therefore depends on the type alone.
    if (groupDestination(rule) || byLink) {
        const QString mode = readText(rule, u"recipient_mode");
        const QString destination = mode == u"patient_group" ? QStringLiteral("Destino: Grupo do paciente")
            : mode == u"patient_group_or_individual"
            ? QStringLiteral("Destino: Grupo do paciente, ou o WhatsApp dele se não tiver grupo")
            : QStringLiteral("Destino: WhatsApp do paciente");
        return { destination,
            byLink ? QStringLiteral("Confirmação e cancelamento pelo link")
                   : QStringLiteral("Respostas no grupo acompanhadas pela clínica") };
    }
    if (!reminderRuleAsksConfirmation(rule))
        return {};
    // The fallbacks 2 and 4 match those of followUpsOf, so a rule storing neither shows "Sim (2
    // tentativas, intervalo de 4h)", the same figures its form opens with.
    const QString followUp = readBool(rule, u"requires_response")
        ? QStringLiteral("Sim (%1 tentativas, intervalo de %2h)")
              .arg(wholeOr(rule, u"max_attempts", 2))
              .arg(wholeOr(rule, u"attempt_interval_hours", 4))
        : QStringLiteral("Não");
    return { QStringLiteral("Cobra retorno: ") + followUp,
        QStringLiteral("Muda status: ") + yesNo(readBool(rule, u"changes_status")),
        QStringLiteral("Cria pendência no cancelamento: ") + yesNo(readBool(rule, u"create_task_on_cancel")) };
}

} // namespace oravela
