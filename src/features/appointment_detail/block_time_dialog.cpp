/*
 * Builds the form that creates or edits blocks in the agenda and turns its fields into JSON
 * payloads. The constructor adds the sections in screen order, then fills them from the stored
 * block or preselects the day's weekday; showRepeatFields decides which parts are visible as the
 * mode, day, frequency or end changes. On confirm, payloads returns either a message, shown under
 * a field, or the list to send, which goes to the save or straight back as the answer.
 * BlockTimeDialog::show opens the dialog and runs the save itself when the answer did not come
 * through the button.
 */
#include "features/appointment_detail/block_time_dialog.h"

#include "core/api/room/room_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_select_option.h"
#include "core/utils/member_options.h"
#include "core/utils/search_fold.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/appointment_detail_rules.h"
#include "domain/appointments/service_instants.h"
#include "features/appointment_detail/appointment_detail_hooks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

QTime blockTimeOf(const QString& text) { return parseTimeOfDay(text).value_or(QTime()); }

QList<AppSelectOption> blockTimeOptions(const QString& noneLabel, const QStringList& names)
{
    QList<AppSelectOption> options { { QVariant(), noneLabel } };
    for (const QString& name : names)
        options.append({ name, name });
    return options;
}

QStringList blockTimeMemberNames(const JsonList& members)
{
    QStringList names;
    for (const QJsonObject& member : members) {
        const QString name = readText(member, u"name").trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString blockTimeFailureContext(const BlockTimeInputs& inputs)
{
    if (inputs.existingBlock)
        return QStringLiteral("Erro ao atualizar bloqueio");
    return inputs.several ? QStringLiteral("Erro ao bloquear") : QString::fromUtf8("Erro ao bloquear horário");
}

QString blockTimeTitle(const BlockTimeInputs& inputs)
{
    if (inputs.existingBlock)
        return QStringLiteral("Editar Bloqueio");
    return inputs.several ? QStringLiteral("Bloquear agenda") : QString::fromUtf8("Bloquear horário");
}

// Undoes the packing done in confirm and by the delete button, where the payloads travel as a
// QJsonArray inside a QVariant. An answer holding no array gives an empty list, and show then
// saves nothing.
QList<QJsonObject> blockTimePayloadsOf(const QVariant& answer)
{
    QList<QJsonObject> payloads;
    for (const QJsonValue& value : answer.value<QJsonArray>())
        payloads.append(value.toObject());
    return payloads;
}

// Only the first entry is looked at: the delete button answers with a single object holding this
// key, and confirm never writes it.
bool blockTimeAsksRemoval(const QList<QJsonObject>& payloads)
{
    return !payloads.isEmpty() && payloads.first().value(u"_action") == QJsonValue(QStringLiteral("delete"));
}

// A null QVariant and text made of spaces alone both become JSON null, so a field left blank is
// sent as an explicit null and its key stays in the payload.
QJsonValue blockTimeText(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The save as the dialog runs it from its button, noting that it did: an answer given in advance
// (ModalAnswers) never reaches the button, and the opener then saves it itself.
BlockTimeSave blockTimeCountedSave(BlockTimeSave save, std::shared_ptr<bool> ran)
{
    // An empty save must stay empty: wrapped in the lambda it would count as present, and confirm
    // would try to run it instead of closing with the answer.
    if (!save)
        return {};
    // The flag is shared with show, which reads it after the dialog has closed; it goes up before
    // the save starts, so a failed attempt counts too.
    return [save = std::move(save), ran = std::move(ran)](QList<QJsonObject> payloads) {
        *ran = true;
        return save(std::move(payloads));
    };
}

} // namespace

// The title is worked out in the base initialiser, which runs before inputs is moved into
// m_inputs. An edited block needs several to be false, because readExisting writes to the
// professional and room fields that only addWhoFields creates.
BlockTimeDialog::BlockTimeDialog(QWidget* context, BlockTimeInputs inputs, BlockTimeSave save)
    : AppFormDialog(context, blockTimeTitle(inputs), Sizing { .requestedWidth = 560, .heightFraction = 0.9 })
    , m_inputs(std::move(inputs))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("agendaBlockDialog"));
    dialogTitle()->setNamedIcon(QStringLiteral("block"), appColors().danger);
    addRepeatModes();
    addDateFields();
    addDaysSection();
    addTimeFields();
    if (m_inputs.several)
        addSeveralChoices();
    else
        addWhoFields();
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("agendaBlockReason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex: Almoço, Reunião, Férias, Curso..."));
    m_reason->setAccessibleName(QStringLiteral("Motivo"));
    m_reason->setTabChangesFocus(true);
    m_reason->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keepTextAreaLines(m_reason, 2, 3);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo"), m_reason, this));
    // Filling waits until the fields exist. For a new block the weekday of the chosen day is
    // selected: a Wednesday has dayOfWeek() 3 and so index 2. The day has to be valid here, as an
    // invalid date gives 0 and index -1.
    if (m_inputs.existingBlock)
        readExisting();
    else
        m_weekdays.at(m_day->value().dayOfWeek() - 1)->setSelected(true);
    addButtons();
    showRepeatFields();
}

