#include "features/platform_admin/screens/platform_admin_screen.h"

#include "core/api/academy/academy_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/platform_admin/models/platform_tenants.h"
#include "features/platform_admin/widgets/platform_impersonation.h"
#include "features/platform_admin/widgets/platform_presence_avatar.h"
#include "features/platform_admin/widgets/platform_tenant_row.h"
#include "features/platform_admin/widgets/tenant_users_dialog.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>
#include <optional>

namespace oravela {

namespace {

constexpr std::chrono::seconds platformRefreshInterval { 45 };

struct PlatformHeaderColumn
{
    PlatformTenantColumn column;
    const char* label;
    int width;
};

constexpr PlatformHeaderColumn platformHeaderColumns[] = {
    { PlatformTenantColumn::name, "Clínica", 0 },
    { PlatformTenantColumn::owner, "Proprietário", PlatformTenantRow::ownerWidth },
    { PlatformTenantColumn::lastSeen, "Última atividade", PlatformTenantRow::lastSeenWidth },
    { PlatformTenantColumn::online, "Online", PlatformTenantRow::onlineWidth },
    { PlatformTenantColumn::users, "Usuários", PlatformTenantRow::usersWidth },
};

// Where the keyboard stands among the rows: a clinic's row, or one of its avatars.
struct PlatformRowFocus
{
    QString tenantId;
    QString userId;
};

QString platformTenantId(const PlatformTenantRow* row)
{
    return jsonIdAsString(row->tenant().value(u"id")).value_or(QString());
}

std::optional<PlatformRowFocus> platformRowFocus(const QList<PlatformTenantRow*>& rows)
{
    QWidget* focused = QApplication::focusWidget();
    for (const PlatformTenantRow* row : rows) {
        if (!focused || (focused != row && !row->isAncestorOf(focused)))
            continue;
        const auto* avatar = qobject_cast<const PlatformPresenceAvatar*>(focused);
        return PlatformRowFocus { platformTenantId(row), avatar ? platformUserId(avatar->user()) : QString() };
    }
    return std::nullopt;
}

// The same clinic's new row takes the focus back (its avatar when that can still be pressed).
void restorePlatformRowFocus(const QList<PlatformTenantRow*>& rows, const PlatformRowFocus& focus)
{
    for (PlatformTenantRow* row : rows) {
        if (platformTenantId(row) != focus.tenantId)
            continue;
        for (PlatformPresenceAvatar* avatar : row->avatars()) {
            if (!focus.userId.isEmpty() && platformUserId(avatar->user()) == focus.userId && avatar->isClickable()) {
                avatar->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        row->setFocus(Qt::OtherFocusReason);
        return;
    }
}

} // namespace

PlatformAdminScreen::PlatformAdminScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("platformAdminScreen"));
    build();
    redraw();
    afterNextFrame(this, [this] { load(); });
    m_refresh = readProvider(appClockProvider)
                    .start(std::chrono::duration_cast<std::chrono::milliseconds>(platformRefreshInterval),
                        TimerRepeat::periodic, [this] { load(); });
}

PlatformAdminScreen::~PlatformAdminScreen() = default;

void PlatformAdminScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Clínicas"));
    header->setSubtitle(QStringLiteral("Quem está online em cada clínica. Clique no avatar para entrar como a pessoa, "
                                       "ou na linha para ver todos os usuários."));
    m_scaffold->setHeader(header);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("platformTenantSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar clínica…"));
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &PlatformAdminScreen::redraw);
    m_scaffold->setToolbar(m_search);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(buildColumnHeader());
    m_list = new QWidget(table);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    tableColumn->addWidget(m_list);
    m_sideways = new QScrollArea(content);
    m_sideways->setObjectName(QStringLiteral("platformTenantTable"));
    m_sideways->setFrameShape(QFrame::NoFrame);
    m_sideways->setWidgetResizable(true);
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sideways->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_sideways->setWidget(table);
    m_sideways->horizontalScrollBar()->installEventFilter(this);
    column->addWidget(m_sideways);
    column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(content);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma clínica encontrada"));
    empty->setIconName(appIconName(AppIconKind::building));
    m_scaffold->setEmptyState(empty);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PlatformAdminScreen::load);
}

