/*
 * Reads the team's presence from the API and shows it as a grid of member boxes under a header
 * with the online count. The first show event starts a periodic timer and the first load; each
 * read ends in showState(), which decides whether the card is visible and passes the members to
 * rebuildBoxes(). That makes new boxes only for changed data, and arrangeBoxes() places them in as
 * many columns as the width allows. Disconnecting a member is a coroutine that asks, sends, then
 * reads the team again through the same m_state, so its result reaches the screen by the same
 * path.
 */
#include "features/access/widgets/team_presence_card.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/access/models/team_presence_rules.h"
#include "features/access/widgets/member_access_history_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr std::chrono::seconds presenceRefreshInterval { 30 };

QLabel* presenceLabel(const QString& text, QWidget* parent, const QString& role = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// A muted line that ends in "…" when the box is narrow.
ElidedLabel* presenceLine(const QString& text, int pixels, QWidget* parent)
{
    auto* line = new ElidedLabel(text, parent);
    line->setColor(appColors().inkMuted);
    line->setFont(pixelFont(line->font(), pixels));
    return line;
}

// The layout comes back without a parent, so the caller has to add it to another layout. Its
// labels already belong to the given parent, whose pixel ratio also sets the icon's resolution.
QHBoxLayout* presenceTimeChip(QStringView icon, const QColor& color, const QString& text, QWidget* parent)
{
    auto* chip = new QHBoxLayout;
    chip->setSpacing(4);
    auto* mark = new QLabel(parent);
    mark->setPixmap(iconPixmap(icon, color, 14, parent->devicePixelRatioF()));
    chip->addWidget(mark);
    auto* line = presenceLine(text, 12, parent);
    line->setObjectName(QStringLiteral("teamPresenceTime"));
    chip->addWidget(line, 1);
    return chip;
}

// The avatar with the status dot at its lower right, ringed in the surface colour.
QWidget* presenceAvatar(const QString& name, const QString& avatarUrl, bool online, QWidget* parent)
{
    constexpr int size = 36;
    constexpr int dot = 10;
    auto* holder = new QWidget(parent);
    holder->setFixedSize(size, size);
    new AppSelectAvatar(name.trimmed(), avatarUrl, size, holder);
    const AppColorsExt& colors = appColors();
    const qreal ratio = parent->devicePixelRatioF();
    // The pixmap is sized in device pixels: at ratio 2 it holds 20 by 20 of them but still draws
    // as 10 by 10. The ratio is set before painting starts, so the coordinates below are logical
    // ones.
    QPixmap pixmap(QSize(dot, dot) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.surface, 2));
    painter.setBrush(online ? colors.success : colors.border);
    // The 2-pixel pen straddles the outline, so the ellipse is inset by 1: it runs from 1 to 9 and
    // its ring reaches from 0 to 10 without being cut off.
    painter.drawEllipse(QRectF(1, 1, dot - 2, dot - 2));
    painter.end();
    // Created after the avatar, the dot lies above it, as later siblings stack on top. With sizes
    // 36 and 10 it sits at 26, 26.
    auto* mark = new QLabel(holder);
    mark->setObjectName(online ? QStringLiteral("teamPresenceDotOnline") : QStringLiteral("teamPresenceDotOffline"));
    mark->setPixmap(pixmap);
    mark->setGeometry(size - dot, size - dot, dot, dot);
    return holder;
}

} // namespace

TeamPresenceCard::TeamPresenceCard(QWidget* parent)
    : QFrame(parent)
    , m_online(new AppBadge(QStringLiteral("0 online"), BadgeTone::success))
    , m_progress(new QProgressBar(this))
    , m_grid(new QWidget(this))
    , m_gridLayout(new QGridLayout(m_grid))
{
    setObjectName(QStringLiteral("teamPresenceCard"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"groups", appColors().sage600, 18, devicePixelRatioF()));
    header->addWidget(icon);
    header->addWidget(presenceLabel(QStringLiteral("Equipe"), this, QStringLiteral("titleSmall")));
    m_online->setObjectName(QStringLiteral("teamPresenceOnline"));
    m_online->setParent(this);
    header->addWidget(m_online);
    header->addStretch(1);
    column->addLayout(header);
    // A range of 0 to 0 makes the bar a busy indicator, as a read has no measurable progress.
    m_progress->setRange(0, 0);
    m_progress->setFixedHeight(4);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(8);
    column->addWidget(m_grid);
    showState();
}

void TeamPresenceCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // The card hides and shows itself as reads fail and succeed, so this event can come many
    // times. An existing timer means the polling already runs; without this test each return would
    // start another timer and another read.
    if (m_timer)
        return;
    m_timer = readProvider(appClockProvider).start(presenceRefreshInterval, TimerRepeat::periodic, [this] { tick(); });
    load();
}

// Defined here because the header only declares ClockTimer, and the unique_ptr needs the complete
// type to delete it.
TeamPresenceCard::~TeamPresenceCard() = default;

