/*
 * Builds the dialog that edits one person's agenda record and hosts the editors of the weekly
 * hours and dated blocks. readRecord() turns the inputs into members, the info tab's fields are
 * filled from these, and payload() gathers them back into JSON. save() compares that JSON with
 * m_opened, sends it through storeRecord() and, once stored, makes it the new baseline.
 * m_committedName ties the record to the other tabs: buildEditors() starts both editors under it,
 * and again when a save changes it. Without manageProfessional there is no info tab, so its
 * widgets and m_saveAction stay null.
 */
#include "features/agenda_settings/widgets/agenda_config_dialog.h"

#include "core/api/room/room_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda_settings/models/agenda_people.h"
#include "features/agenda_settings/professional_week_editor.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/settings/rooms_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used when the record has no colour, and as the icon's tint when the colour text cannot be
// parsed.
const QString agendaConfigDefaultColor = QStringLiteral("#3B82F6");

// Compact below 640 px, as the labels of the tabs go.
constexpr int agendaConfigCompactBelow = 640;

// The scroll area takes ownership of the content. It also resizes it to its own width, which is
// why the horizontal bar can be off.
QScrollArea* agendaConfigScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// A page whose editor is replaced whenever the name it works under changes.
QWidget* agendaConfigEditorPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 12, 0, 0);
    return page;
}

// takeAt() hands the layout item to the caller, hence the delete. The widget itself goes through
// deleteLater(), so it is destroyed once control is back in the event loop, and the scroll area
// takes its editor with it.
void replaceAgendaConfigEditor(QWidget* page, QWidget* editor)
{
    QLayout* layout = page->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    layout->addWidget(agendaConfigScroll(editor, page));
}

} // namespace

// The order must match the pages the constructor adds, since a tab's index is used directly as the
// page's index.
QStringList AgendaConfigDialog::tabLabels(bool compact, bool showInfo)
{
    QStringList labels;
    if (showInfo)
        labels.append(compact ? QStringLiteral("Dados") : QStringLiteral("Informações"));
    labels.append(compact ? QStringLiteral("Horários") : QStringLiteral("Programação Semanal"));
    labels.append(compact ? QStringLiteral("Bloqueios") : QStringLiteral("Bloqueios Pontuais"));
    return labels;
}

