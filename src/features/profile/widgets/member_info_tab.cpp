/*
 * Builds the form for a member's personal data, access, address, dates and professional details,
 * and runs its photo, stamp and reset link requests. Typed lines stay in their widgets until
 * texts(), address(), stampHtml() and newPassword() read them, while switches, selections and
 * uploaded file ids go straight into the section's shared draft. An upload therefore stores the
 * file at once but only marks it as pending on the member. refreshLive() follows the stored member
 * and chooses between the password field and the owner's reset link. Coroutines check that the tab
 * still exists after each wait before using it.
 */
#include "features/profile/widgets/member_info_tab.h"

#include "core/api/auth/auth_api.h"
#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/device/camera_devices.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/cbo_field.h"
#include "features/profile/models/profile_rules.h"
#include "features/profile/specialties_editor.h"
#include "features/profile/stamp_field.h"
#include "features/profile/widgets/member_access_section.h"
#include "features/profile/widgets/member_certificate_block.h"
#include "features/profile/widgets/profile_card_parts.h"
#include "features/settings/address_fields.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// Pictures of a member are fetched only over https.
QString memberHttpsAddress(const QString& address) { return QUrl(address).scheme() == u"https" ? address : QString(); }

} // namespace

// Seeds from three sources: the line edits from texts, the switches and selections from the draft,
// and the address from the stored member. The specialty text has no line edit here, so it is kept
// in m_specialty and handed back unchanged by texts().
MemberInfoTab::MemberInfoTab(MemberAccessSection& section, const MemberTexts& texts, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_specialty(texts.specialty)
{
    setObjectName(QStringLiteral("memberInfoTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 16, 24);
    column->setSpacing(12);
    column->addWidget(buildPhotoRow(this));
    column->addWidget(buildIdentity(texts, this));
    buildPasswordBlock(column, this);
    column->addWidget(profileSectionTitle(QStringLiteral("Endereço"), this));
    column->addWidget(makeWrappedLabel(QStringLiteral("Opcional."), this, "muted"));
    m_address = new AddressFields(section.member().value(u"address"), this);
    column->addWidget(m_address);
    column->addWidget(buildDates(texts, this));
    auto* display = addGrid(this);
    QList<QWidget*> displayFields;
    m_displayName = addLine(displayFields, QStringLiteral("Nome fantasia"), texts.displayName, display);
    // The cast holds because addLine() appends an AppFieldFrame whenever the label is not empty.
    auto* displayFrame = static_cast<AppFieldFrame*>(displayFields.first());
    displayFrame->setHelperText(QStringLiteral("Usado em documentos e saudações."));
    m_displayName->setPlaceholderText(QStringLiteral("Ex.: Dra. Ana"));
    m_displayName->setObjectName(QStringLiteral("memberDisplayName"));
    display->addField(displayFrame);
    column->addWidget(display);
    m_doctor = new AppSwitch(this);
    m_doctor->setChecked(section.draft().isDoctor);
    column->addWidget(makeSwitchWithTexts(m_doctor, QStringLiteral("Profissional de saúde"),
        QStringLiteral("Exibe registro no conselho (CRM/CRO…), especialidade, carimbo e certificado digital."), this));
    m_doctorBlock = buildDoctorBlock(texts, this);
    column->addWidget(m_doctorBlock);
    // Connected after the block exists, since the handler shows or hides it. Hiding keeps its
    // contents: texts() still returns the council and RQE lines of a member switched off as a
    // health professional.
    connect(m_doctor, &AppSwitch::toggled, this, [this](bool on) {
        m_section.draft().isDoctor = on;
        m_doctorBlock->setVisible(on);
    });
    m_doctorBlock->setVisible(section.draft().isDoctor);
    QPushButton* save = section.makeSaveButton(QStringLiteral("Salvar"), this);
    save->setObjectName(QStringLiteral("memberInfoSave"));
    column->addWidget(save, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Needs the widgets made by buildPasswordBlock(), so it cannot run earlier.
    refreshLive();
}

// Members are destroyed before the QWidget base deletes its children, so the controller would go
// while the stamp field still pointed at it. Detaching first and then disposing keeps the order
// right.
MemberInfoTab::~MemberInfoTab()
{
    // The stamp editor goes before the document it edits.
    m_stamp->setController(nullptr);
    RichTextEditor::disposeController(*m_stampController);
}

// Every grid of the form must be made here: m_grids is the list resizeEvent() walks, and a grid
// missing from it would keep its first number of columns.
FormFieldGrid* MemberInfoTab::addGrid(QWidget* parent)
{
    auto* grid = new FormFieldGrid(parent);
    // During construction the width is still provisional, so this is a first guess that the first
    // resize corrects.
    grid->setTwoColumns(width() >= AppBreakpoints::wideFrom);
    m_grids.append(grid);
    return grid;
}

void MemberInfoTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (FormFieldGrid* grid : m_grids)
        grid->setTwoColumns(width() >= AppBreakpoints::wideFrom);
}

// Creates a line edit and, when it has a label, appends its frame to fields, so the order of the
// calls is the order of the frames. Callers index fields by that order and add the frames to the
// grid themselves; with an empty label only the bare edit is returned.
QLineEdit* MemberInfoTab::addLine(QList<QWidget*>& fields, const QString& label, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setText(text);
    if (!label.isEmpty())
        fields.append(new AppFieldFrame(label, edit, parent));
    return edit;
}

QWidget* MemberInfoTab::buildPhotoRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_avatar = new ContactAvatar(row);
    // The preview address comes from the draft and passes the https filter: an http address
    // becomes empty, leaving the avatar without a picture address.
    m_avatar->setFace({ .label = readText(m_section.member(), u"name"),
        .pictureUrl = memberHttpsAddress(m_section.draft().avatarPreviewUrl),
        .photoUrl = {},
        .radius = 28,
        .person = true });
    layout->addWidget(m_avatar);
    m_photoSpinner = new BusySpinner(20, appColors().sage700, row);
    layout->addWidget(m_photoSpinner);
    m_photoButton = makeOutlinedButton(QStringLiteral("Trocar foto"), row);
    m_photoButton->setObjectName(QStringLiteral("memberPhotoButton"));
    m_photoButton->setIcon(themedIcon(u"photo_camera", appColors().sage700));
    connect(m_photoButton, &QPushButton::clicked, this, &MemberInfoTab::choosePhotoSource);
    layout->addWidget(m_photoButton);
    layout->addStretch(1);
    // Needs both the spinner and the button, and sets which of the two is visible.
    refreshPhoto();
    return row;
}

QWidget* MemberInfoTab::buildIdentity(const MemberTexts& texts, QWidget* parent)
{
    auto* grid = addGrid(parent);
    grid->setObjectName(QStringLiteral("memberInfoForm"));
    QList<QWidget*> fields;
    m_name = addLine(fields, QStringLiteral("Nome completo *"), texts.name, grid);
    m_name->setObjectName(QStringLiteral("memberName"));
    m_email = addLine(fields, QStringLiteral("E-mail *"), texts.email, grid);
    m_email->setObjectName(QStringLiteral("memberEmail"));
    m_phone = addLine(fields, QStringLiteral("Telefone"), texts.phone, grid);
    m_phone->setObjectName(QStringLiteral("memberPhone"));
    // The formatter is installed after the stored text is set; texts() reads this field through
    // formattedFieldValue(), unlike the other lines.
    installInputFormatter(m_phone, AppMasks::phone());
    m_cpf = addLine(fields, QStringLiteral("CPF"), texts.cpf, grid);
    installInputFormatter(m_cpf, AppMasks::newCpf());
    m_cpf->setObjectName(QStringLiteral("memberCpf"));
    // Index 0 is the name and index 1 the e-mail, by the order of the addLine() calls above.
    // Inserting a field before them would put these validators on the wrong frames.
    auto* nameFrame = static_cast<AppFieldFrame*>(fields[0]);
    nameFrame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome do profissional.");
        return std::nullopt;
    });
    auto* emailFrame = static_cast<AppFieldFrame*>(fields[1]);
    emailFrame->setHelperText(QStringLiteral("É o login desta pessoa. Trocar aqui muda por onde ela entra."));
    emailFrame->setValidator([this]() -> std::optional<QString> {
        // A light check on the trimmed text: it must hold an @, so "ana" is refused and
        // "ana@clinica" passes.
        const QString email = m_email->text().trimmed();
        if (email.isEmpty() || !email.contains(u'@'))
            return QStringLiteral("Informe um e-mail válido: é o login desta pessoa.");
        return std::nullopt;
    });
    for (QWidget* field : fields)
        grid->addField(field);
    return grid;
}

