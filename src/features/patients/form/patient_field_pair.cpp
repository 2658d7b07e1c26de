#include "features/patients/form/patient_field_pair.h"

#include <QBoxLayout>

namespace oravela {

PatientFieldPair::PatientFieldPair(QWidget* first, QWidget* second, QWidget* parent, Qt::Alignment alignment)
    : PatientFieldPair(parent)
{
    setMembers(first, second, alignment);
}

PatientFieldPair::PatientFieldPair(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void PatientFieldPair::setMembers(QWidget* first, QWidget* second, Qt::Alignment alignment)
{
    m_first = first;
    m_second = second;
    m_alignment = alignment;
    for (QWidget* member : { first, second }) {
        if (!member)
            continue;
        // Given a parent again, even the same one, a field would be styled all over again.
        if (member->parentWidget() != this)
            member->setParent(this);
        m_layout->addWidget(member, 1, alignment);
    }
}

void PatientFieldPair::setWide(bool wide)
{
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QWidget* member : { m_first, m_second }) {
        if (member)
            m_layout->setAlignment(member, wide ? m_alignment : Qt::Alignment());
    }
}

void PatientFieldPair::setStretch(int first, int second)
{
    if (m_first)
        m_layout->setStretchFactor(m_first, first);
    if (m_second)
        m_layout->setStretchFactor(m_second, second);
}

void PatientFieldPair::updateShown()
{
    const bool any = (m_first && !m_first->isHidden()) || (m_second && !m_second->isHidden());
    setHidden(!any);
}

} // namespace oravela

#include "moc_patient_field_pair.cpp"
