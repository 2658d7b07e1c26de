#pragma once

#include "core/audio/audio_capture.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class MicLevelMeter;

// The microphone chosen in the test; none is the system's default.
struct MicTestResult
{
    std::optional<AudioInputDevice> device;
};

// "Testar microfone": a live level of the chosen input, so the professional knows the room is heard before
// a consultation is recorded. It keeps no audio.
class MicTestDialog : public AppDialog
{
    Q_OBJECT

public:
    static constexpr char dialogKey[] = "micTest";
    enum class State { requesting, ready, denied, error };

    explicit MicTestDialog(QWidget* parent);
    ~MicTestDialog() override;

    State state() const { return m_state; }
    bool heard() const { return m_heard; }
    double level() const { return m_level; }
    static MicTestResult resultOf(const QVariant& value);

protected:
    void done(int result) override;

private:
    void startTest(std::optional<AudioInputDevice> device);
    void openDevice(std::optional<AudioInputDevice> device);
    void cleanup();
    void onLevel(double dbfs);
    void changeDevice(const QVariant& id);
    void confirm();
    void render();

    std::unique_ptr<AudioCapture> m_capture;
    State m_state = State::requesting;
    double m_level = 0.0;
    bool m_heard = false;
    QString m_errorText;
    QList<AudioInputDevice> m_devices;
    std::optional<AudioInputDevice> m_selected;
    int m_generation = 0;
    AppSelectField* m_deviceField = nullptr;
    QStackedWidget* m_body = nullptr;
    MicLevelMeter* m_meter = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_errorTitle = nullptr;
    QLabel* m_errorMessage = nullptr;
    QPushButton* m_start = nullptr;
};

// Runs the test; answers the chosen microphone, or nothing when the professional cancelled.
QCoro::Task<std::optional<MicTestResult>> showMicTestDialog(QWidget* context);

} // namespace oravela