// Each segment's button id is its BlockRepeatMode value as an int, so the group can be asked for
// the button of a mode and a clicked id can be cast back.
void BlockTimeDialog::addRepeatModes()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_modes = new QButtonGroup(this);
    const std::pair<BlockRepeatMode, const char*> modes[] = { { BlockRepeatMode::once, "Pontual" },
        { BlockRepeatMode::dateRange, "Período" }, { BlockRepeatMode::weekdays, "Dias" } };
    for (const auto& [mode, label] : modes) {
        QPushButton* segment = makeOutlinedButton(QString::fromUtf8(label), row);
        segment->setObjectName(QStringLiteral("agendaBlockMode%1").arg(int(mode)));
        segment->setCheckable(true);
        segment->setChecked(mode == m_mode);
        m_modes->addButton(segment, int(mode));
        layout->addWidget(segment, 1);
    }
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { setRepeatMode(BlockRepeatMode(id)); });
    fields()->addFullWidthField(row);
}

void BlockTimeDialog::setRepeatMode(BlockRepeatMode mode)
{
    m_mode = mode;
    m_modes->button(int(mode))->setChecked(true);
    showRepeatFields();
}

void BlockTimeDialog::addDateFields()
{
    m_day = new AppDateField(QStringLiteral("Data"), this);
    m_day->setObjectName(QStringLiteral("agendaBlockDay"));
    m_day->setValue(m_inputs.day);
    m_lastDay = new AppDateField(QString::fromUtf8("Até"), this);
    m_lastDay->setObjectName(QStringLiteral("agendaBlockLastDay"));
    m_lastDay->setValue(m_inputs.day.addDays(7));
    // Both always hold a date: plain pickers with their calendar, never a clear button. Their calendars offer a
    // year back and two ahead; a stored block outside that keeps its date until another is picked.
    const QDate today = readProvider(clinicClockProvider).today();
    for (AppDateField* field : { m_day, m_lastDay }) {
        field->setClearable(false);
        field->setHint(QStringLiteral("Selecionar"));
        field->setLimits(today.addDays(-365), today.addDays(730));
    }
    fields()->addFieldRow({ m_day, m_lastDay });
    // Connected only after the first values are in, because showRepeatFields needs m_ends and the
    // monthly row, which addDaysSection has yet to create. The last day only moves forward here:
    // with a last day on the 10th, a start on the 12th makes it the 12th, while a start on the 8th
    // leaves it alone.
    connect(m_day, &AppDateField::valueChanged, this, [this] {
        // A start after the last day takes the last day along.
        if (m_lastDay->value().isValid() && m_day->value().isValid() && m_lastDay->value() < m_day->value())
            m_lastDay->setValue(m_day->value());
        showRepeatFields();
    });
}

