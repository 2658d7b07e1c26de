/*
 * Runs the patient picker: text typed in the box goes to PatientSearch, whose changed signal calls
 * refresh, and refresh hands the list a complete new content. The keyboard focus stays in the box,
 * so an event filter on it turns the arrows and Enter into calls on the list. A patient chosen in
 * the list closes the dialog with that patient's map, and the cancel button closes it with an
 * empty answer.
 */
#include "features/patients/widgets/patient_search_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"
#include "features/patients/state/patient_search.h"
#include "features/patients/utils/patient_options.h"
#include "features/patients/widgets/patient_result_list.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The spinner is created as a child of m_edit, so m_edit must stay declared before m_spinner in
// the class. The edit and the list start without a parent and get one when they are placed in the
// column.
PatientSearchDialog::PatientSearchDialog(QWidget* context, bool autofocus)
    : AppDialog(dialogParentFor(context))
    , m_search(new PatientSearch(this))
    , m_edit(new QLineEdit)
    , m_spinner(new BusySpinner(18, appColors().sage600, m_edit))
    , m_list(new PatientResultList)
{
    setObjectName(QStringLiteral("patientSearchDialog"));
    setWindowTitle(QStringLiteral("Selecionar paciente"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Selecionar paciente")));

    m_edit->setObjectName(QStringLiteral("patientSearchBox"));
    m_edit->setPlaceholderText(QStringLiteral("Nome, CPF, telefone ou e-mail"));
    m_edit->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    m_clear = m_edit->addAction(appIcon(AppIconKind::close, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Limpar"));
    m_spinner->hide();
    // The spinner sits in no layout. The filter places it whenever the edit is resized, so it has
    // to be installed before the edit gets its first size.
    m_edit->installEventFilter(this);
    column->addWidget(new AppFieldFrame(QStringLiteral("Buscar paciente"), m_edit));
    column->addWidget(m_list, 1);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
    column->addWidget(new DialogActions({ cancel }));

    // Qt calls slots in the order they were connected, so the search has the new text before the
    // next slot asks whether it is loading.
    connect(m_edit, &QLineEdit::textChanged, m_search, &PatientSearch::setText);
    connect(m_edit, &QLineEdit::textChanged, this,
        [this] { m_clear->setVisible(!m_search->isLoading() && !m_edit->text().isEmpty()); });
    connect(m_clear, &QAction::triggered, m_edit, &QLineEdit::clear);
    connect(m_search, &PatientSearch::changed, this, &PatientSearchDialog::refresh);
    connect(m_list, &PatientResultList::chosen, this, [this](const QJsonObject& patient) { closeWith(patient); });
    // The suggestions can change while the dialog is open, so both patient lists trigger a redraw.
    connect(&readProvider(latestPatientsProvider), &Notifier::changed, this, &PatientSearchDialog::refresh);
    connect(&readProvider(recentPatientsProvider), &Notifier::changed, this, &PatientSearchDialog::refresh);
    if (autofocus)
        m_edit->setFocus(Qt::OtherFocusReason);
    refresh();
}

bool PatientSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps the spinner 10 px from the right edge and centred vertically. In an edit of 300 by 40,
    // a spinner of 18 by 18 goes to x = 272, y = 11. The event then goes on to the base class.
    if (watched == m_edit && event->type() == QEvent::Resize)
        m_spinner->move(m_edit->width() - m_spinner->width() - 10, (m_edit->height() - m_spinner->height()) / 2);
    // Returning true consumes the key, so neither the edit nor the dialog sees it; other keys fall
    // through and type as usual.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            m_list->moveHighlight(1);
            return true;
        case Qt::Key_Up:
            m_list->moveHighlight(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The dialog's default button must not take Enter when no patient is highlighted.
            m_list->chooseHighlighted();
            return true;
        default:
            break;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

QString PatientSearchDialog::emptyMessage(bool hasQuery) const
{
    // The order of the checks matters. An error comes first, and a running search gives no text,
    // so "nothing found" does not flash before the answer. The last line is left for a query that
    // is not being searched, such as one that is too short.
    if (m_search->hasError())
        return QStringLiteral("Não foi possível buscar pacientes. Tente novamente.");
    if (m_search->isLoading())
        return {};
    if (!hasQuery)
        return QStringLiteral("Busque um paciente pelo nome, CPF, telefone ou e-mail.");
    if (m_search->isSearching())
        return QStringLiteral("Nenhum paciente encontrado.");
    return QStringLiteral("Digite ao menos 2 caracteres para buscar.");
}

void PatientSearchDialog::refresh()
{
    const bool hasQuery = !m_search->query().isEmpty();
    m_spinner->setVisible(m_search->isLoading());
    m_clear->setVisible(!m_search->isLoading() && !m_edit->text().isEmpty());
    PatientResultList::Content content;
    if (hasQuery) {
        content.patients = m_search->results();
        // Results are dropped when the query is not being searched, so rows from an earlier query
        // do not stand under it. This comes before the hint, which counts the rows actually shown.
        if (!m_search->isSearching())
            content.patients.clear();
        content.hint = morePatientsHint(content.patients.size(), m_search->total());
    } else {
        content.patients = PatientSearch::suggestions();
        content.caption = PatientSearch::suggestionsCaption();
    }
    content.message = emptyMessage(hasQuery);
    // The message is passed even when there are rows; the list shows it only without them. Each
    // refresh also moves the highlight back to the first row.
    m_list->setContent(content);
}

} // namespace oravela

#include "moc_patient_search_dialog.cpp"
