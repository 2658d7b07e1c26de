/*
 * Shows one document template for editing, either as a routed page or as a bare panel inside a
 * host, and moves it between the service, the widgets and a floating dock. The constructor builds
 * the widgets around a text controller and then runs start(), which loads folders and template,
 * takes the clean baseline and fetches the people last. Two flags, m_loading and m_saving, drive
 * what is shown and enabled, and refreshBusy() must follow a change to either. Unsaved changes are
 * found by comparing snapshot() with the baseline stored by markClean(). Network work runs in
 * coroutines that hold a QPointer to the form and check it after a wait before touching members.
 */
#include "features/documents/document_form_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/document_variable_menu.h"
#include "features/documents/document_variables.h"
#include "features/documents/widgets/document_attachment_tile.h"
#include "features/documents/widgets/document_viewers_area.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Makes a flat 20 px icon button owned by parent; connecting the click and placing the button are
// left to the caller.
QToolButton* documentFormTool(const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(themedIcon(icon, appColors().ink));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Gives the formatted text as a JSON array. Saving and previewing both use it, so the preview gets
// the same form of the text that a save would send.
QJsonArray documentFormOps(const RichTextController& body) { return body.document().toJson(); }

} // namespace

// The order matters: the controller must exist before build(), because the variable menu and the
// editor take its pointer, and the title can be filled in only once build() has made its field.
// start() comes last because it writes into those widgets.
DocumentFormScreen::DocumentFormScreen(DocumentFormInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("documentFormScreen"));
    m_state.folderId = m_inputs.folderId;
    m_state.documentTypeId = m_inputs.documentTypeId;
    // A draft's state replaces the whole state, including the folder and type ids set just above.
    if (m_inputs.draft)
        m_state = m_inputs.draft->state;
    // The draft carries the text as delta JSON, so the plain-text half of the content stays empty.
    // Without a draft the form begins with an empty controller, which loadTemplate() may replace
    // later.
    std::unique_ptr<RichTextController> body = m_inputs.draft
        ? RichTextEditor::controllerFromContent({ m_inputs.draft->bodyDeltaJson, QString() })
        : std::make_unique<RichTextController>();
    m_body = std::move(body);
    build();
    if (m_inputs.draft)
        m_title->setText(m_inputs.draft->title);
    refreshBusy();
    whileAlive(this, start(), [] {});
}

// The controller is a member and is destroyed right after this body, so this is the last moment to
// hand it to disposeController().
DocumentFormScreen::~DocumentFormScreen()
{
    if (m_body)
        RichTextEditor::disposeController(*m_body);
}

// Id of the signed-in user, or nothing when nobody is signed in. The viewer list needs it when it
// is read, when it is shown and when it is written.
std::optional<qint64> DocumentFormScreen::selfId() const
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    return user ? jsonIdAsInt(user->value(u"id")) : std::nullopt;
}

// Loads in sequence: folders, then the template, then the people. The first two are required, and
// a failure in either closes the form; the people come after the form is usable, and their failure
// is shown in the viewers area instead.
QCoro::Task<> DocumentFormScreen::start()
{
    // The form can be deleted while a request is pending. The QPointer then turns null, and the
    // coroutine has to stop before it touches a member.
    QPointer<DocumentFormScreen> self(this);
    bool failed = false;
    try {
        auto folders = readProvider(documentApiProvider).getDocumentFolders();
        JsonList loaded = co_await std::move(folders);
        if (!self)
            co_return;
        m_folders = std::move(loaded);
        refreshFolders();
        // A draft already holds the user's edits, so fetching the stored template would overwrite
        // them. A form without a document id has nothing to fetch.
        if (!m_inputs.draft && m_inputs.documentId) {
            auto record = loadTemplate(*m_inputs.documentId);
            co_await std::move(record);
        }
    } catch (...) {
        // Only recorded here: the form is left further down, after the loading state has been
        // ended.
        failed = true;
        if (self)
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar dados"), std::current_exception()));
    }
    if (!self)
        co_return;
    m_loading = false;
    refreshBusy();
    if (failed) {
        leave();
        co_return;
    }
    // The baseline is taken once the loaded text is in the fields. Taken earlier, the template's
    // own content would count as an unsaved change.
    markClean();
    auto people = loadPeople();
    co_await std::move(people);
}