void BlockTimeDialog::addDaysSection()
{
    m_daysSection = new QWidget(this);
    auto* column = new QVBoxLayout(m_daysSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildFrequencyChips(m_daysSection));
    m_weekdayRow = new QWidget(m_daysSection);
    auto* row = new QHBoxLayout(m_weekdayRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The order matters: a chip's index plus one is Qt's number for the day, from 1 for Monday to
    // 7 for Sunday, and chosenWeekdays, readExistingPattern and the preselected day count on it.
    const char* const names[] = { "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom" };
    for (const char* name : names) {
        auto* day = new ConversationFilterChip(QString::fromUtf8(name), m_weekdayRow);
        // Monday is 1.
        day->setObjectName(QStringLiteral("agendaBlockWeekday%1").arg(m_weekdays.size() + 1));
        connect(day, &QAbstractButton::clicked, day, [day] { day->setSelected(!day->isSelected()); });
        row->addWidget(day);
        m_weekdays.append(day);
    }
    row->addStretch(1);
    column->addWidget(m_weekdayRow);
    column->addWidget(buildMonthlyRow(m_daysSection));
    auto* endsRow = new QHBoxLayout;
    m_ends = new AppSelectField(QStringLiteral("Termina"), m_daysSection);
    m_ends->setObjectName(QStringLiteral("agendaBlockEnds"));
    // The option values are more than keys of the list: recurrencePattern sends them as "ends",
    // and showRepeatFields compares against "date" and "count".
    m_ends->setOptions({ { QStringLiteral("date"), QStringLiteral("Na data") },
        { QStringLiteral("count"), QStringLiteral("Depois de algumas vezes") },
        { QStringLiteral("never"), QStringLiteral("Sem fim") } });
    m_ends->setValue(QStringLiteral("date"));
    endsRow->addWidget(m_ends, 1);
    m_count = new QSpinBox(m_daysSection);
    m_count->setObjectName(QStringLiteral("agendaBlockCount"));
    // readExistingPattern clamps a stored count to the same 1 to 520, so both places have to
    // change together.
    m_count->setRange(1, 520);
    m_count->setValue(4);
    m_count->setSuffix(QStringLiteral("x"));
    m_count->setFixedWidth(72);
    m_count->setAccessibleName(QStringLiteral("Vezes"));
    // A new number in the field discards the count read from the stored series, and from then on
    // the field's own value is sent.
    connect(m_count, &QSpinBox::valueChanged, this, [this] { m_readCount.reset(); });
    endsRow->addWidget(m_count, 0, Qt::AlignBottom);
    column->addLayout(endsRow);
    fields()->addFullWidthField(m_daysSection);
    connect(m_ends, &AppSelectField::valueChanged, this, [this] { showRepeatFields(); });
    connect(m_sameMoment, &QCheckBox::toggled, this, [this] { showRepeatFields(); });
}

QWidget* BlockTimeDialog::buildFrequencyChips(QWidget* parent)
{
    auto* chips = new QWidget(parent);
    chips->setObjectName(QStringLiteral("agendaBlockFrequency"));
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const std::pair<const char*, const char*> frequencies[]
        = { { "weekly", "Semanal" }, { "biweekly", "Quinzenal" }, { "monthly", "Mensal" } };
    for (const auto& [value, label] : frequencies) {
        auto* chip = new ConversationFilterChip(QString::fromLatin1(label), chips);
        chip->setProperty("frequency", QString::fromLatin1(value));
        connect(chip, &QAbstractButton::clicked, this,
            [this, chip] { setFrequency(chip->property("frequency").toString()); });
        row->addWidget(chip);
        m_frequencyChips.append(chip);
    }
    row->addStretch(1);
    setFrequency(m_frequency);
    return chips;
}

QWidget* BlockTimeDialog::buildMonthlyRow(QWidget* parent)
{
    m_monthlyRow = new QWidget(parent);
    auto* column = new QVBoxLayout(m_monthlyRow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    column->addLayout(row);
    m_sameMoment = new QCheckBox(QString::fromUtf8("Mesmo momento do mês"), m_monthlyRow);
    m_sameMoment->setObjectName(QStringLiteral("agendaBlockSameMoment"));
    row->addWidget(m_sameMoment);
    // The example of the rule waits behind an information mark, so the row stays one line.
    m_monthlyExample = new QLabel(m_monthlyRow);
    m_monthlyExample->setObjectName(QStringLiteral("agendaBlockMonthlyExample"));
    m_monthlyExample->setProperty("iconName", QStringLiteral("info_outline"));
    m_monthlyExample->setPixmap(iconPixmap(u"info_outline", appColors().inkMuted, 18));
    row->addWidget(m_monthlyExample);
    row->addStretch(1);
    // The rule as it stands now, under the choice.
    m_monthlyRule = new QLabel(m_monthlyRow);
    m_monthlyRule->setObjectName(QStringLiteral("agendaBlockMonthlyRule"));
    m_monthlyRule->setTextFormat(Qt::PlainText);
    m_monthlyRule->setWordWrap(true);
    m_monthlyRule->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_monthlyRule);
    return m_monthlyRow;
}

// The chips have no button group, so one choice at a time is kept by giving every chip its state:
// selected when its property equals the frequency, otherwise not. A frequency that matches no chip
// selects none but is still kept in m_frequency.
void BlockTimeDialog::setFrequency(const QString& frequency)
{
    m_frequency = frequency;
    for (ConversationFilterChip* chip : std::as_const(m_frequencyChips))
        chip->setSelected(chip->property("frequency").toString() == frequency);
    // While buildFrequencyChips runs, m_ends does not exist yet, and showRepeatFields would read
    // through it.
    if (m_daysSection && m_ends)
        showRepeatFields();
}

// A default time that cannot be parsed gives way to 12:00, and the end is worked out from the
// start and the schedule's interval. readExisting overwrites both when a block is edited.
void BlockTimeDialog::addTimeFields()
{
    const QTime start = parseBlockStartTime(m_inputs.defaultTime).value_or(QTime(12, 0));
    m_start = new AppTimeField(QString::fromUtf8("Horário Início"), this);
    m_start->setObjectName(QStringLiteral("agendaBlockStart"));
    m_start->setText(formatTimeOfDay(start));
    m_end = new AppTimeField(QString::fromUtf8("Horário Fim"), this);
    m_end->setObjectName(QStringLiteral("agendaBlockEnd"));
    m_end->setText(formatTimeOfDay(defaultBlockEndTime(start, m_inputs.schedule.intervalMinutes)));
    fields()->addFieldRow({ m_start, m_end });
}

// Offers one professional and one room, each with a null first entry for no choice. The value
// behind a professional's entry is the stored name and only the label is the display name, so the
// payload carries the stored one.
void BlockTimeDialog::addWhoFields()
{
    m_professional = new AppSelectField(QStringLiteral("Profissional (opcional)"), this);
    m_professional->setObjectName(QStringLiteral("agendaBlockProfessional"));
    // The agenda's own names first; a block may still name someone the lists no longer hold.
    QStringList names
        = m_inputs.professionalNames.isEmpty() ? blockTimeMemberNames(m_inputs.members) : m_inputs.professionalNames;
    const QString current = m_inputs.existingBlock ? readText(*m_inputs.existingBlock, u"professional_name")
                                                   : m_inputs.initialProfessional.value_or(QString());
    if (!current.isEmpty() && !names.contains(current))
        names.append(current);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos os profissionais") } };
    for (const QString& name : names)
        options.append({ name, professionalDisplayName(m_inputs.members, name) });
    m_professional->setOptions(options);
    m_professional->setValue(m_inputs.initialProfessional ? QVariant(*m_inputs.initialProfessional) : QVariant());
    // Nobody to name (a room's own blocks): the whole agenda is the only choice, so none is offered.
    m_professional->setVisible(!names.isEmpty());
    m_room = new AppSelectField(QStringLiteral("Sala (opcional)"), this);
    m_room->setObjectName(QStringLiteral("agendaBlockRoom"));
    // manageRooms calls this hook without testing it, so the manage entry is set up only when the
    // hook is filled.
    if (readProvider(appointmentDetailHooksProvider).roomsManageContent) {
        const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
        m_room->setManage(AppSelectManage { [this] { manageRooms(); }, mayManage, QStringLiteral("Gerenciar salas") });
    }
    showRoomOptions(m_inputs.roomNames);
    // Only a room the caller named is chosen for the user: a block of a professional holds no room.
    if (m_inputs.initialRoom)
        m_room->setValue(*m_inputs.initialRoom);
    fields()->addFieldRow({ m_professional, m_room });
}

// The room of the block being edited stays offered even when it is no longer among the clinic's rooms.
void BlockTimeDialog::showRoomOptions(const QStringList& names)
{
    QStringList rooms = names;
    const QString currentRoom = m_inputs.existingBlock ? readText(*m_inputs.existingBlock, u"room") : QString();
    if (!currentRoom.isEmpty() && !rooms.contains(currentRoom))
        rooms.append(currentRoom);
    // The choice is read before the options are replaced and put back only if its room is still
    // offered; a room removed meanwhile is not chosen again.
    const QVariant chosen = m_room->value();
    m_room->setOptions(blockTimeOptions(QStringLiteral("Nenhuma sala"), rooms));
    if (!chosen.isNull() && rooms.contains(chosen.toString()))
        m_room->setValue(chosen);
}

// Opens the rooms screen and, once it is over, reads the rooms again whatever was done there, so
// that new names can be chosen at once. showRoomOptions takes care of the current choice.
void BlockTimeDialog::manageRooms()
{
    QWidget* content = readProvider(appointmentDetailHooksProvider).roomsManageContent();
    whileAlive(this, showAppManageDialog(this, content), [this] {
        whileAlive(
            this, readProvider(roomApiProvider).getRooms(true),
            [this](const JsonList& rooms) {
                QStringList names;
                for (const QJsonObject& room : rooms)
                    if (const QString name = readText(room, u"name").trimmed(); !name.isEmpty())
                        names.append(name);
                showRoomOptions(names);
            },
            // The rooms offered stay as they were.
            [](const std::exception_ptr&) {});
    });
}

namespace {

// Names to tick with a search over them; the rows are filtered by the folded query.
QWidget* nameChoiceBox(const QString& searchLabel, const QList<QCheckBox*>& checks, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("agendaBlockChoiceBox"));
    // The selector names this frame because a plain QFrame rule would also reach the scroll area
    // and label inside it, which are frames too.
    box->setStyleSheet(QStringLiteral("QFrame#agendaBlockChoiceBox { border: 1px solid %1; border-radius: 6px; }")
                           .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    auto* search = new QLineEdit(box);
    search->setObjectName(QStringLiteral("agendaBlockChoiceSearch"));
    QAction* lens = search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    lens->setObjectName(QStringLiteral("agendaBlockChoiceSearchIcon"));
    search->setPlaceholderText(searchLabel);
    search->setAccessibleName(searchLabel);
    search->setClearButtonEnabled(true);
    column->addWidget(search);
    auto* scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(200);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* check : checks) {
        check->setParent(list);
        rows->addWidget(check);
    }
    auto* none = new QLabel(QStringLiteral("Nenhum resultado."), list);
    none->setTextFormat(Qt::PlainText);
    none->setProperty("textRole", QStringLiteral("muted"));
    none->hide();
    rows->addWidget(none);
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll);
    // The query and each name are folded the same way, so both sides compare alike. An empty query
    // is contained in every text and brings all rows back. Filtering only hides rows: a name
    // ticked before the search stays ticked and is still sent.
    QObject::connect(search, &QLineEdit::textChanged, box, [checks, none](const QString& query) {
        const QString folded = foldSearchText(query.trimmed());
        bool any = false;
        for (QCheckBox* check : checks) {
            const bool shown = foldSearchText(check->property("searchText").toString()).contains(folded);
            check->setVisible(shown);
            any = any || shown;
        }
        none->setVisible(!any);
    });
    return box;
}

} // namespace

