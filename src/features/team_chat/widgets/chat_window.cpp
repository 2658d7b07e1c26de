/*
 * Shows one conversation as a window and turns what the user does there into calls on its thread
 * controller and on the dock. State comes back by notice: the controller, the conversation list
 * and the dock announce changes, and followThread, followConversation and followFlash read them
 * again and update the widgets. Sending, picking a photo and searching for a focused message can
 * finish after the window is gone, so their continuations reach it only through a QPointer or
 * whileAlive.
 */
#include "features/team_chat/widgets/chat_window.h"

#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/audio/voice_note_recording_bar.h"
#include "core/desktop/service_link.h"
#include "core/device/camera_devices.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/team_chat/models/team_chat_photo.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_thread_controller.h"
#include "features/team_chat/team_chat_threads.h"
#include "features/team_chat/widgets/team_chat_avatar_view.h"
#include "features/team_chat/widgets/team_chat_bubbles.h"
#include "features/team_chat/widgets/team_chat_current_user.h"
#include "features/team_chat/widgets/team_chat_flash_overlay.h"
#include "features/team_chat/widgets/team_chat_group_dialogs.h"
#include "features/team_chat/widgets/team_chat_mention_picker.h"
#include "features/team_chat/widgets/team_chat_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Counted from the moment the focused message is shown, not from the request; the fade out starts
// when it ends.
constexpr std::chrono::milliseconds chatHighlightLength { 1800 };
constexpr std::chrono::milliseconds chatNudgeCooldown { 3000 };

// Loads older pages until the message is in the list, the history ends or the page limit is
// reached. The caller is not told which of these happened. The thread is taken by value, so this
// coroutine's own share keeps the controller alive across each wait.
QCoro::Task<void> loadUntilMessage(std::shared_ptr<TeamChatThreadController> thread, QString messageId)
{
    for (int page = 0; page < ChatWindow::maxFocusPages; ++page) {
        // Taken again on every round, as loading a page changes the list.
        const QList<TeamChatMessage>& messages = thread->messages();
        const bool found = std::any_of(messages.cbegin(), messages.cend(),
            [&messageId](const TeamChatMessage& message) { return message.id == messageId; });
        if (found || !thread->hasMore())
            co_return;
        co_await thread->loadOlder();
    }
}

// The extension only narrows the choice; pickTeamChatPhoto still refuses a file whose bytes give
// no picture.
QStringList teamChatPhotoExtensions()
{
    return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
        QStringLiteral("heic"), QStringLiteral("gif"), QStringLiteral("bmp") };
}

// A recording is named "consulta…" by the recorder; the chat sends it as an "audio…" file.
QCoro::Task<void> deliverTeamChatVoice(
    std::shared_ptr<TeamChatThreadController> thread, QPointer<ChatWindow> window, RecordedConsultationAudio audio)
{
    // The recording bar holds the thread weakly, so it can be gone by the time the recording is
    // handed over. The failure goes to whoever awaits this task.
    if (!thread)
        throw PlainFailure(QStringLiteral("a conversa foi fechada."));
    QString name = audio.fileName;
    const qsizetype at = name.indexOf(u"consulta");
    // The 8 is the length of "consulta": "consulta-12.m4a" becomes "audio-12.m4a". Only the first
    // match is replaced, and a name without it is sent as it is.
    if (at >= 0)
        name.replace(at, 8, QStringLiteral("audio"));
    QCoro::Task<void> sending = thread->sendMedia(audio.bytes, name, audio.mimeType);
    co_await std::move(sending);
    // The window may have closed during the upload. The send itself does not depend on it, only
    // the scrolling does.
    if (window)
        window->thread()->scrollToBottom();
}

// A linear search over the members, run for each message of each redraw. The result is empty when
// nobody matches or the member has no address.
QString chatAvatarUrlOf(const JsonList& members, const std::optional<QString>& userId)
{
    for (const QJsonObject& member : members) {
        if (jsonIdAsString(member.value(u"id")).value_or(QString()) == userId.value_or(QString()))
            return member.value(u"avatar_url").toString();
    }
    return {};
}

// An attachment's address is already in its message.
QCoro::Task<QString> teamChatMediaAddress(QString url) { co_return url; }

const QString downloadFailedPrefix = QStringLiteral("Não foi possível baixar: ");

