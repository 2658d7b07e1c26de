/*
 * Produces the application's Qt style sheet as one string for a given colour set and accent
 * palette. `appStyleSheet` pairs placeholder names with colours, some of them derived by fading or
 * shading, and replaces each name throughout the template with the text `css` writes. The rules
 * for the kinds of notice come from `noticeRules` and are appended after that. The result holds
 * literal colours and keeps no tie to its inputs, so a change of theme needs a new call.
 */
#include "core/theme/app_style_sheet.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"

#include <QColor>

#include <utility>
#include <vector>

namespace oravela {

namespace {

// {name} placeholders are replaced by colours; kept as one text so the whole look reads in one place.
constexpr const char* sheetTemplate = R"(
QWidget { color: {ink}; }
QMainWindow, QDialog { background: {background}; }
QDialog[appSurface="true"] { background: {surface}; }
QToolTip { background: {ink}; color: {surface}; border: none; border-radius: 6px; padding: 6px 8px; }

QFrame[appCard="true"] { background: {surface}; border: 1px solid {border}; border-radius: 10px; }
QFrame[appStrip="true"] { background: {background}; border: none; border-top: 1px solid {border}; border-bottom: 1px solid {border}; }

QLabel { background: transparent; }
QLabel[textRole="title"] { font-size: 20px; font-weight: 600; color: {ink}; }
QLabel[textRole="subtitle"] { font-size: 15px; font-weight: 600; color: {ink}; }
QLabel[textRole="titleSmall"] { font-size: 14px; font-weight: 600; color: {ink}; }
QLabel[textRole="muted"] { color: {inkMuted}; }
QLabel[textRole="caption"] { font-size: 12px; color: {inkMuted}; }
QLabel#appFieldLabel[highlighted="true"] { color: {primary}; }
QLabel[textRole="highlight"] { color: {primary}; font-weight: 700; }
QLabel[textRole="danger"], QLabel[textRole="error"] { color: {danger}; }
QLabel[textRole="titleLarge"] { font-size: 18px; font-weight: 600; color: {ink}; }
QLabel[textRole="sectionTitle"] { font-size: 15px; font-weight: 600; color: {ink}; }
QLabel[textRole="label"] { font-size: 13px; font-weight: 600; color: {inkSoft}; }
QLabel[textRole="small"] { font-size: 12px; }
QLabel[textRole="semibold"], QLabel[textRole="emphasis"] { font-weight: 600; }
QLabel[textRole="strong"] { font-weight: 700; }

QPushButton {
    background: {surface}; color: {ink}; border: 1px solid {border}; border-radius: 8px;
    padding: 0 16px; min-height: 48px; min-width: 48px; font-weight: 500;
}
QPushButton:hover { background: {sage50}; border-color: {sage100}; }
QPushButton:pressed { background: {sage100}; }
QPushButton:focus { border: 2px solid {focus}; }
QPushButton:disabled { color: {inkMuted}; border-color: {borderSoft}; background: {background}; }
QPushButton[variant="filled"] { background: {secondary}; color: {onSecondary}; border: none; font-size: 16px; font-weight: 600; }
QPushButton[variant="filled"]:hover { background: {gold600}; }
QPushButton[variant="filled"]:disabled { background: {gold200}; color: {surface}; }
QPushButton[variant="filled"][tone="whatsapp"] { background: #00A884; color: #FFFFFF; }
QPushButton[variant="filled"][tone="whatsapp"]:hover { background: #008F6F; }
QPushButton[variant="filled"][tone="whatsapp"]:disabled { background: #9BD9C9; color: #FFFFFF; }
QPushButton[variant="tonal"] { background: {secondaryContainer}; color: {onSecondaryContainer}; border: none; font-weight: 600; }
QPushButton[variant="tonal"]:hover { background: {secondaryContainerHover}; }
QPushButton[variant="tonal"]:pressed { background: {secondaryContainerPressed}; }
QPushButton[variant="tonal"]:disabled { background: {secondaryContainerDisabled}; color: {onSecondaryContainerDisabled}; }
QPushButton[iconOnly="true"] { padding: 0; min-width: 40px; max-width: 40px; min-height: 40px; }
QPushButton[busy="true"] { padding-left: 42px; }
QPushButton[variant="primary"] { background: {primary}; color: {onPrimary}; border: none; font-weight: 600; }
QPushButton[variant="primary"]:hover { background: {sage700}; }
QPushButton[variant="danger"] { background: {danger}; color: {onPrimary}; border: none; font-weight: 600; }
QPushButton[variant="danger"]:disabled { background: {dangerDisabled}; color: {onPrimaryDisabled}; }
QPushButton[variant="text"] { background: transparent; border: none; color: {primary}; padding: 0 8px; min-height: 40px; font-weight: 600; }
QPushButton[variant="text"]:hover { background: {sage50}; }
QWidget#emailTypoHint QPushButton[variant="text"] { padding: 0 12px; }
QPushButton[variant="text"][textRole="muted"] { color: {inkMuted}; font-weight: 400; }
QPushButton[variant="text"][danger="true"] { color: {danger}; }
QPushButton[textRole="muted"] { color: {inkMuted}; }
QPushButton[variant="menuItem"] { background: transparent; border: none; color: {ink}; text-align: left; padding: 10px 16px; min-height: 40px; }
QPushButton[variant="menuItem"]:hover { background: {sage50}; }
QPushButton[variant="menuItem"][danger="true"] { color: {danger}; }
QMenu QPushButton[variant="menuItem"] { padding: 8px 8px; border-radius: 6px; }
QPushButton[density="compact"] { min-height: 32px; font-size: 14px; }
/* The variants draw no border, so the keyboard's place on them would not show: a 2 px ring inside the box,
   the padding giving up the ring's room so the button keeps its size. */
QPushButton[variant="filled"]:focus, QPushButton[variant="tonal"]:focus, QPushButton[variant="primary"]:focus,
QPushButton[variant="danger"]:focus { border: 2px solid {focus}; padding: 0 14px; }
/* The filled button is of the focus colour itself: its ring is in the ink's. */
QPushButton[variant="filled"]:focus { border-color: {ink}; }
QPushButton[variant="text"]:focus { border: 2px solid {focus}; padding: 0 6px; }
QWidget#emailTypoHint QPushButton[variant="text"]:focus { padding: 0 10px; }
QPushButton[variant="menuItem"]:focus { border: 2px solid {focus}; padding: 8px 14px; }
QMenu QPushButton[variant="menuItem"]:focus { padding: 6px 6px; }
QPushButton[iconOnly="true"]:focus { padding: 0; }
QPushButton[busy="true"]:focus { padding-left: 40px; }

QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    color: {ink}; selection-background-color: {sage100}; selection-color: {ink};
}
/* Fields are 48 px high, their text 16 px in from the outer edge and 12 px down. Line edits and text areas
   get their 1.5 px border from AppWidgetStyle; their padding leaves room for its 1 px frame and for the
   margin Qt keeps around the text (2 px in a line edit, 4 px in a document). The other inputs keep a
   style-sheet border, which is whole pixels, and give up a pixel of padding for each pixel of border. */
/* Typed text reads a size up from the labels around it; fields inside a row keep the row's size. */
QLineEdit, QPlainTextEdit, QComboBox, QAbstractSpinBox { font-size: 15px; }
QLineEdit#outflowCodeField { font-size: 22px; }
QTimeEdit#appTimePickerEdit { font-size: 28px; }
QLineEdit { padding: 11px 13px; min-height: 24px; }
QTextEdit, QPlainTextEdit { padding: 7px 11px; }
QComboBox QLineEdit, QAbstractSpinBox QLineEdit { padding: 0; min-height: 0; }
/* Inside the open filter card the search field is bare: the card is its box. */
QLineEdit#filterBarSearchField[embedded="true"] { background: transparent; border: none; padding: 12px 2px; }
QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    background: {surface}; border: 1px solid {border}; border-radius: 8px; padding: 0 15px; min-height: 46px;
}
QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus {
    border: 2px solid {focus}; padding: 0 14px; min-height: 44px;
}
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled { color: {inkMuted}; }
QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled, QTimeEdit:disabled,
QDateTimeEdit:disabled { border-color: {borderDisabled}; color: {inkMuted}; }
QComboBox[error="true"], QAbstractSpinBox[error="true"] { border: 1px solid {danger}; }
QComboBox[error="true"]:focus, QAbstractSpinBox[error="true"]:focus { border: 2px solid {danger}; padding: 0 14px; min-height: 44px; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox[variant="inline"], QComboBox[variant="inline"]:focus { background: transparent; border: none; padding: 0; min-height: 0; font-size: 14px; }
QComboBox[variant="inline"]::drop-down { width: 18px; }
QComboBox[variant="inline"]::down-arrow { image: url(:/icons/expand_more.svg); width: 16px; height: 16px; }
QComboBox[variant="bare"], QComboBox[variant="bare"]:focus { background: transparent; border: none; padding: 0 8px; min-height: 0; font-size: 14px; }
QComboBox QAbstractItemView { background: {surface}; border: 1px solid {border}; border-radius: 8px; padding: 4px; outline: none; }

QMenu { background: {surface}; border: 1px solid {border}; border-radius: 8px; padding: 6px; }
QMenu::item { padding: 8px 16px; border-radius: 6px; color: {ink}; }
QMenu::item:selected { background: {sage50}; }
QMenu::separator { height: 1px; background: {borderSoft}; margin: 4px 8px; }

QTabBar::tab { background: transparent; color: {inkMuted}; padding: 10px 12px; border: none; border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: {ink}; border-bottom: 2px solid {primary}; font-weight: 600; }
QTabWidget::pane { border: none; border-top: 1px solid {border}; }

QCheckBox, QRadioButton { spacing: 8px; background: transparent; }

QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle { background: {sage100}; border-radius: 3px; min-height: 32px; min-width: 32px; }
QScrollBar::handle:hover { background: {sage300}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QHeaderView::section { background: {background}; color: {inkSoft}; border: none; border-bottom: 1px solid {border}; padding: 8px; font-weight: 600; }
oravela--TableHeaderCover { background: {background}; border-bottom: 1px solid {border}; }
QTableView, QListView, QTreeView { background: {surface}; border: 1px solid {border}; border-radius: 10px; gridline-color: {borderSoft}; selection-background-color: {sage50}; selection-color: {ink}; }
QTableView#dataTablePinnedStart { border: none; border-right: 1px solid {border}; border-radius: 0px; }
QTableView#dataTablePinnedEnd, QTableView#dataTablePinnedKept { border: none; border-left: 1px solid {border}; border-radius: 0px; }
QListView#boardCardList, QListView#dashboardAppointmentsList, QListView[cardList="true"] { background: transparent; border: none; }
QGraphicsView[transparentChart="true"] { background: transparent; }

QProgressBar { background: {borderSoft}; border: none; border-radius: 3px; max-height: 6px; }
QProgressBar::chunk { background: {primary}; border-radius: 3px; }

QFrame#appNoticeCard { background: {surface}; border-radius: 8px; border: 1px solid {border}; }
QLabel#appNoticeMessage { font-size: 14px; color: {ink}; }
QPushButton#appNoticeClose { background: transparent; border: none; min-width: 48px; min-height: 48px; padding: 0; }
QPushButton#appNoticeClose:hover { background: {borderSoft}; border-radius: 24px; }
QPushButton#appNoticeAction { background: transparent; border: none; font-weight: 600; padding: 0 8px; min-height: 48px; }
QFrame#appSnackBar { background: {ink}; border-radius: 4px; }
QLabel#appSnackBarMessage { font-size: 14px; color: {surface}; }
QFrame#floatingEditorPill { background: {surface}; border: 1px solid {border}; border-radius: 20px; }
QPushButton#floatingEditorPillTitle { background: transparent; border: none; padding: 0; min-height: 0; min-width: 0; font-weight: 600; }

QFrame#campaignBanner { background: {gold50}; border: 1px solid {gold200}; border-radius: 8px; }
QFrame#campaignBanner QPushButton#campaignCta { color: {gold700}; }
)";

// Writes a colour in a form Qt's style sheet parser reads. Both forms are plain text without
// braces, so a value put into the template can't be taken for another placeholder.
QString css(const QColor& color)
{
    // The short form has no room for alpha, so it is kept for opaque colours: 0xFF4A6759 becomes
    // "#4a6759". A translucent colour written this way would come out solid.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    // Qt's style sheets take alpha as a whole number from 0 to 255, unlike the 0 to 1 of CSS on
    // the web. The light border colour at 0.55 opacity comes out as "rgba(232, 227, 216, 140)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Used for disabled looks and notice borders, where whatever lies behind should show through. The
// colour comes in by value, so the palette's own entry keeps its alpha.
QColor withAlpha(QColor color, double opacity)
{
    // Replaces the alpha instead of multiplying it, so a colour that was already translucent would
    // not get fainter in proportion. Opacity has to be between 0 and 1, the range setAlphaF
    // accepts.
    color.setAlphaF(float(opacity));
    return color;
}

// The container with its ink laid over it, as a pointer or a press shades a tonal button.
QColor shaded(const QColor& container, const QColor& ink, double amount)
{
    // Moves a channel by `amount` of the way from a to b. Adding 0.5 before the cut to int rounds
    // to the nearest value, which holds because the results aren't negative for amounts from 0 to
    // 1. In the light palette at 0.08, red goes from 250 towards 128: 250 - 9.76 + 0.5 is 240.74,
    // cut to 240.
    const auto mix = [amount](int a, int b) { return int(a + (b - a) * amount + 0.5); };
    // Three channels make an opaque colour, so `css` writes the short form; the light hover shade
    // is "#f0e7d9". As the ink is darker than its container in the light palette and lighter in
    // the dark one, the same call darkens the first and brightens the second: red 51 becomes 65 in
    // the dark.
    return QColor(
        mix(container.red(), ink.red()), mix(container.green(), ink.green()), mix(container.blue(), ink.blue()));
}

// The colour set has no warning entry, so this one is fixed and stays the same in light and dark.
QColor warningColor() { return QColor::fromRgba(0xFFB4881F); }

// Writes two rules for each kind of notice: one tints the card's border, the other colours its
// action button. They apply to a card whose `noticeKind` property equals the name; a card with
// another value keeps the template's neutral border.
QString noticeRules(const AppColorsExt& colors)
{
    // The names are the property values the selectors compare with, so renaming one here leaves
    // cards that still carry the old value without their tint. The error kind takes its colour
    // from `danger`.
    const std::pair<const char*, QColor> kinds[] = { { "info", colors.info }, { "success", colors.success },
        { "warning", warningColor() }, { "error", colors.danger } };
    QString rules;
    for (const auto& [name, color] : kinds) {
        // Only the border's colour is set; its width and style come from the template's
        // #appNoticeCard rule, which these selectors outrank through the extra attribute. %1
        // stands in both selectors and is filled in both. For "error" in the light set the border
        // is "rgba(196, 92, 76, 89)", faded to 0.35, and the button text is the full "#c45c4c".
        rules += QStringLiteral("QFrame#appNoticeCard[noticeKind=\"%1\"] { border-color: %2; }\n"
                                "QFrame#appNoticeCard[noticeKind=\"%1\"] QPushButton#appNoticeAction { color: %3; }\n")
                     .arg(QLatin1String(name), css(withAlpha(color, 0.35)), css(color));
    }
    return rules;
}

} // namespace

// Both arguments should be of the same brightness, because single widgets mix them: a primary
// button rests on `accent.primary` and takes `colors.sage700` under the pointer, and a filled one
// goes from `accent.secondary` to `colors.gold600`.
QString appStyleSheet(const AppColorsExt& colors, const AccentPalette& accent)
{
    // Every placeholder in the template needs an entry here: one without would stay in the sheet
    // as "{name}", which is not a colour Qt can parse. Names are matched with their case. The
    // order is free, even where one name begins another, because the closing brace belongs to the
    // match: "{border}" is not found inside "{borderSoft}". Pressed shades go further towards the
    // ink than hover ones, 0.14 against 0.08, so a press still shows under the pointer.
    const std::vector<std::pair<QString, QColor>> names {
        { QStringLiteral("ink"), colors.ink },
        { QStringLiteral("inkSoft"), colors.inkSoft },
        { QStringLiteral("inkMuted"), colors.inkMuted },
        { QStringLiteral("surface"), colors.surface },
        { QStringLiteral("background"), colors.background },
        { QStringLiteral("borderSoft"), colors.borderSoft },
        { QStringLiteral("borderDisabled"), withAlpha(colors.border, 0.55) },
        { QStringLiteral("border"), colors.border },
        { QStringLiteral("danger"), colors.danger },
        { QStringLiteral("sage50"), colors.sage50 },
        { QStringLiteral("sage100"), colors.sage100 },
        { QStringLiteral("sage300"), colors.sage300 },
        { QStringLiteral("sage700"), colors.sage700 },
        { QStringLiteral("gold50"), colors.gold50 },
        { QStringLiteral("gold200"), colors.gold200 },
        { QStringLiteral("gold600"), colors.gold600 },
        { QStringLiteral("primary"), accent.primary },
        { QStringLiteral("onPrimary"), accent.onPrimary },
        { QStringLiteral("secondary"), accent.secondary },
        { QStringLiteral("onSecondary"), accent.onSecondary },
        { QStringLiteral("secondaryContainerHover"),
            shaded(accent.secondaryContainer, accent.onSecondaryContainer, 0.08) },
        { QStringLiteral("secondaryContainerPressed"),
            shaded(accent.secondaryContainer, accent.onSecondaryContainer, 0.14) },
        { QStringLiteral("secondaryContainerDisabled"), withAlpha(accent.secondaryContainer, 0.55) },
        { QStringLiteral("onSecondaryContainerDisabled"), withAlpha(accent.onSecondaryContainer, 0.45) },
        { QStringLiteral("secondaryContainer"), accent.secondaryContainer },
        { QStringLiteral("onSecondaryContainer"), accent.onSecondaryContainer },
        { QStringLiteral("focus"), accent.focus },
        { QStringLiteral("gold700"), colors.gold700 },
        { QStringLiteral("dangerDisabled"), withAlpha(colors.danger, 0.38) },
        { QStringLiteral("onPrimaryDisabled"), withAlpha(accent.onPrimary, 0.75) },
    };
    // A fresh copy for each call; the template itself stays untouched and can be filled again with
    // other colours. It is plain ASCII, so reading it as Latin-1 changes no character.
    QString sheet = QString::fromLatin1(sheetTemplate);
    for (const auto& [name, color] : names)
        sheet.replace(u'{' + name + u'}', css(color));
    // Appended after the replacing, since these rules already carry finished colours and contain
    // no placeholders.
    return sheet + noticeRules(colors);
}

} // namespace oravela
