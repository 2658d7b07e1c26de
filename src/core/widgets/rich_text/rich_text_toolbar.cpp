/*
 * Builds the formatting bar of a rich-text editor and keeps its buttons in step with the style at
 * the selection. The constructor lays out either a narrow bar, with most paragraph tools in menus,
 * or a wide one with a button for nearly each tool, then hands the buttons to a keyboard helper.
 * Clicks go straight to the editor; the bar holds no style of its own. The way back is the
 * editor's styleChanged signal, which runs refresh, and refresh finds the buttons by their
 * tooltips, so a tooltip changed in one place must be changed in the other.
 */
#include "core/widgets/rich_text/rich_text_toolbar.h"

#include "core/rich_text/rich_text_format.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/roving_tab_stop.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

namespace oravela {

namespace {

// One entry of a font or size menu: the text shown and the value given to the editor's format
// call. A null value stands for the default.
struct ToolbarChoice
{
    QString label;
    QJsonValue value;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Both bars take their font entries from here.
const QList<ToolbarChoice>& toolbarFontChoices()
{
    static const QList<ToolbarChoice> choices { { QStringLiteral("Sem serifa"), QStringLiteral("sans-serif") },
        { QStringLiteral("Serif"), QStringLiteral("serif") },
        { QStringLiteral("Monoespaçada"), QStringLiteral("monospace") },
        { QStringLiteral("Ibarra Real Nova"), QStringLiteral("ibarra-real-nova") },
        { QStringLiteral("SquarePeg"), QStringLiteral("square-peg") },
        { QStringLiteral("Nunito"), QStringLiteral("nunito") },
        { QStringLiteral("Pacifico"), QStringLiteral("pacifico") },
        { QStringLiteral("Roboto Mono"), QStringLiteral("roboto-mono") },
        { QStringLiteral("Fonte padrão"), QJsonValue() } };
    return choices;
}

// Alignments with their icon and tooltip, in toolbar order.
struct ToolbarToggle
{
    // The value written to the align attribute, and the one refresh compares with the current
    // style.
    QString key;
    QString icon;
    // Also the entry's label in the narrow bar's menu and, on the wide bar, the name by which
    // refresh finds the button.
    QString tooltip;
};

const QList<ToolbarToggle>& toolbarAlignments()
{
    static const QList<ToolbarToggle> aligns { { QStringLiteral("left"), QStringLiteral("format_align_left"),
                                                   QStringLiteral("Alinhar à esquerda") },
        { QStringLiteral("center"), QStringLiteral("format_align_center"), QStringLiteral("Centralizar") },
        { QStringLiteral("right"), QStringLiteral("format_align_right"), QStringLiteral("Alinhar à direita") },
        { QStringLiteral("justify"), QStringLiteral("format_align_justify"), QStringLiteral("Justificar") } };
    return aligns;
}

// Dynamic property holding a button's icon name, so that changeEvent can draw the icon again in
// new colours. Buttons that show only text do not have it.
constexpr const char* kToolbarIconProperty = "toolbarIcon";

} // namespace

RichTextToolbar::RichTextToolbar(RichTextEditor* editor, bool narrow, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_narrow(narrow)
    , m_iconSize(narrow || editor->options().denseToolbar ? 18 : 20)
{
    auto* row = new FlowLayout(this, 4, 4, m_narrow ? Qt::AlignLeft : Qt::AlignHCenter);
    row->setContentsMargins(4, 4, 4, 4);
    if (m_narrow)
        buildNarrow(row);
    else
        buildWide(row);
    // Made after the bar is built because it is given the list of buttons as it stands now; a
    // button added later would not be in it.
    m_keyboard = new RovingTabStop(this, { m_buttons.cbegin(), m_buttons.cend() }, currentAccent().focus);
    connect(editor, &RichTextEditor::styleChanged, this, &RichTextToolbar::refresh);
    // Marks the style already in force, since the connection above only reports later changes.
    refresh();
}

// Looks a button up by its tooltip and returns the first match, or null when this bar has no such
// button. The format painter can't be relied on here, as its tooltip changes with its state;
// m_painter points to it instead.
QToolButton* RichTextToolbar::button(const QString& tooltip) const
{
    for (QToolButton* button : m_buttons) {
        if (button->toolTip() == tooltip)
            return button;
    }
    return nullptr;
}

// The one place where buttons are made; the icon and menu variants build on it. The order of calls
// sets both the place in the row and the order in m_buttons, which the keyboard helper receives.
QToolButton* RichTextToolbar::addButton(
    QLayout* row, const QString& glyph, const QString& tooltip, std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setText(glyph);
    // The tooltip does three jobs: hint, accessible name (the glyph alone says little to a screen
    // reader) and key for button().
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, std::move(action));
    row->addWidget(button);
    m_buttons.append(button);
    return button;
}

QToolButton* RichTextToolbar::addIconButton(
    QLayout* row, const QString& icon, const QString& tooltip, std::function<void()> action)
{
    // The empty glyph leaves the button without text, so the accessible name set by addButton is
    // what names it.
    QToolButton* button = addButton(row, {}, tooltip, std::move(action));
    button->setProperty(kToolbarIconProperty, icon);
    button->setIcon(themedIcon(icon, palette().text().color()));
    button->setIconSize({ m_iconSize, m_iconSize });
    return button;
}

QToolButton* RichTextToolbar::addMenuButton(QLayout* row, const QString& glyph, const QString& label)
{
    // The click action is empty because InstantPopup opens the menu on press; the work is done by
    // the menu's entries.
    QToolButton* button = addButton(row, glyph, label, [] {});
    button->setPopupMode(QToolButton::InstantPopup);
    // The menu is a child of its button and is deleted with it. Callers fill it through
    // button->menu().
    button->setMenu(new QMenu(label, button));
    return button;
}

// The narrow bar's menus: icons of 20 px, a step above its 18 px buttons.
QToolButton* RichTextToolbar::addMenuIconButton(QLayout* row, const QString& icon, const QString& label)
{
    QToolButton* button = addMenuButton(row, {}, label);
    // Stored here as well, so the menu buttons are tinted again on a theme change just like the
    // plain icon buttons.
    button->setProperty(kToolbarIconProperty, icon);
    button->setIcon(themedIcon(icon, palette().text().color()));
    button->setIconSize({ 20, 20 });
    return button;
}

// A divider is not added to m_buttons, so lookups, tinting and the keyboard helper pass it by.
void RichTextToolbar::addDivider(QLayout* row)
{
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(42);
    row->addWidget(divider);
}

// Returns the entry so that a caller can chain setIcon to it, as buildNarrow does for alignments
// and lists.
QAction* RichTextToolbar::addAction(QMenu* menu, const QString& label, std::function<void()> action)
{
    QAction* entry = menu->addAction(label);
    connect(entry, &QAction::triggered, this, std::move(action));
    return entry;
}

// The entries whose kind the icon set draws carry its icon; the others (fonts, numbering, indent) have none
// in the set.
QIcon RichTextToolbar::menuIcon(QStringView name) const { return themedIcon(name, palette().text().color()); }

QMenu* RichTextToolbar::addFontMenu(QMenu* parent)
{
    QMenu* fonts = parent->addMenu(QStringLiteral("Fonte"));
    // Each handler keeps its own copy of the value rather than a reference to the loop's entry.
    for (const ToolbarChoice& choice : toolbarFontChoices())
        addAction(
            fonts, choice.label, [this, value = choice.value] { m_editor->format(QStringLiteral("font"), value); });
    return fonts;
}

QMenu* RichTextToolbar::addSizeMenu(QMenu* parent)
{
    QMenu* sizes = parent->addMenu(QStringLiteral("Tamanho da fonte"));
    sizes->setIcon(menuIcon(u"format_size"));
    addAction(sizes, QStringLiteral("Pequena"),
        [this] { m_editor->format(QStringLiteral("size"), QStringLiteral("small")); });
    addAction(sizes, QStringLiteral("Normal"), [this] {
        // Normal resets two attributes, because text can be large through its size or through a
        // heading; clearing the size alone would leave a heading as it is.
        m_editor->format(QStringLiteral("size"), QJsonValue());
        m_editor->format(QStringLiteral("header"), QJsonValue());
    });
    addAction(
        sizes, QStringLiteral("Grande"), [this] { m_editor->format(QStringLiteral("size"), QStringLiteral("large")); });
    addAction(sizes, QStringLiteral("Muito grande"),
        [this] { m_editor->format(QStringLiteral("size"), QStringLiteral("huge")); });
    return sizes;
}

QMenu* RichTextToolbar::addHeadingMenu(QMenu* parent)
{
    QMenu* headings = parent->addMenu(QStringLiteral("Estilo do parágrafo"));
    headings->setIcon(menuIcon(u"title"));
    addAction(headings, QStringLiteral("Normal"), [this] { m_editor->format(QStringLiteral("header"), QJsonValue()); });
    // The level is captured by value since the loop goes on changing it: the second pass makes
    // "Título 2", which sets header to the number 2.
    for (int level = 1; level <= 3; ++level) {
        addAction(headings, QStringLiteral("Título %1").arg(level),
            [this, level] { m_editor->format(QStringLiteral("header"), level); });
    }
    return headings;
}

// Keeps undo, the three basic styles and the highlight as buttons and moves fonts, sizes and
// paragraph tools into menus. Lists and alignments are menu entries here, not buttons, so refresh
// finds nothing to mark for them.
void RichTextToolbar::buildNarrow(QLayout* row)
{
    addButton(row, QStringLiteral("↶"), QStringLiteral("Desfazer"), [this] { m_editor->undo(); });
    addButton(row, QStringLiteral("↷"), QStringLiteral("Refazer"), [this] { m_editor->redo(); });
    addButton(row, QStringLiteral("B"), QStringLiteral("Negrito"),
        [this] { m_editor->toggleInline(QStringLiteral("bold")); });
    addButton(row, QStringLiteral("I"), QStringLiteral("Itálico"),
        [this] { m_editor->toggleInline(QStringLiteral("italic")); });
    addButton(row, QStringLiteral("U"), QStringLiteral("Sublinhado"),
        [this] { m_editor->toggleInline(QStringLiteral("underline")); });
    addIconButton(
        row, QStringLiteral("draw"), QStringLiteral("Marca-texto amarelo"), [this] { m_editor->toggleHighlight(); });
    const RichTextEditorOptions& options = m_editor->options();
    // The text menu is made only when it will hold at least one submenu, so an editor with both
    // options off shows no empty menu.
    if (options.showFontFamily || options.showFontSize) {
        QMenu* text = addMenuIconButton(row, QStringLiteral("text_fields"), QStringLiteral("Opções de texto"))->menu();
        if (options.showFontFamily)
            addFontMenu(text);
        if (options.showFontSize)
            addSizeMenu(text);
    }
    QMenu* paragraph
        = addMenuIconButton(row, QStringLiteral("format_align_left"), QStringLiteral("Opções de parágrafo"))->menu();
    addHeadingMenu(paragraph);
    QMenu* alignment = paragraph->addMenu(QStringLiteral("Alinhamento"));
    alignment->setIcon(menuIcon(u"format_align_left"));
    // addAction returns the new entry, and the icon is set on it in the same statement. The key is
    // copied into the handler.
    for (const ToolbarToggle& align : toolbarAlignments())
        addAction(alignment, align.tooltip, [this, key = align.key] {
            m_editor->format(QStringLiteral("align"), key);
        })->setIcon(menuIcon(align.icon));
    addAction(paragraph, QStringLiteral("Lista numerada"),
        [this] { m_editor->toggleLine(QStringLiteral("list"), QStringLiteral("ordered")); });
    addAction(paragraph, QStringLiteral("Lista com marcadores"), [this] {
        m_editor->toggleLine(QStringLiteral("list"), QStringLiteral("bullet"));
    })->setIcon(menuIcon(u"list"));
    addAction(paragraph, QStringLiteral("Lista de tarefas"), [this] {
        m_editor->toggleChecklist();
    })->setIcon(menuIcon(u"checklist"));
    addAction(paragraph, QStringLiteral("Citação"), [this] {
        m_editor->toggleLine(QStringLiteral("blockquote"), true);
    })->setIcon(menuIcon(u"format_quote"));
    addAction(paragraph, QStringLiteral("Aumentar recuo"), [this] { m_editor->changeIndent(1); });
    addAction(paragraph, QStringLiteral("Diminuir recuo"), [this] { m_editor->changeIndent(-1); });
    // Must stay the last step, since it ends the row with the editor's extra buttons and sets
    // m_painter, which refresh uses.
    addCommonTail(row);
}

// The wide bar shows as buttons what the narrow one keeps in menus, and adds strikethrough. The
// font and size menus are separate buttons here, each depending on its own option.
void RichTextToolbar::buildWide(QLayout* row)
{
    addButton(row, QStringLiteral("↶"), QStringLiteral("Desfazer"), [this] { m_editor->undo(); });
    addButton(row, QStringLiteral("↷"), QStringLiteral("Refazer"), [this] { m_editor->redo(); });
    const RichTextEditorOptions& options = m_editor->options();
    if (options.showFontFamily) {
        QToolButton* fonts = addMenuButton(row, QStringLiteral("Fonte"), QStringLiteral("Fonte"));
        for (const ToolbarChoice& choice : toolbarFontChoices())
            addAction(fonts->menu(), choice.label,
                [this, value = choice.value] { m_editor->format(QStringLiteral("font"), value); });
    }
    if (options.showFontSize) {
        QToolButton* sizes = addMenuButton(row, QStringLiteral("Tamanho"), QStringLiteral("Tamanho da fonte"));
        // This list ends with the function while the handlers live on, so each takes a copy of its
        // value. Normal here resets only the size and leaves a heading alone.
        const QList<ToolbarChoice> choices { { QStringLiteral("Pequena"), QStringLiteral("small") },
            { QStringLiteral("Grande"), QStringLiteral("large") },
            { QStringLiteral("Muito grande"), QStringLiteral("huge") }, { QStringLiteral("Normal"), QJsonValue() } };
        for (const ToolbarChoice& choice : choices)
            addAction(sizes->menu(), choice.label,
                [this, value = choice.value] { m_editor->format(QStringLiteral("size"), value); });
    }
    addButton(row, QStringLiteral("B"), QStringLiteral("Negrito"),
        [this] { m_editor->toggleInline(QStringLiteral("bold")); });
    addButton(row, QStringLiteral("I"), QStringLiteral("Itálico"),
        [this] { m_editor->toggleInline(QStringLiteral("italic")); });
    addButton(row, QStringLiteral("U"), QStringLiteral("Sublinhado"),
        [this] { m_editor->toggleInline(QStringLiteral("underline")); });
    addButton(row, QStringLiteral("S"), QStringLiteral("Tachado"),
        [this] { m_editor->toggleInline(QStringLiteral("strike")); });
    addWideGroups(row);
}

// Continues the row begun by buildWide, in groups parted by dividers: colours, alignment,
// headings, lists, quote and indent, link, and last the highlight, painter and extra buttons.
void RichTextToolbar::addWideGroups(QLayout* row)
{
    addIconButton(
        row, QStringLiteral("palette"), QStringLiteral("Cor do texto"), [this] { m_editor->pickColor(false); });
    addButton(row, QStringLiteral("▆"), QStringLiteral("Cor do marca-texto"), [this] { m_editor->pickColor(true); });
    addIconButton(row, QStringLiteral("format_color_reset"), QStringLiteral("Limpar formatação"),
        [this] { m_editor->clearFormat(); });
    addDivider(row);
    // As buttons, the alignments can show which one is in force; refresh marks them by these
    // tooltips.
    for (const ToolbarToggle& align : toolbarAlignments())
        addIconButton(row, align.icon, align.tooltip,
            [this, key = align.key] { m_editor->format(QStringLiteral("align"), key); });
    addDivider(row);
    QToolButton* headings = addMenuButton(row, QStringLiteral("Título"), QStringLiteral("Estilo do parágrafo"));
    addAction(headings->menu(), QStringLiteral("Título 1"), [this] { m_editor->format(QStringLiteral("header"), 1); });
    addAction(headings->menu(), QStringLiteral("Título 2"), [this] { m_editor->format(QStringLiteral("header"), 2); });
    addAction(headings->menu(), QStringLiteral("Título 3"), [this] { m_editor->format(QStringLiteral("header"), 3); });
    addAction(headings->menu(), QStringLiteral("Normal"),
        [this] { m_editor->format(QStringLiteral("header"), QJsonValue()); });
    addDivider(row);
    addButton(row, QStringLiteral("1."), QStringLiteral("Lista numerada"),
        [this] { m_editor->toggleLine(QStringLiteral("list"), QStringLiteral("ordered")); });
    addButton(row, QStringLiteral("•"), QStringLiteral("Lista com marcadores"),
        [this] { m_editor->toggleLine(QStringLiteral("list"), QStringLiteral("bullet")); });
    addIconButton(
        row, QStringLiteral("check_box"), QStringLiteral("Lista de tarefas"), [this] { m_editor->toggleChecklist(); });
    addDivider(row);
    addButton(row, QStringLiteral("❝"), QStringLiteral("Citação"),
        [this] { m_editor->toggleLine(QStringLiteral("blockquote"), true); });
    addButton(row, QStringLiteral("→"), QStringLiteral("Aumentar recuo"), [this] { m_editor->changeIndent(1); });
    addButton(row, QStringLiteral("←"), QStringLiteral("Diminuir recuo"), [this] { m_editor->changeIndent(-1); });
    addDivider(row);
    // The group brings its own closing divider. Without the link only the divider above remains,
    // so two never stand side by side.
    if (m_editor->options().showLink) {
        addIconButton(row, QStringLiteral("link"), QStringLiteral("Link"), [this] { m_editor->editLink(); });
        addDivider(row);
    }
    addIconButton(
        row, QStringLiteral("draw"), QStringLiteral("Marca-texto amarelo"), [this] { m_editor->toggleHighlight(); });
    // Kept in a member because refresh swaps its tooltip and icon, after which a lookup by the
    // first tooltip would miss it.
    m_painter = addIconButton(row, QStringLiteral("format_paint"), QStringLiteral("Copiar formatação"),
        [this] { m_editor->toggleFormatPainter(); });
    // The extras come from the editor's options and go last. As button() takes the first match, an
    // extra whose tooltip equals that of a button already on the bar does not hide it.
    for (const RichTextToolbarButton& extra : m_editor->options().extraToolbarButtons)
        addIconButton(row, extra.icon, extra.tooltip, extra.action);
}

// Ends the narrow bar with the colour tools, the optional link, the painter and the extras,
// without dividers. A tool added here does not reach the wide bar, which places its own in
// addWideGroups.
void RichTextToolbar::addCommonTail(QLayout* row)
{
    addIconButton(
        row, QStringLiteral("palette"), QStringLiteral("Cor do texto"), [this] { m_editor->pickColor(false); });
    addButton(row, QStringLiteral("▆"), QStringLiteral("Cor do marca-texto"), [this] { m_editor->pickColor(true); });
    addIconButton(row, QStringLiteral("format_color_reset"), QStringLiteral("Limpar formatação"),
        [this] { m_editor->clearFormat(); });
    if (m_editor->options().showLink)
        addIconButton(row, QStringLiteral("link"), QStringLiteral("Link"), [this] { m_editor->editLink(); });
    m_painter = addIconButton(row, QStringLiteral("format_paint"), QStringLiteral("Copiar formatação"),
        [this] { m_editor->toggleFormatPainter(); });
    for (const RichTextToolbarButton& extra : m_editor->options().extraToolbarButtons)
        addIconButton(row, extra.icon, extra.tooltip, extra.action);
}

void RichTextToolbar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // The helper is created only after the buttons, hence the check before its ring colour is set.
    if (m_keyboard)
        m_keyboard->setRingColor(currentAccent().focus);
    // Icons are tinted with the text colour: a theme switch tints them again.
    for (QToolButton* button : m_buttons) {
        const QString icon = button->property(kToolbarIconProperty).toString();
        // A button without the property gives an empty string and keeps its text.
        if (!icon.isEmpty())
            button->setIcon(themedIcon(icon, palette().text().color()));
    }
    // Has to follow the loop: the loop tints the painter with the plain text colour, and refresh
    // gives it back the accent colour when it is on.
    refresh();
}

// Reads the style once and sets the state of each button that shows one. It runs at construction,
// on styleChanged and after a palette change.
void RichTextToolbar::refresh()
{
    const QJsonObject style = m_editor->currentStyle();
    const auto mark = [this](const QString& tooltip, bool on) {
        if (QToolButton* found = button(tooltip)) {
            // Buttons are made plain and become checkable here, so only those that mirror a style
            // can stay pressed. setChecked does not emit clicked, so marking a button does not run
            // its action. A tooltip this bar lacks is passed over.
            found->setCheckable(true);
            found->setChecked(on);
        }
    };
    // An attribute missing from the style reads as false, which unchecks the button.
    mark(QStringLiteral("Negrito"), style.value(u"bold").toBool());
    mark(QStringLiteral("Itálico"), style.value(u"italic").toBool());
    mark(QStringLiteral("Sublinhado"), style.value(u"underline").toBool());
    mark(QStringLiteral("Tachado"), style.value(u"strike").toBool());
    // Both list buttons read the same attribute, so at most one is marked; with no list, or
    // another kind of list, both are off.
    mark(QStringLiteral("Lista numerada"), style.value(u"list").toString() == u"ordered");
    mark(QStringLiteral("Lista com marcadores"), style.value(u"list").toString() == u"bullet");
    if (!m_narrow) {
        // Text without an align attribute falls back to "left", so the left button is marked for
        // it and one alignment shows even on unformatted text.
        for (const ToolbarToggle& align : toolbarAlignments())
            mark(align.tooltip, style.value(u"align").toString(QStringLiteral("left")) == align.key);
    }
    if (m_painter) {
        const bool on = m_editor->isFormatPainterOn();
        // While the painter is on, the tooltip tells the user the next step and the icon takes the
        // accent colour; the accessible name stays the one given at creation.
        m_painter->setToolTip(
            on ? QStringLiteral("Agora selecione o texto para aplicar") : QStringLiteral("Copiar formatação"));
        m_painter->setIcon(themedIcon(u"format_paint", on ? currentAccent().primary : palette().text().color()));
    }
}

} // namespace oravela

#include "moc_rich_text_toolbar.cpp"
