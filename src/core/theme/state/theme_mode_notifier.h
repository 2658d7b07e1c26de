#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

namespace oravela {

class Preferences;

enum class ThemeMode { system, light, dark };

// The user's choice of light, dark or following the system ("theme_mode_v1"); light by default.
class ThemeModeNotifier : public Notifier
{
    Q_OBJECT

public:
    explicit ThemeModeNotifier(Preferences& preferences, QObject* parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    // Changes the mode at once, then stores it; false when it could not be stored (the choice then lasts
    // until the program ends).
    bool set(ThemeMode mode);

private:
    Preferences& m_preferences;
    ThemeMode m_mode = ThemeMode::light;
};

inline constexpr const char* themeModeKey = "theme_mode_v1";

extern const Provider<ThemeModeNotifier> themeModeProvider;

} // namespace oravela
