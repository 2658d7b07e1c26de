/*
 * Puts pictures and tables into a rich text as embeds, and edits or removes tables already in it.
 * Both insertions take the same path: note the selection, wait for a picker or dialog, make sure
 * the editor still exists and may change, then hand the embed over with the noted selection. Work
 * on an existing table goes by its position in the document and composes a Delta straight into the
 * controller. Because the text can change between asking and acting, a position is checked against
 * the document before it is used.
 */
#include "core/widgets/rich_text/rich_text_inserts.h"

#include "core/rich_text/document_table_data.h"
#include "core/state/provider_scope.h"
#include "core/utils/document_image.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/document_table_editor.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/rich_text/rich_text_embed_object.h"
#include "core/widgets/rich_text/rich_text_insertion.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace oravela {

RichTextInserts::RichTextInserts(RichTextEditor& editor)
    : m_editor(editor)
{
}

// After each wait the editor is looked for first: this object lives and dies with it.
QCoro::Task<> RichTextInserts::pickImage()
{
    // The flag is set before the first wait, so a second call made while the picker is open ends
    // here.
    if (m_preparingImage || m_editor.isReadOnly())
        co_return;
    const TextSelection selection = m_editor.controller()->selection();
    setPreparingImage(true);
    QPointer<RichTextEditor> self(&m_editor);
    const FilePickOptions pickOptions { .multiple = false,
        .extensions = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
            QStringLiteral("webp") } };
    const std::optional<QList<ChosenFile>> files
        = co_await readProvider(filePickerProvider).pickFiles(&m_editor, pickOptions);
    // The flag is not reset on this path: it belongs to this object, which is gone together with
    // the editor.
    if (!self)
        co_return;
    // A cancelled pick, an empty list and a file with no bytes show no notice; they just go on to
    // the reset below.
    if (files && !files->isEmpty() && !files->first().bytes.isEmpty()) {
        // Both failures are caught here because an exception leaving this block would skip the
        // reset and keep the button disabled.
        try {
            const QString source = documentImageDataUri(files->first().bytes);
            if (!m_editor.isReadOnly())
                m_editor.insertEmbedAtSelection({ { QStringLiteral("image"), source } }, selection);
        } catch (const DocumentImageError& error) {
            AppNotice::info(&m_editor, error.userMessage());
        } catch (const std::exception&) {
            AppNotice::info(&m_editor, richTextImageRefusal());
        }
    }
    setPreparingImage(false);
}

void RichTextInserts::setPreparingImage(bool preparing)
{
    m_preparingImage = preparing;
    QPushButton* button = m_editor.imageButton();
    // The flag is set before this check, so the guard in pickImage works for an editor without the
    // button too.
    if (!button)
        return;
    button->setEnabled(!preparing);
    button->setText(preparing ? QStringLiteral("Preparando imagem…") : QStringLiteral("Inserir imagem"));
}

QCoro::Task<> RichTextInserts::insertTable()
{
    if (m_editor.isReadOnly())
        co_return;
    const TextSelection selection = m_editor.controller()->selection();
    QPointer<RichTextEditor> self(&m_editor);
    const std::optional<DocumentTableData> table = co_await showDocumentTableEditor(&m_editor, std::nullopt);
    // No table means the dialog ended without a result; the document is then left as it was.
    if (!self || !table || m_editor.isReadOnly())
        co_return;
    m_editor.insertEmbedAtSelection({ { QStringLiteral("ovl-table"), table->encode() } }, selection);
}

bool RichTextInserts::clickOnDocument(const QPointF& point)
{
    if (m_editor.isReadOnly())
        return false;
    const auto action = m_editor.embedView()->tableActionAt(point);
    if (!action)
        return false;
    const int position = action->second;
    // The button's place may be stale (the table was moved or removed): act only on a table still there.
    if (!isTableAt(position))
        return false;
    // editTableAt is not awaited: the click is answered at once while the dialog stays open.
    if (action->first == RichTextEmbedObject::TableAction::Edit)
        editTableAt(position);
    else
        removeTableAt(position);
    return true;
}

bool RichTextInserts::isTableAt(int position) const
{
    if (position < 0)
        return false;
    const Delta embed = m_editor.controller()->document().slice(position, position + 1);
    // The count is tested first, so first() is not called on an empty slice.
    return embed.ops().size() == 1 && embed.ops().first().embedType() == u"ovl-table";
}

std::optional<int> RichTextInserts::tableBeside(int position) const
{
    // With a table at 4, a caret at 4 or at 5 both answer 4. For position 0 the second probe is
    // -1, which isTableAt refuses.
    if (isTableAt(position))
        return position;
    if (isTableAt(position - 1))
        return position - 1;
    return std::nullopt;
}

void RichTextInserts::removeTableAt(int position)
{
    if (m_editor.isReadOnly() || !isTableAt(position))
        return;
    Delta change;
    // An embed fills one position: for a table at 4 this keeps 4, removes 1 and leaves the caret
    // at 4.
    change.retain(position).remove(1);
    m_editor.controller()->compose(change, TextSelection::collapsed(position));
}

void RichTextInserts::addTableActions(QMenu& menu, int position)
{
    const std::optional<int> table = m_editor.isReadOnly() ? std::nullopt : tableBeside(position);
    if (!table)
        return;
    const int at = *table;
    // A table that does not read shows no buttons on the page either.
    const Delta embed = m_editor.controller()->document().slice(at, at + 1);
    // tableBeside has found exactly one op at this position, so first() has an op to return.
    if (!DocumentTableData::parse(embed.ops().first().embed().value(u"ovl-table")))
        return;
    menu.addSeparator();
    QAction* edit = menu.addAction(QStringLiteral("Editar tabela"));
    // The position is captured when the menu is built; editTableAt and removeTableAt look for the
    // table again when the entry is chosen.
    QObject::connect(edit, &QAction::triggered, &m_editor, [this, at] { editTableAt(at); });
    QAction* remove = menu.addAction(QStringLiteral("Excluir tabela"));
    QObject::connect(remove, &QAction::triggered, &m_editor, [this, at] { removeTableAt(at); });
}

QCoro::Task<> RichTextInserts::editTableAt(int position)
{
    // Kept across the wait as the picture of what was edited, to compare with the document
    // afterwards.
    const Delta embed = m_editor.controller()->document().slice(position, position + 1);
    if (embed.ops().size() != 1 || embed.ops().first().embedType() != u"ovl-table")
        co_return;
    const auto table = DocumentTableData::parse(embed.ops().first().embed().value(u"ovl-table"));
    if (!table)
        co_return;
    QPointer<RichTextEditor> self(&m_editor);
    const std::optional<DocumentTableData> edited = co_await showDocumentTableEditor(&m_editor, table);
    if (!self || !edited || m_editor.isReadOnly())
        co_return;
    // The document may have changed meanwhile: replace the embed only where it still stands.
    RichTextController& controller = *m_editor.controller();
    const Delta now = controller.document().slice(position, position + 1);
    // The whole embed is compared, not just its type, so another table now at this position, or
    // new content in the same one, drops the edit.
    if (now != embed)
        co_return;
    Delta change;
    // The new embed takes the place of the old one, so the length stays the same; for a table at 4
    // the caret ends at 5, just after it.
    change.retain(position).remove(1).insertEmbed({ { QStringLiteral("ovl-table"), edited->encode() } });
    controller.compose(change, TextSelection::collapsed(position + 1));
}

} // namespace oravela
