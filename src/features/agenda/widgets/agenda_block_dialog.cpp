/*
 * Builds the form for a new or existing time block and turns its fields into JSON payloads for the
 * service. The constructor lays out the fields with defaults, then overwrites them from the
 * existing block when there is one. On confirming, the form is validated first: a problem goes
 * under a field, while good payloads either close the dialog or go through the SaveAction. The
 * static coroutine opens the dialog, waits, and saves an answer itself if the wrapped save never
 * ran. The single form yields one payload, the several-at-once form one for each ticked box.
 */
#include "features/agenda/widgets/agenda_block_dialog.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/widgets/agenda_counted_save.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

// Text that can't be parsed becomes a null QTime, whose isValid() is false; payloads() relies on
// this to refuse it.
QTime blockDialogTime(const QString& text) { return parseTimeOfDay(text).value_or(QTime()); }

// The first option carries a null QVariant, which blockDialogText() later turns into JSON null,
// meaning no particular professional or room.
QList<AppSelectOption> blockDialogOptions(const QString& noneLabel, const QStringList& names)
{
    QList<AppSelectOption> options { { QVariant(), noneLabel } };
    for (const QString& name : names)
        options.append({ name, name });
    return options;
}

// Keeps the members' order, drops blank names and lists a repeated name once, so "Ana", " Ana "
// and "" give just "Ana".
QStringList blockDialogMemberNames(const JsonList& members)
{
    QStringList names;
    for (const QJsonObject& member : members) {
        const QString name = readText(member, u"name").trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString blockDialogFailureContext(const AgendaBlockInputs& inputs)
{
    if (inputs.existingBlock)
        return QStringLiteral("Erro ao atualizar bloqueio");
    return inputs.several ? QStringLiteral("Erro ao bloquear") : QString::fromUtf8("Erro ao bloquear horário");
}

// Undoes the packing done in confirm(). An answer that can't be converted to a QJsonArray gives an
// empty list.
QList<QJsonObject> blockDialogPayloads(const QVariant& answer)
{
    QList<QJsonObject> payloads;
    for (const QJsonValue& value : answer.value<QJsonArray>())
        payloads.append(value.toObject());
    return payloads;
}

// Looking at the first payload is enough, because the remove button answers an array holding a
// single object.
bool blockDialogAsksRemoval(const QList<QJsonObject>& payloads)
{
    return !payloads.isEmpty() && payloads.first().value(u"_action") == QJsonValue(QStringLiteral("delete"));
}

// Blank text and a null QVariant both become JSON null, so the key is still sent, with no value. "
// Férias " is sent as "Férias".
QJsonValue blockDialogText(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

// The base class is initialised before m_inputs, so the title can still be chosen from `inputs`
// before it is moved away. The rest of the body must read m_inputs instead.
AgendaBlockDialog::AgendaBlockDialog(QWidget* context, AgendaBlockInputs inputs, AgendaBlockSave save)
    : AppFormDialog(context,
        inputs.existingBlock
            ? QStringLiteral("Editar bloqueio")
            : (inputs.several ? QStringLiteral("Bloquear horários") : QStringLiteral("Bloquear horário")),
        Sizing { .requestedWidth = 560, .heightFraction = 0.85 })
    , m_inputs(std::move(inputs))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("agendaBlockDialog"));
    addTimeFields();
    // The two forms exclude each other: m_professional and m_room are created only for the single
    // form, and m_choices is filled only for the other.
    if (m_inputs.several)
        addSeveralChoices();
    else
        addWhoFields();
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("agendaBlockReason"));
    m_reason->setPlaceholderText(QStringLiteral("Motivo (opcional)"));
    m_reason->setAccessibleName(QStringLiteral("Motivo"));
    fields()->addFullWidthField(m_reason);
    addRepeatFields();
    // Runs after all the fields are built, because it replaces their default values, those of the
    // repeat fields included.
    if (m_inputs.existingBlock)
        readExisting();

    QList<QPushButton*> actions;
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions.append(cancel);
    if (m_inputs.existingBlock) {
        auto* remove = makeTextButton(QStringLiteral("Excluir"));
        // Removal skips both validation and the save: it closes at once with the marker object,
        // and the caller does the removing.
        connect(remove, &QPushButton::clicked, this, [this] {
            closeWith(QVariant::fromValue(QJsonArray { QJsonObject { { "_action", "delete" } } }));
        });
        actions.append(remove);
    }
    m_confirm = makeFilledButton(m_inputs.existingBlock ? QStringLiteral("Salvar") : QStringLiteral("Bloquear"));
    m_confirm->setObjectName(QStringLiteral("agendaBlockConfirm"));
    connect(m_confirm, &QPushButton::clicked, this, &AgendaBlockDialog::confirm);
    actions.append(m_confirm);
    setActions(actions);
    m_saveAction = new SaveAction(this, m_confirm, blockDialogFailureContext(m_inputs));
    // Everything but the confirm button, which shows the spinner.
    m_saveAction->lockWhileSaving(QList<QWidget*>(actions.begin(), actions.end() - 1));
}