// Fills the form from the stored record. Errors are not caught here, so they reach the handler in
// start(). The id is taken by value because the coroutine's own copy must last through the wait.
QCoro::Task<> DocumentFormScreen::loadTemplate(QString id)
{
    QPointer<DocumentFormScreen> self(this);
    auto request = readProvider(documentApiProvider).getDocument(id);
    const QJsonObject record = co_await std::move(request);
    if (!self)
        co_return;
    m_title->setText(readText(record, u"title"));
    // A delta that cannot be read becomes an empty string, and the plain body is passed along with
    // it in either case.
    const std::optional<QJsonArray> ops = RichTextEditor::opsFromDeltaJson(record.value(u"body_delta"));
    const QString deltaJson = ops ? QString::fromUtf8(QJsonDocument(*ops).toJson(QJsonDocument::Compact)) : QString();
    setBody(RichTextEditor::controllerFromContent({ deltaJson, readText(record, u"body") }));
    // The state is read before the folder field is refreshed, since refreshFolders() selects
    // whatever folder id the state holds; the stored file checked below is taken from the state
    // too.
    m_state.readRecord(record);
    refreshFolders();
    if (m_state.storedFile && !readText(*m_state.storedFile, u"original_name").isEmpty()) {
        m_attachment->setStoredFile(*m_state.storedFile);
        m_attachment->show();
    }
}

// Fetches the template's viewers and then the clinic's members. Each request has its own handler,
// so a failed first one does not stop the second. A new template has no stored viewers, and a
// draft brings its own, so both skip the first request.
QCoro::Task<> DocumentFormScreen::loadPeople()
{
    QPointer<DocumentFormScreen> self(this);
    if (m_inputs.documentId && !m_inputs.draft) {
        std::optional<QJsonObject> answer;
        try {
            auto viewers = readProvider(documentApiProvider).getDocumentViewers(*m_inputs.documentId);
            auto awaitedAnswer = co_await std::move(viewers);
            answer = std::move(awaitedAnswer);
        } catch (...) {
        }
        if (!self)
            co_return;
        // The form was open while the viewers came: what was typed meanwhile stays unsaved.
        const bool untouched = !hasUnsavedChanges();
        if (answer) {
            m_state.readViewers(*answer, selfId());
            m_viewers->refresh();
        } else {
            m_viewers->setViewersFailed();
        }
        // Reading the viewers changes what snapshot() returns. Without a new baseline, a form
        // nobody had touched would ask about unsaved changes.
        if (untouched)
            markClean();
    }
    try {
        auto members = readProvider(accessMemberApiProvider).getMembers();
        const JsonList loaded = co_await std::move(members);
        if (self)
            m_viewers->setMembers(loaded, selfId());
    } catch (...) {
        if (self)
            m_viewers->setMembersFailed();
    }
    if (self)
        m_viewers->refresh();
}

// Swaps the text controller and builds a new editor for it. The old editor goes first because it
// was built on the old controller, which is released next. m_editorHost and its layout must
// already exist.
void DocumentFormScreen::setBody(std::unique_ptr<RichTextController> body)
{
    if (m_editor)
        delete m_editor;
    if (m_body)
        RichTextEditor::disposeController(*m_body);
    m_body = std::move(body);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Conteúdo do documento…");
    options.minHeight = 320;
    options.allowImages = true;
    options.allowTables = true;
    m_editor = new RichTextEditor(m_body.get(), options, m_editorHost);
    m_editor->setObjectName(QStringLiteral("documentBodyEditor"));
    m_editorHost->layout()->addWidget(m_editor);
    // The menu was given a plain pointer to the previous controller, so it must be moved to the
    // new one before it inserts anything.
    if (m_variables)
        m_variables->setController(m_body.get());
}