// A kind with no names gets no group at all, so neither its heading nor its search appears.
void BlockTimeDialog::addSeveralChoices()
{
    const auto addGroup
        = [this](const QString& title, const QString& searchLabel, const QStringList& names, const char* kind) {
              if (names.isEmpty())
                  return;
              auto* group = new QWidget(this);
              auto* column = new QVBoxLayout(group);
              column->setContentsMargins(0, 0, 0, 0);
              auto* heading = new QLabel(title, group);
              heading->setTextFormat(Qt::PlainText);
              heading->setProperty("textRole", QStringLiteral("caption"));
              column->addWidget(heading);
              QList<QCheckBox*> checks;
              for (const QString& name : names) {
                  // The kind doubles as the payload key. It is kept with the stored name on the
                  // check box, and payloads reads both from there, while the display name serves
                  // the text and the search.
                  const bool professional = QLatin1String(kind) == QLatin1String("professional_name");
                  const QString shown = professional ? professionalDisplayName(m_inputs.members, name) : name;
                  auto* check = new QCheckBox(plainButtonText(shown), group);
                  check->setProperty("searchText", shown);
                  check->setObjectName(QStringLiteral("agendaBlockChoice"));
                  check->setProperty("blockKind", QString::fromLatin1(kind));
                  check->setProperty("blockName", name);
                  // The payloads follow the order in which the names were ticked.
                  connect(check, &QCheckBox::toggled, this, [this, check](bool ticked) {
                      // Removing before adding keeps a box in the list once at most, and ticking
                      // it again puts it at the end: A, B, then A off and on gives B, A.
                      m_ticked.removeAll(check);
                      if (ticked)
                          m_ticked.append(check);
                  });
                  checks.append(check);
                  m_choices.append(check);
              }
              column->addWidget(nameChoiceBox(searchLabel, checks, group));
              fields()->addFullWidthField(group);
          };
    addGroup(QStringLiteral("Profissionais"), QStringLiteral("Buscar profissional"), m_inputs.professionalNames,
        "professional_name");
    addGroup(QStringLiteral("Salas"), QStringLiteral("Buscar sala"), m_inputs.roomNames, "room");
    auto* hint = new QLabel(QStringLiteral("Nada selecionado = bloqueia toda a agenda."), this);
    hint->setProperty("textRole", QStringLiteral("muted"));
    fields()->addFullWidthField(hint);
}

