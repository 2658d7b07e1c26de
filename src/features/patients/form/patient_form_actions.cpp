#include "features/patients/form/patient_form_actions.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

namespace oravela {

PatientFormActions::PatientFormActions(QPushButton* submitButton, bool showGenerateLink, QWidget* parent)
    : QWidget(parent)
    , m_cancel(makeOutlinedButton(QStringLiteral("Cancelar"), this))
    , m_submit(submitButton)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_line(new QWidget(this))
{
    setObjectName(QStringLiteral("patientFormActions"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_line->setObjectName(QStringLiteral("patientFormActionsLine"));
    // Wide, the buttons wrap onto a second line rather than pushing the bar past its width.
    new FlowLayout(m_line, 16, 12, Qt::AlignRight);
    m_submit->setParent(this);
    if (showGenerateLink) {
        m_link = makeTonalButton(QStringLiteral("Gerar link p/ o paciente concluir"), this);
        m_link->setIcon(themedIcon(u"link", currentAccent().onSecondaryContainer));
        connect(m_link, &QPushButton::clicked, this, &PatientFormActions::generateLinkRequested);
    }
    connect(m_cancel, &QPushButton::clicked, this, &PatientFormActions::cancelRequested);
    arrange(true);
}

void PatientFormActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= 560);
}

void PatientFormActions::arrange(bool singleLine)
{
    if (m_arranged && singleLine == m_singleLine)
        return;
    m_arranged = true;
    m_singleLine = singleLine;
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    QLayout* flow = m_line->layout();
    while (flow->count() > 0)
        delete flow->takeAt(0);
    // Narrow, the secondary buttons are text buttons so the submit button stands out.
    for (QPushButton* secondary : { m_cancel, m_link }) {
        if (!secondary)
            continue;
        const QVariant wide = secondary == m_link ? QVariant(QStringLiteral("tonal")) : QVariant();
        secondary->setProperty("variant", singleLine ? wide : QVariant(QStringLiteral("text")));
        secondary->style()->unpolish(secondary);
        secondary->style()->polish(secondary);
    }
    QList<QPushButton*> buttons { m_cancel };
    if (m_link)
        buttons.append(m_link);
    buttons.append(m_submit);
    if (singleLine) {
        m_layout->setSpacing(0);
        for (QPushButton* button : buttons)
            flow->addWidget(button);
        m_layout->addWidget(m_line);
        m_line->show();
        for (QPushButton* button : buttons)
            button->show();
        // The submit button was made by the form before this bar: Tab follows the buttons as they stand.
        chainTabOrder({ buttons.begin(), buttons.end() });
        return;
    }
    m_line->hide();
    m_layout->setSpacing(12);
    auto* line = new QHBoxLayout;
    line->addWidget(m_cancel);
    line->addStretch(1);
    line->addWidget(m_submit);
    m_layout->addLayout(line);
    if (m_link)
        m_layout->addWidget(m_link, 0, Qt::AlignRight);
    for (QPushButton* button : buttons)
        button->show();
    QList<QWidget*> order { m_cancel, m_submit };
    if (m_link)
        order.append(m_link);
    chainTabOrder(order);
}

} // namespace oravela

#include "moc_patient_form_actions.cpp"
