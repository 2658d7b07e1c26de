/*
 * Lists a clinic's social posts as cards, filtered by status, and runs the writes on them and the
 * connection to Postiz. Two reads feed the cards: the posts, held in m_posts, and the Postiz
 * configuration, held in m_config. Both end in rebuildCards, which makes no card until the
 * configuration has been answered, even by a failure. refresh redraws everything that depends on
 * the posts, while showConfig redraws what depends on the configuration. Publishing, marking and
 * deleting do not edit the list in place: they read it again through load.
 */
#include "features/marketing/screens/social_posts_screen.h"

#include "core/api/social_marketing/social_marketing_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/config/build_config.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/grow_while_near_end.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/auth/cloud_authorization.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/models/social_post_rules.h"
#include "features/marketing/social/social_connection_card.h"
#include "features/marketing/social/social_post_card.h"
#include "features/marketing/social/social_post_form_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>
#include <optional>

namespace oravela {

namespace {

// How long the screen waits before asking whether the connection went through. Nothing here ends
// the wait early, so the card shows the connecting state for the full 90 seconds even when the
// user finishes sooner.
constexpr std::chrono::seconds connectWait { 90 };
// A screen of cards (each wraps and cuts its text, which is dear); the rest are made as the reader nears
// them.
constexpr qsizetype cardsPerStep = 6;

// Gives an empty string for a post without a usable id; publish and markPublished return at once
// on it.
QString postId(const QJsonObject& post) { return jsonIdAsString(post.value(u"id")).value_or(QString()); }

// A column of cards whose hint is its layout's: a widget's own hint asks every card's height at the hint's
// width, which no card is shown at, and each card breaks its text again for it.
class CardColumn : public QWidget
{
public:
    using QWidget::QWidget;

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QWidget::sizeHint(); }
};

} // namespace

// The order matters: the header creates m_countHost and m_refresh, and the body creates the chips,
// the card layout, m_growth and m_empty, all of which refresh and rebuildCards use without a null
// check. Only then may refresh run.
SocialPostsScreen::SocialPostsScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
{
    setObjectName(QStringLiteral("socialPostsScreen"));
    // Asked before the page is made, so the posts travel and are decoded meanwhile; shown once it is whole.
    QCoro::Task<JsonList> posts = readProvider(socialMarketingApiProvider).getSocialPosts(m_filter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeMarketingTabChipBar(QStringLiteral("redes_sociais"), this));
    layout->addWidget(m_page, 1);
    m_page->setHeader(buildHeader());

    auto* body = new CardColumn(m_page);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    m_connection = new SocialConnectionCard(body);
    bodyLayout->addWidget(m_connection);
    m_chipRow = buildChips();
    bodyLayout->addWidget(m_chipRow);
    m_cardsHost = new CardColumn(body);
    m_cardsLayout = new QVBoxLayout(m_cardsHost);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(10);
    // Asks for six cards more than there are and passes on whether there was anything left to
    // make. With 14 posts and 6 cards, successive calls bring the total to 12 and then 14, and the
    // next one returns false.
    m_growth = new GrowWhileNearEnd(m_cardsHost, [this] { return addCards(m_cardsLayout->count() + cardsPerStep); });
    bodyLayout->addWidget(m_cardsHost);
    // Below the chips, which stay while a filter is chosen so that it can be undone.
    m_empty = new EmptyState(QStringLiteral("Nenhum post ainda"),
        QStringLiteral("Crie seu primeiro post para agendar nas redes sociais."), PageStateIconKind::inbox, body);
    m_empty->setIconName(QStringLiteral("share"));
    auto* first = makeFilledButton(QStringLiteral("Criar primeiro post"), m_empty);
    connect(first, &QPushButton::clicked, this, [this] { openForm(); });
    m_empty->setAction(first);
    bodyLayout->addWidget(m_empty);
    bodyLayout->addStretch(1);
    m_page->setScrollable(true);
    m_page->setContent(body);
    m_page->setErrorMessage(QStringLiteral("Não foi possível carregar. Tente novamente."));
    connect(m_page, &PageScaffold::retryRequested, this, &SocialPostsScreen::load);
    connect(m_connection, &SocialConnectionCard::connectRequested, this, &SocialPostsScreen::connectPostiz);
    connect(m_connection, &SocialConnectionCard::disconnectRequested, this, &SocialPostsScreen::disconnectPostiz);
    refresh();
    // The task is moved because a QCoro::Task cannot be copied; from here it is handled just like
    // one started by load.
    showPosts(std::move(posts));
    // Travels apart from the posts, and either may arrive first. Posts that come first are counted
    // in the header but get no cards until this read ends.
    loadPostiz();
}