// Builds two alternatives, a new password field and a reset link for the owner, and adds both to
// the column. refreshLive() shows just one of them, so a changed role needs no rebuilding.
void MemberInfoTab::buildPasswordBlock(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(profileSectionTitle(QStringLiteral("Senha de acesso"), parent));
    m_passwordField = new QWidget(parent);
    auto* passwordColumn = new QVBoxLayout(m_passwordField);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->addWidget(
        makeWrappedLabel(QStringLiteral("Deixe vazio para manter a senha atual."), m_passwordField, "muted"));
    m_password = new QLineEdit(m_passwordField);
    m_password->setObjectName(QStringLiteral("memberNewPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    passwordColumn->addWidget(new AppFieldFrame(QStringLiteral("Nova senha"), m_password, m_passwordField));
    column->addWidget(m_passwordField);
    m_ownerReset = new QWidget(parent);
    auto* ownerColumn = new QVBoxLayout(m_ownerReset);
    ownerColumn->setContentsMargins(0, 0, 0, 0);
    m_ownerNote = makeWrappedLabel(QString(), m_ownerReset, "muted");
    // The note includes the member's e-mail, which must be shown as typed and not read as markup.
    m_ownerNote->setTextFormat(Qt::PlainText);
    ownerColumn->addWidget(m_ownerNote);
    m_resetSpinner = new BusySpinner(20, appColors().sage700, m_ownerReset);
    // The spinner shows only while sendResetLink() runs, when it stands in for the button.
    m_resetSpinner->hide();
    ownerColumn->addWidget(m_resetSpinner, 0, Qt::AlignLeft);
    m_resetButton = makeOutlinedButton(QStringLiteral("Enviar link para trocar a senha"), m_ownerReset);
    m_resetButton->setIcon(themedIcon(u"mail", appColors().sage700));
    connect(m_resetButton, &QPushButton::clicked, this, [this] { sendResetLink(); });
    ownerColumn->addWidget(m_resetButton, 0, Qt::AlignLeft);
    column->addWidget(m_ownerReset);
}

QWidget* MemberInfoTab::buildDates(const MemberTexts& texts, QWidget* parent)
{
    auto* grid = addGrid(parent);
    QList<QWidget*> fields;
    m_birth = addLine(fields, QStringLiteral("Data de nascimento"), texts.birth, grid);
    m_birth->setObjectName(QStringLiteral("memberBirthDate"));
    m_admission = addLine(fields, QStringLiteral("Data de admissão"), texts.admission, grid);
    m_admission->setObjectName(QStringLiteral("memberAdmissionDate"));
    // The first two frames match the two edits: i = 0 is the birth date, i = 1 the admission date.
    // The status field joins the list after the loop because it is not an AppFieldFrame and the
    // cast would be wrong for it.
    for (int i = 0; i < 2; ++i) {
        auto* edit = i == 0 ? m_birth : m_admission;
        edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        installInputFormatter(edit, AppMasks::newDate());
        // The edit is captured as a pointer by value, so each validator keeps its own field after
        // the loop variable is gone.
        static_cast<AppFieldFrame*>(fields[i])->setValidator([edit] { return memberDateError(edit->text()); });
    }
    m_status = new AppSelectField(QStringLiteral("Status"), grid);
    m_status->setObjectName(QStringLiteral("memberStatus"));
    m_status->setOptions(labeledValueOptions({ { QStringLiteral("ativo"), QStringLiteral("Ativo") },
        { QStringLiteral("inativo"), QStringLiteral("Inativo") },
        { QStringLiteral("ferias"), QStringLiteral("Férias") },
        { QStringLiteral("afastado"), QStringLiteral("Afastado") } }));
    // Set before the signal is connected, so showing the stored status does not write to the
    // draft.
    m_status->setValue(m_section.draft().status);
    connect(m_status, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared selection counts as active, so the draft does not receive an empty status from
        // here.
        m_section.draft().status = value.isNull() ? QStringLiteral("ativo") : value.toString();
    });
    fields.append(m_status);
    for (QWidget* field : fields)
        grid->addField(field);
    return grid;
}

QWidget* MemberInfoTab::buildDoctorBlock(const MemberTexts& texts, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* grid = addGrid(block);
    QList<QWidget*> fields;
    m_council = addLine(fields, QStringLiteral("Registro no conselho"), texts.council, grid);
    m_council->setPlaceholderText(QStringLiteral("Ex.: CRM 123456/SP"));
    m_council->setObjectName(QStringLiteral("memberCouncil"));
    m_rqe = addLine(fields, QStringLiteral("RQE"), texts.rqe, grid);
    m_rqe->setObjectName(QStringLiteral("memberRqe"));
    for (QWidget* field : fields)
        grid->addField(field);
    column->addWidget(grid);
    const QString cbo = m_section.draft().cbo;
    // The draft holds a missing code as an empty string while CboField takes no value for it; the
    // handler below converts back the other way.
    m_cbo = new CboField(cbo.isEmpty() ? std::nullopt : std::optional<QString>(cbo), block);
    connect(m_cbo, &CboField::changed, this,
        [this](const std::optional<QString>& code) { m_section.draft().cbo = code.value_or(QString()); });
    column->addWidget(m_cbo);
    // The editor starts from the draft's list, and each change replaces that list as a whole.
    m_specialties = new SpecialtiesEditor(m_section.draft().specialties, true, block);
    connect(m_specialties, &SpecialtiesEditor::changed, this,
        [this](const JsonList& specialties) { m_section.draft().specialties = specialties; });
    column->addWidget(m_specialties);
    buildStamp(column, block);
    column->addWidget(profileSectionTitle(QStringLiteral("Certificado digital"), block));
    m_certificate = new MemberCertificateBlock(m_section, block);
    column->addWidget(m_certificate);
    return block;
}

// Creates the document before the field that edits it, then connects the field's three actions to
// the draft. The controller stays owned by this tab, so the field only borrows it and the
// destructor has to detach it.
void MemberInfoTab::buildStamp(QVBoxLayout* column, QWidget* parent)
{
    m_stampController = std::make_unique<RichTextController>(storedStampDocument(m_section.member()));
    m_stamp = new StampField({ .modeChanged =
                                     [this](const QString& mode) {
                                         // The draft is updated and the mode is handed back to the
                                         // field, since the field reports the choice through this
                                         // callback.
                                         m_section.draft().stampType = mode;
                                         m_stamp->setMode(mode);
                                     },
                                 .pick = [this] { pickAndUpload(false); },
                                 .remove =
                                     [this] {
                                         MemberDraft& draft = m_section.draft();
                                         // Removing also drops an image uploaded but not saved
                                         // yet; otherwise the draft would hold a new stamp and a
                                         // removal at once. upload() keeps the same rule from the
                                         // other side by clearing stampRemoved.
                                         draft.pendingStampFileId.reset();
                                         draft.stampPreviewUrl.clear();
                                         draft.stampRemoved = true;
                                         refreshStamp();
                                     } },
        parent);
    m_stamp->setController(m_stampController.get());
    column->addWidget(m_stamp);
    refreshStamp();
}

// Shows either the spinner or the button. The check mark in the label reflects a pending file id
// in the draft, so an uploaded photo that is not saved yet can be told from the stored one.
void MemberInfoTab::refreshPhoto()
{
    m_photoSpinner->setVisible(m_photoBusy);
    m_photoButton->setVisible(!m_photoBusy);
    m_photoButton->setText(
        m_section.draft().pendingPhotoFileId ? QStringLiteral("Nova foto ✓") : QStringLiteral("Trocar foto"));
}

// Passes the draft's mode and image and the busy state to the field again, so it can be called
// after any change to them.
void MemberInfoTab::refreshStamp()
{
    m_stamp->setMode(m_section.draft().stampType);
    m_stamp->setImageAddress(memberHttpsAddress(m_section.draft().stampPreviewUrl));
    m_stamp->setBusy(m_stampBusy);
}

// Reads the stored member, not the typed fields, so an e-mail being edited does not alter the
// note. Running it again keeps what was typed in the form.
void MemberInfoTab::refreshLive()
{
    const QJsonObject& member = m_section.member();
    const bool owner = readText(member, u"role") == u"owner";
    m_passwordField->setVisible(!owner);
    m_ownerReset->setVisible(owner);
    m_ownerNote->setText(QStringLiteral("A senha do proprietário só ele mesmo define. O link chega em ")
        + readText(member, u"email") + QStringLiteral(" e por lá ele escolhe a nova senha."));
}

// Collects the lines as they stand, without trimming or validating; validate() is a separate step.
// The order of the values must match the fields of MemberTexts, because they are given by position
// and, being nearly all plain strings, a swap would still compile.
MemberTexts MemberInfoTab::texts() const
{
    return { m_name->text(), m_email->text(), formattedFieldValue(m_phone), m_displayName->text(), m_council->text(),
        m_specialty, m_cpf->text(), m_birth->text(), m_admission->text(), m_rqe->text() };
}

bool MemberInfoTab::validate() { return validateAndScrollToFirstError(this); }

std::optional<QJsonObject> MemberInfoTab::address() const { return m_address->buildAddress(); }

// A document the editor counts as empty gives an empty string, not the markup of an empty page.
QString MemberInfoTab::stampHtml() const
{
    if (RichTextEditor::isEmptyController(*m_stampController))
        return {};
    return RichTextEditor::htmlFromController(*m_stampController);
}

QString MemberInfoTab::newPassword() const
{
    // isHidden() is about the field itself being hidden, as for an owner, not about the tab being
    // out of view: a password typed here still counts while another tab is in front. For an owner
    // the result is empty even if text remains in the edit. Surrounding spaces are dropped, so a
    // password of spaces alone reads as none.
    return m_passwordField->isHidden() ? QString() : m_password->text().trimmed();
}

void MemberInfoTab::clearPassword() { m_password->clear(); }

// The camera is offered while there is one; without it the photo comes from the files at once.
void MemberInfoTab::choosePhotoSource()
{
    if (!cameraPresent()) {
        pickAndUpload(true);
        return;
    }
    // popup() returns at once, so the menu has to outlive this method; it deletes itself when
    // closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memberPhotoSources"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = appColors().inkSoft;
    connect(menu->addAction(appIcon(AppIconKind::camera, ink, 18), QStringLiteral("Tirar foto")), &QAction::triggered,
        this, [this] { takePhoto(); });
    connect(menu->addAction(appIcon(AppIconKind::image, ink, 18), QStringLiteral("Escolher da galeria")),
        &QAction::triggered, this, [this] { pickAndUpload(true); });
    // The point just below the button's lower left corner, in screen coordinates, so the menu
    // opens under the button.
    menu->popup(m_photoButton->mapToGlobal(QPoint(0, m_photoButton->height())));
}

QCoro::Task<> MemberInfoTab::takePhoto()
{
    const QPointer<MemberInfoTab> self(this);
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(this, CameraShot { CameraSide::front, 1200, 85 });
    const CameraPhoto photo = co_await std::move(capture);
    if (!self)
        co_return;
    if (!photo.hasPhoto()) {
        // Giving up at the camera needs no message.
        if (photo.outcome != CameraPhoto::Outcome::cancelled)
            AppNotice::error(this, QStringLiteral("Erro ao selecionar foto: ") + photo.failure);
        co_return;
    }
    // A captured photo has no file name, and upload() derives the type from the name, so one with
    // an extension is supplied.
    const QString name = QStringLiteral("foto.jpg");
    co_await upload(photo.jpeg, name, true);
}

// Serves both pictures: photo is true for the member's photo and false for the stamp, and it is
// passed on to upload(). Cancelling, an empty list or a file without content ends here without a
// message, leaving the draft untouched.
QCoro::Task<> MemberInfoTab::pickAndUpload(bool photo)
{
    const QPointer<MemberInfoTab> self(this);
    const FilePickOptions options { .extensions = { QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("webp") } };
    auto picked = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picked);
    if (!self || !files || files->isEmpty() || files->first().bytes.isEmpty())
        co_return;
    const ChosenFile chosen = files->first();
    // A nameless file gets a name with an extension, because the type is worked out from it.
    const QString name = chosen.name.isEmpty() ? QStringLiteral("imagem.png") : chosen.name;
    co_await upload(chosen.bytes, name, photo);
}