// Puts the same scrolling form into one of two shells. As a page, PageScaffold shows the loading
// state; embedded, m_page stays null and the form has its own header and spinner. refreshBusy()
// tells the two apart by m_page.
void DocumentFormScreen::build()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("documentFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(buildForm());
    scroll->viewport()->setAutoFillBackground(false);
    // The width the form is given is the viewport's: the form itself may be held wider by its fields.
    m_formBody = scroll->viewport();
    m_formBody->installEventFilter(this);
    m_form = scroll;
    if (!m_inputs.embedded) {
        buildPage(scroll);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    m_header = buildHeader();
    layout->addWidget(m_header);
    // The spinner and the form take the same stretch in the layout, and refreshBusy() shows one of
    // them at a time.
    auto* spinnerHolder = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->addWidget(new BusySpinner(28, currentAccent().primary, spinnerHolder), 0, Qt::AlignCenter);
    m_spinner = spinnerHolder;
    layout->addWidget(m_spinner, 1);
    scroll->setParent(this);
    layout->addWidget(m_form, 1);
}

// A page of its own: the page's header with the tools, the page's loading state, the form in a card at most
// 1600 wide.
void DocumentFormScreen::buildPage(QWidget* form)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new PageScaffold(this);
    layout->addWidget(m_page);
    auto* header = new PageHeader(
        m_inputs.documentId ? QStringLiteral("Editar documento") : QStringLiteral("Novo documento"), m_page);
    header->setActions(headerTools(header));
    m_page->setHeader(header);
    auto* content = new QWidget(m_page->contentParent());
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(content);
    card->setObjectName(QStringLiteral("documentFormCard"));
    card->setMaximumWidth(1600);
    card->setContent(form);
    centred->addStretch(1);
    // The large stretch gives the card nearly all the width until it reaches its maximum, and the
    // equal side stretches then centre it. In 2000 px the card takes 1600 and about 200 stay free
    // on each side.
    centred->addWidget(card, 10000);
    centred->addStretch(1);
    m_page->setContent(content);
}

// Builds the tool buttons for either shell. A page gets a back button in front, an embedded form a
// close button at the end, and both lead to requestLeave(). Deleting is offered only for a
// template that has an id.
QList<QWidget*> DocumentFormScreen::headerTools(QWidget* parent)
{
    QList<QWidget*> tools;
    if (!m_inputs.embedded) {
        QToolButton* back = documentFormTool(QStringLiteral("chevron_left"), QStringLiteral("Voltar"), parent);
        connect(back, &QToolButton::clicked, this, &DocumentFormScreen::requestLeave);
        tools.append(back);
    }
    QToolButton* minimise = documentFormTool(
        QStringLiteral("remove"), QStringLiteral("Minimizar — continue navegando e volte quando quiser"), parent);
    connect(minimise, &QToolButton::clicked, this, &DocumentFormScreen::minimize);
    tools.append(minimise);
    QToolButton* preview
        = documentFormTool(QStringLiteral("visibility"), QStringLiteral("Pré-visualizar impressão"), parent);
    connect(preview, &QToolButton::clicked, this, &DocumentFormScreen::preview);
    tools.append(preview);
    // These are the tools refreshBusy() disables while loading or saving. Back and close are kept
    // out of the list, so the form can still be left during a slow request.
    m_busyControls = { minimise, preview };
    if (m_inputs.documentId) {
        QToolButton* erase = documentFormTool(QStringLiteral("delete"), QStringLiteral("Excluir documento"), parent);
        connect(erase, &QToolButton::clicked, this, &DocumentFormScreen::remove);
        tools.append(erase);
        m_busyControls.append(erase);
    }
    if (m_inputs.embedded) {
        QToolButton* close = documentFormTool(QStringLiteral("close"), QStringLiteral("Fechar"), parent);
        connect(close, &QToolButton::clicked, this, &DocumentFormScreen::requestLeave);
        tools.append(close);
    }
    return tools;
}

