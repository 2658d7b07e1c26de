/*
 * Lets the user create or edit a clinic room in a form dialog with three tabs: details, weekly
 * schedule and time blocks. The constructor first reads the room into members, then builds the
 * fields from them, and last takes a snapshot with payload(). Edits flow back into those members
 * or stay in the widgets, and payload() gathers both into one JSON object. On save, a new room is
 * sent whole, while an existing one is compared with the snapshot and just the differences go out.
 * showRoomConfigDialog() opens the dialog and turns its outcome into true, false or no value.
 */
#include "features/settings/widgets/room_config_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/room/room_api.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/color_text.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/settings/models/room_colors.h"
#include "features/settings/models/room_icons.h"
#include "features/settings/models/room_weekly_schedule.h"
#include "features/settings/rooms_settings.h"
#include "features/settings/widgets/room_icon_picker_dialog.h"
#include "features/settings/widgets/room_schedule_tab.h"
#include "features/settings/widgets/units_settings_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>

namespace oravela {

namespace {

const QString capacityHelp = QStringLiteral(
    "Padrão 1 (sala individual). Em sala de aplicação em grupo (intramuscular, endovenoso, cadeira de medicação), "
    "põra quantos cabem ao mesmo tempo: até esse número a sala compartilhada deixa de acusar \"Conflito\" com outro "
    "profissional. Conflito de agenda do próprio profissional continua avisando igual.");
const QString messageHelp = QStringLiteral(
    "Preenchida, vale para tudo que for marcado nesta sala, no lugar da mensagem do procedimento e da regra. Vazia: "
    "nada muda. Variáveis: {primeiro_nome} {nome} {data} {hora} {servico} {profissional}.");
const QString messageHint = QStringLiteral("Ex.: Olá {primeiro_nome}, sua consulta online é {data} às {hora}. O link "
                                           "chega por aqui, não precisa vir à clínica.");

AppDialogTitle* roomDialogTitle(bool editing)
{
    auto* title = new AppDialogTitle(editing ? QStringLiteral("Configurar sala") : QStringLiteral("Nova sala"));
    title->setNamedIcon(QStringLiteral("meeting_room"), currentAccent().primary);
    return title;
}

// A unit without an id gets an empty value here, which the unit field's validator then refuses.
QList<AppSelectOption> unitOptions(const JsonList& units)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& unit : units) {
        AppSelectOption option;
        option.value = jsonIdAsString(unit.value(u"id")).value_or(QString());
        option.label = readText(unit, u"name", QStringLiteral("Clínica"));
        options.append(option);
    }
    return options;
}

// Ids are compared as strings, the form m_unitId is held in. A unit without an id matches nothing.
bool hasUnit(const JsonList& units, const QString& id)
{
    return std::any_of(units.cbegin(), units.cend(),
        [&id](const QJsonObject& unit) { return jsonIdAsString(unit.value(u"id")) == id; });
}

// Parses without checking the range: " 8 " gives 8, "0" gives 0, and an empty text gives no value.
// The limits of 1 to 50 belong to the field's validator.
std::optional<int> capacityOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Gives the icon and colour rows a caption like a field's; these rows have no validator, so they
// need no AppFieldFrame. The row takes over the content as its child.
QWidget* labelledRow(const QString& label, QWidget* content)
{
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(label, row);
    title->setObjectName(QStringLiteral("appFieldLabel"));
    title->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(title);
    content->setParent(row);
    layout->addWidget(content);
    return row;
}

} // namespace