// Takes its arguments by value, as a coroutine must here: they live in its own frame, so the bytes
// and the name last through the wait. Success records the new file id in the draft; a failure
// shows a notice and leaves the previous id in place. Nothing is attached to the member until the
// section saves.
QCoro::Task<> MemberInfoTab::upload(QByteArray bytes, QString name, bool photo)
{
    const QPointer<MemberInfoTab> self(this);
    // Photo and stamp have separate flags, so one can upload while the other stays usable. The
    // reference points into this tab, which is why the paths that find the tab gone return before
    // touching it.
    bool& busy = photo ? m_photoBusy : m_stampBusy;
    busy = true;
    photo ? refreshPhoto() : refreshStamp();
    try {
        const QString type = stampImageMimeType(name);
        const QString resource = QStringLiteral("user_avatar");
        auto uploaded = uploadStoredFileFromBytes(readProvider(fileApiProvider), bytes, name, type, resource);
        const QString id = co_await std::move(uploaded);
        if (!self)
            co_return;
        if (photo)
            m_section.draft().pendingPhotoFileId = id;
        else {
            // A new image stands for the one removed before it.
            m_section.draft().pendingStampFileId = id;
            m_section.draft().stampRemoved = false;
        }
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::info(this, errorNotice(QStringLiteral("Falha no upload"), std::current_exception()));
    }
    // Reached after success and after a reported failure alike, so the spinner does not stay on
    // after an error.
    busy = false;
    photo ? refreshPhoto() : refreshStamp();
}

