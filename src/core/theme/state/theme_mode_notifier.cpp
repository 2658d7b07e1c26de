/*
 * Keeps the light, dark or system choice in memory and in the preferences, converting it to text
 * and back. The stored text is read once, at construction.
 */
#include "core/theme/state/theme_mode_notifier.h"

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

namespace oravela {

const Provider<ThemeModeNotifier> themeModeProvider { "themeModeProvider",
    [](ProviderScope& scope) { return std::make_unique<ThemeModeNotifier>(scope.read(preferencesProvider)); } };

namespace {

// Unknown text, including an empty one, reads as light. The words must match those modeText
// writes, or a stored choice would be lost at the next start.
ThemeMode modeFromText(const QString& text)
{
    if (text == u"dark")
        return ThemeMode::dark;
    if (text == u"system")
        return ThemeMode::system;
    return ThemeMode::light;
}

QString modeText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::light:
        break;
    }
    return QStringLiteral("light");
}

} // namespace

ThemeModeNotifier::ThemeModeNotifier(Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
{
    if (const auto stored = m_preferences.text(QString::fromLatin1(themeModeKey)))
        m_mode = modeFromText(*stored);
}

bool ThemeModeNotifier::set(ThemeMode mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        notifyChanged();
    }
    // Written even when the mode is unchanged, so choosing the same mode again retries a store
    // that failed.
    return m_preferences.setValue(QString::fromLatin1(themeModeKey), modeText(mode));
}

} // namespace oravela

#include "moc_theme_mode_notifier.cpp"
