/*
 * Draws the button that names the current clinic and unit and moves the session to another one
 * through its menu. All state comes from the shared auth notifier: a change there runs render, and
 * the menu is rebuilt from it each time it is about to open. A picked entry goes to switchTo,
 * which drops it when it is already current or a switch is running, locks the button, announces
 * the choice and starts the request. Success and failure both unlock the button before any error
 * is shown.
 */
#include "features/home/shell_unit_switcher.h"

#include "core/api/error_texts.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/nav_icon_painter.h"

#include <QMenu>

namespace oravela {

namespace {

QString idOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

} // namespace

ShellUnitSwitcher::ShellUnitSwitcher(Form form, QWidget* parent)
    : QPushButton(parent)
    , m_auth(readProvider(authProvider))
    , m_form(form)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("shellUnitSwitcher"));
    setToolTip(QStringLiteral("Trocar clínica ou unidade"));
    setCursor(Qt::PointingHandCursor);
    setMenu(m_menu);
    new EnterKeyClick(this);
    // Filling at this moment means the ticks and entries need no upkeep while the menu is closed,
    // and a tick that Qt toggled on a click is replaced by the real state at the next opening.
    connect(m_menu, &QMenu::aboutToShow, this, &ShellUnitSwitcher::fillMenu);
    if (form == Form::compact) {
        setStyleSheet(QStringLiteral("QPushButton { padding: 0 30px 0 12px; }"
                                     "QPushButton::menu-indicator { subcontrol-origin: padding;"
                                     " subcontrol-position: right center; right: 10px; }"));
    }
    connect(&m_auth, &Notifier::changed, this, &ShellUnitSwitcher::render);
    // The signal reports only later changes, so the first text, icon and enabled state must be set
    // here.
    render();
}

ShellUnitSwitcher::~ShellUnitSwitcher() = default;

void ShellUnitSwitcher::render()
{
    const std::optional<QJsonObject>& user = m_auth.user();
    const QString clinic = user ? user->value(u"tenant").toObject().value(u"name").toString() : QString();
    QString unit = m_auth.isAllUnitsScope() ? QStringLiteral("Todas as unidades")
                                            : m_auth.currentUnit().value_or(QJsonObject()).value(u"name").toString();
    // The compact form has room for one name: the unit, or the clinic when no unit name is known.
    // The expanded form puts the clinic on one line and the unit below it, or the clinic alone.
    const QString text = m_form == Form::expanded || unit.isEmpty() ? clinic : unit;
    setText(m_form == Form::expanded && !unit.isEmpty() ? clinic + QStringLiteral("\n") + unit : text);
    setIcon(navIcon(NavIcon::clinic, m_form == Form::expanded ? QColor(Qt::white) : palette().text().color(), 18));
    setEnabled(!m_busy);
}

void ShellUnitSwitcher::fillMenu()
{
    // Clearing first also empties the menu when nobody is signed in, because the return below
    // comes after it.
    m_menu->clear();
    const std::optional<QJsonObject>& user = m_auth.user();
    if (!user)
        return;
    // With a single clinic there is nothing to choose, so the section is left out.
    if (m_auth.tenants().size() > 1) {
        m_menu->addSection(QStringLiteral("Clínicas"));
        for (const QJsonObject& tenant : m_auth.tenants()) {
            QAction* action = m_menu->addAction(tenant.value(u"name").toString());
            action->setCheckable(true);
            action->setChecked(isCurrent(true, idOf(tenant)));
            // The id is captured by value because the loop's record is gone by the time the entry
            // is clicked.
            connect(action, &QAction::triggered, this, [this, id = idOf(tenant)] { switchTo(true, id); });
        }
    }
    const JsonList units = m_auth.availableUnits();
    if (units.isEmpty())
        return;
    m_menu->addSection(QStringLiteral("Unidades"));
    for (const QJsonObject& unit : units) {
        QAction* action = m_menu->addAction(unit.value(u"name").toString());
        action->setCheckable(true);
        action->setChecked(isCurrent(false, idOf(unit)));
        connect(action, &QAction::triggered, this, [this, id = idOf(unit)] { switchTo(false, id); });
    }
    if (m_auth.canUseAllUnitsScope()) {
        QAction* all = m_menu->addAction(QStringLiteral("Todas as unidades"));
        all->setCheckable(true);
        all->setChecked(isCurrent(false, QStringLiteral("all")));
        connect(all, &QAction::triggered, this, [this] { switchTo(false, QStringLiteral("all")); });
    }
}

// Whether the choice is where the user already works ("all" for all units).
bool ShellUnitSwitcher::isCurrent(bool tenant, const QString& id) const
{
    const std::optional<QJsonObject>& user = m_auth.user();
    if (!user)
        return false;
    if (tenant)
        return id == jsonIdAsString(user->value(u"current_tenant_id")).value_or(QString());
    // "all" is a marker and not a record id, so it has to be tested before the comparison with the
    // current unit.
    if (id == u"all")
        return m_auth.isAllUnitsScope();
    // In the all-units scope no single unit gets a tick, whatever currentUnit returns.
    return !m_auth.isAllUnitsScope() && id == idOf(m_auth.currentUnit().value_or(QJsonObject()));
}

void ShellUnitSwitcher::switchTo(bool tenant, const QString& id)
{
    // Picking the ticked entry ends here, with no request and no chosen signal.
    if (m_busy || isCurrent(tenant, id))
        return;
    // Set before render, which reads it to disable the button until one of the two callbacks
    // clears it.
    m_busy = true;
    render();
    Q_EMIT chosen();
    auto task = tenant ? m_auth.switchTenant(id) : m_auth.switchUnit(id);
    const QString context = tenant ? QStringLiteral("Não foi possível trocar de clínica")
                                   : QStringLiteral("Não foi possível trocar de unidade");
    whileAlive(
        this, std::move(task),
        [this, context](bool switched) {
            m_busy = false;
            render();
            // A switch can fail without an exception: the task then yields false and the reason,
            // if there is one, is read from the notifier. Without a reason the notice is just the
            // context and a full stop.
            if (!switched)
                AppNotice::error(this,
                    m_auth.error().isEmpty() ? QString(context + u'.')
                                             : QString(context + QStringLiteral(": ") + m_auth.error()));
        },
        [this, context](std::exception_ptr error) {
            m_busy = false;
            render();
            AppNotice::error(this, errorNotice(context, error));
        });
}

} // namespace oravela
