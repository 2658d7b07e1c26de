/*
 * Shows one card of switches for the user's own notification categories and one for the clinic's,
 * and saves each set as a whole. load() fills m_state, and loaded() builds the cards and hands
 * each set to its LatestValueWriter. A click goes through toggle() to the writer of its set, which
 * saves the map and shows maps through showMap(). The switches are therefore only a view; the
 * writers hold the values.
 */
#include "features/settings/widgets/notification_settings_tab.h"

#include "core/api/notification/notification_api.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/settings/models/notification_categories.h"
#include "features/settings/widgets/settings_card.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gives the writer the plain Task it expects and keeps the map in the coroutine's frame during the
// wait.
QCoro::Task<> writeOwnNotifications(const NotificationApi* api, QJsonObject map)
{
    co_await api->updateNotificationPreferences(map);
}

// Wraps the map as the "notifications" section, so {"a": true} is sent as {"notifications": {"a":
// true}} and no other section goes along.
QCoro::Task<> writeClinicNotifications(const UnitApi* api, QJsonObject map)
{
    QJsonObject sections;
    sections.insert(QStringLiteral("notifications"), map);
    co_await api->updateOrganizationSettings(sections);
}

// Both sets use the same category keys; the prefix keeps them apart in one hash, so "a" becomes
// "mine/a" or "tenant/a".
QString notificationSwitchKey(NotificationScope scope, const QString& key)
{
    return (scope == NotificationScope::mine ? QStringLiteral("mine/") : QStringLiteral("tenant/")) + key;
}

} // namespace

