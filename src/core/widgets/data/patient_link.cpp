/*
 * Makes a label act as a link when it was given a patient id, and leaves it a plain label
 * otherwise. A left click and the plain Enter and Space keys all end in openRecord, which has the
 * router push the record's path or go to it. Events that do not open the record are passed on to
 * QLabel.
 */
#include "core/widgets/data/patient_link.h"

#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/own_text_color.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

bool openPatientRecordInNewTab(const QString&, const QString&) { return false; }

PatientLink::PatientLink(
    const QString& text, const std::optional<QString>& patientId, const Options& options, QWidget* parent)
    : QLabel(text, parent)
    , m_patientId(patientId)
    , m_options(options)
{
    setObjectName(QStringLiteral("patientLink"));
    // Keeps a name with angle brackets from being read as rich text.
    setTextFormat(Qt::PlainText);
    // Without an id the label takes no hand cursor, no focus and no colour, even if the options
    // name one.
    if (!m_patientId)
        return;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (m_options.color) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        setOwnTextColor(this, *m_options.color);
    }
}

void PatientLink::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label cancels the click.
    if (!m_patientId || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    openRecord();
}

void PatientLink::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!m_patientId || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
        || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)) {
        QLabel::keyPressEvent(event);
        return;
    }
    openRecord();
}

void PatientLink::paintEvent(QPaintEvent* event)
{
    // A tint behind the name rather than a ring: the label has no room of its own around the text, and a
    // margin would move the name out of line with the text beside it.
    if (m_patientId && hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Drawn only when focus came by keyboard, so a click leaves no tint. This painter must end
        // with the block, before QLabel opens its own on the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = currentAccent().focus;
        tint.setAlphaF(0.2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }
    QLabel::paintEvent(event);
}

void PatientLink::openRecord()
{
    // The call answers false, so with `newWindow` set the record still opens through the router
    // below.
    if (m_options.newWindow && openPatientRecordInNewTab(*m_patientId))
        return;
    AppRouter& router = readProvider(appRouterProvider);
    if (m_options.push)
        router.push(patientRecordPath(*m_patientId));
    else
        router.go(patientRecordPath(*m_patientId));
}

} // namespace oravela

#include "moc_patient_link.cpp"
