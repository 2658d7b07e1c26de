/*
 * Runs the patient form for creating and editing, from loading through saving to leaving. The
 * sections hold the visible input: writeValues() fills them from one set of values, and
 * currentValues() reads them back over that set, so a value without a widget survives. Slow work
 * runs in coroutines, while m_saving, m_photoBusy and m_readingDocument hold back conflicting
 * actions and updateButtons() derives the controls from them. submit() validates, save() sends the
 * record and then a pending photo, and finishSave() or saveFailed() ends the attempt. exit()
 * leaves by signal, to the dialog's owner or to another page.
 */
#include "features/patients/screens/patient_form_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/api/unit/unit_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/device/camera_devices.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/page_leave_guard.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/patients/constants/patient_form_options.h"
#include "features/patients/form/patient_address_block.h"
#include "features/patients/form/patient_address_section.h"
#include "features/patients/form/patient_custom_fields_section.h"
#include "features/patients/form/patient_document_field.h"
#include "features/patients/form/patient_document_pick.h"
#include "features/patients/form/patient_form_actions.h"
#include "features/patients/form/patient_identity_document_block.h"
#include "features/patients/form/patient_insurance_section.h"
#include "features/patients/form/patient_origin_section.h"
#include "features/patients/form/patient_personal_section.h"
#include "features/patients/form/patient_photo_picker.h"
#include "features/patients/form/patient_referral_block.h"
#include "features/patients/form/patient_responsible_section.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_form_payload.h"
#include "features/patients/models/patient_rights.h"
#include "features/patients/models/patient_save_failure.h"
#include "features/patients/registration_links.h"
#include "features/patients/widgets/patient_settings_dialog.h"
#include "features/patients/widgets/registration_link_dialog.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The chat's button in the window's corner, 46 px tall from the bottom, and the gap it keeps from controls.
constexpr int floatingButtonRoom = 56;

const QString patientSaveCheckData
    = QStringLiteral("Não foi possível salvar o paciente. Verifique os dados e tente novamente.");
const QString patientSaveContext = QStringLiteral("Não foi possível salvar o paciente");
const QString readDocumentNeedsConsent = QStringLiteral(
    "Para ler a CNH ou o RG com IA, marque \"Aceita o uso de inteligência artificial no atendimento\".");

} // namespace

PatientFormScreen::PatientFormScreen(PatientFormInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_insuranceOptions(PatientFormOptions::defaultInsuranceOptions())
{
    setObjectName(QStringLiteral("patientFormScreen"));
    m_documentFill = new LookupFill(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    buildHeader();
    buildForm();
    // The sections start under the default settings; loadFieldConfig() applies the clinic's own
    // when they arrive.
    applySettings();
    // The guard gets a function instead of a list because textFields() includes the custom fields,
    // whose definitions arrive only later.
    if (!m_inputs.dialogMode)
        m_leaveGuard = new PageLeaveGuard(this, [this] { return textFields(); });
    startLoads();
}

// For a new patient the baseline is taken here, after the caller's name and phone were filled in,
// so these do not count as typed. While a record is loading it is left to loadPatient(), which
// takes it once the record is shown.
void PatientFormScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_leaveGuard && !m_leaveGuard->hasBaseline() && !m_loading)
        m_leaveGuard->recordBaseline();
}

PatientFormScreen::~PatientFormScreen() = default;

void PatientFormScreen::buildHeader()
{
    m_header = new PageHeader(isEditing() ? QStringLiteral("Editar paciente") : QStringLiteral("Novo paciente"));
    auto* back = new AppIconButton(m_inputs.dialogMode ? AppIconKind::close : AppIconKind::chevronLeft,
        m_inputs.dialogMode ? QStringLiteral("Fechar") : QStringLiteral("Voltar"));
    connect(back, &AppIconButton::clicked, this, &PatientFormScreen::goBack);
    QList<QWidget*> actions { back };
    // Reading a document is offered for a new patient only, and to users who may attach files,
    // since the chosen file also travels with the save. updateButtons() tests the pointer because
    // the button may not exist.
    if (!isEditing() && canAttachDocuments()) {
        m_readDocument = makeOutlinedButton(QStringLiteral("Ler CNH ou RG"));
        m_readDocument->setObjectName(QStringLiteral("patientReadDocument"));
        m_readDocument->setIcon(themedIcon(u"document_scanner", palette().color(QPalette::ButtonText)));
        m_readDocument->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        connect(m_readDocument, &QPushButton::clicked, this, &PatientFormScreen::chooseIdentityDocument);
        actions.append(m_readDocument);
    }
    m_scaffold->setHeader(m_header);
    m_header->setActions(actions);
}

