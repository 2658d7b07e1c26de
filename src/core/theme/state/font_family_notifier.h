#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

#include <optional>

namespace oravela {

class Preferences;

// The UI font family chosen by the user ("ui_font_family_v1"); none means the default family.
class FontFamilyNotifier : public Notifier
{
    Q_OBJECT

public:
    explicit FontFamilyNotifier(Preferences& preferences, QObject* parent = nullptr);

    const std::optional<QString>& family() const { return m_family; }
    // Changes the family at once, then stores it (none removes the key); false when it could not be stored.
    bool set(std::optional<QString> family);

private:
    Preferences& m_preferences;
    std::optional<QString> m_family;
};

inline constexpr const char* fontFamilyKey = "ui_font_family_v1";
// The family used when the user chose none.
inline constexpr const char* defaultFontFamily = "Roboto";

extern const Provider<FontFamilyNotifier> fontFamilyProvider;

} // namespace oravela
