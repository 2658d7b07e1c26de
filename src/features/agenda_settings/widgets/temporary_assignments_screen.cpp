/*
 * Shows the stored substitutions as cards and lets the user add or remove them. Everything goes
 * through load(), which reads substitutions and members and leaves the result in the fields, and
 * redraw(), which rebuilds the badge, cards, buttons and page status from those fields. The form
 * and the removal do not edit the list themselves; they call load() again and show what the
 * service returns. Reads can overlap, so each takes a number from m_loadRound and an outdated one
 * is dropped. Coroutines that outlive a wait check a QPointer before touching the screen.
 */
#include "features/agenda_settings/widgets/temporary_assignments_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/agenda/agenda_api.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/member_pair_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/agenda_settings/models/temporary_assignments.h"
#include "features/agenda_settings/widgets/temporary_assignment_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A name that is missing, not a string or only spaces becomes a dash, so the card still shows both
// sides of the pair.
QString nameOr(const QJsonObject& assignment, QStringView key)
{
    const QString name = assignment.value(key).toString().trimmed();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

} // namespace

TemporaryAssignmentsScreen::TemporaryAssignmentsScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("temporaryAssignmentsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Substituições temporárias"));
    header->setSubtitle(QStringLiteral("Defina quem cobre a agenda de um profissional em um período."));
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para a equipe"));
    back->setObjectName(QStringLiteral("assignmentsBack"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Back to the page that led here; reached directly, to the team.
        AppRouter& router = readProvider(appRouterProvider);
        if (router.canPop())
            router.pop();
        else
            emit navigationRequested(QStringLiteral("/equipe"));
    });
    m_create = new AppCreateButton(QStringLiteral("Nova substituição"), AppIconKind::add);
    m_create->setObjectName(QStringLiteral("assignmentsCreate"));
    connect(m_create, &QAbstractButton::clicked, this, &TemporaryAssignmentsScreen::openForm);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("assignmentsRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { load(); });
    m_refresh = refresh;
    // The badge is replaced on each redraw while the header keeps this one slot, so the header's
    // actions need not be set again.
    m_badgeSlot = new QWidget;
    (new QHBoxLayout(m_badgeSlot))->setContentsMargins(0, 0, 0, 0);
    header->setActions({ m_badgeSlot, back, m_create, refresh });
    m_scaffold->setHeader(header);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma substituição"),
        QStringLiteral("Cadastre uma substituição quando um profissional precisar cobrir outro."));
    empty->setIconName(QStringLiteral("swap_horiz"));
    m_createFirst = makeFilledButton(QStringLiteral("Cadastrar substituição"));
    m_createFirst->setObjectName(QStringLiteral("assignmentsCreateFirst"));
    connect(m_createFirst, &QPushButton::clicked, this, &TemporaryAssignmentsScreen::openForm);
    empty->setAction(m_createFirst);
    m_scaffold->setEmptyState(empty);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setSpacing(8);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_list);
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { load(); });
    // Must stay last: load() runs up to its first wait right away, and its redraw() uses the
    // buttons, the badge slot and the list column made above.
    load();
}

QCoro::Task<> TemporaryAssignmentsScreen::load()
{
    // The screen may be destroyed while the answers travel; the pointer then turns null and the
    // coroutine ends without touching a member.
    QPointer<TemporaryAssignmentsScreen> self(this);
    // Example: a refresh takes round 2 and a removal's reread takes round 3 before it is answered.
    // Round 2 then finds 2 != 3 and leaves, whether it succeeded or failed, and only round 3 sets
    // the lists and flags.
    const int round = ++m_loadRound;
    m_failed = false;
    // Only an empty list gives way to the loading state; a reread over shown cards leaves them in
    // view and the refresh button enabled.
    m_loading = m_assignments.isEmpty();
    redraw();
    try {
        // Both requests are made before either answer is awaited, so the second does not have to
        // wait for the first to be answered.
        auto assignments = readProvider(agendaApiProvider).getAgendaTemporaryAssignments();
        auto members = readProvider(accessMemberApiProvider).getMembers();
        JsonList loaded = co_await std::move(assignments);
        JsonList people = co_await std::move(members);
        if (!self || round != m_loadRound)
            co_return;
        // The fields change only once both answers are in. If either read fails, the earlier
        // substitutions and members both stay as they were.
        m_assignments = std::move(loaded);
        m_members = std::move(people);
    } catch (...) {
        if (!self || round != m_loadRound)
            co_return;
        m_failed = true;
    }
    m_loading = false;
    redraw();
}