void PatientFormScreen::buildForm()
{
    m_scaffold->setScrollable(true);
    auto* form = new QWidget(m_scaffold->contentParent());
    auto* layout = new QVBoxLayout(form);
    // On the page, the form scrolls on past its buttons, so that they clear the chat's floating button.
    layout->setContentsMargins(0, 0, 0, m_inputs.dialogMode ? 0 : floatingButtonRoom);
    layout->setSpacing(24);
    // Hidden until a document is chosen; from then on updateIdentityBlock() decides.
    m_identityBlock = new PatientIdentityDocumentBlock(form);
    m_identityBlock->hide();
    // The sections given &m_settings share the screen's own object. It is therefore changed in
    // place, and applySettings() must follow for the change to show.
    m_personal = new PatientPersonalSection(!isEditing(), &m_settings, form);
    m_address = new PatientAddressSection(&m_settings, form);
    m_responsible = new PatientResponsibleSection(form);
    m_insurance = new PatientInsuranceSection(&m_settings, form);
    m_origin = new PatientOriginSection(form);
    m_custom = new PatientCustomFieldsSection(canAttachDocuments(), form);
    // Selects never block the patient form's save; only texts are checked.
    m_custom->setChecksRequiredChoices(false);
    m_submit
        = makeFilledButton(isEditing() ? QStringLiteral("Salvar alterações") : QStringLiteral("Cadastrar paciente"));
    m_submit->setObjectName(QStringLiteral("patientFormSubmit"));
    // The ring is a child of the button without a layout, so showSubmitRing() positions it by
    // hand.
    m_submitRing = new BusySpinner(18, currentAccent().onSecondary, m_submit);
    m_submitRing->setObjectName(QStringLiteral("patientFormSubmitRing"));
    m_submitRing->hide();
    m_actions = new PatientFormActions(m_submit, !isEditing(), form);
    for (QWidget* part : std::initializer_list<QWidget*> {
             m_identityBlock, m_personal, m_address, m_responsible, m_insurance, m_origin, m_custom, m_actions })
        layout->addWidget(part);
    layout->addStretch(1);
    m_scaffold->setContent(form);

    connect(m_submit, &QPushButton::clicked, this, &PatientFormScreen::submit);
    connect(m_actions, &PatientFormActions::cancelRequested, this, [this] {
        // No location is passed, so unless leaveAsking() goes back a page it ends in exit(), which
        // leads to the patient list. A dialog has no guard and answers at once.
        if (m_leaveGuard)
            leaveAsking(QPointer(this), std::nullopt);
        else
            exit();
    });
    connect(m_actions, &PatientFormActions::generateLinkRequested, this, &PatientFormScreen::generateLink);
    connect(m_personal->photoPicker(), &PatientPhotoPicker::photoChanged, this, &PatientFormScreen::onPhotoChanged);
    // Opening the patient found leaves the form: what was typed is dropped only once the user agrees (in a
    // dialog, the dialog asks).
    connect(m_personal->document(), &PatientDocumentField::openPatientRequested, this, [this](const QString& id) {
        const QString path = QStringLiteral("/pacientes/") + encodePathSegment(id);
        if (m_leaveGuard)
            leaveAsking(QPointer(this), path, false);
        else
            Q_EMIT navigationRequested(path);
    });
    // The consent switch is part of what enables document reading, so the buttons are worked out
    // again when it changes.
    connect(m_origin, &PatientOriginSection::aiAllowedChanged, this, &PatientFormScreen::updateButtons);
    connect(m_identityBlock, &PatientIdentityDocumentBlock::readAgainRequested, this,
        &PatientFormScreen::readIdentityDocument);
    connect(m_identityBlock, &PatientIdentityDocumentBlock::removeRequested, this, [this] {
        // Removing the file leaves the values already read from it in their fields; the save then
        // sends no document.
        m_identityDocument.reset();
        m_identityMessage.clear();
        updateIdentityBlock();
    });
    // The selects have options before startLoads() writes the first values; the clinic's own lists
    // may replace these later.
    m_insurance->setOptions(m_insuranceOptions);
    m_origin->setHowFoundOptions(PatientFormOptions::defaultHowFoundOptions());
    m_origin->setTagOptions(PatientFormOptions::defaultTagOptions());
    updateButtons();
}

void PatientFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window decides, as for every page: beside the sidebar the form pairs its fields from a 600 px window.
    const bool wide = AppBreakpoints::screenWidth(this) >= 600;
    for (PatientFormSection* section : std::initializer_list<PatientFormSection*> {
             m_personal, m_address, m_responsible, m_insurance, m_origin, m_custom })
        section->setWide(wide);
}

