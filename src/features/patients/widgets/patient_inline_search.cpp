/*
 * Searches patients as the user types and shows the matches, or suggestions before a search
 * starts, in a panel under the field. Typed text goes to the search object, whose change signal
 * leads to refresh(), which fills the list and places the panel. Focus opens the panel, and losing
 * focus, Escape, hiding the field or choosing a patient closes it. The panel is a child of the
 * window, not of this widget, so event filters on the field's ancestors keep it aligned, and the
 * destructor has to delete it.
 */
#include "features/patients/widgets/patient_inline_search.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"
#include "features/patients/state/patient_search.h"
#include "features/patients/utils/patient_options.h"
#include "features/patients/widgets/patient_result_list.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Whether `edit` shows in the scroll area it scrolls in (its window without one).
bool inlineSearchEditInView(const QWidget* edit)
{
    // Climbs from the field until a widget turns out to be the viewport of a scroll area; the
    // nearest such area decides. A field that is partly scrolled out still counts as in view,
    // since touching the viewport's rectangle is enough.
    for (const QWidget* widget = edit; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
        if (area && area->viewport() == widget) {
            const QRect shown(edit->mapTo(widget, QPoint(0, 0)), edit->size());
            return shown.intersects(widget->rect());
        }
    }
    return true;
}

} // namespace

PatientInlineSearch::PatientInlineSearch(const QString& label, bool autofocus, QWidget* parent)
    : QWidget(parent)
    , m_search(new PatientSearch(this))
    , m_edit(new QLineEdit)
    , m_spinner(new BusySpinner(18, appColors().sage600, m_edit))
    , m_autofocus(autofocus)
{
    setObjectName(QStringLiteral("patientInlineSearch"));
    m_edit->setObjectName(QStringLiteral("patientInlineSearchBox"));
    m_edit->setPlaceholderText(QStringLiteral("Digite o nome, CPF, telefone ou e-mail"));
    m_searchIcon
        = m_edit->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    m_spinner->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppFieldFrame(label, m_edit, this));
    m_edit->installEventFilter(this);
    // Focus given to this widget lands in the line edit, whose FocusIn event opens the panel.
    setFocusProxy(m_edit);
    // textEdited reports the user's edits but not changes made by code, which is why choose() has
    // to reset the search itself after clearing the box.
    connect(m_edit, &QLineEdit::textEdited, m_search, &PatientSearch::setText);
    connect(m_search, &PatientSearch::changed, this, &PatientInlineSearch::refresh);
    // Suggestions that arrive while the panel is open are shown at once.
    connect(&readProvider(latestPatientsProvider), &Notifier::changed, this, &PatientInlineSearch::refresh);
    connect(&readProvider(recentPatientsProvider), &Notifier::changed, this, &PatientInlineSearch::refresh);
}

// If the window was destroyed first it took the panel along and the QPointer is null, so the
// delete does nothing.
PatientInlineSearch::~PatientInlineSearch()
{
    // The panel lives in the window, outside this widget.
    delete m_panel;
}

// m_list is a plain pointer and is not cleared when the panel dies with its window. It may be used
// only after m_panel, which is cleared, was found set.
PatientResultList* PatientInlineSearch::openList() const { return m_panel && m_panel->isVisible() ? m_list : nullptr; }

void PatientInlineSearch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag is dropped at the first show, so coming back to a hidden field later does not take
    // the focus again.
    if (m_autofocus) {
        m_autofocus = false;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

void PatientInlineSearch::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    closePanel();
}

