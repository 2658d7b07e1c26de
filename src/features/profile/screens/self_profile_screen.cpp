/*
 * Shows the user's own profile in three tabs whose fields save by themselves. Most edits go
 * through autoSave() into one ProfileSaveQueue, and applyUser() spreads each reply over the page
 * without touching the typed fields; photo changes call the profile API directly. Loading is a
 * separate path, from load() through fetch() to applyLoaded(), which does refill the fields.
 * m_userId tells whether a profile has been applied yet, and so whether a failed load takes over
 * the page or only gives a notice. After an answer is lost, showStoredUser() reads back what the
 * service holds.
 */
#include "features/profile/screens/self_profile_screen.h"

#include "core/api/file/file_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/debouncer.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/agenda_settings/professional_week_editor.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/convenios/cbo_field.h"
#include "features/profile/auto_save_text.h"
#include "features/profile/models/profile_rules.h"
#include "features/profile/password_change_dialog.h"
#include "features/profile/services/profile_save_queue.h"
#include "features/profile/specialties_editor.h"
#include "features/profile/stamp_field.h"
#include "features/profile/widgets/email_change_dialog.h"
#include "features/profile/widgets/focus_leave_watcher.h"
#include "features/profile/widgets/notification_pref_actions.h"
#include "features/profile/widgets/profile_card_parts.h"
#include "features/profile/widgets/profile_cards.h"
#include "features/profile/widgets/profile_getting_started.h"
#include "features/profile/widgets/profile_identity_row.h"
#include "features/recording_ai/recording_analyses_settings.h"
#include "features/settings/address_fields.h"
#include "features/settings/notification_preferences.h"
#include "features/time_clock/time_clock_management.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace oravela {

namespace {

const QString profileLoadFailedText = QStringLiteral("Não foi possível carregar o perfil.");

// The e-mail change goes through the page's queue like every other save; `apply` takes the reply's user.
QCoro::Task<> saveProfileEmail(QPointer<ProfileSaveQueue> saves, QString email, std::function<void(QJsonObject)> apply)
{
    // An emptied pointer ends the task with nothing sent and apply not run.
    if (!saves)
        co_return;
    QJsonObject changes { { "email", email } };
    auto saved = saves->save(std::move(changes));
    // A failed save throws at this wait and on to whoever awaits this task, so apply runs only
    // with a user the service returned.
    const QJsonObject user = co_await std::move(saved);
    apply(user);
}

// The user the service holds, or none when it cannot be read.
QCoro::Task<std::optional<QJsonObject>> readStoredUser()
{
    try {
        auto asked = readProvider(profileApiProvider).getProfile();
        const QJsonObject reply = co_await std::move(asked);
        co_return reply.value(u"user").toObject();
    } catch (...) {
        co_return std::nullopt;
    }
}

// Reads the session and not the page's m_emailText. No session and no e-mail both give none, and
// the password dialog then answers its reset link with a notice instead of a request.
std::optional<QString> sessionEmail()
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    if (!user)
        return std::nullopt;
    return readOptionalText(*user, u"email");
}

// A failed call says the service's words, or the fallback (a lost answer is said as unknown); any other
// failure says what failed and why.
QString profileWriteFailure(std::exception_ptr error, const QString& fallback, const QString& context)
{
    try {
        // An exception_ptr cannot be examined directly; throwing it again lets the handlers sort
        // it by type. It must not be null.
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return writeFailureText(error, fallback);
    } catch (...) {
        // The context brings its own separator: "Erro ao enviar foto: " is followed directly by
        // the reason.
        return context + messageFromError(error);
    }
}

} // namespace

SelfProfileScreen::SelfProfileScreen(QWidget* parent)
    : QWidget(parent)
    , m_saves(new ProfileSaveQueue([this] { redrawHeader(); }))
    , m_specialtiesTimer(std::make_unique<Debouncer>(std::chrono::milliseconds(800)))
{
    setObjectName(QStringLiteral("selfProfileScreen"));
    // The widgets must exist before load() runs, since it writes to the scaffold and the header at
    // once. m_start, too, is created inside build().
    build();
    load();
    m_start->checkFirstPatient();
}

SelfProfileScreen::~SelfProfileScreen()
{
    // Closing the page leaves the field being edited: it saves now, while the page is whole, instead of
    // from the focus moves its widgets make as they are destroyed.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The stamp editor goes before the document it edits.
    m_stamp->setController(nullptr);
    // A change still waiting for its pause is sent as the page closes.
    const bool pending = m_specialtiesTimer->isPending();
    // Whether a change was pending is read before this line, because cancelling the timer would
    // lose the answer.
    m_specialtiesTimer->cancel();
    if (!m_saves)
        return;
    m_saves->detach();
    // A list edited and put back within the pause is pending but equals the saved text, so nothing
    // is sent for it.
    if (pending && specialtiesText(m_specialties) != m_lastSavedSpecialties) {
        // The page is gone by the answer: a refusal is told on the window that stays.
        QPointer<QWidget> window = this->window();
        m_saves->send({ { "specialties", toJsonArray(m_specialties) } },
            [window](std::optional<QJsonObject>, std::exception_ptr error) {
                if (error && window)
                    AppNotice::error(window, writeFailureText(error, QStringLiteral("Não foi possível salvar.")));
            });
    }
}

