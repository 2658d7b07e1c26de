/*
 * Shows a label, a bar and a remaining-time text, the last two worked out by render() from the
 * elapsed ticks and the estimate. The clock timer started on first show drives tick(), and a new
 * estimate redraws at once without waiting for the next tick.
 */
#include "features/recording_ai/widgets/transcription_progress.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Finer than percent, so that slow progress still moves the bar: a fraction of 0.25 stands at 250.
constexpr int transcriptionProgressSteps = 1000;

} // namespace

TranscriptionProgress::TranscriptionProgress(std::chrono::seconds estimate, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_estimate(estimate.count())
{
    setObjectName(QStringLiteral("transcriptionProgress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = makeWrappedLabel(label, this);
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_label);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, transcriptionProgressSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    column->addWidget(m_bar);
    m_remaining = makeWrappedLabel(QString(), this, "caption");
    m_remaining->setAlignment(Qt::AlignCenter);
    column->addWidget(m_remaining);
    render();
}

// The header only forward-declares ClockTimer, and unique_ptr needs the full type to delete it, so
// the destructor is defined here.
TranscriptionProgress::~TranscriptionProgress() = default;

void TranscriptionProgress::setEstimate(std::chrono::seconds estimate)
{
    m_estimate = estimate.count();
    render();
}

void TranscriptionProgress::setLabel(const QString& label)
{
    if (m_label->text() != label)
        m_label->setText(label);
}

void TranscriptionProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Being shown again keeps the running timer; a second one would count two seconds for each
    // that passes.
    if (!m_ticker)
        m_ticker
            = readProvider(appClockProvider).start(std::chrono::seconds(1), TimerRepeat::periodic, [this] { tick(); });
}

void TranscriptionProgress::tick()
{
    ++m_elapsed;
    render();
}

void TranscriptionProgress::render()
{
    // The cast drops the rest of a step: 0.4567 gives 456.
    m_bar->setValue(int(recording_ai::progressValue(m_elapsed, m_estimate) * transcriptionProgressSteps));
    m_remaining->setText(
        recording_ai::remainingText(m_elapsed, m_estimate) + QStringLiteral(" · pode deixar esta tela aberta"));
}

} // namespace oravela

#include "moc_transcription_progress.cpp"
