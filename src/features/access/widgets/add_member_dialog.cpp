/*
 * Runs a two-step form in which m_step and m_mode decide what is visible, and showStep turns them
 * into titles, button text and shown fields. lookUp takes the form from the e-mail to the details,
 * and backToEmail returns it without clearing what was filled in. Choosing an access option seeds
 * the permissions, which the tree editor then changes through callbacks. submit checks the fields,
 * builds one map with result and hands it to SaveAction. setBusy covers only the lookup, while
 * SaveAction does its own locking during the save.
 */
#include "features/access/widgets/add_member_dialog.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/utils/secure_password.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/lookup_fill.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/access_profile_rules.h"
#include "features/access/widgets/permission_tree_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace oravela {

namespace {

// Given by the access field's validator, so it stops the submission. refreshAccessHelp shows a
// similar text under the field as soon as such a profile is chosen.
const QString assignmentRefusal = QStringLiteral(
    "Este perfil dá permissões que você não tem, então você não pode entregá-lo. Escolha outro ou peça a um "
    "administrador da clínica.");

// The option values stay the plain strings the rest of the dialog tests: "admin", or "profile:"
// followed by an id. They are only wrapped in QVariant, so chooseAccess can read them back with
// toString.
QList<AppSelectOption> memberAccessSelectOptions(const JsonList& profiles)
{
    QList<std::pair<QVariant, QString>> entries;
    for (const auto& [value, label] : memberAccessOptions(profiles))
        entries.append({ value, label });
    return labeledValueOptions(entries);
}

QLabel* addMemberHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    return heading;
}

} // namespace

