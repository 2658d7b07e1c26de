/*
 * Builds the rich-text editor and carries out its commands: formatting, undo, embeds, the format
 * painter and the dialogs for colours and links. The controller holds the delta and the selection;
 * most commands compose a change on it, while formats chosen at a bare cursor are set on the text
 * surface for the next typing. The surface hands its keys, clicks and pastes back through hooks,
 * and a mirror object links it with the controller. On a compact window a preview card takes the
 * place of the bar and the surface, and opens a full-screen page on the same controller.
 */
#include "core/widgets/rich_text/rich_text_editor.h"

#include "core/async/while_alive.h"
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/pasted_html.h"
#include "core/rich_text/rich_copy_store.h"
#include "core/rich_text/rich_text_format.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/hex_color.h"
#include "core/utils/document_image.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_picker_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/roving_tab_stop.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/document_table_editor.h"
#include "core/widgets/rich_text/link_address_dialog.h"
#include "core/widgets/rich_text/rich_text_compact_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_embed_object.h"
#include "core/widgets/rich_text/rich_text_full_screen_editor.h"
#include "core/widgets/rich_text/rich_text_insertion.h"
#include "core/widgets/rich_text/rich_text_surface_mirror.h"
#include "core/widgets/rich_text/rich_text_toolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Text buttons: their icons take the accent, as their labels do.
void paintInsertIcons(QPushButton* image, QPushButton* table)
{
    // Read anew at each call, as a palette change calls this again. Either button may be null.
    const QColor ink = currentAccent().primary;
    if (image)
        image->setIcon(themedIcon(u"image", ink));
    if (table)
        table->setIcon(themedIcon(u"table_chart", ink));
}

// What the format painter copies.
const QStringList& painterKeys()
{
    // Holds header and align beside the inline formats. A list is not in it, so painting leaves
    // the lists of the target as they are.
    static const QStringList keys { QStringLiteral("bold"), QStringLiteral("script"), QStringLiteral("italic"),
        QStringLiteral("small"), QStringLiteral("underline"), QStringLiteral("strike"), QStringLiteral("link"),
        QStringLiteral("color"), QStringLiteral("background"), QStringLiteral("placeholder"), QStringLiteral("font"),
        QStringLiteral("size"), QStringLiteral("code"), QStringLiteral("header"), QStringLiteral("align") };
    return keys;
}

// What "clear format" removes: every inline format.
const QStringList& clearedKeys()
{
    // Headings, alignment and lists are not in it and survive a clearing.
    static const QStringList keys { QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("underline"),
        QStringLiteral("strike"), QStringLiteral("color"), QStringLiteral("background"), QStringLiteral("font"),
        QStringLiteral("size"), QStringLiteral("link"), QStringLiteral("code"), QStringLiteral("script") };
    return keys;
}

// Tab walks the editor as it is drawn: the bar, the insert buttons, then the text, right after the control
// before the editor (a bar built again is created at the end of the window's order).
void orderEditorTabStops(RichTextEditor& editor)
{
    if (!editor.toolbar())
        return;
    // Walks backwards past controls that take no focus and past the editor's own children. Coming
    // round to the editor itself means that nothing stands before it, and null is passed on.
    QWidget* anchor = editor.previousInFocusChain();
    while (anchor && anchor != &editor && (anchor->focusPolicy() == Qt::NoFocus || editor.isAncestorOf(anchor)))
        anchor = anchor->previousInFocusChain();
    QList<QWidget*> following;
    for (QWidget* button :
        { static_cast<QWidget*>(editor.imageButton()), static_cast<QWidget*>(editor.tableButton()) }) {
        if (button)
            following << button;
    }
    // The editor stands for its text in that order (its focus proxy), so the buttons go before it. The order
    // moves only what takes the focus: the editor does for the time of the chaining (which its text follows).
    following << &editor;
    const Qt::FocusPolicy own = editor.focusPolicy();
    const Qt::FocusPolicy text = editor.textEdit()->focusPolicy();
    editor.setFocusPolicy(Qt::TabFocus);
    editor.toolbar()->keyboard()->chain(anchor == &editor ? nullptr : anchor, following);
    // Setting the policy of a widget with a focus proxy sets the proxy's too. The text's own
    // policy was therefore saved apart and is put back last; in the other order the editor's would
    // overwrite it.
    editor.setFocusPolicy(own);
    editor.textEdit()->setFocusPolicy(text);
}

} // namespace