AgendaConfigDialog::AgendaConfigDialog(QWidget* context, AgendaConfigInputs inputs)
    : AppDialog(dialogParentFor(context))
    , m_inputs(std::move(inputs))
    , m_rooms(m_inputs.rooms)
{
    setObjectName(QStringLiteral("agendaConfigDialog"));
    // Rooms with a blank name are left out; the list is handed to the editor of blocks in
    // buildEditors().
    for (const QJsonObject& room : std::as_const(m_inputs.rooms)) {
        const QString name = readText(room, u"name").trimmed();
        if (!name.isEmpty())
            m_roomNames.append(name);
    }
    // Must come before the tabs are built: the fields start from the members set here, and the
    // editors from m_committedName.
    readRecord();
    const QWidget* window = dialogParentFor(context);
    // 768 stands in for the height when there is no window. With it the dialog is 729 px high in
    // compact form (0.95) and 652 px otherwise (0.85).
    const int windowHeight = window ? window->height() : 768;
    m_compactLabels = compactWindow();
    resize(int(DialogMetrics::dialogWidth(context, 560)), int(windowHeight * (m_compactLabels ? 0.95 : 0.85)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_compactLabels ? 8 : 24, 16, m_compactLabels ? 8 : 24, 16);
    column->setSpacing(8);
    m_header = new AppDialogTitle(QString(), this);
    m_header->setNamedIcon(QStringLiteral("event_available"), currentAccent().primary);
    m_header->setCloseAction([this] {
        // The record may be on its way: the dialog waits for the answer before it leaves.
        if (!m_saveAction || !m_saveAction->isSaving())
            closeWith(m_saved);
    });
    column->addWidget(m_header);
    m_tabs = new AppTabBar({}, this);
    m_tabs->setShowDivider(true);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    if (m_inputs.manageProfessional) {
        m_pages->addWidget(buildInfoTab());
        // The baseline is read from the form, not from the record, so defaults filled in by the
        // form count as unchanged. A record without a colour shows #3B82F6, and saving it
        // untouched sends no colour.
        m_opened = payload();
        // A room the clinic no longer has counts as changed: the next save clears it.
        const QJsonValue storedRoom = m_inputs.agendaProfessional.value_or(QJsonObject()).value(u"default_room_id");
        // The baseline then holds the stored id while payload() gives null, and that difference is
        // what a save picks up.
        if (!m_defaultRoomId && !storedRoom.isUndefined() && !storedRoom.isNull())
            m_opened.insert(QStringLiteral("default_room_id"), storedRoom);
    }
    // These pages start empty; buildEditors() fills them at the end of the constructor and may
    // replace their content later.
    m_weekPage = agendaConfigEditorPage(m_pages);
    m_blocksPage = agendaConfigEditorPage(m_pages);
    m_pages->addWidget(m_weekPage);
    m_pages->addWidget(m_blocksPage);
    QList<AppTab> tabs;
    for (const QString& label : tabLabels(m_compactLabels, m_inputs.manageProfessional))
        tabs.append({ label });
    m_tabs->setTabs(tabs);
    // With the info tab the indexes are 0 info, 1 week, 2 blocks; without it the week is 0 and the
    // blocks 1.
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_tabs->setCurrentIndex(0);
    m_pages->setCurrentIndex(0);
    updateTitle();
    buildEditors();
}

QString AgendaConfigDialog::title() const { return m_header->text(); }

QWidget* AgendaConfigDialog::page(int index) const { return m_pages->widget(index); }

// Measured from the parent, not from the dialog, whose own width is derived from it.
bool AgendaConfigDialog::compactWindow() const
{
    return AppBreakpoints::screenWidth(parentWidget()) < agendaConfigCompactBelow;
}

// For a new professional the record is an empty object, so each value below falls to its default.
void AgendaConfigDialog::readRecord()
{
    const QJsonObject record = m_inputs.agendaProfessional.value_or(QJsonObject());
    m_recordId = jsonIdAsString(record.value(u"id"));
    m_icon = normalizeRoomIconKey(readText(record, u"icon"));
    const QString color = readText(record, u"color").trimmed();
    m_color = color.isEmpty() ? agendaConfigDefaultColor : color;
    // Only a stored false makes the person inactive; a missing or null value counts as active.
    m_active = record.value(u"active") != QJsonValue(false);
    m_defaultRoomId = jsonIdAsString(record.value(u"default_room_id"));
    const bool known = std::any_of(m_inputs.rooms.begin(), m_inputs.rooms.end(),
        [this](const QJsonObject& room) { return jsonIdAsString(room.value(u"id")) == m_defaultRoomId; });
    // A room the clinic no longer has is dropped: the next save sends none.
    if (!known)
        m_defaultRoomId.reset();
    const QString stored = readText(record, u"name");
    // A name present in the record wins even if it is blank; the name from the inputs serves only
    // when the record has none.
    m_originalName = (record.contains(u"name") ? stored : m_inputs.professionalName).trimmed();
    // When only hours and blocks are edited, they go under the name the caller gave, even if the
    // record holds another.
    m_committedName = m_inputs.manageProfessional ? m_originalName : m_inputs.professionalName.trimmed();
}

// The tab is created without a parent and is adopted by the scroll area returned at the end.
// SaveAction works on m_save, so the button has to exist before it.
QWidget* AgendaConfigDialog::buildInfoTab()
{
    auto* tab = new QWidget;
    auto* form = new QVBoxLayout(tab);
    form->setContentsMargins(0, 12, 0, 12);
    form->setSpacing(12);
    addNameField(form, tab);
    m_specialty = new QLineEdit(readText(m_inputs.agendaProfessional.value_or(QJsonObject()), u"specialty"), tab);
    m_specialty->setObjectName(QStringLiteral("agendaConfigSpecialty"));
    m_specialty->setPlaceholderText(QStringLiteral("Ex.: Dermatologia"));
    form->addWidget(new AppFieldFrame(QStringLiteral("Especialidade (opcional)"), m_specialty, tab));
    addIconField(form, tab);
    m_colorField = new AppColorPickerField(QStringLiteral("Cor na agenda"), m_color, tab);
    m_colorField->setObjectName(QStringLiteral("agendaConfigColor"));
    // The icon is drawn in the chosen colour, so it is redrawn with each change.
    connect(m_colorField, &AppColorPickerField::colorChanged, this, [this](const QString& color) {
        m_color = color;
        showIcon();
    });
    form->addWidget(m_colorField);
    addRoomField(form);
    auto* active = new AppSwitchRow(QStringLiteral("Ativo"), QStringLiteral("Inativos não aparecem na agenda."), tab);
    m_activeSwitch = active->toggle();
    m_activeSwitch->setObjectName(QStringLiteral("agendaConfigActive"));
    m_activeSwitch->setChecked(m_active);
    connect(m_activeSwitch, &AppSwitch::clicked, this, [this](bool on) { m_active = on; });
    form->addWidget(active);
    m_save = makeFilledButton(QStringLiteral("Salvar"), tab);
    m_save->setObjectName(QStringLiteral("agendaConfigSave"));
    connect(m_save, &QPushButton::clicked, this, &AgendaConfigDialog::save);
    form->addWidget(m_save, 0, Qt::AlignRight);
    form->addStretch(1);
    m_saveAction = new SaveAction(this, m_save, QStringLiteral("Erro ao salvar profissional"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    return agendaConfigScroll(tab, m_pages);
}

void AgendaConfigDialog::addNameField(QVBoxLayout* form, QWidget* tab)
{
    m_name = new QLineEdit(m_originalName, tab);
    m_name->setObjectName(QStringLiteral("agendaConfigName"));
    auto* frame = new AppFieldFrame(QStringLiteral("Nome (social)"), m_name, tab);
    // Judged on the trimmed text, so spaces alone are refused, in line with the trimmed name
    // payload() sends.
    frame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome do profissional.");
        return std::nullopt;
    });
    form->addWidget(frame);
    // At most four lines; a longer warning ends in "…" with the whole of it in the tooltip.
    m_warning = new ElidedLabel(QString(), tab);
    m_warning->setObjectName(QStringLiteral("agendaConfigNameWarning"));
    m_warning->setMaxLines(4);
    m_warning->setColor(appColors().gold700);
    m_warning->hide();
    form->addWidget(m_warning);
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        updateTitle();
        updateWarning();
    });
    // The initial text was set before the connection above existed, so the first check has to be
    // made by hand.
    updateWarning();
}