// m_catalog is parsed from m_inputs, so m_inputs has to stay declared before it in the class:
// members are initialised in declaration order, whatever order this list has.
AddMemberDialog::AddMemberDialog(QWidget* context, AddMemberInputs inputs)
    : AppFormDialog(context, QStringLiteral("Adicionar membro"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_inputs(std::move(inputs))
    , m_catalog(PermissionCatalog::fromJson(m_inputs.permissionsCatalog))
    , m_fill(new LookupFill(this))
{
    setObjectName(QStringLiteral("addMemberDialog"));
    buildEmailStep();
    buildDetails();
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = makeFilledButton(QStringLiteral("Continuar"));
    m_submit->setObjectName(QStringLiteral("addMemberSubmit"));
    connect(m_submit, &QPushButton::clicked, this, &AddMemberDialog::submit);
    setActions({ m_cancel, m_submit });
    m_submitBusy = new BusyButtonIcon(m_submit, currentAccent().onSecondary, BusyButtonIcon::Place::label);
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao adicionar membro"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // Needs m_details to exist, so buildDetails has to run before this line. Locking the whole
    // details widget also covers the action that leads back to the e-mail.
    m_saveAction->lockWhileSaving({ m_cancel, m_details });
    // The first call has to wait until both steps and the submit button are built, since showStep
    // uses all of them without null checks.
    showStep();
    // The focus request waits for the event loop, after the constructor has returned. With the
    // field as the timer's context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_email, [email = m_email] { email->setFocus(Qt::OtherFocusReason); });
}

AddMemberDialog::~AddMemberDialog() = default;

void AddMemberDialog::buildEmailStep()
{
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("memberEmail"));
    m_email->setPlaceholderText(QStringLiteral("Digite o e-mail para continuar"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    m_emailFrame = new AppFieldFrame(QStringLiteral("E-mail"), m_email);
    // Passes on the details step, where this frame is hidden and the address has already been
    // looked up. A hidden field must not hold up a form in which the user cannot see its error.
    m_emailFrame->setValidator([this]() -> std::optional<QString> {
        if (m_step != Step::email || isValidMemberEmail(m_email->text()))
            return std::nullopt;
        return QStringLiteral("Informe um e-mail válido.");
    });
    // Enter in the field starts the same lookup as the button. The step test keeps a key press
    // from looking up again once the details are showing.
    connect(m_email, &QLineEdit::returnPressed, this, [this] {
        if (m_step == Step::email && !m_busy)
            lookUp();
    });
    fields()->addFullWidthField(m_emailFrame);
}

// Builds the second step top to bottom. The build methods called near the end append to the layout
// of m_details, so their call order is the order on screen: sensitive-access warning, units
// switch, unit list, permissions. The name, password and access fields are the exception, as
// layOutFieldPairs places them in the m_pairs grid.
void AddMemberDialog::buildDetails()
{
    m_details = new QWidget;
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_shownEmail = new QLineEdit(m_details);
    m_shownEmail->setObjectName(QStringLiteral("memberShownEmail"));
    m_shownEmail->setReadOnly(true);
    QAction* change = m_shownEmail->addAction(themedIcon(u"edit", appColors().inkSoft), QLineEdit::TrailingPosition);
    change->setObjectName(QStringLiteral("changeEmail"));
    change->setToolTip(QStringLiteral("Alterar e-mail"));
    connect(change, &QAction::triggered, this, &AddMemberDialog::backToEmail);
    // The window behind the dialog says how wide the dialog gets.
    m_paired = AppBreakpoints::isWide(parentWidget() ? parentWidget() : this);
    auto* emailRow = new QGridLayout;
    emailRow->setContentsMargins(0, 0, 0, 0);
    emailRow->setHorizontalSpacing(16);
    emailRow->addWidget(new AppFieldFrame(QStringLiteral("E-mail"), m_shownEmail, m_details), 0, 0);
    // m_paired is measured once, while the dialog is being built, so resizing the window later
    // does not switch between one and two columns. Without a parent widget the dialog itself is
    // measured.
    if (m_paired) {
        // An empty cell in the second column keeps the e-mail as wide as the fields paired below it.
        emailRow->addWidget(new QWidget(m_details), 0, 1);
        emailRow->setColumnStretch(0, 1);
        emailRow->setColumnStretch(1, 1);
    }
    column->addLayout(emailRow);
    m_note = new QLabel(m_details);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setObjectName(QStringLiteral("memberNote"));
    m_note->setWordWrap(true);
    m_note->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_note);
    m_name = new QLineEdit(m_details);
    m_name->setObjectName(QStringLiteral("memberName"));
    auto* name = new AppFieldFrame(QStringLiteral("Nome"), m_name, m_details);
    // Spaces alone do not count as a name, in line with result, which sends the trimmed text.
    name->setValidator([this]() -> std::optional<QString> {
        if (m_step == Step::email || !m_name->text().trimmed().isEmpty())
            return std::nullopt;
        return QStringLiteral("Informe o nome.");
    });
    m_nameFrame = name;
    m_pairs = new QGridLayout;
    m_pairs->setContentsMargins(0, 0, 0, 0);
    m_pairs->setHorizontalSpacing(16);
    m_pairs->setVerticalSpacing(12);
    if (m_paired) {
        m_pairs->setColumnStretch(0, 1);
        m_pairs->setColumnStretch(1, 1);
    }
    column->addLayout(m_pairs);
    buildPassword();
    buildAccess();
    buildUnits();
    buildPermissions();
    // Must follow buildPassword and buildAccess, which create two of the three widgets it places.
    // The mode is still none here, so all three get a cell until showStep lays them out again.
    layOutFieldPairs();
    fields()->addFullWidthField(m_details);
}

// Starts with a generated password already in the field. The field itself must exist before
// newPassword is called, because that method writes into it.
void AddMemberDialog::buildPassword()
{
    m_password = new QLineEdit(m_details);
    newPassword();
    m_password->setObjectName(QStringLiteral("memberPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Trailing actions go right to left: the eye last.
    QAction* reveal
        = m_password->addAction(themedIcon(u"visibility", appColors().inkSoft), QLineEdit::TrailingPosition);
    reveal->setObjectName(QStringLiteral("revealPassword"));
    reveal->setToolTip(QStringLiteral("Mostrar senha"));
    QAction* regenerate
        = m_password->addAction(themedIcon(u"refresh", appColors().inkSoft), QLineEdit::TrailingPosition);
    regenerate->setObjectName(QStringLiteral("regeneratePassword"));
    regenerate->setToolTip(QStringLiteral("Gerar nova senha"));
    connect(regenerate, &QAction::triggered, this, &AddMemberDialog::newPassword);
    connect(reveal, &QAction::triggered, this, [this, reveal] {
        // `hidden` holds the state before the click, so the icon and tooltip set below describe
        // the next click. A masked password gives true: the text becomes readable and the tooltip
        // turns to "Ocultar senha".
        const bool hidden = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setIcon(themedIcon(hidden ? u"visibility_off" : u"visibility", appColors().inkSoft));
        reveal->setToolTip(hidden ? QStringLiteral("Ocultar senha") : QStringLiteral("Mostrar senha"));
    });
    auto* frame = new AppFieldFrame(QStringLiteral("Senha"), m_password, m_details);
    frame->setHelperText(QStringLiteral("Senha gerada automaticamente — você pode alterá-la"), 2);
    // Applies only when an account is being created, since an invited person gets no password
    // here. The trimmed length counts because result sends the trimmed text: "abc1234 " has eight
    // characters but only seven remain, so it is refused.
    frame->setValidator([this]() -> std::optional<QString> {
        if (m_mode != Mode::create || m_password->text().trimmed().size() >= 8)
            return std::nullopt;
        return QStringLiteral("A senha deve ter ao menos 8 caracteres.");
    });
    m_passwordFrame = frame;
}

// Judges the current m_option against the profiles now held in m_inputs and the role of the
// signed-in user. Both the validator and the help text ask here, so m_option has to be updated
// before either is refreshed.
bool AddMemberDialog::mayAssign() const
{
    return canAssignAccessOption(m_option, m_inputs.profiles, isAdminRole(readProvider(authProvider).user()));
}

void AddMemberDialog::buildAccess()
{
    m_access = new AppSelectField(QStringLiteral("Perfil"), m_details);
    m_access->setObjectName(QStringLiteral("memberAccess"));
    m_access->setPlaceholder(QStringLiteral("Escolha o perfil de acesso"));
    m_access->setOptions(memberAccessSelectOptions(m_inputs.profiles));
    const bool mayManage = canTenantAction(
        readProvider(authProvider).user(), QStringLiteral("access.profiles"), QStringLiteral("create"));
    m_access->setManage(
        AppSelectManage { [this] { manageProfiles(); }, mayManage, QStringLiteral("Gerenciar perfis de acesso") });
    // The order matters: an empty option is answered with the request to choose one, and only a
    // real choice is tested with mayAssign.
    m_access->setValidator([this](const QVariant&) -> std::optional<QString> {
        if (m_step == Step::email)
            return std::nullopt;
        if (m_option.isEmpty())
            return QStringLiteral("Escolha o perfil de acesso deste membro.");
        if (!mayAssign())
            return assignmentRefusal;
        return std::nullopt;
    });
    connect(m_access, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { chooseAccess(value.toString()); });
    // The stylesheet selector uses the object name, so the name and the selector must change
    // together. It also keeps the background and radius from spreading to the icon and label
    // inside the frame.
    auto* warning = new QFrame(m_details);
    warning->setObjectName(QStringLiteral("sensitiveSeedWarning"));
    const AppColorsExt& colors = appColors();
    warning->setStyleSheet(QStringLiteral("QFrame#sensitiveSeedWarning { background: %1; border-radius: 8px; }")
                               .arg(colors.gold50.name()));
    auto* row = new QHBoxLayout(warning);
    auto* icon = new QLabel(warning);
    icon->setObjectName(QStringLiteral("sensitiveSeedIcon"));
    icon->setPixmap(iconPixmap(u"privacy_tip", colors.gold700, 20, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_warning = new QLabel(warning);
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: %1;").arg(colors.gold700.name()));
    row->addWidget(m_warning, 1);
    m_details->layout()->addWidget(warning);
    // Comes last because it writes to m_warning and hides its frame. With nothing chosen yet there
    // is no warning, so the block starts hidden.
    refreshAccessHelp();
}

void AddMemberDialog::buildUnits()
{
    auto* units = new AppSwitchRow(QStringLiteral("Acesso a todas as clínicas"),
        QStringLiteral("Desative para restringir a clínicas específicas."), m_details);
    m_allUnitsSwitch = units->toggle();
    m_allUnitsSwitch->setObjectName(QStringLiteral("memberAllUnits"));
    m_allUnitsSwitch->setChecked(true);
    // Switching to all clinics forgets the individual choices. Switching back therefore shows
    // every box unchecked, and submit then asks for at least one.
    connect(m_allUnitsSwitch, &AppSwitch::clicked, this, [this](bool on) {
        m_allUnits = on;
        if (on)
            m_unitIds.clear();
        refreshUnits();
    });
    m_details->layout()->addWidget(units);
    m_unitBox = new QWidget(m_details);
    m_unitRows = new QVBoxLayout(m_unitBox);
    m_unitRows->setContentsMargins(0, 0, 0, 0);
    m_unitRows->addWidget(addMemberHeading(QStringLiteral("Clínicas permitidas"), m_unitBox));
    if (m_inputs.units.isEmpty())
        m_unitRows->addWidget(new QLabel(QStringLiteral("Nenhuma clínica cadastrada."), m_unitBox));
    for (const QJsonObject& unit : std::as_const(m_inputs.units)) {
        const QString id = jsonIdAsString(unit.value(u"id")).value_or(QString());
        auto* box = new QCheckBox(plainButtonText(readText(unit, u"name", QStringLiteral("Clínica"))), m_unitBox);
        box->setObjectName(QStringLiteral("memberUnit"));
        // refreshUnits finds the id through this property, so it has to be the same string the
        // click handler adds to m_unitIds.
        box->setProperty("unitId", id);
        // Listens to clicked, which setChecked does not emit. refreshUnits can therefore set the
        // boxes from m_unitIds without this handler changing the list in return.
        connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
            if (on && !m_unitIds.contains(id))
                m_unitIds.append(id);
            else if (!on)
                m_unitIds.removeAll(id);
        });
        m_unitRows->addWidget(box);
    }
    m_details->layout()->addWidget(m_unitBox);
    refreshUnits();
}

// m_unitIds is the source and the boxes only mirror it. Code that changes the list other than by a
// click on a box has to call this afterwards.
void AddMemberDialog::refreshUnits()
{
    m_unitBox->setVisible(!m_allUnits);
    for (QCheckBox* box : m_unitBox->findChildren<QCheckBox*>())
        box->setChecked(m_unitIds.contains(box->property("unitId").toString()));
}

// Prepares only the frame around the tree and leaves it hidden. The editor is created by
// rebuildEditor when an option is chosen, and goes into m_editorSlot below the note.
void AddMemberDialog::buildPermissions()
{
    m_permissionsBlock = new QWidget(m_details);
    auto* column = new QVBoxLayout(m_permissionsBlock);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(addMemberHeading(QStringLiteral("Permissões"), m_permissionsBlock));
    m_permissionsNote = new QLabel(m_permissionsBlock);
    m_permissionsNote->setTextFormat(Qt::PlainText);
    m_permissionsNote->setWordWrap(true);
    m_permissionsNote->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_permissionsNote);
    m_editorSlot = new QVBoxLayout;
    column->addLayout(m_editorSlot);
    m_details->layout()->addWidget(m_permissionsBlock);
    m_permissionsBlock->hide();
}

// Brings the window in line with m_step, m_mode and m_busy and may be called repeatedly. It
// changes none of the three, so callers set them first.
void AddMemberDialog::showStep()
{
    const bool email = m_step == Step::email;
    m_emailFrame->setVisible(email);
    m_details->setVisible(!email);
    m_email->setReadOnly(m_busy);
    QString title = QStringLiteral("Adicionar membro");
    QString action = QStringLiteral("Continuar");
    if (!email) {
        const bool invite = m_mode == Mode::invite;
        title = invite ? QStringLiteral("Convidar membro") : QStringLiteral("Cadastrar membro");
        action = invite ? QStringLiteral("Convidar") : QStringLiteral("Cadastrar");
        m_shownEmail->setText(m_email->text().trimmed());
        m_note->setText(invite ? QStringLiteral("Usuário encontrado. Ele receberá um convite por e-mail.")
                               : QStringLiteral("Novo usuário. Defina nome e senha de acesso."));
        m_passwordFrame->setVisible(!invite);
        // The number of visible fields depends on the mode, so the grid is laid out again each
        // time the details are shown.
        layOutFieldPairs();
    }
    dialogTitle()->setText(title);
    // While the lookup runs the button's label is left to the busy indicator. setBusy clears
    // m_busy before calling here, so the text is written again once the lookup ends.
    if (!m_busy)
        m_submit->setText(action);
}

// Numbers the shown fields and turns the index into a cell. Paired, a new account has the name at
// row 0 column 0, the password at row 0 column 1 and the access at row 1 column 0; an invitation
// moves the access up beside the name. Unpaired, each field has its own row in column 0.
void AddMemberDialog::layOutFieldPairs()
{
    QList<QWidget*> shown { m_nameFrame };
    if (m_mode != Mode::invite)
        shown.append(m_passwordFrame);
    shown.append(m_access);
    // All three leave the grid first, even the password that may not return, so no field keeps an
    // old cell. removeWidget only takes a widget out of the layout: it stays a child of m_details,
    // and showStep decides whether the password is visible.
    for (QWidget* field : { m_nameFrame, m_passwordFrame, static_cast<QWidget*>(m_access) })
        m_pairs->removeWidget(field);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int row = int(m_paired ? i / 2 : i);
        const int column = int(m_paired ? i % 2 : 0);
        m_pairs->addWidget(shown.at(i), row, column, Qt::AlignTop);
    }
}

void AddMemberDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_cancel->setEnabled(!busy);
    m_submit->setEnabled(!busy);
    m_submitBusy->setBusy(busy);
    showStep();
}

QCoro::Task<> AddMemberDialog::lookUp()
{
    // Enter and the button may both ask; one lookup runs at a time.
    if (m_busy || !m_emailFrame->validate())
        co_return;
    // The dialog can be destroyed while the reply is awaited. This pointer then becomes null,
    // which is the only thing checked after the wait before members are used.
    QPointer<AddMemberDialog> self(this);
    setBusy(true);
    m_emailFrame->setErrorText({});
    QJsonObject reply;
    bool failed = false;
    try {
        auto lookup = m_inputs.lookupMember(m_email->text().trimmed());
        auto awaitedReply = co_await std::move(lookup);
        reply = std::move(awaitedReply);
    } catch (...) {
        // Only a local is set here, because the dialog may already be gone. The message is shown
        // further down, after that has been checked.
        failed = true;
    }
    if (!self)
        co_return;
    // Unlocks the form before the outcomes are told apart, so the two early returns below leave
    // the e-mail editable and the button usable.
    setBusy(false);
    if (failed) {
        m_emailFrame->setErrorText(QStringLiteral("Não foi possível verificar o e-mail. Tente novamente."));
        co_return;
    }
    if (reply.value(u"is_member").toBool()) {
        m_emailFrame->setErrorText(QStringLiteral("Este e-mail já pertence a um membro ativo."));
        co_return;
    }
    // Both flags are needed for an invitation. A reply with exists true and has_account false
    // leads to creating the account, with a name and password to fill in.
    const bool account = reply.value(u"exists").toBool() && reply.value(u"has_account").toBool();
    m_mode = account ? Mode::invite : Mode::create;
    // A name the user typed after going back is kept; one an earlier e-mail brought follows the new one.
    m_fill->put(m_name, readText(reply.value(u"user").toObject(), u"name"));
    // A password the user typed before going back to the e-mail stays; only a generated one is renewed.
    if (m_mode == Mode::create && (m_password->text() == m_generatedPassword || m_password->text().isEmpty()))
        newPassword();
    m_step = Step::details;
    showStep();
    m_name->setFocus(Qt::OtherFocusReason);
}

std::shared_ptr<const bool> AddMemberDialog::answerLost() const { return m_saveAction->answerLost(); }

// Keeps a copy of what it put in the field. lookUp compares the two to tell an untouched password
// from a typed one, so a generated password should be set only through here.
void AddMemberDialog::newPassword()
{
    m_generatedPassword = generateSecurePassword();
    m_password->setText(m_generatedPassword);
}

// Refused while a save is running, as the map being sent belongs to the current e-mail. The mode
// returns to none until the next lookup decides it; name, password, access and units stay as they
// are.
void AddMemberDialog::backToEmail()
{
    if (m_saveAction->isSaving())
        return;
    m_step = Step::email;
    m_mode = Mode::none;
    m_emailFrame->setErrorText({});
    showStep();
    m_email->setFocus(Qt::OtherFocusReason);
}

// Replaces the seed, permissions and meta together, so nothing adjusted for the previous option
// survives. All fields are set before the two refreshes, which read them. An empty option clears
// the choice and removes the editor.
void AddMemberDialog::chooseAccess(const QString& option)
{
    m_option = option;
    m_seed = seedPermissionsFor(option, m_inputs.profiles);
    m_permissions = m_seed;
    m_meta = seedPermissionsMetaFor(option, m_inputs.profiles);
    refreshAccessHelp();
    rebuildEditor();
}

void AddMemberDialog::refreshAccessHelp()
{
    QString help;
    // A refused choice takes precedence over the hint about having no profiles. The warning
    // further down follows m_seed rather than m_permissions, so adjusting the tree does not change
    // it.
    if (!m_option.isEmpty() && !mayAssign())
        help = QStringLiteral("Você não pode entregar este perfil: ele dá permissões que você mesma não tem.");
    else if (m_inputs.profiles.isEmpty())
        help = QStringLiteral("Nenhum perfil de acesso cadastrado. Crie um em \"Gerenciar perfis de acesso\", no fim "
                              "desta lista.");
    m_access->setHelperText(help, 3);
    const bool tree = !m_option.isEmpty() && !m_catalog.tree.isEmpty();
    const QString warning = tree ? sensitiveSeedWarning(m_seed) : QString();
    m_warning->setText(warning);
    m_warning->parentWidget()->setVisible(!warning.isEmpty());
}

void AddMemberDialog::rebuildEditor()
{
    // A new choice starts the member's permissions again from its seed.
    delete m_editor;
    // Reset before the early return below: result and submit test this pointer, and without a tree
    // they must find null rather than the deleted editor.
    m_editor = nullptr;
    const bool tree = !m_option.isEmpty() && !m_catalog.tree.isEmpty();
    m_permissionsBlock->setVisible(tree);
    if (!tree)
        return;
    m_permissionsNote->setText(m_option.startsWith(u"profile:")
            ? QStringLiteral("Começa pelo perfil escolhido. Ajustes valem só para este membro.")
            : QStringLiteral("O que este membro pode ver, inserir, editar ou excluir."));
    PermissionTreeEditorInputs inputs;
    inputs.catalog = m_catalog;
    inputs.permissions = m_permissions;
    inputs.permissionsMeta = m_meta;
    inputs.compact = true;
    // The callbacks keep m_permissions and m_meta in step with the tree. result prefers the
    // normalized values of the editor and falls back on these two when there is none.
    inputs.onChanged = [this](const QStringList& permissions) { m_permissions = permissions; };
    inputs.onMetaChanged = [this](const QJsonObject& meta) { m_meta = meta; };
    m_editor = new PermissionTreeEditor(std::move(inputs), m_permissionsBlock);
    m_editorSlot->addWidget(m_editor);
}

void AddMemberDialog::manageProfiles()
{
    if (!m_inputs.manageProfiles)
        return;
    whileAlive(this, showAppManageDialog(this, m_inputs.manageProfiles(nullptr)), [this] {
        whileAlive(
            this, readProvider(accessProfileApiProvider).getAccessProfiles(),
            [this](JsonList profiles) {
                // The new list has to be stored first, since the options, the seeds and mayAssign
                // are all worked out from m_inputs.profiles.
                m_inputs.profiles = std::move(profiles);
                m_access->setOptions(memberAccessSelectOptions(m_inputs.profiles));
                const QList<std::pair<QString, QString>> offered = memberAccessOptions(m_inputs.profiles);
                const bool kept = std::any_of(offered.begin(), offered.end(),
                    [this](const std::pair<QString, QString>& option) { return option.first == m_option; });
                // A profile deleted meanwhile is no longer chosen: its id would be sent unseen.
                if (!kept && !m_option.isEmpty())
                    chooseAccess(QString());
                m_access->setValue(m_option.isEmpty() ? QVariant() : QVariant(m_option));
                refreshAccessHelp();
            },
            [](std::exception_ptr) {
                // The profiles the dialog had stay on offer.
            });
    });
}

// Turns the form into the map to send, without validating it. "admin" gives the admin role and no
// profile; "profile:42" gives the staff role with access_profile_id "42", as mid(8) skips the
// eight characters of "profile:". The password is included only for a new account.
QJsonObject AddMemberDialog::result() const
{
    QJsonObject sent { { "email", m_email->text().trimmed() }, { "name", m_name->text().trimmed() } };
    if (m_mode == Mode::create)
        sent.insert("password", m_password->text().trimmed());
    const bool profile = m_option.startsWith(u"profile:");
    sent.insert("role", m_option == u"admin" ? QStringLiteral("admin") : QStringLiteral("staff"));
    sent.insert("access_profile_id", profile ? QJsonValue(m_option.mid(8)) : QJsonValue(QJsonValue::Null));
    sent.insert("clear_access_profile", !profile);
    sent.insert("all_units", m_allUnits);
    // With access to all clinics the list goes out empty, so all_units and unit_ids cannot
    // contradict each other.
    sent.insert("unit_ids", m_allUnits ? QJsonArray() : QJsonArray::fromStringList(m_unitIds));
    sent.insert("disabled_modules", QJsonArray());
    sent.insert("disabled_dashboard_cards", QJsonArray());
    // The same test as in rebuildEditor: without a catalogue tree there was nothing to edit, and
    // both permission keys are left out instead of being sent empty.
    if (!m_option.isEmpty() && !m_catalog.tree.isEmpty()) {
        sent.insert(
            "permissions", QJsonArray::fromStringList(m_editor ? m_editor->normalizedPermissions() : m_permissions));
        sent.insert("permissions_meta", m_editor ? m_editor->normalizedMeta() : m_meta);
    }
    return sent;
}

// On the first step the button only looks the e-mail up. On the second the checks run from the
// fields to the units to the tree, and the first that fails ends the attempt with nothing sent.
void AddMemberDialog::submit()
{
    if (m_step == Step::email) {
        lookUp();
        return;
    }
    if (!validateAndScrollToFirstError(m_details))
        return;
    if (!m_allUnits && m_unitIds.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Selecione ao menos uma clínica ou marque acesso total."));
        return;
    }
    if (m_editor && !m_editor->validate())
        return;
    const QJsonObject sent = result();
    const QString email = sent.value(u"email").toString();
    // std::exchange stores the new address and returns the previous one, so comparing and
    // remembering happen together. Sending again to the same address continues the same action;
    // the first send also starts a new one, as m_sentEmail is still empty.
    if (email != std::exchange(m_sentEmail, email))
        m_saveAction->startNewAction();
    // The lambda holds its own copies of the save function and the map, so what is sent stays as
    // it was when the button was pressed.
    m_saveAction->run([save = m_inputs.save, sent] { return save(sent); }, QVariant(sent));
}

QCoro::Task<AddMemberEnd> showAddMemberDialog(QWidget* context, AddMemberInputs inputs)
{
    auto* dialog = new AddMemberDialog(context, std::move(inputs));
    // Taken before the dialog runs, because the shared flag can still be read after the wait
    // whether or not the dialog exists by then.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, AddMemberDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // No answer, or one that is not a JSON object, means the dialog ended without a confirmed
    // save. The flag then tells whether a sent invitation may still have been stored.
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return AddMemberEnd { std::nullopt, *lost };
    co_return AddMemberEnd { answer->toJsonObject(), false };
}

} // namespace oravela

#include "moc_add_member_dialog.cpp"
