#pragma once

#include "core/state/provider.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class DocumentFonts;
class FontFamilyNotifier;
class ThemeModeNotifier;

// The theme in force: picks light or dark from the theme mode, the UI font from the font preference, and
// applies both to the whole application in one place (style, palette, style sheet, font). It follows
// both preferences, and in the "system" mode the desktop's light or dark, for as long as it lives.
class AppTheme : public QObject
{
    Q_OBJECT

public:
    // Whether the desktop is dark now.
    using SystemDarkReader = std::function<bool()>;

    AppTheme(ThemeModeNotifier& mode, FontFamilyNotifier& fontFamily, DocumentFonts& fonts,
        SystemDarkReader readSystemDark = {}, QObject* parent = nullptr);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    bool resolveDark() const;
    void followSystem();

    ThemeModeNotifier& m_mode;
    FontFamilyNotifier& m_fontFamily;
    DocumentFonts& m_fonts;
    SystemDarkReader m_readSystemDark;
    // What the desktop said when last asked: on coming to "Sistema", and at each theme it announces there.
    bool m_systemDark = false;
    bool m_dark = false;
    bool m_systemCheckQueued = false;
    bool m_followedSystem = false;
};

extern const Provider<AppTheme> appThemeProvider;

// Re-applies the style sheet to a widget whose style property (error, variant, tone, ...) changed. A widget not
// polished yet is left alone: its first polish reads the property anyway.
void refreshStyle(QWidget* widget);

// Sets a style property of `widget` and re-applies the style sheet, only when the value changes.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace oravela
