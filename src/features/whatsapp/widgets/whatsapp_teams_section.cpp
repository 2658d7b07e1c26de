/*
 * Shows the WhatsApp teams and the auto-assign switch on one of three pages: loading, error or
 * content. load() reads teams and members together, stores them and calls redraw(), which picks
 * the page and has rebuildCards() remake the cards when their inputs differ. A saved or deleted
 * team is not patched into m_teams; the list is read again through load(). The switch saves
 * through m_writer, and load() resets it only when no newer choice could be overwritten. The
 * coroutines can outlast the widget, so load() and showTeamDialog() test a QPointer after waiting,
 * before they touch members.
 */
#include "features/whatsapp/widgets/whatsapp_teams_section.h"

#include "core/api/request_owner.h"
#include "core/api/team_chat/team_chat_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "features/whatsapp/widgets/whatsapp_confirmed_write.h"
#include "features/whatsapp/widgets/whatsapp_section_pages.h"
#include "features/whatsapp/widgets/whatsapp_team_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// The content widget has to be the first page added after those WhatsAppSectionPages makes itself,
// because its index is taken as the one right after the error page.
constexpr int teamsContentPage = WhatsAppSectionPages::errorPage + 1;

struct WhatsAppTeamsLoad
{
    // Kept as the whole answer because it carries the rule (auto_assign) beside the list of teams.
    // Only a JSON true turns the rule on; a missing key counts as off.
    QJsonObject teams;
    JsonList members;
};

// Both lists are asked at once; either failing fails the load.
QCoro::Task<WhatsAppTeamsLoad> fetchWhatsAppTeams(QObject* owner)
{
    // Declared outside the guard's block so the tasks outlive it. Both start while the guard is in
    // place, and the guard is gone before the first co_await suspends and lets other code run.
    std::optional<QCoro::Task<QJsonObject>> teams;
    std::optional<QCoro::Task<JsonList>> members;
    {
        const RequestOwnerGuard guard(owner);
        teams.emplace(readProvider(whatsAppApiProvider).getWhatsAppTeams());
        members.emplace(readProvider(teamChatApiProvider).getTeamChatMembers());
    }
    WhatsAppTeamsLoad loaded;
    std::exception_ptr failure;
    // A failure here is held back instead of thrown, so that the members request is still awaited
    // and its own error is not left unseen.
    try {
        auto awaitedTeams = co_await std::move(*teams);
        loaded.teams = std::move(awaitedTeams);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedMembers = co_await std::move(*members);
        loaded.members = std::move(awaitedMembers);
    } catch (...) {
        // When both requests fail, the error of the teams request is the one reported.
        failure = failure ? failure : std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return loaded;
}

// Drops the response so that the writer gets a plain task; a refusal still reaches it as the
// exception thrown out of the co_await.
QCoro::Task<> sendAutoAssign(bool value)
{
    QCoro::Task<ApiResponse> sending = readProvider(whatsAppApiProvider).setWhatsAppAutoAssign(value);
    co_await std::move(sending);
}

// Reads the user at the moment of the call, so a redraw after the session changed works with the
// current permissions.
bool mayWriteTeams()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write"));
}

// Asked apart from writing: rebuildCards() treats the two rights independently, so a card may be
// editable without a delete button, or the other way round.
bool mayDeleteTeams()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("whatsapp"), QStringLiteral("delete"));
}

} // namespace

