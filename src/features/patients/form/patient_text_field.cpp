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
    if (widget->parentWidget() != leadingParent())
        widget->setParent(leadingParent());
    m_row->insertWidget(0, widget);
}

void PatientTextField::addInnerLeading(QWidget* widget)
{
    if (widget->parentWidget() != m_edit)
        widget->setParent(m_edit);
    auto* inner = new QHBoxLayout(m_edit);
    inner->setContentsMargins(12, 0, 0, 0);
    inner->addWidget(widget, 0, Qt::AlignVCenter);
    inner->addStretch(1);
    m_innerLeading = widget;
    widget->installEventFilter(this);
    m_edit->setTextMargins(widget->sizeHint().width(), 0, 0, 0);
}

bool PatientTextField::eventFilter(QObject* watched, QEvent* event)
{
    // A longer stored code widens the selector: the text keeps clear of it.
    if (watched == m_innerLeading && event->type() == QEvent::Resize)
        m_edit->setTextMargins(m_innerLeading->width(), 0, 0, 0);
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
    if (masked && !m_lock) {
        m_lock = m_edit->addAction(
            themedIcon(u"lock", palette().color(QPalette::PlaceholderText)), QLineEdit::TrailingPosition);
        m_lock->setToolTip(withheldTip);
    } else if (!masked && m_lock) {
        m_edit->removeAction(m_lock);
        delete m_lock;
        m_lock = nullptr;
    }
}

void PatientTextField::requireBySettings(const PatientFieldSettings* settings, const QString& message)
{
    setValidator([this, settings, message] { return settings->requiredError(m_key, m_edit->text(), message); });
}

} // namespace oravela

#include "moc_patient_text_field.cpp"
