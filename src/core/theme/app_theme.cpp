#include "core/theme/app_theme.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_widget_style.h"
#include "core/theme/state/font_family_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace oravela {

const Provider<AppTheme> appThemeProvider { "appThemeProvider", [](ProviderScope& scope) {
                                               return std::make_unique<AppTheme>(
                                                   scope.read(themeModeProvider), scope.read(fontFamilyProvider));
                                           } };

namespace {

constexpr int basePixelSize = 14;

bool paletteIsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

} // namespace

AppTheme::AppTheme(ThemeModeNotifier& mode, FontFamilyNotifier& fontFamily, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_fontFamily(fontFamily)
    , m_systemDark(paletteIsDark(QGuiApplication::palette()))
{
    connect(&m_mode, &Notifier::changed, this, &AppTheme::apply);
    connect(&m_fontFamily, &Notifier::changed, this, &AppTheme::apply);
    apply();
}

const AppColorsExt& AppTheme::colors() const { return m_dark ? AppColorsExt::dark() : AppColorsExt::light(); }

const AccentPalette& AppTheme::accent() const { return m_dark ? AccentPalette::dark() : AccentPalette::light(); }

bool AppTheme::resolveDark() const
{
    switch (m_mode.mode()) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        return m_systemDark;
    case ThemeMode::light:
        break;
    }
    return false;
}

QFont AppTheme::font() const { return fontIn(m_fontFamily.family()); }

QFont AppTheme::fontIn(const std::optional<QString>& family)
{
    QFont font;
    // DejaVu stands in where the chosen family is not installed.
    font.setFamilies({ family.value_or(QString::fromLatin1(defaultFontFamily)), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(basePixelSize);
    return font;
}

QPalette AppTheme::palette() const
{
    const AppColorsExt& c = colors();
    const AccentPalette& a = accent();
    QPalette palette;
    palette.setColor(QPalette::Window, c.background);
    palette.setColor(QPalette::WindowText, c.ink);
    palette.setColor(QPalette::Base, c.surface);
    palette.setColor(QPalette::AlternateBase, c.background);
    palette.setColor(QPalette::Text, c.ink);
    palette.setColor(QPalette::Button, c.surface);
    palette.setColor(QPalette::ButtonText, c.ink);
    palette.setColor(QPalette::BrightText, c.surface);
    palette.setColor(QPalette::Highlight, a.primary);
    palette.setColor(QPalette::HighlightedText, a.onPrimary);
    palette.setColor(QPalette::PlaceholderText, c.inkMuted);
    palette.setColor(QPalette::ToolTipBase, c.ink);
    palette.setColor(QPalette::ToolTipText, c.surface);
    palette.setColor(QPalette::Link, c.blue500);
    palette.setColor(QPalette::LinkVisited, c.blue700);
    palette.setColor(QPalette::Light, c.surface);
    palette.setColor(QPalette::Midlight, c.borderSoft);
    palette.setColor(QPalette::Mid, c.border);
    palette.setColor(QPalette::Dark, c.inkMuted);
    palette.setColor(QPalette::Shadow, a.shadowBase);
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, c.inkMuted);
    return palette;
}

void AppTheme::useWidgetStyle()
{
    // The application owns its style; asking it rather than the style in force, which the style sheet wraps.
    if (qApp->findChild<AppWidgetStyle*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* style = new AppWidgetStyle;
    style->setParent(qApp);
    QApplication::setStyle(style);
}

void AppTheme::apply()
{
    m_dark = resolveDark();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        useWidgetStyle();
        QApplication::setPalette(palette());
        QApplication::setFont(font());
        application->setStyleSheet(appStyleSheet(colors(), accent()));
    }
    Q_EMIT changed();
}

void refreshStyle(QWidget* widget)
{
    // Polishing now would not spare the first polish, which comes all the same.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    refreshStyle(widget);
}

} // namespace oravela

#include "moc_app_theme.cpp"