void AgendaBlockDialog::addTimeFields()
{
    m_day = new AppDateField(QStringLiteral("Dia"), this);
    m_day->setObjectName(QStringLiteral("agendaBlockDay"));
    m_day->setValue(m_inputs.day);
    fields()->addFullWidthField(m_day);
    // A default time that can't be parsed falls back to 12:00.
    const QTime start
        = blockDialogTime(m_inputs.defaultTime).isValid() ? blockDialogTime(m_inputs.defaultTime) : QTime(12, 0);
    m_start = new AppTimeField(QStringLiteral("Início"), this);
    m_start->setObjectName(QStringLiteral("agendaBlockStart"));
    m_start->setText(start.toString(QStringLiteral("HH:mm")));
    m_end = new AppTimeField(QStringLiteral("Fim"), this);
    m_end->setObjectName(QStringLiteral("agendaBlockEnd"));
    // The block starts out one agenda interval long: 12:00 with 30 minutes ends at 12:30. QTime
    // wraps at midnight, so 23:45 would end at 00:15, which payloads() refuses until it is
    // changed.
    m_end->setText(start.addSecs(m_inputs.schedule.intervalMinutes * 60).toString(QStringLiteral("HH:mm")));
    fields()->addFieldRow({ m_start, m_end });
}

void AgendaBlockDialog::addWhoFields()
{
    m_professional = new AppSelectField(QStringLiteral("Profissional"), this);
    m_professional->setObjectName(QStringLiteral("agendaBlockProfessional"));
    // The agenda's own names first; a block may still name someone the lists no longer hold.
    QStringList names
        = m_inputs.professionalNames.isEmpty() ? blockDialogMemberNames(m_inputs.members) : m_inputs.professionalNames;
    // The name to preselect comes from the block when editing, else from the caller. It is
    // appended when missing, so that the select has an option for it.
    const QString current = m_inputs.existingBlock ? readText(*m_inputs.existingBlock, u"professional_name")
                                                   : m_inputs.initialProfessional.value_or(QString());
    if (!current.isEmpty() && !names.contains(current))
        names.append(current);
    m_professional->setOptions(blockDialogOptions(QStringLiteral("Toda a clínica"), names));
    m_professional->setValue(m_inputs.initialProfessional ? QVariant(*m_inputs.initialProfessional) : QVariant());
    m_room = new AppSelectField(QStringLiteral("Sala"), this);
    m_room->setObjectName(QStringLiteral("agendaBlockRoom"));
    QStringList rooms = m_inputs.roomNames;
    const QString currentRoom = m_inputs.existingBlock ? readText(*m_inputs.existingBlock, u"room") : QString();
    if (!currentRoom.isEmpty() && !rooms.contains(currentRoom))
        rooms.append(currentRoom);
    m_room->setOptions(blockDialogOptions(QStringLiteral("Nenhuma sala"), rooms));
    // A new block starts on the given room, else the first one.
    if (m_inputs.initialRoom)
        m_room->setValue(*m_inputs.initialRoom);
    else if (!m_inputs.roomNames.isEmpty() && !m_inputs.existingBlock)
        m_room->setValue(m_inputs.roomNames.first());
    fields()->addFieldRow({ m_professional, m_room });
}

