#pragma once

#include <QPointer>
#include <QPushButton>

namespace oravela {

class RichTextController;

// "CID-10" beside a document editor: searches the CID-10 table and puts the chosen entry where the cursor
// is (announced with "CID-10: " unless the line already does).
class Cid10InsertButton : public QPushButton
{
    Q_OBJECT

public:
    explicit Cid10InsertButton(RichTextController* controller, QWidget* parent = nullptr);

    // Puts the entry's text in the document (replacing a selection), as a choice in the dialog does.
    static void insertInto(RichTextController& controller, const QString& code, const QString& description);

private:
    void open();

    QPointer<RichTextController> m_controller;
};

} // namespace oravela
