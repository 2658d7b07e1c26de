/*
 * Builds the form that creates or edits an access profile and turns it into the JSON object to
 * save. The constructor copies the stored dashboard layout into members, then adds the name, the
 * permissions and, if the catalog has cards, the default panel. Permissions are edited in a tree
 * or in flat lists, depending on the catalog. On save, submit() asks result() to check and collect
 * everything and passes it with the stored permissions to the save function given by the caller.
 */
#include "features/access/widgets/access_profile_form_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/notices/app_notice.h"
#include "features/access/models/access_profile_rules.h"
#include "features/access/models/permission_editor_state.h"
#include "features/access/widgets/permission_section.h"
#include "features/access/widgets/permission_tree_editor.h"
#include "features/access/widgets/profile_group_lists.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A value that is not an array gives an empty list. An entry that cannot be read as an id becomes
// an empty string, so the result has as many entries as the array.
QStringList profileFormTexts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(jsonIdAsString(entry).value_or(QString()));
    return texts;
}

// Takes the context widget because the size is needed for the base class, before the dialog itself
// exists.
AppFormDialog::Sizing profileFormSizing(QWidget* context)
{
    return { .requestedWidth = AppBreakpoints::isWide(context) ? 1040 : 480,
        .heightFraction = 0.9,
        .twoColumnsWhenWide = true };
}

} // namespace