// The callback listener is stopped by hand, as it was not made a child of this widget.
SocialPostsScreen::~SocialPostsScreen()
{
    if (m_cancelListener)
        m_cancelListener();
}

QWidget* SocialPostsScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Redes Sociais"), this);
    header->setSubtitle(QStringLiteral("Componha, agende e acompanhe seus posts nas redes sociais."));
    m_countHost = new QWidget(header);
    auto* countRow = new QHBoxLayout(m_countHost);
    countRow->setContentsMargins(0, 0, 0, 0);
    header->setMiddle(m_countHost);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), header);
    connect(m_refresh, &AppIconButton::clicked, this, &SocialPostsScreen::load);
    auto* create = makeFilledButton(QStringLiteral("Novo post"), header);
    create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    connect(create, &QPushButton::clicked, this, [this] { openForm(); });
    header->setActions({ m_refresh, create });
    return header;
}

QWidget* SocialPostsScreen::buildChips()
{
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* row = new QWidget(scroll);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    // The order here must match the list of statuses in refresh, which pairs the two by index to
    // mark the selected chip. A status added in one place only would mark the wrong chip or read
    // past the end.
    const QList<std::pair<std::optional<QString>, QString>> options { { std::nullopt, QStringLiteral("Todos") },
        { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("scheduled"), QStringLiteral("Agendado") },
        { QStringLiteral("published"), QStringLiteral("Publicado") } };
    for (const auto& [status, label] : options) {
        auto* chip = new ConversationFilterChip(label, row);
        connect(chip, &ConversationFilterChip::clicked, this, [this, status] { setStatusFilter(status); });
        rowLayout->addWidget(chip);
        m_chips.append(chip);
    }
    rowLayout->addStretch(1);
    scroll->setWidget(row);
    // The vertical bar is off, so the strip is pinned to the row's own height plus 4 pixels: a row
    // 32 pixels tall gives a strip of 36. Chips that do not fit the width are reached by scrolling
    // sideways.
    scroll->setFixedHeight(row->sizeHint().height() + 4);
    return scroll;
}

// No status means all posts. The chips are not touched here: load reaches refresh through
// showPosts, and refresh marks the chip that matches m_filter.
void SocialPostsScreen::setStatusFilter(const std::optional<QString>& status)
{
    m_filter = status;
    load();
}

void SocialPostsScreen::load() { showPosts(readProvider(socialMarketingApiProvider).getSocialPosts(m_filter)); }

// Each request takes a ticket, and its answer redraws the screen only if m_posts accepts that
// ticket. This matters when filters are changed quickly: the answer for "draft" may arrive after
// "published" was asked for.
void SocialPostsScreen::showPosts(QCoro::Task<JsonList> posts)
{
    const LoadState<JsonList>::Ticket ticket = m_posts.begin();
    // Shows the loading state now, before the answer; a second refresh follows when the answer is
    // accepted.
    refresh();
    whileAlive(
        this, std::move(posts),
        [this, ticket](JsonList posts) {
            if (m_posts.succeed(ticket, std::move(posts)))
                refresh();
        },
        [this, ticket](std::exception_ptr error) {
            if (m_posts.fail(ticket, messageFromError(error)))
                refresh();
        });
}