// The parts are stacked from top to bottom: insert buttons, text body and, if wanted, the preview
// card. The toolbar is built later but inserted at index 0, so it still ends up on top.
RichTextEditor::RichTextEditor(RichTextController* controller, RichTextEditorOptions options, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_options(std::move(options))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (!m_options.readOnly && (m_options.allowImages || m_options.allowTables)) {
        auto* inserts = new QWidget(this);
        // The buttons wrap under each other where the editor is narrower than both.
        auto* row = new FlowLayout(inserts, 8, 8);
        row->setContentsMargins(0, 4, 0, 4);
        if (m_options.allowImages) {
            m_imageButton = makeTextButton(QStringLiteral("Inserir imagem"), inserts);
            connect(m_imageButton, &QPushButton::clicked, this, [this] { pickImage(); });
            row->addWidget(m_imageButton);
        }
        if (m_options.allowTables) {
            m_tableButton = makeTextButton(QStringLiteral("Inserir tabela"), inserts);
            connect(m_tableButton, &QPushButton::clicked, this, [this] { m_insertCommands.insertTable(); });
            row->addWidget(m_tableButton);
        }
        m_layout->addWidget(inserts);
        m_inserts = inserts;
        paintInsertIcons(m_imageButton, m_tableButton);
    }
    m_body = new QFrame(this);
    m_body->setFrameShape(QFrame::StyledPanel);
    m_body->setMinimumHeight(m_options.minHeight);
    if (m_options.maxHeight)
        m_body->setMaximumHeight(*m_options.maxHeight);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_edit = new RichTextEdit(m_body);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_document = new DeltaTextDocument(m_edit);
    // A new document does not know the widget's font, so it gets it before the surface takes the
    // document over.
    m_document->setDefaultFont(m_edit->font());
    m_edit->setDocument(m_document);
    m_embeds = new RichTextEmbedObject(m_document);
    m_embeds->attach(m_document);
    m_embeds->setEditable(!m_options.readOnly);
    m_edit->setPlaceholderText(safePlaceholder(m_options.placeholder));
    m_edit->setReadOnly(m_options.readOnly);
    bodyLayout->addWidget(m_edit);
    // An expanding editor gives the spare height to the body. Otherwise the stretch added below
    // takes it, and the body stays at the top.
    m_layout->addWidget(m_body, m_options.expands ? 1 : 0);
    if (!m_options.expands)
        m_layout->addStretch();
    m_edit->setHooks({
        .paste = [this](const QMimeData& data) { return m_clipboard.paste(data); },
        .copy = [this](bool cut) { return m_clipboard.copy(cut); },
        .pasteCopiedEmbeds = [this] { return m_clipboard.pasteCopiedEmbeds(); },
        .enter = [this] { return enterOnEmptyListItem(); },
        .click = [this](const QPointF& point) { return m_insertCommands.clickOnDocument(point); },
        .released = [this] { paintSelection(); },
        .focused = [this] { clearPageSelection(); },
        .toggleInline = [this](const QString& format) { toggleInline(format); },
        .extendMenu = [this](QMenu& menu, int position) { m_insertCommands.addTableActions(menu, position); },
    });
    connectController();
    // The row comes first: buildToolbar puts the bar into the row's layout when there is one, else
    // straight into the column.
    buildToolbarRow();
    buildToolbar();
    // The card and the full surface both exist from here on; updatePresentation shows one and
    // hides the other.
    if (m_options.compactPreview) {
        m_compact = new RichTextCompactPreview(m_controller, safePlaceholder(m_options.placeholder), this);
        m_compact->setClickable(!m_options.readOnly);
        connect(m_compact, &RichTextCompactPreview::activated, this, [this] { openFullScreenEditor(); });
        m_layout->addWidget(m_compact, 1);
        updatePresentation();
    }
    // Whoever focuses the editor reaches its text surface.
    setFocusProxy(m_edit);
    // Runs once control is back in the event loop. With the surface as context, the call is
    // dropped if the surface is gone by then.
    if (m_options.autoFocus)
        QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->setFocus(); });
}

