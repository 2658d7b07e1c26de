/*
 * A button that lets the user pick a CID-10 entry in a search dialog and writes it into the rich
 * text. The click only starts the search; the insertion runs when the dialog answers, using the
 * selection as it is then.
 */
#include "features/documents/cid10_insert_button.h"

#include "core/async/while_alive.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/documents/models/rich_text_insertion.h"
#include "features/documents/widgets/cid10_search_dialog.h"

namespace oravela {

Cid10InsertButton::Cid10InsertButton(RichTextController* controller, QWidget* parent)
    : QPushButton(QStringLiteral("CID-10"), parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("cid10InsertButton"));
    // Inside a dialog, Enter would otherwise be able to press this button.
    setAutoDefault(false);
    setIcon(appIcon(AppIconKind::search, appColors().ink, 18));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &Cid10InsertButton::open);
}

void Cid10InsertButton::open()
{
    whileAlive(this, Cid10SearchDialog::pick(this), [this](std::optional<Cid10Entry> entry) {
        // A search that ends without an entry changes nothing. The controller is tested on the
        // answer, not on the click.
        if (entry && m_controller)
            insertInto(*m_controller, entry->code, entry->description);
    });
}

void Cid10InsertButton::insertInto(RichTextController& controller, const QString& code, const QString& description)
{
    const TextSelection selection = controller.selection();
    int index = documentInsertionEnd(controller);
    int length = 0;
    // A selection from 4 to 9 gives index 4 and length 5, so the entry replaces it; a bare caret
    // gives length 0. Without a valid selection the document's insertion end is used.
    if (selection.isValid()) {
        index = selection.start();
        length = selection.end() - selection.start();
    }
    const QString before = controller.plainText().left(index);
    // The part of the line before the insertion point: for "ab\ncd" at index 5 it is "cd". With no
    // line break, lastIndexOf gives -1 and the whole text before the point is taken.
    const QString linePrefix = before.mid(before.lastIndexOf(u'\n') + 1);
    insertPlainTextAt(
        controller, index, length, Cid10Catalog::insertionText(Cid10Entry { code, description }, linePrefix));
}

} // namespace oravela

#include "moc_cid10_insert_button.cpp"