void PatientFormScreen::wireSettingsHooks()
{
    const bool administrator = patientsCanManageLists();
    const auto openOn = [this](PatientSettingsTab tab, void (PatientFormScreen::*reload)()) {
        // The returned lambda copies tab and reload, because the arguments of openOn are gone when
        // the user presses the button. After the dialog closes it runs only the load it was given,
        // so typed values are not replaced by a fresh copy of the record.
        return [this, tab, reload] {
            PatientSettingsInputs inputs;
            inputs.tab = tab;
            whileAlive(this, showPatientSettingsDialog(this, std::move(inputs)), [this, reload] { (this->*reload)(); });
        };
    };
    m_insurance->setManage(openOn(PatientSettingsTab::listas, &PatientFormScreen::loadFormOptions), administrator);
    m_origin->setManageLists(openOn(PatientSettingsTab::listas, &PatientFormScreen::loadFormOptions), administrator);
    m_origin->referral()->setManage(
        openOn(PatientSettingsTab::parcerias, &PatientFormScreen::loadPartnerships), administrator);
    m_custom->setManage(openOn(PatientSettingsTab::cadastro, &PatientFormScreen::loadFieldConfig), administrator);
}

// The requests run side by side and can end in any order, so a handler must not count on another
// one having finished.
void PatientFormScreen::startLoads()
{
    wireSettingsHooks();
    loadMembers();
    loadFormOptions();
    loadFieldConfig();
    loadPartnerships();
    if (isEditing()) {
        loadPatient();
        return;
    }
    // There is no record to wait for, so the prefilled values are written at once and become the
    // base that currentValues() starts from.
    PatientFormValues values;
    prefillPatientFormValues(values, m_inputs.initialName, m_inputs.initialPhone);
    writeValues(values);
}

void PatientFormScreen::loadMembers()
{
    QCoro::Task<JsonList> task = readProvider(accessMemberApiProvider).getMembers();
    whileAlive(
        this, std::move(task), [this](const JsonList& members) { m_personal->setMembers(members); },
        [](std::exception_ptr) {
            // Without the members the doctor choice offers only "Nenhum"; the form still works.
        });
}

void PatientFormScreen::loadFormOptions()
{
    QCoro::Task<QJsonObject> task = readProvider(unitApiProvider).getOrganization();
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& reply) {
            const QJsonValue organization = reply.value(u"organization");
            const QJsonValue settings = organization.toObject().value(u"settings");
            // An answer without settings changes nothing: the lists already in the selects stay
            // instead of being emptied.
            if (!organization.isObject() || !settings.isObject())
                return;
            // Kept as a member as well, because showPatient() needs the list to turn a record into
            // form values.
            m_insuranceOptions = PatientFormOptions::insuranceOptionsFromSettings(settings);
            m_insurance->setOptions(m_insuranceOptions);
            m_origin->setHowFoundOptions(PatientFormOptions::howFoundOptionsFromSettings(settings));
            m_origin->setTagOptions(PatientFormOptions::tagOptionsFromSettings(settings));
        },
        [](std::exception_ptr) {
            // The built-in lists stay in force.
        });
}

void PatientFormScreen::loadFieldConfig()
{
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).getPatientFieldSettings();
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& reply) {
            m_settings.apply(reply.value(u"fields").toArray());
            // This handler runs again after the settings dialog closes; without the clear, each
            // custom field would be listed twice.
            m_definitions.clear();
            for (const QJsonValue& definition : reply.value(u"custom_fields").toArray())
                m_definitions.append(definition.toObject());
            m_custom->setDefinitions(m_definitions);
            applySettings();
        },
        [](std::exception_ptr) {
            // Every field stays shown and optional.
        });
}

void PatientFormScreen::loadPartnerships()
{
    QCoro::Task<JsonList> task = readProvider(patientApiProvider).getPatientPartnerships(true);
    whileAlive(
        this, std::move(task), [this](const JsonList& list) { m_origin->referral()->setPartnerships(list); },
        [](std::exception_ptr) {
            // No partnerships to pick from; the other referral kinds still work.
        });
}

void PatientFormScreen::loadPatient()
{
    setLoading(true);
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).getPatient(*m_inputs.patientId);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& patient) {
            showPatient(patient);
            setLoading(false);
            // The loaded record is the starting point: only what the user types afterwards asks before leaving.
            if (m_leaveGuard)
                m_leaveGuard->recordBaseline();
            Q_EMIT patientLoaded();
        },
        [this](std::exception_ptr error) {
            setLoading(false);
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar paciente"), error));
            // An edit form without its record has nothing to work on, so the screen is left. No id
            // is passed, so a page goes to the list and not to the patient that failed to load.
            exit();
        });
}

void PatientFormScreen::showPatient(const QJsonObject& patient)
{
    const PatientFormValues values = patientFormValuesFromRecord(patient, m_insuranceOptions);
    // The hidden categories come with the record, so they must be in the settings before
    // applySettings() runs below.
    m_settings.setHiddenCategories(QSet<QString>(values.piiHidden.cbegin(), values.piiHidden.cend()));
    m_storedPhotoUrl = values.storedPhotoUrl;
    m_storedId = patient.value(u"id");
    writeValues(values);
    applySettings();
    // Read back from the widgets, not taken from the record, and only after writing and applying
    // settings. What a section reformats or cannot show is then the same on both sides of the
    // comparison in payload(), and does not pass for an edit.
    m_openedValues = currentValues();
}