// Reads the Postiz configuration and then runs `after`, if given, on success and on failure alike,
// so a caller can rely on it to end a waiting state.
void SocialPostsScreen::loadPostiz(std::function<void()> after)
{
    whileAlive(
        this, readProvider(socialMarketingApiProvider).getPostizConfig(),
        [this, after](const QJsonObject& config) {
            m_config = config;
            m_configRead = true;
            showConfig();
            if (after)
                after();
        },
        [this, after](std::exception_ptr) {
            // Only a first read that fails has to redraw: it releases the cards that were waiting
            // for it, without destinations from a configuration. A later failure keeps the
            // configuration already held, so the cards stay as they are.
            if (!m_configRead) {
                m_configRead = true;
                rebuildCards();
            }
            if (after)
                after();
        });
}

// Positions in this list match the order of the posts, which is what lets the keyboard return to a
// card by index.
QList<QWidget*> SocialPostsScreen::cards() const
{
    QList<QWidget*> shown;
    for (int i = 0; i < m_cardsLayout->count(); ++i) {
        if (QWidget* card = m_cardsLayout->itemAt(i)->widget())
            shown.append(card);
    }
    return shown;
}

// Redraws the header, chips, page status and cards from m_posts. It can be called at any time
// after construction, whatever state the load is in.
void SocialPostsScreen::refresh()
{
    const JsonList posts = m_posts.value().value_or(JsonList());
    // Loading counts only while no posts are held. During a reload with posts on screen, the cards
    // stay visible and the refresh button stays enabled.
    const bool loading = m_posts.isLoading() && posts.isEmpty();
    QLayout* countRow = m_countHost->layout();
    while (QLayoutItem* item = countRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* count = new CountBadge(
        int(posts.size()), QStringLiteral("post"), QStringLiteral("posts"), BadgeTone::sage, {}, m_countHost);
    countRow->addWidget(count);
    // Shown now, not a turn later as a new widget in a shown layout would be.
    count->show();
    m_refresh->setEnabled(!loading);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        static const QList<std::optional<QString>> statuses { std::nullopt, QStringLiteral("draft"),
            QStringLiteral("scheduled"), QStringLiteral("published") };
        m_chips[i]->setSelected(statuses[i] == m_filter);
    }
    if (loading)
        m_page->setStatus(PageStatus::loading);
    else if (m_posts.status() == LoadStatus::failed)
        m_page->setStatus(PageStatus::error);
    else
        m_page->setStatus(PageStatus::data);
    rebuildCards();
}