void AgendaConfigDialog::addIconField(QVBoxLayout* form, QWidget* tab)
{
    m_iconButton = new QToolButton(tab);
    m_iconButton->setObjectName(QStringLiteral("agendaConfigIcon"));
    m_iconButton->setToolTip(QStringLiteral("Ícone"));
    m_iconButton->setIconSize(QSize(22, 22));
    m_iconButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_iconButton->setMinimumSize(64, 40);
    auto* arrow = new QLabel(m_iconButton);
    arrow->setPixmap(iconPixmap(u"expand_more", appColors().inkMuted, 18));
    // The layout sits on the button itself: the stretch pushes the arrow to the right edge, 6 px
    // in, beside the icon the button draws.
    auto* inside = new QHBoxLayout(m_iconButton);
    inside->setContentsMargins(0, 0, 6, 0);
    inside->addStretch(1);
    inside->addWidget(arrow);
    connect(m_iconButton, &QToolButton::clicked, this, &AgendaConfigDialog::pickIcon);
    auto* frame = new AppFieldFrame(QStringLiteral("Ícone"), m_iconButton, tab);
    form->addWidget(frame, 0, Qt::AlignLeft);
    showIcon();
}

void AgendaConfigDialog::addRoomField(QVBoxLayout* form)
{
    m_room = new AppSelectField(QStringLiteral("Sala padrão (opcional)"));
    m_room->setObjectName(QStringLiteral("agendaConfigRoom"));
    m_room->setPlaceholder(QStringLiteral("Nenhuma"));
    // The permission is read once, as the field is built, and passed to the select along with the
    // action.
    const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    m_room->setManage(AppSelectManage { [this] { manageRooms(); }, mayManage, QStringLiteral("Gerenciar salas") });
    // A null value is the "Nenhuma" option and clears the room, which payload() then sends as JSON
    // null.
    connect(m_room, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_defaultRoomId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    showRoomOptions();
    form->addWidget(m_room);
}

// Runs when the field is built and again after the rooms are re-read. A room without an id cannot
// be stored as a choice and is skipped; one without a name is listed as "Sala". The value is set
// again after the options, from m_defaultRoomId.
void AgendaConfigDialog::showRoomOptions()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Nenhuma") } };
    for (const QJsonObject& room : std::as_const(m_rooms)) {
        const std::optional<QString> id = jsonIdAsString(room.value(u"id"));
        if (!id)
            continue;
        const QString name = readText(room, u"name").trimmed();
        options.append({ *id, name.isEmpty() ? QStringLiteral("Sala") : name });
    }
    m_room->setOptions(options);
    m_room->setValue(m_defaultRoomId ? QVariant(*m_defaultRoomId) : QVariant());
}

