/*
 * Shows the users of one tenant and starts an impersonation from the chosen row. load() asks for
 * the list and stores either users or an error, and redraw() rebuilds the whole body from the
 * members, so a change of state is made by setting members first and calling redraw() after.
 * m_entering holds the id of the user being entered and is empty otherwise; it locks the other
 * rows while the procedure runs. A ticket number keeps answers of superseded loads out.
 */
#include "features/platform_admin/widgets/tenant_users_dialog.h"

#include "core/api/academy/academy_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/platform_admin/models/platform_tenants.h"
#include "features/platform_admin/widgets/platform_impersonation.h"
#include "features/platform_admin/widgets/platform_presence_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The title is read from `tenant` before the move into m_tenant, because the base class is
// initialised before the members.
TenantUsersDialog::TenantUsersDialog(QWidget* context, QJsonObject tenant)
    : AppFormDialog(context, readText(tenant, u"name"), Sizing { .baseWidth = 560, .cap = 640 })
    , m_tenant(std::move(tenant))
{
    setObjectName(QStringLiteral("tenantUsersDialog"));
    fields()->addFullWidthField(makeWrappedLabel(QStringLiteral("Escolha um usuário para impersonar"), this, "muted"));
    fields()->addFullWidthField(new DividerLine(this));
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    fields()->addFullWidthField(m_body);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setActions({ close });
    // Has to come last: load() redraws at once and needs m_column and m_body in place.
    load();
}

// Also serves the retry button. The old error is cleared before the redraw, which then shows the
// spinner while the request runs.
void TenantUsersDialog::load()
{
    m_loading = true;
    m_error.clear();
    redraw();
    // Each load takes the next number, and its callbacks compare it with the latest. If load 2
    // starts while load 1 is out, the answer to 1 finds m_ticket at 2 and is dropped, whether it
    // is a list or an error.
    const int ticket = ++m_ticket;
    const QString tenantId = jsonIdAsString(m_tenant.value(u"id")).value_or(QString());
    whileAlive(
        this, readProvider(academyApiProvider).getPlatformTenantUsers(tenantId),
        [this, ticket](JsonList users) {
            if (ticket != m_ticket)
                return;
            // The list is stored before m_loading is cleared, since redraw() dereferences m_users
            // once neither loading nor an error applies.
            m_users = std::move(users);
            m_loading = false;
            redraw();
        },
        [this, ticket](std::exception_ptr error) {
            if (ticket != m_ticket)
                return;
            m_error = messageFromError(error, QStringLiteral("Não foi possível carregar os usuários."));
            m_loading = false;
            redraw();
        });
}

// Empties the column, then draws the first state that applies: loading, error, no users, the list.
// The order matters, because m_users may still be unset in the first two.
void TenantUsersDialog::redraw()
{
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget, so both are disposed of here.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Later: a row's own button may be what redraws.
        if (QWidget* widget = item->widget()) {
            // Until the event loop deletes it, the old widget is still a child of m_body: hiding
            // it keeps it from showing among the new rows, and clearing its name keeps a lookup by
            // object name from finding it.
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        delete item;
    }
    if (m_loading) {
        m_column->addWidget(new BusySpinner(28, currentAccent().primary, m_body), 0, Qt::AlignCenter);
        return;
    }
    if (!m_error.isEmpty()) {
        QLabel* text = makeWrappedLabel(m_error, m_body);
        text->setAlignment(Qt::AlignCenter);
        m_column->addWidget(text);
        QPushButton* retry = makeFilledButton(QStringLiteral("Tentar novamente"), m_body);
        connect(retry, &QPushButton::clicked, this, &TenantUsersDialog::load);
        m_column->addWidget(retry, 0, Qt::AlignCenter);
        return;
    }
    if (m_users->isEmpty()) {
        QLabel* text = makeWrappedLabel(QStringLiteral("Nenhum usuário ativo nesta clínica."), m_body, "muted");
        text->setAlignment(Qt::AlignCenter);
        m_column->addWidget(text);
        return;
    }
    for (const QJsonObject& user : *m_users) {
        // Puts dividers between rows but not before the first: three users give three rows and two
        // dividers.
        if (m_column->count() > 0)
            m_column->addWidget(new DividerLine(m_body));
        m_column->addWidget(userRow(user));
    }
}

QWidget* TenantUsersDialog::userRow(const QJsonObject& user)
{
    auto* row = new QWidget(m_body);
    row->setObjectName(QStringLiteral("tenantUserRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    layout->addWidget(new PlatformPresenceAvatar(user, 40, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(makeWrappedLabel(readText(user, u"name"), row, "title"));
    const PlatformRoleBadge role = platformRoleBadge(user);
    title->addWidget(new AppBadge(role.label, role.tone, {}, row));
    title->addStretch(1);
    texts->addLayout(title);
    texts->addWidget(makeWrappedLabel(readText(user, u"email"), row, "muted"));
    QLabel* presence = makeWrappedLabel(platformPresenceLine(user, readProvider(clinicClockProvider)), row, "caption");
    if (platformUserOnline(user))
        presence->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().success.name()));
    texts->addWidget(presence);
    layout->addLayout(texts, 1);
    const QString id = platformUserId(user);
    // The user being entered gets a spinner in place of the button; the other rows keep theirs,
    // disabled until m_entering is empty again.
    if (id == m_entering) {
        layout->addWidget(new BusySpinner(20, currentAccent().primary, row), 0, Qt::AlignVCenter);
    } else {
        QPushButton* enterButton = makeTonalButton(QStringLiteral("Entrar"), row);
        enterButton->setEnabled(m_entering.isEmpty());
        // Captured by value, so the button does not depend on m_users, which a later load
        // replaces.
        connect(enterButton, &QPushButton::clicked, this, [this, user] { enter(user); });
        layout->addWidget(enterButton, 0, Qt::AlignVCenter);
    }
    return row;
}

void TenantUsersDialog::enter(const QJsonObject& user)
{
    // One impersonation at a time: a second call is ignored until the first has finished.
    if (!m_entering.isEmpty())
        return;
    // Set before redraw(), which reads it to draw the spinner and disable the other buttons. That
    // redraw also discards the button whose click is still running, which is why it is deleted
    // later and not at once.
    m_entering = platformUserId(user);
    redraw();
    const QString tenantId = jsonIdAsString(m_tenant.value(u"id")).value_or(QString());
    // The procedure closes this dialog itself once the session started, before the entered user's home opens.
    whileAlive(this, impersonatePlatformUser(QPointer<QWidget>(this), tenantId, m_entering, QPointer<QDialog>(this)),
        [this](bool started) {
            // Cleared on both outcomes, but the rows are rebuilt with working buttons only after a
            // failed start, when the dialog stays open.
            m_entering.clear();
            if (!started)
                redraw();
        });
}

void showTenantUsersDialog(QWidget* context, const QJsonObject& tenant)
{
    auto* dialog = new TenantUsersDialog(context, tenant);
    whileAlive(context, runAppDialog(dialog, QStringLiteral("tenant_users")), [](std::optional<QVariant>) {});
}

} // namespace oravela

#include "moc_tenant_users_dialog.cpp"
