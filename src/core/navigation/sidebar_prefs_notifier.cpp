#include "core/navigation/sidebar_prefs_notifier.h"

#include "core/api/sidebar/sidebar_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/customizable_sidebar_keys.h"
#include "core/navigation/session_identity.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>

#include <exception>
#include <stdexcept>

namespace oravela {

const Provider<SidebarPrefsNotifier> sidebarPrefsProvider { "sidebarPrefsProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<SidebarPrefsNotifier>(scope.read(sidebarApiProvider));
        followSessionUser(notifier.get(), scope.read(authProvider));
        return notifier;
    } };

SidebarPrefsNotifier::SidebarPrefsNotifier(SidebarApi& api, QObject* parent)
    : Notifier(parent)
    , m_api(api)
{
}

QStringList SidebarPrefsNotifier::sanitize(const QJsonValue& list)
{
    QStringList keys;
    for (const QJsonValue& value : list.toArray()) {
        const QString key = value.isString() ? value.toString() : value.toVariant().toString();
        if (customizableSidebarKeys().contains(key) && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

void SidebarPrefsNotifier::setUser(std::optional<QJsonObject> user)
{
    if (!takeSessionUser(m_user, std::move(user), m_session))
        return;
    m_loaded.reset();
    m_saved.reset();
    m_canSave = false;
    m_confirmed = {};
    m_confirmedKnown = true;
    setState({});
    load();
}

void SidebarPrefsNotifier::load()
{
    if (!m_user) {
        setState({ .items = {}, .hidden = {}, .loaded = true });
        return;
    }
    loadInto(this, m_loaded, m_api.getSidebarPreferences(), [this](std::exception_ptr error) {
        // After a failure the default menu stands; nothing to tell the user, but saving stays locked. A read
        // again after a lost answer that fails keeps the lists shown, the ones just sent.
        if (error && m_canSave)
            return;
        if (error) {
            setState({ .items = {}, .hidden = {}, .loaded = true });
            return;
        }
        m_canSave = true;
        applyAnswer(*m_loaded.value());
    });
}

void SidebarPrefsNotifier::applyAnswer(const QJsonObject& answer)
{
    m_confirmedKnown = true;
    m_confirmed
        = { .items = sanitize(answer.value(u"items")), .hidden = sanitize(answer.value(u"hidden")), .loaded = true };
    setState(m_confirmed);
}

void SidebarPrefsNotifier::save(
    const QStringList& items, const QStringList& hidden, std::function<void(std::exception_ptr)> done)
{
    if (!m_canSave || !m_user) {
        if (m_user)
            load();
        done(std::make_exception_ptr(std::runtime_error("sidebar preferences not read")));
        return;
    }
    const QStringList sentItems = sanitize(QJsonArray::fromStringList(items));
    const QStringList sentHidden = sanitize(QJsonArray::fromStringList(hidden));
    setState({ .items = sentItems, .hidden = sentHidden, .loaded = m_state.loaded });
    // A read still on its way (asked after a lost answer) left the service before this save: set aside.
    if (m_loaded.isLoading())
        m_loaded.reset();
    const auto ticket = m_saved.begin();
    whileAlive(
        this, m_api.updateSidebarPreferences(sentItems, sentHidden),
        [this, ticket, session = m_session, done](const QJsonObject& answer) {
            if (session != m_session)
                return done(std::make_exception_ptr(std::runtime_error("sidebar preferences of another session")));
            if (m_saved.succeed(ticket, answer))
                applyAnswer(answer);
            done(nullptr);
        },
        [this, ticket, done](std::exception_ptr error) {
            if (m_saved.fail(ticket, messageFromError(error))) {
                // A lost answer may have stored the lists: the menu shows what the service holds. So does a
                // refusal while what it holds is unknown since an earlier loss.
                if (isOutcomeUnknown(error))
                    m_confirmedKnown = false;
                if (m_confirmedKnown)
                    setState(m_confirmed);
                else
                    load();
            }
            done(error);
        });
}

void SidebarPrefsNotifier::setState(SidebarPrefsState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    notifyChanged();
}

} // namespace oravela

#include "moc_sidebar_prefs_notifier.cpp"
