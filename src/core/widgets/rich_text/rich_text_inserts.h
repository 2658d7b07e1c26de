#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

class QMenu;
class QPointF;

namespace oravela {

class RichTextEditor;

// The pictures and tables of one rich-text editor: a picture picked from a file, a table made in its dialog,
// and the edit and remove buttons drawn on a table of the text. Each lands where the selection was when it
// was asked for, and only while the editor may still change.
class RichTextInserts
{
public:
    explicit RichTextInserts(RichTextEditor& editor);

    bool isPreparingImage() const { return m_preparingImage; }
    QCoro::Task<> pickImage();
    QCoro::Task<> insertTable();
    // A click on a table's edit or remove button; false when the click was elsewhere.
    bool clickOnDocument(const QPointF& point);
    // "Editar tabela" and "Excluir tabela" for a table beside `position` (the caret or the place clicked), so
    // the keyboard reaches them through the context menu too.
    void addTableActions(QMenu& menu, int position);

private:
    void setPreparingImage(bool preparing);
    QCoro::Task<> editTableAt(int position);
    // The position of the table embed at `position` or just before it, when there is one.
    std::optional<int> tableBeside(int position) const;
    bool isTableAt(int position) const;
    void removeTableAt(int position);

    RichTextEditor& m_editor;
    bool m_preparingImage = false;
};

} // namespace oravela
