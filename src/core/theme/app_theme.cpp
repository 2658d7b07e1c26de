#include "core/theme/app_theme.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_widget_style.h"
#include "core/theme/document_fonts.h"
#include "core/theme/state/font_family_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>
#include <QWidget>

namespace oravela {

const Provider<AppTheme> appThemeProvider { "appThemeProvider", [](ProviderScope& scope) {
                                               return std::make_unique<AppTheme>(scope.read(themeModeProvider),
                                                   scope.read(fontFamilyProvider), scope.read(documentFontsProvider));
                                           } };

namespace {

constexpr int basePixelSize = 14;

bool paletteIsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// The desktop's light or dark now. Qt 6.4 can only tell it from the platform's palette, which the one the
// theme set hides: that is let go (the theme applies its own again right after).
bool desktopIsDark()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    QGuiApplication::setPalette(QPalette());
    return paletteIsDark(QGuiApplication::palette());
}

} // namespace

AppTheme::AppTheme(ThemeModeNotifier& mode, FontFamilyNotifier& fontFamily, DocumentFonts& fonts,
    SystemDarkReader readSystemDark, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_fontFamily(fontFamily)
    , m_fonts(fonts)
    , m_readSystemDark(readSystemDark ? std::move(readSystemDark) : SystemDarkReader(desktopIsDark))
{
    connect(&m_mode, &Notifier::changed, this, &AppTheme::apply);
    connect(&m_fontFamily, &Notifier::changed, this, &AppTheme::apply);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, &AppTheme::followSystem);
#endif
    // The desktop tells every window of a new theme; the palette it brings is read once for all of them.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    apply();
}

bool AppTheme::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ThemeChange && !m_systemCheckQueued) {
        m_systemCheckQueued = true;
        QMetaObject::invokeMethod(this, &AppTheme::followSystem, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void AppTheme::followSystem()
{
    m_systemCheckQueued = false;
    if (m_mode.mode() != ThemeMode::system)
        return;
    m_systemDark = m_readSystemDark();
    // Applied even when the desktop kept its brightness: reading it may have let the theme's palette go.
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
    // Coming to "Sistema": what the desktop said while another mode held is read afresh.
    const bool followsSystem = m_mode.mode() == ThemeMode::system;
    if (followsSystem && !m_followedSystem)
        m_systemDark = m_readSystemDark();
    m_followedSystem = followsSystem;
    m_dark = resolveDark();
    // A family shipped with the program (Calibri) is drawn from its files, registered before the font is set.
    if (const std::optional<QString>& family = m_fontFamily.family())
        m_fonts.ensure(*family);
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