// A picture from the files, fitted and written again for sending; none when the user cancelled.
QCoro::Task<std::optional<TeamChatPhoto>> pickTeamChatPhoto(QWidget* context)
{
    const FilePickOptions options { .multiple = false, .extensions = teamChatPhotoExtensions() };
    QCoro::Task<std::optional<QList<ChosenFile>>> picking
        = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> picked = co_await std::move(picking);
    // No list and an empty list are treated alike: nothing is sent and no error is shown.
    if (!picked || picked->isEmpty())
        co_return std::nullopt;
    const ChosenFile& file = picked->first();
    const QString name = file.name.isEmpty() ? QStringLiteral("foto.jpg") : file.name;
    // The bytes decide whether the file is a picture; the name is only passed along. An unreadable
    // picture becomes an error, so sendPhoto can show a notice, unlike a cancelled pick, which
    // stays silent.
    std::optional<TeamChatPhoto> photo = prepareTeamChatPhoto(file.bytes, name);
    if (!photo)
        throw PlainFailure(QStringLiteral("o arquivo escolhido não é uma imagem."));
    co_return photo;
}

// A photo of the camera, already a JPEG of the size a chat photo may have; none when the user gave up.
QCoro::Task<std::optional<TeamChatPhoto>> takeTeamChatPhoto(QWidget* context)
{
    QCoro::Task<CameraPhoto> capture
        = captureCameraPhoto(context, CameraShot { CameraSide::front, teamChatPhotoMaxSide, 85 });
    const CameraPhoto photo = co_await std::move(capture);
    // Must come before the check for a photo: a cancelled capture would otherwise be reported to
    // the user as a failure.
    if (photo.outcome == CameraPhoto::Outcome::cancelled)
        co_return std::nullopt;
    if (!photo.hasPhoto())
        throw PlainFailure(photo.failure);
    co_return TeamChatPhoto { photo.jpeg, QStringLiteral("foto.jpg"), QStringLiteral("image/jpeg") };
}

} // namespace

// Acquiring the controller also starts it if no other window holds this conversation. This happens
// before the connections below, so the three follow calls at the end pick up whatever state is
// already there. They also need every child widget in place, which is why they come last.
ChatWindow::ChatWindow(QString conversationId, bool standalone, QWidget* parent)
    : QWidget(parent)
    , m_conversationId(std::move(conversationId))
    , m_standalone(standalone)
    , m_controller(readProvider(teamChatThreadsProvider).acquire(m_conversationId))
{
    setObjectName(QStringLiteral("teamChatWindow-") + m_conversationId);
    QVBoxLayout* column = teamChatSheetColumn(this);
    buildHeader();
    // buildHeader returns nothing; its widget is found again by the object name it was given, so
    // the two names must stay the same.
    column->addWidget(findChild<QWidget*>(QStringLiteral("teamChatHeader")));
    column->addWidget(new DividerLine(this));
    MessageThreadLook look { currentAccent().primary };
    look.avatarAtFoot = true;
    look.bubbleInsetX = 12;
    look.bubbleInsetY = 8;
    look.avatarGap = 4;
    look.pictureBox = { 220, 165 };
    look.pictureLoadingBox = { 220, 165 };
    m_thread = new MessageThreadView(teamChatBubbleAdapter(), teamChatMediaAddress, look, this);
    column->addWidget(m_thread, 1);
    m_empty = new QLabel(this);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 24, 24, 24);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    // The list and this label have the same stretch and take the same room, as showMessages shows
    // exactly one of them at a time.
    column->addWidget(m_empty, 1);
    m_picker = new TeamChatMentionPicker(this);
    column->addWidget(m_picker);
    column->addWidget(new DividerLine(this));
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Mensagem… (@ para citar)");
    options.attachTooltip = QStringLiteral("Enviar foto");
    options.accent = currentAccent().primary;
    options.maxLines = 4;
    options.attachIcon = AppIconKind::camera;
    options.separateMicrophone = true;
    options.outlinedField = true;
    m_composer = new ConversationComposer(options, this);
    column->addWidget(m_composer);
    // The overlay is in no layout, so that it can cover the others; resizeEvent gives it its size.
    m_flash = new TeamChatFlashOverlay(this);

    connect(m_thread, &MessageThreadView::olderRequested, this, [this] { m_controller->loadOlder(); });
    connect(m_composer, &ConversationComposer::sendRequested, this, &ChatWindow::sendTyped);
    connect(m_composer, &ConversationComposer::attachRequested, this, &ChatWindow::choosePhotoSource);
    connect(m_composer, &ConversationComposer::recordRequested, this, &ChatWindow::startRecording);
    connect(m_thread, &MessageThreadView::openRequested, this, &ChatWindow::openAttachment);
    connect(m_thread, &MessageThreadView::downloadRequested, this, &ChatWindow::downloadAttachment);
    connect(m_composer->editor(), &QPlainTextEdit::textChanged, this, &ChatWindow::followMention);
    // Moving the cursor without typing can enter or leave a mention, so text changes alone are not
    // enough.
    connect(m_composer->editor(), &QPlainTextEdit::cursorPositionChanged, this, &ChatWindow::followMention);
    connect(m_picker, &TeamChatMentionPicker::picked, this, &ChatWindow::insertPickedMention);
    // The controller may outlive this window, when another holder keeps it. With the window as the
    // receiver, Qt drops the connection when the window is destroyed.
    connect(m_controller.get(), &Notifier::changed, this, &ChatWindow::followThread);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, &ChatWindow::followConversation);
    connect(&readProvider(teamChatDockProvider), &Notifier::changed, this, &ChatWindow::followFlash);
    followConversation();
    followThread();
    followFlash();
}