QCoro::Task<> MemberInfoTab::sendResetLink()
{
    const QPointer<MemberInfoTab> self(this);
    // Uses the stored e-mail, the login the service knows, and not the one being typed in the
    // form, matching the address shown in the note.
    const QString email = readText(m_section.member(), u"email").trimmed();
    if (!email.contains(u'@')) {
        AppNotice::info(this, QStringLiteral("Este acesso está sem e-mail para receber o link."));
        co_return;
    }
    // Hiding the button while the request runs keeps a second click from sending another link.
    m_resetButton->hide();
    m_resetSpinner->show();
    try {
        // The guard must be in place when the request is created but ends before the wait; the
        // optional carries the task out of the inner block.
        std::optional<QCoro::Task<QJsonObject>> sent;
        {
            const WriteActionGuard keys(m_resetLinks.begin(email));
            sent.emplace(readProvider(authApiProvider).forgotPassword(email));
        }
        co_await std::move(*sent);
        if (!self)
            co_return;
        AppNotice::info(this, QStringLiteral("Link de redefinição enviado para ") + email + QStringLiteral("."));
    } catch (...) {
        if (!self)
            co_return;
        // The failed try is recorded under the same e-mail that began it, so a further press for
        // that address is matched with it, while a changed e-mail counts as another request.
        m_resetLinks.failed(email, std::current_exception());
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao enviar o link"), std::current_exception()));
    }
    m_resetSpinner->hide();
    m_resetButton->show();
}

} // namespace oravela

#include "moc_member_info_tab.cpp"
