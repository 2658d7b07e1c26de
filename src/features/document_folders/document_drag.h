#pragma once

#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QPoint;
class QWidget;

namespace oravela {

// What is dragged onto a library folder, and what the folder move dialog answers: a folder or a template.
struct DocumentDragItem
{
    QString id;
    bool isFolder = false;
    bool operator==(const DocumentDragItem&) const = default;
};

QMimeData* documentDragMime(const DocumentDragItem& item);
std::optional<DocumentDragItem> documentDragItemOf(const QMimeData* mime);

// What a press landed on: the item it would drag and the label of its raised card.
struct DocumentDragPick
{
    DocumentDragItem item;
    QString label;
};

// Where the items of a drag source lie and how one is shown while it is dragged.
struct DocumentDragSourceHooks
{
    // The item under a press at this point of the source; none where nothing may be dragged.
    std::function<std::optional<DocumentDragPick>(QPoint)> pickAt;
    // The item dragged (true while the drag runs, false once it ended) is shown faded.
    std::function<void(const DocumentDragItem&, bool)> fade;
};

// Lets the items of `source` be dragged after a press of 500 ms held within 12 px: a raised card with the
// item's label follows the pointer. The helper is a child of `source` (a list view's viewport, or a tile).
void makeDocumentDragSource(QWidget* source, DocumentDragSourceHooks hooks);
// One tile that is one item: it stays in place, faded, while dragged.
void makeDocumentDraggable(QWidget* tile, DocumentDragItem item, QString label);

} // namespace oravela