ChatWindow::~ChatWindow() = default;

// Creates the header and fills in the members that followConversation updates later, so it has to
// run before the first follow call.
void ChatWindow::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("teamChatHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(2);
    m_avatar = new TeamChatAvatarView(28, header);
    row->addWidget(m_avatar);
    row->addSpacing(6);
    m_title = new ElidedLabel(QStringLiteral("Conversa"), header);
    m_title->setObjectName(QStringLiteral("teamChatTitle"));
    row->addWidget(m_title, 1);
    m_nudge = new AppIconButton(AppIconKind::close, QStringLiteral("Chamar atenção nesta conversa"), header, 20, 32);
    m_nudge->setIconName(QStringLiteral("notifications_active_outlined"));
    connect(m_nudge, &AppIconButton::clicked, this, &ChatWindow::callAttention);
    row->addWidget(m_nudge);
    m_manage = new AppIconButton(AppIconKind::close, QStringLiteral("Gerenciar grupo"), header, 20, 32);
    m_manage->setIconName(QStringLiteral("group"));
    connect(m_manage, &AppIconButton::clicked, this, [this] { showManageGroupDialog(this, m_conversationId); });
    row->addWidget(m_manage);
    // Minimising belongs to the dock, so a standalone window gets no button for it. The choice is
    // made once, when the window is built.
    if (!m_standalone) {
        auto* minimize = new AppIconButton(AppIconKind::remove, QStringLiteral("Minimizar"), header, 20, 32);
        connect(minimize, &AppIconButton::clicked, this,
            [this] { readProvider(teamChatDockProvider).toggleMinimize(m_conversationId); });
        row->addWidget(minimize);
    }
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header, 20, 32);
    connect(
        close, &AppIconButton::clicked, this, [this] { readProvider(teamChatDockProvider).close(m_conversationId); });
    row->addWidget(close);
}

void ChatWindow::followConversation()
{
    const std::optional<TeamChatConversation> conversation
        = readProvider(teamChatConversationsProvider).byId(m_conversationId);
    m_avatar->setConversation(conversation);
    // A title set again lays the window out again, and every list poll tells each window.
    const QString title = conversation ? conversation->name : QStringLiteral("Conversa");
    if (title != m_title->text())
        m_title->setText(title);
    // A conversation not in the list yet can still be nudged, but managing needs one that is known
    // to be a group.
    m_nudge->setVisible(!conversation || !conversation->isGeneral());
    m_manage->setVisible(conversation && conversation->isGroup());
}

// Runs on every change of the controller. The focus is handled after the messages are shown, and
// only once the first page was answered: before that hasMore is still false, and loadUntilMessage
// would give up at once. Comparing with m_focusTarget keeps notices that arrive during a search
// from starting it again.
void ChatWindow::followThread()
{
    m_composer->setSending(m_controller->sending());
    showMessages();
    const std::optional<QString> focus = m_controller->focusMessageId();
    if (focus && focus != m_focusTarget && m_controller->hasLoaded())
        focusMessage(*focus);
}