// Decides what the body shows and remakes the cards, but only when the posts or the configuration
// differ from those the present cards were made from. It is reached from both reads, so it has to
// cope with either one still being absent.
void SocialPostsScreen::rebuildCards()
{
    const JsonList posts = m_posts.value().value_or(JsonList());
    // A card shows destinations taken from the configuration, so cards made before it arrived
    // would have to be made twice.
    const JsonList cardPosts = m_configRead ? posts : JsonList();
    // Needs a finished load: while posts are still on their way, or after a failure, an empty list
    // does not mean that there are none.
    const bool empty = posts.isEmpty() && m_posts.status() == LoadStatus::ready;
    m_empty->setVisible(empty);
    // The empty list stands alone; a chosen filter keeps its chips, so the filter can be undone.
    m_connection->setVisible(m_config.has_value() && !empty);
    // With "draft" chosen and no drafts, the chips stay above the empty state; with no filter and
    // no posts, they are hidden.
    m_chipRow->setVisible(!empty || m_filter.has_value());
    // Cards made again would close the menu open on one of them and take the keyboard from its button.
    if (m_cardsLayout->count() > 0 && cardPosts == m_cardPosts && m_config == m_cardConfig)
        return;
    // As many as before, so a reload keeps the reader's place.
    const qsizetype made = std::max<qsizetype>(m_cardsLayout->count(), cardsPerStep);
    // Has to come before the cards are hidden, while the focused widget can still be traced to its
    // card.
    const int keyboardCard = takeKeyboardFromCards();
    while (QLayoutItem* item = m_cardsLayout->takeAt(0)) {
        // Later: a card's open menu may be what asked for the rebuild.
        if (QWidget* card = item->widget()) {
            // deleteLater leaves the card alive until control returns to the event loop, so it is
            // hidden now to keep it from being drawn among the new ones.
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    // Set before addCards, which reads its posts from m_cardPosts. Together with m_cardConfig it
    // is also what the next call compares against.
    m_cardPosts = cardPosts;
    m_cardConfig = m_config;
    // If 12 cards were shown and 13 posts come back, 12 are made here and the last is left to
    // m_growth.
    addCards(made);
    m_growth->schedule();
    // The card acted on from the keyboard (marked published, deleted) is made anew or gone: the keyboard goes
    // on from the card now in its place.
    const QList<QWidget*> shown = cards();
    // The index is held to the last card: if the third of three cards is deleted, index 2 becomes
    // 1 and the keyboard lands on the card that is now last. The actions button is found by its
    // object name, so renaming it in the card would silently lose this.
    if (keyboardCard >= 0 && !shown.isEmpty()) {
        if (auto* actions = shown.at(std::min<qsizetype>(keyboardCard, shown.size() - 1))
                                ->findChild<QAbstractButton*>(QStringLiteral("socialPostActions")))
            actions->setFocus(Qt::TabFocusReason);
    }
}

// Returns the position of the card that holds the keyboard, or -1 if none does. It also clears the
// focus when it finds one, so the caller has to give it back.
int SocialPostsScreen::takeKeyboardFromCards()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !m_cardsHost->isAncestorOf(focused))
        return -1;
    const QList<QWidget*> shown = cards();
    for (int index = 0; index < shown.size(); ++index) {
        if (shown.at(index)->isAncestorOf(focused)) {
            // Let go first: a hidden card hands the keyboard to whatever follows it.
            focused->clearFocus();
            return index;
        }
    }
    return -1;
}

// Makes cards from the number already built up to `upTo`, or to the end of the posts if that comes
// first. Returns false only when every post already had its card, which tells the growth that
// there is nothing more to add.
bool SocialPostsScreen::addCards(qsizetype upTo)
{
    const qsizetype built = m_cardsLayout->count();
    if (built >= m_cardPosts.size())
        return false;
    // A card shown in a shown host lays the whole page out again, every card: the host is hidden while they
    // are made and shown again in the same turn, one layout pass for all.
    const bool shown = m_cardsHost->isVisible();
    // Hiding the host takes the keyboard from a card inside it, so the holder is remembered here
    // and given the focus back once the host is shown. The QPointer turns null if that widget is
    // destroyed in between.
    QWidget* focus = QApplication::focusWidget();
    const QPointer<QWidget> focused = shown && m_cardsHost->isAncestorOf(focus) ? focus : nullptr;
    if (shown)
        m_cardsHost->hide();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const qsizetype end = std::min(m_cardPosts.size(), upTo);
    for (qsizetype i = built; i < end; ++i) {
        const QJsonObject& post = m_cardPosts.at(i);
        SocialPostCardLook look;
        look.destinations = socialPostDestinations(post, m_config);
        look.schedule = socialPostScheduleText(post, clock);
        // Captures a copy of the post, since m_cardPosts may be replaced while this card, waiting
        // for its deletion, can still have a menu open.
        look.fillMenu = [this, post](QMenu& menu) { fillMenu(menu, post); };
        QWidget* card = makeSocialPostCard(post, look, m_cardsHost);
        // Laid out first at the width it will get: a new widget's default width made each card's text be
        // measured again at a width never shown.
        card->resize(m_cardsHost->width(), card->height());
        m_cardsLayout->addWidget(card);
        card->show();
    }
    if (shown)
        m_cardsHost->show();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    return true;
}

// Also called when only m_connecting has changed. The connection card is then updated, while
// rebuildCards finds the same posts and configuration and leaves existing cards alone.
void SocialPostsScreen::showConfig()
{
    m_connection->setConfig(m_config, m_connecting);
    // The destination badges read the channels.
    rebuildCards();
}