// The base class is initialized first, so inputs.profile is tested for the title before it is
// moved into m_profile.
AccessProfileFormDialog::AccessProfileFormDialog(QWidget* context, AccessProfileFormInputs inputs)
    : AppFormDialog(context, inputs.profile ? QStringLiteral("Editar perfil") : QStringLiteral("Novo perfil de acesso"),
        profileFormSizing(context))
    , m_catalog(std::move(inputs.catalog))
    , m_profile(std::move(inputs.profile))
    , m_save(std::move(inputs.save))
{
    setObjectName(QStringLiteral("accessProfileFormDialog"));
    const QJsonObject profile = m_profile.value_or(QJsonObject());
    const QJsonValue layout = profile.value(u"dashboard_layout");
    // Only an object means that the profile has a panel of its own; a null or missing layout
    // leaves the switch off and no card hidden.
    if (layout.isObject()) {
        m_hasDefaultPanel = true;
        m_panelHidden = profileFormTexts(layout.toObject().value(u"hidden"));
        // The order cannot be edited here. It is kept as received so that result() can send it
        // back and a save does not lose it.
        m_panelOrder = layout.toObject().value(u"order");
    }
    addNameAndUnits();
    addPermissions();
    // Without cards the section is left out, but the layout read above stays in the members, so
    // saving still sends it back.
    if (!m_catalog.dashboardCards.isEmpty())
        addDefaultPanel();

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Criar"));
    m_saveButton->setObjectName(QStringLiteral("profileSave"));
    connect(m_saveButton, &QPushButton::clicked, this, &AccessProfileFormDialog::submit);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton,
        isEditing() ? QStringLiteral("Erro ao atualizar perfil") : QStringLiteral("Erro ao criar perfil"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // What is typed while the save travels would be dropped when the dialog closes.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // The zero timer waits until the event loop runs again before it sets the focus. Having m_name
    // as its context drops the call if the field is destroyed first.
    if (!isEditing() && !AppBreakpoints::isCompact(context))
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

AccessProfileFormDialog::~AccessProfileFormDialog() = default;

void AccessProfileFormDialog::addNameAndUnits()
{
    const QJsonObject profile = m_profile.value_or(QJsonObject());
    m_name = new QLineEdit(readText(profile, u"name"));
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Recepcionista, Financeiro"));
    auto* name = new AppFieldFrame(QStringLiteral("Nome do perfil"), m_name);
    // Runs when result() validates the fields. A name made only of spaces counts as blank, in line
    // with the trimmed name that is sent.
    name->setValidator([edit = m_name]() -> std::optional<QString> {
        if (edit->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome do perfil.");
        return std::nullopt;
    });
    auto* units = new AppSwitchRow(QStringLiteral("Acesso a todas as clínicas"),
        QStringLiteral("Membros com este perfil enxergam todas as unidades por padrão."), nullptr);
    m_allUnits = units->toggle();
    m_allUnits->setObjectName(QStringLiteral("profileAllUnits"));
    // A new profile has no "all_units" value, which reads as false, so access to all units must be
    // switched on deliberately.
    m_allUnits->setChecked(profile.value(u"all_units").toBool());
    fields()->addFieldRow({ name, units });
}

// Creates just one of the two permission editors. The later methods test m_editor to learn which
// one is in use, so a change to this choice must be carried through storedPermissions() and
// result().
void AccessProfileFormDialog::addPermissions()
{
    const bool tree = !m_catalog.tree.isEmpty();
    auto* heading = new QLabel(QStringLiteral("Permissões"));
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    fields()->addFullWidthField(heading);
    auto* note = new QLabel(tree
            ? QStringLiteral("Marque o que este perfil pode ver, inserir, editar ou excluir em cada área.")
            : QStringLiteral("Defina o que membros com este perfil podem fazer no sistema."));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    fields()->addFullWidthField(note);
    const QJsonObject profile = m_profile.value_or(QJsonObject());
    const QStringList permissions = profileFormTexts(profile.value(u"permissions"));
    if (tree) {
        PermissionTreeEditorInputs inputs;
        inputs.catalog = m_catalog;
        inputs.permissions = permissions;
        inputs.permissionsMeta = profile.value(u"permissions_meta").toObject();
        inputs.showOwnWindow = true;
        m_editor = new PermissionTreeEditor(std::move(inputs), fields());
        fields()->addFullWidthField(m_editor);
    } else {
        // The flat lists receive no limits from "permissions_meta"; result() takes those from the
        // stored profile instead.
        m_groups = new ProfileGroupLists(m_catalog, permissions, fields());
        fields()->addFullWidthField(m_groups);
    }
}

// Edits m_hasDefaultPanel and m_panelHidden directly as the user clicks, so result() reads those
// members and not the widgets.
void AccessProfileFormDialog::addDefaultPanel()
{
    auto* section = new PermissionSection(QStringLiteral("Painel inicial padrão"), m_hasDefaultPanel);
    section->setObjectName(QStringLiteral("profile-default-panel"));
    QLabel* summary = section->summary();
    summary->setObjectName(QStringLiteral("defaultPanelSummary"));
    auto* toggle = new AppSwitchRow(QStringLiteral("Definir os cards que este perfil vê ao entrar"),
        QStringLiteral("Vale para quem nunca mexeu no próprio painel. Cada pessoa ainda pode personalizar o seu, e o "
                       "que o perfil não pode ver continua bloqueado."),
        section);
    toggle->toggle()->setObjectName(QStringLiteral("defaultPanelSwitch"));
    toggle->toggle()->setChecked(m_hasDefaultPanel);
    section->rows()->setContentsMargins(28, 4, 0, 0);
    section->rows()->addWidget(toggle);
    auto* cards = new QWidget(section);
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    const bool paired = AppBreakpoints::isWide(this);
    QList<QCheckBox*> boxes;
    for (qsizetype i = 0; i < m_catalog.dashboardCards.size(); ++i) {
        const LabelledKey& card = m_catalog.dashboardCards.at(i);
        auto* box = new QCheckBox(card.label.isEmpty() ? card.key : card.label, cards);
        box->setObjectName(QStringLiteral("defaultPanelCard"));
        // The click handler reads the card's key from this property, since the visible text may be
        // a label.
        box->setProperty("cardId", card.key);
        // The members list hidden cards, so a box is checked when its key is absent. A card the
        // stored layout does not mention therefore starts as visible.
        box->setChecked(!m_panelHidden.contains(card.key));
        // Example: the box with index 3 goes to row 1, column 1 on a wide window and to row 3,
        // column 0 on a narrow one.
        grid->addWidget(box, int(paired ? i / 2 : i), int(paired ? i % 2 : 0));
        boxes.append(box);
    }
    section->rows()->addWidget(cards);
    // Captures by value because copies of this function live on in the signal handlers after this
    // method has returned.
    const auto refresh = [this, summary, cards] {
        cards->setVisible(m_hasDefaultPanel);
        if (!m_hasDefaultPanel) {
            summary->setText(QStringLiteral("Igual ao do sistema. Ligue para escolher os cards deste perfil."));
            return;
        }
        const QStringList ids = m_catalog.dashboardCardIds();
        // Counts over the catalog's cards, so a hidden key that the catalog does not have leaves
        // the figure alone. With 8 cards and 2 of them hidden the text says 6 of 8.
        const auto visible
            = std::count_if(ids.begin(), ids.end(), [this](const QString& id) { return !m_panelHidden.contains(id); });
        summary->setText(QString::number(visible) + QStringLiteral(" de ") + QString::number(ids.size())
            + QStringLiteral(" cards aparecem ao abrir o sistema"));
    };
    for (QCheckBox* box : std::as_const(boxes)) {
        connect(box, &QCheckBox::clicked, this, [this, box, refresh](bool shown) {
            // Adding only an absent key and removing all its occurrences keeps repeated clicks
            // from piling up duplicates, and clears any that were stored.
            const QString id = box->property("cardId").toString();
            if (shown)
                m_panelHidden.removeAll(id);
            else if (!m_panelHidden.contains(id))
                m_panelHidden.append(id);
            refresh();
        });
    }
    connect(toggle->toggle(), &AppSwitch::clicked, this, [this, refresh](bool on) {
        // Switching off leaves m_panelHidden untouched, so switching on again before saving brings
        // the same choice back.
        m_hasDefaultPanel = on;
        refresh();
    });
    // Sets the first summary text and hides the cards if the switch starts off.
    refresh();
    fields()->addFullWidthField(section);
}

// Passes the stored permissions through the same normalization as the edited ones, so that the two
// lists in a submission can be compared. The tree is left empty when the flat lists are in use.
QStringList AccessProfileFormDialog::storedPermissions() const
{
    const QJsonObject profile = m_profile.value_or(QJsonObject());
    const QStringList stored = profileFormTexts(profile.value(u"permissions"));
    PermissionTreeEditorState reading(
        m_editor ? m_catalog.tree : QList<PermissionGroup>(), m_catalog.dashboardCardIds(), m_catalog.grantable);
    reading.load(stored, profile.value(u"permissions_meta").toObject());
    return reading.normalizedPermissions();
}

// Returns the object to send, or nothing once a check fails and the user has been told. Each check
// ends the method, so at most one problem is reported at a time.
std::optional<QJsonObject> AccessProfileFormDialog::result()
{
    // The name first: a blank one is refused before the permissions are looked at.
    if (!validateAndScrollToFirstError(fields()))
        return std::nullopt;
    if (m_editor && !m_editor->validate())
        return std::nullopt;
    // Both editors expose the same state type, so the checks below serve the tree and the flat
    // lists alike.
    const PermissionTreeEditorState& state = m_editor ? m_editor->state() : m_groups->state();
    const QStringList permissions = state.normalizedPermissions();
    if (permissions.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Selecione ao menos uma permissão."));
        return std::nullopt;
    }
    if (dashboardCardMissing(state)) {
        AppNotice::info(this, QStringLiteral("Selecione ao menos um card do dashboard."));
        return std::nullopt;
    }
    // The flat lists edit no limits: the stored ones go back as they were, so a rename keeps them.
    const QJsonObject meta = m_editor ? m_editor->normalizedMeta()
                                      : m_profile.value_or(QJsonObject()).value(u"permissions_meta").toObject();
    // The layout is always sent: an explicit null when the panel is switched off, otherwise an
    // object with order and hidden cards.
    QJsonValue layout(QJsonValue::Null);
    if (m_hasDefaultPanel) {
        // A stored order that is not an array is sent as null.
        layout = QJsonObject { { "order", m_panelOrder.isArray() ? m_panelOrder : QJsonValue(QJsonValue::Null) },
            { "hidden", QJsonArray::fromStringList(m_panelHidden) } };
    }
    return QJsonObject { { "name", m_name->text().trimmed() },
        { "permissions", QJsonArray::fromStringList(permissions) }, { "permissions_meta", meta },
        { "all_units", m_allUnits->isChecked() }, { "dashboard_layout", layout } };
}

void AccessProfileFormDialog::submit()
{
    const std::optional<QJsonObject> sent = result();
    if (!sent)
        return;
    // Pairs the new values with the permissions as they were stored, so the save function gets
    // both without reading the form.
    AccessProfileSubmission submission { *sent, storedPermissions() };
    // A QPointer turns null if the dialog is destroyed, so the save function can tell whether the
    // form still exists. The callback holds copies only and does not depend on the dialog's
    // members.
    QPointer<QWidget> form(this);
    m_saveAction->run([save = m_save, submission, form] { return save(submission, form); });
}

std::shared_ptr<const bool> AccessProfileFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// The inputs are taken by value because a coroutine can outlive the caller's arguments.
QCoro::Task<FormDialogEnd> showAccessProfileFormDialog(QWidget* context, AccessProfileFormInputs inputs)
{
    auto* dialog = new AccessProfileFormDialog(context, std::move(inputs));
    // The shared flag is fetched before the dialog runs; after the wait the dialog may be gone,
    // and it is not touched again here.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, AccessProfileFormDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_access_profile_form_dialog.cpp"
