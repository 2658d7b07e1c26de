/*
 * Asks for a place in the folder tree with a dialog of flat buttons, one per target. Each row
 * closes the dialog with a string, the folder's id or the root's pseudo id, and
 * pickFolderMoveTarget waits for that string and turns it back into an optional id. Cancelling
 * gives no answer at all, which stays distinct from choosing the top level.
 */
#include "features/document_folders/folder_move_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/document_folders/document_folder_ids.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int folderMoveDialogWidth = 420;

QPushButton* folderMoveRow(const FolderMoveTarget& target, AppFormDialog* dialog, QWidget* list)
{
    // Level 0 is indented 12 px and level 2 is 12 + 16 * 2 = 44 px, which leaves its label 420 -
    // 44 - 80 = 296 px before it is cut.
    const int indent = 12 + 16 * target.level;
    const QString label = target.current ? target.label + QStringLiteral(" (atual)") : target.label;
    auto* row = new QPushButton(list);
    row->setObjectName(QStringLiteral("documentFolderMoveTarget"));
    row->setFlat(true);
    row->setToolTip(label);
    row->setIcon(themedIcon(target.id ? u"folder" : u"arrow_upward", appColors().inkSoft));
    // One line: a long name ends in "…" within the dialog's width.
    row->setText(row->fontMetrics().elidedText(label, Qt::ElideRight, folderMoveDialogWidth - indent - 80));
    // Dense rows: no frame, a tint under the pointer.
    row->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 4px 8px 4px %1px; border: none; min-height: 24px; "
                       "border-radius: 6px; } QPushButton:hover { background: %2; }")
            .arg(indent)
            .arg(appColors().borderSoft.name()));
    // The current place stays visible but disabled, so it can't be given as an answer.
    row->setEnabled(!target.current);
    if (!target.current)
        row->setCursor(Qt::PointingHandCursor);
    // The top level has no id, and an empty answer is read as cancelled, so it travels as
    // documentRootFolderId.
    const QString answer = target.id.value_or(documentRootFolderId);
    QObject::connect(row, &QPushButton::clicked, dialog, [dialog, answer] { dialog->closeWith(answer); });
    return row;
}

} // namespace

QList<FolderMoveTarget> documentMoveTargets(const JsonList& folders, const QString& currentId)
{
    return DocumentFolderRules(folders).documentTargets(currentId);
}

// The texts and targets are taken by value because a coroutine keeps its own copies while
// suspended; references to the caller's objects could dangle by then. `context` is a bare pointer
// and is used only before the wait.
QCoro::Task<std::optional<std::optional<QString>>> pickFolderMoveTarget(
    QWidget* context, QString title, QList<FolderMoveTarget> targets, QString dialogKey, QString emptyText)
{
    auto* dialog = new AppFormDialog(
        context, title, FormDialogSizing { .requestedWidth = folderMoveDialogWidth, .heightFraction = 0.7 });
    dialog->setObjectName(QStringLiteral("documentFolderMoveDialog"));
    dialog->fields()->setTwoColumns(false);
    if (targets.isEmpty() && !emptyText.isEmpty()) {
        auto* none = new QLabel(emptyText, dialog);
        none->setTextFormat(Qt::PlainText);
        none->setWordWrap(true);
        dialog->fields()->addFullWidthField(none);
    }
    auto* list = new QWidget(dialog);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const FolderMoveTarget& target : std::as_const(targets))
        rows->addWidget(folderMoveRow(target, dialog, list));
    if (!targets.isEmpty())
        dialog->fields()->addFullWidthField(list);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ cancel });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // An empty string counts as cancelled, the same as no answer.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    const QString chosen = answer->toString();
    // Two layers: a filled outer optional means a place was chosen, and an empty inner one means
    // the top level. Returning std::nullopt here for the root would read as cancelled.
    co_return chosen == documentRootFolderId ? std::optional<QString>() : std::optional<QString>(chosen);
}

} // namespace oravela