void BlockTimeDialog::addButtons()
{
    if (m_inputs.existingBlock) {
        const std::optional<QString> creator = createdByLabel(
            *m_inputs.existingBlock, u"created_by_name", u"created_at", readProvider(clinicClockProvider));
        if (creator) {
            auto* line = new QLabel(QStringLiteral("Bloqueado por ") + *creator, this);
            line->setObjectName(QStringLiteral("agendaBlockCreator"));
            line->setTextFormat(Qt::PlainText);
            line->setProperty("textRole", QStringLiteral("muted"));
            fields()->addFullWidthField(line);
        }
    }
    QList<QPushButton*> actions;
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions.append(cancel);
    if (m_inputs.existingBlock) {
        auto* remove = makeTextButton(QStringLiteral("Excluir"));
        remove->setObjectName(QStringLiteral("agendaBlockDelete"));
        remove->setIcon(themedIcon(u"delete", appColors().danger));
        // Removal closes the dialog at once, without the save or any check of the fields; the
        // "_action" key tells it apart from blocks to store.
        connect(remove, &QPushButton::clicked, this, [this] {
            closeWith(QVariant::fromValue(QJsonArray { QJsonObject { { "_action", "delete" } } }));
        });
        actions.append(remove);
    }
    auto* confirmButton
        = makeFilledButton(m_inputs.existingBlock ? QStringLiteral("Salvar") : QStringLiteral("Bloquear"));
    confirmButton->setObjectName(QStringLiteral("agendaBlockConfirm"));
    connect(confirmButton, &QPushButton::clicked, this, &BlockTimeDialog::confirm);
    // The confirm button has to stay last in the list, because the lock set below takes every
    // action except the last one.
    actions.append(confirmButton);
    setActions(actions);
    m_saveAction = new SaveAction(this, confirmButton, blockTimeFailureContext(m_inputs));
    // Everything but the confirm button, which shows the spinner.
    m_saveAction->lockWhileSaving(QList<QWidget*>(actions.begin(), actions.end() - 1));
}