void PatientFormScreen::applySettings()
{
    m_personal->applySettings(m_settings);
    m_address->applySettings(m_settings);
    m_insurance->applySettings(m_settings);
    m_origin->applySettings(m_settings);
}

void PatientFormScreen::writeValues(const PatientFormValues& values)
{
    m_loadedValues = values;
    m_personal->write(values);
    m_address->write(values);
    m_responsible->write(values);
    m_insurance->write(values);
    m_origin->write(values);
    m_origin->setNotes(values.notes);
    m_custom->setValues(values.customValues);
}

PatientFormValues PatientFormScreen::currentValues() const
{
    PatientFormValues values = m_loadedValues;
    m_personal->read(values);
    m_address->read(values);
    m_responsible->read(values);
    m_insurance->read(values);
    m_origin->read(values);
    values.notesHtml = m_origin->notesHtml();
    values.customValues = m_custom->values();
    return values;
}

QJsonObject PatientFormScreen::payload() const
{
    // Both payloads are built under the present settings and definitions, so a configuration that
    // arrived after the record affects the two sides alike. If the user edited only the phone, the
    // phone remains as the difference and the id is put back below.
    const QJsonObject shown = patientFormPayload(currentValues(), m_definitions, m_settings, m_inputs.patientId);
    if (!isEditing())
        return shown;
    // The service takes a partial update: what the user left alone is not written again, so a value the
    // form cannot show as stored (or a switch the record never answered) stays as it is.
    QJsonObject changed
        = changedEntries(patientFormPayload(m_openedValues, m_definitions, m_settings, m_inputs.patientId), shown);
    // The id goes back in the type the service sent, a number staying a number; the route's text
    // serves only when the record held no id.
    changed.insert("id", m_storedId.isUndefined() ? QJsonValue(*m_inputs.patientId) : m_storedId);
    return changed;
}

// The leave guard learns of typed text through this list alone, so a new text input has to be
// added here or leaving will not ask about it.
QList<QObject*> PatientFormScreen::textFields() const
{
    QList<QObject*> fields = m_personal->nameAndContactFields();
    fields.append(m_address->block()->textFields());
    fields.append({ m_insurance->otherName(), m_insurance->cardNumber() });
    fields.append(m_origin->textFields());
    fields.append(m_responsible->textFields());
    fields.append(m_origin->notes());
    fields.append(m_custom->textFields());
    return fields;
}

// Besides switching the page's state, the flag keeps showEvent() from taking a baseline of a form
// not yet filled.
void PatientFormScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_scaffold->setStatus(loading ? PageStatus::loading : PageStatus::data);
}

void PatientFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_custom->setSaving(saving);
    // What is typed while the record travels would be left behind when the form closes on success.
    for (QWidget* section :
        std::initializer_list<QWidget*> { m_personal, m_address, m_responsible, m_insurance, m_origin, m_custom })
        section->setEnabled(!saving);
    // Comes after m_saving is set, because the buttons are derived from it.
    updateButtons();
}

// Works the controls out from the flags instead of toggling them. Callers change their flag first
// and then call this; calling it again without a change gives the same result.
void PatientFormScreen::updateButtons()
{
    const bool aiAllowed = m_origin->aiSwitch()->isChecked();
    // Sending a photo has a label of its own, while a running save keeps the usual label and shows
    // only the ring.
    m_submit->setText(m_photoBusy ? QStringLiteral("Enviando a foto…")
            : isEditing()         ? QStringLiteral("Salvar alterações")
                                  : QStringLiteral("Cadastrar paciente"));
    m_submit->setEnabled(!m_saving && !m_photoBusy && !m_readingDocument);
    // One photo request at a time: a second one could end first and leave the stored photo unlike the shown.
    m_personal->photoPicker()->setEnabled(!m_photoBusy);
    showSubmitRing(m_saving || m_photoBusy);
    m_actions->cancelButton()->setEnabled(!m_saving);
    if (m_actions->linkButton())
        m_actions->linkButton()->setEnabled(!m_saving);
    if (m_readDocument) {
        m_readDocument->setText(
            m_readingDocument ? QStringLiteral("Lendo documento…") : QStringLiteral("Ler CNH ou RG"));
        m_readDocument->setEnabled(!m_readingDocument && !m_saving && aiAllowed);
        // A button greyed out by the consent says what opens it; reading or saving speak for themselves.
        const QString why = aiAllowed ? QString() : readDocumentNeedsConsent;
        m_readDocument->setToolTip(why);
        m_readDocument->setAccessibleDescription(why);
    }
    updateIdentityBlock();
}