// The order of the steps matters. readRoom() fills the members that the field builders read,
// addTabs() needs the finished m_info and m_schedule, and the snapshot needs all the widgets. The
// title is chosen in the base initializer, before the inputs are moved into the members.
RoomConfigDialog::RoomConfigDialog(QWidget* context, RoomConfigInputs inputs)
    : AppFormDialog(
        context, roomDialogTitle(inputs.existing.has_value()), Sizing { .requestedWidth = 560, .heightFraction = 0.85 })
    , m_existing(std::move(inputs.existing))
    , m_members(std::move(inputs.members))
    , m_units(std::move(inputs.units))
    , m_unitId(std::move(inputs.currentUnitId))
{
    setObjectName(QStringLiteral("roomConfigDialog"));
    readRoom();
    m_info = new FormFieldGrid;
    addNameField();
    addIconRow();
    addColorRow();
    // Without all-units scope there is no unit field and m_unit stays null, yet payload() still
    // sends the unit that readRoom() settled on.
    if (readProvider(authProvider).isAllUnitsScope())
        addUnitField();
    // With no members to choose from the field is left out; a responsible already stored stays in
    // m_responsibleId.
    if (!m_members.isEmpty())
        addResponsibleField();
    addCapacityField();
    addMessageField();
    addActiveRow();
    addTabs();

    m_cancelButton = makeTextButton(QStringLiteral("Cancelar"));
    m_cancelButton->setObjectName(QStringLiteral("roomCancel"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("roomSave"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &RoomConfigDialog::save);
    setActions({ m_cancelButton, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar sala"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // The room goes out as it stood at "Salvar": an edit made meanwhile would be closed away unsent.
    m_saveAction->lockWhileSaving({ m_cancelButton, m_pages });
    // Focus waits for the event loop, when the constructor has finished. With m_name as the
    // context object, the call is dropped if the field is destroyed first.
    if (!isEditing())
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
    // Must stay last: this is the baseline save() compares with. Taken from the widgets and not
    // from the stored room, it already has the dialog's own defaults and trimming, so those do not
    // count as changes.
    m_opened = payload();
}

RoomConfigDialog::~RoomConfigDialog() = default;

// The pages are added in the order of the tab labels, because the tab index is used directly as
// the page index. save() also relies on the details page being index 0.
void RoomConfigDialog::addTabs()
{
    m_tabs = new AppTabBar(
        { { QStringLiteral("Informações") }, { QStringLiteral("Horário") }, { QStringLiteral("Bloqueios") } });
    m_tabs->setObjectName(QStringLiteral("roomTabs"));
    fields()->addFullWidthField(m_tabs);
    m_pages = new QStackedWidget;
    m_pages->addWidget(m_info);
    m_pages->addWidget(new RoomScheduleTab(*m_schedule));
    m_pages->addWidget(blocksPage());
    // Only the shown page counts for the height, so a short tab is not as tall as the week.
    const auto show = [pages = m_pages](int index) {
        for (int page = 0; page < pages->count(); ++page)
            pages->widget(page)->setSizePolicy(
                QSizePolicy::Preferred, page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        pages->setCurrentIndex(index);
        pages->adjustSize();
    };
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, show);
    // Called by hand for the first page, since the size policies have to be set before any tab
    // change has happened.
    show(0);
    fields()->addFullWidthField(m_pages);
}

QWidget* RoomConfigDialog::blocksPage()
{
    // Blocks name the room as it is stored: the name being typed is not the room's yet.
    const QString stored = readText(m_existing.value_or(QJsonObject()), u"name").trimmed();
    // A new room has no stored name, so it gets the hint to save first. An existing room whose
    // stored name is blank gets an empty label, as that hint would not apply to it.
    if (isEditing() && !stored.isEmpty())
        return new TimeBlocksList(TimeBlocksOwner { TimeBlocksOwner::Kind::room, stored });
    auto* text
        = new QLabel(isEditing() ? QString() : QStringLiteral("Salve a sala primeiro para configurar os bloqueios."));
    text->setObjectName(QStringLiteral("roomBlocksFirstSave"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return text;
}

// For a new room the JSON object is empty, so each read below falls to its default: the first
// palette colour, capacity 1, no responsible. Must run before the fields are built.
void RoomConfigDialog::readRoom()
{
    const QJsonObject room = m_existing.value_or(QJsonObject());
    m_icon = normalizeRoomIconKey(readText(room, u"icon"));
    // A missing or unreadable colour becomes the first of the palette. A valid colour outside the
    // palette is kept as it is.
    m_color = tryParseHexColor(readText(room, u"color")).value_or(roomPalette().first());
    m_schedule = std::make_unique<RoomWeeklySchedule>(RoomWeeklySchedule::fromRoom(room, !isEditing()));
    m_capacityValue = int(jsonIdAsInt(room.value(u"capacity")).value_or(1));
    // What the room has stays as it is, even when the lists do not know it: a unit or a member the lists
    // miss must not be swapped for another behind the user's back.
    m_responsibleId = jsonIdAsInt(room.value(u"responsible_user_id"));
    // The room's own unit wins over the current unit handed in, and the early return keeps it from
    // being checked against the list.
    if (const std::optional<QString> stored = jsonIdAsString(room.value(u"unit_id"))) {
        m_unitId = stored;
        return;
    }
    // Reached when the room has no unit of its own. A current unit missing from the list gives way
    // to the first listed one: with "7" current and "3" and "5" listed, the result is "3". With an
    // empty list it becomes no unit, and if none was handed in, none is picked.
    if (m_unitId && !hasUnit(m_units, *m_unitId))
        m_unitId = m_units.isEmpty() ? std::nullopt : jsonIdAsString(m_units.first().value(u"id"));
}

void RoomConfigDialog::addNameField()
{
    m_name = new QLineEdit(readText(m_existing.value_or(QJsonObject()), u"name"));
    m_name->setObjectName(QStringLiteral("roomName"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Consultório 1"));
    auto* frame = new AppFieldFrame(QStringLiteral("Nome da sala"), m_name);
    // Checks the trimmed text because payload() trims too; a name of spaces alone would otherwise
    // go out empty.
    frame->setValidator([name = m_name]() -> std::optional<QString> {
        if (name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da sala.");
        return std::nullopt;
    });
    m_info->addFullWidthField(frame);
}

void RoomConfigDialog::addIconRow()
{
    auto* chip = new QToolButton;
    chip->setObjectName(QStringLiteral("roomIconChip"));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The room's icon and the drop-down arrow, drawn as one.
    chip->setIconSize(QSize(40, 20));
    m_iconChip = chip;
    connect(chip, &QToolButton::clicked, this, &RoomConfigDialog::pickIcon);
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    chip->setParent(holder);
    layout->addWidget(chip);
    layout->addStretch(1);
    m_info->addFullWidthField(labelledRow(QStringLiteral("Ícone"), holder));
    // Draws the chip for the first time, now that m_iconChip is set. The colour comes from
    // readRoom().
    setIcon(m_icon);
}

void RoomConfigDialog::addColorRow()
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("roomColor"));
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One swatch for each palette colour, kept in m_swatches so that setColor() can move the mark
    // between them. Each click handler holds its own copy of the colour.
    for (const QColor& color : roomPalette()) {
        auto* swatch = new ColorSwatchButton(color, ColorSwatchButton::Shape::circle, 32, holder);
        swatch->setObjectName(QStringLiteral("roomColorSwatch"));
        swatch->setToolTip(colorToHex(color));
        connect(swatch, &QAbstractButton::clicked, this, [this, color] { setColor(color); });
        layout->addWidget(swatch);
        m_swatches.append(swatch);
    }
    layout->addStretch(1);
    m_info->addFullWidthField(labelledRow(QStringLiteral("Cor"), holder));
    // Marks the stored colour, which needs the full list of swatches; called before the loop it
    // would mark none.
    setColor(m_color);
}

void RoomConfigDialog::addUnitField()
{
    m_unit = new AppSelectField(QStringLiteral("Clínica"));
    m_unit->setObjectName(QStringLiteral("roomUnit"));
    // A unit the list does not know cannot be shown as a selected option, so the placeholder names
    // it by its id, as in "Unidade 7 (fora da lista)".
    m_unit->setPlaceholder(m_unitId && !hasUnit(m_units, *m_unitId)
            ? QStringLiteral("Unidade %1 (fora da lista)").arg(*m_unitId)
            : QStringLiteral("Selecione a clínica"));
    m_unit->setOptions(unitOptions(m_units));
    m_unit->setValue(m_unitId ? QVariant(*m_unitId) : QVariant());
    // Judges m_unitId and not the field's value, so a stored unit that is off the list passes
    // although no option is selected. A missing id and an empty one are both refused.
    m_unit->setValidator([this](const QVariant&) -> std::optional<QString> {
        if (!m_unitId || m_unitId->isEmpty())
            return QStringLiteral("Selecione a clínica da sala.");
        return std::nullopt;
    });
    // The shortcut to manage units depends on the user's "settings.write" permission.
    const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    m_unit->setManage(AppSelectManage { [this] { manageUnits(); }, mayManage, QStringLiteral("Gerenciar unidades") });
    // Connected after setValue(), so filling the field at the start cannot overwrite m_unitId.
    connect(m_unit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_unitId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    m_info->addFullWidthField(m_unit);
}

void RoomConfigDialog::addResponsibleField()
{
    m_responsible = new AppSelectField(QStringLiteral("Profissional responsável"));
    m_responsible->setObjectName(QStringLiteral("roomResponsible"));
    m_responsible->setOptions(memberSelectOptionsInt(m_members));
    m_responsible->setValue(m_responsibleId ? QVariant(*m_responsibleId) : QVariant());
    // A member who left the list stays the room's responsible until someone else is chosen.
    if (m_responsibleId)
        m_responsible->setPlaceholder(QStringLiteral("Profissional %1 (fora da lista)").arg(*m_responsibleId));
    // As with the unit, connected after the first value is set. A cleared selection becomes no
    // responsible, which payload() sends as null.
    connect(m_responsible, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_responsibleId = value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
    });
    m_info->addFullWidthField(m_responsible);
}

void RoomConfigDialog::addCapacityField()
{
    m_capacity = new QLineEdit(QString::number(m_capacityValue));
    m_capacity->setObjectName(QStringLiteral("roomCapacity"));
    // Limits typing to two digits and accepts an empty text, so the field can be cleared before a
    // new number is entered. A number such as 99 can be typed and is refused by the frame's
    // validator below.
    m_capacity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), m_capacity));
    m_capacity->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* frame = new AppFieldFrame(QStringLiteral("Pacientes simultâneos nesta sala"), m_capacity);
    frame->setHelperText(capacityHelp, 4);
    frame->setValidator([edit = m_capacity]() -> std::optional<QString> {
        const std::optional<int> value = capacityOf(edit->text());
        if (!value || *value < 1 || *value > 50)
            return QStringLiteral("Informe um número entre 1 e 50.");
        return std::nullopt;
    });
    // Keeps the last number that could be read: after "12" is cleared, m_capacityValue is still 12
    // until another digit comes. An empty field does not get saved that way, since the validator
    // in save() reads the text itself.
    connect(m_capacity, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const std::optional<int> value = capacityOf(text))
            m_capacityValue = *value;
    });
    m_info->addFullWidthField(frame);
}

void RoomConfigDialog::addMessageField()
{
    m_message = new QPlainTextEdit(readText(m_existing.value_or(QJsonObject()), u"reminder_message"));
    m_message->setObjectName(QStringLiteral("roomMessage"));
    m_message->setPlaceholderText(messageHint);
    // The field is three to six text lines high, plus 16 pixels. With a line spacing of 18 that is
    // 70 to 124 pixels.
    const int line = m_message->fontMetrics().lineSpacing();
    m_message->setMinimumHeight(3 * line + 16);
    m_message->setMaximumHeight(6 * line + 16);
    auto* frame = new AppFieldFrame(QStringLiteral("Mensagem de confirmação própria desta sala"), m_message);
    frame->setHelperText(messageHelp, 4);
    m_info->addFullWidthField(frame);
}

void RoomConfigDialog::addActiveRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Ativa"), row);
    auto* subtitle = new QLabel(QStringLiteral("Salas inativas não aparecem na agenda."), row);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    m_active = new AppSwitch(row);
    m_active->setObjectName(QStringLiteral("roomActive"));
    // A new room, or one stored without this entry, starts as active.
    m_active->setChecked(readBool(m_existing.value_or(QJsonObject()), u"active", true));
    layout->addWidget(m_active, 0, Qt::AlignVCenter);
    m_info->addFullWidthField(row);
}

// Compares the colours by their RGBA value. A stored colour outside the palette leaves every
// swatch unmarked but stays in m_color, so it is not replaced until a swatch is clicked.
void RoomConfigDialog::setColor(const QColor& color)
{
    m_color = color;
    for (ColorSwatchButton* swatch : std::as_const(m_swatches))
        swatch->setChosen(swatch->color().rgba() == color.rgba());
    // The chip is painted in the room's colour, so it has to be drawn again with the same icon.
    setIcon(m_icon);
}

// The key is stored even when there is no chip to draw on yet. Called for a new icon and, through
// setColor(), for a new colour.
void RoomConfigDialog::setIcon(const QString& key)
{
    m_icon = key;
    if (!m_iconChip)
        return;
    const qreal ratio = m_iconChip->devicePixelRatioF();
    // The pixmap is sized in device pixels and then told its ratio, so the drawing below can use
    // logical units and stay sharp. At a ratio of 2 it has 80 by 40 pixels and is still painted as
    // 40 by 20.
    QPixmap both(QSize(40, 20) * ratio);
    both.setDevicePixelRatio(ratio);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, iconPixmap(roomIconFromKey(key), m_color, 20, ratio));
    // The icon takes x 0 to 20; after a gap of 2 the arrow, 18 wide, fills 22 to 40. Starting at y
    // 1 centres it in the height of 20.
    painter.drawPixmap(22, 1, iconPixmap(appIconName(AppIconKind::dropDown), m_color, 18, ratio));
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    m_iconChip->setIcon(QIcon(both));
    m_iconChip->setToolTip(QStringLiteral("Ícone"));
    // The room's colour at an alpha of 36 out of 255, about 14 percent, as the background. It is
    // written with its alpha (HexArgb), as the plain name() used for the border would lose it.
    const QColor tint(m_color.red(), m_color.green(), m_color.blue(), 36);
    m_iconChip->setStyleSheet(QStringLiteral("QToolButton#roomIconChip { background: %1; border: 1px solid %2; "
                                             "border-radius: 8px; padding: 6px 8px; color: %2; }")
                                  .arg(tint.name(QColor::HexArgb), m_color.name()));
}

