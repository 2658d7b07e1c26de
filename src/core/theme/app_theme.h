#pragma once

#include "core/state/provider.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace oravela {

class FontFamilyNotifier;
class ThemeModeNotifier;

// The theme in force: picks light or dark from the theme mode, the UI font from the font preference, and
// applies both to the whole application in one place (style, palette, style sheet, font). It follows
// both preferences for as long as it lives.
class AppTheme : public QObject
{
    Q_OBJECT

public:
    AppTheme(ThemeModeNotifier& mode, FontFamilyNotifier& fontFamily, QObject* parent = nullptr);

    bool isDark() const { return m_dark; }
    const AppColorsExt& colors() const;
    const AccentPalette& accent() const;
    QFont font() const;
    // Makes AppWidgetStyle (Fusion with the theme's inputs) the application's widget style (once). The start-up calls
    // it before the first widget exists, so that no widget is polished by another style first.
    static void useWidgetStyle();
    // The UI font in `family` (the default family when unset), with the fallback where it is missing.
    static QFont fontIn(const std::optional<QString>& family);
    QPalette palette() const;

Q_SIGNALS:
    // The theme was applied again (light/dark or font changed).
    void changed();

private:
    void apply();
    bool resolveDark() const;

    ThemeModeNotifier& m_mode;
    FontFamilyNotifier& m_fontFamily;
    // Qt 6.4 has no colour-scheme query: the system's choice is read from its palette before ours replaces it.
    bool m_systemDark = false;
    bool m_dark = false;
};

extern const Provider<AppTheme> appThemeProvider;

// Re-applies the style sheet to a widget whose style property (error, variant, tone, ...) changed. A widget not
// polished yet is left alone: its first polish reads the property anyway.
void refreshStyle(QWidget* widget);

// Sets a style property of `widget` and re-applies the style sheet, only when the value changes.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace oravela
