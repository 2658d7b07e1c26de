#pragma once

#include "core/rich_text/delta.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace oravela {

class DeltaTextDocument;
class RichTextController;
class RichTextEdit;

// Keeps an editor's text surface and its controller the same, position for position: what is typed on the
// surface is composed into the controller, what the controller composes (a format, a paste, another view of
// the same controller) is applied to the surface, and the selection follows both ways. Lives as a child of
// the editor; `selectionMoved` is told whenever the selection moved, from either side.
class RichTextSurfaceMirror : public QObject
{
public:
    RichTextSurfaceMirror(RichTextController* controller, RichTextEdit* edit, DeltaTextDocument* document,
        std::function<void()> selectionMoved, QObject* parent);

private:
    void mirrorDocumentChange(int position, int removed, int added);
    void mirrorControllerChange(const Delta& change);
    void showControllerSelection();
    void takeSelectionFromEdit();

    QPointer<RichTextController> m_controller;
    RichTextEdit* m_edit;
    DeltaTextDocument* m_document;
    std::function<void()> m_selectionMoved;
    bool m_mirroringController = false;
    bool m_mirroringDocument = false;
};

} // namespace oravela
