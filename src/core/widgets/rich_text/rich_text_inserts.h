#pragma once

#include <qcoro/qcorotask.h>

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

private:
    void setPreparingImage(bool preparing);
    QCoro::Task<> editTableAt(int position);

    RichTextEditor& m_editor;
    bool m_preparingImage = false;
};

} // namespace oravela