WhatsAppTeamsSection::WhatsAppTeamsSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("whatsAppTeamsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new WhatsAppSectionPages(QStringLiteral("teamsLoadError"), this);
    layout->addWidget(m_pages);
    connect(m_pages, &WhatsAppSectionPages::retryRequested, this, [this] { load(); });
    m_pages->addWidget(buildContent());
    // Made after buildContent(), since its callback moves m_autoAssign, and before load(), which
    // reads shown() and isWriting() straight away. The false is only a start value until the first
    // load resets it.
    m_writer = std::make_unique<LatestValueWriter<bool>>(
        this, false, sendAutoAssign, [this](const bool& on) { m_autoAssign->toggle()->setChecked(on); },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Não foi possível salvar"), error));
            // The rule may have changed: what the service holds is read again instead of guessed.
            if (isOutcomeUnknown(error))
                load();
        });
    // Nothing is sent before the first load, nor when the switch moves to the value the writer
    // already shows. Without that comparison, a switch set by the writer's own callback could
    // start another write.
    connect(m_autoAssign->toggle(), &AppSwitch::toggled, this, [this](bool on) {
        if (m_loaded && on != m_writer->shown())
            m_writer->choose(on);
    });
    // A change of user or permissions needs no new request: redraw() applies the rights to the
    // teams already held.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WhatsAppTeamsSection::redraw);
    redraw();
    // The returned task is dropped and the coroutine runs on by itself, which is why load() guards
    // against the widget being gone.
    load();
}

WhatsAppTeamsSection::~WhatsAppTeamsSection() = default;

ErrorState* WhatsAppTeamsSection::errorState() const { return m_pages->errorState(); }

QWidget* WhatsAppTeamsSection::buildContent()
{
    auto* content = new QWidget(m_pages);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Equipes"), content);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(title);
    auto* about = new QLabel(QStringLiteral("Separe a caixa do WhatsApp por equipe (ex.: Recepção, Comercial). Quem é "
                                            "de uma equipe abre o WhatsApp já nela, e todos continuam vendo todas as "
                                            "conversas em \"Todas\"."),
        content);
    about->setWordWrap(true);
    about->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(about);
    m_autoAssign = new AppSwitchRow(QStringLiteral("Quem responde primeiro vira o responsável"),
        QStringLiteral("A conversa fica com o nome de quem respondeu, aparece em \"Minhas\" para essa pessoa e o aviso "
                       "de mensagem nova vai só para ela. Dá para transferir no painel da conversa."),
        content);
    m_autoAssign->setObjectName(QStringLiteral("whatsapp-auto-assign"));
    column->addWidget(m_autoAssign);
    m_create = new AppCreateButton(
        QStringLiteral("Nova equipe"), AppIconKind::add, AppCreateButtonStyle::primary, true, content);
    m_create->setObjectName(QStringLiteral("teamCreate"));
    connect(m_create, &AppCreateButton::clicked, this, [this] { showTeamDialog(std::nullopt); });
    column->addWidget(m_create, 0, Qt::AlignLeft);
    m_empty = new EmptyState(QStringLiteral("Nenhuma equipe cadastrada"),
        QStringLiteral("Sem equipe, a caixa do WhatsApp continua uma só para todos."), PageStateIconKind::inbox,
        content);
    m_empty->setObjectName(QStringLiteral("teamsEmpty"));
    m_empty->setIconName(QStringLiteral("groups"));
    column->addWidget(m_empty);
    m_emptyReadOnly = new EmptyState(QStringLiteral("Nenhuma equipe cadastrada"),
        QStringLiteral("Peça a um administrador para cadastrar as equipes."), PageStateIconKind::inbox, content);
    m_emptyReadOnly->setObjectName(QStringLiteral("teamsEmptyReadOnly"));
    m_emptyReadOnly->setIconName(QStringLiteral("groups"));
    column->addWidget(m_emptyReadOnly);
    // The cards get a widget and layout of their own, so rebuildCards() can empty that column
    // without touching the title, the switch or the empty states.
    m_cards = new QWidget(content);
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    column->addWidget(m_cards);
    column->addStretch(1);
    return content;
}