// The ring stands where the button's icon would, left of its label.
void PatientFormScreen::showSubmitRing(bool busy)
{
    // A style sheet takes up a changed property only when the widget is polished again, so setting
    // it alone would not widen the padding. The comparison spares that restyling when the busy
    // state is the same as before.
    if (m_submit->property("busy").toBool() != busy) {
        m_submit->setProperty("busy", busy);
        m_submit->style()->unpolish(m_submit);
        m_submit->style()->polish(m_submit);
        // The wider padding makes room for the ring: the row lays the button out again.
        m_submit->updateGeometry();
    }
    // Centred from the button's present height: a button of 44 px and a ring of 18 px give y = 13.
    m_submitRing->move(16, (m_submit->height() - m_submitRing->height()) / 2);
    m_submitRing->setVisible(busy);
    // The person mark stands where the ring does while the button is at rest.
    m_submit->setIcon(busy ? QIcon() : appIcon(AppIconKind::personAdd, currentAccent().onSecondary, 18));
}

void PatientFormScreen::submit()
{
    // The disabled button does not cover every way in: the notice's "Tentar de novo" calls
    // submit() directly, possibly while other work is running.
    if (m_readingDocument || m_saving || m_photoBusy)
        return;
    if (!validateAndScrollToFirstError(this))
        return;
    // Set only after validation, since locked sections could not be corrected, and before save()
    // starts, so a second submit() is turned away while the first one waits.
    setSaving(true);
    save(QPointer(this));
}

