#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QColor>
#include <QList>

class QAbstractButton;
class QPushButton;

namespace oravela {

// "Escolha o ícone": one tile per room icon; a tile closes the picker with its key.
class RoomIconPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the key text.
    static inline const QString dialogKey = QStringLiteral("room_icon_picker");

    RoomIconPickerDialog(QWidget* context, const QString& currentKey, const QColor& roomColor);

private:
    QPushButton* m_close = nullptr;
};

} // namespace oravela