QCoro::Task<> WhatsAppTeamsSection::load()
{
    QPointer<WhatsAppTeamsSection> self(this);
    // Numbers each load so that only the newest one is applied. If load 3 answers after load 4
    // began, it finds m_loadNumber at 4 and leaves everything, m_loading included, to load 4. The
    // widget is tested before the number, because m_loadNumber goes away with it.
    const quint64 loadNumber = ++m_loadNumber;
    // The rule's state is noted before the wait, to be compared afterwards. Say the switch shows
    // off, the user turns it on and that write ends before the teams arrive: no write is running
    // any more, but shown() is now true against a noted false, so the older auto_assign is not
    // applied.
    const bool ruleShown = m_writer->shown();
    const bool ruleWriting = m_writer->isWriting();
    // The loading page belongs to the time before the first success. Later loads leave the content
    // on screen, and isLoading() stays false during them.
    if (!m_loaded) {
        m_loading = true;
        redraw();
    }
    QCoro::Task<WhatsAppTeamsLoad> fetching = fetchWhatsAppTeams(this);
    std::optional<WhatsAppTeamsLoad> loaded;
    std::exception_ptr failure;
    try {
        auto awaitedLoaded = co_await std::move(fetching);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        failure = std::current_exception();
    }
    // A load overtaken by a newer one may hold teams since changed or deleted.
    if (!self || loadNumber != m_loadNumber)
        co_return;
    m_loading = false;
    if (loaded) {
        m_teams = readList(loaded->teams, u"teams");
        m_members = std::move(loaded->members);
        // Never set back to false, so a later failure ends in a notice over the teams already
        // shown, not on the error page.
        m_loaded = true;
        // A rule change sent while the teams were read may be newer than what they say of it: its own
        // answer decides.
        if (!ruleWriting && !m_writer->isWriting() && m_writer->shown() == ruleShown)
            m_writer->reset(loaded->teams.value(u"auto_assign") == QJsonValue(true));
    } else if (m_loaded) {
        // What is on screen stays; the reason is told.
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar equipes"), failure));
    } else {
        // With nothing to show yet, the reason goes to the error page, which the redraw() below
        // brings up because m_loading is already false.
        m_pages->errorState()->setMessage(errorNotice(QStringLiteral("Erro ao carregar equipes"), failure));
    }
    redraw();
}

// Derives the whole view from the fields and the current permissions, so it can be called at any
// time after the constructor has built the content.
void WhatsAppTeamsSection::redraw()
{
    if (m_loading && !m_loaded) {
        m_pages->setCurrentIndex(WhatsAppSectionPages::loadingPage);
        return;
    }
    if (!m_loaded) {
        m_pages->setCurrentIndex(WhatsAppSectionPages::errorPage);
        return;
    }
    m_pages->setCurrentIndex(teamsContentPage);
    const bool canWrite = mayWriteTeams();
    const bool canDelete = mayDeleteTeams();
    m_autoAssign->toggle()->setEnabled(canWrite);
    m_create->setVisible(canWrite);
    // With no teams exactly one of the two empty states is visible, chosen by the right to write;
    // with teams, neither is.
    m_empty->setVisible(m_teams.isEmpty() && canWrite);
    m_emptyReadOnly->setVisible(m_teams.isEmpty() && !canWrite);
    rebuildCards(canWrite, canDelete);
}

// The names come from the team's own members array, in its order. m_members is not consulted; it
// only feeds the dialog.
QString WhatsAppTeamsSection::membersLabel(const QJsonObject& team)
{
    QStringList names;
    for (const QJsonObject& member : readList(team, u"members"))
        names.append(readText(member, u"name"));
    return names.isEmpty() ? QStringLiteral("Sem membros") : names.join(QStringLiteral(", "));
}