RichTextEditor::~RichTextEditor()
{
    // Before the text surface goes: nothing it tells while going reaches the controller.
    delete m_mirror;
    // The controller is not deleted here and may live on, so its signals must not reach an editor
    // that is being torn down.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
}

// Each control character becomes one space, so the length stays the same: a placeholder of two
// lines is shown as one.
QString RichTextEditor::safePlaceholder(const QString& placeholder)
{
    QString safe = placeholder;
    for (QChar& character : safe) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            character = u' ';
    }
    return safe;
}

// A missing or disposed controller counts as read-only. When canChange() is true the controller
// can be used, and the commands below dereference it on that ground without another test.
bool RichTextEditor::isReadOnly() const
{
    return m_options.readOnly || !m_controller || m_controller->isReadOnly() || m_controller->isDisposed();
}

bool RichTextEditor::canChange() const { return !isReadOnly(); }

void RichTextEditor::buildToolbarRow()
{
    if (m_options.readOnly || m_options.toolbarTrailing.isEmpty())
        return;
    m_toolbarRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_toolbarRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_trailing = new QWidget(m_toolbarRow);
    auto* flow = new FlowLayout(m_trailing, 8, 8, Qt::AlignRight);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* view : std::as_const(m_options.toolbarTrailing)) {
        flow->addWidget(view);
        // Moving a widget to a new parent hides it, so it has to be shown again.
        view->show();
    }
    row->addWidget(m_trailing, 0, Qt::AlignTop);
    m_layout->insertWidget(0, m_toolbarRow);
}

// Runs from the constructor and on each resize. The bar is built again only when the width crosses
// kWideToolbarWidth; any other resize ends at the second test.
void RichTextEditor::buildToolbar()
{
    if (m_options.readOnly)
        return;
    const bool narrow = width() < kWideToolbarWidth;
    if (m_toolbar && m_toolbar->isNarrow() == narrow)
        return;
    auto* toolbar = new RichTextToolbar(this, narrow, this);
    auto* holder = m_toolbarRow ? qobject_cast<QBoxLayout*>(m_toolbarRow->layout()) : m_layout;
    // Asked while the old bar is still in place: once it is hidden, the focus has left it.
    const bool hadFocus = m_toolbar && m_toolbar->isAncestorOf(QApplication::focusWidget());
    if (m_toolbar) {
        // The new bar takes the old one's place and its shown state; the old one, out of the layout, would
        // otherwise still be drawn where it stood until it is deleted.
        const bool shown = !m_toolbar->isHidden();
        // replaceWidget hands back the old layout item, which the caller has to delete; the old
        // bar itself is not deleted with it.
        delete holder->replaceWidget(m_toolbar, toolbar);
        m_toolbar->hide();
        m_toolbar->deleteLater();
        toolbar->setVisible(shown);
    } else {
        // In the row the bar stretches and pushes the trailing widgets to the right. In the column
        // it takes no share of the spare height.
        holder->insertWidget(0, toolbar, m_toolbarRow ? 1 : 0);
    }
    m_toolbar = toolbar;
    orderEditorTabStops(*this);
    // Whoever was working in the bar by keyboard goes on in the new one instead of losing the
    // focus.
    if (hadFocus && toolbar->keyboard()->tabStop())
        toolbar->keyboard()->tabStop()->setFocus(Qt::TabFocusReason);
    // During the constructor's own call the card does not exist yet.
    if (m_compact)
        updatePresentation();
}

// isHidden() tells the card's own state, so the answer holds even while the window is not on
// screen.
bool RichTextEditor::isShowingPreview() const { return m_compact && !m_compact->isHidden(); }

// The choice follows the screen width that AppBreakpoints gives, not the editor's own width, which
// decides only between the narrow and the wide bar.
void RichTextEditor::updatePresentation()
{
    if (!m_compact)
        return;
    const bool preview = AppBreakpoints::screenWidth(this) < AppBreakpoints::compactBelow;
    m_compact->setVisible(preview);
    // The bar, the row and the insert buttons may be null, as all three are in a read-only editor.
    for (QWidget* part : { static_cast<QWidget*>(m_toolbar), m_toolbarRow, m_inserts, static_cast<QWidget*>(m_body) }) {
        if (part)
            part->setVisible(!preview);
    }
}

void RichTextEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed in its window by now: its place in the Tab order is known.
    orderEditorTabStops(*this);
    if (!m_compact)
        return;
    // window() stops at a dialog, so the walk goes on through the dialog's parent to the outermost
    // window.
    QWidget* top = window();
    while (top->parentWidget())
        top = top->parentWidget()->window();
    // An editor shown again inside another window moves its filter there. Shown again in the same
    // one, it keeps the filter it has.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // When the editor is itself the window, its own resizeEvent already updates the
        // presentation.
        if (top != this)
            top->installEventFilter(this);
    }
    updatePresentation();
}

bool RichTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the window as usual.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updatePresentation();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> RichTextEditor::openFullScreenEditor()
{
    if (!m_controller || isReadOnly())
        co_return;
    // The editor may be destroyed while the page is open, and the coroutine would then go on with
    // a dangling this.
    QPointer<RichTextEditor> self(this);
    auto* page = new RichTextFullScreenEditor(this, m_controller, m_options);
    const std::optional<QVariant> closed = co_await runAppDialog(page, RichTextFullScreenEditor::dialogKey);
    Q_UNUSED(closed);
    // The page typed into the shared controller; the mirrored document follows by itself.
    if (self)
        self->updatePresentation();
}

void RichTextEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width has changed, so the bar may have to switch between narrow and wide.
    buildToolbar();
    // The trailing widgets get at most 45 percent of the width and wrap within it: in an editor
    // 800 wide, 360.
    if (m_trailing)
        m_trailing->setMaximumWidth(std::max(0, width() * 45 / 100));
    updatePresentation();
}

void RichTextEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintInsertIcons(m_imageButton, m_tableButton);
}

void RichTextEditor::connectController()
{
    if (!m_controller)
        return;
    // The lock is only ever added: a controller that is already read-only stays so in an editor
    // that allows changes. A read-only editor in turn locks the controller for whoever else uses
    // it.
    m_controller->setReadOnly(m_controller->isReadOnly() || m_options.readOnly);
    // Called once by hand, because the signal is connected only on the next line.
    followReadOnly();
    connect(m_controller, &RichTextController::readOnlyChanged, this, &RichTextEditor::followReadOnly);
    m_mirror = new RichTextSurfaceMirror(
        m_controller, m_edit, m_document,
        [this] {
            paintSelection();
            emit styleChanged();
        },
        this);
}

// The text surface and its embeds take keys on their own: the controller's lock must reach them too.
void RichTextEditor::followReadOnly()
{
    // Takes in the editor's own option too, so unlocking the controller does not open an editor
    // made read-only.
    const bool locked = isReadOnly();
    m_edit->setReadOnly(locked);
    m_embeds->setEditable(!locked);
    emit styleChanged();
}

// The attributes a toolbar can show as active. Over a selection they are worked out from the
// delta. At a cursor they come from the surface's current format, so a format switched on there
// counts before a character has been typed with it. Empty without a controller.
QJsonObject RichTextEditor::currentStyle() const
{
    if (!m_controller)
        return {};
    const TextSelection selection = m_controller->selection();
    if (!selection.isCollapsed())
        return selectionStyle(m_controller->document(), selection);
    // At the cursor the text surface knows the formats: no walk through a long document per keystroke.
    QJsonObject style = DeltaTextFormats::inlineAttributesOf(m_edit->currentCharFormat());
    const QJsonObject line = DeltaTextFormats::lineAttributesOf(m_edit->textCursor().blockFormat());
    // Of the block's attributes only those that belong to a line are taken over.
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (isLineAttribute(it.key()))
            style.insert(it.key(), it.value());
    }
    return style;
}

// Applies one attribute; a null value takes it off. An inline key at a bare cursor has no
// characters to change, so it is set on the surface for the next typing and the delta stays
// untouched. In the other cases, a line key at a cursor included, the controller's document is
// changed.
void RichTextEditor::format(const QString& key, const QJsonValue& value)
{
    if (!canChange())
        return;
    const TextSelection selection = m_controller->selection();
    if (!isLineAttribute(key) && selection.isCollapsed()) {
        QJsonObject typed = DeltaTextFormats::inlineAttributesOf(m_edit->currentCharFormat());
        typed = composeDeltaAttributes(typed, { { key, value } }, false);
        // charFormat also asks for the line's attributes, so the format is built for the line the
        // cursor is in.
        const QJsonObject line = DeltaTextFormats::lineAttributesOf(m_edit->textCursor().blockFormat());
        m_edit->setCurrentCharFormat(m_document->formats().charFormat(typed, line));
        // Nothing was composed here, so the listeners have to be told directly.
        emit styleChanged();
        return;
    }
    formatSelection(*m_controller, key, value);
}