// Header of the embedded form; a page uses PageHeader instead.
QWidget* DocumentFormScreen::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(
        m_inputs.documentId ? QStringLiteral("Editar documento") : QStringLiteral("Novo documento"), header);
    title->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(title);
    // The host's widgets are reparented, so from here on the header owns them and deletes them
    // with itself.
    for (QWidget* action : std::as_const(m_inputs.headerActions)) {
        action->setParent(header);
        row->addWidget(action);
    }
    row->addStretch();
    for (QWidget* tool : headerTools(header))
        row->addWidget(tool);
    return header;
}

// Builds the fields from top to bottom. m_body must be set beforehand, and the result has no
// parent until the scroll area takes it.
QWidget* DocumentFormScreen::buildForm()
{
    auto* form = new QWidget;
    form->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 8, 8, 8);
    layout->setSpacing(12);
    m_title = new QLineEdit(form);
    m_title->setObjectName(QStringLiteral("documentTitle"));
    layout->addWidget(new AppFieldFrame(QStringLiteral("Título"), m_title, form));

    // A plain QBoxLayout is used because arrangeFields() turns its direction at run time. The
    // direction and spacing set here are those of the wide arrangement.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(16);
    m_fieldsRow = row;
    m_folder = new AppSelectField(QStringLiteral("Pasta"), form);
    m_folder->setObjectName(QStringLiteral("documentFolder"));
    // An empty choice is stored as no folder at all, not as an empty string.
    connect(m_folder, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.folderId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    row->addWidget(m_folder, 1, Qt::AlignTop);
    m_viewers = new DocumentViewersArea(m_state, form);
    row->addWidget(m_viewers, 1, Qt::AlignTop);
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const QJsonValue tenant = user ? user->value(u"tenant") : QJsonValue();
    // The placeholder values are worked out once, when the form is built, so the clinic time in
    // them does not advance while the form stays open.
    const VariableValues values = document_variables::buildTokens(
        tenant.isObject() ? std::optional<QJsonObject>(tenant.toObject()) : std::nullopt, user, std::nullopt,
        readProvider(clinicClockProvider).now());
    m_variables = new DocumentVariableMenu(m_body.get(), values, false, form);
    row->addWidget(m_variables, 0, Qt::AlignTop);
    layout->addLayout(row);
    m_attachment = new DocumentAttachmentTile(form);
    m_attachment->hide();
    layout->addWidget(m_attachment);

    m_editorHost = new QWidget(form);
    auto* editorLayout = new QVBoxLayout(m_editorHost);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editorHost, 1);
    // Moving m_body into the parameter leaves the member null, so setBody() skips its disposal
    // step and takes the same controller back instead of releasing it.
    setBody(std::move(m_body));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const bool editing = m_inputs.documentId.has_value();
    m_previewButton = makeOutlinedButton(QStringLiteral("Pré-visualizar"), form);
    connect(m_previewButton, &QPushButton::clicked, this, &DocumentFormScreen::preview);
    buttons->addWidget(m_previewButton);
    m_saveButton
        = makeFilledButton(editing ? QStringLiteral("Salvar alterações") : QStringLiteral("Criar documento"), form);
    m_saveButton->setObjectName(QStringLiteral("documentSave"));
    m_saveButton->setIcon(themedIcon(QStringLiteral("save"), Qt::white));
    m_saveRing = new BusyButtonIcon(m_saveButton, Qt::white);
    connect(m_saveButton, &QPushButton::clicked, this, &DocumentFormScreen::save);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);
    return form;
}

