/*
 * Keeps an on/off flag in memory and in the preferences, and follows changes of the primary screen
 * while the flag is on. setEnabled changes the memory side first and stores second, so a failed
 * store has to undo the flag and the watching before it throws.
 */
#include "core/device/device_orientation_preference.h"

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <QGuiApplication>
#include <QScreen>

namespace oravela {

// The reference is only wrapped in a function, so the preferences must outlive this object.
DeviceOrientationPreference::DeviceOrientationPreference(Preferences& preferences, QObject* parent)
    : DeviceOrientationPreference([&preferences]() -> Preferences& { return preferences; }, parent)
{
}

DeviceOrientationPreference::DeviceOrientationPreference(std::function<Preferences&()> preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences))
{
}

void DeviceOrientationPreference::initialize() { m_initialized = true; }

void DeviceOrientationPreference::setEnabled(bool enabled)
{
    const bool previous = m_enabled;
    m_enabled = enabled;
    observeMetrics(enabled);
    apply();
    if (m_preferences().setValue(QString::fromLatin1(preferenceKey), enabled))
        return;
    m_enabled = previous;
    observeMetrics(previous);
    apply();
    throw PlainFailure(QStringLiteral("Não foi possível salvar a preferência."));
}

void DeviceOrientationPreference::observeMetrics(bool observe)
{
    // Without this check, enabling twice would connect twice, and m_metrics could then end only
    // the later connection.
    if (observe == m_observing)
        return;
    m_observing = observe;
    if (observe && qGuiApp)
        m_metrics = connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { apply(); });
    else
        disconnect(m_metrics);
}

// A desktop display has no orientation lock to apply.
void DeviceOrientationPreference::apply() { }

const Provider<DeviceOrientationPreference> deviceOrientationPreferenceProvider { "deviceOrientationPreferenceProvider",
    [](ProviderScope& scope) {
        // The lambda holds the scope by reference and looks the preferences up at each store, so
        // creating this object does not read their provider.
        return std::make_unique<DeviceOrientationPreference>(
            [&scope]() -> Preferences& { return scope.read(preferencesProvider); });
    } };

} // namespace oravela

#include "moc_device_orientation_preference.cpp"
