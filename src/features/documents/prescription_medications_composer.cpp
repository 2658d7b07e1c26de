/*
 * Stacks the medication sheet over its form inside a scroll area and switches between two
 * arrangements by height. Both children work on the same controller, and the composer itself only
 * does the layout. The widgets are created once; arrange replaces just the layout around them, and
 * resizeEvent calls it when the height crosses tallFrom.
 */
#include "features/documents/prescription_medications_composer.h"

#include "features/documents/widgets/medication_form.h"
#include "features/documents/widgets/medication_sheet.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

PrescriptionMedicationsComposer::PrescriptionMedicationsComposer(
    PrescriptionMedicationsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("prescriptionMedicationsComposer"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    m_sheet = new MedicationSheet(controller, m_content);
    m_form = new MedicationForm(controller, m_content);
    m_scroll->setWidget(m_content);
    // Must come after setWidget, which turns the background fill on.
    m_content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    arrange(true);
}

void PrescriptionMedicationsComposer::arrange(bool tall)
{
    m_tall = tall;
    // A widget holds one layout, so the old one has to go before the new one can be installed.
    // Deleting it leaves the sheet and form alive.
    delete m_content->layout();
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    if (tall) {
        // The sheet gives way to the form and keeps the rest of the height.
        m_sheet->setMinimumHeight(96);
        // Lifts the cap that setFixedHeight puts on the sheet in the low arrangement.
        m_sheet->setMaximumHeight(QWIDGETSIZE_MAX);
        column->setSpacing(4);
        column->addWidget(m_sheet, 1);
        column->addWidget(m_form);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        m_sheet->setFixedHeight(160);
        column->setSpacing(12);
        column->addWidget(m_sheet);
        column->addWidget(m_form);
        column->addStretch(1);
    }
}

void PrescriptionMedicationsComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool tall = height() >= tallFrom;
    // Going from 470 to 465 rebuilds nothing; going from 460 to 459 does.
    if (tall != m_tall)
        arrange(tall);
}

} // namespace oravela

#include "moc_prescription_medications_composer.cpp"
