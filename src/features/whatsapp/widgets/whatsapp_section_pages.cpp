/*
 * Stacks a spinner page and an error page ahead of the pages its host adds.
 */
#include "features/whatsapp/widgets/whatsapp_section_pages.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/page/error_state.h"

#include <QVBoxLayout>

namespace oravela {

WhatsAppSectionPages::WhatsAppSectionPages(const QString& errorName, QWidget* parent)
    : QStackedWidget(parent)
{
    auto* loading = new QWidget(this);
    auto* column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 24, 0, 24);
    column->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    // The order of the addWidget calls must match loadingPage (0) and errorPage (1). The first
    // page added becomes current, so the section opens on the spinner.
    addWidget(loading);
    m_error = new ErrorState(QString(), this);
    m_error->setObjectName(errorName);
    connect(m_error, &ErrorState::retryRequested, this, &WhatsAppSectionPages::retryRequested);
    addWidget(m_error);
}

// Nothing here leaves the error page after a retry; the host switches pages.
void WhatsAppSectionPages::showError(const QString& message)
{
    m_error->setMessage(message);
    setCurrentIndex(errorPage);
}

} // namespace oravela

#include "moc_whatsapp_section_pages.cpp"