bool SelfProfileScreen::isSaving() const { return m_saves && m_saves->isBusy(); }

void SelfProfileScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(QStringLiteral("Meu Perfil"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("profileRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &SelfProfileScreen::load);
    m_header->setActions({ m_refresh });
    m_scaffold->setHeader(m_header);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &SelfProfileScreen::load);
    auto* content = new QWidget(m_scaffold->contentParent());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new AppTabBar(
        { { QStringLiteral("Informações") }, { QStringLiteral("Jornada") }, { QStringLiteral("Agenda") } }, content);
    m_tabs->setObjectName(QStringLiteral("profileTabs"));
    column->addWidget(m_tabs);
    column->addWidget(new DividerLine(content));
    m_pages = new QStackedWidget(content);
    column->addWidget(m_pages, 1);
    // Pages are added in the order of the tabs, because the tab index is passed on unchanged as
    // the page index.
    m_pages->addWidget(profileTabScroll(buildInfoTab(), m_pages));
    m_journeyBody = new QWidget(m_pages);
    m_journeyColumn = new QVBoxLayout(m_journeyBody);
    m_journeyColumn->setContentsMargins(0, 16, 0, 16);
    m_pages->addWidget(m_journeyBody);
    m_agendaBody = new QWidget;
    m_agendaColumn = new QVBoxLayout(m_agendaBody);
    m_agendaColumn->setContentsMargins(0, 16, 0, 16);
    m_pages->addWidget(profileTabScroll(m_agendaBody, m_pages));
    // This connection must come before the one to showJourney(). Qt runs slots in the order they
    // were connected, and showJourney() looks at the stack's current page, which has to have
    // switched by then.
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_tabs, &AppTabBar::currentChanged, this, &SelfProfileScreen::showJourney);
    // Hours added in "Agenda" take the card away on the way back.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) {
        if (index == infoTab && m_start->hoursMissing())
            m_start->checkOwnHours(m_name, m_council->edit()->text());
    });
    m_scaffold->setContent(content);
    m_scaffold->setStatus(PageStatus::loading);
    rebuildAgenda();
    redrawHeader();
}

QWidget* SelfProfileScreen::buildInfoTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("profileInfoTab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 16, 16, 24);
    column->setSpacing(12);
    m_start = new ProfileGettingStarted([this] { m_tabs->setCurrentIndex(agendaTab); }, tab);
    column->addWidget(m_start);
    auto* identity = new ProfileIdentityRow(tab);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    addIdentity(fields, identity);
    identity->setParts(fields, buildPhotoColumn(identity));
    column->addWidget(identity);
    column->addWidget(profileSectionTitle(QStringLiteral("Endereço"), tab));
    column->addWidget(makeWrappedLabel(QStringLiteral("Opcional. Digite o CEP e o resto é preenchido."), tab, "muted"));
    // An empty place in the column: the address editor is put in by rebuildAddress() once a
    // profile arrives, and replaced there on later loads.
    m_addressSlot = new QVBoxLayout;
    column->addLayout(m_addressSlot);
    addRegistration(column, tab);
    m_stamp = new StampField({ .modeChanged = [this](const QString& mode) { changeStampMode(mode); },
                                 .pick = [this] { pickStampImage(); },
                                 .remove = [this] { removeStampImage(); },
                                 .editorLeft = [this] { saveStampHtml(); } },
        tab);
    column->addWidget(m_stamp);
    column->addWidget(new CertificateDelegationCard(tab));
    column->addWidget(new SncrCard(tab));
    column->addWidget(new GoogleCalendarCard(tab));
    column->addWidget(new RecordingAnalysesCard(tab));
    addAccess(column, tab);
    column->addStretch(1);
    return tab;
}

// Ties a text field to the save queue: changesOf turns the text into the JSON to send, autoSave()
// sends it, and settled reports the outcome to the field. The field's callback keeps changesOf, so
// it must not refer to anything that goes away before the field does.
AutoSaveText* SelfProfileScreen::addAutoSave(QVBoxLayout* column, QWidget* parent, const QString& label,
    const QString& helper, std::function<QJsonObject(const QString&)> changesOf)
{
    auto* field = new AutoSaveText(
        label, helper,
        [this, changesOf = std::move(changesOf)](
            const QString& text, AutoSaveText::Settled settled) { autoSave(changesOf(text), std::move(settled)); },
        parent);
    column->addWidget(field);
    return field;
}