QWidget* PlatformAdminScreen::buildColumnHeader()
{
    auto* header = new QWidget;
    header->setFixedHeight(40);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(24);
    for (const PlatformHeaderColumn& each : platformHeaderColumns) {
        // Each heading sits in a box as wide as its column, so it lines up with the cells under it.
        auto* box = new QWidget(header);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        QPushButton* button = makeTextButton(QString::fromUtf8(each.label), box);
        button->setObjectName(QStringLiteral("platformSortHeader"));
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px; min-width: 0px; }"));
        const PlatformTenantColumn column = each.column;
        connect(button, &QPushButton::clicked, this, [this, column] { sortBy(column); });
        boxLayout->addWidget(button);
        boxLayout->addStretch(1);
        if (each.width > 0)
            box->setFixedWidth(each.width);
        else
            box->setMinimumWidth(200);
        row->addWidget(box, each.width > 0 ? 0 : 1);
        m_headers.append(button);
    }
    return header;
}

void PlatformAdminScreen::load()
{
    m_error.clear();
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(academyApiProvider).getPlatformTenants(), [this](std::exception_ptr error) {
        // A refresh that fails while a list is shown changes nothing.
        if (error && !m_state.hasValue())
            m_error = messageFromError(error, QStringLiteral("Não foi possível carregar as clínicas."));
        redraw();
    });
    redraw();
}

PageStatus PlatformAdminScreen::pageStatus() const { return m_scaffold->status(); }

QList<PlatformTenantRow*> PlatformAdminScreen::rows() const { return m_rows; }

void PlatformAdminScreen::sortBy(PlatformTenantColumn column)
{
    m_ascending = m_sort == column ? !m_ascending : true;
    m_sort = column;
    redraw();
}

JsonList PlatformAdminScreen::shownTenants() const
{
    const JsonList filtered = filterPlatformTenants(m_state.value().value_or(JsonList()), m_search->text());
    return m_sort ? sortPlatformTenants(filtered, *m_sort, m_ascending) : filtered;
}

void PlatformAdminScreen::redraw()
{
    for (int index = 0; index < m_headers.size(); ++index) {
        const PlatformHeaderColumn& each = platformHeaderColumns[index];
        const bool sorted = m_sort == each.column;
        m_headers[index]->setText(QString::fromUtf8(each.label)
            + (sorted ? (m_ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓")) : QString()));
    }
    redrawRows();
    if (!m_state.hasValue() && m_state.isLoading()) {
        m_scaffold->setStatus(PageStatus::loading);
    } else if (!m_state.hasValue() && !m_error.isEmpty()) {
        m_scaffold->setErrorMessage(m_error);
        m_scaffold->setStatus(PageStatus::error);
    } else if (!m_state.hasValue() && m_error.isEmpty() && !m_state.isLoading()) {
        m_scaffold->setStatus(PageStatus::loading);
    } else {
        m_scaffold->setStatus(shownTenants().isEmpty() ? PageStatus::empty : PageStatus::data);
    }
}

void PlatformAdminScreen::redrawRows()
{
    // Every refresh makes the rows again: the keyboard stays on the clinic it was on.
    const std::optional<PlatformRowFocus> focus = platformRowFocus(m_rows);
    // Later: a row's own signal may be what redraws.
    for (PlatformTenantRow* row : std::as_const(m_rows)) {
        m_listColumn->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const QJsonObject& tenant : shownTenants()) {
        auto* row = new PlatformTenantRow(tenant, m_entering, m_list);
        connect(row, &PlatformTenantRow::opened, this, [this, tenant] { showTenantUsersDialog(this, tenant); });
        connect(row, &PlatformTenantRow::avatarClicked, this,
            [this, tenant](const QJsonObject& user) { enterFromRow(tenant, user); });
        m_listColumn->addWidget(row);
        m_rows.append(row);
    }
    fitTableHeight();
    if (focus)
        restorePlatformRowFocus(m_rows, *focus);
}

// The page scrolls up and down; the table's own area only sideways, so it is as tall as its rows.
void PlatformAdminScreen::fitTableHeight()
{
    const QScrollBar* bar = m_sideways->horizontalScrollBar();
    m_sideways->widget()->adjustSize();
    const int barHeight = bar->isVisibleTo(m_sideways) ? bar->sizeHint().height() : 0;
    m_sideways->setFixedHeight(m_sideways->widget()->sizeHint().height() + barHeight);
}

bool PlatformAdminScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sideways && watched == m_sideways->horizontalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        fitTableHeight();
    return QWidget::eventFilter(watched, event);
}

void PlatformAdminScreen::enterFromRow(const QJsonObject& tenant, const QJsonObject& user)
{
    if (!m_entering.isEmpty())
        return;
    m_entering = platformUserId(user);
    redrawRows();
    const QString tenantId = jsonIdAsString(tenant.value(u"id")).value_or(QString());
    whileAlive(this, impersonatePlatformUser(QPointer<QWidget>(this), tenantId, m_entering), [this](bool) {
        m_entering.clear();
        redrawRows();
    });
}

} // namespace oravela

#include "moc_platform_admin_screen.cpp"
