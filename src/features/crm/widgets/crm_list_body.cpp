/*
 * Switches one area between a spinner, an error, an empty text and a scrolled list. The
 * constructor builds the four pages once; the show methods pick one, and showRows also rebuilds
 * the list. It loads nothing itself: a retry is passed on as a signal for the owner to act on.
 */
#include "features/crm/widgets/crm_list_body.h"

#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

CrmListBody::CrmListBody(const QString& emptyText, QWidget* parent)
    : QStackedWidget(parent)
    , m_loading(LoadingState::spinner())
    , m_error(new ErrorState(QString()))
    , m_empty(new QLabel(emptyText))
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
{
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setObjectName(QStringLiteral("crmListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_list);
    // The order counts: the first page added is the one shown at the start, and showRows reaches
    // the scroll area by its index 3.
    addWidget(m_loading);
    addWidget(m_error);
    addWidget(m_empty);
    addWidget(scroll);
    connect(m_error, &ErrorState::retryRequested, this, &CrmListBody::retryRequested);
}

void CrmListBody::showLoading() { setCurrentWidget(m_loading); }

void CrmListBody::showError(const QString& message)
{
    m_error->setMessage(message);
    setCurrentWidget(m_error);
}

void CrmListBody::showRows(const QList<QWidget*>& rows)
{
    // The rows of the last call are destroyed here, so pointers to them must not be kept. The
    // stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows.isEmpty() && !m_empty->text().isEmpty()) {
        setCurrentWidget(m_empty);
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dividers stand between rows only: three rows get two.
        if (i > 0)
            m_rows->addWidget(new DividerLine);
        m_rows->addWidget(rows.at(i));
    }
    m_rows->addStretch(1);
    setCurrentIndex(3);
    // Rows made on each read would take Tab after the dialog's own buttons.
    keepTabStopsInPlace(this);
}

} // namespace oravela

#include "moc_crm_list_body.cpp"
