#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class BusyButtonIcon;
class RichTextController;
class RichTextEditor;
class StampPreview;

// "Carimbo": the stamp that goes with the signature on documents, typed as rich text or sent as an image.
// The control only shows and asks; its owner saves, uploads and removes.
class StampField : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const QString& mode)> modeChanged;
        std::function<void()> pick;
        std::function<void()> remove;
        // Focus left the typed stamp.
        std::function<void()> editorLeft {};
    };

    explicit StampField(Actions actions, QWidget* parent = nullptr);

    // "image" shows the image side; anything else the typed side.
    void setMode(const QString& mode);
    // The typed stamp's document (the owner's); none shows no editor.
    void setController(RichTextController* controller);
    void setImageAddress(const QString& address);
    void setBusy(bool busy);
    RichTextEditor* editor() const { return m_editor; }
    bool isImage() const { return m_mode == u"image"; }

private:
    void render();
    void renderImageSide();

    Actions m_actions;
    QString m_mode = QStringLiteral("text");
    QString m_imageAddress;
    bool m_busy = false;
    RichTextController* m_controller = nullptr;
    AppSegmentedBar* m_modes = nullptr;
    QWidget* m_imageSide = nullptr;
    QVBoxLayout* m_previewSlot = nullptr;
    StampPreview* m_preview = nullptr;
    QPushButton* m_pick = nullptr;
    BusyButtonIcon* m_pickBusy = nullptr;
    QPushButton* m_remove = nullptr;
    QVBoxLayout* m_editorSlot = nullptr;
    RichTextEditor* m_editor = nullptr;
};

} // namespace oravela
