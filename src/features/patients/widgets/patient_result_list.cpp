#include "features/patients/widgets/patient_result_list.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/patients/widgets/patient_result_row.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

bool patientListMasksCpf()
{
    return !hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("patients.pii.cpf"));
}

} // namespace

PatientResultList::PatientResultList(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("patientResultList"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void PatientResultList::clear()
{
    m_rows.clear();
    m_highlighted = -1;
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Later: the press that chose a row may still be on its way to it.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QLabel* PatientResultList::addText(const QString& text, int padding)
{
    auto* label = new QLabel(text, m_content);
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setWordWrap(true);
    label->setContentsMargins(padding, padding, padding, padding);
    m_column->addWidget(label);
    return label;
}

void PatientResultList::setContent(const Content& content)
{
    clear();
    m_message = nullptr;
    if (content.patients.isEmpty()) {
        m_message = addText(content.message, 16);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setVisible(!content.message.isEmpty());
    } else {
        if (!content.caption.isEmpty())
            addText(content.caption, 12);
        const bool masked = patientListMasksCpf();
        for (const QJsonObject& patient : content.patients) {
            if (!m_rows.isEmpty())
                m_column->addWidget(new DividerLine(m_content));
            auto* row = new PatientResultRow(patient, masked, m_content);
            connect(row, &PatientResultRow::chosen, this, [this, patient] { Q_EMIT chosen(patient); });
            m_column->addWidget(row);
            m_rows.append(row);
        }
        if (content.hint) {
            m_column->addWidget(new DividerLine(m_content));
            addText(*content.hint, 12);
        }
        setHighlighted(0);
    }
    m_column->addStretch(1);
    m_scroll->verticalScrollBar()->setValue(0);
    updateGeometry();
}

QString PatientResultList::message() const { return m_message ? m_message->text() : QString(); }

void PatientResultList::setHighlighted(int index)
{
    if (m_highlighted >= 0 && m_highlighted < m_rows.size())
        m_rows.at(m_highlighted)->setHighlighted(false);
    m_highlighted = index;
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.at(index)->setHighlighted(true);
    m_scroll->ensureWidgetVisible(m_rows.at(index), 0, 0);
}

void PatientResultList::moveHighlight(int step)
{
    if (m_rows.isEmpty())
        return;
    setHighlighted(std::clamp(m_highlighted + step, 0, int(m_rows.size()) - 1));
}

bool PatientResultList::chooseHighlighted()
{
    if (m_highlighted < 0 || m_highlighted >= m_rows.size())
        return false;
    Q_EMIT chosen(m_rows.at(m_highlighted)->patient());
    return true;
}

QSize PatientResultList::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    return { content.width(), std::min(content.height(), maxListHeight) };
}

} // namespace oravela

#include "moc_patient_result_list.cpp"
