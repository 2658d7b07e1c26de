/*
 * Shows the further activities of an appointment as rows, an editor while a row is open and a
 * compact tile once it is confirmed, above the add button and the composition tile. The rows' data
 * lives in the shared state; refresh() throws the row widgets away and builds them anew from it.
 * Handlers keep a row's key and look the row up when they run, since it may be gone by then.
 * Choices in the selects write to the row and call refresh(), while the minute fields write
 * without a rebuild so that typing is not interrupted. Signals tell the owner about changed
 * minutes, activities and requests to open other views.
 */
#include "features/appointment_form/money/widgets/additional_services_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/double_click_as_one_press.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_form/models/activity_cascade.h"
#include "features/appointment_form/widgets/minute_steps.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <tuple>

namespace oravela {

namespace {

// Ids are compared in the form jsonIdAsString gives. The result is a copy of the record, or
// nullopt when no id matches, which chooseActivity takes as a reason to change nothing.
std::optional<QJsonObject> additionalProcedure(const JsonList& procedures, const QString& id)
{
    const auto found = std::find_if(procedures.begin(), procedures.end(),
        [&id](const QJsonObject& procedure) { return jsonIdAsString(procedure.value("id")) == id; });
    return found == procedures.end() ? std::nullopt : std::optional<QJsonObject>(*found);
}

QLabel* additionalLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", role);
    label->setWordWrap(true);
    return label;
}

// The index counts from zero and the title from one: a row at index 0 with a blank label reads
// "Atividade adicional 1".
QString additionalTitle(const AdditionalService& row, int index)
{
    const QString label = row.label.trimmed();
    return label.isEmpty() ? QStringLiteral("Atividade adicional %1").arg(index + 1) : label;
}

// The hint only suggests a digit keyboard to input methods and filters nothing, so each caller
// adds its own check to the field.
QLineEdit* additionalMinutesEdit(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    // Letters and signs are refused by the validator message, not silently dropped.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

} // namespace

AdditionalServicesSection::AdditionalServicesSection(
    AppointmentMoneyState& state, const AppointmentMoneyContext& context, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_context(context)
{
    setObjectName(QStringLiteral("additionalServicesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Handlers further down change the state first and rebuild afterwards, so the widgets made
    // here stay for the life of the section and only the content of m_rows is replaced.
    layout->setSpacing(8);
    // The rows live in a holder made before the button under them, so that Tab reaches them in place.
    m_rowsHolder = new QWidget(this);
    m_rows = new QVBoxLayout(m_rowsHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    layout->addWidget(m_rowsHolder);

    QPushButton* add = makeOutlinedButton(QStringLiteral("Adicionar outra atividade"), this);
    add->setObjectName(QStringLiteral("addAnotherActivity"));
    add->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
    layout->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] {
        m_state.addRow();
        refresh();
    });
    // An edited appointment stays one visit: what is added becomes visits of its own after it.
    m_editNote = additionalLabel(
        QStringLiteral("Cada atividade somada aqui vira um agendamento logo depois deste, no mesmo dia."),
        QStringLiteral("muted"), this);
    m_editNote->setObjectName(QStringLiteral("additionalServicesEditNote"));
    m_editNote->setTextFormat(Qt::PlainText);
    m_editNote->hide();
    layout->addWidget(m_editNote);

    m_compositionTile = new QPushButton(this);
    m_compositionTile->setObjectName(QStringLiteral("compositionTile"));
    m_compositionTile->setAccessibleName(QStringLiteral("Materiais / composição"));
    m_compositionTile->setStyleSheet(QStringLiteral(
        "QPushButton#compositionTile { background: %1; border: 1px solid %2; border-radius: 8px; text-align: left; "
        "min-height: 52px; max-height: 96px; }")
                                         .arg(appColors().background.name(), appColors().border.name()));
    // The button has no text of its own: its content is a layout of labels inside it, which is why
    // the accessible name is set separately.
    auto* tile = new QHBoxLayout(m_compositionTile);
    tile->setContentsMargins(12, 8, 12, 8);
    auto* flask = new QLabel(m_compositionTile);
    flask->setObjectName(QStringLiteral("compositionTileIcon"));
    flask->setPixmap(iconPixmap(u"science", appColors().inkMuted, 20));
    tile->addWidget(flask);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    tile->addLayout(texts, 1);
    texts->addWidget(additionalLabel(QStringLiteral("Materiais / composição"), QStringLiteral("subtitle"), this));
    auto* hint = additionalLabel({}, QStringLiteral("caption"), this);
    hint->setObjectName(QStringLiteral("compositionTileHint"));
    texts->addWidget(hint);
    auto* open = new QLabel(m_compositionTile);
    open->setPixmap(appIconPixmap(AppIconKind::openInNew, appColors().inkMuted, 18));
    tile->addWidget(open);
    // Labels lying on the button would otherwise take the mouse press. The loop has to come after
    // they are all in the layout: the two text labels are created with the section as parent and
    // become children of the tile only when the layout takes them.
    for (QLabel* label : m_compositionTile->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_compositionTile);
    connect(m_compositionTile, &QPushButton::clicked, this, &AdditionalServicesSection::compositionRequested);
    // Both calls come last because they use the holder, the edit note and the hint label without
    // checking that they exist.
    refreshCompositionTile();
    refresh();
}

// Call this whenever the touched flag of the main supplies changes; refresh() rebuilds the rows
// only and does not update the tile.
void AdditionalServicesSection::refreshCompositionTile()
{
    // The label is found by the object name given in the constructor and used without a null
    // check, so the two names must stay equal.
    auto* hint = m_compositionTile->findChild<QLabel*>(QStringLiteral("compositionTileHint"));
    hint->setText(m_state.main.touched ? QStringLiteral("Composição ajustada para este agendamento")
                                       : QStringLiteral("Ajuste os insumos deste agendamento (opcional)"));
}

// Builds names by position: part "room" at index 1 gives "addsvc_room_1". The editor, the tile and
// the minute fields are named by the row's key instead, which does not shift when an earlier row
// is removed.
QString AdditionalServicesSection::rowName(const char* part, int index) const
{
    return QStringLiteral("addsvc_%1_%2").arg(QLatin1String(part)).arg(index);
}

// Rebuilds every row from the state. Anything not written to the state beforehand, such as focus
// or a cursor position, is lost, so handlers must store their value before calling it.
void AdditionalServicesSection::refresh()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A row lingers until deleted: its fields must not answer to the new rows' names, nor hold
            // the form's validation back.
            for (QWidget* field : widget->findChildren<QWidget*>())
                field->setObjectName(QString());
            for (AppFieldFrame* frame : widget->findChildren<AppFieldFrame*>())
                frame->setValidator({});
            widget->hide();
            // Deletion has to wait for the event loop: refresh() often runs inside a signal sent
            // by a button or select of this very row, and deleting it at once would destroy the
            // sender in the middle of its own signal.
            widget->deleteLater();
        }
        // takeAt gives up ownership of the layout item, which is separate from the widget it held,
        // so it is deleted here.
        delete item;
    }
    for (int index = 0; index < m_state.additional.size(); ++index) {
        const AdditionalService& row = m_state.additional[index];
        QWidget* shown = row.confirmed ? buildTile(row, index) : buildEditor(row, index);
        m_rows->addWidget(shown);
        // At once rather than on the layout's queued show: no frame without the row.
        if (isVisible())
            shown->show();
    }
    // Qt appends new widgets to the end of the focus chain, so freshly built rows would otherwise
    // be reached after the controls below them.
    keepTabStopsInPlace(m_rowsHolder);
    m_rowsHolder->setVisible(!m_state.additional.isEmpty());
    // The note about separate appointments applies only when an existing appointment is edited and
    // at least one row is there.
    m_editNote->setVisible(m_context.editing.has_value() && !m_state.additional.isEmpty());
    // Sent after every rebuild, even if no minutes changed, because adding, removing and choosing
    // an activity all pass through here. A slot connected to it must not call refresh(), or the
    // two would call each other without end.
    Q_EMIT durationsChanged();
}

