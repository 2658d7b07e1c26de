#pragma once

#include "core/widgets/dialogs/app_dialog.h"

class QScrollArea;

namespace oravela {

// "O que você está anexando": two list entries, exam or other file, and "Cancelar". A tap on an entry
// closes the dialog with "exam" or "other".
class AttachmentKindChoiceDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit AttachmentKindChoiceDialog(QWidget* context);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* entry(const QString& value, const QString& icon, const QString& title, const QString& subtitle);

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    int m_entriesWidth = 0;
    int m_room = 0;
};

} // namespace oravela