// A published post offers only edit and delete. The two other actions are disabled while a write
// of their own kind is running for this post, as known at the moment the menu is filled.
void SocialPostsScreen::fillMenu(QMenu& menu, const QJsonObject& post)
{
    const QString id = postId(post);
    menu.addAction(QStringLiteral("Editar"), this, [this, post] { openForm(post); });
    if (socialPostStatus(post) != u"published") {
        QAction* publishing = menu.addAction(QStringLiteral("Publicar nas redes"), this, [this, id] { publish(id); });
        publishing->setEnabled(!m_publishing.contains(id));
        QAction* marking
            = menu.addAction(QStringLiteral("Marcar como publicado"), this, [this, id] { markPublished(id); });
        marking->setEnabled(!m_marking.contains(id));
    }
    menu.addAction(QStringLiteral("Excluir"), this, [this, id] { deletePost(id); });
}

void SocialPostsScreen::openForm(const std::optional<QJsonObject>& post)
{
    SocialPostFormInput input { post, isPostizConnected(m_config), postizChannels(m_config) };
    // Worked out now because `post` refers to the caller's object, which may be gone by the time
    // the dialog closes.
    const bool created = !post;
    whileAlive(this, showSocialPostForm(this, std::move(input)), [this, created](FormDialogEnd end) {
        if (end == FormDialogEnd::left)
            return;
        // Left after a lost answer the post may be stored: the list is read again, without telling it saved.
        if (end == FormDialogEnd::saved)
            notice(created ? QStringLiteral("Post criado.") : QStringLiteral("Post atualizado."));
        load();
    });
}

void SocialPostsScreen::notice(const QString& text) { AppNotice::show(this, text); }

void SocialPostsScreen::publish(const QString& id)
{
    // A second click while the first runs would publish the post twice.
    if (id.isEmpty() || m_publishing.contains(id))
        return;
    m_publishing.insert(id);
    // The guard covers only the making of the request and ends with the block. The optional lets
    // the task be declared outside, so that it outlives the guard and can be waited for below.
    std::optional<QCoro::Task<QJsonObject>> publishing;
    {
        const WriteActionGuard keys(m_publishWrites.begin(id));
        publishing.emplace(readProvider(socialMarketingApiProvider).publishSocialPost(id));
    }
    whileAlive(
        this, std::move(*publishing),
        [this, id](const QJsonObject& reply) {
            // Both outcomes release the id first, so the post can be published again after a
            // failure.
            m_publishing.remove(id);
            notice(socialPublishDoneText(reply));
            load();
        },
        [this, id](std::exception_ptr error) {
            m_publishing.remove(id);
            m_publishWrites.failed(id, error);
            notice(socialPublishFailureText(error));
            // The list shows whether the post went out.
            if (isOutcomeUnknown(error))
                load();
        });
}

// Changes the stored status alone, sending one field and leaving the rest of the post out of the
// request. The id is held in m_marking until the answer, so a second click sends nothing.
void SocialPostsScreen::markPublished(const QString& id)
{
    if (id.isEmpty() || m_marking.contains(id))
        return;
    m_marking.insert(id);
    const QJsonObject body { { "status", "published" } };
    whileAlive(
        this, readProvider(socialMarketingApiProvider).updateSocialPost(id, body),
        [this, id](const QJsonObject&) {
            m_marking.remove(id);
            notice(QStringLiteral("Post marcado como publicado."));
            load();
        },
        [this, id](std::exception_ptr error) {
            m_marking.remove(id);
            // After a plain refusal the list still matches what the service holds, so it is read
            // again only when the outcome is unknown.
            notice(refusedOrUnconfirmed(error, QStringLiteral("Não foi possível atualizar o post.")));
            if (isOutcomeUnknown(error))
                load();
        });
}