void WhatsAppTeamsSection::rebuildCards(bool canWrite, bool canDelete)
{
    // m_cardsShown starts empty and so equals nothing, which lets the first call through even when
    // there are no teams.
    const CardsShown shown { m_teams, canWrite, canDelete };
    if (m_cardsShown == shown)
        return;
    m_cardsShown = shown;
    // takeAt() hands over the layout item but not its widget, which would stay a visible child of
    // m_cards. Both are deleted here.
    while (QLayoutItem* item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QJsonObject& team : std::as_const(m_teams)) {
        auto* card = new AppSurfaceCard(m_cards);
        card->setObjectName(QStringLiteral("teamCard"));
        // The same right decides the tappable look and the click connection made below, so a
        // read-only card does not invite a click that does nothing.
        card->setTappable(canWrite);
        card->setAccessibleName(readText(team, u"name"));
        auto* content = new QWidget(card);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* icon = new QLabel(content);
        icon->setPixmap(iconPixmap(u"groups", appColors().sage600, 24));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(readText(team, u"name"), content);
        // Left to itself a QLabel guesses whether text is markup; plain text shows a name holding
        // tags just as it was typed.
        name->setTextFormat(Qt::PlainText);
        name->setProperty("textRole", QStringLiteral("subtitle"));
        texts->addWidget(name);
        QStringList details;
        // For a default team with two members the line reads "Recebe as conversas novas · Ana
        // Lima, Bruno Costa"; for any other team only the names remain.
        if (team.value(u"is_default") == QJsonValue(true))
            details.append(QStringLiteral("Recebe as conversas novas"));
        details.append(membersLabel(team));
        auto* detail = new QLabel(details.join(QStringLiteral(" · ")), content);
        detail->setObjectName(QStringLiteral("teamCardDetail"));
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        detail->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        if (canDelete) {
            auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir equipe"), content);
            remove->setIconName(QStringLiteral("delete"));
            // The lambda holds its own copy of the team, so a later load that replaces m_teams
            // does not change what this button acts on.
            connect(remove, &AppIconButton::clicked, this, [this, team] { deleteTeam(team); });
            row->addWidget(remove);
        }
        card->setContent(content);
        if (canWrite)
            connect(card, &AppSurfaceCard::clicked, this, [this, team] { showTeamDialog(team); });
        m_cardColumn->addWidget(card);
    }
}

// Creates when given no team and edits otherwise. The team is taken by value because the coroutine
// outlives the click, and the card whose lambda held it may be rebuilt meanwhile.
QCoro::Task<> WhatsAppTeamsSection::showTeamDialog(std::optional<QJsonObject> team)
{
    QPointer<WhatsAppTeamsSection> self(this);
    // Read before the team is moved into the dialog call; it picks the wording of the notice at
    // the end.
    const bool editing = team.has_value();
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<bool> dialog = showWhatsAppTeamDialog(this, std::move(team), m_members, lost);
    const bool saved = co_await std::move(dialog);
    if (!self)
        co_return;
    if (!saved) {
        // Left after a lost answer: the team may be stored, so the list is read again.
        if (*lost) {
            QCoro::Task<> reloading = load();
            co_await std::move(reloading);
        }
        co_return;
    }
    // Awaited so that the notice comes once the list has been read again. The widget may go away
    // during this second wait too, hence the second test of self.
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    if (self)
        AppNotice::show(this, editing ? QStringLiteral("Equipe atualizada") : QStringLiteral("Equipe criada"));
}

// Only puts the steps together; runConfirmedWrite() calls them. The team is a copy, since the
// reload may delete the card it came from.
QCoro::Task<> WhatsAppTeamsSection::deleteTeam(QJsonObject team)
{
    const QString id = jsonIdAsString(team.value(u"id")).value_or(QString());
    WhatsAppConfirmedWrite steps;
    steps.question = { QStringLiteral("Excluir equipe"),
        QStringLiteral("Excluir a equipe \"") + readText(team, u"name")
            + QStringLiteral("\"? As conversas dela ficam sem equipe e nenhuma mensagem é apagada."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    steps.write = [id] { return readProvider(whatsAppApiProvider).deleteWhatsAppTeam(id); };
    // Goes through load() like every other refresh, so a reload after a deletion also overtakes
    // any older load still on its way.
    steps.reload = [this] { return load(); };
    steps.failureText
        = [](std::exception_ptr error) { return errorNotice(QStringLiteral("Erro ao excluir equipe"), error); };
    QCoro::Task<> deleting = runConfirmedWrite(this, std::move(steps));
    co_await std::move(deleting);
}

} // namespace oravela

#include "moc_whatsapp_teams_section.cpp"