// Closing the picker without a choice gives no key, and the present icon stays.
void RoomConfigDialog::pickIcon()
{
    whileAlive(this, showRoomIconPicker(this, m_icon, m_color), [this](std::optional<QString> key) {
        if (key)
            setIcon(*key);
    });
}

// Once the manage dialog has closed, the units are fetched again whether or not anything was
// changed there, and the new list replaces the options. The handler itself leaves m_unitId alone.
void RoomConfigDialog::manageUnits()
{
    auto* units = new UnitsSettingsTab;
    whileAlive(this, showAppManageDialog(this, units), [this] {
        whileAlive(
            this, readProvider(unitApiProvider).getUnits(),
            [this](JsonList units) {
                m_units = std::move(units);
                if (m_unit)
                    m_unit->setOptions(unitOptions(m_units));
            },
            [](std::exception_ptr) {
                // The options the user had stay; nothing to tell.
            });
    });
}

// Used for both the opening snapshot and the save, so that the two compare entry by entry. Texts
// are trimmed, and a missing unit, a missing responsible or a blank message is written as an
// explicit null: clearing the message is therefore a change that gets sent. It does not validate;
// save() does that first.
QJsonObject RoomConfigDialog::payload() const
{
    const QString message = m_message->toPlainText().trimmed();
    return QJsonObject {
        { "name", m_name->text().trimmed() },
        { "color", colorToHex(m_color) },
        { "icon", m_icon },
        { "active", m_active->isChecked() },
        { "unit_id", m_unitId ? QJsonValue(*m_unitId) : QJsonValue(QJsonValue::Null) },
        { "responsible_user_id", m_responsibleId ? QJsonValue(*m_responsibleId) : QJsonValue(QJsonValue::Null) },
        { "capacity", m_capacityValue },
        { "schedule", m_schedule->toJson() },
        { "reminder_message", message.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(message) },
    };
}