// Builds the open form of a row. The reference is read only while building; the lambdas capture
// the key, because the list may have changed by the time they run. The new widget moves from the
// section to the rows holder when refresh() adds it to the layout.
QWidget* AdditionalServicesSection::buildEditor(const AdditionalService& row, int index)
{
    auto* editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("addsvc_%1").arg(row.key));
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const int key = row.key;

    auto* header = new QHBoxLayout;
    layout->addLayout(header);
    header->addWidget(
        additionalLabel(QStringLiteral("Atividade adicional %1").arg(index + 1), QStringLiteral("muted"), editor), 1);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover"), editor, 20, 32);
    remove->setIconName(QStringLiteral("remove_circle"));
    header->addWidget(remove);
    new DoubleClickAsOnePress(remove);
    connect(remove, &AppIconButton::clicked, this, [this, key] { removeRow(key); });
    layout->addWidget(buildPlanHint(editor, row, index));

    addCategoryFields(editor, layout, row, index);
    auto* activity = new AppSelectField(QStringLiteral("Atividade"), editor);
    activity->setObjectName(rowName("activity", index));
    const ActivityCascade cascade(m_context.categories, m_context.procedures);
    QList<AppSelectOption> options;
    // Only a row that came from a plan item sold by its category may stay open on the category.
    if (row.pendingCategoryId)
        options.append({ pendingCategoryValue, QStringLiteral("A definir \u2014 agendar só pela categoria") });
    // The choices depend on the row's professional, on the activity it already has, and on its
    // category and subcategory. A change to one of these therefore has to go through refresh() to
    // bring the list up to date.
    const JsonList offered = cascade.filtered(
        cascade.proceduresFor(m_context.members, rowProfessionalUserId(row), row.procedureId), row.typeId, row.viaId);
    for (const QJsonObject& procedure : offered) {
        // A procedure without an id is left out, since the id is what chooseActivity needs to find
        // it again.
        if (const std::optional<QString> id = jsonIdAsString(procedure.value("id")))
            options.append({ *id, procedureLabel(procedure) });
    }
    activity->setOptions(options);
    activity->setPlaceholder(QStringLiteral("Selecione a atividade"));
    // A pending category takes precedence over an activity. The value is set before the signal is
    // connected, so filling in the field does not count as a choice and cannot start another
    // rebuild.
    activity->setValue(row.pendingCategoryId ? QVariant(pendingCategoryValue)
            : row.procedureId                ? QVariant(*row.procedureId)
                                             : QVariant());
    layout->addWidget(activity);
    connect(activity, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
        // Picking the open category entry writes nothing. Any other entry goes to chooseActivity,
        // which also clears the pending category, so that entry is gone after the rebuild.
        if (value.toString() != pendingCategoryValue)
            chooseActivity(key, value.toString());
    });

    addDurationFields(editor, layout, row);
    addAssignmentFields(editor, layout, row, index);

    QPushButton* confirm = makeTonalButton(QStringLiteral("Confirmar atividade"), editor);
    confirm->setIcon(appIcon(AppIconKind::check, appColors().sage800, 18));
    // A row without an activity cannot be confirmed. The state of the button is fixed at build
    // time and stays right because choosing an activity rebuilds the editor.
    confirm->setEnabled(row.procedureId.has_value());
    layout->addWidget(confirm, 0, Qt::AlignRight);
    connect(confirm, &QPushButton::clicked, this, [this, key] {
        if (AdditionalService* found = m_state.row(key)) {
            found->confirmed = true;
            refresh();
        }
    });
    return editor;
}

