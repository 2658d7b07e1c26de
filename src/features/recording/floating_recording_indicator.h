#pragma once

#include "core/state/provider.h"
#include "features/recording/recording_hand_offs.h"

#include <QFrame>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

class AppDialog;
class AppIconButton;
class BusySpinner;
class FloatingSurfaceWatch;
class RecordingController;

// Opens the assistant of a finished recording and answers the text chosen for the patient's note. The
// program sets it where it registers the screens; unset, finished recordings wait for their record screen.
struct RecordingAssistantHost
{
    std::function<QCoro::Task<std::optional<StashedAiText>>(QWidget* context, FinalizedRecording recording)> open;
};
extern const Provider<RecordingAssistantHost> recordingAssistantHostProvider;

// The small panel that follows a consultation recording across every page of the signed-in shell: state,
// running time, pause, resume, stop and the way back to the consultation; the silence question and the
// recording's notices. The shell keeps it over its pages and tells it the area to sit in. A finished
// recording that no record screen of its patient is showing, or one whose AI work ended, is opened in the
// assistant (one at a time).
class FloatingRecordingIndicator : public QFrame
{
    Q_OBJECT

public:
    explicit FloatingRecordingIndicator(QWidget* parent);
    ~FloatingRecordingIndicator() override;

    // The page area the panel keeps to (its parent's coordinates).
    void placeIn(const QRect& area);
    // The page under it, whose controls it keeps off (the kit's floating rule).
    void setSurface(QWidget* surface);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void render();
    void paint(bool alert, int radius);
    void renderMessage();
    void renderConverting();
    void react();
    void place();
    void openConsultation();
    void askWhetherItGoesOn();
    void closeQuestion();
    QCoro::Task<void> stopFlow();
    void openFinished();
    QCoro::Task<void> openAssistant(FinalizedRecording recording);

    RecordingController& m_controller;
    QPointer<QWidget> m_surface;
    std::unique_ptr<FloatingSurfaceWatch> m_surfaceWatch;
    bool m_assistantOpen = false;
    QRect m_area;
    QPoint m_dragOffset;
    QPoint m_dragFrom;
    QPoint m_pressedAt;
    bool m_warned = false;
    int m_radius = 0;
    QPointer<AppDialog> m_question;
    BusySpinner* m_spinner = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_clock = nullptr;
    AppIconButton* m_pause = nullptr;
    AppIconButton* m_stop = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_action = nullptr;
};

} // namespace oravela
