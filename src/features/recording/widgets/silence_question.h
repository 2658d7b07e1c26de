#pragma once

#include "core/widgets/dialogs/app_dialog.h"

class QLabel;

namespace oravela {

class AppDialogTitle;
class RecordingController;

// "Ainda está gravando?": asked after ten silent minutes; its countdown follows the controller.
class SilenceQuestion : public AppDialog
{
    Q_OBJECT

public:
    SilenceQuestion(RecordingController& controller, QWidget* parent);

Q_SIGNALS:
    // The professional chose to end and save now.
    void endChosen();

private:
    void render();

    RecordingController& m_controller;
    AppDialogTitle* m_title = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace oravela