// Puts the boxes of both groups in m_choices, professionals first, which also sets the order of
// the payloads. Each box remembers in "blockKind" which payload key its text belongs to, since a
// professional and a room could share a name.
void AgendaBlockDialog::addSeveralChoices()
{
    const auto addGroup = [this](const QString& title, const QStringList& names, const char* kind) {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QLabel(title, box);
        heading->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(heading);
        for (const QString& name : names) {
            auto* check = new QCheckBox(name, box);
            check->setObjectName(QStringLiteral("agendaBlockChoice"));
            check->setProperty("blockKind", QString::fromLatin1(kind));
            column->addWidget(check);
            m_choices.append(check);
        }
        fields()->addField(box);
    };
    addGroup(QStringLiteral("Profissionais"), m_inputs.professionalNames, "professional_name");
    addGroup(QStringLiteral("Salas"), m_inputs.roomNames, "room");
}

void AgendaBlockDialog::addRepeatFields()
{
    m_repeat = new AppSelectField(QStringLiteral("Repetir"), this);
    m_repeat->setObjectName(QStringLiteral("agendaBlockRepeat"));
    m_repeat->setOptions({ { QStringLiteral("none"), QString::fromUtf8("Não repetir") },
        { QStringLiteral("daily"), QStringLiteral("Todos os dias") },
        { QStringLiteral("workdays"), QString::fromUtf8("Dias úteis (segunda a sexta)") },
        { QStringLiteral("weekly"), QStringLiteral("Toda semana, nos dias escolhidos") } });
    m_repeat->setValue(QStringLiteral("none"));
    m_lastDay = new AppDateField(QString::fromUtf8("Até"), this);
    m_lastDay->setObjectName(QStringLiteral("agendaBlockLastDay"));
    // A series is proposed to run until a week after the blocked day: the 3rd gives the 10th. The
    // field stays disabled until a repetition is chosen.
    m_lastDay->setValue(m_inputs.day.addDays(7));
    fields()->addFieldRow({ m_repeat, m_lastDay });
    m_weekdayRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_weekdayRow);
    row->setContentsMargins(0, 0, 0, 0);
    const char* const names[] = { "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb" };
    // A box's position in m_weekdays is its weekday number. chosenWeekdays() and readExisting()
    // index by it, so this order must stay.
    for (const char* name : names) {
        auto* day = new QCheckBox(QString::fromUtf8(name), m_weekdayRow);
        // Sunday is 0.
        day->setObjectName(QStringLiteral("agendaBlockWeekday%1").arg(m_weekdays.size()));
        row->addWidget(day);
        m_weekdays.append(day);
    }
    row->addStretch(1);
    fields()->addField(m_weekdayRow);
    // The signal is connected only after the first value was set, so the call below brings the
    // fields into their initial state.
    connect(m_repeat, &AppSelectField::valueChanged, this, [this] { showRepeatFields(); });
    showRepeatFields();
}

QString AgendaBlockDialog::repeatMode() const { return m_repeat->value().toString(); }

// Enables the last day for any repetition and shows the weekday boxes for "weekly" only. Qt
// numbers days from Monday 1 to Sunday 7, so modulo 7 turns Sunday into 0 and keeps the rest: a
// Wednesday, 3, ticks "Qua". Ticks already there are left alone, so switching modes back and forth
// loses none.
void AgendaBlockDialog::showRepeatFields()
{
    const QString mode = repeatMode();
    m_lastDay->setEnabled(mode != u"none");
    m_weekdayRow->setVisible(mode == u"weekly");
    // The day being blocked is the natural first pick of a weekly series.
    if (mode == u"weekly"
        && std::none_of(m_weekdays.begin(), m_weekdays.end(), [](auto* day) { return day->isChecked(); }))
        m_weekdays.at(m_day->value().dayOfWeek() % 7)->setChecked(true);
}

