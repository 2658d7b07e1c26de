#pragma once

#include "core/state/provider.h"

#include <QObject>

#include <functional>

namespace oravela {

class Preferences;

// The "keep compact displays upright" preference. A desktop cannot lock its display's orientation, so
// applying it has no effect here; the preference is still kept for the settings page and the other
// builds of the program.
class DeviceOrientationPreference : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* preferenceKey = "lock_compact_display_portrait_v1";

    explicit DeviceOrientationPreference(Preferences& preferences, QObject* parent = nullptr);
    // The preferences are reached only when the flag is stored: the start-up initialises the preference
    // before the preferences file is repaired.
    explicit DeviceOrientationPreference(std::function<Preferences&()> preferences, QObject* parent = nullptr);

    // Called once by the start-up. The stored preference is not read: the flag starts off.
    void initialize();
    // Stores the flag. On failure the previous flag is put back and the error is thrown to the caller,
    // which shows its own notice.
    void setEnabled(bool enabled);

    bool isInitialized() const { return m_initialized; }
    bool isEnabled() const { return m_enabled; }
    // Whether the window metrics are watched (only while enabled).
    bool isObservingMetrics() const { return m_observing; }

private:
    void observeMetrics(bool observe);
    void apply();

    std::function<Preferences&()> m_preferences;
    bool m_initialized = false;
    bool m_enabled = false;
    bool m_observing = false;
    QMetaObject::Connection m_metrics;
};

extern const Provider<DeviceOrientationPreference> deviceOrientationPreferenceProvider;

} // namespace oravela
