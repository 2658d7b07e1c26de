#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/tasks/screenshot_annotator.h"

#include <QHash>

#include <memory>

class QPushButton;

namespace oravela {

class AnnotationCanvas;
class AppIconButton;
class BusyButtonIcon;

// The annotator's page: a black title bar ("Cancelar", "Anotar captura", "Concluir"), the canvas as large as
// fits with the image's proportions, and the bar of tools, colours, "Desfazer" and "Limpar". "Concluir"
// renders the canvas to PNG and closes with the result written to `outcome`.
class ScreenshotAnnotatorPage : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("screenshot_annotator");

    ScreenshotAnnotatorPage(QWidget* context, QImage image, QList<Stroke> strokes,
        std::shared_ptr<std::optional<AnnotationResult>> outcome);

    AnnotationCanvas* canvas() const { return m_canvas; }
    QPushButton* toolButton(AnnoTool tool) const { return m_tools.value(int(tool)); }
    QPushButton* colorButton(quint32 color) const { return m_colors.value(color); }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* finishButton() const { return m_finish; }
    bool isSaving() const { return m_saving; }

    // The PNG of the canvas at `ratio`; empty when it could not be rendered.
    QByteArray renderCanvas(qreal ratio) const;

    // Cancels, unless the PNG is being made.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTitleBar();
    QWidget* makeToolbar();
    void placeCanvas();
    void chooseTool(AnnoTool tool);
    void chooseColor(quint32 color);
    void renderState();
    void setSaving(bool saving);
    void finish();
    QCoro::Task<> askText(QPointF at);

    QImage m_image;
    std::shared_ptr<std::optional<AnnotationResult>> m_outcome;
    QWidget* m_body;
    AnnotationCanvas* m_canvas;
    AppIconButton* m_close = nullptr;
    QPushButton* m_finish = nullptr;
    BusyButtonIcon* m_finishBusy = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_clear = nullptr;
    QHash<int, QPushButton*> m_tools;
    QHash<quint32, QPushButton*> m_colors;
    bool m_saving = false;
};

} // namespace oravela
