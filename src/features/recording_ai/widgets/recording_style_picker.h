#pragma once

#include <QWidget>

namespace oravela {

class RecordingAiDialog;

// The summary's styles: "Padrão (anamnese)", one chip per saved prompt, "Novo estilo" and, for a chosen
// prompt, "Editar estilo".
class RecordingStylePicker : public QWidget
{
    Q_OBJECT

public:
    RecordingStylePicker(RecordingAiDialog& dialog, QWidget* parent, Qt::Alignment lines = Qt::AlignLeft);

    void render();

private:
    RecordingAiDialog& m_dialog;
    QString m_shown;
};

} // namespace oravela
