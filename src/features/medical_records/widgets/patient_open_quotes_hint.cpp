/*
 * Fetches a patient's open quotes and turns the answer into the text of one small button.
 * Construction and a change of the treatment plans both start load(), and its end leads to
 * redraw(), which derives text, visibility and enabled state from m_state and m_onTap alone.
 */
#include "features/medical_records/widgets/patient_open_quotes_hint.h"

#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/medical_records/models/open_quotes.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

PatientOpenQuotesHint::PatientOpenQuotesHint(QString patientId, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("openQuotesHint"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = makeTextButton(QString(), this);
    m_button->setObjectName(QStringLiteral("open-quotes-hint"));
    // A hint beside the record, not an action of the page: small and muted.
    m_button->setProperty("textRole", QStringLiteral("muted"));
    m_button->setIcon(themedIcon(QStringLiteral("format_quote"), appColors().inkMuted));
    QFont small = m_button->font();
    small.setPixelSize(12);
    m_button->setFont(small);
    // The lambda reads m_onTap at click time, so setOnTap() can swap the handler without
    // connecting again.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    row->addWidget(m_button);
    row->addStretch(1);
    connect(&readProvider(treatmentPlansChangedProvider), &ChangeCounter::changed, this, &PatientOpenQuotesHint::load);
    // Puts the widget in a defined state before the first answer arrives.
    redraw();
    load();
}

void PatientOpenQuotesHint::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    redraw();
}

void PatientOpenQuotesHint::load()
{
    // The optional lets the task be created inside the guard's scope and still be moved out after
    // it. A QCoro task starts running when it is called, so the request begins while the guard is
    // alive.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(treatmentPlanApiProvider).getPatientOpenQuotes(m_patientId));
    }
    // A failed load keeps the answer shown before.
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) { redraw(); });
}

void PatientOpenQuotesHint::redraw()
{
    // No text means nothing to tell: the whole widget hides, not just the button.
    const std::optional<QString> text = openQuotesText(m_state.value());
    setVisible(text.has_value());
    m_button->setText(text.value_or(QString()));
    m_button->setEnabled(bool(m_onTap));
}

} // namespace oravela

#include "moc_patient_open_quotes_hint.cpp"