void AgendaConfigDialog::showIcon()
{
    if (!m_iconButton)
        return;
    // Only the tint falls back to the default: m_color keeps the text it has, and that is what a
    // save sends.
    const QColor tint = tryParseHexColor(m_color).value_or(QColor(agendaConfigDefaultColor));
    m_iconButton->setIcon(themedIcon(roomIconFromKey(m_icon), tint));
    m_iconButton->setProperty("iconKey", m_icon);
}

void AgendaConfigDialog::pickIcon()
{
    const QColor tint = tryParseHexColor(m_color).value_or(QColor(agendaConfigDefaultColor));
    whileAlive(this, showRoomIconPicker(this, m_icon, tint), [this](std::optional<QString> key) {
        // No key means no icon was chosen, so the current one stays.
        if (!key)
            return;
        m_icon = *key;
        showIcon();
    });
}

// Two steps in turn: once the management dialog is done, the rooms are read again and the select
// is refilled, so that rooms added or renamed there can be chosen at once.
void AgendaConfigDialog::manageRooms()
{
    whileAlive(this, showAppManageDialog(this, createRoomsManageContent()), [this] {
        whileAlive(
            this, readProvider(roomApiProvider).getRooms(true),
            [this](JsonList rooms) {
                m_rooms = std::move(rooms);
                showRoomOptions();
            },
            // The rooms offered stay as they were: the choice can still be made from them.
            [](std::exception_ptr) {});
    });
}

QString AgendaConfigDialog::currentName() const
{
    // The flag is tested first because m_name is null when the dialog has no info tab.
    if (m_inputs.manageProfessional)
        return m_name->text().trimmed();
    return m_inputs.professionalName.trimmed();
}

// Follows the text being typed, not the saved name: "Ana" gives "Profissional — Ana" at once, and
// an emptied field gives "Novo profissional".
void AgendaConfigDialog::updateTitle()
{
    if (!m_inputs.manageProfessional) {
        m_header->setText(QStringLiteral("Configurar Agenda — ") + m_inputs.professionalName);
        return;
    }
    const QString name = currentName();
    m_header->setText(name.isEmpty() ? QStringLiteral("Novo profissional") : QStringLiteral("Profissional — ") + name);
}

// Works in two passes: the names alone are searched for a similar one, then the match is looked up
// again for its description. The warning only informs; save() does not consult it.
void AgendaConfigDialog::updateWarning()
{
    const QString name = m_name->text().trimmed();
    std::optional<QString> match;
    QStringList candidates;
    for (const auto& [person, description] : std::as_const(m_inputs.knownPeople)) {
        // The person being edited is never someone else.
        if (person.compare(m_originalName, Qt::CaseInsensitive) != 0)
            candidates.append(person);
    }
    if (!name.isEmpty())
        match = similarAgendaPersonName(name, candidates);
    if (!match) {
        m_warning->hide();
        return;
    }
    QString description;
    // The whole list is walked, so if a name occurs twice the last description is shown.
    for (const auto& [person, text] : std::as_const(m_inputs.knownPeople)) {
        if (person == *match)
            description = text;
    }
    m_warning->setText(similarAgendaPersonWarning(*match, description));
    m_warning->show();
}

// Needs the info tab's fields. Every key is present each time, with null for an empty specialty or
// room, so clearing a value shows up as a difference: "Dermatologia" erased becomes null instead
// of a missing key.
QJsonObject AgendaConfigDialog::payload() const
{
    const QString specialty = m_specialty->text().trimmed();
    return QJsonObject {
        { "name", m_name->text().trimmed() },
        { "specialty", specialty.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(specialty) },
        { "color", m_color },
        { "icon", m_icon },
        { "default_room_id", m_defaultRoomId ? QJsonValue(*m_defaultRoomId) : QJsonValue(QJsonValue::Null) },
        { "active", m_active },
    };
}

