#include "features/patients/form/patient_form_section.h"

#include "core/theme/pixel_font.h"
#include "features/patients/form/patient_field_pair.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

PatientFormSection::PatientFormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_title->setObjectName(QStringLiteral("patientSectionTitle"));
    m_title->setProperty("textRole", QStringLiteral("titleLarge"));
    QFont font = scaledFont(m_title->font(), 1.25);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    layout->addWidget(m_title);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    layout->addLayout(m_rows);
}

QString PatientFormSection::title() const { return m_title->text(); }

void PatientFormSection::addRow(QWidget* row)
{
    if (row->parentWidget() != this)
        row->setParent(this);
    m_rows->addWidget(row);
    m_rowWidgets.append(row);
}

void PatientFormSection::clearRows()
{
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_pairs.clear();
}

QWidget* PatientFormSection::pairParent()
{
    if (!m_nextPair)
        m_nextPair = new PatientFieldPair(this);
    return m_nextPair;
}

PatientFieldPair* PatientFormSection::addPair(QWidget* first, QWidget* second, Qt::Alignment alignment)
{
    // The pair given out by pairParent() is this one, whether or not both fields were made there.
    PatientFieldPair* pair = m_nextPair ? std::exchange(m_nextPair, nullptr) : new PatientFieldPair(this);
    pair->setMembers(first, second, alignment);
    pair->setWide(m_wide);
    m_pairs.append(pair);
    addRow(pair);
    return pair;
}

void PatientFormSection::setWide(bool wide)
{
    m_wide = wide;
    for (PatientFieldPair* pair : std::as_const(m_pairs))
        pair->setWide(wide);
    Q_EMIT wideChanged(wide);
}

void PatientFormSection::updateShown()
{
    for (PatientFieldPair* pair : std::as_const(m_pairs))
        pair->updateShown();
    const bool any
        = std::any_of(m_rowWidgets.cbegin(), m_rowWidgets.cend(), [](const QWidget* row) { return !row->isHidden(); });
    setHidden(!any);
}

} // namespace oravela

#include "moc_patient_form_section.cpp"
