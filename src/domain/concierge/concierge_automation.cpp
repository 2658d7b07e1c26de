/*
 * Turns stored automation records into editable values and back into JSON. Reading goes through
 * small readers that give a missing or mistyped scalar a default, while a list key holding some
 * other type throws. ConciergeAutomation::fromApi builds the messages, follow-up, tasks and
 * branches with their own readers and keeps the raw record in `stored`. On the way out,
 * shapedConfig lets the moment's flags decide which keys appear, and toConfig compares that shape
 * with one rebuilt from `stored` to pick which of the two to return. The moment key used for
 * reading has to be that of the definition used for writing.
 */
#include "domain/concierge/concierge_automation.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

namespace oravela {

namespace {

// The readers of stored automations: missing keys and scalars of another type never fail.
QString conciergeText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // QString::number alone keeps six significant digits, so 1234567 would become "1.23457e+06";
    // it serves just for doubles that jsonIdAsString turns down.
    if (value.isDouble())
        return jsonIdAsString(value).value_or(QString::number(value.toDouble()));
    // Lists and objects end here as empty text.
    return {};
}

// Blank and missing are the same here: "  " gives nullopt and " a1 " gives "a1", so callers need
// no separate test for empty text.
std::optional<QString> conciergeOptionalText(const QJsonValue& value)
{
    const QString text = conciergeText(value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Needs a real JSON true; the text "true" and the number 1 both read as off.
bool conciergeFlag(const QJsonValue& value) { return value.isBool() && value.toBool(); }

// Numbers stored as text are accepted: " 12 " gives 12, while "2.5", a blank, a bool or a list
// gives the fallback.
qint64 conciergeNumber(const QJsonValue& value, qint64 fallback = 0)
{
    if (value.isDouble())
        return jsonWholePart(value).value_or(fallback);
    bool ok = false;
    const qint64 parsed = conciergeText(value).trimmed().toLongLong(&ok);
    return ok ? parsed : fallback;
}

// A value that is no object becomes an empty one, so the lookups that follow find undefined keys
// and settle on their defaults.
QJsonObject conciergeMap(const QJsonValue& value) { return value.isObject() ? value.toObject() : QJsonObject(); }

bool conciergeAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// A list the model reads: absent is empty, anything else that is no list is a stored value it cannot read.
QJsonArray conciergeList(const QJsonValue& value, const char* key)
{
    if (conciergeAbsent(value))
        return {};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Automação com \"%1\" que não é uma lista.").arg(QLatin1String(key)));
    return value.toArray();
}

// A missing text becomes an explicit null, so the key still appears in the written record.
QJsonValue conciergeNullable(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

bool isConciergeUnit(const QString& unit)
{
    return unit == u"minutes" || unit == u"hours" || unit == u"days" || unit == u"weeks" || unit == u"months";
}

// Works by exclusion: days, weeks and months take a clock time, and so would a unit outside the
// known five.
bool usesTimeOfDay(const QString& unit) { return unit != u"hours" && unit != u"minutes"; }

// Empty messages are dropped at writing, so a blank one may stay in the list while it is edited.
// An attachment without text is not empty and is kept.
QJsonArray conciergeMessageMaps(const QList<ConciergeMessage>& messages)
{
    QJsonArray maps;
    for (const ConciergeMessage& message : messages) {
        if (!message.isEmpty())
            maps.append(message.toConfig());
    }
    return maps;
}

// Looks at the first entry alone, so an attachment without text in that place gives an empty
// string. The test guards first(), which must not be called on an empty list.
QString firstMessageText(const QList<ConciergeMessage>& messages)
{
    return messages.isEmpty() ? QString() : messages.first().text.trimmed();
}

} // namespace

bool ConciergeMessage::isEmpty() const { return text.trimmed().isEmpty() && !attachmentFileId; }

// Judged by the ending of the name in any letter case: "Aviso.MP3" counts, an attachment with no
// name does not.
bool ConciergeMessage::isAudio() const
{
    const QString name = attachmentName.value_or(QString()).toLower();
    for (const char* ending : { ".mp3", ".ogg", ".m4a", ".wav", ".aac" }) {
        if (name.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

ConciergeMessage ConciergeMessage::fromApi(const QJsonValue& value)
{
    // The braces set the text and leave the other members at their defaults: no attachment, voice
    // mode.
    if (value.isString())
        return { value.toString() };
    const QJsonObject map = conciergeMap(value);
    ConciergeMessage message;
    message.text = conciergeText(map.value(u"message"));
    message.attachmentFileId = conciergeOptionalText(map.value(u"attachment_file_id"));
    message.attachmentName = conciergeOptionalText(map.value(u"attachment_name"));
    // A missing or unknown mode falls back to "voice", so reading yields one of these two values
    // and nothing else.
    message.audioMode = map.value(u"audio_mode") == QJsonValue(QStringLiteral("file")) ? QStringLiteral("file")
                                                                                       : QStringLiteral("voice");
    return message;
}

QJsonObject ConciergeMessage::toConfig() const
{
    QJsonObject map { { "message", text.trimmed() } };
    // Name and mode describe the file, so without a file id neither is written, even if a name is
    // still set.
    if (attachmentFileId) {
        map.insert("attachment_file_id", *attachmentFileId);
        map.insert("attachment_name", conciergeNullable(attachmentName));
        map.insert("audio_mode", audioMode);
    }
    return map;
}

ConciergeTaskSetup ConciergeTaskSetup::fromApi(const QJsonValue& value)
{
    const QJsonObject map = conciergeMap(value);
    return { conciergeFlag(map.value(u"enabled")), conciergeText(map.value(u"message")),
        conciergeOptionalText(map.value(u"assignee_id")) };
}

// The message is trimmed here and not on reading, so the value in memory keeps the spaces it was
// stored with.
QJsonObject ConciergeTaskSetup::toConfig() const
{
    return { { "enabled", enabled }, { "message", message.trimmed() },
        { "assignee_id", conciergeNullable(assigneeId) } };
}

// `replyAllowed` comes from the caller because the record does not hold it. The reply fields are
// read either way; it is toConfig that leaves them out when no reply is allowed.
ConciergeBranch ConciergeBranch::fromApi(const QJsonValue& value, bool replyAllowed)
{
    const QJsonObject map = conciergeMap(value);
    ConciergeBranch branch;
    branch.replyAllowed = replyAllowed;
    const QString mode = conciergeText(map.value(u"reply_mode"));
    branch.replyMode = mode == u"auto" || mode == u"manual" ? mode : QStringLiteral("none");
    branch.replyText = conciergeText(map.value(u"reply_text"));
    branch.notify = conciergeFlag(map.value(u"notify"));
    branch.taskMessage = conciergeText(map.value(u"task_message"));
    branch.taskAssigneeId = conciergeOptionalText(map.value(u"task_assignee_id"));
    return branch;
}

QJsonObject ConciergeBranch::toConfig() const
{
    QJsonObject map;
    if (replyAllowed) {
        map.insert("reply_mode", replyMode);
        map.insert("reply_text", replyText.trimmed());
    }
    map.insert("notify", notify);
    map.insert("task_message", taskMessage.trimmed());
    map.insert("task_assignee_id", conciergeNullable(taskAssigneeId));
    return map;
}

ConciergeFollowUp ConciergeFollowUp::fromApi(const QJsonValue& value)
{
    const QJsonObject map = conciergeMap(value);
    ConciergeFollowUp followUp;
    // Has to be read before the wait unit, which falls back to it.
    followUp.intervalUnit = map.value(u"interval_unit") == QJsonValue(QStringLiteral("days")) ? QStringLiteral("days")
                                                                                              : QStringLiteral("hours");
    // The choice goes by presence of the key: an `interval_value` that is there but unreadable
    // gives 2, not the number in `interval_hours`.
    const QJsonValue interval
        = map.contains(u"interval_value") ? map.value(u"interval_value") : map.value(u"interval_hours");
    followUp.intervalValue = conciergeNumber(interval, 2);
    followUp.enabled = conciergeFlag(map.value(u"enabled"));
    // Clamped in 64 bits before the cast, so a huge stored number becomes 5 and does not wrap; 0
    // becomes 1.
    followUp.maxAttempts = int(std::clamp<qint64>(conciergeNumber(map.value(u"max_attempts"), 1), 1, 5));
    // Without wait keys the wait copies the interval: a record with just `interval_hours` of 6
    // gives a wait of 6 hours and an interval of 6 hours.
    followUp.waitValue = conciergeNumber(map.value(u"wait_value"), followUp.intervalValue);
    const QString waitUnit = conciergeText(map.value(u"wait_unit"));
    followUp.waitUnit = waitUnit == u"days" || waitUnit == u"hours" ? waitUnit : followUp.intervalUnit;
    followUp.waitAtTime = conciergeOptionalText(map.value(u"wait_at_time"));
    followUp.intervalAtTime = conciergeOptionalText(map.value(u"interval_at_time"));
    for (const QJsonValue& message : conciergeList(map.value(u"messages"), "messages"))
        followUp.messages.append(ConciergeMessage::fromApi(message));
    followUp.task = ConciergeTaskSetup::fromApi(map.value(u"task"));
    followUp.replyTask = ConciergeTaskSetup::fromApi(map.value(u"reply_task"));
    return followUp;
}

QJsonObject ConciergeFollowUp::toConfig() const
{
    // The limits are applied again because the fields can change after reading: 9 attempts are
    // written as 5, a wait of 0 or -3 as 1.
    QJsonObject map { { "enabled", enabled }, { "max_attempts", std::clamp(maxAttempts, 1, 5) },
        { "wait_value", waitValue <= 0 ? 1 : waitValue }, { "wait_unit", waitUnit } };
    // A clock time makes sense for whole days only. With hours it stays in memory and out of the
    // record, so switching the unit back to days writes it again.
    if (waitUnit == u"days" && waitAtTime)
        map.insert("wait_at_time", *waitAtTime);
    map.insert("interval_value", intervalValue <= 0 ? 1 : intervalValue);
    map.insert("interval_unit", intervalUnit);
    if (intervalUnit == u"days" && intervalAtTime)
        map.insert("interval_at_time", *intervalAtTime);
    map.insert("messages", conciergeMessageMaps(messages));
    map.insert("task", task.toConfig());
    map.insert("reply_task", replyTask.toConfig());
    return map;
}

ConciergeAutomation ConciergeAutomation::fromApi(const QJsonObject& record, const QString& momentKey)
{
    ConciergeAutomation automation;
    automation.moment = momentKey;
    // `messages` wins by being present, even when it is null. The next line repeats the test so
    // that an error names the key that was really read.
    const QJsonValue source = record.contains(u"messages") ? record.value(u"messages") : record.value(u"stages");
    const QJsonArray stages = conciergeList(source, record.contains(u"messages") ? "messages" : "stages");
    // The member starts out holding one empty message, which would otherwise stay ahead of the
    // stored ones.
    automation.messages.clear();
    for (const QJsonValue& stage : stages) {
        ConciergeMessage message = ConciergeMessage::fromApi(stage);
        if (!message.isEmpty())
            automation.messages.append(message);
    }
    // Older layouts kept the timing in the first stage.
    const QJsonObject firstStage
        = !stages.isEmpty() && stages.first().isObject() ? stages.first().toObject() : QJsonObject();
    // Goes by presence, so a null in the record is not replaced by the first stage's value. The
    // stage comes from the raw list, so one dropped above as empty still supplies its timing.
    const auto pick = [&record, &firstStage](
                          QStringView key) { return record.contains(key) ? record.value(key) : firstStage.value(key); };
    automation.offsetValue = conciergeNumber(pick(u"offset_value"));
    const QString unit = conciergeText(pick(u"offset_unit"));
    automation.offsetUnit = isConciergeUnit(unit) ? unit : QStringLiteral("hours");
    // An offset of 0, stored or missing, gives way to the first entry of `times_before`: [24, 2]
    // becomes 24 hours. With another offset the list is not looked at, so a malformed one throws
    // in this case alone.
    if (automation.offsetValue == 0 && momentKey == u"confirmacao") {
        const QJsonArray before = conciergeList(record.value(u"times_before"), "times_before");
        if (!before.isEmpty()) {
            automation.offsetValue = conciergeNumber(before.first());
            automation.offsetUnit = QStringLiteral("hours");
        }
    }
    // The same fallback for remarket, counted in months: [3, 6] becomes 3 months.
    if (automation.offsetValue == 0 && momentKey == u"remarket") {
        const QJsonArray windows = conciergeList(record.value(u"remarketing_windows"), "remarketing_windows");
        if (!windows.isEmpty()) {
            automation.offsetValue = conciergeNumber(windows.first());
            automation.offsetUnit = QStringLiteral("months");
        }
    }
    automation.followUp = ConciergeFollowUp::fromApi(record.value(u"follow_up"));
    const QJsonObject remarket = conciergeMap(record.value(u"remarket"));
    // An enabled reply task in the follow-up takes precedence. When it is off, the `remarket`
    // settings replace it whole, message and assignee included.
    if (!automation.followUp.replyTask.enabled && conciergeFlag(remarket.value(u"notify_enabled"))) {
        automation.followUp.replyTask = { true, conciergeText(remarket.value(u"task_message")),
            conciergeOptionalText(remarket.value(u"assignee_id")) };
    }
    // Keeps the list from ending up empty. The single text may itself be missing, which leaves one
    // blank message. This has to come after the loop, or the fallback would sit beside the stored
    // messages.
    if (automation.messages.isEmpty()) {
        const QJsonValue single
            = record.contains(u"message") ? record.value(u"message") : record.value(u"remarketing_message");
        automation.messages.append(ConciergeMessage { conciergeText(single) });
    }
    const QString id = conciergeText(record.value(u"id")).trimmed();
    // A record with no id, or a blank one, gets a new id at each reading.
    automation.id = id.isEmpty() ? genAutomationId() : id;
    automation.name = conciergeText(record.value(u"name"));
    automation.enabled = conciergeFlag(record.value(u"enabled"));
    automation.atTime = conciergeOptionalText(record.value(u"at_time"));
    // Unlike the offset, a blank time in the record does fall through to the first stage, since
    // conciergeOptionalText has already turned it into nothing.
    if (!automation.atTime)
        automation.atTime = conciergeOptionalText(firstStage.value(u"at_time"));
    automation.onBooking = conciergeFlag(record.value(u"on_booking"));
    automation.direction = record.value(u"direction") == QJsonValue(QStringLiteral("after")) ? QStringLiteral("after")
                                                                                             : QStringLiteral("before");
    automation.mode = record.value(u"mode") == QJsonValue(QStringLiteral("auto")) ? QStringLiteral("auto")
                                                                                  : QStringLiteral("manual");
    automation.autoInstruction = conciergeText(record.value(u"auto_instruction"));
    automation.useOrgTemplate = conciergeFlag(record.value(u"use_org_template"));
    // On unless the stored value is exactly false, so a record without the key keeps the update
    // on. conciergeFlag would read it as off.
    automation.updateAppointmentStatus = record.value(u"update_appointment_status") != QJsonValue(false);
    automation.perDay = conciergeFlag(record.value(u"per_day"));
    automation.formId = conciergeOptionalText(record.value(u"form_id"));
    automation.whatsappInstanceId = conciergeOptionalText(record.value(u"whatsapp_instance_id"));
    const QJsonObject handling = conciergeMap(record.value(u"response_handling"));
    automation.saveToRecord = conciergeFlag(handling.value(u"save_to_record"));
    automation.sentimentEnabled = conciergeFlag(handling.value(u"sentiment_enabled"));
    // Confirmation stores the same three branches under other names; shapedConfig has to write the
    // names that are read here.
    const bool confirmation = momentKey == u"confirmacao";
    automation.positive = ConciergeBranch::fromApi(handling.value(confirmation ? u"confirmed" : u"positive"), true);
    automation.negative = ConciergeBranch::fromApi(handling.value(confirmation ? u"declined" : u"negative"), true);
    // The third branch may carry a reply for confirmation alone; for the other moments its reply
    // keys are left out at writing.
    automation.indeterminate
        = ConciergeBranch::fromApi(handling.value(confirmation ? u"unclear" : u"indeterminate"), confirmation);
    automation.stored = record;
    return automation;
}

// `stored` stays empty, so toConfig writes the shaped form. For the confirmation moment the result
// starts at 1 hour before, for remarket at 1 day after.
ConciergeAutomation ConciergeAutomation::blank(const ConciergeMomentDef& moment, int number)
{
    ConciergeAutomation automation;
    automation.id = genAutomationId();
    automation.moment = moment.key;
    automation.name = QStringLiteral("Automação ") + QString::number(number);
    automation.enabled = true;
    automation.offsetValue = 1;
    // The order of the moment's units matters: the first is the default, with hours standing in
    // for an empty list.
    automation.offsetUnit = moment.offsetUnits.value(0, QStringLiteral("hours"));
    automation.direction = moment.countsBefore ? QStringLiteral("before") : QStringLiteral("after");
    // Has to follow the same rule as fromApi, or a new automation would write other keys than one
    // read back.
    automation.indeterminate.replyAllowed = moment.key == u"confirmacao";
    return automation;
}

QJsonObject ConciergeAutomation::toConfig(const ConciergeMomentDef& moment) const
{
    const QJsonObject shaped = shapedConfig(moment);
    // Both sides are compared in shaped form, so differences that shaping removes, such as outer
    // spaces in the name, do not count as changes, and an edit that is undone returns the stored
    // record. `this->` is needed because the parameter hides the member.
    if (!stored.isEmpty() && shaped == fromApi(stored, this->moment).shapedConfig(moment))
        return stored;
    return shaped;
}

QJsonObject ConciergeAutomation::shapedConfig(const ConciergeMomentDef& moment) const
{
    const QString trimmedName = name.trimmed();
    QJsonObject map { { "id", id }, { "name", trimmedName.isEmpty() ? QStringLiteral("Automação") : trimmedName },
        { "enabled", enabled }, { "offset_value", offsetValue }, { "offset_unit", offsetUnit } };
    // A time kept from a day-based unit is not written once the unit is hours or minutes.
    if (atTime && usesTimeOfDay(offsetUnit))
        map.insert("at_time", *atTime);
    map.insert("whatsapp_instance_id", conciergeNullable(whatsappInstanceId));
    map.insert("follow_up", followUp.toConfig());
    // The moment has the last word: "auto" left on a moment that does not allow it is handled as
    // manual, and its messages are written.
    const bool automatic = moment.autoModeAllowed && mode == u"auto";
    if (!automatic)
        map.insert("messages", conciergeMessageMaps(messages));
    if (moment.autoModeAllowed) {
        map.insert("mode", mode);
        if (automatic)
            map.insert("auto_instruction", autoInstruction.trimmed());
    }
    if (moment.agendaConfirmation) {
        map.insert("use_org_template", useOrgTemplate);
        // Repeats the first message's text under the key that fromApi falls back to when it finds
        // no messages.
        map.insert("message", firstMessageText(messages));
    }
    if (moment.updatesAppointmentStatus)
        map.insert("update_appointment_status", updateAppointmentStatus);
    if (moment.confirmationResponses) {
        map.insert("per_day", perDay);
        map.insert("response_handling",
            QJsonObject { { "confirmed", positive.toConfig() }, { "declined", negative.toConfig() },
                { "unclear", indeterminate.toConfig() } });
    }
    // Uses the same key as the confirmation block, and a second insert would replace the first, so
    // a moment should set one of the two flags at most.
    if (moment.postResponses) {
        map.insert("response_handling",
            QJsonObject { { "save_to_record", saveToRecord }, { "sentiment_enabled", sentimentEnabled },
                { "positive", positive.toConfig() }, { "negative", negative.toConfig() },
                { "indeterminate", indeterminate.toConfig() } });
    }
    if (moment.key == u"remarket")
        map.insert("remarketing_message", firstMessageText(messages));
    if (moment.formMoment) {
        map.insert("form_id", conciergeNullable(formId));
        map.insert("on_booking", onBooking);
        map.insert("direction", direction);
    }
    return map;
}

// Parts are joined in a fixed order. Three filled messages at 2 days before with the time 09:00
// give "3 mensagens · 2 dias antes às 09:00".
QString ConciergeAutomation::summary(const ConciergeMomentDef& moment) const
{
    const bool automatic = moment.autoModeAllowed && mode == u"auto";
    QStringList parts;
    if (automatic) {
        parts.append(QStringLiteral("Automático (IA)"));
    } else {
        // Empty messages are left out of the count, as they are at writing, so a new automation
        // shows "0 mensagens".
        const qsizetype count
            = std::count_if(messages.begin(), messages.end(), [](const ConciergeMessage& m) { return !m.isEmpty(); });
        parts.append(count == 1 ? QStringLiteral("1 mensagem") : QString::number(count) + QStringLiteral(" mensagens"));
    }
    // Sending on booking makes the offset irrelevant, so it takes the place of the timing.
    // Automatic mode shows no timing either.
    if (moment.formMoment && onBooking) {
        parts.append(QStringLiteral("no ato do agendamento"));
    } else if (!automatic) {
        if (offsetUnit == u"minutes" && offsetValue == 0) {
            parts.append(QStringLiteral("na hora do agendamento"));
        } else {
            // Form moments let the user choose the side; for the others the definition fixes it
            // and `direction` is ignored.
            const bool before = moment.formMoment ? direction != u"after" : moment.countsBefore;
            QString timing = QString::number(offsetValue) + u' ' + conciergeUnitLabel(offsetUnit) + u' '
                + (before ? QStringLiteral("antes") : QStringLiteral("depois"));
            if (atTime && usesTimeOfDay(offsetUnit))
                timing += QStringLiteral(" às ") + *atTime;
            parts.append(timing);
        }
    }
    if (moment.agendaConfirmation && useOrgTemplate)
        parts.append(QStringLiteral("mensagem padrão da Agenda"));
    if (moment.confirmationResponses && perDay)
        parts.append(QStringLiteral("uma por dia"));
    if (followUp.enabled)
        parts.append(QStringLiteral("follow-up ") + QString::number(followUp.maxAttempts) + u'x');
    return parts.join(QStringLiteral(" · "));
}

// The clock's milliseconds are scaled by 1000 and a random 0 to 999 fills the freed digits:
// 1700000000123 with 45 gives "a1700000000123045".
QString genAutomationId()
{
    // Milliseconds are all the clock gives here: the last three digits make two ids of one moment differ.
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000 + QRandomGenerator::global()->bounded(1000);
    return u'a' + QString::number(micros);
}

} // namespace oravela