NotificationSettingsTab::NotificationSettingsTab(std::optional<NotificationScope> scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("notificationSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    // Must be added first: load() picks this page by index 0, the other two are picked by pointer.
    m_faces->addWidget(LoadingState::list(4, true, m_faces));
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar as preferências."), m_faces);
    connect(m_error, &ErrorState::retryRequested, this, &NotificationSettingsTab::load);
    m_faces->addWidget(m_error);
    m_sections = new QWidget(m_faces);
    auto* column = new QVBoxLayout(m_sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    m_faces->addWidget(m_sections);

    // Makes a failure handler for each writer, differing only in the text.
    const auto failed = [this](const QString& text) {
        return [this, text](std::exception_ptr error) { AppNotice::show(this, refusedOrUnconfirmed(error, text)); };
    };
    // Both writers start with an empty map and must exist before load(), because loaded() resets
    // them with the service's sets.
    m_mine = std::make_unique<LatestValueWriter<QJsonObject>>(
        this, QJsonObject(),
        [api = &readProvider(notificationApiProvider)](QJsonObject map) { return writeOwnNotifications(api, map); },
        [this](const QJsonObject& map) { showMap(NotificationScope::mine, map); },
        failed(QStringLiteral("Não foi possível salvar a preferência.")));
    m_tenant = std::make_unique<LatestValueWriter<QJsonObject>>(
        this, QJsonObject(),
        [api = &readProvider(unitApiProvider)](QJsonObject map) { return writeClinicNotifications(api, map); },
        [this](const QJsonObject& map) { showMap(NotificationScope::tenant, map); },
        failed(QStringLiteral("Não foi possível salvar a configuração da empresa.")));
    load();
}

NotificationSettingsTab::~NotificationSettingsTab() = default;

LatestValueWriter<QJsonObject>& NotificationSettingsTab::writerOf(NotificationScope scope)
{
    return scope == NotificationScope::mine ? *m_mine : *m_tenant;
}

const QJsonObject& NotificationSettingsTab::shownMap(NotificationScope scope) const
{
    return scope == NotificationScope::mine ? m_mine->shown() : m_tenant->shown();
}

// The hash gives a null pointer for a key it doesn't hold, which showMap() relies on.
AppSwitch* NotificationSettingsTab::categorySwitch(NotificationScope scope, const QString& key) const
{
    return m_switches.value(notificationSwitchKey(scope, key));
}

void NotificationSettingsTab::load()
{
    // A reload over held preferences keeps the present page instead of going back to the
    // placeholder.
    if (!m_state.hasValue())
        m_faces->setCurrentIndex(0);
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(notificationApiProvider).getNotificationPreferences(),
        [this](std::exception_ptr error) { loaded(error); });
}

void NotificationSettingsTab::loaded(std::exception_ptr error)
{
    // The error page replaces the switches even when an earlier load succeeded; the writers keep
    // their maps.
    if (error) {
        m_faces->setCurrentWidget(m_error);
        return;
    }
    const QJsonObject& reply = *m_state.value();
    m_mayManage = reply.value(u"can_manage_tenant") == QJsonValue(true);
    // Comes before the resets, so that the maps shown from then on reach the new switches rather
    // than the ones deleted here.
    rebuildSections();
    m_mine->reset(notificationBoolMap(reply.value(u"mine")));
    m_tenant->reset(notificationBoolMap(reply.value(u"tenant")));
    m_faces->setCurrentWidget(m_sections);
}

void NotificationSettingsTab::rebuildSections()
{
    // The hash holds plain pointers to switches inside the cards deleted below, so it is emptied
    // first.
    m_switches.clear();
    QLayoutItem* item = nullptr;
    // The trailing stretch has no widget; deleting the null pointer it gives does nothing.
    while ((item = m_sections->layout()->takeAt(0)) != nullptr) {
        delete item->widget();
        delete item;
    }
    auto* column = static_cast<QVBoxLayout*>(m_sections->layout());
    // An unset scope differs from both values and passes both tests. With `mine` only the first
    // card is built, and with `tenant` but no right to manage neither is, which leaves just the
    // stretch.
    if (m_scope != NotificationScope::tenant)
        column->addWidget(buildSection(NotificationScope::mine, m_sections));
    // The service alone says who manages the clinic's set.
    if (m_scope != NotificationScope::mine && m_mayManage)
        column->addWidget(buildSection(NotificationScope::tenant, m_sections));
    column->addStretch(1);
}

SettingsCard* NotificationSettingsTab::buildSection(NotificationScope scope, QWidget* parent)
{
    const bool mine = scope == NotificationScope::mine;
    auto* card = new SettingsCard(
        mine ? QStringLiteral("Minhas notificações") : QStringLiteral("Notificações da empresa"), parent);
    card->setObjectName(mine ? QStringLiteral("ownNotifications") : QStringLiteral("clinicNotifications"));
    auto* about = new QLabel(mine ? QStringLiteral("Valem só para você, em todos os seus dispositivos.")
                                  : QStringLiteral("Desligar uma categoria aqui desativa o envio para TODOS os "
                                                   "usuários da clínica."),
        card);
    about->setWordWrap(true);
    about->setProperty("textRole", QStringLiteral("muted"));
    card->body()->addWidget(about);
    for (const NotificationCategory& category : notificationCategories()) {
        auto* row = new AppSwitchRow(category.label, category.description, card, category.icon);
        AppSwitch* toggle = row->toggle();
        toggle->setObjectName(
            (mine ? QStringLiteral("ownNotification_") : QStringLiteral("clinicNotification_")) + category.key);
        m_switches.insert(notificationSwitchKey(scope, category.key), toggle);
        // `this->` is needed because the local variable `toggle` hides the method of that name.
        connect(toggle, &AppSwitch::clicked, this,
            [this, scope, key = category.key](bool on) { this->toggle(scope, key, on); });
        card->body()->addWidget(row);
    }
    return card;
}

// Walks the known categories, not the map's keys: an unknown key gets no switch, and a set that
// isn't on the page is skipped through the null check.
void NotificationSettingsTab::showMap(NotificationScope scope, const QJsonObject& map)
{
    for (const NotificationCategory& category : notificationCategories()) {
        if (AppSwitch* toggle = categorySwitch(scope, category.key))
            toggle->setChecked(notificationCategoryOn(map, category.key));
    }
}

// Starts from the map being shown, not from the last one loaded, so quick clicks add up: from {a:
// true, b: true}, switching off a and then b chooses {a: false, b: true} and then {a: false, b:
// false}. Keys without a switch are carried along.
void NotificationSettingsTab::toggle(NotificationScope scope, const QString& key, bool on)
{
    LatestValueWriter<QJsonObject>& writer = writerOf(scope);
    QJsonObject map = writer.shown();
    map.insert(key, on);
    writer.choose(map);
}

} // namespace oravela

#include "moc_notification_settings_tab.cpp"