// Works out visibility, labels and texts from the current mode, dates and choices, with nothing
// remembered between calls, so it can be run after any change.
void BlockTimeDialog::showRepeatFields()
{
    // The chosen segment is drawn filled, the others outlined.
    for (QAbstractButton* segment : m_modes->buttons()) {
        const bool chosen = m_modes->id(segment) == int(m_mode);
        segment->setChecked(chosen);
        // A style sheet rule that depends on a property is not evaluated again when the property
        // changes, so the style is taken off and put back for the new variant to show.
        segment->setProperty("variant", chosen ? QVariant(QStringLiteral("filled")) : QVariant());
        segment->style()->unpolish(segment);
        segment->style()->polish(segment);
    }
    const bool days = m_mode == BlockRepeatMode::weekdays;
    const bool monthly = m_frequency == u"monthly";
    const QString ends = m_ends->value().toString();
    m_day->frame()->setLabel(m_mode == BlockRepeatMode::once ? QStringLiteral("Data") : QStringLiteral("De"));
    // The last day counts for a date range, or for weekdays that end on a date; with "count" or
    // "never" it is hidden but keeps its value.
    m_lastDay->setVisible(m_mode == BlockRepeatMode::dateRange || (days && ends == u"date"));
    m_daysSection->setVisible(days);
    m_weekdayRow->setVisible(!monthly);
    m_monthlyRow->setVisible(monthly);
    // The tooltip gives the example as if the box were ticked, and the label below follows its
    // real state. Without a valid day both are empty.
    m_monthlyExample->setToolTip(m_day->value().isValid() ? blockMonthlyExample(m_day->value(), true) : QString());
    m_monthlyRule->setText(
        m_day->value().isValid() ? blockMonthlyExample(m_day->value(), m_sameMoment->isChecked()) : QString());
    m_count->setVisible(ends == u"count");
}

QSet<int> BlockTimeDialog::chosenWeekdays() const
{
    QSet<int> days;
    for (int i = 0; i < m_weekdays.size(); ++i) {
        if (m_weekdays.at(i)->isSelected())
            days.insert(i + 1);
    }
    return days;
}

BlockSeries BlockTimeDialog::series() const
{
    return BlockSeries { m_day->value(), m_frequency, chosenWeekdays(), m_sameMoment->isChecked() };
}

// Loads the stored block into the fields. Instants are turned into clinic time, the reverse of
// basePayload, so an unchanged time goes back as the same hour and minute.
void BlockTimeDialog::readExisting()
{
    const QJsonObject& block = *m_inputs.existingBlock;
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const auto start = clinicTimeOf(clock, block, u"starts_at");
    const auto end = clinicTimeOf(clock, block, u"ends_at");
    // Seconds are dropped, and a start that cannot be read becomes 12:00. If the end cannot be
    // read either, it falls an hour after the start, at 13:00.
    const QTime startTime = start ? QTime(start->time().hour(), start->time().minute()) : QTime(12, 0);
    m_start->setText(formatTimeOfDay(startTime));
    m_end->setText(formatTimeOfDay(end ? QTime(end->time().hour(), end->time().minute()) : startTime.addSecs(3600)));
    m_day->setValue(start ? start->date() : m_inputs.day);
    m_lastDay->setValue(m_day->value().addDays(7));
    const QString professional = readText(block, u"professional_name");
    m_professional->setValue(professional.isEmpty() ? QVariant() : QVariant(professional));
    m_room->setValue(readText(block, u"room").isEmpty() ? QVariant() : QVariant(readText(block, u"room")));
    m_reason->setPlainText(readText(block, u"reason"));
    // Both the flag and a pattern object are needed. Otherwise the mode stays as it was and only
    // the day's weekday is selected, ready for a switch to "Dias".
    const QJsonValue pattern = block.value(u"recurrence_pattern");
    if (block.value(u"is_recurring").toBool() && pattern.isObject())
        readExistingPattern(pattern.toObject());
    else
        m_weekdays.at(m_day->value().dayOfWeek() - 1)->setSelected(true);
}