void SocialPostsScreen::deletePost(const QString& id)
{
    const ConfirmOptions question { QStringLiteral("Excluir post"),
        QStringLiteral("Tem certeza que deseja excluir este post?"), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    // The request is passed as a lambda and not as a started task, so that building these
    // arguments sends nothing before the question is answered.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(socialMarketingApiProvider).deleteSocialPost(id); },
            [this] {
                notice(QStringLiteral("Post excluído."));
                load();
            },
            [this](std::exception_ptr error) {
                notice(refusedOrUnconfirmed(error, QStringLiteral("Não foi possível excluir o post.")));
            },
            [this] { load(); } });
}

// Opens the Postiz authorisation page and starts the wait that ends in finishConnectWait. Does
// nothing while an attempt is running or before a configuration has been read, since the address
// comes from it.
void SocialPostsScreen::connectPostiz()
{
    if (m_connecting || !m_config)
        return;
    const QString address = readText(*m_config, u"authorize_url");
    // No address means that there is nothing to open, so this returns before m_connecting is set
    // and the card stays as it was.
    if (address.isEmpty()) {
        notice(QStringLiteral("Integração Postiz não está configurada nesta instância."));
        return;
    }
    m_connecting = true;
    showConfig();
    // finishConnectWait leaves the listener running, so one from an earlier attempt may still be
    // there and is stopped before its cancel function is overwritten.
    if (m_cancelListener)
        m_cancelListener();
    m_cancelListener = listenPostizOAuthCallbacks().cancel;
    // If the page cannot be opened, each step so far is undone, the listener, the flag and the
    // card, so that the user can try again at once. The wait has not been started yet.
    if (!launchPostizOAuthUrl(address, BuildConfig::postizHost())) {
        m_cancelListener();
        m_cancelListener = {};
        m_connecting = false;
        showConfig();
        notice(QStringLiteral("Não foi possível abrir a janela de conexão do Postiz."));
        return;
    }
    // The desktop gets no callback: whether the accounts were connected is read again after the wait.
    m_wait = readProvider(appClockProvider).start(connectWait, TimerRepeat::once, [this] { finishConnectWait(); });
}

void SocialPostsScreen::finishConnectWait()
{
    if (!m_connecting)
        return;
    // m_connecting stays set until the read ends, so the card does not fall back to its idle state
    // while the answer is travelling. If the read fails, this still runs and judges by the
    // configuration held before.
    loadPostiz([this] {
        m_connecting = false;
        showConfig();
        if (!isPostizConnected(m_config))
            notice(QStringLiteral("Não recebemos a confirmação do Postiz. Tente conectar novamente."));
    });
}

void SocialPostsScreen::disconnectPostiz()
{
    if (m_disconnecting)
        return;
    const ConfirmOptions question { QStringLiteral("Desconectar Postiz"),
        QStringLiteral("As contas de redes sociais deixarão de receber publicações automáticas. Continuar?"),
        QStringLiteral("Desconectar"), QStringLiteral("Cancelar"), true };
    // Checked again after the question, because m_disconnecting is set only once it is confirmed:
    // two questions could be open, and the second one must not send another request.
    whileAlive(this, confirmAction(this, question), [this](bool confirmed) {
        if (!confirmed || m_disconnecting)
            return;
        m_disconnecting = true;
        whileAlive(
            this, readProvider(socialMarketingApiProvider).disconnectPostiz(),
            [this] {
                m_disconnecting = false;
                // Writes the known result into the held configuration instead of reading it again.
                // The change makes it differ from m_cardConfig, so showConfig also remakes the
                // cards and their destinations.
                if (m_config) {
                    m_config->insert(QStringLiteral("connected"), false);
                    m_config->insert(QStringLiteral("channels"), QJsonArray());
                }
                showConfig();
                notice(QStringLiteral("Conta Postiz desconectada."));
            },
            [this](std::exception_ptr error) {
                m_disconnecting = false;
                notice(refusedOrUnconfirmed(error, QStringLiteral("Não foi possível desconectar o Postiz.")));
                // The accounts may be disconnected already: the card shows what the service now holds.
                if (isOutcomeUnknown(error))
                    loadPostiz({});
            });
    });
}

} // namespace oravela

#include "moc_social_posts_screen.cpp"