void SelfProfileScreen::addIdentity(QVBoxLayout* column, QWidget* parent)
{
    m_fullName = addAutoSave(column, parent, QStringLiteral("Nome completo"), {}, [](const QString& text) {
        return QJsonObject { { "name", text.trimmed() } };
    });
    m_fullName->setObjectName(QStringLiteral("profileName"));
    m_displayName = addAutoSave(column, parent, QStringLiteral("Nome fantasia"),
        QStringLiteral("Como você aparece nos documentos (ex.: Dr. Paulo Lima)."), [](const QString& text) {
            return QJsonObject { { "display_name", text.trimmed() } };
        });
    m_cpf = addAutoSave(column, parent, QStringLiteral("CPF"), {}, [](const QString& text) {
        // The CPF travels without its mask, while applyLoaded() puts the stored value back into it
        // through maskedCpf(). Text shown as "111.222.333-44" is sent as "11122233344".
        return QJsonObject { { "cpf", AppMasks::strip(text) } };
    });
    installInputFormatter(m_cpf->edit(), AppMasks::newCpf());
    m_displayName->setObjectName(QStringLiteral("profileDisplayName"));
    m_cpf->setObjectName(QStringLiteral("profileCpf"));
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("profileEmail"));
    // The field only displays the e-mail. Changing it goes through the button below and the dialog
    // of changeEmail(), not through the automatic save of the other fields.
    m_email->setReadOnly(true);
    auto* emailRow = new QWidget(parent);
    auto* emailLayout = new QHBoxLayout(emailRow);
    emailLayout->setContentsMargins(0, 0, 0, 0);
    auto* emailFrame = new AppFieldFrame(QStringLiteral("E-mail"), m_email, emailRow);
    emailFrame->setHelperText(QStringLiteral("É por aqui que você entra no sistema."));
    emailLayout->addWidget(emailFrame, 1);
    auto* change = makeTextButton(QStringLiteral("Alterar"), emailRow);
    connect(change, &QPushButton::clicked, this, [this] { changeEmail(); });
    emailLayout->addWidget(change, 0, Qt::AlignVCenter);
    column->addWidget(emailRow);
    m_phone = addAutoSave(column, parent, QStringLiteral("Telefone"), {}, [](const QString& text) {
        return QJsonObject { { "phone", text.trimmed() } };
    });
    installInputFormatter(m_phone->edit(), AppMasks::phone());
    m_phone->setObjectName(QStringLiteral("profilePhone"));
}

void SelfProfileScreen::addRegistration(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(profileSectionTitle(QStringLiteral("Registro e especialidade"), parent));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("O registro do conselho e, abaixo, cada especialidade com o seu RQE."), parent, "muted"));
    // A saved registration may call for the working-hours step.
    m_council = new AutoSaveText(
        QStringLiteral("Registro no conselho (CRM/CRO/…)"),
        QStringLiteral("Aparece nos documentos (receita, atestado)."),
        [this](const QString& text, AutoSaveText::Settled settled) {
            // autoSave() applies the reply before it reports the outcome, so m_name already comes
            // from the saved user when checkOwnHours() reads it. The field's own settled runs
            // first and on every outcome, the check only after a save.
            autoSave({ { "council_registration", text.trimmed() } }, [this, settled](AutoSaveOutcome outcome) {
                if (settled)
                    settled(outcome);
                if (outcome == AutoSaveOutcome::saved)
                    m_start->checkOwnHours(m_name, m_council->edit()->text());
            });
        },
        parent);
    m_council->setObjectName(QStringLiteral("profileCouncil"));
    column->addWidget(m_council);
    m_cbo = new CboField(std::nullopt, parent);
    m_cbo->setObjectName(QStringLiteral("profileCbo"));
    connect(m_cbo, &CboField::changed, this, [this](const std::optional<QString>& code) {
        // A cleared code is sent as an explicit null. Leaving the key out would tell the service
        // nothing about the change.
        autoSave({ { "cbo", code ? QJsonValue(*code) : QJsonValue(QJsonValue::Null) } });
    });
    column->addWidget(m_cbo);
    // Filled by rebuildSpecialties() when a profile arrives, like the address slot.
    m_specialtiesSlot = new QVBoxLayout;
    column->addLayout(m_specialtiesSlot);
}

