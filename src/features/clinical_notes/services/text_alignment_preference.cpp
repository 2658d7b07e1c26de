#include "features/clinical_notes/services/text_alignment_preference.h"

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

namespace oravela {

const Provider<TextAlignmentPreferenceNotifier> textAlignmentPreferenceProvider { "textAlignmentPreferenceProvider",
    [](ProviderScope& scope) {
        return std::make_unique<TextAlignmentPreferenceNotifier>(scope.read(preferencesProvider));
    } };

TextAlignmentPreferenceNotifier::TextAlignmentPreferenceNotifier(Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
{
    // Any non-empty stored text is taken as it is; one the editor does not know aligns nothing.
    const std::optional<QString> stored = m_preferences.text(key);
    if (stored && !stored->isEmpty())
        m_value = *stored;
}

bool TextAlignmentPreferenceNotifier::set(std::optional<QString> value)
{
    if (value && value->isEmpty())
        value.reset();
    m_value = std::move(value);
    notifyChanged();
    // A file that cannot be written keeps the choice for this run only.
    return m_value ? m_preferences.setValue(key, *m_value) : m_preferences.remove(key);
}

QJsonObject TextAlignmentPreferenceNotifier::attribute() const
{
    if (m_value == u"center" || m_value == u"right" || m_value == u"justify")
        return { { QStringLiteral("align"), *m_value } };
    return {};
}

} // namespace oravela

#include "moc_text_alignment_preference.cpp"