// Watches the viewport's resizes to choose the wide or narrow arrangement. The event is passed on
// so that the viewport still handles it.
bool DocumentFormScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_formBody && event->type() == QEvent::Resize) {
        arrangeFields(m_formBody->width());
        arrangeButtons(m_formBody->width());
    }
    return QWidget::eventFilter(watched, event);
}

// Below 600 px the folder goes above the viewers and the variable menu under them at the right; from 600 px
// the three share a row.
void DocumentFormScreen::arrangeFields(int width)
{
    const bool stacked = width < 600;
    const QBoxLayout::Direction direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The layout's direction records the current arrangement, so a resize that does not cross 600
    // px changes nothing. For example, 700 to 650 returns here, while 600 to 599 stacks the
    // fields.
    if (m_fieldsRow->direction() == direction)
        return;
    m_fieldsRow->setDirection(direction);
    m_fieldsRow->setSpacing(stacked ? 12 : 16);
    m_fieldsRow->setAlignment(m_variables, stacked ? Qt::AlignRight | Qt::AlignTop : Qt::AlignTop);
}

void DocumentFormScreen::arrangeButtons(int width)
{
    const bool narrow = width < 420;
    const bool editing = m_inputs.documentId.has_value();
    m_previewButton->setText(narrow ? QStringLiteral("Prévia") : QStringLiteral("Pré-visualizar"));
    m_saveButton->setText(narrow ? (editing ? QStringLiteral("Salvar") : QStringLiteral("Criar"))
                                 : (editing ? QStringLiteral("Salvar alterações") : QStringLiteral("Criar documento")));
    // An invalid QVariant removes the dynamic property, which takes the button out of its narrow
    // look.
    const QVariant variant = narrow ? QVariant(QStringLiteral("text")) : QVariant();
    if (m_previewButton->property("variant") != variant) {
        m_previewButton->setProperty("variant", variant);
        // Qt does not reapply style rules when a dynamic property changes, so the button is
        // unpolished and polished again. This is done only when the variant really differs, not on
        // every resize.
        m_previewButton->style()->unpolish(m_previewButton);
        m_previewButton->style()->polish(m_previewButton);
    }
}

// Runs when the folders arrive and again once the template has named its folder. The options go in
// before the value so that the value is chosen from the new list.
void DocumentFormScreen::refreshFolders()
{
    m_folder->setOptions(documentFolderOptions(m_folders, m_state.folderId));
    m_folder->setValue(m_state.folderId ? QVariant(*m_state.folderId) : QVariant());
}

// Derives the look of the whole form from m_loading and m_saving. It does not watch them, so it
// has to be called after either one changes.
void DocumentFormScreen::refreshBusy()
{
    if (m_page) {
        m_page->setStatus(m_loading ? PageStatus::loading : PageStatus::data);
    } else {
        // While the template loads only the spinner shows.
        m_spinner->setVisible(m_loading);
        m_header->setVisible(!m_loading);
        m_form->setVisible(!m_loading);
    }
    m_title->setEnabled(!m_saving);
    m_folder->setEnabled(!m_saving);
    m_viewers->setLocked(m_saving);
    m_variables->setEnabled(!m_saving);
    m_body->setReadOnly(m_saving);
    m_saveButton->setEnabled(!m_saving && !m_loading);
    m_saveRing->setBusy(m_saving);
    m_previewButton->setEnabled(!m_saving && !m_loading);
    for (QWidget* control : std::as_const(m_busyControls))
        control->setEnabled(!m_saving && !m_loading);
}

// Joins everything that counts as an edit into one string: title, formatted text, folder and
// viewers. Spaces around the title are ignored.
QString DocumentFormScreen::snapshot() const
{
    QStringList viewers;
    for (const qint64 id : m_state.viewerIds)
        viewers.append(QString::number(id));
    // Sorting makes the order of the ids irrelevant. They are sorted as text, so 9 and 10 give
    // "10,9", which does no harm because both sides of the comparison are built this way.
    viewers.sort();
    // The control character 0x1F keeps neighbouring fields apart, so text moved from the end of
    // one to the start of the next still shows as a change.
    return QStringList { m_title->text().trimmed(), RichTextEditor::deltaJsonFromController(*m_body),
        m_state.folderId.value_or(QString()), m_state.wholeClinic ? QStringLiteral("all") : viewers.join(u',') }
        .join(QChar(0x1F));
}