void RichTextEditor::toggleInline(const QString& key)
{
    // Null switches the format off, true switches it on.
    format(key, currentStyle().value(key).toBool() ? QJsonValue() : QJsonValue(true));
}

void RichTextEditor::toggleLine(const QString& key, const QJsonValue& value)
{
    // Only the same value switches off. On a line with header 1, asking for header 2 changes it to
    // 2, and asking for 1 removes the heading.
    format(key, currentStyle().value(key) == value ? QJsonValue() : value);
}

// Ticked and unticked items both count as a checklist and lose it. Another kind of list becomes an
// unticked checklist.
void RichTextEditor::toggleChecklist()
{
    const QString list = currentStyle().value(u"list").toString();
    const bool checklist = list == u"checked" || list == u"unchecked";
    format(QStringLiteral("list"), checklist ? QJsonValue() : QJsonValue(QStringLiteral("unchecked")));
}

void RichTextEditor::toggleHighlight()
{
    // Only the highlighter's own colour counts as on; text with another background gets the
    // highlighter colour instead.
    const bool highlighted = currentStyle().value(u"background").toString() == kHighlighterColor;
    format(QStringLiteral("background"), highlighted ? QJsonValue() : QJsonValue(kHighlighterColor.toString()));
}

void RichTextEditor::changeIndent(int step)
{
    if (!canChange())
        return;
    // Empty when there is nothing to move, and then nothing is composed.
    const Delta change = indentChange(m_controller->document(), m_controller->selection(), step);
    if (!change.isEmpty())
        m_controller->compose(change, m_controller->selection());
}

void RichTextEditor::clearFormat()
{
    if (!canChange())
        return;
    const TextSelection selection = m_controller->selection();
    if (selection.isCollapsed()) {
        // Nothing is selected, so only the format for the next typing is reset.
        m_edit->setCurrentCharFormat(m_document->formats().charFormat({}, {}));
        emit styleChanged();
        return;
    }
    // The change for each key is computed against the same unchanged document. That works because
    // formatting moves no text, so the positions agree and all of them join into one change,
    // composed once.
    Delta change;
    for (const QString& key : clearedKeys())
        change = change.compose(formatChange(m_controller->document(), selection, key, QJsonValue()));
    if (!change.isEmpty())
        m_controller->compose(change, selection);
}

void RichTextEditor::undo()
{
    // Undo and redo use the text document's own history, reached through the surface, not one of
    // the controller.
    if (canChange() && m_document->isUndoAvailable())
        m_edit->undo();
}

void RichTextEditor::redo()
{
    if (canChange() && m_document->isRedoAvailable())
        m_edit->redo();
}

QCoro::Task<> RichTextEditor::pickColor(bool background)
{
    const QString key = background ? QStringLiteral("background") : QStringLiteral("color");
    const std::optional<QColor> current = tryParseHexColor(currentStyle().value(key).toString());
    // Kept before the dialog opens, since the selection may be another by the time it closes. The
    // -1 pair stands for no selection without a controller.
    const TextSelection selection = m_controller ? m_controller->selection() : TextSelection { -1, -1 };
    QPointer<RichTextEditor> self(this);
    const QString title = background ? QStringLiteral("Cor do marca-texto") : QStringLiteral("Cor do texto");
    const std::optional<ColorPick> pick = co_await showColorPickerDialog(this, current, title);
    // The editor may have gone or been locked while the dialog was open. self is tested first,
    // because canChange() reads members.
    if (!self || !pick || !canChange())
        co_return;
    // Before format(), which works on whatever the controller has selected.
    m_controller->setSelection(selection);
    // A pick without a colour removes the attribute, while a dialog closed without a pick has
    // already returned above.
    format(key, pick->color ? QJsonValue(colorToHex(*pick->color)) : QJsonValue());
}