// Rebuilds all the records from the controller's list and hands them to the view. The view is
// filled by showThread the first time there are messages and by refresh after that. While the list
// is empty m_shown stays false, so the first message to arrive still takes the showThread path.
void ChatWindow::showMessages()
{
    const QList<TeamChatMessage>& messages = m_controller->messages();
    const bool empty = messages.isEmpty();
    m_thread->setVisible(!empty);
    m_empty->setVisible(empty);
    if (empty) {
        m_empty->setText(m_controller->loading() ? QStringLiteral("Carregando…")
                                                 : QStringLiteral("Nenhuma mensagem ainda. Diga olá! 👋"));
        return;
    }
    const std::optional<QString> me = teamChatCurrentUserId();
    const JsonList& members = readProvider(teamChatConversationsProvider).members();
    JsonList records;
    records.reserve(messages.size());
    for (const TeamChatMessage& message : messages) {
        // The test for a known user matters: two empty optionals compare equal, so without it a
        // message with no author would count as the user's own while nobody is signed in.
        const bool mine = me && message.userId == me;
        records.append(
            teamChatBubbleRecord(message, mine, chatAvatarUrlOf(members, message.userId), message.id == m_highlightId));
    }
    m_thread->setOlder(m_controller->hasMore(), m_controller->loadingOlder());
    if (!m_shown) {
        m_shown = true;
        m_thread->showThread(m_conversationId, records);
        m_thread->setOlder(m_controller->hasMore(), m_controller->loadingOlder());
        return;
    }
    // New messages pull the view down only when the reader is already near the newest one. During
    // a focus they never do, or a poll would scroll away from the message just found.
    const bool follow = !m_focusing && m_thread->distanceFromNewest() <= followDistance;
    m_thread->refresh(m_conversationId, records, follow);
}

void ChatWindow::sendTyped()
{
    // The controller ignores a send while one runs, and the composer is cleared below: going on
    // here would lose the typed text.
    if (m_controller->sending())
        return;
    const QString typed = m_composer->text().trimmed();
    if (typed.isEmpty())
        return;
    // The text is sent with its mentions resolved, but typed and kept hold the form the user saw,
    // which the error path needs to restore.
    const QString resolved = resolveMentions(typed, m_pendingMentions);
    const QList<PendingMention> kept = m_pendingMentions;
    m_pendingMentions.clear();
    m_composer->clear();
    m_mentionQuery.reset();
    showMentionPicker();
    // The composer is already empty while the send runs, so the user can type the next message.
    // Success has nothing to restore and only scrolls down.
    whileAlive(
        this, m_controller->send(resolved), [this] { m_thread->scrollToBottom(); },
        [this, typed, kept](std::exception_ptr error) {
            // Typed as it was, with its mentions picked again, so a new send resolves them again; what was
            // typed since stays after it.
            m_composer->giveBack(typed);
            // The returned text goes before what was typed since, and its mentions go before the
            // newer ones in the same order.
            m_pendingMentions = kept + m_pendingMentions;
            // A message whose answer was lost is not refused: sending it again repeats nothing.
            const QString notice = errorNotice(QStringLiteral("Erro ao enviar"), error);
            AppNotice::info(this, notice);
        });
}

// One key press can fire both the text and the cursor signal; the second finds the same query and
// stops, so the picker is not filled twice. A selection counts as no query.
void ChatWindow::followMention()
{
    const QTextCursor cursor = m_composer->editor()->textCursor();
    std::optional<QString> query;
    // Only the text before the cursor counts. With "Oi @an" and the cursor at 6 the whole text is
    // examined; with the cursor at 3 only "Oi " is, and the mention behind it plays no part.
    if (!cursor.hasSelection())
        query = mentionQuery(m_composer->editor()->toPlainText().left(cursor.position()));
    if (query == m_mentionQuery)
        return;
    m_mentionQuery = query;
    showMentionPicker();
}

void ChatWindow::showMentionPicker()
{
    if (!m_mentionQuery) {
        m_picker->showMembers({});
        return;
    }
    m_picker->showMembers(mentionCandidates(readProvider(teamChatConversationsProvider).members(), *m_mentionQuery));
}