bool PatientInlineSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit) {
        // The form moved the field (a line shown above it, its body scrolled): the panel goes with it.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            followEdit();
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        openPanel();
        break;
    case QEvent::FocusOut:
        closePanel();
        break;
    case QEvent::Resize:
        // Keeps the spinner centred vertically, 10 pixels from the right edge: in a field 300
        // wide, a spinner 18 wide starts at x = 272.
        m_spinner->move(m_edit->width() - m_spinner->width() - 10, (m_edit->height() - m_spinner->height()) / 2);
        break;
    case QEvent::KeyPress:
        // A handled key stops here and does not reach the line edit; the others go on to it as
        // usual.
        if (handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool PatientInlineSearch::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // With the panel closed, the first arrow press just opens it and the highlight moves from
        // the next press on.
        if (!openList()) {
            openPanel();
            return true;
        }
        m_list->moveHighlight(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return openList() && m_list->chooseHighlighted();
    case Qt::Key_Escape:
        // Escape is taken only while the panel is open. Otherwise it is passed on, so whatever
        // holds the field can still react to it.
        if (!openList())
            return false;
        closePanel();
        return true;
    default:
        return false;
    }
}

void PatientInlineSearch::openPanel()
{
    QWidget* window = m_edit->window();
    // The panel is built on first use, and again if the field now sits in another window, because
    // a child widget cannot show outside its own window.
    if (!m_panel || m_panel->parentWidget() != window) {
        delete m_panel;
        m_panel = new QFrame(window);
        m_panel->setObjectName(QStringLiteral("patientInlinePanel"));
        m_panel->setProperty("appCard", true);
        auto* column = new QVBoxLayout(m_panel);
        column->setContentsMargins(1, 1, 1, 1);
        m_list = new PatientResultList(m_panel);
        column->addWidget(m_list);
        connect(m_list, &PatientResultList::chosen, this, &PatientInlineSearch::choose);
    }
    // Moving an ancestor sends the field itself no Move event, so each ancestor below the window
    // is watched. Installing the same filter again at the next opening does not double it.
    for (QWidget* widget = m_edit->parentWidget(); widget && !widget->isWindow(); widget = widget->parentWidget())
        widget->installEventFilter(this);
    m_panel->show();
    m_panel->raise();
    // Must follow show(): refresh() skips the list while the panel is not visible.
    refresh();
}

void PatientInlineSearch::followEdit()
{
    // Focus is the test here, not visibility, because a panel hidden while the field is scrolled
    // away has to come back with it.
    if (!m_panel || !m_edit->hasFocus())
        return;
    const bool inView = inlineSearchEditInView(m_edit);
    m_panel->setVisible(inView);
    if (inView) {
        m_panel->raise();
        placePanel();
    }
}

void PatientInlineSearch::closePanel()
{
    if (m_panel)
        m_panel->hide();
}

void PatientInlineSearch::placePanel()
{
    QWidget* window = m_panel->parentWidget();
    const QPoint below = m_edit->mapTo(window, QPoint(0, m_edit->height() + 4));
    // At least 280 wide for a narrow field, at most panelMaxWidth, and never past the window's
    // right edge. A field 200 wide at x = 40 in a window of 300 gets min(460, 280, 260) = 260.
    const int width = std::min({ panelMaxWidth, std::max(m_edit->width(), 280), window->width() - below.x() });
    // The 2 extra pixels are the panel layout's top and bottom margins of 1 around the list.
    const int height = std::min(m_panel->sizeHint().height(), PatientResultList::maxListHeight + 2);
    m_panel->setGeometry(below.x(), below.y(), width, height);
}

QString PatientInlineSearch::emptyMessage() const
{
    // An error comes before the other cases. While a search is loading the text stays empty, so
    // the panel does not claim that nobody was found before the answer is in.
    if (m_search->hasError())
        return QStringLiteral("Não foi possível buscar pacientes. Tente de novo.");
    if (m_search->isSearching())
        return m_search->isLoading() ? QString() : QStringLiteral("Nenhum paciente encontrado.");
    return QStringLiteral("Digite ao menos 2 caracteres para buscar.");
}

void PatientInlineSearch::refresh()
{
    // The spinner and the magnifier share the right end of the field, so one replaces the other.
    // This runs with the panel closed too.
    m_spinner->setVisible(m_search->isLoading());
    m_searchIcon->setVisible(!m_search->isLoading());
    if (!openList())
        return;
    PatientResultList::Content content;
    if (m_search->isSearching()) {
        content.patients = m_search->results();
        content.hint = morePatientsHint(content.patients.size(), m_search->total());
    } else {
        content.patients = PatientSearch::suggestions();
        content.caption = PatientSearch::suggestionsCaption();
    }
    content.message = emptyMessage();
    m_list->setContent(content);
    // New content changes the panel's size hint, so the geometry is worked out after setContent().
    placePanel();
}

void PatientInlineSearch::choose(const QJsonObject& patient)
{
    m_edit->clear();
    m_search->setText({});
    closePanel();
    // Emitted last, when the box is empty and the panel closed, so a receiver that hides or
    // replaces this field finds nothing left to do here.
    Q_EMIT chosen(patient);
}

} // namespace oravela

#include "moc_patient_inline_search.cpp"