void SelfProfileScreen::addAccess(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(profileSectionTitle(QStringLiteral("Notificações"), parent));
    column->addWidget(makeWrappedLabel(QStringLiteral("Escolha o que chega no sino e no push."), parent, "muted"));
    // The right to the company's preferences is read once, while the tab is built.
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const bool company = user && hasTenantPermission(*user, QStringLiteral("settings.write"));
    column->addWidget(new NotificationPrefActions(
        company, [this] { showNotificationPreferencesDialog(this, NotificationScope::mine); },
        [this] { showNotificationPreferencesDialog(this, NotificationScope::tenant); }, parent));
    column->addWidget(profileSectionTitle(QStringLiteral("Acesso"), parent));
    auto* password = makeOutlinedButton(QStringLiteral("Alterar senha"), parent);
    password->setIcon(themedIcon(u"lock", appColors().sage700));
    // The e-mail is read at the click and not when the button is made, so the dialog gets the one
    // the session holds at that moment.
    connect(password, &QPushButton::clicked, this, [this] { showPasswordChangeDialog(this, sessionEmail()); });
    column->addWidget(password, 0, Qt::AlignLeft);
}

void SelfProfileScreen::redrawHeader()
{
    m_header->setSubtitle(isSaving() ? QStringLiteral("Salvando…") : QStringLiteral("As alterações salvam sozinhas"));
    // A reload refills the typed fields from the stored profile, so it is held back while a save
    // or a photo is under way and its answer is still open.
    m_refresh->setEnabled(!m_loading && !isSaving() && !m_photoBusy);
}

void SelfProfileScreen::load()
{
    // The loading state replaces the content only until a profile has been applied; later reloads
    // leave the page visible.
    if (!m_userId)
        m_scaffold->setStatus(PageStatus::loading);
    m_loading = true;
    redrawHeader();
    fetch();
}

QCoro::Task<> SelfProfileScreen::fetch()
{
    const QPointer<SelfProfileScreen> self(this);
    // With loads 1 and 2 both travelling, the answer to 1 is dropped at the test below whatever
    // order they arrive in. The latest load is the one that clears m_loading and redraws.
    const quint64 ticket = ++m_loadTicket;
    std::optional<QJsonObject> user;
    try {
        auto asked = readProvider(profileApiProvider).getProfile();
        const QJsonObject reply = co_await std::move(asked);
        user = reply.value(u"user").toObject();
    } catch (...) {
    }
    if (!self || ticket != m_loadTicket)
        co_return;
    m_loading = false;
    // A failure before any profile was applied shows the error state with its retry. After that
    // the page keeps its data and the failure is only a notice.
    if (user)
        applyLoaded(*user);
    else if (!m_userId) {
        m_scaffold->setErrorMessage(profileLoadFailedText);
        m_scaffold->setStatus(PageStatus::error);
    } else
        AppNotice::error(this, profileLoadFailedText);
    redrawHeader();
}

// Puts a freshly read user on every part of the page, typed fields included; applyUser() is the
// counterpart for save replies. The order matters: m_userId and m_name are set before the agenda
// and the journey are built from them, and m_specialties before its editor.
void SelfProfileScreen::applyLoaded(const QJsonObject& user)
{
    m_fullName->setStoredText(readText(user, u"name"));
    m_displayName->setStoredText(readText(user, u"display_name"));
    m_phone->setStoredText(readText(user, u"phone"));
    m_cpf->setStoredText(maskedCpf(readText(user, u"cpf")));
    m_council->setStoredText(readText(user, u"council_registration"));
    const QString cbo = readText(user, u"cbo");
    m_cbo->setCode(cbo.isEmpty() ? std::nullopt : std::optional<QString>(cbo));
    m_userId = jsonIdAsInt(user.value(u"id"));
    m_name = readText(user, u"name");
    m_emailText = readText(user, u"email");
    m_email->setText(m_emailText);
    // The timer and both copies of the list are reset together. Afterwards m_specialties matches
    // m_lastSavedSpecialties, so saveSpecialties() has nothing to send until the next edit.
    m_specialtiesTimer->cancel();
    m_specialties = specialtiesOfUser(user);
    m_lastSavedSpecialties = specialtiesText(m_specialties);
    applyStamp(user, true);
    m_photo->setStoredUrl(readText(user, u"avatar_url"));
    rebuildAddress(user.value(u"address"));
    rebuildSpecialties();
    rebuildAgenda();
    m_scaffold->setStatus(PageStatus::data);
    showJourney();
    m_start->checkOwnHours(m_name, m_council->edit()->text());
}

// The month is read only once the tab is opened: most visits never look at it.
void SelfProfileScreen::showJourney()
{
    // Called on each change of tab and after each load, so whichever comes last builds the tab:
    // opening it before the profile has arrived does nothing, and applyLoaded() then makes up for
    // it. Once built, the tab is kept.
    if (m_journey || !m_userId || m_pages->currentWidget() != m_journeyBody)
        return;
    m_journey = new JornadaTab(*m_userId, m_name, m_journeyBody);
    m_journeyColumn->addWidget(m_journey);
}