void TemporaryAssignmentsScreen::redraw()
{
    // Without members there is nobody to pick in the form.
    m_create->setEnabled(!m_members.isEmpty());
    m_createFirst->setEnabled(!m_members.isEmpty());
    m_refresh->setEnabled(!m_loading);
    // Null on the first redraw, which delete accepts. Deleting the old badge also takes it out of
    // the slot's layout.
    delete m_badge;
    m_badge = new CountBadge(int(m_assignments.size()), QStringLiteral("substituição"), QStringLiteral("substituições"),
        BadgeTone::sage, {}, m_badgeSlot);
    m_badgeSlot->layout()->addWidget(m_badge);
    // takeAt() gives up the layout item but does not delete its widget, so both are released here.
    // The closing stretch is an item without a widget, hence the check.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const QJsonObject& assignment : std::as_const(m_assignments))
        m_listColumn->addWidget(card(assignment));
    m_listColumn->addStretch(1);
    // Loading wins over failure, and failure over content: after a failed reread the page reports
    // the error even if m_assignments still holds earlier entries. Empty is reported only after a
    // read that succeeded.
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (m_failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(m_assignments.isEmpty() ? PageStatus::empty : PageStatus::data);
}

QWidget* TemporaryAssignmentsScreen::card(const QJsonObject& assignment)
{
    auto* card = new AppSurfaceCard(m_list);
    card->setObjectName(QStringLiteral("assignmentCard"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(content);
    icon->setPixmap(appIconPixmap(AppIconKind::swap, appColors().sage600, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new MemberPairRow(nameOr(assignment, u"original_user_name"),
        readText(assignment, u"original_user_avatar_url"), nameOr(assignment, u"substitute_user_name"),
        readText(assignment, u"substitute_user_avatar_url"), 28, content));
    auto* line = new QLabel(temporary_assignments::subtitle(assignment), content);
    // The text comes from stored data; without this, QLabel's automatic detection could take it
    // for rich text and render markup in it.
    line->setTextFormat(Qt::PlainText);
    line->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover"), content);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("assignmentRemove"));
    const QString id = jsonIdAsString(assignment.value(u"id")).value_or(QString());
    // The local button hides the method of the same name, so the call needs `this->`. The id is
    // copied into the handler, which outlives this function.
    connect(remove, &QAbstractButton::clicked, this, [this, id, remove] { this->remove(id, remove); });
    row->addWidget(remove);
    card->setContent(content);
    return card;
}

// The returned task is dropped on purpose: the coroutine carries on by itself, and a click has
// nothing to wait for.
void TemporaryAssignmentsScreen::openForm() { showForm(); }

QCoro::Task<> TemporaryAssignmentsScreen::showForm()
{
    // openForm() is public and can be called without the buttons, so their disabled state is not
    // enough to keep a form without members from opening.
    if (m_members.isEmpty())
        co_return;
    QPointer<TemporaryAssignmentsScreen> self(this);
    auto form = showTemporaryAssignmentForm(this, m_members);
    // The form can stay open for long, so the screen is checked again before the list is reread.
    const FormDialogEnd end = co_await std::move(form);
    // Left after a lost answer, the substitution may be stored all the same.
    if (self && end != FormDialogEnd::left)
        load();
}

// One removal per substitution at a time: a second press while the first travels would only fail.
void TemporaryAssignmentsScreen::remove(const QString& id, QAbstractButton* button)
{
    ConfirmOptions options;
    options.title = QStringLiteral("Remover substituição");
    options.message = QStringLiteral("Remover esta substituição temporária?");
    options.confirmLabel = QStringLiteral("Remover");
    options.destructive = true;
    // m_removing holds the ids whose removal is under way, so different substitutions can be
    // removed side by side. The callbacks copy the id because the reference belongs to a card's
    // handler, and a redraw may delete that card meanwhile.
    confirmThenWriteOnce(this, m_removing, id,
        { options, [id] { return readProvider(agendaApiProvider).deleteAgendaTemporaryAssignment(id); },
            [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::info(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível remover.")));
            },
            // The substitution may be gone though the answer was lost: the list shows what is stored.
            [this] { load(); }, buttonBusy(button) });
}

} // namespace oravela

#include "moc_temporary_assignments_screen.cpp"