QCoro::Task<> PatientFormScreen::save(QPointer<PatientFormScreen> self)
{
    // What the requests need is copied before the first wait, because afterwards the screen and
    // its members may be gone.
    const QJsonObject patient = payload();
    const QList<QPair<QString, PickedFile>> files = m_custom->files();
    const std::optional<PickedFile> document = m_identityDocument;
    const std::optional<QString> patientId = m_inputs.patientId;
    const std::optional<PickedFile> photo = m_pendingPhoto;
    const PatientApi& api = readProvider(patientApiProvider);
    QJsonObject reply;
    try {
        // Drawn while the save starts: a retry after a lost answer sends the same key, and the service
        // answers it with the patient it made the first time. The guard ends before the wait, so writes
        // sent meanwhile by other screens keep keys of their own.
        QCoro::Task<QJsonObject> task = [&] {
            const WriteActionGuard keys(m_writes);
            return api.savePatientRegistration(patient, files, document, patientId);
        }();
        auto awaitedReply = co_await std::move(task);
        reply = std::move(awaitedReply);
        // Without an id neither the photo nor the patient's page could be addressed. Such an
        // answer to a new registration is thrown as unconfirmed instead of being taken for
        // success.
        if (!patientId && !jsonIdAsString(reply.value(u"patient").toObject().value(u"id")))
            throw UnconfirmedWrite(QStringLiteral("the answer names no patient"));
    } catch (...) {
        // If the screen was destroyed during the wait, self is null and this dangles, so members
        // may be touched only after the test.
        if (!self)
            co_return;
        saveFailed(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // When editing, the id is already known; for a new patient the check inside the try block
    // ensures that the answer has one. So *id is filled when the photo needs it.
    const std::optional<QString> id
        = patientId ? patientId : jsonIdAsString(reply.value(u"patient").toObject().value(u"id"));
    QString photoProblem;
    // The photo goes second because its request needs the patient's id. A failure here only adds a
    // text to the notice, since the record is already stored. When editing, a photo is still
    // pending only if its own upload failed earlier, and this is its next try.
    if (photo) {
        try {
            co_await api.uploadPatientPhoto(*id, *photo);
        } catch (...) {
            photoProblem
                = writeFailureText(std::current_exception(), QStringLiteral("Não foi possível enviar a foto agora."));
        }
        if (!self)
            co_return;
    }
    finishSave(id, photoProblem);
}

// The form stays open as typed. A save whose answer was lost keeps its key, so "Tentar de novo" (or the
// button) cannot register the patient twice; a definite refusal makes the next save a new one.
void PatientFormScreen::saveFailed(std::exception_ptr error)
{
    setSaving(false);
    if (isOutcomeUnknown(error)) {
        AppNoticeOptions options;
        options.actionLabel = QStringLiteral("Tentar de novo");
        options.duration = std::chrono::seconds(10);
        // The notice may outlive the form, so its action holds a guarded pointer and does nothing
        // once the form is gone.
        options.onAction = [self = QPointer(this)] {
            if (self)
                self->submit();
        };
        options.topic = m_saveTopic;
        AppNotice::show(this, unconfirmedSaveText(error), AppNoticeType::warning, options);
        return;
    }
    m_writes.renew();
    showServiceFieldErrors(serviceFieldErrors(error));
    AppNoticeOptions options;
    options.topic = m_saveTopic;
    AppNotice::show(
        this, patientSaveFailureText(error, patientSaveCheckData, patientSaveContext), AppNoticeType::error, options);
}

// A field the service refused shows its reason under it, until the user edits it.
void PatientFormScreen::showServiceFieldErrors(const QHash<QString, QString>& errors)
{
    PatientTextField* first = nullptr;
    for (PatientTextField* field : findChildren<PatientTextField*>()) {
        // The form splits the name in two, but the service reports on full_name, so that reason
        // appears under the first name.
        const QString key = field->key() == u"first_name" ? QStringLiteral("full_name") : field->key();
        const auto error = errors.constFind(key);
        // A hidden field is passed over, as its reason could not be seen there; the general notice
        // from saveFailed() appears in any case.
        if (key.isEmpty() || error == errors.constEnd() || field->isHidden())
            continue;
        field->setErrorText(*error);
        // textEdited fires when the user types and not on setText(), so values written by the
        // program keep the reason visible. The connection ends itself after the first edit.
        connect(
            field->edit(), &QLineEdit::textEdited, field, [field] { field->setErrorText(QString()); },
            Qt::SingleShotConnection);
        if (!first)
            first = field;
    }
    if (first)
        scrollFieldIntoView(first);
}

void PatientFormScreen::finishSave(const std::optional<QString>& id, const QString& photoProblem)
{
    setSaving(false);
    QString text = isEditing() ? QStringLiteral("Paciente atualizado") : QStringLiteral("Paciente cadastrado");
    if (!photoProblem.isEmpty())
        text += QStringLiteral(". Foto: ") + photoProblem;
    AppNoticeOptions options;
    // Takes the place of an earlier try's "could not confirm".
    options.topic = m_saveTopic;
    // Offered only for a new patient with status "Ativo", unless the caller opted out. The status
    // can still be read from the sections, because they hold what was sent.
    const bool offerSchedule = !isEditing() && id && !m_inputs.skipScheduleOffer && currentValues().status == u"Ativo";
    if (offerSchedule) {
        options.actionLabel = QStringLiteral("Agendar consulta");
        options.duration = std::chrono::seconds(8);
        const QString path = QStringLiteral("/agenda?patient=") + encodeQueryComponent(*id);
        // Captures the path and not the screen, because exit() below leaves the form while the
        // notice can still be pressed.
        options.onAction = [path] { readProvider(appRouterProvider).go(path); };
    }
    AppNotice::show(this, text, photoProblem.isEmpty() ? AppNoticeType::success : AppNoticeType::warning, options);
    // Leaves even when the photo failed: the record is stored, and the warning tells of the photo.
    exit(id);
}

void PatientFormScreen::generateLink()
{
    if (m_saving || !validateAndScrollToFirstError(this))
        return;
    // Uses the same lock as a save, so a save and a link request cannot run together.
    setSaving(true);
    QJsonObject patient = payload();
    // The link request carries the typed data without naming an existing record.
    patient.remove(QStringLiteral("id"));
    runLinkFlow(QPointer(this), patient);
}

QCoro::Task<> PatientFormScreen::runLinkFlow(QPointer<PatientFormScreen> self, QJsonObject patient)
{
    QJsonObject link;
    // The error is only kept in the catch block and dealt with after it, so success and failure
    // share one test of self.
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> task = [&] {
            // As in save(), the guard covers only the start of the request and ends before the
            // wait.
            const WriteActionGuard keys(m_linkWrites.begin(patient));
            return readProvider(patientApiProvider).createPatientRegistrationLink(patient);
        }();
        auto awaitedLink = co_await std::move(task);
        link = std::move(awaitedLink);
        // A link without an address cannot reach the patient: say so instead of showing an empty dialog.
        if (link.value(u"url").toString().trimmed().isEmpty())
            throw PlainFailure(QStringLiteral("O link veio vazio."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setSaving(false);
        m_linkWrites.failed(patient, failure);
        if (isOutcomeUnknown(failure))
            AppNotice::warning(this, unconfirmedSaveText(failure));
        else
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao gerar link"), failure));
        co_return;
    }
    // The form stays locked through this wait and the dialog, so neither a second link nor a save
    // can start underneath.
    QCoro::Task<std::optional<QString>> templateTask = configuredRegistrationTemplate();
    const std::optional<QString> messageTemplate = co_await std::move(templateTask);
    // Each wait can outlast the screen, so self is tested again before members are used.
    if (!self)
        co_return;
    QCoro::Task<> dialog = showRegistrationLinkDialog(this, link, messageTemplate, currentClinicName());
    co_await std::move(dialog);
    if (!self)
        co_return;
    setSaving(false);
    // A link yields no patient id, so a dialog's owner hears linkSent instead of finished, and a
    // page goes to the list.
    if (m_inputs.dialogMode)
        Q_EMIT linkSent();
    else
        exit();
}

// For a new patient the photo just waits in m_pendingPhoto until save() has an id to send it
// under. When editing it is sent at once, apart from the other fields. Clearing a picture that was
// never stored needs no request.
void PatientFormScreen::onPhotoChanged(const std::optional<PickedFile>& photo)
{
    m_pendingPhoto = photo;
    if (!isEditing() || (!photo && m_storedPhotoUrl.value_or(QString()).isEmpty()))
        return;
    runPhotoWork(QPointer(this), photo);
}

QCoro::Task<> PatientFormScreen::runPhotoWork(QPointer<PatientFormScreen> self, std::optional<PickedFile> photo)
{
    // Holds back submit() and the photo picker until the answer is in, so save() cannot send the
    // same pending photo alongside this request.
    m_photoBusy = true;
    updateButtons();
    const PatientApi& api = readProvider(patientApiProvider);
    // onPhotoChanged() comes here only when editing, so the id is present.
    const QString id = *m_inputs.patientId;
    QString failure;
    QJsonObject reply;
    try {
        if (photo) {
            auto awaitedReply = co_await api.uploadPatientPhoto(id, *photo);
            reply = std::move(awaitedReply);
        } else {
            auto awaitedReply = co_await api.removePatientPhoto(id);
            reply = std::move(awaitedReply);
        }
    } catch (...) {
        // A lost answer may still have stored the change: said as unknown, not as a refusal.
        failure = writeFailureText(std::current_exception(),
            photo ? QStringLiteral("Não foi possível enviar a foto agora.")
                  : QStringLiteral("Não foi possível remover a foto agora."));
    }
    if (!self)
        co_return;
    m_photoBusy = false;
    updateButtons();
    // After a failed upload m_pendingPhoto still holds the photo, and the next save tries it
    // again. A failed removal leaves the stored address as it was.
    if (!failure.isEmpty()) {
        AppNotice::error(this, failure);
        co_return;
    }
    if (photo) {
        m_storedPhotoUrl = reply.value(u"photo_url").toString();
        // Without this the next save would upload the same photo once more.
        m_pendingPhoto.reset();
    } else {
        // The picker shows the stored photo until it is gone from the service.
        m_storedPhotoUrl.reset();
        m_personal->photoPicker()->setPhotoUrl(QString());
    }
    AppNotice::info(this, photo ? QStringLiteral("Foto salva.") : QStringLiteral("Foto removida."));
}

void PatientFormScreen::chooseIdentityDocument() { runIdentityDocumentChoice(QPointer(this)); }

QCoro::Task<> PatientFormScreen::runIdentityDocumentChoice(QPointer<PatientFormScreen> self)
{
    // The photo is offered while there is a camera; the file is always a way in.
    QList<AppChoiceOption> options;
    if (cameraPresent())
        options.append({ QStringLiteral("camera"), AppIconKind::camera, QStringLiteral("Tirar foto"), QString() });
    options.append({ QStringLiteral("file"), AppIconKind::upload, QStringLiteral("Enviar arquivo"), QString() });
    const QString text
        = QStringLiteral("Leia a CNH ou o RG com IA e confira os dados antes de salvar. PDF ou imagem de até 10 MB.");
    const QString title = QStringLiteral("Ler CNH ou RG");
    QCoro::Task<std::optional<QVariant>> sheet = showAppChoiceDialog(this, options, text, title);
    const std::optional<QVariant> choice = co_await std::move(sheet);
    // Closing the sheet answers nothing, and a document chosen earlier then stays selected.
    if (!self || !choice)
        co_return;
    std::optional<PickedFile> file;
    try {
        QCoro::Task<std::optional<PickedFile>> pick = pickPatientDocument(this, choice->toString() == u"camera");
        auto awaitedFile = co_await std::move(pick);
        file = std::move(awaitedFile);
    } catch (...) {
        if (self)
            AppNotice::error(this, patientDocumentError(std::current_exception()));
        co_return;
    }
    if (!self || !file)
        co_return;
    // Kept before the reading starts, because the file stays selected when reading fails and goes
    // along with the save either way.
    m_identityDocument = file;
    m_identityMessage.clear();
    readIdentityDocument();
}

void PatientFormScreen::readIdentityDocument()
{
    if (!m_identityDocument || m_readingDocument)
        return;
    // Also turns submit() away, so a record is not sent while the reading may still fill its
    // fields.
    m_readingDocument = true;
    updateButtons();
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).readPatientDocument(*m_identityDocument);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& fields) {
            m_readingDocument = false;
            // Runs before updateButtons(), which passes the message set here on to the identity
            // block.
            fillFromDocument(fields);
            updateButtons();
        },
        [this](std::exception_ptr error) {
            m_readingDocument = false;
            m_identityMessage = patientDocumentError(error) + QStringLiteral(" O arquivo continua selecionado.");
            updateButtons();
        });
}