QString TeamPresenceCard::onlineText() const { return m_online->label(); }

// The test is on the window, not on the card: a card hidden by a failed read must go on asking, or
// it could never come back.
void TeamPresenceCard::tick()
{
    // A minimised or hidden window asks nothing; the first tick after it is shown again reads at once.
    const QWidget* shownIn = window();
    if (!shownIn->isVisible() || shownIn->isMinimized())
        return;
    load();
}

void TeamPresenceCard::load()
{
    QCoro::Task<QJsonObject> task = readProvider(accessMemberApiProvider).getTeamPresence();
    // The exception is not needed in the callback, since showState() takes the outcome from
    // m_state.
    loadInto(this, m_state, std::move(task), [this](std::exception_ptr) { showState(); });
}

void TeamPresenceCard::showState()
{
    // A failed read hides the card even if an earlier value is still held, and so does a
    // successful answer with no members. Before the first value the card stays visible with only
    // the busy bar, and the boxes are left alone.
    const bool loaded = m_state.hasValue() && m_state.status() != LoadStatus::failed;
    const JsonList members = m_state.hasValue() ? readList(*m_state.value(), u"members") : JsonList {};
    setVisible(m_state.status() != LoadStatus::failed && !(loaded && members.isEmpty()));
    m_progress->setVisible(!m_state.hasValue());
    if (!m_state.hasValue())
        return;
    m_online->setLabel(QStringLiteral("%1 online").arg(readInt(*m_state.value(), u"online_count", 0)));
    rebuildBoxes(members);
}

void TeamPresenceCard::rebuildBoxes(const JsonList& members)
{
    // The boxes are made again only when what they show changed: the 30 s read would otherwise take the
    // focus from a box's button, or the click from a press that straddles it.
    BoxesShown shown { members, readProvider(clinicClockProvider).offsetMinutes() };
    // The clinic's offset is compared along with the members because the boxes' times are
    // formatted with that clock: the same data under a new offset needs new texts.
    if (m_shown == shown)
        return;
    m_shown = std::move(shown);
    // Deleting a box also takes it out of the grid layout, so only the list has to be cleared.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    for (const QJsonObject& member : members)
        m_boxes.append(buildBox(member));
    // Zero marks the new boxes as not yet placed. With the old count kept, arrangeBoxes() would
    // return early whenever the width still gives the same number of columns, and the boxes would
    // be in no layout.
    m_columns = 0;
    arrangeBoxes();
}

void TeamPresenceCard::arrangeBoxes()
{
    // The 24 is the layout's left and right margin of 12 each, set in the constructor; the two
    // places must change together.
    const int width = contentsRect().width() - 24;
    const int columns = presenceGridColumns(width);
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget* box : m_boxes)
        m_gridLayout->removeWidget(box);
    // With 3 columns, box 4 goes to row 1, column 1. The count is a divisor here, so it must be at
    // least 1.
    for (int i = 0; i < m_boxes.size(); ++i)
        m_gridLayout->addWidget(m_boxes[i], i / columns, i % columns);
    // Columns no longer used get stretch 0, or they would keep taking width after the card
    // narrows: from 3 columns to 2, column 2 is reset. The loop covers four columns, so a larger
    // count would need a larger bound.
    for (int c = 0; c < 4; ++c)
        m_gridLayout->setColumnStretch(c, c < columns ? 1 : 0);
}

void TeamPresenceCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrangeBoxes();
}

