/*
 * Shows a second RichTextEditor in a dialog on the caller's own controller. Both editors work on
 * the same content, so nothing is copied back when the dialog closes.
 */
#include "core/widgets/rich_text/rich_text_full_screen_editor.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

RichTextEditorOptions fullScreenEditorOptions(const RichTextEditorOptions& caller)
{
    // Starts from the defaults and copies only chosen fields. compactPreview stays false, so the
    // page shows the editor itself and not another card. toolbarTrailing stays empty because an
    // editor takes ownership of those widgets, and a widget can have only one parent.
    RichTextEditorOptions options;
    options.placeholder = caller.placeholder;
    options.showFontFamily = caller.showFontFamily;
    options.showFontSize = caller.showFontSize;
    options.showLink = caller.showLink;
    options.allowImages = caller.allowImages;
    options.allowTables = caller.allowTables;
    options.extraToolbarButtons = caller.extraToolbarButtons;
    options.minHeight = 200;
    options.expands = true;
    options.denseToolbar = true;
    options.autoFocus = true;
    return options;
}

} // namespace

RichTextFullScreenEditor::RichTextFullScreenEditor(
    QWidget* context, RichTextController* controller, const RichTextEditorOptions& callerOptions)
    : AppDialog(dialogParentFor(context))
    , m_editor(new RichTextEditor(controller, fullScreenEditorOptions(callerOptions), this))
{
    setObjectName(QStringLiteral("richTextFullScreenEditor"));
    setWindowTitle(callerOptions.fullScreenTitle);
    // Without a parent there is no window to match, and the dialog keeps its default size.
    if (parentWidget())
        resize(parentWidget()->window()->size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(callerOptions.fullScreenTitle, this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    bar->addWidget(title, 1);
    QPushButton* done = makeTextButton(QStringLiteral("Concluir"), this);
    // Only closes the dialog with true; the edits have already reached the controller.
    connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
    bar->addWidget(done);
    column->addLayout(bar);
    column->addWidget(m_editor, 1);
}

} // namespace oravela

#include "moc_rich_text_full_screen_editor.cpp"