void PatientFormScreen::fillFromDocument(const QJsonObject& fields)
{
    int filled = 0;
    // The lookups' rule: a field the user typed in keeps it; one a former reading filled takes the new one.
    const auto fill = [this, &filled, &fields](QLineEdit* edit, const char* key, const auto& shown) {
        // The result is false only when a value was given but could not be converted. A missing
        // value, or a field that keeps what the user typed, counts as done.
        const QString value = fields.value(QLatin1String(key)).toString().trimmed();
        if (!m_documentFill->mayFill(edit) || value.isEmpty())
            return true;
        const std::optional<QString> text = shown(value);
        if (!text)
            return false;
        // Only what put() reports as written is counted; the count chooses the closing message.
        if (m_documentFill->put(edit, *text))
            ++filled;
        return true;
    };
    const auto same = [](const QString& value) { return std::optional(value); };
    fill(m_personal->firstName(), "first_name", same);
    fill(m_personal->lastName(), "last_name", same);
    fill(m_personal->document()->edit(), "document",
        [](const QString& value) { return std::optional(AppMasks::formatDocument(value)); });
    fill(m_personal->rg(), "rg", same);
    // 7 March 1990 is written as 07/03/1990. Text that is not a date gives nullopt, which makes
    // fill() answer false.
    const bool dateRead = fill(m_personal->birthDate(), "birth_date", [](const QString& value) {
        const std::optional<QDate> date = parseServiceDate(value);
        return date ? std::optional(date->toString(QStringLiteral("dd/MM/yyyy"))) : std::nullopt;
    });
    if (!dateRead) {
        m_identityMessage
            = QStringLiteral("Não foi possível abrir o arquivo. Tente novamente. O arquivo continua selecionado.");
        return;
    }
    m_identityMessage = filled > 0
        ? QStringLiteral("Dados lidos com IA. Confira os campos antes de salvar. Campos já preenchidos foram mantidos.")
        : QStringLiteral("Leitura concluída. Os campos já preenchidos foram mantidos. Confira antes de salvar.");
}

