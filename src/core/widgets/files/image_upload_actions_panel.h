#pragma once

#include "core/widgets/select/app_popup_panel.h"

namespace oravela {

// The choices of an image box, under it: "Tirar foto" when the camera is offered, "Escolher da galeria",
// and "Remover imagem" while there is an image. Closes with "camera", "gallery" or "remove".
class ImageUploadActionsPanel : public AppPopupPanel
{
    Q_OBJECT

public:
    // ModalAnswers key; an answer is "camera", "gallery" or "remove".
    static inline const QString dialogKey = QStringLiteral("image_upload_actions");

    ImageUploadActionsPanel(QWidget* anchor, bool offerCamera, bool offerRemove);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_anchor;
};

} // namespace oravela