// Takes the recurrence apart in the form recurrencePattern writes it. Any type but
// "weekdays_in_range" is shown as a date range, a missing frequency as weekly and a missing end
// rule as ending on a date.
void BlockTimeDialog::readExistingPattern(const QJsonObject& pattern)
{
    m_mode
        = readText(pattern, u"type") == u"weekdays_in_range" ? BlockRepeatMode::weekdays : BlockRepeatMode::dateRange;
    m_modes->button(int(m_mode))->setChecked(true);
    // The day goes first, so if its handler takes the last day along, the stored last day then
    // replaces that.
    if (const std::optional<QDate> first = parseServiceDate(pattern.value(u"start_date")))
        m_day->setValue(*first);
    if (const std::optional<QDate> last = parseServiceDate(pattern.value(u"end_date")))
        m_lastDay->setValue(*last);
    setFrequency(readText(pattern, u"frequency", QStringLiteral("weekly")));
    m_sameMoment->setChecked(readText(pattern, u"monthly_mode") == u"weekday_of_month");
    m_ends->setValue(readText(pattern, u"ends", QStringLiteral("date")));
    if (const std::optional<qint64> count = jsonWholePart(pattern.value(u"count"))) {
        // The order counts: a change of the field clears m_readCount through its signal, so the
        // stored count is noted afterwards. A stored 600 shows as 520, while 600 is what goes
        // back.
        m_count->setValue(int(std::clamp<qint64>(*count, 1, 520)));
        // A count the field cannot hold is the series' own: it is sent back as read until the user sets one.
        m_readCount = count;
    }
    const QSet<int> days = blockWeekdaysFromNames(pattern.value(u"weekdays").toArray());
    for (int i = 0; i < m_weekdays.size(); ++i)
        m_weekdays.at(i)->setSelected(days.contains(i + 1));
}

// A date range is described by its type and two dates alone. The weekday form adds the weekdays,
// frequency and end rule, and it carries an "end_date" even when the series has no end, as
// blockSeriesEndDate works it out.
QJsonObject BlockTimeDialog::recurrencePattern() const
{
    QJsonObject pattern { { "type", m_mode == BlockRepeatMode::weekdays ? "weekdays_in_range" : "date_range" },
        { "start_date", m_day->value().toString(Qt::ISODate) } };
    if (m_mode == BlockRepeatMode::dateRange) {
        pattern.insert("end_date", m_lastDay->value().toString(Qt::ISODate));
        return pattern;
    }
    const QString ends = m_ends->value().toString();
    const QString frequency = m_frequency;
    // The count read is 64 bits wide, so it is brought into 0 to 100000 before it becomes an int
    // for working out the end date. The "count" key further down still carries it unclamped.
    const int count = m_readCount ? int(std::clamp<qint64>(*m_readCount, 0, 100000)) : m_count->value();
    pattern.insert("end_date", blockSeriesEndDate(series(), ends, m_lastDay->value(), count).toString(Qt::ISODate));
    pattern.insert("weekdays", blockWeekdayNames(chosenWeekdays()));
    pattern.insert("frequency", frequency);
    if (frequency == u"monthly")
        pattern.insert("monthly_mode", m_sameMoment->isChecked() ? "weekday_of_month" : "day_of_month");
    pattern.insert("ends", ends);
    if (ends == u"count")
        pattern.insert("count", m_readCount ? QJsonValue(*m_readCount) : QJsonValue(m_count->value()));
    return pattern;
}

// The part shared by the payloads of one confirmation: reason, instants and recurrence, without
// professional or room. The instants lie on the first day, also for a series. payloads calls this
// after its checks, so the day and times are valid here.
QJsonObject BlockTimeDialog::basePayload() const
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDate day = m_day->value();
    // Day and time are taken as clinic time and sent in UTC; for a clinic three hours behind UTC,
    // 12:00 becomes 15:00.
    const auto instant = [&clock, &day](const QString& time) {
        return serviceInstantText(clock.toUtc(QDateTime(day, blockTimeOf(time))));
    };
    QJsonObject payload { { "reason", blockTimeText(m_reason->toPlainText()) },
        { "starts_at", instant(m_start->text()) }, { "ends_at", instant(m_end->text()) } };
    if (m_mode == BlockRepeatMode::once)
        return payload;
    payload.insert("is_recurring", true);
    payload.insert("recurrence_pattern", recurrencePattern());
    return payload;
}