// The hint is built for each open row and merely hidden when it does not apply. That lets
// refreshPlanHints switch it on or off later without a rebuild that would disturb what is being
// typed.
QWidget* AdditionalServicesSection::buildPlanHint(QWidget* editor, const AdditionalService& row, int index)
{
    auto* hint = new QWidget(editor);
    hint->setObjectName(rowName("plan_hint", index));
    auto* layout = new QHBoxLayout(hint);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* icon = new QLabel(hint);
    icon->setPixmap(iconPixmap(u"lightbulb", appColors().inkMuted, 14));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    QLabel* text
        = additionalLabel(QStringLiteral("Se é uma sessão do plano, marque ela na aba Plano: entra aqui já vinculada."),
            QStringLiteral("caption"), hint);
    layout->addWidget(text, 1);
    QPushButton* open = makeTextButton(QStringLiteral("Abrir Plano"), hint);
    connect(open, &QPushButton::clicked, this, &AdditionalServicesSection::planTabRequested);
    layout->addWidget(open);
    hint->setVisible(showsPlanHint(row));
    return hint;
}

bool AdditionalServicesSection::showsPlanHint(const AdditionalService& row) const
{
    // A row already linked to a plan item needs no hint. The callback may be unset, so it is
    // tested before it is called.
    return !row.planItemId && m_context.hasPendingPlanSession && m_context.hasPendingPlanSession();
}