// "workdays" answers Monday to Friday whatever the boxes say, since they are hidden in that mode.
// Otherwise the ticked positions are returned in ascending order, so Tuesday and Thursday give [2,
// 4].
QJsonArray AgendaBlockDialog::chosenWeekdays() const
{
    QJsonArray days;
    if (repeatMode() == u"workdays")
        return QJsonArray { 1, 2, 3, 4, 5 };
    for (int i = 0; i < m_weekdays.size(); ++i) {
        if (m_weekdays.at(i)->isChecked())
            days.append(i);
    }
    return days;
}

// Fills the form from the stored block, with its instants converted to the clinic's wall-clock
// time. A start or end that can't be read leaves the default in place.
void AgendaBlockDialog::readExisting()
{
    const QJsonObject& block = *m_inputs.existingBlock;
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const auto start = clinicTimeOf(clock, block, u"starts_at");
    const auto end = clinicTimeOf(clock, block, u"ends_at");
    if (start) {
        m_day->setValue(start->date());
        m_start->setText(start->time().toString(QStringLiteral("HH:mm")));
    }
    if (end)
        m_end->setText(end->time().toString(QStringLiteral("HH:mm")));
    m_professional->setValue(
        readText(block, u"professional_name").isEmpty() ? QVariant() : QVariant(readText(block, u"professional_name")));
    m_room->setValue(readText(block, u"room").isEmpty() ? QVariant() : QVariant(readText(block, u"room")));
    m_reason->setText(readText(block, u"reason"));
    const QJsonObject pattern = block.value(u"recurrence_pattern").toObject();
    // Without an end date the block isn't shown as a series, and the select stays at "none".
    if (block.value(u"is_recurring").toBool() && pattern.contains(u"end_date")) {
        const QJsonArray days = pattern.value(u"weekdays").toArray();
        // The comparison is exact: [1,2,3,4,5] is "workdays", [1,3] is "weekly", and an empty or
        // missing list is "daily", the mode for which basePayload() writes no weekdays.
        const bool workdays = days == QJsonArray { 1, 2, 3, 4, 5 };
        // The boxes are ticked before the mode is set, so that showRepeatFields() finds them and
        // doesn't add the block's own day. An entry that isn't a number becomes -1, and any
        // position outside the list gives nullptr and is skipped.
        for (const QJsonValue& day : days) {
            if (QCheckBox* box = m_weekdays.value(day.toInt(-1), nullptr))
                box->setChecked(true);
        }
        m_repeat->setValue(days.isEmpty() ? QStringLiteral("daily")
                                          : (workdays ? QStringLiteral("workdays") : QStringLiteral("weekly")));
        m_lastDay->setValue(parseServiceDate(pattern.value(u"end_date")).value_or(QDate()));
    }
}

// Builds the part that all payloads share; payloads() adds the professional and the room. It
// checks nothing itself, so the dates and times must have been validated before.
QJsonObject AgendaBlockDialog::basePayload() const
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDate day = m_day->value();
    // The typed time is the clinic's wall-clock time on the chosen day and is converted to UTC
    // before it is written as service text.
    const auto instant = [&clock, &day](const QString& time) {
        return serviceInstantText(clock.toUtc(QDateTime(day, blockDialogTime(time))));
    };
    QJsonObject payload { { "reason", blockDialogText(m_reason->text()) }, { "starts_at", instant(m_start->text()) },
        { "ends_at", instant(m_end->text()) } };
    const QString mode = repeatMode();
    if (mode == u"none")
        return payload;
    // "daily" sends just the date range. The other two modes change the type and add the weekdays,
    // so "workdays" is stored as the list 1 to 5 and recognised by that list when read back. These
    // dates stay calendar days, without conversion to UTC.
    QJsonObject pattern { { "type", "date_range" }, { "start_date", day.toString(Qt::ISODate) },
        { "end_date", m_lastDay->value().toString(Qt::ISODate) } };
    if (mode != u"daily") {
        pattern.insert("type", "weekdays_in_range");
        pattern.insert("weekdays", chosenWeekdays());
        pattern.insert("frequency", "weekly");
    }
    payload.insert("is_recurring", true);
    payload.insert("recurrence_pattern", pattern);
    return payload;
}

