/*
 * Lays out a line edit with optional widgets around it and applies the clinic's settings to it.
 * Outer widgets share m_row with the edit, while inner ones sit in a second layout on the edit
 * itself, whose text margins follow their widths. Settings act in two ways: applySettings changes
 * how the field looks when it is called, and the validator set by requireBySettings reads them
 * again on each check.
 */
#include "features/patients/form/patient_text_field.h"

#include "core/widgets/foundation/icon_registry.h"
#include "features/patients/models/patient_field_settings.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>

namespace oravela {

PatientTextField::PatientTextField(const QString& baseLabel, const QString& key, QWidget* parent)
    : AppFieldFrame(baseLabel, new QWidget, parent)
    , m_baseLabel(baseLabel)
    , m_key(key)
    , m_edit(new QLineEdit(input()))
    , m_row(new QHBoxLayout(input()))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_row->addWidget(m_edit, 1);
    m_edit->setAccessibleName(baseLabel);
    if (!key.isEmpty())
        m_edit->setObjectName(QStringLiteral("patient-field-") + key);
}

QWidget* PatientTextField::leadingParent() const { return m_edit->parentWidget(); }

void PatientTextField::addLeading(QWidget* widget)
{
    // Reparenting hides a widget and has its style worked out again, so one already made in the
    // right parent is left alone.
    if (widget->parentWidget() != leadingParent())
        widget->setParent(leadingParent());
    // Index 0 is before the edit and also before a leading widget added earlier.
    m_row->insertWidget(0, widget);
}

QHBoxLayout* PatientTextField::innerRow()
{
    if (!m_innerRow) {
        m_innerRow = new QHBoxLayout(m_edit);
        m_innerRow->setContentsMargins(0, 0, 0, 0);
        // The stretch keeps the two ends apart: leading widgets are inserted before it, trailing
        // ones appended after it.
        m_innerRow->addStretch(1);
    }
    return m_innerRow;
}

void PatientTextField::addInnerLeading(QWidget* widget)
{
    if (widget->parentWidget() != m_edit)
        widget->setParent(m_edit);
    // innerRow() makes the layout on first use, so this call must come before m_innerRow is used
    // directly below.
    QMargins margins = innerRow()->contentsMargins();
    margins.setLeft(12);
    m_innerRow->setContentsMargins(margins);
    m_innerRow->insertWidget(0, widget, 0, Qt::AlignVCenter);
    m_innerLeading = widget;
    // Drawn before the text: Tab reaches it first.
    QWidget::setTabOrder(widget, m_edit);
    widget->installEventFilter(this);
    // The size hint serves until the first resize event reaches the filter with the real width.
    m_leadingWidth = widget->sizeHint().width();
    fitTextBetweenInnerWidgets();
}

void PatientTextField::addInnerTrailing(QWidget* widget)
{
    if (widget->parentWidget() != m_edit)
        widget->setParent(m_edit);
    QMargins margins = innerRow()->contentsMargins();
    margins.setRight(12);
    m_innerRow->setContentsMargins(margins);
    m_innerRow->addWidget(widget, 0, Qt::AlignVCenter);
    m_innerTrailing = widget;
    widget->installEventFilter(this);
    m_trailingWidth = widget->sizeHint().width();
    fitTextBetweenInnerWidgets();
}

void PatientTextField::fitTextBetweenInnerWidgets() { m_edit->setTextMargins(m_leadingWidth, 0, m_trailingWidth, 0); }

// Only observes the resize and passes it on, so the widget still handles it. A selector growing
// from 48 to 60 moves the start of the text 12 to the right.
bool PatientTextField::eventFilter(QObject* watched, QEvent* event)
{
    // A longer stored code widens the selector: the text keeps clear of it, and of a switch at the end.
    if (event->type() == QEvent::Resize && (watched == m_innerLeading || watched == m_innerTrailing)) {
        (watched == m_innerLeading ? m_leadingWidth : m_trailingWidth) = static_cast<QWidget*>(watched)->width();
        fitTextBetweenInnerWidgets();
    }
    return AppFieldFrame::eventFilter(watched, event);
}

void PatientTextField::addTrailing(QWidget* widget)
{
    if (widget->parentWidget() != leadingParent())
        widget->setParent(leadingParent());
    m_row->addWidget(widget);
}

void PatientTextField::applySettings(const PatientFieldSettings& settings)
{
    if (m_key.isEmpty())
        return;
    setLabel(settings.label(m_baseLabel, m_key));
    setHidden(!settings.isVisible(m_key));
    const bool masked = settings.isMasked(m_key);
    m_edit->setReadOnly(masked);
    setToolTip(masked ? withheldTip : QString());
    // Settings may be applied repeatedly: m_lock tells whether the icon is already there, so a
    // second masked call adds no second lock.
    if (masked && !m_lock) {
        m_lock = m_edit->addAction(
            themedIcon(u"lock", palette().color(QPalette::PlaceholderText)), QLineEdit::TrailingPosition);
        m_lock->setToolTip(withheldTip);
    } else if (!masked && m_lock) {
        m_edit->removeAction(m_lock);
        // removeAction only detaches the action; it is deleted here, and the pointer cleared so
        // that a later masked call can add a new one.
        delete m_lock;
        m_lock = nullptr;
    }
}

void PatientTextField::requireBySettings(const PatientFieldSettings* settings, const QString& message)
{
    // Keeps the pointer, not a copy: the settings must outlive this validator, and changes to them
    // count at the next check.
    setValidator([this, settings, message] { return settings->requiredError(m_key, m_edit->text(), message); });
}

} // namespace oravela

#include "moc_patient_text_field.cpp"
