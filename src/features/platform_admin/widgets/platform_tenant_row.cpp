/*
 * Builds one tenant's row of five cells and turns clicks and keys on it into signals. The
 * constructor does all the building, from the tenant's JSON and the id of the user being entered;
 * presenceCell makes the avatars and keeps them in m_avatars. No cell is refreshed afterwards, so
 * changed data needs a new row, though the avatars stay reachable through avatars().
 */
#include "features/platform_admin/widgets/platform_tenant_row.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/platform_admin/models/platform_tenants.h"
#include "features/platform_admin/widgets/platform_presence_avatar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

// Both the cut of the list and the "+N" count use this: nine users give six avatars and "+3", six
// give no count at all.
constexpr int platformShownAvatars = 6;

// A width of 0 or less leaves the label at its natural width. Wrapping is switched off again so
// that the cell stays on one line.
QLabel* platformCellLabel(const QString& text, int width, QWidget* parent, const char* role = nullptr)
{
    QLabel* label = makeWrappedLabel(text, parent, role);
    label->setWordWrap(false);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

PlatformTenantRow::PlatformTenantRow(const QJsonObject& tenant, const QString& enteringId, QWidget* parent)
    : QWidget(parent)
    , m_tenant(tenant)
{
    setObjectName(QStringLiteral("platformTenantRow"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(24);
    auto* name = new ElidedLabel(readText(tenant, u"name"), this);
    name->setToolTip(readText(tenant, u"slug"));
    name->setMinimumWidth(200);
    // The fixed cells take 660 px, the four gaps 96 and the margins 16, so a row 1200 px wide
    // leaves 428 px for the name.
    row->addWidget(name, 1);
    const QString owner = readText(tenant, u"owner_name");
    auto* ownerCell = new ElidedLabel(owner.isEmpty() ? QStringLiteral("—") : owner, this);
    ownerCell->setObjectName(QStringLiteral("platformTenantOwner"));
    ownerCell->setFixedWidth(ownerWidth);
    row->addWidget(ownerCell);
    row->addWidget(platformCellLabel(
        platformTenantLastSeen(tenant, readProvider(clinicClockProvider)), lastSeenWidth, this, "caption"));
    row->addWidget(presenceCell(enteringId));
    QLabel* users = platformCellLabel(QString::number(readInt(tenant, u"users_count", 0)), usersWidth, this);
    users->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(users);
}

QWidget* PlatformTenantRow::presenceCell(const QString& enteringId)
{
    auto* cell = new QWidget(this);
    cell->setFixedWidth(onlineWidth);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const JsonList users = platformPresenceUsers(m_tenant);
    if (users.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("—"), cell));
    for (const QJsonObject& user : users.mid(0, platformShownAvatars)) {
        auto* avatar = new PlatformPresenceAvatar(user, 26, cell);
        // The test for an empty enteringId keeps a user whose id reads as empty from looking busy
        // while nobody is being entered.
        avatar->setBusy(!enteringId.isEmpty() && platformUserId(user) == enteringId);
        avatar->setClickable(enteringId.isEmpty());
        // The user is captured by value, since the list it comes from ends with this function.
        connect(avatar, &PlatformPresenceAvatar::clicked, this, [this, user] { Q_EMIT avatarClicked(user); });
        layout->addWidget(avatar);
        m_avatars.append(avatar);
    }
    if (users.size() > platformShownAvatars)
        layout->addWidget(new QLabel(QStringLiteral("+%1").arg(users.size() - platformShownAvatars), cell));
    layout->addStretch(1);
    return cell;
}

void PlatformTenantRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released outside it opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT opened();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PlatformTenantRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT opened();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlatformTenantRow::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    // Pulled in by 1 px on every side so that the ring's stroke is not clipped at the widget's
    // edge: a row 44 px high gets a ring 42 px high.
    paintFocusRing(painter, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 6, currentAccent().focus);
}

} // namespace oravela

#include "moc_platform_tenant_row.cpp"