// Makes a box that does not change afterwards; new data leads to a new box. The button handlers
// keep their own copy of the member, because the reference is valid only during the call.
QWidget* TeamPresenceCard::buildBox(const QJsonObject& member)
{
    const AppColorsExt& colors = appColors();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const bool online = presenceIsOnline(member);
    auto* box = new QFrame(m_grid);
    box->setObjectName(QStringLiteral("teamPresenceBox"));
    QColor fill = colors.borderSoft;
    fill.setAlphaF(online ? 0.5f : 0.25f);
    // The selector limits the style to the box itself, so the labels inside get no border of their
    // own. HexArgb keeps the alpha set above, which the plain colour name would drop.
    box->setStyleSheet(QStringLiteral("#teamPresenceBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(fill.name(QColor::HexArgb), colors.border.name()));
    box->setMinimumWidth(200);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QString name = readText(member, u"name", QStringLiteral("—"));
    auto* who = new QHBoxLayout;
    who->setSpacing(10);
    who->addWidget(presenceAvatar(name, readText(member, u"avatar_url"), online, box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* shownName = new ElidedLabel(name, box);
    shownName->setObjectName(QStringLiteral("teamPresenceName"));
    shownName->setFont(pixelFont(shownName->font(), 14, online ? QFont::DemiBold : QFont::Medium));
    texts->addWidget(shownName);
    auto* status = presenceLine(presenceStatusText(member, clock), 13, box);
    status->setObjectName(QStringLiteral("teamPresenceStatus"));
    texts->addWidget(status);
    who->addLayout(texts, 1);
    column->addLayout(who);
    auto* times = new QHBoxLayout;
    times->addLayout(presenceTimeChip(u"login", colors.success,
                         QStringLiteral("Entrou ") + presenceShortDate(member.value(u"last_login_at"), clock), box),
        1);
    times->addLayout(presenceTimeChip(u"logout", colors.danger,
                         QStringLiteral("Saiu ") + presenceShortDate(member.value(u"last_logout_at"), clock), box),
        1);
    column->addLayout(times);
    QPushButton* history = makeTextButton(QStringLiteral("Histórico"), box);
    history->setObjectName(QStringLiteral("teamPresenceHistory"));
    history->setIcon(themedIcon(u"history", colors.sage600));
    connect(history, &QPushButton::clicked, this, [this, member] {
        // A member without a usable id still has the button, but pressing it opens nothing.
        const std::optional<qint64> id = presenceMemberId(member);
        if (id)
            whileAlive(this, MemberAccessHistoryDialog::show(this, *id, readText(member, u"name", QStringLiteral("—"))),
                [] {});
    });
    auto* actions = new QHBoxLayout;
    actions->addWidget(history);
    column->addLayout(actions);
    // Shown for every online member; without a usable id it does nothing.
    if (online) {
        QPushButton* leave = makeTextButton(QStringLiteral("Desconectar"), box);
        leave->setObjectName(QStringLiteral("teamPresenceDisconnect"));
        leave->setIcon(themedIcon(u"logout", colors.danger));
        leave->setStyleSheet(QStringLiteral("color: %1;").arg(colors.danger.name()));
        connect(
            leave, &QPushButton::clicked, this, [this, member] { whileAlive(this, disconnectMember(member), [] {}); });
        actions->addWidget(leave);
    }
    actions->addStretch(1);
    return box;
}

// The member is taken by value: a refresh may delete the box, and with it the handler's copy,
// while this coroutine waits for the answer or the server.
QCoro::Task<> TeamPresenceCard::disconnectMember(QJsonObject member)
{
    const std::optional<qint64> id = presenceMemberId(member);
    if (!id || m_disconnecting.contains(*id))
        co_return;
    const QString name = readText(member, u"name", QStringLiteral("este usuário"));
    // The card can be destroyed during any wait below, so self is tested after each one before a
    // member is touched.
    QPointer<TeamPresenceCard> self(this);
    ConfirmOptions question { QStringLiteral("Desconectar membro"),
        QStringLiteral("Deseja encerrar todas as sessões de ") + name
            + QStringLiteral("? O dispositivo precisará fazer login novamente."),
        QStringLiteral("Desconectar"), QStringLiteral("Cancelar"), true };
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    m_disconnecting.insert(*id);
    // Takes the id out again on every way out, early returns and exceptions included. It lives to
    // the end of the coroutine, so a further press for this member stays without effect until the
    // team has been read again.
    auto sent = qScopeGuard([self, id] {
        if (self)
            self->m_disconnecting.remove(*id);
    });
    try {
        // The optional lets the task outlive the inner block. The key guard thus covers only the
        // start of the request and is gone before the wait, during which other code runs.
        std::optional<QCoro::Task<>> sending;
        {
            // Pressed again after a lost answer, the disconnection goes under the key it had.
            const WriteActionGuard keys(m_disconnectWrites.begin(*id));
            sending.emplace(readProvider(accessMemberApiProvider).disconnectMember(*id));
        }
        co_await std::move(*sending);
    } catch (...) {
        // The exception is kept first, as both the record of the failed write and the notice need
        // it. A destroyed card has neither to update, so the coroutine just ends.
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_disconnectWrites.failed(*id, error);
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao desconectar"), error));
        // Perhaps disconnected though the answer was lost: the team is read again to show it.
        if (isOutcomeUnknown(error))
            load();
        co_return;
    }
    if (!self)
        co_return;
    // The notice comes once the team was read again; a failed read only hides the card, as any read does.
    const auto ticket = m_state.begin();
    // The read is awaited here instead of through load(), which would return before the answer
    // came. The ticket ties the answer to this read: if m_state does not accept it, for instance
    // because a timer read has begun since, the display is left alone.
    try {
        QCoro::Task<QJsonObject> reading = readProvider(accessMemberApiProvider).getTeamPresence();
        QJsonObject presence = co_await std::move(reading);
        if (self && m_state.succeed(ticket, std::move(presence)))
            showState();
    } catch (...) {
        if (self && m_state.fail(ticket, messageFromError(std::current_exception())))
            showState();
    }
    // Reached after a failed read too, since the disconnection itself had already succeeded. The
    // name was copied before the waits, so it does not depend on the new data.
    if (self)
        AppNotice::info(this, name + QStringLiteral(" foi desconectado."));
}

} // namespace oravela

#include "moc_team_presence_card.cpp"