// Tests the fields in order and returns the text of the first problem, so the user sees one at a
// time. It changes nothing in the form.
std::variant<QList<QJsonObject>, QString> AgendaBlockDialog::payloads() const
{
    const QTime start = blockDialogTime(m_start->text());
    const QTime end = blockDialogTime(m_end->text());
    if (!m_day->value().isValid() || !start.isValid() || !end.isValid())
        return QStringLiteral("Informe o dia, o início e o fim");
    // Both times lie on the same day, so a block can't cross midnight, and equal times are refused
    // as well.
    if (end <= start)
        return QStringLiteral("O horário final deve ser maior que o inicial");
    const bool repeats = repeatMode() != u"none";
    // The last day may equal the first, which gives a series within a single day.
    if (repeats && (!m_lastDay->value().isValid() || m_lastDay->value() < m_day->value()))
        return QStringLiteral("A data final deve ser igual ou depois da inicial");
    if (repeats && repeatMode() != u"daily" && chosenWeekdays().isEmpty())
        return QStringLiteral("Selecione ao menos um dia da semana");
    const QJsonObject base = basePayload();
    if (!m_inputs.several) {
        QJsonObject payload = base;
        payload.insert("professional_name", blockDialogText(m_professional->value()));
        payload.insert("room", blockDialogText(m_room->value()));
        return QList<QJsonObject> { payload };
    }
    // Each ticked box becomes a separate block with the other key set to null. Two professionals
    // and one room ticked give three payloads, not one for each pairing.
    QList<QJsonObject> list;
    for (const QCheckBox* check : m_choices) {
        if (!check->isChecked())
            continue;
        QJsonObject payload = base;
        const bool professional = check->property("blockKind").toString() == u"professional_name";
        payload.insert("professional_name", professional ? QJsonValue(check->text()) : QJsonValue());
        payload.insert("room", professional ? QJsonValue() : QJsonValue(check->text()));
        list.append(payload);
    }
    if (list.isEmpty())
        return QStringLiteral("Selecione ao menos um profissional ou sala");
    return list;
}

void AgendaBlockDialog::confirm()
{
    const auto result = payloads();
    const QString* problem = std::get_if<QString>(&result);
    // Date problems belong under the last day, every other under the end time.
    AppFieldFrame* endFrame = m_end->frame();
    AppFieldFrame* lastFrame = m_lastDay->frame();
    // Both errors are cleared first, so a message from an earlier try doesn't linger under the
    // other field.
    endFrame->setErrorText({});
    lastFrame->setErrorText({});
    // The field is picked by how the message begins, so rewording the "A data final" text in
    // payloads() also changes where it appears.
    if (problem) {
        (problem->startsWith(u"A data") ? lastFrame : endFrame)->setErrorText(*problem);
        return;
    }
    const QList<QJsonObject> payloads = std::get<QList<QJsonObject>>(result);
    QJsonArray answer;
    for (const QJsonObject& payload : payloads)
        answer.append(payload);
    if (!m_save) {
        closeWith(QVariant::fromValue(answer));
        return;
    }
    // The lambda carries its own copies of the save and the payloads, while the array form of the
    // same payloads is the dialog's answer.
    m_saveAction->run([save = m_save, payloads] { return save(payloads); }, QVariant::fromValue(answer));
}

// The caller's save is kept next to the wrapped copy given to the dialog, because it may be needed
// after the wait. The flag is shared between the wrapper and this coroutine.
QCoro::Task<std::optional<QList<QJsonObject>>> AgendaBlockDialog::show(
    QWidget* context, AgendaBlockInputs inputs, AgendaBlockSave save)
{
    auto saveRan = std::make_shared<bool>(false);
    auto* dialog = new AgendaBlockDialog(context, std::move(inputs), agendaCountedSave(save, saveRan));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer)
        co_return std::nullopt;
    const QList<QJsonObject> payloads = blockDialogPayloads(*answer);
    // Covers an answer that arrived without the dialog's save running. A removal is never sent to
    // the save, and an empty list has nothing to store; both are still returned to the caller.
    if (save && !*saveRan && !payloads.isEmpty() && !blockDialogAsksRemoval(payloads)) {
        auto saving = save(payloads);
        co_await std::move(saving);
    }
    co_return payloads;
}

} // namespace oravela

#include "moc_agenda_block_dialog.cpp"