void DocumentFormScreen::markClean() { m_cleanSnapshot = snapshot(); }

// Reports no changes while loading, because the fields are still being filled and there is no
// baseline to compare with yet.
bool DocumentFormScreen::hasUnsavedChanges() const { return !m_loading && snapshot() != m_cleanSnapshot; }

// Checks the form before anything is sent; a second call during a save is ignored. A title is
// required, along with either text or a stored file, so a template that consists only of an
// attached file can be saved.
void DocumentFormScreen::save()
{
    if (m_saving || m_loading)
        return;
    const QString plain = RichTextEditor::plainTextFromController(*m_body).trimmed();
    if (m_title->text().trimmed().isEmpty() || (plain.isEmpty() && !m_state.storedFile)) {
        AppNotice::show(this, QStringLiteral("Preencha o título e o conteúdo do documento."));
        return;
    }
    whileAlive(this, runSave(), [] {});
}

// Creates or updates the template, then writes its viewers, and leaves the form on success. After
// a failure the form stays open and unlocked for another try, with m_unconfirmed remembering a
// write that may have reached the service.
QCoro::Task<> DocumentFormScreen::runSave()
{
    QPointer<DocumentFormScreen> self(this);
    m_saving = true;
    refreshBusy();
    const bool isNew = !m_inputs.documentId;
    const QJsonObject body
        = m_state.body(m_title->text(), RichTextEditor::plainTextFromController(*m_body), documentFormOps(*m_body));
    std::optional<QString> id = m_inputs.documentId;
    bool viewersWritten = true;
    // A template whose creation lost its answer may exist: it is created again under its first key (the
    // service answers with the one it made), and text edited since then follows as its update.
    const QJsonObject lostCreation = isNew ? m_unconfirmed : QJsonObject();
    // Fresh keys are for a new write. Sending an identical body again after a lost answer keeps
    // the old keys, and so does repeating a lost creation, even when the text has been edited
    // since.
    if (body != m_unconfirmed && lostCreation.isEmpty())
        m_writes.renew();
    try {
        const DocumentApi& documents = readProvider(documentApiProvider);
        // The guard ends before the wait: writes sent meanwhile by other screens keep keys of their own; the
        // viewers' write after the answer belongs to this try.
        const QJsonObject sent = lostCreation.isEmpty() ? body : lostCreation;
        QCoro::Task<QJsonObject> write = [&] {
            const WriteActionGuard keys(m_writes);
            return isNew ? documents.createDocument(sent) : documents.updateDocument(*id, body);
        }();
        const QJsonObject answer = co_await std::move(write);
        // If the answer names no id, the follow-up update and the viewers' write below are both
        // skipped.
        if (isNew)
            id = jsonIdAsString(readMap(answer, u"document").value(u"id"));
        if (!self)
            co_return;
        // True only after a repeated creation whose text has changed. If "A" was sent, its answer
        // was lost and the text is now "B", the retry creates with "A" again and this update then
        // brings in "B".
        if (id && sent != body) {
            auto editing = documents.updateDocument(*id, body);
            co_await std::move(editing);
            if (!self)
                co_return;
        }
        if (id) {
            auto viewers = writeViewers(*id, isNew);
            viewersWritten = co_await std::move(viewers);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            // Once created, the template is sent again as first created, whatever ended its update.
            const bool mayExist = isOutcomeUnknown(failure) || (isNew && id);
            m_unconfirmed = mayExist ? (lostCreation.isEmpty() ? body : lostCreation) : QJsonObject();
            // The flag is shared, so whoever took answerLost() can read it after the form is gone.
            // Once set it stays set, even if a later save succeeds.
            if (isOutcomeUnknown(failure))
                *m_answerLost = true;
            m_saving = false;
            refreshBusy();
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar documento"), failure));
        }
        co_return;
    }
    if (!self)
        co_return;
    // A confirmed save leaves nothing to repeat. A failed viewers' write still counts as saved:
    // the notice says so, and the form is left all the same.
    m_unconfirmed = {};
    m_saving = false;
    refreshBusy();
    if (!viewersWritten)
        AppNotice::show(this,
            QStringLiteral("Documento salvo, mas não consegui gravar quem pode ver: por enquanto a clínica toda vê."));
    else
        AppNotice::show(this, isNew ? QStringLiteral("Documento criado") : QStringLiteral("Documento atualizado"));
    markClean();
    if (m_inputs.onSaved)
        m_inputs.onSaved();
    leave();
}