void AdditionalServicesSection::refreshPlanHints()
{
    for (int index = 0; index < m_state.additional.size(); ++index) {
        // Confirmed rows are tiles without a hint, so finding none is normal. Rows waiting for
        // deletion cannot be found by mistake, since refresh() has cleared their names.
        if (auto* hint = findChild<QWidget*>(rowName("plan_hint", index)))
            hint->setVisible(showsPlanHint(m_state.additional[index]));
    }
}

// A professional chosen for the row wins, even when that choice has no user id and the result is
// nullopt. Otherwise the appointment's professional is looked up by trimmed name; case counts
// here, unlike in chooseProfessional, and the first member with that name is taken.
std::optional<QString> AdditionalServicesSection::rowProfessionalUserId(const AdditionalService& row) const
{
    if (row.professionalOverridden)
        return row.professionalUserId;
    const QString main = m_context.mainProfessional ? m_context.mainProfessional().trimmed() : QString();
    for (const QJsonObject& member : m_context.members)
        if (!main.isEmpty() && readText(member, u"name").trimmed() == main)
            return jsonIdAsString(member.value("id"));
    return std::nullopt;
}

// Adds nothing when there are no categories. The subcategory field appears only if the chosen
// category has children, so picking a category needs the rebuild that filterActivities does.
void AdditionalServicesSection::addCategoryFields(
    QWidget* editor, QVBoxLayout* layout, const AdditionalService& row, int index)
{
    const ActivityCascade cascade(m_context.categories, m_context.procedures);
    if (cascade.categories().isEmpty())
        return;
    const int key = row.key;
    const auto optionsOf = [](const JsonList& records, const QString& all) {
        // The first entry stands for no filter. It carries a null QVariant, which the handlers
        // below turn into nullopt.
        QList<AppSelectOption> options { { QVariant(), all } };
        for (const QJsonObject& record : records)
            options.append({ jsonIdAsString(record.value("id")).value_or(QString()), readText(record, u"name") });
        return options;
    };
    auto* fields = new QHBoxLayout;
    layout->addLayout(fields);
    auto* category = new AppSelectField(QStringLiteral("Categoria"), editor);
    category->setObjectName(rowName("category", index));
    category->setOptions(optionsOf(cascade.categories(), QStringLiteral("Todas as categorias")));
    category->setValue(row.typeId ? QVariant(*row.typeId) : QVariant());
    fields->addWidget(category, 1);
    connect(category, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
        // A new category clears the subcategory, which belonged to the previous one and could
        // leave the list without a match.
        filterActivities(key, value.isNull() ? std::nullopt : std::optional(value.toString()), std::nullopt);
    });
    const JsonList children = cascade.subcategories(row.typeId);
    if (children.isEmpty())
        return;
    auto* subcategory = new AppSelectField(QStringLiteral("Subcategoria"), editor);
    subcategory->setObjectName(rowName("subcategory", index));
    subcategory->setOptions(optionsOf(children, QStringLiteral("Todas as subcategorias")));
    subcategory->setValue(row.viaId ? QVariant(*row.viaId) : QVariant());
    fields->addWidget(subcategory, 1);
    connect(subcategory, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
        // The category is read from the state at the moment of the change, so the row keeps its
        // current one while only the subcategory is replaced.
        const AdditionalService* row = m_state.row(key);
        filterActivities(
            key, row ? row->typeId : std::nullopt, value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
}

// Changes only which activities are offered. The activity already chosen for the row, its minutes
// and its supplies stay as they are.
void AdditionalServicesSection::filterActivities(
    int key, const std::optional<QString>& typeId, const std::optional<QString>& viaId)
{
    AdditionalService* row = m_state.row(key);
    if (!row)
        return;
    row->typeId = typeId;
    row->viaId = viaId;
    refresh();
}

// These fields write straight to the row and never call refresh(), since a rebuild would replace
// the field under the cursor. Whatever is typed is stored as text, valid or not; judging it is
// left to the validators.
void AdditionalServicesSection::addDurationFields(QWidget* editor, QVBoxLayout* layout, const AdditionalService& row)
{
    const int key = row.key;
    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    layout->addLayout(fields);

    QLineEdit* room = additionalMinutesEdit(row.durationText, editor);
    room->setObjectName(QStringLiteral("addsvc_minutes_%1").arg(key));
    auto* roomFrame = new AppFieldFrame(QStringLiteral("Duração em sala (min)"), room, editor);
    roomFrame->setHelperText(QStringLiteral("0 = sem acrescentar tempo ao atendimento"), 2);
    // Reads the field's text each time it runs. It holds a plain pointer to the field, and
    // refresh() takes the validator off before the row is deleted.
    roomFrame->setValidator([room] { return validateDurationText(room->text(), true); }, true);
    fields->addWidget(roomFrame, 1, Qt::AlignTop);
    // The step starts from the minutes worked out for the row, not from the text on screen.
    // setText does not emit textEdited, so the handler below stays silent and the edited flag and
    // the signal have to be set off here as well.
    addMinuteSteps(room, QStringLiteral("duração em sala desta atividade"), [this, key, room](int step) {
        if (AdditionalService* found = m_state.row(key)) {
            found->durationText = QString::number(steppedMinutes(additionalRoomMinutes(*found), step));
            found->durationEdited = true;
            room->setText(found->durationText);
            Q_EMIT durationsChanged();
        }
    });
    connect(room, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        if (AdditionalService* found = m_state.row(key)) {
            found->durationText = text;
            // Marks the minutes as the user's own, so that chooseActivity no longer replaces them
            // with those of a newly chosen activity.
            found->durationEdited = true;
            Q_EMIT durationsChanged();
        }
    });

    QLineEdit* professional = additionalMinutesEdit(row.professionalDurationText, editor);
    professional->setObjectName(QStringLiteral("addsvc_prof_minutes_%1").arg(key));
    // Letters and minus signs cannot be typed here, whereas the room field accepts them and shows
    // a message. Empty text can still be entered and means the same time as in the room.
    professional->setValidator(new QIntValidator(0, 1440, professional));
    professional->setPlaceholderText(QStringLiteral("Vazio = igual à sala"));
    fields->addWidget(
        new AppFieldFrame(QStringLiteral("Duração c/ profissional (min)"), professional, editor), 1, Qt::AlignTop);
    addMinuteSteps(
        professional, QStringLiteral("duração c/ profissional desta atividade"), [this, key, professional](int step) {
            if (AdditionalService* found = m_state.row(key)) {
                // The field may be empty, so the starting point comes from
                // additionalProfessionalStepBase rather than from the text. No durationsChanged
                // follows: of the two fields, only the room minutes announce their edits.
                found->professionalDurationText
                    = QString::number(steppedMinutes(additionalProfessionalStepBase(*found), step));
                found->professionalDurationEdited = true;
                professional->setText(found->professionalDurationText);
            }
        });
    connect(professional, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        if (AdditionalService* found = m_state.row(key)) {
            found->professionalDurationText = text;
            found->professionalDurationEdited = true;
        }
    });
}

