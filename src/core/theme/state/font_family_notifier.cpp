/*
 * Keeps the chosen font family in memory and in the preferences, reading it once at construction
 * and writing it on each set.
 */
#include "core/theme/state/font_family_notifier.h"

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

namespace oravela {

const Provider<FontFamilyNotifier> fontFamilyProvider { "fontFamilyProvider",
    [](ProviderScope& scope) { return std::make_unique<FontFamilyNotifier>(scope.read(preferencesProvider)); } };

FontFamilyNotifier::FontFamilyNotifier(Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
{
    const auto stored = m_preferences.text(QString::fromLatin1(fontFamilyKey));
    if (stored && !stored->isEmpty())
        m_family = stored;
}

bool FontFamilyNotifier::set(std::optional<QString> family)
{
    // Empty text is folded into none, here as in the constructor, so "no choice" has a single form
    // and removes the key instead of storing "".
    if (family && family->isEmpty())
        family.reset();
    if (family != m_family) {
        m_family = std::move(family);
        notifyChanged();
    }
    const QString key = QString::fromLatin1(fontFamilyKey);
    return m_family ? m_preferences.setValue(key, *m_family) : m_preferences.remove(key);
}

} // namespace oravela

#include "moc_font_family_notifier.cpp"
