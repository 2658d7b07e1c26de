#pragma once

#include <QWidget>

#include <chrono>
#include <memory>

class QLabel;
class QProgressBar;

namespace oravela {

class ClockTimer;

// A bar that fills against an estimate of the service's work, ticking once a second from when it is first
// shown; it never shows complete, since the real progress is not known.
class TranscriptionProgress : public QWidget
{
    Q_OBJECT

public:
    TranscriptionProgress(std::chrono::seconds estimate, const QString& label, QWidget* parent = nullptr);
    ~TranscriptionProgress() override;

    // A new estimate keeps the time already elapsed.
    void setEstimate(std::chrono::seconds estimate);
    void setLabel(const QString& label);
    qint64 elapsedSeconds() const { return m_elapsed; }
    QProgressBar* bar() const { return m_bar; }
    QLabel* remaining() const { return m_remaining; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void render();

    qint64 m_estimate;
    qint64 m_elapsed = 0;
    std::unique_ptr<ClockTimer> m_ticker;
    QLabel* m_label;
    QProgressBar* m_bar;
    QLabel* m_remaining;
};

} // namespace oravela