void AdditionalServicesSection::addAssignmentFields(
    QWidget* editor, QVBoxLayout* layout, const AdditionalService& row, int index)
{
    const int key = row.key;
    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    layout->addLayout(fields);

    const QString effective = additionalProfessionalName(row, m_context.mainProfessional()).trimmed();
    QStringList names;
    for (const QJsonObject& member : m_context.members) {
        // A missing flag counts as having an agenda; only an explicit false leaves the member out.
        if (member.value("has_agenda").toBool(true))
            names.append(readText(member, u"name").trimmed());
    }
    // The current professional is added even without an agenda, so that the select has an entry
    // for its value. With A and B listed and C in effect the names become A, B, C; with B in
    // effect the second B is removed again below.
    if (!effective.isEmpty())
        names.append(effective);
    names.removeAll(QString());
    names.removeDuplicates();
    QList<AppSelectOption> professionals;
    for (const QString& name : names)
        professionals.append({ name, professionalDisplayName(m_context.members, name), {},
            avatarUrlForMemberName(m_context.members, name).value_or(QString()), true });
    // Sorted by the label shown, ignoring case, while the value stays the member's name. Entries
    // with equal labels keep the order of the member list.
    std::stable_sort(professionals.begin(), professionals.end(),
        [](const AppSelectOption& a, const AppSelectOption& b) { return a.label.toLower() < b.label.toLower(); });
    auto* professional = new AppSelectField(QStringLiteral("Profissional"), editor);
    professional->setObjectName(rowName("prof", index));
    professional->setOptions(professionals);
    professional->setPlaceholder(QStringLiteral("Mesmo do agendamento"));
    // With no professional in effect the value is null and the placeholder shows. It is set before
    // connecting, so it does not mark the row as overridden.
    professional->setValue(effective.isEmpty() ? QVariant() : QVariant(effective));
    fields->addWidget(professional, 1);
    connect(professional, &AppSelectField::valueChanged, this,
        [this, key](const QVariant& value) { chooseProfessional(key, value.toString()); });

    const std::optional<QString> effectiveRoom = additionalRoom(row, m_context.mainRoom());
    QList<AppSelectOption> rooms { { QVariant(), QStringLiteral("Sem sala") } };
    for (const QString& name : m_context.rooms) {
        AppSelectOption option { name, name };
        option.color = m_context.roomColors.value(name);
        rooms.append(option);
    }
    // A room that is in effect but absent from the list gets an entry of its own, without a
    // colour, so the select can still show it.
    if (effectiveRoom && !m_context.rooms.contains(*effectiveRoom))
        rooms.append({ *effectiveRoom, *effectiveRoom });
    auto* room = new AppSelectField(QStringLiteral("Sala"), editor);
    room->setObjectName(rowName("room", index));
    room->setOptions(rooms);
    room->setValue(effectiveRoom ? QVariant(*effectiveRoom) : QVariant());
    fields->addWidget(room, 1);
    connect(room, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
        if (AdditionalService* found = m_state.row(key)) {
            // Set for "Sem sala" too: an empty room together with this flag is a deliberate
            // choice, and chooseProfessional then leaves the room alone.
            found->roomOverridden = true;
            found->room = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
            refresh();
        }
    });
}

