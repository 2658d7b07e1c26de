#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/marketing/models/color_matrix.h"

#include <QByteArray>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QSlider;
class QStackedWidget;

namespace oravela {

class AppDialogTitle;
class ConversationFilterChip;
class MediaCropView;
class MediaFilterPreview;

// Edits one picture before it is uploaded: a crop (aspect ratio, quarter turns), then a colour preset and
// brightness, contrast and saturation, seen live on a small copy and baked into the pixels once on
// "Concluir". Closes with the PNG bytes; "Cancelar" or any other way out gives nothing.
class MediaCropDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("media_crop");

    MediaCropDialog(QWidget* context, QByteArray bytes);

    bool isAdjusting() const;
    const ColorAdjustment& adjustment() const { return m_adjust; }
    MediaCropView* cropView() const { return m_view; }
    MediaFilterPreview* preview() const { return m_preview; }

    void chooseAspect(std::optional<double> ratio);
    void rotate();
    void crop();
    void backToCrop();
    void choosePreset(int index);
    void finish();

private:
    QWidget* buildCrop();
    QWidget* buildAdjust();
    QWidget* sliderRow(const QString& icon, const QString& caption, double ColorAdjustment::*value);
    void showPicture();
    void refresh();

    QByteArray m_bytes;
    std::optional<QByteArray> m_cropped;
    std::optional<double> m_ratio = 1.0;
    ColorAdjustment m_adjust;
    bool m_cropping = false;
    bool m_rotating = false;
    bool m_applying = false;
    AppDialogTitle* m_title = nullptr;
    QStackedWidget* m_steps = nullptr;
    MediaCropView* m_view = nullptr;
    QList<ConversationFilterChip*> m_aspectChips;
    ConversationFilterChip* m_rotate = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_next = nullptr;
    MediaFilterPreview* m_preview = nullptr;
    QList<ConversationFilterChip*> m_presetChips;
    QList<QSlider*> m_sliders;
    QPushButton* m_back = nullptr;
    QPushButton* m_done = nullptr;
};

// The edited picture as PNG bytes; nullopt when the user gave up.
QCoro::Task<std::optional<QByteArray>> editMediaPicture(QWidget* context, QByteArray bytes);

} // namespace oravela
