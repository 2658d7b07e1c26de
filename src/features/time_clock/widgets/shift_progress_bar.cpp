/*
 * Draws worked time against expected time as a rounded bar. The painting is a free function so
 * that other widgets can draw the same bar; ShiftProgressBar keeps the two numbers, hides itself
 * when nothing is expected and hands its centred strip to that function.
 */
#include "features/time_clock/widgets/shift_progress_bar.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

namespace {

double shiftFill(int worked, int expected)
{
    // 240 of 480 minutes gives 0.5 and 600 of 480 stays at 1. The cast avoids integer division,
    // which would give 0 until the journey is complete.
    return expected <= 0 ? 0 : std::clamp(double(worked) / expected, 0.0, 1.0);
}

} // namespace

void paintShiftProgress(QPainter& painter, const QRectF& track, int worked, int expected)
{
    if (expected <= 0)
        return;
    const AccentPalette& accent = currentAccent();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(track, 6, 6);
    // Intersecting keeps a clip the caller had set, and restore() below brings it back.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(track, withOpacity(accent.primary, 0.14));
    const QColor done = accent.tertiary.isValid() ? accent.tertiary : accent.secondary;
    painter.fillRect(QRectF(track.left(), track.top(), track.width() * shiftFill(worked, expected), track.height()),
        worked >= expected ? done : accent.primary);
    painter.restore();
}

ShiftProgressBar::ShiftProgressBar(QWidget* parent, int height)
    : QWidget(parent)
    , m_height(height)
{
    setObjectName(QStringLiteral("shiftProgressBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVisible(false);
}

void ShiftProgressBar::setMinutes(int worked, int expected)
{
    m_worked = worked;
    m_expected = expected;
    setVisible(expected > 0);
    update();
}

double ShiftProgressBar::fill() const { return shiftFill(m_worked, m_expected); }

QSize ShiftProgressBar::sizeHint() const { return m_expected > 0 ? QSize(120, m_height) : QSize(0, 0); }

QSize ShiftProgressBar::minimumSizeHint() const { return m_expected > 0 ? QSize(0, m_height) : QSize(0, 0); }

void ShiftProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A widget 20 high with a bar of 8 draws it from y = 6.
    paintShiftProgress(painter, QRectF(0, (height() - m_height) / 2.0, width(), m_height), m_worked, m_expected);
}

} // namespace oravela

#include "moc_shift_progress_bar.cpp"