void RoomConfigDialog::save()
{
    // The validators sit on the details page, which may be hidden behind another tab. After a
    // failure that tab is brought forward and the check runs again, so the first error can be
    // scrolled to on a page that is showing.
    if (!validateAndScrollToFirstError(m_info)) {
        m_tabs->setCurrentIndex(0);
        (void)validateAndScrollToFirstError(m_info);
        return;
    }
    const QJsonObject room = payload();
    const RoomApi& rooms = readProvider(roomApiProvider);
    if (isEditing()) {
        // Only what the user changed: a colour, a schedule or a default the dialog shows in its own form goes
        // back as stored.
        const QString id = jsonIdAsString(m_existing->value(u"id")).value_or(QString());
        // If only the name went from "Sala 1" to "Sala 2", the request holds just "name". Adding
        // spaces around the name changes nothing, as both sides are trimmed.
        const QJsonObject changes = changedEntries(m_opened, room);
        if (changes.isEmpty()) {
            // Nothing changed, so a task that finishes at once stands in for the request: the save
            // takes its usual course without calling the API.
            m_saveAction->run([]() -> QCoro::Task<> { co_return; });
            return;
        }
        // The flag is captured as a shared pointer, not through the dialog, so noting a lost
        // answer does not depend on the dialog still being there.
        m_saveAction->run([&rooms, id, changes, lost = m_answerLost] {
            return notingLostAnswer(discardValue(rooms.updateRoom(id, changes)), lost);
        });
    } else {
        // A new room has no stored version to compare with, so the whole payload goes out,
        // defaults included.
        m_saveAction->run([&rooms, room, lost = m_answerLost] {
            return notingLostAnswer(discardValue(rooms.createRoom(room)), lost);
        });
    }
}

QCoro::Task<std::optional<bool>> showRoomConfigDialog(QWidget* context, RoomConfigInputs inputs)
{
    auto* dialog = new RoomConfigDialog(context, std::move(inputs));
    // Taken before the wait, because the dialog may no longer exist when it ends; the shared
    // pointer keeps the flag readable.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, RoomConfigDialog::dialogKey);
    // True means the dialog was accepted as saved. False means it closed otherwise after a request
    // whose answer was lost, so the room may have been stored. No value means it closed with
    // neither, as after "Cancelar" with nothing sent.
    if (answer && answer->toBool())
        co_return true;
    if (*lost)
        co_return false;
    co_return std::nullopt;
}

} // namespace oravela

#include "moc_room_config_dialog.cpp"