// An address left blank removes the link, and a dismissed dialog leaves it alone. As with the
// colours, the selection is kept over the wait and put back before formatting.
QCoro::Task<> RichTextEditor::editLink()
{
    if (!canChange())
        co_return;
    const TextSelection selection = m_controller->selection();
    const QString current = currentStyle().value(u"link").toString();
    QPointer<RichTextEditor> self(this);
    const std::optional<QString> address = co_await showLinkAddressDialog(this, current);
    if (!self || !address || !canChange())
        co_return;
    m_controller->setSelection(selection);
    const bool remove = address->trimmed().isEmpty();
    // What is checked is the trimmed address, the same string that is stored below.
    if (!remove && !isSafeLinkAddress(address->trimmed())) {
        AppNotice::info(this, QStringLiteral("Use um endereço https ou mailto."));
        co_return;
    }
    format(QStringLiteral("link"), remove ? QJsonValue() : QJsonValue(address->trimmed()));
}

void RichTextEditor::insertImage(const QString& source)
{
    if (canChange())
        insertEmbedAtSelection({ { QStringLiteral("image"), source } }, m_controller->selection());
}

// An embed has length 1 in a delta, so the cursor lands right after it: over a range of 3 to 5 the
// change retains 3, removes 2 and inserts, and the cursor goes to 4. Whether the editor may change
// is not tested here; insertImage asks before calling, and a paste has stopped earlier on a
// read-only editor.
void RichTextEditor::insertEmbedAtSelection(const QJsonObject& embed, TextSelection selection)
{
    const auto [start, end] = richTextInsertionRange(selection, m_controller->length());
    Delta change;
    change.retain(start).remove(end - start).insertEmbed(embed);
    m_controller->compose(change, TextSelection::collapsed(start + 1));
}

// Enter on an empty list item ends the list at that line instead of adding another empty item.
// False in the other cases lets the surface start a new line.
bool RichTextEditor::enterOnEmptyListItem()
{
    if (!canChange())
        return false;
    const TextSelection selection = m_controller->selection();
    if (!selection.isCollapsed() || !currentStyle().contains(u"list"))
        return false;
    // A picture or table stands in the block as an object character, which trimming keeps, so an
    // item holding only an embed is not empty.
    if (!m_edit->textCursor().block().text().trimmed().isEmpty())
        return false;
    formatSelection(*m_controller, QStringLiteral("list"), QJsonValue());
    return true;
}

void RichTextEditor::clearPageSelection()
{
    // A page selection left standing beside the editor's would be what Ctrl+C copies elsewhere.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Goes on after a match, since selection areas may be nested.
        if (auto* area = qobject_cast<ReliableSelectionArea*>(ancestor))
            area->clearSelection();
    }
}

// The first call captures the style at the cursor or selection, the second drops it unused.
void RichTextEditor::toggleFormatPainter()
{
    if (m_painterStyle) {
        m_painterStyle.reset();
    } else {
        const QJsonObject style = currentStyle();
        QJsonObject captured;
        for (const QString& key : painterKeys()) {
            if (style.contains(key))
                captured.insert(key, style.value(key));
        }
        // May be empty when the source is unformatted. The painter is on all the same, and
        // painting then removes the listed formats from the target.
        m_painterStyle = captured;
    }
    emit styleChanged();
}

void RichTextEditor::paintSelection()
{
    // A drag paints once it ends, not on its first selected character.
    if (!m_painterStyle || m_painting || !canChange() || m_controller->selection().isCollapsed()
        || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // Composing can lead back here through the mirror's callback; the flag stops that second run.
    m_painting = true;
    const TextSelection selection = m_controller->selection();
    const QJsonObject style = selectionStyle(m_controller->document(), selection);
    Delta change;
    // Captured keys are set, keys only the target has are removed, the rest are skipped. With bold
    // captured and an italic target, bold is put on and italic taken off.
    for (const QString& key : painterKeys()) {
        if (m_painterStyle->contains(key))
            change = change.compose(formatChange(m_controller->document(), selection, key, m_painterStyle->value(key)));
        else if (style.contains(key))
            change = change.compose(formatChange(m_controller->document(), selection, key, QJsonValue()));
    }
    // One capture paints once; it is dropped before the change is composed.
    m_painterStyle.reset();
    if (!change.isEmpty())
        m_controller->compose(change, selection);
    m_painting = false;
    // Sent even when no change was needed, because the painter has switched off.
    emit styleChanged();
}

} // namespace oravela

#include "moc_rich_text_editor.cpp"