// Checks the fields in order and returns either the message for the first problem or the blocks to
// send; confirm tells the two apart by the type held.
std::variant<QList<QJsonObject>, QString> BlockTimeDialog::payloads() const
{
    const QTime start = blockTimeOf(m_start->text());
    const QTime end = blockTimeOf(m_end->text());
    if (!m_day->value().isValid() || !start.isValid() || !end.isValid())
        return QStringLiteral("Informe o dia, o início e o fim");
    // Both times belong to the same day, so a block cannot pass midnight: 22:00 to 01:00 is
    // refused, and so is 12:00 to 12:00.
    if (end <= start)
        return QStringLiteral("O horário final deve ser maior que o inicial");
    // confirm picks the field for a message by its opening words "A data", so this text cannot be
    // reworded without changing the test there.
    if (m_mode != BlockRepeatMode::once && (!m_lastDay->value().isValid() || m_lastDay->value() < m_day->value()))
        return QStringLiteral("A data final deve ser igual ou depois da inicial");
    // Monthly series are let through because their weekday chips are hidden and the monthly rule
    // decides the day.
    if (m_mode == BlockRepeatMode::weekdays && m_frequency != u"monthly" && chosenWeekdays().isEmpty())
        return QStringLiteral("Selecione ao menos um dia da semana");
    const QJsonObject base = basePayload();
    if (!m_inputs.several) {
        QJsonObject payload = base;
        payload.insert("professional_name", blockTimeText(m_professional->value()));
        payload.insert("room", blockTimeText(m_room->value()));
        return QList<QJsonObject> { payload };
    }
    QList<QJsonObject> professionals;
    QList<QJsonObject> rooms;
    // Each tick gives a block for one professional or one room, with the other key set to null;
    // the two are not combined. Ticking two professionals and one room sends three blocks.
    for (const QCheckBox* check : m_ticked) {
        QJsonObject payload = base;
        const bool professional = check->property("blockKind").toString() == u"professional_name";
        const QJsonValue name(check->property("blockName").toString());
        payload.insert("professional_name", professional ? name : QJsonValue());
        payload.insert("room", professional ? QJsonValue() : name);
        (professional ? professionals : rooms).append(payload);
    }
    if (professionals.isEmpty() && rooms.isEmpty()) {
        QJsonObject whole = base;
        whole.insert("professional_name", QJsonValue());
        whole.insert("room", QJsonValue());
        return QList<QJsonObject> { whole };
    }
    // Professionals come first whatever the order of ticking across the groups: room S, then
    // professionals B and C, gives B, C, S.
    return professionals + rooms;
}

void BlockTimeDialog::confirm()
{
    const auto result = payloads();
    const QString* problem = std::get_if<QString>(&result);
    // Date problems belong under the last day, every other under the end time.
    AppFieldFrame* endFrame = m_end->frame();
    AppFieldFrame* lastFrame = m_lastDay->frame();
    // Old messages go first, so a problem that has been solved or has moved to the other field
    // leaves no text behind.
    endFrame->setErrorText({});
    lastFrame->setErrorText({});
    // A hidden last day cannot show a message, so the end time takes it then, for instance with a
    // series that ends after a count.
    if (problem) {
        (problem->startsWith(u"A data") && m_lastDay->isVisibleTo(this) ? lastFrame : endFrame)->setErrorText(*problem);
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
    // The lambda holds its own copies of the save and the payloads, so it does not depend on the
    // locals of confirm, and running it again sends the same blocks.
    m_saveAction->run([save = m_save, payloads] { return save(payloads); }, QVariant::fromValue(answer));
}

QCoro::Task<std::optional<QList<QJsonObject>>> BlockTimeDialog::show(
    QWidget* context, BlockTimeInputs inputs, BlockTimeSave save)
{
    auto saveRan = std::make_shared<bool>(false);
    auto* dialog = new BlockTimeDialog(context, std::move(inputs), blockTimeCountedSave(save, saveRan));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer)
        co_return std::nullopt;
    const QList<QJsonObject> payloads = blockTimePayloadsOf(*answer);
    // Saves here only when a save was given, the button did not already run it, and the answer
    // holds blocks to store and no removal. An error from it is not caught and reaches whoever
    // awaits show.
    if (save && !*saveRan && !payloads.isEmpty() && !blockTimeAsksRemoval(payloads)) {
        auto saving = save(payloads);
        co_await std::move(saving);
    }
    co_return payloads;
}

} // namespace oravela

#include "moc_block_time_dialog.cpp"