// Shared ownership lets the flag be read after the dialog is gone, as showAgendaConfigDialog()
// does.
std::shared_ptr<const bool> AgendaConfigDialog::answerLost() const
{
    // The hours of a name alone save nothing of the dialog's own.
    return m_saveAction ? m_saveAction->answerLost() : std::make_shared<const bool>(false);
}

void AgendaConfigDialog::save()
{
    // Page 0 is the info tab whenever this runs, as the button that calls it exists only there.
    if (!validateAndScrollToFirstError(m_pages->widget(0)))
        return;
    // Captured once, so the baseline set after the answer is what was sent, not what the fields
    // may hold by then.
    const QJsonObject shown = payload();
    // A stored record takes only what changed: an icon, a colour or a room it never had stays unset.
    const QJsonObject body = m_recordId ? changedEntries(m_opened, shown) : shown;
    QPointer<AgendaConfigDialog> self(this);
    // The lambda reads m_recordId when it is called, and so picks up the id an earlier save stored
    // after creating the record.
    m_saveAction->runInPlace([self, body] { return storeRecord(self, self ? self->m_recordId : std::nullopt, body); },
        [this, shown, name = shown.value(u"name").toString()] {
            m_opened = shown;
            m_saved = true;
            AppNotice::info(this, QStringLiteral("Profissional salvo"));
            // The editors work under the name, so only a new one restarts them; after a change of
            // colour alone they stay as they are. Both names are trimmed, so added spaces do not
            // count.
            if (name != m_committedName) {
                m_committedName = name;
                buildEditors();
            }
        });
}

// Static, with the id and body taken by value, so the coroutine does not depend on the dialog
// while it waits; it reaches the dialog only through the QPointer.
QCoro::Task<> AgendaConfigDialog::storeRecord(
    QPointer<AgendaConfigDialog> self, std::optional<QString> id, QJsonObject body)
{
    const RoomApi& rooms = readProvider(roomApiProvider);
    if (id) {
        // Nothing differs from the baseline, so no request is made and the task simply completes.
        if (body.isEmpty())
            co_return;
        auto update = rooms.updateAgendaProfessional(*id, body);
        co_await std::move(update);
        co_return;
    }
    auto create = rooms.createAgendaProfessional(body);
    const QJsonObject created = co_await std::move(create);
    // Later saves update the record this one created.
    if (self)
        self->m_recordId = jsonIdAsString(created.value(u"id"));
}

// Only the name is passed, without a user id, so the week is read and written by name. For a new
// professional it is empty, and the week page asks for a name until the first save.
void AgendaConfigDialog::buildEditors()
{
    replaceAgendaConfigEditor(m_weekPage, new ProfessionalWeekEditor(WorkIntervalsOwner { m_committedName }));
    replaceAgendaConfigEditor(
        m_blocksPage, new TimeBlocksList({ TimeBlocksOwner::Kind::professional, m_committedName, m_roomNames }));
}

void AgendaConfigDialog::resizeEvent(QResizeEvent* event)
{
    AppDialog::resizeEvent(event);
    const bool compact = compactWindow();
    // Nothing is done unless the 640 px limit was crossed, or while the tab bar does not exist
    // yet.
    if (compact == m_compactLabels || !m_tabs)
        return;
    m_compactLabels = compact;
    const QStringList labels = tabLabels(compact, m_inputs.manageProfessional);
    // Only the texts change, so the selected tab and its page stay put: going from 700 to 600 px
    // turns "Informações" into "Dados".
    for (int index = 0; index < labels.size(); ++index)
        m_tabs->tabBar()->setTabText(index, labels.at(index));
}

QCoro::Task<std::optional<bool>> showAgendaConfigDialog(QWidget* context, AgendaConfigInputs inputs)
{
    auto* shown = new AgendaConfigDialog(context, std::move(inputs));
    // Taken before the wait, because the dialog may no longer exist when the answer is there.
    const std::shared_ptr<const bool> lost = shown->answerLost();
    auto dialog = runAppDialog(shown, AgendaConfigDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // After a lost answer the record may be stored, so the caller reads its list again.
    if (*lost)
        co_return true;
    // No answer, as opposed to false: the dialog was left without its close button, which answers
    // with m_saved.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_agenda_config_dialog.cpp"