// Builds the closed form of a confirmed row. It only displays the state; to change anything the
// row goes back to the editor through the edit button.
QWidget* AdditionalServicesSection::buildTile(const AdditionalService& row, int index)
{
    const QColor green = appColors().success;
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("addsvc_%1_ok").arg(row.key));
    tile->setAttribute(Qt::WA_StyledBackground);
    // The rule selects the tile by its object name, so the name has to be set first and the border
    // does not spread to the labels inside. Colour numbers 2 to 4 each fill two places. The alpha
    // values count to 255: 15 is about 6 percent, 89 about 35.
    tile->setStyleSheet(QStringLiteral("#%1 { background: rgba(%2, %3, %4, 15); border: 1px solid rgba(%2, %3, %4, "
                                       "89); border-radius: 8px; }")
                            .arg(tile->objectName())
                            .arg(green.red())
                            .arg(green.green())
                            .arg(green.blue()));
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(12, 6, 4, 6);
    auto* check = new QLabel(tile);
    check->setPixmap(iconPixmap(u"check_circle", green, 20));
    layout->addWidget(check);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    layout->addLayout(texts, 1);
    texts->addWidget(additionalLabel(additionalTitle(row, index), QStringLiteral("subtitle"), tile));
    texts->addWidget(additionalLabel(
        additionalServiceSubtitle(row, m_context.mainProfessional(), m_context.mainRoom(), m_context.members),
        QStringLiteral("caption"), tile));
    const int key = row.key;
    auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar"), tile, 18, 32);
    layout->addWidget(edit);
    connect(edit, &AppIconButton::clicked, this, [this, key] {
        if (AdditionalService* found = m_state.row(key)) {
            // Only the flag changes, so the editor built by refresh() opens with all the values
            // the row had.
            found->confirmed = false;
            refresh();
        }
    });
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover"), tile, 18, 32);
    remove->setIconName(QStringLiteral("remove_circle"));
    layout->addWidget(remove);
    new DoubleClickAsOnePress(remove);
    connect(remove, &AppIconButton::clicked, this, [this, key] { removeRow(key); });
    return tile;
}