void PatientFormScreen::updateIdentityBlock()
{
    if (!m_identityDocument) {
        m_identityBlock->hide();
        return;
    }
    // While a reading or a save is under way, both permissions passed to the block are off; the
    // first one also needs the AI consent.
    const bool idle = !m_readingDocument && !m_saving;
    m_identityBlock->present(m_identityDocument->fileName, m_identityMessage, m_readingDocument,
        idle && m_origin->aiSwitch()->isChecked(), idle);
}

// Either right is enough. It is asked while the form is being built, so rights that change later
// do not alter a form already open.
bool PatientFormScreen::canAttachDocuments() const
{
    const auto& user = readProvider(authProvider).user();
    return hasTenantPermission(user, QStringLiteral("patients.attachments.create"))
        || hasTenantPermission(user, QStringLiteral("medical_records.write"));
}

// Asks nothing about typed text. On a page, the ways out that could lose it pass through
// leaveAsking() first.
void PatientFormScreen::exit(const std::optional<QString>& id)
{
    if (m_inputs.dialogMode) {
        Q_EMIT finished(id);
        return;
    }
    Q_EMIT navigationRequested(
        id ? QStringLiteral("/pacientes/") + encodePathSegment(*id) : QStringLiteral("/pacientes"));
}

void PatientFormScreen::goBack()
{
    if (m_inputs.dialogMode) {
        exit();
        return;
    }
    // The destination when the router has no page to go back to: the patient being edited, or the
    // list for a new one.
    const QString location = isEditing() ? QStringLiteral("/pacientes/") + encodePathSegment(*m_inputs.patientId)
                                         : QStringLiteral("/pacientes");
    leaveAsking(QPointer(this), location, true);
}

// Uses m_leaveGuard without testing it, and the guard exists only on a page, so callers check the
// guard or dialogMode first.
QCoro::Task<> PatientFormScreen::leaveAsking(
    QPointer<PatientFormScreen> self, std::optional<QString> location, bool backFirst)
{
    // A save that succeeds leaves the form by itself, so no other way out is started meanwhile.
    if (m_saving)
        co_return;
    QCoro::Task<bool> question = m_leaveGuard->mayLeave();
    const bool leave = co_await std::move(question);
    if (!self || !leave)
        co_return;
    // Back returns to the page the form was opened over, when there is one.
    AppRouter& router = readProvider(appRouterProvider);
    // Going back wins over the location only when backFirst is set; opening a patient found by
    // document passes false, because it must reach that patient's page.
    if (backFirst && router.canPop())
        router.pop();
    else if (location)
        Q_EMIT navigationRequested(*location);
    else
        exit();
}

} // namespace oravela

#include "moc_patient_form_screen.cpp"