// Returns false instead of throwing, so a failure here does not turn a saved template into a
// failed save. Having nothing to write counts as success. No member is used after the wait, so no
// QPointer is needed.
QCoro::Task<bool> DocumentFormScreen::writeViewers(QString id, bool isNew)
{
    const std::optional<QList<qint64>> ids = m_state.viewersToWrite(isNew, selfId());
    if (!ids)
        co_return true;
    try {
        auto write = readProvider(documentApiProvider).setDocumentViewers(id, *ids);
        co_await std::move(write);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// Previews what is in the form now, saved or not. With text, the service renders a PDF from the
// current content; without text, the stored file is shown, which needs both a document id and a
// file.
void DocumentFormScreen::preview()
{
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        AppNotice::show(this, QStringLiteral("Informe o título para pré-visualizar."));
        return;
    }
    const QString plain = RichTextEditor::plainTextFromController(*m_body).trimmed();
    PrintPreviewOptions options;
    if (plain.isEmpty()) {
        if (!m_inputs.documentId || !m_state.storedFile) {
            AppNotice::show(this, QStringLiteral("Adicione conteúdo ou anexe um PDF para pré-visualizar."));
            return;
        }
        // The stored PDF is fetched by its id and the loader ignores the template argument, so
        // choosing a print template would have no effect.
        options.showPrintTemplateSelector = false;
        PdfLoader loader = [id = *m_inputs.documentId](
                               std::optional<QString>) { return readProvider(documentApiProvider).getDocumentPdf(id); };
        whileAlive(this, DocumentPrintPreviewDialog::show(this, std::move(loader), title, std::move(options)), [] {});
        return;
    }
    // The key is made from the document type's id, or from the type itself when there is no id, so
    // templates of the same type share it.
    options.templateMemoryKey = QStringLiteral("document:") + m_state.documentTypeId.value_or(m_state.documentType);
    QJsonObject record { { "title", title }, { "body", plain }, { "body_delta", documentFormOps(*m_body) } };
    if (!m_state.patientId.isNull())
        record.insert("patient_id", m_state.patientId);
    if (m_state.documentTypeId)
        record.insert("document_type_id", *m_state.documentTypeId);
    // The record is captured by value, so the loader does not depend on the form. Each call starts
    // from that same record and adds the chosen print template, if there is one.
    PdfLoader loader = [record](std::optional<QString> templateId) {
        QJsonObject sent = record;
        if (templateId)
            sent.insert("print_template_id", *templateId);
        return readProvider(documentApiProvider).previewDocumentPdf(sent);
    };
    whileAlive(this, DocumentPrintPreviewDialog::show(this, std::move(loader), title, std::move(options)), [] {});
}

// Moves the editor into the dock. A form already in a dock window is only retitled and minimised;
// otherwise a draft is taken and the dock gets a new form made from it. Ignored during a save.
void DocumentFormScreen::minimize()
{
    if (m_saving)
        return;
    const QString title = m_title->text().trimmed();
    const QString pill = title.isEmpty() ? QStringLiteral("Documento sem título") : title;
    FloatingEditorDockController& dock = readProvider(floatingEditorDockProvider);
    if (m_inputs.dockWindowId) {
        dock.setTitle(*m_inputs.dockWindowId, pill);
        dock.minimize(*m_inputs.dockWindowId);
        return;
    }
    // The folder and type ids are not copied, since the draft's state carries them. The document
    // id is, so that saving from the dock updates the same template.
    DocumentFormInputs inputs;
    inputs.documentId = m_inputs.documentId;
    inputs.embedded = true;
    // The title is kept untrimmed here, so the restored field reads exactly as it was typed.
    inputs.draft = DocumentFormDraft { m_title->text(), RichTextEditor::deltaJsonFromController(*m_body), m_state };
    dock.open(
        [inputs](const QString& id) {
            DocumentFormInputs restored = inputs;
            // The window's id is known only when the dock calls this function, so it is added to a
            // copy of the captured inputs. With it the new form can minimise and close its own
            // window.
            restored.dockWindowId = id;
            return new DocumentFormScreen(restored);
        },
        pill, FloatingEditorOpenOptions { .minimized = true });
    // The draft lives on in the dock: leaving here loses nothing.
    markClean();
    leave();
}

void DocumentFormScreen::remove()
{
    if (!m_inputs.documentId || m_saving)
        return;
    whileAlive(this, runRemove(), [] {});
}

// Deletes the template after a confirmation. A refusal changes nothing, and a failed deletion
// unlocks the form and keeps it open.
QCoro::Task<> DocumentFormScreen::runRemove()
{
    QPointer<DocumentFormScreen> self(this);
    auto ask = confirmAction(this,
        ConfirmOptions { QStringLiteral("Excluir documento"),
            QStringLiteral("Deseja excluir este documento? Esta ação não pode ser desfeita."),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    // Deletion borrows the saving flag, which locks the fields and keeps a save, a minimise or a
    // second deletion from starting meanwhile.
    m_saving = true;
    refreshBusy();
    try {
        auto erase = readProvider(documentApiProvider).deleteDocument(*m_inputs.documentId);
        co_await std::move(erase);
    } catch (...) {
        if (self) {
            m_saving = false;
            refreshBusy();
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir documento"), std::current_exception()));
        }
        co_return;
    }
    if (!self)
        co_return;
    m_saving = false;
    AppNotice::show(this, QStringLiteral("Documento excluído"));
    // What was typed went with the template, so it must no longer count as unsaved when the form
    // is left.
    markClean();
    leave();
}

void DocumentFormScreen::requestLeave()
{
    whileAlive(this, runLeave(), [] {});
}

// Asks only when there is something to lose. The form may be gone by the time the question is
// answered, hence the check before leaving.
QCoro::Task<> DocumentFormScreen::runLeave()
{
    QPointer<DocumentFormScreen> self(this);
    if (hasUnsavedChanges()) {
        auto ask = confirmDiscardChanges(this);
        const bool discard = co_await std::move(ask);
        if (!self || !discard)
            co_return;
    }
    leave();
}

// Leaves without asking; runLeave() does the asking. Callers make this their last step, because
// closing the window or popping the page may end the form.
void DocumentFormScreen::leave()
{
    // Checked before embedded, because a form in the dock is embedded as well and has to close its
    // own window.
    if (m_inputs.dockWindowId) {
        readProvider(floatingEditorDockProvider).close(*m_inputs.dockWindowId);
        return;
    }
    if (m_inputs.embedded) {
        if (m_inputs.onClose)
            m_inputs.onClose();
        return;
    }
    AppRouter& router = readProvider(appRouterProvider);
    // With no earlier page to go back to, the user is taken to the documents list.
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/documentos"));
}

} // namespace oravela

#include "moc_document_form_screen.cpp"