// Puts the picked name into the text and remembers its user id in m_pendingMentions, which
// sendTyped later uses to resolve the text. When nothing can be inserted, text and query stay as
// they were.
void ChatWindow::insertPickedMention(const QString& name, qint64 userId)
{
    QPlainTextEdit* editor = m_composer->editor();
    const std::optional<MentionInsertion> inserted = insertMention(
        editor->toPlainText(), editor->textCursor().position(), m_mentionQuery.value_or(QString()), name, userId);
    if (!inserted)
        return;
    m_pendingMentions.append(inserted->mention);
    m_mentionQuery.reset();
    // Replacing the whole text moves the cursor to the start and clears the undo history, so the
    // position is set again below. Both steps emit signals that run followMention.
    editor->setPlainText(inserted->text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(inserted->cursor);
    editor->setTextCursor(cursor);
    // Reset a second time because followMention may have found a query again during the
    // replacement; the picker must end up closed.
    m_mentionQuery.reset();
    showMentionPicker();
    // Choosing from the picker can take the focus away; typing goes on in the editor.
    editor->setFocus();
}

void ChatWindow::choosePhotoSource()
{
    if (m_controller->sending())
        return;
    // Without a camera the picture comes from the files at once.
    if (!cameraPresent()) {
        sendPhoto(false);
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("teamChatPhotoSources"));
    // Each press builds a new menu, which deletes itself when it closes instead of piling up under
    // the window.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = appColors().inkSoft;
    connect(menu->addAction(appIcon(AppIconKind::camera, ink, 18), QStringLiteral("Tirar foto")), &QAction::triggered,
        this, [this] { sendPhoto(true); });
    connect(menu->addAction(themedIcon(u"photo_library", ink), QStringLiteral("Escolher foto")), &QAction::triggered,
        this, [this] { sendPhoto(false); });
    // The composer sits at the window's foot: the menu opens upwards from the button.
    QWidget* anchor = m_composer->attachButton();
    // The menu's top goes its own height above the button's top: a menu 70 pixels high starts at
    // -70 and ends where the button begins.
    menu->popup(anchor->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
}

// Started from signal handlers that do not await it, so an error must not leave this coroutine:
// the catch turns each one into a notice, or drops it when the window is gone.
QCoro::Task<void> ChatWindow::sendPhoto(bool camera)
{
    // Asked again here because a send may have started while the source menu was open.
    if (m_controller->sending())
        co_return;
    QPointer<ChatWindow> self(this);
    try {
        QCoro::Task<std::optional<TeamChatPhoto>> picking = camera ? takeTeamChatPhoto(this) : pickTeamChatPhoto(this);
        const std::optional<TeamChatPhoto> photo = co_await std::move(picking);
        // The window can be closed while the picker or camera is open. The check has to come
        // before m_controller is read, as that is a member of the window.
        if (!self || !photo)
            co_return;
        // A share of its own keeps the controller alive until the upload ends, even if the window
        // closes meanwhile.
        std::shared_ptr<TeamChatThreadController> thread = m_controller;
        QCoro::Task<void> sending = thread->sendMedia(photo->bytes, photo->fileName, photo->mimeType);
        co_await std::move(sending);
        if (self)
            m_thread->scrollToBottom();
    } catch (...) {
        if (self)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao enviar a foto"), std::current_exception()));
    }
}

void ChatWindow::startRecording()
{
    if (m_recording || m_controller->sending())
        return;
    // The bar's callback can run late, so it gets a weak pointer to the thread and a guarded one
    // to the window. An unfinished recording therefore does not keep the controller alive.
    std::weak_ptr<TeamChatThreadController> thread = m_controller;
    QPointer<ChatWindow> self(this);
    auto* bar = new VoiceNoteRecordingBar([thread, self](RecordedConsultationAudio audio) {
        return deliverTeamChatVoice(thread.lock(), self, std::move(audio));
    });
    m_recording = bar;
    connect(bar, &VoiceNoteRecordingBar::closed, this, [this, bar] {
        // Only the current bar may give the composer its field back; an older bar that closes late
        // must not remove a newer one.
        if (m_recording == bar)
            m_composer->setReplacement(nullptr);
    });
    m_composer->setReplacement(bar);
}

// Audio goes to the system, while any other kind opens in the picture viewer.
void ChatWindow::openAttachment(const QJsonObject& message)
{
    const QJsonObject attachment = message.value(u"attachment").toObject();
    const QString url = attachment.value(u"url").toString();
    if (attachment.value(u"kind").toString() == u"audio") {
        // The desktop plays a voice message in the system's own player.
        if (!openServiceLink(url))
            AppNotice::info(
                this, downloadFailedPrefix + QStringLiteral("Não foi possível abrir o arquivo para download."));
        return;
    }
    auto* viewer = new ImageViewerDialog(this, { { QStringLiteral("Foto"), QUrl(url), {} } });
    viewer->setObjectName(QStringLiteral("teamChatPhotoViewer"));
    viewer->setFailureText(QStringLiteral("Foto indisponível. Feche e abra de novo."));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* download = makeTonalButton(QStringLiteral("Baixar foto"));
    download->setObjectName(QStringLiteral("teamChatPhotoDownload"));
    download->setIcon(themedIcon(u"download", currentAccent().onSecondaryContainer));
    // The lambda keeps its own copy of the message, as the reference passed in need not last as
    // long as the viewer.
    connect(download, &QPushButton::clicked, this, [this, message] { downloadAttachment(message); });
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("teamChatPhotoClose"));
    connect(close, &QPushButton::clicked, viewer, &QDialog::reject);
    viewer->addFooterActions({ download, close });
    viewer->open();
}

void ChatWindow::downloadAttachment(const QJsonObject& message)
{
    const QJsonObject attachment = message.value(u"attachment").toObject();
    // The plain address serves as the fallback when the message has no separate one for
    // downloading.
    const QString address = readText(attachment, u"download_url", attachment.value(u"url").toString());
    const QUrl url(address);
    // A relative address such as "files/a.jpg" is valid to QUrl but has no scheme, so both checks
    // are needed before it is handed to the system.
    if (!url.isValid() || url.scheme().isEmpty()) {
        AppNotice::info(this, downloadFailedPrefix + QStringLiteral("URL de download inválida."));
        return;
    }
    if (!openServiceLink(address))
        AppNotice::info(this, downloadFailedPrefix + QStringLiteral("Não foi possível abrir o arquivo para download."));
}

// The cooldown starts with the press and not with the answer, so a nudge that fails also blocks
// the button for the full 3 seconds.
void ChatWindow::callAttention()
{
    if (m_nudgeCooling)
        return;
    m_nudgeCooling = true;
    m_nudge->setEnabled(false);
    m_nudge->setIconName(QStringLiteral("notifications_active"));
    // A fired timer is kept until the next press replaces it: it cannot be destroyed while it fires.
    m_nudgeTimer = readProvider(appClockProvider).start(chatNudgeCooldown, TimerRepeat::once, [this] {
        m_nudgeCooling = false;
        m_nudge->setEnabled(true);
        m_nudge->setIconName(QStringLiteral("notifications_active_outlined"));
    });
    whileAlive(
        this, m_controller->nudge(), [this] { AppNotice::info(this, QStringLiteral("Atenção enviada.")); },
        [this](std::exception_ptr error) {
            const QString notice = errorNotice(QStringLiteral("Erro ao chamar atenção"), error);
            AppNotice::info(this, notice);
        });
}

// Searches for the message first and highlights it afterwards. If the search ends without finding
// it, the same steps run, but the highlight id matches no record and no bubble is marked.
void ChatWindow::focusMessage(QString messageId)
{
    // Set before the search starts, since the pages it loads can bring notices that run
    // followThread while the request is still open.
    m_focusTarget = messageId;
    m_focusing = true;
    whileAlive(this, loadUntilMessage(m_controller, messageId), [this, messageId] {
        // Request and target are cleared together once the search is over, so asking for the same
        // message later starts a new search.
        m_controller->clearFocus();
        m_focusTarget.reset();
        m_highlightId = messageId;
        m_thread->bubbles().setHighlightLevel(0);
        m_thread->fadeHighlight(true);
        // The view must receive the loaded pages and the marked record before it is asked to
        // scroll to that message.
        showMessages();
        m_thread->scrollToMessage(messageId);
        m_highlightTimer = readProvider(appClockProvider).start(chatHighlightLength, TimerRepeat::once, [this] {
            // endHighlight destroys the timer that is firing here, so the call is queued and runs
            // after the timer's callback has returned.
            QMetaObject::invokeMethod(this, &ChatWindow::endHighlight, Qt::QueuedConnection);
        });
    });
}

void ChatWindow::endHighlight()
{
    m_highlightTimer.reset();
    // The id stays set until the fade has finished, or the redraw would remove the mark abruptly.
    // m_focusing is held as long, so the list follows new messages again only after that.
    m_thread->fadeHighlight(false, [this] {
        m_highlightId.reset();
        m_focusing = false;
        showMessages();
    });
}

void ChatWindow::followFlash()
{
    m_flash->setFlashing(readProvider(teamChatDockProvider).isFlashing(m_conversationId));
}

bool ChatWindow::isFlashShown() const { return m_flash->isFlashing(); }

void ChatWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_flash->setGeometry(rect());
}

} // namespace oravela
#include "moc_chat_window.cpp"