void SelfProfileScreen::rebuildAddress(const QJsonValue& stored)
{
    // Replacing the editor while the cursor is in it would take away what is being typed. With no
    // focus anywhere focusWidget() is null, isAncestorOf() gives false and the rebuild goes on.
    if (m_address && m_address->isAncestorOf(QApplication::focusWidget()))
        return;
    // Deleting a widget also takes it out of its layout, so the slot never holds two editors. On
    // the first call the pointer is null and the delete does nothing.
    delete m_address;
    m_address = new AddressFields(stored);
    m_address->setObjectName(QStringLiteral("profileAddress"));
    m_addressSlot->addWidget(m_address);
    new FocusLeaveWatcher(m_address, [this] {
        // The address is gathered when the focus leaves the whole editor, so moving between its
        // fields sends nothing. An editor that yields no address sends null, which clears the
        // stored one.
        const std::optional<QJsonObject> address = m_address->buildAddress();
        autoSave({ { "address", address ? QJsonValue(*address) : QJsonValue(QJsonValue::Null) } });
    });
}

void SelfProfileScreen::rebuildSpecialties()
{
    // An editor in use is kept, as with the address; only one without the focus is replaced by the
    // loaded list.
    if (m_areasEditor && m_areasEditor->isAncestorOf(QApplication::focusWidget()))
        return;
    delete m_areasEditor;
    m_areasEditor = new SpecialtiesEditor(m_specialties, false);
    m_specialtiesSlot->addWidget(m_areasEditor);
    // An edit reaches the service by two ways: changed starts the pause of specialtiesChanged(),
    // and leaving the editor saves at once. saveSpecialties() keeps the two from sending the same
    // list twice.
    connect(m_areasEditor, &SpecialtiesEditor::changed, this, &SelfProfileScreen::specialtiesChanged);
    new FocusLeaveWatcher(m_areasEditor, [this] { saveSpecialties(); });
}