// Moves the row to another activity and brings along what depends on it: label, minutes, plan link
// and supplies. What the user typed into the minute fields is kept. Nothing is touched unless both
// the row and the procedure are found.
void AdditionalServicesSection::chooseActivity(int key, const QString& procedureId)
{
    AdditionalService* row = m_state.row(key);
    const std::optional<QJsonObject> procedure = additionalProcedure(m_context.procedures, procedureId);
    if (!row || !procedure)
        return;
    // Has to be compared before the next line overwrites the old id. Choosing the same activity
    // again keeps the plan link.
    const bool same = row->procedureId == procedureId;
    row->procedureId = procedureId;
    row->label = procedureLabel(*procedure);
    row->pendingCategoryId.reset();
    const qint64 declared = readInt(*procedure, u"duration_minutes");
    // A declared 45 gives 45 minutes; a declared 0 falls back to the default from the context.
    row->procedureMinutes = declared >= 1 ? int(declared) : m_context.defaultMinutes;
    if (!same) {
        // Another activity is not the plan session the row was linked to.
        row->planId.reset();
        row->planItemId.reset();
    }
    if (!row->durationEdited) {
        // Minutes the previous activity put here were not the user's: the new activity's own replace them.
        row->durationText.clear();
        // The function receives the whole row, so the old text is emptied and procedureMinutes set
        // before the call.
        row->durationText = QString::number(additionalRoomMinutes(*row));
    }
    if (!row->professionalDurationEdited) {
        const qint64 companion = readInt(*procedure, u"companion_duration_minutes");
        // Without a companion time of at least one minute the field stays empty, which its
        // placeholder explains as equal to the room time.
        row->professionalDurationText = companion >= 1 ? QString::number(companion) : QString();
    }
    // Supplies read for "7" are dropped when "9" is chosen, including the user's changes to them;
    // choosing "7" again keeps them. A row that has not loaded any yet also counts as stale.
    const bool suppliesStale = row->compositionProcedureId != procedureId;
    if (suppliesStale) {
        row->composition.reset();
        row->compositionProcedureId.reset();
    }
    refresh();
    // Sent last, when the row is complete and its old supplies are gone, so a listener that calls
    // the loader's loadRows finds a row that needs loading.
    if (suppliesStale)
        Q_EMIT rowActivityChanged();
}

void AdditionalServicesSection::chooseProfessional(int key, const QString& name)
{
    AdditionalService* row = m_state.row(key);
    if (!row)
        return;
    const QString wanted = name.trimmed().toLower();
    // Matches the member's name or display name, trimmed and without regard to case. An empty
    // display name is skipped, so that it cannot match an empty choice.
    const auto member
        = std::find_if(m_context.members.begin(), m_context.members.end(), [&wanted](const QJsonObject& m) {
              const QString display = readText(m, u"display_name").trimmed().toLower();
              return readText(m, u"name").trimmed().toLower() == wanted || (!display.isEmpty() && display == wanted);
          });
    row->professionalOverridden = true;
    // A name that belongs to no member is kept as given, with no user id.
    row->professionalName = member != m_context.members.end() ? readText(*member, u"name") : name;
    row->professionalUserId = member != m_context.members.end() ? jsonIdAsString(member->value("id")) : std::nullopt;
    if (!row->roomOverridden) {
        // The professional's usual room, unless the row already has one of its own.
        const std::optional<QString> usual
            = m_context.usualRoom ? m_context.usualRoom(row->professionalName, row->professionalUserId) : std::nullopt;
        // With main room A and usual room B the row gets B as its own room. If the usual room is A
        // too, the row is not marked and goes on without a room of its own.
        if (usual && usual != m_context.mainRoom()) {
            row->roomOverridden = true;
            row->room = usual;
        }
    }
    // The rebuild also renews the activity list, which depends on the professional's user id.
    refresh();
}

// The remaining rows keep their keys, while refresh() renumbers their titles and position-based
// names to close the gap.
void AdditionalServicesSection::removeRow(int key)
{
    m_state.removeRow(key);
    refresh();
}

} // namespace oravela

#include "moc_additional_services_section.cpp"