void SelfProfileScreen::rebuildAgenda()
{
    const QString name = m_name.trimmed();
    // Save replies come through here as well, so the week editor and the blocks list are rebuilt
    // only when the trimmed name differs. The count lets the first call through: the name is still
    // empty then and equals m_agendaName, but the column has nothing in it yet.
    if (m_agendaName == name && m_agendaColumn->count() > 0)
        return;
    m_agendaName = name;
    // takeAt() hands over the item, so the widget and the item are each deleted. A stretch has no
    // widget, and deleting its null pointer does nothing.
    while (QLayoutItem* item = m_agendaColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (name.isEmpty()) {
        m_agendaColumn->addWidget(
            makeWrappedLabel(QStringLiteral("Nome do profissional indisponível."), m_agendaBody, "muted"));
        m_agendaColumn->addStretch(1);
        return;
    }
    m_agendaColumn->addWidget(profileSectionTitle(QStringLiteral("Programação semanal"), m_agendaBody));
    m_agendaColumn->addWidget(
        makeWrappedLabel(QStringLiteral("Salva automaticamente a cada alteração."), m_agendaBody, "muted"));
    std::optional<QString> userId;
    // The id is optional to the week editor's owner: with a name but no readable id the editor is
    // still built.
    if (m_userId)
        userId = QString::number(*m_userId);
    m_agendaColumn->addWidget(new ProfessionalWeekEditor({ name, userId }, m_agendaBody));
    m_agendaColumn->addWidget(profileSectionTitle(QStringLiteral("Bloqueios pontuais"), m_agendaBody));
    m_agendaColumn->addWidget(
        new TimeBlocksList({ .kind = TimeBlocksOwner::Kind::professional, .name = name }, m_agendaBody));
    m_agendaColumn->addStretch(1);
}

// The common way out for field edits: the changes go to the queue, a reply is applied to the page,
// a failure gives a notice, and only then does settled learn the outcome. A caller that passes no
// settled gets the same handling without the report.
void SelfProfileScreen::autoSave(QJsonObject changes, AutoSaveText::Settled settled)
{
    if (!m_saves)
        return;
    m_saves->send(std::move(changes),
        [this, settled = std::move(settled)](std::optional<QJsonObject> user, std::exception_ptr error) {
            if (user)
                applyUser(*user);
            else
                AppNotice::error(this,
                    profileWriteFailure(error, QStringLiteral("Não foi possível salvar."),
                        QStringLiteral("Não foi possível salvar: ")));
            if (!settled)
                return;
            // A lost answer is reported as unconfirmed and not as refused, since the service may
            // have stored the change.
            if (user)
                settled(AutoSaveOutcome::saved);
            else
                settled(isOutcomeUnknown(error) ? AutoSaveOutcome::unconfirmed : AutoSaveOutcome::refused);
        });
}

// Takes the user a save returned. Name, phone, CPF and the other typed fields are left alone,
// because they may already hold newer text than the save this reply answers.
void SelfProfileScreen::applyUser(const QJsonObject& user)
{
    m_name = readText(user, u"name");
    applyStamp(user, false);
    m_photo->setStoredUrl(readText(user, u"avatar_url"));
    // A reply without an e-mail keeps the one on the page instead of blanking it.
    if (const std::optional<QString> email = readOptionalText(user, u"email")) {
        m_emailText = *email;
        m_email->setText(m_emailText);
    }
    // While an edit waits for its pause, the page's list is newer than the reply. Taking the
    // reply's list would drop a specialty added after the save was sent, and the timer would then
    // find nothing to send.
    if (!m_specialtiesTimer->isPending()) {
        m_specialties = specialtiesOfUser(user);
        m_lastSavedSpecialties = specialtiesText(m_specialties);
    }
    rebuildAgenda();
}

void SelfProfileScreen::specialtiesChanged(const JsonList& specialties)
{
    // The list is taken at once and only the sending waits for the 800 ms pause, so leaving the
    // editor or closing the page meanwhile finds the newest list.
    m_specialties = specialties;
    m_specialtiesTimer->call([this] { saveSpecialties(); });
}

void SelfProfileScreen::saveSpecialties()
{
    // Leaving the editor calls this while the pause may still be running; without the cancel the
    // timer would call it a second time.
    m_specialtiesTimer->cancel();
    const QString text = specialtiesText(m_specialties);
    if (text == m_lastSavedSpecialties)
        return;
    // Noted before the answer comes, so a second call while the request travels sees the same text
    // and sends nothing.
    m_lastSavedSpecialties = text;
    // A refused list is sent again on the next change or exit, not taken as saved.
    autoSave({ { "specialties", toJsonArray(m_specialties) } }, [this, text](AutoSaveOutcome outcome) {
        // Cleared only if no newer list was noted in the meantime, since that one has its own
        // request and outcome. The cleared text matches no list, because even an empty list is
        // written as "[]", so the next call sends again.
        if (outcome != AutoSaveOutcome::saved && m_lastSavedSpecialties == text)
            m_lastSavedSpecialties.clear();
    });
}

QCoro::Task<> SelfProfileScreen::changeEmail()
{
    const QPointer<SelfProfileScreen> self(this);
    const QPointer<SelfProfileScreen> target(this);
    auto apply = [target](const QJsonObject& user) {
        if (target)
            target->applyUser(user);
    };
    // The callback carries the queue pointer and the guarded page pointer but no bare this, so the
    // dialog can call it without relying on the page still being there.
    EmailChangeDialog::Save save
        = [saves = m_saves, apply](QString email) { return saveProfileEmail(saves, std::move(email), apply); };
    auto shown = showEmailChangeDialog(this, m_emailText, std::move(save));
    const EmailChangeEnd end = co_await std::move(shown);
    if (!self)
        co_return;
    // Left after a lost answer: the login e-mail may have changed. The typed fields stay as they are.
    if (end.unconfirmed)
        co_await showStoredUser();
    // Tested again because reading the stored user is a second wait, during which the page may
    // have closed.
    if (!self || !end.saved)
        co_return;
    // By now the save's reply, or the user read back, has set m_emailText. The notice appears only
    // if the page really shows the saved e-mail, capitals aside.
    if (m_emailText.compare(*end.saved, Qt::CaseInsensitive) == 0)
        AppNotice::info(this, QStringLiteral("Pronto: agora você entra com ") + *end.saved);
}

// The way out after a lost answer, shared by the e-mail, photo and stamp actions: what the service
// holds goes to the session and to the page. If the read fails, both stay as they were. Callers
// must test their own page pointer again after awaiting it.
QCoro::Task<> SelfProfileScreen::showStoredUser()
{
    const QPointer<SelfProfileScreen> self(this);
    auto reading = readStoredUser();
    const std::optional<QJsonObject> user = co_await std::move(reading);
    if (!self || !user)
        co_return;
    readProvider(authProvider).updateUser(*user);
    applyUser(*user);
}

QWidget* SelfProfileScreen::buildPhotoColumn(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedWidth(200);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_photo = new AppImageUploadPicker({ .placeholder = QStringLiteral("Sem foto"),
                                           .accessibleLabel = QStringLiteral("Foto de perfil. Toque para alterar."),
                                           .height = 160 },
        box);
    m_photo->setObjectName(QStringLiteral("profilePhoto"));
    // The spinner is a child of the picker, so setBusy() places it in the picker's own
    // coordinates.
    m_photoSpinner = new BusySpinner(28, appColors().sage700, m_photo);
    m_photoSpinner->setObjectName(QStringLiteral("profilePhotoBusy"));
    m_photoSpinner->hide();
    connect(m_photo, &AppImageUploadPicker::imageSelected, this, [this](const std::optional<PickedFile>& file) {
        // A selection without a file is the picker's way of asking for the photo to be removed.
        if (file)
            uploadPhoto(*file);
        else
            removePhoto();
    });
    column->addWidget(m_photo);
    column->addWidget(makeWrappedLabel(QStringLiteral("Toque na foto para trocar ou remover."), box, "muted"));
    return box;
}

// The flag passed in must be m_photoBusy or m_stampBusy. It is set first, and then both widgets
// are updated from both members, so one action ending does not unlock the other.
void SelfProfileScreen::setBusy(bool& flag, bool busy)
{
    flag = busy;
    m_photo->setEnabled(!m_photoBusy);
    // Over the photo's centre while it goes up or away.
    m_photoSpinner->move(
        (m_photo->width() - m_photoSpinner->width()) / 2, (m_photo->height() - m_photoSpinner->height()) / 2);
    m_photoSpinner->setVisible(m_photoBusy);
    m_photoSpinner->raise();
    m_stamp->setBusy(m_stampBusy);
    redrawHeader();
}

// The file is taken by value, so the coroutine keeps its own bytes and name across the waits.
// Failures are gathered in failure and handled after the try block, since C++ allows no co_await
// inside a handler.
QCoro::Task<> SelfProfileScreen::uploadPhoto(PickedFile file)
{
    const QPointer<SelfProfileScreen> self(this);
    setBusy(m_photoBusy, true);
    FileApi& files = readProvider(fileApiProvider);
    ProfileApi& profiles = readProvider(profileApiProvider);
    // A name is needed further down, where the type follows from its extension: "avatar.jpg" gives
    // image/jpeg.
    if (file.fileName.isEmpty())
        file.fileName = QStringLiteral("avatar.jpg");
    std::exception_ptr failure;
    try {
        QString storedId;
        // The handler can only lower this flag; the second upload needs a co_await and so runs
        // after the handler has ended. Only a RequestFailure leads to it, any other exception goes
        // to the outer handler.
        bool direct = true;
        try {
            auto uploaded = uploadProfileAvatarFile(files, file);
            auto awaitedId = co_await std::move(uploaded);
            storedId = std::move(awaitedId);
        } catch (const RequestFailure&) {
            // The storage refused the bytes: the service takes them itself instead.
            direct = false;
        }
        if (!direct) {
            const QString type = profilePhotoMimeType(file.fileName);
            const QString resource = QStringLiteral("user_avatar");
            auto uploaded = files.uploadStoredFileViaApi(file.bytes, file.fileName, type, resource);
            auto awaitedId = co_await std::move(uploaded);
            storedId = std::move(awaitedId);
        }
        // Attached once: a refused attachment is said, not answered with a second copy of the photo.
        auto attached = profiles.attachProfilePhoto(storedId);
        const QJsonObject reply = co_await std::move(attached);
        if (!self)
            co_return;
        const QJsonObject user = reply.value(u"user").toObject();
        // The session gets the new user as well as the page, so other readers of authProvider see
        // the same photo.
        readProvider(authProvider).updateUser(user);
        applyUser(user);
        AppNotice::info(this, QStringLiteral("Foto de perfil atualizada"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::info(this,
            profileWriteFailure(failure, QStringLiteral("Não foi possível enviar a foto de perfil."),
                QStringLiteral("Erro ao enviar foto: ")));
    }
    // The photo stays locked until the stored state has been read back, so no new upload starts
    // while the outcome of this one is in doubt.
    if (isOutcomeUnknown(failure))
        co_await showStoredUser();
    if (self)
        setBusy(m_photoBusy, false);
}

// Follows the course of uploadPhoto() after the upload itself. The call goes straight to the
// profile API and not through m_saves, so it is m_photoBusy, not isSaving(), that keeps the
// refresh button off.
QCoro::Task<> SelfProfileScreen::removePhoto()
{
    const QPointer<SelfProfileScreen> self(this);
    setBusy(m_photoBusy, true);
    std::exception_ptr failure;
    try {
        auto removed = readProvider(profileApiProvider).removeProfilePhoto();
        const QJsonObject reply = co_await std::move(removed);
        if (!self)
            co_return;
        const QJsonObject user = reply.value(u"user").toObject();
        readProvider(authProvider).updateUser(user);
        applyUser(user);
        AppNotice::info(this, QStringLiteral("Foto de perfil removida"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::info(this,
            profileWriteFailure(failure, QStringLiteral("Não foi possível remover a foto de perfil."),
                QStringLiteral("Erro ao remover foto: ")));
    }
    if (isOutcomeUnknown(failure))
        co_await showStoredUser();
    if (self)
        setBusy(m_photoBusy, false);
}

// Mode and image follow every reply, but the document is replaced only after a load. Doing so
// after each save would swap the text under someone who is still writing in it.
void SelfProfileScreen::applyStamp(const QJsonObject& user, bool loaded)
{
    // Only the exact value "image" selects the image; an absent or different value means text.
    m_stampMode = user.value(u"stamp_type") == QJsonValue(QStringLiteral("image")) ? QStringLiteral("image")
                                                                                   : QStringLiteral("text");
    m_stamp->setMode(m_stampMode);
    m_stamp->setImageAddress(readText(user, u"stamp_url"));
    if (!loaded)
        return;
    auto controller = std::make_unique<RichTextController>(storedStampDocument(user));
    // The field receives the new controller before the old one is disposed of and destroyed by the
    // move below, so it does not point at a dead document in between. m_stampController is the
    // owner; the field has a plain pointer, which the destructor takes back first.
    m_stamp->setController(controller.get());
    if (m_stampController)
        RichTextEditor::disposeController(*m_stampController);
    m_stampController = std::move(controller);
}

void SelfProfileScreen::saveStampHtml()
{
    // The changes sent below also set the type to text, so leaving the editor in image mode must
    // send nothing, or the stamp would switch back to text.
    if (!m_stampController || m_stampMode == u"image")
        return;
    // An empty editor is sent as an empty string and not as the markup of a blank document.
    const QString html = RichTextEditor::isEmptyController(*m_stampController)
        ? QString()
        : RichTextEditor::htmlFromController(*m_stampController);
    autoSave({ { "stamp_html", html }, { "stamp_type", "text" } });
}

void SelfProfileScreen::changeStampMode(const QString& mode)
{
    // Choosing the current mode again sends nothing. A new mode shows at once, ahead of the
    // answer, and applyStamp() sets it from the reply later.
    if (mode == m_stampMode)
        return;
    m_stampMode = mode;
    m_stamp->setMode(mode);
    autoSave({ { "stamp_type", mode } });
}

QCoro::Task<> SelfProfileScreen::pickStampImage()
{
    const QPointer<SelfProfileScreen> self(this);
    const FilePickOptions options { .extensions = { QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("webp") } };
    auto picked = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picked);
    // The page is marked busy only after this test, so a cancelled choice leaves nothing to undo.
    if (!self || !files || files->isEmpty())
        co_return;
    setBusy(m_stampBusy, true);
    std::exception_ptr failure;
    try {
        const ChosenFile chosen = files->first();
        // The type is taken from the name, so a nameless file is sent as "carimbo.png" with
        // image/png.
        const QString name = chosen.name.isEmpty() ? QStringLiteral("carimbo.png") : chosen.name;
        const QString type = stampImageMimeType(name);
        const QString resource = QStringLiteral("user_avatar");
        auto uploaded = uploadStoredFileFromBytes(readProvider(fileApiProvider), chosen.bytes, name, type, resource);
        const QString id = co_await std::move(uploaded);
        // The upload may have outlived the page. The uploaded file is then not attached, as
        // neither the queue nor the page is there to go on with.
        if (!self || !m_saves)
            co_return;
        // The mode is read only now, after the upload, so the request carries the one the page
        // shows at this point.
        QJsonObject changes { { "stamp_stored_file_id", id }, { "stamp_type", m_stampMode } };
        // save() is awaited here instead of going through autoSave(), so the failure arrives as an
        // exception and gets the stamp's own wording below.
        auto saved = m_saves->save(std::move(changes));
        const QJsonObject user = co_await std::move(saved);
        if (!self)
            co_return;
        applyUser(user);
        AppNotice::info(this, QStringLiteral("Carimbo atualizado"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::info(this,
            profileWriteFailure(failure, QStringLiteral("Não foi possível enviar o carimbo."),
                QStringLiteral("Erro ao enviar carimbo: ")));
    }
    if (isOutcomeUnknown(failure))
        co_await showStoredUser();
    if (self)
        setBusy(m_stampBusy, false);
}

QCoro::Task<> SelfProfileScreen::removeStampImage()
{
    const QPointer<SelfProfileScreen> self(this);
    // Tested before setBusy(), so this early return cannot leave the stamp locked.
    if (!m_saves)
        co_return;
    setBusy(m_stampBusy, true);
    std::exception_ptr failure;
    try {
        // Only the file is cleared. The type is not part of the request, so the mode shown
        // afterwards is the one the reply carries.
        QJsonObject changes { { "stamp_stored_file_id", QJsonValue::Null } };
        auto saved = m_saves->save(std::move(changes));
        const QJsonObject user = co_await std::move(saved);
        if (!self)
            co_return;
        applyUser(user);
        AppNotice::info(this, QStringLiteral("Imagem do carimbo removida"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao remover carimbo"), failure));
    // The removal may be stored: the page shows what the service holds rather than the image as it was.
    if (isOutcomeUnknown(failure))
        co_await showStoredUser();
    // The read above is another wait, so the page is tested once more before its widgets are
    // unlocked.
    if (self)
        setBusy(m_stampBusy, false);
}

} // namespace oravela

#include "moc_self_profile_screen.cpp"
